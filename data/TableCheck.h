#pragma once

// Checking the table files of a folder without opening a session: at start, backup and restore.

#include <QList>
#include <QString>

namespace data {

// Checks that the table files of a folder can be opened, without a session and without
// writing anything: at start (open and read the header: quick) and before a backup is called
// done or a restore begins (also SQLite's integrity check: reads every page).

enum class TableFault {
    None,
    Missing,       // no file
    NoKeyFile,     // encrypted, and there is no key file
    WrongKey,      // encrypted, and the key file's key does not open it (or it is damaged)
    Locked,        // encrypted, and the key file is sealed with a passphrase not given
    NotATable,     // the file is no table of the program
    NewerVersion,  // written by a newer version of the program
    Damaged,       // opens, but SQLite's integrity check finds faults
    Unreadable,    // the system refuses to read it
};

struct TableReport {
    QString table;
    TableFault fault = TableFault::None;
    QString detail;  // the engine's or the system's words, when they add something
};

enum class CheckDepth { Open, Integrity };

// Checks one table file, keyed with `password` when it is encrypted. A file in a folder that
// can be written is opened for writing, so a journal left by a crash is rolled back first.
TableReport checkTableFile(const QString& path, const QString& table, const QString& password, bool keyFileExists,
                           CheckDepth depth);

// Checks every table of the program in `folder`, with the passwords of `keyFile`; returns
// the tables with a fault, in the program's table order.
QList<TableReport> checkTables(const QString& folder, const QString& keyFile, CheckDepth depth);

// One line for the user: what the table holds, its file name and the cause.
QString describe(const TableReport& report);

// True when the folder exists and new files can be written in it.
bool folderIsWritable(const QString& folder);

}  // namespace data
