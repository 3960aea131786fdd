#pragma once

// How a TableDef is written into a file and read back from it. Layer-internal.
//
// The table inside a file has the table's own name, so SQL that names a table finds it in
// whichever attached file holds it. Indexes are named "<table>.<index>". The primary index
// is the auto-increment field when there is one (the row id), else a PRIMARY KEY on its
// fields, else the row id itself (the order in which rows were added).

#include "data/Definitions.h"

#include <sqlite3.h>

#include <QString>
#include <QStringList>

namespace data::structure {

QString declaredType(const FieldDef& field);
// The field type a declared column type stands for; Untyped for none (an expression).
FieldType typeFromDeclared(const QString& declared, int* size = nullptr);
QString createTableSql(const QString& schema, const QString& tableName, const TableDef& def);
QStringList createIndexSql(const QString& schema, const QString& tableName, const TableDef& def);

// Creates the table, its indexes and its version number in an attached (or main) schema.
void create(sqlite3* db, const QString& schema, const TableDef& def);

// The table's structure as the file holds it; `encrypted` is not known here and stays false.
TableDef read(sqlite3* db, const QString& schema, const QString& tableName);

int readVersion(sqlite3* db, const QString& schema);

// Rebuilds the table in place from a changed structure, inside the caller's transaction:
// a field keeps its values while its position stays (converted to the new type and cut to
// the new size), fields past the old ones start empty (their default is for rows added
// later), row ids and the auto-increment
// counter stay, and the file's version number becomes def.version.
void rebuild(sqlite3* db, const QString& schema, const QString& tableName, const TableDef& def);

}  // namespace data::structure
