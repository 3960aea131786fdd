#include "core/Money.h"

#include <gtest/gtest.h>

#include <random>

using core::Money;

namespace {

Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

} // namespace

TEST(Money, FromDoubleRoundsToFourDecimalsTiesToEven)
{
    struct Case { double in; std::int64_t raw; };
    const Case cases[] = {
        {37.5, 375000},      {0.12375, 1238},   // decimal tie at the fourth place goes up to even 8
        {0.12385, 1238},     {-0.12375, -1238}, // ... and down to even 8
        {0.00005, 0},        {0.00015, 2},
        {1e-9, 0},           {123456789.1234, 1234567891234},
        {0.1 + 0.2, 3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Money, RoundingToCentsAndUnits)
{
    struct Case { const char* in; const char* cents; const char* units; };
    const Case cases[] = {
        {"0.375", "0.38", "0"},   {"0.125", "0.12", "0"},     {"0.135", "0.14", "0"},
        {"1234.50", "1234.50", "1234"}, {"1235.50", "1235.50", "1236"},
        {"-0.125", "-0.12", "-0"}, {"-2.5", "-2.50", "-2"},   {"0.1238", "0.12", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m(c.in).roundedToCents(), m(c.cents)) << c.in;
        EXPECT_EQ(m(c.in).roundedToUnits(), m(c.units)) << c.in;
    }
}

TEST(Money, RowProductInCentsTiesToEven)
{
    // The invoice rows compute Qty × 100 × Price in floating point and round to cents.
    auto rowSum = [](double qty, const char* price) {
        return Money::fromCents(Money::fromRawDouble(qty * 100 * m(price).toDouble()).raw());
    };
    EXPECT_EQ(rowSum(3, "12.50"), m("37.50"));
    EXPECT_EQ(rowSum(1.5, "0.25"), m("0.38"));
    EXPECT_EQ(rowSum(1, "0.125"), m("0.12"));
    EXPECT_EQ(rowSum(1, "0.135"), m("0.14"));
    // A tax of 12.5 % on 0.99 kept to four decimals: the tie 1237.5 goes to 1238.
    EXPECT_EQ(Money::fromRawDouble(12.5 * m("0.99").raw() / 100), m("0.1238"));
}

TEST(Money, DivideByIntegerTiesToEven)
{
    EXPECT_EQ(m("1").dividedBy(3), m("0.3333"));
    EXPECT_EQ(m("0.0005").dividedBy(2), Money::fromRaw(2));   // 2.5 → 2
    EXPECT_EQ(m("0.0015").dividedBy(2), Money::fromRaw(8));   // 7.5 → 8
    EXPECT_EQ(m("-0.0015").dividedBy(2), Money::fromRaw(-8));
    EXPECT_EQ(m("10").dividedBy(-4), m("-2.5"));
}

TEST(Money, ArithmeticIsExact)
{
    Money sum;
    for (int i = 0; i < 10; ++i)
        sum += m("0.1");
    EXPECT_EQ(sum, m("1"));
    EXPECT_EQ(-(m("5") - m("7.25")), m("2.25"));
    EXPECT_LT(m("-0.0001"), Money());
}

TEST(Money, ParseAndFixedNotation)
{
    EXPECT_EQ(Money::parse(QStringLiteral("12,5"), QLatin1Char(',')), m("12.5"));
    EXPECT_EQ(m("  -0.05 ").toFixed(), QStringLiteral("-0.05"));
    EXPECT_EQ(m("1.23456").raw(), 12346);   // fifth decimal rounds, tie rules as above
    EXPECT_EQ(m("1.00005").raw(), 10000);
    EXPECT_EQ(m("0.125").toFixed(2, QLatin1Char(',')), QStringLiteral("0,12"));
    EXPECT_EQ(m("1234567.891").toFixed(4), QStringLiteral("1234567.8910"));
    for (const char* bad : {"", "abc", "1.2.3", "12,5", "1e5", "--1", "99999999999999999"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Money, CurrencyFormat)
{
    core::CurrencyFormat us{QStringLiteral("$1"), QStringLiteral("($1)"), QLatin1Char('.'), QLatin1Char(',')};
    core::CurrencyFormat se{QStringLiteral("1 kr"), QStringLiteral("-1 kr"), QLatin1Char(','), QChar(0xA0)};
    EXPECT_EQ(m("1234567.5").formatCurrency(us), QStringLiteral("$1,234,567.50"));
    EXPECT_EQ(m("-200").formatCurrency(us), QStringLiteral("($200.00)"));
    EXPECT_EQ(m("1.1138").formatCurrency(us), QStringLiteral("$1.11"));
    EXPECT_EQ(m("-0.004").formatCurrency(us), QStringLiteral("$0.00"));  // no negative zero
    EXPECT_EQ(m("1234.5").formatCurrency(se), QStringLiteral("1\u00A0234,50 kr"));
    // Twelve significant digits: 1234567890.125 keeps two decimals, 123456789012.345 none.
    EXPECT_EQ(m("1234567890.125").formatCurrency(us, 12), QStringLiteral("$1,234,567,890.12"));
    EXPECT_EQ(m("123456789012.345").formatCurrency(us, 12), QStringLiteral("$123,456,789,012.00"));
}

TEST(Money, ManyRandomRowsSumExactly)
{
    // Sums of cent amounts never drift, whatever their order.
    std::mt19937_64 rng(42);
    std::uniform_int_distribution<std::int64_t> cents(-10'000'000, 10'000'000);
    Money forward, backward;
    std::vector<Money> rows;
    std::int64_t exactCents = 0;
    for (int i = 0; i < 10000; ++i) {
        const std::int64_t c = cents(rng);
        exactCents += c;
        rows.push_back(Money::fromCents(c));
    }
    for (const Money& r : rows)
        forward += r;
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        backward += *it;
    EXPECT_EQ(forward, Money::fromCents(exactCents));
    EXPECT_EQ(backward, forward);
}
