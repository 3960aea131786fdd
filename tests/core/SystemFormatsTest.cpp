/*
 * Checks that core::setSystemFormats replaces the shared formats used by the date, money and
 * number helpers. The first test installs German-style formats, checks every helper against them
 * and puts the saved formats back. The second checks that the formats read from the system locale
 * round-trip a date and that both currency patterns contain the "1" placeholder.
 */
#include "core/SystemFormats.h"

#include <gtest/gtest.h>

TEST(SystemFormats, TestsCanSetTheLocaleAndHelpersFollowIt)
{
    // Restored at the end. Only EXPECT is used before that, so the restore runs even when a check
    // fails.
    const core::SystemFormats saved = core::systemFormats();
    core::SystemFormats de;
    de.shortDateFormat = QStringLiteral("dd.MM.yyyy");
    de.decimalSeparator = QLatin1Char(',');
    de.currency = {QStringLiteral("1 €"), QStringLiteral("-1 €"), QLatin1Char(','), QLatin1Char('.')};
    core::setSystemFormats(de);

    EXPECT_EQ(core::formatDate(core::Date::fromYmd(2026, 12, 15)), QStringLiteral("15.12.2026"));
    EXPECT_EQ(core::parseDate(QStringLiteral("1.2.2026")), core::Date::fromYmd(2026, 2, 1));
    EXPECT_EQ(core::formatCurrency(*core::parseMoney(QStringLiteral("-1234,5"))), QStringLiteral("-1.234,50 €"));
    EXPECT_EQ(core::parseNumber(QStringLiteral("12,5")), 12.5);
    // With ',' as the decimal separator, '.' makes the text unreadable as a number.
    EXPECT_FALSE(core::parseNumber(QStringLiteral("12.5")).has_value());  // the other separator
    EXPECT_FALSE(core::parseNumber(QStringLiteral("abc")).has_value());
    EXPECT_EQ(core::formatNumber(0.5), QStringLiteral("0,5"));

    core::setSystemFormats(saved);
}

TEST(SystemFormats, SystemLocaleGivesUsablePatterns)
{
    const core::SystemFormats f = core::formatsFromSystemLocale();
    const core::Date d = core::Date::fromYmd(2026, 7, 4);
    // Day 4 and month 7 differ, so a pattern that swapped them would fail to round-trip.
    EXPECT_EQ(core::Date::parse(d.format(f.shortDateFormat), f.shortDateFormat), d) << f.shortDateFormat.toStdString();
    EXPECT_TRUE(f.currency.positivePattern.contains(QLatin1Char('1')));
    EXPECT_TRUE(f.currency.negativePattern.contains(QLatin1Char('1')));
}
