/*
 * Builds a banded invoice report from a design: a title, a page header with the document kind,
 * number and page, a grey column header, a detail band for the rows, a summary and a page footer.
 * fill must come before printing, because it stores the print values, sets the row source and sets
 * the captions. The report's before-print handler then reads those stored values to choose the
 * receipt or invoice wording and to count the rows. Each detail row's before-print handler uses
 * that count and the record number to break pages and to draw the lines that close each page's
 * block.
 */
#include "invoicing/InvoiceLayout.h"

#include "core/StartupValues.h"
#include "core/SystemFormats.h"
#include "invoicing/InvoiceRules.h"
#include "report/Band.h"
#include "report/DataSource.h"

namespace invoicing {

// The bands are added in print order. The page header is left off the first page, where the title
// stands, and the footer is kept on the last page. The report prints even when it has no rows.
InvoiceLayout::InvoiceLayout(const InvoiceLayoutDesign& design) : m_design(design)
{
    documents::setUpPage(m_report, design.paper, design.bandWidth);
    m_report.firstPageHeader = false;
    m_report.lastPageFooter = true;
    m_report.printIfEmpty = true;

    report::Band* titleBand =
        m_report.addBand(report::BandKind::Title, design.titleHeight, QStringLiteral("TitleBand1"));
    m_title = documents::addTitleElements(*titleBand, design.title);
    addPageHeader();
    addColumnHeader();
    addDetail(design.codeWidth);
    m_summary = documents::addSummary(m_report, design.summary);
    m_footer = documents::addPageFooter(m_report, design.footer);

    // This runs after the title elements exist, since it moves them to fit the envelope window.
    documents::placeForCurrentEnvelope(m_title, design.envelope);

    m_report.beforePrint = [this](report::Report&, bool&) { QuickRepBeforePrint(); };
    documents::forwardAfterPrint(m_report, afterPrint);
}

InvoiceLayout::~InvoiceLayout() = default;

void InvoiceLayout::addPageHeader()
{
    report::Band* band = m_report.addBand(report::BandKind::PageHeader, 10.6, QStringLiteral("PageHeaderBand1"));
    band->frame.bottom = true;
    // The kind and number captions start empty; fill sets them for every invoice.
    m_pageHeaderKind = band->addLabel(QStringLiteral("qrlbInvoiceP1"), QString(), 2.0, 2.2);
    m_pageHeaderNumber = band->addLabel(QStringLiteral("qrlbInvoiceP2"), QString(), 26.2, 2.2);
    band->addLabel(QStringLiteral("qrlbPage"), QStringLiteral("Page:"), 57.1, 2.2);
    band->addSystemData(QStringLiteral("qrsdPageNumber"), report::SystemDataKind::PageNumber, 67.0, 2.2);
}

void InvoiceLayout::addColumnHeader()
{
    report::Band* band = m_report.addBand(report::BandKind::ColumnHeader, 7.1, QStringLiteral("ColumnHeaderBand1"));
    band->color = QColor(0xc0, 0xc0, 0xc0);  // silver
    // The top and side lines open a box that the detail band continues with its side lines. Only
    // the detail band draws the bottom lines that close it.
    band->frame.top = band->frame.left = band->frame.right = true;
    documents::addColumnCaptions(*band, 2.2);
}

void InvoiceLayout::addDetail(double codeWidth)
{
    namespace columns = documents::columns;
    report::Band* band = m_report.addBand(report::BandKind::Detail, 6.4, QStringLiteral("DetailBand1"));
    band->frame.left = band->frame.right = true;
    band->addDataText(QStringLiteral("qrdbItem"), QStringLiteral("Item"), columns::Item, 0);

    report::DataText* code = band->addDataText(QStringLiteral("qrdbCode"), QStringLiteral("Code"), columns::Code, 0);
    code->format = [](const QVariant& value) { return printedProductCode(value.toString()); };
    report::DataText* description =
        band->addDataText(QStringLiteral("qrdbDescription"), QStringLiteral("Description"), columns::Description, 0);
    // The code and the description wrap and stretch, so a long text makes its row taller instead
    // of being cut off.
    for (auto [text, width] : {std::pair{code, codeWidth}, std::pair{description, 58.4}}) {
        text->width = width;
        text->wordWrap = true;
        text->autoStretch = true;
    }

    band->addDataText(QStringLiteral("qrdbQty"), QStringLiteral("Qty"), columns::Qty, 0);
    band->addDataText(QStringLiteral("qrdbUnit"), QStringLiteral("Unit"), columns::Unit, 0);
    band->addDataText(QStringLiteral("qrdbPrice"), QStringLiteral("Price"), columns::Price, 0);
    // The discount field is added but has enabled set to false.
    band->addDataText(QStringLiteral("qrdbDiscount"), QStringLiteral("Discount"), columns::Discount, 0)->enabled =
        false;
    // Right-aligned at the band's right edge, kept clear of the band's side line.
    constexpr double kSumWidth = 40;
    constexpr double kSumClearance = 1.0;
    // The sum's left edge is the band width less 41. For a band width of 180 that is 139, so the
    // field ends at 179, one unit inside the side line.
    report::DataText* sum = band->addDataText(QStringLiteral("qrdbSum"), QStringLiteral("Sum"),
                                              m_report.bandWidth() - kSumClearance - kSumWidth, 0);
    sum->width = kSumWidth;
    sum->alignment = report::Align::Right;

    band->beforePrint = [this](report::Band& b, bool&) { DetailBand1BeforePrint(b); };
}

void InvoiceLayout::fill(const InvoicePrintValues& values, report::DataSource& rows)
{
    m_values = values;
    m_report.source = &rows;
    // Trimming drops the trailing space when there is no number yet, so "Receipt " becomes
    // "Receipt".
    m_report.title = (values.documentKind + QLatin1Char(' ') + values.invoiceNo).trimmed();  // names the print job

    m_title.invoice->caption = values.documentKind;
    m_title.invoiceNo->caption = values.invoiceNo;
    m_title.dateValue->caption = core::formatDate(values.invoiceDate);
    m_title.dueValue->caption = core::formatDate(values.dueDate);
    documents::showAddress(m_title, values.customerName,
                           {values.addressLine1, values.addressLine2, values.addressLine3});
    m_pageHeaderKind->caption = values.documentKind;
    m_pageHeaderNumber->caption = values.invoiceNo;

    m_summary.total->caption = values.totalText;
    m_summary.terms->caption = QString::number(values.terms);
    documents::setFreeText(m_summary, values.freeText);

    documents::showCompany(m_title, m_footer, m_design.cityLine);
}

void InvoiceLayout::QuickRepBeforePrint()
{
    documents::showReferences(m_title, m_values.yourReference, m_values.ourReference, m_values.customerNo);
    if (!m_values.customerVatNo.isEmpty())
        m_title.custNoValue->caption += QStringLiteral("   VAT no. ") + m_values.customerVatNo;

    // The receipt check reads the caption that fill set, so it depends on fill having run. A
    // receipt gets "Date:" and has no due date or terms.
    const bool receipt = m_title.invoice->caption == DocReceipt;
    m_title.dateCaption->caption = receipt ? QStringLiteral("Date:") : QStringLiteral("Invoice date:");
    m_title.dueCaption->enabled = m_title.dueValue->enabled = !receipt;
    documents::showTerms(m_summary, !receipt);

    // The last row gets its line under it: count the rows when the source does not know.
    m_rowCount = 0;
    if (report::DataSource* rows = m_report.source) {
        m_rowCount = rows->recordCount();
        // A negative count means the source does not know its size. Walking it from first to eof
        // gives the count that DetailBand1BeforePrint compares against the last row.
        if (m_rowCount < 0) {
            m_rowCount = 0;
            for (rows->first(); !rows->eof(); rows->next())
                ++m_rowCount;
        }
    }
}

void InvoiceLayout::DetailBand1BeforePrint(report::Band& band)
{
    // Pages break by row count, whatever the page length: 20 rows on the first page, 21 on
    // every later one, each block closed by a line, as is the last row.
    const int n = m_report.recordNumber();
    // With n counting from 1 and RowsOnLaterPages at 21, row 21 starts page 2 and row 42 starts
    // page 3. Rows 20 and 41 get the bottom line that closes their page, and the last row n ==
    // m_rowCount gets it too.
    band.forceNewPage = n % RowsOnLaterPages == 0;
    band.frame.bottom = n == m_rowCount || (n + 1) % RowsOnLaterPages == 0;
}

}  // namespace invoicing
