#pragma once

// Money as an exact count of ten-thousandths: sums and products checked for overflow, rounding and display.

#include <QChar>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>

namespace core {

// A sum, difference or product of money that leaves what a currency value holds (about
// ±922 337 203 685 477.58). Windows catch it at their command and show what() — so
// nothing wrapped around is ever printed or stored.
class MoneyOverflow : public std::overflow_error {
public:
    MoneyOverflow();
};

// How the system writes an amount of money. The number part is written by Money itself
// (exact digits); the two patterns put it in place: the first "1" in a pattern stands for
// the number, e.g. "$1", "1 €", "-$1", "($1)".
struct CurrencyFormat {
    QString positivePattern = QStringLiteral("1");
    QString negativePattern = QStringLiteral("-1");
    QChar decimalSeparator = QLatin1Char('.');
    QChar groupSeparator = QLatin1Char(',');  // QChar() for none
};

// An amount of money: a signed 64-bit count of ten-thousandths, as the tables store it.
// Every rounding in here sends a tie to the even neighbour. Every operation that could leave
// the range throws MoneyOverflow instead of wrapping around.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(checkedProduct(cents, 100)); }
    static constexpr Money fromUnits(std::int64_t units) { return Money(checkedProduct(units, Scale)); }
    // The largest amount; the smallest is its negative.
    static constexpr Money max() { return Money(INT64_MAX); }
    // The shortest decimal that reads back as the double, rounded to four decimals.
    static Money fromDouble(double value);
    // A value already counted in ten-thousandths (e.g. a product computed in floating
    // point), rounded to a whole count.
    static Money fromRawDouble(double tenThousandths);

    constexpr std::int64_t raw() const { return m_raw; }
    double toDouble() const { return static_cast<double>(m_raw) / Scale; }
    constexpr bool isZero() const { return m_raw == 0; }

    Money roundedToCents() const;
    Money roundedToUnits() const;
    // Divides by a whole number, rounding the quotient to four decimals.
    Money dividedBy(std::int64_t divisor) const;
    // The exact product with the shortest decimal that reads back as `factor` (so a
    // quantity of 1.005 counts as 1.005, not as the binary 1.00499999…), rounded once to
    // `decimals` decimals (0 to 4).
    Money times(double factor, int decimals = 4) const;
    // `percent` per cent of this amount, exactly as times() does it.
    Money percent(double percent, int decimals = 4) const;

    constexpr Money operator-() const { return Money(checkedDifference(0, m_raw)); }
    constexpr Money operator+(Money o) const { return Money(checkedSum(m_raw, o.m_raw)); }
    constexpr Money operator-(Money o) const { return Money(checkedDifference(m_raw, o.m_raw)); }
    constexpr Money operator*(std::int64_t factor) const { return Money(checkedProduct(m_raw, factor)); }
    Money& operator+=(Money o) { return *this = *this + o; }
    Money& operator-=(Money o) { return *this = *this - o; }
    constexpr auto operator<=>(const Money&) const = default;

    // Fixed notation with the given number of decimals (rounded, ties to even),
    // e.g. "-1234.50"; no group separators.
    QString toFixed(int decimals = 2, QChar decimalSeparator = QLatin1Char('.')) const;
    // Reads fixed notation: optional sign, digits, optional separator and decimals,
    // blanks around it allowed. More than four decimals round to four.
    // Nothing when the text is no number or the number lies past the range.
    static std::optional<Money> parse(const QString& text, QChar decimalSeparator = QLatin1Char('.'));
    // True when parse() refused the text only because the number lies past the range, so a
    // window can say "too large" rather than "not a number".
    static bool isTooLarge(const QString& text, QChar decimalSeparator = QLatin1Char('.'));

    // The system's currency format with two decimals, the value first rounded to at most
    // `significantDigits` significant digits (the display boxes use 15, a few reports 12).
    QString formatCurrency(const CurrencyFormat& format, int significantDigits = 15) const;

private:
    explicit constexpr Money(std::int64_t raw) : m_raw(raw) { }
    static constexpr std::int64_t checkedSum(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_add_overflow(a, b, &r) || r == INT64_MIN)
            throw MoneyOverflow();
        return r;
    }
    static constexpr std::int64_t checkedDifference(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_sub_overflow(a, b, &r) || r == INT64_MIN)
            throw MoneyOverflow();
        return r;
    }
    static constexpr std::int64_t checkedProduct(std::int64_t a, std::int64_t b)
    {
        std::int64_t r = 0;
        if (__builtin_mul_overflow(a, b, &r) || r == INT64_MIN)
            throw MoneyOverflow();
        return r;
    }
    std::int64_t m_raw = 0;
};

// Divides with the quotient rounded to the nearest integer, a tie going to the even one.
std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator);

}  // namespace core
