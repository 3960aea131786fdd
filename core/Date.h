#pragma once

// The program's date: a day number as the tables keep it, with calendar arithmetic and parsing.

#include <QDate>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace core {

// A calendar date as the tables keep it: a count of days from 30 December 1899 (day 0).
class Date {
public:
    constexpr Date() = default;
    static constexpr Date fromDayNumber(std::int32_t day) { return Date(day); }
    static Date fromYmd(int year, int month, int day);
    static Date fromQDate(const QDate& date);
    static Date today();

    constexpr std::int32_t dayNumber() const { return m_day; }
    QDate toQDate() const;
    int year() const { return toQDate().year(); }
    int month() const { return toQDate().month(); }
    int day() const { return toQDate().day(); }

    constexpr Date addDays(std::int32_t days) const { return Date(m_day + days); }
    // Whole days from this date to `other` (positive when `other` is later).
    constexpr std::int32_t daysTo(Date other) const { return other.m_day - m_day; }
    constexpr auto operator<=>(const Date&) const = default;

    // Formats with a short date pattern of the system kind: d, dd, M, MM, yy, yyyy and
    // literal separators ("yyyy-MM-dd", "dd.MM.yyyy", "M/d/yyyy", ...).
    QString format(const QString& shortDateFormat) const;
    // Reads a date written in the order of the pattern's day, month and year fields,
    // one or two digits for day and month, two or four for the year, any of the
    // pattern's separators between them. A text that is not such a date gives nothing.
    static std::optional<Date> parse(const QString& text, const QString& shortDateFormat);

private:
    explicit constexpr Date(std::int32_t day) : m_day(day) { }
    std::int32_t m_day = 0;
};

}  // namespace core
