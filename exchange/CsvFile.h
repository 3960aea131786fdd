#pragma once

#include <QChar>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>

namespace data {
class DataSet;
}

namespace exchange {

// Called with the records done so far; false cancels.
using ProgressStep = std::function<bool(qint64 done)>;

// A CSV file being written: UTF-8, records as csvRecord writes them. It is written to a
// temporary file beside its name and renamed over it only by commit(), so an export that
// fails or is cancelled leaves no half-written file and an older file of that name as it was.
class CsvFileWriter {
public:
    CsvFileWriter(const QString& path, QChar separator);
    CsvFileWriter(const CsvFileWriter&) = delete;
    CsvFileWriter& operator=(const CsvFileWriter&) = delete;

    // False, with the reason in `error`, when the file cannot be made.
    bool open(QString* error);
    void write(const QStringList& fields);
    // Writes every row from the data set's current one on: its values in the forms of
    // formatValue, in its fields' order. False once `progress` cancels (the message in
    // `error`). `done` counts the rows written over all calls.
    bool writeRows(data::DataSet& rows, qint64& done, const ProgressStep& progress, QString* error);
    // Puts the complete file in place; false with the reason otherwise.
    bool commit(QString* error);

private:
    QString m_path;
    QChar m_separator;
    QSaveFile m_file;
    QTextStream m_out;
};

// The message of a cancelled export.
QString exportCancelled();

// The field names of a data set, for a header.
QStringList fieldNames(const data::DataSet& rows);

}  // namespace exchange
