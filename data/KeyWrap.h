#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace data {

// The cipher and the key derivation behind a key file sealed with a passphrase, from
// OpenSSL's libcrypto: scrypt turns a passphrase (or a recovery key) into a 256-bit key, and
// AES-256-GCM seals secrets with it, so a wrong key is told apart from a right one and a
// changed byte is noticed.

// Scrypt's cost: N (work and memory), r (block size) and p (parallel lanes). The program
// seals with the strong default (128 MiB, about half a second); tests make it cheap with
// ScopedKeyWrapCost. The cost is stored with what it sealed, so opening follows the file.
struct KdfCost {
    quint64 n = quint64(1) << 17;
    quint64 r = 8;
    quint64 p = 1;
};

// The cost new seals use.
KdfCost keyWrapCost();

class ScopedKeyWrapCost {
public:
    explicit ScopedKeyWrapCost(const KdfCost& cost);
    ~ScopedKeyWrapCost();
    ScopedKeyWrapCost(const ScopedKeyWrapCost&) = delete;
    ScopedKeyWrapCost& operator=(const ScopedKeyWrapCost&) = delete;

private:
    KdfCost m_previous;
};

// Bytes kept in OpenSSL's secure heap where it could be set up (locked in memory, left out
// of core dumps) and wiped when released.
class Secret {
public:
    Secret() = default;
    explicit Secret(QByteArrayView bytes);
    ~Secret();
    Secret(const Secret& other);
    Secret& operator=(const Secret& other);
    Secret(Secret&& other) noexcept;
    Secret& operator=(Secret&& other) noexcept;

    static Secret random(qsizetype size);
    static Secret zeroed(qsizetype size);

    const unsigned char* data() const { return m_data; }
    unsigned char* data() { return m_data; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    QByteArrayView view() const { return QByteArrayView(m_data, m_size); }
    bool operator==(const Secret& other) const;

private:
    void allocate(qsizetype size);
    void release();
    unsigned char* m_data = nullptr;
    qsizetype m_size = 0;
};

// Sets up the secure heap once (a few pages locked in memory); harmless when it cannot.
void prepareSecureMemory();

// The 256-bit key scrypt derives from a secret and a salt at the given cost; empty when the
// cost is out of libcrypto's bounds.
Secret deriveKey(QByteArrayView secret, const QByteArray& salt, const KdfCost& cost);

// Seals bytes with a 256-bit key: a random 12-byte nonce, the cipher text and the 16-byte
// tag. `context` names what is sealed and must be given again to open it.
QByteArray seal(const Secret& key, QByteArrayView plain, QByteArrayView context);

// The bytes `seal` sealed, or nothing when the key or the context is not the one used or a
// byte was changed.
std::optional<Secret> unseal(const Secret& key, const QByteArray& sealed, QByteArrayView context);

// A random salt from the system's generator.
QByteArray randomSalt();

// A recovery key: 160 random bits as 32 letters and digits of base32 in groups of four
// ("ABCD-EFGH-…"), easy to read off paper and type back.
QString newRecoveryKey();

// The recovery key's letters as typed, without blanks and dashes, in capitals; empty when
// the text is not 32 such letters.
QByteArray normalizedRecoveryKey(const QString& typed);

}  // namespace data
