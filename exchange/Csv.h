#pragma once

// CSV files as RFC 4180 writes them: writing and reading records.

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

class QTextStream;

namespace exchange {

// Comma-separated values as RFC 4180 writes them: a field that holds the separator, a quote,
// a line break or a blank at either end is put in double quotes with its quotes doubled;
// records end with CR LF. The separator is the caller's (the system's list separator is offered
// to the user, so a spreadsheet of the same locale opens the file in columns).
QString csvRecord(const QStringList& fields, QChar separator);

struct CsvRecord {
    int line = 0;  // the line of the file the record starts on, from 1
    QStringList fields;
};

// Reads records one at a time; a quoted field may hold separators, doubled quotes and line
// breaks. A quote left open at the end of the file is an error, named with its line.
class CsvReader {
public:
    CsvReader(QTextStream& in, QChar separator);
    // False at the end of the input or on an error (then error() is not empty).
    bool next(CsvRecord& record);
    const QString& error() const { return m_error; }

private:
    bool readChar(QChar& c);
    QTextStream& m_in;
    QChar m_separator;
    int m_line = 1;
    QString m_error;
    bool m_pendingChar = false;
    QChar m_pending;
};

// Guesses the separator of a file from its first line: the one of ; , and tab that occurs
// most outside quotes, else `fallback`.
QChar guessSeparator(const QString& firstLine, QChar fallback);

}  // namespace exchange
