/*
 * Converts and compares the four kinds of stored value. Each conversion switches on the kind, and
 * a NULL reads as 0 or as an empty string.
 */
#include "data/Value.h"

#include <cmath>

namespace data {

std::int64_t Value::toInt64() const
{
    switch (m_kind) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return m_int;
    case Kind::Real:
        // Rounds half away from zero, so 2.5 gives 3 and -2.5 gives -3. Infinity and NaN give 0.
        return std::isfinite(m_real) ? static_cast<std::int64_t>(std::llround(m_real)) : 0;
    case Kind::Text:
        // Surrounding spaces are ignored. Text that is not a whole number, such as "4.5" or "abc",
        // reads as 0.
        return m_text.trimmed().toLongLong();
    }
    return 0;
}

double Value::toDouble() const
{
    switch (m_kind) {
    case Kind::Null:
        return 0;
    case Kind::Integer:
        return static_cast<double>(m_int);
    case Kind::Real:
        return m_real;
    case Kind::Text:
        return m_text.trimmed().toDouble();
    }
    return 0;
}

QString Value::toString() const
{
    switch (m_kind) {
    case Kind::Null:
        return QString();
    case Kind::Integer:
        return QString::number(m_int);
    case Kind::Real:
        return QString::number(m_real, 'g', 15);
    case Kind::Text:
        return m_text;
    }
    return QString();
}

bool Value::operator==(const Value& other) const
{
    // The kinds must match, so the integer 1 differs from the real 1.0 and from the text "1".
    if (m_kind != other.m_kind)
        return false;
    switch (m_kind) {
    case Kind::Null:
        return true;
    case Kind::Integer:
        return m_int == other.m_int;
    case Kind::Real:
        return m_real == other.m_real;
    case Kind::Text:
        return m_text == other.m_text;
    }
    return false;
}

}  // namespace data
