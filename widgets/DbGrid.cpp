#include "widgets/DbGrid.h"

#include "data/EngineError.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "widgets/DbEdit.h"
#include "widgets/GridCellPainter.h"
#include "widgets/GridRowHeader.h"
#include "widgets/PositionBar.h"
#include "widgets/RefusedValue.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>

#include <algorithm>
#include <set>

namespace widgets {

namespace {

constexpr int MinWindowRows = 256;  // a window holds at least this many rows, and six screens

}  // namespace

// Cell editors: a plain line edit, as long as the field allows, whose keys the grid sees
// first, and whose value is written to the field with the engine's message when the field
// refuses it. A refused value keeps its editor open, with the focus, until it is mended or
// Esc drops it: the cell cursor does not move meanwhile.
class DbGridDelegate : public QStyledItemDelegate {
public:
    explicit DbGridDelegate(DbGrid* grid) : QStyledItemDelegate(grid), m_grid(grid) { }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (!paintPlainCell(painter, cell))
            QStyledItemDelegate::paint(painter, option, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setValidator(plainTextValidator(editor));
        if (const data::FieldDef* field = m_grid->fieldDefOf(index.column()))
            editor->setMaxLength(maxInputLength(*field));
        return editor;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* line = static_cast<QLineEdit*>(editor);
        if (line == m_refused || line == m_writing)
            return;  // a text being written, or refused, stays as typed
        line->setText(index.data(Qt::EditRole).toString());
        // An amount is typed where it is shown: at the right of its cell.
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        line->setAlignment(alignment.isValid() ? Qt::Alignment(alignment.toInt()) : Qt::AlignLeft | Qt::AlignVCenter);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        write(static_cast<QLineEdit*>(editor), model, index);
    }

    // Writes the editor's text into its cell; false, with the engine's message told once for
    // the text, when the field refuses it.
    bool write(QLineEdit* line, QAbstractItemModel* model, const QModelIndex& index) const
    {
        if (line->text() == index.data(Qt::EditRole).toString()) {
            release(line);
            return true;  // nothing typed: the row is not touched
        }
        // The row going into edit mode shows itself afresh; the editor keeps what was typed.
        m_writing = line;
        try {
            model->setData(index, line->text(), Qt::EditRole);
            m_writing = nullptr;
        } catch (const data::Abort&) {
            m_writing = nullptr;
            return false;
        } catch (const data::EngineError& e) {
            m_writing = nullptr;
            if (m_refused != line || m_toldText != line->text()) {
                m_toldText = line->text();
                platform::messages().error(e.message());
            }
            m_refused = line;
            holdOnRefused(line);
            return false;
        }
        release(line);
        return true;
    }
    bool writeEditor(QWidget* editor) const
    {
        auto* line = qobject_cast<QLineEdit*>(editor);
        const QModelIndex index = m_grid->indexOfEditor(editor);
        if (!line || !index.isValid())
            return true;
        return write(line, m_grid->model(), index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && m_grid->editorKey(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            release(qobject_cast<QWidget*>(object));
        if (event->type() == QEvent::FocusOut) {
            auto* editor = qobject_cast<QWidget*>(object);
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            const bool left = reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
            if (editor && left && !editor->isAncestorOf(QApplication::focusWidget()) && !writeEditor(editor)) {
                refocusLater(editor);  // the editor stays open on the refused text
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    void release(QWidget* editor) const
    {
        if (editor && m_refused == editor) {
            m_refused = nullptr;
            m_toldText.clear();
        }
        releaseRefused(editor);
    }

    DbGrid* m_grid;
    mutable QPointer<QLineEdit> m_refused;
    mutable QLineEdit* m_writing = nullptr;
    mutable QString m_toldText;
};

DbGrid::DbGrid(QWidget* parent) : QTableView(parent)
{
    setItemDelegate(new DbGridDelegate(this));
    setVerticalHeader(new GridRowHeader(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setWordWrap(false);  // one line a row: a cell's text is drawn without a wrapping layout
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    setReadOnly(true);
}

void DbGrid::setDataSet(data::DataSet& dataSet, const QList<GridColumn>& columns)
{
    clearDataSet();
    m_dataSet = &dataSet;
    m_columns = columns;
    m_model = new data::TableModel(dataSet, this);
    m_model->setWindowRows(windowRows());
    QList<data::TableModel::Column> modelColumns;
    for (const GridColumn& c : columns)
        modelColumns.append({c.field, c.title.isEmpty() ? c.field : c.title});
    m_model->setColumns(modelColumns);
    m_model->setReadOnly(m_readOnly);
    setModel(m_model);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, m_model, &data::TableModel::titleClicked);
    connect(m_model, &data::TableModel::titleClick, this, &DbGrid::titleClick);
    connect(m_model, &data::TableModel::currentRowChanged, this, [this](int row) { followCursor(row); });
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DbGrid::rememberRows);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DbGrid::rowsReread);
    for (int i = 0; i < columns.size(); ++i) {
        setColumnHidden(i, !columns[i].visible);
        if (columns[i].width > 0)
            setColumnWidth(i, columns[i].width);
    }
    followCursor(m_model->rowOfCurrent());
    showPositionBar(!(m_model->listsFirstRow() && m_model->listsLastRow()));
    if (m_fit)
        fitColumns();
}

void DbGrid::clearDataSet()
{
    setModel(nullptr);
    delete m_model;
    m_model = nullptr;
    m_dataSet = nullptr;
    showPositionBar(false);
}

int DbGrid::rowsPerPage() const
{
    return std::max(1, viewport()->height() / std::max(1, verticalHeader()->defaultSectionSize()));
}

int DbGrid::windowRows() const { return std::max(MinWindowRows, 6 * rowsPerPage()); }

void DbGrid::rememberRows()
{
    m_shown = ShownRows();
    if (!m_model)
        return;
    const int top = rowAt(0);
    m_shown.top = m_model->bookmarkAt(top);
    if (currentIndex().isValid() && top >= 0)
        m_shown.currentOffset = currentIndex().row() - top;
}

void DbGrid::rowsReread()
{
    // The rows on screen stay where they were; after a jump, the cursor's row takes the place
    // of the row that was current.
    if (m_model && m_model->rowCount() > 0) {
        updateGeometries();
        int top = m_model->rowOf(m_shown.top);
        const int cursor = m_model->listedRowOfCurrent();
        if (top < 0 && cursor >= 0)
            top = cursor
                - std::clamp(m_shown.currentOffset >= 0 ? m_shown.currentOffset : rowsPerPage() / 3, 0,
                             rowsPerPage() - 1);
        if (top >= 0)
            scrollTo(m_model->index(std::clamp(top, 0, m_model->rowCount() - 1), std::max(0, selectedIndex())),
                     QAbstractItemView::PositionAtTop);
    }
    // Scrolled to other rows, the selection stays as it was: the view forgot it, the model
    // kept it as bookmarks. Read again (a post, a refresh, a jump of the cursor), the grid
    // selects the cursor's row alone, as any move of the cursor does.
    const bool multi = selectionMode() == QAbstractItemView::ExtendedSelection;
    if (multi && !m_movingWindow && m_model)
        m_model->clearSelection();
    followCursor(m_model ? m_model->listedRowOfCurrent() : -1, m_movingWindow);
    if (multi && m_movingWindow)
        showModelSelection();
    showPositionBar(m_model && !(m_model->listsFirstRow() && m_model->listsLastRow()));
    queueRowsCheck();
}

bool DbGrid::keepRowsAround(int first, int last, int centre)
{
    if (!m_partial || !m_model || state() == QAbstractItemView::EditingState)
        return false;
    const int margin = 2 * rowsPerPage();
    const int rows = m_model->rowCount();
    if ((m_model->listsFirstRow() || first >= margin) && (m_model->listsLastRow() || last < rows - margin))
        return false;
    m_model->setWindowRows(windowRows());
    m_movingWindow = true;
    m_model->centreOn(std::clamp(centre, 0, rows - 1));
    m_movingWindow = false;
    return true;
}

void DbGrid::queueRowsCheck()
{
    if (!m_partial || m_rowsCheckQueued)
        return;
    m_rowsCheckQueued = true;
    // After the scrolling that asked for it has finished: a model reset inside the view's
    // own scrolling would pull the rows from under it.
    QTimer::singleShot(0, this, [this] {
        m_rowsCheckQueued = false;
        const int top = std::max(0, rowAt(0));
        keepRowsAround(top, top + rowsPerPage() - 1, top + rowsPerPage() / 2);
    });
}

void DbGrid::verticalScrollbarValueChanged(int value)
{
    QTableView::verticalScrollbarValueChanged(value);
    updatePositionBar();
    queueRowsCheck();
}

void DbGrid::showPositionBar(bool partial)
{
    if (partial != m_partial) {
        m_partial = partial;
        if (partial) {
            if (!m_positionBar) {
                m_positionBar = new PositionBar(verticalScrollBar(), this);
                addScrollBarWidget(m_positionBar, Qt::AlignTop);
                connect(m_positionBar, &PositionBar::positionChosen, this, &DbGrid::goToPosition);
            }
            // The view's own bar goes on scrolling the window, hidden; the position bar shows.
            m_ownPolicy = verticalScrollBarPolicy();
            if (m_ownPolicy != Qt::ScrollBarAlwaysOff)
                setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            verticalScrollBar()->hide();
            m_positionBar->show();
        } else if (m_positionBar) {
            m_positionBar->hide();
            verticalScrollBar()->show();
            setVerticalScrollBarPolicy(m_ownPolicy);
        }
    }
    updatePositionBar();
}

void DbGrid::updatePositionBar()
{
    if (!m_partial || !m_positionBar || !m_model || !m_dataSet || !m_dataSet->isOpen())
        return;
    const int rows = m_model->rowCount();
    const int top = std::max(0, rowAt(0));
    const int bottom = rowAt(viewport()->height() - 1);
    double place = 0;
    if (m_model->listsFirstRow() && top == 0)
        place = 0;
    else if (m_model->listsLastRow() && (bottom < 0 || bottom >= rows - 1))
        place = 1;
    else {
        try {
            place = m_dataSet->estimatedPosition(m_model->bookmarkAt(top));
        } catch (const data::EngineError&) {
            return;
        }
    }
    m_positionBar->setPosition(place);
}

void DbGrid::goToPosition(double fraction)
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return;
    if (!closeCellEditor())
        return;
    try {
        m_dataSet->gotoPosition(fraction);
    } catch (const data::Abort&) {
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
    updatePositionBar();
}

bool DbGrid::jumpToEnd(bool last)
{
    if (!m_partial || !m_model)
        return false;
    m_movingWindow = true;
    if (last)
        m_model->showLastRows();
    else
        m_model->showFirstRows();
    m_movingWindow = false;
    const int rows = m_model->rowCount();
    if (rows == 0)
        return true;
    setCurrentIndex(m_model->index(last ? rows - 1 : 0, last ? lastVisibleColumn() : firstVisibleColumn()));
    return true;
}

void DbGrid::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_model)
        m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                            | QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    if (readOnly)
        setSelectionBehavior(QAbstractItemView::SelectRows);
    else
        setSelectionBehavior(QAbstractItemView::SelectItems);
}

void DbGrid::setFitColumns(bool fit)
{
    m_fit = fit;
    if (fit)
        fitColumns();
}

void DbGrid::fitColumns()
{
    if (!m_model || m_columns.isEmpty())
        return;
    int total = 0;
    for (const GridColumn& c : m_columns)
        if (c.visible)
            total += c.width > 0 ? c.width : 64;
    const int available = viewport()->width();
    if (total <= 0 || available <= 0)
        return;
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].visible)
            setColumnWidth(i, (m_columns[i].width > 0 ? m_columns[i].width : 64) * available / total);
}

void DbGrid::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    if (m_fit)
        fitColumns();
    if (m_model)
        m_model->setWindowRows(windowRows());
    updatePositionBar();
    queueRowsCheck();
}

void DbGrid::rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end)
{
    const bool following = m_following;
    m_following = true;
    QTableView::rowsAboutToBeRemoved(parent, start, end);
    m_following = following;
}

void DbGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

void DbGrid::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    QTableView::selectionChanged(selected, deselected);
    if (m_restoringSelection || !m_model || selectionMode() != QAbstractItemView::ExtendedSelection)
        return;
    // Kept as bookmarks in the model too, so the selection outlives moves of the window.
    std::set<int> rows;
    for (const QModelIndex& i : selected.indexes())
        rows.insert(i.row());
    for (const QModelIndex& i : deselected.indexes())
        rows.insert(i.row());
    for (int row : rows)
        m_model->selectRow(row, selectionModel()->isRowSelected(row, QModelIndex()));
}

void DbGrid::showModelSelection()
{
    if (!m_model || !selectionModel())
        return;
    QItemSelection shown;
    for (int row = 0; row < m_model->rowCount(); ++row)
        if (m_model->isRowSelected(row))
            shown.select(m_model->index(row, 0), m_model->index(row, 0));
    m_restoringSelection = true;
    selectionModel()->select(shown, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    m_restoringSelection = false;
}

data::RowSelection DbGrid::rowSelection() const
{
    data::RowSelection chosen;
    if (!m_model)
        return chosen;
    if (selectionMode() == QAbstractItemView::ExtendedSelection)
        return m_model->rowSelection();
    const QModelIndexList rows = selectionModel() ? selectionModel()->selectedRows() : QModelIndexList();
    for (const QModelIndex& r : rows) {
        const data::Bookmark b = m_model->bookmarkAt(r.row());
        if (b.isValid())
            chosen.marked.push_back(b);
    }
    return chosen;
}

void DbGrid::selectAll()
{
    if (!m_model || selectionMode() != QAbstractItemView::ExtendedSelection) {
        QTableView::selectAll();
        return;
    }
    m_model->selectAll();
    showModelSelection();
}

QItemSelectionModel::SelectionFlags DbGrid::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags flags = QTableView::selectionCommand(index, event);
    if ((flags & QItemSelectionModel::Clear) && m_model && selectionMode() == QAbstractItemView::ExtendedSelection
        && m_model->rowSelection().allRows) {
        m_model->clearSelection();
        // A row the view shows selected already is no change to it, so it is kept here.
        if (index.isValid() && (flags & (QItemSelectionModel::Select | QItemSelectionModel::Current)))
            m_model->selectRow(index.row());
    }
    return flags;
}

void DbGrid::clearRowSelection()
{
    if (selectionModel())
        selectionModel()->clearSelection();
    if (m_model)
        m_model->clearSelection();
}

int DbGrid::selectedIndex() const
{
    if (currentIndex().isValid())
        return currentIndex().column();
    return m_column >= 0 ? m_column : firstVisibleColumn();
}

void DbGrid::ensureRow()
{
    // An empty editable grid still offers a row to type into, as a new row of the table.
    auto* table = dynamic_cast<data::Table*>(m_dataSet);
    if (m_readOnly || !table || !m_model || m_model->rowCount() > 0 || !isEnabled())
        return;
    try {
        table->append();
    } catch (const data::Abort&) {
        return;
    }
    followCursor(m_model->rowOfCurrent());
}

void DbGrid::setSelectedIndex(int column)
{
    if (!m_model || column < 0 || column >= m_model->columnCount())
        return;
    ensureRow();
    // The cursor is the master: its row, also when it has just moved or appended.
    int row = m_model->rowOfCurrent();
    if (row < 0)
        row = currentIndex().isValid() ? currentIndex().row() : 0;
    if (row < 0)
        row = 0;
    if (m_model->rowCount() == 0)
        return;
    setCurrentIndex(m_model->index(row, column));
}

QString DbGrid::selectedField() const
{
    const int c = selectedIndex();
    return c >= 0 && c < m_columns.size() ? m_columns[c].field : QString();
}

int DbGrid::firstVisibleColumn() const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].visible)
            return i;
    return 0;
}

int DbGrid::lastVisibleColumn() const
{
    for (int i = int(m_columns.size()) - 1; i >= 0; --i)
        if (m_columns[i].visible)
            return i;
    return 0;
}

void DbGrid::followCursor(int row, bool keepSelection)
{
    if (m_following || !m_model)
        return;
    m_following = true;
    // A reload of the model forgets the current cell; the column is kept here.
    const int column = m_column >= 0 ? m_column : firstVisibleColumn();
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex target = m_model->index(row, column);
        const QItemSelectionModel::SelectionFlags select = keepSelection ? QItemSelectionModel::NoUpdate
            : m_readOnly ? QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows
                         : QItemSelectionModel::ClearAndSelect;
        if (target != currentIndex()) {
            // The cursor moved on its own (a search, a jump): the rows chosen start afresh.
            if (!keepSelection && selectionMode() == QAbstractItemView::ExtendedSelection)
                m_model->clearSelection();
            selectionModel()->setCurrentIndex(target, select);
        }
        scrollTo(target);
    }
    m_following = false;
}

void DbGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTableView::currentChanged(current, previous);  // writes a cell being edited
    if (current.isValid())
        m_column = current.column();
    if (m_following || !m_model || !current.isValid())
        return;
    if (!previous.isValid() || current.row() != previous.row()) {
        m_following = true;
        bool moved = false;
        try {
            moved = m_model->makeCurrent(current.row());
        } catch (const data::Abort&) {
        } catch (const data::EngineError& e) {
            platform::messages().error(e.message());
        }
        m_following = false;
        // Where the cursor is now: the new row, or, when the row being edited could not be
        // posted, still that row.
        followCursor(m_model->rowOfCurrent());
        if (!moved)
            return;
    }
    if (previous.isValid() && current.column() != previous.column()) {
        // The window may move the cursor while it handles the column change (a
        // recomputation walks every row); the grid follows only where it ends.
        const int column = current.column();
        m_following = true;
        emit colExit(previous.column());
        m_following = false;
        followCursor(m_model->rowOfCurrent());  // in the column the handler left it
        if (selectedIndex() == column)
            emit colEnter(column);
    }
}

bool DbGrid::closeCellEditor()
{
    QWidget* editor = QApplication::focusWidget();
    if (editor && editor != this && isAncestorOf(editor)) {
        auto* delegate = static_cast<DbGridDelegate*>(itemDelegate());
        if (!delegate->writeEditor(editor))
            return false;  // a refused value keeps its editor and the cell cursor
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return true;
}

QModelIndex DbGrid::indexOfEditor(QWidget*) const
{
    // The grid opens its editor only on the current cell.
    return m_model ? currentIndex() : QModelIndex();
}

const data::FieldDef* DbGrid::fieldDefOf(int column) const
{
    if (!m_dataSet || !m_dataSet->isOpen() || column < 0 || column >= m_columns.size())
        return nullptr;
    const int i = m_dataSet->fieldIndex(m_columns[column].field);
    return i >= 0 ? &m_dataSet->fieldDefs()[i] : nullptr;
}

bool DbGrid::editorKey(QKeyEvent* event)
{
    if (onKeyDown && onKeyDown(event))
        return true;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Writes the cell; the cell cursor stays where the window's handler put it.
        closeCellEditor();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (!closeCellEditor())
            return true;
        m_keyShown = true;
        keyPressEvent(event);
        m_keyShown = false;
        return true;
    default:
        return false;
    }
}

void DbGrid::keyPressEvent(QKeyEvent* event)
{
    if (!m_keyShown && onKeyDown && onKeyDown(event))
        return;
    if (!m_model) {
        QTableView::keyPressEvent(event);
        return;
    }
    if (!event->text().isEmpty() || event->key() == Qt::Key_F2)
        ensureRow();
    if (m_partial) {
        // Rows to move to on both sides before the view moves; the table's own ends.
        const bool control = event->modifiers() == Qt::ControlModifier;
        if (control && (event->key() == Qt::Key_Home || event->key() == Qt::Key_End)) {
            jumpToEnd(event->key() == Qt::Key_End);
            return;
        }
        const int current = currentIndex().row();
        if (current >= 0)
            keepRowsAround(current, current, current);
    }
    const int row = currentIndex().row();
    const bool lastRow = row >= m_model->rowCount() - 1 && m_model->listsLastRow();
    auto* table = dynamic_cast<data::Table*>(m_dataSet);
    if (!m_readOnly && table) {
        if (event->key() == Qt::Key_Down && lastRow && event->modifiers() == Qt::NoModifier) {
            appendRow();
            return;
        }
        if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
            deleteRow();
            return;
        }
        if ((event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier)
            && selectedIndex() == lastVisibleColumn()) {
            // Tab from the last cell goes on to the first cell of the next row.
            if (lastRow) {
                appendRow();
            } else {
                setCurrentIndex(m_model->index(row + 1, firstVisibleColumn()));
            }
            return;
        }
    }
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DbGrid::appendRow()
{
    auto* table = dynamic_cast<data::Table*>(m_dataSet);
    if (!table)
        return;
    const int column = selectedIndex();
    try {
        if (!table->append())
            return;
    } catch (const data::Abort&) {
        return;
    }
    followCursor(m_model->rowOfCurrent());
    setSelectedIndex(column == lastVisibleColumn() ? firstVisibleColumn() : column);
}

void DbGrid::deleteRow()
{
    auto* table = dynamic_cast<data::Table*>(m_dataSet);
    if (!table || (table->isEmpty() && !table->isEditing()))
        return;
    if (m_confirmDelete && !platform::messages().confirm(QStringLiteral("Delete record?")))
        return;
    try {
        table->remove();
    } catch (const data::EngineError& e) {
        platform::messages().error(e.message());
    }
}

void DbGrid::mousePressEvent(QMouseEvent* event)
{
    if (onMouseDown)
        onMouseDown(event);
    QTableView::mousePressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    QTableView::mouseDoubleClickEvent(event);
    if (m_readOnly)
        emit dblClick();
}

}  // namespace widgets
