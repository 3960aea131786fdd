/*
 * Tests the start helpers for the program folder: choosing it from the arguments, the current
 * folder and home, preparing a new or existing folder from a shared one, the lock that allows one
 * program per folder, and the cleanup of interrupted key-file writes. Each test works in its own
 * QTemporaryDir. The lock test also forks a child process that uses the same temporary folder.
 */
#include "app/ProgramFolder.h"
#include "data/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <stdexcept>

#include <sys/wait.h>
#include <unistd.h>

namespace {

// Gives an empty array when the file cannot be opened, so a missing file compares equal only to
// empty content.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Makes the parent folders first, so deep paths such as Help/Zovidu.html can be written into an
// empty temporary folder. A failed ASSERT_TRUE returns from this helper only, and the calling test
// goes on to its checks.
void write(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

TEST(ProgramFolderTest, TheArgumentThenAProgramFolderHereThenTheUsersOwn)
{
    QTemporaryDir here;
    QTemporaryDir withTables;
    // The Databases subfolder is what makes this folder count as a program folder in the second
    // case, while the bare temporary folder falls back to the home one.
    QDir().mkpath(withTables.path() + "/Databases");
    // This path is never created: the expected result shows that the choice only joins it with
    // /Zovidu.
    const QString home = "/home/someone";
    struct Case {
        QStringList args;
        QString current;
        QString expected;  // empty: refused
    } cases[] = {
        {{}, here.path(), home + "/Zovidu"},                 // started from the menu in any folder
        {{}, withTables.path(), withTables.path()},          // started in a program folder
        {{"Books"}, here.path(), here.path() + "/Books"},    // relative to where it was started
        {{"/srv/books/"}, withTables.path(), "/srv/books"},  // an absolute one wins over the current
        {{"a", "b"}, here.path(), ""},
        {{"--reset"}, here.path(), ""},
    };
    // An empty expected folder marks a refused case, here two arguments or an option-like one. The
    // trailing slash of the absolute case is dropped in the result.
    for (const Case& c : cases) {
        QString error;
        const app::ProgramFolderChoice choice = app::chooseProgramFolder(c.args, c.current, home, &error);
        EXPECT_EQ(choice.folder, c.expected) << c.args.join(' ').toStdString();
        // An error text must be set exactly when the choice is refused, and left empty otherwise.
        EXPECT_EQ(error.isEmpty(), !c.expected.isEmpty()) << c.args.join(' ').toStdString();
    }
}

TEST(ProgramFolderTest, AFirstStartMakesAWholeProgramFolderAndALaterOneKeepsWhatIsThere)
{
    QTemporaryDir shared;
    write(shared.path() + "/Help/Zovidu.html", "<html>help 1</html>");
    write(shared.path() + "/Help/Zovidu.pdf", "%PDF-1.4 manual 1");
    write(shared.path() + "/Standard.bmp", "BM picture");
    QTemporaryDir home;
    const QString folder = home.path() + "/Zovidu";

    // The first preparation makes one .db file for every schema table and the key file, copies
    // both help files, and puts the shared picture into Databases.
    app::prepareProgramFolder(folder, shared.path());
    for (const data::TableDef& def : data::Schema::tables())
        EXPECT_TRUE(QFileInfo::exists(folder + "/Databases/" + def.name + ".db")) << def.name.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + "/Zovidu.keys"));
    EXPECT_EQ(readAll(folder + "/Help/Zovidu.html"), "<html>help 1</html>");
    EXPECT_EQ(readAll(folder + "/Help/Zovidu.pdf"), "%PDF-1.4 manual 1");
    EXPECT_EQ(readAll(folder + "/Databases/Standard.bmp"), "BM picture");

    // The user's tables, keys and picture stay; only a newer help file replaces the old one.
    const QByteArray keys = readAll(folder + "/Zovidu.keys");
    // Kept to show that the second preparation leaves the existing table bytes alone.
    const QByteArray customers = readAll(folder + "/Databases/Customers.db");
    write(folder + "/Databases/Standard.bmp", "BM the user's own");
    {
        QFile old(folder + "/Help/Zovidu.html");
        ASSERT_TRUE(old.open(QIODevice::ReadWrite));
        // Backdating the copied help file by a day makes the shared one rewritten below the newer
        // file. setFileTime needs an open file, hence the ReadWrite open in its own scope, which
        // closes it before the second preparation.
        ASSERT_TRUE(old.setFileTime(QDateTime::currentDateTime().addDays(-1), QFileDevice::FileModificationTime));
    }
    write(shared.path() + "/Help/Zovidu.html", "<html>help 2</html>");
    app::prepareProgramFolder(folder, shared.path());
    EXPECT_EQ(readAll(folder + "/Zovidu.keys"), keys);
    EXPECT_EQ(readAll(folder + "/Databases/Customers.db"), customers);
    EXPECT_EQ(readAll(folder + "/Databases/Standard.bmp"), "BM the user's own");
    EXPECT_EQ(readAll(folder + "/Help/Zovidu.html"), "<html>help 2</html>");
    // Replacing the help file must leave no .part file beside it.
    EXPECT_FALSE(QFileInfo::exists(folder + "/Help/Zovidu.html.part"));
}

TEST(ProgramFolderTest, AFolderThatCannotBeMadeIsNamed)
{
    QTemporaryDir home;
    // A plain file sits where the folder should be made.
    write(home.path() + "/Zovidu", "a file where the folder should be");
    try {
        app::prepareProgramFolder(home.path() + "/Zovidu", home.path());
        FAIL() << "a file in the folder's place was taken for a folder";
    } catch (const std::runtime_error& e) {
        // The error must name the cause in words, not just be thrown.
        EXPECT_NE(QString::fromUtf8(e.what()).indexOf("is a file, not a folder"), -1) << e.what();
    }
}

TEST(ProgramFolderTest, OneProgramAFolderAndAKilledOnesLockIsTakenOver)
{
    QTemporaryDir folder;
    {
        // The returned handle converts to false when the folder is already held, so a second
        // request in the same process is refused while first lives.
        auto first = app::lockProgramFolder(folder.path());
        ASSERT_TRUE(first);
        EXPECT_FALSE(app::lockProgramFolder(folder.path())) << "a second program got the folder";
    }
    // Leaving the scope destroyed the first handle, which must free the folder.
    EXPECT_TRUE(app::lockProgramFolder(folder.path())) << "the folder stayed locked after the program ended";

    // A program killed while it held the folder (its lock file left behind) does not lock it out.
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        auto held = app::lockProgramFolder(folder.path()).release();  // never unlocked
        _exit(held ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFileInfo::exists(folder.path() + "/.zovidu.lock"));
    EXPECT_TRUE(app::lockProgramFolder(folder.path())) << "a killed program's lock kept the folder locked";
}

// A program killed while it wrote the key file leaves the write's temporary file, which may
// hold the keys in the clear: the next start removes it, and nothing else.
TEST(ProgramFolderTest, AKeyFileWriteLeftByAKilledProgramIsRemovedAtTheNextStart)
{
    QTemporaryDir folder;
    // In these cases only the key file name followed by a six-character suffix counts as a
    // leftover write. A four-character suffix, the .bak copy, the key file itself and another
    // file's six-character suffix are all kept.
    const QStringList kept = {"Zovidu.keys", "Zovidu.keys.bak", "Zovidu.keys.a1B2", "Other.ini.a1B2c3"};
    const QStringList removed = {"Zovidu.keys.a1B2c3", "Zovidu.keys.ZZ9yy8"};
    for (const QString& name : kept + removed) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Every file gets the same content, so only the names decide what is removed.
        f.write("[Tables]\n");
    }
    app::removeInterruptedKeyWrites(folder.path());
    for (const QString& name : kept)
        EXPECT_TRUE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
    for (const QString& name : removed)
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(name))) << name.toStdString();
}

}  // namespace
