#pragma once

// The process-wide references by which windows reach other open windows.

#include <QString>

#include <functional>
#include <optional>

// Process-wide references to the windows that other windows must reach while they are
// open. A menu command sets a reference when it creates the window and clears it when it
// releases the window; outside that time the reference is null. Windows reach each other
// only through these references and the small interfaces below, never through each
// other's headers.

namespace data {
class Table;
}

class QDialog;

// The head of a late invoice that an interest invoice is written for.
struct FinanceHead {
    QString customerNo;
    QString customer;
    QString addressLine1;
    QString addressLine2;
    QString addressLine3;
    QString yourReference;
    QString ourReference;
};

// What the invoice editor's companion dialogs (tax picker, customer search, invoice picker,
// product search) and finance charging reach of the editor while it is open.
class InvoiceEditorAccess {
public:
    virtual ~InvoiceEditorAccess() = default;
    // The rows of the invoice being written; dialogs write into its current row.
    virtual data::Table& invoiceRows() = 0;
    // The editor's own table of saved invoice heads, in the editor's current order.
    virtual data::Table& invoiceHeads() = 0;
    // Loads the current row of invoiceHeads() into the editor.
    virtual void LoadInvoice() = 0;
    // Fills the customer fields of the head; a line 3 without value leaves that box as it is.
    virtual void setCustomer(const QString& customerNo, const QString& name, const QString& reference,
                             const QString& line1, const QString& line2, const std::optional<QString>& line3) = 0;
    virtual void focusInvoiceDate() = 0;
    // Puts the rows grid's cell cursor on a column (positions count the hidden "Discount").
    virtual void setRowsColumn(int column) = 0;

    // --- What finance charging drives (a stand-in editor need not offer it).
    // Begins an interest invoice: the editor in finance mode, emptied and unlocked, the
    // number, the terms and the due date set, and the head copied from the late invoice.
    virtual void startFinanceInvoice(const QString& /*invoiceNo*/, int /*terms*/, const FinanceHead& /*head*/) { }
    // Recomputes the row sums and the total, as leaving a column of the rows grid does.
    virtual void recomputeRows() { }
    // Whether the invoice went to a printer in full since it was begun.
    virtual bool invoicePrinted() const { return false; }
    virtual QDialog* editorWindow() { return nullptr; }
};

// What the transaction entry window reaches of its group picker. The picker knows nothing
// of the entry window: it hands a chosen group to whatever handler the entry window gave it.
class GroupPickerAccess {
public:
    virtual ~GroupPickerAccess() = default;
    // Whether a group of that number exists (a key lookup in the picker's own table).
    virtual bool groupExists(int groupNumber) = 0;
    virtual QDialog& pickerWindow() = 0;
    // What the picker calls with the number of the group chosen in it.
    virtual void setChoiceHandler(std::function<void(const QString& groupNumber)> handler) = 0;
};

// What the one-year window reaches of the fixed-assets window while both are open.
class AssetsAccess {
public:
    virtual ~AssetsAccess() = default;
    // The assets as the window shows them; the printouts run over them.
    virtual data::Table& assetsTable() = 0;
    // Stores the asset being edited, as moving to another one would; false when it stays unstored.
    virtual bool storeCurrentAsset() = 0;
};

class TfmDocumentdata;

extern InvoiceEditorAccess* fmInvoice;
extern QDialog* fmTaxget;
extern QDialog* fmCustGet;
extern QDialog* fmGetInv;
extern QDialog* fmArtsok;
extern QDialog* fmFinance;
extern TfmDocumentdata* fmDocumentdata;
extern QDialog* fmLogoCopy;
extern QDialog* fmBackup;
extern AssetsAccess* fmAssets;
extern QDialog* fmOneYear;
extern QDialog* fmAccounting;
extern GroupPickerAccess* fmGetGroup;
