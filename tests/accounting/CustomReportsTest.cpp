// Custom reports: groups chosen by clicking, printed with their sums for a period.
#include "ReportsFixture.h"

#include "accounting/CustomReports.h"
#include "widgets/DbGrid.h"

using namespace reportstest;

namespace {

// Three groups, one income, one expense and one asset, with notes on both ends of January 2025 and
// one day outside each end. The sums printed below show whether either end of the period is
// dropped or widened: a missing 1,000.00 or 300.00, or an added 5000 or 7000.
class CustomReportsTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        addGroups(
            {{1010, "Cash", "Current assets"}, {3010, "Sales", "Regular sales"}, {4010, "Goods", "Direct expense"}});
        addNotes({{"2025-01-01", 3010, "1000"},  // the first day
                  {"2025-01-31", 4010, "300"},   // the last day
                  {"2024-12-31", 3010, "5000"},  // a day outside, each side
                  {"2025-02-01", 4010, "7000"},
                  {"2025-01-15", 1010, "250"}});
    }
    // Every print covers January 2025. Both pickers are set before the menu action runs, and each
    // trigger adds one entry to printouts.
    void print(TfmCustomReports& w)
    {
        setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-31");
        w.mnPrint->trigger();
    }
};

TEST_F(CustomReportsTest, ChosenGroupsPrintUnderTheirTypesInNumberOrderWithTheProfit)
{
    TfmCustomReports w;
    ASSERT_TRUE(testsupport::showActive(w));
    // The clicks go 4010 then 3010, but the chosen list reads 3010, 4010, so it keeps number order
    // rather than click order.
    clickRow(*w.gdGrupper, "4010");
    clickRow(*w.gdGrupper, "3010");
    EXPECT_EQ(firstColumn(*w.gd1), (QStringList{"3010", "4010"}));
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    const Printout p = printouts[0];
    // Each group's type heading comes right before its number, name and sum, so each line carries
    // its own type.
    EXPECT_EQ(p.sequence({"qrdbType", "qrdbGroup", "qrdbName", "qrdbSum"}),
              (QStringList{"qrdbType:Regular sales", "qrdbGroup:3010", "qrdbName:Sales", "qrdbSum:1,000.00",
                           "qrdbType:Direct expense", "qrdbGroup:4010", "qrdbName:Goods", "qrdbSum:300.00"}));
    // Income 1,000.00 less expense 300.00 gives 700.00. The result is not negative, so it prints
    // in black.
    EXPECT_EQ(p.texts("qrlbPPeriodProfitLoss"), QStringList{"700.00"});
    EXPECT_EQ(p.profitLossColours["qrlbPPeriodProfitLoss"], QColor(Qt::black));
    EXPECT_EQ(p.texts("qrlbHeading"), QStringList{"Custom accounting report"});
    EXPECT_EQ(p.texts("qrlbSubheading"), QStringList{"(only selected groups)"});
    EXPECT_EQ(p.texts("psqrlbFromDate"), QStringList{"2025-01-01"});
    EXPECT_EQ(p.texts("psqrlbToDate"), QStringList{"2025-01-31"});
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(CustomReportsTest, AGroupIsChosenOnceAndAClickOnTheChosenListTakesItOff)
{
    TfmCustomReports w;
    ASSERT_TRUE(testsupport::showActive(w));
    clickRow(*w.gdGrupper, "3010");
    clickRow(*w.gdGrupper, "1010");
    clickRow(*w.gdGrupper, "3010");
    // The third click on 3010 is refused with one plain message and adds nothing.
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Plain);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Group already selected."));
    EXPECT_EQ(firstColumn(*w.gd1), (QStringList{"1010", "3010"}));

    // An asset group prints its line but leaves the profit alone.
    print(w);
    clickRow(*w.gd1, "3010");
    EXPECT_EQ(firstColumn(*w.gd1), QStringList{"1010"});
    print(w);
    ASSERT_EQ(printouts.size(), 2);
    EXPECT_EQ(printouts[0].texts("qrdbGroup"), (QStringList{"1010", "3010"}));
    EXPECT_EQ(printouts[0].texts("qrdbSum"), (QStringList{"250.00", "1,000.00"}));
    // The 250.00 of asset group 1010 is printed but not counted, so the profit is the 3010 sale
    // alone. Once 3010 is taken off, the profit falls to 0.00.
    EXPECT_EQ(printouts[0].texts("qrlbPPeriodProfitLoss"), QStringList{"1,000.00"});
    EXPECT_EQ(printouts[1].texts("qrdbGroup"), QStringList{"1010"});
    EXPECT_EQ(printouts[1].texts("qrlbPPeriodProfitLoss"), QStringList{"0.00"});
}

// The first window chooses a group and is closed. The next window starts empty, so a choice does
// not outlive its window.
TEST_F(CustomReportsTest, EveryOpeningStartsWithNoGroupAndPrintsTheTitleAlone)
{
    {
        TfmCustomReports first;
        ASSERT_TRUE(testsupport::showActive(first));
        clickRow(*first.gdGrupper, "4010");
        first.close();
    }
    TfmCustomReports w;
    EXPECT_TRUE(firstColumn(*w.gd1).isEmpty());
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    EXPECT_TRUE(printouts[0].texts("qrdbGroup").isEmpty());
    EXPECT_EQ(printouts[0].texts("qrlbHeading"), QStringList{"Custom accounting report"});
    // With no group chosen, the profit line still prints and reads 0.00.
    EXPECT_EQ(printouts[0].texts("qrlbPPeriodProfitLoss"), QStringList{"0.00"});
}

TEST_F(CustomReportsTest, ALineKeepsTheTypeItsGroupHadWhenChosenAndALossIsRed)
{
    TfmCustomReports w;
    ASSERT_TRUE(testsupport::showActive(w));
    // 4010 is chosen while its type is still Direct expense. The type is then changed in the table
    // before printing.
    clickRow(*w.gdGrupper, "4010");
    {
        // This uses its own session and table, which go out of scope before the print.
        auto s = session();
        data::Table groups(*s, QStringLiteral("Groups"));
        groups.open();
        ASSERT_TRUE(groups.findKey({4010}));
        groups.edit();
        groups.fieldByName("Type").setString("Other assets");
        groups.post();
    }
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    // The line keeps Direct expense and still counts as an expense: 0 less 300 gives -300.00,
    // which prints in red.
    EXPECT_EQ(printouts[0].texts("qrdbType"), QStringList{"Direct expense"});
    EXPECT_EQ(printouts[0].texts("qrlbPPeriodProfitLoss"), QStringList{"-300.00"});
    EXPECT_EQ(printouts[0].profitLossColours["qrlbPPeriodProfitLoss"], QColor(Qt::red));
}

}  // namespace
