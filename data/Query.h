#pragma once

// SQL queries with named parameters on the tables of a session.

#include "data/DataSet.h"
#include "data/RowStore.h"
#include "data/Session.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

namespace core {
class WorkProgress;
}

namespace data {

class EngineError;

// SQL on the tables of a session, with named parameters (":Name") whose values are always
// bound, never pasted into the text. Tables named in the SQL are opened from the session's
// folder (or found in "Memory") when the query runs, under the session's passwords, and
// stay open until the query closes. Names match tables without regard to letter case.
//
// The dialect is SQLite's: field names with blanks or that are keywords in double quotes
// ("Cust. no", "Group"), texts in single quotes, "IS NULL" / "IS NOT NULL" for empty
// fields, 1 and 0 for true and false. Money is stored in ten-thousandths and dates as day
// numbers, so bind core::Money and core::Date values and read sums with asMoney().
//
// A SELECT keeps its result rows in a packed form (queries are for lists and sums); the
// cursor moves over them like a table's, read-only. A streamed query reads its rows as the
// cursor reaches them, a block at a time, so a list of a million rows shows its first rows
// at once; until its last row is read, its statement holds the tables' read lock, so the
// window that shows it reads the rest soon (QueryReadAhead) and before it writes (readAll).
class Query : public DataSet {
public:
    explicit Query(Session& session);
    ~Query() override;

    void setSql(const QString& sql);
    void setSql(const QStringList& lines);  // joined with line breaks
    const QString& sql() const { return m_sql; }

    void setParam(const QString& name, const Value& value);  // name without the colon
    Value param(const QString& name) const;
    void clearParams();

    // Long statements report to `progress` as they run (not owned; null: none) and stop
    // when it is cancelled: open(), readMore() and execute() then throw an EngineError for
    // which isCancellation() is true.
    void setProgress(core::WorkProgress* progress) { m_progress = progress; }
    static bool isCancellation(const EngineError& error);
    // Read the rows as the cursor reaches them; off: open() reads them all.
    void setStreamed(bool on) { m_streamed = on; }
    // Runs the SQL; its first row becomes current.
    void open();
    // Reads up to `rows` more rows; false once every row has been read.
    bool readMore(int rows);
    void readAll();
    bool allRead() const { return !m_statement; }
    int rowsRead() const { return m_rows.size(); }
    // Runs SQL that returns no rows (UPDATE, INSERT, DELETE); the number of rows changed.
    int execute();
    void close();

    QString name() const override { return QStringLiteral("query"); }
    State state() const override { return m_open ? State::Browse : State::Inactive; }
    void setFieldValue(int index, const Value& value) override;
    Value value(int index) const override;

    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    bool isEmpty() override { return !reach(1); }
    int recordCount() override;
    int recNo() override { return m_rows.empty() ? 0 : m_position + 1; }

    Bookmark bookmark() const override;
    bool gotoBookmark(const Bookmark& bookmark) override;
    bool bookmarkValid(const Bookmark& bookmark) override;
    std::vector<Bookmark> bookmarksAfter(const Bookmark& after, int count) override;
    std::vector<Bookmark> bookmarksBefore(const Bookmark& before, int count) override;
    double estimatedPosition(const Bookmark& bookmark) override;  // exact once every row is read
    bool gotoPosition(double fraction) override;
    std::vector<StoredRow> readRows(const std::vector<Bookmark>& bookmarks) override;

private:
    std::unique_ptr<sqlite::Statement> prepare();
    void moveTo(int position, bool bof, bool eof);
    bool reach(int rows);  // reads on until `rows` rows are read; false when there are fewer

    Session& m_session;
    QString m_sql;
    QList<QPair<QString, Value>> m_params;
    std::vector<Session::Attachment> m_attachments;
    std::unique_ptr<sqlite::Statement> m_statement;  // while rows are left to read
    RowStore m_rows;
    mutable std::vector<Value> m_current;  // the current row unpacked
    mutable int m_unpacked = -1;           // its position
    int m_position = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_open = false;
    bool m_streamed = false;
    bool m_reading = false;  // a progress report processes events: a read started then waits
    core::WorkProgress* m_progress = nullptr;
    qint64 m_progressTicks = 0;
    friend class ProgressHandler;
};

}  // namespace data
