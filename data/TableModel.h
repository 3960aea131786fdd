#pragma once

// The grid model over a data set, loading rows lazily.

#include "data/DataSet.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QString>

#include <deque>
#include <functional>
#include <unordered_map>
#include <vector>

namespace data {

// A lazy grid model over a table cursor or a query. It keeps the bookmarks of the rows
// loaded so far (more as the view scrolls: canFetchMore/fetchMore) and reads row contents
// in blocks for the rows shown, so a grid over a million rows opens at once.
//
// With a window (setWindowRows) it holds at most that many rows around the cursor instead,
// so following a jump to any row of a large table costs the same as a jump to the next one:
// when the cursor leaves the window, the window is read again around it (a model reset).
// Model rows then count from the window's first row, which need not be the table's; the
// view moves the window with centreOn(), showFirstRows() and showLastRows() as it scrolls.
// A table with no more rows than the window is listed whole, exactly as without one.
//
// The cursor stays the master: the model follows its moves (currentRowChanged), shows the
// row being edited from the cursor, and shows a new row being inserted as an extra last
// row. Editing through setData() moves the cursor to the row and puts it in edit state
// (tables only); the edit is posted by the cursor's own rules (moving away posts).
// A model that outlives its data set becomes empty.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    struct Column {
        QString field;
        QString title;
    };
    static constexpr int SelectedRole = Qt::UserRole + 1;  // bool: the row is in the selection

    explicit TableModel(DataSet& dataSet, QObject* parent = nullptr);
    ~TableModel() override;

    // The columns, by field name with their titles; every field by default.
    void setColumns(const QList<Column>& columns);
    const QList<Column>& columns() const { return m_columns; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }

    // Row colour hooks, asked for each row shown; an invalid colour leaves the default.
    void setRowForeground(std::function<QColor(const RowView&)> colour);
    void setRowBackground(std::function<QColor(const RowView&)> colour);

    // At most `rows` rows around the cursor (read again when it leaves them); 0, the default,
    // lists the rows from the first on. A new size of a window takes effect when it next moves.
    void setWindowRows(int rows);
    int windowRows() const { return m_windowRows; }
    // Whether the rows listed begin with the first row of the order, and end with its last.
    bool listsFirstRow() const { return m_listsFirst; }
    bool listsLastRow() const { return m_complete; }
    // Moves a window (a model reset, the cursor stays): around one of its rows, to the first
    // rows of the order, or to its last rows.
    void centreOn(int row);
    void showFirstRows();
    void showLastRows();

    // The row of the cursor's current row (loading bookmarks or moving the window as far as
    // needed), -1 for none.
    int rowOfCurrent();
    // The same without reading anything: -1 when the cursor's row is not listed.
    int listedRowOfCurrent() const;
    Bookmark bookmarkAt(int row) const;
    int rowOf(const Bookmark& bookmark) const;  // -1 when not listed
    // Moves the cursor to a row of the model (posting a row being edited, as any move does).
    bool makeCurrent(int row);

    // A selection of several rows, kept as bookmarks in the order they were selected, so
    // it survives the reloads that posts cause. After selectAll() every row of the data
    // set is selected, listed or not, and the bookmarks are the rows taken out again.
    void selectRow(int row, bool selected = true);
    bool isRowSelected(int row) const;
    void clearSelection();
    void selectAll();
    const RowSelection& rowSelection() const { return m_selection; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

public slots:
    // Connect the view's header sectionClicked here.
    void titleClicked(int column);

signals:
    void titleClick(const QString& fieldName);
    void currentRowChanged(int row);

private:
    void dataSetChanged(DataSetEvent event);
    void reload();
    void loadFirst();                         // inside a model reset
    void loadAround(const Bookmark& centre);  // the window around a row, inside a model reset
    void loadLast();                          // the window of the last rows, inside a model reset
    void listBookmarks(std::vector<Bookmark> bookmarks);
    void resetRows(const std::function<void()>& load);
    void appendBookmarks(int count);  // as rows inserted into the model
    bool windowed() const { return m_windowRows > 0; }
    bool inserting() const;
    const std::vector<Value>* rowValues(int row) const;
    int fieldOfColumn(int column) const;
    QVariant alignmentOfColumn(int column) const;

    DataSet* m_dataSet;  // null once the data set is destroyed: the model is then empty
    DataSet::Subscription m_subscription;
    QList<Column> m_columns;
    std::vector<int> m_columnFields;
    bool m_allFields = true;
    bool m_readOnly = false;
    std::function<QColor(const RowView&)> m_foreground;
    std::function<QColor(const RowView&)> m_background;

    std::vector<Bookmark> m_bookmarks;
    std::unordered_map<std::int64_t, int> m_rowOfId;
    int m_windowRows = 0;
    bool m_listsFirst = true;
    bool m_complete = false;
    bool m_showsInsertRow = false;
    Bookmark m_centredOn;  // the row the window was last read around, so a row it cannot show is not read for again

    // Row contents by block of rows, the least recently used dropped first.
    mutable std::unordered_map<int, std::vector<std::vector<Value>>> m_blocks;
    mutable std::deque<int> m_blockUse;

    RowSelection m_selection;
};

}  // namespace data
