// The cursor's reading: orders, navigation, ranges, filters, locate, bookmarks, details.

#include "DataFixture.h"

#include "data/Query.h"
#include "data/Table.h"

#include <gtest/gtest.h>

#include <algorithm>

using data::Table;
using data::Value;

namespace {

// Collects the field's text for each visible row from first() while eof() is false, in the active
// index's order and within any filter, range or master. The tests expect eof() to be set by last()
// or by next() failing at the end, not by reaching the last row, so the last row is still
// collected.
QStringList walk(Table& t, const QString& field)
{
    QStringList out;
    for (t.first(); !t.eof(); t.next())
        out << t.fieldByName(field).asString();
    return out;
}

// Mirror of walk: from last() back while bof() is false. bof() is set once prior() fails at the
// first row, so the first row is still collected.
QStringList walkBack(Table& t, const QString& field)
{
    QStringList out;
    for (t.last(); !t.bof(); t.prior())
        out << t.fieldByName(field).asString();
    return out;
}

}  // namespace

// Each test starts from an open Customers table holding eight rows. A null pointer in the table
// below leaves the field unset. An empty string is also stored, but the tests treat it as empty
// too: row 5's "" Reference matches "Reference = NULL".
class TableNavigation : public ::testing::Test {
protected:
    void SetUp() override
    {
        customers.open();
        // The rows are posted inside one transaction and committed once after the loop. An ASSERT
        // failing in the loop returns from SetUp before the commit.
        data::Session::Transaction tx(*session);
        // Number, company (with case, quotes and wildcard characters), reference.
        const char* rows[][3] = {
            {"3", "beta", "Ann"},      {"1", "Alpha", nullptr},
            {"4", "ALPHA two", "Bob"}, {"2", nullptr, "Cid"},
            {"5", "O'Brien & Co", ""}, {"6", "100% Cotton", "Dan"},
            {"7", "Star*Ltd", "Eve"},  {"8", "x'); DROP TABLE Customers; --", "Fay"},
        };
        for (const auto& r : rows) {
            ASSERT_TRUE(customers.append());
            customers.fieldByName("Cust. no").setString(QString::fromUtf8(r[0]));
            // Row 2 gets no Company and row 1 no Reference, so both indexes have an empty key that
            // must sort first.
            if (r[1])
                customers.fieldByName("Company").setString(QString::fromUtf8(r[1]));
            if (r[2])
                customers.fieldByName("Reference").setString(QString::fromUtf8(r[2]));
            ASSERT_TRUE(customers.post());
        }
        tx.commit();
    }

    // Members are built in declaration order: the folder, then the session made from it, then the
    // table holding *session. They are destroyed in reverse, so the table goes before its session.
    datatest::DataFolder folder;
    std::unique_ptr<data::Session> session = folder.session();
    Table customers{*session, "Customers"};
};

// "Cust. no" holds text, so the numbers sort as text. Under the case-insensitive Company index,
// row 2's empty Company comes first, digits sort before letters ("100% Cotton" before "Alpha"),
// and "Alpha" comes before "ALPHA two" because it is a prefix.
TEST_F(TableNavigation, IndexesOrderTheRowsBothWaysWithEmptyValuesFirst)
{
    EXPECT_EQ(walk(customers, "Cust. no"), QStringList({"1", "2", "3", "4", "5", "6", "7", "8"}));
    customers.setIndexName("Company");  // case-insensitive order
    const QStringList byCompany = {"",     "100% Cotton",  "Alpha",    "ALPHA two",
                                   "beta", "O'Brien & Co", "Star*Ltd", "x'); DROP TABLE Customers; --"};
    EXPECT_EQ(walk(customers, "Company"), byCompany);
    QStringList reversed(byCompany.rbegin(), byCompany.rend());
    EXPECT_EQ(walkBack(customers, "Company"), reversed);
    EXPECT_EQ(customers.recordCount(), 8);

    // first() sets bof(); a further prior() keeps it and stays on recNo 1. last() sets eof() on
    // recNo 8; a further next() keeps the cursor on row "8".
    customers.first();
    EXPECT_TRUE(customers.bof());
    customers.prior();
    EXPECT_TRUE(customers.bof());
    EXPECT_EQ(customers.recNo(), 1);
    customers.last();
    EXPECT_TRUE(customers.eof());
    EXPECT_EQ(customers.recNo(), 8);
    customers.next();
    EXPECT_TRUE(customers.eof());
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "8");

    // An index name the table lacks throws, and the previous index stays active.
    EXPECT_THROW(customers.setIndexName("City"), data::EngineError);
    EXPECT_EQ(customers.indexName(), "Company");
}

// Row 5 stays current across both index changes. Under Reference, the empty keys come first, row
// 1's null then row 5's "", so next() reaches "Ann" (row 3). Back on the primary order, row 3 is
// still current.
TEST_F(TableNavigation, ChangingTheIndexKeepsTheCurrentRow)
{
    ASSERT_TRUE(customers.locate({"Cust. no"}, {Value("5")}));
    customers.setIndexName("Reference");
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "5");
    customers.next();
    EXPECT_EQ(customers.fieldByName("Reference").asString(), "Ann");
    customers.setIndexName("");
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "3");
}

// After first() under the Company index the cursor is on row 2, whose Company is empty. That is
// why a failed locate must leave "2" current.
TEST_F(TableNavigation, LocateAndFindKeyTakeTextAsData)
{
    customers.setIndexName("Company");
    struct Case {
        const char* text;
        bool partial, caseInsensitive;
        const char* found;  // "Cust. no", or nullptr for no match
    };
    // Non-partial means the whole text must match: "alpha" finds "Alpha" (1) but not "ALPHA two".
    // Case-sensitive partial "AL" finds only "ALPHA two" (4). "%", "*", "_" and quotes are plain
    // characters here, so "1%" and "S*" match nothing.
    const Case cases[] = {
        {"alpha", false, true, "1"},
        {"alpha", false, false, nullptr},
        {"al", true, true, "1"},
        {"AL", true, false, "4"},
        {"Alpha t", true, true, "4"},
        {"O'Brien", true, false, "5"},
        {"100%", true, false, "6"},
        {"1%", true, false, nullptr},
        {"Star*", true, false, "7"},
        {"S*", true, false, nullptr},
        {"x'); DROP TABLE Customers; --", false, false, "8"},
        {"' OR '1'='1", true, true, nullptr},
        {"_", true, true, nullptr},
    };
    for (const Case& c : cases) {
        customers.first();
        const bool found = customers.locate({"Company"}, {Value(c.text)}, {c.partial, c.caseInsensitive});
        EXPECT_EQ(found, c.found != nullptr) << c.text;
        // The row is checked only when a match was both expected and found; a mismatch is already
        // reported above.
        if (c.found && found) {
            EXPECT_EQ(customers.fieldByName("Cust. no").asString(), c.found) << c.text;
        }
        if (!found) {
            EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "2") << "a failed locate does not move";
        }
    }
    // Partial and case options apply to every listed field: "alpha two" and "bob" match row 4 only
    // together.
    EXPECT_TRUE(customers.locate({"Company", "Reference"}, {Value("alpha two"), Value("bob")}, {false, true}));
    // Locate searches the whole order, not onward from the cursor. It finds row 1, the first in
    // Company order with an empty Reference, although the cursor was on row 4 after the previous
    // line.
    EXPECT_TRUE(customers.locate({"Reference"}, {Value()}));  // an empty value finds an empty field
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "1");

    customers.setIndexName("");
    // With the primary index active, findKey takes one value per key field of that index.
    EXPECT_TRUE(customers.findKey({Value("6")}));
    EXPECT_EQ(customers.fieldByName("Company").asString(), "100% Cotton");
    EXPECT_FALSE(customers.findKey({Value("66")}));
    EXPECT_EQ(customers.recordCount(), 8);  // the table survived every text above
}

// The second option passed to setFilter stays false throughout. In filters, a trailing "*" matches
// a prefix, while "*" elsewhere and "%" are literal. A doubled quote stands for one quote. "''"
// equals NULL, so "Reference <> ''" drops rows 1 and 5.
TEST_F(TableNavigation, FiltersCompileTheWindowsExpressions)
{
    struct Case {
        const char* filter;
        bool caseInsensitive;
        QStringList numbers;
    };
    // Example: case-insensitive "Company <> 'alpha*'" drops rows 1 and 4, and also row 2, because
    // an empty Company fails "<>" as well as "=".
    const Case cases[] = {
        {"Company = NULL", false, {"2"}},
        {"Company <> NULL AND Reference = NULL", false, {"1", "5"}},
        {"Reference <> ''", false, {"2", "3", "4", "6", "7", "8"}},
        {"Company <> 'alpha*'", true, {"3", "5", "6", "7", "8"}},
        {"Company = 'alpha*'", false, {}},
        {"Company = 'Star*Ltd'", false, {"7"}},
        {"\"Cust. no\" >= '6' OR Company = 'beta'", false, {"3", "6", "7", "8"}},
        {"NOT (Company <> NULL) OR (Reference = 'Ann')", false, {"2", "3"}},
        {"Company = 'O''Brien & Co'", false, {"5"}},
        {"Company = '100%*'", false, {"6"}},
        {"Company = 'x''); DROP TABLE Customers; --'", false, {"8"}},
    };
    for (const Case& c : cases) {
        customers.setFilter(QString::fromUtf8(c.filter), {c.caseInsensitive, false});
        EXPECT_EQ(walk(customers, "Cust. no"), c.numbers) << c.filter;
        EXPECT_EQ(customers.recordCount(), c.numbers.size()) << c.filter;
    }
    // Each malformed or unknown-field filter throws EngineError; setFilter(QString()) then clears
    // the filter.
    for (const char* bad : {"Company =", "Nofield = 1", "Company = 'open", "(Company = NULL", "Company ~ 1"})
        EXPECT_THROW(customers.setFilter(QString::fromUtf8(bad)), data::EngineError) << bad;
    customers.setFilter(QString());
    EXPECT_EQ(customers.recordCount(), 8);
}

TEST_F(TableNavigation, IgnoringCaseFoldsEveryLetterNotOnlyAToZ)
{
    // The first three characters of the company become its "Cust. no"; the returns of append and
    // post are not checked here.
    for (const char* company : {"Östberg Bygg", "Über GmbH", "ÅB1", "ǅemal", "ΣΟΦΙΑ"}) {
        customers.append();
        customers.fieldByName("Cust. no").setString(QString::fromUtf8(company).left(3));
        customers.fieldByName("Company").setString(QString::fromUtf8(company));
        customers.post();
    }
    customers.setIndexName("Company");
    struct Case {
        const char* text;
        bool partial;
        const char* company;
    };
    // Folding covers Latin letters with marks, the titlecase "ǅ" against "ǆ", and Greek capitals
    // against small letters. The non-partial "ö" does not match, because the whole text must
    // match.
    const Case cases[] = {
        {"ö", true, "Östberg Bygg"},
        {"östberg b", true, "Östberg Bygg"},
        {"üb", true, "Über GmbH"},
        {"å", true, "ÅB1"},
        {"åb1", false, "ÅB1"},
        {"über gmbh", false, "Über GmbH"},
        {"ǆ", true, "ǅemal"},
        {"σοφ", true, "ΣΟΦΙΑ"},
        {"ÖSTBERG BYGG", false, "Östberg Bygg"},
        {"ö", false, nullptr},
        {"übr", true, nullptr},
    };
    for (const Case& c : cases) {
        customers.first();
        const bool found = customers.locate({"Company"}, {Value(QString::fromUtf8(c.text))}, {c.partial, true});
        EXPECT_EQ(found, c.company != nullptr) << c.text;
        if (found && c.company) {
            EXPECT_EQ(customers.fieldByName("Company").asString(), QString::fromUtf8(c.company)) << c.text;
        }
    }
    // Only A-Z, for a search that tries the other letters' cases itself on the index.
    customers.first();
    EXPECT_FALSE(customers.locate({"Company"}, {Value(QString::fromUtf8("ö"))}, {true, true, true}));

    struct FilterCase {
        const char* filter;
        QStringList companies;
    };
    // The second filter also drops the empty Company of row 2. It keeps "ÅB1", since "Å" is not
    // "a". Letters beyond ASCII come after the ASCII companies in the index order.
    const FilterCase filters[] = {
        {"Company = 'östberg*'", {"Östberg Bygg"}},
        {"Company <> 'ö*' AND Company <> 'ü*' AND Company <> 'a*'",
         {"100% Cotton", "beta", "O'Brien & Co", "Star*Ltd", "x'); DROP TABLE Customers; --", "ÅB1", "ǅemal", "ΣΟΦΙΑ"}},
        {"Company = 'über gmbh'", {"Über GmbH"}},
        {"Company = 'σοφια'", {"ΣΟΦΙΑ"}},
    };
    for (const FilterCase& c : filters) {
        customers.setFilter(QString::fromUtf8(c.filter), {true, false});
        EXPECT_EQ(walk(customers, "Company"), c.companies) << c.filter;
    }
}

TEST_F(TableNavigation, FilterStaysLiveWhenARowStopsMatching)
{
    // Index and filter are set before open() and apply as soon as the table opens.
    Table heads(*session, "IHead");
    heads.setIndexName("Invoice date");
    heads.setFilter("Archived = NULL");
    heads.open();
    for (int day = 1; day <= 3; ++day) {
        ASSERT_TRUE(heads.append());
        heads.fieldByName("Invoice date").setDate(core::Date::fromYmd(2004, 5, day));
        ASSERT_TRUE(heads.post());
    }
    heads.first();
    heads.next();
    // Archiving the second head (May 2) makes it fail the filter once it is posted, and the cursor
    // moves on to a row that still matches.
    heads.edit();
    heads.fieldByName("Archived").setDate(core::Date::fromYmd(2004, 6, 1));
    ASSERT_TRUE(heads.post());
    EXPECT_EQ(heads.recordCount(), 2);
    EXPECT_EQ(heads.fieldByName("Invoice date").asDate(), core::Date::fromYmd(2004, 5, 3));  // its neighbour
    heads.setFilter("Archived = '2004-06-01'");  // a date as text: yyyy-MM-dd or the short format
    EXPECT_EQ(heads.recordCount(), 1);
    heads.setFilter("Printed = False");
    EXPECT_EQ(heads.recordCount(), 0);  // no head was ever marked printed or unprinted
}

TEST_F(TableNavigation, RangesOnTheActiveIndex)
{
    // Intraday orders by Date, then IntraDay. Twelve dated notes plus one undated make 13 rows.
    Table notes(*session, "Notes");
    notes.setIndexName("Intraday");
    notes.open();
    {
        data::Session::Transaction tx(*session);
        for (int day = 1; day <= 4; ++day)
            for (int n = 1; n <= 3; ++n) {
                ASSERT_TRUE(notes.append());
                notes.fieldByName("Date").setDate(core::Date::fromYmd(2004, 1, day));
                notes.fieldByName("IntraDay").setInt(n);
                notes.fieldByName("Note").setString(QStringLiteral("%1.%2").arg(day).arg(n));
                ASSERT_TRUE(notes.post());
            }
        ASSERT_TRUE(notes.append());
        notes.fieldByName("Note").setString("undated");
        ASSERT_TRUE(notes.post());
        tx.commit();
    }
    const core::Date d2 = core::Date::fromYmd(2004, 1, 2), d3 = core::Date::fromYmd(2004, 1, 3);
    // Bounds on only the first key field include every IntraDay of both days, and both ends are
    // inclusive.
    notes.setRange({Value(d2)}, {Value(d3)});
    EXPECT_EQ(walk(notes, "Note"), QStringList({"2.1", "2.2", "2.3", "3.1", "3.2", "3.3"}));
    // Two-field bounds cut inside a day: from (day 2, 2) to (day 3, 1) gives 2.2, 2.3 and 3.1.
    notes.setRange({Value(d2), Value(2)}, {Value(d3), Value(1)});
    EXPECT_EQ(walk(notes, "Note"), QStringList({"2.2", "2.3", "3.1"}));
    notes.setRange({Value(core::Date::fromDayNumber(0))}, {Value(d2)});  // from day 0: not the undated
    EXPECT_EQ(notes.recordCount(), 6);
    notes.cancelRange();
    EXPECT_EQ(notes.recordCount(), 13);
    const QStringList all = walk(notes, "Note");
    ASSERT_EQ(all.size(), 13);
    EXPECT_EQ(all.first(), "undated");  // empty keys first
    EXPECT_EQ(all.last(), "4.3");
    EXPECT_EQ(walkBack(notes, "Note"), QStringList(all.rbegin(), all.rend()));
}

TEST_F(TableNavigation, BookmarksReturnToRowsAndKnowWhenTheyAreGone)
{
    // In Company order, row 6 ("100% Cotton") is followed by "Alpha".
    customers.setIndexName("Company");
    ASSERT_TRUE(customers.locate({"Cust. no"}, {Value("6")}));
    const data::Bookmark mark = customers.bookmark();
    customers.first();
    ASSERT_TRUE(customers.gotoBookmark(mark));
    EXPECT_EQ(customers.fieldByName("Company").asString(), "100% Cotton");
    customers.next();
    EXPECT_EQ(customers.fieldByName("Company").asString(), "Alpha");

    // "Company <> '1*'" hides "100% Cotton", so the bookmark is invalid while the filter holds and
    // usable again once it is cleared.
    customers.setFilter("Company <> '1*'");
    EXPECT_FALSE(customers.bookmarkValid(mark));  // hidden by the filter
    customers.setFilter(QString());
    ASSERT_TRUE(customers.gotoBookmark(mark));
    ASSERT_TRUE(customers.remove());
    EXPECT_FALSE(customers.bookmarkValid(mark));
    EXPECT_FALSE(customers.gotoBookmark(mark));
    // A default-constructed Bookmark never leads to a row.
    EXPECT_FALSE(customers.gotoBookmark(data::Bookmark()));
}

TEST_F(TableNavigation, DeletingWhileWalkingVisitsEveryRow)
{
    // Removes every row without a reference, also two in a row and the last one.
    customers.setIndexName("");
    // remove() leaves the cursor on the following row, so next() runs only when nothing was
    // removed. Rows 1 and 5 go, because row 5's "" Reference counts as null.
    for (customers.first(); !customers.eof();) {
        if (customers.fieldByName("Reference").isNull())
            ASSERT_TRUE(customers.remove());
        else
            customers.next();
    }
    EXPECT_EQ(walk(customers, "Cust. no"), QStringList({"2", "3", "4", "6", "7", "8"}));
    // Removing the last row (8) leaves eof() set, with row 7 current.
    customers.last();
    ASSERT_TRUE(customers.remove());
    EXPECT_TRUE(customers.eof());
    EXPECT_EQ(customers.fieldByName("Cust. no").asString(), "7");
    // After emptyTable(), bof() and eof() are both set.
    customers.emptyTable();
    EXPECT_TRUE(customers.isEmpty());
    EXPECT_TRUE(customers.bof() && customers.eof());
}

TEST_F(TableNavigation, AnotherSessionsChangesShowAfterRefresh)
{
    // A second session, opened under another name, writes row 1's new Company and a new row 9,
    // each posted on its own.
    auto other = folder.session("sOther");
    Table second(*other, "Customers");
    second.open();
    ASSERT_TRUE(second.findKey({Value("1")}));
    second.edit();
    second.fieldByName("Company").setString("Changed elsewhere");
    ASSERT_TRUE(second.post());
    ASSERT_TRUE(second.append());
    second.fieldByName("Cust. no").setString("9");
    ASSERT_TRUE(second.post());

    customers.first();
    // recordCount already counts the other session's row before refresh(). The test checks row 1's
    // new Company only after refresh().
    EXPECT_EQ(customers.recordCount(), 9);
    customers.refresh();
    EXPECT_EQ(customers.fieldByName("Company").asString(), "Changed elsewhere");
    customers.edit();  // editing starts from the stored row
    EXPECT_EQ(customers.fieldByName("Company").asString(), "Changed elsewhere");
    customers.cancel();
}

// Rows read ahead while walking are read again once any connection of the program has
// committed, at once (not after the file's version is next asked).
TEST_F(TableNavigation, RowsReadAheadAreReadAgainAfterAnotherSessionCommits)
{
    auto other = folder.session("sOther");
    Table second(*other, "Customers");
    second.open();
    // In primary order, the second row's number is read once and then changed twice by the other
    // session. The second round checks that rows are read again after every commit, not only after
    // the first.
    customers.setIndexName("");
    customers.first();
    customers.next();
    const QString number = customers.fieldByName("Cust. no").asString();
    for (const char* company : {"Changed elsewhere", "Changed again"}) {
        // Each round goes back to first() before the other session posts, so that the row after it
        // is held from an earlier read.
        customers.first();  // the rows after the first are read ahead
        ASSERT_TRUE(second.findKey({Value(number)}));
        second.edit();
        second.fieldByName("Company").setString(QString::fromLatin1(company));
        ASSERT_TRUE(second.post());
        customers.next();
        EXPECT_EQ(customers.fieldByName("Cust. no").asString(), number);
        EXPECT_EQ(customers.fieldByName("Company").asString(), QString::fromLatin1(company));
    }
}

// Every row of a large table can be chosen (Ctrl+A) and read by its bookmarks: more than
// one statement takes parameters.
TEST(TableRows, EveryRowOfALargeTableIsReadByItsBookmarksInTheirOrder)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    data::Query fill(*session);
    // The recursive query inserts 40000 customers, numbered with five zero-padded digits and named
    // "C" followed by the number.
    fill.setSql(
        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40000) "
                       "INSERT INTO Customers (\"Cust. no\", Company) SELECT printf('%05d', i), 'C' || i FROM n"));
    fill.execute();
    Table customers(*session, "Customers");
    customers.setIndexName("Company");
    customers.open();
    // Starting from a default Bookmark, with a limit above the row count, every row's bookmark is
    // returned in Company order.
    std::vector<data::Bookmark> all = customers.bookmarksAfter(data::Bookmark(), 50000);
    ASSERT_EQ(all.size(), 40000u);
    std::reverse(all.begin(), all.end());
    // readRows returns the rows in the order of the bookmarks passed in, here reversed. Indices 0,
    // 499, 500 and 39999 check both ends and two neighbours in between.
    const std::vector<data::DataSet::StoredRow> rows = customers.readRows(all);
    ASSERT_EQ(rows.size(), all.size());
    const int company = customers.requireField("Company");
    for (size_t i : {size_t(0), size_t(499), size_t(500), size_t(39999)})
        EXPECT_TRUE(rows[i].bookmark == all[i]) << i;
    // Company is text, so "C9999" sorts after "C40000" ('9' > '4') and is last; after reversing,
    // it is first.
    EXPECT_EQ(rows.front().values[size_t(company)].toString(), QStringLiteral("C9999"));  // the last by Company
}

TEST(TableDetail, ADetailSeesAndReceivesOnlyItsMastersRowsInTheOrderAdded)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    Table heads(*session, "IHead");
    Table rows(*session, "IRow");
    rows.setIndexName("ID");
    // The detail follows the master's ID through its own ID field. Under the ID index, rows of one
    // head keep the order they were added.
    rows.setMaster(heads, "ID", "ID");
    heads.open();
    rows.open();
    EXPECT_TRUE(rows.isEmpty());

    // Rows of two heads added interleaved; each head sees its own in the order added.
    for (int h = 0; h < 2; ++h) {
        ASSERT_TRUE(heads.append());
        heads.fieldByName("Document").setString("Invoice");
        ASSERT_TRUE(heads.post());
    }
    for (const char* item : {"1c", "2a", "1a", "2b", "1b"}) {
        // The first character of each item names its head, 1 or 2. Heads created here get IDs 1
        // and 2, and append fills the detail's ID from the current head.
        ASSERT_TRUE(heads.findKey({Value(QString::fromLatin1(item).left(1).toInt())}));
        ASSERT_TRUE(rows.append());
        EXPECT_EQ(rows.fieldByName("ID").asInt(), heads.fieldByName("ID").asInt());
        rows.fieldByName("Item").setString(QString::fromLatin1(item));
        ASSERT_TRUE(rows.post());
    }
    heads.first();
    EXPECT_EQ(walk(rows, "Item"), QStringList({"1c", "1a", "1b"}));
    heads.next();
    EXPECT_EQ(walk(rows, "Item"), QStringList({"2a", "2b"}));
    EXPECT_EQ(rows.recordCount(), 2);

    // A new head without its number yet shows no rows; once posted, its rows go to it.
    ASSERT_TRUE(heads.append());
    // While the appended head is unposted, the detail shows no rows. Posting gives the head ID 3,
    // which the next detail row receives.
    EXPECT_TRUE(rows.isEmpty());
    ASSERT_TRUE(heads.post());
    ASSERT_TRUE(rows.append());
    rows.fieldByName("Item").setString("3a");
    ASSERT_TRUE(rows.post());
    EXPECT_EQ(rows.fieldByName("ID").asInt(), 3);

    // Without a master, all six detail rows are visible.
    rows.clearMaster();
    EXPECT_EQ(rows.recordCount(), 6);
}
