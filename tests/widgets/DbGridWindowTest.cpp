// A grid over a table too large to list: a window of rows around the cursor, moved as the
// cursor and the scrolling go, with a position bar for the whole table.

#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/Query.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "widgets/DbGrid.h"
#include "widgets/PositionBar.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace {

// Three thousand rows is enough that the model lists only a window of them; the first test checks
// it lists fewer than a quarter, under 750.
constexpr int Customers = 3000;

// Each test gets a fresh data folder, a Customers table filled with Customers rows and opened in
// Company order, every bookmark in that order kept in `all`, and a shown window holding only the
// grid.
class DbGridWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::createDataFolder(folder.path());
        session = std::make_unique<data::Session>(QStringLiteral("sGridWindow"), folder.dataFolder());
        session->addPassword(data::tablePassword(folder.dataFolder(), QStringLiteral("Customers")));
        data::Query fill(*session);
        // The recursive CTE counts i from 1 to Customers. "Cust. no" is i padded to five digits,
        // so text order is number order, which the filter '00061' relies on. Company is three
        // letters worked out from i and then i itself: for i = 1 that is char(72), char(108),
        // char(102), giving "Hlf 1". The Company order therefore scatters the numbers.
        fill.setSql(
            QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                "INSERT INTO Customers (\"Cust. no\", Company) SELECT printf('%05d', i), "
                "char(65 + (i * 7) % 26) || char(97 + (i * 11) % 26) || char(97 + (i * 5) % 26) || ' ' || i FROM n")
                .arg(Customers));
        fill.execute();
        table = std::make_unique<data::Table>(*session, QStringLiteral("Customers"));
        // The Company index sets the order the grid lists and `all` records, so places are counted
        // in that order.
        table->setIndexName(QStringLiteral("Company"));
        table->open();
        // `all` asks for up to Customers bookmarks after a default Bookmark; the first test
        // asserts that all 3000 came back, and every place check searches it.
        all = table->bookmarksAfter(data::Bookmark(), Customers);

        window = std::make_unique<QWidget>();
        window->resize(500, 400);
        auto* layout = new QVBoxLayout(window.get());
        grid = new widgets::DbGrid(window.get());
        layout->addWidget(grid);
        grid->setDataSet(*table, {{QStringLiteral("Cust. no")}, {QStringLiteral("Company")}});
        // ASSERT in SetUp ends the test here if the window cannot be shown and activated.
        ASSERT_TRUE(testsupport::showActive(*window));
    }
    void TearDown() override
    {
        // The window and its grid go first, then the table, then the session, each before what it
        // was built on.
        window.reset();
        table.reset();
        session.reset();
    }

    // Where a row lies in the whole order.
    qsizetype placeOf(const data::Bookmark& b) const { return std::find(all.begin(), all.end(), b) - all.begin(); }
    // placeOf searches `all` one by one and returns all.size() for a bookmark it does not hold.
    qsizetype cursorPlace() const { return placeOf(table->bookmark()); }
    // The place of the row at the viewport's top edge, whatever row of the window that is.
    qsizetype topPlace() const { return placeOf(grid->tableModel()->bookmarkAt(grid->rowAt(0))); }
    bool gridOnCursor() const
    {
        // Holds only when the grid's current row is the table's cursor and that cell is at least
        // partly inside the viewport.
        return grid->tableModel()->bookmarkAt(grid->currentIndex().row()) == table->bookmark()
            && grid->viewport()->rect().intersects(grid->visualRect(grid->currentIndex()));
    }
    void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(grid, Qt::Key(k), modifiers);
        // Processing events lets queued work from the key press finish before the checks run.
        QApplication::processEvents();
    }
    void wheel(int notches)
    {
        // A negative y angle delta of 120 per notch scrolls down, so wheel(5) scrolls down by 600
        // and wheel(-5) scrolls back up by the same amount.
        QWheelEvent event(QPointF(50, 50), grid->viewport()->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        // The event goes to the viewport, as a wheel turned over the rows.
        QApplication::sendEvent(grid->viewport(), &event);
        QApplication::processEvents();
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<data::Session> session;
    std::unique_ptr<data::Table> table;
    std::vector<data::Bookmark> all;
    std::unique_ptr<QWidget> window;
    widgets::DbGrid* grid = nullptr;
    platform::RecordingMessageService messages;
    // Installs the recording service for the whole test, so the last test can check that no
    // message was shown.
    platform::ScopedMessageService scope{messages};
};

}  // namespace

TEST_F(DbGridWindowTest, FollowsAFarJumpWithAWindowAndShowsThePlaceOnThePositionBar)
{
    data::TableModel* model = grid->tableModel();
    ASSERT_EQ(all.size(), size_t(Customers));
    // Only a window of the 3000 rows is in the model.
    EXPECT_LT(model->rowCount(), Customers / 4);
    ASSERT_NE(grid->positionBar(), nullptr);
    EXPECT_TRUE(grid->positionBar()->isVisible());
    EXPECT_FALSE(grid->verticalScrollBar()->isVisible());
    EXPECT_EQ(grid->positionBar()->value(), 0);

    const auto rowLabel = [model](int row) { return model->headerData(row, Qt::Vertical).toString(); };
    // At the table's start, row labels count places from 1.
    EXPECT_EQ(rowLabel(0), QStringLiteral("1"));  // a window from the first row: places

    ASSERT_TRUE(table->gotoBookmark(all[1500]));
    EXPECT_TRUE(gridOnCursor());
    EXPECT_LT(model->rowCount(), Customers / 4);
    // Away from the start, the window's own row numbers would be wrong as places, so the label
    // stays empty.
    EXPECT_EQ(rowLabel(grid->currentIndex().row()), QString());  // not the place in the window
    // For about row 1500 of 3000, the top place over 2999 is about 0.5.
    EXPECT_NEAR(grid->positionBar()->position(), double(topPlace()) / (Customers - 1), 0.05);
    EXPECT_NEAR(grid->positionBar()->position(), 0.5, 0.05);

    // The table's own ends, from anywhere.
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table->bookmark(), all.back());
    EXPECT_TRUE(gridOnCursor());
    EXPECT_EQ(grid->positionBar()->value(), widgets::PositionBar::Steps);
    key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(table->bookmark(), all.front());
    EXPECT_TRUE(gridOnCursor());
    EXPECT_EQ(grid->positionBar()->value(), 0);

    // Few enough rows to list: the view's own scroll bar again.
    table->setFilter(QStringLiteral("\"Cust. no\" < '00061'"));
    QApplication::processEvents();
    // The filter keeps '00001' to '00060', 60 rows: few enough to list whole.
    EXPECT_EQ(model->rowCount(), 60);
    EXPECT_FALSE(grid->positionBar()->isVisible());
    EXPECT_TRUE(grid->verticalScrollBar()->isVisible());
    EXPECT_TRUE(gridOnCursor());
}

TEST_F(DbGridWindowTest, PageDownWheelAndTheBarsStepsReadRowsAtTheWindowsEdges)
{
    // The window's size, read before any move, bounds how far the paging loop goes.
    const int window = grid->tableModel()->rowCount();
    key(Qt::Key_PageDown);
    // One PageDown from place 0 gives the size of a page.
    const qsizetype page = cursorPlace();
    ASSERT_GT(page, 5);
    // Far past the window's first end: every page moves the cursor as far, the grid with it.
    for (int i = 2; i * page < window * 3; ++i) {
        key(Qt::Key_PageDown);
        ASSERT_EQ(cursorPlace(), i * page);
        ASSERT_TRUE(gridOnCursor());
    }
    while (cursorPlace() > 0)
        key(Qt::Key_PageUp);
    EXPECT_EQ(table->bookmark(), all.front());
    EXPECT_TRUE(gridOnCursor());

    // The wheel scrolls the rows, not the cursor, also beyond the window it began in.
    for (int i = 0; i < 40; ++i)
        wheel(5);
    // Forty turns of five notches carry the top row past the first window and a page, while the
    // cursor stays on the first row.
    EXPECT_GT(topPlace(), window + page);
    EXPECT_EQ(table->bookmark(), all.front());
    // Moving the window never lets the model list more than its window size.
    EXPECT_LE(grid->tableModel()->rowCount(), grid->tableModel()->windowRows());
    EXPECT_NEAR(grid->positionBar()->position(), double(topPlace()) / (Customers - 1), 0.05);

    // So do the position bar's steps and the wheel over it.
    const qsizetype top = topPlace();
    // A page step of the bar must move the rows at least half a page, and must not move the
    // cursor.
    grid->positionBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QApplication::processEvents();
    const qsizetype paged = topPlace();
    EXPECT_GT(paged, top + page / 2);
    // A positive angle delta of 480 over the bar scrolls back up.
    QWheelEvent up(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120 * 4), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
    QApplication::sendEvent(grid->positionBar(), &up);
    QApplication::processEvents();
    EXPECT_LT(topPlace(), paged);
    EXPECT_EQ(table->bookmark(), all.front());
}

TEST_F(DbGridWindowTest, DraggingThePositionBarMovesTheCursorToAboutThatPlace)
{
    widgets::PositionBar* bar = grid->positionBar();
    for (double place : {0.5, 0.2, 0.9}) {
        // While the slider is held down, moving it leaves the cursor alone; the jump happens on
        // release.
        bar->setSliderDown(true);
        // The place as bar steps, for example 0.2 of PositionBar::Steps, rounded.
        bar->setSliderPosition(qRound(place * widgets::PositionBar::Steps));
        EXPECT_EQ(cursorPlace(), 0);  // nothing moves while dragging
        bar->setSliderDown(false);
        QApplication::processEvents();
        EXPECT_NEAR(double(cursorPlace()) / (Customers - 1), place, 0.05);
        EXPECT_TRUE(gridOnCursor());
        EXPECT_NEAR(bar->position(), place, 0.05);
        // Returning to the first row lets the next drag check again that nothing moves while
        // dragging.
        table->first();
    }
    bar->triggerAction(QAbstractSlider::SliderToMaximum);  // "Bottom" of the bar's menu
    EXPECT_EQ(table->bookmark(), all.back());
    EXPECT_EQ(bar->value(), widgets::PositionBar::Steps);
}

TEST_F(DbGridWindowTest, CtrlASelectsEveryRowOfTheTableNotOnlyTheListedOnes)
{
    grid->setMultiSelect(true);
    ASSERT_LT(grid->tableModel()->rowCount(), Customers);  // only a window of rows is listed
    key(Qt::Key_A, Qt::ControlModifier);
    data::RowSelection chosen = grid->rowSelection();
    // allRows with no marked rows stands for every row of the table, listed or not.
    EXPECT_TRUE(chosen.allRows);
    EXPECT_TRUE(chosen.marked.empty());
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(0, {}));

    // Ctrl+click takes a row out again; rows listed later show as chosen.
    const auto click = [this](int row, Qt::KeyboardModifiers modifiers) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, modifiers,
                          grid->visualRect(grid->model()->index(row, 1)).center());
        QApplication::processEvents();
    };
    // The bookmark is taken before the click, to compare with the marked list afterwards.
    const data::Bookmark second = grid->tableModel()->bookmarkAt(1);
    click(1, Qt::ControlModifier);
    chosen = grid->rowSelection();
    EXPECT_TRUE(chosen.allRows);
    // Under allRows, `marked` holds the rows taken out again.
    EXPECT_EQ(chosen.marked, std::vector<data::Bookmark>{second});
    for (int i = 0; i < 40; ++i)
        wheel(5);
    // rowOf gives a negative row for a bookmark outside the listed window.
    ASSERT_LT(grid->tableModel()->rowOf(all[0]), 0);  // the window has moved on
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(grid->rowAt(0), {}));
    for (int i = 0; i < 40; ++i)
        wheel(-5);
    EXPECT_TRUE(grid->rowSelection().allRows);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(grid->tableModel()->rowOf(all[0]), {}));
    // After the window is read again, the row taken out is still shown as not chosen.
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(grid->tableModel()->rowOf(second), {}));

    // A plain click starts afresh with that row alone.
    click(grid->rowAt(0), Qt::NoModifier);
    chosen = grid->rowSelection();
    EXPECT_FALSE(chosen.allRows);
    EXPECT_EQ(chosen.marked.size(), 1u);
}

TEST_F(DbGridWindowTest, SelectionAndEditingSurviveMovesOfTheWindow)
{
    grid->setMultiSelect(true);
    // At the table's start the window begins at place 0, so rows 3 and 5 are all[3] and all[5].
    grid->selectionModel()->select(grid->model()->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    grid->selectionModel()->select(grid->model()->index(5, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    const std::vector<data::Bookmark> chosen{all[3], all[5]};
    EXPECT_EQ(grid->rowSelection().marked, chosen);
    for (int i = 0; i < 40; ++i)
        wheel(5);
    ASSERT_LT(grid->tableModel()->rowOf(all[3]), 0);  // the window has moved away from them
    EXPECT_EQ(grid->rowSelection().marked, chosen);
    for (int i = 0; i < 40; ++i)
        wheel(-5);
    // Back at the start, all[3] must be listed at row 3 again, so rows 3 to 5 can be checked by
    // number.
    ASSERT_EQ(grid->tableModel()->rowOf(all[3]), 3);
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(3, {}));
    EXPECT_TRUE(grid->selectionModel()->isRowSelected(5, {}));
    EXPECT_FALSE(grid->selectionModel()->isRowSelected(4, {}));

    // Down on a row at the window's end moves on in the table; on the table's last row it
    // begins a new one.
    grid->setMultiSelect(false);
    grid->setReadOnly(false);
    key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(table->bookmark(), all.back());
    key(Qt::Key_Down);
    // Down on the table's last row begins a new row; cancel drops it again.
    EXPECT_EQ(table->state(), data::DataSet::State::Insert);
    table->cancel();
    ASSERT_TRUE(table->gotoBookmark(all[1000]));
    const int row = grid->currentIndex().row();
    // The window is placed so that all[1000] lands on the last listed row, which the next line
    // asserts.
    grid->tableModel()->centreOn(row - grid->tableModel()->rowCount() / 2 + 1);  // the cursor at the last row
    ASSERT_EQ(grid->tableModel()->rowOf(all[1000]), grid->tableModel()->rowCount() - 1);
    grid->setCurrentIndex(grid->model()->index(grid->tableModel()->rowCount() - 1, 1));
    key(Qt::Key_Down);
    EXPECT_EQ(table->state(), data::DataSet::State::Browse);
    // Down from the window's last row reads on in the table and stays in Browse, without starting
    // a new row.
    EXPECT_EQ(table->bookmark(), all[1001]);
    EXPECT_TRUE(gridOnCursor());
    EXPECT_TRUE(messages.shown.isEmpty());
}
