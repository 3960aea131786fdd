// The cursor's editing: the row buffer, posting with its events, deleting.

#include "data/Table.h"

#include "data/FieldValues.h"
#include "data/Sqlite.h"

#include <sqlite3.h>

namespace data {

// ---------------------------------------------------------------- editing

Value Table::value(int index) const
{
    // Indexes past the stored fields name calculated fields, which are computed from this table
    // rather than read from the buffer or the current row.
    if (index >= storedFieldCount())
        return calculatedValue(index, *this);
    if (index < 0)
        return Value();
    // While editing or inserting, reads come from the buffer, so typed but unposted values are
    // seen; in browse they come from the current row, and with no current row the result is an
    // empty Value.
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
        throw EngineError(
            FieldNotFound,
            QStringLiteral("Field number %1 of table \"%2\" cannot be written").arg(index).arg(m_tableName));
    if (!isEditing())
        throw EngineError(NotEditing, QStringLiteral("Table \"%1\" is not in edit or insert state").arg(m_tableName));
    // The buffer holds the field's stored form, which is what doInsert and doUpdate bind; if the
    // conversion throws, the field is neither marked nor announced.
    m_buffer[index] = convert::fromStored(fieldDefs()[index], value, m_tableName);
    // This flag chooses the columns doUpdate writes and whether checkBrowseMode posts or cancels.
    m_modified[index] = true;
    notify(DataSetEvent::RecordChanged);
}

// False for an empty flag list, as in browse state.
bool Table::isModified() const
{
    for (bool m : m_modified)
        if (m)
            return true;
    return false;
}

// Leaves browse state untouched, cancels an edit in which nothing was changed, and posts a changed
// one. It throws Abort when the post is refused, so callers such as append and insert stay on the
// row being edited.
void Table::checkBrowseMode()
{
    if (!isEditing())
        return;
    updateRecord();  // a value typed but refused keeps the row (throws Abort)
    // Tested after updateRecord, so any field it sets counts as a change.
    if (!isModified()) {
        cancel();
        return;
    }
    if (!post())
        throw Abort();
}

// Empty when there is no master, the master is closed, or it lacks m_masterField.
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
    // Each field starts from its default in stored form, or null when it has none.
    for (int i = 0; i < n; ++i)
        m_buffer[i] = fieldDefs()[i].defaultValue.isNull()
            ? Value()
            : convert::fromStored(fieldDefs()[i], fieldDefs()[i].defaultValue, m_tableName);
    // In a detail table the link field takes the cached m_masterValue, so the new row belongs to
    // the master's row.
    if (m_master) {
        const int f = m_def.fieldIndex(m_detailField);
        if (f >= 0)
            m_buffer[f] = convert::fromStored(fieldDefs()[f], m_masterValue, m_tableName);
    }
    m_modified.assign(n, false);
    m_state = State::Insert;
    // Kept so that cancel can put bof and eof back if the new row is dropped.
    m_bofBeforeInsert = m_bof;
    m_eofBeforeInsert = m_eof;
    // Appending places the cursor past the last row; insert leaves bof and eof as they were.
    if (appending) {
        m_bof = false;
        m_eof = true;
    }
    if (onNewRecord)
        onNewRecord(*this);
    // Cleared again after onNewRecord, so values the hook sets count as defaults: an untouched new
    // row stays unmodified and checkBrowseMode cancels it rather than posting it.
    m_modified.assign(n, false);
    notify(DataSetEvent::StateChanged);
    if (afterScroll)
        afterScroll(*this);
}

// Returns false only when the pending edit could not be left; other errors propagate.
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
    // With no current row, editing starts a new row the way insert does, but without
    // checkBrowseMode.
    if (!m_current) {
        startNewRow(false);
        return;
    }
    // The row is read again by rowid, so the buffer starts from what is stored now rather than
    // from the cached row.
    std::optional<Row> fresh = fetchRowId(m_current->rowid, false);
    if (!fresh)
        throw EngineError(RecordDeleted,
                          QStringLiteral("The current row of table \"%1\" has been deleted").arg(m_tableName));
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
    // Example: fields (id AutoInc null, name "A") give params ["A"] and the statement without the
    // auto-increment column.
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
    // Only modified columns enter the SET, in field order; the rowid is bound last to match the
    // trailing "rowid = ?".
    for (int i = 0; i < storedFieldCount(); ++i) {
        if (!m_modified[i])
            continue;
        sets << m_sql.quoted[size_t(i)] + QStringLiteral(" = ?");
        params.push_back(m_buffer[i]);
    }
    // With nothing modified no statement runs and no deletion check is made.
    if (sets.isEmpty())
        return;
    params.push_back(Value(m_current->rowid));
    auto st = m_session.statement(
        QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(qualifiedName(), sets.join(QStringLiteral(", "))),
        context());
    st->bindAll(params);
    st->step();
    // sqlite3_changes counts the rows changed by the last statement on the connection, so zero
    // means no row had this rowid any longer.
    if (sqlite3_changes(m_session.db()) == 0)
        throw EngineError(RecordDeleted,
                          QStringLiteral("The current row of table \"%1\" has been deleted").arg(m_tableName));
}

bool Table::post()
{
    requireOpen();
    // Returns true outside editing, so callers can post unconditionally.
    if (!isEditing())
        return true;
    try {
        updateRecord();
    } catch (const Abort&) {
        return false;  // a box holds a value its field refused: the row stays in editing
    }
    // A veto from beforePost keeps the row in editing with its buffer.
    if (beforePost && !beforePost(*this))
        return false;
    std::int64_t rowid = 0;
    const bool wasInsert = m_state == State::Insert;
    try {
        if (wasInsert) {
            doInsert();
            // Read straight after the step, before any other insert on the same connection can
            // change it.
            rowid = sqlite3_last_insert_rowid(m_session.db());
        } else {
            doUpdate();
            rowid = m_current->rowid;
        }
    } catch (const EngineError& e) {
        // Whether aborted or rethrown, the state is still Edit or Insert and the buffer is kept.
        if (onPostError && onPostError(*this, e) == PostErrorAction::Abort)
            return false;
        throw;
    }
    m_state = State::Browse;
    // The prefetched rows and the cached count no longer match the table.
    m_ahead.clear();
    m_count.reset();
    if (m_state == State::Browse && wasInsert && baseCondition().isEmpty()) {
        // A new row in a view of every row: the buffer holds exactly what was stored (the
        // setters convert to the stored forms), so it need not be read back.
        Row posted{rowid, std::move(m_buffer)};
        // An AutoInc field held null in the buffer, so it is given the new rowid.
        for (int i = 0; i < storedFieldCount(); ++i)
            if (fieldDefs()[i].type == FieldType::AutoInc)
                posted.values[size_t(i)] = Value(rowid);
        setCurrent(std::move(posted), false, false);
    } else {
        // Read back, because under a filter, range or master the stored row may no longer be in
        // the view.
        positionAfterChange(rowid);
    }
    m_buffer.clear();
    m_modified.clear();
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

// Prefers the first row after the key; only when none follows does it take the one before it, and
// with neither the cursor has no row.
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
    // Only an insert moved bof and eof, so only an insert restores them.
    if (m_state == State::Insert) {
        m_bof = m_bofBeforeInsert;
        m_eof = m_eofBeforeInsert;
    }
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    // Re-read so that browse shows stored values; if the row is no longer in the view, the cached
    // row is kept.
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
    // Deleting an unposted new row only cancels it, with no beforeDelete and no statement.
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (!m_current)
        throw EngineError(EmptyTable, QStringLiteral("Table \"%1\" has no row to delete").arg(m_tableName));
    if (beforeDelete && !beforeDelete(*this))
        return false;
    // Taken before the delete so repositionNear can find the deleted row's neighbour.
    const std::vector<Value> key = keyOf(*m_current);
    auto st = m_session.statement(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(qualifiedName()), context());
    st->bind(1, Value(m_current->rowid));
    st->step();
    // An edit in progress is discarded along with the row.
    m_state = State::Browse;
    m_buffer.clear();
    m_modified.clear();
    m_count.reset();
    // Saved because repositionNear replaces m_current.
    const std::int64_t deleted = m_current->rowid;
    repositionNear(key);
    notify(DataSetEvent::DataChanged);
    if (afterDelete)
        afterDelete(*this);
    // Scrolled fires only when the cursor landed on another row or on none; afterScroll runs in
    // either case.
    if (!m_current || m_current->rowid != deleted)
        notify(DataSetEvent::Scrolled);
    if (afterScroll)
        afterScroll(*this);
    return true;
}

void Table::emptyTable()
{
    requireOpen();
    // Cancelled first, so no buffer outlives the rows.
    if (isEditing())
        cancel();
    // With no WHERE, this removes every row of the table, not only those in the view.
    sqlite::exec(m_session.db(), QStringLiteral("DELETE FROM %1").arg(qualifiedName()), context());
    m_ahead.clear();
    m_count.reset();
    setCurrent(std::nullopt, true, true);
    notify(DataSetEvent::DataChanged);
    notify(DataSetEvent::Scrolled);
}

}  // namespace data
