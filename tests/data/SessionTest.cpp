// Sessions: passwords, bad table files, transactions, the shared "Memory" database.

#include "DataFixture.h"

#include "data/KeyDerivation.h"
#include "data/Query.h"
#include "data/Table.h"

#include <QCryptographicHash>
#include <QFile>
#include <QRandomGenerator>

#include <openssl/evp.h>

#include <gtest/gtest.h>

using data::EngineError;
using data::Session;
using data::Table;

namespace {

// Hashes a file's whole content with SHA-256 so a file can be compared before and after an open
// attempt. A file that cannot be opened reads as no bytes and hashes like an empty one.
QByteArray fileHash(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Opens the table and returns the engine error's code, or 0 when it opened.
int openError(Session& session, const QString& table, QString* message = nullptr)
{
    // The Table is local, so it is destroyed on return whether open threw or not.
    Table t(session, table);
    try {
        t.open();
    } catch (const EngineError& e) {
        // The message is copied out only when a pointer is given, so callers that need just the
        // code pass nothing.
        if (message)
            *message = e.message();
        return e.code();
    }
    return 0;
}

}  // namespace

TEST(Session, KeyDerivationMatchesSqlCiphersPbkdf2)
{
    // Sixteen bytes, matching the explicit length 16 passed to OpenSSL below.
    const QByteArray salt = QByteArray::fromHex("000102030405060708090a0b0c0d0e0f");
    unsigned char expected[32];
    // Computes the expected 32-byte key with OpenSSL's PBKDF2-HMAC-SHA1 rather than the code under
    // test: the seven-character password, the 16-byte salt and 64000 iterations.
    PKCS5_PBKDF2_HMAC_SHA1("Ab3dE5g", 7, reinterpret_cast<const unsigned char*>(salt.constData()), 16, 64000, 32,
                           expected);
    // rawKey must return that key as a blob literal, x'…', with 64 hex digits between the quotes.
    EXPECT_EQ(data::rawKey("Ab3dE5g", salt),
              "x'" + QByteArray(reinterpret_cast<const char*>(expected), 32).toHex() + "'");
    // rawKeyWithSalt puts the salt's 32 hex digits after the key's 64 inside the same literal, so
    // 96 digits in all.
    EXPECT_EQ(data::rawKeyWithSalt("Ab3dE5g", salt),
              "x'" + QByteArray(reinterpret_cast<const char*>(expected), 32).toHex() + salt.toHex() + "'");
}

TEST(Session, BadTableFilesGiveAClearErrorNamingTheTableAndWriteNothing)
{
    datatest::DataFolder folder;
    // Read before any open so that every error message can be checked not to contain it.
    const QString customersPassword = folder.password("Customers");
    QFile::remove(folder.file("Taxes"));
    {
        // Groups becomes a plain text file.
        QFile f(folder.file("Groups"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write("This is a text file, not a table.\n");
    }
    {
        // Notes gets 4096 bytes of noise from a generator seeded with 7, so the bytes are the same
        // on every run. fillRange writes 32-bit words, so 4096 / 4 = 1024 of them fill the array.
        QFile f(folder.file("Notes"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray noise(4096, Qt::Uninitialized);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(noise.data()), noise.size() / 4);
        f.write(noise);
    }
    {
        // Opening with Truncate and closing at once leaves Assets as an empty file.
        QFile f(folder.file("Assets"));
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    }

    // The five files that exist. Taxes is left out because it has no file to hash.
    const QStringList files = {"Groups", "Notes", "Assets", "Customers", "Products"};
    QList<QByteArray> before;
    for (const QString& t : files)
        before << fileHash(folder.file(t));

    // One session with no password at all and one holding only a wrong password.
    Session withoutPasswords("sBare", folder.path());
    Session wrongPassword("sWrong", folder.path());
    wrongPassword.addPassword("Wrong12");
    struct Case {
        Session* session;
        const char* table;
        int code;
    };
    // Noise and encrypted tables give PasswordRequired whether or not a password was offered;
    // plain text and an empty file give NotATable.
    const Case cases[] = {
        {&withoutPasswords, "Taxes", data::TableNotFound},     {&withoutPasswords, "Groups", data::NotATable},
        {&wrongPassword, "Notes", data::PasswordRequired},     {&withoutPasswords, "Notes", data::PasswordRequired},
        {&withoutPasswords, "Assets", data::NotATable},        {&withoutPasswords, "Customers", data::PasswordRequired},
        {&wrongPassword, "Customers", data::PasswordRequired}, {&wrongPassword, "Products", data::PasswordRequired},
    };
    for (const Case& c : cases) {
        QString message;
        // The table name is streamed so a failing case shows which table it was.
        EXPECT_EQ(openError(*c.session, c.table, &message), c.code) << c.table;
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.table))) << message.toStdString();
        // Neither the password tried nor the real one may appear in any message.
        EXPECT_FALSE(message.contains("Wrong12"));
        EXPECT_FALSE(message.contains(customersPassword));
    }
    EXPECT_FALSE(QFile::exists(folder.file("Taxes")));  // nothing created in its place
    // Each existing file must hash as before, so no failed open wrote to it.
    for (int i = 0; i < files.size(); ++i)
        EXPECT_EQ(fileHash(folder.file(files[i])), before[i]) << files[i].toStdString();

    // The right password among wrong ones opens it; withdrawing it stops later opens.
    wrongPassword.addPassword(customersPassword);
    // The session now holds both the wrong and the right password, and the open succeeds.
    EXPECT_EQ(openError(wrongPassword, "Customers"), 0);
    wrongPassword.removePassword(customersPassword);
    // A new session holding only the wrong password must still be refused, so the right password
    // does not carry over from the session it was added to.
    Session fresh("sFresh", folder.path());
    fresh.addPassword("Wrong12");
    EXPECT_EQ(openError(fresh, "Customers"), data::PasswordRequired);
}

TEST(Session, TransactionsWriteSeveralTablesAllOrNothing)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    Table heads(*session, "IHead");
    Table rows(*session, "IRow");
    heads.open();
    rows.open();
    // Appends one head with a total of 10 and three rows carrying its ID, all inside one
    // transaction, committing only when asked. An ASSERT inside the lambda returns only from the
    // lambda, not from the test.
    auto save = [&](bool commit) {
        Session::Transaction tx(*session);
        ASSERT_TRUE(heads.append());
        heads.fieldByName("Total").setMoney(core::Money::fromUnits(10));
        ASSERT_TRUE(heads.post());
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(rows.append());
            // Each row takes the ID that the head received when it was posted.
            rows.fieldByName("ID").setInt(heads.fieldByName("ID").asInt());
            ASSERT_TRUE(rows.post());
        }
        if (commit)
            tx.commit();
    };
    // With no commit, the end of the lambda drops tx and all four posts are rolled back.
    save(false);
    EXPECT_TRUE(heads.isEmpty());  // the cursors show the rolled-back state at once
    EXPECT_TRUE(rows.isEmpty());
    // After the rollback the cursor is back in Browse, not left in Insert.
    EXPECT_EQ(heads.state(), data::DataSet::State::Browse);
    save(true);
    EXPECT_EQ(heads.recordCount(), 1);
    EXPECT_EQ(rows.recordCount(), 3);

    {
        // SQLite attaches no file inside a transaction: the error says what to do.
        Session::Transaction tx(*session);
        // The transaction is then dropped without commit, so nothing from this block persists.
        EXPECT_EQ(openError(*session, "Products"), data::SqlError);
    }

    // A nested transaction is a savepoint: its rollback leaves the outer one's work.
    {
        // The outer block adds one head. The inner block adds one row and ends without commit, so
        // only that row is rolled back.
        Session::Transaction outer(*session);
        ASSERT_TRUE(heads.append());
        ASSERT_TRUE(heads.post());
        {
            Session::Transaction inner(*session);
            ASSERT_TRUE(rows.append());
            ASSERT_TRUE(rows.post());
        }
        outer.commit();
    }
    // Two heads: the committed save plus the outer block's head. The rows stay at 3 because the
    // inner row was rolled back.
    EXPECT_EQ(heads.recordCount(), 2);
    EXPECT_EQ(rows.recordCount(), 3);

    // Another session sees nothing of an open transaction, and everything after commit.
    auto other = folder.session("sOther");
    data::Query count(*other);
    count.setSql("SELECT COUNT(*) AS N FROM IHead");
    {
        Session::Transaction tx(*session);
        ASSERT_TRUE(heads.append());
        ASSERT_TRUE(heads.post());
        // Inside the open transaction the other session still counts the 2 committed heads, not
        // the third just posted.
        count.open();
        EXPECT_EQ(count.fieldByName("N").asInt(), 2);
        // Closing here and reopening at the end runs the count again instead of showing the
        // earlier result.
        count.close();
        tx.commit();
    }
    count.open();
    EXPECT_EQ(count.fieldByName("N").asInt(), 3);
}

TEST(Session, MemoryTablesAreSharedBySessionsUntilDropped)
{
    datatest::DataFolder folder;
    auto first = folder.session("sFirst");
    auto second = folder.session("sSecond");
    const QString name = QStringLiteral("Printfil");
    // The drop must not fail when no such table exists, so the test starts from a known empty
    // state.
    first->dropMemoryTable(name);
    EXPECT_FALSE(first->memoryTableExists(name));

    // A copy of the field definitions of an open table, without indexes.
    Table customers(*first, "Customers");
    customers.open();
    data::TableDef def;
    def.name = name;
    // Only the first storedFieldCount definitions are copied.
    for (int i = 0; i < customers.storedFieldCount(); ++i)
        def.fields << customers.fieldDefs()[i];
    def.indexes = {data::IndexDef::insertionOrder()};
    first->createMemoryTable(def);
    // Creating a table with the same name a second time throws.
    EXPECT_THROW(first->createMemoryTable(def), EngineError);
    // The other session sees the table, and the name matches in any letter case.
    EXPECT_TRUE(second->memoryTableExists("PRINTFIL"));

    Table work(*second, name, data::MemoryFolder);
    work.open();
    for (const char* no : {"B", "A"}) {
        ASSERT_TRUE(work.append());
        work.fieldByName("Cust. no").setString(QString::fromLatin1(no));
        work.fieldByName("Total sales").setMoney(core::Money::fromCents(150));
        ASSERT_TRUE(work.post());
    }
    // Equal counts show that the copy kept every field definition of Customers.
    EXPECT_EQ(work.fieldDefs().size(), customers.fieldDefs().size());
    data::Query sum(*first);
    // A query in the first session reads the rows the second session posted: 150 + 150 cents =
    // 300.
    sum.setSql("SELECT SUM(\"Total sales\") AS S, MIN(\"Cust. no\") AS M FROM Printfil");
    sum.open();
    EXPECT_EQ(sum.fieldByName("S").asMoney(), core::Money::fromCents(300));
    work.first();
    EXPECT_EQ(work.fieldByName("Cust. no").asString(), "B");  // in the order copied

    // Emptying through one session, then refreshing in the other, shows no rows.
    first->emptyMemoryTable(name);
    work.refresh();
    EXPECT_TRUE(work.isEmpty());
    work.close();
    // The table is dropped through the second session and is gone for the first as well.
    second->dropMemoryTable(name);
    EXPECT_FALSE(first->memoryTableExists(name));
}

TEST(Session, TableNamesArePlainNamesOfTheFolder)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    // An upward path, an absolute path, a dot-name, a subfolder and an empty name each give
    // TableNotFound.
    for (const char* name : {"../Databases/Customers", "/etc/passwd", ".Sessions", "Sub/Customers", ""})
        EXPECT_EQ(openError(*session, QString::fromLatin1(name)), data::TableNotFound) << name;
    EXPECT_EQ(openError(*session, "CUSTOMERS"), 0);  // letter case does not matter
}

TEST(Session, AQueryMayOutliveItsSession)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    auto q = std::make_unique<data::Query>(*session);
    q->setSql("SELECT COUNT(*) FROM Taxes");
    q->open();
    // The session goes first while the query is still open; the test has no expectations and
    // passes if neither step crashes.
    session.reset();
    q.reset();  // releases nothing in the session that is gone
}

TEST(Session, ASessionOfAMissingFolderFailsWhenUsed)
{
    // Constructing a session on a missing folder does not throw; the error comes only on first
    // use.
    Session s("sNowhere", "/nonexistent/Databases");
    Table t(s, "Customers");
    EXPECT_THROW(t.open(), EngineError);
}
