#pragma once

// Table definitions as data: field types, fields, indexes and tables.

#include "data/Value.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace data {

// The field types of the tables. In the files: Text as TEXT, Currency as INTEGER
// ten-thousandths, Date as INTEGER day numbers from 30 December 1899, Boolean as 0/1,
// Float as REAL; AutoInc is the row id the engine assigns (one more than the highest
// given so far). Untyped is a query column computed by an expression: it reads as stored,
// so asMoney() takes an integer as ten-thousandths (SUM("Total") gives currency).
enum class FieldType { Text, Integer, SmallInt, AutoInc, Float, Currency, Date, Boolean, Untyped };

QString fieldTypeName(FieldType type);  // "text", "integer", ... for messages

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
    int size = 0;  // characters, text fields only
    bool required = false;
    Value defaultValue;       // given to rows added later; NULL for none
    bool calculated = false;  // computed by the program, not stored

    static FieldDef text(const QString& name, int size, bool required = false);
    static FieldDef of(const QString& name, FieldType type, bool required = false);
    bool operator==(const FieldDef&) const = default;
};

// An index. The primary index has no name; a primary index with no fields is the order in
// which the rows were added. caseInsensitive orders and compares text ignoring ASCII case.
struct IndexDef {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
    bool caseInsensitive = false;

    static IndexDef primaryOn(const QStringList& fields);
    static IndexDef insertionOrder();
    static IndexDef secondary(const QString& name, const QStringList& fields, bool caseInsensitive = false,
                              bool unique = false);
    bool operator==(const IndexDef&) const = default;
};

// A table's structure: fields in their stored order, indexes with the primary index first,
// encryption and the version number kept in the file.
struct TableDef {
    QString name;
    QList<FieldDef> fields;
    QList<IndexDef> indexes;
    bool encrypted = false;
    int version = 1;

    int fieldIndex(const QString& fieldName) const;  // case-insensitive; -1 when absent
    const FieldDef* field(const QString& fieldName) const;
    // The index of that name (case-insensitive); an empty name gives the primary index.
    const IndexDef* index(const QString& indexName) const;
    const IndexDef* primaryIndex() const;
};

}  // namespace data
