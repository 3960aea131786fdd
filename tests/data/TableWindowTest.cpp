// What grids over large tables need from the cursor and the model: bookmarks on both sides
// of a row, estimated positions in the order, and a model that holds a window of rows
// around the cursor.

#include "DataFixture.h"

#include "data/KeyPosition.h"
#include "data/Query.h"
#include "data/Table.h"
#include "data/TableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <gtest/gtest.h>

using data::Bookmark;
using data::Table;
using data::TableModel;
using data::Value;

namespace {

constexpr int Customers = 2000;

// Companies spread over the alphabet, capitalised, in an order unlike their numbers; every
// other customer without a reference.
void fillCustomers(data::Session& session)
{
    data::Query fill(session);
    fill.setSql(
        QStringLiteral(
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO Customers (\"Cust. no\", Company, Reference) "
            "SELECT printf('%05d', i), char(65 + (i * 7) % 26) || char(97 + (i * 11) % 26) || char(97 + (i * 5) % 26) "
            "|| ' ' || i, CASE WHEN i % 2 = 0 THEN NULL ELSE 'Ref ' || i END FROM n")
            .arg(Customers));
    fill.execute();
}

std::vector<Bookmark> everyRow(data::DataSet& rows) { return rows.bookmarksAfter(Bookmark(), 1000000); }

qsizetype placeOf(const std::vector<Bookmark>& all, const Bookmark& b)
{
    return std::find(all.begin(), all.end(), b) - all.begin();
}

class TableWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fillCustomers(*session);
        customers.setIndexName("Company");
        customers.open();
    }

    QString company() { return customers.fieldByName("Company").asString(); }

    datatest::DataFolder folder;
    std::unique_ptr<data::Session> session = folder.session();
    Table customers{*session, "Customers"};
};

}  // namespace

TEST(KeyPosition, TextsKeepTheirOrderAndValueAtInvertsFractionOf)
{
    using namespace data::keyposition;
    struct Case {
        bool caseInsensitive;
        QStringList sorted;  // in the order's own order
    };
    const std::vector<Case> cases = {
        {false, {"", " a", "0", "09", "1", "A", "Az", "B", "_x", "a", "b", "zz", QString::fromUtf8("é")}},
        {true, {"0", "9", "_x", "a", "AB", "abc", "B", "b c", "ba", "zz", QString::fromUtf8("Ö")}},
    };
    for (const Case& c : cases) {
        const KeyScale scale = scaleBetween({Value(c.sorted.first())}, {Value(c.sorted.last())}, {c.caseInsensitive});
        ASSERT_EQ(scale.level, 0);
        double previous = -1;
        for (const QString& text : c.sorted) {
            const double f = fractionOf(scale, Value(text));
            EXPECT_GE(f, previous) << qPrintable(text);
            previous = f;
        }
        EXPECT_EQ(fractionOf(scale, Value(c.sorted.last())), 1.0);
        for (double f : {0.05, 0.3, 0.5, 0.77, 0.95})
            EXPECT_NEAR(fractionOf(scale, valueAt(scale, f)), f, 1e-3) << f;
    }

    // Letter case counts only where the order compares it; the first field that differs is used.
    EXPECT_EQ(scaleBetween({Value("ABC"), Value(1)}, {Value("abc"), Value(9)}, {true, false}).level, 1);
    EXPECT_EQ(scaleBetween({Value("ABC"), Value(1)}, {Value("abc"), Value(9)}, {false, false}).level, 0);
    EXPECT_EQ(scaleBetween({Value(3)}, {Value(3)}, {false}).level, -1);

    const KeyScale numbers = scaleBetween({Value(10)}, {Value(20)}, {false});
    EXPECT_DOUBLE_EQ(fractionOf(numbers, Value(15)), 0.5);
    EXPECT_EQ(fractionOf(numbers, Value(99)), 1.0);
    EXPECT_EQ(fractionOf(numbers, Value()), 0.0);  // empty values come first
    EXPECT_EQ(valueAt(numbers, 0.5), Value(15));
}

TEST_F(TableWindowTest, BookmarksBeforeARowMeetThoseAfterIt)
{
    for (const char* filter : {"", "Reference <> NULL"}) {
        customers.setFilter(QLatin1String(filter));
        const std::vector<Bookmark> all = everyRow(customers);
        ASSERT_GT(all.size(), 900u);
        const Bookmark middle = all[all.size() / 2];
        const std::vector<Bookmark> before = customers.bookmarksBefore(middle, 5);
        const std::vector<Bookmark> after = customers.bookmarksAfter(middle, 5);
        EXPECT_EQ(before,
                  std::vector<Bookmark>(all.begin() + qsizetype(all.size() / 2) - 5,
                                        all.begin() + qsizetype(all.size() / 2)));
        EXPECT_EQ(after,
                  std::vector<Bookmark>(all.begin() + qsizetype(all.size() / 2) + 1,
                                        all.begin() + qsizetype(all.size() / 2) + 6));
        EXPECT_EQ(customers.bookmarksBefore(Bookmark(), 3), std::vector<Bookmark>(all.end() - 3, all.end()));
        EXPECT_EQ(customers.bookmarksBefore(all[2], 10), std::vector<Bookmark>(all.begin(), all.begin() + 2));
        EXPECT_TRUE(customers.bookmarksBefore(all.front(), 10).empty());
    }
}

TEST_F(TableWindowTest, EstimatedPositionsFollowTheOrderAndGotoPositionGoesThere)
{
    // Two orders whose keys spread evenly (letters, digits): the estimates come close. In the
    // third, half the rows are empty and come first; the numbers in its texts do not spread
    // evenly: the estimates only keep the order.
    struct Case {
        const char* index;
        bool even;
    };
    for (const Case& c : {Case{"Company", true}, Case{"Cust. no", true}, Case{"Reference", false}}) {
        SCOPED_TRACE(c.index);
        customers.setIndexName(QLatin1String(c.index));
        const std::vector<Bookmark> all = everyRow(customers);
        ASSERT_EQ(all.size(), size_t(Customers));
        const double last = double(all.size() - 1);
        double previous = 0;
        for (size_t i = 0; i < all.size(); ++i) {
            const double p = customers.estimatedPosition(all[i]);
            ASSERT_GE(p, previous) << i;
            if (c.even && i % 50 == 0) {
                EXPECT_NEAR(p, double(i) / last, 0.05) << i;
            }
            previous = p;
        }
        EXPECT_EQ(customers.estimatedPosition(all.front()), 0.0);
        EXPECT_EQ(customers.estimatedPosition(all.back()), 1.0);

        qsizetype place = 0;
        for (double f : {0.1, 0.25, 0.5, 0.9}) {
            ASSERT_TRUE(customers.gotoPosition(f));
            const qsizetype now = placeOf(all, customers.bookmark());
            if (c.even) {
                EXPECT_NEAR(double(now) / last, f, 0.05) << f;
            }
            EXPECT_GE(now, place);
            place = now;
        }
        ASSERT_TRUE(customers.gotoPosition(1));
        EXPECT_EQ(customers.bookmark(), all.back());
        ASSERT_TRUE(customers.gotoPosition(0));
        EXPECT_EQ(customers.bookmark(), all.front());
    }

    // The scale follows changes: a customer sorting before every other is the new start.
    customers.setIndexName("Company");
    customers.append();
    customers.fieldByName("Cust. no").setString("99999");
    customers.fieldByName("Company").setString("  first of all");
    ASSERT_TRUE(customers.post());
    EXPECT_EQ(customers.estimatedPosition(customers.bookmark()), 0.0);
    ASSERT_TRUE(customers.gotoPosition(0.5));
    EXPECT_NE(customers.bookmark(), Bookmark());

    // A query has its rows at hand: its positions are exact.
    data::Query q(*session);
    q.setSql("SELECT \"Cust. no\" FROM Customers ORDER BY 1");
    q.open();
    ASSERT_TRUE(q.gotoPosition(0.5));
    EXPECT_EQ(q.recNo(), 1001);
    EXPECT_DOUBLE_EQ(q.estimatedPosition(q.bookmark()), 1000.0 / 2000.0);

    customers.setFilter("Company = 'nobody'");
    EXPECT_FALSE(customers.gotoPosition(0.5));
}

TEST_F(TableWindowTest, AWindowFollowsTheCursorToAnyRowAndMovesWithTheView)
{
    const std::vector<Bookmark> all = everyRow(customers);
    TableModel model(customers);
    model.setWindowRows(40);
    model.setColumns({{"Cust. no", "No"}, {"Company", "Company"}});
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    auto rowsAre = [&](qsizetype from) {
        for (int r = 0; r < model.rowCount(); ++r)
            if (model.bookmarkAt(r) != all[size_t(from + r)])
                return false;
        return true;
    };

    EXPECT_EQ(model.rowCount(), 40);
    EXPECT_TRUE(model.listsFirstRow());
    EXPECT_FALSE(model.listsLastRow());
    EXPECT_FALSE(model.canFetchMore({}));
    EXPECT_TRUE(rowsAre(0));

    // A jump to the middle: the window is read around it.
    QSignalSpy moved(&model, &TableModel::currentRowChanged);
    ASSERT_TRUE(customers.gotoBookmark(all[1000]));
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last().at(0).toInt(), 20);
    EXPECT_EQ(model.rowCount(), 40);
    EXPECT_TRUE(rowsAre(980));
    EXPECT_EQ(model.data(model.index(20, 1)).toString(), company());
    EXPECT_FALSE(model.listsFirstRow());
    EXPECT_FALSE(model.listsLastRow());

    // Moving inside the window does not move it.
    customers.next();
    EXPECT_EQ(model.rowOfCurrent(), 21);
    EXPECT_TRUE(rowsAre(980));

    // Near the end the window fills up from above; "Last" shows the last rows.
    ASSERT_TRUE(customers.gotoBookmark(all[1995]));
    EXPECT_EQ(model.rowOfCurrent(), 35);
    EXPECT_TRUE(rowsAre(1960));
    EXPECT_TRUE(model.listsLastRow());
    customers.first();
    EXPECT_EQ(model.rowOfCurrent(), 0);
    EXPECT_TRUE(rowsAre(0));
    customers.last();
    EXPECT_EQ(model.rowOfCurrent(), 39);

    // The view moves the window without moving the cursor; asked for the cursor's row, the
    // model brings the window back to it.
    model.centreOn(5);
    EXPECT_TRUE(rowsAre(1945));
    EXPECT_EQ(model.listedRowOfCurrent(), -1);
    model.showFirstRows();
    EXPECT_TRUE(rowsAre(0));
    EXPECT_EQ(customers.bookmark(), all[1999]);
    EXPECT_EQ(model.rowOfCurrent(), 39);
    EXPECT_TRUE(rowsAre(1960));
    model.showFirstRows();
    model.showLastRows();
    EXPECT_TRUE(rowsAre(1960));
}

TEST_F(TableWindowTest, EditingSelectionAndTheNewRowInAWindow)
{
    const std::vector<Bookmark> all = everyRow(customers);
    TableModel model(customers);
    model.setWindowRows(40);
    model.setColumns({{"Cust. no", "No"}, {"Company", "Company"}});
    ASSERT_TRUE(customers.gotoBookmark(all[1000]));
    model.selectRow(model.rowOf(all[990]));
    model.selectRow(model.rowOf(all[1010]));

    // A changed row moves to its place in the order when posted; the window follows it.
    ASSERT_TRUE(model.setData(model.index(20, 1), "Zzzz the last"));
    EXPECT_EQ(model.data(model.index(20, 1)).toString(), "Zzzz the last");
    ASSERT_TRUE(customers.post());
    EXPECT_EQ(model.bookmarkAt(model.rowOfCurrent()), all[1000]);
    EXPECT_TRUE(model.listsLastRow());
    EXPECT_EQ(model.data(model.index(model.rowOfCurrent(), 1)).toString(), "Zzzz the last");

    // The selection is kept as bookmarks while the window moves away and back.
    EXPECT_EQ(model.rowSelection().marked, (std::vector<Bookmark>{all[990], all[1010]}));
    ASSERT_TRUE(customers.gotoBookmark(all[1001]));
    EXPECT_TRUE(model.isRowSelected(model.rowOf(all[990])));
    EXPECT_TRUE(model.data(model.index(model.rowOf(all[1010]), 0), TableModel::SelectedRole).toBool());

    // A new row shows after the window's rows while it is typed.
    const int rows = model.rowCount();
    ASSERT_TRUE(customers.append());
    EXPECT_EQ(model.rowCount(), rows + 1);
    EXPECT_EQ(model.rowOfCurrent(), rows);
    customers.fieldByName("Cust. no").setString("77777");
    EXPECT_EQ(model.data(model.index(rows, 0)).toString(), "77777");
    customers.cancel();
    EXPECT_EQ(model.rowCount(), rows);
}

TEST_F(TableWindowTest, ATableNoLargerThanTheWindowIsListedWhole)
{
    customers.setFilter("\"Cust. no\" < '00031'");
    TableModel windowed(customers);
    windowed.setWindowRows(40);
    TableModel whole(customers);
    for (TableModel* m : {&windowed, &whole}) {
        EXPECT_EQ(m->rowCount(), 30);
        EXPECT_TRUE(m->listsFirstRow());
        EXPECT_TRUE(m->listsLastRow());
    }
    customers.last();
    EXPECT_EQ(windowed.rowOfCurrent(), 29);
    for (int r = 0; r < 30; ++r)
        EXPECT_EQ(windowed.bookmarkAt(r), whole.bookmarkAt(r));
}
