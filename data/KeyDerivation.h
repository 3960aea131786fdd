#pragma once

// Table keys derived from their passwords once per process, as SQLCipher 3 derives them.

#include <QByteArray>
#include <QString>

namespace data {

// SQLCipher 3 derives a file's key from its passphrase with PBKDF2-HMAC-SHA1, 64000
// iterations, the file's 16-byte salt (its first 16 bytes) and 32 bytes of output, about
// 30 ms a time. rawKey() derives the same key once per process for each password and salt
// and keeps it, so later opens key the file with "x'<hex>'" at no cost. The result is a
// secret: never log, show or store it.
QByteArray rawKey(const QString& password, const QByteArray& salt);

// The same key with the salt appended ("x'<64 hex><32 hex>'"): keys a new file with that
// salt, so the file opens with the passphrase like one SQLCipher keyed itself.
QByteArray rawKeyWithSalt(const QString& password, const QByteArray& salt);

// Sixteen bytes from the system's secure generator.
QByteArray newSalt();

// The first 16 bytes of the file (the salt of an encrypted table); empty when unreadable.
QByteArray readSalt(const QString& path);

}  // namespace data
