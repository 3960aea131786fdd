#pragma once

#include "data/DataSet.h"
#include "data/TableModel.h"

#include <QTableView>

#include <functional>
#include <vector>

namespace widgets {

struct GridColumn {
    GridColumn(const QString& fieldName, const QString& caption = {}, int pixels = 0, bool shown = true)
        : field(fieldName), title(caption), width(pixels), visible(shown)
    {
    }
    QString field;
    QString title;  // the field name when empty
    int width;      // pixels; 0 leaves the view's choice
    bool visible;
};

// The data-aware grid: a table view over a table or query that follows the cursor and
// moves it. Read-only or editable; a click on a column title reports the field; rows can be
// coloured; several rows can be selected and are kept as bookmarks.
//
// Editing works as in data-aware programs: typing in a cell puts the row in edit mode,
// leaving the row posts it, Down on the last row appends a new one (dropped again when it
// is left untouched), Ctrl+Delete deletes the current row. A value the field cannot take
// is refused with the engine's message.
//
// Column positions count hidden columns, so a window can name its columns by position.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(QWidget* parent = nullptr);

    void setDataSet(data::DataSet& dataSet, const QList<GridColumn>& columns);
    // Lets go of the data set (the grid then shows nothing), e.g. before it closes.
    void clearDataSet();
    data::DataSet* dataSet() const { return m_dataSet; }
    data::TableModel* tableModel() const { return m_model; }

    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    // Columns share the grid's width in proportion to their widths, also when it resizes.
    void setFitColumns(bool fit);
    void setMultiSelect(bool on);
    std::vector<data::Bookmark> selectedBookmarks() const;
    void clearRowSelection();
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }

    // The current column (counting hidden ones) and moving the cell cursor to a column.
    int selectedIndex() const;
    void setSelectedIndex(int column);
    QString selectedField() const;

    // Sees every key pressed in the grid or in a cell being edited, before the grid's own
    // handling; it does not consume the key unless it accepts the event and returns true.
    std::function<bool(QKeyEvent*)> onKeyDown;
    // Sees every mouse press on the grid's cells.
    std::function<void(QMouseEvent*)> onMouseDown;

signals:
    void titleClick(const QString& fieldName);
    // The cell cursor left a column (its edited value already written to the field).
    void colExit(int column);
    void colEnter(int column);
    void dblClick();

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The view moves its current cell off rows that go away (a new row once it is posted);
    // that is no move of the user's, so the cursor is not moved with it.
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override;

private:
    friend class DbGridDelegate;
    // A key pressed in a cell editor: the window's handler first, then the grid's own keys.
    bool editorKey(QKeyEvent* event);
    void closeCellEditor();
    void followCursor(int row);
    void fitColumns();
    void appendRow();
    void ensureRow();
    void deleteRow();
    int firstVisibleColumn() const;
    int lastVisibleColumn() const;

    data::DataSet* m_dataSet = nullptr;
    data::TableModel* m_model = nullptr;
    QList<GridColumn> m_columns;
    bool m_readOnly = true;
    bool m_fit = false;
    bool m_confirmDelete = true;
    bool m_following = false;
    bool m_keyShown = false;
    int m_column = -1;        // the current column, also while the model reloads  // a key from a cell editor the handler has seen already
};

} // namespace widgets
