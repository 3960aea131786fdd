#pragma once

// Sums of the transactions by group and class over a period.

#include "accounting/GroupTypes.h"
#include "core/Date.h"
#include "core/Money.h"

#include <cstdint>
#include <map>
#include <optional>

namespace data {
class Session;
}

// Sums of the transactions in "Notes", exact in money, over a period whose first and last
// days both belong to it. "From the beginning" means from day 0 of the date type (30
// December 1899) to the period's last day: transactions dated later count nowhere.
namespace accounting {

struct Period {
    core::Date from;
    core::Date to;
};

// The two sums of one group: its transactions dated in the period, and dated from the
// beginning to the period's end.
struct GroupSums {
    core::Money period;
    core::Money total;
};

// The sums of every group number that has transactions up to the period's end, whether a
// group of that number exists or not. One pass over the transactions.
std::map<std::int64_t, GroupSums> sumsByGroup(data::Session& session, Period period);

// The four class totals of a span of time, and its profit or loss.
struct ClassTotals {
    core::Money assets;
    core::Money liabilities;
    core::Money income;
    core::Money expense;

    core::Money profitLoss() const { return income - expense; }
    void add(TypeClass typeClass, core::Money amount);
};

// The class totals of the period and from the beginning, each transaction counted in the
// class of its group's type at this moment; one whose group is missing or of another type
// counts nowhere.
struct BalanceTotals {
    ClassTotals period;
    ClassTotals total;
};
BalanceTotals balanceTotals(data::Session& session, Period period);

// Income less expense of the period by the code stored with each transaction: "I" adds,
// "E" subtracts (blanks around the code ignored), any other code counts nothing.
core::Money resultByTypeCode(data::Session& session, Period period);

// The date of the last transaction in date order; nothing when there is none (or it has
// no date).
std::optional<core::Date> lastNoteDate(data::Session& session);

}  // namespace accounting
