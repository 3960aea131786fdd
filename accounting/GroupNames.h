#pragma once

// The names of the accounting groups by number, read once for a report.

#include "report/DataSource.h"

#include <QHash>
#include <QString>

namespace data {
class DataSet;
class Session;
}  // namespace data

namespace accounting {

// The names of the groups by number, read once for a whole report: a report line looks its
// group's name up here instead of asking the groups table row by row.
QHash<qint64, QString> readGroupNames(data::Session& session);

// The name ("Name") of the group of the current transaction of `notes` (its "Group"), for a
// report text; nothing when no group has that number.
class GroupNameOfRow : public report::DataSource {
public:
    GroupNameOfRow(const data::DataSet& notes, QHash<qint64, QString> names);

    void first() override { }
    void next() override { }
    bool eof() const override;
    QVariant value(const QString& field) const override;

private:
    const data::DataSet& m_notes;
    QHash<qint64, QString> m_names;
};

}  // namespace accounting
