#pragma once

// The printed payment reminder: what the A4 and US layouts share.

#include "core/Date.h"
#include "core/Money.h"
#include "documents/DocumentParts.h"
#include "report/Report.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace receivables {

// What a printed reminder shows: the invoice it reminds of, as stored, and the text the user
// left in the reminders window.
struct ReminderPrintValues {
    int reminderNumber = 1;
    core::Date printDate;  // today
    QString invoiceNo;
    core::Date invoiceDate;
    core::Date dueDate;
    QString customerNo;
    QString customerName;
    QString addressLine1;
    QString addressLine2;
    QString addressLine3;  // not printed on the US layout
    QString yourReference;
    QString ourReference;
    core::Money total;
    core::Money rest;  // the balance printed when it is above 0, else the total
    QStringList textLines;
};

// Where a reminder layout puts things; the metric and the US layout each give one.
struct ReminderLayoutDesign {
    report::Paper paper;
    double bandWidth;
    double titleHeight;
    documents::TitleDesign title;
    documents::EnvelopeDesign envelope;
    double detailHeight;
    double captionTop;      // "Invoice", "Date", "Balance", "Due"
    double valueTop;        // the invoice's number, date, balance and due date under them
    double textTop;         // the reminder text, across the band, growing downward
    QString invoiceNoName;  // the name of the number's value label
    documents::FooterDesign footer;
    double bankTop;
};

// A reminder's title: the document's title with the date values at `dateValueLeft` and no
// due date of its own (the due date stands with the invoice).
documents::TitleDesign reminderTitle(documents::TitleDesign title, double dateValueLeft);

// A payment reminder on one page: the title band of the invoice layouts (logo or short name,
// "REMINDER n", the reminder's number, the customer's address placed for the envelope window,
// the date, the references), a band with the reminded invoice and the reminder text, and the
// company's footer.
//
// One object serves one print. It is created with the envelope side and the margins held in
// memory at that moment, filled, shown in the preview (report()) and released.
class ReminderLayout {
public:
    virtual ~ReminderLayout();
    ReminderLayout(const ReminderLayout&) = delete;
    ReminderLayout& operator=(const ReminderLayout&) = delete;

    report::Report& report() { return m_report; }
    void fill(const ReminderPrintValues& values);

    // Runs when the whole reminder has gone to a printer (the report ran again with the
    // printer as output); never for a preview or a page range. The reminders window records
    // the reminder here.
    std::function<void()> afterPrint;

    const documents::TitleElements& title() const { return m_title; }

protected:
    explicit ReminderLayout(const ReminderLayoutDesign& design);

private:
    void addDetail();

    const ReminderLayoutDesign m_design;
    report::Report m_report;
    documents::TitleElements m_title;
    documents::FooterElements m_footer;
    report::Label* m_invoiceNo = nullptr;
    report::Label* m_invoiceDate = nullptr;
    report::Label* m_balance = nullptr;
    report::Label* m_due = nullptr;
    report::Memo* m_text = nullptr;
    ReminderPrintValues m_values;
};

}  // namespace receivables
