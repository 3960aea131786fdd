// Where the accounting reports put their texts, in mm from the paper's corner.
#include "ReportsFixture.h"

#include "accounting/qrBalance.h"
#include "accounting/qrCustomR.h"
#include "accounting/qrDaybook.h"
#include "accounting/qrLedger.h"
#include "report/DataSource.h"

using namespace reportstest;

namespace {

// Placements are measured from the paper's corner, so every expected x position adds this margin
// to a distance inside the band.
constexpr double LeftMargin = 25;

// Builds one shared list of account rows and a right-edge helper for the accounting, custom,
// daybook and ledger layout tests.
class ReportLayoutTest : public ReportsTest {
protected:
    // Group lines enough for three pages, with a type change every ten lines.
    static report::ListDataSource accountLines(int count)
    {
        report::ListDataSource rows({"Type", "Group", "Name", "Sum", "TotalSum"});
        // Fields whose names contain "Sum" (Sum and TotalSum) print through core::formatCurrency;
        // Type, Group and Name print as plain text.
        rows.setTextFormatter([](const QString& field, const QVariant& value) {
            return field.contains(QLatin1String("Sum")) ? core::formatCurrency(value.value<Money>()) : value.toString();
        });
        // The type alternates by tens: i / 10 % 2 is 0 for rows 0–9 ("Regular sales"), 1 for 10–19
        // ("Direct expense"), 0 again for 20–29, and group numbers run 3000 upward.
        for (int i = 0; i < count; ++i)
            rows.addRow({i / 10 % 2 ? "Direct expense" : "Regular sales", 3000 + i, QStringLiteral("Group %1").arg(i),
                         QVariant::fromValue(money("1234.5")), QVariant::fromValue(money("-99"))});
        return rows;
    }
    static double right(const report::Placement& p) { return p.rectMm.right(); }
};

// 120 rows must fill at least three pages (asserted), so that header and footer repetition per
// page can be checked.
TEST_F(ReportLayoutTest, AccountingReportHeaderAndFooterOnEveryPageAndSumsInTheirColumns)
{
    TfmqrBalance form;
    report::ListDataSource rows = accountLines(120);
    form.report().source = &rows;
    form.header.setPeriod({date("2025-01-01"), date("2025-12-31")});
    // The preview opens as a modal window, and the fixture's handler turns it into the single
    // Printout read below.
    accounting::previewWithPageCount(form.report(), form.header);
    ASSERT_EQ(printouts.size(), 1);
    const Printout p = printouts[0];
    // The right edge of the band on paper; the company name, date, page total and total sum line
    // up against it.
    const double bandRight = LeftMargin + form.report().bandWidth();
    ASSERT_GE(p.pages, 3);
    EXPECT_EQ(p.texts("qrlbHeading").size(), p.pages);
    EXPECT_EQ(p.texts("qrmmDisclaimer").size(), p.pages);
    EXPECT_EQ(p.texts("qrmmItalics").size(), p.pages);
    // The page total repeats on every page, so three pages give {"3", "3", "3"}, while the running
    // page number ends at the last page's number.
    EXPECT_EQ(p.texts("psqrlbPageAmount"), QStringList(p.pages, QString::number(p.pages)));
    EXPECT_EQ(p.texts("qrsdPageNumber").last(), QString::number(p.pages));

    const report::Placement heading = *p.first("qrlbHeading");
    // Centred on the band: with a band width w, the centre lies at 25 + w / 2 mm.
    EXPECT_NEAR(heading.rectMm.center().x(), LeftMargin + form.report().bandWidth() / 2, 0.1);
    // "from - to" centred on the dash under the heading.
    const report::Placement dash = *p.first("qrlbDash");
    EXPECT_NEAR(dash.rectMm.center().x(), heading.rectMm.center().x(), 0.1);
    EXPECT_GT(dash.rectMm.top(), heading.rectMm.bottom());
    EXPECT_LT(right(*p.first("psqrlbFromDate")), dash.rectMm.left());
    EXPECT_GT(p.first("psqrlbToDate")->rectMm.left(), dash.rectMm.right());
    EXPECT_NEAR(right(*p.first("qrlbCompany")), bandRight, 0.1);
    EXPECT_LT(right(*p.first("qrlbPrinted")), p.first("qrsdDate")->rectMm.left());
    EXPECT_LE(right(*p.first("qrsdDate")), bandRight);
    EXPECT_LT(right(*p.first("qrlbPage")), p.first("qrsdPageNumber")->rectMm.left());
    EXPECT_LE(right(*p.first("psqrlbPageAmount")), bandRight);

    // The sum of the period ends 135 mm into the band, the sum from the beginning at its edge.
    EXPECT_NEAR(right(*p.first("qrdbSum")), LeftMargin + 135, 0.1);
    EXPECT_NEAR(right(*p.first("qrdbTotalSum")), bandRight, 0.1);
    EXPECT_NEAR(right(*p.first("qrlbPeriodProfitLoss")), LeftMargin + 135, 0.1);
    EXPECT_NEAR(right(*p.first("qrlbTotalProfitLoss")), bandRight, 0.1);
    EXPECT_NEAR(p.first("qrdbGroup")->rectMm.left(), LeftMargin, 0.1);
    // The two footer texts stand side by side, the first on two lines.
    const report::Placement disclaimer = *p.first("qrmmDisclaimer");
    EXPECT_EQ(disclaimer.text.split('\n').size(), 2) << disclaimer.text.toStdString();
    EXPECT_LT(disclaimer.rectMm.right(), p.first("qrmmItalics")->rectMm.left());
    EXPECT_NEAR(p.first("qrmmItalics")->rectMm.top(), disclaimer.rectMm.top(), 0.1);
}

// Unlike the accounting report, the title and the page total print once, on the first page, while
// the disclaimer still repeats on every page.
TEST_F(ReportLayoutTest, CustomReportTitleOnTheFirstPageOnlyAndItsFooterOnEveryPage)
{
    TfmqrCustomR form;
    report::ListDataSource rows = accountLines(120);
    form.report().source = &rows;
    accounting::previewWithPageCount(form.report(), form.header);
    ASSERT_EQ(printouts.size(), 1);
    const Printout p = printouts[0];
    ASSERT_GE(p.pages, 3);
    EXPECT_EQ(p.texts("qrlbHeading"), QStringList{"Custom accounting report"});
    EXPECT_EQ(p.texts("qrmmDisclaimer").size(), p.pages);
    EXPECT_EQ(p.first("qrmmDisclaimer")->text.split('\n').size(), 2);
    EXPECT_EQ(p.texts("psqrlbPageAmount"), QStringList{QString::number(p.pages)});
    EXPECT_GT(p.first("qrlbSubheading")->rectMm.top(), p.first("qrlbHeading")->rectMm.bottom());
    // Here the sum and the profit/loss line end at the band's edge, not 135 mm in.
    EXPECT_NEAR(right(*p.first("qrdbSum")), LeftMargin + form.report().bandWidth(), 0.1);
    EXPECT_NEAR(right(*p.first("qrlbPPeriodProfitLoss")), LeftMargin + form.report().bandWidth(), 0.1);
}

// 150 notes, ten per day over the days 1 to 15 (1 + i / 10), with GroupNo 4000 + i / 40 giving
// 4000 to 4003, so the daybook gets 15 day headings and the ledger gets 4 group headings.
TEST_F(ReportLayoutTest, DaybookAndLedgerHaveTheirHeaderOnEveryPageAndNoFooter)
{
    report::ListDataSource notes({"Date", "Group", "Name", "Sum", "GroupNo", "Groupname", "Note"});
    for (int i = 0; i < 150; ++i)
        notes.addRow({QStringLiteral("2025-01-%1").arg(1 + i / 10, 2, 10, QLatin1Char('0')), 4010, "Goods", "12.50",
                      4000 + i / 40, "Group", "Paper"});
    TfmqrDaybook daybook;
    TfmqrLedger ledger;
    for (report::Report* r : {&daybook.report(), &ledger.report()}) {
        r->source = &notes;
        // Prepared directly, without a preview, so the pages are read from the report's own
        // printer and no modal window opens.
        r->prepare();
        const report::ReportPrinter& pages = r->printer();
        ASSERT_GE(pages.pageCount(), 2);
        EXPECT_EQ(pages.placementsNamed("qrlbHeading").size(), pages.pageCount());
        EXPECT_TRUE(pages.placementsNamed("qrmmDisclaimer").isEmpty());
        // The ledger's sum ends at the band edge, the daybook's 135 mm into the band.
        EXPECT_NEAR(pages.placement(1, "qrdbSum")->rectMm.right(),
                    LeftMargin + (r == &ledger.report() ? r->bandWidth() : 135), 0.1);
    }
    EXPECT_EQ(daybook.report().printer().placementsNamed("qrdbDate").size(), 15);   // one heading a day
    EXPECT_EQ(ledger.report().printer().placementsNamed("qrdbGroupNo").size(), 4);  // one heading a group
    EXPECT_NEAR(daybook.report().printer().placement(1, "qrdbGroup")->rectMm.right(), LeftMargin + 15, 0.1);
}

}  // namespace
