#pragma once

#include "data/DataSet.h"
#include "data/Session.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <vector>

namespace data {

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
// A SELECT keeps its result rows (queries are for lists and sums); the cursor moves over
// them like a table's, read-only.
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

    // Runs the SQL and keeps the rows it returns; the first becomes current.
    void open();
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
    bool isEmpty() override { return m_rows.empty(); }
    int recordCount() override { return int(m_rows.size()); }
    int recNo() override { return m_rows.empty() ? 0 : m_position + 1; }

    Bookmark bookmark() const override;
    bool gotoBookmark(const Bookmark& bookmark) override;
    bool bookmarkValid(const Bookmark& bookmark) override;
    std::vector<Bookmark> bookmarksAfter(const Bookmark& after, int count) override;
    std::vector<Bookmark> bookmarksBefore(const Bookmark& before, int count) override;
    double estimatedPosition(const Bookmark& bookmark) override;  // exact: the rows are at hand
    bool gotoPosition(double fraction) override;
    std::vector<StoredRow> readRows(const std::vector<Bookmark>& bookmarks) override;

private:
    std::unique_ptr<sqlite::Statement> prepare();
    void moveTo(int position, bool bof, bool eof);

    Session& m_session;
    QString m_sql;
    QList<QPair<QString, Value>> m_params;
    std::vector<Session::Attachment> m_attachments;
    std::vector<std::vector<Value>> m_rows;
    int m_position = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_open = false;
};

} // namespace data
