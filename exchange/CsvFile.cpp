/*
 * Writes CSV exports through a QSaveFile. open() starts the temporary file and a UTF-8 text
 * stream, write() and writeRows() add records in csvRecord's form, and commit() flushes the stream
 * and renames the file into place. The exports call them in that order, and a return before
 * commit() leaves the target untouched.
 */
#include "exchange/CsvFile.h"

#include "data/DataSet.h"
#include "exchange/Csv.h"
#include "exchange/RegisterCsv.h"

namespace exchange {

CsvFileWriter::CsvFileWriter(const QString& path, QChar separator) : m_path(path), m_separator(separator), m_file(path)
{ }

bool CsvFileWriter::open(QString* error)
{
    if (!m_file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = QStringLiteral("%1 could not be written: %2").arg(m_path, m_file.errorString());
        return false;
    }
    m_out.setDevice(&m_file);
    m_out.setEncoding(QStringConverter::Utf8);
    return true;
}

void CsvFileWriter::write(const QStringList& fields) { m_out << csvRecord(fields, m_separator); }

bool CsvFileWriter::writeRows(data::DataSet& rows, qint64& done, const ProgressStep& progress, QString* error)
{
    const QList<data::FieldDef>& fields = rows.fieldDefs();
    // Moves the data set on itself; progress is asked after every row, and `done` carries the
    // count across calls.
    for (; !rows.eof(); rows.next()) {
        QStringList record;
        for (int i = 0; i < fields.size(); ++i)
            record << formatValue(fields[i], rows.value(i));
        write(record);
        ++done;
        if (progress && !progress(done)) {
            if (error)
                *error = exportCancelled();
            return false;
        }
    }
    return true;
}

bool CsvFileWriter::commit(QString* error)
{
    // Flushed first so the stream's buffered tail reaches the file before the status check and the
    // rename.
    m_out.flush();
    if (m_out.status() != QTextStream::Ok || !m_file.commit()) {
        if (error)
            *error = QStringLiteral("%1 could not be written: %2").arg(m_path, m_file.errorString());
        return false;
    }
    return true;
}

QString exportCancelled() { return QStringLiteral("The export was cancelled; no file was written."); }

QStringList fieldNames(const data::DataSet& rows)
{
    QStringList names;
    for (const data::FieldDef& f : rows.fieldDefs())
        names << f.name;
    return names;
}

}  // namespace exchange
