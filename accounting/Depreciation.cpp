/*
 * Computes straight-line schedules from one rounded yearly amount, listing at most
 * MaxScheduleYears years.
 */
#include "accounting/Depreciation.h"

#include <algorithm>

namespace accounting {

core::Money yearlyDepreciation(core::Money startValue, int years)
{
    return years < 1 ? core::Money() : startValue.dividedBy(years);
}

std::vector<ScheduleYear> depreciationSchedule(core::Money startValue, int startYear, int years)
{
    std::vector<ScheduleYear> schedule;
    if (years < 1)
        return schedule;
    const core::Money yearly = yearlyDepreciation(startValue, years);
    const int lines = std::min(years, MaxScheduleYears);
    for (int n = 1; n <= lines; ++n)
        schedule.push_back({startYear + n - 1, yearly, startValue - yearly * n});
    return schedule;
}

}  // namespace accounting
