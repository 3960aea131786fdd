#pragma once

// One stored value of a field: empty, integer, floating point or text.

#include "core/Date.h"
#include "core/Money.h"

#include <QString>

#include <concepts>
#include <cstddef>
#include <cstdint>

namespace data {

// One value as the table files store it: empty (NULL), a 64-bit integer, a double or a text.
// Money is kept as its count of ten-thousandths, a date as its day number and a boolean as
// 0 or 1, so a Value built from any of them compares and binds the way the stored field does.
class Value {
public:
    enum class Kind { Null, Integer, Real, Text };

    Value() = default;
    Value(std::nullptr_t) { }
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T v) : m_kind(Kind::Integer), m_int(static_cast<std::int64_t>(v)) { }
    Value(bool v) : m_kind(Kind::Integer), m_int(v ? 1 : 0) { }
    Value(double v) : m_kind(Kind::Real), m_real(v) { }
    Value(const QString& v) : m_kind(Kind::Text), m_text(v) { }
    Value(QString&& v) : m_kind(Kind::Text), m_text(std::move(v)) { }
    Value(const char* utf8) : m_kind(Kind::Text), m_text(QString::fromUtf8(utf8)) { }
    Value(core::Money v) : m_kind(Kind::Integer), m_int(v.raw()) { }
    Value(core::Date v) : m_kind(Kind::Integer), m_int(v.dayNumber()) { }

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }

    // Plain conversions of the stored value; a NULL reads as 0 or "".
    std::int64_t toInt64() const;
    double toDouble() const;
    QString toString() const;

    bool operator==(const Value& other) const;

private:
    Kind m_kind = Kind::Null;
    std::int64_t m_int = 0;
    double m_real = 0;
    QString m_text;
};

}  // namespace data
