/*
 * Builds and fills the work table that register list printouts read. The constructor reuses a
 * memory table of the same name when its fields match the source's non-calculated fields, and
 * otherwise recreates it. fill() empties it and copies rows inside one session transaction, either
 * the marked rows sorted by inCurrentOrder or every row not marked, read through a separate
 * cursor. drop() and the destructor share one teardown, and m_table is null once it has run.
 */
#include "registers/PrintFile.h"

#include "data/EngineError.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Progress.h"

#include <algorithm>
#include <unordered_set>

namespace {

const QString Collecting = QStringLiteral("Collecting the rows for the list...");

// True only for lists of the same length whose fields match pairwise in order, with names compared
// ignoring case and types exactly; the four-iterator std::equal makes a length mismatch unequal.
bool sameFields(const QList<data::FieldDef>& a, const QList<data::FieldDef>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const data::FieldDef& x, const data::FieldDef& y) {
        return x.name.compare(y.name, Qt::CaseInsensitive) == 0 && x.type == y.type;
    });
}

}  // namespace

PrintFile::PrintFile(data::Session& session, const data::Table& source) : m_session(session)
{
    data::TableDef def;
    def.name = Name;
    for (const data::FieldDef& f : source.structure().fields)
        if (!f.calculated)
            def.fields << f;
    def.indexes = {data::IndexDef::insertionOrder()};
    // A table left by the other register has different fields, so it is dropped and then recreated
    // with this source's definition.
    if (session.memoryTableExists(Name)
        && !sameFields(session.tableStructure(Name, data::MemoryFolder).fields, def.fields))
        session.dropMemoryTable(Name);
    if (!session.memoryTableExists(Name))
        session.createMemoryTable(def);
    m_table = std::make_unique<data::Table>(session, Name, data::MemoryFolder);
    m_table->open();
}

PrintFile::~PrintFile()
{
    // A window released without closing (an error ended its modal run) leaves no work table.
    if (!m_table)
        return;
    // A destructor must not throw, so an engine error while dropping is swallowed here.
    try {
        drop();
    } catch (const data::EngineError&) { }
}

namespace {

void copyRow(const data::Table& from, data::Table& to, const QStringList& fields)
{
    to.append();
    for (const QString& field : fields) {
        const data::Value value = from.fieldByName(field).value();
        // Null source values are cleared rather than set, so the copy keeps them null.
        if (value.isNull())
            to.fieldByName(field).clear();
        else
            to.fieldByName(field).setValue(value);
    }
    to.post();
}

// A cancelled copy leaves the work table empty. It is committed so, not rolled back: a
// rollback re-reads every table of the session, and the register's grid would lose the
// user's choice.
bool cancelled(data::Table& target, data::Session::Transaction& transaction)
{
    target.emptyTable();
    transaction.commit();
    return false;
}

}  // namespace

bool PrintFile::fill(data::Table& source, const data::RowSelection& chosen, const QStringList& fields)
{
    data::Table& target = *m_table;
    // A large register takes a while: the copy shows its progress and can be cancelled.
    if (!chosen.allRows) {
        // Bookmarks whose rows are gone are left out here, so rows may be shorter than the marked
        // list.
        const std::vector<data::Bookmark> rows = inCurrentOrder(source, chosen.marked);
        platform::Progress progress(Collecting, qint64(rows.size()));
        data::Session::Transaction transaction(m_session);
        target.emptyTable();
        qint64 done = 0;
        for (const data::Bookmark& row : rows) {
            // A row that cannot be reached is skipped, but it still counts as a progress step.
            if (source.gotoBookmark(row))
                copyRow(source, target, fields);
            if (!progress.step(++done))
                return cancelled(target, transaction);
        }
        transaction.commit();
        // Leaves the work table on its first row for the preview that reads it.
        target.first();
        return true;
    }
    // A table opens only outside a transaction.
    data::Table all(source.session(), source.tableName());
    // Uses the source's index, so rows are copied in the order the grid shows.
    all.setIndexName(source.indexName());
    all.open();
    std::unordered_set<std::int64_t> leftOut;
    // In an all-rows selection, the marked bookmarks are the rows left out of the copy.
    for (const data::Bookmark& b : chosen.marked)
        leftOut.insert(b.id);
    platform::Progress progress(Collecting, all.recordCount());
    data::Session::Transaction transaction(m_session);
    target.emptyTable();
    qint64 done = 0;
    for (all.first(); !all.eof(); all.next()) {
        if (!leftOut.contains(all.bookmark().id))
            copyRow(all, target, fields);
        if (!progress.step(++done))
            return cancelled(target, transaction);
    }
    transaction.commit();
    target.first();
    return true;
}

void PrintFile::drop()
{
    if (m_table)
        m_table->close();
    // Resetting m_table makes the destructor return early, so the table is not dropped a second
    // time.
    m_table.reset();
    m_session.dropMemoryTable(Name);
}

std::vector<data::Bookmark> inCurrentOrder(data::DataSet& rows, const std::vector<data::Bookmark>& marks)
{
    const data::Bookmark shown = rows.bookmark();
    std::vector<std::pair<int, data::Bookmark>> placed;
    for (const data::Bookmark& mark : marks)
        if (rows.gotoBookmark(mark))
            placed.push_back({rows.recNo(), mark});
    // Moving to each mark moves the cursor, so the row shown before is restored.
    if (shown.isValid())
        rows.gotoBookmark(shown);
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<data::Bookmark> ordered;
    for (const auto& p : placed)
        ordered.push_back(p.second);
    return ordered;
}
