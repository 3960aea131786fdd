// Sums of the transactions by group, by the class of the group's type and by stored code.
#include "ReportsFixture.h"

#include "accounting/NoteSums.h"

using namespace reportstest;

namespace {

using NoteSumsTest = ReportsTest;

const QList<Group> SomeGroups = {{1010, "Cash", "Current assets"},
                                 {2010, "Loan", "Current liabilities"},
                                 {3010, "Sales", "Regular sales"},
                                 {4010, "Goods", "Direct expense"},
                                 {5555, "Odd", "current assets"}};  // no type of the eleven

TEST_F(NoteSumsTest, PeriodEndsCountAndTheTotalRunsFromDayZeroToThePeriodsEnd)
{
    addGroups(SomeGroups);
    addNotes({{"1899-12-29", 3010, "5"},     // before day 0: in no total
              {"2024-12-31", 3010, "50"},    // before the period: from the beginning only
              {"2025-01-01", 3010, "1000"},  // the first day
              {"2025-01-31", 4010, "1200"},  // the last day
              {"2025-02-01", 3010, "999"},   // after the period: nowhere
              {"2025-01-15", 1010, "500"},
              {"2025-01-15", 2010, "300"},
              {"2025-01-15", 9999, "777"},  // no such group
              {"2025-01-15", 5555, "888"}});
    auto s = session();
    const accounting::Period january{date("2025-01-01"), date("2025-01-31")};

    const accounting::BalanceTotals t = accounting::balanceTotals(*s, january);
    EXPECT_EQ(t.period.assets, money("500"));
    EXPECT_EQ(t.period.liabilities, money("300"));
    EXPECT_EQ(t.period.income, money("1000"));
    EXPECT_EQ(t.period.expense, money("1200"));
    EXPECT_EQ(t.period.profitLoss(), money("-200"));
    EXPECT_EQ(t.total.assets, money("500"));
    EXPECT_EQ(t.total.income, money("1050"));
    EXPECT_EQ(t.total.profitLoss(), money("-150"));

    const auto byGroup = accounting::sumsByGroup(*s, january);
    ASSERT_EQ(byGroup.count(3010), 1u);
    EXPECT_EQ(byGroup.at(3010).period, money("1000"));
    EXPECT_EQ(byGroup.at(3010).total, money("1050"));
    EXPECT_EQ(byGroup.at(9999).period, money("777"));  // counted by number; the classes leave it out
    EXPECT_EQ(byGroup.count(4711), 0u);

    // A period that ends before any transaction has nothing.
    const accounting::BalanceTotals none = accounting::balanceTotals(*s, {date("1990-01-01"), date("1990-12-31")});
    EXPECT_EQ(none.total.income, Money());
    EXPECT_EQ(none.total.assets, Money());
}

TEST_F(NoteSumsTest, SumsAreExactDecimalsAndAGroupsTypeCountsAsItIsNow)
{
    addGroups({{3010, "Sales", "Regular sales"}, {4010, "Goods", "Other assets"}});
    addNotes({{"2025-03-01", 3010, "0.1"},
              {"2025-03-02", 3010, "0.2"},
              {"2025-03-03", 3010, "0.0001"},
              {"2025-03-04", 4010, "70", "Goods", "E"}});  // entered as an expense, the group is now an asset
    auto s = session();
    const accounting::BalanceTotals t = accounting::balanceTotals(*s, {date("2025-03-01"), date("2025-03-31")});
    EXPECT_EQ(t.period.income, Money::fromRaw(3001));
    EXPECT_EQ(t.period.expense, Money());
    EXPECT_EQ(t.period.assets, money("70"));
}

TEST_F(NoteSumsTest, ResultByStoredCodeAddsIncomeSubtractsExpenseAndIgnoresTheRest)
{
    addNotes({{thisYear(1, 1), 3010, "1000", "Sale", "I"},
              {thisYear(12, 31), 4010, "1200", "Goods", "E"},
              {thisYear(6, 1), 4020, "10", "Rent", " E"},  // blanks around the code do not matter
              {thisYear(6, 2), 4030, "99", "Odd", "i"},    // codes compare exactly
              {thisYear(6, 3), 1010, "500", "Cash", ""},   // a balance-sheet group has no code
              {QDate(core::Date::today().year() - 1, 12, 31).toString(Qt::ISODate), 3010, "300", "Old", "I"}});
    auto s = session();
    const int year = core::Date::today().year();
    const accounting::Period present{Date::fromYmd(year, 1, 1), Date::fromYmd(year, 12, 31)};
    EXPECT_EQ(accounting::resultByTypeCode(*s, present), money("-210"));
    EXPECT_EQ(accounting::lastNoteDate(*s), Date::fromYmd(year, 12, 31));
}

TEST_F(NoteSumsTest, AnEmptyBookHasNoLastDateAndNothingToSum)
{
    auto s = session();
    EXPECT_EQ(accounting::lastNoteDate(*s), std::nullopt);
    EXPECT_EQ(accounting::resultByTypeCode(*s, {date("2025-01-01"), date("2025-12-31")}), Money());
    EXPECT_TRUE(accounting::sumsByGroup(*s, {date("2025-01-01"), date("2025-12-31")}).empty());
}

}  // namespace
