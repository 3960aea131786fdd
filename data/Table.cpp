// The cursor: opening, the order, moving through the rows, bookmarks. Its conditions and
// searches are in TableConditions.cpp, its editing in TableEditing.cpp.

#include "data/Table.h"

#include "data/Sqlite.h"
#include "data/TableStructure.h"

#include <sqlite3.h>

#include <algorithm>
#include <unordered_map>

namespace data {

namespace {

using sqlite::quote;

// first() and next() read this many rows in one query and serve the rest from m_ahead while the
// change stamp stays the same. Walking 100 rows therefore takes about four queries.
constexpr int ReadAhead = 32;  // rows read at a time when walking forward

}  // namespace

// Nothing is attached here; open() does that. m_context, for example table "Cust", comes before
// SQLite's own message in errors.
Table::Table(Session& session, const QString& tableName, const QString& folder)
    : m_session(session)
    , m_tableName(tableName)
    , m_folder(folder)
    , m_context(QStringLiteral("table \"%1\"").arg(tableName))
{ }

Table::~Table()
{
    // Errors from close are swallowed because a destructor must not throw; unregisterTable runs in
    // any case, also for a table that was never opened.
    try {
        close();
    } catch (...) { }
    m_session.unregisterTable(this);
}

const QString& Table::context() const { return m_context; }

void Table::requireOpen() const
{
    if (m_state == State::Inactive)
        throw EngineError(TableClosed, QStringLiteral("Table \"%1\" is not open").arg(m_tableName));
}

void Table::requireCurrent() const
{
    requireOpen();
    // An open table without rows, or whose range or filter selects none, has no current row.
    if (!m_current)
        throw EngineError(EmptyTable, QStringLiteral("Table \"%1\" has no current row").arg(m_tableName));
}

const QString& Table::qualifiedName() const { return m_sql.table; }

const QString& Table::selectList() const { return m_sql.select; }

// The SQL texts every read and write uses, made once when the table opens.
void Table::prepareSqlTexts()
{
    m_sql = SqlTexts();
    // For example, schema cust and table Cust give "cust"."Cust".
    m_sql.table = quote(m_attachment.schema()) + QLatin1Char('.') + quote(m_attachment.table());
    // The rowid comes first, so column 0 of every row read is the rowid and stored field i is
    // column i+1 (see readRows).
    m_sql.select = QStringLiteral("rowid");
    QStringList columns, marks, columnsWithoutAutoInc, marksWithoutAutoInc;
    for (int i = 0; i < storedFieldCount(); ++i) {
        const QString q = quote(fieldDefs()[i].name);
        m_sql.quoted.push_back(q);
        m_sql.select += QStringLiteral(", ") + q;
        columns << q;
        marks << QStringLiteral("?");
        // A second column list leaves AutoInc fields out; the two INSERT texts differ only in
        // those columns.
        if (fieldDefs()[i].type != FieldType::AutoInc) {
            columnsWithoutAutoInc << q;
            marksWithoutAutoInc << QStringLiteral("?");
        }
    }
    const auto insert = [this](const QStringList& c, const QStringList& m) {
        // An INSERT with an empty column list is not valid SQL, so a table without such columns
        // inserts DEFAULT VALUES.
        return c.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_sql.table)
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(m_sql.table, c.join(QStringLiteral(", ")), m.join(QStringLiteral(", ")));
    };
    m_sql.insertAll = insert(columns, marks);
    m_sql.insertWithoutAutoInc = insert(columnsWithoutAutoInc, marksWithoutAutoInc);
    m_sql.byRowId = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_sql.select, m_sql.table);
    // SQLite's data_version of a schema changes when another connection commits to that file; this
    // connection's own writes leave it unchanged.
    m_sql.dataVersion = QStringLiteral("PRAGMA %1.data_version").arg(quote(m_attachment.schema()));
}

// ---------------------------------------------------------------- opening

void Table::setIndexName(const QString& indexName)
{
    // While the table is closed only the name is kept; open() checks it through buildOrder.
    if (m_state == State::Inactive) {
        m_indexName = indexName;
        return;
    }
    checkBrowseMode();
    const QString previous = m_indexName;
    m_indexName = indexName;
    // When the new index cannot build an order, the previous one is built again, so m_order keeps
    // matching m_indexName.
    try {
        buildOrder();
    } catch (...) {
        m_indexName = previous;
        buildOrder();
        throw;
    }
    // The range, the base condition and the position scale are all compared in the old order's
    // keys, so they are dropped.
    m_range.reset();
    m_base.reset();
    m_positionScale.reset();
    // The same row stays current when it still passes the conditions. Otherwise there is no
    // current row, and first() below moves to the first row of the new order.
    if (m_current) {
        if (auto row = fetchRowId(m_current->rowid, true))
            setCurrent(row, false, false);
        else
            setCurrent(std::nullopt, true, true);
    }
    conditionsChanged();
    if (!m_current)
        first();
}

QStringList Table::indexFields() const
{
    QStringList out;
    for (const OrderColumn& c : m_order)
        if (c.field >= 0)
            out << fieldDefs()[c.field].name;
    return out;
}

void Table::buildOrder()
{
    const IndexDef* index = m_def.index(m_indexName);
    if (!index)
        throw EngineError(IndexNotFound,
                          QStringLiteral("Index \"%1\" not found in table \"%2\"").arg(m_indexName, m_tableName));
    std::vector<OrderColumn> order;
    // An index without fields, or with a single AutoInc field, orders by the rowid alone, so only
    // the trailing rowid column is used.
    const bool rowIdOrder = index->fields.isEmpty()
        || (index->fields.size() == 1 && m_def.field(index->fields.first())
            && m_def.field(index->fields.first())->type == FieldType::AutoInc);
    if (!rowIdOrder) {
        for (const QString& name : index->fields) {
            const int f = m_def.fieldIndex(name);
            if (f < 0)
                throw EngineError(
                    IndexNotFound,
                    QStringLiteral("Index \"%1\" of table \"%2\" names a missing field").arg(m_indexName, m_tableName));
            // With a case-insensitive index every column gets COLLATE NOCASE, but the comparison
            // flag is set only for Text fields.
            order.push_back(
                {quote(m_def.fields[f].name) + (index->caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString()),
                 f, index->caseInsensitive && m_def.fields[f].type == FieldType::Text});
        }
    }
    // The rowid always comes last as a tie-breaker, so every key is unique. Paging by key then
    // never skips or repeats rows with equal index values.
    order.push_back({QStringLiteral("rowid"), -1, false});
    m_order = std::move(order);
    QStringList ascending, descending;
    for (const OrderColumn& c : m_order) {
        ascending << c.expression;
        descending << c.expression + QStringLiteral(" DESC");
    }
    // Example: a case-insensitive index on Name gives ORDER BY "Name" COLLATE NOCASE, rowid, and
    // the descending text adds DESC after each column.
    m_orderAscending = QStringLiteral(" ORDER BY ") + ascending.join(QStringLiteral(", "));
    // The same columns as the order, but without the collation, in the order that keyOf compares
    // them.
    m_keySelect = QStringLiteral("rowid");
    for (const OrderColumn& c : m_order)
        if (c.field >= 0)
            m_keySelect += QStringLiteral(", ") + quote(m_def.fields[c.field].name);
    m_orderDescending = QStringLiteral(" ORDER BY ") + descending.join(QStringLiteral(", "));
}

void Table::open()
{
    if (m_state != State::Inactive)
        return;
    // The file is attached first because the structure is read from the attached schema.
    m_attachment = m_session.attach(m_tableName, m_folder);
    try {
        m_def = structure::read(m_session.db(), m_attachment.schema(), m_attachment.table());
        m_def.encrypted = m_attachment.encrypted();
        setStoredFields(m_def.fields);
        prepareSqlTexts();
        buildOrder();
        m_filter = compileFilter(m_filterText, m_def.fields, m_filterOptions, m_tableName);
        m_masterValue = masterValue();
        m_base.reset();
        m_positionScale.reset();
        // The cached data version is forced to be asked again, because the same name may now be
        // attached to a different file.
        m_dataVersion = -1;  // the file may be another one now
    } catch (...) {
        // The file is detached again and the state stays Inactive, so a failed open leaves the
        // table closed.
        m_attachment.release();
        throw;
    }
    m_state = State::Browse;
    m_session.registerTable(this);
    notify(DataSetEvent::Opened);
    // Observers learn of the open before first() reads the rows and notifies the scroll.
    first();
}

void Table::close()
{
    if (m_state == State::Inactive)
        return;
    // Any row being edited or inserted is discarded along with the buffer, without a post.
    m_state = State::Inactive;
    m_buffer.clear();
    m_modified.clear();
    m_current.reset();
    m_ahead.clear();
    m_count.reset();
    m_bof = m_eof = true;
    m_attachment.release();
    m_session.unregisterTable(this);
    notify(DataSetEvent::Closed);
}

void Table::refresh()
{
    requireOpen();
    checkBrowseMode();
    resync();
}

void Table::resync()
{
    if (m_state == State::Inactive)
        return;
    m_ahead.clear();
    m_count.reset();
    // A row being inserted is not in the file yet, so there is nothing to re-read.
    if (m_current && m_state != State::Insert) {
        if (auto row = fetchRowId(m_current->rowid, true)) {
            m_current = row;
            if (m_state == State::Edit) {
                // Fields changed since edit() keep the user's values; the others take the values
                // just read from the file.
                for (size_t i = 0; i < m_buffer.size(); ++i)
                    if (!m_modified[i])
                        m_buffer[i] = row->values[i];
            }
        } else {
            // When the row was deleted or left the conditions, the edit is dropped and the cursor
            // moves to the row nearest its old key.
            if (m_state == State::Edit) {
                m_state = State::Browse;
                m_buffer.clear();
            }
            repositionNear(keyOf(*m_current));
        }
    }
    notify(DataSetEvent::DataChanged);
}

// ---------------------------------------------------------------- navigation

void Table::setCurrent(std::optional<Row> row, bool bof, bool eof)
{
    m_current = std::move(row);
    m_bof = bof;
    m_eof = eof;
}

void Table::moveTo(std::optional<Row> row, bool bof, bool eof)
{
    // Scrolled is notified only when the current row changes, but afterScroll runs on every call.
    // For example, next() at the end notifies nothing but still calls afterScroll.
    const bool moved = row.has_value() != m_current.has_value() || (row && m_current && row->rowid != m_current->rowid);
    setCurrent(std::move(row), bof, eof);
    if (moved)
        notify(DataSetEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
}

void Table::first()
{
    requireOpen();
    checkBrowseMode();
    std::vector<Row> rows = fetch({}, false, ReadAhead);
    m_ahead.clear();
    if (rows.empty()) {
        moveTo(std::nullopt, true, true);
        return;
    }
    Row firstRow = std::move(rows.front());
    m_ahead.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
    m_aheadStamp = stamp();
    moveTo(std::move(firstRow), true, false);
}

void Table::last()
{
    requireOpen();
    checkBrowseMode();
    // Only one row is read, in descending order; nothing is kept ahead, since m_ahead holds the
    // rows that follow the current one.
    std::vector<Row> rows = fetch({}, true, 1);
    m_ahead.clear();
    if (rows.empty()) {
        moveTo(std::nullopt, true, true);
        return;
    }
    moveTo(std::move(rows.front()), false, true);
}

void Table::next()
{
    requireOpen();
    checkBrowseMode();
    if (!m_current) {
        moveTo(std::nullopt, true, true);
        return;
    }
    std::optional<Row> row;
    // Rows read ahead are used only while the change stamp they were read under still holds;
    // otherwise reading starts again from the current key.
    if (!m_ahead.empty() && m_aheadStamp == stamp()) {
        row = std::move(m_ahead.front());
        m_ahead.pop_front();
    } else {
        std::vector<Row> rows = fetchBeyond(keyOf(*m_current), true, ReadAhead);
        m_ahead.clear();
        if (!rows.empty()) {
            row = std::move(rows.front());
            m_ahead.assign(std::make_move_iterator(rows.begin() + 1), std::make_move_iterator(rows.end()));
            m_aheadStamp = stamp();
        }
    }
    if (row)
        moveTo(std::move(row), false, false);
    else
        moveTo(m_current, false, true);
}

void Table::prior()
{
    requireOpen();
    checkBrowseMode();
    // The rows kept ahead follow the current row, so after a move back they would miss the row
    // just left.
    m_ahead.clear();
    if (!m_current) {
        moveTo(std::nullopt, true, true);
        return;
    }
    std::vector<Row> rows = fetchBeyond(keyOf(*m_current), false, 1);
    if (rows.empty())
        moveTo(m_current, true, false);
    else
        moveTo(std::move(rows.front()), false, false);
}

bool Table::isEmpty()
{
    requireOpen();
    return fetch({}, false, 1).empty();
}

int Table::recordCount()
{
    requireOpen();
    const ChangeStamp now = stamp();
    // The count is reused only while nothing has changed since it was taken.
    if (m_count && m_countStamp == now)
        return *m_count;
    const SqlCondition where = baseCondition();
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualifiedName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    auto st = m_session.statement(sql, context());
    st->bindAll(where.params);
    st->step();
    m_count = int(st->column(0).toInt64());
    m_countStamp = now;
    return *m_count;
}

int Table::recNo()
{
    requireOpen();
    // A row being inserted has no place in the order yet, so its number is 0.
    if (!m_current || m_state == State::Insert)
        return 0;
    SqlCondition where = baseCondition();
    QStringList alternatives;
    std::vector<Value> params;
    // Counts the rows that come before the current key under the same conditions; the row's number
    // is that count plus one.
    for (const SqlCondition& level : keysetLevels(keyOf(*m_current), false)) {
        alternatives << QLatin1Char('(') + level.sql + QLatin1Char(')');
        params.insert(params.end(), level.params.begin(), level.params.end());
    }
    if (alternatives.isEmpty())
        return 1;
    where.add(SqlCondition(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), params));
    auto st = m_session.statement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(qualifiedName(), where.sql),
                                  context());
    st->bindAll(where.params);
    st->step();
    return int(st->column(0).toInt64()) + 1;
}

// ---------------------------------------------------------------- bookmarks

Bookmark Table::bookmark() const
{
    // A row being inserted has no rowid in the file yet, so it gives an empty bookmark.
    return m_current && m_state != State::Insert ? Bookmark::of(m_current->rowid) : Bookmark();
}

bool Table::gotoBookmark(const Bookmark& bookmark)
{
    requireOpen();
    checkBrowseMode();
    if (!bookmark.isValid())
        return false;
    // Conditions apply here, so a bookmark to a row outside the range or filter fails and the
    // cursor does not move.
    std::optional<Row> row = fetchRowId(bookmark.id, true);
    if (!row)
        return false;
    m_ahead.clear();
    moveTo(std::move(row), false, false);
    return true;
}

bool Table::bookmarkValid(const Bookmark& bookmark)
{
    requireOpen();
    return bookmark.isValid() && fetchRowId(bookmark.id, true).has_value();
}

std::vector<Bookmark> Table::bookmarksAfter(const Bookmark& after, int count)
{
    requireOpen();
    std::vector<Row> rows;
    if (!after.isValid()) {
        rows = fetch({}, false, count, Columns::Keys);
    } else if (std::optional<Row> from = fetchRowId(after.id, false)) {
        rows = fetchBeyond(keyOf(*from), true, count, Columns::Keys);
    }
    std::vector<Bookmark> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(Bookmark::of(r.rowid));
    return out;
}

std::vector<Bookmark> Table::bookmarksBefore(const Bookmark& before, int count)
{
    requireOpen();
    std::vector<Row> rows;
    if (!before.isValid()) {
        rows = fetch({}, true, count, Columns::Keys);
    } else if (std::optional<Row> from = fetchRowId(before.id, false)) {
        rows = fetchBeyond(keyOf(*from), false, count, Columns::Keys);
    }
    std::vector<Bookmark> out;
    out.reserve(rows.size());
    for (auto r = rows.rbegin(); r != rows.rend(); ++r)  // read nearest first
        out.push_back(Bookmark::of(r->rowid));
    return out;
}

std::vector<DataSet::StoredRow> Table::readRows(const std::vector<Bookmark>& bookmarks)
{
    requireOpen();
    std::vector<StoredRow> out;
    if (bookmarks.empty())
        return out;
    // In pieces: a statement takes at most some thousands of parameters, and every row of
    // a large table can be chosen.
    constexpr size_t Piece = 500;
    // IN gives rows in no set order, so rows are gathered by rowid and put back in the bookmarks'
    // order. Bookmarks whose rows are gone are left out, and a repeated bookmark gets its row
    // again.
    std::unordered_map<std::int64_t, std::vector<Value>> byId;
    for (size_t from = 0; from < bookmarks.size(); from += Piece) {
        const size_t to = std::min(bookmarks.size(), from + Piece);
        QStringList marks;
        std::vector<Value> params;
        for (size_t i = from; i < to; ++i) {
            marks << QStringLiteral("?");
            params.push_back(Value(bookmarks[i].id));
        }
        auto st = m_session.statement(QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)")
                                          .arg(selectList(), qualifiedName(), marks.join(QLatin1Char(','))),
                                      context());
        st->bindAll(params);
        while (st->step()) {
            std::vector<Value> values;
            for (int i = 0; i < storedFieldCount(); ++i)
                values.push_back(st->column(i + 1));
            byId.emplace(st->column(0).toInt64(), std::move(values));
        }
    }
    for (const Bookmark& b : bookmarks)
        if (auto it = byId.find(b.id); it != byId.end())
            out.push_back(StoredRow{b, it->second});
    return out;
}

}  // namespace data
