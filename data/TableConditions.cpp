// The cursor's conditions: range, filter and master link, the keyset reads that walk the
// order from a row, and searching.

#include "data/Table.h"

#include "data/CaseFold.h"
#include "data/FieldValues.h"
#include "data/Sqlite.h"

#include <sqlite3.h>

namespace data {

namespace {

using sqlite::quote;

// Any text that begins with `prefix` compares below this bound (U+10FFFF is the highest
// code point and a non-character that no name contains).
QString prefixUpperBound(const QString& prefix) { return prefix + QString::fromUcs4(U"\U0010FFFF", 1); }

}  // namespace

// ---------------------------------------------------------------- reading

const SqlCondition& Table::baseCondition() const
{
    // Built lazily and cached. conditionsChanged clears the cache whenever range, filter or master
    // link change.
    if (!m_base)
        m_base = computeBaseCondition();
    return *m_base;
}

SqlCondition Table::computeBaseCondition() const
{
    SqlCondition where;
    // A bound is a key prefix of any length up to the order's length. A null value in a bound
    // means the empty value, which orders first.
    if (m_range) {
        const auto& [from, to] = *m_range;
        // Plain bounds on the first index field let the index seek; the lexicographic
        // conditions below decide the rest.
        if (!from.empty() && !from[0].isNull()) {
            where.add(SqlCondition(QStringLiteral("%1 >= ?").arg(m_order[0].expression), {from[0]}));
            // The plain upper bound is added only when a non-null lower bound already excludes
            // nulls. Otherwise the `<=` would drop the empty values that lie inside the range. For
            // example, from={5} and to={9} give `c0 >= 5 AND c0 <= 9`, and rangeBound is not
            // needed.
            if (!to.empty() && !to[0].isNull())
                where.add(SqlCondition(QStringLiteral("%1 <= ?").arg(m_order[0].expression), {to[0]}));
        }
        // Longer bounds, or bounds on an empty first value, need the lexicographic form, because a
        // plain comparison on one field cannot express them.
        if (from.size() > 1 || (!from.empty() && from[0].isNull()))
            where.add(rangeBound(from, true));
        // The upper bound must be handled here whenever the plain `<=` above was not added, or
        // when it covers more than one field.
        if (to.size() > 1 || (!to.empty() && (to[0].isNull() || from.empty() || from[0].isNull())))
            where.add(rangeBound(to, false));
    }
    where.add(m_filter);
    if (m_master) {
        // A master that has no current value links to no rows, so the condition "0" keeps the
        // detail empty.
        if (m_masterValue.isNull())
            where.add(SqlCondition(QStringLiteral("0")));
        else
            where.add(SqlCondition(quote(m_def.fields[m_def.fieldIndex(m_detailField)].name) + QStringLiteral(" = ?"),
                                   {m_masterValue}));
    }
    return where;
}

// Each level i gives one alternative: the fields before i equal the bound, and field i lies beyond
// it. The alternatives are joined with OR. For bound {a, b}, lower gives ((c0 > ?) OR (c0 = ? AND
// c1 >= ?)) with params a, a, b. Upper gives ((c0 < ? OR c0 IS NULL) OR (c0 = ? AND (c1 <= ? OR c1
// IS NULL))).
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
                // At the last level, an empty lower bound admits every value, so "1" is used. At
                // an earlier level, only the non-empty values come strictly after it.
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
                // Going down, empty values are below every value, so they stay inside an upper
                // bound.
                parts << QStringLiteral("(%1 %2 ? OR %1 IS NULL)")
                             .arg(col, lastLevel ? QStringLiteral("<=") : QStringLiteral("<"));
                levelParams.push_back(v);
            }
        }
        alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        params.insert(params.end(), levelParams.begin(), levelParams.end());
    }
    // This is reached only when every level was skipped, which cannot happen for the last level.
    // It is kept as a condition that matches nothing.
    if (alternatives.isEmpty())
        return SqlCondition(QStringLiteral("0"));
    return SqlCondition(QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')'), params);
}

std::vector<Value> Table::keyOf(const Row& row) const
{
    std::vector<Value> key;
    key.reserve(m_order.size());
    for (const OrderColumn& c : m_order)
        key.push_back(c.field >= 0 ? row.values[c.field] : Value(row.rowid));
    return key;
}

// Levels are built from the deepest order column outward, so rows nearest the key come first. For
// order (name, rowid) and key ("B", 7) after the row, this gives [name = "B" AND rowid > 7, name >
// "B"].
std::vector<SqlCondition> Table::keysetLevels(const std::vector<Value>& key, bool after) const
{
    std::vector<SqlCondition> levels;
    for (int level = int(m_order.size()) - 1; level >= 0; --level) {
        SqlCondition prefix;
        for (int i = 0; i < level; ++i) {
            if (key[i].isNull())
                prefix.add(SqlCondition(QStringLiteral("%1 IS NULL").arg(m_order[i].expression)));
            else
                prefix.add(SqlCondition(QStringLiteral("%1 = ?").arg(m_order[i].expression), {key[i]}));
        }
        const QString& col = m_order[level].expression;
        const Value& v = key[level];
        if (after) {
            SqlCondition c = prefix;
            // Nothing empty follows an empty value, so "after empty" means any non-empty value.
            if (v.isNull())
                c.add(SqlCondition(QStringLiteral("%1 IS NOT NULL").arg(col)));
            else
                c.add(SqlCondition(QStringLiteral("%1 > ?").arg(col), {v}));
            // Before the row, an empty value at this level has nothing below it, so that level
            // adds no condition.
            levels.push_back(c);
        } else if (!v.isNull()) {
            // Empty values come first in every order: below a value lie the smaller values,
            // then the empty ones. Two conditions, so each can seek in the index.
            SqlCondition smaller = prefix;
            smaller.add(SqlCondition(QStringLiteral("%1 < ?").arg(col), {v}));
            levels.push_back(smaller);
            // A required field holds no empty values; asking for them anyway would scan the
            // whole table, as the engine seeks no "IS NULL" on a column declared NOT NULL.
            const int field = m_order[level].field;
            if (field >= 0 && !m_def.fields[size_t(field)].required) {
                SqlCondition empty = prefix;
                empty.add(SqlCondition(QStringLiteral("%1 IS NULL").arg(col)));
                levels.push_back(empty);
            }
        }
    }
    return levels;
}

std::vector<Table::Row> Table::fetch(const SqlCondition& extra, bool descending, int limit, Columns columns) const
{
    SqlCondition where = baseCondition();
    where.add(extra);
    // With Keys, the select list is m_keySelect. The loop below reads its columns as the rowid
    // followed by the order's fields, in order.
    const bool keys = columns == Columns::Keys;
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(keys ? m_keySelect : selectList(), qualifiedName());
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where.sql;
    // The limit is spliced into the text rather than bound, so each limit makes a distinct
    // statement for the session.
    sql += (descending ? m_orderDescending : m_orderAscending) + QStringLiteral(" LIMIT %1").arg(limit);

    auto st = m_session.statement(sql, context());
    st->bindAll(where.params);
    std::vector<Row> rows;
    const int n = storedFieldCount();
    while (st->step()) {
        Row r;
        // Column 0 is always the rowid, and the stored fields follow from column 1.
        r.rowid = st->column(0).toInt64();
        if (keys) {
            // Only the order's fields: the index alone answers, without reading the rows.
            r.values.resize(size_t(n));
            int column = 1;
            for (const OrderColumn& c : m_order)
                if (c.field >= 0)
                    r.values[size_t(c.field)] = st->column(column++);
        } else {
            r.values.reserve(size_t(n));
            for (int i = 0; i < n; ++i)
                r.values.push_back(st->column(i + 1));
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

std::vector<Table::Row> Table::fetchBeyond(const std::vector<Value>& key, bool after, int limit, Columns columns) const
{
    std::vector<Row> rows;
    for (const SqlCondition& level : keysetLevels(key, after)) {
        if (int(rows.size()) >= limit)
            break;
        // Reads before the key run in descending order, so the rows come nearest first. Each level
        // asks only for the rows still missing, and the loop stops once the limit is met.
        for (Row& r : fetch(level, !after, limit - int(rows.size()), columns))
            rows.push_back(std::move(r));
    }
    return rows;
}

std::optional<Table::Row> Table::fetchRowId(std::int64_t rowid, bool applyConditions) const
{
    const SqlCondition& base = baseCondition();
    // When conditions are applied, the base condition is appended to the by-rowid query. A row
    // outside range, filter or master link is then not found.
    const bool plain = !applyConditions || base.isEmpty();
    auto st = plain ? m_session.statement(m_sql.byRowId, context())
                    : m_session.statement(m_sql.byRowId + QStringLiteral(" AND ") + base.sql, context());
    // The rowid is bound as the first parameter, so the base parameters are bound from index 2
    // onward.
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

// The stamp combines this connection's total changes, the process-wide commit count and the data
// version. A change by this connection, by another connection in the process, or by another
// process then alters at least one of them.
Table::ChangeStamp Table::stamp() const
{
    ChangeStamp s;
    s.changes = sqlite3_total_changes(m_session.db());
    s.commits = sqlite::commitsInProcess();
    const auto now = std::chrono::steady_clock::now();
    // The data version is queried at most once every VersionCheckMs. In between, the cached value
    // is reused. A negative value means it has never been queried.
    if (m_dataVersion < 0 || now - m_dataVersionAsked >= std::chrono::milliseconds(VersionCheckMs)) {
        auto st = m_session.statement(m_sql.dataVersion, context());
        if (st->step())
            m_dataVersion = st->column(0).toInt64();
        m_dataVersionAsked = now;
    }
    s.dataVersion = m_dataVersion;
    return s;
}

// ---------------------------------------------------------------- ranges, filters, search

void Table::conditionsChanged()
{
    // Every cache that depends on the conditions is dropped together: base condition, position
    // scale, rows read ahead and count. Listeners are told the data changed.
    m_base.reset();
    m_positionScale.reset();
    m_ahead.clear();
    m_count.reset();
    notify(DataSetEvent::DataChanged);
}

void Table::setRange(const std::vector<Value>& from, const std::vector<Value>& to)
{
    if (m_state != State::Inactive) {
        checkBrowseMode();
        // A range may cover at most one field fewer than the order, because the order's last
        // column is not part of a range. An inactive table stores the range without this check.
        const size_t keyFields = m_order.size() - 1;
        if (from.size() > keyFields || to.size() > keyFields)
            throw EngineError(
                IndexNotFound,
                QStringLiteral("A range on table \"%1\" has more values than its index has fields").arg(m_tableName));
    }
    std::vector<Value> lo, hi;
    // Each value is converted to its field's type, except for the last order column and order
    // columns with no field, which are kept as given.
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

// While inactive, only the text and options are stored. The expression is compiled only once the
// table is active.
void Table::setFilter(const QString& expression, FilterOptions options)
{
    if (m_state == State::Inactive) {
        m_filterText = expression;
        m_filterOptions = options;
        return;
    }
    // The expression is compiled before anything changes, so a bad expression throws and leaves
    // the old filter in place.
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
        throw EngineError(InvalidValue,
                          QStringLiteral("Locate on table \"%1\" needs one value per field").arg(m_tableName));
    // checkBrowseMode comes before the field checks, so an edit in progress is dealt with first. A
    // bad field name then throws without moving the cursor.
    checkBrowseMode();
    SqlCondition where;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const int f = requireField(fields[i]);
        const FieldDef& def = fieldDefs()[f];
        if (def.calculated)
            throw EngineError(
                FieldNotFound,
                QStringLiteral("Locate on table \"%1\" cannot use calculated field \"%2\"").arg(m_tableName, def.name));
        const QString col = quote(def.name);
        const Value v = convert::fromStored(def, values[i], m_tableName);
        // An empty search value matches rows whose field is empty. The exception is a partial text
        // search, where the empty prefix matches everything.
        if (v.isNull()) {
            // An empty text with partial matching matches every row.
            if (!(def.type == FieldType::Text && options.partial))
                where.add(SqlCondition(QStringLiteral("%1 IS NULL").arg(col)));
            continue;
        }
        if (def.type == FieldType::Text) {
            const QString text = v.toString();
            // NOCASE folds only ASCII letters. Text with other letters that fold is compared
            // through the casefold SQL function, which can use no index.
            if (options.caseInsensitive && !options.asciiFoldOnly && casefold::hasFoldBeyondAscii(text)) {
                // Letters NOCASE does not fold: compared folded, row by row.
                if (options.partial)
                    where.add(SqlCondition(QStringLiteral("casefold(substr(%1, 1, ?)) = ?").arg(col),
                                           {Value(qint64(text.toUcs4().size())), Value(casefold::folded(text))}));
                else
                    where.add(
                        SqlCondition(QStringLiteral("casefold(%1) = ?").arg(col), {Value(casefold::folded(text))}));
                continue;
            }
            const QString collate = options.caseInsensitive ? QStringLiteral(" COLLATE NOCASE") : QString();
            // For prefix "Ab", the range is `col >= 'Ab' AND col < 'Ab' + U+10FFFF`, which holds
            // every text beginning with "Ab".
            if (options.partial) {
                // A range rather than LIKE, so an index of the same collation can seek.
                where.add(SqlCondition(QStringLiteral("%1%2 >= ? AND %1%2 < ?").arg(col, collate),
                                       {v, Value(prefixUpperBound(v.toString()))}));
            } else {
                where.add(SqlCondition(QStringLiteral("%1%2 = ?").arg(col, collate), {v}));
            }
            continue;
        }
        where.add(SqlCondition(QStringLiteral("%1 = ?").arg(col), {v}));
    }
    // Only the first match in the current order, within range, filter and master link, is wanted.
    std::vector<Row> rows = fetch(where, false, 1);
    if (rows.empty())
        return false;
    // The rows read ahead belong to the old position, so they are dropped before the jump.
    m_ahead.clear();
    moveTo(std::move(rows.front()), false, false);
    return true;
}

bool Table::findKey(const std::vector<Value>& values)
{
    requireOpen();
    checkBrowseMode();
    // The values are taken as a prefix of the order's columns, from one value up to all of them,
    // the rowid column included.
    if (values.empty() || values.size() > m_order.size())
        throw EngineError(InvalidValue,
                          QStringLiteral("Find key on table \"%1\" needs the index's values").arg(m_tableName));
    SqlCondition where;
    for (size_t i = 0; i < values.size(); ++i) {
        const OrderColumn& c = m_order[i];
        // Values for real fields are converted to the field's type, and the rowid value is used as
        // given. A null becomes IS NULL, because `= NULL` never matches.
        const Value v = c.field >= 0 ? convert::fromStored(m_def.fields[c.field], values[i], m_tableName) : values[i];
        if (v.isNull())
            where.add(SqlCondition(QStringLiteral("%1 IS NULL").arg(c.expression)));
        else
            where.add(SqlCondition(QStringLiteral("%1 = ?").arg(c.expression), {v}));
    }
    std::vector<Row> rows = fetch(where, false, 1);
    if (rows.empty())
        return false;
    m_ahead.clear();
    moveTo(std::move(rows.front()), false, false);
    return true;
}

// ---------------------------------------------------------------- master/detail

void Table::setMaster(DataSet& master, const QString& masterField, const QString& detailField)
{
    // While inactive, the detail field is not checked, and the link is only recorded.
    if (m_state != State::Inactive) {
        checkBrowseMode();
        requireField(detailField);
    }
    m_master = &master;
    m_masterField = masterField;
    m_detailField = detailField;
    // Assigning the new subscription replaces any earlier link's subscription. A second setMaster
    // therefore leaves only one master listening.
    m_masterSubscription = master.subscribe([this](DataSetEvent event) {
        // A change inside the master's current record does not move it, so the link value is left
        // alone.
        if (event == DataSetEvent::RecordChanged)
            return;
        if (event == DataSetEvent::Destroyed) {
            // The link ends with its master, as clearMaster() would end it.
            m_master = nullptr;
            m_masterValue = Value();
            // The cursor is not reloaded while a record is being edited, so the edit survives the
            // master's destruction.
            if (m_state != State::Inactive && !isEditing()) {
                conditionsChanged();
                first();
            }
            return;
        }
        masterMoved();
    });
    if (m_state != State::Inactive) {
        // The master's value is read now, because an inactive table received no updates while it
        // was closed.
        m_masterValue = masterValue();
        conditionsChanged();
        first();
    }
}

void Table::clearMaster()
{
    if (!m_master)
        return;
    // The subscription is dropped first, so no master event can arrive while the link is being
    // torn down.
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
    // An inactive table only keeps the value, so it links to the right rows once it opens.
    if (m_state == State::Inactive) {
        m_masterValue = now;
        return;
    }
    // Master events that leave the linked value unchanged cause no reload.
    if (now == m_masterValue)
        return;
    if (isEditing()) {
        // Before the cursor follows the master, a pending edit is posted. If posting aborts, the
        // edit is cancelled instead.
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

}  // namespace data
