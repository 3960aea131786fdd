// "Password…" in the System menu, the recovery sheet, and backups of a sealed key file.

#include "core/StartupValues.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "data/TableCheck.h"
#include "platform/FileDialogs.h"
#include "platform/Messages.h"
#include "platform/Progress.h"
#include "platform/SecretPrompt.h"
#include "setup/BackupJob.h"
#include "setup/PassphraseCommand.h"
#include "support/PdfTools.h"
#include "support/TempFolder.h"
#include "support/TestPrintQueue.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// One fixed moment is handed to every command and backup call below, so their outcomes do not
// depend on when the test runs.
const QDateTime Now({2026, 12, 16}, {9, 30});

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// compares equal to an empty one.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns the permission bits of a path, or -1 when stat fails, which no expected mode matches.
// Masking with 07777 drops the file-type bits, so the result compares directly with 0600 or 0700.
int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

class Passphrase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Cached wrapping keys are dropped first, so a key file unlocked in an earlier test cannot
        // open this one. Then fresh tables are made, and their passwords, still unsealed, are kept
        // in plain for comparison later.
        data::forgetWrappingKeys();
        data::createDataFolder(folder.path());
        plain = *data::readTablePasswords(keyFile());
    }
    // Forgetting the keys again keeps anything unlocked here out of the next test.
    void TearDown() override { data::forgetWrappingKeys(); }
    QString keyFile() const { return data::KeyFile::pathInProgramFolder(folder.path()); }
    QString sheet() const { return folder.path() + QStringLiteral("/sheet.pdf"); }

    // Sets "correct horse" through the command and saves the sheet; returns the recovery key
    // read back from the sheet.
    QString setThroughCommand()
    {
        // Two equal answers: the passphrase and its confirmation.
        prompt.answers = {QStringLiteral("correct horse"), QStringLiteral("correct horse")};
        // Yes to protecting the books, and yes to saving the sheet. The file dialog member then
        // answers with sheet() as the save path.
        messages.answers = {true, true};
        setup::passphraseCommand(keyFile(), nullptr, Now, QString());
        // Matches eight dash-joined groups of four characters from A–Z and 2–7. When the sheet
        // holds no such text an empty string comes back, and callers assert against that.
        const QRegularExpression key(QStringLiteral("[A-Z2-7]{4}(-[A-Z2-7]{4}){7}"));
        const auto match = key.match(testsupport::pdfText(sheet()));
        return match.hasMatch() ? match.captured() : QString();
    }

    // Declared first, so this key wrap cost is in force before the folder and every other member
    // is built, and it lasts until they are all destroyed.
    data::ScopedKeyWrapCost cheap{data::KdfCost{1024, 8, 1}};
    testsupport::TempProgramFolder folder;
    data::TablePasswords plain;
    platform::RecordingMessageService messages;
    // Each Scoped member is declared after the service it installs, so it is constructed after
    // that service and destroyed before it.
    platform::ScopedMessageService messageScope{messages};
    platform::ScriptedSecretPrompt prompt;
    platform::ScopedSecretPrompt promptScope{prompt};
    QStringList dialogs;
    // Every save dialog is recorded by its caption and answered with sheet(), so the command
    // writes the recovery sheet inside the temporary folder.
    platform::ScopedFileDialogAnswer files{[this](const QString& caption) {
        dialogs << caption;
        return std::optional<QString>(sheet());
    }};
    platform::RecordingProgressService progress;
    platform::ScopedProgressService progressScope{progress};
};

}  // namespace

TEST_F(Passphrase, SettingOneAsksTwiceAndTheSavedSheetsKeyOpensTheBooks)
{
    // Five answers: one too short, a pair that differs, then a matching pair. The assertion below
    // checks that all five were consumed.
    prompt.answers = {QStringLiteral("short"), QStringLiteral("correct horse"), QStringLiteral("correct hose"),
                      QStringLiteral("correct horse"), QStringLiteral("correct horse")};
    messages.answers = {true, true};
    setup::passphraseCommand(keyFile(), nullptr, Now, QString());
    ASSERT_TRUE(prompt.answers.isEmpty()) << messages.texts().join('|').toStdString();
    const QStringList texts = messages.texts();
    // Six texts: the protect question, the length rule, the mismatch, one text not checked here,
    // the sheet question, and where the sheet went.
    ASSERT_EQ(texts.size(), 6) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[0].startsWith("Protect the books with a passphrase?"));
    EXPECT_TRUE(texts[0].contains("Without the passphrase and without the recovery key the encrypted tables"));
    EXPECT_TRUE(texts[1].startsWith("A passphrase needs at least 8 characters"));
    EXPECT_EQ(texts[2], "The two passphrases differ. Please type them again.");
    EXPECT_TRUE(texts[4].startsWith("Save the recovery sheet as a PDF file now?"));
    EXPECT_TRUE(texts[5].startsWith("The recovery sheet is saved in"));
    // A single caption shows that the save dialog came exactly once.
    EXPECT_EQ(dialogs, QStringList{"Save the recovery sheet"});

    EXPECT_EQ(data::keyFileKind(keyFile()), data::KeyFileKind::Sealed);
    // The sheet carries the recovery key and is written with owner-only read and write.
    EXPECT_EQ(modeOf(sheet()), 0600);
    const QString sheetText = testsupport::pdfText(sheet());
    EXPECT_TRUE(sheetText.contains("Zovidu recovery sheet"));
    EXPECT_TRUE(sheetText.contains("cannot be read by anyone"));
    const QRegularExpression key(QStringLiteral("[A-Z2-7]{4}(-[A-Z2-7]{4}){7}"));
    const auto match = key.match(sheetText);
    ASSERT_TRUE(match.hasMatch()) << sheetText.toStdString();
    // No message may echo the recovery key or the passphrase.
    for (const QString& t : texts)
        EXPECT_FALSE(t.contains(match.captured()) || t.contains("correct horse"));

    // Once the cached keys are gone, the key read from the sheet alone unlocks the file and yields
    // the original passwords.
    data::forgetWrappingKeys();
    EXPECT_EQ(data::unlockKeyFile(keyFile(), match.captured()), data::Unlock::Opened);
    EXPECT_EQ(data::readTablePasswords(keyFile()), plain);
}

TEST_F(Passphrase, DecliningTheSheetIsAskedAgainInPlainWords)
{
    prompt.answers = {QStringLiteral("correct horse"), QStringLiteral("correct horse")};
    // Five answers for six texts. After yes to protecting, the sheet is declined. The go-on
    // question at index 3 gets no, which brings the offer back. The sheet is declined again, and
    // the go-on question at index 5 gets yes.
    messages.answers = {true, false, false, false, true};  // no sheet, no: go back, no sheet, yes: go on
    setup::passphraseCommand(keyFile(), nullptr, Now, QString());
    const QStringList texts = messages.texts();
    ASSERT_EQ(texts.size(), 6) << texts.join('|').toStdString();
    EXPECT_TRUE(texts[3].startsWith("Go on without a recovery sheet?"));
    EXPECT_TRUE(texts[5].startsWith("Go on without a recovery sheet?"));
    // No sheet is written, yet the key file ends up sealed.
    EXPECT_FALSE(QFileInfo::exists(sheet()));
    EXPECT_EQ(data::keyFileKind(keyFile()), data::KeyFileKind::Sealed);
}

TEST_F(Passphrase, ChangingAndRemovingAskForThePresentOneFirst)
{
    const QString recoveryKey = setThroughCommand();
    ASSERT_FALSE(recoveryKey.isEmpty());
    // The sealed bytes are kept to show that a wrong answer leaves the file untouched.
    const QByteArray sealed = readBytes(keyFile());

    // A wrong present passphrase changes nothing.
    messages.clear();
    // A single wrong answer ends the command with one notice and no further prompt.
    prompt.answers = {QStringLiteral("not it")};
    setup::passphraseCommand(keyFile(), nullptr, Now, QString());
    EXPECT_EQ(messages.texts(), QStringList{"That is not the passphrase. Nothing was changed."});
    EXPECT_EQ(readBytes(keyFile()), sealed);

    // Change, proved by the recovery key as the present one.
    messages.clear();
    // The recovery key is accepted where the present passphrase is asked for, followed by the new
    // passphrase twice. The one message answer is yes to changing.
    prompt.answers = {recoveryKey, QStringLiteral("battery staple"), QStringLiteral("battery staple")};
    messages.answers = {true};
    setup::passphraseCommand(keyFile(), nullptr, Now, QString());
    EXPECT_TRUE(messages.texts().last().startsWith("The passphrase is changed. Your recovery sheet stays valid."));
    // With the cached keys dropped, the old passphrase no longer opens the file, while the new one
    // and the unchanged recovery key both do.
    data::forgetWrappingKeys();
    EXPECT_FALSE(data::opensKeyFile(keyFile(), QStringLiteral("correct horse")));
    EXPECT_TRUE(data::opensKeyFile(keyFile(), QStringLiteral("battery staple")));
    EXPECT_TRUE(data::opensKeyFile(keyFile(), recoveryKey));

    // Remove: No to changing, Yes to removing.
    ASSERT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("battery staple")), data::Unlock::Opened);
    messages.clear();
    prompt.answers = {QStringLiteral("battery staple")};
    // The answers are the present passphrase, then No to changing and Yes to removing. The removal
    // question, message 1, warns that the keys will be kept as plain text.
    messages.answers = {false, true};
    setup::passphraseCommand(keyFile(), nullptr, Now, QString());
    EXPECT_EQ(messages.texts().last(), "The passphrase is removed.");
    EXPECT_TRUE(messages.texts()[1].contains("as plain text"));
    // After removal the key file is plain, still gives the original passwords once the cache is
    // cleared, and keeps owner-only permissions.
    EXPECT_EQ(data::keyFileKind(keyFile()), data::KeyFileKind::Plain);
    data::forgetWrappingKeys();
    EXPECT_EQ(data::readTablePasswords(keyFile()), plain);
    EXPECT_EQ(modeOf(keyFile()), 0600);
}

TEST_F(Passphrase, ABackupCarriesTheSealedKeyFileOnlyAndItsFilesAreTheOwners)
{
    ASSERT_FALSE(setThroughCommand().isEmpty());
    const QString media = folder.path() + QStringLiteral("/media");
    QDir().mkpath(media);
    // Backs up this installation's data folder into a media folder below the temporary one, while
    // the key file is sealed.
    const setup::Outcome made = setup::makeBackup(folder.dataFolder(), media, Now);
    ASSERT_TRUE(made.done()) << made.error.toStdString();

    // The key file is copied byte for byte, so it stays sealed in the backup.
    const QByteArray backedUp = readBytes(made.folder + QStringLiteral("/Zovidu.keys"));
    EXPECT_EQ(backedUp, readBytes(keyFile()));
    // No table password may appear in any backup file, whether as raw UTF-8, hex or Base64.
    for (const QString& key : plain) {
        const QByteArray k = key.toUtf8();
        for (const QByteArray& form : {k, k.toHex(), k.toBase64()}) {
            for (const QString& name : QDir(made.folder).entryList(QDir::Files))
                EXPECT_FALSE(readBytes(made.folder + "/" + name).contains(form)) << name.toStdString();
        }
    }
    // The backup folder must be owner-only (0700) and each file in it owner read/write (0600).
    EXPECT_EQ(modeOf(made.folder), 0700);
    for (const QString& name : QDir(made.folder).entryList(QDir::Files))
        EXPECT_EQ(modeOf(made.folder + "/" + name), 0600) << name.toStdString();
    // Locked, the backup's tables cannot be checked; open, they can.
    data::forgetWrappingKeys();
    // With the keys forgotten, an open-depth check gives four results, and the first reports the
    // tables locked.
    const auto locked = data::checkTables(made.folder, made.folder + "/Zovidu.keys", data::CheckDepth::Open);
    ASSERT_EQ(locked.size(), 4);
    EXPECT_EQ(locked[0].fault, data::TableFault::Locked);
    // After the backup's key file is unlocked with this passphrase, an integrity check finds
    // nothing.
    ASSERT_EQ(data::unlockKeyFile(made.folder + "/Zovidu.keys", QStringLiteral("correct horse")), data::Unlock::Opened);
    EXPECT_TRUE(data::checkTables(made.folder, made.folder + "/Zovidu.keys", data::CheckDepth::Integrity).isEmpty());
}

TEST_F(Passphrase, ARestoreAsksForTheBackupsPassphraseAndKeepsThisOne)
{
    // Another installation with its own passphrase makes a backup.
    testsupport::TempProgramFolder other;
    data::createDataFolder(other.path());
    const QString otherKeys = data::KeyFile::pathInProgramFolder(other.path());
    const data::TablePasswords otherPlain = *data::readTablePasswords(otherKeys);
    // A second installation is sealed with a passphrase of its own. Its unsealed passwords are
    // kept to compare with after the restore.
    ASSERT_TRUE(data::sealKeyFile(otherKeys, QStringLiteral("their passphrase")).ok());
    const QString media = folder.path() + QStringLiteral("/media");
    QDir().mkpath(media);
    const setup::Outcome made = setup::makeBackup(other.dataFolder(), media, Now);
    ASSERT_TRUE(made.done()) << made.error.toStdString();

    // This installation has a passphrase of its own.
    data::forgetWrappingKeys();
    // The other installation's keys are forgotten before this one seals its own key file.
    ASSERT_FALSE(setThroughCommand().isEmpty());

    // Three wrong answers: nothing restored.
    messages.clear();
    // Three wrong answers for the backup's key file. The second is this installation's own
    // passphrase, which does not open the other one.
    prompt.answers = {QStringLiteral("a"), QStringLiteral("correct horse"), QStringLiteral("c")};
    EXPECT_FALSE(setup::openBackupKeys(made.folder));
    EXPECT_TRUE(messages.texts().last().contains("wrong three times. Nothing was restored."));
    // Because the backup's keys were not opened, the restore is refused and the error names the
    // passphrase that was not given.
    const setup::Outcome refused = setup::restoreBackup(made.folder, folder.dataFolder(), Now);
    EXPECT_FALSE(refused.done());
    EXPECT_TRUE(refused.error.contains("sealed with a passphrase that was not given")) << refused.error.toStdString();

    prompt.answers = {QStringLiteral("their passphrase")};
    // One right answer opens the backup's keys, and the restore then goes through.
    ASSERT_TRUE(setup::openBackupKeys(made.folder));
    const setup::Outcome restored = setup::restoreBackup(made.folder, folder.dataFolder(), Now);
    ASSERT_TRUE(restored.done()) << restored.error.toStdString();

    // The program's own passphrase opens the restored books, which hold the backup's keys.
    data::forgetWrappingKeys();
    // The restored key file is sealed under this installation's passphrase, not the backup's. Yet
    // it holds the other installation's passwords, and these pass the integrity check on the
    // restored tables.
    EXPECT_EQ(data::keyFileKind(keyFile()), data::KeyFileKind::Sealed);
    EXPECT_FALSE(data::opensKeyFile(keyFile(), QStringLiteral("their passphrase")));
    ASSERT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("correct horse")), data::Unlock::Opened);
    EXPECT_EQ(data::readTablePasswords(keyFile()), otherPlain);
    EXPECT_TRUE(data::checkTables(folder.dataFolder(), keyFile(), data::CheckDepth::Integrity).isEmpty());
    EXPECT_EQ(modeOf(keyFile()), 0600);
    // The data that was there is kept with the key file that opens it, still sealed.
    EXPECT_EQ(data::keyFileKind(restored.folder + "/Zovidu.keys"), data::KeyFileKind::Sealed);
}

TEST_F(Passphrase, TheRecoverySheetIsOfferedOnThePrinterFirst)
{
    // Holds the print queue's lock and clears the last job file before anything is sent.
    testsupport::TestPrintQueue queue;
    ASSERT_TRUE(queue.ready());
    messages.answers = {true};
    // Passes a fixed key of the recovery-key shape and the test queue's name. With yes to
    // printing, exactly two messages must come: the question naming the queue, then the
    // confirmation.
    setup::offerRecoverySheet(QStringLiteral("ABCD-EFGH-IJKL-MNOP-QRST-UVWX-YZ23-4567"), folder.path(), nullptr, Now,
                              testsupport::TestPrintQueue::Name);
    ASSERT_EQ(messages.texts().size(), 2) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.texts()[0].startsWith("Print the recovery sheet on ZoviduTestPrinter now?"));
    EXPECT_EQ(messages.texts()[1], "The recovery sheet was sent to ZoviduTestPrinter. Keep the paper safe.");
    // Waits until the queue is empty and the job file exists. The printed PDF must carry the key.
    ASSERT_TRUE(queue.jobArrived());
    EXPECT_TRUE(
        testsupport::pdfText(testsupport::TestPrintQueue::JobFile).contains("ABCD-EFGH-IJKL-MNOP-QRST-UVWX-YZ23-4567"));
}
