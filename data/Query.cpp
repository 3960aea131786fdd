/*
 * Runs a session's SQL through SQLite and serves the result as a read-only cursor. prepare()
 * compiles the text and binds each named parameter from the stored list. When SQLite reports a
 * missing table or schema, it asks the session to attach that name and compiles again. open()
 * builds the field list from the statement's columns, then reads every row into the packed
 * RowStore, or, when streamed, keeps the statement and reads blocks as reach() asks for them; the
 * cursor and bookmark methods all read through reach() or readAll(). close() drops the statement
 * before clearing the attachments.
 */
#include "data/Query.h"

#include "data/EngineError.h"
#include "data/TableStructure.h"

#include "core/WorkProgress.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace data {

namespace {

// Prefixes of SQLite's error messages that prepare() searches for to learn which name to attach.
const QString NoSuchTable = QStringLiteral("no such table: ");
const QString UnknownDatabase = QStringLiteral("unknown database ");

}  // namespace

// Lets SQLite report to the query's progress while a statement runs, every few thousand
// steps of its machine, and stop the statement when the user has cancelled.
class ProgressHandler {
public:
    // The handler is installed only when a progress is set, with the query itself as the
    // callback's context. The destructor removes it, so later statements on the same connection do
    // not call into this query.
    explicit ProgressHandler(Query& query) : m_query(query)
    {
        if (m_query.m_progress)
            sqlite3_progress_handler(m_query.m_session.db(), StepsBetweenReports, &ProgressHandler::report, &m_query);
    }
    ~ProgressHandler()
    {
        if (m_query.m_progress)
            sqlite3_progress_handler(m_query.m_session.db(), 0, nullptr, nullptr);
    }
    ProgressHandler(const ProgressHandler&) = delete;
    ProgressHandler& operator=(const ProgressHandler&) = delete;

private:
    static constexpr int StepsBetweenReports = 50000;
    static int report(void* context)
    {
        auto& query = *static_cast<Query*>(context);
        // A nonzero return makes SQLite interrupt the statement, which then fails with
        // SQLITE_INTERRUPT, the code isCancellation() tests. The tick count grows with every
        // report this query makes; close() does not reset it.
        return query.m_progress->step(++query.m_progressTicks) ? 0 : 1;
    }
    Query& m_query;
};

Query::Query(Session& session) : m_session(session) { }

Query::~Query() { close(); }

void Query::setSql(const QString& sql)
{
    // Closing first means an open result never belongs to text other than m_sql.
    close();
    m_sql = sql;
}

void Query::setSql(const QStringList& lines) { setSql(lines.join(QLatin1Char('\n'))); }

void Query::setParam(const QString& name, const Value& value)
{
    // Names compare without regard to case, so setting "cust" after "Cust" replaces the value and
    // keeps the first spelling.
    for (auto& p : m_params) {
        if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
            p.second = value;
            return;
        }
    }
    m_params.append({name, value});
}

Value Query::param(const QString& name) const
{
    for (const auto& p : m_params)
        if (p.first.compare(name, Qt::CaseInsensitive) == 0)
            return p.second;
    // An unknown name gives a null Value.
    return Value();
}

void Query::clearParams() { m_params.clear(); }

std::unique_ptr<sqlite::Statement> Query::prepare()
{
    // Tables the SQL names are attached on demand: SQLite names the first one it misses.
    for (int attempt = 0;; ++attempt) {
        try {
            // Each attempt compiles the text anew, after the previous attempt has attached one
            // more name.
            auto statement = std::make_unique<sqlite::Statement>(m_session.db(), m_sql, QStringLiteral("query"));
            sqlite3_stmt* st = statement->handle();
            for (int i = 1; i <= sqlite3_bind_parameter_count(st); ++i) {
                const char* raw = sqlite3_bind_parameter_name(st, i);
                // SQLite reports a named parameter with its prefix, as in ":Name", and mid(1)
                // drops it. An anonymous "?" has no name and is reported as "?" when unbound.
                const QString name = raw ? QString::fromUtf8(raw).mid(1) : QString();
                bool found = false;
                for (const auto& p : m_params) {
                    if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
                        statement->bind(i, p.second);
                        found = true;
                        break;
                    }
                }
                // Every parameter must have a value; none is left null. This InvalidParameter
                // error is caught below but rethrown at once, because only a SqlError leads to an
                // attach.
                if (!found)
                    throw EngineError(InvalidParameter,
                                      QStringLiteral("Query parameter \"%1\" has no value")
                                          .arg(name.isEmpty() ? QStringLiteral("?") : name));
            }
            return statement;
        } catch (const EngineError& e) {
            // "no such table: X" or "unknown database X" (a table's own name used as a schema,
            // as in PRAGMA "IHead".integrity_check).
            const qsizetype missingTable = e.message().indexOf(NoSuchTable);
            const qsizetype missingSchema = e.message().indexOf(UnknownDatabase);
            // Attempts 0 to 10 may each attach a name; a missing name on attempt 11 is rethrown.
            if (e.code() != SqlError || (missingTable < 0 && missingSchema < 0) || attempt > 10)
                throw;
            QString table;
            if (missingTable >= 0) {
                // For "no such table: main.IRow", the part after the last dot, "IRow", is
                // attached; a name that ends with a dot is kept whole.
                table = e.message().mid(missingTable + NoSuchTable.size()).trimmed();
                if (const qsizetype dot = table.lastIndexOf(QLatin1Char('.'));
                    dot >= 0 && !table.endsWith(QLatin1Char('.')))
                    table = table.mid(dot + 1);
            } else {
                table = e.message().mid(missingSchema + UnknownDatabase.size()).trimmed();
                // For unknown database "IHead", the quotes are stripped to give IHead.
                if (table.size() >= 2 && table.startsWith(QLatin1Char('"')) && table.endsWith(QLatin1Char('"')))
                    table = table.mid(1, table.size() - 2);
            }
            // When the session cannot attach the name, the original SQL error is rethrown.
            if (!m_session.attachForQuery(table, m_attachments))
                throw;
        }
    }
}

void Query::open()
{
    close();
    auto statement = prepare();
    QList<FieldDef> fields;
    for (int i = 0; i < statement->columnCount(); ++i) {
        FieldDef f;
        f.name = statement->columnName(i);
        int size = 0;
        f.type = structure::typeFromDeclared(statement->declaredType(i), &size);
        // A declared size is kept only for text fields; every other type gets 0.
        f.size = f.type == FieldType::Text ? size : 0;
        fields.append(f);
    }
    setStoredFields(fields);
    // The statement is stored only after the fields are set. A throw from readAll() leaves m_open
    // false, and no Opened is sent.
    m_statement = std::move(statement);
    if (!m_streamed)
        readAll();
    m_open = true;
    notify(DataSetEvent::Opened);
    // close() left the position at 0, so moving to the first row sends no Scrolled.
    first();
}

bool Query::readMore(int rows)
{
    if (!m_statement)
        return false;
    // A nested call, made while a progress report processes events, returns at once without
    // reading. The Done guard clears the flag whether the loop returns or throws.
    if (m_reading)
        return true;
    m_reading = true;
    struct Done {
        bool& reading;
        ~Done() { reading = false; }
    } done{m_reading};
    const int columns = storedFieldCount();
    // One row buffer is reused for every row; append() packs a copy of it.
    std::vector<Value> row(static_cast<std::size_t>(columns));
    ProgressHandler reporting(*this);
    for (int n = 0; n < rows; ++n) {
        bool more = false;
        try {
            more = m_statement->step();
        } catch (...) {
            // A failing step drops the statement, so allRead() becomes true and the rows read so
            // far stay the whole result.
            m_statement.reset();
            throw;
        }
        if (!more) {
            m_statement.reset();  // the read lock goes with it
            return false;
        }
        for (int i = 0; i < columns; ++i)
            row[std::size_t(i)] = m_statement->column(i);
        m_rows.append(row);
    }
    return true;
}

void Query::readAll()
{
    // Stops at once when a read is already running, which leaves rows unread.
    while (!m_reading && readMore(4096)) { }
}

bool Query::reach(int rows)
{
    // Blocks are at least 256 rows, or the whole shortfall. With 10 rows read, reach(11) reads up
    // to 256 more and reach(1000) up to 990.
    while (!m_reading && m_rows.size() < rows && readMore(std::max(256, rows - m_rows.size()))) { }
    return m_rows.size() >= rows;
}

// Extended result codes keep the primary code in their low byte.
bool Query::isCancellation(const EngineError& error) { return (error.sqliteCode() & 0xff) == SQLITE_INTERRUPT; }

int Query::recordCount()
{
    readAll();
    return m_rows.size();
}

int Query::execute()
{
    close();
    auto statement = prepare();
    ProgressHandler reporting(*this);
    // The statement is destroyed on return. Its attachments stay in m_attachments until the next
    // close.
    while (statement->step()) { }
    // This counts the rows changed by the most recent INSERT, UPDATE or DELETE completed on the
    // connection.
    return sqlite3_changes(m_session.db());
}

void Query::close()
{
    const bool wasOpen = m_open;
    m_open = false;
    m_statement.reset();  // before the tables it reads are detached
    m_rows.clear();
    m_current.clear();
    m_unpacked = -1;
    m_position = 0;
    m_bof = m_eof = true;
    m_attachments.clear();
    // Only a query that was open notifies, so a repeated close is silent.
    if (wasOpen)
        notify(DataSetEvent::Closed);
}

void Query::setFieldValue(int, const Value&)
{
    throw EngineError(NotEditing, QStringLiteral("The rows of a query cannot be changed"));
}

Value Query::value(int index) const
{
    // Indexes past the stored fields go to calculated fields, even while the query is closed.
    if (index >= storedFieldCount())
        return calculatedValue(index, *this);
    if (!m_open || m_rows.empty() || index < 0)
        return Value();
    // The unpacked row is cached for its position; a move to another row, or close() setting
    // m_unpacked to -1, makes the next read unpack again.
    if (m_unpacked != m_position) {
        m_current = m_rows.row(m_position, storedFieldCount());
        m_unpacked = m_position;
    }
    return m_current[size_t(index)];
}

void Query::moveTo(int position, bool bof, bool eof)
{
    const bool moved = position != m_position;
    m_position = position;
    m_bof = bof;
    m_eof = eof;
    // Only a change of position sends Scrolled; a change of bof or eof alone does not.
    if (moved)
        notify(DataSetEvent::Scrolled);
}

void Query::first()
{
    if (!reach(1))
        moveTo(0, true, true);
    else
        moveTo(0, true, false);
}

void Query::last()
{
    readAll();
    if (m_rows.empty())
        moveTo(0, true, true);
    else
        moveTo(m_rows.size() - 1, false, true);
}

void Query::next()
{
    // The next row, position + 1, is row number position + 2. At position 4, reach(6) asks for a
    // sixth row. Without one, the cursor stays and eof is set; bof is set only when there are no
    // rows.
    if (reach(m_position + 2))
        moveTo(m_position + 1, false, false);
    else
        moveTo(m_position, m_rows.empty(), true);
}

void Query::prior()
{
    if (m_position > 0)
        moveTo(m_position - 1, false, false);
    else
        moveTo(m_position, true, m_rows.empty());
}

// Bookmarks are row numbers counted from 1: position 0 gives id 1.
Bookmark Query::bookmark() const { return m_open && !m_rows.empty() ? Bookmark::of(m_position + 1) : Bookmark(); }

bool Query::gotoBookmark(const Bookmark& bookmark)
{
    if (!bookmarkValid(bookmark))
        return false;
    moveTo(int(bookmark.id - 1), false, false);
    return true;
}

bool Query::bookmarkValid(const Bookmark& bookmark)
{
    // Checking may read rows: id 5 is valid once five rows exist.
    return m_open && bookmark.isValid() && bookmark.id >= 1 && bookmark.id <= std::numeric_limits<int>::max()
        && reach(int(bookmark.id));
}

std::vector<Bookmark> Query::bookmarksAfter(const Bookmark& after, int count)
{
    std::vector<Bookmark> out;
    const std::int64_t from = after.isValid() ? after.id + 1 : 1;
    // The guard keeps from + count - 1 within int. After id 10 with count 5, rows up to 15 are
    // reached and ids 11 to 15 are returned, or fewer when the result ends.
    if (!m_open || count <= 0 || from > std::numeric_limits<int>::max() - count)
        return out;
    reach(int(from) + count - 1);
    for (std::int64_t id = from; id <= std::int64_t(m_rows.size()) && int(out.size()) < count; ++id)
        out.push_back(Bookmark::of(id));
    return out;
}

std::vector<Bookmark> Query::bookmarksBefore(const Bookmark& before, int count)
{
    if (!m_open)
        return {};
    // Without a bookmark, the last rows are wanted, so every row is read.
    if (!before.isValid())
        readAll();
    else if (before.id <= std::numeric_limits<int>::max())
        reach(int(before.id));
    // With 100 rows, before id 30 and count 10, end is 30 and ids 20 to 29 are returned. With no
    // bookmark, end is 101 and ids 91 to 100 are returned. A count of 0 or less gives none.
    const std::int64_t end = before.isValid() ? std::min<std::int64_t>(before.id, std::int64_t(m_rows.size()) + 1)
                                              : std::int64_t(m_rows.size()) + 1;
    std::vector<Bookmark> out;
    for (std::int64_t id = std::max<std::int64_t>(1, end - count); id < end; ++id)
        out.push_back(Bookmark::of(id));
    return out;
}

double Query::estimatedPosition(const Bookmark& bookmark)
{
    // While rows are left to read, the place among the rows read so far.
    if (!bookmarkValid(bookmark) || m_rows.size() < 2)
        return 0;
    // With 101 rows read, id 51 gives (51 - 1) / 100 = 0.5.
    return double(bookmark.id - 1) / double(m_rows.size() - 1);
}

bool Query::gotoPosition(double fraction)
{
    readAll();
    if (m_rows.empty())
        return false;
    const int last = m_rows.size() - 1;
    // With 101 rows, fraction 0.5 gives position 50; fractions outside 0 to 1 clamp to the first
    // or last row.
    const int position = std::clamp(int(std::lround(fraction * last)), 0, last);
    moveTo(position, false, false);
    return true;
}

std::vector<DataSet::StoredRow> Query::readRows(const std::vector<Bookmark>& bookmarks)
{
    std::vector<StoredRow> out;
    // Invalid bookmarks are skipped, so the result may be shorter than the input; the rest keep
    // their order.
    for (const Bookmark& b : bookmarks)
        if (bookmarkValid(b))
            out.push_back(StoredRow{b, m_rows.row(int(b.id - 1), storedFieldCount())});
    return out;
}

}  // namespace data
