/*
 * Reads every group's name into a hash keyed by group number once, then serves it to a report
 * through GroupNameOfRow. GroupNameOfRow looks up the name of the group in the current row of a
 * transactions data set. Its owner walks that data set, so first and next do nothing here, and eof
 * and value only read its current row.
 */
#include "accounting/GroupNames.h"

#include "data/DataSet.h"
#include "data/Query.h"

namespace accounting {

QHash<qint64, QString> readGroupNames(data::Session& session)
{
    data::Query groups(session);
    // Of two groups with one number, the first entered is the one a lookup by number finds.
    groups.setSql(QStringLiteral("SELECT \"No\", \"Name\" FROM Groups ORDER BY \"No\", rowid"));
    groups.open();
    QHash<qint64, QString> names;
    for (; !groups.eof(); groups.next()) {
        const qint64 number = groups.field(0).asInt();
        // Rows come ordered by number, then rowid, and only the first name per number is kept. For
        // example, two rows with No 5 named A, then B, leave 5 mapped to A.
        if (!names.contains(number))
            names.insert(number, groups.field(1).asString());
    }
    return names;
}

GroupNameOfRow::GroupNameOfRow(const data::DataSet& notes, QHash<qint64, QString> names)
    : m_notes(notes), m_names(std::move(names))
{ }

bool GroupNameOfRow::eof() const
{
    // The source counts as ended when the transactions run out or the current transaction's group
    // number has no name, so nothing is shown for an unknown group.
    return m_notes.eof() || !m_names.contains(m_notes.fieldByName(QStringLiteral("Group")).asInt());
}

QVariant GroupNameOfRow::value(const QString& field) const
{
    // Only "Name" is served, matched without regard to case; any other field, or an ended data
    // set, gives an empty QVariant.
    if (field.compare(QLatin1String("Name"), Qt::CaseInsensitive) != 0 || m_notes.eof())
        return {};
    const auto found = m_names.constFind(m_notes.fieldByName(QStringLiteral("Group")).asInt());
    return found == m_names.constEnd() ? QVariant() : QVariant(*found);
}

}  // namespace accounting
