/*
 * Presents a DataSet's rows as a Qt table model for grids. The rows shown are a list of bookmarks:
 * either it grows from the first row in FetchCount steps through fetchMore, or, when windowed, it
 * is a fixed window around the cursor that is reloaded rather than grown. Cell contents are read
 * lazily in blocks of BlockRows rows; at most MaxBlocks blocks are kept, and the least recently
 * used block is dropped first. Data-set events reset, extend or refresh the rows. While the set
 * inserts, an extra row after the listed ones shows the cursor's buffer. setData writes into a
 * Table's edit buffer and does not post.
 */
#include "data/TableModel.h"

#include "data/EngineError.h"
#include "data/FieldValues.h"
#include "data/Table.h"

#include "core/SystemFormats.h"

#include <algorithm>

namespace data {

namespace {

constexpr int FetchCount = 256;  // bookmarks loaded per fetchMore
// Rows read together for display: a screen is read in a few blocks, not a block much
// larger than the screen (each row of a large table is a page read of its own).
constexpr int BlockRows = 16;
constexpr int MaxBlocks = 256;  // at most 4096 rows' contents kept

// What a grid shows for a field: money in the system's currency format, dates in its
// short date format, the rest as the field reads as text.
QString displayText(const FieldDef& def, const Value& value)
{
    // A null value shows as an empty cell whatever the field type.
    if (value.isNull())
        return QString();
    if (def.type == FieldType::Currency)
        return core::formatCurrency(convert::toMoney(def, value));
    return convert::toString(def, value);
}

}  // namespace

TableModel::TableModel(DataSet& dataSet, QObject* parent) : QAbstractTableModel(parent), m_dataSet(&dataSet)
{
    // With no columns given, setColumns makes every field a column and loads rows if the set is
    // already open.
    m_subscription = m_dataSet->subscribe([this](DataSetEvent e) { dataSetChanged(e); });
    setColumns({});
}

TableModel::~TableModel() = default;

void TableModel::setColumns(const QList<Column>& columns)
{
    beginResetModel();
    m_columns = columns;
    // An empty list means all fields; reload rebuilds them, so a reopened set with other fields is
    // followed.
    m_allFields = columns.isEmpty();
    if (m_allFields && m_dataSet)
        for (const FieldDef& f : m_dataSet->fieldDefs())
            m_columns.append({f.name, f.name});
    m_columnFields.clear();
    for (const Column& c : m_columns)
        m_columnFields.push_back(m_dataSet ? m_dataSet->fieldIndex(c.field) : -1);
    endResetModel();
    // Rows load only when nothing is listed yet; a later change of columns keeps the rows.
    if (m_bookmarks.empty() && m_dataSet && m_dataSet->isOpen())
        reload();
}

void TableModel::setRowForeground(std::function<QColor(const RowView&)> colour)
{
    m_foreground = std::move(colour);
    // The hook runs per cell in data(), so a new hook repaints every cell for that role.
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ForegroundRole});
}

void TableModel::setRowBackground(std::function<QColor(const RowView&)> colour)
{
    m_background = std::move(colour);
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::BackgroundRole});
}

int TableModel::fieldOfColumn(int column) const
{
    if (!m_dataSet || column < 0 || column >= int(m_columnFields.size()))
        return -1;
    int f = m_columnFields[column];
    if (f < 0)  // fields are known only once the data set is open
        f = m_dataSet->fieldIndex(m_columns[column].field);
    return f;
}

bool TableModel::inserting() const { return m_dataSet && m_dataSet->state() == DataSet::State::Insert; }

void TableModel::setWindowRows(int rows)
{
    const bool wasWindowed = windowed();
    // A window holds at least two rows (1 becomes 2); zero or less turns windowing off. Only a
    // switch between the modes reloads; a new size alone takes effect at the next load.
    m_windowRows = rows > 0 ? std::max(rows, 2) : 0;
    if (wasWindowed != windowed() && m_dataSet && m_dataSet->isOpen())
        reload();
}

void TableModel::reload()
{
    if (!m_dataSet)
        return;
    // A window stays around the cursor, or where it was while no row is current (a new row).
    Bookmark centre;
    if (windowed() && m_dataSet->isOpen()) {
        centre = m_dataSet->bookmark();
        // With no current row, as while inserting, the middle listed row keeps the window in
        // place.
        if (!centre.isValid() && !m_bookmarks.empty())
            centre = m_bookmarks[m_bookmarks.size() / 2];
    }
    beginResetModel();
    m_bookmarks.clear();
    m_rowOfId.clear();
    m_blocks.clear();
    m_blockUse.clear();
    m_centredOn = Bookmark();
    m_listsFirst = true;
    // A closed set lists nothing and counts as complete, so fetchMore is not asked for.
    m_complete = !m_dataSet->isOpen();
    if (m_allFields) {
        m_columns.clear();
        for (const FieldDef& f : m_dataSet->fieldDefs())
            m_columns.append({f.name, f.name});
    }
    m_columnFields.clear();
    for (const Column& c : m_columns)
        m_columnFields.push_back(m_dataSet->fieldIndex(c.field));
    if (m_dataSet->isOpen()) {
        if (centre.isValid())
            loadAround(centre);
        else
            loadFirst();
    }
    // Set inside the reset, so the row count and the insert row agree.
    m_showsInsertRow = inserting();
    endResetModel();
}

void TableModel::listBookmarks(std::vector<Bookmark> bookmarks)
{
    m_bookmarks = std::move(bookmarks);
    m_rowOfId.clear();
    for (size_t i = 0; i < m_bookmarks.size(); ++i)
        m_rowOfId.emplace(m_bookmarks[i].id, int(i));
}

void TableModel::loadFirst()
{
    // Fewer bookmarks than asked means the order's end was reached.
    const int count = windowed() ? m_windowRows : FetchCount;
    std::vector<Bookmark> first = m_dataSet->bookmarksAfter(Bookmark(), count);
    m_listsFirst = true;
    m_complete = int(first.size()) < count;
    listBookmarks(std::move(first));
}

void TableModel::loadLast()
{
    std::vector<Bookmark> last = m_dataSet->bookmarksBefore(Bookmark(), m_windowRows);
    // The last rows of the order; the window also begins the order only when the whole set fits in
    // it.
    m_listsFirst = int(last.size()) < m_windowRows;
    m_complete = true;
    listBookmarks(std::move(last));
}

void TableModel::loadAround(const Bookmark& centre)
{
    // Half the window before the row, the row and the rest after it; a row near either end
    // of the order gets the window's other rows from the other side.
    const int half = m_windowRows / 2;
    std::vector<Bookmark> rows = m_dataSet->bookmarksBefore(centre, half);
    m_listsFirst = int(rows.size()) < half;
    const int wanted = m_windowRows - int(rows.size());
    // Listing starts after the last earlier row, or from the start, so the centre row itself is
    // included. Example: window 10, five rows before, centre plus two after: after holds 3 of 5
    // wanted, so two more earlier rows are fetched and ten are listed.
    const std::vector<Bookmark> after = m_dataSet->bookmarksAfter(rows.empty() ? Bookmark() : rows.back(), wanted);
    m_complete = int(after.size()) < wanted;
    const int more = wanted - int(after.size());
    if (m_complete && !m_listsFirst && more > 0) {
        std::vector<Bookmark> earlier = m_dataSet->bookmarksBefore(rows.front(), more);
        m_listsFirst = int(earlier.size()) < more;
        rows.insert(rows.begin(), earlier.begin(), earlier.end());
    }
    rows.insert(rows.end(), after.begin(), after.end());
    listBookmarks(std::move(rows));
}

void TableModel::resetRows(const std::function<void()>& load)
{
    // The load runs between the begin and end of the reset, with the cache and list already empty.
    beginResetModel();
    m_bookmarks.clear();
    m_rowOfId.clear();
    m_blocks.clear();
    m_blockUse.clear();
    m_centredOn = Bookmark();
    load();
    m_showsInsertRow = inserting();
    endResetModel();
}

void TableModel::centreOn(int row)
{
    const Bookmark b = bookmarkAt(row);
    // Does nothing when not windowed, the row is not listed, or the whole set already fits in the
    // window.
    if (!windowed() || !m_dataSet || !m_dataSet->isOpen() || !b.isValid() || (m_listsFirst && m_complete))
        return;
    resetRows([this, b] { loadAround(b); });
}

void TableModel::showFirstRows()
{
    if (windowed() && m_dataSet && m_dataSet->isOpen() && !m_listsFirst)
        resetRows([this] { loadFirst(); });
}

void TableModel::showLastRows()
{
    if (windowed() && m_dataSet && m_dataSet->isOpen() && !m_complete)
        resetRows([this] { loadLast(); });
}

void TableModel::dataSetChanged(DataSetEvent event)
{
    switch (event) {
    case DataSetEvent::Destroyed:
        // The bookmarks and selection belonged to the set that is gone, so all are dropped.
        beginResetModel();
        m_dataSet = nullptr;
        m_bookmarks.clear();
        m_rowOfId.clear();
        m_blocks.clear();
        m_blockUse.clear();
        m_selection = {};
        m_listsFirst = true;
        m_complete = true;
        m_showsInsertRow = false;
        endResetModel();
        break;
    case DataSetEvent::Opened:
    case DataSetEvent::Closed:
    case DataSetEvent::DataChanged:
        reload();
        emit currentRowChanged(rowOfCurrent());
        break;
    case DataSetEvent::Scrolled:
        emit currentRowChanged(rowOfCurrent());
        break;
    case DataSetEvent::StateChanged: {
        // The insert row is added or removed after the listed rows with insert and remove signals
        // rather than a reset, so views keep their place; the current row is then refreshed below.
        const bool nowInserting = inserting();
        if (nowInserting != m_showsInsertRow) {
            const int row = int(m_bookmarks.size());
            if (nowInserting) {
                beginInsertRows(QModelIndex(), row, row);
                m_showsInsertRow = true;
                endInsertRows();
            } else {
                beginRemoveRows(QModelIndex(), row, row);
                m_showsInsertRow = false;
                endRemoveRows();
            }
        }
        [[fallthrough]];
    }
    case DataSetEvent::RecordChanged: {
        // A field typed into: the row is shown afresh where it is listed (a window scrolled
        // away from it stays where it is until the state changes).
        const int row = event == DataSetEvent::StateChanged || !windowed() ? rowOfCurrent() : listedRowOfCurrent();
        if (row >= 0) {
            // The current row's stored contents may have changed too.
            m_blocks.erase(row / BlockRows);
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
        }
        if (event == DataSetEvent::StateChanged)
            emit currentRowChanged(row);
        break;
    }
    }
}

// Not const: it may move the window or load more bookmarks to find the row.
int TableModel::rowOfCurrent()
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return -1;
    if (inserting() && m_showsInsertRow)
        return int(m_bookmarks.size());
    const Bookmark current = m_dataSet->bookmark();
    if (!current.isValid())
        return -1;
    auto it = m_rowOfId.find(current.id);
    if (it == m_rowOfId.end() && windowed()) {
        // A row outside the window (after a locate): the window moves to it, once per row, so
        // a row the window cannot show (one the conditions leave out) is not read for again.
        if (!(current == m_centredOn)) {
            resetRows([this, current] { loadAround(current); });
            m_centredOn = current;
            it = m_rowOfId.find(current.id);
        }
    }
    // A row beyond those loaded: load on in big steps until it comes.
    while (it == m_rowOfId.end() && !m_complete && !windowed()) {
        // Large steps keep the number of reads down when the row lies far down the order; the loop
        // stops once the list is complete.
        appendBookmarks(4096);
        it = m_rowOfId.find(current.id);
    }
    return it == m_rowOfId.end() ? -1 : it->second;
}

Bookmark TableModel::bookmarkAt(int row) const
{
    // Out-of-range rows, the insert row included, give an invalid bookmark.
    return row >= 0 && row < int(m_bookmarks.size()) ? m_bookmarks[size_t(row)] : Bookmark();
}

// Unlike rowOfCurrent, this never moves the window or loads rows.
int TableModel::listedRowOfCurrent() const
{
    if (!m_dataSet || !m_dataSet->isOpen())
        return -1;
    if (inserting() && m_showsInsertRow)
        return int(m_bookmarks.size());
    return rowOf(m_dataSet->bookmark());
}

int TableModel::rowOf(const Bookmark& bookmark) const
{
    if (!bookmark.isValid())
        return -1;
    const auto it = m_rowOfId.find(bookmark.id);
    return it == m_rowOfId.end() ? -1 : it->second;
}

bool TableModel::makeCurrent(int row)
{
    // The insert row is already the cursor's row.
    if (inserting() && row == int(m_bookmarks.size()))
        return true;
    const Bookmark b = bookmarkAt(row);
    return m_dataSet && b.isValid() && m_dataSet->gotoBookmark(b);
}

void TableModel::selectRow(int row, bool selected)
{
    const Bookmark b = bookmarkAt(row);
    if (!b.isValid())
        return;
    // With every row selected, the marks are the rows taken out.
    const bool marked = m_selection.allRows ? !selected : selected;
    std::vector<Bookmark>& marks = m_selection.marked;
    // A linear search over the marks; when nothing changes, no signal is sent.
    auto it = std::find(marks.begin(), marks.end(), b);
    if (marked && it == marks.end())
        marks.push_back(b);
    else if (!marked && it != marks.end())
        marks.erase(it);
    else
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1), {SelectedRole});
}

bool TableModel::isRowSelected(int row) const
{
    const Bookmark b = bookmarkAt(row);
    if (!b.isValid())
        return false;
    const auto& marks = m_selection.marked;
    // Marked differs from allRows: with all rows selected, a mark means the row was taken out.
    return (std::find(marks.begin(), marks.end(), b) != marks.end()) != m_selection.allRows;
}

void TableModel::clearSelection()
{
    m_selection = {};
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {SelectedRole});
}

void TableModel::selectAll()
{
    m_selection = RowSelection{true, {}};
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {SelectedRole});
}

int TableModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // One more row while the insert row is shown.
    return int(m_bookmarks.size()) + (m_showsInsertRow ? 1 : 0);
}

int TableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_columns.size()); }

const std::vector<Value>* TableModel::rowValues(int row) const
{
    const int block = row / BlockRows;
    auto it = m_blocks.find(block);
    if (it == m_blocks.end()) {
        const int first = block * BlockRows;
        // The last block may be shorter than BlockRows.
        const int last = std::min(int(m_bookmarks.size()), first + BlockRows);
        std::vector<Bookmark> wanted(m_bookmarks.begin() + first, m_bookmarks.begin() + last);
        std::vector<std::vector<Value>> contents(wanted.size());
        // Contents are placed by bookmark id, so readRows may return rows in any order; a listed
        // row it does not return keeps an empty vector.
        std::unordered_map<std::int64_t, size_t> slot;
        for (size_t i = 0; i < wanted.size(); ++i)
            slot.emplace(wanted[i].id, i);
        for (DataSet::StoredRow& r : m_dataSet->readRows(wanted))
            contents[slot[r.bookmark.id]] = std::move(r.values);
        // The front of m_blockUse is the least recently used block.
        if (int(m_blocks.size()) >= MaxBlocks) {
            m_blocks.erase(m_blockUse.front());
            m_blockUse.pop_front();
        }
        it = m_blocks.emplace(block, std::move(contents)).first;
    }
    if (m_blockUse.empty() || m_blockUse.back() != block) {  // a row's cells ask in a row
        m_blockUse.erase(std::remove(m_blockUse.begin(), m_blockUse.end(), block), m_blockUse.end());
        // The block moves to the back as the most recently used.
        m_blockUse.push_back(block);
    }
    // Example: row 37 is block 2, offset 5.
    const std::vector<Value>& values = it->second[size_t(row - block * BlockRows)];
    return values.empty() ? nullptr : &values;  // empty: the row is gone since it was listed
}

QVariant TableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_dataSet || !m_dataSet->isOpen() || index.row() >= rowCount())
        return QVariant();
    const int row = index.row();
    if (role == SelectedRole)
        return isRowSelected(row);
    if (role == Qt::TextAlignmentRole)
        return alignmentOfColumn(index.column());
    if (role != Qt::DisplayRole && role != Qt::EditRole && role != Qt::ForegroundRole && role != Qt::BackgroundRole)
        return QVariant();

    // The cursor's row while it is being edited or inserted shows the cursor's values.
    const bool insertRow = m_showsInsertRow && row == int(m_bookmarks.size());
    // The row under edit is matched by bookmark and shows the cursor's values rather than the
    // stored ones.
    const bool editedRow = !insertRow && m_dataSet->isEditing() && m_dataSet->bookmark() == bookmarkAt(row);
    std::vector<Value> own;
    const std::vector<Value>* values = nullptr;
    if (insertRow || editedRow) {
        for (int i = 0; i < m_dataSet->storedFieldCount(); ++i)
            own.push_back(m_dataSet->value(i));
        values = &own;
    } else {
        values = rowValues(row);
        if (!values)
            return QVariant();
    }
    const StoredRowView view(*m_dataSet, *values);
    if (role == Qt::ForegroundRole || role == Qt::BackgroundRole) {
        const auto& hook = role == Qt::ForegroundRole ? m_foreground : m_background;
        if (!hook)
            return QVariant();
        const QColor c = hook(view);
        return c.isValid() ? QVariant(c) : QVariant();
    }
    const int f = fieldOfColumn(index.column());
    if (f < 0)
        return QVariant();
    const FieldDef& def = m_dataSet->fieldDefs()[f];
    const Value v = view.value(f);
    // The edit role gives the plain text an editor starts from; display adds the currency format.
    return role == Qt::EditRole ? QVariant(convert::toString(def, v)) : QVariant(displayText(def, v));
}

// Numbers and amounts stand right-aligned, so their digits line up; texts and dates left.
QVariant TableModel::alignmentOfColumn(int column) const
{
    const int f = fieldOfColumn(column);
    if (f < 0)
        return QVariant();
    switch (m_dataSet->fieldDefs()[f].type) {
    case FieldType::Currency:
    case FieldType::Float:
    case FieldType::Integer:
    case FieldType::SmallInt:
    case FieldType::AutoInc:
        return QVariant(int(Qt::AlignRight | Qt::AlignVCenter));
    default:
        return QVariant();
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
        return m_columns[section].title;
    // Rows are numbered by their place in the order, which a window that does not begin at
    // the first row does not know: there the rows have no number (a found customer showed
    // "130", the place in the window).
    if (orientation == Qt::Vertical && role == Qt::DisplayRole && !m_listsFirst)
        return QString();
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TableModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    const int field = fieldOfColumn(index.column());
    // Only stored fields of a Table can be edited; calculated fields stay read-only.
    if (!m_readOnly && field >= 0 && field < m_dataSet->storedFieldCount() && dynamic_cast<const Table*>(m_dataSet))
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    auto* table = dynamic_cast<Table*>(m_dataSet);
    const int f = fieldOfColumn(index.column());
    if (!table || m_readOnly || role != Qt::EditRole || f < 0 || f >= m_dataSet->storedFieldCount())
        return false;
    // Fails when the cursor cannot move to the row.
    if (!makeCurrent(index.row()))
        return false;
    table->edit();
    // The value goes into the edit buffer as text by field name; the row stays in editing until it
    // is posted.
    table->fieldByName(m_dataSet->fieldDefs()[f].name).setString(value.toString());
    return true;
}

bool TableModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_complete && !windowed();  // a window is moved, not grown
}

void TableModel::fetchMore(const QModelIndex& parent)
{
    if (!parent.isValid() && !windowed())
        appendBookmarks(FetchCount);
}

void TableModel::appendBookmarks(int count)
{
    if (m_complete || !m_dataSet)
        return;
    const int first = int(m_bookmarks.size());
    // Listing continues after the last listed bookmark, or from the start when none is listed.
    const std::vector<Bookmark> more =
        m_dataSet->bookmarksAfter(m_bookmarks.empty() ? Bookmark() : m_bookmarks.back(), count);
    // A short result marks the end of the order.
    if (int(more.size()) < count)
        m_complete = true;
    if (more.empty())
        return;
    beginInsertRows(QModelIndex(), first, first + int(more.size()) - 1);
    for (const Bookmark& b : more) {
        m_rowOfId.emplace(b.id, int(m_bookmarks.size()));
        m_bookmarks.push_back(b);
    }
    endInsertRows();
}

void TableModel::titleClicked(int column)
{
    // The field name is emitted rather than the column index.
    if (column >= 0 && column < m_columns.size())
        emit titleClick(m_columns[column].field);
}

}  // namespace data
