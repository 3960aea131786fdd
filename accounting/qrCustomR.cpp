/*
 * Builds the custom accounting report. The period header and its subheading go in the title band,
 * so they print on the first page only. After them come type headings, one line per chosen group
 * with its sum at the right edge, and a summary profit/loss label that the custom reports window
 * fills.
 */
#include "accounting/qrCustomR.h"

#include "documents/ListPage.h"

namespace {

constexpr double GroupLeft = 0;
constexpr double NameLeft = 18;

report::TextElement* atRightEdge(report::TextElement* text)
{
    text->alignment = report::Align::Right;
    text->alignToBand = true;
    return text;
}

}  // namespace

TfmqrCustomR::TfmqrCustomR()
{
    report::Report& r = m_report;
    documents::setUpReportPage(r, QStringLiteral("Custom accounting report"));
    // In a Title band the header, page count included, prints once at the start, unlike the other
    // accounting reports, which put it in the page header.
    header = accounting::addPeriodHeader(r, report::BandKind::Title, QStringLiteral("Custom accounting report"),
                                         QStringLiteral("(only selected groups)"));

    QRGroup1 = r.addBand(report::BandKind::GroupHeader, 7.4, QStringLiteral("QRGroup1"));
    // A heading starts whenever a row's Type differs from the row before, so the rows should come
    // grouped by Type.
    QRGroup1->expressionField = QStringLiteral("Type");
    QRGroup1->addDataText(QStringLiteral("qrdbType"), QStringLiteral("Type"), GroupLeft, 2.0)->font =
        report::font(QStringLiteral("Arial"), 10, report::Bold);

    report::Band* detail = r.addBand(report::BandKind::Detail, 5.3, QStringLiteral("DetailBand1"));
    detail->addDataText(QStringLiteral("qrdbGroup"), QStringLiteral("Group"), GroupLeft, 0.5);
    detail->addDataText(QStringLiteral("qrdbName"), QStringLiteral("Name"), NameLeft, 0.5);
    atRightEdge(detail->addDataText(QStringLiteral("qrdbSum"), QStringLiteral("Sum"), 0, 0.5));

    report::Band* summary = r.addBand(report::BandKind::Summary, 10.0, QStringLiteral("SummaryBand1"));
    summary->frame.top = true;
    summary->addLabel(QStringLiteral("qrlbProfitLoss"), QStringLiteral("Profit/Loss:"), NameLeft, 2.5)->font =
        report::font(QStringLiteral("Arial"), 10, report::Bold);
    qrlbPPeriodProfitLoss = summary->addLabel(QStringLiteral("qrlbPPeriodProfitLoss"), QString(), 0, 2.5);
    atRightEdge(qrlbPPeriodProfitLoss)->font = report::font(QStringLiteral("Arial"), 10, report::Bold);

    report::Band* footer = r.addBand(report::BandKind::PageFooter, 10.0, QStringLiteral("PageFooterBand1"));
    // The disclaimer spans the whole band width, since this footer carries no italics note.
    accounting::addDisclaimer(*footer, 0, 2.0, r.bandWidth());
}
