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

// Takes every right of group and others from the program folder, the data folder, the key
// file and the files of the data folder (made by older versions with modes like 0644), so
// only the owner reads the books. Folders become at most 0700, files at most 0600.
void tightenFileModes(const QString& programFolder);

}  // namespace data
