/*
 * Builds the parts the accounting reports share: page setup, a framed header band, a disclaimer
 * memo and a profit or loss label. The header band carries a heading, an optional subheading, the
 * period and the labels addCompanyDateAndPage adds. addPeriodHeader returns the labels that
 * setPeriod fills later.
 */
#include "accounting/ReportParts.h"

#include "core/SystemFormats.h"
#include "documents/ListPage.h"
#include "documents/ReportHead.h"
#include "report/Report.h"

namespace accounting {

namespace {

constexpr double HeaderHeight = 31.8;
constexpr double SubheadingTop = 10.0;
constexpr double PeriodTop = 16.5;

}  // namespace

void setUpReportPage(report::Report& r, const QString& title) { documents::setUpReportPage(r, title); }

PeriodHeader addPeriodHeader(report::Report& r, report::BandKind kind, const QString& heading,
                             const QString& subheading)
{
    PeriodHeader header;
    // The band's name follows its kind: "TitleBand1" for a title band, "PageHeaderBand1" for any
    // other kind.
    report::Band* band =
        r.addBand(kind, HeaderHeight,
                  kind == report::BandKind::Title ? QStringLiteral("TitleBand1") : QStringLiteral("PageHeaderBand1"));
    header.band = band;
    band->frame.bottom = true;

    documents::addReportHeading(*band, QStringLiteral("qrlbHeading"), heading);
    if (!subheading.isEmpty()) {
        report::Label* sub = band->addLabel(QStringLiteral("qrlbSubheading"), subheading, 0, SubheadingTop);
        sub->alignment = report::Align::Center;
        sub->alignToBand = true;
    }

    // The dash stands in the middle; the dates lean against it.
    const double middle = r.bandWidth() / 2;
    header.psqrlbFromDate = documents::placeInBox(
        band->addLabel(QStringLiteral("psqrlbFromDate"), QString(), 0, PeriodTop), 0, middle - 3, report::Align::Right);
    documents::placeInBox(band->addLabel(QStringLiteral("qrlbDash"), QStringLiteral("-"), 0, PeriodTop), middle - 3, 6,
                          report::Align::Center);
    header.psqrlbToDate = band->addLabel(QStringLiteral("psqrlbToDate"), QString(), middle + 3, PeriodTop);

    // Of what addCompanyDateAndPage adds, only the page-count label is kept in the header.
    header.psqrlbPageAmount = documents::addCompanyDateAndPage(*band, documents::PageTotal::Counted).pageCount;
    return header;
}

void PeriodHeader::setPeriod(Period period)
{
    psqrlbFromDate->caption = core::formatDate(period.from);
    psqrlbToDate->caption = core::formatDate(period.to);
}

report::Memo* addDisclaimer(report::Band& band, double left, double top, double width)
{
    report::Memo* memo = band.addMemo(QStringLiteral("qrmmDisclaimer"), left, top, width, 0);
    memo->lines = {QStringLiteral("Please keep in mind that this is not double-entry bookkeeping and the "),
                   QStringLiteral("balance sheet might not be reconciled with the balance of profits and gains.")};
    memo->font = report::font(QStringLiteral("Arial"), 8);
    return memo;
}

QString profitLossText(core::Money amount) { return core::formatCurrency(amount, 12); }

void showProfitLoss(report::Label& label, core::Money amount)
{
    label.caption = profitLossText(amount);
    // Losses show in red, and zero or a profit in black; for example, -150 is red and 0 is black.
    label.color = amount < core::Money() ? QColor(Qt::red) : QColor(Qt::black);
}

void previewWithPageCount(report::Report& r, PeriodHeader&) { r.previewModal(); }

}  // namespace accounting
