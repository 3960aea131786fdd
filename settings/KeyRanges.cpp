/*
 * Looks up the allowed integer range of a settings key by its section and key name in a fixed
 * table, and checks that the top and bottom print margins together leave enough printable height.
 * Both work from the paper and printable-height constants, so the margin ranges in the table and
 * the combined margin check agree.
 */
#include "settings/KeyRanges.h"

#include <algorithm>

namespace settings {

namespace {

struct KeyRange {
    const char* section;
    const char* key;
    IntegerRange range;
};

// Terms: the program setup box takes two digits. Invoice and customer counters stay well
// below the numbers' sizes so that the next one never overflows.
const KeyRange kRanges[] = {
    {"Invoice", "Terms", {0, 99}},
    {"Invoice", "LastNo", {0, 9999998}},
    {"Invoice", "LastCustNo", {0, 99999998}},
    {"Invoice", "Reminder1Days", {0, 999}},
    {"Invoice", "Reminder2Days", {0, 999}},
    {"Invoice", "Reminder3Days", {0, 999}},
    {"Printing", "Topmargin", {0, ShortestPaperHeight - MinimumPrintableHeight}},
    {"Printing", "Bottommargin", {0, ShortestPaperHeight - MinimumPrintableHeight}},
};

// Compares case-insensitively, so a hand-edited "invoice" / "LASTNO" still finds the "Invoice" /
// "LastNo" range.
bool sameName(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

}  // namespace

std::optional<IntegerRange> integerRange(const QString& section, const QString& key)
{
    // Linear scan in table order; the first matching row wins, so a duplicated row further down
    // would never be reached.
    for (const KeyRange& r : kRanges)
        if (sameName(section, r.section) && sameName(key, r.key))
            return r.range;
    // No row: the caller places no limit on the key.
    return std::nullopt;
}

QString marginsProblem(int topMargin, int bottomMargin)
{
    // Negative margins are rejected first, with their own message, before the room is worked out.
    if (topMargin < 0 || bottomMargin < 0)
        return QStringLiteral("A margin can not be less than 0 mm.");
    // Example: top 10 and bottom 15 leave 254 mm, enough; top 100 and bottom 100 leave 79 mm,
    // under 150, so the message is returned.
    const int room = ShortestPaperHeight - topMargin - bottomMargin;
    if (room < MinimumPrintableHeight)
        return QStringLiteral("The top and bottom margins together leave only %1 mm of the page to print on; "
                              "at least %2 mm are needed. Make them smaller.")
            .arg(std::max(room, 0))
            .arg(MinimumPrintableHeight);
    // The empty string is the caller's sign that the margins are acceptable.
    return QString();
}

}  // namespace settings
