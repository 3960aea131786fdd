/*
 * Builds the printed reminder that the metric and US layouts share. The constructor lays out the
 * report from a ReminderLayoutDesign: a title band, a detail band with four captioned invoice
 * columns and a wrapping text memo, and the page footer. fill() then writes one
 * ReminderPrintValues into those elements and keeps a copy. Each run of the report reads that copy
 * again in beforePrint, so fill() must come before the report is previewed or printed.
 */
#include "receivables/ReminderLayout.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "report/Band.h"

namespace receivables {

// The due caption and value become copies of the date caption and value, so they stand where the
// date stands. ReminderLayout then disables them, which leaves the title with no due date of its
// own.
documents::TitleDesign reminderTitle(documents::TitleDesign title, double dateValueLeft)
{
    title.dateValue.left = dateValueLeft;
    title.dueCaption = title.dateCaption;
    title.dueValue = title.dateValue;
    return title;
}

ReminderLayout::ReminderLayout(const ReminderLayoutDesign& design) : m_design(design)
{
    documents::setUpPage(m_report, design.paper, design.bandWidth);
    m_report.lastPageFooter = true;

    report::Band* titleBand =
        m_report.addBand(report::BandKind::Title, design.titleHeight, QStringLiteral("TitleBand1"));
    // The title elements are kept in m_title; fill(), beforePrint and the envelope placement all
    // change them later.
    m_title = documents::addTitleElements(*titleBand, design.title);
    // A reminder is dated today and shows the due date with the invoice, not in its title.
    m_title.dateCaption->caption = QStringLiteral("Date:");
    m_title.dueCaption->enabled = m_title.dueValue->enabled = false;
    addDetail();
    m_footer = documents::addPageFooter(m_report, design.footer);
    // The bank caption and the bank value share the design's bankTop, so they print on one line.
    m_footer.bankCaption->top = m_footer.bank->top = design.bankTop;

    // Placed only after the title elements exist, because the address elements it places are among
    // them.
    documents::placeForCurrentEnvelope(m_title, design.envelope);

    // References are written on every run, preview and print alike, from the values fill() last
    // stored.
    m_report.beforePrint = [this](report::Report&, bool&) {
        documents::showReferences(m_title, m_values.yourReference, m_values.ourReference, m_values.customerNo);
    };
    documents::forwardAfterPrint(m_report, afterPrint);
}

ReminderLayout::~ReminderLayout() = default;

void ReminderLayout::addDetail()
{
    report::Band* band =
        m_report.addBand(report::BandKind::Detail, m_design.detailHeight, QStringLiteral("DetailBand1"));
    band->frame.top = true;
    const QFont captionFont = report::font(QStringLiteral("Arial"), 8, report::Bold);
    struct Column {
        const char* captionName;
        const char* caption;
        double left;
    };
    // Lefts are in the report's units. The value labels below reuse the same lefts, so each value
    // prints directly under its caption.
    const Column columns[] = {{"qrlbInvoiceCaption", "Invoice", 0.0},
                              {"qrlbDateCaption", "Date", 30.0},
                              {"qrlbBalanceCaption", "Balance", 52.9},
                              {"qrlbDueCaption", "Due", 79.4}};
    for (const Column& c : columns)
        band->addLabel(QLatin1String(c.captionName), QLatin1String(c.caption), c.left, m_design.captionTop)->font =
            captionFont;
    // The number label's name comes from the design, because the two layouts name it differently.
    m_invoiceNo = band->addLabel(m_design.invoiceNoName, QString(), columns[0].left, m_design.valueTop);
    m_invoiceDate = band->addLabel(QStringLiteral("qrlbInvDate"), QString(), columns[1].left, m_design.valueTop);
    m_balance = band->addLabel(QStringLiteral("qrlbInvTot"), QString(), columns[2].left, m_design.valueTop);
    m_due = band->addLabel(QStringLiteral("qrlbInvDue"), QString(), columns[3].left, m_design.valueTop);

    // Across the band, wrapping, the band growing with it.
    m_text = band->addMemo(QStringLiteral("PsQRMemo1"), 0, m_design.textTop, m_report.bandWidth(), 0);
    m_text->autoStretch = true;
}

void ReminderLayout::fill(const ReminderPrintValues& values)
{
    // Kept for beforePrint, which runs after fill() has returned.
    m_values = values;
    // Reminder 2 for invoice "1234" gives "REMINDER 2", the number "1234-R2" and the job title
    // "REMINDER 2 1234-R2".
    const QString number = QString::number(values.reminderNumber);
    m_title.invoice->caption = QStringLiteral("REMINDER ") + number;
    m_title.invoiceNo->caption = values.invoiceNo + QStringLiteral("-R") + number;
    m_report.title = m_title.invoice->caption + QLatin1Char(' ') + m_title.invoiceNo->caption;  // names the print job
    m_title.dateValue->caption = core::formatDate(values.printDate);
    documents::showAddress(m_title, values.customerName,
                           {values.addressLine1, values.addressLine2, values.addressLine3});

    m_invoiceNo->caption = values.invoiceNo;
    m_invoiceDate->caption = core::formatDate(values.invoiceDate);
    m_due->caption = core::formatDate(values.dueDate);
    // A head with no registered payment has an empty rest, which reads as not above zero, so its
    // total is printed. Once a rest is above zero, the rest is printed instead.
    m_balance->caption = core::formatCurrency(values.rest > core::Money() ? values.rest : values.total);
    m_text->lines = values.textLines;

    // Both layouts leave the state out of the city line when there is none.
    documents::showCompany(m_title, m_footer, documents::CityLineStyle::Metric);
}

}  // namespace receivables
