#include "core/Clock.h"

#include <QDate>

#include <atomic>
#include <climits>
#include <cstdint>

namespace core {

namespace {

// The fixed day's number, or kSystemClock; atomic because the read-ahead threads may ask.
constexpr std::int64_t kSystemClock = INT64_MIN;
std::atomic<std::int64_t> fixedDay{kSystemClock};

std::optional<Date> fixedDate()
{
    const std::int64_t day = fixedDay.load();
    return day == kSystemClock ? std::nullopt : std::optional(Date::fromDayNumber(std::int32_t(day)));
}

void setFixedDate(std::optional<Date> day) { fixedDay.store(day ? day->dayNumber() : kSystemClock); }

}  // namespace

Date clockToday() { return fixedDate().value_or(Date::fromQDate(QDate::currentDate())); }

FixedToday::FixedToday(Date day) : m_before(fixedDate()) { setFixedDate(day); }

FixedToday::~FixedToday() { setFixedDate(m_before); }

}  // namespace core
