// The cursor's editing: keys, required fields, events, implicit posts, auto-increment.

#include "DataFixture.h"

#include "data/Table.h"

#include <gtest/gtest.h>

using data::EngineError;
using data::PostErrorAction;
using data::Table;

namespace {

// The ASSERTs inside this void helper end only the helper, so the test continues past a failed
// add.
void addCustomer(Table& t, const QString& number, const QString& company)
{
    ASSERT_TRUE(t.append());
    t.fieldByName("Cust. no").setString(number);
    t.fieldByName("Company").setString(company);
    ASSERT_TRUE(t.post());
}

// Returns the engine error's code, or 0 when post did not throw, whether it returned true or
// false. Every thrown error must carry a non-empty message.
int postError(Table& t)
{
    try {
        t.post();
    } catch (const EngineError& e) {
        EXPECT_FALSE(e.message().isEmpty());
        return e.code();
    }
    return 0;
}

}  // namespace

class TableEditing : public ::testing::Test {
protected:
    datatest::DataFolder folder;
    // Members are initialised in declaration order, so folder exists before the session is made
    // from it.
    std::unique_ptr<data::Session> session = folder.session();
};

TEST_F(TableEditing, DuplicateAndMissingKeysAreRefusedWithTheirCodes)
{
    Table customers(*session, "Customers");
    customers.open();
    addCustomer(customers, "100", "First");

    ASSERT_TRUE(customers.append());
    customers.fieldByName("Cust. no").setString("100");
    // "100" is already taken, so the post fails with DuplicateKey.
    EXPECT_EQ(postError(customers), data::DuplicateKey);
    EXPECT_EQ(customers.state(), data::DataSet::State::Insert);  // the row stays for correction

    // Setting "" stores null, so the required-field check applies just as if nothing had been
    // typed.
    customers.fieldByName("Cust. no").setString("");  // an empty text is an empty field
    EXPECT_EQ(postError(customers), data::RequiredFieldMissing);
    // Discards the unposted row, so Customers keeps only the first customer.
    customers.cancel();

    Table products(*session, "Products");
    products.open();
    ASSERT_TRUE(products.append());
    products.fieldByName("Description").setString("No code");
    // The product code was never set, so the post fails.
    EXPECT_EQ(postError(products), data::RequiredFieldMissing);
    products.cancel();
    EXPECT_EQ(customers.recordCount(), 1);
    EXPECT_EQ(products.recordCount(), 0);
}

TEST_F(TableEditing, PostErrorHandlerTurnsTheErrorIntoItsOwnMessageAndKeepsEditing)
{
    Table groups(*session, "Groups");
    groups.open();
    ASSERT_TRUE(groups.append());
    groups.fieldByName("No").setInt(100);
    groups.fieldByName("Name").setString("Cash");
    ASSERT_TRUE(groups.post());

    QList<int> codes;
    // With a handler, post reports failure by returning false instead of throwing. This handler
    // records the code, clears No and abandons the post.
    groups.onPostError = [&](Table& t, const EngineError& e) {
        codes << e.code();
        t.fieldByName("No").clear();  // the window empties the number box
        return PostErrorAction::Abort;
    };
    ASSERT_TRUE(groups.append());
    groups.fieldByName("No").setInt(100);
    // The first post fails on the duplicate 100 and the handler clears No. The second post then
    // fails because No is empty, which gives the two codes below.
    EXPECT_FALSE(groups.post());
    EXPECT_FALSE(groups.post());
    EXPECT_EQ(codes, QList<int>({data::DuplicateKey, data::RequiredFieldMissing}));
    EXPECT_EQ(groups.state(), data::DataSet::State::Insert);
    EXPECT_TRUE(groups.fieldByName("No").isNull());

    // Moving away tries to post again; abandoned, the move does not happen.
    groups.fieldByName("Name").setString("Bank");
    // first() tries to post the row again; the handler abandons it, and the move throws
    // data::Abort.
    EXPECT_THROW(groups.first(), data::Abort);
    EXPECT_EQ(groups.state(), data::DataSet::State::Insert);
    // append returns false while the abandoned row is still being inserted.
    EXPECT_FALSE(groups.append());
}

TEST_F(TableEditing, EventsRunInOrderAndBeforePostCanAbandon)
{
    Table taxes(*session, "Taxes");
    QStringList log;
    bool allow = false;
    // Returning false abandons the post, and post then returns false.
    taxes.beforePost = [&](Table& t) {
        log << "beforePost";
        if (t.fieldByName("Percent").isNull())
            t.fieldByName("Percent").setDouble(25);  // a window fills a default here
        return allow;
    };
    taxes.afterPost = [&](Table&) { log << "afterPost"; };
    taxes.beforeDelete = [&](Table&) {
        log << "beforeDelete";
        return true;
    };
    taxes.afterDelete = [&](Table&) { log << "afterDelete"; };
    taxes.afterScroll = [&](Table&) { log << "afterScroll"; };
    taxes.open();
    log.clear();

    ASSERT_TRUE(taxes.append());
    taxes.fieldByName("Description").setString("VAT");
    // This post is abandoned, yet the handler has already set Percent to 25, so the next post
    // finds it filled.
    EXPECT_FALSE(taxes.post());
    allow = true;
    EXPECT_TRUE(taxes.post());
    EXPECT_DOUBLE_EQ(taxes.fieldByName("Percent").asDouble(), 25);
    EXPECT_TRUE(taxes.remove());
    // append logs afterScroll; two posts give two beforePost, and only the allowed one gives
    // afterPost; remove gives beforeDelete, afterDelete and afterScroll.
    EXPECT_EQ(log,
              QStringList({"afterScroll", "beforePost", "beforePost", "afterPost", "beforeDelete", "afterDelete",
                           "afterScroll"}));
    EXPECT_TRUE(taxes.isEmpty());
    // Removing from an empty table throws.
    EXPECT_THROW(taxes.remove(), EngineError);
}

TEST_F(TableEditing, MovingAwayPostsAChangedRowAndDropsAnUntouchedNewOne)
{
    Table taxes(*session, "Taxes");
    taxes.open();
    ASSERT_TRUE(taxes.append());
    taxes.fieldByName("Description").setString("Food");
    // The typed description makes the move post the new row.
    taxes.first();  // posts
    EXPECT_EQ(taxes.recordCount(), 1);
    ASSERT_TRUE(taxes.append());
    // An appended row with nothing typed is dropped on the move, not stored.
    taxes.first();  // nothing typed: nothing stored
    EXPECT_EQ(taxes.recordCount(), 1);

    taxes.edit();
    taxes.fieldByName("Description").setString("Food and drink");
    taxes.next();
    // next has posted the edit, and refresh rereads it from the stored row.
    taxes.refresh();
    EXPECT_EQ(taxes.fieldByName("Description").asString(), "Food and drink");

    taxes.edit();
    taxes.fieldByName("Description").setString("Lost");
    taxes.close();  // closing discards an unposted change
    taxes.open();
    EXPECT_EQ(taxes.fieldByName("Description").asString(), "Food and drink");
}

TEST_F(TableEditing, AutoIncrementGivesOneMoreThanTheHighestEverGiven)
{
    Table heads(*session, "IHead");
    heads.open();
    QList<qint64> ids;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(heads.append());
        // ID stays null until the post assigns it.
        EXPECT_TRUE(heads.fieldByName("ID").isNull());
        heads.fieldByName("Document").setString("Invoice");
        ASSERT_TRUE(heads.post());
        ids << heads.fieldByName("ID").asInt();
    }
    EXPECT_EQ(ids, QList<qint64>({1, 2, 3}));
    heads.last();
    // Removing ID 3 does not make 3 free: the next post gets 4.
    ASSERT_TRUE(heads.remove());  // the highest goes; its number is not given again
    ASSERT_TRUE(heads.append());
    ASSERT_TRUE(heads.post());
    EXPECT_EQ(heads.fieldByName("ID").asInt(), 4);
}

TEST_F(TableEditing, TextsAreKeptToTheirSizesAndTypesConvert)
{
    Table customers(*session, "Customers");
    customers.open();
    ASSERT_TRUE(customers.append());
    customers.fieldByName("Cust. no").setString("7");
    // Eighteen digits are cut to the field's 15.
    customers.fieldByName("Zip").setString("123456789012345678");    // text(15)
    customers.fieldByName("Note").setString("A note that is long");  // text(10)
    // The text "100.00" converts to a Money of 100 units.
    customers.fieldByName("Total sales").setString("100.00");
    customers.fieldByName("Periods sales").setMoney(core::Money::fromCents(2550));
    customers.fieldByName("Registered").setDate(core::Date::fromYmd(2004, 5, 17));
    customers.fieldByName("Discount").setDouble(2.5);
    ASSERT_TRUE(customers.post());
    customers.refresh();
    EXPECT_EQ(customers.fieldByName("Zip").asString(), "123456789012345");
    EXPECT_EQ(customers.fieldByName("Note").asString(), "A note tha");
    EXPECT_EQ(customers.fieldByName("Total sales").asMoney(), core::Money::fromUnits(100));
    EXPECT_EQ(customers.fieldByName("Periods sales").asMoney(), core::Money::fromCents(2550));
    EXPECT_EQ(customers.fieldByName("Registered").asDate(), core::Date::fromYmd(2004, 5, 17));
    EXPECT_DOUBLE_EQ(customers.fieldByName("Discount").asDouble(), 2.5);
    // A field added with a default gets it in new rows; empty fields read as false, 0, "".
    EXPECT_TRUE(customers.fieldByName("E-invoice").value() == data::Value(false));
    EXPECT_TRUE(customers.fieldByName("Last invoice").isNull());
    EXPECT_FALSE(customers.fieldByName("Warning").asBool());

    customers.edit();
    // A text that is not a date throws, and so does an unknown field name.
    EXPECT_THROW(customers.fieldByName("Registered").setString("not a date"), EngineError);
    EXPECT_THROW(customers.fieldByName("No such field"), EngineError);
    customers.cancel();
    // After cancel the cursor is no longer editing, so setting a field throws.
    EXPECT_THROW(customers.fieldByName("Company").setString("x"), EngineError);  // not editing
}

TEST_F(TableEditing, EditOnAnEmptyTableBeginsANewRowAtBothEnds)
{
    Table customers(*session, "Customers");
    bool bothEnds = false;
    // Records whether the cursor sits at both bof and eof when posting. Only in that case does it
    // fill the required number, with "0".
    customers.beforePost = [&](Table& t) {
        bothEnds = t.bof() && t.eof();
        if (bothEnds)
            t.fieldByName("Cust. no").setString("0");
        return true;
    };
    customers.open();
    // edit on an empty table starts an insert instead of editing.
    customers.edit();
    EXPECT_EQ(customers.state(), data::DataSet::State::Insert);
    customers.fieldByName("Company").setString("Typed into an empty table");
    ASSERT_TRUE(customers.post());
    EXPECT_TRUE(bothEnds);
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "0");

    // After one row exists, append is not at both ends, so the handler sets nothing and keeps the
    // "5" typed.
    ASSERT_TRUE(customers.append());  // "New" on a table with rows is not at both ends
    customers.fieldByName("Cust. no").setString("5");
    ASSERT_TRUE(customers.post());
    EXPECT_FALSE(bothEnds);
}
