/*
 * Tests for depreciationSchedule and yearlyDepreciation. A table of cases gives a start value,
 * first year and year count, and expects one row per calendar year, every row with the same yearly
 * amount and its running rest. The cases cover four-decimal rounding with ties to even, a rest
 * that ends below zero, negative values, the cut at ten rows, and a zero or negative year count
 * giving no rows. A last test checks the yearly amount alone, including zero years.
 */
#include "accounting/Depreciation.h"

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

using accounting::depreciationSchedule;
using accounting::yearlyDepreciation;
using core::Money;

namespace {

// Parses a decimal literal and dereferences the result, so every text in the table has to be one
// that Money::parse accepts.
Money m(const char* text) { return *Money::parse(QLatin1String(text)); }

// calendarYears sets the expected row count. yearly is the amount every row must carry, and
// rests[i] is the rest after row i.
struct ScheduleCase {
    const char* name;
    const char* startValue;
    int startYear;
    int years;
    std::vector<int> calendarYears;
    const char* yearly;
    std::vector<const char*> rests;
};

// Makes gtest print a failing case by its name.
void PrintTo(const ScheduleCase& c, std::ostream* out) { *out << c.name; }

class ScheduleTest : public ::testing::TestWithParam<ScheduleCase> { };

TEST_P(ScheduleTest, EqualYearlyAmountsAndExactRests)
{
    const ScheduleCase& c = GetParam();
    const auto schedule = depreciationSchedule(m(c.startValue), c.startYear, c.years);
    ASSERT_EQ(schedule.size(), c.calendarYears.size());
    for (std::size_t i = 0; i < schedule.size(); ++i) {
        // Failures are labelled with the 1-based row number.
        SCOPED_TRACE(i + 1);
        EXPECT_EQ(schedule[i].year, c.calendarYears[i]);
        EXPECT_EQ(schedule[i].depreciation, m(c.yearly));
        EXPECT_EQ(schedule[i].rest, m(c.rests[i]));
    }
}

// TieUpToEven rounds 0.00075 up to 0.0008, so four rows take 0.0032 from 0.0030 and leave a rest
// of -0.0002. The lambda names each instance by its case name, so the names must be distinct
// identifiers.
INSTANTIATE_TEST_SUITE_P(
    Schedules, ScheduleTest,
    ::testing::Values(
        ScheduleCase{
            "FourEvenYears", "10000.00", 2004, 4, {2004, 2005, 2006, 2007}, "2500", {"7500", "5000", "2500", "0"}},
        // The quotient keeps four decimals; the last rest is what the rounding leaves.
        ScheduleCase{"Thirds", "1000.00", 2010, 3, {2010, 2011, 2012}, "333.3333", {"666.6667", "333.3334", "0.0001"}},
        // A tie goes to the even neighbour: 0.0010 / 4 = 0.00025, 0.0030 / 4 = 0.00075.
        ScheduleCase{"TieDownToEven",
                     "0.0010",
                     2020,
                     4,
                     {2020, 2021, 2022, 2023},
                     "0.0002",
                     {"0.0008", "0.0006", "0.0004", "0.0002"}},
        ScheduleCase{"TieUpToEven",
                     "0.0030",
                     2020,
                     4,
                     {2020, 2021, 2022, 2023},
                     "0.0008",
                     {"0.0022", "0.0014", "0.0006", "-0.0002"}},
        ScheduleCase{"NegativeValue", "-10.0001", 2001, 2, {2001, 2002}, "-5.0000", {"-5.0001", "-0.0001"}},
        // Twelve years: ten lines, the rest of year 10 is the value less ten yearly amounts.
        ScheduleCase{"CutAtTenYears",
                     "1200.00",
                     2000,
                     12,
                     {2000, 2001, 2002, 2003, 2004, 2005, 2006, 2007, 2008, 2009},
                     "100",
                     {"1100", "1000", "900", "800", "700", "600", "500", "400", "300", "200"}},
        ScheduleCase{"NoYears", "500.00", 2000, 0, {}, "0", {}},
        ScheduleCase{"NegativeYears", "500.00", 2000, -2, {}, "0", {}}),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return info.param.name; });

TEST(Depreciation, YearlyAmountWithoutYearsIsZero)
{
    // Zero years yields an empty Money rather than a division by zero. 100 / 7 = 14.285714… rounds
    // to 14.2857.
    EXPECT_EQ(yearlyDepreciation(m("100"), 0), Money());
    EXPECT_EQ(yearlyDepreciation(m("100"), 7), m("14.2857"));
}

}  // namespace
