/*
 * Writes and reads separator-delimited records with quoted fields. csvRecord quotes only the
 * fields that need it. CsvReader reads one character at a time, keeping one pushed-back character,
 * the line count and a sticky error between calls to next. guessSeparator picks the separator from
 * a header line.
 */
#include "exchange/Csv.h"

#include <QTextStream>

namespace exchange {

namespace {

bool needsQuotes(const QString& field, QChar separator)
{
    if (field.isEmpty())
        return false;
    // Edge blanks, separators, quotes and line breaks force quoting; an empty field is written
    // bare.
    if (field.front().isSpace() || field.back().isSpace())
        return true;
    for (const QChar c : field)
        if (c == separator || c == QLatin1Char('"') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
            return true;
    return false;
}

}  // namespace

QString csvRecord(const QStringList& fields, QChar separator)
{
    QString line;
    for (int i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += separator;
        const QString& f = fields[i];
        if (needsQuotes(f, separator)) {
            QString quoted = f;
            // Inner quotes are doubled, so say "hi" is written as "say ""hi""".
            quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
            line += QLatin1Char('"') + quoted + QLatin1Char('"');
        } else {
            line += f;
        }
    }
    return line + QStringLiteral("\r\n");
}

CsvReader::CsvReader(QTextStream& in, QChar separator) : m_in(in), m_separator(separator) { }

bool CsvReader::readChar(QChar& c)
{
    // A character pushed back by next is returned before the stream is read again.
    if (m_pendingChar) {
        m_pendingChar = false;
        c = m_pending;
        return true;
    }
    if (m_in.atEnd())
        return false;
    m_in >> c;
    return true;
}

bool CsvReader::next(CsvRecord& record)
{
    // A record's line is the one it starts on. Once an error is set, every later call returns
    // false.
    record = CsvRecord{m_line, {}};
    if (!m_error.isEmpty())
        return false;
    QString field;
    bool quoted = false;   // inside quotes
    bool anyChar = false;  // the record has begun
    QChar c;
    while (readChar(c)) {
        anyChar = true;
        if (quoted) {
            if (c == QLatin1Char('"')) {
                QChar after;
                // Inside quotes, a doubled quote stands for one literal quote. Any other character
                // after a quote closes the quoting and is pushed back, so a separator or line end
                // there still takes effect.
                if (readChar(after) && after == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    continue;
                }
                quoted = false;
                if (!after.isNull()) {
                    m_pending = after;
                    m_pendingChar = true;
                }
                continue;
            }
            // Line breaks inside quotes stay in the field but still advance the line count.
            if (c == QLatin1Char('\n'))
                ++m_line;
            field += c;
            continue;
        }
        // A quote starts quoting only at the beginning of a field; anywhere else it is an ordinary
        // character.
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
        } else if (c == m_separator) {
            record.fields << field;
            field.clear();
        } else if (c == QLatin1Char('\r')) {
            // CR LF or a lone CR ends the record.
            QChar after;
            if (readChar(after) && after != QLatin1Char('\n')) {
                m_pending = after;
                m_pendingChar = true;
            }
            ++m_line;
            record.fields << field;
            return true;
        } else if (c == QLatin1Char('\n')) {
            ++m_line;
            record.fields << field;
            return true;
        } else {
            field += c;
        }
    }
    if (quoted) {
        m_error = QStringLiteral("Line %1: a quoted field is not closed before the end of the file.").arg(record.line);
        return false;
    }
    // Reaching the end with nothing read means there are no more records; otherwise a last line
    // without a line end still forms a record.
    if (!anyChar)
        return false;
    record.fields << field;
    return true;
}

QChar guessSeparator(const QString& firstLine, QChar fallback)
{
    const QChar candidates[] = {QLatin1Char(';'), QLatin1Char(','), QLatin1Char('\t')};
    int best = 0;
    QChar chosen = fallback;
    for (const QChar sep : candidates) {
        int count = 0;
        bool quoted = false;
        for (const QChar c : firstLine) {
            if (c == QLatin1Char('"'))
                quoted = !quoted;
            else if (c == sep && !quoted)
                ++count;
        }
        // Only a strictly higher count wins, so a tie keeps the earlier candidate and no match
        // keeps the fallback. For example, "a;b,c,d" gives a comma.
        if (count > best) {
            best = count;
            chosen = sep;
        }
    }
    return chosen;
}

}  // namespace exchange
