#include "core/StartupValues.h"
#include "data/DataFolder.h"
#include "platform/Messages.h"
#include "settings/IniFile.h"
#include "setup/Backup.h"
#include "support/TempFolder.h"
#include "support/Widgets.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

class BackupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::startupValues() = core::StartupValues{};
        core::startupValues().setProgramFolder(folder.path());
        QDir().mkpath(media());
    }
    void TearDown() override { core::startupValues() = core::StartupValues{}; }
    QString media() const { return folder.path() + "/media"; }
    // A data folder of exactly `bytes` in files the backup counts, plus files it leaves out.
    void fillDataFolder(qint64 bytes)
    {
        folder.writeFile("Databases/Customers.db", QByteArray(bytes - 100, 'c'));
        folder.writeFile("Databases/Zovidu.ini", QByteArray(100, 'i'));
        folder.writeFile("Databases/Logo.bmp", QByteArray(5000, 'l'));
        folder.writeFile("Databases/LOGO.BMP.txt", QByteArray());  // not the logotype: counted (empty)
        folder.writeFile("Databases/.Sessions.db", QByteArray(5000, 's'));
        folder.writeFile("Zovidu.keys", "[Tables]\nCustomers=abc1234\n");
    }

    testsupport::TempProgramFolder folder;
    platform::RecordingMessageService messages;
    platform::ScopedMessageService scope{messages};
};

} // namespace

TEST_F(BackupTest, SizeDecidesWhetherABackupIsOffered)
{
    for (const qint64 bytes : {qint64(1'400'000), qint64(1'400'001)}) {
        fillDataFolder(bytes);
        TfmBackup backup;
        ASSERT_TRUE(testsupport::showActive(backup));
        EXPECT_FALSE(backup.btnStartBackup->isVisible());
        backup.btnBackup->click();
        EXPECT_EQ(backup.totalSize(), bytes);  // the logotype and "." files are left out
        EXPECT_EQ(backup.lbSize->text(), QStringLiteral("1400 kB"));
        EXPECT_FALSE(backup.btnBackup->isVisible());
        EXPECT_EQ(backup.btnStartBackup->isVisible(), bytes == 1'400'000) << bytes;
        EXPECT_EQ(backup.Memo1->isVisible(), bytes > 1'400'000) << bytes;
    }
    fillDataFolder(1'234'567);
    TfmBackup backup;
    backup.btnBackupClick();
    EXPECT_EQ(backup.lbSize->text(), QStringLiteral("1234 kB"));
}

TEST_F(BackupTest, BackupCopiesTablesSettingsAndKeysButNotTheLogotype)
{
    fillDataFolder(50'000);
    {
        TfmBackup backup;
        ASSERT_TRUE(testsupport::showActive(backup));
        backup.edFolder->setText(media());
        backup.btnBackup->click();
        backup.btnStartBackup->click();
        EXPECT_FALSE(backup.isVisible());
    }
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Backup finished.\n\rRemove the diskette.")});
    const QStringList copied = QDir(media()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    EXPECT_EQ(copied, (QStringList{"Customers.db", "LOGO.BMP.txt", "Zovidu.ini", "Zovidu.keys"}));
    EXPECT_EQ(QFile(media() + "/Zovidu.keys").permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
    // The folder is remembered for the next time.
    const settings::IniFile file(folder.dataFolder() + "/ZoviduInv.ini");
    EXPECT_EQ(file.readString("Backup", "Folder", ""), media());
}

TEST_F(BackupTest, AMissingBackupFolderCountsAsTooLittleRoom)
{
    fillDataFolder(10'000);
    TfmBackup backup;
    ASSERT_TRUE(testsupport::showActive(backup));
    backup.edFolder->setText(folder.path() + "/not-mounted");
    backup.btnBackup->click();
    backup.btnStartBackup->click();
    EXPECT_EQ(messages.texts(), QStringList{QStringLiteral("Too little room on the diskette! Change to an empty diskette.")});
    EXPECT_TRUE(backup.isVisible());  // the user can change and try again
}

TEST_F(BackupTest, RestoreCopiesEveryFileBackAndAsksForARestart)
{
    fillDataFolder(10'000);
    QFile::copy(folder.dataFolder() + "/Customers.db", media() + "/Customers.db");
    folder.writeFile("media/Extra.txt", "not from a backup");
    folder.writeFile("media/.hidden", "skipped");
    folder.writeFile("media/Zovidu.keys", "[Tables]\nCustomers=zzz9999\n");
    folder.writeFile("Databases/Customers.db", "changed since");
    {
        TfmBackup backup;
        ASSERT_TRUE(testsupport::showActive(backup));
        backup.edFolder->setText(media());
        backup.btnRestore->click();
        EXPECT_TRUE(backup.Memo3->isVisible());
        backup.btnStartRestore->click();
    }
    EXPECT_EQ(folder.readFile("Databases/Customers.db").size(), 9'900);
    EXPECT_EQ(folder.readFile("Databases/Extra.txt"), QByteArray("not from a backup"));
    EXPECT_FALSE(QFile::exists(folder.dataFolder() + "/.hidden"));
    EXPECT_EQ(folder.readFile("Zovidu.keys"), QByteArray("[Tables]\nCustomers=zzz9999\n"));
    EXPECT_EQ(messages.texts(), (QStringList{"Restore finished.\n\rRemove the diskette.", "Please close and restart the program!"}));
    EXPECT_EQ(messages.shown[1].kind, platform::MessageKind::Plain);
}
