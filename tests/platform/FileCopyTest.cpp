/*
 * Tests the platform file operations. copyFile must leave the old target whole until the new
 * content replaces it, report its progress through a callback that can cancel, and return the
 * copied bytes' SHA-256. Scoped disk faults check that copies, writes and folder creation return
 * the system's error text and leave no stray file. Further checks cover exchanging two folders,
 * refusing a rename over a folder, owner-only permissions and freeSpace. Functions that return
 * text use an empty string for success.
 */
#include "platform/FileCopy.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray read(const QString& path)
{
    QFile f(path);
    // Gives a missing file a marker content, so a comparison fails with a visible value instead of
    // an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // ASSERT_TRUE here only leaves the helper; the calling test goes on with a recorded failure.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

}  // namespace

TEST(FileCopy, TheOldFileStaysWholeUntilTheNewOneReplacesItInOneStep)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("new.db");
    const QString target = dir.filePath("table.db");
    // At 3 MiB the copy takes several callbacks, which the check calls > 1 relies on.
    const QByteArray fresh(3 << 20, 'n');  // several chunks
    write(source, fresh);
    write(target, "old table");

    // While the new bytes are written the target is the old file, not a missing or half one.
    int calls = 0;
    // The callback gets a byte count; returning true lets the copy go on.
    const platform::CopiedFile copy = platform::copyFile(source, target, [&](qint64) {
        ++calls;
        EXPECT_EQ(read(target), QByteArray("old table"));
        return true;
    });
    EXPECT_TRUE(copy.ok()) << copy.error.toStdString();
    EXPECT_GT(calls, 1);
    EXPECT_EQ(read(target), fresh);
    EXPECT_EQ(copy.sha256, QCryptographicHash::hash(fresh, QCryptographicHash::Sha256));
    // Listing hidden files too means a leftover temporary file, dot-named or not, would show up
    // here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), (QStringList{"new.db", "table.db"}));
}

TEST(FileCopy, AFullDiskOrACancelLeavesTheTargetAsItWasAndNoTemporaryFile)
{
    QTemporaryDir dir;
    const QString source = dir.filePath("new.db");
    const QString target = dir.filePath("table.db");
    write(source, QByteArray(3 << 20, 'n'));
    write(target, "old table");
    {
        // Fills up with 100,000 as its limit, so both the 3 MiB copy and the 200,000-byte write
        // run past it.
        platform::ScopedDiskFault full(platform::ScopedDiskFault::Kind::FillsUp, dir.path(), 100'000);
        const platform::CopiedFile copy = platform::copyFile(source, target);
        EXPECT_EQ(copy.error, QStringLiteral("No space left on device"));
        EXPECT_EQ(platform::writeFile(target, QByteArray(200'000, 'w')), QStringLiteral("No space left on device"));
    }
    {
        platform::ScopedDiskFault readOnly(platform::ScopedDiskFault::Kind::ReadOnly, dir.path());
        EXPECT_EQ(platform::copyFile(source, target).error, QStringLiteral("Read-only file system"));
        EXPECT_EQ(platform::makeFolder(dir.filePath("new")), QStringLiteral("Read-only file system"));
    }
    // Returning false from the callback cancels the copy; the target must still hold the old
    // bytes.
    EXPECT_TRUE(platform::copyFile(source, target, [](qint64) { return false; }).cancelled);
    EXPECT_EQ(read(target), QByteArray("old table"));
    // AllEntries also lists folders, so a leftover temporary folder would fail the check too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              (QStringList{"new.db", "table.db"}));
}

TEST(FileCopy, FoldersSwapNamesAndAKeyFileIsWrittenForItsOwnerOnly)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("a");
    QDir(dir.path()).mkdir("b");
    write(dir.filePath("a/which"), "a");
    write(dir.filePath("b/which"), "b");
    EXPECT_EQ(platform::exchangeFolders(dir.filePath("a"), dir.filePath("b")), QString());
    EXPECT_EQ(read(dir.filePath("a/which")), QByteArray("b"));
    EXPECT_EQ(read(dir.filePath("b/which")), QByteArray("a"));
    // After the swap both folders exist, and renaming one onto the other must return an error
    // text.
    EXPECT_NE(platform::renameEntry(dir.filePath("a"), dir.filePath("b")), QString());  // never over a folder

    // The third argument asks for a file without group or other read access.
    EXPECT_EQ(platform::writeFile(dir.filePath("Zovidu.keys"), "[Tables]\n", true), QString());
    EXPECT_EQ(QFile(dir.filePath("Zovidu.keys")).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // Every file and folder made here is the owner's alone, whatever the source's mode.
    write(dir.filePath("open.ini"), "x");
    QFile(dir.filePath("open.ini"))
        .setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                        | QFileDevice::ReadOther);
    EXPECT_TRUE(platform::copyFile(dir.filePath("open.ini"), dir.filePath("copy.ini")).ok());
    EXPECT_EQ(platform::writeFile(dir.filePath("list.txt"), "x"), QString());
    EXPECT_EQ(platform::makeFolder(dir.filePath("backup")), QString());
    for (const char* made : {"copy.ini", "list.txt", "backup"})
        EXPECT_EQ(QFile(dir.filePath(made)).permissions() & 0x0077, 0) << made;
    // A missing path gives -1, not zero.
    EXPECT_EQ(platform::freeSpace(dir.filePath("not there")), -1);
    EXPECT_GT(platform::freeSpace(dir.path()), 0);
}
