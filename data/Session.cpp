/*
 * Runs one SQLite connection per session on the hidden ".Sessions.db" of the data folder and
 * attaches each table file to it as a schema named after the file's base name, plus one shared
 * in-memory database under MemoryFolder. attach() finds the file, counts references per schema in
 * m_attached and returns an Attachment, whose destruction gives the reference back. A schema with
 * no references left is detached only outside a transaction. Transactions nest as BEGIN and then
 * numbered savepoints, must end innermost first, and switch the page cache of the attached files
 * between the reading and writing sizes at the outermost level. Registered Table objects are
 * closed when the session is destroyed and resynced after each rollback.
 */
#include "data/Session.h"

#include "data/CaseFold.h"
#include "data/EngineError.h"
#include "data/KeyDerivation.h"
#include "data/KeyFile.h"
#include "data/Table.h"
#include "data/TableCheck.h"
#include "data/TableStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>

namespace data {

namespace {

using sqlite::quote;

constexpr int MaxTablesPerSession = 9;  // SQLite attaches at most 10 files; "Memory" is one
// Page cache per table, in KiB: small while reading; while a transaction writes it may grow,
// so a bulk change is not spilled to the file and read back before its commit.
constexpr int ReadingCacheKiB = 8192;
constexpr int WritingCacheKiB = 65536;
// A shared-cache memory URI, so every connection that opens it sees the same database; SQLite
// discards such a database once its last connection closes.
const char* const MemoryUri = "file:zovidu-memory?mode=memory&cache=shared";
// Sixteen bytes including the terminating zero, compared with the first 16 bytes of a file to tell
// a plain file from an encrypted one.
const QByteArray PlainHeader("SQLite format 3\0", 16);

// Holds the shared in-memory database open for the life of the process.
void keepMemoryAlive()
{
    // A function-local static, opened on the first call and closed at process exit, so Memory
    // tables outlive every session that attaches and leaves them.
    static struct Keeper {
        sqlite3* db = nullptr;
        Keeper()
        {
            sqlite3_open_v2(MemoryUri, &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
        }
        ~Keeper() { sqlite3_close_v2(db); }
    } keeper;
}

QString tableContext(const QString& table) { return QStringLiteral("table \"%1\"").arg(table); }

// Percent-encodes everything but '/', so characters such as '?', '#' or '%' in the path cannot end
// the file part of the URI; "mode=rw" makes the attach fail on a missing file instead of creating
// it. Example: "/d/a b.db" gives "file:/d/a%20b.db?mode=rw".
QString fileUri(const QString& path)
{
    return QStringLiteral("file:")
        + QString::fromLatin1(QUrl::toPercentEncoding(QFileInfo(path).absoluteFilePath(), "/"))
        + QStringLiteral("?mode=rw");
}

}  // namespace

// Nothing is opened here; open() runs lazily on first use.
Session::Session(const QString& name, const QString& dataFolder) : m_name(name), m_folder(dataFolder) { }

Session::~Session()
{
    // Iterates over a copy, because close() may unregister the table and change m_tables during
    // the loop.
    for (Table* t : std::vector<Table*>(m_tables))
        t->close();
    if (m_db) {
        if (!sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The cached statements are finalized before the connection closes.
        m_cache.reset();
        sqlite3_close_v2(m_db);
    }
}

// A password is stored once; an entry added first without a table gets the table of a later call
// for the same password. Example: ("p", "") then ("p", "Orders") leaves one entry, "p" for
// "Orders".
void Session::addPassword(const QString& password, const QString& forTable)
{
    if (password.isEmpty())
        return;
    for (Password& p : m_passwords) {
        if (p.password == password) {
            if (p.table.isEmpty())
                p.table = forTable;
            return;
        }
    }
    m_passwords.append({password, forTable});
}

void Session::removePassword(const QString& password)
{
    // Removes the password whatever table it was given for.
    m_passwords.removeIf([&](const Password& p) { return p.password == password; });
}

// The password is the one tablePassword gives for this folder and table; it is tried first when
// that table is attached.
void Session::addTablePassword(const QString& table) { addPassword(tablePassword(m_folder, table), table); }

void Session::removeTablePassword(const QString& table) { removePassword(tablePassword(m_folder, table)); }

void Session::removeAllPasswords() { m_passwords.clear(); }

void Session::open()
{
    // Idempotent: db(), statement(), attach() and beginLevel() all call it.
    if (m_db)
        return;
    if (!QFileInfo(m_folder).isDir())
        throw EngineError(TableNotFound, QStringLiteral("The data folder \"%1\" does not exist").arg(m_folder));
    const QByteArray path = QDir(m_folder).filePath(QStringLiteral(".Sessions.db")).toUtf8();
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr);
    if (rc != SQLITE_OK) {
        // db can be null when the open fails early, so the message then comes from the result code
        // alone.
        const QString message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        sqlite3_close_v2(db);
        // Said plainly: the usual cause is a folder the program may not write in.
        if (!folderIsWritable(m_folder))
            throw EngineError(SqlError,
                              QStringLiteral("The data folder \"%1\" is read-only: the tables cannot be opened "
                                             "there.")
                                  .arg(QDir::toNativeSeparators(m_folder)),
                              rc);
        throw EngineError(SqlError,
                          QStringLiteral("The data folder \"%1\" cannot be opened: %2").arg(m_folder, message), rc);
    }
    // Extended result codes let attachFile mask the code with 0xff to tell a wrong key or damaged
    // file from other errors.
    sqlite3_extended_result_codes(db, 1);
    // Waits up to five seconds for a lock held by another connection before failing with a busy
    // error.
    sqlite3_busy_timeout(db, 5000);
    casefold::registerFunction(db);
    sqlite::countCommits(db);
    m_db = db;
    m_cache = std::make_unique<sqlite::StatementCache>(db);
    // The same journal and sync settings are applied to each attached schema in attachFile.
    sqlite::exec(db, QStringLiteral("PRAGMA main.journal_mode = DELETE"), QStringLiteral("session"));
    sqlite::exec(db, QStringLiteral("PRAGMA main.synchronous = FULL"), QStringLiteral("session"));
}

sqlite3* Session::db()
{
    open();
    return m_db;
}

sqlite::StatementCache::Lease Session::statement(const QString& sql, const QString& context)
{
    open();
    return m_cache->get(sql, context);
}

void Session::ensureMemory()
{
    open();
    if (m_memoryAttached)
        return;
    // SQLite refuses ATTACH inside a transaction. Memory is attached once per session and never
    // detached, since release() ignores it.
    if (m_transactionDepth > 0)
        throw EngineError(SqlError, QStringLiteral("Memory cannot be opened while a transaction is open"));
    keepMemoryAlive();
    sqlite::Statement s(m_db, QStringLiteral("ATTACH DATABASE ? AS %1").arg(quote(MemoryFolder)), MemoryFolder);
    s.bind(1, Value(MemoryUri));
    s.step();
    m_memoryAttached = true;
}

QString Session::resolveFile(const QString& table, const QString& folder) const
{
    // A table is a file of the folder itself: no paths, no hidden files (the main file).
    if (table.isEmpty() || table.startsWith(QLatin1Char('.')) || table.contains(QLatin1Char('/'))
        || table.contains(QLatin1Char('\\')) || table.contains(QChar(0)))
        return QString();
    // An exact "<table>.db" is tried first; only when it is absent is the folder listed for a
    // case-insensitive match, so "ihead" can find "IHEAD.db". An empty result means no such table.
    const QDir dir(folder);
    const QString exact = dir.filePath(table + QStringLiteral(".db"));
    if (QFileInfo(exact).isFile())
        return exact;
    // SQL names tables without regard to letter case ("IHEAD").
    for (const QString& entry : dir.entryList({QStringLiteral("*.db")}, QDir::Files | QDir::Hidden))
        if (QFileInfo(entry).completeBaseName().compare(table, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return QString();
}

Session::Attachment Session::attach(const QString& table, const QString& folder)
{
    open();
    // An empty folder means the session's own folder; "Memory" in any case selects the in-memory
    // database.
    const QString where = folder.isEmpty() ? m_folder : folder;
    if (where.compare(MemoryFolder, Qt::CaseInsensitive) == 0) {
        ensureMemory();
        sqlite::Statement s(m_db,
                            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                                           "COLLATE NOCASE")
                                .arg(quote(MemoryFolder)),
                            tableContext(table));
        s.bind(1, Value(table));
        if (!s.step())
            throw EngineError(TableNotFound, QStringLiteral("Table \"%1\" does not exist in Memory").arg(table));
        // Memory tables are not reference counted; the name returned is the one stored, with its
        // own letter case.
        return Attachment(this, MemoryFolder, s.column(0).toString(), false);
    }

    const QString path = resolveFile(table, where);
    if (path.isEmpty())
        throw EngineError(TableNotFound,
                          QStringLiteral("Table \"%1\" does not exist in the folder \"%2\"").arg(table, where));
    const QString schema = QFileInfo(path).completeBaseName();
    // Schemas are keyed in lower case, so two files of the same base name from different folders
    // would collide in one connection and are refused.
    const QString key = schema.toLower();
    if (auto it = m_attached.find(key); it != m_attached.end()) {
        if (QFileInfo(it->second.path).absoluteFilePath() != QFileInfo(path).absoluteFilePath())
            throw EngineError(TableLimit,
                              QStringLiteral("Session \"%1\" already has a table \"%2\" open from another folder")
                                  .arg(m_name, schema));
        ++it->second.references;
        return Attachment(this, schema, it->second.table, it->second.encrypted);
    }
    // Detaching unused files first frees slots before the limit is checked; a table already
    // attached is reused above even inside a transaction.
    detachUnused();
    if (m_transactionDepth > 0)
        throw EngineError(SqlError,
                          QStringLiteral("Table \"%1\" cannot be opened while a transaction is "
                                         "open: open it before the transaction begins")
                              .arg(table));
    if (int(m_attached.size()) >= MaxTablesPerSession)
        throw EngineError(
            TableLimit,
            QStringLiteral("Session \"%1\" cannot open table \"%2\": too many tables open").arg(m_name, table));

    Attached info;
    info.path = path;
    attachFile(schema, path, table, info);
    info.references = 1;
    m_attached.emplace(key, info);
    return Attachment(this, schema, info.table, info.encrypted);
}

void Session::attachFile(const QString& schema, const QString& path, const QString& table, Attached& info)
{
    QFile file(path);
    // A file that cannot be opened or holds under 16 bytes gives a short header and is reported as
    // no table.
    const QByteArray header = file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
    const qint64 size = file.size();
    file.close();
    const QString notATable =
        QStringLiteral("Table \"%1\" cannot be opened: its file is not a table of the program or is damaged")
            .arg(table);
    if (header.size() < 16)
        throw EngineError(NotATable, notATable);

    const QString attachSql = QStringLiteral("ATTACH DATABASE ? AS %1").arg(quote(schema));
    const QString uri = fileUri(path);
    // Binds the URI and, when given, the key as text copied by SQLite, and returns an extended
    // result code, SQLITE_OK on success.
    auto tryAttach = [&](const QByteArray* key) {
        const QString sql = key ? attachSql + QStringLiteral(" KEY ?") : attachSql;
        sqlite3_stmt* stmt = nullptr;
        const QByteArray utf8 = sql.toUtf8();
        int rc = sqlite3_prepare_v2(m_db, utf8.constData(), -1, &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray u = uri.toUtf8();
            sqlite3_bind_text(stmt, 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            if (key)
                sqlite3_bind_text(stmt, 2, key->constData(), int(key->size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
            else
                rc = sqlite3_extended_errcode(m_db);
        }
        sqlite3_finalize(stmt);
        return rc;
    };

    if (header == PlainHeader) {
        const int rc = tryAttach(nullptr);
        if (rc != SQLITE_OK) {
            // The low byte is the primary result code, so every extended variant of NOTADB or
            // CORRUPT counts as "not a table".
            if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT)
                throw EngineError(NotATable, notATable, rc);
            sqlite::fail(m_db, rc, tableContext(table));
        }
    } else {
        // An encrypted file is whole pages of at least 512 bytes; anything else is no table.
        if (size < 1024 || size % 512 != 0)
            throw EngineError(NotATable, notATable);
        if (m_passwords.isEmpty())
            throw EngineError(PasswordRequired,
                              QStringLiteral("Table \"%1\" cannot be opened: it is encrypted and there is no "
                                             "key for it in Zovidu.keys, or its file is damaged")
                                  .arg(table));
        // The first 16 bytes of an encrypted file serve as the salt for deriving each key.
        const QByteArray salt = header.left(16);
        bool opened = false;
        // The table's own password first, then the others in the order given.
        QStringList candidates;
        // Passwords given for this table come first; the second loop adds the rest in order,
        // skipping any already listed.
        for (const Password& p : m_passwords)
            if (p.table.compare(table, Qt::CaseInsensitive) == 0)
                candidates << p.password;
        for (const Password& p : m_passwords)
            if (!candidates.contains(p.password))
                candidates << p.password;
        for (const QString& password : candidates) {
            const QByteArray key = rawKey(password, salt);
            const int rc = tryAttach(&key);
            if (rc == SQLITE_OK) {
                opened = true;
                break;
            }
            // A wrong key shows as NOTADB or CORRUPT and the next password is tried; any other
            // error stops the search.
            if ((rc & 0xff) != SQLITE_NOTADB && (rc & 0xff) != SQLITE_CORRUPT)
                sqlite::fail(m_db, rc, tableContext(table));
        }
        if (!opened)
            throw EngineError(PasswordRequired,
                              QStringLiteral("Table \"%1\" cannot be opened: the key in Zovidu.keys does not open it "
                                             "(a key file of another installation), or its file is damaged")
                                  .arg(table));
        info.encrypted = true;
    }

    // Any failure after the attach detaches the schema again, so its name and its slot are not
    // left taken.
    try {
        sqlite::Statement s(m_db,
                            QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' AND name = ? "
                                           "COLLATE NOCASE")
                                .arg(quote(schema)),
                            tableContext(table));
        s.bind(1, Value(table));
        if (!s.step())
            throw EngineError(NotATable, QStringLiteral("The file of table \"%1\" holds no such table").arg(table));
        // The table's name as stored, which may differ in letter case from the name asked for.
        info.table = s.column(0).toString();
        const QString ctx = tableContext(table);
        sqlite::exec(m_db, QStringLiteral("PRAGMA %1.journal_mode = DELETE").arg(quote(schema)), ctx);
        sqlite::exec(m_db, QStringLiteral("PRAGMA %1.synchronous = FULL").arg(quote(schema)), ctx);
        // A negative cache_size is in KiB: -8192 means 8 MiB; a file attached inside a transaction
        // gets the writing size at once.
        sqlite::exec(m_db,
                     QStringLiteral("PRAGMA %1.cache_size = -%2")
                         .arg(quote(schema))
                         .arg(m_transactionDepth > 0 ? WritingCacheKiB : ReadingCacheKiB),
                     ctx);
    } catch (...) {
        sqlite3_exec(m_db, QStringLiteral("DETACH DATABASE %1").arg(quote(schema)).toUtf8().constData(), nullptr,
                     nullptr, nullptr);
        throw;
    }
}

// A name with a file in the session's folder is attached and its Attachment appended to into;
// otherwise the first such call attaches Memory and returns whether the name is a Memory table,
// appending nothing.
bool Session::attachForQuery(const QString& table, std::vector<Attachment>& into)
{
    open();
    if (!resolveFile(table, m_folder).isEmpty()) {
        into.push_back(attach(table));
        return true;
    }
    // Unqualified names also find the tables of "Memory" once it is attached.
    if (!m_memoryAttached) {
        ensureMemory();
        return memoryTableExists(table);
    }
    return false;
}

void Session::release(const QString& schema)
{
    if (schema.compare(MemoryFolder, Qt::CaseInsensitive) == 0)
        return;
    auto it = m_attached.find(schema.toLower());
    if (it == m_attached.end())
        return;
    // At zero the detach is tried now; inside a transaction it waits for commitLevel or
    // rollbackLevel.
    if (--it->second.references <= 0)
        detachUnused();
}

void Session::detachUnused()
{
    if (!m_db || m_transactionDepth > 0)
        return;
    for (auto it = m_attached.begin(); it != m_attached.end();) {
        if (it->second.references > 0) {
            ++it;
            continue;
        }
        // Cached statements prepared against the schema would keep it in use and make DETACH fail,
        // so they are finalized first.
        m_cache->clear();
        const QByteArray sql =
            QStringLiteral("DETACH DATABASE %1").arg(quote(QFileInfo(it->second.path).completeBaseName())).toUtf8();
        if (sqlite3_exec(m_db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            it = m_attached.erase(it);
        else
            ++it;  // still in use by a running statement; tried again later
    }
}

int Session::tableVersion(const QString& table, const QString& folder)
{
    // The Attachment lives only for the read; its destruction gives the reference back.
    Attachment a = attach(table, folder);
    return structure::readVersion(m_db, a.schema());
}

TableDef Session::tableStructure(const QString& table, const QString& folder)
{
    Attachment a = attach(table, folder);
    TableDef def = structure::read(m_db, a.schema(), a.table());
    def.encrypted = a.encrypted();
    return def;
}

bool Session::memoryTableExists(const QString& table)
{
    ensureMemory();
    sqlite::Statement s(
        m_db,
        QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE")
            .arg(quote(MemoryFolder)),
        tableContext(table));
    s.bind(1, Value(table));
    return s.step();
}

void Session::createMemoryTable(const TableDef& def)
{
    if (memoryTableExists(def.name))
        throw EngineError(TableExists, QStringLiteral("Table \"%1\" already exists in Memory").arg(def.name));
    // The table is created in a transaction; if create() throws, the Transaction destructor rolls
    // it back.
    Transaction t(*this);
    structure::create(m_db, MemoryFolder, def);
    t.commit();
}

void Session::emptyMemoryTable(const QString& table)
{
    Attachment a = attach(table, MemoryFolder);
    sqlite::exec(m_db, QStringLiteral("DELETE FROM %1.%2").arg(quote(MemoryFolder), quote(a.table())),
                 tableContext(table));
}

void Session::dropMemoryTable(const QString& table)
{
    if (!memoryTableExists(table))
        return;
    Attachment a = attach(table, MemoryFolder);
    // Cached statements naming the table are dropped before it, since SQLite refuses DROP TABLE
    // while statements are pending.
    m_cache->clear();
    sqlite::exec(m_db, QStringLiteral("DROP TABLE %1.%2").arg(quote(MemoryFolder), quote(a.table())),
                 tableContext(table));
}

void Session::setCacheSizes(int kibibytes)
{
    // Only attached files are changed, not the main file or Memory; errors are ignored.
    for (const auto& [key, info] : m_attached) {
        const QString schema = QFileInfo(info.path).completeBaseName();
        sqlite3_exec(
            m_db, QStringLiteral("PRAGMA %1.cache_size = -%2").arg(quote(schema)).arg(kibibytes).toUtf8().constData(),
            nullptr, nullptr, nullptr);
    }
}

int Session::beginLevel()
{
    open();
    const int level = m_transactionDepth + 1;
    // Level 1 is BEGIN, deeper levels savepoints named by depth: three nested transactions run
    // BEGIN, SAVEPOINT zovidu_2, SAVEPOINT zovidu_3. The depth changes only after the statement
    // succeeds.
    sqlite::exec(m_db, level == 1 ? QStringLiteral("BEGIN") : QStringLiteral("SAVEPOINT zovidu_%1").arg(level),
                 QStringLiteral("transaction"));
    m_transactionDepth = level;
    if (level == 1)
        setCacheSizes(WritingCacheKiB);
    return level;
}

void Session::commitLevel(int level)
{
    // Only the innermost open level may end; ending an outer one first throws.
    if (level != m_transactionDepth)
        throw EngineError(SqlError, QStringLiteral("Session \"%1\": an inner transaction is still open").arg(m_name));
    if (level == 1) {
        // SQLite may already have ended the transaction after an error; committing then would fail
        // with no transaction active.
        if (!sqlite3_get_autocommit(m_db))
            sqlite::exec(m_db, QStringLiteral("COMMIT"), QStringLiteral("transaction"));
    } else if (!sqlite3_get_autocommit(m_db)) {
        sqlite::exec(m_db, QStringLiteral("RELEASE zovidu_%1").arg(level), QStringLiteral("transaction"));
    }
    m_transactionDepth = level - 1;
    if (m_transactionDepth == 0)
        setCacheSizes(ReadingCacheKiB);
    // References given back during the transaction could not be detached then; they are now.
    detachUnused();
}

void Session::rollbackLevel(int level)
{
    if (level != m_transactionDepth)
        throw EngineError(SqlError, QStringLiteral("Session \"%1\": an inner transaction is still open").arg(m_name));
    // SQLite may have ended the transaction itself after an I/O error; then nothing is left.
    if (!sqlite3_get_autocommit(m_db)) {
        const QString sql = level == 1 ? QStringLiteral("ROLLBACK")
                                       : QStringLiteral("ROLLBACK TO zovidu_%1; RELEASE zovidu_%1").arg(level);
        sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
    }
    m_transactionDepth = level - 1;
    if (m_transactionDepth == 0)
        setCacheSizes(ReadingCacheKiB);
    // Tables may hold state from the undone changes, so each is resynced with the file; the copy
    // guards against changes to m_tables.
    for (Table* t : std::vector<Table*>(m_tables))
        t->resync();
    detachUnused();
}

void Session::registerTable(Table* table)
{
    // A table registered twice is listed once, so close() and resync() run once for it.
    if (std::find(m_tables.begin(), m_tables.end(), table) == m_tables.end())
        m_tables.push_back(table);
}

void Session::unregisterTable(Table* table)
{
    m_tables.erase(std::remove(m_tables.begin(), m_tables.end(), table), m_tables.end());
}

// The transaction begins on construction; its level is kept to end exactly that level.
Session::Transaction::Transaction(Session& session) : m_session(session), m_level(session.beginLevel()) { }

Session::Transaction::~Transaction()
{
    if (!m_done) {
        try {
            // A destructor must not throw, so errors of the rollback are dropped.
            m_session.rollbackLevel(m_level);
        } catch (...) { }
    }
}

void Session::Transaction::commit()
{
    if (m_done)
        return;
    // m_done is set only after a successful commit, so after a failed commit the destructor still
    // rolls back.
    m_session.commitLevel(m_level);
    m_done = true;
}

void Session::Transaction::rollback()
{
    if (m_done)
        return;
    // Marked done before the call, so a rollback that throws is not tried again by the destructor.
    m_done = true;
    m_session.rollbackLevel(m_level);
}

Session::Attachment::Attachment(Session* session, QString schema, QString table, bool encrypted)
    : m_session(session)
    , m_sessionAlive(session->m_alive)
    , m_schema(std::move(schema))
    , m_table(std::move(table))
    , m_encrypted(encrypted)
{ }

Session::Attachment::~Attachment() { release(); }

Session::Attachment::Attachment(Attachment&& other) noexcept
    : m_session(other.m_session)
    , m_sessionAlive(std::move(other.m_sessionAlive))
    , m_schema(std::move(other.m_schema))
    , m_table(std::move(other.m_table))
    , m_encrypted(other.m_encrypted)
{
    // The moved-from Attachment no longer refers to the session, so its destructor gives nothing
    // back.
    other.m_session = nullptr;
}

Session::Attachment& Session::Attachment::operator=(Attachment&& other) noexcept
{
    if (this != &other) {
        // This Attachment's own reference is given back before it takes over the other's.
        release();
        m_session = other.m_session;
        m_sessionAlive = std::move(other.m_sessionAlive);
        m_schema = std::move(other.m_schema);
        m_table = std::move(other.m_table);
        m_encrypted = other.m_encrypted;
        other.m_session = nullptr;
    }
    return *this;
}

void Session::Attachment::release()
{
    if (m_session) {
        Session* s = m_session;
        // Cleared before the call, so a second release() or the destructor does nothing.
        m_session = nullptr;
        if (!m_sessionAlive.expired())
            s->release(m_schema);
    }
}

}  // namespace data
