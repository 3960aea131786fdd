#pragma once

// The data-aware grid over a table or a query.

#include "data/DataSet.h"
#include "data/TableModel.h"

#include <QTableView>

#include <functional>
#include <vector>

namespace widgets {

class PositionBar;

struct GridColumn {
    GridColumn(const QString& fieldName, const QString& caption = {}, int pixels = 0, bool shown = true)
        : field(fieldName), title(caption), width(pixels), visible(shown)
    { }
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
//
// A large table is listed as a window of a few screens of rows around the cursor, moved as
// the cursor or the scrolling comes near its edges (the rows on screen stay in place), so a
// jump to any row of a million costs what a jump to the next one does. While the window
// holds only part of the rows, a position bar stands in for the scroll bar (PositionBar.h);
// Ctrl+Home and Ctrl+End go to the first and last rows of the table. A table that fits into
// the window is listed whole, with the view's own scroll bar.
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
    // The rows chosen; with several rows allowed, Ctrl+A chooses every row of the data set,
    // also those not listed yet.
    data::RowSelection rowSelection() const;
    void clearRowSelection();
    void selectAll() override;
    void setConfirmDelete(bool confirm) { m_confirmDelete = confirm; }
    // The bar shown while only part of the rows is listed; null until then.
    PositionBar* positionBar() const { return m_positionBar; }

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
    void verticalScrollbarValueChanged(int value) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    // A click or key that starts the selection afresh also ends a selection of all rows.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

private:
    friend class DbGridDelegate;
    // A key pressed in a cell editor: the window's handler first, then the grid's own keys.
    bool editorKey(QKeyEvent* event);
    // Writes and closes the cell editor; false, the editor staying open, when its value is
    // refused.
    bool closeCellEditor();
    QModelIndex indexOfEditor(QWidget* editor) const;
    const data::FieldDef* fieldDefOf(int column) const;
    void followCursor(int row, bool keepSelection = false);
    // Selects in the view the listed rows that the model holds as selected.
    void showModelSelection();
    // Before the model's rows are read again (a reload or a move of its window), notes the
    // top row on screen and the current row's place; afterwards shows the same rows again.
    void rememberRows();
    void rowsReread();
    // Moves the window when rows first..last come within two screens of one of its edges that
    // is not the table's; true when it moved.
    bool keepRowsAround(int first, int last, int centre);
    void queueRowsCheck();
    void showPositionBar(bool partial);
    void updatePositionBar();
    void goToPosition(double fraction);
    bool jumpToEnd(bool last);
    int rowsPerPage() const;
    int windowRows() const;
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
    bool m_following = false;  // the view is being moved to the cursor, not by the user
    bool m_keyShown = false;   // a key from a cell editor the window's handler has seen already
    int m_column = -1;         // the current column, also while the model reloads

    PositionBar* m_positionBar = nullptr;
    bool m_partial = false;  // the model lists only part of the rows
    bool m_rowsCheckQueued = false;
    bool m_restoringSelection = false;
    bool m_movingWindow = false;  // the grid moves the model's window as it scrolls
    Qt::ScrollBarPolicy m_ownPolicy = Qt::ScrollBarAsNeeded;
    // What was on screen before the rows were read again.
    struct ShownRows {
        data::Bookmark top;
        int currentOffset = -1;  // the current row's distance from the top row
    } m_shown;
};

}  // namespace widgets
