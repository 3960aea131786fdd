#pragma once

// The ranges the numbers of the settings files may take; a value outside reads as the default.

#include <QString>

#include <optional>

namespace settings {

struct IntegerRange {
    int lowest;
    int highest;
    bool contains(int v) const { return v >= lowest && v <= highest; }
};

// The values a number of the settings files may take. A hand-edited value outside them
// would overflow a counter or push a date out of the calendar, so it reads as the reader's
// default, as a value that is no number does. Keys without a range take any integer.
std::optional<IntegerRange> integerRange(const QString& section, const QString& key);

// Margins of the printed page in millimetres. Each stays within its range, and together
// they leave the reports at least MinimumPrintableHeight of the shortest paper we print on
// (US letter, 279 mm).
inline constexpr int MinimumPrintableHeight = 150;
inline constexpr int ShortestPaperHeight = 279;
// An empty text when the margins leave enough room; otherwise what the user is told.
QString marginsProblem(int topMargin, int bottomMargin);

}  // namespace settings
