/*
 * Converts between the values stored in table files and the typed forms callers read and write,
 * choosing by each field's FieldType. The to* readers turn a stored Value into text, money, date,
 * integer, double or boolean, and accept a stored value of another kind than the field's type,
 * such as a text in a currency column. The from* writers build the stored form. fromString parses
 * text by type and throws EngineError(InvalidValue) when it fails. fromMoney, fromInt and
 * fromDouble send their text results through fromStored, so a Text field always gets the size cut
 * and the empty-to-NULL rule.
 */
#include "data/FieldValues.h"

#include "data/EngineError.h"

#include "core/SystemFormats.h"

#include <cmath>

namespace data::convert {

namespace {

// Reads a currency in whatever form it was stored. An integer is the raw ten-thousandths
// (fromRaw), a real is a raw value in double form, and a text is parsed in the system's format. A
// text that does not parse gives zero, and so does NULL.
core::Money moneyFromStored(const Value& v)
{
    switch (v.kind()) {
    case Value::Kind::Integer:
        return core::Money::fromRaw(v.toInt64());
    case Value::Kind::Real:
        return core::Money::fromRawDouble(v.toDouble());
    case Value::Kind::Text:
        return core::parseMoney(v.toString()).value_or(core::Money());
    case Value::Kind::Null:
        break;
    }
    return core::Money();
}

// Currency in plain fixed notation with as many decimals as it needs (at most four).
QString moneyText(core::Money m)
{
    // Example with "." as the separator: 12.5 formats as "12.5000" and the loop trims it to
    // "12.5". 12 gives "12.0000", which becomes "12." and then "12" once the bare separator is
    // chopped.
    QString s = m.toFixed(4, core::systemFormats().decimalSeparator);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(core::systemFormats().decimalSeparator))
        s.chop(1);
    return s;
}

// Trims the text and matches these words and letters in any case. Anything else gives nullopt, and
// the caller decides what that means: fromString rejects it, toBool reads it as false.
std::optional<bool> parseBool(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* yes : {"true", "yes", "1", "t", "y"})
        if (t.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
            return true;
    for (const char* no : {"false", "no", "0", "f", "n"})
        if (t.compare(QLatin1String(no), Qt::CaseInsensitive) == 0)
            return false;
    return std::nullopt;
}

// Quotes the text exactly as the caller gave it, before any trimming, and names field, type and
// table.
[[noreturn]] void invalid(const FieldDef& field, const QString& text, const QString& table)
{
    throw EngineError(InvalidValue,
                      QStringLiteral("'%1' is not a valid %2 value for field \"%3\" of table \"%4\"")
                          .arg(text, fieldTypeName(field.type), field.name, table));
}

}  // namespace

// Formats by the field's type, not by the kind of value stored, so an integer column shows even a
// stored real through toInt64. Dates go through toDate, so a text date is shown as well. Untyped
// falls back to the Value's own text.
QString toString(const FieldDef& field, const Value& stored)
{
    if (stored.isNull())
        return QString();
    switch (field.type) {
    case FieldType::Text:
        return stored.toString();
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return QString::number(stored.toInt64());
    case FieldType::Float:
        return core::formatNumber(stored.toDouble());
    case FieldType::Currency:
        return moneyText(moneyFromStored(stored));
    case FieldType::Date:
        return core::formatDate(toDate(field, stored));
    case FieldType::Boolean:
        return toBool(field, stored) ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Untyped:
        break;
    }
    return stored.toString();
}

// Currency and Untyped hold the raw ten-thousandths. Other numeric types hold whole units, so an
// Integer 7 reads as 7.0000 through fromUnits. A real is converted by its value, and a text that
// does not parse reads as zero.
core::Money toMoney(const FieldDef& field, const Value& stored)
{
    if (stored.isNull())
        return core::Money();
    switch (field.type) {
    case FieldType::Currency:
    case FieldType::Untyped:
        return moneyFromStored(stored);
    case FieldType::Float:
        return core::Money::fromDouble(stored.toDouble());
    case FieldType::Text:
        return core::parseMoney(stored.toString()).value_or(core::Money());
    default:
        if (stored.kind() == Value::Kind::Real)
            return core::Money::fromDouble(stored.toDouble());
        return core::Money::fromUnits(stored.toInt64());
    }
}

core::Date toDate(const FieldDef& field, const Value& stored)
{
    if (stored.isNull())
        return core::Date();
    // A text, whether in a Text field or in any other column, is tried in the system's short date
    // format and then as yyyy-MM-dd. A text that fits neither gives a default Date. Any other kind
    // is taken as the day number.
    if (stored.kind() == Value::Kind::Text || field.type == FieldType::Text) {
        const QString t = stored.toString();
        if (auto d = core::parseDate(t))
            return *d;
        const QDate iso = QDate::fromString(t, Qt::ISODate);
        return iso.isValid() ? core::Date::fromQDate(iso) : core::Date();
    }
    return core::Date::fromDayNumber(std::int32_t(stored.toInt64()));
}

std::int64_t toInt(const FieldDef& field, const Value& stored)
{
    if (stored.isNull())
        return 0;
    // The currency is rounded to whole units first, so the integer division by Scale has no
    // fraction left to drop.
    if (field.type == FieldType::Currency)
        return moneyFromStored(stored).roundedToUnits().raw() / core::Money::Scale;
    return stored.toInt64();
}

double toDouble(const FieldDef& field, const Value& stored)
{
    if (stored.isNull())
        return 0;
    // Goes through Money so that the raw integer is scaled rather than read as a plain number. A
    // text in any other column is parsed as a number and gives 0 when the parse fails.
    if (field.type == FieldType::Currency)
        return moneyFromStored(stored).toDouble();
    if (stored.kind() == Value::Kind::Text)
        return core::parseNumber(stored.toString()).value_or(0.0);
    return stored.toDouble();
}

// Ignores the field's type. A text is read with the same words fromString accepts; any other value
// is true when nonzero, so 0 and 0.0 are false and 2 is true.
bool toBool(const FieldDef&, const Value& stored)
{
    if (stored.isNull())
        return false;
    if (stored.kind() == Value::Kind::Text)
        return parseBool(stored.toString()).value_or(false);
    return stored.toDouble() != 0;
}

Value fromStored(const FieldDef& field, const Value& value, const QString& table)
{
    if (value.isNull())
        return Value();
    if (field.type == FieldType::Untyped)
        return value;
    // A text for a non-text field is parsed by fromString, so fromStored can also throw
    // InvalidValue.
    if (value.kind() == Value::Kind::Text && field.type != FieldType::Text)
        return fromString(field, value.toString(), table);
    switch (field.type) {
    case FieldType::Text: {
        const QString t = value.toString();
        // An empty text is stored as NULL, so a reader cannot tell an empty text from an empty
        // field; the filter's comparison with '' treats the two alike.
        if (t.isEmpty())
            return Value();
        // A size of 0 means no limit. Otherwise the text is cut, counting UTF-16 units: size 5
        // turns "Invoices" into "Invoi".
        return Value(field.size > 0 && t.size() > field.size ? t.left(field.size) : t);
    }
    case FieldType::Float:
        return Value(value.toDouble());
    case FieldType::Boolean:
        return Value(value.toDouble() != 0);
    // The remaining types are Integer, SmallInt, AutoInc, Currency and Date. They keep the value's
    // integer form as the raw stored number, with no unit conversion.
    default:
        return Value(value.toInt64());
    }
}

Value fromString(const FieldDef& field, const QString& text, const QString& table)
{
    // Text and Untyped keep the text untrimmed and pass it to fromStored for the size cut and the
    // NULL rule. Every other type is trimmed first, so a text of only spaces stores NULL.
    if (field.type == FieldType::Text || field.type == FieldType::Untyped)
        return fromStored(field, Value(text), table);
    const QString t = text.trimmed();
    if (t.isEmpty())
        return Value();
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc: {
        bool ok = false;
        // Accepts only a whole number within the 64-bit range, so "12.0" and "1e3" throw
        // InvalidValue.
        const qint64 n = t.toLongLong(&ok);
        if (!ok)
            invalid(field, text, table);
        return Value(n);
    }
    case FieldType::Float:
        if (auto d = core::parseNumber(t))
            return Value(*d);
        invalid(field, text, table);
    case FieldType::Currency:
        if (auto m = core::parseMoney(t))
            return Value(*m);
        invalid(field, text, table);
    case FieldType::Date: {
        // The system's short date format is tried first, then ISO yyyy-MM-dd, so an ISO text is
        // accepted whatever the system format is.
        if (auto d = core::parseDate(t))
            return Value(*d);
        const QDate iso = QDate::fromString(t, Qt::ISODate);
        if (iso.isValid())
            return Value(core::Date::fromQDate(iso));
        invalid(field, text, table);
    }
    case FieldType::Boolean:
        if (auto b = parseBool(t))
            return Value(*b);
        invalid(field, text, table);
    case FieldType::Text:
    case FieldType::Untyped:
        break;
    }
    return Value(text);
}

Value fromMoney(const FieldDef& field, core::Money amount)
{
    // Untyped keeps the Money as it is, so a computed sum of currency stays currency. A Text field
    // gets four fixed decimals, cut to the field's size. Other numeric fields get whole units,
    // rounded first.
    switch (field.type) {
    case FieldType::Currency:
    case FieldType::Untyped:
        return Value(amount);
    case FieldType::Float:
        return Value(amount.toDouble());
    case FieldType::Text:
        return fromStored(field, Value(amount.toFixed(4)), QString());
    default:
        return Value(amount.roundedToUnits().raw() / core::Money::Scale);
    }
}

Value fromInt(const FieldDef& field, std::int64_t number)
{
    switch (field.type) {
    case FieldType::Currency:
        // The number counts whole units: a Currency field gets it through fromUnits, so 7 stores
        // 7.0000 and not the raw value 7.
        return Value(core::Money::fromUnits(number));
    case FieldType::Float:
        return Value(double(number));
    case FieldType::Boolean:
        return Value(number != 0);
    case FieldType::Text:
        return fromStored(field, Value(QString::number(number)), QString());
    default:
        return Value(number);
    }
}

Value fromDouble(const FieldDef& field, double number)
{
    switch (field.type) {
    case FieldType::Currency:
        return Value(core::Money::fromDouble(number));
    case FieldType::Untyped:
    case FieldType::Float:
        return Value(number);
    case FieldType::Boolean:
        return Value(number != 0);
    case FieldType::Text:
        return fromStored(field, Value(QString::number(number, 'g', 15)), QString());
    default:
        // Any other numeric type rounds to the nearest integer with halves away from zero
        // (llround): 2.5 gives 3 and -2.5 gives -3. A Text field receives up to 15 significant
        // digits.
        return Value(static_cast<std::int64_t>(std::llround(number)));
    }
}

}  // namespace data::convert
