#include "receivables/ReminderLayout.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "report/Band.h"

namespace receivables {

namespace layout = invoicing::layout;

ReminderLayout::ReminderLayout(const ReminderLayoutDesign& design) : m_design(design)
{
    layout::setUpPage(m_report, design.paper, design.bandWidth);
    m_report.lastPageFooter = true;

    report::Band* titleBand =
        m_report.addBand(report::BandKind::Title, design.titleHeight, QStringLiteral("TitleBand1"));
    m_title = layout::addTitleElements(*titleBand, design.title);
    // A reminder is dated today and shows the due date with the invoice, not in its title.
    m_title.dateCaption->caption = QStringLiteral("Date:");
    m_title.dueCaption->enabled = m_title.dueValue->enabled = false;
    addDetail();
    m_footer = layout::addPageFooter(m_report, design.footer);
    m_footer.bankCaption->top = m_footer.bank->top = design.bankTop;

    // The settings as they stand now: program setup may have changed them a moment ago.
    layout::placeForEnvelope(m_title, design.envelope, core::startupValues().envelope);

    m_report.beforePrint = [this](report::Report&, bool&) { QuickRepBeforePrint(); };
    m_report.afterPrint = [this](report::Report&) {
        if (afterPrint)
            afterPrint();
    };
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
    const Column columns[] = {{"qrlbInvoiceCaption", "Invoice", 0.0},
                              {"qrlbDateCaption", "Date", 30.0},
                              {"qrlbBalanceCaption", "Balance", 52.9},
                              {"qrlbDueCaption", "Due", 79.4}};
    for (const Column& c : columns)
        band->addLabel(QLatin1String(c.captionName), QLatin1String(c.caption), c.left, m_design.captionTop)->font =
            captionFont;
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
    m_values = values;
    const QString number = QString::number(values.reminderNumber);
    m_title.invoice->caption = QStringLiteral("REMINDER ") + number;
    m_title.invoiceNo->caption = values.invoiceNo + QStringLiteral("-R") + number;
    m_report.title = m_title.invoice->caption + QLatin1Char(' ') + m_title.invoiceNo->caption;  // names the print job
    m_title.dateValue->caption = core::formatDate(values.printDate);
    m_title.customer->caption = values.customerName;
    const QString address[] = {values.addressLine1, values.addressLine2, values.addressLine3};
    for (std::size_t i = 0; i < m_title.addressLines.size() && i < std::size(address); ++i)
        m_title.addressLines[i]->caption = address[i];

    m_invoiceNo->caption = values.invoiceNo;
    m_invoiceDate->caption = core::formatDate(values.invoiceDate);
    m_due->caption = core::formatDate(values.dueDate);
    m_balance->caption = core::formatCurrency(values.rest > core::Money() ? values.rest : values.total);
    m_text->lines = values.textLines;

    const core::StartupValues& startup = core::startupValues();
    layout::showLogoOrShortName(m_title, startup.dataFolder, startup.company.shortname);
    // Both layouts leave the state out of the city line when there is none.
    layout::fillFooter(m_footer, startup.company, layout::CityLineStyle::Metric);
}

void ReminderLayout::QuickRepBeforePrint()
{
    // Captions print only beside a value.
    const std::pair<report::Label*, report::Label*> captioned[] = {{m_title.yourRefCaption, m_title.yourRefValue},
                                                                   {m_title.ourRefCaption, m_title.ourRefValue},
                                                                   {m_title.custNoCaption, m_title.custNoValue}};
    const QString values[] = {m_values.yourReference, m_values.ourReference, m_values.customerNo};
    for (std::size_t i = 0; i < std::size(captioned); ++i) {
        captioned[i].second->caption = values[i];
        captioned[i].first->enabled = captioned[i].second->enabled = !values[i].isEmpty();
    }
}

}  // namespace receivables
