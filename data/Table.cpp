#include "data/Table.h"

#include "data/FieldValues.h"
#include "data/Sqlite.h"
#include "data/TableStructure.h"

#include <sqlite3.h>

namespace data {

namespace {

using sqlite::quote;

constexpr int ReadAhead = 32;

void addCondition(SqlCondition& into, const SqlCondition& part)
{
    if (part.isEmpty())
        return;
    into.sql = into.sql.isEmpty() ? part.sql : into.sql + QStringLiteral(" AND ") + part.sql;
    into.params.insert(into.params.end(), part.params.begin(), part.params.end());
}

SqlCondition condition(const QString& sql, std::vector<Value> params = {})
{
    return SqlCondition{sql, std::move(params)};
}

// Any text that begins with `prefix` compares below this bound (U+10FFFF is the highest
// code point and a non-character that no name contains).
QString prefixUpperBound(const QString& prefix)
{
    return prefix + QString::fromUcs4(U"\U0010FFFF", 1);
}

} // namespace

Table::Table(Session& session, const QString& tableName, const QString& folder)
    : m_session(session), m_tableName(tableName), m_folder(folder),
      m_context(QStringLiteral("table \"%1\"").arg(tableName))
{
}

Table::~Table()
{
    try {
        close();
    } catch (...) {
    }
    m_session.unregisterTable(this);
}

const QString& Table::context() const
{
    return m_context;
}

void Table::requireOpen() const
{
    if (m_state == State::Inactive)
        throw EngineError(TableClosed, QStringLiteral("Table \"%1\" is not open").arg(m_tableName));
}

void Table::requireCurrent() const
{
    requireOpen();
    if (!m_current)
        throw EngineError(EmptyTable, QStringLiteral("Table \"%1\" has no current row").arg(m_tableName));
}

const QString& Table::qualifiedName() const
{
    return m_sql.table;
}

const QString& Table::selectList() const
{
    return m_sql.select;
}

// The SQL texts every read and write uses, made once when the table opens.
void Table::prepareSqlTexts()
{
    m_sql = SqlTexts();
    m_sql.table = quote(m_attachment.schema()) + QLatin1Char('.') + quote(m_attachment.table());
    m_sql.select = QStringLiteral("rowid");
    QStringList columns, marks, columnsWithoutAutoInc, marksWithoutAutoInc;
    for (int i = 0; i < storedFieldCount(); ++i) {
        const QString q = quote(fieldDefs()[i].name);
        m_sql.quoted.push_back(q);
        m_sql.select += QStringLiteral(", ") + q;
        columns << q;
        marks << QStringLiteral("?");
        if (fieldDefs()[i].type != FieldType::AutoInc) {
            columnsWithoutAutoInc << q;
            marksWithoutAutoInc << QStringLiteral("?");
        }
    }
    const auto insert = [this](const QStringList& c, const QStringList& m) {
        return c.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_sql.table)
                           : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                 .arg(m_sql.table, c.join(QStringLiteral(", ")), m.join(QStringLiteral(", ")));
    };
    m_sql.insertAll = insert(columns, marks);
    m_sql.insertWithoutAutoInc = insert(columnsWithoutAutoInc, marksWithoutAutoInc);
    m_sql.byRowId = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_sql.select, m_sql.table);
    m_sql.dataVersion = QStringLiteral("PRAGMA %1.data_version").arg(quote(m_attachment.schema()));
}

// ---------------------------------------------------------------- opening

void Table::setIndexName(const QString& indexName)
{
    if (m_state == State::Inactive) {
        m_indexName = indexName;
        return;
    }
    checkBrowseMode();
    const QString previous = m_indexName;
    m_indexName = indexName;
    try {
        buildOrder();
    } catch (...) {
        m_indexName = previous;
        buildOrder();
        throw;
    }
    m_range.reset();
    m_base.reset();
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
    const bool rowIdOrder = index->fields.isEmpty()
        || (index->fields.size() == 1 && m_def.field(index->fields.first())
            && m_def.field(index->fields.first())->type == FieldType::AutoInc);
    if (!rowIdOrder) {
        for (const QString& name : index->fields) {
            const int f = m_def.fieldIndex(name);
            if (f < 0)
                throw EngineError(IndexNotFound, QStringLiteral("Index \"%1\" of table \"%2\" names a missing field")
                                                     .arg(m_indexName, m_tableName));
            order.push_back({quote(m_def.fields[f].name) + (index->caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString()), f});
        }
    }
    order.push_back({QStringLiteral("rowid"), -1});
    m_order = std::move(order);
    QStringList ascending, descending;
    for (const OrderColumn& c : m_order) {
        ascending << c.expression;
        descending << c.expression + QStringLiteral(" DESC");
    }
    m_orderAscending = QStringLiteral(" ORDER BY ") + ascending.join(QStringLiteral(", "));
    m_orderDescending = QStringLiteral(" ORDER BY ") + descending.join(QStringLiteral(", "));
}

void Table::open()
{
    if (m_state != State::Inactive)
        return;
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
    } catch (...) {
        m_attachment.release();
        throw;
    }
    m_state = State::Browse;
    m_session.registerTable(this);
    notify(DataSetEvent::Opened);
    first();
}

void Table::close()
{
    if (m_state == State::Inactive)
        return;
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
    if (m_current && m_state != State::Insert) {
        if (auto row = fetchRowId(m_current->rowid, true)) {
            m_current = row;
            if (m_state == State::Edit) {
                for (size_t i = 0; i < m_buffer.size(); ++i)
                    if (!m_modified[i])
                        m_buffer[i] = row->values[i];
            }
        } else {
            if (m_state == State::Edit) {
                m_state = State::Browse;
                m_buffer.clear();
            }
            repositionNear(keyOf(*m_current));
        }
    }
    notify(DataSetEvent::DataChanged);
}

// ---------------------------------------------------------------- reading

const SqlCondition& Table::baseCondition() const
{
    if (!m_base)
        m_base = computeBaseCondition();
    return *m_base;
}

SqlCondition Table::computeBaseCondition() const
{
    SqlCondition where;
    if (m_range) {
        const auto& [from, to] = *m_range;
        // Plain bounds on the first index field let the index seek; the lexicographic
        // conditions below decide the rest.
        if (!from.empty() && !from[0].isNull()) {
            addCondition(where, condition(QStringLiteral("%1 >= ?").arg(m_order[0].expression), {from[0]}));
            if (!to.empty() && !to[0].isNull())
                addCondition(where, condition(QStringLiteral("%1 <= ?").arg(m_order[0].expression), {to[0]}));
        }
        if (from.size() > 1 || (!from.empty() && from[0].isNull()))
            addCondition(where, rangeBound(from, true));
        if (to.size() > 1 || (!to.empty() && (to[0].isNull() || from.empty() || from[0].isNull())))
            addCondition(where, rangeBound(to, false));
    }
    addCondition(where, m_filter);
    if (m_master) {
        if (m_masterValue.isNull())
            addCondition(where, condition(QStringLiteral("0")));
        else
            addCondition(where, condition(quote(m_def.fields[m_def.fieldIndex(m_detailField)].name) + QStringLiteral(" = ?"),
                                    {m_masterValue}));
    }
    return where;
}

SqlCondition Table::rangeBound(const std::vector<Value>& bound, bool lower) const
{
    // key >= bound (lower) or key <= bound (upper) over the first bound.size() fields, where
    // an empty value orders before every other.
    QStringList alternatives;
    std::vector<Value> params;
    for (size_t level = 0; level < bound.size(); ++level) {
        QStringList parts;
        std::vector<Value> levelParams;
        for (size_t i = 0; i < level; ++i) {
            if (bound[i].isNull()) {
                parts << QStringLiteral("%1 IS NULL").arg(m_order[i].expression);
            } else {
                parts << QStringLiteral("%1 = ?").arg(m_order[i].expression);
                levelParams.push_back(bound[i]);
            }
        }
        const Value& v = bound[level];
        const QString& col = m_order[level].expression;
        const bool lastLevel = level + 1 == bound.size();
        if (lower) {
            if (v.isNull()) {
                parts << (lastLevel ? QStringLiteral("1") : QStringLiteral("%1 IS NOT NULL").arg(col));
            } else {
                parts << QStringLiteral("%1 %2 ?").arg(col, lastLevel ? QStringLiteral(">=") : QStringLiteral(">"));
                levelParams.push_back(v);
            }
        } else {
            if (v.isNull()) {
                if (!lastLevel)
                    continue;  // nothing lies below an empty value
                parts << QStringLiteral("%1 IS NULL").arg(col);
            } else {
                parts << QStringLiteral("(%1 %2 ? OR %1 IS NULL)").arg(col, lastLevel ? QStringLiteral("<=") : QStringLiteral("<"));
                levelParams.push_back(v);
            }
        }
        alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params.insert(params.end(), levelParams.begin(), levelParams.end());
    }
    if (alternatives.isEmpty())
        return condition(QStringLiteral("0"));
    return condition(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), params);
}

std::vector<Value> Table::keyOf(const Row& row) const
{
    std::vector<Value> key;
    key.reserve(m_order.size());
    for (const OrderColumn& c : m_order)
        key.push_back(c.field >= 0 ? row.values[c.field] : Value(row.rowid));
    return key;
}

std::vector<SqlCondition> Table::keysetLevels(const std::vector<Value>& key, bool after) const
{
    std::vector<SqlCondition> levels;
    for (int level = int(m_order.size()) - 1; level >= 0; --level) {
        SqlCondition prefix;
        for (int i = 0; i < level; ++i) {
            if (key[i].isNull())
                addCondition(prefix, condition(QStringLiteral("%1 IS NULL").arg(m_order[i].expression)));
            else
                addCondition(prefix, condition(QStringLiteral("%1 = ?").arg(m_order[i].expression), {key[i]}));
        }
        const QString& col = m_order[level].expression;
        const Value& v = key[level];
        if (after) {
            SqlCondition c = prefix;
            if (v.isNull())
                addCondition(c, condition(QStringLiteral("%1 IS NOT NULL").arg(col)));
            else
                addCondition(c, condition(QStringLiteral("%1 > ?").arg(col), {v}));
            levels.push_back(c);
        } else if (!v.isNull()) {
            // Empty values come first in every order: below a value lie the smaller values,
            // then the empty ones. Two conditions, so each can seek in the index.
            SqlCondition smaller = prefix;
            addCondition(smaller, condition(QStringLiteral("%1 < ?").arg(col), {v}));
            levels.push_back(smaller);
            if (m_order[level].field >= 0) {
                SqlCondition empty = prefix;
                addCondition(empty, condition(QStringLiteral("%1 IS NULL").arg(col)));
                levels.push_back(empty);
            }
        }
    }
    return levels;
}

std::vector<Table::Row> Table::fetch(const SqlCondition& extra, bool descending, int limit) const
{
    SqlCondition where = baseCondition();
    addCondition(where, extra);
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), qualifiedName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    sql += (descending ? m_orderDescending : m_orderAscending) + QStringLiteral(" LIMIT %1").arg(limit);

    auto st = m_session.statement(sql, context());
    st->bindAll(where.params);
    std::vector<Row> rows;
    const int n = storedFieldCount();
    while (st->step()) {
        Row r;
        r.rowid = st->column(0).toInt64();
        r.values.reserve(n);
        for (int i = 0; i < n; ++i)
            r.values.push_back(st->column(i + 1));
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<Table::Row> Table::fetchBeyond(const std::vector<Value>& key, bool after, int limit) const
{
    std::vector<Row> rows;
    for (const SqlCondition& level : keysetLevels(key, after)) {
        if (int(rows.size()) >= limit)
            break;
        for (Row& r : fetch(level, !after, limit - int(rows.size())))
            rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<Table::Row> Table::fetchRowId(std::int64_t rowid, bool applyConditions) const
{
    const SqlCondition& base = baseCondition();
    const bool plain = !applyConditions || base.isEmpty();
    auto st = plain ? m_session.statement(m_sql.byRowId, context())
                    : m_session.statement(m_sql.byRowId + QStringLiteral(" AND ") + base.sql, context());
    st->bind(1, Value(rowid));
    if (!plain)
        for (size_t i = 0; i < base.params.size(); ++i)
            st->bind(int(i) + 2, base.params[i]);
    if (!st->step())
        return std::nullopt;
    Row r;
    r.rowid = st->column(0).toInt64();
    for (int i = 0; i < storedFieldCount(); ++i)
        r.values.push_back(st->column(i + 1));
    return r;
}

Table::ChangeStamp Table::stamp() const
{
    ChangeStamp s;
    s.changes = sqlite3_total_changes(m_session.db());
    auto st = m_session.statement(m_sql.dataVersion, context());
    if (st->step())
        s.dataVersion = st->column(0).toInt64();
    return s;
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
    if (!m_current || m_state == State::Insert)
        return 0;
    SqlCondition where = baseCondition();
    QStringList alternatives;
    std::vector<Value> params;
    for (const SqlCondition& level : keysetLevels(keyOf(*m_current), false)) {
        alternatives << QLatin1Char('(') + level.sql + QLatin1Char(')');
        params.insert(params.end(), level.params.begin(), level.params.end());
    }
    if (alternatives.isEmpty())
        return 1;
    addCondition(where, condition(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), params));
    auto st = m_session.statement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(qualifiedName(), where.sql), context());
    st->bindAll(where.params);
    st->step();
    return int(st->column(0).toInt64()) + 1;
}

// ---------------------------------------------------------------- editing

Value Table::value(int index) const
{
    if (index >= storedFieldCount())
        return calculatedValue(index, *this);
    if (index < 0)
        return Value();
    if (m_state == State::Edit || m_state == State::Insert)
        return m_buffer[index];
    if (m_current)
        return m_current->values[index];
    return Value();
}

void Table::setFieldValue(int index, const Value& value)
{
    requireOpen();
    if (index < 0 || index >= storedFieldCount())
        throw EngineError(FieldNotFound, QStringLiteral("Field number %1 of table \"%2\" cannot be written").arg(index).arg(m_tableName));
    if (!isEditing())
        throw EngineError(NotEditing, QStringLiteral("Table \"%1\" is not in edit or insert state").arg(m_tableName));
    m_buffer[index] = value;
    m_modified[index] = true;
    notify(DataSetEvent::RecordChanged);
}

bool Table::isModified() const
{
    for (bool m : m_modified)
        if (m)
            return true;
    return false;
}

void Table::checkBrowseMode()
{
    if (!isEditing())
        return;
    if (!isModified()) {
        cancel();
        return;
    }
    if (!post())
        throw Abort();
}

Value Table::masterValue() const
{
    if (!m_master || !m_master->isOpen())
        return Value();
    const int f = m_master->fieldIndex(m_masterField);
    return f < 0 ? Value() : m_master->value(f);
}

void Table::startNewRow(bool appending)
{
    const int n = storedFieldCount();
    m_buffer.assign(n, Value());
    for (int i = 0; i < n; ++i)
        m_buffer[i] = fieldDefs()[i].defaultValue.isNull()
            ? Value()
            : convert::fromStored(fieldDefs()[i], fieldDefs()[i].defaultValue, m_tableName);
    if (m_master) {
        const int f = m_def.fieldIndex(m_detailField);
        if (f >= 0)
            m_buffer[f] = convert::fromStored(fieldDefs()[f], m_masterValue, m_tableName);
    }
    m_modified.assign(n, false);
    m_state = State::Insert;
    m_bofBeforeInsert = m_bof;
    m_eofBeforeInsert = m_eof;
    if (appending) {
        m_bof = false;
        m_eof = true;
    }
    if (onNewRecord)
        onNewRecord(*this);
    m_modified.assign(n, false);
    notify(DataSetEvent::StateChanged);
    if (afterScroll)
        afterScroll(*this);
}

bool Table::append()
{
    requireOpen();
    try {
        checkBrowseMode();
    } catch (const Abort&) {
        return false;
    }
    startNewRow(true);
    return true;
}

bool Table::insert()
{
    requireOpen();
    try {
        checkBrowseMode();
    } catch (const Abort&) {
        return false;
    }
    startNewRow(false);
    return true;
}

void Table::edit()
{
    requireOpen();
    if (isEditing())
        return;
    if (!m_current) {
        startNewRow(false);
        return;
    }
    std::optional<Row> fresh = fetchRowId(m_current->rowid, false);
    if (!fresh)
        throw EngineError(RecordDeleted, QStringLiteral("The current row of table \"%1\" has been deleted").arg(m_tableName));
    m_current = fresh;
    m_buffer = fresh->values;
    m_modified.assign(m_buffer.size(), false);
    m_state = State::Edit;
    notify(DataSetEvent::StateChanged);
}

void Table::doInsert()
{
    // An auto-increment field left empty gets the engine's next number.
    bool withAutoInc = true;
    std::vector<Value> params;
    params.reserve(m_buffer.size());
    for (int i = 0; i < storedFieldCount(); ++i) {
        if (fieldDefs()[i].type == FieldType::AutoInc && m_buffer[i].isNull()) {
            withAutoInc = false;
            continue;
        }
        params.push_back(m_buffer[i]);
    }
    auto st = m_session.statement(withAutoInc ? m_sql.insertAll : m_sql.insertWithoutAutoInc, context());
    st->bindAll(params);
    st->step();
}

void Table::doUpdate()
{
    QStringList sets;
    std::vector<Value> params;
    for (int i = 0; i < storedFieldCount(); ++i) {
        if (!m_modified[i])
            continue;
        sets << m_sql.quoted[size_t(i)] + QStringLiteral(" = ?");
        params.push_back(m_buffer[i]);
    }
    if (sets.isEmpty())
        return;
    params.push_back(Value(m_current->rowid));
    auto st = m_session.statement(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualifiedName(), sets.join(QStringLiteral(", "))), context());
    st->bindAll(params);
    st->step();
    if (sqlite3_changes(m_session.db()) == 0)
        throw EngineError(RecordDeleted, QStringLiteral("The current row of table \"%1\" has been deleted").arg(m_tableName));
}

bool Table::post()
{
    requireOpen();
    if (!isEditing())
        return true;
    if (beforePost && !beforePost(*this))
        return false;
    std::int64_t rowid = 0;
    try {
        if (m_state == State::Insert) {
            doInsert();
            rowid = sqlite3_last_insert_rowid(m_session.db());
        } else {
            doUpdate();
            rowid = m_current->rowid;
        }
    } catch (const EngineError& e) {
        if (onPostError && onPostError(*this, e) == PostErrorAction::Abort)
            return false;
        throw;
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    m_ahead.clear();
    m_count.reset();
    positionAfterChange(rowid);
    notify(DataSetEvent::StateChanged);
    notify(DataSetEvent::DataChanged);
    if (afterPost)
        afterPost(*this);
    return true;
}

void Table::positionAfterChange(std::int64_t rowid)
{
    if (auto row = fetchRowId(rowid, true)) {
        setCurrent(row, false, false);
        return;
    }
    // The row left the view (filter, range or master): stand on its neighbour.
    if (auto row = fetchRowId(rowid, false))
        repositionNear(keyOf(*row));
    else
        setCurrent(std::nullopt, true, true);
}

void Table::repositionNear(const std::vector<Value>& key)
{
    m_ahead.clear();
    std::vector<Row> rows = fetchBeyond(key, true, 1);
    if (!rows.empty()) {
        setCurrent(std::move(rows.front()), false, false);
        return;
    }
    rows = fetchBeyond(key, false, 1);
    if (!rows.empty())
        setCurrent(std::move(rows.front()), false, true);
    else
        setCurrent(std::nullopt, true, true);
}

void Table::cancel()
{
    if (!isEditing())
        return;
    if (m_state == State::Insert) {
        m_bof = m_bofBeforeInsert;
        m_eof = m_eofBeforeInsert;
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    if (m_current) {
        if (auto row = fetchRowId(m_current->rowid, true))
            m_current = row;
    }
    notify(DataSetEvent::StateChanged);
    notify(DataSetEvent::RecordChanged);
}

bool Table::remove()
{
    requireOpen();
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (!m_current)
        throw EngineError(EmptyTable, QStringLiteral("Table \"%1\" has no row to delete").arg(m_tableName));
    if (beforeDelete && !beforeDelete(*this))
        return false;
    const std::vector<Value> key = keyOf(*m_current);
    auto st = m_session.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedName()), context());
    st->bind(1, Value(m_current->rowid));
    st->step();
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    m_count.reset();
    const std::int64_t deleted = m_current->rowid;
    repositionNear(key);
    notify(DataSetEvent::DataChanged);
    if (afterDelete)
        afterDelete(*this);
    if (!m_current || m_current->rowid != deleted)
        notify(DataSetEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
    return true;
}

void Table::emptyTable()
{
    requireOpen();
    if (isEditing())
        cancel();
    sqlite::exec(m_session.db(), QStringLiteral("DELETE FROM %1").arg(qualifiedName()), context());
    m_ahead.clear();
    m_count.reset();
    setCurrent(std::nullopt, true, true);
    notify(DataSetEvent::DataChanged);
    notify(DataSetEvent::Scrolled);
}

// ---------------------------------------------------------------- ranges, filters, search

void Table::conditionsChanged()
{
    m_base.reset();
    m_ahead.clear();
    m_count.reset();
    notify(DataSetEvent::DataChanged);
}

void Table::setRange(const std::vector<Value>& from, const std::vector<Value>& to)
{
    if (m_state != State::Inactive) {
        checkBrowseMode();
        const size_t keyFields = m_order.size() - 1;
        if (from.size() > keyFields || to.size() > keyFields)
            throw EngineError(IndexNotFound, QStringLiteral("A range on table \"%1\" has more values than its index has fields")
                                                 .arg(m_tableName));
    }
    std::vector<Value> lo, hi;
    for (size_t i = 0; i < from.size(); ++i)
        lo.push_back(i + 1 < m_order.size() && m_order[i].field >= 0
                         ? convert::fromStored(m_def.fields[m_order[i].field], from[i], m_tableName)
                         : from[i]);
    for (size_t i = 0; i < to.size(); ++i)
        hi.push_back(i + 1 < m_order.size() && m_order[i].field >= 0
                         ? convert::fromStored(m_def.fields[m_order[i].field], to[i], m_tableName)
                         : to[i]);
    m_range = std::make_pair(lo, hi);
    if (m_state != State::Inactive) {
        conditionsChanged();
        first();
    }
}

void Table::cancelRange()
{
    if (!m_range)
        return;
    if (m_state != State::Inactive)
        checkBrowseMode();
    m_range.reset();
    if (m_state != State::Inactive) {
        conditionsChanged();
        first();
    }
}

void Table::setFilter(const QString& expression, FilterOptions options)
{
    if (m_state == State::Inactive) {
        m_filterText = expression;
        m_filterOptions = options;
        return;
    }
    SqlCondition compiled = compileFilter(expression, m_def.fields, options, m_tableName);
    checkBrowseMode();
    m_filterText = expression;
    m_filterOptions = options;
    m_filter = std::move(compiled);
    conditionsChanged();
    first();
}

bool Table::locate(const QStringList& fields, const std::vector<Value>& values, LocateOptions options)
{
    requireOpen();
    if (fields.size() != qsizetype(values.size()))
        throw EngineError(InvalidValue, QStringLiteral("Locate on table \"%1\" needs one value per field").arg(m_tableName));
    checkBrowseMode();
    SqlCondition where;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int f = requireField(fields[i]);
        const FieldDef& def = fieldDefs()[f];
        if (def.calculated)
            throw EngineError(FieldNotFound, QStringLiteral("Locate on table \"%1\" cannot use calculated field \"%2\"")
                                                 .arg(m_tableName, def.name));
        const QString col = quote(def.name);
        const Value v = convert::fromStored(def, values[i], m_tableName);
        if (v.isNull()) {
            // An empty text with partial matching matches every row.
            if (!(def.type == FieldType::Text && options.partial))
                addCondition(where, condition(QStringLiteral("%1 IS NULL").arg(col)));
            continue;
        }
        if (def.type == FieldType::Text) {
            const QString collate = options.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString();
            if (options.partial) {
                // A range rather than LIKE, so an index of the same collation can seek.
                addCondition(where, condition(QStringLiteral("%1%2 >= ? AND %1%2 < ?").arg(col, collate),
                                        {v, Value(prefixUpperBound(v.toString()))}));
            } else {
                addCondition(where, condition(QStringLiteral("%1%2 = ?").arg(col, collate), {v}));
            }
            continue;
        }
        addCondition(where, condition(QStringLiteral("%1 = ?").arg(col), {v}));
    }
    std::vector<Row> rows = fetch(where, false, 1);
    if (rows.empty())
        return false;
    m_ahead.clear();
    moveTo(std::move(rows.front()), false, false);
    return true;
}

bool Table::findKey(const std::vector<Value>& values)
{
    requireOpen();
    checkBrowseMode();
    if (values.empty() || values.size() > m_order.size())
        throw EngineError(InvalidValue, QStringLiteral("Find key on table \"%1\" needs the index's values").arg(m_tableName));
    SqlCondition where;
    for (size_t i = 0; i < values.size(); ++i) {
        const OrderColumn& c = m_order[i];
        const Value v = c.field >= 0 ? convert::fromStored(m_def.fields[c.field], values[i], m_tableName) : values[i];
        if (v.isNull())
            addCondition(where, condition(QStringLiteral("%1 IS NULL").arg(c.expression)));
        else
            addCondition(where, condition(QStringLiteral("%1 = ?").arg(c.expression), {v}));
    }
    std::vector<Row> rows = fetch(where, false, 1);
    if (rows.empty())
        return false;
    m_ahead.clear();
    moveTo(std::move(rows.front()), false, false);
    return true;
}

// ---------------------------------------------------------------- bookmarks

Bookmark Table::bookmark() const
{
    return m_current && m_state != State::Insert ? Bookmark::of(m_current->rowid) : Bookmark();
}

bool Table::gotoBookmark(const Bookmark& bookmark)
{
    requireOpen();
    checkBrowseMode();
    if (!bookmark.isValid())
        return false;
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
        rows = fetch({}, false, count);
    } else if (std::optional<Row> from = fetchRowId(after.id, false)) {
        rows = fetchBeyond(keyOf(*from), true, count);
    }
    std::vector<Bookmark> out;
    out.reserve(rows.size());
    for (const Row& r : rows)
        out.push_back(Bookmark::of(r.rowid));
    return out;
}

std::vector<DataSet::StoredRow> Table::readRows(const std::vector<Bookmark>& bookmarks)
{
    requireOpen();
    std::vector<StoredRow> out;
    if (bookmarks.empty())
        return out;
    QStringList marks;
    std::vector<Value> params;
    for (const Bookmark& b : bookmarks) {
        marks << QStringLiteral("?");
        params.push_back(Value(b.id));
    }
    auto st = m_session.statement(
        QStringLiteral("SELECT %1 FROM %2 WHERE rowid IN (%3)").arg(selectList(), qualifiedName(), marks.join(QLatin1Char(','))),
        context());
    st->bindAll(params);
    std::map<std::int64_t, std::vector<Value>> byId;
    while (st->step()) {
        std::vector<Value> values;
        for (int i = 0; i < storedFieldCount(); ++i)
            values.push_back(st->column(i + 1));
        byId.emplace(st->column(0).toInt64(), std::move(values));
    }
    for (const Bookmark& b : bookmarks)
        if (auto it = byId.find(b.id); it != byId.end())
            out.push_back(StoredRow{b, it->second});
    return out;
}

// ---------------------------------------------------------------- master/detail

void Table::setMaster(DataSet& master, const QString& masterField, const QString& detailField)
{
    if (m_state != State::Inactive) {
        checkBrowseMode();
        requireField(detailField);
    }
    m_master = &master;
    m_masterField = masterField;
    m_detailField = detailField;
    m_masterSubscription = master.subscribe([this](DataSetEvent event) {
        if (event == DataSetEvent::RecordChanged)
            return;
        if (event == DataSetEvent::Destroyed) {
            // The link ends with its master, as clearMaster() would end it.
            m_master = nullptr;
            m_masterValue = Value();
            if (m_state != State::Inactive && !isEditing()) {
                conditionsChanged();
                first();
            }
            return;
        }
        masterMoved();
    });
    if (m_state != State::Inactive) {
        m_masterValue = masterValue();
        conditionsChanged();
        first();
    }
}

void Table::clearMaster()
{
    if (!m_master)
        return;
    m_masterSubscription = DataSet::Subscription();
    m_master = nullptr;
    m_masterValue = Value();
    if (m_state != State::Inactive) {
        checkBrowseMode();
        conditionsChanged();
        first();
    }
}

void Table::masterMoved()
{
    const Value now = masterValue();
    if (m_state == State::Inactive) {
        m_masterValue = now;
        return;
    }
    if (now == m_masterValue)
        return;
    if (isEditing()) {
        try {
            checkBrowseMode();
        } catch (const Abort&) {
            cancel();
        }
    }
    m_masterValue = now;
    conditionsChanged();
    first();
}

} // namespace data
