/*
 * Defines the shared window references; each stays null until a menu command creates its window.
 */
#include "app/Windows.h"

InvoiceEditorAccess* fmInvoice = nullptr;
QDialog* fmTaxget = nullptr;
QDialog* fmCustGet = nullptr;
QDialog* fmGetInv = nullptr;
QDialog* fmArtsok = nullptr;
TfmDocumentdata* fmDocumentdata = nullptr;
QDialog* fmLogoCopy = nullptr;
QDialog* fmBackup = nullptr;
