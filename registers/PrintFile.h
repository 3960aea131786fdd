#pragma once

// The work table "Printfil" that the customer and product list printouts run over.

#include "data/DataSet.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace data {
class Session;
class Table;
}  // namespace data

// "Printfil", the work table in "Memory" that the customer and product list printouts run
// over: the field definitions of the register it copies from, no index, and copies of the
// rows chosen for the last printout in the order they were copied. A list window makes it
// when it opens and deletes it when it closes.
class PrintFile {
public:
    static inline const QString Name = QStringLiteral("Printfil");

    // Creates the work table with the fields of the open `source` table unless it exists
    // with those fields already (one with other fields, of the other register, is made
    // anew), and opens it.
    PrintFile(data::Session& session, const data::Table& source);
    ~PrintFile();
    PrintFile(const PrintFile&) = delete;
    PrintFile& operator=(const PrintFile&) = delete;

    data::Table& table() { return *m_table; }

    // Empties the work table and copies the given fields of the chosen rows in the source's
    // order, all or nothing. Every row of a selection of all rows is copied, read one by one
    // through a cursor of its own, so the source (and a grid over it) stays where it is.
    // The copy shows its progress (platform::Progress); false when the user cancelled it,
    // which leaves the work table empty and the source's choice as it was.
    bool fill(data::Table& source, const data::RowSelection& chosen, const QStringList& fields);

    // Closes and deletes the work table (the destructor does it when nobody did).
    void drop();

private:
    data::Session& m_session;
    std::unique_ptr<data::Table> m_table;
};

// Rows marked in a grid, in the order of the rows they are bookmarks of (rows gone since
// are left out). The cursor stays where it was.
std::vector<data::Bookmark> inCurrentOrder(data::DataSet& rows, const std::vector<data::Bookmark>& marks);
