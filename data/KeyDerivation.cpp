/*
 * Derives table encryption keys from a password and a per-file salt using PBKDF2 with HMAC-SHA1
 * and 64000 iterations. The key is returned as a blob literal of the form x'hex'. rawKey caches
 * each derived key by password and salt behind a mutex, so opening more tables with the same
 * password repeats no derivation. rawKeyWithSalt adds the salt's hex inside the same literal.
 * newSalt makes a random 16-byte salt, and readSalt takes the first 16 bytes of a file, or an
 * empty array when the file is shorter or cannot be opened.
 */
#include "data/KeyDerivation.h"

#include <QFile>
#include <QRandomGenerator>

// SHA1_Init and friends are deprecated in OpenSSL 3 in favour of EVP, whose per-call set-up
// costs five times the hashing itself over 64000 iterations.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace data {

namespace {

constexpr int SaltSize = 16;
constexpr int KeySize = 32;
constexpr int Iterations = 64000;  // SQLCipher 3's default; never lowered

// PBKDF2 (RFC 8018) with HMAC-SHA1; the inner and outer HMAC states are computed once and
// copied for each iteration.
void pbkdf2HmacSha1(const QByteArray& password, const QByteArray& salt, int iterations, unsigned char* out, int length)
{
    // A password longer than one SHA-1 block is hashed first; a shorter one is padded with zeros
    // to a full block, as HMAC requires.
    unsigned char key[SHA_CBLOCK] = {};
    if (password.size() > SHA_CBLOCK)
        SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key);
    else
        std::memcpy(key, password.constData(), size_t(password.size()));
    unsigned char innerPad[SHA_CBLOCK];
    unsigned char outerPad[SHA_CBLOCK];
    // These are the HMAC inner and outer pads, made by XOR with the key.
    for (int i = 0; i < SHA_CBLOCK; ++i) {
        innerPad[i] = key[i] ^ 0x36;
        outerPad[i] = key[i] ^ 0x5c;
    }
    SHA_CTX inner;
    SHA_CTX outer;
    // The hash state after each pad is computed once here and copied for each HMAC below, so the
    // 64000 rounds do not hash the pads again each time.
    SHA1_Init(&inner);
    SHA1_Update(&inner, innerPad, SHA_CBLOCK);
    SHA1_Init(&outer);
    SHA1_Update(&outer, outerPad, SHA_CBLOCK);

    // Each block yields 20 bytes and carries a big-endian block counter starting at 1. The 32 key
    // bytes take two blocks, and the second block is cut to 12 bytes.
    for (unsigned block = 1; length > 0; ++block) {
        const unsigned char counter[4] = {static_cast<unsigned char>(block >> 24),
                                          static_cast<unsigned char>(block >> 16),
                                          static_cast<unsigned char>(block >> 8), static_cast<unsigned char>(block)};
        unsigned char u[SHA_DIGEST_LENGTH];
        unsigned char t[SHA_DIGEST_LENGTH];
        SHA_CTX c = inner;
        SHA1_Update(&c, salt.constData(), size_t(salt.size()));
        SHA1_Update(&c, counter, sizeof counter);
        SHA1_Final(u, &c);
        c = outer;
        SHA1_Update(&c, u, sizeof u);
        SHA1_Final(u, &c);
        std::memcpy(t, u, sizeof t);
        // t starts as the first HMAC result, so iterations minus 1 more rounds each hash the
        // previous u and XOR it into t.
        for (int i = 1; i < iterations; ++i) {
            c = inner;
            SHA1_Update(&c, u, sizeof u);
            SHA1_Final(u, &c);
            c = outer;
            SHA1_Update(&c, u, sizeof u);
            SHA1_Final(u, &c);
            for (int j = 0; j < SHA_DIGEST_LENGTH; ++j)
                t[j] ^= u[j];
        }
        const int n = std::min(length, SHA_DIGEST_LENGTH);
        std::memcpy(out, t, size_t(n));
        out += n;
        length -= n;
        // The intermediate values are wiped from the stack once each block has been copied out.
        OPENSSL_cleanse(u, sizeof u);
        OPENSSL_cleanse(t, sizeof t);
    }
    OPENSSL_cleanse(key, sizeof key);
    OPENSSL_cleanse(innerPad, sizeof innerPad);
    OPENSSL_cleanse(outerPad, sizeof outerPad);
}

}  // namespace

QByteArray rawKey(const QString& password, const QByteArray& salt)
{
    static std::mutex mutex;
    // The cache lasts for the whole process and is keyed by the UTF-8 password and the salt;
    // entries are never removed.
    static std::map<std::pair<QByteArray, QByteArray>, QByteArray> derived;

    const QByteArray pass = password.toUtf8();
    std::lock_guard lock(mutex);
    auto it = derived.find({pass, salt});
    if (it != derived.end())
        return it->second;

    unsigned char key[KeySize];
    pbkdf2HmacSha1(pass, salt, Iterations, key, KeySize);
    // The 32 bytes become 64 hex digits inside x'…'. Only this text is cached, and the raw bytes
    // are wiped next.
    const QByteArray text = "x'" + QByteArray(reinterpret_cast<const char*>(key), KeySize).toHex() + "'";
    OPENSSL_cleanse(key, sizeof key);
    derived.emplace(std::make_pair(pass, salt), text);
    return text;
}

QByteArray rawKeyWithSalt(const QString& password, const QByteArray& salt)
{
    QByteArray key = rawKey(password, salt);
    // Drops the closing quote, so the salt's 32 hex digits follow the key's 64 inside one literal.
    key.chop(1);
    return key + salt.toHex() + "'";
}

QByteArray newSalt()
{
    QByteArray salt(SaltSize, Qt::Uninitialized);
    // Fills the 16 bytes as four 32-bit words from the system generator, so SaltSize must stay a
    // multiple of 4.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(salt.data()), SaltSize / 4);
    return salt;
}

QByteArray readSalt(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray salt = f.read(SaltSize);
    // A file shorter than the salt gives an empty array, never a partial salt.
    return salt.size() == SaltSize ? salt : QByteArray();
}

}  // namespace data
