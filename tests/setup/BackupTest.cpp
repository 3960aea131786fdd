/*
 * Drives backup and restore both through the TfmBackup dialog's buttons and through setup's
 * makeBackup, findBackup and restoreBackup, against a temporary program folder holding a created
 * data folder. Messages and progress go to recording services, so tests can check what the user
 * was told and cancel at a chosen progress point. ScopedDiskFault sets up full, filling or
 * read-only disks. Snapshots of per-file SHA-256 sums are the yardstick. A backup must equal the
 * data it copied. Every failed or cancelled run must leave the medium empty and the data folder
 * unchanged, apart from the remembered backup folder.
 */
#include "setup/Backup.h"
#include "core/StartupValues.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/TableCheck.h"
#include "platform/FileCopy.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "settings/IniFile.h"
#include "setup/BackupJob.h"
#include "support/TableFiles.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Every file below a folder with its SHA-256: what "as it was" means for a data folder.
QMap<QString, QByteArray> snapshot(const QString& folder, const QStringList& skip = {})
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(folder).relativeFilePath(path);
        // A skip entry drops every path that starts with it, so "media" removes that folder and
        // everything below it.
        if (std::any_of(skip.begin(), skip.end(), [&](const QString& s) { return relative.startsWith(s); }))
            continue;
        QFile f(path);
        // Folders cannot be opened as files, so they are recorded with the marker "folder"; an
        // empty folder still counts as an entry.
        files.insert(relative,
                     f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                                 : QByteArray("folder"));
    }
    return files;
}

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        data::createDataFolder(folder.path());
        folder.writeFile("Databases/Zovidu.ini", "[Company]\nName=Ourselves Ltd\n");
        // The 5000-byte logotype lets tests check that backups leave it out and that restores keep
        // this computer's copy.
        folder.writeFile("Databases/Logo.bmp", QByteArray(5000, 'l'));
        // startupValues is global state shared with the dialog and setup code. It is reset and
        // pointed at this folder here, and reset again in TearDown, so no test sees another test's
        // folder.
        core::startupValues() = core::StartupValues{};
        core::startupValues().setProgramFolder(folder.path());
        QDir().mkpath(media());
    }
    void TearDown() override { core::startupValues() = core::StartupValues{}; }
    QString media() const { return folder.path() + "/media"; }
    QString keys() const { return folder.path() + "/Zovidu.keys"; }
    QStringList mediaEntries() const
    {
        return QDir(media()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    }
    // The program folder without the backup medium and the sessions' work file.
    QMap<QString, QByteArray> dataState() const { return snapshot(folder.path(), {"media", "Databases/.Sessions"}); }

    // Presses the buttons of a backup into `media`.
    void backUp()
    {
        TfmBackup backup;
        ASSERT_TRUE(testsupport::showActive(backup));
        backup.edFolder->setText(media());
        backup.btnBackup->click();
        // The start button only shows when the medium has room; otherwise the backup stops after
        // measuring.
        if (backup.btnStartBackup->isVisible())
            backup.btnStartBackup->click();
    }
    QString madeBackup()
    {
        // A fixed timestamp makes the folder name predictable and puts repeated calls in the same
        // minute.
        const setup::Outcome made =
            setup::makeBackup(folder.dataFolder(), media(), QDateTime({2026, 12, 15}, {14, 32}));
        EXPECT_TRUE(made.done()) << made.error.toStdString();
        return made.folder;
    }
    void restore(const QString& from)
    {
        TfmBackup backup;
        ASSERT_TRUE(testsupport::showActive(backup));
        backup.edFolder->setText(from);
        backup.btnRestore->click();
        // The restore must show Memo3 before the start button is pressed.
        EXPECT_TRUE(backup.Memo3->isVisible());
        backup.btnStartRestore->click();
    }

    // Members are built in declaration order and destroyed in reverse, so each scope is declared
    // after the service it installs and the services outlive their scopes.
    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
    platform::RecordingProgressService progress;
    platform::ScopedProgressService progressScope{progress};
};

}  // namespace

TEST_F(BackupTest, TheRoomOfTheChosenDiskDecidesWhetherABackupIsOffered)
{
    // A file of 1.5 MB pushes the total above the 1,400,000 bytes checked below.
    folder.writeFile("Databases/Archive.dat", QByteArray(1'500'000, 'a'));
    TfmBackup backup;
    ASSERT_TRUE(testsupport::showActive(backup));
    backup.edFolder->setText(media());
    backup.btnBackup->click();
    // A real book is far above what a diskette held; the folder's disk has room for it.
    EXPECT_GT(backup.totalSize(), 1'400'000);
    // The label shows whole thousands by integer division: a total of 1,512,345 bytes shows "1512
    // kB".
    EXPECT_EQ(backup.lbSize->text(), QString::number(backup.totalSize() / 1000) + " kB");
    EXPECT_TRUE(backup.btnStartBackup->isVisible());
    EXPECT_FALSE(backup.Memo1->isVisible());

    // Room is one byte short of the total, so the second dialog must refuse.
    platform::ScopedDiskFault small(platform::ScopedDiskFault::Kind::Full, media(), backup.totalSize() - 1);
    TfmBackup again;
    ASSERT_TRUE(testsupport::showActive(again));
    again.edFolder->setText(media());
    again.btnBackup->click();
    EXPECT_FALSE(again.btnStartBackup->isVisible());
    EXPECT_TRUE(again.Memo1->isVisible());
    // A disk that filled up after the measuring is told the same way, and nothing is written.
    again.btnStartBackupClick();
    EXPECT_EQ(messages.texts(), QStringList{"Too little room on the diskette! Change to an empty diskette."});
    EXPECT_TRUE(mediaEntries().isEmpty());
}

TEST_F(BackupTest, ABackupIsADatedFolderOfCheckedCopiesWithTheKeyFile)
{
    backUp();
    ASSERT_EQ(messages.shown.size(), 1);
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Information);
    EXPECT_TRUE(messages.shown[0].text.startsWith("Backup finished.\n\rRemove the diskette."))
        << messages.shown[0].text.toStdString();
    const QStringList made = mediaEntries();
    ASSERT_EQ(made.size(), 1);
    // The name is the prefix followed by a date and a four-digit hour and minute.
    EXPECT_TRUE(QRegularExpression("^Zovidu-backup-\\d{4}-\\d\\d-\\d\\d-\\d{4}$").match(made[0]).hasMatch())
        << made[0].toStdString();
    const QString backup = media() + "/" + made[0];
    EXPECT_TRUE(messages.shown[0].text.contains(backup));

    // Every file but the logotype and the work files, each equal to its original.
    QMap<QString, QByteArray> expected = snapshot(folder.dataFolder());
    expected.remove("Logo.bmp");
    expected.remove(".Sessions.db");
    expected.insert("Zovidu.keys", snapshot(folder.path(), {"media"}).value("Zovidu.keys"));
    QMap<QString, QByteArray> copied = snapshot(backup);
    // The checksum list has no counterpart in the data folder, so it is removed before comparing.
    copied.remove(setup::ChecksumFileName);
    EXPECT_EQ(copied, expected);
    // The copied key file must not be readable by group or others.
    EXPECT_EQ(QFile(backup + "/Zovidu.keys").permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // The sums list has sha256sum's format.
    QFile list(backup + "/" + setup::ChecksumFileName);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // Each line holds the hex digest, two spaces and the file name.
    EXPECT_TRUE(list.readAll().contains(expected.value("IHead.db").toHex() + "  IHead.db\n"));
    EXPECT_TRUE(data::checkTables(backup, backup + "/Zovidu.keys", data::CheckDepth::Integrity).isEmpty());
    // Progress over copying and reading back.
    EXPECT_GT(progress.steps, 0);
    // The last progress report equals its total.
    EXPECT_EQ(progress.lastDone, progress.lastTotal);
    // The folder is remembered for the next time.
    EXPECT_EQ(settings::IniFile(folder.dataFolder() + "/ZoviduInv.ini").readString("Backup", "Folder", ""), media());

    // A second backup in the same minute gets a name of its own.
    EXPECT_NE(madeBackup(), madeBackup());
}

TEST_F(BackupTest, AFailedOrCancelledBackupLeavesNothingOnTheMedium)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        platform::MessageKind kind;
        const char* says;
    };
    // The fault lives outside the lambdas so it lasts through backUp; it is released at the end of
    // each case.
    std::unique_ptr<platform::ScopedDiskFault> fault;
    // The backup's size places the faults and cancel points: the disk fills at half of it.
    const qint64 size = setup::backupSize(folder.dataFolder(), nullptr);
    const Case cases[] = {
        {"disk fills up while copying",
         [&] {
             fault = std::make_unique<platform::ScopedDiskFault>(platform::ScopedDiskFault::Kind::FillsUp, media(),
                                                                 size / 2);
         },
         platform::MessageKind::Error, "No space left on device"},
        {"read-only medium",
         [&] {
             fault = std::make_unique<platform::ScopedDiskFault>(platform::ScopedDiskFault::Kind::ReadOnly, media());
         },
         platform::MessageKind::Error, "Read-only file system"},
        {"cancelled while reading back", [&] { progress.cancelAt = size + 1; }, platform::MessageKind::Information,
         "The backup was cancelled"},
        {"a damaged table", [&] { testsupport::damagePage(folder.dataFolder() + "/Taxes.db", 2); },
         platform::MessageKind::Error, "The tax rates (Taxes.db): the file is damaged"},
    };
    for (const Case& c : cases) {
        // Taken before arranging; the damaged-table case changes the data folder itself, so its
        // comparison is skipped below.
        const QMap<QString, QByteArray> before = dataState();
        c.arrange();
        backUp();
        ASSERT_EQ(messages.shown.size(), 1) << c.name;
        EXPECT_EQ(messages.shown[0].kind, c.kind) << c.name;
        EXPECT_TRUE(messages.shown[0].text.contains(c.says)) << c.name << ": " << messages.shown[0].text.toStdString();
        EXPECT_TRUE(mediaEntries().isEmpty()) << c.name << ": " << mediaEntries().join(" ").toStdString();
        QMap<QString, QByteArray> after = dataState();
        // The dialog stores the chosen folder in ZoviduInv.ini even when the backup fails, so that
        // file is left out of the comparison.
        after.remove("Databases/ZoviduInv.ini");  // remembers the folder
        QMap<QString, QByteArray> expected = before;
        expected.remove("Databases/ZoviduInv.ini");
        if (QString(c.name) != "a damaged table") {
            EXPECT_EQ(after, expected) << c.name;
        }
        // Fault, cancel point and recorded messages are cleared so each case starts clean.
        fault.reset();
        progress.cancelAt = -1;
        messages.clear();
    }
}

TEST_F(BackupTest, ARestoreSwapsInTheWholeBackupAndKeepsTheOldDataWithItsKeys)
{
    const QString backup = madeBackup();
    const QMap<QString, QByteArray> backedUp = snapshot(backup);
    // Changed since the backup: a table, a settings file, and a file the backup does not know.
    folder.writeFile("Databases/Zovidu.ini", "[Company]\nName=Changed since\n");
    folder.writeFile("Databases/Extra.txt", "made after the backup");
    const QMap<QString, QByteArray> before = dataState();

    // Given the medium rather than the backup, the restore has to pick the newest backup there
    // itself.
    restore(media());  // the newest backup in the chosen folder
    // Three messages: the confirmation, the finish notice and the request to restart.
    ASSERT_EQ(messages.shown.size(), 3) << messages.texts().join("|").toStdString();
    EXPECT_EQ(messages.shown[0].kind, platform::MessageKind::Confirmation);
    EXPECT_TRUE(messages.shown[1].text.startsWith("Restore finished.\n\rRemove the diskette."));
    EXPECT_EQ(messages.shown[2].text, QStringLiteral("Please close and restart the program!"));

    // The data folder now holds exactly the backup, and the logotype of this computer.
    QMap<QString, QByteArray> now = snapshot(folder.dataFolder(), {".Sessions"});
    QMap<QString, QByteArray> expected = backedUp;
    expected.remove(setup::ChecksumFileName);
    // The checksum list and key file do not go into the data folder, so they are removed from the
    // expectation.
    expected.remove("Zovidu.keys");
    // The backup holds no logotype, so this computer's copy must remain.
    expected.insert("Logo.bmp", before.value("Databases/Logo.bmp"));
    EXPECT_EQ(now, expected);
    // The old data is kept whole, with the key file that opens it.
    const QStringList safety = QDir(folder.path()).entryList({"Databases-before-restore-*"}, QDir::Dirs);
    ASSERT_EQ(safety.size(), 1);
    EXPECT_TRUE(messages.shown[1].text.contains(safety[0]));
    const QString kept = folder.path() + "/" + safety[0];
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key().startsWith("Databases/")) {
            // mid(10) drops "Databases/", which is 10 characters long, to match the paths inside
            // the kept folder.
            EXPECT_EQ(snapshot(kept).value(it.key().mid(10)), it.value()) << it.key().toStdString();
        }
    EXPECT_EQ(snapshot(kept).value("Zovidu.keys"), before.value("Zovidu.keys"));
    // The kept tables must open with the kept key file.
    EXPECT_TRUE(data::checkTables(kept, kept + "/Zovidu.keys", data::CheckDepth::Open).isEmpty());
    // Nothing half-done is left beside them.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
              (QStringList{"Databases", safety[0], "Help", "Zovidu.keys", "media"}));
}

TEST_F(BackupTest, ABackupOfAnotherInstallationRestoresWithItsOwnKeys)
{
    // A second installation with its own key file, whose backup our folder then restores.
    testsupport::TempProgramFolder other;
    data::createDataFolder(other.path());
    const QString backup = setup::makeBackup(other.dataFolder(), media(), QDateTime::currentDateTime()).folder;
    ASSERT_FALSE(backup.isEmpty());
    const QByteArray ourKeys = folder.readFile("Zovidu.keys");

    restore(backup);
    ASSERT_EQ(messages.shown.size(), 3) << messages.texts().join("|").toStdString();
    // The program's key file is replaced by the one from the backup.
    EXPECT_EQ(folder.readFile("Zovidu.keys"), other.readFile("Zovidu.keys"));
    EXPECT_TRUE(data::checkTables(folder.dataFolder(), keys(), data::CheckDepth::Integrity).isEmpty());
    const QStringList safety = QDir(folder.path()).entryList({"Databases-before-restore-*"}, QDir::Dirs);
    ASSERT_EQ(safety.size(), 1);
    // Our old key file is kept with the old data it opens.
    EXPECT_EQ(folder.readFile(safety[0] + "/Zovidu.keys"), ourKeys);
    EXPECT_EQ(QFile(keys()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(BackupTest, AFailedRestoreLeavesTheDataFolderAsItWasAndSaysWhatFailed)
{
    struct Case {
        const char* name;
        std::function<void(const QString& backup)> arrange;
        const char* says;
    };
    std::unique_ptr<platform::ScopedDiskFault> fault;
    const qint64 size = setup::backupSize(folder.dataFolder(), nullptr);
    const Case cases[] = {
        {"a missing table", [](const QString& b) { QFile::remove(b + "/IHead.db"); },
         "The saved invoices (IHead.db): the file is missing."},
        {"a damaged table", [](const QString& b) { testsupport::damagePage(b + "/Taxes.db", 2); },
         "The tax rates (Taxes.db): the file is damaged"},
        {"a file changed since the backup",
         [](const QString& b) {
             QFile f(b + "/Zovidu.ini");
             f.open(QIODevice::Append);
             f.write("x");
         },
         "Zovidu.ini of the backup is not the file that was backed up"},
        {"no key file", [](const QString& b) { QFile::remove(b + "/Zovidu.keys"); },
         "(Customers.db): it is encrypted and the key file Zovidu.keys is missing."},
        {"a newer version", [](const QString& b) { testsupport::setFileVersion(b + "/Printrow.db", 9); },
         "written by a newer version"},
        {"a read-only program folder",
         [&](const QString&) {
             fault =
                 std::make_unique<platform::ScopedDiskFault>(platform::ScopedDiskFault::Kind::ReadOnly, folder.path());
         },
         "Read-only file system"},
        {"the disk fills up",
         [&](const QString&) {
             fault = std::make_unique<platform::ScopedDiskFault>(platform::ScopedDiskFault::Kind::FillsUp,
                                                                 folder.path(), size / 2);
         },
         "No space left on device"},
        {"cancelled", [&](const QString&) { progress.cancelAt = size / 2; }, "The restore was cancelled."},
    };
    for (const Case& c : cases) {
        // The medium is emptied so each case restores a fresh backup of its own.
        QDir(media()).removeRecursively();
        QDir().mkpath(media());
        const QString backup = madeBackup();
        // A change made after the backup, so a restore that went through would show.
        folder.writeFile("Databases/Zovidu.ini", "[Company]\nName=Changed since\n");
        const QMap<QString, QByteArray> before = dataState();
        c.arrange(backup);
        restore(backup);
        // Cleared right after the restore, before any check, so the next case starts without a
        // fault or cancel point.
        fault.reset();
        progress.cancelAt = -1;
        // Two messages: the confirmation, then the error.
        ASSERT_EQ(messages.shown.size(), 2) << c.name << ": " << messages.texts().join("|").toStdString();
        EXPECT_EQ(messages.shown[1].kind, platform::MessageKind::Error) << c.name;
        EXPECT_TRUE(messages.shown[1].text.startsWith("The restore was not made. Your data is as it was.")) << c.name;
        EXPECT_TRUE(messages.shown[1].text.contains(c.says)) << c.name << ": " << messages.shown[1].text.toStdString();
        EXPECT_FALSE(messages.texts().join("|").contains("finished")) << c.name;
        QMap<QString, QByteArray> after = dataState();
        after.remove("Databases/ZoviduInv.ini");  // remembers the folder
        QMap<QString, QByteArray> expected = before;
        expected.remove("Databases/ZoviduInv.ini");
        EXPECT_EQ(after, expected) << c.name;
        messages.clear();
    }
}

TEST_F(BackupTest, RestoreTakesTheNewestCompleteBackupOfTheFolder)
{
    const QString first = madeBackup();
    // second and sameMinute share a timestamp, so the later one gets the suffix "-2".
    const QString second = setup::makeBackup(folder.dataFolder(), media(), QDateTime({2026, 12, 16}, {9, 5})).folder;
    const QString sameMinute =
        setup::makeBackup(folder.dataFolder(), media(), QDateTime({2026, 12, 16}, {9, 5})).folder;
    EXPECT_TRUE(sameMinute.endsWith("Zovidu-backup-2026-12-16-0905-2"));
    // This ".part" folder has the newest name but is incomplete, so it must be passed over.
    QDir(media()).mkdir("Zovidu-backup-2027-01-01-0000.part");  // cut off: not complete
    EXPECT_EQ(setup::findBackup(media()), sameMinute);
    // A backup folder chosen directly is accepted as it is.
    EXPECT_EQ(setup::findBackup(first), first);  // a backup folder chosen itself
    // Help holds no backup, so the result is empty.
    EXPECT_EQ(setup::findBackup(folder.path() + "/Help"), QString());

    restore(folder.path() + "/Help");
    EXPECT_EQ(
        messages.texts(),
        QStringList{"No backup was found in the folder " + QDir::toNativeSeparators(folder.path() + "/Help") + "."});
    // second exists only to cause the same-minute clash; Q_UNUSED avoids an unused-variable
    // warning.
    Q_UNUSED(second);
}

TEST_F(BackupTest, ARestoreWithoutADataFolderMakesItWithTheBackupsKeys)
{
    const QString backup = madeBackup();
    const QByteArray keyFile = folder.readFile("Zovidu.keys");
    // Both the data folder and the key file are removed before restoring.
    QDir(folder.dataFolder()).removeRecursively();
    QFile::remove(keys());
    const setup::Outcome restored = setup::restoreBackup(backup, folder.dataFolder(), QDateTime::currentDateTime());
    EXPECT_TRUE(restored.done()) << restored.error.toStdString();
    // There was no old data, so no safety folder is made and the outcome's folder is empty.
    EXPECT_TRUE(restored.folder.isEmpty());  // nothing to keep
    EXPECT_EQ(folder.readFile("Zovidu.keys"), keyFile);
    EXPECT_TRUE(data::checkTables(folder.dataFolder(), keys(), data::CheckDepth::Integrity).isEmpty());
}
