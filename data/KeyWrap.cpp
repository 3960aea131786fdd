/*
 * Provides the cryptographic pieces behind the sealed key file through OpenSSL. Secret keeps key
 * bytes in OpenSSL's secure heap and wipes them when released. deriveKey stretches a passphrase or
 * recovery key with scrypt. seal and unseal protect bytes with AES-256-GCM and bind a context
 * string as associated data, laid out as a 12-byte nonce, then the ciphertext, then a 16-byte tag.
 * The scrypt cost is process-global: keyWrapCost returns it and ScopedKeyWrapCost swaps it for the
 * length of a scope.
 */
#include "data/KeyWrap.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <utility>

namespace data {

namespace {

constexpr int KeySize = 32;
// The nonce and tag sizes fix the layout of every sealed blob: NonceSize + plain length + TagSize
// bytes.
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
constexpr int SaltSize = 16;
constexpr int RecoveryBytes = 20;  // 160 bits: 32 letters of base32
// Thirty-two symbols, so each one stands for exactly 5 bits.
const char Base32[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ234567";

// Starts as a default-constructed KdfCost until a ScopedKeyWrapCost replaces it.
KdfCost g_cost;

void fillRandom(unsigned char* out, qsizetype size)
{
    // RAND_bytes returns 1 only on success.
    if (RAND_bytes(out, int(size)) != 1)
        std::abort();  // no secure randomness: sealing with a guessable key would be worse
}

}  // namespace

KdfCost keyWrapCost() { return g_cost; }

// Scopes nest: each restores the cost it found, so they unwind in reverse order.
ScopedKeyWrapCost::ScopedKeyWrapCost(const KdfCost& cost) : m_previous(g_cost) { g_cost = cost; }
ScopedKeyWrapCost::~ScopedKeyWrapCost() { g_cost = m_previous; }

void prepareSecureMemory()
{
    static std::once_flag once;
    // call_once makes concurrent first callers set up a single 64 KiB secure heap, with a 32-byte
    // minimum allocation.
    std::call_once(once, [] { CRYPTO_secure_malloc_init(64 * 1024, 32); });
}

void Secret::allocate(qsizetype size)
{
    prepareSecureMemory();
    m_size = size;
    // A size of zero leaves m_data null; view, copy and release all handle that case.
    if (size <= 0)
        return;
    m_data = static_cast<unsigned char*>(OPENSSL_secure_zalloc(size_t(size)));
    // A full secure heap: ordinary memory, still wiped when released.
    if (!m_data)
        m_data = static_cast<unsigned char*>(OPENSSL_zalloc(size_t(size)));
    // Both heaps failing is reported the way new reports it.
    if (!m_data)
        throw std::bad_alloc();
}

void Secret::release()
{
    // Frees secure and ordinary memory alike, wiping it first.
    if (m_data)
        OPENSSL_secure_clear_free(m_data, size_t(m_size));
    // Resetting makes a second release, or the destructor of a moved-from Secret, do nothing.
    m_data = nullptr;
    m_size = 0;
}

Secret::Secret(QByteArrayView bytes)
{
    allocate(bytes.size());
    if (m_size)
        std::memcpy(m_data, bytes.data(), size_t(m_size));
}

Secret::~Secret() { release(); }

Secret::Secret(const Secret& other) : Secret(other.view()) { }

Secret& Secret::operator=(const Secret& other)
{
    if (this != &other) {
        // The copy allocates first, so if it throws, *this keeps its old bytes.
        Secret copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Secret::Secret(Secret&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)), m_size(std::exchange(other.m_size, 0))
{ }

Secret& Secret::operator=(Secret&& other) noexcept
{
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

bool Secret::operator==(const Secret& other) const
{
    // CRYPTO_memcmp takes the same time wherever the bytes differ.
    return m_size == other.m_size && (m_size == 0 || CRYPTO_memcmp(m_data, other.m_data, size_t(m_size)) == 0);
}

Secret Secret::random(qsizetype size)
{
    Secret s;
    s.allocate(size);
    fillRandom(s.m_data, size);
    return s;
}

Secret Secret::zeroed(qsizetype size)
{
    Secret s;
    s.allocate(size);
    return s;
}

Secret deriveKey(QByteArrayView secret, const QByteArray& salt, const KdfCost& cost)
{
    Secret key = Secret::zeroed(KeySize);
    // Memory scrypt needs is 128 * N * r * p bytes; allow that and a little more.
    const quint64 memory = 128 * cost.n * cost.r * (cost.p + 1) + (1 << 20);
    if (EVP_PBE_scrypt(secret.data(), size_t(secret.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                       size_t(salt.size()), cost.n, cost.r, cost.p, memory, key.data(), KeySize)
        != 1)
        return Secret();
    return key;
}

QByteArray seal(const Secret& key, QByteArrayView plain, QByteArrayView context)
{
    if (key.size() != KeySize)
        return {};
    QByteArray out(NonceSize + plain.size() + TagSize, Qt::Uninitialized);
    auto* bytes = reinterpret_cast<unsigned char*>(out.data());
    // Each call draws a fresh nonce, so sealing the same bytes twice gives different output.
    fillRandom(bytes, NonceSize);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    int done = 0;
    // The first update has no output buffer, so it feeds `context` as associated data: unsealing
    // needs the same context.
    bool ok = ctx && EVP_EncryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), bytes) == 1
        && EVP_EncryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(context.data()),
                             int(context.size()))
            == 1
        && EVP_EncryptUpdate(ctx, bytes + NonceSize, &n, reinterpret_cast<const unsigned char*>(plain.data()),
                             int(plain.size()))
            == 1;
    // GCM output is as long as its input, so `done` is the plain size and Final adds nothing. The
    // tag goes right after the ciphertext.
    done = n;
    ok = ok && EVP_EncryptFinal_ex(ctx, bytes + NonceSize + done, &n) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, TagSize, bytes + NonceSize + plain.size()) == 1;
    EVP_CIPHER_CTX_free(ctx);
    // Callers detect failure by an empty result.
    return ok ? out : QByteArray();
}

std::optional<Secret> unseal(const Secret& key, const QByteArray& sealed, QByteArrayView context)
{
    // Anything shorter than 28 bytes cannot hold a nonce and a tag.
    if (key.size() != KeySize || sealed.size() < NonceSize + TagSize)
        return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sealed.constData());
    const qsizetype length = sealed.size() - NonceSize - TagSize;
    Secret plain = Secret::zeroed(length);
    QByteArray tag = sealed.right(TagSize);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    int n = 0;
    bool ok = ctx && EVP_DecryptInit_ex(ctx, EVP_aes_256_gcm(), nullptr, key.data(), bytes) == 1
        && EVP_DecryptUpdate(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(context.data()),
                             int(context.size()))
            == 1
        && EVP_DecryptUpdate(ctx, plain.data(), &n, bytes + NonceSize, int(length)) == 1
        && EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1;
    unsigned char end[16];
    // Final fails on a wrong key, a wrong context or altered bytes. The decrypted bytes already in
    // `plain` are then discarded and wiped.
    ok = ok && EVP_DecryptFinal_ex(ctx, end, &n) == 1;
    EVP_CIPHER_CTX_free(ctx);
    if (!ok)
        return std::nullopt;
    return plain;
}

QByteArray randomSalt()
{
    QByteArray salt(SaltSize, Qt::Uninitialized);
    fillRandom(reinterpret_cast<unsigned char*>(salt.data()), SaltSize);
    return salt;
}

QString newRecoveryKey()
{
    const Secret bits = Secret::random(RecoveryBytes);
    QString key;
    quint64 buffer = 0;
    int held = 0;
    int letters = 0;
    // 20 bytes are 160 bits, exactly 32 groups of 5, so no bits are left over. Masking with 31
    // drops the older bits that stay in the buffer.
    for (qsizetype i = 0; i < bits.size(); ++i) {
        buffer = (buffer << 8) | bits.data()[i];
        held += 8;
        while (held >= 5) {
            held -= 5;
            // Puts a dash before every fourth letter after the first, which gives 8 groups of 4
            // letters and 39 characters.
            if (letters > 0 && letters % 4 == 0)
                key += QLatin1Char('-');
            key += QLatin1Char(Base32[(buffer >> held) & 31]);
            ++letters;
        }
    }
    buffer = 0;
    return key;
}

QByteArray normalizedRecoveryKey(const QString& typed)
{
    QByteArray letters;
    for (const QChar c : typed) {
        // Blanks and dashes anywhere are ignored, so a key typed with or without grouping matches.
        if (c.isSpace() || c == QLatin1Char('-'))
            continue;
        // toLatin1 gives 0 for characters outside Latin-1. strchr would find the string's
        // terminator for 0, so 0 is refused explicitly.
        const char upper = c.toUpper().toLatin1();
        if (!std::strchr(Base32, upper) || upper == 0)
            return {};
        letters += upper;
    }
    // Only exactly 32 letters are accepted; anything else returns empty.
    return letters.size() == RecoveryBytes * 8 / 5 ? letters : QByteArray();
}

}  // namespace data
