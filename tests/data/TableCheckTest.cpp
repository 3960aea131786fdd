// The check of a folder's table files: what the start shows and what backup and restore rely on.

#include "DataFixture.h"

#include "data/EngineError.h"
#include "data/TableCheck.h"
#include "support/TableFiles.h"

#include <QDir>
#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

using Folder = testsupport::TempProgramFolder;

// The key file sits in the program folder, not in the data folder beside the tables.
QString keyFile(const Folder& folder) { return folder.path() + QStringLiteral("/Zovidu.keys"); }

QString table(const Folder& folder, const char* name)
{
    // A table's file is the data folder, the table name and ".db".
    return folder.dataFolder() + QLatin1Char('/') + QLatin1String(name) + QStringLiteral(".db");
}

// A copy of a data folder and its key file (a fresh one takes a second to make).
void copyProgramFolder(const Folder& from, const Folder& to)
{
    // Copies only plain files. QFile::copy does not overwrite an existing target, so the
    // destination must not already hold them.
    for (const QString& name : QDir(from.dataFolder()).entryList(QDir::Files))
        QFile::copy(from.dataFolder() + QLatin1Char('/') + name, to.dataFolder() + QLatin1Char('/') + name);
    QFile::copy(keyFile(from), keyFile(to));
}

// Turns each report into "table:fault number" so a whole result compares as one string list and
// prints readably when it differs.
QStringList faults(const QList<data::TableReport>& reports)
{
    QStringList out;
    for (const data::TableReport& r : reports)
        out << r.table + QLatin1Char(':') + QString::number(int(r.fault));
    return out;
}

QString fault(const QString& table, data::TableFault f) { return table + QLatin1Char(':') + QString::number(int(f)); }

}  // namespace

TEST(TableCheck, EachFaultIsNamedWithItsTableAndCause)
{
    using data::TableFault;
    struct Case {
        const char* name;
        std::function<void(const Folder&)> harm;
        QStringList expected;
        // Open is the quick check. Only cases that set Integrity run the full check.
        data::CheckDepth depth = data::CheckDepth::Open;
    };
    // Customers, Products, IHead and IRow are the tables a missing or foreign key file affects;
    // the others still open.
    const QStringList encrypted{fault("Customers", TableFault::NoKeyFile), fault("Products", TableFault::NoKeyFile),
                                fault("IHead", TableFault::NoKeyFile), fault("IRow", TableFault::NoKeyFile)};
    // made is the source copied for every case; other only lends a key file that does not fit.
    datatest::DataFolder made;
    datatest::DataFolder other;
    const Case cases[] = {
        {"sound", [](const Folder&) {}, {}, data::CheckDepth::Integrity},
        {"missing file",
         [](const Folder& f) { QFile::remove(table(f, "Notes")); },
         {fault("Notes", TableFault::Missing)}},
        {"no key file", [](const Folder& f) { QFile::remove(keyFile(f)); }, encrypted},
        {"key file of another installation",
         [&](const Folder& f) {
             QFile::remove(keyFile(f));
             // A key file from another installation is present but wrong, so the result is
             // WrongKey, not NoKeyFile.
             QFile::copy(keyFile(other.program), keyFile(f));
         },
         {fault("Customers", TableFault::WrongKey), fault("Products", TableFault::WrongKey),
          fault("IHead", TableFault::WrongKey), fault("IRow", TableFault::WrongKey)}},
        {"not a table",
         [](const Folder& f) {
             QFile::remove(table(f, "Taxes"));
             f.writeFile("Databases/Taxes.db", "Just some text, no table at all.");
         },
         {fault("Taxes", TableFault::NotATable)}},
        {"a table of another name",
         [](const Folder& f) {
             QFile::remove(table(f, "Taxes"));
             // A valid table file under the wrong name still counts as NotATable.
             QFile::copy(table(f, "Groups"), table(f, "Taxes"));
         },
         {fault("Taxes", TableFault::NotATable)}},
        {"newer version",
         [](const Folder& f) { testsupport::setFileVersion(table(f, "Printrow"), 7); },
         {fault("Printrow", TableFault::NewerVersion)}},
        // A damaged page past the header opens, so only the full check finds it.
        {"damaged page, quick check", [](const Folder& f) { testsupport::damagePage(table(f, "Taxes"), 2); }, {}},
        {"damaged page, integrity check",
         [](const Folder& f) { testsupport::damagePage(table(f, "Taxes"), 2); },
         {fault("Taxes", TableFault::Damaged)},
         data::CheckDepth::Integrity},
    };
    for (const Case& c : cases) {
        // Each case harms its own fresh copy, so no damage carries over into the next case.
        Folder folder;
        copyProgramFolder(made.program, folder);
        c.harm(folder);
        // The case name is streamed so a failing case is identified.
        EXPECT_EQ(faults(data::checkTables(folder.dataFolder(), keyFile(folder), c.depth)), c.expected) << c.name;
    }
}

TEST(TableCheck, TheUsersWordsNameTheFileAndTheKeyFileButNoInternals)
{
    // The third member, the detail, is empty here; the newer-version case passes "7" in it.
    const QString noKeys = data::describe({"IHead", data::TableFault::NoKeyFile, {}});
    EXPECT_EQ(
        noKeys,
        QStringLiteral("The saved invoices (IHead.db): it is encrypted and the key file Zovidu.keys is missing."));
    EXPECT_TRUE(data::describe({"Taxes", data::TableFault::NewerVersion, "7"}).contains("newer version"));
    EXPECT_TRUE(
        data::describe({"Notes", data::TableFault::Missing, {}}).startsWith("The accounting transactions (Notes.db)"));
}

TEST(TableCheck, SessionErrorsNameTheKeyFileNotTheSession)
{
    datatest::DataFolder folder;
    // The internal session name given here must not show in any message.
    data::Session session(QStringLiteral("dbsInternalName"), folder.path());
    try {
        // Attaching an encrypted table with no password must throw; FAIL is reached only if it
        // returned.
        session.attach(QStringLiteral("Customers"));
        FAIL() << "opened without a key";
    } catch (const data::EngineError& e) {
        EXPECT_FALSE(e.message().contains("dbsInternalName")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Zovidu.keys")) << e.message().toStdString();
    }
}
