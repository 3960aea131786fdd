#include "core/Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace core {

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Rounds a non-negative decimal D × 10^shift to an integer, a tie going to even.
// D has at most 17 digits, so it fits; a result beyond int64 saturates.
std::int64_t scaleDecimal(std::int64_t digits, int shift)
{
    if (shift >= 0) {
        for (int i = 0; i < shift; ++i) {
            if (digits > kMax / 10)
                return kMax;
            digits *= 10;
        }
        return digits;
    }
    if (shift < -18)
        return 0;
    return divideRoundHalfEven(digits, pow10(-shift));
}

QString groupDigits(const QString& digits, QChar separator)
{
    if (separator.isNull())
        return digits;
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += separator;
        out += digits[i];
    }
    return out;
}

} // namespace

std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    std::int64_t q = numerator / denominator;
    std::int64_t r = numerator % denominator;  // same sign as numerator
    const std::int64_t twice = (r < 0 ? -r : r) * 2;
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        q += (numerator < 0) ? -1 : 1;
    return q;
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return Money();
    const bool negative = value < 0;
    char buf[64];
    // Shortest round-trip digits in scientific form, e.g. "1.2375e-01".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    std::string mantissa = text.substr(0, ePos);
    const int exponent = std::stoi(text.substr(ePos + 1));
    std::string digitsOnly;
    for (char c : mantissa)
        if (c != '.')
            digitsOnly += c;
    const std::int64_t digits = std::stoll(digitsOnly);
    const int shift = exponent - int(digitsOnly.size() - 1) + 4;
    const std::int64_t raw = scaleDecimal(digits, shift);
    return Money(negative ? -raw : raw);
}

Money Money::fromRawDouble(double tenThousandths)
{
    if (!std::isfinite(tenThousandths))
        return Money();
    if (tenThousandths >= 9.2e18)
        return Money(kMax);
    if (tenThousandths <= -9.2e18)
        return Money(-kMax);
    return Money(static_cast<std::int64_t>(std::nearbyint(tenThousandths)));  // ties to even
}

Money Money::roundedToCents() const { return Money(divideRoundHalfEven(m_raw, 100) * 100); }

Money Money::roundedToUnits() const { return Money(divideRoundHalfEven(m_raw, Scale) * Scale); }

Money Money::dividedBy(std::int64_t divisor) const
{
    return Money(divisor == 0 ? 0 : divideRoundHalfEven(m_raw, divisor));
}

QString Money::toFixed(int decimals, QChar decimalSeparator) const
{
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    const std::int64_t unit = pow10(4 - decimals);
    const std::int64_t rounded = divideRoundHalfEven(m_raw, unit);  // count of 10^-decimals
    const bool negative = rounded < 0;
    const std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(rounded) : std::uint64_t(rounded);
    const std::uint64_t div = std::uint64_t(pow10(decimals));
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::number(mag / div);
    if (decimals > 0) {
        out += decimalSeparator;
        out += QStringLiteral("%1").arg(mag % div, decimals, 10, QLatin1Char('0'));
    }
    return out;
}

std::optional<Money> Money::parse(const QString& text, QChar decimalSeparator)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    std::string digits;
    int intDigits = 0;
    bool seenSeparator = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            digits += char(c.unicode());
            if (!seenSeparator)
                ++intDigits;
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
        } else {
            return std::nullopt;
        }
    }
    if (digits.empty())
        return std::nullopt;
    // Drop leading zeros so long inputs like "000…1" still fit.
    std::size_t lead = 0;
    while (lead + 1 < digits.size() && digits[lead] == '0' && int(lead) < intDigits - 1)
        ++lead;
    digits.erase(0, lead);
    intDigits -= int(lead);
    const int decimals = int(digits.size()) - intDigits;
    if (intDigits > 14)  // beyond 10^14 units the count of ten-thousandths leaves int64
        return std::nullopt;
    if (decimals > 4) {
        // Round the excess decimals away, a tie going to even.
        const int excess = decimals - 4;
        std::string kept = digits.substr(0, digits.size() - excess);
        std::string rest = digits.substr(digits.size() - excess);
        std::int64_t keptValue = kept.empty() ? 0 : std::stoll(kept);
        const char first = rest[0];
        const bool moreThanHalf = first > '5' || (first == '5' && rest.find_first_not_of('0', 1) != std::string::npos);
        const bool half = first == '5' && !moreThanHalf;
        if (moreThanHalf || (half && keptValue % 2 != 0))
            ++keptValue;
        return Money(negative ? -keptValue : keptValue);
    }
    std::int64_t value = std::stoll(digits) * pow10(4 - decimals);
    return Money(negative ? -value : value);
}

QString Money::formatCurrency(const CurrencyFormat& format, int significantDigits) const
{
    const bool negative = m_raw < 0;
    std::uint64_t mag = negative ? std::uint64_t(0) - std::uint64_t(m_raw) : std::uint64_t(m_raw);
    const auto intDigitCount = [](std::uint64_t units) {
        int n = 1;
        while (units >= 10) {
            units /= 10;
            ++n;
        }
        return n;
    };
    // Keep at most two decimals, fewer when the integer part eats the significant digits.
    int keepDecimals = significantDigits - intDigitCount(mag / Scale);
    if (keepDecimals > 2)
        keepDecimals = 2;
    const int dropPower = 4 - keepDecimals;  // may exceed 4 for very large values
    std::uint64_t unit = 1;
    for (int k = 0; k < dropPower && unit < (std::uint64_t(1) << 62); ++k)
        unit *= 10;
    std::uint64_t q = mag / unit;
    const std::uint64_t r = mag % unit;
    if (r * 2 > unit || (r * 2 == unit && q % 2 != 0))
        ++q;
    mag = q * unit;
    const std::uint64_t units = mag / Scale;
    const std::uint64_t cents = (mag % Scale) / 100;
    QString number = groupDigits(QString::number(units), format.groupSeparator);
    number += format.decimalSeparator;
    number += QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    QString pattern = (negative && mag != 0) ? format.negativePattern : format.positivePattern;
    const int at = int(pattern.indexOf(QLatin1Char('1')));
    if (at < 0)
        return (negative && mag != 0 ? QStringLiteral("-") : QString()) + number;
    pattern.replace(at, 1, number);
    return pattern;
}

} // namespace core
