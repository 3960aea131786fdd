// The version upgrades of the start-up sequence, on real old table files.

#include "DataFixture.h"

#include "data/Query.h"
#include "data/Table.h"
#include "data/UpdateModule.h"
#include "widgets/UpgradeMessages.h"

#include "platform/Messages.h"

#include <gtest/gtest.h>

using data::Table;
using data::Value;

namespace {

// Compares the structure the session reads from a table's file with the schema's current
// definition: version, encryption flag, then each field and each index in order. The sizes are
// asserted before each loop, so a length mismatch leaves the helper before it indexes past the
// shorter list. Fields are numbered from 1 in the failure text and indexes from 0.
void expectCurrentStructure(data::Session& session, const QString& table)
{
    const data::TableDef onDisk = session.tableStructure(table);
    const data::TableDef expected = *data::Schema::table(table);
    EXPECT_EQ(onDisk.version, expected.version) << table.toStdString();
    EXPECT_EQ(onDisk.encrypted, expected.encrypted) << table.toStdString();
    ASSERT_EQ(onDisk.fields.size(), expected.fields.size()) << table.toStdString();
    for (int i = 0; i < expected.fields.size(); ++i)
        EXPECT_TRUE(onDisk.fields[i] == expected.fields[i]) << table.toStdString() << " field " << i + 1;
    ASSERT_EQ(onDisk.indexes.size(), expected.indexes.size()) << table.toStdString();
    for (int i = 0; i < expected.indexes.size(); ++i)
        EXPECT_TRUE(onDisk.indexes[i] == expected.indexes[i]) << table.toStdString() << " index " << i;
}

}  // namespace

// Five tables start at version 1 and are filled with values that probe a rename, truncation and
// nulls before the whole upgrade runs. The test then checks the notices, every structure, every
// stored value, and that a second run does nothing.
TEST(Upgrades, OldTablesComeUpStepByStepKeepingEveryValue)
{
    // Products and IRow are not listed here and raise no notice below, yet they are still compared
    // with the current structure after the run.
    datatest::DataFolder folder({{"Customers", 1}, {"IHead", 1}, {"TRow", 1}, {"Printrow", 1}, {"Taxes", 1}});
    {
        auto session = folder.session();
        Table customers(*session, "Customers");
        customers.open();
        // The value written here under "Postcode" is read back after the upgrade under "Zip".
        ASSERT_EQ(customers.fieldDefs()[7].name, "Postcode");  // the old field at position 8
        // The second postcode is 21 characters long and must come back cut to 15. The third row
        // passes null pointers, which QString::fromLatin1 turns into null strings.
        const char* rows[][4] = {{"1", "Smith & Co", "SW1A 1AA", "London"},
                                 {"2", "Far Away", "1234567890-1234567890", "Nowhere"},
                                 {"3", nullptr, nullptr, nullptr}};
        for (const auto& r : rows) {
            ASSERT_TRUE(customers.append());
            customers.fieldByName("Cust. no").setString(QString::fromLatin1(r[0]));
            customers.fieldByName("Company").setString(QString::fromLatin1(r[1]));
            customers.fieldByName("Postcode").setString(QString::fromLatin1(r[2]));
            customers.fieldByName("City").setString(QString::fromLatin1(r[3]));
            customers.fieldByName("Periods sales").setMoney(core::Money::fromCents(2550));
            customers.fieldByName("Discount").setDouble(1.5);
            ASSERT_TRUE(customers.post());
        }
        Table heads(*session, "IHead");
        heads.open();
        ASSERT_TRUE(heads.append());
        heads.fieldByName("Invoice no").setString("1001");
        heads.fieldByName("Total").setMoney(core::Money::fromUnits(125));
        heads.fieldByName("Paid").setDate(core::Date::fromYmd(2004, 5, 17));
        ASSERT_TRUE(heads.post());
        Table edit(*session, "TRow");
        edit.open();
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(edit.append());
            edit.fieldByName("Code").setString(QStringLiteral("CODE%1").arg(i));
            ASSERT_TRUE(edit.post());
        }
        edit.last();
        ASSERT_TRUE(edit.remove());  // the counter stays at 3 through the rebuild
        Table taxes(*session, "Taxes");
        taxes.open();
        ASSERT_TRUE(taxes.append());
        taxes.fieldByName("Description").setString("VAT 25 %");
        taxes.fieldByName("Percent").setDouble(25);
        ASSERT_TRUE(taxes.post());
    }

    // The recorder collects what the upgrade reports through the platform message service while
    // `scoped` lives, and UpgradeMessages hands each step's notice to that service.
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    widgets::UpgradeMessages shownAsMessages;
    data::upgradeTableVersions(folder.path(), shownAsMessages);
    // The order follows the steps, not the tables: all four Customers steps come first, and
    // IHead's first step comes before TRow and Printrow while its second comes only after them.
    // The texts must match exactly, including the differing "to version" wording.
    EXPECT_EQ(
        messages.texts(),
        QStringList(
            {"Customers database is upgraded from version 1 to 2", "Customers database is upgraded from version 2 to 3",
             "Customers database is upgraded from version 3 to 4", "Customers database is upgraded from version 4 to 5",
             "Invoice database is upgraded from version 1 to 2",
             "Temp. file for invoicing is upgraded from version 1 to version 2",
             "Database for printig invoice rows is upgraded from version 1 to version 2",
             "Invoice database is upgraded from version 2 to 3", "Taxes database is upgraded from version 1 to 2"}));
    // Every notice is a plain message and each one beeps once, so nine notices give nine beeps.
    for (const auto& shown : messages.shown)
        EXPECT_EQ(shown.kind, platform::MessageKind::Plain);
    EXPECT_EQ(messages.beeps, 9);

    auto session = folder.session();
    for (const char* t : {"Customers", "IHead", "TRow", "Printrow", "Products", "IRow", "Taxes"})
        expectCurrentStructure(*session, QString::fromLatin1(t));

    Table customers(*session, "Customers");
    customers.open();
    ASSERT_EQ(customers.recordCount(), 3);
    ASSERT_TRUE(customers.findKey({Value("1")}));
    EXPECT_EQ(customers.fieldByName("Company").asString(), "Smith & Co");
    EXPECT_EQ(customers.fieldByName("Zip").asString(), "SW1A 1AA");
    EXPECT_EQ(customers.fieldByName("City").asString(), "London");
    EXPECT_EQ(customers.fieldByName("Periods sales").asMoney(), core::Money::fromCents(2550));
    EXPECT_DOUBLE_EQ(customers.fieldByName("Discount").asDouble(), 1.5);
    // Fields added by later steps hold null on old rows, and a null E-invoice still reads as false
    // through asBool.
    EXPECT_TRUE(customers.fieldByName("Note").isNull());
    EXPECT_TRUE(customers.fieldByName("E-invoice").isNull());
    EXPECT_FALSE(customers.fieldByName("E-invoice").asBool());
    EXPECT_TRUE(customers.fieldByName("VAT no").isNull());
    EXPECT_TRUE(customers.fieldByName("Country code").isNull());
    ASSERT_TRUE(customers.findKey({Value("2")}));
    EXPECT_EQ(customers.fieldByName("Zip").asString(), "1234567890-1234");  // cut to 15
    // Version 4's "Cust. no" index is not unique, and rows added now get the new default.
    customers.setIndexName("Cust. no");
    ASSERT_TRUE(customers.append());
    customers.fieldByName("Cust. no").setString("4");
    ASSERT_TRUE(customers.post());
    // Comparing with Value(false) separates a stored false, the new default, from a null.
    EXPECT_TRUE(customers.fieldByName("E-invoice").value() == Value(false));

    Table heads(*session, "IHead");
    heads.open();
    EXPECT_EQ(heads.fieldByName("Invoice no").asString(), "1001");
    EXPECT_EQ(heads.fieldByName("Total").asMoney(), core::Money::fromUnits(125));
    EXPECT_EQ(heads.fieldByName("Paid").asDate(), core::Date::fromYmd(2004, 5, 17));
    // Each field that IHead gained in its two steps is null on the row written at version 1.
    for (const char* added : {"Interest charged", "Rest", "Discarded", "Delay"})
        EXPECT_TRUE(heads.fieldByName(QString::fromLatin1(added)).isNull()) << added;

    Table taxes(*session, "Taxes");
    taxes.open();
    ASSERT_EQ(taxes.recordCount(), 1);
    EXPECT_EQ(taxes.fieldByName("Description").asString(), "VAT 25 %");
    EXPECT_DOUBLE_EQ(taxes.fieldByName("Percent").asDouble(), 25);
    EXPECT_TRUE(taxes.fieldByName("Category").isNull());

    Table edit(*session, "TRow");
    edit.open();
    // The row removed before the upgrade stays gone, and the first row keeps its code.
    EXPECT_EQ(edit.recordCount(), 2);
    EXPECT_EQ(edit.fieldByName("Code").asString(), "CODE0");
    // An empty row gets Key 4, one past the three keys handed out before the upgrade and not one
    // past the two rows left.
    ASSERT_TRUE(edit.append());
    ASSERT_TRUE(edit.post());
    EXPECT_EQ(edit.fieldByName("Key").asInt(), 4);

    // A second start finds every table current and upgrades nothing.
    messages.clear();
    data::upgradeTableVersions(folder.path(), shownAsMessages);
    // No message and no beep mean no step ran, because a step announces itself before it works.
    EXPECT_TRUE(messages.shown.isEmpty());
    EXPECT_EQ(messages.beeps, 0);
}

// A version-1 Products row without a code makes that step fail after its notice. The upgrade goes
// on with IRow, and Products stays as it was.
TEST(Upgrades, ARefusedRebuildLeavesTheTableAndItsVersionAsTheyWere)
{
    // A product without a code cannot become version 2, whose "Code" is required.
    datatest::DataFolder folder({{"Products", 1}, {"IRow", 1}});
    {
        auto session = folder.session();
        Table products(*session, "Products");
        products.open();
        // The casts give both elements the type const char*, because a bare nullptr and a string
        // literal would not deduce one initializer_list element type.
        for (const char* code : {static_cast<const char*>("A1"), static_cast<const char*>(nullptr)}) {
            ASSERT_TRUE(products.append());
            products.fieldByName("Code").setString(QString::fromLatin1(code));
            products.fieldByName("Description").setString("Widget");
            ASSERT_TRUE(products.post());
        }
    }
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    widgets::UpgradeMessages shownAsMessages;
    data::upgradeTableVersions(folder.path(), shownAsMessages);
    // The Products notice comes before its error, and IRow's notice follows, so one refused table
    // does not stop the others.
    ASSERT_EQ(messages.shown.size(), 3);
    EXPECT_EQ(messages.shown[0].text, "Products database is upgraded from version 1 to 2");
    EXPECT_EQ(messages.shown[1].kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.shown[1].text.contains("Products"));
    EXPECT_EQ(messages.shown[2].text, "Database for invoice rows is upgraded from version 1 to version 2");

    auto session = folder.session();
    // Products keeps version 1 and IRow reaches version 2. Products still has both rows and its
    // old first-field size of 15.
    EXPECT_EQ(session->tableVersion("Products"), 1);
    EXPECT_EQ(session->tableVersion("IRow"), 2);
    Table products(*session, "Products");
    products.open();
    EXPECT_EQ(products.recordCount(), 2);
    EXPECT_EQ(products.fieldDefs()[0].size, 15);
}

// Customers is deleted from a folder whose TRow is at version 1. The error for the missing table
// comes first, and TRow is still upgraded after it.
TEST(Upgrades, AMissingTableIsReportedAndTheStartGoesOn)
{
    datatest::DataFolder folder({{"TRow", 1}});
    QFile::remove(folder.file("Customers"));
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    widgets::UpgradeMessages shownAsMessages;
    data::upgradeTableVersions(folder.path(), shownAsMessages);
    ASSERT_EQ(messages.shown.size(), 2);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.shown[0].text.contains("Customers"));
    EXPECT_EQ(messages.shown[1].text, "Temp. file for invoicing is upgraded from version 1 to version 2");
}

TEST(Upgrades, AStepRefusesAFieldNameTheTableAlreadyHolds)
{
    datatest::DataFolder folder({{"Customers", 2}});
    {
        // A table that already holds "E-invoice" before the step that adds it.
        auto session = folder.session();
        data::Query q(*session);
        q.setSql("ALTER TABLE Customers ADD COLUMN \"E-invoice\" BOOLEAN");
        q.execute();
    }
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    widgets::UpgradeMessages shownAsMessages;
    // Calling the single step on the module lets its EngineError reach the test. Through
    // upgradeTableVersions a failing step ends as an error message instead, as the refused-rebuild
    // test shows.
    data::TdmUpdateVersions module(folder.path(), shownAsMessages);
    EXPECT_THROW(module.UpgradeCustomers2(), data::EngineError);
    auto session = folder.session();
    EXPECT_EQ(session->tableVersion("Customers"), 2);
    EXPECT_EQ(session->tableStructure("Customers").fields.size(), 21);
}

// Seven version-2 heads share invoice numbers. The step to version 3 makes the number index
// unique, renames later duplicates and reports each rename with the head's customer.
TEST(Upgrades, InvoiceNumbersGivenTwiceAreKeptApartWhenTheIndexBecomesUnique)
{
    datatest::DataFolder folder({{"IHead", 2}});
    {
        auto session = folder.session();
        Table heads(*session, "IHead");
        heads.open();
        // IDs 1 to 7; two heads without a number (unprinted) are no duplicates.
        int id = 0;
        const char* const numbers[] = {"100", "100", "100-2", "100", nullptr, nullptr, "200"};
        for (const char* number : numbers) {
            ASSERT_TRUE(heads.append());
            heads.fieldByName("Invoice no").setString(QString::fromLatin1(number));
            heads.fieldByName("Customer").setString(QStringLiteral("C%1").arg(++id));
            ASSERT_TRUE(heads.post());
        }
    }
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    widgets::UpgradeMessages shownAsMessages;
    data::upgradeTableVersions(folder.path(), shownAsMessages);
    // The message texts are joined into the failure output, so an unexpected message can be read
    // there.
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.shown[0].text, "Invoice database is upgraded from version 2 to 3");
    // The first "100" keeps its number and later ones take the next free suffix. Because "100-2"
    // is already taken, the heads with IDs 2 and 4 become 100-3 and 100-4, and heads without a
    // number are left alone.
    EXPECT_TRUE(messages.shown[1].text.contains("100 → 100-3 (C2)\n100 → 100-4 (C4)"))
        << messages.shown[1].text.toStdString();

    auto session = folder.session();
    expectCurrentStructure(*session, "IHead");
    data::Query numbers(*session);
    // group_concat over the heads in ID order, with '-' standing for a null number, puts every
    // number into one string.
    numbers.setSql("SELECT group_concat(COALESCE(\"Invoice no\", '-'), ' ') FROM (SELECT * FROM IHead ORDER BY ID)");
    numbers.open();
    EXPECT_EQ(numbers.field(0).asString(), "100 100-3 100-2 100-4 - - 200");

    // The index now refuses a number given twice and still takes heads without one.
    Table heads(*session, "IHead");
    heads.setIndexName("Invoice no");
    heads.open();
    // A head without a number posts even though two others already lack one.
    ASSERT_TRUE(heads.append());
    ASSERT_TRUE(heads.post());
    ASSERT_TRUE(heads.append());
    heads.fieldByName("Invoice no").setString("200");
    try {
        heads.post();
        ADD_FAILURE() << "a second 200 was saved";
    } catch (const data::EngineError& e) {
        EXPECT_EQ(e.code(), data::DuplicateKey) << e.message().toStdString();
    }
    // cancel() discards the refused row, so the count is the seven old heads plus the blank one.
    heads.cancel();
    EXPECT_EQ(heads.recordCount(), 8);
}
