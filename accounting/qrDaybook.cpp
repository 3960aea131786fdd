/*
 * Builds the daybook layout. The period header prints on every page, and a bold date heading
 * appears whenever Date changes. Each transaction gets a line with its group number right-aligned
 * in 15 mm, the name from 20 mm and the sum ending at 135 mm.
 */
#include "accounting/qrDaybook.h"

#include "documents/ListPage.h"

namespace {

constexpr double NumberWidth = 15;
constexpr double NameLeft = 20;
constexpr double SumRight = 135;
constexpr double SumWidth = 35;

}  // namespace

TfmqrDaybook::TfmqrDaybook()
{
    report::Report& r = m_report;
    documents::setUpReportPage(r, QStringLiteral("Daybook"));
    header = accounting::addPeriodHeader(r, report::BandKind::PageHeader, QStringLiteral("Daybook"));

    QRGroup1 = r.addBand(report::BandKind::GroupHeader, 7.4, QStringLiteral("QRGroup1"));
    // A heading starts whenever a row's Date differs from the row before, so only rows in date
    // order give one heading per date.
    QRGroup1->expressionField = QStringLiteral("Date");
    QRGroup1->addDataText(QStringLiteral("qrdbDate"), QStringLiteral("Date"), 0, 2.0)->font =
        report::font(QStringLiteral("Arial"), 10, report::Bold);

    report::Band* detail = r.addBand(report::BandKind::Detail, 5.3, QStringLiteral("DetailBand1"));
    report::DataText* number = detail->addDataText(QStringLiteral("qrdbGroup"), QStringLiteral("Group"), 0, 0.5);
    number->width = NumberWidth;
    number->alignment = report::Align::Right;
    qrdbName = detail->addDataText(QStringLiteral("qrdbName"), QStringLiteral("Name"), NameLeft, 0.5);
    report::DataText* sum =
        detail->addDataText(QStringLiteral("qrdbSum"), QStringLiteral("Sum"), SumRight - SumWidth, 0.5);
    sum->width = SumWidth;
    sum->alignment = report::Align::Right;
}
