#pragma once

// The table cursor: index orders, ranges, filters, locate, master/detail, editing with events.

#include "data/DataSet.h"
#include "data/Definitions.h"
#include "data/EngineError.h"
#include "data/Filter.h"
#include "data/KeyPosition.h"
#include "data/Session.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace data {

struct LocateOptions {
    bool partial = false;          // a text field need only begin with the value
    bool caseInsensitive = false;  // text compares ignoring letter case, in every alphabet
    // With caseInsensitive: only A-Z fold (SQLite's NOCASE), so an index of that collation
    // can seek; for a search that tries the other letters' cases itself.
    bool asciiFoldOnly = false;
};

// What a post-error handler decides: Fail lets the error go on to the caller; Abort ends
// the post silently, the row staying in edit or insert state (post() returns false).
enum class PostErrorAction { Fail, Abort };

// A cursor on one table of a session: a current row in the order of an index, with ranges,
// filters, master/detail links, bookmarks and editing with events.
//
// Rows are read on demand by their keys in the active order; the cursor holds the current
// row and a few rows ahead, never the table. Changes are written when posted (at once, or
// with the session's transaction when one is open).
//
// Moving away from a row being edited posts it first, as data-aware programs expect; when
// that post is abandoned the move throws data::Abort and the row stays in edit state.
// close() and the destructor discard an unposted row.
class Table : public DataSet {
public:
    // `folder` defaults to the session's data folder; MemoryFolder opens a work table.
    Table(Session& session, const QString& tableName, const QString& folder = QString());
    ~Table() override;

    const QString& tableName() const { return m_tableName; }
    QString name() const override { return m_tableName; }
    Session& session() const { return m_session; }

    // The order: an index by name, or the primary index for an empty name. Changing it on an
    // open cursor keeps the current row.
    void setIndexName(const QString& indexName);
    const QString& indexName() const { return m_indexName; }
    QStringList indexFields() const;

    void open();
    void close();
    State state() const override { return m_state; }
    // Re-reads the current row and forgets what was read ahead: shows what other cursors and
    // sessions have written since.
    void refresh();

    // Structure of the open table as its file reports it.
    const TableDef& structure() const { return m_def; }
    int version() const { return m_def.version; }

    // --- navigation ---
    void first() override;
    void last() override;
    void next() override;
    void prior() override;
    bool bof() const override { return m_bof; }
    bool eof() const override { return m_eof; }
    bool isEmpty() override;
    int recordCount() override;
    int recNo() override;

    // --- editing ---
    // append() and insert() begin a new row (with the fields' default values and, for a
    // detail, the master's link value); insert() on an empty table and edit() on an empty
    // table both begin one too. They return false when the row being edited could not be
    // posted first.
    bool append();
    bool insert();
    void edit();
    // Writes the row being edited. Returns false when beforePost or onPostError abandoned it
    // (it then stays in edit or insert state); other engine errors are thrown.
    bool post();
    void cancel();
    // Deletes the current row (cancels a row being inserted). Returns false when beforeDelete
    // abandoned it. Throws EngineError(EmptyTable) when there is no row.
    bool remove();
    // Deletes every row of the table (not only those in range or filter).
    void emptyTable();
    // Posts a row being edited, or cancels it when nothing changed since edit(). Throws
    // data::Abort when the post is abandoned.
    void checkBrowseMode();
    bool isModified() const;

    void setFieldValue(int index, const Value& value) override;
    Value value(int index) const override;

    // --- ranges, filters, search ---
    // Restricts the rows to those whose keys in the active index lie between `from` and `to`
    // (both included, compared as the index compares); fewer values than index fields
    // restrict on the first fields only. Moves to the first row.
    void setRange(const std::vector<Value>& from, const std::vector<Value>& to);
    void cancelRange();
    // A filter expression (see Filter.h); an empty text removes it. Moves to the first row.
    void setFilter(const QString& expression, FilterOptions options = {});
    const QString& filter() const { return m_filterText; }
    // Moves to the first row in the current order whose fields equal the values (see
    // LocateOptions); false, and no move, when there is none.
    bool locate(const QStringList& fields, const std::vector<Value>& values, LocateOptions options = {});
    // Moves to the first row whose active index fields equal the values.
    bool findKey(const std::vector<Value>& values);

    // --- bookmarks ---
    Bookmark bookmark() const override;
    bool gotoBookmark(const Bookmark& bookmark) override;
    bool bookmarkValid(const Bookmark& bookmark) override;
    std::vector<Bookmark> bookmarksAfter(const Bookmark& after, int count) override;
    std::vector<Bookmark> bookmarksBefore(const Bookmark& before, int count) override;
    std::vector<StoredRow> readRows(const std::vector<Bookmark>& bookmarks) override;

    // --- positions for scroll bars (index seeks, see KeyPosition.h) ---
    double estimatedPosition(const Bookmark& bookmark) override;
    bool gotoPosition(double fraction) override;

    // --- master/detail ---
    // This table then shows and receives only the rows whose `detailField` equals the
    // master's `masterField` in its current row, and follows the master as it moves.
    // The master must outlive the link or end it with clearMaster().
    void setMaster(DataSet& master, const QString& masterField, const QString& detailField);
    void clearMaster();

    // --- events ---
    std::function<void(Table&)> onNewRecord;  // after append/insert has filled the defaults
    std::function<bool(Table&)> beforePost;   // false abandons the post
    std::function<void(Table&)> afterPost;
    std::function<PostErrorAction(Table&, const EngineError&)> onPostError;
    std::function<bool(Table&)> beforeDelete;  // false abandons the delete
    std::function<void(Table&)> afterDelete;
    std::function<void(Table&)> afterScroll;  // another row became current

    // Called by the session after a rollback: the current row is read again.
    void resync();

private:
    struct Row {
        std::int64_t rowid = 0;
        std::vector<Value> values;
    };
    struct OrderColumn {
        QString expression;  // as in ORDER BY, with the index's collation
        int field = -1;      // -1 for the row id
        bool caseInsensitive = false;
    };
    // What tells whether rows read earlier still hold: this connection's changes, the
    // program's commits on any connection, and the file's data version, which alone sees
    // other programs' commits (asked at most every VersionCheckMs: asking takes the file's
    // lock, which cost a report a third of its time when asked at every row).
    struct ChangeStamp {
        std::int64_t changes = -1;
        std::uint64_t commits = 0;
        std::int64_t dataVersion = -1;
        bool operator==(const ChangeStamp&) const = default;
    };
    static constexpr int VersionCheckMs = 50;
    // The ends of the order that positions are estimated between, kept while nothing changes.
    struct PositionScale {
        keyposition::KeyScale scale;
        std::vector<Value> firstKey;
        ChangeStamp stamp;
    };

    void requireOpen() const;
    void requireCurrent() const;
    const QString& qualifiedName() const;
    const QString& selectList() const;
    const QString& context() const;
    void prepareSqlTexts();
    void buildOrder();
    // Range, filter and master link as one condition; kept until one of them changes.
    const SqlCondition& baseCondition() const;
    SqlCondition computeBaseCondition() const;
    std::vector<Value> keyOf(const Row& row) const;
    // Conditions that select the rows after (or before) `key` in the order, one per level
    // of equal leading key fields, most specific first; each can use the index.
    std::vector<SqlCondition> keysetLevels(const std::vector<Value>& key, bool after) const;
    enum class Columns { All, Keys };
    std::vector<Row> fetch(const SqlCondition& extra, bool descending, int limit, Columns columns = Columns::All) const;
    std::vector<Row> fetchBeyond(const std::vector<Value>& key, bool after, int limit,
                                 Columns columns = Columns::All) const;
    std::optional<Row> fetchRowId(std::int64_t rowid, bool applyConditions) const;
    ChangeStamp stamp() const;
    const PositionScale* positionScale() const;  // null for an empty table
    // The order's fields before `level` equal to `key`'s, as a condition.
    SqlCondition equalLeadingFields(const std::vector<Value>& key, int level) const;

    void setCurrent(std::optional<Row> row, bool bof, bool eof);
    void moveTo(std::optional<Row> row, bool bof, bool eof);
    void repositionNear(const std::vector<Value>& key);
    void positionAfterChange(std::int64_t rowid);
    SqlCondition rangeBound(const std::vector<Value>& bound, bool lower) const;
    void startNewRow(bool appending);
    void doInsert();
    void doUpdate();
    void masterMoved();
    Value masterValue() const;
    void conditionsChanged();

    Session& m_session;
    QString m_tableName;
    QString m_folder;
    Session::Attachment m_attachment;
    TableDef m_def;
    QString m_indexName;
    std::vector<OrderColumn> m_order;
    QString m_orderAscending;
    QString m_orderDescending;
    QString m_keySelect;  // rowid and the order's fields
    QString m_context;
    struct SqlTexts {
        QString table;   // "schema"."table"
        QString select;  // rowid and every stored field
        std::vector<QString> quoted;
        QString insertAll;
        QString insertWithoutAutoInc;
        QString byRowId;
        QString dataVersion;
    } m_sql;
    mutable std::optional<SqlCondition> m_base;
    mutable std::optional<PositionScale> m_positionScale;

    State m_state = State::Inactive;
    std::optional<Row> m_current;
    std::vector<Value> m_buffer;
    std::vector<bool> m_modified;
    bool m_bof = true;
    bool m_eof = true;
    bool m_bofBeforeInsert = true;
    bool m_eofBeforeInsert = true;

    mutable std::deque<Row> m_ahead;
    mutable ChangeStamp m_aheadStamp;
    mutable std::optional<int> m_count;
    mutable ChangeStamp m_countStamp;
    // The file's data version as last asked, and when (see ChangeStamp).
    mutable std::int64_t m_dataVersion = -1;
    mutable std::chrono::steady_clock::time_point m_dataVersionAsked;

    std::optional<std::pair<std::vector<Value>, std::vector<Value>>> m_range;
    QString m_filterText;
    FilterOptions m_filterOptions;
    SqlCondition m_filter;

    DataSet* m_master = nullptr;
    QString m_masterField;
    QString m_detailField;
    Value m_masterValue;
    DataSet::Subscription m_masterSubscription;
};

}  // namespace data
