#pragma once

// The key file Zovidu.keys that holds the passwords of the encrypted tables.

#include "data/KeyWrap.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <optional>

namespace data {

// The table passwords are settings, never literals: the key file "Zovidu.keys" in the
// program folder (the parent of "Databases"), one key per encrypted table ("Customers",
// "Products", "IHead", "IRow"), readable by its owner only (mode 0600). No password is ever
// logged or shown.
//
// The file comes in two forms. Plain: section [Tables] with the passwords as text. Sealed
// with a passphrase: section [Wrapped], where a random 256-bit wrapping key seals the plain
// form with AES-256-GCM, and that wrapping key is itself sealed twice, with a key scrypt
// derives from the passphrase and with one derived from the recovery key. Changing the
// passphrase seals the wrapping key anew and leaves the tables' keys as they are.
//
// A process that was given the passphrase (or the recovery key) holds the wrapping key in
// memory; from then on it reads every key file sealed with it, the backups' too.
class KeyFile {
public:
    static QString pathInProgramFolder(const QString& programFolder);
    static QString pathForDataFolder(const QString& dataFolder);

    // Writes four distinct random passwords of seven letters and digits when the file is
    // missing; an existing file is left as it is. False, with the system's reason, on failure.
    static bool createIfMissing(const QString& programFolder, QString* errorText = nullptr);

    // A random password of seven letters and digits from the system's secure generator.
    static QString generatePassword();
};

enum class KeyFileKind { Missing, Plain, Sealed, Unreadable };
KeyFileKind keyFileKind(const QString& path);
KeyFileKind keyFileKindOf(const QByteArray& bytes);

// Table name → password.
using TablePasswords = QMap<QString, QString>;

// The passwords of a key file: as written in a plain one; for a sealed one only when this
// process holds its wrapping key. Nothing when the file is missing, unreadable or locked.
std::optional<TablePasswords> readTablePasswords(const QString& path);

// The password of an encrypted table from the key file beside the data folder; "" when the
// file or the key is missing or the file is still locked (opening the table then fails with
// a clear engine error).
QString tablePassword(const QString& dataFolder, const QString& table);

// Opens a sealed key file with its passphrase or its recovery key (typed in any case, with
// or without blanks and dashes). On success the wrapping key is kept in memory for this
// process. Nothing is written. A plain file needs nothing and opens.
enum class Unlock { Opened, Refused, Unreadable };
Unlock unlockKeyFile(const QString& path, const QString& passphraseOrRecoveryKey);

// True when the file is plain, or sealed and its wrapping key is held.
bool isUnlocked(const QString& path);

// Tells whether `typed` is the passphrase or the recovery key of a sealed key file, as asked
// again before the passphrase is changed or removed. Nothing is held or written.
bool opensKeyFile(const QString& path, const QString& typed);

struct SealResult {
    QString error;        // the system's reason when the file could not be written
    QString recoveryKey;  // a new recovery key, when the file was plain before
    bool ok() const { return error.isEmpty(); }
};

// Seals the key file with a passphrase. A plain file gets a new wrapping key and a new
// recovery key (returned, to be put on the recovery sheet), sealed at `cost`; a sealed one
// (held open) keeps both and its cost, and has only its passphrase replaced. The new file is written beside the old one,
// flushed to the disk and renamed over it, so a crash leaves the old or the new file whole.
SealResult sealKeyFile(const QString& path, const QString& passphrase, const KdfCost& cost = keyWrapCost());

// Writes the plain form back in the same one step; the file must be held open.
QString unsealKeyFile(const QString& path);

// The key file a restore puts in place: the backup's own bytes, unless this installation's
// key file is sealed; then the backup's passwords sealed with this installation's wrapping key
// and passphrase, so the passphrase and the recovery sheet stay valid. Nothing, with a reason,
// when the backup's key file is locked or unreadable.
std::optional<QByteArray> keyFileForRestore(const QString& currentPath, const QString& backupPath, QString* error);

// Forgets every wrapping key held (tests; a process never needs to).
void forgetWrappingKeys();

}  // namespace data
