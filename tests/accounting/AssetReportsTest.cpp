// The two fixed-assets printouts laid out without a window, over rows in memory.
#include "AssetsFixture.h"

#include "accounting/qrAssets1.h"
#include "accounting/qrOneYear.h"
#include "report/DataSource.h"

namespace {

using assetstest::m;
using AssetReportsTest = assetstest::AssetsTest;

// Builds the 35 column names the in-memory rows use: the five asset fields, then year,
// depreciation and rest for each of the ten schedule lines. The order matches the order in which
// asset() appends values. The depreciation names keep their two spaces, so they must match
// character for character.
QStringList assetFields()
{
    QStringList fields = {"ID", "Description", "Start value", "Start year", "Years"};
    for (int n = 1; n <= 10; ++n)
        fields << QStringLiteral("Year %1").arg(n) << QStringLiteral("Depreciation  year %1").arg(n)
               << QStringLiteral("Rest year %1").arg(n);
    return fields;
}

// An asset with `lines` schedule years from `startYear`, each writing off `yearly` of
// `start`; later years empty.
QVariantList asset(const QString& id, const QString& description, int startYear, int lines, const char* start,
                   const char* yearly)
{
    // The first five values follow assetFields(). m() dereferences the parse result, so `start`
    // and `yearly` must be valid amounts.
    QVariantList row = {id, description, QVariant::fromValue(m(start)), startYear, lines};
    for (int n = 1; n <= 10; ++n) {
        if (n <= lines)
            row << startYear + n - 1 << QVariant::fromValue(m(yearly))
                << QVariant::fromValue(core::Money::fromRaw(m(start).raw() - n * m(yearly).raw()));
        else
            row << QVariant() << QVariant() << QVariant();
    }
    return row;
}

// Returns the index-th placement of an element across all pages in printing order, or nullopt when
// it was placed fewer times.
std::optional<report::Placement> nth(const report::ReportPrinter& pages, const QString& name, int index)
{
    const QList<report::Placement> all = pages.placementsNamed(name);
    return index < all.size() ? std::optional(all[index]) : std::nullopt;
}

TEST_F(AssetReportsTest, ListPrintsTheScheduleInRightAlignedColumnsUnderTheHeader)
{
    report::ListDataSource rows(assetFields());
    // Money values print as currency, so 10000 shows as "10,000.00". Everything else goes through
    // toString, so the year 2004 prints as "2004".
    rows.setTextFormatter([](const QString&, const QVariant& v) {
        return v.metaType() == QMetaType::fromType<core::Money>() ? core::formatCurrency(v.value<core::Money>())
                                                                  : v.toString();
    });
    rows.addRow(asset("M1", "Milling machine", 2004, 4, "10000", "2500"));
    TfmqrAssets1 list;
    list.setRows(rows);
    report::Report& r = list.report();
    // The page count is worked out before prepare() and written into the label's caption, so the
    // "of N" part prints a number.
    list.psqrlbPageAmount->caption = QString::number(r.countPages());
    ASSERT_TRUE(r.prepare());
    const report::ReportPrinter& pages = r.printer();
    const auto text = [&pages](const QString& name) { return pages.placement(1, name)->text; };

    EXPECT_EQ(text("qrlbTitle"), "Fixed assets");
    EXPECT_EQ(text("qrlbCompany"), "Acme Ltd");
    EXPECT_EQ(text("qrlbPrinted"), "Printed:");
    EXPECT_EQ(text("qrlbPage") + text("qrsdPageNumber") + text("qrlbOf") + text("psqrlbPageAmount"), "Page1of1");
    // The list printout has no chosen-year label; only the one-year printout places it.
    EXPECT_FALSE(pages.placement(1, "psqrlbYear"));
    EXPECT_TRUE(r.find<report::Label>("qrlbTitle")->font->bold());
    EXPECT_EQ(r.find<report::Label>("qrlbTitle")->font->pointSizeF(), 12);

    EXPECT_EQ(text("qrdbID"), "M1");
    EXPECT_EQ(text("qrlbYears"), "Depreciation schedule (years)");
    EXPECT_EQ(text("qrdbYears"), "4");
    EXPECT_EQ(text("qrdbStartValue"), "10,000.00");
    // Ten lines of year, depreciation and rest, 4.2 mm apart, against the columns' right
    // edges (118, 147 and 175 mm into the band); lines past the schedule are blank.
    const auto header = pages.placement(1, "qrlbYear");
    ASSERT_TRUE(header);
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE(n);
        const auto year = pages.placement(1, QStringLiteral("qrdbYear%1").arg(n));
        const auto depreciation = pages.placement(1, QStringLiteral("qrdbDepreciation%1").arg(n));
        const auto rest = pages.placement(1, QStringLiteral("qrdbRest%1").arg(n));
        ASSERT_TRUE(year && depreciation && rest);
        EXPECT_EQ(year->text, n <= 4 ? QString::number(2003 + n) : QString());
        EXPECT_EQ(depreciation->text, n <= 4 ? "2,500.00" : "");
        EXPECT_EQ(rest->text, QStringList({"7,500.00", "5,000.00", "2,500.00", "0.00"}).value(n - 1));
        EXPECT_NEAR(year->rectMm.top() - header->rectMm.top(), 4.5 + (n - 1) * 4.2, 1e-6);
        if (n <= 4) {
            // 25 mm is where the band starts on the page, so the year column ends at 143 mm.
            EXPECT_NEAR(year->rectMm.right(), 25 + 118.0, 1e-6);
            EXPECT_NEAR(depreciation->rectMm.right(), 25 + 147.0, 1e-6);
            EXPECT_NEAR(rest->rectMm.right(), 25 + 175.0, 1e-6);
        }
    }
}

TEST_F(AssetReportsTest, ALongDescriptionWrapsAndTheRowsUnderItMoveDown)
{
    report::ListDataSource rows(assetFields());
    // The short asset comes first, so its layout is the baseline the long one is compared against.
    rows.addRow(asset("S1", "Saw", 2020, 2, "100", "50"));
    rows.addRow(asset("L1", "Long description of a very large industrial machine tool", 2020, 2, "100", "50"));
    TfmqrOneYear report;
    report.setRows(rows);
    ASSERT_TRUE(report.report().prepare());
    const report::ReportPrinter& pages = report.report().printer();
    // Each element's top is measured from the same asset's ID. Comparing two assets then cancels
    // where their bands start.
    const auto offset = [&pages](const QString& name, int asset) {
        return nth(pages, name, asset)->rectMm.top() - nth(pages, "qrdbID", asset)->rectMm.top();
    };
    const auto description = nth(pages, "qrdbDescription", 1);
    ASSERT_TRUE(description);
    // The box ends 125 mm across the page (25 + 100).
    EXPECT_LE(description->rectMm.right(), 25 + 100.0 + 1e-6);  // wraps inside its box
    // How much lower the start-year label sits under the long asset than under the short one,
    // which is the height the wrap adds.
    const double lineStep = offset("qrlbStartYear", 1) - offset("qrlbStartYear", 0);
    EXPECT_GT(lineStep, 3.5);  // one line of Arial 10 more
    EXPECT_LT(lineStep, 5.0);
    // The wrapped text must end before the next row starts.
    EXPECT_GE(nth(pages, "qrlbStartYear", 1)->rectMm.top(), description->rectMm.bottom() - 1e-6);
    // Every element under the description moves down by exactly the same step.
    for (const char* below : {"qrdbStartYear", "qrlbYears", "qrdbYears", "qrlbStartValue", "qrdbStartValue"})
        EXPECT_NEAR(offset(below, 1) - offset(below, 0), lineStep, 1e-6) << below;
    EXPECT_NEAR(offset("qrlbDescription", 1), offset("qrlbDescription", 0), 1e-6);  // its caption stays
    // The short one's rows stand 5 mm apart again after the long one.
    EXPECT_NEAR(offset("qrlbStartYear", 0), 10.0, 1e-6);
}

TEST_F(AssetReportsTest, OneYearTotalsStayOnThePageOfTheLastAsset)
{
    // On A4 with margins 10 and 15, nine assets of 26 mm under the 31.8 mm header leave 6.2 mm,
    // too little for the 8 mm totals: the ninth asset goes over with them.
    for (const int assets : {8, 9}) {
        SCOPED_TRACE(assets);
        report::ListDataSource rows(assetFields());
        for (int i = 0; i < assets; ++i)
            rows.addRow(asset(QStringLiteral("A%1").arg(i), "Desk", 2020, 4, "400", "100"));
        TfmqrOneYear report;
        report.SelectedYear = 2021;
        report.report().page.paper = report::Paper::A4;
        report.setRows(rows);
        ASSERT_TRUE(report.report().prepare());
        const report::ReportPrinter& pages = report.report().printer();
        const auto lastAsset = nth(pages, "qrdbID", assets - 1);
        const auto total = pages.placementsNamed("qrlbDepreciationTotal").value(0);
        ASSERT_TRUE(lastAsset);
        // Eight assets take 31.8 + 208 = 239.8 mm of the 272 mm between the margins, leaving 32.2
        // mm for the totals. Nine take 265.8 mm, leaving 6.2 mm, so the totals start page 2.
        EXPECT_EQ(total.page, assets == 8 ? 1 : 2);
        // The last asset follows the totals to their page instead of being left behind.
        EXPECT_EQ(lastAsset->page, total.page);
        EXPECT_EQ(total.text, core::formatCurrency(core::Money::fromRaw(m("100").raw() * assets)));
        EXPECT_EQ(pages.placementsNamed("qrlbRestTotal").value(0).text,
                  core::formatCurrency(core::Money::fromRaw(m("200").raw() * assets)));
        // Right-aligned under the value columns, in bold.
        EXPECT_NEAR(total.rectMm.right(), 25 + 147.0, 1e-6);
        EXPECT_TRUE(report.qrlbDepreciationTotal->font->bold());
    }
}

}  // namespace
