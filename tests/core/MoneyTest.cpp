/*
 * Checks core::Money, which stores amounts as an integer raw count of ten-thousandths (37.5 is raw
 * 375000). Every conversion, division and product rounds half to even. The range is ±INT64_MAX
 * raw; parsing marks larger amounts with isTooLarge, and arithmetic past the range throws
 * MoneyOverflow. Later tests cover parsing and fixed notation, products and percentages with a
 * single rounding, currency formatting with patterns and digit limits, and drift-free sums.
 */
#include "core/Money.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

using core::Money;

namespace {

// The optional is dereferenced unchecked, so only texts known to parse are passed in.
Money m(const char* text) { return *Money::parse(QString::fromLatin1(text)); }

}  // namespace

TEST(Money, FromDoubleRoundsToFourDecimalsTiesToEven)
{
    struct Case {
        double in;
        std::int64_t raw;
    };
    // Worked: 0.12375 is 1237.5 raw and goes to even 1238; 0.12385 is 1238.5 and also ends at
    // 1238. 0.00015 is 1.5 and becomes 2, 0.00005 is 0.5 and becomes 0, and 0.1 + 0.2
    // (0.30000000000000004) gives 3000.
    const Case cases[] = {
        {37.5, 375000},  {0.12375, 1238},    // decimal tie at the fourth place goes up to even 8
        {0.12385, 1238}, {-0.12375, -1238},  // ... and down to even 8
        {0.00005, 0},    {0.00015, 2},      {1e-9, 0}, {123456789.1234, 1234567891234}, {0.1 + 0.2, 3000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Money::fromDouble(c.in).raw(), c.raw) << c.in;
}

TEST(Money, RoundingToCentsAndUnits)
{
    struct Case {
        const char* in;
        const char* cents;
        const char* units;
    };
    // Ties go to even at both steps: 0.125 becomes 0.12 and 0.135 becomes 0.14 in cents, 1234.5
    // becomes 1234 and 1235.5 becomes 1236 in units. "-0" parses equal to zero. 0.1238 is no tie
    // and simply rounds to 0.12.
    const Case cases[] = {
        {"0.375", "0.38", "0"},         {"0.125", "0.12", "0"},         {"0.135", "0.14", "0"},
        {"1234.50", "1234.50", "1234"}, {"1235.50", "1235.50", "1236"}, {"-0.125", "-0.12", "-0"},
        {"-2.5", "-2.50", "-2"},        {"0.1238", "0.12", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m(c.in).roundedToCents(), m(c.cents)) << c.in;
        EXPECT_EQ(m(c.in).roundedToUnits(), m(c.units)) << c.in;
    }
}

TEST(Money, DivideByIntegerTiesToEven)
{
    // Quotients keep four decimals: one third is raw 3333.
    EXPECT_EQ(m("1").dividedBy(3), m("0.3333"));
    EXPECT_EQ(m("0.0005").dividedBy(2), Money::fromRaw(2));  // 2.5 → 2
    EXPECT_EQ(m("0.0015").dividedBy(2), Money::fromRaw(8));  // 7.5 → 8
    EXPECT_EQ(m("-0.0015").dividedBy(2), Money::fromRaw(-8));
    // A negative divisor flips the sign: 10 / -4 is -2.5.
    EXPECT_EQ(m("10").dividedBy(-4), m("-2.5"));
}

TEST(Money, ArithmeticIsExact)
{
    // A default Money is zero; ten exact tenths add to exactly 1, where doubles would not.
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
    EXPECT_EQ(m("1.23456").raw(), 12346);  // fifth decimal rounds, tie rules as above
    EXPECT_EQ(m("1.00005").raw(), 10000);
    EXPECT_EQ(m("0.125").toFixed(2, QLatin1Char(',')), QStringLiteral("0,12"));
    EXPECT_EQ(m("1234567.891").toFixed(4), QStringLiteral("1234567.8910"));
    for (const char* bad : {"", "abc", "1.2.3", "12,5", "1e5", "--1", "99999999999999999"})
        EXPECT_FALSE(Money::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Money, ParsesTheWholeRangeAndSaysWhatLiesPastIt)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> raw;
        bool tooLarge;
    };
    // INT64_MAX raw is 922337203685477.5807. The lowest accepted value is -INT64_MAX, not
    // INT64_MIN. A fifth decimal that rounds up to raw INT64_MAX + 1 counts as too large.
    // isTooLarge is true only for numeric text past the range, never for malformed or empty text,
    // and leading zeros are accepted.
    const Case cases[] = {
        {"922337203685477.5807", INT64_MAX, false},
        {"-922337203685477.5807", -INT64_MAX, false},
        {"922337203685477.58074", INT64_MAX, false},  // the fifth decimal rounds down
        {"922337203685477.5808", std::nullopt, true},
        {"922337203685477.58075", std::nullopt, true},       // ... and here up, past the range
        {"149999999999900.01", 1499999999999000100, false},  // a payment's rest
        {"899999999999999.99", 8999999999999999900, false},
        {"1000000000000000", std::nullopt, true},
        {"00000000000000000000000000001.5", 15000, false},
        {"99999999999999999999999999999", std::nullopt, true},
        {"12x", std::nullopt, false},
        {"", std::nullopt, false},
    };
    for (const Case& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        const std::optional<Money> parsed = Money::parse(text);
        EXPECT_EQ(parsed.has_value(), c.raw.has_value()) << c.text;
        if (parsed && c.raw) {
            EXPECT_EQ(parsed->raw(), *c.raw) << c.text;
        }
        EXPECT_EQ(Money::isTooLarge(text), c.tooLarge) << c.text;
    }
}

TEST(Money, EverySumDifferenceAndProductPastTheRangeThrows)
{
    const Money top = Money::max();
    // Just under 10^14, so ten of them exceed the maximum of about 9.22·10^14.
    const Money big = m("99999999999999.9999");
    using Op = std::function<Money()>;
    // Each operation goes past the range and must throw instead of wrapping. For example,
    // fromUnits(10^15) needs raw 10^19, and rounding the maximum to units would give ...478, one
    // unit above it.
    const std::pair<const char*, Op> overflowing[] = {
        {"max + 0.0001", [&] { return top + Money::fromRaw(1); }},
        {"-max - 0.0001", [&] { return -top - Money::fromRaw(1); }},
        {"max - -1", [&] { return top - m("-1"); }},
        {"+= ten times 99 999 999 999 999.9999",
         [&] {
             Money s;
             for (int i = 0; i < 10; ++i)
                 s += big;
             return s;
         }},
        {"-= ten times",
         [&] {
             Money s;
             for (int i = 0; i < 10; ++i)
                 s -= big;
             return s;
         }},
        {"negating the lowest raw", [] { return -Money::fromRaw(INT64_MIN); }},
        {"x 10", [&] { return big * 10; }},
        {"fromCents", [] { return Money::fromCents(INT64_MAX / 50); }},
        {"fromUnits", [] { return Money::fromUnits(1'000'000'000'000'000); }},
        {"fromDouble", [] { return Money::fromDouble(1e15); }},
        {"fromRawDouble", [] { return Money::fromRawDouble(1e19); }},
        {"times", [&] { return big.times(9.5); }},
        {"times a tiny amount by a huge factor", [] { return Money::fromRaw(1).times(1e300); }},
        {"percent", [&] { return big.percent(1000); }},
        {"rounded to units", [&] { return top.roundedToUnits(); }},
        {"divided by -1 at the lowest raw", [] { return Money::fromRaw(INT64_MIN).dividedBy(-1); }},
    };
    for (const auto& [name, op] : overflowing)
        EXPECT_THROW(op(), core::MoneyOverflow) << name;
    // At the edge everything still works, and the error explains itself.
    EXPECT_EQ((top - Money::fromRaw(1)) + Money::fromRaw(1), top);
    // Nine times big is 899999999999999.9991, still inside the range.
    EXPECT_EQ(big * 9, m("899999999999999.9991"));
    // .5807 rounds down to .58, so cents of the maximum stay in range, unlike units.
    EXPECT_EQ(top.roundedToCents(), m("922337203685477.58"));
    EXPECT_STREQ(core::MoneyOverflow().what(), "The amount is too large.");
}

TEST(Money, ProductsAreExactWithOneRoundingTiesToEven)
{
    // The quantity counts as its shortest decimal, the product is exact and rounded once.
    struct Case {
        double factor;
        const char* amount;
        int decimals;
        const char* product;
    };
    // times(factor, decimals) takes the factor as its shortest decimal (1.005, not its binary
    // value) and rounds the exact product once to the given decimals. For example, 7 × 1.005 =
    // 7.035 goes to even 7.04.
    const Case cases[] =
        {
            {7, "1.005", 2, "7.04"},                                   // 7.035: the tie goes to the even 4
            {0.5, "-20.01", 2, "-10.00"},                              // -10.005: the tie goes to the even 0
            {1.005, "7", 2, "7.04"},                                   // 1.005 is 1.00499999… in binary, still 7.035
            {3, "12.50", 2, "37.50"},       {1.5, "0.25", 2, "0.38"},  // 0.375
            {1, "0.125", 2, "0.12"},        {1, "0.135", 2, "0.14"},  {2, "-0.005", 2, "-0.01"},
            {0.1, "0.3", 4, "0.03"},        {1e-30, "1000", 4, "0"},  {0, "123", 2, "0"},
            {-2.5, "1.0001", 4, "-2.5002"},  // -2.50025: the tie goes to the even 2
            {1e6, "0.0001", 4, "100"},
        };
    for (const Case& c : cases)
        EXPECT_EQ(m(c.amount).times(c.factor, c.decimals), m(c.product)) << c.factor << " x " << c.amount;

    struct PercentCase {
        double percent;
        const char* base;
        const char* tax;
    };
    // Percentages round to four decimals: 12.5 % of 0.99 is 0.12375, which goes to even 0.1238.
    const PercentCase taxes[] = {
        {12.5, "0.99", "0.1238"},                         // 0.12375 to the even 8
        {12.5, "0.97", "0.1212"},                         // 0.12125 to the even 2
        {25, "150", "37.5"},       {0.1, "0.0005", "0"},  // 0.0000005
        {7.7, "100.01", "7.7008"},                        // 7.70077
    };
    for (const PercentCase& c : taxes)
        EXPECT_EQ(m(c.base).percent(c.percent), m(c.tax)) << c.percent << " % of " << c.base;
}

TEST(Money, CurrencyFormat)
{
    // Fields in order: positive pattern, negative pattern (the "1" marks where the number goes),
    // decimal separator, thousands separator. So -200 becomes "($200.00)".
    core::CurrencyFormat us{QStringLiteral("$1"), QStringLiteral("($1)"), QLatin1Char('.'), QLatin1Char(',')};
    core::CurrencyFormat se{QStringLiteral("1 kr"), QStringLiteral("-1 kr"), QLatin1Char(','), QChar(0xA0)};
    EXPECT_EQ(m("1234567.5").formatCurrency(us), QStringLiteral("$1,234,567.50"));
    EXPECT_EQ(m("-200").formatCurrency(us), QStringLiteral("($200.00)"));
    EXPECT_EQ(m("1.1138").formatCurrency(us), QStringLiteral("$1.11"));
    // -0.004 rounds to zero cents and is shown with the positive pattern.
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
    // Each row lies within ±100000.00. Ten thousand rows total at most 10^9 cents, far inside the
    // range, so no overflow can occur.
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
