#pragma once

// The table engine's error, with the codes the windows test for.

#include <QString>

#include <stdexcept>

namespace data {

// Error codes of the table engine. The windows test for the first two; the others let a
// caller tell the kinds apart. Errors SQLite reports otherwise carry SqlError and keep
// SQLite's own message (sqliteCode() gives SQLite's extended result code).
enum ErrorCode : int {
    DuplicateKey = 9729,
    RequiredFieldMissing = 9732,
    TableNotFound = 11010,     // no such table file in the folder
    NotATable = 11011,         // the file is not a table of the program, or is damaged
    PasswordRequired = 11012,  // encrypted, and the session holds no password that opens it
    TableExists = 11013,       // refused to overwrite an existing table
    TableLimit = 11014,        // too many tables open in one session
    FieldNotFound = 11020,
    IndexNotFound = 11021,
    InvalidValue = 11022,   // a text that does not convert to the field's type
    NotEditing = 11030,     // a field was set outside edit or insert state
    EmptyTable = 11031,     // an operation that needs a current row
    RecordDeleted = 11032,  // the current row was deleted by someone else
    TableClosed = 11033,
    InvalidFilter = 11040,
    InvalidParameter = 11041,  // a query parameter without a value
    InvalidBookmark = 11042,
    SqlError = 11100,
};

// An error of the table engine. Its message names the table (or the statement) and never
// contains a password or a key.
class EngineError : public std::runtime_error {
public:
    EngineError(int code, const QString& message, int sqliteCode = 0);

    int code() const { return m_code; }
    int sqliteCode() const { return m_sqliteCode; }
    const QString& message() const { return m_message; }

private:
    int m_code;
    int m_sqliteCode;
    QString m_message;
};

}  // namespace data
