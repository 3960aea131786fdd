/*
 * Checks core::Date: day numbers counted from 30 December 1899 as day 0, day arithmetic across
 * leap years, formatting and parsing with short-date patterns, how the two-digit year pattern
 * keeps years it cannot express, FixedToday scopes that override today and nest, and rejection of
 * malformed text.
 */
#include "core/Date.h"
#include "core/Clock.h"

#include <gtest/gtest.h>

using core::Date;

TEST(Date, DayNumbersCountFrom30December1899)
{
    EXPECT_EQ(Date::fromYmd(1899, 12, 30).dayNumber(), 0);
    // Day 0 is 30 December and 31 December is day 1, so 1 January 1900 is day 2.
    EXPECT_EQ(Date::fromYmd(1900, 1, 1).dayNumber(), 2);
    EXPECT_EQ(Date::fromYmd(2000, 1, 1).dayNumber(), 36526);
    EXPECT_EQ(Date::fromDayNumber(46006).toQDate(), QDate(2025, 12, 15));
    const Date d = Date::fromYmd(2024, 2, 28);
    EXPECT_EQ(d.addDays(1).toQDate(), QDate(2024, 2, 29));
    EXPECT_EQ(d.addDays(2).toQDate(), QDate(2024, 3, 1));
    // The span contains 29 February 2024, hence 366 days; the reverse direction gives the negative
    // count.
    EXPECT_EQ(d.daysTo(Date::fromYmd(2025, 2, 28)), 366);
    EXPECT_EQ(Date::fromYmd(2025, 2, 28).daysTo(d), -366);
}

TEST(Date, FormatsAndParsesShortDateFormats)
{
    struct Case {
        const char* format;
        const char* text;
    };
    const Case cases[] = {
        {"yyyy-MM-dd", "2026-03-07"},
        {"dd.MM.yyyy", "07.03.2026"},
        {"M/d/yyyy", "3/7/2026"},
        {"d/M/yy", "7/3/26"},
    };
    const Date date = Date::fromYmd(2026, 3, 7);
    for (const Case& c : cases) {
        const QString format = QString::fromLatin1(c.format);
        EXPECT_EQ(date.format(format), QString::fromLatin1(c.text)) << c.format;
        EXPECT_EQ(Date::parse(QString::fromLatin1(c.text), format), date) << c.format;
    }
    // Lenient about leading zeros, strict about order and fields.
    EXPECT_EQ(Date::parse(QStringLiteral("03/07/2026"), QStringLiteral("M/d/yyyy")), date);
    // Single digits are accepted even where the pattern has two, as in "7.3.2026" read as
    // dd.MM.yyyy.
    EXPECT_EQ(Date::parse(QStringLiteral("7.3.2026"), QStringLiteral("dd.MM.yyyy")), date);
}

TEST(Date, TwoDigitYearPatternKeepsYearsItWouldMisreadInFull)
{
    struct Case {
        int year;
        const char* text;
    };
    // "yy" reads 50 as 1950 and 49 as 2049. A year outside 1950–2049 is written in full even under
    // "yy", so it parses back unchanged. For example, 1949 as "49" would read as 2049, and 202 is
    // written "0202".
    const Case cases[] = {
        {1950, "1/2/50"}, {2049, "1/2/49"}, {1949, "1/2/1949"}, {2050, "1/2/2050"}, {202, "1/2/0202"}};
    for (const Case& c : cases) {
        const Date date = Date::fromYmd(c.year, 2, 1);
        EXPECT_EQ(date.format(QStringLiteral("d/M/yy")), QString::fromLatin1(c.text)) << c.year;
        EXPECT_EQ(Date::parse(QString::fromLatin1(c.text), QStringLiteral("d/M/yy")), date) << c.year;
    }
}

TEST(Date, TodayIsTheFixedDayWhileOneIsFixedAndTheClocksAfter)
{
    const Date before = Date::today();
    {
        const core::FixedToday leapDay(Date::fromYmd(2024, 2, 29));
        EXPECT_EQ(Date::today(), Date::fromYmd(2024, 2, 29));
        {
            // The inner scope overrides the outer one, and when it ends the outer fixed day
            // applies again (checked just below).
            const core::FixedToday newYear(Date::fromYmd(2025, 1, 1));
            EXPECT_EQ(Date::today(), Date::fromYmd(2025, 1, 1));
        }
        EXPECT_EQ(Date::today(), Date::fromYmd(2024, 2, 29));
    }
    // The system clock again (which may have passed midnight meanwhile).
    EXPECT_GE(Date::today(), before);
    // The one-day window allows for midnight passing while the test runs.
    EXPECT_LE(Date::today(), before.addDays(1));
}

TEST(Date, TextThatIsNoDateIsAnError)
{
    // One failing cause each: impossible day, impossible month, extra field, wrong separator,
    // missing fields, leading minus, no separators, empty trailing field.
    for (const char* bad : {"", "abc", "2026-02-30", "2026-13-01", "2026-1-1-1", "2026/01/01", "26-1", "-2026-01-01",
                            "20260101", "2026-01-"})
        EXPECT_FALSE(Date::parse(QString::fromLatin1(bad), QStringLiteral("yyyy-MM-dd")).has_value()) << bad;
}
