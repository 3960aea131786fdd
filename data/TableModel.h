#pragma once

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

    // The row of the cursor's current row (loading bookmarks as far as needed), -1 for none.
    int rowOfCurrent();
    Bookmark bookmarkAt(int row) const;
    // Moves the cursor to a row of the model (posting a row being edited, as any move does).
    bool makeCurrent(int row);

    // A selection of several rows, kept as bookmarks in the order they were selected, so
    // it survives the reloads that posts cause.
    void selectRow(int row, bool selected = true);
    bool isRowSelected(int row) const;
    void clearSelection();
    const std::vector<Bookmark>& selectedBookmarks() const { return m_selection; }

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
    void loadFirst();                 // inside a model reset
    void appendBookmarks(int count);  // as rows inserted into the model
    bool inserting() const;
    const std::vector<Value>* rowValues(int row) const;
    int fieldOfColumn(int column) const;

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
    bool m_complete = false;
    bool m_showsInsertRow = false;

    // Row contents by block of rows, the least recently used dropped first.
    mutable std::unordered_map<int, std::vector<std::vector<Value>>> m_blocks;
    mutable std::deque<int> m_blockUse;

    std::vector<Bookmark> m_selection;
};

} // namespace data
