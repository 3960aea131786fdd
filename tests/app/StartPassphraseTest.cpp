// The passphrase question at start: three tries, the recovery key, and nothing written.

#include "app/StartPassphrase.h"
#include "data/DataFolder.h"
#include "data/KeyFile.h"
#include "platform/Messages.h"
#include "platform/SecretPrompt.h"
#include "support/TempFolder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Every file of the program folder with its bytes' sum, mode and time: "nothing written".
QMap<QString, QString> folderState(const QString& folder)
{
    // Folders get the fixed mark "folder" instead of a hash, and the isFile check comes first so
    // no folder is opened. The mode and the modification time to the millisecond are appended, so
    // a rewrite with equal bytes still changes the entry.
    QMap<QString, QString> state;
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        QFile f(path);
        const QByteArray sum = info.isFile() && f.open(QIODevice::ReadOnly)
            ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex()
            : QByteArray("folder");
        state.insert(path,
                     QString::fromLatin1(sum) + QString::number(int(info.permissions()))
                         + info.lastModified().toString(Qt::ISODateWithMs));
    }
    return state;
}

class StartPassphrase : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clears keys cached by earlier tests so the fixture starts locked.
        data::forgetWrappingKeys();
        data::createDataFolder(folder.path());
        // Read while the key file is still plain, to compare later with what an unlock gives back.
        customersKey = data::tablePassword(folder.dataFolder(), QStringLiteral("Customers"));
        // Sealing with the passphrase also yields the recovery key that the recovery case types.
        const data::SealResult sealed = data::sealKeyFile(keyFile(), QStringLiteral("correct horse"));
        ASSERT_TRUE(sealed.ok());
        recoveryKey = sealed.recoveryKey;
        // Forgetting the keys again makes unlockAtStart really ask, instead of using the keys
        // cached by sealing.
        data::forgetWrappingKeys();
    }
    void TearDown() override { data::forgetWrappingKeys(); }
    QString keyFile() const { return data::KeyFile::pathInProgramFolder(folder.path()); }

    // Declared first, so this key-wrapping cost is in force before the folder is made and SetUp
    // seals, and lasts until every other member is gone.
    data::ScopedKeyWrapCost cheap{data::KdfCost{1024, 8, 1}};
    testsupport::TempProgramFolder folder;
    QString customersKey;
    QString recoveryKey;
    platform::RecordingMessageService messages;
    // Each scope member follows the service it installs, so the service is built before its scope
    // and destroyed after it.
    platform::ScopedMessageService messageScope{messages};
    platform::ScriptedSecretPrompt prompt;
    platform::ScopedSecretPrompt promptScope{prompt};
};

}  // namespace

TEST_F(StartPassphrase, ThreeWrongTriesStopTheProgramWithNothingWritten)
{
    const auto before = folderState(folder.path());
    // A trailing space and a change of case count as wrong, so the answer is neither trimmed nor
    // case-folded.
    prompt.answers = {QStringLiteral("wrong"), QStringLiteral("correct horse "), QStringLiteral("CORRECT HORSE"),
                      QStringLiteral("correct horse")};
    EXPECT_FALSE(app::unlockAtStart(keyFile()));
    EXPECT_EQ(prompt.asked.size(), 3);  // the fourth, right answer is never asked for
    ASSERT_EQ(messages.shown.size(), 3) << messages.texts().join('|').toStdString();
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("That is not the passphrase. Two tries are left."));
    EXPECT_EQ(messages.shown[1].text, QStringLiteral("That is not the passphrase. One try is left."));
    EXPECT_EQ(messages.shown[2].kind, platform::MessageKind::Error);
    EXPECT_TRUE(messages.shown[2].text.contains("wrong three times. The program stops; nothing was changed"));
    EXPECT_TRUE(messages.shown[2].text.contains("recovery key"));
    for (const auto& m : messages.shown)
        EXPECT_FALSE(m.text.contains("correct horse") || m.text.contains(customersKey));
    EXPECT_TRUE(data::tablePassword(folder.dataFolder(), QStringLiteral("Customers")).isEmpty());
    // Compares the state taken before the tries, to prove the failed start wrote nothing.
    EXPECT_EQ(folderState(folder.path()), before);
}

TEST_F(StartPassphrase, ThePassphraseOrTheRecoveryKeyOpensTheBooks)
{
    struct Case {
        const char* name;
        QList<std::optional<QString>> answers;
        bool opens;
        int warnings;
    };
    // The recovery key typed in lower case, with spaces for its dashes, must still be accepted.
    const QString typedKey = QString(recoveryKey).toLower().replace('-', ' ');
    for (const Case& c : {Case{"right at once", {QStringLiteral("correct horse")}, true, 0},
                          Case{"right at the third",
                               {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("correct horse")},
                               true,
                               2},
                          Case{"recovery key", {QStringLiteral("nope"), typedKey}, true, 1},
                          Case{"cancelled", {std::nullopt}, false, 0}}) {
        // The fixture is shared by all cases, so each case begins locked and with empty records.
        data::forgetWrappingKeys();
        messages.clear();
        prompt.asked.clear();
        prompt.answers = c.answers;
        EXPECT_EQ(app::unlockAtStart(keyFile()), c.opens) << c.name;
        // One warning is expected for each wrong answer before the right one.
        EXPECT_EQ(messages.shown.size(), c.warnings) << c.name << messages.texts().join('|').toStdString();
        EXPECT_EQ(data::tablePassword(folder.dataFolder(), QStringLiteral("Customers")),
                  c.opens ? customersKey : QString())
            << c.name;
    }
}

TEST_F(StartPassphrase, APlainOrMissingKeyFileAsksNothing)
{
    data::forgetWrappingKeys();
    // Unlocking and then unsealing turns the sealed key file back into a plain one before the keys
    // are forgotten.
    ASSERT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("correct horse")), data::Unlock::Opened);
    ASSERT_EQ(data::unsealKeyFile(keyFile()), QString());
    data::forgetWrappingKeys();
    EXPECT_TRUE(app::unlockAtStart(keyFile()));
    // A key file in a folder that does not exist also lets the start go on.
    EXPECT_TRUE(app::unlockAtStart(folder.path() + QStringLiteral("/nowhere/Zovidu.keys")));
    EXPECT_TRUE(prompt.asked.isEmpty());
    // Neither case may prompt or show anything.
    EXPECT_TRUE(messages.shown.isEmpty());
}
