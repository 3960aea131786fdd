/*
 * Gives field types their readable names, builds field and index definitions, and looks up fields
 * and indexes of a TableDef by case-insensitive name. The pointers the lookups return point into
 * the definition's own lists.
 */
#include "data/Definitions.h"

namespace data {

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::Integer:
        return QStringLiteral("integer");
    case FieldType::SmallInt:
        return QStringLiteral("small integer");
    case FieldType::AutoInc:
        return QStringLiteral("auto-increment");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::Currency:
        return QStringLiteral("currency");
    case FieldType::Date:
        return QStringLiteral("date");
    case FieldType::Boolean:
        return QStringLiteral("boolean");
    case FieldType::Untyped:
        return QStringLiteral("untyped");
    }
    // Reached only for a value outside the enumerators.
    return QString();
}

FieldDef FieldDef::text(const QString& name, int size, bool required)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Text;
    f.size = size;
    f.required = required;
    return f;
}

FieldDef FieldDef::of(const QString& name, FieldType type, bool required)
{
    FieldDef f;
    f.name = name;
    f.type = type;
    f.required = required;
    return f;
}

IndexDef IndexDef::primaryOn(const QStringList& fields)
{
    IndexDef i;
    i.fields = fields;
    i.primary = true;
    i.unique = true;
    return i;
}

// Primary and unique like primaryOn, but with no fields.
IndexDef IndexDef::insertionOrder()
{
    IndexDef i;
    i.primary = true;
    i.unique = true;
    return i;
}

IndexDef IndexDef::secondary(const QString& name, const QStringList& fields, bool caseInsensitive, bool unique)
{
    IndexDef i;
    i.name = name;
    i.fields = fields;
    i.caseInsensitive = caseInsensitive;
    i.unique = unique;
    return i;
}

int TableDef::fieldIndex(const QString& fieldName) const
{
    // Returns the first case-insensitive match, or -1 when there is none.
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FieldDef* TableDef::field(const QString& fieldName) const
{
    const int i = fieldIndex(fieldName);
    // The pointer stays valid only while fields is left unchanged.
    return i < 0 ? nullptr : &fields[i];
}

const IndexDef* TableDef::index(const QString& indexName) const
{
    // An empty name means the primary index; the search below skips primary indexes, so a primary
    // index is never found by its name.
    if (indexName.isEmpty())
        return primaryIndex();
    for (const IndexDef& i : indexes)
        if (!i.primary && i.name.compare(indexName, Qt::CaseInsensitive) == 0)
            return &i;
    return nullptr;
}

const IndexDef* TableDef::primaryIndex() const
{
    // Returns the first primary index in the list, or nullptr when the table has none.
    for (const IndexDef& i : indexes)
        if (i.primary)
            return &i;
    return nullptr;
}

}  // namespace data
