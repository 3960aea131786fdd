#pragma once

// The invoice editor window (TfmInvoice, "Zovidu"): writes, saves, opens and prints invoices.

#include "contracts/Windows.h"
#include "core/Date.h"
#include "core/Money.h"
#include "invoicing/InvoiceNumbering.h"
#include "invoicing/InvoicePrint.h"
#include "widgets/Form.h"

#include <functional>
#include <memory>

class QAction;
class QComboBox;
namespace widgets {
class DateBox;
}
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace data {
class Query;
class Session;
class Table;
}  // namespace data
namespace settings {
class IniFile;
}
namespace widgets {
class DbGrid;
}

// The invoice editor: the head of an invoice, credit invoice or receipt, its rows in the
// work table TRow, the total, numbering, saving to IHead/IRow, reopening saved invoices,
// printing through the preview, and the sales statistics that a printed invoice raises.
//
// Its tables share one session (one connection): the head, its rows and the statistics
// of one print are written in one transaction, all or nothing.
//
// Invoice.cpp creates, opens and closes it; InvoiceEditorWindow.cpp builds its widgets,
// InvoiceEditorHead.cpp, InvoiceEditorRows.cpp and InvoiceEditorSaving.cpp hold the head,
// the rows and the saving, and InvoiceEditorCommands.cpp its buttons and menu commands.
class TfmInvoice : public widgets::Form, public InvoiceEditorAccess {
    Q_OBJECT
public:
    explicit TfmInvoice(QWidget* parent = nullptr);
    ~TfmInvoice() override;

    // Rows grid columns, counting the hidden "Discount".
    enum Column { ColItem, ColCode, ColDescription, ColQty, ColUnit, ColPrice, ColDiscount, ColSum };

    // --- head
    QComboBox* cbDocument;
    QLineEdit* edInvNo;
    QLabel* lbInvDate;
    widgets::DateBox* edInvDate;
    QLabel* lbDueDate;
    widgets::DateBox* edDueDate;
    QLineEdit* edCustNo;
    QLineEdit* edCust;
    QLineEdit* edCustAddressLine1;
    QLineEdit* edCustAddressLine2;
    QLineEdit* edCustAddressLine3;
    QLineEdit* edYourReference;
    QLineEdit* edOurReference;
    QLabel* imgLogo;

    // --- commands
    QPushButton* btnNewInvoice;
    QPushButton* btnOpen;
    QPushButton* btnPrint;
    QPushButton* btnAbort;
    QPushButton* btnAddRow;
    QPushButton* btnDeleterow;
    QPushButton* btnProducts;
    QPushButton* btnCustomers;
    QPushButton* btnTaxes;
    QAction* mnSavePdf;
    QAction* mnMail;

    // --- rows and total
    widgets::DbGrid* gdInvoiceRows;
    QLineEdit* edTotal;
    QPlainTextEdit* mTotal;
    QWidget* pnlTerms;
    QLabel* lbTermsDays;

    // --- foot
    QLabel* lbFootName;
    QLabel* lbFootAddress;
    QLabel* lbFootCity;
    QLabel* lbFootZip;
    QLabel* lbFootPhone;
    QLabel* lbFootFax;
    QLabel* lbFootEmail;
    QLabel* lbFootBank;

    // --- state
    bool IsSaved = true;
    bool IsPrinted = true;
    bool IsOpened = false;
    bool OpenedStandard = false;
    bool OpenedPrinted = false;
    bool ViewOnly = false;
    qint64 OpenedId = 0;
    QString CallerMode;
    core::Money InvoiceTotal;
    int Terms = 0;  // days net, printed on the invoice

    // --- rows and totals
    void AllRows();
    bool Totalsums();
    bool EmptyInvoice();
    void gdInvoiceRowsColExit(int column);
    void gdInvoiceRowsColEnter(int column);
    void gdInvoiceRowsKeyDown(QKeyEvent* event);
    void gdInvoiceRowsMouseDown(QMouseEvent* event);
    void dbTRowAfterDelete();

    // --- head, numbering, saving
    void btnNewInvoiceClick();
    void btnOpenClick();
    void btnPrintClick();
    void btnAbortClick();
    void cbDocumentChange();
    void edInvDateExit();
    void edDueDateExit();
    void edCustNoExit();
    // F10 or Space, or the right mouse button, in the customer number open the customer
    // search, which fills the customer fields.
    void edCustNoKeyDown(QKeyEvent* event);
    void edCustNoMouseDown(QMouseEvent* event);
    void mnSavePdfClick();
    // The invoice as a PDF in the user's mail program, addressed to the customer.
    void mnMailClick();
    // The invoice as it stands as a PDF (the e-invoice one where it can be); false when the
    // user was told why there is none.
    bool writeInvoicePdf(const QString& file);
    // The number in the head, or nothing while it shows its caption.
    QString typedInvoiceNo() const;
    void LockEditing();
    void UnlockEditing();
    void EmptyHead();
    QString NextInvoiceNumber();
    bool SaveInvoice();
    // Needs the products table open (the print flow opens it around the update).
    void UpdateStatistics();
    // What a print has made final, in one transaction: the statistics (unless the invoice
    // was printed before), the saved invoice (unless view-only) and, with automatic numbers
    // outside finance charging, the day counter in the settings file. Throws, leaving the
    // tables as they were; a counter already written stays (a gap, never a repeat).
    void SavePrinted();
    // Printed, but the saving after the print failed: the invoice stays, locked, until it
    // is saved or the user lets it go.
    bool printedUnsaved() const { return IsPrinted && !IsSaved && !ViewOnly; }

    // The document kind chosen in the head.
    QString documentKind() const;
    bool isLocked() const { return m_locked; }
    int dayCounter() const { return m_counter.last; }

    // --- what the companion dialogs reach
    data::Table& invoiceRows() override;
    data::Table& invoiceHeads() override;
    void LoadInvoice() override;
    void setCustomer(const QString& customerNo, const QString& name, const QString& reference, const QString& line1,
                     const QString& line2, const std::optional<QString>& line3) override;
    void focusInvoiceDate() override;
    void setRowsColumn(int column) override;
    void startFinanceInvoice(const QString& invoiceNo, int terms, const FinanceHead& head) override;
    void recomputeRows() override { gdInvoiceRowsColExit(ColPrice); }
    bool invoicePrinted() const override { return IsPrinted; }
    QDialog* editorWindow() override { return this; }

protected:
    bool FormCloseQuery() override;
    void FormClose() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildHead();
    void buildButtons();
    void buildRows();
    void buildFoot();
    void FormCreate();
    void openTables();
    void readSettings();
    void showLogo();
    void showTerms();
    void layOutForScreen();
    void checkLimits(int column);
    // Computes every row's sum (and a tax row's base, kept in its price) anew and writes the
    // rows whose figures changed, in one transaction: all or none.
    void writeRowSums();
    // Clears the price of the current row when the column is the price, else its quantity,
    // and puts the cell cursor there.
    void clearTypedAmount(int column);
    // Posts a pending row edit and drops a last row that has neither description nor price.
    void settleRows();
    // Runs the print flow. When the saving after the print fails, the invoice stays on
    // screen, locked and unsaved (printedUnsaved()), and the error is thrown.
    void printInvoice();
    // Saves what is on screen: a printed invoice with all that its print makes final.
    void saveCurrent();
    // The writing of SaveInvoice, inside its transaction.
    bool writeInvoice();
    // A failed save leaves the row it was writing in insert or edit state. It is dropped
    // before the transaction rolls back: the tables re-read after a rollback, and a detail
    // following its master would post the row then, outside any transaction.
    void dropUnsavedRows();
    // The head a save writes to: the loaded one's ID, or 0 for a new head.
    qint64 headToWrite() const;
    // A number that another saved invoice holds is never printed: with automatic numbers
    // (outside finance charging) the next free one replaces it; else it is refused (false).
    bool settleInvoiceNumber();
    // The head as the editor shows it now, for the printed layout and the PDF.
    invoicing::InvoicePrintValues printValues() const;
    core::Date invoiceDate() const;
    core::Date dueDate() const;
    void setInvoiceDate(core::Date date);
    void setDueDate(core::Date date);
    void reportEngineError(const std::exception& error);
    // Runs a command of the window: an error it throws is shown by reportEngineError and
    // ends only that command; a refused value (data::Abort) has been told already.
    void runCommand(const std::function<void()>& command);

    std::unique_ptr<data::Session> m_session;
    std::unique_ptr<data::Table> m_TRow;
    std::unique_ptr<data::Table> m_IHead;
    std::unique_ptr<data::Table> m_IRow;
    std::unique_ptr<data::Table> m_customers;
    std::unique_ptr<data::Table> m_products;
    std::unique_ptr<data::Query> m_total;
    std::unique_ptr<settings::IniFile> m_settings;
    QStringList m_passwords;

    bool m_autonum = false;
    bool m_rounding = false;
    invoicing::DayCounter m_counter;
    bool m_locked = true;
};
