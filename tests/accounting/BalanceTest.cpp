// The accounting report: the ten result boxes and the printout of every group's sums.
#include "ReportsFixture.h"

#include "accounting/Balance.h"
#include "accounting/WorkTables.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace reportstest;

namespace {

// Adds book-building helpers shared by the cases to the report fixture.
class BalanceTest : public ReportsTest {
protected:
    // The groups and transactions most cases print: one of each class, a group without
    // transactions, one whose type is none of the eleven, and a transaction of a group
    // that is gone.
    void addBooks() const
    {
        // Each entry gives a group number, its name and its type. "Sundries" is the type that is
        // none of the eleven.
        addGroups({{1010, "Cash", "Current assets"},
                   {1020, "Machines", "Long term assets"},
                   {1030, "Bank", "Current assets"},
                   {2010, "Loan", "Current liabilities"},
                   {3010, "Sales", "Regular sales"},
                   {4010, "Goods", "Direct expense"},
                   {7000, "Misc", "Sundries"}});
        // Each entry gives a date, a group and an amount. The 2024 note counts only in the totals,
        // the February note falls outside a January period, and group 9999 does not exist.
        addNotes({{"2024-12-31", 3010, "50"},
                  {"2025-01-01", 3010, "1000"},
                  {"2025-01-31", 4010, "1200"},
                  {"2025-02-01", 3010, "999"},
                  {"2025-01-10", 1010, "500"},
                  {"2025-01-11", 2010, "300"},
                  {"2025-01-12", 7000, "40"},
                  {"2025-01-13", 9999, "777"}});
    }
};

TEST_F(BalanceTest, CalculateShowsTheTenResultsWithALossInRed)
{
    addBooks();
    TfmBalance w;
    // By default the period is the whole current year.
    EXPECT_EQ(w.DateTimePicker1->date(), QDate(core::Date::today().year(), 1, 1));
    EXPECT_EQ(w.DateTimePicker2->date(), QDate(core::Date::today().year(), 12, 31));
    setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-31");
    w.btnCalc->click();

    // In January, income is 1000 and expense 1200, a loss of 200. The totals run from the first
    // note and add 2024's 50, giving income 1,050 and a loss of 150. The February 999 falls after
    // the period, and the 40 and 777 count in none of these boxes.
    const std::pair<QLineEdit*, const char*> shown[] = {
        {w.edAssetsPeriod, "500.00"},     {w.edLiabilitiesPeriod, "300.00"}, {w.edIncomePeriod, "1,000.00"},
        {w.edExpencePeriod, "1,200.00"},  {w.edProfitLossPeriod, "-200.00"}, {w.edAssetsTotal, "500.00"},
        {w.edLiabilitiesTotal, "300.00"}, {w.edIncomeTotal, "1,050.00"},     {w.edExpenceTotal, "1,200.00"},
        {w.edProfitLossTotal, "-150.00"}};
    for (const auto& [box, text] : shown)
        EXPECT_EQ(box->text(), QLatin1String(text)) << box->objectName().toStdString();
    // A negative result is shown in red.
    EXPECT_EQ(w.edProfitLossPeriod->palette().color(QPalette::Text), QColor(Qt::red));
    // Totals are italic and period sums are not.
    EXPECT_TRUE(w.edAssetsTotal->font().italic());
    EXPECT_FALSE(w.edAssetsPeriod->font().italic());

    // A profitable year turns the box black again.
    setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-30");
    w.btnCalc->click();
    EXPECT_EQ(w.edProfitLossPeriod->text(), QStringLiteral("1,000.00"));
    EXPECT_EQ(w.edProfitLossPeriod->palette().color(QPalette::Text), QColor(Qt::black));
    EXPECT_EQ(w.totals().total.profitLoss(), money("1050"));
    EXPECT_TRUE(messages.shown.isEmpty()) << messages.texts().join('|').toStdString();
}

TEST_F(BalanceTest, AnEmptyBookShowsZerosAndTheWindowSaysItIsNoDoubleEntry)
{
    TfmBalance w;
    w.btnCalc->click();
    EXPECT_EQ(w.edAssetsPeriod->text(), QStringLiteral("0.00"));
    EXPECT_EQ(w.edProfitLossTotal->text(), QStringLiteral("0.00"));
    // With nothing booked, the note about the report still shows, split into its lines.
    EXPECT_EQ(w.Memo1->toPlainText().split('\n'),
              (QStringList{"Please keep in mind that this is not double-entry bookkeeping and the balance ",
                           "sheet might not be reconciled with the balance of profits and gains.", "",
                           "Sums shown in italics are calculated from first note in the books to the end of ",
                           "specified period.", ""}));
}

TEST_F(BalanceTest, SumsPastTheRangeSayTheAmountIsTooLargeAndShowOrPrintNothing)
{
    // Five transactions of 99 999 999 999 999.9999 in each of two income groups: each group's
    // sum fits, the income does not (it used to wrap to -844 674 407 370 000.00, in red).
    addGroups({{3010, "Sales", "Regular sales"}, {3020, "Services", "Regular sales"}});
    // Each group's sum is 499,999,999,999,999.9995, below the largest four-decimal 64-bit amount
    // of about 922,337,203,685,477.58. The two groups together come to about
    // 999,999,999,999,999.999, which exceeds it.
    for (int group : {3010, 3020})
        for (int i = 0; i < 5; ++i)
            addNotes({{"2025-01-10", group, "99999999999999.9999"}});
    TfmBalance w;
    setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-31");
    w.btnCalc->click();
    // The overflow gives one message only.
    EXPECT_EQ(messages.texts(), QStringList{"The amount is too large."});
    for (QLineEdit* box : {w.edIncomePeriod, w.edIncomeTotal, w.edProfitLossPeriod, w.edProfitLossTotal})
        EXPECT_EQ(box->text(), QStringLiteral("0.00")) << box->objectName().toStdString();

    messages.clear();
    // The print action checks the same sums and stops before anything is printed.
    w.Utskrift1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"The amount is too large."});
    EXPECT_TRUE(printouts.empty());

    // One group's transactions past the range stop SQLite's SUM with the same message.
    addNotes({{"2025-01-11", 3010, "922337203685477"}});
    messages.clear();
    w.Utskrift1->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"The amount is too large."});
    EXPECT_TRUE(printouts.empty());
}

TEST_F(BalanceTest, PrintListsEveryGroupUnderItsTypeWithBothSumsAndTheProfitOrLoss)
{
    addBooks();
    TfmBalance w;
    setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-31");
    w.Utskrift1->trigger();  // works without Calculate
    ASSERT_EQ(printouts.size(), 1);
    // The one printout that was captured.
    const Printout p = printouts[0];

    // A heading whenever the type changes in number order, so "Current assets" twice.
    EXPECT_EQ(p.texts("qrdbType"),
              (QStringList{"Current assets", "Long term assets", "Current assets", "Current liabilities",
                           "Regular sales", "Direct expense", "Sundries"}));
    // Group 9999 has no row, so its 777 appears nowhere.
    EXPECT_EQ(p.texts("qrdbGroup"), (QStringList{"1010", "1020", "1030", "2010", "3010", "4010", "7000"}));
    EXPECT_EQ(p.texts("qrdbName"), (QStringList{"Cash", "Machines", "Bank", "Loan", "Sales", "Goods", "Misc"}));
    // Period sums leave out the 2024 and February notes; the totals below add the 2024 50 to
    // Sales.
    EXPECT_EQ(p.texts("qrdbSum"), (QStringList{"500.00", "0.00", "0.00", "300.00", "1,000.00", "1,200.00", "40.00"}));
    EXPECT_EQ(p.texts("qrdbTotalSum"),
              (QStringList{"500.00", "0.00", "0.00", "300.00", "1,050.00", "1,200.00", "40.00"}));
    EXPECT_EQ(p.texts("qrlbPeriodProfitLoss"), QStringList{"-200.00"});
    EXPECT_EQ(p.texts("qrlbTotalProfitLoss"), QStringList{"-150.00"});
    EXPECT_EQ(p.texts("psqrlbFromDate"), QStringList{"2025-01-01"});
    EXPECT_EQ(p.texts("psqrlbToDate"), QStringList{"2025-01-31"});
    EXPECT_EQ(p.texts("psqrlbPageAmount"), QStringList{"1"});
    EXPECT_EQ(p.texts("qrlbHeading"), QStringList{"Accounting report"});
    EXPECT_EQ(p.texts("qrlbCompany"), QStringList{"Acme Ltd"});

    // The work table holds one row per group, in number order.
    auto s = session();
    // Read through a separate session, the in-memory work table still holds the seven groups,
    // including those with no January notes.
    data::Table account(*s, QStringLiteral("TempAccount"), data::MemoryFolder);
    account.open();
    EXPECT_EQ(account.recordCount(), 7);
}

TEST_F(BalanceTest, EachPrintStartsFromAnEmptyWorkTableAndAnEmptyRegisterStillPrints)
{
    // Rows left by an earlier report must not print.
    {
        auto s = session();
        // Creates the work table and leaves a row of a group that has no record in the register.
        accounting::prepareWorkTable(*s, accounting::tempAccountDef());
        data::Table account(*s, QStringLiteral("TempAccount"), data::MemoryFolder);
        account.open();
        account.append();
        account.fieldByName("Type").setString("Regular sales");
        account.fieldByName("Group").setInt(3999);
        account.fieldByName("Sum").setMoney(money("5"));
        account.post();
    }
    TfmBalance w;
    // Printing twice shows that the second run also starts clean.
    w.Utskrift1->trigger();
    w.Utskrift1->trigger();
    ASSERT_EQ(printouts.size(), 2);
    for (const Printout& p : printouts) {
        // The leftover row is not printed; the register is empty, so no group line appears.
        EXPECT_TRUE(p.texts("qrdbGroup").isEmpty());
        EXPECT_EQ(p.texts("qrlbPeriodProfitLoss"), QStringList{"0.00"});
        EXPECT_EQ(p.texts("qrlbHeading"), QStringList{"Accounting report"});
        // An empty report still fills one page.
        EXPECT_EQ(p.pages, 1);
    }
}

TEST_F(BalanceTest, ThePrintedLossIsRedAndTheProfitBlack)
{
    addBooks();
    TfmBalance w;
    setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-31");
    // Two printouts, a loss over January and then a profit up to 30 January, each keep their own
    // colours.
    w.Utskrift1->trigger();
    setPeriod(*w.DateTimePicker1, *w.DateTimePicker2, "2025-01-01", "2025-01-30");
    w.Utskrift1->trigger();
    ASSERT_EQ(printouts.size(), 2);
    EXPECT_EQ(printouts[0].texts("qrlbPeriodProfitLoss"), QStringList{"-200.00"});
    EXPECT_EQ(printouts[0].profitLossColours["qrlbPeriodProfitLoss"], QColor(Qt::red));
    // The total is also a loss (−150), so it prints red as well.
    EXPECT_EQ(printouts[0].profitLossColours["qrlbTotalProfitLoss"], QColor(Qt::red));
    EXPECT_EQ(printouts[1].texts("qrlbPeriodProfitLoss"), QStringList{"1,000.00"});
    EXPECT_EQ(printouts[1].profitLossColours["qrlbPeriodProfitLoss"], QColor(Qt::black));
    EXPECT_EQ(printouts[1].texts("qrlbTotalProfitLoss"), QStringList{"1,050.00"});
    EXPECT_EQ(printouts[1].profitLossColours["qrlbTotalProfitLoss"], QColor(Qt::black));
}

}  // namespace
