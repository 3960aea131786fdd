#pragma once

// The search boxes of the search dialogs: a seek in the current order at each keystroke.

#include <QString>

#include <memory>

namespace data {
class Table;
}

namespace registers {

// The search boxes of the search dialogs: moves a table to the first row, in its current
// order, whose field begins with a text, ignoring the case of every letter ("ö" finds
// "Östberg", "å" finds "ÅB1"). The text is compared literally; quotes, "%", "_" and "*"
// are plain characters. When no row matches, the table stays where it is.
//
// Every step is an index seek when the field leads the current order. The index folds
// A-Z (a case-insensitive order) or nothing (an exact order); the letters it does not fold
// are tried in each of their cases as prefixes on a second cursor, in the order's own
// sequence, and only the spellings some row begins with are followed further. The
// spelling found is kept, so the next keystroke that extends the text starts from it: one
// seek, or a few when that spelling goes no further.
class IncrementalSearch {
public:
    explicit IncrementalSearch(data::Table& table);
    ~IncrementalSearch();
    IncrementalSearch(const IncrementalSearch&) = delete;
    IncrementalSearch& operator=(const IncrementalSearch&) = delete;

    bool find(const QString& field, const QString& text);
    // Makes the first keystroke in `field` as quick as the rest: one seek in the current
    // order on the second cursor, so the statement is prepared and the pages on the way are
    // read, and the rows about it read as a grid reads them. The table does not move. A
    // search dialog calls it once it has been painted.
    void prepare(const QString& field);
    // Lets go of the second cursor, e.g. before the table closes.
    void release();
    // How many seeks the last find() made, for the tests of its speed.
    int seeks() const { return m_seeks; }

private:
    bool orderIgnoresCase(const QString& field) const;
    // The smallest spelling of text[position..] after `prefix` that some row begins with,
    // not below `floor` (an earlier answer, whose prefixes rows are known to begin with).
    bool firstSpelling(const QString& field, const QString& text, QString& prefix, int position, const QString& floor,
                       bool ignoresAsciiCase);
    bool seekOnProbe(const QString& field, const QString& prefix, bool ignoresAsciiCase);
    void openProbe();  // the second cursor, in the table's current order

    data::Table& m_table;
    std::unique_ptr<data::Table> m_probe;
    int m_seeks = 0;
    // The last answer: in this field and order, this text is first spelt like that.
    QString m_lastField, m_lastOrder, m_lastText, m_lastSpelling;
    QString m_failedText;  // nothing begins with it
};

}  // namespace registers
