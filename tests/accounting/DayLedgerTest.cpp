// The daybook (date by date) and the ledger (group by group) of a period.
#include "ReportsFixture.h"

#include "accounting/DayLedger.h"
#include "data/Query.h"
#include "widgets/DbGrid.h"

#include <QPushButton>
#include <QRegularExpression>

using namespace reportstest;

namespace {

// The notes are entered out of date order. Group 9999 has no row in Groups, and the 900 and 800
// notes fall one day outside the period.
class DayLedgerTest : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        addGroups(
            {{1010, "Cash", "Current assets"}, {3010, "Sales", "Regular sales"}, {4010, "Goods", "Direct expense"}});
        addNotes({{"2025-01-31", 4010, "30", "Paper"},
                  {"2025-01-01", 4010, "50", "Ink"},
                  {"2025-01-01", 1010, "100", "Deposit"},
                  {"2025-01-15", 9999, "10", "Gone"},  // its group no longer exists
                  {"2024-12-31", 4010, "900", "Before"},
                  {"2025-02-01", 4010, "800", "After"}});
    }
    void print(TfmDayLedger& w)
    {
        // The period is always January 2025, set on the two pickers before the menu action is
        // triggered.
        setPeriod(*w.dtpFromDate, *w.dtpTomDate, "2025-01-01", "2025-01-31");
        w.mnPrint->trigger();
    }
    // This counts DetailBand1 band placements, one per printed detail line. Field placements are
    // not counted, and the boolean adds 0 or 1 for each placement.
    static int linesOf(const Printout& p)
    {
        int lines = 0;
        for (const report::Placement& placed : p.placements)
            lines += placed.isBand && placed.band == QLatin1String("DetailBand1");
        return lines;
    }
};

TEST_F(DayLedgerTest, TheDaybookListsThePeriodDateByDateWithGroupNamesWhereTheGroupExists)
{
    TfmDayLedger w;
    // A new window starts on the daybook with the group panel hidden, even before it is shown.
    EXPECT_EQ(w.rg1ItemIndex(), TfmDayLedger::Daybook);
    EXPECT_TRUE(w.pnlAccounts->isHidden());
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    const Printout p = printouts[0];
    // A day's transactions in the order entered; a heading for each day that has any.
    EXPECT_EQ(p.sequence({"qrdbDate", "qrdbGroup", "qrdbSum"}),
              (QStringList{"qrdbDate:2025-01-01", "qrdbGroup:4010", "qrdbSum:50.00", "qrdbGroup:1010", "qrdbSum:100.00",
                           "qrdbDate:2025-01-15", "qrdbGroup:9999", "qrdbSum:10.00", "qrdbDate:2025-01-31",
                           "qrdbGroup:4010", "qrdbSum:30.00"}));
    // The 9999 line has no group to name it. Empty texts are removed, so four lines leave three
    // names.
    QStringList names = p.texts("qrdbName");
    names.removeAll(QString());
    EXPECT_EQ(names, (QStringList{"Goods", "Cash", "Goods"}));
    EXPECT_TRUE(p.texts("qrdbNote").isEmpty());  // the daybook prints no transaction text
    EXPECT_EQ(p.texts("qrlbHeading"), QStringList{"Daybook"});
    // The page count printed in the header is 1.
    EXPECT_EQ(p.texts("psqrlbPageAmount"), QStringList{"1"});

    // The window's cursors are back at rest: a second print gives the same.
    print(w);
    ASSERT_EQ(printouts.size(), 2);
    // A second print without reopening the window must list the same group column again.
    EXPECT_EQ(printouts[1].texts("qrdbGroup"), p.texts("qrdbGroup"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(DayLedgerTest, TheLedgerPrintsGroupsWithTransactionsFirstThenTheEmptyOnesAsHeadings)
{
    TfmDayLedger w;
    ASSERT_TRUE(testsupport::showActive(w));
    // Switching to the ledger shows the panel holding the group grids.
    w.setRg1ItemIndex(TfmDayLedger::Ledger);
    EXPECT_TRUE(w.pnlAccounts->isVisible());
    // 3010 is chosen first but has no notes, so it prints after 4010, which has transactions.
    clickRow(*w.gdGrupper, "3010");
    clickRow(*w.gdGrupper, "4010");
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    const Printout p = printouts[0];
    // Under 4010, Ink (01-01) comes before Paper (01-31) although it was entered after, and the
    // 900 and 800 notes outside the period are left out. 3010 gets one line with empty date, note
    // and sum. 1010 is not chosen, so its deposit is absent.
    EXPECT_EQ(p.sequence({"qrdbGroupNo", "qrdbGroupname", "qrdbDate", "qrdbNote", "qrdbSum"}),
              (QStringList{"qrdbGroupNo:4010", "qrdbGroupname:Goods", "qrdbDate:2025-01-01", "qrdbNote:Ink",
                           "qrdbSum:50.00", "qrdbDate:2025-01-31", "qrdbNote:Paper", "qrdbSum:30.00",
                           "qrdbGroupNo:3010", "qrdbGroupname:Sales", "qrdbDate:", "qrdbNote:", "qrdbSum:"}));
    EXPECT_EQ(linesOf(p), 3);  // two transactions and the empty line under 3010
    EXPECT_EQ(p.texts("qrlbHeading"), QStringList{"Ledger"});
    EXPECT_EQ(p.texts("psqrlbFromDate"), QStringList{"2025-01-01"});
}

TEST_F(DayLedgerTest, ChoosingTwiceIsRefusedAndEverySwitchToTheLedgerStartsAfresh)
{
    TfmDayLedger w;
    ASSERT_TRUE(testsupport::showActive(w));
    w.setRg1ItemIndex(TfmDayLedger::Ledger);
    clickRow(*w.gdGrupper, "4010");
    clickRow(*w.gdGrupper, "4010");
    // The second click on 4010 gives the refusal message once and leaves one entry.
    EXPECT_EQ(messages.texts(), QStringList{"Group already selected."});
    EXPECT_EQ(firstColumn(*w.gd1), QStringList{"4010"});
    // Clicking a row in the chosen list removes it.
    clickRow(*w.gd1, "4010");
    EXPECT_TRUE(firstColumn(*w.gd1).isEmpty());

    // All chooses every group, listed in number order.
    w.btnAll->click();
    EXPECT_EQ(firstColumn(*w.gd1), (QStringList{"1010", "3010", "4010"}));
    w.setRg1ItemIndex(TfmDayLedger::Daybook);
    EXPECT_TRUE(w.pnlAccounts->isHidden());
    // Leaving the ledger and coming back empties the chosen list.
    w.setRg1ItemIndex(TfmDayLedger::Ledger);
    EXPECT_TRUE(firstColumn(*w.gd1).isEmpty());

    // No group chosen: the header alone.
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    EXPECT_EQ(linesOf(printouts[0]), 0);
    EXPECT_EQ(printouts[0].texts("qrlbHeading"), QStringList{"Ledger"});
}

TEST_F(DayLedgerTest, APeriodWithoutTransactionsPrintsTheHeaderAlone)
{
    TfmDayLedger w;
    // The window is never shown. A period with no notes still prints a header and zero detail
    // lines.
    setPeriod(*w.dtpFromDate, *w.dtpTomDate, "2026-03-01", "2026-03-31");
    w.mnPrint->trigger();
    ASSERT_EQ(printouts.size(), 1);
    EXPECT_EQ(linesOf(printouts[0]), 0);
    EXPECT_EQ(printouts[0].texts("psqrlbToDate"), QStringList{"2026-03-31"});
}

}  // namespace

// A period typed wrong may cover years of transactions: before any page is laid out, the
// user is asked, with the pages the daybook's rows and days fill.
TEST_F(DayLedgerTest, ADaybookOfMoreThanAThousandPagesIsQuestionedBeforeItIsPrepared)
{
    {
        auto s = session();
        data::Query fill(*s);
        // This inserts 60,000 rows with i from 1 to 60000. i % 300 spreads them over 300 days
        // starting 2026-01-01, 200 rows per day, all inside 2026 and all in group 4010.
        fill.setSql(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 60000) "
                                   "INSERT INTO Notes (\"Date\", Note, \"Group\", \"Sum\", IntraDay, Type) "
                                   "SELECT :First + i % 300, 'Line', 4010, 10000, i, 'E' FROM n"));
        fill.setParam(QStringLiteral("First"), date("2026-01-01"));
        fill.execute();
    }
    TfmDayLedger w;
    // The first question is answered no, so nothing is laid out or printed.
    messages.answers = {false};
    setPeriod(*w.dtpFromDate, *w.dtpTomDate, "2026-01-01", "2026-12-31");
    w.mnPrint->trigger();
    EXPECT_TRUE(printouts.isEmpty());
    ASSERT_EQ(messages.shown.size(), 1);
    // The captured count may hold thousands separators, so they are stripped before toInt.
    const auto asked = QRegularExpression(QStringLiteral("^The daybook has ([0-9,]+) pages\\. Prepare it\\?$"))
                           .match(messages.texts()[0]);
    ASSERT_TRUE(asked.hasMatch()) << messages.texts()[0].toStdString();
    // 60,000 lines under 300 day headings, some forty lines a page.
    const int pages = asked.captured(1).remove(QLatin1Char(',')).toInt();
    EXPECT_GT(pages, 1000);
    EXPECT_LT(pages, 2000);

    // A short period is prepared without a question.
    messages.shown.clear();
    // print() returns to January 2025, where only the fixture's few 2025 notes fall, so no
    // question is asked.
    print(w);
    ASSERT_EQ(printouts.size(), 1);
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}
