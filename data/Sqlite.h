#pragma once

// Thin RAII wrappers over SQLCipher's C API for the rest of the layer. Not for windows.

#include "data/Value.h"

#include <sqlite3.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace data::sqlite {

// An identifier in double quotes, inner quotes doubled: "Cust. no" -> "\"Cust. no\"".
QString quote(const QString& identifier);

// Throws the EngineError for a failed SQLite call. `context` names what was worked on
// (the table, or "query"); SQLite's own message follows it.
[[noreturn]] void fail(sqlite3* db, int rc, const QString& context);

class Statement {
public:
    Statement(sqlite3* db, const QString& sql, const QString& context);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const Value& value);  // 1-based, as SQLite counts
    void bindAll(const std::vector<Value>& values);
    bool step();   // true while a row is available
    void reset();  // also clears the bindings

    int columnCount() const;
    Value column(int index) const;
    QString columnName(int index) const;
    QString declaredType(int index) const;
    bool isBusy() const;
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    sqlite3* m_db;
    sqlite3_stmt* m_stmt = nullptr;
    QString m_context;
};

// Runs a statement without parameters or rows.
void exec(sqlite3* db, const QString& sql, const QString& context);

// Counts the commits of a connection into a count kept for the whole process, so a cursor
// can tell without asking the file whether any connection of the program has committed
// since it read ahead.
void countCommits(sqlite3* db);
std::uint64_t commitsInProcess();

// Prepared statements of one connection kept for reuse, keyed by their text. A lease gives
// a reset statement and resets it again when it ends; a statement still leased elsewhere
// (a nested use of the same text) is prepared afresh for the new lease.
class StatementCache {
public:
    class Lease {
    public:
        Lease(Statement* statement, std::unique_ptr<Statement> owned, bool* inUse);
        ~Lease();
        Lease(Lease&& other) noexcept;
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Lease& operator=(Lease&&) = delete;
        Statement* operator->() const { return m_statement; }
        Statement& operator*() const { return *m_statement; }

    private:
        Statement* m_statement;
        std::unique_ptr<Statement> m_owned;
        bool* m_inUse;
    };

    explicit StatementCache(sqlite3* db) : m_db(db) { }
    Lease get(const QString& sql, const QString& context);
    void clear();  // before the set of attached files changes; leased ones stay

private:
    struct Entry {
        std::unique_ptr<Statement> statement;
        std::unique_ptr<bool> inUse;
    };
    sqlite3* m_db;
    std::unordered_map<QString, Entry> m_entries;
};

}  // namespace data::sqlite
