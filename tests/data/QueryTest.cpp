// SQL with named parameters over the tables of a session.

#include "DataFixture.h"

#include "data/Query.h"
#include "data/Table.h"
#include "platform/Progress.h"

#include <gtest/gtest.h>

using core::Date;
using core::Money;
using data::Query;
using data::Value;

// Five invoice heads, written once per test, that the queries below select from.
class QueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::Table heads(*session, "IHead");
        heads.open();
        // A null number means the head has no invoice number and is not printed.
        struct Head {
            const char* number;
            const char* customer;
            int dueDay;
            int total;  // whole units
            bool paid;
            bool archived;
        };
        // Due dates are January 1 to 5, 2004; 1003 is paid and 1004 archived, both on February 1.
        const Head rows[] = {
            {"1001", "Smith & Co", 1, 100, false, false},    {"1002", "Standard cash", 2, 50, false, false},
            {"1003", "O'Brien", 3, 70, true, false},         {"1004", "Jones", 4, 30, false, true},
            {nullptr, "Unprinted Ltd", 5, 10, false, false},
        };
        // All five heads are saved in one transaction.
        data::Session::Transaction tx(*session);
        for (const Head& h : rows) {
            ASSERT_TRUE(heads.append());
            heads.fieldByName("Document").setString("Invoice");
            if (h.number)
                heads.fieldByName("Invoice no").setString(QString::fromLatin1(h.number));
            heads.fieldByName("Customer").setString(QString::fromLatin1(h.customer));
            heads.fieldByName("Due").setDate(Date::fromYmd(2004, 1, h.dueDay));
            heads.fieldByName("Total").setMoney(Money::fromUnits(h.total));
            heads.fieldByName("Printed").setBool(h.number != nullptr);
            if (h.paid)
                heads.fieldByName("Paid").setDate(Date::fromYmd(2004, 2, 1));
            if (h.archived)
                heads.fieldByName("Archived").setDate(Date::fromYmd(2004, 2, 1));
            ASSERT_TRUE(heads.post());
        }
        tx.commit();
    }

    // Walks from first to eof and leaves the cursor past the end, so callers go back to first
    // before reading single fields.
    QStringList column(Query& q, const QString& field)
    {
        QStringList out;
        for (q.first(); !q.eof(); q.next())
            out << q.fieldByName(field).asString();
        return out;
    }

    datatest::DataFolder folder;
    // Declared after folder: members are built in declaration order, so the folder exists when
    // session is made and outlives it.
    std::unique_ptr<data::Session> session = folder.session();
};

// Of the five heads only 1001 passes. 1002's customer begins with STANDARD, 1004 is archived, the
// fifth head has no number, and 1003 is left out, as the expected list shows.
TEST_F(QueryTest, TheOverdueListJoinsEncryptedHeadsWithPlainReminders)
{
    Query insert(*session);
    insert.setSql(QStringList{"INSERT INTO REMINDERS", "(Source, \"Date 1\") VALUES(:Number, :Dat)"});
    insert.setParam("Number", "1001");
    insert.setParam("Dat", Date::fromYmd(2004, 3, 1));
    EXPECT_EQ(insert.execute(), 1);

    Query q(*session);
    q.setSql(QStringList{
        "SELECT i.\"Invoice no\", i.\"Invoice date\", i.Customer, i.Total, i.Rest, i.Due, r.\"Date 1\", r.\"Date 2\", "
        "r.\"Date 3\"",
        "FROM IHEAD i LEFT OUTER JOIN REMINDERS r ON (i.\"Invoice no\" = r.Source)",
        "WHERE i.Document = 'Invoice' AND ((i.Paid IS NULL) OR (i.Rest > 0)) AND (i.\"Invoice no\" IS NOT NULL)",
        "AND (i.Archived IS NULL) AND (i.Due < :LIMIT) AND ((i.Reminder < 4) OR (i.Reminder IS NULL)) AND "
        "(UPPER(i.Customer) NOT LIKE 'STANDARD%') ORDER BY i.Due"});
    q.setParam("limit", Date::fromYmd(2004, 1, 5));  // parameter names ignore case
    // Computed for each row from its Due: January 1 to January 31 is 30 days.
    q.addCalculatedField("Delayed", data::FieldType::Integer, [](const data::RowView& row) {
        return Value(row.fieldByName("Due").asDate().daysTo(Date::fromYmd(2004, 1, 31)));
    });
    q.open();
    EXPECT_EQ(column(q, "Invoice no"), QStringList({"1001"}));
    q.first();
    EXPECT_EQ(q.fieldByName("Date 1").asDate(), Date::fromYmd(2004, 3, 1));
    EXPECT_TRUE(q.fieldByName("Date 2").isNull());
    EXPECT_EQ(q.fieldByName("Total").asMoney(), Money::fromUnits(100));
    EXPECT_EQ(q.fieldByName("Delayed").asInt(), 30);
    // Due keeps its schema type Date through the join.
    EXPECT_EQ(q.fieldByName("Due").def().type, data::FieldType::Date);
}

// 1001, 1002, 1003 and 1004 are printed; 1004's archive date is not day 0, so the sum is 100 + 50
// + 70 = 220.
TEST_F(QueryTest, SumsAndEmptyTestsReadAsMoney)
{
    Query q(*session);
    q.setSql(QStringList{"Select SUM(Total)AS Summerat FROM IHEAD", " WHERE",
                         " ((Archived = :Nolldatum) OR (Archived IS NULL))", " AND (Printed = 1)",
                         " And (Rest IS NULL)", " AND (Document = 'Invoice')"});
    q.setParam("Nolldatum", Date::fromDayNumber(0));
    q.open();
    EXPECT_EQ(q.fieldByName("Summerat").asMoney(), Money::fromUnits(220));
    // An aggregate has no schema column behind it, so its type is Untyped.
    EXPECT_EQ(q.fieldByName("Summerat").def().type, data::FieldType::Untyped);

    q.setSql("SELECT \"Invoice no\" FROM IHead WHERE Paid IS NULL ORDER BY \"Invoice no\"");
    q.open();
    // Paid IS NULL leaves out 1003, and the head with no number sorts first and reads as an empty
    // string.
    EXPECT_EQ(column(q, "Invoice no"), QStringList({"", "1001", "1002", "1004"}));

    // SQL SUM over no rows is NULL, and a null field read as money gives the default Money.
    q.setSql("SELECT SUM(Total) AS S FROM IHead WHERE Customer = 'nobody'");
    q.open();
    EXPECT_TRUE(q.fieldByName("S").isNull());
    EXPECT_EQ(q.fieldByName("S").asMoney(), Money());
}

TEST_F(QueryTest, TableFiltersCompareMoneyAndBooleansInTheirStoredForms)
{
    data::Table heads(*session, "IHead");
    heads.setIndexName("Invoice no");
    heads.setFilter("Total > 60 AND Printed = True");
    heads.open();
    QStringList numbers;
    for (heads.first(); !heads.eof(); heads.next())
        numbers << heads.fieldByName("Invoice no").asString();
    // Totals above 60 among printed heads: 1001 at 100 and 1003 at 70, in invoice-number order
    // from the index.
    EXPECT_EQ(numbers, QStringList({"1001", "1003"}));
}

TEST_F(QueryTest, FiltersThatAreNoComparisonOrPastTheFieldsRangeAreTheFiltersOwnError)
{
    data::Table heads(*session, "IHead");
    heads.open();
    const int all = heads.recordCount();
    // Refused by the filter's reader, before SQL ever sees them: an amount past what money holds,
    // an operator SQL does not know, and conditions nested deeper than SQLite would take.
    for (const QString& bad : {QStringLiteral("Total > 99999999999999999999"), QStringLiteral("Total !> 5"),
                               QString(QStringLiteral("NOT ").repeated(1000) + QStringLiteral("Total > 5"))}) {
        try {
            heads.setFilter(bad);
            ADD_FAILURE() << bad.left(40).toStdString() << " was taken";
        } catch (const data::EngineError& e) {
            EXPECT_EQ(e.code(), data::InvalidFilter) << bad.left(40).toStdString();
        }
    }
    // A whole number past 64 bits compares as the number it is, not as zero.
    heads.setFilter("Reminder < 99999999999999999999 OR Reminder = NULL");
    EXPECT_EQ(heads.recordCount(), all);
    heads.setFilter("Reminder > 99999999999999999999");
    EXPECT_EQ(heads.recordCount(), 0);
}

TEST_F(QueryTest, ParametersAreAlwaysData)
{
    Query update(*session);
    update.setSql(QStringList{"UPDATE IHEAD", "SET Reminder = 4", "WHERE \"Invoice no\" = :Number"});
    // Each hostile string is bound as one value, matches no invoice number and updates 0 rows.
    for (const char* hostile : {"1001' OR '1'='1", "1001; DROP TABLE IHead; --", "%", "*", "1001--"}) {
        update.setParam("Number", QString::fromLatin1(hostile));
        EXPECT_EQ(update.execute(), 0) << hostile;
    }
    update.setParam("Number", "1001");
    EXPECT_EQ(update.execute(), 1);

    Query q(*session);
    q.setSql("SELECT Customer FROM IHead WHERE Customer LIKE :Pattern");
    // The quote inside the pattern stays data, and % still acts as the LIKE wildcard.
    q.setParam("Pattern", "O'B%");
    q.open();
    EXPECT_EQ(column(q, "Customer"), QStringList({"O'Brien"}));
    q.setSql("SELECT COUNT(*) AS N FROM IHead WHERE Reminder = 4");
    q.open();
    // Only 1001 got reminder 4 from the exact update above.
    EXPECT_EQ(q.fieldByName("N").asInt(), 1);

    // An unbound parameter, an unknown table and bad syntax each throw EngineError from open().
    q.setSql("SELECT * FROM IHead WHERE \"Invoice no\" = :Missing");
    EXPECT_THROW(q.open(), data::EngineError);
    q.setSql("SELECT * FROM NoSuchTable");
    EXPECT_THROW(q.open(), data::EngineError);
    q.setSql("SELEC nonsense");
    EXPECT_THROW(q.open(), data::EngineError);
}

TEST_F(QueryTest, AQueryNeedsTheSessionsPasswordForEncryptedTables)
{
    // A session with no passwords: encrypted IHead is refused with PasswordRequired and its name
    // in the message, while plain Taxes opens and is empty.
    data::Session bare("sBare", folder.path());
    Query q(bare);
    q.setSql("SELECT COUNT(*) FROM IHead");
    try {
        q.open();
        FAIL() << "opened an encrypted table without its password";
    } catch (const data::EngineError& e) {
        EXPECT_EQ(e.code(), data::PasswordRequired);
        EXPECT_TRUE(e.message().contains("IHead"));
    }
    q.setSql("SELECT COUNT(*) AS N FROM Taxes");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInt(), 0);
}

// A streamed query reads its rows as the cursor reaches them; every row stays reachable in
// order, by walking, by bookmark and by place, and the statement ends once all are read.
TEST_F(QueryTest, AStreamedListReadsItsRowsAsTheyAreReachedAndKeepsThemAll)
{
    Query q(*session);
    q.setStreamed(true);
    // A recursive CTE yields rows 1 to 3000; Part is null on each multiple of 7 and i / 4.0 on
    // every other row.
    q.setSql(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
        "SELECT i AS No, printf('Row %d', i) AS Name, CASE WHEN i % 7 = 0 THEN NULL ELSE i / 4.0 END AS Part FROM n");
    q.open();
    EXPECT_EQ(q.fieldByName("No").asInt(), 1);
    // Right after open only the first rows are read, not all 3000.
    EXPECT_LT(q.rowsRead(), 3000);
    EXPECT_FALSE(q.allRead());

    // Bookmark ids follow the row numbers, so of(2500) lands on Row 2500.
    ASSERT_TRUE(q.gotoBookmark(data::Bookmark::of(2500)));
    EXPECT_EQ(q.fieldByName("Name").asString(), "Row 2500");
    // After 2998 only 2999 and 3000 remain, so 2 are returned, and reaching the end marks every
    // row as read.
    EXPECT_EQ(q.bookmarksAfter(data::Bookmark::of(2998), 10).size(), 2u);
    EXPECT_TRUE(q.allRead());

    int rows = 0;
    std::int64_t expected = 1;
    for (q.first(); !q.eof(); q.next(), ++expected) {
        ++rows;
        ASSERT_EQ(q.fieldByName("No").asInt(), expected);
        ASSERT_EQ(q.fieldByName("Part").isNull(), expected % 7 == 0) << expected;
    }
    EXPECT_EQ(rows, 3000);
    EXPECT_EQ(q.recordCount(), 3000);
    // Half of 3000 is about row 1500, within one either way.
    q.gotoPosition(0.5);
    EXPECT_NEAR(q.fieldByName("No").asInt(), 1500, 1);
    q.last();
    // Row 3000 is not a multiple of 7, so Part is 750 both from the cursor and from readRows.
    EXPECT_EQ(q.fieldByName("Part").asString(), q.readRows({data::Bookmark::of(3000)}).front().values[2].toString());
    // An empty bookmark counts from past the end, so the three before it are 2998, 2999 and 3000
    // and the first is 2998.
    EXPECT_EQ(q.bookmarksBefore(data::Bookmark(), 3).front().id, 2998);
}

// Values come back from the packed rows as they went in: an empty text is not an empty field.
TEST_F(QueryTest, RowsKeepEveryKindOfValue)
{
    Query q(*session);
    // -9007199254740993 is -(2^53 + 1), which a double cannot hold exactly, so it shows the
    // integer is kept whole.
    q.setSql("SELECT NULL AS A, '' AS B, 'Zoë – 東京' AS C, -9007199254740993 AS D, 2.5 AS E "
             "UNION ALL SELECT 0, 'x', NULL, 0, -0.125");
    q.open();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_TRUE(q.fieldByName("A").isNull());
    EXPECT_FALSE(q.fieldByName("B").isNull());
    EXPECT_EQ(q.fieldByName("B").asString(), QString());
    EXPECT_EQ(q.fieldByName("C").asString(), QString::fromUtf8("Zoë – 東京"));
    EXPECT_EQ(q.fieldByName("D").asInt(), -9007199254740993LL);
    EXPECT_EQ(q.value(4).toDouble(), 2.5);
    q.next();
    // A 0 in the second row stays an Integer, not a double or a null.
    EXPECT_EQ(q.value(0).kind(), Value::Kind::Integer);
    EXPECT_TRUE(q.fieldByName("C").isNull());
    EXPECT_EQ(q.value(4).toDouble(), -0.125);
}

// A long statement reports its progress and stops when the user cancels; the query is then
// usable again.
TEST_F(QueryTest, ALongStatementStopsWhenItsProgressIsCancelled)
{
    platform::RecordingProgressService progressService;
    platform::ScopedProgressService scope(progressService);
    // The recording service cancels at the third progress report, which becomes the last one done.
    progressService.cancelAt = 3;
    const QString longSum = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000000) "
                            "SELECT SUM(i) AS S FROM n";
    Query q(*session);
    platform::Progress progress("Adding up", 0);
    q.setProgress(&progress);
    q.setSql(longSum);
    try {
        q.open();
        FAIL() << "the statement ran to its end";
    } catch (const data::EngineError& e) {
        EXPECT_TRUE(Query::isCancellation(e)) << e.message().toStdString();
    }
    EXPECT_EQ(progressService.lastDone, 3);
    // After a cancel the query is closed, and it opens again once the progress is removed.
    EXPECT_FALSE(q.isOpen());

    q.setProgress(nullptr);
    q.setSql("SELECT COUNT(*) AS N FROM IHead");
    q.open();
    EXPECT_EQ(q.fieldByName("N").asInt(), 5);
    // An ordinary SQL error must not be taken for a cancellation.
    data::EngineError other(data::SqlError, "query: no such column", 1);
    EXPECT_FALSE(Query::isCancellation(other));
}
