/*
 * Keeps money as an int64 count of ten-thousandths and does its rounding in 128-bit integers, so
 * intermediate products cannot wrap. Doubles enter as their shortest round-trip decimal;
 * exactProduct() multiplies that with the raw count and rounds once, half to even. parseFixed()
 * serves both parse() and isTooLarge(), telling a malformed text from one past the range.
 */
#include "core/Money.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace core {

MoneyOverflow::MoneyOverflow() : std::overflow_error("The amount is too large.") { }

namespace {

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
__extension__ typedef __int128 Wide;  // room for a product of two counts

// A raw count in range, or MoneyOverflow.
std::int64_t narrowed(Wide value)
{
    // The bound is symmetric, so INT64_MIN is refused too and every stored amount can be negated.
    if (value > kMax || value < -kMax)
        throw MoneyOverflow();
    return static_cast<std::int64_t>(value);
}

// Divides with the quotient rounded to the nearest integer, a tie going to the even one.
Wide divideRoundHalfEvenWide(Wide numerator, Wide denominator)
{
    if (denominator < 0) {
        numerator = -numerator;
        denominator = -denominator;
    }
    Wide q = numerator / denominator;
    const Wide r = numerator % denominator;
    // Twice the remainder against the divisor tells below, at or past half. For 7/2: q=3, twice=2
    // equals 2 and q is odd, so 4; 5/2 stays 2.
    const Wide twice = (r < 0 ? -r : r) * 2;
    if (twice > denominator || (twice == denominator && (q % 2 != 0)))
        q += (numerator < 0) ? -1 : 1;
    return q;
}

// A finite double as the shortest decimal that reads back as it: ±digits × 10^exponent.
struct Decimal {
    std::int64_t digits = 0;  // at most 17 digits
    int exponent = 0;
    bool negative = false;
};

Decimal shortestDecimal(double value)
{
    // Zero and non-finite values give digits 0, and exactProduct() then returns 0.
    if (!std::isfinite(value) || value == 0.0)
        return {};
    char buf[64];
    // Shortest round-trip digits in scientific form, e.g. "1.2375e-01".
    auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific);
    const std::string text(buf, res.ptr);
    const auto ePos = text.find('e');
    std::string digitsOnly;
    for (char c : text.substr(0, ePos))
        if (c != '.')
            digitsOnly += c;
    const int exponent = std::stoi(text.substr(ePos + 1));
    // E.g. 0.12375 prints "1.2375e-01": digits 12375, exponent -1 - 4 = -5, that is 12375 × 10^-5.
    return {std::stoll(digitsOnly), exponent - int(digitsOnly.size() - 1), value < 0};
}

// raw × decimal × 10^shift, rounded once to a multiple of 10^(4 - decimals), in range.
std::int64_t exactProduct(std::int64_t raw, const Decimal& factor, int shift, int decimals)
{
    // Decimals outside 0..4 are clamped, so a step runs from one ten-thousandth to one unit.
    if (decimals < 0)
        decimals = 0;
    if (decimals > 4)
        decimals = 4;
    Wide n = Wide(raw) * factor.digits;  // below 2^63 × 2^57: no overflow
    if (factor.negative)
        n = -n;
    if (n == 0)
        return 0;
    // The result counted in steps of 10^(4 - decimals) ten-thousandths.
    int power = factor.exponent + shift - (4 - decimals);
    Wide steps = 0;
    if (power >= 0) {
        steps = n;
        // Each multiplication is checked before it is done, so steps never outgrows 128 bits
        // before MoneyOverflow is thrown.
        for (; power > 0; --power) {
            if (steps > kMax || steps < -kMax)
                throw MoneyOverflow();
            steps *= 10;
        }
    } else if (power < -37) {
        steps = 0;  // |n| < 10^37: far below half a step
    } else {
        Wide divisor = 1;
        for (; power < 0; ++power)
            divisor *= 10;
        steps = divideRoundHalfEvenWide(n, divisor);
    }
    Wide step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    if (steps > kMax || steps < -kMax)
        throw MoneyOverflow();
    return narrowed(steps * step);
}

std::int64_t pow10(int n)
{
    std::int64_t p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

QString groupDigits(const QString& digits, QChar separator)
{
    // A null separator means no grouping; otherwise one goes before each group of three counted
    // from the right, e.g. 1234567 gives 1,234,567.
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

}  // namespace

std::int64_t divideRoundHalfEven(std::int64_t numerator, std::int64_t denominator)
{
    return narrowed(divideRoundHalfEvenWide(numerator, denominator));
}

Money Money::fromDouble(double value)
{
    if (!std::isfinite(value) || value == 0.0)
        return Money();
    // With Scale as the raw count, the product is the value itself in ten-thousandths, rounded at
    // the fourth decimal.
    return Money(exactProduct(Scale, shortestDecimal(value), 0, 4));
}

Money Money::fromRawDouble(double tenThousandths)
{
    if (!std::isfinite(tenThousandths))
        return Money();
    if (std::fabs(tenThousandths) >= 9.2233720368547758e18)
        throw MoneyOverflow();
    return Money(static_cast<std::int64_t>(std::nearbyint(tenThousandths)));  // ties to even
}

// Rounds to a multiple of 100 ten-thousandths: 1.2350 becomes 1.24 and 1.2250 becomes 1.22.
Money Money::roundedToCents() const { return Money(narrowed(divideRoundHalfEvenWide(m_raw, 100) * 100)); }

Money Money::roundedToUnits() const { return Money(narrowed(divideRoundHalfEvenWide(m_raw, Scale) * Scale)); }

Money Money::dividedBy(std::int64_t divisor) const
{
    return Money(divisor == 0 ? 0 : divideRoundHalfEven(m_raw, divisor));
}

Money Money::times(double factor, int decimals) const
{
    return Money(exactProduct(m_raw, shortestDecimal(factor), 0, decimals));
}

Money Money::percent(double percent, int decimals) const
{
    // A shift of -2 divides by a hundred inside the exact product, so 15 per cent counts as 0.15
    // with no extra rounding.
    return Money(exactProduct(m_raw, shortestDecimal(percent), -2, decimals));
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

namespace {

enum class ParseResult { Valid, NotANumber, TooLarge };

ParseResult parseFixed(const QString& text, QChar decimalSeparator, std::int64_t& raw)
{
    const QString t = text.trimmed();
    int i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    Wide kept = 0;  // the value in ten-thousandths, cut after the fourth decimal
    bool tooLarge = false;
    int decimals = 0;
    bool seenDigit = false;
    bool seenSeparator = false;
    char firstDropped = 0;  // the fifth decimal and whether any later one is not zero
    bool laterDropped = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            const int digit = c.unicode() - '0';
            seenDigit = true;
            // Digits past the fourth decimal only feed the rounding: the fifth is kept, and later
            // ones matter only when not zero.
            if (seenSeparator && decimals >= 4) {
                if (decimals == 4)
                    firstDropped = char('0' + digit);
                else if (digit != 0)
                    laterDropped = true;
                ++decimals;
            } else {
                if (seenSeparator)
                    ++decimals;
                // Past the limit, digits are still scanned, so a later bad character still makes
                // the text NotANumber.
                if (!tooLarge)
                    kept = kept * 10 + digit;
                if (kept > Wide(kMax))  // the scale still to come only makes it larger
                    tooLarge = true;
            }
        } else if (c == decimalSeparator && !seenSeparator) {
            seenSeparator = true;
        } else {
            return ParseResult::NotANumber;
        }
    }
    if (!seenDigit)
        return ParseResult::NotANumber;
    if (tooLarge)
        return ParseResult::TooLarge;
    // Scales the kept digits up to ten-thousandths, e.g. "12.5" kept as 125 with one decimal
    // becomes 125000.
    for (int d = decimals; d < 4; ++d)
        kept *= 10;
    // The decimals past the fourth round it, a tie going to even.
    const bool moreThanHalf = firstDropped > '5' || (firstDropped == '5' && laterDropped);
    const bool half = firstDropped == '5' && !laterDropped;
    // E.g. "0.00005" rounds to 0 (kept even), "0.00015" to 2 and "0.000051" to 1.
    if (moreThanHalf || (half && kept % 2 != 0))
        ++kept;
    if (kept > Wide(kMax))
        return ParseResult::TooLarge;
    raw = static_cast<std::int64_t>(negative ? -kept : kept);
    return ParseResult::Valid;
}

}  // namespace

std::optional<Money> Money::parse(const QString& text, QChar decimalSeparator)
{
    std::int64_t raw = 0;
    if (parseFixed(text, decimalSeparator, raw) != ParseResult::Valid)
        return std::nullopt;
    return Money(raw);
}

bool Money::isTooLarge(const QString& text, QChar decimalSeparator)
{
    std::int64_t raw = 0;
    return parseFixed(text, decimalSeparator, raw) == ParseResult::TooLarge;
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
    // Dropping down to k decimals means a unit of 10^(4-k) ten-thousandths; a negative
    // keepDecimals rounds into the integer digits.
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
    // After rounding, at most two decimals remain, so dividing by 100 drops only zeros.
    const std::uint64_t cents = (mag % Scale) / 100;
    QString number = groupDigits(QString::number(units), format.groupSeparator);
    number += format.decimalSeparator;
    number += QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    // A value that rounds to zero takes the positive pattern, so no "-0.00" appears.
    QString pattern = (negative && mag != 0) ? format.negativePattern : format.positivePattern;
    const int at = int(pattern.indexOf(QLatin1Char('1')));
    if (at < 0)
        return (negative && mag != 0 ? QStringLiteral("-") : QString()) + number;
    pattern.replace(at, 1, number);
    return pattern;
}

}  // namespace core
