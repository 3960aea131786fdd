/*
 * Builds the accounting report's layout. The shared period header prints on every page, and a bold
 * heading appears each time Type changes. Each group gets one line: its period sum ends at 135 mm
 * and its sum from the beginning sits in italics at the right edge. A summary holds both
 * profit/loss figures, and the report closes with a footer carrying the disclaimer and a note on
 * the italics. The public labels and header are filled by the window that runs the report.
 */
#include "accounting/qrBalance.h"

#include "documents/ListPage.h"

namespace {

// Columns of the lines and of the summary, in mm from the band's left edge. The sum of
// the period ends at PeriodSumRight; the sum from the beginning at the band's right edge.
constexpr double GroupLeft = 0;
constexpr double NameLeft = 18;
constexpr double PeriodSumRight = 135;
constexpr double SumWidth = 35;

// Aligns the text against the band's right edge instead of a set left position and width.
report::TextElement* atRightEdge(report::TextElement* text)
{
    text->alignment = report::Align::Right;
    text->alignToBand = true;
    return text;
}

// Gives the text a fixed 35 mm box that ends at right; with PeriodSumRight at 135 the box runs
// from 100 to 135 mm.
report::TextElement* endingAt(report::TextElement* text, double right)
{
    text->left = right - SumWidth;
    text->width = SumWidth;
    text->alignment = report::Align::Right;
    return text;
}

}  // namespace

TfmqrBalance::TfmqrBalance()
{
    report::Report& r = m_report;
    documents::setUpReportPage(r, QStringLiteral("Accounting report"));
    header = accounting::addPeriodHeader(r, report::BandKind::PageHeader, QStringLiteral("Accounting report"));

    // A heading starts whenever a row's Type differs from the one before, so each type gets a
    // single heading only when the rows come grouped by Type.
    QRGroup1 = r.addBand(report::BandKind::GroupHeader, 7.4, QStringLiteral("QRGroup1"));
    QRGroup1->expressionField = QStringLiteral("Type");
    QRGroup1->addDataText(QStringLiteral("qrdbType"), QStringLiteral("Type"), GroupLeft, 2.0)->font =
        report::font(QStringLiteral("Arial"), 10, report::Bold);

    report::Band* detail = r.addBand(report::BandKind::Detail, 5.3, QStringLiteral("DetailBand1"));
    detail->addDataText(QStringLiteral("qrdbGroup"), QStringLiteral("Group"), GroupLeft, 0.5);
    detail->addDataText(QStringLiteral("qrdbName"), QStringLiteral("Name"), NameLeft, 0.5);
    endingAt(detail->addDataText(QStringLiteral("qrdbSum"), QStringLiteral("Sum"), 0, 0.5), PeriodSumRight);
    atRightEdge(detail->addDataText(QStringLiteral("qrdbTotalSum"), QStringLiteral("TotalSum"), 0, 0.5))->font =
        report::font(QStringLiteral("Arial"), 10, report::Italic);

    report::Band* summary = r.addBand(report::BandKind::Summary, 10.0, QStringLiteral("SummaryBand1"));
    summary->frame.top = true;
    summary->addLabel(QStringLiteral("qrlbProfitLoss"), QStringLiteral("Profit/Loss:"), NameLeft, 2.5);
    // Both profit/loss captions start empty and are filled in later, typically through
    // accounting::showProfitLoss.
    qrlbPeriodProfitLoss = summary->addLabel(QStringLiteral("qrlbPeriodProfitLoss"), QString(), 0, 2.5);
    endingAt(qrlbPeriodProfitLoss, PeriodSumRight)->font = report::font(QStringLiteral("Arial"), 10, report::Bold);
    qrlbTotalProfitLoss = summary->addLabel(QStringLiteral("qrlbTotalProfitLoss"), QString(), 0, 2.5);
    atRightEdge(qrlbTotalProfitLoss)->font = report::font(QStringLiteral("Arial"), 10, report::Bold | report::Italic);

    report::Band* footer = r.addBand(report::BandKind::PageFooter, 12.0, QStringLiteral("PageFooterBand1"));
    accounting::addDisclaimer(*footer, 0, 2.0, 100);
    // The note starts at 104 mm, 4 mm past the 100 mm disclaimer, and takes the rest of the band's
    // width.
    report::Memo* italics = footer->addMemo(QStringLiteral("qrmmItalics"), 104, 2.0, r.bandWidth() - 104, 0);
    italics->lines = {
        QStringLiteral("Sums printed in italics are calculated from first note in the books to the end of "
                       "specified period.")};
    italics->font = report::font(QStringLiteral("Arial"), 8);
}
