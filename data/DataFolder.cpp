/*
 * Creates a data folder and its table files, and narrows the modes of an existing one.
 * createDataFolder checks the requested versions and looks for existing files before writing
 * anything. It then makes the folder, the key file and each table through createTableFile, and
 * flushes once at the end. createTableFile builds each file owner-only, keys it when the
 * definition is encrypted, and removes it on any failure.
 */
#include "data/DataFolder.h"

#include "data/EngineError.h"
#include "data/KeyDerivation.h"
#include "data/KeyFile.h"
#include "data/Schema.h"
#include "data/Sqlite.h"
#include "data/TableStructure.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace data {

namespace {

// Flushes the file system that holds `path` (all new files of a folder in one call).
void syncToDisk(const QString& path)
{
    // syncfs flushes the whole file system under the descriptor, so opening the folder itself
    // read-only is enough.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

}  // namespace

void createTableFile(const QString& folder, const TableDef& def, const QString& password)
{
    const QString path = QDir(folder).filePath(def.name + QStringLiteral(".db"));
    if (QFileInfo::exists(path))
        throw EngineError(TableExists, QStringLiteral("Table \"%1\" already exists in \"%2\"").arg(def.name, folder));
    if (def.encrypted && password.isEmpty())
        throw EngineError(PasswordRequired,
                          QStringLiteral("Table \"%1\" is encrypted and needs a password").arg(def.name));

    // The file is made owner-only before SQLite writes a byte (its journals take the same mode).
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // O_EXCL also makes the open fail when the file appeared after the check above, so an existing
    // file is never truncated.
    if (fd < 0)
        throw EngineError(SqlError,
                          QStringLiteral("Table \"%1\" cannot be created in \"%2\": %3")
                              .arg(def.name, folder, QString::fromLocal8Bit(std::strerror(errno))));
    ::close(fd);

    sqlite3* db = nullptr;
    const QByteArray file = path.toUtf8();
    int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    // This covers a failed open too: SQLite usually returns a connection even then, and
    // sqlite3_close_v2 in the handler releases it, or does nothing when it is null.
    try {
        if (rc != SQLITE_OK)
            sqlite::fail(db, rc, QStringLiteral("table \"%1\"").arg(def.name));
        sqlite3_extended_result_codes(db, 1);
        if (def.encrypted) {
            // The key SQLCipher would derive from the passphrase and a new salt, derived here
            // once (and kept for this process's later opens).
            const QByteArray key = rawKeyWithSalt(password, newSalt());
            rc = sqlite3_key(db, key.constData(), int(key.size()));
            if (rc != SQLITE_OK)
                sqlite::fail(db, rc, QStringLiteral("table \"%1\"").arg(def.name));
        }
        // A new file needs no rollback journal (a failure removes it) and one flush at the
        // end rather than SQLite's several.
        const QString ctx = QStringLiteral("table \"%1\"").arg(def.name);
        sqlite::exec(db, QStringLiteral("PRAGMA journal_mode = OFF"), ctx);
        sqlite::exec(db, QStringLiteral("PRAGMA synchronous = OFF"), ctx);
        sqlite::exec(db, QStringLiteral("BEGIN"), ctx);
        structure::create(db, QStringLiteral("main"), def);
        sqlite::exec(db, QStringLiteral("COMMIT"), ctx);
    } catch (...) {
        // The connection is closed before the file is removed, and the rethrow passes the original
        // error on to the caller.
        sqlite3_close_v2(db);
        QFile::remove(path);
        throw;
    }
    sqlite3_close_v2(db);
}

void createDataFolder(const QString& programFolder, const QMap<QString, int>& versions)
{
    const QString dataFolder = QDir(programFolder).filePath(QStringLiteral("Databases"));
    QList<TableDef> defs;
    for (const TableDef& current : Schema::tables()) {
        int version = current.version;
        // Keys match table names case-insensitively, so {{"customers", 1}} makes the Customers
        // table at version 1; tables not named keep current.version.
        for (auto it = versions.begin(); it != versions.end(); ++it)
            if (it.key().compare(current.name, Qt::CaseInsensitive) == 0)
                version = it.value();
        const auto def = Schema::table(current.name, version);
        if (!def)
            throw EngineError(TableNotFound,
                              QStringLiteral("Table \"%1\" has no version %2").arg(current.name).arg(version));
        defs.append(*def);
    }
    // The loop above skips a key that names no table, so such a key is rejected here.
    for (auto it = versions.begin(); it != versions.end(); ++it)
        if (!Schema::table(it.key()))
            throw EngineError(TableNotFound, QStringLiteral("There is no table \"%1\"").arg(it.key()));
    // Every check comes before the folder or any file is written, so a refusal changes nothing on
    // disk.
    for (const TableDef& def : defs)
        if (QFileInfo::exists(QDir(dataFolder).filePath(def.name + QStringLiteral(".db"))))
            throw EngineError(TableExists,
                              QStringLiteral("Table \"%1\" already exists in \"%2\"").arg(def.name, dataFolder));

    // mkpath also succeeds when the folder already exists; the chmod then makes it owner-only,
    // whatever the umask gave.
    if (!QDir().mkpath(dataFolder))
        throw EngineError(TableNotFound, QStringLiteral("The folder \"%1\" cannot be created").arg(dataFolder));
    ::chmod(QFile::encodeName(dataFolder).constData(), 0700);
    QString error;
    // The key file is made before the tables, because the encrypted ones take their passwords from
    // tablePassword in the loop below.
    if (!KeyFile::createIfMissing(programFolder, &error))
        throw EngineError(SqlError, QStringLiteral("The key file cannot be written: %1").arg(error));
    for (const TableDef& def : defs) {
        const QString password = def.encrypted ? tablePassword(dataFolder, def.name) : QString();
        createTableFile(dataFolder, def, password);
    }
    // One flush for all the new files, to go with synchronous = OFF in createTableFile.
    syncToDisk(dataFolder);
}

void tightenFileModes(const QString& programFolder)
{
    // setMode only clears bits and never adds any: 0644 has 044 outside 0600, so it becomes 0644 &
    // 0600 = 0600, while 0400 has nothing outside 0600 and stays 0400.
    auto setMode = [](const QString& path, mode_t mode) {
        struct stat st;
        const QByteArray name = QFile::encodeName(path);
        // Only what is this user's own and looser than wanted; links are not followed.
        if (::lstat(name.constData(), &st) == 0 && st.st_uid == ::getuid() && !S_ISLNK(st.st_mode)
            && (st.st_mode & 0777 & ~mode) != 0)
            ::chmod(name.constData(), st.st_mode & mode);
    };
    const QDir program(programFolder);
    setMode(programFolder, 0700);
    setMode(KeyFile::pathInProgramFolder(programFolder), 0600);
    const QString dataFolder = program.filePath(QStringLiteral("Databases"));
    setMode(dataFolder, 0700);
    // NoSymLinks and setMode's lstat both keep links out; Hidden and System take in dot files and
    // other non-regular entries as well.
    const QFileInfoList entries =
        QDir(dataFolder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries)
        setMode(entry.absoluteFilePath(), 0600);
}

}  // namespace data
