/*
 * Drives the data-aware widgets against a real customers table. The fixture makes a fresh data
 * folder, opens the table on its customer-number index with two rows, and sets a dollar currency
 * format. Each test builds a window whose grid, two edit boxes and navigator are bound to that
 * table. It then checks how edits, focus changes, post errors and grid clicks reach the table.
 * Messages are recorded rather than shown, so tests can count and read them.
 */
#include "core/SystemFormats.h"
#include "data/DataFolder.h"
#include "data/EngineError.h"
#include "data/KeyFile.h"
#include "data/Session.h"
#include "data/Table.h"
#include "platform/Messages.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"
#include "widgets/DbEdit.h"
#include "widgets/DbGrid.h"
#include "widgets/DbNavigator.h"
#include "widgets/Form.h"
#include "widgets/PostErrors.h"

#include <QApplication>
#include <QHeaderView>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A small window over the customers: a grid, two edit boxes and a navigator.
class CustomersWindow : public widgets::Form {
public:
    // Every widget is bound to the same table, so all of them follow its cursor. The grid shows
    // customer number and company.
    explicit CustomersWindow(data::Table& table)
    {
        auto* layout = new QVBoxLayout(panel());
        grid = new widgets::DbGrid(panel());
        grid->setDataSet(table, {{QStringLiteral("Cust. no")}, {QStringLiteral("Company")}});
        number = new widgets::DbEdit(panel());
        number->bind(table, QStringLiteral("Cust. no"));
        sales = new widgets::DbEdit(panel());
        sales->bind(table, QStringLiteral("Periods sales"));
        navigator = new widgets::DbNavigator(panel());
        navigator->bind(table);
        for (QWidget* w : std::initializer_list<QWidget*>{grid, number, sales, navigator})
            layout->addWidget(w);
    }
    widgets::DbGrid* grid;
    widgets::DbEdit* number;
    widgets::DbEdit* sales;
    widgets::DbNavigator* navigator;
};

class DataWidgetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::createDataFolder(folder.path());
        session = std::make_unique<data::Session>(QStringLiteral("sWidgets"), folder.dataFolder());
        // The session needs the table's password from the fresh data folder before the table can
        // open.
        session->addPassword(data::tablePassword(folder.dataFolder(), QStringLiteral("Customers")));
        table = std::make_unique<data::Table>(*session, QStringLiteral("Customers"));
        table->setIndexName(QStringLiteral("Cust. no"));
        table->open();
        for (const char* no : {"1", "2"}) {
            table->append();
            table->fieldByName("Cust. no").setString(QLatin1String(no));
            table->fieldByName("Company").setString(QStringLiteral("Company %1").arg(QLatin1String(no)));
            // Both rows get 123450 cents, which the format set below shows as $1,234.50.
            table->fieldByName("Periods sales").setMoney(core::Money::fromCents(123450));
            table->post();
        }
        // Puts the cursor back on the first row, customer 1.
        table->first();
        core::SystemFormats f;
        // In these patterns 1 marks the amount; '.' separates decimals and ',' separates
        // thousands.
        f.currency = {QStringLiteral("$1"), QStringLiteral("-$1"), QLatin1Char('.'), QLatin1Char(',')};
        core::setSystemFormats(f);
    }
    void TearDown() override
    {
        // Torn down in this order so the widgets go before the table they are bound to, and the
        // table before its session.
        window.reset();
        table.reset();
        session.reset();
        core::setSystemFormats(core::SystemFormats{});
    }

    testsupport::TempProgramFolder folder;
    std::unique_ptr<data::Session> session;
    std::unique_ptr<data::Table> table;
    std::unique_ptr<CustomersWindow> window;
    platform::RecordingMessageService messages;
    // Declared after messages, so recording is installed after the recorder exists and removed
    // before it goes.
    platform::ScopedMessageService scope{messages};
};

}  // namespace

TEST_F(DataWidgetsTest, EditBoxShowsMoneyAndWritesWhenLeft)
{
    window = std::make_unique<CustomersWindow>(*table);
    ASSERT_TRUE(testsupport::showActive(*window));
    // Without focus the money uses the currency format; with focus it switches to fixed notation
    // for typing.
    EXPECT_EQ(window->sales->text(), QStringLiteral("$1,234.50"));  // the currency format while shown
    window->sales->setFocus();
    EXPECT_EQ(window->sales->text(), QStringLiteral("1234.50"));  // fixed notation to edit
    window->sales->selectAll();
    // Typing puts the table into editing, but the field keeps its old value until focus leaves.
    // Then 99.5 is stored as 9950 cents.
    QTest::keyClicks(window->sales, QStringLiteral("99.5"));
    EXPECT_EQ(table->state(), data::DataSet::State::Edit);
    window->number->setFocus();  // leaving writes the field
    EXPECT_EQ(table->fieldByName("Periods sales").asMoney(), core::Money::fromCents(9950));

    // Moving to another row with the navigator posts it.
    window->navigator->press(widgets::DbNavigator::Button::Next);
    // Moving to the next row posted the edit, so the table is back to browsing and shows customer
    // 2. Going back to the first row shows the value was saved.
    EXPECT_EQ(table->state(), data::DataSet::State::Browse);
    EXPECT_EQ(window->number->text(), QStringLiteral("2"));
    table->first();
    EXPECT_EQ(table->fieldByName("Periods sales").asMoney(), core::Money::fromCents(9950));
}

TEST_F(DataWidgetsTest, ValueTheFieldCannotTakeIsRefusedWithTheEngineMessage)
{
    window = std::make_unique<CustomersWindow>(*table);
    ASSERT_TRUE(testsupport::showActive(*window));
    window->sales->setFocus();
    window->sales->selectAll();
    // Text that is not an amount: on leaving, one error message comes and the field keeps its
    // 123450 cents.
    QTest::keyClicks(window->sales, QStringLiteral("abc"));
    window->number->setFocus();
    // Lets pending events run, so the error message and any focus change are handled before the
    // checks.
    QCoreApplication::processEvents();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_EQ(table->fieldByName("Periods sales").asMoney(), core::Money::fromCents(123450));
    // The text stays for the user to mend, and so does the focus; Esc brings the field back.
    EXPECT_EQ(window->sales->text(), QStringLiteral("abc"));
    EXPECT_EQ(QApplication::focusWidget(), window->sales);
    // Esc drops the typed text and shows the field's value again in edit form. Leaving the box
    // then shows it formatted.
    QTest::keyClick(window->sales, Qt::Key_Escape);
    EXPECT_EQ(window->sales->text(), QStringLiteral("1234.50"));
    window->number->setFocus();
    EXPECT_EQ(window->sales->text(), QStringLiteral("$1,234.50"));
}

TEST_F(DataWidgetsTest, PostErrorsBecomeTheWindowsOwnMessagesAndTheRowStaysInEditing)
{
    // Counts calls of the callback handed to handlePostErrors.
    int emptied = 0;
    widgets::handlePostErrors(*table, QStringLiteral("This customer number already in use!"),
                              QStringLiteral("You must supply a customer number!"), [&] { ++emptied; });
    table->append();
    // Customer 1 already exists, so this post fails with the duplicate message. Clearing the
    // number then fails with the missing-number message. Each failure calls the callback once, and
    // the row stays being inserted.
    table->fieldByName("Cust. no").setString(QStringLiteral("1"));
    EXPECT_FALSE(table->post());
    table->fieldByName("Cust. no").clear();
    EXPECT_FALSE(table->post());
    EXPECT_EQ(messages.texts(),
              (QStringList{"This customer number already in use!", "You must supply a customer number!"}));
    EXPECT_EQ(emptied, 2);
    EXPECT_EQ(table->state(), data::DataSet::State::Insert);
    // Drops the unposted row before tear-down.
    table->cancel();
}

TEST_F(DataWidgetsTest, GridFollowsTheCursorAndSortsByTitle)
{
    window = std::make_unique<CustomersWindow>(*table);
    ASSERT_TRUE(testsupport::showActive(*window));
    QStringList clicked;
    // Records the field name of each clicked column title.
    QObject::connect(window->grid, &widgets::DbGrid::titleClick, [&](const QString& f) { clicked << f; });
    table->last();
    // The grid follows the table: the last row is index 1.
    EXPECT_EQ(window->grid->currentIndex().row(), 1);
    // Moving the grid to row 0 moves the table to customer 1.
    window->grid->setCurrentIndex(window->grid->model()->index(0, 1));  // the user moves
    EXPECT_EQ(table->fieldByName("Cust. no").asString(), QStringLiteral("1"));
    QTest::mouseClick(window->grid->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(window->grid->columnViewportPosition(1) + 5, 5));
    EXPECT_EQ(clicked, QStringList{QStringLiteral("Company")});
}
