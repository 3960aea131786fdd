/*
 * Carries out the SQLite wrappers declared beside it. Every failing SQLite call ends in fail,
 * which turns SQLite's code and message into an EngineError. Statement prepares, binds, steps and
 * reads one statement, and exec runs one to its end. The cache hands out leases on prepared
 * statements by their text, and a lease resets its statement when it ends. A commit hook adds each
 * commit of a connection to one atomic count for the whole process.
 */
#include "data/Sqlite.h"

#include "core/Money.h"
#include "data/EngineError.h"

#include <atomic>

namespace data::sqlite {

namespace {

// One count shared by every connection given countCommits; atomic, so connections on several
// threads can add to it.
std::atomic<std::uint64_t> g_commits{0};

int countCommit(void*)
{
    g_commits.fetch_add(1, std::memory_order_relaxed);
    // A non-zero return from a commit hook would turn the commit into a rollback.
    return 0;  // the commit goes on
}

}  // namespace

void countCommits(sqlite3* db) { sqlite3_commit_hook(db, countCommit, nullptr); }

std::uint64_t commitsInProcess() { return g_commits.load(std::memory_order_relaxed); }

QString quote(const QString& identifier)
{
    // Example: a"b becomes "a""b" and Cust. no becomes "Cust. no".
    QString q = identifier;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

void fail(sqlite3* db, int rc, const QString& context)
{
    // Without a connection, rc is used as the extended code and the message is SQLite's generic
    // text for it.
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const QString sqliteMessage = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // Unique and primary-key violations become DuplicateKey and NOT NULL violations become
    // RequiredFieldMissing; other constraint kinds reach the general SqlError below.
    switch (extended) {
    case SQLITE_CONSTRAINT_UNIQUE:
    case SQLITE_CONSTRAINT_PRIMARYKEY:
        throw EngineError(DuplicateKey, QStringLiteral("Key violation in %1: %2").arg(context, sqliteMessage),
                          extended);
    case SQLITE_CONSTRAINT_NOTNULL:
        throw EngineError(RequiredFieldMissing,
                          QStringLiteral("Required field missing in %1: %2").arg(context, sqliteMessage), extended);
    default:
        break;
    }
    // SUM over the integer columns (money in ten-thousandths) refuses to wrap: the same
    // error as a sum that leaves the range in the program.
    if (sqliteMessage == QLatin1String("integer overflow"))
        throw core::MoneyOverflow();
    // The low byte of an extended code is its primary code, so every SQLITE_READONLY variant
    // matches here.
    if ((extended & 0xff) == SQLITE_READONLY)
        throw EngineError(
            SqlError, QStringLiteral("%1: the file or its folder is read-only, so nothing can be saved").arg(context),
            extended);
    if ((extended & 0xff) == SQLITE_NOTADB)
        throw EngineError(NotATable, QStringLiteral("%1: %2").arg(context, sqliteMessage), extended);
    throw EngineError(SqlError, QStringLiteral("%1: %2").arg(context, sqliteMessage), extended);
}

Statement::Statement(sqlite3* db, const QString& sql, const QString& context) : m_db(db), m_context(context)
{
    const QByteArray utf8 = sql.toUtf8();
    // Only the first statement in the text is prepared; with a null tail pointer any text after it
    // is ignored.
    const int rc = sqlite3_prepare_v2(db, utf8.constData(), int(utf8.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) {
        // The constructor throws through fail, so the destructor never runs for this object; the
        // handle is finalized here instead.
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        fail(db, rc, context);
    }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(int index, const Value& value)
{
    int rc = SQLITE_OK;
    switch (value.kind()) {
    case Value::Kind::Null:
        rc = sqlite3_bind_null(m_stmt, index);
        break;
    case Value::Kind::Integer:
        rc = sqlite3_bind_int64(m_stmt, index, value.toInt64());
        break;
    case Value::Kind::Real:
        rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
        break;
    case Value::Kind::Text: {
        const QByteArray utf8 = value.toString().toUtf8();
        // SQLITE_TRANSIENT makes SQLite copy the bytes, because utf8 is destroyed at the end of
        // this case.
        rc = sqlite3_bind_text(m_stmt, index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        break;
    }
    }
    if (rc != SQLITE_OK)
        fail(m_db, rc, m_context);
}

void Statement::bindAll(const std::vector<Value>& values)
{
    // Parameter n takes values[n-1], matching the order of the "?" marks an SqlCondition collects.
    for (size_t i = 0; i < values.size(); ++i)
        bind(int(i) + 1, values[i]);
}

bool Statement::step()
{
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW)
        return true;
    if (rc == SQLITE_DONE)
        return false;
    // The statement's error is reported by reset in the legacy interface; prepare_v2 gives
    // it here already. Reset keeps the statement reusable.
    sqlite3_reset(m_stmt);
    fail(m_db, rc, m_context);
}

void Statement::reset()
{
    // Bindings survive a reset, so they are cleared as well; the next user then starts without old
    // values.
    sqlite3_reset(m_stmt);
    sqlite3_clear_bindings(m_stmt);
}

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

Value Statement::column(int index) const
{
    // SQLite types each value, not the column, so one column can give an integer in one row and
    // text in another. BLOBs take the default branch and are read as UTF-8 text.
    switch (sqlite3_column_type(m_stmt, index)) {
    case SQLITE_INTEGER:
        return Value(static_cast<std::int64_t>(sqlite3_column_int64(m_stmt, index)));
    case SQLITE_FLOAT:
        return Value(sqlite3_column_double(m_stmt, index));
    case SQLITE_NULL:
        return Value();
    default: {
        // The text pointer holds only until the next call on this column, so it is copied at once.
        // The byte count is asked after the text.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, index));
        return Value(QString::fromUtf8(text, sqlite3_column_bytes(m_stmt, index)));
    }
    }
}

QString Statement::columnName(int index) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, index)); }

QString Statement::declaredType(int index) const { return QString::fromUtf8(sqlite3_column_decltype(m_stmt, index)); }

bool Statement::isBusy() const { return sqlite3_stmt_busy(m_stmt) != 0; }

void exec(sqlite3* db, const QString& sql, const QString& context)
{
    Statement s(db, sql, context);
    // Any rows the statement yields are stepped over and dropped.
    while (s.step()) { }
}

StatementCache::Lease::Lease(Statement* statement, std::unique_ptr<Statement> owned, bool* inUse)
    : m_statement(statement), m_owned(std::move(owned)), m_inUse(inUse)
{ }

StatementCache::Lease::Lease(Lease&& other) noexcept
    : m_statement(other.m_statement), m_owned(std::move(other.m_owned)), m_inUse(other.m_inUse)
{
    // The moved-from lease then neither resets the statement nor clears the cache's in-use flag
    // when it ends.
    other.m_statement = nullptr;
    other.m_inUse = nullptr;
}

StatementCache::Lease::~Lease()
{
    // A cached statement is left reset for its next lease; an owned one is reset just before
    // m_owned finalizes it.
    if (m_statement)
        m_statement->reset();
    // Only cached statements carry a flag; an owned statement has none to clear.
    if (m_inUse)
        *m_inUse = false;
}

StatementCache::Lease StatementCache::get(const QString& sql, const QString& context)
{
    auto it = m_entries.find(sql);
    if (it == m_entries.end()) {
        // At 200 entries the cache empties instead of evicting one entry. Leased entries survive
        // clear, so the map can grow past 200 while many are leased.
        if (m_entries.size() >= 200)
            clear();
        Entry e{std::make_unique<Statement>(m_db, sql, context), std::make_unique<bool>(false)};
        it = m_entries.emplace(sql, std::move(e)).first;
    }
    Entry& entry = it->second;
    // A nested use of the same text gets its own statement. The lease owns it and finalizes it at
    // its end; it never enters the cache.
    if (*entry.inUse) {
        auto own = std::make_unique<Statement>(m_db, sql, context);
        Statement* raw = own.get();
        return Lease(raw, std::move(own), nullptr);
    }
    *entry.inUse = true;
    return Lease(entry.statement.get(), nullptr, entry.inUse.get());
}

void StatementCache::clear()
{
    // Erases only entries no lease holds, because a lease keeps pointers to the entry's statement
    // and flag.
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (*it->second.inUse)
            ++it;
        else
            it = m_entries.erase(it);
    }
}

}  // namespace data::sqlite
