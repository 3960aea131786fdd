#pragma once

// Conversions between a field's stored value and the typed forms the windows use.

#include "data/Definitions.h"
#include "data/Value.h"

#include "core/Date.h"
#include "core/Money.h"

#include <QString>

namespace data::convert {

// Reading. A NULL reads as "", 0, day 0 or false.
QString toString(const FieldDef& field, const Value& stored);
core::Money toMoney(const FieldDef& field, const Value& stored);
core::Date toDate(const FieldDef& field, const Value& stored);
std::int64_t toInt(const FieldDef& field, const Value& stored);
double toDouble(const FieldDef& field, const Value& stored);
bool toBool(const FieldDef& field, const Value& stored);

// Writing. Each gives the stored form for the field's type; an empty text is NULL, a text
// longer than the field is cut to its size, and a text that does not convert throws
// EngineError(InvalidValue). `table` names the table in that message.
Value fromStored(const FieldDef& field, const Value& value, const QString& table);
Value fromString(const FieldDef& field, const QString& text, const QString& table);
Value fromMoney(const FieldDef& field, core::Money amount);
Value fromInt(const FieldDef& field, std::int64_t number);
Value fromDouble(const FieldDef& field, double number);

}  // namespace data::convert
