#pragma once

// The customer and product registers in CSV files: export, import preview, checks and import.

#include "data/Definitions.h"
#include "data/Value.h"
#include "exchange/Csv.h"
#include "exchange/CsvFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace data {
class Session;
}

namespace exchange {

// The customer and product registers in CSV files: every field of the table, in the table's
// order, under a header of the field names. Values are written in one fixed form, whatever the
// locale (amounts with a point and two to four decimals, dates as 2026-12-15, yes/no as 1/0),
// so that a file exported, imported into an empty folder and exported again is the same file.
enum class Register { Customers, Products };

QString registerTable(Register which);

// The text of a value in a file, and back. parseValue also takes a decimal comma and
// "yes"/"no"/"true"/"false", as spreadsheets write them; it gives nothing and a reason for a
// value the field cannot hold.
QString formatValue(const data::FieldDef& field, const data::Value& value);
std::optional<data::Value> parseValue(const data::FieldDef& field, const QString& text, QString* reason);

// Writes the register to `path` through a temporary file renamed over it when complete, so a
// failed or cancelled export leaves no half-written file. False with `error` set on failure.
bool exportRegister(data::Session& session, Register which, const QString& path, QChar separator, QString* error,
                    const ProgressStep& progress = {});

// What the user sees before an import: the file's separator (guessed from its first line, or
// the one given), its header and first records.
struct ImportPreview {
    QChar separator;
    QStringList header;
    QList<CsvRecord> firstRecords;
    QString error;  // not empty when the file cannot be read
};
ImportPreview previewImport(const QString& path, QChar separator, int records = 10, bool guess = true);

// The table field each column of the file goes into (-1: the column is left out), matched by
// name without regard to case and blanks.
QList<int> matchColumns(const QStringList& header, const data::TableDef& table);

struct RejectedLine {
    int line = 0;
    QString reason;
};

// The outcome of checking a file against the table: the rows that can be added (every field
// of the table, in order) and the lines that cannot, with their reasons.
struct ImportCheck {
    std::vector<std::vector<data::Value>> rows;
    QList<RejectedLine> rejected;
    QString error;           // the file could not be read at all
    bool cancelled = false;  // the check was cancelled: rows and rejected lines are not complete
};

// Reads the whole file and checks every line: a key given, not in the file twice, not in the
// table yet; each value fits its field. Writes nothing. `progress` is told the bytes of the
// file read so far.
ImportCheck checkImport(data::Session& session, Register which, const QString& path, QChar separator,
                        const QList<int>& fieldOfColumn, const ProgressStep& progress = {});

// Adds the checked rows in one transaction: all of them or, on any failure, none (the error is
// thrown as data::EngineError). Returns the number of rows added; nothing when `progress`
// (told the rows added so far) cancels, and then no row is added.
std::optional<int> importRows(data::Session& session, Register which, const ImportCheck& check,
                              const ProgressStep& progress = {});

}  // namespace exchange
