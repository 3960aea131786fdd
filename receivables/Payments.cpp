/*
 * Small helpers for receivables: the amount still open on an invoice, the days between two dates,
 * reading a money amount typed by the user, and the standard error texts for values that fail to
 * parse.
 */
#include "receivables/Payments.h"

#include "core/SystemFormats.h"
#include "data/DataSet.h"

#include <cmath>

namespace receivables {

core::Money openAmount(const data::FieldRef& rest, const data::FieldRef& total)
{
    const core::Money owed = rest.asMoney();  // empty reads as 0
    // A zero or empty rest counts as no payment registered, so the full total is open; for
    // example, an empty rest with a total of 500 gives 500.
    return owed.isZero() ? total.asMoney() : owed;
}

int daysLate(core::Date due, core::Date paid) { return due.daysTo(paid); }

std::optional<core::Money> readAmount(const QString& text)
{
    // Decimal digits are read exactly: 899999999999999.99 stays what was typed.
    if (const std::optional<core::Money> exact = core::parseMoney(text))
        return exact;
    // A value too large to be stored as Money throws instead of being rounded through floating
    // point.
    if (core::Money::isTooLarge(text, core::systemFormats().decimalSeparator))
        throw core::MoneyOverflow();
    // Other number notations (e.g. "1e3") through floating point.
    const std::optional<double> number = core::parseNumber(text);
    // Infinities and NaN are rejected, so only finite numbers reach fromDouble.
    if (!number || !std::isfinite(*number))
        return std::nullopt;
    return core::Money::fromDouble(*number);
}

QString notAFloatingPointValue(const QString& text)
{
    return QStringLiteral("'%1' is not a valid floating point value").arg(text);
}

QString notADate(const QString& text) { return QStringLiteral("'%1' is not a valid date").arg(text); }

QString notAnInteger(const QString& text) { return QStringLiteral("'%1' is not a valid integer value").arg(text); }

}  // namespace receivables
