#pragma once

#include "core/Date.h"

#include <optional>

namespace core {

// Where the program's today comes from: the system clock, unless a test has fixed the day, so
// that what the test expects cannot change when its run crosses midnight or New Year.
// Date::today() asks here.
Date clockToday();

// Fixes the day clockToday() gives for as long as it lives; the day before it comes back after.
class FixedToday {
public:
    explicit FixedToday(Date day);
    ~FixedToday();
    FixedToday(const FixedToday&) = delete;
    FixedToday& operator=(const FixedToday&) = delete;

private:
    std::optional<Date> m_before;
};

}  // namespace core
