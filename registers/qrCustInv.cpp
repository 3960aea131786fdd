/*
 * Builds the "Customer - sales" report in code: a title band, a column header naming the customer
 * above the six column captions, one detail line per invoice, and a right-aligned page number.
 * setCustomer fills the two customer labels. preview then hands the report a source over the given
 * data set only for as long as the modal preview runs.
 */
#include "registers/qrCustInv.h"

#include "core/StartupValues.h"
#include "documents/ListPage.h"
#include "printing/DataSetSource.h"

namespace {

// The six columns: field, caption and left edge in mm, for the captions and the lines alike.
struct Column {
    // This text serves both as the caption shown and as the data field read; name is used only to
    // build the element names.
    const char* field;
    const char* name;
    double left;
};
// Example: the first column gives the label qrlbInvoiceNo with the caption "Invoice no", and the
// data text qrdbInvoiceNo reading the field "Invoice no", both at left 0.
constexpr Column Columns[] = {{"Invoice no", "InvoiceNo", 0}, {"Invoice date", "InvoiceDate", 28.7},
                              {"Total", "Total", 52.9},       {"Due", "Due", 83.2},
                              {"Paid", "Paid", 105.8},        {"Delay", "Delay", 130.0}};

}  // namespace

TfmqrCustInv::TfmqrCustInv()
{
    const core::StartupValues& values = core::startupValues();
    report::Report& r = m_report;
    r.title = QStringLiteral("Customer - sales");
    documents::useDefaultPrinterPaper(r.page);
    // The top and bottom margins come from the startup values; the other two are fixed at 25 and
    // 10.
    r.page.margins = {25, double(values.topMargin), 10, double(values.bottomMargin)};
    r.font = report::font(QStringLiteral("Arial"), 10);
    documents::addListTitleBand(r, QStringLiteral("Customer - sales"), 6.4);

    report::Band* header = r.addBand(report::BandKind::ColumnHeader, 15.9, QStringLiteral("ColumnHeaderBand1"));
    const QFont italic = report::font(QStringLiteral("Arial"), 8, report::Italic);
    header->addLabel(QStringLiteral("qrlbCustomerNoTitle"), QStringLiteral("Customer no."), 0, 1.5)->font = italic;
    // Empty until setCustomer fills it, which is why both customer labels are kept as members.
    qrlbCustomerNo = header->addLabel(QStringLiteral("qrlbCustomerNo"), QString(), 19.7, 1.5);
    header->addLabel(QStringLiteral("qrlbCompanyTitle"), QStringLiteral("Company"), 61.8, 1.5)->font = italic;
    qrlbCustomerCompany = header->addLabel(QStringLiteral("qrlbCustomerCompany"), QString(), 77.1, 1.5);
    const QFont bold = report::font(QStringLiteral("Arial"), 8, report::Bold);
    for (const Column& c : Columns)
        header->addLabel(QStringLiteral("qrlb%1").arg(QLatin1String(c.name)), QLatin1String(c.field), c.left, 10.6)
            ->font = bold;

    // The data texts sit at 1.5 in the 10.6 detail band, under captions placed at 10.6 in the 15.9
    // header, below the customer line at 1.5.
    report::Band* detail = r.addBand(report::BandKind::Detail, 10.6, QStringLiteral("DetailBand1"));
    for (const Column& c : Columns)
        detail->addDataText(QStringLiteral("qrdb%1").arg(QLatin1String(c.name)), QLatin1String(c.field), c.left, 1.5);

    report::Band* footer = r.addBand(report::BandKind::PageFooter, 10.6, QStringLiteral("PageFooterBand1"));
    report::SystemData* page =
        footer->addSystemData(QStringLiteral("qrsdPage"), report::SystemDataKind::PageNumber, 0, 1.5);
    page->alignment = report::Align::Right;
    page->alignToBand = true;
}

// Changes only the two captions, so it must run before preview for the header to show the
// customer.
void TfmqrCustInv::setCustomer(const QString& customerNo, const QString& company)
{
    qrlbCustomerNo->caption = customerNo;
    qrlbCustomerCompany->caption = company;
}

void TfmqrCustInv::preview(data::DataSet& invoices)
{
    // rows lives only on this stack frame, so source is set to null again once the preview
    // returns.
    printing::DataSetSource rows(invoices);
    m_report.source = &rows;
    m_report.previewModal();
    m_report.source = nullptr;
}
