/*
 * Reads, creates and seals the file that maps each encrypted table to its password. A plain file
 * is an INI text with a [Tables] section. A sealed file is a [Wrapped] section, which Sealed
 * parses and writes: the plain bytes sealed under a random wrapping key, and that key sealed
 * twice, once under a key derived from the passphrase and once under one derived from the recovery
 * key. Only unlockKeyFile and sealKeyFile add wrapping keys to a process-wide ring guarded by
 * g_ringMutex. plainForm, heldWrappingKey, unsealKeyFile and keyFileForRestore try each held key
 * in turn, so a sealed file reads only after one of those two calls has run in this process.
 */
#include "data/KeyFile.h"

#include "data/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStringList>

#include <mutex>
#include <vector>

namespace data {

namespace {

// Both path functions join this name to a folder.
const QString FileName = QStringLiteral("Zovidu.keys");
const QByteArray PlainSection = "Tables";
// The presence of this section alone decides that a file is sealed (see keyFileKindOf).
const QByteArray SealedSection = "Wrapped";
// What each sealed value is, bound into its seal so one cannot stand in for another.
const QByteArray PassphraseContext = "Zovidu key file 1: wrapping key under the passphrase";
const QByteArray RecoveryContext = "Zovidu key file 1: wrapping key under the recovery key";
const QByteArray TablesContext = "Zovidu key file 1: table keys";

// The wrapping keys this process was given; every sealed key file they open is readable.
std::mutex g_ringMutex;
// The vector is built on first use and lives until the process ends; every access takes
// g_ringMutex first, and forgetWrappingKeys is the only thing that empties it.
std::vector<Secret>& ring()
{
    static std::vector<Secret> keys;
    return keys;
}

// One section of an INI text as key → value, the keys in lower case; a value is the rest of
// the line after the first "=", as the settings files read it.
QMap<QString, QString> readSection(QByteArrayView text, const QByteArray& wanted, bool* found = nullptr)
{
    QMap<QString, QString> values;
    bool inside = false;
    if (found)
        *found = false;
    QByteArrayView rest = text;
    // A UTF-8 byte order mark is dropped so that it cannot hide a header on the first line.
    if (rest.startsWith("\xEF\xBB\xBF"))
        rest = rest.sliced(3);
    while (!rest.isEmpty()) {
        qsizetype end = rest.indexOf('\n');
        if (end < 0)
            end = rest.size();
        QByteArrayView line = rest.first(end);
        // The min keeps the slice inside the view when the last line has no newline.
        rest = rest.sliced(std::min(end + 1, rest.size()));
        if (line.endsWith('\r'))
            line.chop(1);
        const QByteArrayView trimmed = line.trimmed();
        // Every header switches `inside`, so the next section ends the wanted one; a repeated
        // wanted section is read again. For example, "[ wrapped ]" matches "Wrapped".
        if (trimmed.startsWith('[') && trimmed.indexOf(']') > 0) {
            inside = trimmed.sliced(1, trimmed.indexOf(']') - 1).trimmed().compare(wanted, Qt::CaseInsensitive) == 0;
            if (inside && found)
                *found = true;
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // eq > 0 skips lines that start with "=", since they have no key; lines outside the wanted
        // section are skipped too.
        if (inside && eq > 0) {
            const QString key = QString::fromUtf8(line.first(eq)).trimmed().toLower();
            // The first occurrence of a key wins and later duplicates are ignored; the value is
            // kept untrimmed.
            if (!key.isEmpty() && !values.contains(key))
                values.insert(key, QString::fromUtf8(line.sliced(eq + 1)));
        }
    }
    return values;
}

// The sealed form, field by field.
struct Sealed {
    KdfCost cost;
    QByteArray passphraseSalt, passphrase, recoverySalt, recovery, tables;

    static std::optional<Sealed> parse(const QByteArray& bytes)
    {
        bool found = false;
        const QMap<QString, QString> v = readSection(bytes, SealedSection, &found);
        // The cipher and kdf values must match exactly, in case too; any other value means the
        // file is not one this code can open.
        if (!found || v.value(QStringLiteral("cipher")) != QLatin1String("AES-256-GCM")
            || v.value(QStringLiteral("kdf")) != QLatin1String("scrypt"))
            return std::nullopt;
        Sealed s;
        bool okN = false, okR = false, okP = false;
        s.cost = {v.value(QStringLiteral("n")).toULongLong(&okN), v.value(QStringLiteral("r")).toULongLong(&okR),
                  v.value(QStringLiteral("p")).toULongLong(&okP)};
        auto field = [&](const char* name) {
            // Only Latin-1 text is decoded; blanks around the value are dropped first.
            return QByteArray::fromBase64(v.value(QLatin1String(name)).trimmed().toLatin1());
        };
        s.passphraseSalt = field("passphrasesalt");
        s.passphrase = field("passphrase");
        s.recoverySalt = field("recoverysalt");
        s.recovery = field("recovery");
        s.tables = field("tables");
        // The salts may be empty and still parse; the three sealed fields may not.
        if (!okN || !okR || !okP || s.passphrase.isEmpty() || s.recovery.isEmpty() || s.tables.isEmpty())
            return std::nullopt;
        return s;
    }

    // Writes the fields that parse() reads. Their mixed-case names round-trip because readSection
    // lowercases keys. The leading "; " line lies outside any section, so it is ignored on
    // reading.
    QByteArray text() const
    {
        return "; The table keys, sealed: this file opens only with the passphrase or the recovery key.\n"
               "["
            + SealedSection + "]\nCipher=AES-256-GCM\nKdf=scrypt\nN=" + QByteArray::number(cost.n)
            + "\nR=" + QByteArray::number(cost.r) + "\nP=" + QByteArray::number(cost.p) + "\nPassphraseSalt="
            + passphraseSalt.toBase64() + "\nPassphrase=" + passphrase.toBase64() + "\nRecoverySalt="
            + recoverySalt.toBase64() + "\nRecovery=" + recovery.toBase64() + "\nTables=" + tables.toBase64() + "\n";
    }

    // The plain form, when `wrappingKey` is this file's.
    std::optional<Secret> plain(const Secret& wrappingKey) const { return unseal(wrappingKey, tables, TablesContext); }

    // The wrapping key from a passphrase or a recovery key; nothing when it is neither.
    std::optional<Secret> wrappingKey(const QString& typed) const
    {
        {
            // The passphrase is tried first, as UTF-8 held in a Secret, so that the copy is wiped
            // when it is released.
            const QByteArray utf8 = typed.toUtf8();
            const Secret secret(utf8);
            if (auto w = unseal(deriveKey(secret.view(), passphraseSalt, cost), passphrase, PassphraseContext))
                return w;
        }
        // The recovery key is tried only when the text normalizes to 32 base32 letters. A wrong
        // entry can therefore cost two scrypt runs at the file's cost.
        const QByteArray recoveryKey = normalizedRecoveryKey(typed);
        if (!recoveryKey.isEmpty())
            if (auto w = unseal(deriveKey(recoveryKey, recoverySalt, cost), recovery, RecoveryContext))
                return w;
        return std::nullopt;
    }
};

// ok is false only when the file cannot be opened. An empty file gives ok with no bytes, and
// keyFileKindOf then calls it Plain.
QByteArray readAll(const QString& path, bool* ok)
{
    QFile file(path);
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? file.readAll() : QByteArray();
}

// The plain form of a file's bytes: the bytes themselves, or unsealed with a held key.
std::optional<Secret> plainForm(const QByteArray& bytes)
{
    // Any bytes without a [Wrapped] section count as plain, empty or unparsable ones included.
    if (keyFileKindOf(bytes) == KeyFileKind::Plain)
        return Secret(bytes);
    const auto sealed = Sealed::parse(bytes);
    if (!sealed)
        return std::nullopt;
    // Each held key costs one AES-GCM unseal and no scrypt, so the lock is held only briefly.
    std::lock_guard lock(g_ringMutex);
    for (const Secret& w : ring())
        if (auto plain = sealed->plain(w))
            return plain;
    return std::nullopt;
}

// The wrapping key held for a sealed file's bytes.
std::optional<Secret> heldWrappingKey(const Sealed& sealed)
{
    // A key is taken only when it actually opens the tables seal, not merely because it is held.
    std::lock_guard lock(g_ringMutex);
    for (const Secret& w : ring())
        if (sealed.plain(w))
            return w;
    return std::nullopt;
}

// Secret's == compares in constant time; an equal key is not added twice, so the ring grows only
// by distinct keys.
void hold(const Secret& wrappingKey)
{
    std::lock_guard lock(g_ringMutex);
    for (const Secret& w : ring())
        if (w == wrappingKey)
            return;
    ring().push_back(wrappingKey);
}

// Replaces the file in one step: a temporary file beside it, owner-only from the start,
// flushed to the disk and renamed over the old one.
QString replaceOwnerOnly(const QString& path, const QByteArray& bytes)
{
    // With the fallback off, a temporary file that cannot be created fails the write instead of
    // overwriting the old file in place. An empty result means success.
    QSaveFile out(path);
    out.setDirectWriteFallback(false);
    if (!out.open(QIODevice::WriteOnly) || !out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(bytes) != bytes.size() || !out.commit())
        return out.errorString();
    return QString();
}

}  // namespace

QString KeyFile::pathInProgramFolder(const QString& programFolder) { return QDir(programFolder).filePath(FileName); }

// A relative folder is first made absolute. For example, "/x/Databases" gives "/x/" followed by
// FileName.
QString KeyFile::pathForDataFolder(const QString& dataFolder)
{
    return QDir::cleanPath(QFileInfo(dataFolder).absoluteFilePath() + QStringLiteral("/..")) + QLatin1Char('/')
        + FileName;
}

// Draws 7 times from 62 symbols, which gives 62^7 ≈ 3.5e12 choices; bounded() draws each one
// uniformly.
QString KeyFile::generatePassword()
{
    static const QString alphabet = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789");
    QString password;
    for (int i = 0; i < 7; ++i)
        password += alphabet[int(QRandomGenerator::system()->bounded(quint32(alphabet.size())))];
    return password;
}

bool KeyFile::createIfMissing(const QString& programFolder, QString* errorText)
{
    const QString path = pathInProgramFolder(programFolder);
    // An existing file is kept as it is, whatever its form or content.
    if (QFileInfo::exists(path))
        return true;

    QStringList used;
    QByteArray content = "[" + PlainSection + "]\n";
    // Writes one line per encrypted table, in schema order.
    for (const TableDef& t : Schema::tables()) {
        if (!t.encrypted)
            continue;
        QString password;
        // Draws again until the password differs from every one already used in this file.
        do
            password = generatePassword();
        while (used.contains(password));
        used << password;
        content += t.name.toUtf8() + "=" + password.toUtf8() + "\n";
    }

    QFile file(path);
    // Owner-only before the first byte is written, so no secret is ever readable by others.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)
        || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(content) != content.size() || !file.flush()) {
        if (errorText)
            *errorText = file.errorString();
        // The partial file is removed only when this call opened it, which means this call created
        // it.
        if (file.isOpen()) {
            file.close();
            file.remove();
        }
        return false;
    }
    return true;
}

// readSection is called only for its `found` flag; the values it returns are discarded.
KeyFileKind keyFileKindOf(const QByteArray& bytes)
{
    bool sealed = false;
    readSection(bytes, SealedSection, &sealed);
    return sealed ? KeyFileKind::Sealed : KeyFileKind::Plain;
}

// Missing and Unreadable are decided before any content is examined.
KeyFileKind keyFileKind(const QString& path)
{
    if (!QFileInfo::exists(path))
        return KeyFileKind::Missing;
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    return ok ? keyFileKindOf(bytes) : KeyFileKind::Unreadable;
}

std::optional<TablePasswords> readTablePasswords(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    if (!ok)
        return std::nullopt;
    const auto plain = plainForm(bytes);
    if (!plain)
        return std::nullopt;
    TablePasswords passwords;
    // readSection lowercases keys, so table names are lowercased to match. The result keeps the
    // schema's spelling, ignores names not in the schema and leaves out tables without a line.
    const QMap<QString, QString> values = readSection(plain->view(), PlainSection);
    for (const TableDef& t : Schema::tables())
        if (t.encrypted && values.contains(t.name.toLower()))
            passwords.insert(t.name, values.value(t.name.toLower()));
    return passwords;
}

// Every call reads the file again, and unseals it again when it is sealed.
QString tablePassword(const QString& dataFolder, const QString& table)
{
    const auto passwords = readTablePasswords(KeyFile::pathForDataFolder(dataFolder));
    if (!passwords)
        return QString();
    for (auto it = passwords->begin(); it != passwords->end(); ++it)
        if (it.key().compare(table, Qt::CaseInsensitive) == 0)
            return it.value();
    return QString();
}

Unlock unlockKeyFile(const QString& path, const QString& passphraseOrRecoveryKey)
{
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    if (!ok)
        return Unlock::Unreadable;
    // A plain file opens without any key being held.
    if (keyFileKindOf(bytes) == KeyFileKind::Plain)
        return Unlock::Opened;
    const auto sealed = Sealed::parse(bytes);
    if (!sealed)
        return Unlock::Unreadable;
    const auto w = sealed->wrappingKey(passphraseOrRecoveryKey);
    // The key is checked against the tables seal as well before it is held, so a key that does not
    // open this file's tables never enters the ring.
    if (!w || !sealed->plain(*w))
        return Unlock::Refused;
    hold(*w);
    return Unlock::Opened;
}

// Reads the file anew on each call; a plain file counts as unlocked.
bool isUnlocked(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    return ok && plainForm(bytes).has_value();
}

bool opensKeyFile(const QString& path, const QString& typed)
{
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    const auto sealed = ok ? Sealed::parse(bytes) : std::nullopt;
    // A plain file gives false, because Sealed::parse finds no [Wrapped] section.
    return sealed && sealed->wrappingKey(typed).has_value();
}

SealResult sealKeyFile(const QString& path, const QString& passphrase, const KdfCost& cost)
{
    SealResult result;
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    if (!ok) {
        result.error = QStringLiteral("the key file cannot be read");
        return result;
    }
    Sealed sealed;
    Secret w;
    // A plain file gets a fresh 32-byte wrapping key, a recovery key and salt at `cost`, and its
    // bytes sealed as the tables.
    if (keyFileKindOf(bytes) == KeyFileKind::Plain) {
        w = Secret::random(32);
        result.recoveryKey = newRecoveryKey();
        sealed.cost = cost;
        sealed.recoverySalt = randomSalt();
        sealed.recovery = seal(deriveKey(normalizedRecoveryKey(result.recoveryKey), sealed.recoverySalt, cost),
                               w.view(), RecoveryContext);
        const Secret plain(bytes);
        sealed.tables = seal(w, plain.view(), TablesContext);
    } else {
        // A sealed file keeps its recovery seal, tables seal and cost, and needs its wrapping key
        // already held.
        const auto old = Sealed::parse(bytes);
        const auto held = old ? heldWrappingKey(*old) : std::nullopt;
        if (!held) {
            result.error = QStringLiteral("the key file is locked");
            return result;
        }
        sealed = *old;
        w = *held;
    }
    // A fresh salt on each call means the old passphrase's seal no longer opens anything in the
    // new file.
    sealed.passphraseSalt = randomSalt();
    const QByteArray utf8 = passphrase.toUtf8();
    const Secret secret(utf8);
    // sealed.cost is the file's own cost when it was already sealed, not the `cost` argument.
    sealed.passphrase = seal(deriveKey(secret.view(), sealed.passphraseSalt, sealed.cost), w.view(), PassphraseContext);
    // A failed derivation gives an empty Secret, which seal() refuses with empty output, so this
    // one check covers both failures.
    if (sealed.passphrase.isEmpty() || sealed.recovery.isEmpty() || sealed.tables.isEmpty()) {
        result.error = QStringLiteral("the keys could not be sealed");
        result.recoveryKey.clear();
        return result;
    }
    result.error = replaceOwnerOnly(path, sealed.text());
    // The recovery key is cleared so that none is shown for a file that was not written.
    if (!result.ok()) {
        result.recoveryKey.clear();
        return result;
    }
    // The key is held only after the file is on disk, so a later read opens it without asking
    // again.
    hold(w);
    return result;
}

QString unsealKeyFile(const QString& path)
{
    bool ok = false;
    const QByteArray bytes = readAll(path, &ok);
    if (!ok)
        return QStringLiteral("the key file cannot be read");
    // A plain file is left untouched and nothing is written.
    if (keyFileKindOf(bytes) == KeyFileKind::Plain)
        return QString();
    const auto plain = plainForm(bytes);
    if (!plain)
        return QStringLiteral("the key file is locked");
    return replaceOwnerOnly(path, plain->view().toByteArray());
}

std::optional<QByteArray> keyFileForRestore(const QString& currentPath, const QString& backupPath, QString* error)
{
    bool ok = false;
    const QByteArray backup = readAll(backupPath, &ok);
    const auto plain = ok ? plainForm(backup) : std::nullopt;
    if (!plain) {
        if (error)
            *error = ok ? QStringLiteral("the backup's key file is sealed with a passphrase that was not given")
                        : QStringLiteral("the backup's key file cannot be read");
        return std::nullopt;
    }
    const QByteArray current = readAll(currentPath, &ok);
    const auto sealed = ok ? Sealed::parse(current) : std::nullopt;
    // When the current file is unreadable or plain, the backup's bytes are returned as they are,
    // still sealed when the backup was sealed.
    if (!sealed)
        return backup;
    const auto w = heldWrappingKey(*sealed);
    if (!w) {
        if (error)
            *error = QStringLiteral("this program's key file is locked");
        return std::nullopt;
    }
    // Keeps the current passphrase and recovery seals and only reseals the tables. Both the
    // current passphrase and the current recovery sheet therefore open the result. Nothing is
    // written here.
    Sealed restored = *sealed;
    restored.tables = seal(*w, plain->view(), TablesContext);
    return restored.text();
}

void forgetWrappingKeys()
{
    std::lock_guard lock(g_ringMutex);
    // Each Secret wipes its memory as the vector destroys it.
    ring().clear();
}

}  // namespace data
