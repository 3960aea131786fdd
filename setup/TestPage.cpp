/*
 * Builds a one-page invoice-like report from the shared document pieces and fills it with sample
 * values. The constructor lays out the title band, column line and captions, summary and footer,
 * and places the title for the envelope. fill() sets the sample captions, and printing then calls
 * QuickRepBeforePrint() through the report's beforePrint hook. So the order is: construct through
 * a subclass that supplies the design, fill, then preview.
 */
#include "setup/TestPage.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "report/Band.h"

TestPage::TestPage(const TestPageDesign& design) : m_cityLine(design.cityLine)
{
    documents::setUpPage(m_report, design.paper, design.bandWidth);
    m_report.title = QStringLiteral("Printing test");

    report::Band* band = m_report.addBand(report::BandKind::Title, design.titleHeight, QStringLiteral("TitleBand1"));
    m_title = documents::addTitleElements(*band, design.title);
    // The date caption is set after addTitleElements has made it, and it replaces whatever text
    // that call gave it.
    m_title.dateCaption->caption = QStringLiteral("Date:");
    band->addShape(QStringLiteral("qrshColumnLine"), report::ShapeKind::HorizontalLine, 0, design.columnLineTop, 0, 0);
    // The column captions sit 2.2 below the full-width line. With the metric design the line is at
    // 70.6, so the captions start at 72.8.
    documents::addColumnCaptions(*band, design.columnLineTop + 2.2);
    m_summary = documents::addSummary(m_report, design.summary);
    m_footer = documents::addPageFooter(m_report, design.footer);

    // Runs after every title element exists, because the envelope placement works on those
    // elements.
    documents::placeForCurrentEnvelope(m_title, design.envelope);
    // The hook captures this. The class cannot be copied, so the pointer stays tied to the object
    // that owns m_report.
    m_report.beforePrint = [this](report::Report&, bool&) { QuickRepBeforePrint(); };
}

TestPage::~TestPage() = default;

void TestPage::fill(const TestPageValues& values)
{
    m_title.invoice->caption = QStringLiteral("TESTPRINT");
    m_title.invoiceNo->caption = values.invoiceNo;
    m_title.dateValue->caption = core::formatDate(values.today);
    // The due date is today plus the terms in days: with terms 30 and today 2024-03-01, it shows
    // 2024-03-31.
    m_title.dueValue->caption = core::formatDate(values.today.addDays(values.terms));
    m_title.customer->caption = QStringLiteral("Customer");
    // Each address line is numbered from 1, so the first reads "Address line1", however many lines
    // the title design made.
    for (std::size_t i = 0; i < m_title.addressLines.size(); ++i)
        m_title.addressLines[i]->caption = QStringLiteral("Address line%1").arg(i + 1);
    m_summary.total->caption = QStringLiteral("000");
    m_summary.terms->caption = QString::number(values.terms);
    documents::setFreeText(m_summary, values.freeText);

    documents::showCompany(m_title, m_footer, m_cityLine);
}

// Runs each time the report is about to print. It sets fixed sample references and the customer
// number every time.
void TestPage::QuickRepBeforePrint()
{
    m_title.yourRefValue->caption = QStringLiteral("Mr Smith");
    m_title.ourRefValue->caption = QStringLiteral("Ms Jones");
    m_title.custNoValue->caption = QStringLiteral("000");
}
