#pragma once

// The engine session: one SQLite connection with its attached table files, passwords and transactions.

#include "data/Definitions.h"
#include "data/Sqlite.h"

#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <vector>

struct sqlite3;

namespace data {

class Table;

// The folder name that stands for the process's shared in-memory database.
inline const QString MemoryFolder = QStringLiteral("Memory");

// A named engine session: one SQLite connection through which tables are opened and
// queries run. Opening a table attaches its file ("<Table>.db" in the folder) under the
// table's name; an encrypted table opens only with a password the session holds.
//
// The connection's main database is the file ".Sessions.db" in the data folder (never
// written; the backup skips names with a leading "."), so that a transaction that writes
// several tables commits all or nothing, also across a crash: SQLite then keeps a
// super-journal beside the tables. Journal mode DELETE and synchronous FULL on every file.
//
// The connection opens on first use; a session that cannot reach its folder throws then.
// SQLite attaches no file inside a transaction: open the tables (and run a query once, or
// open "Memory") before a transaction begins. A session outlives its tables and queries.
class Session {
public:
    Session(const QString& name, const QString& dataFolder);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const QString& name() const { return m_name; }
    const QString& folder() const { return m_folder; }

    // Passwords are tried, in the order given, when an encrypted table is opened; tables
    // already open stay open when their password is withdrawn. A password given for a table
    // is tried first for that table (the first try of a wrong password in a process costs a
    // key derivation, about 30 ms).
    void addPassword(const QString& password, const QString& forTable = QString());
    void removePassword(const QString& password);
    void removeAllPasswords();
    // The table's password from the key file beside the data folder (see KeyFile.h).
    void addTablePassword(const QString& table);
    void removeTablePassword(const QString& table);

    // The version number kept in a table file (SQLite's user_version).
    int tableVersion(const QString& table, const QString& folder = QString());
    // The structure of a table as its file holds it.
    TableDef tableStructure(const QString& table, const QString& folder = QString());

    // Work tables in the shared in-memory database "Memory". They live until the program
    // ends; every session sees the same ones.
    bool memoryTableExists(const QString& table);
    void createMemoryTable(const TableDef& def);  // throws TableExists when present
    void emptyMemoryTable(const QString& table);
    void dropMemoryTable(const QString& table);  // nothing when absent

    // All-or-nothing work over several tables of this session. Rolls back unless
    // committed; nested transactions become savepoints of the outer one.
    class Transaction {
    public:
        explicit Transaction(Session& session);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;
        void commit();
        void rollback();

    private:
        Session& m_session;
        int m_level;
        bool m_done = false;
    };
    bool inTransaction() const { return m_transactionDepth > 0; }

    // --- used by Table and Query ---

    // Keeps one table file attached while it lives.
    class Attachment {
    public:
        Attachment() = default;
        Attachment(Session* session, QString schema, QString table, bool encrypted);
        // An attachment that outlives its session (a query destroyed after it) does nothing.
        ~Attachment();
        Attachment(Attachment&& other) noexcept;
        Attachment& operator=(Attachment&& other) noexcept;
        Attachment(const Attachment&) = delete;
        Attachment& operator=(const Attachment&) = delete;

        bool isValid() const { return m_session != nullptr; }
        const QString& schema() const { return m_schema; }  // the name it is attached under
        const QString& table() const { return m_table; }    // the table's name in the file
        bool encrypted() const { return m_encrypted; }
        void release();

    private:
        Session* m_session = nullptr;
        std::weak_ptr<int> m_sessionAlive;
        QString m_schema;
        QString m_table;
        bool m_encrypted = false;
    };
    Attachment attach(const QString& table, const QString& folder = QString());
    // Attaches a table named by SQL when its file is in the session's folder or it lives in
    // "Memory"; false when there is no such table.
    bool attachForQuery(const QString& table, std::vector<Attachment>& into);

    sqlite3* db();
    sqlite::StatementCache::Lease statement(const QString& sql, const QString& context);

    void registerTable(Table* table);
    void unregisterTable(Table* table);

private:
    struct Attached {
        QString path;
        QString table;
        bool encrypted = false;
        int references = 0;
    };

    void open();
    void ensureMemory();
    QString resolveFile(const QString& table, const QString& folder) const;
    void attachFile(const QString& schema, const QString& path, const QString& table, Attached& info);
    void release(const QString& schema);
    void detachUnused();
    void setCacheSizes(int kibibytes);
    int beginLevel();
    void commitLevel(int level);
    void rollbackLevel(int level);

    QString m_name;
    QString m_folder;
    struct Password {
        QString password;
        QString table;
    };
    QList<Password> m_passwords;
    sqlite3* m_db = nullptr;
    std::unique_ptr<sqlite::StatementCache> m_cache;
    std::map<QString, Attached> m_attached;  // by schema name, lower case
    bool m_memoryAttached = false;
    int m_transactionDepth = 0;
    std::vector<Table*> m_tables;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

}  // namespace data
