// The CSV files of invoices with their rows, of payments and of the cash book's transactions,
// read back with the program's own reader.
#include "exchange/Csv.h"
#include "exchange/InvoiceCsv.h"
#include "exchange/TransactionCsv.h"

#include "core/Date.h"
#include "core/Money.h"
#include "data/DataFolder.h"
#include "data/Session.h"
#include "data/Table.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Fields = QList<QPair<QString, data::Value>>;

// Reads the whole file as UTF-8 with the program's CSV reader and fails the test if the reader
// reports an error. A file that cannot be opened gives an empty list.
QList<QStringList> readCsv(const QString& path, QChar separator)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    exchange::CsvReader reader(in, separator);
    exchange::CsvRecord record;
    QList<QStringList> records;
    while (reader.next(record))
        records << record.fields;
    EXPECT_TRUE(reader.error().isEmpty()) << reader.error().toStdString();
    return records;
}

core::Date day(int y, int m, int d) { return core::Date::fromYmd(y, m, d); }
core::Money cents(qint64 c) { return core::Money::fromCents(c); }

// A program folder whose tables the tests fill row by row.
struct Books {
    // Creates a fresh data folder inside a temporary program folder and opens a session on it.
    // IHead and IRow get a table password before any test touches them.
    Books()
    {
        data::createDataFolder(program.path());
        session = std::make_unique<data::Session>(QStringLiteral("sBookCsv"), program.dataFolder());
        for (const char* table : {"IHead", "IRow"})
            session->addTablePassword(QString::fromLatin1(table));
    }
    // Appends a row and returns its "ID" when the table has one.
    qint64 add(const QString& tableName, const Fields& values)
    {
        // Each field is set through its index. For IRow the test passes the head's ID itself, so
        // each row points at that head and the returned value is that ID.
        data::Table t(*session, tableName);
        t.open();
        t.append();
        for (const auto& [field, value] : values)
            t.setFieldValue(t.fieldIndex(field), value);
        EXPECT_TRUE(t.post());
        const int id = t.fieldIndex("ID");
        return id >= 0 ? t.value(id).toInt64() : 0;
    }
    testsupport::TempProgramFolder program;
    std::unique_ptr<data::Session> session;
    // Exported files go here, and QTemporaryDir removes the folder together with the object.
    QTemporaryDir out;
};

// The second invoice is chosen first and is written first. Each invoice row repeats its head's
// columns, and a head without rows still gives one line with empty row columns.
TEST(InvoiceCsvTest, ChosenInvoicesAreWrittenInTheirOrderWithTheirRows)
{
    Books books;
    const qint64 first = books.add("IHead",
                                   {{"Document", "Invoice"},
                                    {"Invoice no", "1001"},
                                    {"Invoice date", day(2026, 2, 28)},
                                    {"Due", day(2026, 3, 30)},
                                    {"Customer no", "C1"},
                                    {"Customer", "Östberg Bygg; \"AB\""},
                                    {"Total", cents(123456)}});
    // The separator, the quotes and the CR LF inside fields must come back whole through quoting.
    // Raw 4000050 is a price of 400.005, written without its trailing zero, while totals and sums
    // use two decimals.
    books.add("IRow",
              {{"ID", first},
               {"Item", "1"},
               {"Code", "P-1"},
               {"Description", "Two\r\nlines, and a comma"},
               {"Qty", 2.5},
               {"Unit", "h"},
               {"Price", core::Money::fromRaw(4000050)},
               {"Sum", cents(1000001)}});
    books.add("IRow", {{"ID", first}, {"Item", "2"}, {"Description", "Second row"}, {"Sum", cents(-5)}});
    const qint64 second = books.add(
        "IHead", {{"Document", "Credit invoice"}, {"Invoice date", day(2026, 1, 5)}, {"Total", cents(-9900)}});
    books.add("IHead", {{"Document", "Invoice"}, {"Invoice no", "1003"}});  // not chosen

    const QString path = books.out.filePath("invoices.csv");
    QString error;
    ASSERT_TRUE(exchange::exportInvoices(*books.session, {second, first}, path, ';', &error)) << error.toStdString();
    // Reading back with the same separator must give exactly the expected fields, so a field that
    // splits or merges shows up here.
    const QList<QStringList> records = readCsv(path, ';');
    const QStringList head = {"ID",       "Document",       "Invoice no",    "Invoice date", "Due",   "Customer no",
                              "Customer", "Your reference", "Our reference", "Currency",     "Total", "Item",
                              "Code",     "Description",    "Qty",           "Unit",         "Price", "Discount",
                              "Sum"};
    const QString firstId = QString::number(first);
    const QList<QStringList> expected = {
        head,
        {QString::number(second), "Credit invoice", "", "2026-01-05", "", "", "", "", "", "", "-99.00", "", "", "", "",
         "", "", "", ""},
        {firstId, "Invoice", "1001", "2026-02-28", "2026-03-30", "C1", "Östberg Bygg; \"AB\"", "", "", "", "1234.56",
         "1", "P-1", "Two\r\nlines, and a comma", "2.5", "h", "400.005", "", "10000.01"},
        {firstId, "Invoice", "1001", "2026-02-28", "2026-03-30", "C1", "Östberg Bygg; \"AB\"", "", "", "", "1234.56",
         "2", "", "Second row", "", "", "", "", "-0.05"},
    };
    EXPECT_EQ(records, expected);

    ASSERT_TRUE(exchange::exportInvoices(*books.session, {}, path, ';', &error));
    EXPECT_EQ(readCsv(path, ';'), QList<QStringList>{head}) << "no invoice chosen: the header alone";
}

// Both ends of the period count: 1 January and 31 March are in, and 31 December is out. Heads come
// in date order with their rows after them, and without a period every head is written, the
// undated one first.
TEST(InvoiceCsvTest, InvoicesOfAPeriodAreThoseDatedInItInDateOrder)
{
    Books books;
    const qint64 march = books.add("IHead", {{"Invoice no", "M"}, {"Invoice date", day(2026, 3, 31)}});
    books.add("IRow", {{"ID", march}, {"Description", "March 1"}});
    books.add("IRow", {{"ID", march}, {"Description", "March 2"}});
    books.add("IHead", {{"Invoice no", "J"}, {"Invoice date", day(2026, 1, 1)}});
    books.add("IHead", {{"Invoice no", "D"}, {"Invoice date", day(2025, 12, 31)}});
    books.add("IHead", {{"Invoice no", "U"}});
    const QString path = books.out.filePath("period.csv");
    // Pairs column 2, the invoice number, with column 13, the row description, for each record
    // after the header.
    const auto numbersAndRows = [&] {
        QStringList shown;
        const QList<QStringList> records = readCsv(path, ',');
        for (int i = 1; i < records.size(); ++i)
            shown << records[i][2] + ":" + records[i][13];
        return shown;
    };
    QString error;
    ASSERT_TRUE(exchange::exportInvoicesOfPeriod(*books.session, exchange::Period{day(2026, 1, 1), day(2026, 3, 31)},
                                                 path, ',', &error))
        << error.toStdString();
    EXPECT_EQ(numbersAndRows(), (QStringList{"J:", "M:March 1", "M:March 2"}));
    ASSERT_TRUE(exchange::exportInvoicesOfPeriod(*books.session, std::nullopt, path, ',', &error));
    EXPECT_EQ(numbersAndRows(), (QStringList{"U:", "D:", "J:", "M:March 1", "M:March 2"}));
}

// A cancelled or failed export leaves no file, and an older file of that name as it was.
TEST(InvoiceCsvTest, ACancelledExportLeavesNoHalfFile)
{
    Books books;
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i)
        ids << books.add("IHead", {{"Invoice no", QString::number(i)}});
    const QString path = books.out.filePath("invoices.csv");
    QString error;
    // The callback answers false once done reaches 3, so the export of five invoices stops,
    // reports that it was cancelled and leaves no file at the path.
    EXPECT_FALSE(
        exchange::exportInvoices(*books.session, ids, path, ',', &error, [](qint64 done) { return done < 3; }));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(error.contains("cancelled")) << error.toStdString();

    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("an older file\r\n");
    }
    // One transaction inside the year gives the export something to write when it is cancelled at
    // its first progress call. The older file must then survive byte for byte, with no temporary
    // file left in the folder.
    books.add("Notes", {{"Date", day(2026, 5, 1)}, {"Note", "x"}, {"Group", 1}, {"Sum", cents(100)}});
    EXPECT_FALSE(exchange::exportTransactions(*books.session, {day(2026, 1, 1), day(2026, 12, 31)}, path, ',', &error,
                                              [](qint64) { return false; }));
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("an older file\r\n"));
    EXPECT_EQ(QDir(books.out.path()).entryList(QDir::Files).size(), 1) << "a temporary file was left behind";
}

// Only invoices 1 and 2 were paid in March: 4 was paid in April and 3 not at all. They come in
// payment-date order, 5 March before 25 March, with Rest and a negative Delay written as stored.
TEST(InvoiceCsvTest, PaymentsAreTheInvoicesWithAPaymentDateInThePeriod)
{
    Books books;
    books.add("IHead",
              {{"Invoice no", "1"},
               {"Customer", "Paid in full"},
               {"Total", cents(80000)},
               {"Paid", day(2026, 3, 25)},
               {"Rest", cents(0)},
               {"Delay", 15}});
    books.add("IHead",
              {{"Invoice no", "2"},
               {"Customer", "In part"},
               {"Total", cents(80000)},
               {"Paid", day(2026, 3, 5)},
               {"Rest", cents(50000)},
               {"Delay", -5}});
    books.add("IHead", {{"Invoice no", "3"}, {"Customer", "Not paid"}, {"Total", cents(100)}});
    books.add("IHead", {{"Invoice no", "4"}, {"Customer", "Paid later"}, {"Paid", day(2026, 4, 1)}});
    const QString path = books.out.filePath("payments.csv");
    QString error;
    ASSERT_TRUE(exchange::exportPayments(*books.session, exchange::Period{day(2026, 3, 1), day(2026, 3, 31)}, path, ',',
                                         &error))
        << error.toStdString();
    const QList<QStringList> records = readCsv(path, ',');
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0],
              (QStringList{"Invoice no", "Document", "Invoice date", "Due", "Customer no", "Customer", "Currency",
                           "Total", "Paid", "Rest", "Delay"}));
    EXPECT_EQ(records[1], (QStringList{"2", "", "", "", "", "In part", "", "800.00", "2026-03-05", "500.00", "-5"}));
    EXPECT_EQ(records[2], (QStringList{"1", "", "", "", "", "Paid in full", "", "800.00", "2026-03-25", "0.00", "15"}));

    // Without a period, invoice 4 joins them, giving a header and three payments.
    ASSERT_TRUE(exchange::exportPayments(*books.session, std::nullopt, path, ',', &error));
    EXPECT_EQ(readCsv(path, ',').size(), 4) << "without a period every registered payment";
}

TEST(TransactionCsvTest, TransactionsOfThePeriodComeInBookOrderWithTheirGroupNames)
{
    Books books;
    books.add("Groups", {{"No", 3010}, {"Name", "Sales, \"domestic\""}, {"Type", "Regular sales"}});
    books.add("Groups", {{"No", 5010}, {"Name", "Rent"}, {"Type", "Indirect expense"}});
    // Each note goes into Notes with its date and its position within the day.
    const auto note = [&](core::Date date, int intraDay, const QString& text, int group, core::Money sum,
                          const QString& type) {
        books.add(
            "Notes",
            {{"Date", date}, {"IntraDay", intraDay}, {"Note", text}, {"Group", group}, {"Sum", sum}, {"Type", type}});
    };
    note(day(2026, 2, 1), 2, "Rent\nFebruary", 5010, cents(1200000), "E");
    note(day(2026, 2, 1), 1, "Sale 1", 3010, cents(19999), "I");
    note(day(2026, 1, 31), 1, "Before the period", 3010, cents(1), "I");
    note(day(2026, 2, 28), 1, "No such group", 42, core::Money::fromRaw(12345), "");
    note(day(2026, 3, 1), 1, "After the period", 3010, cents(1), "I");

    const QString path = books.out.filePath("transactions.csv");
    QString error;
    ASSERT_TRUE(exchange::exportTransactions(*books.session, {day(2026, 2, 1), day(2026, 2, 28)}, path, '\t', &error))
        << error.toStdString();
    const QList<QStringList> expected = {
        {"Date", "IntraDay", "Note", "Group", "Group name", "Sum", "Type"},
        {"2026-02-01", "1", "Sale 1", "3010", "Sales, \"domestic\"", "199.99", "I"},
        {"2026-02-01", "2", "Rent\nFebruary", "5010", "Rent", "12000.00", "E"},
        {"2026-02-28", "1", "No such group", "42", "", "1.2345", ""},
    };
    // With a tab separator, the newline in the rent note and the comma and quotes in the group
    // name must still come back whole.
    EXPECT_EQ(readCsv(path, '\t'), expected);
}

}  // namespace
