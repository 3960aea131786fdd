// The lazy grid model over a cursor.

#include "DataFixture.h"

#include "data/Query.h"
#include "data/Table.h"
#include "data/TableModel.h"

#include "core/SystemFormats.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using data::Table;
using data::TableModel;
using data::Value;

class TableModelTest : public ::testing::Test {
protected:
    // Fills 600 customers in Company order inside one transaction. Numbers are zero-padded to four
    // digits, so row i is "000i" and "Company 000i" in both orders. Sales are i*100+50 cents,
    // Warning is true on even rows, and the cursor ends on the first row.
    void SetUp() override
    {
        customers.setIndexName("Company");
        customers.open();
        data::Session::Transaction tx(*session);
        for (int i = 0; i < 600; ++i) {
            ASSERT_TRUE(customers.append());
            customers.fieldByName("Cust. no").setString(QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')));
            customers.fieldByName("Company").setString(QStringLiteral("Company %1").arg(i, 4, 10, QLatin1Char('0')));
            customers.fieldByName("Periods sales").setMoney(core::Money::fromCents(i * 100 + 50));
            customers.fieldByName("Warning").setBool(i % 2 == 0);
            ASSERT_TRUE(customers.post());
        }
        tx.commit();
        customers.first();
    }

    QString text(TableModel& m, int row, int column) { return m.data(m.index(row, column)).toString(); }

    datatest::DataFolder folder;
    std::unique_ptr<data::Session> session = folder.session();
    // Declared after session, so it is initialised after it.
    Table customers{*session, "Customers"};
};

TEST_F(TableModelTest, LoadsRowsAsTheViewScrollsAndFollowsTheCursor)
{
    TableModel model(customers);
    model.setColumns({{"Cust. no", "No"}, {"Company", "Company"}, {"Periods sales", "Sales"}});
    EXPECT_EQ(model.headerData(2, Qt::Horizontal).toString(), "Sales");
    // Only 256 of the 600 rows are loaded at first, so more can be fetched.
    EXPECT_EQ(model.rowCount(), 256);
    EXPECT_TRUE(model.canFetchMore({}));
    EXPECT_EQ(text(model, 3, 1), "Company 0003");
    // Row 3 has 350 cents. The display role uses the currency format, and the edit role gives the
    // plain number 3.5.
    EXPECT_EQ(text(model, 3, 2), core::formatCurrency(core::Money::fromCents(350)));
    EXPECT_EQ(model.data(model.index(3, 2), Qt::EditRole).toString(), "3.5");

    QSignalSpy moved(&model, &TableModel::currentRowChanged);
    // The lower-case text still finds Company 0550, which is row 550. To report that row, the
    // model must load bookmarks up to it.
    ASSERT_TRUE(customers.locate({"Company"}, {Value("company 0550")}, {true, true}));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 550);  // the bookmarks up to it were loaded
    EXPECT_GE(model.rowCount(), 551);
    EXPECT_EQ(text(model, 550, 0), "0550");

    while (model.canFetchMore({}))
        model.fetchMore({});
    EXPECT_EQ(model.rowCount(), 600);
    // Checks the model's consistency, reporting problems as warnings rather than failures.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    // makeCurrent moves the cursor itself, as the next line shows.
    ASSERT_TRUE(model.makeCurrent(10));
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "0010");
    EXPECT_EQ(model.rowOfCurrent(), 10);
}

TEST_F(TableModelTest, SelectionIsKeptAsBookmarksAcrossReloads)
{
    TableModel model(customers);
    model.selectRow(5);
    model.selectRow(2);
    model.selectRow(7);
    // Passing false deselects 5, leaving 2 and 7.
    model.selectRow(5, false);
    EXPECT_TRUE(model.isRowSelected(2));
    EXPECT_TRUE(model.data(model.index(7, 0), TableModel::SelectedRole).toBool());

    // A post reloads the model; the selection still names the same customers, in order.
    ASSERT_TRUE(model.makeCurrent(0));
    // Row 0 is customer 0000. Renamed to sort last, it moves to the end, so every row after it
    // moves up one.
    customers.edit();
    customers.fieldByName("Company").setString("Zzz moved to the end");
    ASSERT_TRUE(customers.post());
    QStringList selected;
    for (const data::Bookmark& b : model.rowSelection().marked) {
        ASSERT_TRUE(customers.gotoBookmark(b));
        selected << customers.fieldByName("Cust. no").asString();
    }
    EXPECT_EQ(selected, QStringList({"0002", "0007"}));
    EXPECT_TRUE(model.isRowSelected(1));  // 0002 now stands one row up
    model.clearSelection();
    EXPECT_TRUE(model.rowSelection().marked.empty());
}

TEST_F(TableModelTest, TitlesColoursEditingAndTheRowBeingInserted)
{
    TableModel model(customers);
    model.setColumns({{"Cust. no", "Cust. no"}, {"Company", "Company"}});
    QSignalSpy titles(&model, &TableModel::titleClick);
    // The signal carries the field name of column 1, not its title.
    model.titleClicked(1);
    ASSERT_EQ(titles.size(), 1);
    EXPECT_EQ(titles.first().at(0).toString(), "Company");

    // Row 0 is i = 0 with Warning set, so it shows red. For row 1 the function returns an invalid
    // QColor, and the model gives no value at all.
    model.setRowForeground(
        [](const data::RowView& row) { return row.fieldByName("Warning").asBool() ? QColor(Qt::red) : QColor(); });
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_FALSE(model.data(model.index(1, 0), Qt::ForegroundRole).isValid());

    // setData puts the cursor into Edit, and the display reads the unposted value from the cursor.
    ASSERT_TRUE(model.setData(model.index(4, 1), "Changed in the grid"));
    EXPECT_EQ(customers.state(), data::DataSet::State::Edit);
    EXPECT_EQ(text(model, 4, 1), "Changed in the grid");  // shown from the cursor before posting
    customers.next();                                     // moving away posts
    // The count stays 600 because the change edited a row and did not add one.
    EXPECT_EQ(customers.recordCount(), 600);

    // Amounts line up on the right; texts keep the view's default.
    model.setColumns({{"Cust. no", "Cust. no"}, {"Periods sales", "Sales"}, {"Registered", "Registered"}});
    // Periods sales is right-aligned; the number and Registered columns give no alignment value.
    EXPECT_EQ(model.data(model.index(0, 1), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    EXPECT_FALSE(model.data(model.index(0, 0), Qt::TextAlignmentRole).isValid());
    EXPECT_FALSE(model.data(model.index(0, 2), Qt::TextAlignmentRole).isValid());

    const int rows = model.rowCount();
    // The row being inserted appears at the end as current and shows the typed value; cancel
    // removes it again.
    ASSERT_TRUE(customers.append());
    EXPECT_EQ(model.rowCount(), rows + 1);
    EXPECT_EQ(model.rowOfCurrent(), rows);
    customers.fieldByName("Cust. no").setString("9999");
    EXPECT_EQ(text(model, rows, 0), "9999");
    customers.cancel();
    EXPECT_EQ(model.rowCount(), rows);
}

TEST_F(TableModelTest, AGridOverAQueryAndItsCalculatedField)
{
    data::Query q(*session);
    // Selects customers 0000 to 0002 in descending order, so row 0 is 0002.
    q.setSql("SELECT \"Cust. no\", \"Periods sales\" FROM Customers WHERE \"Cust. no\" < '0003' ORDER BY 1 DESC");
    // Twice 250 cents for row 0 gives the 500 checked below.
    q.addCalculatedField("Double", data::FieldType::Currency, [](const data::RowView& row) {
        return Value(row.fieldByName("Periods sales").asMoney() + row.fieldByName("Periods sales").asMoney());
    });
    q.open();
    TableModel model(q);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model.rowCount(), 3);
    // The calculated field counts as a third column.
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(text(model, 0, 0), "0002");
    EXPECT_EQ(text(model, 0, 2), core::formatCurrency(core::Money::fromCents(500)));
    // Cells of a query are not editable.
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    q.last();
    EXPECT_EQ(model.rowOfCurrent(), 2);
}

TEST(TableModelLifetime, AModelAndADetailOutlivingTheirTablesAreSafe)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    auto heads = std::make_unique<Table>(*session, "IHead");
    Table rows(*session, "IRow");
    // IRow becomes a detail of IHead, linked on ID.
    rows.setMaster(*heads, "ID", "ID");
    heads->open();
    rows.open();
    ASSERT_TRUE(heads->append());
    ASSERT_TRUE(heads->post());
    TableModel model(*heads);
    EXPECT_EQ(model.rowCount(), 1);
    heads.reset();  // a window's table goes before its grid
    // Once the table is gone, the model reports no rows, no data and no current row.
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_FALSE(model.data(model.index(0, 0)).isValid());
    EXPECT_FALSE(model.makeCurrent(0));
    // The detail is unlinked, so its new row gets no ID.
    ASSERT_TRUE(rows.append());  // the detail is no longer linked
    EXPECT_TRUE(rows.fieldByName("ID").isNull());
    rows.cancel();
}
