// The key file sealed with a passphrase: what it holds, what opens it, and what a change of
// passphrase, a crash in the middle of one and the file modes leave behind.

#include "DataFixture.h"

#include "data/KeyWrap.h"
#include "data/Table.h"
#include "data/TableCheck.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tables that have a password in the key file; mid(1) below skips Customers, which is tried
// through the shell instead.
const QStringList EncryptedTables{"Customers", "Products", "IHead", "IRow"};

// Returns an empty array when the file cannot be opened, so a missing file never matches stored
// bytes.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Keeps the permission, setuid, setgid and sticky bits of st_mode; -1 when stat fails, which never
// equals an expected mode.
int modeOf(const QString& path)
{
    struct stat st;
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// A fresh program folder whose key file is sealed with "correct horse" at a cheap cost.
class SealedKeys : public ::testing::Test {
protected:
    // The order matters: the plain passwords and bytes are read while the file is still unsealed,
    // since a sealed and locked file yields no password. The file is then sealed, its recovery key
    // kept, and the held keys dropped so that each test starts locked.
    void SetUp() override
    {
        data::forgetWrappingKeys();
        for (const QString& t : EncryptedTables)
            plain.insert(t, folder.password(t));
        plainBytes = readBytes(keyFile());
        const data::SealResult sealed = data::sealKeyFile(keyFile(), QStringLiteral("correct horse"));
        ASSERT_TRUE(sealed.ok()) << sealed.error.toStdString();
        recoveryKey = sealed.recoveryKey;
        data::forgetWrappingKeys();  // as a program that starts anew
    }
    // Dropping held keys here keeps an unlocked state from one test out of the next.
    void TearDown() override { data::forgetWrappingKeys(); }

    QString keyFile() const { return data::KeyFile::pathForDataFolder(folder.path()); }

    // Declared first, so it is built before the folder and destroyed after every other member.
    data::ScopedKeyWrapCost cheap{data::KdfCost{1024, 8, 1}};
    datatest::DataFolder folder;
    // Table name to password, read before sealing and used as the reference after every unlock.
    QMap<QString, QString> plain;
    // The unsealed file as created, which an unseal must give back exactly.
    QByteArray plainBytes;
    QString recoveryKey;
};

}  // namespace

// The sealed file must hold no key in raw, lower or upper hex or base64 form, and no line or value
// from it may open a table.
TEST_F(SealedKeys, TheSealedFileAndItsLinesHoldNoTableKey)
{
    const QByteArray sealed = readBytes(keyFile());
    EXPECT_EQ(data::keyFileKindOf(sealed), data::KeyFileKind::Sealed);
    EXPECT_EQ(modeOf(keyFile()), 0600);
    for (const QString& t : EncryptedTables) {
        const QByteArray key = plain.value(t).toUtf8();
        // Seven bytes, the shape the creator gives every password.
        ASSERT_EQ(key.size(), 7);
        for (const QByteArray& form : {key, key.toHex(), key.toHex().toUpper(), key.toBase64()})
            EXPECT_FALSE(sealed.contains(form)) << t.toStdString();
    }
    // Locked, the program reads no password from it.
    EXPECT_TRUE(data::tablePassword(folder.path(), QStringLiteral("Customers")).isEmpty());
    EXPECT_FALSE(data::readTablePasswords(keyFile()).has_value());

    // The sqlcipher shell opens a table with its key, and with no line of the sealed file.
    const QString sqlcipher = QStandardPaths::findExecutable("sqlcipher");
    ASSERT_FALSE(sqlcipher.isEmpty()) << "scripts/install-deps installs the sqlcipher shell";
    // Single quotes are doubled so the key stays one SQL literal. A table counts as opened only
    // when the shell exits with 0 and prints neither "Error" nor "not a database".
    auto opens = [&](const QString& table, const QByteArray& key) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(sqlcipher, {folder.file(table)});
        QByteArray quoted = key;
        quoted.replace('\'', "''");
        p.write("PRAGMA key='" + quoted + "';\nSELECT count(*) FROM sqlite_master;\n");
        p.closeWriteChannel();
        p.waitForFinished(10000);
        const QByteArray out = p.readAll();
        return p.exitCode() == 0 && !out.contains("Error") && !out.contains("not a database");
    };
    EXPECT_TRUE(opens("Customers", plain.value("Customers").toUtf8()));
    QList<QByteArray> lines;
    QList<QByteArray> values;
    // Collects each non-blank line and, where a name comes before the first '=', the text after
    // it; eq > 0 skips lines that begin with '='.
    for (const QByteArray& line : sealed.split('\n')) {
        if (line.trimmed().isEmpty())
            continue;
        lines << line;
        if (const int eq = line.indexOf('='); eq > 0)
            values << line.mid(eq + 1);
    }
    // At least ten values, so the loops below try that many candidates.
    ASSERT_GE(values.size(), 10);
    for (const QByteArray& c : lines + values)
        EXPECT_FALSE(opens("Customers", c)) << "opened with " << c.constData();
    // The other tables through the library, as the program opens them.
    for (const QString& t : EncryptedTables.mid(1))
        for (const QByteArray& c : values)
            EXPECT_NE(data::checkTableFile(folder.file(t), t, QString::fromUtf8(c), true, data::CheckDepth::Open).fault,
                      data::TableFault::None)
                << t.toStdString();
}

// Four wrong inputs: empty, one letter short, a capital C, and the recovery key with its first
// character swapped between A and B, which always changes it. Each is refused and leaves the
// file's bytes and modification time as they were.
TEST_F(SealedKeys, ThePassphraseAndTheRecoveryKeyOpenItAndAWrongOneChangesNothing)
{
    const QByteArray before = readBytes(keyFile());
    const QDateTime modified = QFileInfo(keyFile()).lastModified();
    for (const QString& wrong : {QString(), QStringLiteral("correct hors"), QStringLiteral("Correct horse"),
                                 QString(recoveryKey).replace(0, 1, recoveryKey.startsWith('A') ? "B" : "A")}) {
        EXPECT_EQ(data::unlockKeyFile(keyFile(), wrong), data::Unlock::Refused) << wrong.toStdString();
        EXPECT_FALSE(data::isUnlocked(keyFile()));
    }
    EXPECT_EQ(readBytes(keyFile()), before);
    EXPECT_EQ(QFileInfo(keyFile()).lastModified(), modified);

    // The right passphrase yields exactly the passwords read before sealing.
    EXPECT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("correct horse")), data::Unlock::Opened);
    EXPECT_EQ(data::readTablePasswords(keyFile()), plain);
    // The session opens an encrypted table with the unsealed key.
    {
        auto session = folder.session();
        data::Table customers(*session, QStringLiteral("Customers"));
        EXPECT_NO_THROW(customers.open());
    }

    // The recovery key as a person types it from paper: small letters, blanks for dashes.
    data::forgetWrappingKeys();
    // Dashes become blanks and letters become small, the way a person may type the key; it still
    // unlocks, and the file is not rewritten.
    const QString typed = QString(recoveryKey).replace('-', ' ').toLower();
    EXPECT_EQ(data::unlockKeyFile(keyFile(), typed), data::Unlock::Opened);
    EXPECT_EQ(data::tablePassword(folder.path(), QStringLiteral("IRow")), plain.value("IRow"));
    EXPECT_EQ(readBytes(keyFile()), before);
}

TEST_F(SealedKeys, AChangedByteIsRefusedNotMisread)
{
    QByteArray bytes = readBytes(keyFile());
    // "Tables=" is seven characters, so +12 lands on the fifth character of its value; flipping it
    // between A and B always changes the byte.
    const int at = bytes.indexOf("Tables=") + 12;
    bytes[at] = bytes[at] == 'A' ? 'B' : 'A';
    folder.program.writeFile(QStringLiteral("Zovidu.keys"), bytes);
    EXPECT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("correct horse")), data::Unlock::Refused);
    EXPECT_FALSE(data::readTablePasswords(keyFile()).has_value());
}

// A new passphrase rewrites only the Passphrase line. Tables and Recovery stay byte for byte and
// the table file is untouched, so the table keys do not change.
TEST_F(SealedKeys, ChangingThePassphraseResealsOnlyTheWrappingKeyAndRemovingGivesThePlainFileBack)
{
    const QByteArray customersTable = readBytes(folder.file("Customers"));
    ASSERT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("correct horse")), data::Unlock::Opened);
    const QByteArray before = readBytes(keyFile());
    ASSERT_TRUE(data::sealKeyFile(keyFile(), QStringLiteral("battery staple")).ok());
    const QByteArray after = readBytes(keyFile());
    // Returns the first line that starts with name=, or an empty array when there is none.
    auto field = [](const QByteArray& text, const QByteArray& name) {
        for (const QByteArray& line : text.split('\n'))
            if (line.startsWith(name + "="))
                return line;
        return QByteArray();
    };
    EXPECT_EQ(field(after, "Tables"), field(before, "Tables"));
    EXPECT_EQ(field(after, "Recovery"), field(before, "Recovery"));
    EXPECT_NE(field(after, "Passphrase"), field(before, "Passphrase"));
    EXPECT_EQ(readBytes(folder.file("Customers")), customersTable);

    data::forgetWrappingKeys();
    // opensKeyFile only tests a passphrase: the old one fails, while the new one and the recovery
    // key succeed.
    EXPECT_FALSE(data::opensKeyFile(keyFile(), QStringLiteral("correct horse")));
    EXPECT_TRUE(data::opensKeyFile(keyFile(), QStringLiteral("battery staple")));
    EXPECT_TRUE(data::opensKeyFile(keyFile(), recoveryKey));
    EXPECT_FALSE(data::isUnlocked(keyFile()));  // asking held nothing

    // unsealKeyFile returns error text, so non-empty means refused and the file stays as resealed.
    EXPECT_FALSE(data::unsealKeyFile(keyFile()).isEmpty());  // locked: refused
    EXPECT_EQ(readBytes(keyFile()), after);
    ASSERT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("battery staple")), data::Unlock::Opened);
    // An empty result means success: the plain bytes from SetUp are back, with mode 0600.
    EXPECT_EQ(data::unsealKeyFile(keyFile()), QString());
    EXPECT_EQ(readBytes(keyFile()), plainBytes);
    EXPECT_EQ(modeOf(keyFile()), 0600);
}

// A program killed at any moment of a passphrase change leaves a key file that opens with the
// old or the new passphrase, never a broken one.
TEST_F(SealedKeys, AKillDuringAChangeLeavesAKeyFileThatOpens)
{
    // Unlocked first, because the forked child resealing in a loop works from the unlocked state
    // it copies from this process.
    ASSERT_EQ(data::unlockKeyFile(keyFile(), QStringLiteral("correct horse")), data::Unlock::Opened);
    const QStringList passphrases{QStringLiteral("correct horse"), QStringLiteral("battery staple")};
    for (int round = 0; round < 12; ++round) {
        // The child alternates the two passphrases forever and never returns; only the kill ends
        // it.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int i = 0;; ++i)
                data::sealKeyFile(keyFile(), passphrases[i % 2]);
        }
        ::usleep(useconds_t(2000 + round * 1500));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Confirms the child died from the signal and did not exit on its own.
        ASSERT_TRUE(WIFSIGNALED(status));

        // This process is still unlocked from the start, so held keys are dropped before the file
        // is tried.
        data::forgetWrappingKeys();
        const bool old = data::opensKeyFile(keyFile(), passphrases[0]);
        const bool fresh = data::opensKeyFile(keyFile(), passphrases[1]);
        EXPECT_TRUE(old || fresh) << "round " << round;
        ASSERT_EQ(data::unlockKeyFile(keyFile(), recoveryKey), data::Unlock::Opened);
        // Whichever passphrase is left, the recovery key still opens the file and the table
        // passwords are unchanged.
        EXPECT_EQ(data::readTablePasswords(keyFile()), plain);
    }
}

// Bytes sealed under a key and a context open only with that same key and context.
TEST(KeyWrap, SealedBytesOpenOnlyWithTheirKeyAndContext)
{
    // 32 random bytes serve as the key.
    const data::Secret key = data::Secret::random(32);
    const QByteArray sealed = data::seal(key, "table keys", "context A");
    ASSERT_FALSE(sealed.isEmpty());
    EXPECT_FALSE(sealed.contains("table keys"));
    const auto opened = data::unseal(key, sealed, "context A");
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(opened->view(), QByteArrayView("table keys"));
    EXPECT_FALSE(data::unseal(key, sealed, "context B").has_value());
    EXPECT_FALSE(data::unseal(data::Secret::random(32), sealed, "context A").has_value());
    EXPECT_NE(data::seal(key, "table keys", "context A"), sealed);  // a new nonce each time
}

TEST(KeyWrap, RecoveryKeysAreReadBackAsTyped)
{
    const QString key = data::newRecoveryKey();
    // 32 letters plus 7 dashes, 39 characters in all.
    ASSERT_EQ(key.size(), 32 + 7);
    EXPECT_EQ(key.count('-'), 7);
    EXPECT_NE(data::newRecoveryKey(), key);
    const QByteArray letters = QString(key).remove('-').toLatin1();
    struct Case {
        QString typed;
        QByteArray expected;
    };
    // Small letters and double blanks in place of dashes still give the 32 letters. A key cut to
    // 30 characters, one that begins with '1', and one with an extra letter each give an empty
    // result.
    for (const Case& c :
         {Case{key, letters}, Case{key.toLower(), letters}, Case{QString(key).replace('-', "  "), letters},
          Case{key.left(30), {}}, Case{QString(key).replace(0, 1, "1"), {}},  // not a base32 letter
          Case{key + "A", {}}})
        EXPECT_EQ(data::normalizedRecoveryKey(c.typed), c.expected) << c.typed.toStdString();
}

// A new folder is 0700 and each table 0600; files loosened to 0644 and folders to 0755 and 0775
// are brought back to those modes.
TEST(FileModes, NewTablesAndFoldersAreTheOwnersAndOldOnesAreTightened)
{
    datatest::DataFolder folder;
    EXPECT_EQ(modeOf(folder.path()), 0700);
    for (const data::TableDef& def : data::Schema::tables())
        EXPECT_EQ(modeOf(folder.file(def.name)), 0600) << def.name.toStdString();

    // As an older version left them: readable by everyone.
    const QString settings = folder.path() + QStringLiteral("/Company.ini");
    folder.program.writeFile(QStringLiteral("Databases/Company.ini"), "[Company]\n");
    for (const QString& f :
         {folder.file("Customers"), folder.file("Groups"), settings, data::KeyFile::pathForDataFolder(folder.path())})
        ::chmod(QFile::encodeName(f).constData(), 0644);
    ::chmod(QFile::encodeName(folder.path()).constData(), 0755);
    ::chmod(QFile::encodeName(folder.program.path()).constData(), 0775);
    data::tightenFileModes(folder.program.path());
    EXPECT_EQ(modeOf(folder.program.path()), 0700);
    EXPECT_EQ(modeOf(folder.path()), 0700);
    for (const QString& f :
         {folder.file("Customers"), folder.file("Groups"), settings, data::KeyFile::pathForDataFolder(folder.path())})
        EXPECT_EQ(modeOf(f), 0600) << f.toStdString();
}
