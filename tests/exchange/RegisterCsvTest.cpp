/*
 * Checks the CSV writer and reader and the register export and import built on them. An import
 * runs in four steps, in order. previewImport guesses the separator and reads the header and first
 * records. matchColumns maps each header column to a field index or -1. checkImport reads the
 * whole file into accepted rows and rejected lines without touching the table, and importRows
 * writes the accepted rows. Books gives each test its own folder and session.
 */
#include "exchange/RegisterCsv.h"
#include "exchange/Csv.h"

#include "core/Date.h"
#include "core/Money.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "support/TempFolder.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed open stops only this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A program folder and a session that holds the register's password.
struct Books {
    Books()
    {
        data::createDataFolder(program.path());
        // The session is made only after the data folder exists, hence the pointer filled in the
        // constructor body.
        session = std::make_unique<data::Session>(QStringLiteral("sCsv"), program.dataFolder());
    }
    void addCustomer(const QList<QPair<QString, data::Value>>& values)
    {
        session->addTablePassword("Customers");
        data::Table t(*session, "Customers");
        t.open();
        t.append();
        for (const auto& [field, value] : values)
            t.setFieldValue(t.fieldIndex(field), value);
        ASSERT_TRUE(t.post());
    }
    int count(const QString& table)
    {
        session->addTablePassword(table);
        data::Table t(*session, table);
        t.open();
        return t.recordCount();
    }
    testsupport::TempProgramFolder program;
    std::unique_ptr<data::Session> session;
};

TEST(CsvTest, RecordsAreQuotedWhereTheyMustBeAndReadBackAsWritten)
{
    // Fields with the separator, quotes, a line break or blanks at either end need quoting.
    // Semicolon and tab do not when the separator is a comma. The last record is one empty field.
    const QList<QStringList> records = {
        {"plain", "", "with, comma", "with \"quotes\"", "two\r\nlines", " blank at the ends "},
        {"Östberg Bygg", "Über GmbH", "ÅB1", "%*'", "x;y", "tab\there"},
        {""},
    };
    QString text;
    for (const QStringList& r : records)
        text += exchange::csvRecord(r, ',');
    // Quotes inside a field are doubled, an empty field is written as nothing, and each record
    // ends in CRLF.
    EXPECT_TRUE(
        text.startsWith("plain,,\"with, comma\",\"with \"\"quotes\"\"\",\"two\r\nlines\",\" blank at the ends \"\r\n"));

    QTextStream in(&text);
    exchange::CsvReader reader(in, ',');
    exchange::CsvRecord record;
    QList<int> lines;
    for (const QStringList& expected : records) {
        // next returns false both at the end and on an error; the empty error after the last
        // record tells the two apart.
        ASSERT_TRUE(reader.next(record)) << reader.error().toStdString();
        EXPECT_EQ(record.fields, expected);
        lines << record.line;
    }
    EXPECT_FALSE(reader.next(record));
    EXPECT_TRUE(reader.error().isEmpty());
    EXPECT_EQ(lines, (QList<int>{1, 3, 4})) << "a quoted line break is a line of the file";

    QString open = "a,\"never closed\r\nb,c\r\n";
    QTextStream bad(&open);
    exchange::CsvReader broken(bad, ',');
    EXPECT_FALSE(broken.next(record));
    // An unclosed quote fails the record, and the error names the line where that record began.
    EXPECT_NE(broken.error().indexOf("Line 1"), -1) << broken.error().toStdString();

    EXPECT_EQ(exchange::guessSeparator("Cust. no;Company;\"a;b\"", ','), QChar(';'));
    // A line with no separator in it gives back the fallback passed as the second argument.
    EXPECT_EQ(exchange::guessSeparator("single", ';'), QChar(';'));
}

TEST(RegisterCsvTest, ExportImportIntoAnEmptyFolderAndExportAgainGivesTheSameFile)
{
    Books from;
    // These values test quoting, a line break inside a field, a leap day and amounts in raw units
    // of a ten-thousandth: 123456789 is written 12345.6789.
    from.addCustomer({{"Cust. no", "C1"},
                      {"Company", "Östberg Bygg, \"AB\""},
                      {"Address line 1", "Storgatan 1\r\nBox 7"},
                      {"Total sales", core::Money::fromRaw(123456789)},
                      {"Periods sales", core::Money::fromRaw(5000)},
                      {"Registered", core::Date::fromYmd(2024, 2, 29)},
                      {"Warning", true},
                      {"Discount", 2.5},
                      {"E-mail", "a@b.example"}});
    from.addCustomer({{"Cust. no", "C2"}, {"Company", "Über GmbH"}, {"Warning", false}, {"Discount", 0.1}});
    QTemporaryDir out;
    const QString first = out.filePath("first.csv");
    const QString second = out.filePath("second.csv");
    QString error;
    ASSERT_TRUE(exchange::exportRegister(*from.session, exchange::Register::Customers, first, ';', &error))
        << error.toStdString();
    EXPECT_NE(readAll(first).indexOf("12345.6789"), -1) << "an amount keeps its four decimals";
    EXPECT_NE(readAll(first).indexOf("2024-02-29"), -1);

    Books to;
    // The comma passed in is only a fallback; the semicolons of the header decide.
    const exchange::ImportPreview preview = exchange::previewImport(first, ',');
    EXPECT_EQ(preview.separator, QChar(';'));
    ASSERT_EQ(preview.firstRecords.size(), 2);
    data::Table customers(*to.session, "Customers");
    to.session->addTablePassword("Customers");
    customers.open();
    // No -1 means every exported column maps back to a field of the same table.
    const QList<int> columns = exchange::matchColumns(preview.header, customers.structure());
    EXPECT_FALSE(columns.contains(-1));
    const exchange::ImportCheck check =
        exchange::checkImport(*to.session, exchange::Register::Customers, first, preview.separator, columns);
    EXPECT_TRUE(check.rejected.isEmpty());
    EXPECT_EQ(exchange::importRows(*to.session, exchange::Register::Customers, check), 2);
    ASSERT_TRUE(exchange::exportRegister(*to.session, exchange::Register::Customers, second, ';', &error));
    // The second export equals the first byte for byte only if every value survived the import
    // unchanged.
    EXPECT_EQ(readAll(second), readAll(first));
}

TEST(RegisterCsvTest, BadLinesAreNamedAndNothingIsWrittenUntilTheImport)
{
    Books books;
    books.addCustomer({{"Cust. no", "OLD"}, {"Company", "Kept as it was"}});
    QTemporaryDir dir;
    const QString file = dir.filePath("customers.csv");
    writeFile(file,
              "cust no,company,total sales,registered,warning,unknown column\r\n"
              "N1,New one,\"1234,50\",2026-12-15,yes,x\r\n"  // decimal comma, yes: taken
              ",No number,,,,\r\n"                           // line 3
              "N2,Too long a name for the company field, more than fifty characters,,,,\r\n"  // 7 fields
              "N3,\"Too long a name for the company field, more than fifty characters\",,,,\r\n"
              "N4,Bad amount,12abc,,,\r\n"
              "N5,Bad date,,31.02.2026,,\r\n"
              "N1,Twice,,,,\r\n"
              "OLD,Already there,,,,\r\n"
              "\r\n"
              "N6,Last one,,,0,\r\n");
    const exchange::ImportPreview preview = exchange::previewImport(file, ';');
    // The semicolon passed in is overridden by the commas of the header.
    EXPECT_EQ(preview.separator, QChar(','));
    data::Table customers(*books.session, "Customers");
    books.session->addTablePassword("Customers");
    customers.open();
    const QList<int> columns = exchange::matchColumns(preview.header, customers.structure());
    // The last header column, unknown column, has no field and maps to -1.
    EXPECT_EQ(columns.last(), -1) << "a column the table does not have is left out";

    const exchange::ImportCheck check =
        exchange::checkImport(*books.session, exchange::Register::Customers, file, preview.separator, columns);
    // Checking alone leaves only the OLD record in the table.
    EXPECT_EQ(books.count("Customers"), 1) << "checking wrote something";
    ASSERT_EQ(check.rows.size(), 2u);
    const QList<QPair<int, QString>> expected = {
        {3, "Cust. no is empty"},
        {4, "7 fields where the header has 6"},
        {5, "Company is longer than 50 characters"},
        {6, "Total sales \"12abc\" is not an amount"},
        {7, "Registered \"31.02.2026\" is not a date"},
        {8, "Cust. no N1 is in the file twice"},
        {9, "Cust. no OLD is in the register already"},
    };
    ASSERT_EQ(check.rejected.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(check.rejected[i].line, expected[i].first);
        EXPECT_TRUE(check.rejected[i].reason.startsWith(expected[i].second)) << check.rejected[i].reason.toStdString();
    }
    EXPECT_EQ(exchange::importRows(*books.session, exchange::Register::Customers, check), 2);
    EXPECT_EQ(books.count("Customers"), 3);
    customers.refresh();
    ASSERT_TRUE(customers.findKey({data::Value("N1")}));
    // The decimal comma in "1234,50" is read as 1234.50, which is stored as 12345000 raw units.
    EXPECT_EQ(customers.fieldByName("Total sales").asMoney(), core::Money::fromRaw(12345000));
}

TEST(RegisterCsvTest, AFailedImportLeavesTheRegisterAsItWas)
{
    Books books;
    QTemporaryDir dir;
    const QString file = dir.filePath("products.csv");
    writeFile(file, "Code,Description,Price\r\nP1,First,1.00\r\nP2,Second,2.00\r\n");
    data::Table products(*books.session, "Products");
    books.session->addTablePassword("Products");
    products.open();
    const exchange::ImportPreview preview = exchange::previewImport(file, ',');
    exchange::ImportCheck check = exchange::checkImport(*books.session, exchange::Register::Products, file, ',',
                                                        exchange::matchColumns(preview.header, products.structure()));
    ASSERT_EQ(check.rows.size(), 2u);
    // Another window adds P2 between the check and the import: the second row's key is taken.
    products.append();
    products.setFieldValue(products.fieldIndex("Code"), data::Value("P2"));
    ASSERT_TRUE(products.post());
    EXPECT_ANY_THROW(exchange::importRows(*books.session, exchange::Register::Products, check));
    // The count of 1 is the P2 posted by hand: P1, written before the collision, was taken back.
    EXPECT_EQ(books.count("Products"), 1) << "the first row stayed although the import failed";

    QString error;
    // Export to a folder that does not exist returns false and fills in the error text.
    EXPECT_FALSE(exchange::exportRegister(*books.session, exchange::Register::Products,
                                          dir.filePath("no/such/folder.csv"), ',', &error));
    EXPECT_FALSE(error.isEmpty());
}

// Cancelling the check or the import at any row leaves the register as it was.
TEST(RegisterCsvTest, ACancelledImportAddsNothing)
{
    Books books;
    QTemporaryDir dir;
    const QString file = dir.filePath("products.csv");
    writeFile(file, "Code,Description\r\nP1,First\r\nP2,Second\r\nP3,Third\r\n");
    data::Table products(*books.session, "Products");
    books.session->addTablePassword("Products");
    products.open();
    const QList<int> columns = exchange::matchColumns({"Code", "Description"}, products.structure());

    qint64 lastBytes = 0;
    const exchange::ImportCheck stopped =
        exchange::checkImport(*books.session, exchange::Register::Products, file, ',', columns, [&](qint64 bytes) {
            lastBytes = bytes;
            return false;
        });
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_GT(lastBytes, 0) << "progress counts the bytes read";

    const exchange::ImportCheck check =
        exchange::checkImport(*books.session, exchange::Register::Products, file, ',', columns);
    ASSERT_FALSE(check.cancelled);
    ASSERT_EQ(check.rows.size(), 3u);
    // Returning false once told that two rows are done cancels after two rows. std::nullopt marks
    // the cancel, and the count of 0 shows those rows were undone.
    EXPECT_EQ(
        exchange::importRows(*books.session, exchange::Register::Products, check, [](qint64 rows) { return rows < 2; }),
        std::nullopt);
    EXPECT_EQ(books.count("Products"), 0) << "rows added before the cancel stayed";
    // The same check result, left as it was by the cancelled run, imports all three rows when
    // never cancelled.
    EXPECT_EQ(exchange::importRows(*books.session, exchange::Register::Products, check, [](qint64) { return true; }),
              3);
    EXPECT_EQ(books.count("Products"), 3);
}

}  // namespace
