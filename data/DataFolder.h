#pragma once

// Creating a data folder: the twelve empty tables and the key file.

#include "data/Definitions.h"

#include <QMap>
#include <QString>

namespace data {

// Creates "<programFolder>/Databases" with the twelve tables, empty, at their current
// versions, and the key file "Zovidu.keys" when it is missing; encrypted tables are keyed
// with the key file's passwords. `versions` makes some tables at an older version instead
// (for tests of the upgrades), e.g. {{"Customers", 1}}.
//
// Refuses, before writing any table, when a table file already exists
// (EngineError(TableExists)); an unknown table or version gives EngineError(TableNotFound).
void createDataFolder(const QString& programFolder, const QMap<QString, int>& versions = {});

// Creates one table file "<Table>.db" in a folder from a definition, keyed with the
// password when the definition is encrypted, so the sqlcipher shell opens it with
// PRAGMA key='<password>'. Refuses to overwrite an existing file.
void createTableFile(const QString& folder, const TableDef& def, const QString& password = QString());

}  // namespace data
