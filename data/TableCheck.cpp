/*
 * Checks whether the program's table files can be opened, without starting a session.
 * checkTableFile reads a file's first 16 bytes to tell a plain SQLite file from an encrypted one.
 * It then opens a Connection, keys it when the file is encrypted, and confirms that the table's
 * name is in sqlite_master. It then compares the stored user_version with the schema's version
 * and, at Integrity depth, runs SQLite's integrity check. checkTables runs that check for every
 * schema table in a folder and keeps only the faulty reports, and describe turns one report into a
 * sentence for the user.
 */
#include "data/TableCheck.h"

#include "data/KeyDerivation.h"
#include "data/KeyFile.h"
#include "data/Schema.h"
#include "data/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <unistd.h>

namespace data {

namespace {

// The 16-byte magic that begins every unencrypted SQLite file, including its trailing zero byte.
// Any other first 16 bytes are treated as encryption.
const QByteArray PlainHeader("SQLite format 3\0", 16);

// What each table holds, in the words of the windows that use it.
QString holds(const QString& table)
{
    // Names are matched without regard to case, as SQL matches table names. A table missing from
    // this list falls back to a generic wording.
    static const QList<std::pair<const char*, const char*>> names = {
        {"Customers", "The customer register"},
        {"Products", "The product register"},
        {"IHead", "The saved invoices"},
        {"IRow", "The rows of the saved invoices"},
        {"TRow", "The invoice being written"},
        {"Printhead", "The invoice listing"},
        {"Printrow", "The rows of the invoice listing"},
        {"Taxes", "The tax rates"},
        {"REMINDERS", "The payment reminders"},
        {"Groups", "The accounting groups"},
        {"Notes", "The accounting transactions"},
        {"Assets", "The fixed assets"},
    };
    for (const auto& [name, text] : names)
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(text);
    return QStringLiteral("The table");
}

// One read-only or read-write connection to one file, closed when it goes.
class Connection {
public:
    // Read-write is asked for only when the caller passes it, so a file in a read-only folder
    // still opens for reading. The open result is kept rather than thrown, so the caller can
    // report it as Unreadable.
    explicit Connection(const QString& path, bool writable)
    {
        const QByteArray file = QFile::encodeName(path);
        m_rc =
            sqlite3_open_v2(file.constData(), &m_db, writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, nullptr);
        // sqlite3_open_v2 can return a handle even when the open fails. The handle is still set up
        // here, and the destructor closes it either way.
        if (m_db) {
            // With extended codes on, results carry sub-codes in their upper bits, which is why
            // notADatabase compares only the low byte.
            sqlite3_extended_result_codes(m_db, 1);
            sqlite::countCommits(m_db);  // an upgrade's writes are changes the cursors see
        }
    }
    // sqlite3_close_v2 accepts a null handle, so a failed open needs no special case.
    ~Connection() { sqlite3_close_v2(m_db); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    int openResult() const { return m_rc; }
    sqlite3* db() const { return m_db; }
    // Empty when no handle exists. Otherwise this is the engine's text for the last failure on
    // this connection.
    QString message() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

    // Runs a query and gives its first column of the first row; rc set.
    QString first(const char* sql, int* rc) const
    {
        // The statement stays null if prepare fails, and sqlite3_finalize accepts null, so the
        // cleanup below runs on every path.
        sqlite3_stmt* stmt = nullptr;
        QString value;
        *rc = sqlite3_prepare_v2(m_db, sql, -1, &stmt, nullptr);
        if (*rc == SQLITE_OK) {
            *rc = sqlite3_step(stmt);
            // A query that yields no row counts as success with an empty value. A caller cannot
            // tell "no row" from "empty text" by rc alone.
            if (*rc == SQLITE_ROW) {
                value = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
                *rc = SQLITE_OK;
            } else if (*rc == SQLITE_DONE) {
                *rc = SQLITE_OK;
            }
        }
        // Any failure is replaced by the connection's extended code, so the caller can test its
        // primary part with notADatabase.
        if (*rc != SQLITE_OK)
            *rc = sqlite3_extended_errcode(m_db);
        sqlite3_finalize(stmt);
        return value;
    }

private:
    sqlite3* m_db = nullptr;
    int m_rc = SQLITE_OK;
};

// NOTADB and CORRUPT are both what a wrong key looks like on an encrypted file's first read, so
// callers treat them alike. Masking with 0xff strips the extended sub-code, for example
// SQLITE_CORRUPT_VTAB becomes SQLITE_CORRUPT.
bool notADatabase(int rc) { return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT; }

}  // namespace

bool folderIsWritable(const QString& folder)
{
    // Both tests are needed: a path can be a writable file rather than a directory, and a
    // directory can exist without write permission.
    return QFileInfo(folder).isDir() && ::access(QFile::encodeName(folder).constData(), W_OK) == 0;
}

TableReport checkTableFile(const QString& path, const QString& table, const QString& password, bool keyFileExists,
                           CheckDepth depth)
{
    // The report starts as "no fault", and fail overwrites fault and detail, so each early return
    // carries exactly one cause.
    TableReport report{table, TableFault::None, QString()};
    auto fail = [&](TableFault fault, const QString& detail = QString()) {
        report.fault = fault;
        report.detail = detail;
        return report;
    };
    QFile file(path);
    if (!file.exists())
        return fail(TableFault::Missing);
    if (!file.open(QIODevice::ReadOnly))
        return fail(TableFault::Unreadable, file.errorString());
    // The file size is read while the file is still open, and the file is closed before SQLite
    // opens it.
    const QByteArray header = file.read(16);
    const qint64 size = file.size();
    file.close();
    // A file shorter than a header cannot be either kind of database.
    if (header.size() < 16)
        return fail(TableFault::NotATable);
    // Encryption is inferred only from the header's mismatch. A damaged plain header lands here
    // too, and is then caught by the size check or the first read.
    const bool encrypted = header != PlainHeader;
    if (encrypted) {
        // An encrypted file is whole pages of at least 512 bytes; anything else is no table.
        if (size < 1024 || size % 512 != 0)
            return fail(TableFault::NotATable);
        // These faults are reported before any connection is made. An empty password gives
        // WrongKey, which checkTables may turn into Locked.
        if (!keyFileExists)
            return fail(TableFault::NoKeyFile);
        if (password.isEmpty())
            return fail(TableFault::WrongKey);
    }

    // Opening for writing lets SQLite roll back a leftover journal before it reads, when the
    // folder allows it.
    const Connection c(path, folderIsWritable(QFileInfo(path).absolutePath()));
    if (c.openResult() != SQLITE_OK)
        return fail(TableFault::Unreadable, c.message());
    if (encrypted) {
        // The key is derived from the password together with the file's own header bytes, so the
        // same password can yield different keys for different files.
        const QByteArray key = rawKey(password, header);
        // Keying does not read the file, so a wrong key shows up only at the first query below.
        if (sqlite3_key(c.db(), key.constData(), int(key.size())) != SQLITE_OK)
            return fail(TableFault::WrongKey);
    }
    int rc = SQLITE_OK;
    // The sqlite_master lookup is the first statement that reads a page. For an encrypted file it
    // is therefore the real test of the key.
    const QString name = [&] {
        sqlite3_stmt* stmt = nullptr;
        QString found;
        rc = sqlite3_prepare_v2(c.db(),
                                "SELECT name FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE", -1,
                                &stmt, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray utf8 = table.toUtf8();
            // SQLITE_TRANSIENT makes SQLite copy the text, because utf8 is destroyed at the end of
            // this block.
            sqlite3_bind_text(stmt, 1, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
            rc = sqlite3_step(stmt);
            if (rc == SQLITE_ROW)
                found = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
            // Both "found" and "not found" count as success. Only real errors keep an error code.
            rc = rc == SQLITE_ROW || rc == SQLITE_DONE ? SQLITE_OK : sqlite3_extended_errcode(c.db());
        }
        sqlite3_finalize(stmt);
        return found;
    }();
    if (rc != SQLITE_OK) {
        // On an encrypted file, unreadable pages mean the key is wrong. On a plain file they mean
        // the file is not a database.
        if (notADatabase(rc))
            return fail(encrypted ? TableFault::WrongKey : TableFault::NotATable);
        return fail(TableFault::Unreadable, c.message());
    }
    // The file opens and has a schema, but the expected table is not in it, for example another
    // program's database.
    if (name.isEmpty())
        return fail(TableFault::NotATable);

    const int version = c.first("PRAGMA user_version", &rc).toInt();
    // Only a version above the schema's is a fault. An older file passes, and a table unknown to
    // Schema is not version-checked.
    if (const auto current = Schema::table(table); current && version > current->version)
        return fail(TableFault::NewerVersion, QString::number(version));

    if (depth == CheckDepth::Integrity) {
        // The argument 1 stops the check after the first problem, so a damaged file yields one
        // message instead of "ok".
        const QString result = c.first("PRAGMA integrity_check(1)", &rc);
        if (rc != SQLITE_OK)
            return fail(TableFault::Damaged, c.message());
        // With no damage, the check's single row reads exactly "ok". Any other text is the
        // engine's first finding.
        if (result != QLatin1String("ok"))
            return fail(TableFault::Damaged, result);
    }
    return report;
}

QList<TableReport> checkTables(const QString& folder, const QString& keyFile, CheckDepth depth)
{
    const bool keysExist = QFileInfo(keyFile).isFile();
    // A key file that fails to read leaves passwords empty, so every encrypted table gets an empty
    // password and comes back as WrongKey.
    const std::optional<TablePasswords> passwords = keysExist ? readTablePasswords(keyFile) : std::nullopt;
    // A key file sealed with a passphrase that was not given: its tables cannot be tried.
    const bool locked = keysExist && !passwords && keyFileKind(keyFile) == KeyFileKind::Sealed;
    QList<TableReport> faults;
    for (const TableDef& def : Schema::tables()) {
        const QString password = passwords ? passwords->value(def.name) : QString();
        // The file name as the folder spells it (SQL names tables without regard to case).
        QString path = QDir(folder).filePath(def.name + QStringLiteral(".db"));
        // Used only when the exact spelling is absent. If several names in the folder match
        // without regard to case, the last one listed wins.
        if (!QFileInfo::exists(path))
            for (const QString& entry : QDir(folder).entryList({QStringLiteral("*.db")}, QDir::Files))
                if (QFileInfo(entry).completeBaseName().compare(def.name, Qt::CaseInsensitive) == 0)
                    path = QDir(folder).filePath(entry);
        // A table with no file at either spelling is still checked at the first path and reported
        // as Missing.
        TableReport report = checkTableFile(path, def.name, password, keysExist, depth);
        // Only WrongKey is renamed, since that is what an empty password gives an encrypted file.
        // Other faults keep their own cause.
        if (locked && report.fault == TableFault::WrongKey)
            report.fault = TableFault::Locked;
        if (report.fault != TableFault::None)
            faults.append(report);
    }
    return faults;
}

QString describe(const TableReport& report)
{
    const QString what = QStringLiteral("%1 (%2.db)").arg(holds(report.table), report.table);
    // Every enumerator returns its own line. The return after the switch serves only a value
    // outside the enumeration.
    switch (report.fault) {
    case TableFault::None:
        return QStringLiteral("%1: in order.").arg(what);
    case TableFault::Missing:
        return QStringLiteral("%1: the file is missing.").arg(what);
    case TableFault::NoKeyFile:
        return QStringLiteral("%1: it is encrypted and the key file Zovidu.keys is missing.").arg(what);
    case TableFault::WrongKey:
        return QStringLiteral("%1: the key in Zovidu.keys does not open it (a key file of another installation, "
                              "or the file is damaged).")
            .arg(what);
    case TableFault::Locked:
        return QStringLiteral("%1: it is encrypted and Zovidu.keys is sealed with a passphrase that was not given.")
            .arg(what);
    case TableFault::NotATable:
        return QStringLiteral("%1: the file is not a table of this program.").arg(what);
    case TableFault::NewerVersion:
        return QStringLiteral("%1: it was written by a newer version of the program (table version %2).")
            .arg(what, report.detail);
    case TableFault::Damaged:
        return QStringLiteral("%1: the file is damaged (%2).").arg(what, report.detail);
    case TableFault::Unreadable:
        return QStringLiteral("%1: the file cannot be read (%2).").arg(what, report.detail);
    }
    return what;
}

}  // namespace data
