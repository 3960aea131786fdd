#pragma once

#include <QChar>
#include <QString>

#include <compare>
#include <cstdint>
#include <optional>

namespace core {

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
// Every rounding in here sends a tie to the even neighbour.
class Money {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Money() = default;
    static constexpr Money fromRaw(std::int64_t tenThousandths) { return Money(tenThousandths); }
    static constexpr Money fromCents(std::int64_t cents) { return Money(cents * 100); }
    static constexpr Money fromUnits(std::int64_t units) { return Money(units * Scale); }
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

    constexpr Money operator-() const { return Money(-m_raw); }
    constexpr Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    constexpr Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    Money& operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money& operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    constexpr auto operator<=>(const Money&) const = default;

    // Fixed notation with the given number of decimals (rounded, ties to even),
    // e.g. "-1234.50"; no group separators.
    QString toFixed(int decimals = 2, QChar decimalSeparator = QLatin1Char('.')) const;
    // Reads fixed notation: optional sign, digits, optional separator and decimals,
    // blanks around it allowed. More than four decimals round to four.
    static std::optional<Money> parse(const QString& text, QChar decimalSeparator = QLatin1Char('.'));

    // The system's currency format with two decimals, the value first rounded to at most
    // `significantDigits` significant digits (the display boxes use 15, a few reports 12).
    QString formatCurrency(const CurrencyFormat& format, int significantDigits = 15) const;

private:
    explicit constexpr Money(std::int64_t raw) : m_raw(raw) {}
    std::int64_t m_raw = 0;
};

// Divides with the quotient rounded to the nearest integer, a tie going to the even one.
std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator);

} // namespace core
