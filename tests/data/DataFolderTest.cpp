// The data-folder creator: tables, versions, key file, and what the shells make of it.

#include "DataFixture.h"

#include "data/Table.h"
#include "data/UpdateModule.h"
#include "widgets/UpgradeMessages.h"

#include "platform/Messages.h"

#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

// What one shell run gave back: its exit code and everything it printed, standard error included.
struct ShellResult {
    int exitCode = -1;
    QString output;
};

// Runs a shell on a file with the statements on its standard input (never in its arguments,
// where other users could read a key).
ShellResult shell(const QString& program, const QString& file, const QString& statements)
{
    // Both channels are merged so that an error such as "not a database" lands in the same text
    // the tests search.
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {file});
    // Closing the write channel after the statements gives the shell the end of its input, so it
    // runs them and exits instead of waiting for more; the wait is capped at ten seconds.
    p.write(statements.toUtf8());
    p.closeWriteChannel();
    p.waitForFinished(10000);
    return {p.exitCode(), QString::fromUtf8(p.readAll())};
}

}  // namespace

// Every schema table is opened through a session that holds the four passwords and compared with
// its definition: empty, encrypted as defined, at its version, and field for field.
TEST(DataFolder, AFreshFolderHoldsTheTwelveTablesEmptyAtTheirVersions)
{
    datatest::DataFolder folder;
    auto session = folder.session();
    // Only the versions above 1 are listed; any other table, such as Assets or Groups, must be at
    // version 1 through the default of value().
    const QMap<QString, int> versions = {{"Customers", 5}, {"Products", 2}, {"IHead", 3}, {"TRow", 2},
                                         {"IRow", 2},      {"Printrow", 2}, {"Taxes", 2}};
    // Pinning the count makes a table added to or dropped from the schema fail here, not only
    // change how often the loop runs.
    ASSERT_EQ(data::Schema::tables().size(), 12);
    for (const data::TableDef& def : data::Schema::tables()) {
        data::Table t(*session, def.name);
        t.open();
        EXPECT_TRUE(t.isEmpty()) << def.name.toStdString();
        EXPECT_EQ(t.structure().encrypted, def.encrypted) << def.name.toStdString();
        EXPECT_EQ(t.version(), versions.value(def.name, 1)) << def.name.toStdString();
        ASSERT_EQ(t.structure().fields.size(), def.fields.size());
        for (int i = 0; i < def.fields.size(); ++i)
            EXPECT_TRUE(t.structure().fields[i] == def.fields[i]) << def.name.toStdString() << " " << i;
        EXPECT_EQ(t.structure().indexes.size(), def.indexes.size()) << def.name.toStdString();
    }
    // Field names are checked exactly as the schema holds them, the two blanks included.
    EXPECT_EQ(data::Schema::table("Assets")->fields[6].name, "Depreciation  year 1");
    EXPECT_EQ(data::Schema::table("Assets")->fields.size(), 35);
    EXPECT_EQ(data::Schema::table("IRow")->fields[2].name, "Code");

    platform::RecordingMessageService messages;
    platform::ScopedMessageService scoped(messages);
    widgets::UpgradeMessages shownAsMessages;
    // A recording message service is installed for this scope, so anything the upgrade would show
    // is caught in messages.shown.
    data::upgradeTableVersions(folder.path(), shownAsMessages);
    EXPECT_TRUE(messages.shown.isEmpty());  // a fresh folder needs no upgrade
}

TEST(DataFolder, TheKeyFileHoldsFourDistinctPasswordsForItsOwnerOnly)
{
    datatest::DataFolder folder;
    const QString path = data::KeyFile::pathInProgramFolder(folder.program.path());
    EXPECT_EQ(path, data::KeyFile::pathForDataFolder(folder.path()));
    // The mask keeps every permission flag Qt reports. For the owner Qt sets the User flags beside
    // the Owner ones, so the expected set means read and write for the owner only, with no execute
    // and nothing for group or others.
    EXPECT_EQ(QFileInfo(path).permissions() & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    QStringList passwords;
    for (const char* t : {"Customers", "Products", "IHead", "IRow"})
        passwords << folder.password(QString::fromLatin1(t));
    // Each password is seven letters or digits; a failure prints only the length, so no key
    // reaches the test log.
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]{7}$"));
    for (const QString& p : passwords)
        EXPECT_TRUE(shape.match(p).hasMatch()) << p.size();
    // Four remain after duplicates are dropped, so no two tables share a password.
    passwords.removeDuplicates();
    EXPECT_EQ(passwords.size(), 4);
    // Taxes is a plain table, so the key file holds no password for it.
    EXPECT_TRUE(folder.password("Taxes").isEmpty());
}

TEST(DataFolder, TheCreatorRefusesToOverwriteATableAndKeepsAnExistingKeyFile)
{
    datatest::DataFolder folder;
    // The key file is read first so that it can be planted in a second program folder below.
    const QByteArray keys = folder.program.readFile("Zovidu.keys");
    // With one table file gone and the rest still there, a new creation must throw TableExists and
    // leave Assets absent.
    QFile::remove(folder.file("Assets"));
    try {
        data::createDataFolder(folder.program.path());
        FAIL() << "overwrote the tables";
    } catch (const data::EngineError& e) {
        EXPECT_EQ(e.code(), data::TableExists);
    }
    EXPECT_FALSE(QFile::exists(folder.file("Assets")));  // refused before writing anything

    // A program folder that already has a key file: creating its data folder keeps that file byte
    // for byte, and a second creation in the now filled folder throws.
    testsupport::TempProgramFolder other;
    other.writeFile("Zovidu.keys", keys);
    data::createDataFolder(other.path());
    EXPECT_EQ(other.readFile("Zovidu.keys"), keys);
    EXPECT_THROW(data::createDataFolder(other.path(), {{"Customers", 9}}), data::EngineError);
}

TEST(DataFolder, TheSqlCipherShellOpensTablesWithTheKeyAndPlainSqliteCannot)
{
    // Both shells are looked up on the PATH, and the test fails rather than skips when either is
    // missing.
    const QString sqlcipher = QStandardPaths::findExecutable("sqlcipher");
    const QString sqlite3 = QStandardPaths::findExecutable("sqlite3");
    ASSERT_FALSE(sqlcipher.isEmpty()) << "scripts/install-deps installs the sqlcipher shell";
    ASSERT_FALSE(sqlite3.isEmpty()) << "scripts/install-deps installs the sqlite3 shell";
    datatest::DataFolder folder;

    for (const char* table : {"Customers", "Products", "IHead", "IRow"}) {
        const QString t = QString::fromLatin1(table);
        // The test expects the first printed line to be user_version and each further line to be
        // one column from table_info, so lines.size() - 1 is the field count.
        const ShellResult keyed =
            shell(sqlcipher, folder.file(t),
                  QStringLiteral("PRAGMA key='%1';\nPRAGMA user_version;\nPRAGMA table_info(\"%2\");\n")
                      .arg(folder.password(t), t));
        EXPECT_EQ(keyed.exitCode, 0) << keyed.output.toStdString();
        const QStringList lines = keyed.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines.first(), QString::number(data::Schema::table(t)->version)) << t.toStdString();
        EXPECT_EQ(lines.size() - 1, data::Schema::table(t)->fields.size()) << keyed.output.toStdString();

        // A wrong key and the plain sqlite3 shell must both fail to read the encrypted file, and
        // sqlite3 must also end with a nonzero exit code.
        const ShellResult wrongKey = shell(
            sqlcipher, folder.file(t), QStringLiteral("PRAGMA key='Wrong12';\nSELECT count(*) FROM sqlite_master;\n"));
        EXPECT_TRUE(wrongKey.output.contains("not a database")) << wrongKey.output.toStdString();
        const ShellResult plain =
            shell(sqlite3, folder.file(t), QStringLiteral("SELECT count(*) FROM sqlite_master;\n"));
        EXPECT_NE(plain.exitCode, 0);
        EXPECT_TRUE(plain.output.contains("not a database")) << plain.output.toStdString();
    }
    const ShellResult customers =
        shell(sqlcipher, folder.file("Customers"),
              QStringLiteral("PRAGMA key='%1';\nPRAGMA table_info(Customers);\n").arg(folder.password("Customers")));
    // table_info prints cid|name|type|notnull|default|pk, so this pins Cust. no as column 0,
    // TEXT(25), not null and primary key, and Company as nullable column 1 outside the key.
    EXPECT_TRUE(customers.output.contains("0|Cust. no|TEXT(25)|1||1\n1|Company|TEXT(50)|0||0\n"))
        << customers.output.toStdString();

    // Groups is not encrypted, so plain sqlite3 reads its columns without any key.
    const ShellResult plainTable =
        shell(sqlite3, folder.file("Groups"), QStringLiteral("PRAGMA table_info(Groups);\n"));
    EXPECT_EQ(plainTable.exitCode, 0);
    EXPECT_TRUE(plainTable.output.contains("No|INT|1")) << plainTable.output.toStdString();
}
