#pragma once

// The reminders window (TfmReminders, "Reminders"): payment reminders for overdue invoices.

#include "core/Date.h"
#include "receivables/ReminderLayout.h"
#include "receivables/ReminderRules.h"
#include "widgets/Form.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TfmqrReminderM;
class TfmqrReminderUS;

namespace data {
class Query;
class QueryReadAhead;
class Session;
}  // namespace data
namespace widgets {
class DbEdit;
class DbGrid;
}  // namespace widgets

// "Reminders": the overdue invoices, and for a chosen one the next of up to three payment
// reminders, each due a number of days after the invoice's due date. A reminder counts as
// sent only when the whole of it has been printed from the preview; then its date is kept.
// "Skip" takes an invoice off the list for good.
//
// Two views replace each other: the list with the selected invoice under it, and the view in
// which the next reminder is prepared and printed.
class TfmReminders : public widgets::Form {
    Q_OBJECT
public:
    explicit TfmReminders(QWidget* parent = nullptr);
    ~TfmReminders() override;

    // --- the list view
    widgets::DbGrid* gdIHead;
    QWidget* pnlInvoice;
    widgets::DbEdit* dbedInvoiceNo;
    widgets::DbEdit* dbedInvoiceDate;
    widgets::DbEdit* dbedDue;
    widgets::DbEdit* dbedCustomer;
    widgets::DbEdit* dbedTotal;
    widgets::DbEdit* dbedRest;
    widgets::DbEdit* dbedDelayed;
    QPushButton* btnSkip;
    QPushButton* btnPrint;

    // --- the print view
    QWidget* pnlPrint;
    QLineEdit* edCustomer;
    QLineEdit* edInvoice;
    QLineEdit* edInvoiceDate;
    QLineEdit* edDue;
    QLineEdit* edTotal;
    QLineEdit* edRest;
    QLineEdit* edDelayed;
    QLineEdit* edPrinted;
    QLineEdit* edLastReminder;
    QLineEdit* edDate1;
    QLineEdit* edDate2;
    QLineEdit* edDate3;
    QLabel* lbHint;
    QGroupBox* gbThisReminder;
    QLineEdit* edNo;
    QPlainTextEdit* mText;
    QPushButton* btnYes;
    QPushButton* btnNo;

    // The overdue list (qReminders) and the day before which listed invoices fell due.
    data::Query& overdueList() { return *qReminders; }
    core::Date limit() const { return LIMIT; }
    bool printViewShown() const;

    void gdIHeadTitleClick(const QString& title);
    void btnSkipClick();
    void btnPrintClick();
    void btnYesClick();
    void btnNoClick();

protected:
    void FormClose() override;

private:
    void FormCreate();
    void buildListView();
    void buildPrintView();
    void runList(const QString& orderBy, bool firstRun = false);
    void PrepareReminder();
    void FillReminderM(TfmqrReminderM& layout);
    void FillReminderUS(TfmqrReminderUS& layout);
    receivables::ReminderPrintValues printValues() const;
    void RecordReminder(int reminderNumber);
    void showPrintView(bool on);
    bool hasInvoice() const;

    receivables::ReminderSettings m_settings;
    core::Date LIMIT;
    int ReminderNumber = 1;
    bool ReminderPrinted = false;
    QString m_invoiceNumber;  // of the invoice in the print view

    std::unique_ptr<data::Session> m_session;         // sIHeadR, with the invoice heads' password
    std::unique_ptr<data::Session> m_defaultSession;  // no passwords: the reminders' own table
    std::unique_ptr<data::Query> qReminders;
    std::unique_ptr<data::Query> qReminders2;
    data::QueryReadAhead* m_readAhead = nullptr;  // reads the rest of the list between events
};
