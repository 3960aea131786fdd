#pragma once

#include <QString>

#include <memory>

namespace data {
class Table;
}

namespace registers {

// The search boxes of the search dialogs: moves a table to the first row, in its current
// order, whose field begins with a text, ignoring letter case (ASCII, as the tables'
// case-insensitive orders do). The text is compared literally; quotes, "%", "_" and "*"
// are plain characters. When no row matches, the table stays where it is.
//
// Every step is an index seek when the field leads the current order: a case-insensitive
// order is searched directly; in an exact order the text's letter cases are tried as
// prefixes on a second cursor, the capitals first since they sort first, and only the
// cases some row begins with are followed further.
class IncrementalSearch {
public:
    explicit IncrementalSearch(data::Table& table);
    ~IncrementalSearch();
    IncrementalSearch(const IncrementalSearch&) = delete;
    IncrementalSearch& operator=(const IncrementalSearch&) = delete;

    bool find(const QString& field, const QString& text);
    // Lets go of the second cursor, e.g. before the table closes.
    void release();

private:
    bool orderIgnoresCase(const QString& field) const;
    // The smallest spelling of `text` in other letter cases that some row begins with.
    bool firstSpelling(const QString& field, const QString& text, QString& prefix, int position);

    data::Table& m_table;
    std::unique_ptr<data::Table> m_probe;
};

} // namespace registers
