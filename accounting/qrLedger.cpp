/*
 * Builds the ledger layout. The period header prints on every page, and a bold heading of group
 * number and name appears each time GroupNo changes. Each transaction then gets its date, its text
 * from 25 mm, and its sum against the right edge.
 */
#include "accounting/qrLedger.h"

#include "documents/ListPage.h"

namespace {

constexpr double NoteLeft = 25;

}  // namespace

TfmqrLedger::TfmqrLedger()
{
    report::Report& r = m_report;
    documents::setUpReportPage(r, QStringLiteral("Ledger"));
    header = accounting::addPeriodHeader(r, report::BandKind::PageHeader, QStringLiteral("Ledger"));

    const QFont bold = report::font(QStringLiteral("Arial"), 10, report::Bold);
    QRGroup1 = r.addBand(report::BandKind::GroupHeader, 7.4, QStringLiteral("QRGroup1"));
    // A heading starts whenever a row's GroupNo differs from the row before, so the work table's
    // rows must be added group by group, since they are read in the order added; otherwise a group
    // gets several headings.
    QRGroup1->expressionField = QStringLiteral("GroupNo");
    QRGroup1->addDataText(QStringLiteral("qrdbGroupNo"), QStringLiteral("GroupNo"), 0, 2.0)->font = bold;
    QRGroup1->addDataText(QStringLiteral("qrdbGroupname"), QStringLiteral("Groupname"), NoteLeft, 2.0)->font = bold;

    report::Band* detail = r.addBand(report::BandKind::Detail, 5.3, QStringLiteral("DetailBand1"));
    detail->addDataText(QStringLiteral("qrdbDate"), QStringLiteral("Date"), 0, 0.5);
    detail->addDataText(QStringLiteral("qrdbNote"), QStringLiteral("Note"), NoteLeft, 0.5);
    report::DataText* sum = detail->addDataText(QStringLiteral("qrdbSum"), QStringLiteral("Sum"), 0, 0.5);
    sum->alignment = report::Align::Right;
    sum->alignToBand = true;
}
