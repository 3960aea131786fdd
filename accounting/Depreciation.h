#pragma once

// Straight-line depreciation of a fixed asset, year by year.

#include "core/Money.h"

#include <vector>

// Straight-line depreciation of a fixed asset: the same amount written off every year, the
// start value divided by the number of years and rounded to the currency's four decimals (a
// tie to the even neighbour). Rounding differences are not carried: the rest after the last
// year is the start value less that many yearly amounts, which can miss 0 by a few
// ten-thousandths.
namespace accounting {

// An asset's row holds at most this many years of its schedule.
constexpr int MaxScheduleYears = 10;

struct ScheduleYear {
    int year = 0;              // calendar year
    core::Money depreciation;  // written off in that year
    core::Money rest;          // value left after it
};

// The yearly amount; zero when there are no years.
core::Money yearlyDepreciation(core::Money startValue, int years);

// The schedule from the start year on, one entry per year up to `years` but at most
// MaxScheduleYears; empty when `years` is below 1.
std::vector<ScheduleYear> depreciationSchedule(core::Money startValue, int startYear, int years);

}  // namespace accounting
