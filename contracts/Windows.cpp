/*
 * Defines the process-wide window references declared in the header. Each starts as null and
 * points to a window only while some code has set it.
 */
#include "contracts/Windows.h"

InvoiceEditorAccess* fmInvoice = nullptr;
QDialog* fmTaxget = nullptr;
QDialog* fmCustGet = nullptr;
QDialog* fmGetInv = nullptr;
QDialog* fmArtsok = nullptr;
QDialog* fmFinance = nullptr;
TfmDocumentdata* fmDocumentdata = nullptr;
QDialog* fmLogoCopy = nullptr;
QDialog* fmBackup = nullptr;
AssetsAccess* fmAssets = nullptr;
QDialog* fmOneYear = nullptr;
QDialog* fmAccounting = nullptr;
GroupPickerAccess* fmGetGroup = nullptr;
