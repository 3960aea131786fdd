/*
 * Keeps report rows in memory and walks them with a cursor. setFields builds two name-to-column
 * maps and addRow appends rows. first and next move m_row until it passes the last row. value
 * looks a field up by its exact name first, then case-folded, and text passes the value through
 * the optional formatter.
 */
#include "report/DataSource.h"

namespace report {

ListDataSource::ListDataSource(const QStringList& fields) { setFields(fields); }

void ListDataSource::setFields(const QStringList& fields)
{
    m_fields = fields;
    m_columns.clear();
    m_exact.clear();
    for (int i = 0; i < fields.size(); ++i) {
        // QHash::insert replaces an existing key, so when two names fold to the same lower case,
        // the later column wins in m_columns.
        m_columns.insert(fields[i].toLower(), i);
        m_exact.insert(fields[i], i);
    }
}

void ListDataSource::addRow(const QVariantList& values) { m_rows.append(values); }

void ListDataSource::clear()
{
    m_rows.clear();
    m_row = 0;
}

void ListDataSource::next()
{
    if (m_row < m_rows.size())
        ++m_row;
}

int ListDataSource::column(const QString& field) const
{
    if (const auto exact = m_exact.constFind(field); exact != m_exact.constEnd())
        return exact.value();
    // The fallback for names spelled in another case, e.g. "name" finds the column given as
    // "Name".
    const auto found = m_columns.constFind(field.toLower());
    return found == m_columns.constEnd() ? -1 : found.value();
}

QVariant ListDataSource::value(const QString& field) const
{
    if (eof())
        return {};
    const int c = column(field);
    const QVariantList& row = m_rows[m_row];
    return c >= 0 && c < row.size() ? row[c] : QVariant();
}

QString ListDataSource::text(const QString& field) const
{
    const QVariant v = value(field);
    return m_formatter ? m_formatter(field, v) : v.toString();
}

}  // namespace report
