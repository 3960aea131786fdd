// The check of a folder's table files: what the start shows and what backup and restore rely on.

#include "DataFixture.h"

#include "data/EngineError.h"
#include "data/TableCheck.h"
#include "support/TableFiles.h"

#include <QFile>

#include <functional>

#include <gtest/gtest.h>

namespace {

QString keyFile(const datatest::DataFolder& folder)
{
    return data::KeyFile::pathForDataFolder(folder.path());
}

QStringList faults(const QList<data::TableReport>& reports)
{
    QStringList out;
    for (const data::TableReport& r : reports)
        out << r.table + QLatin1Char(':') + QString::number(int(r.fault));
    return out;
}

QString fault(const QString& table, data::TableFault f)
{
    return table + QLatin1Char(':') + QString::number(int(f));
}

} // namespace

TEST(TableCheck, EachFaultIsNamedWithItsTableAndCause)
{
    using data::TableFault;
    struct Case {
        const char* name;
        std::function<void(datatest::DataFolder&)> harm;
        QStringList expected;
        data::CheckDepth depth = data::CheckDepth::Open;
    };
    const QStringList encrypted{fault("Customers", TableFault::NoKeyFile), fault("Products", TableFault::NoKeyFile),
                                fault("IHead", TableFault::NoKeyFile), fault("IRow", TableFault::NoKeyFile)};
    const Case cases[] = {
        {"sound", [](datatest::DataFolder&) {}, {}, data::CheckDepth::Integrity},
        {"missing file", [](datatest::DataFolder& f) { QFile::remove(f.file("Notes")); }, {fault("Notes", TableFault::Missing)}},
        {"no key file", [](datatest::DataFolder& f) { QFile::remove(keyFile(f)); }, encrypted},
        {"key file of another installation",
         [](datatest::DataFolder& f) {
             datatest::DataFolder other;
             QFile::remove(keyFile(f));
             QFile::copy(keyFile(other), keyFile(f));
         },
         {fault("Customers", TableFault::WrongKey), fault("Products", TableFault::WrongKey),
          fault("IHead", TableFault::WrongKey), fault("IRow", TableFault::WrongKey)}},
        {"not a table",
         [](datatest::DataFolder& f) {
             QFile::remove(f.file("Taxes"));
             f.program.writeFile("Databases/Taxes.db", "Just some text, no table at all.");
         },
         {fault("Taxes", TableFault::NotATable)}},
        {"a table of another name",
         [](datatest::DataFolder& f) {
             QFile::remove(f.file("Taxes"));
             QFile::copy(f.file("Groups"), f.file("Taxes"));
         },
         {fault("Taxes", TableFault::NotATable)}},
        {"newer version", [](datatest::DataFolder& f) { testsupport::setFileVersion(f.file("Printrow"), 7); },
         {fault("Printrow", TableFault::NewerVersion)}},
        // A damaged page past the header opens, so only the full check finds it.
        {"damaged page, quick check", [](datatest::DataFolder& f) { testsupport::damagePage(f.file("Taxes"), 2); }, {}},
        {"damaged page, integrity check", [](datatest::DataFolder& f) { testsupport::damagePage(f.file("Taxes"), 2); },
         {fault("Taxes", TableFault::Damaged)}, data::CheckDepth::Integrity},
    };
    for (const Case& c : cases) {
        datatest::DataFolder folder;
        c.harm(folder);
        EXPECT_EQ(faults(data::checkTables(folder.path(), keyFile(folder), c.depth)), c.expected) << c.name;
    }
}

TEST(TableCheck, TheUsersWordsNameTheFileAndTheKeyFileButNoInternals)
{
    const QString noKeys = data::describe({"IHead", data::TableFault::NoKeyFile, {}});
    EXPECT_EQ(noKeys, QStringLiteral("The saved invoices (IHead.db): it is encrypted and the key file Zovidu.keys is missing."));
    EXPECT_TRUE(data::describe({"Taxes", data::TableFault::NewerVersion, "7"}).contains("newer version"));
    EXPECT_TRUE(data::describe({"Notes", data::TableFault::Missing, {}}).startsWith("The accounting transactions (Notes.db)"));
}

TEST(TableCheck, SessionErrorsNameTheKeyFileNotTheSession)
{
    datatest::DataFolder folder;
    data::Session session(QStringLiteral("dbsInternalName"), folder.path());
    try {
        session.attach(QStringLiteral("Customers"));
        FAIL() << "opened without a key";
    } catch (const data::EngineError& e) {
        EXPECT_FALSE(e.message().contains("dbsInternalName")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("Zovidu.keys")) << e.message().toStdString();
    }
}
