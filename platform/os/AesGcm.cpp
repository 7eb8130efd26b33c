/*
 * Seals and opens byte arrays with OpenSSL's EVP interface. Both directions take the same path:
 * check the sizes, set key and nonce, feed the associated data, then the text, and finish with the
 * tag. Encrypting draws the nonce itself and returns it with the tag, since opening needs both;
 * the associated data is not stored, so the caller must supply the same bytes again. A failed step
 * gives an empty optional, not an exception.
 */
#include "platform/os/AesGcm.h"

#include <openssl/evp.h>

#include <QRandomGenerator>

#include <memory>
#include <vector>

namespace {

// Lets the context be freed on every early return below.
struct GcmContextDeleter
{
    void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using GcmContext = std::unique_ptr<EVP_CIPHER_CTX, GcmContextDeleter>;

const unsigned char *bytesOf(const QByteArray &b)
{
    return reinterpret_cast<const unsigned char *>(b.constData());
}

} // namespace

namespace AesGcm {

QByteArray randomBytes(int count)
{
    if (count <= 0)
        return {};
    // The kernel's generator, which OpenSSL's own is seeded from: OpenSSL's takes some
    // milliseconds to set itself up at its first use, which a command that draws one token
    // (a new database's first-start mark) would wait for.
    std::vector<quint32> words((size_t(count) + sizeof(quint32) - 1) / sizeof(quint32));
    // Filled in whole 32-bit words, rounded up: 13 bytes take 4 words (16 bytes), of which the
    // first 13 are copied out.
    QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
    return QByteArray(reinterpret_cast<const char *>(words.data()), count);
}

std::optional<Sealed> encrypt(const QByteArray &key, const QByteArray &plain,
                              const QByteArray &associated)
{
    // OpenSSL reads 32 bytes from the key pointer without knowing the array's length, so a shorter
    // key would be read past its end.
    if (key.size() != kKeyBytes)
        return std::nullopt;
    Sealed s;
    s.nonce = randomBytes(kNonceBytes);
    // One spare cipher block; GCM does not pad, so the truncate below brings the size back to that
    // of the plain text.
    s.cipher = QByteArray(plain.size() + 16, '\0');
    s.tag = QByteArray(kTagBytes, '\0');
    GcmContext ctx(EVP_CIPHER_CTX_new());
    auto *out = reinterpret_cast<unsigned char *>(s.cipher.data());
    // A null output pointer marks the input as associated data, which must go in before any text.
    // The nonce length is not set because 12 bytes is OpenSSL's default for GCM.
    int len = 0;
    if (!ctx
        || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key),
                              bytesOf(s.nonce)) != 1
        || (!associated.isEmpty()
            && EVP_EncryptUpdate(ctx.get(), nullptr, &len, bytesOf(associated),
                                 int(associated.size())) != 1)
        || EVP_EncryptUpdate(ctx.get(), out, &len, bytesOf(plain), int(plain.size())) != 1)
        return std::nullopt;
    int total = len;
    if (EVP_EncryptFinal_ex(ctx.get(), out + total, &len) != 1)
        return std::nullopt;
    total += len;
    s.cipher.truncate(total);
    // The tag exists only after the final step, so it cannot be fetched earlier.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, s.tag.data()) != 1)
        return std::nullopt;
    return s;
}

std::optional<QByteArray> decrypt(const QByteArray &key, const Sealed &sealed,
                                  const QByteArray &associated)
{
    if (key.size() != kKeyBytes || sealed.nonce.size() != kNonceBytes
        || sealed.tag.size() != kTagBytes)
        return std::nullopt;
    QByteArray plain(sealed.cipher.size() + 16, '\0');
    // The control call takes a non-const pointer; the copy keeps the caller's sealed value
    // untouched.
    QByteArray tag = sealed.tag;
    GcmContext ctx(EVP_CIPHER_CTX_new());
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    int len = 0;
    if (!ctx
        || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, bytesOf(key),
                              bytesOf(sealed.nonce)) != 1
        || (!associated.isEmpty()
            && EVP_DecryptUpdate(ctx.get(), nullptr, &len, bytesOf(associated),
                                 int(associated.size())) != 1)
        || EVP_DecryptUpdate(ctx.get(), out, &len, bytesOf(sealed.cipher),
                             int(sealed.cipher.size())) != 1)
        return std::nullopt;
    int total = len;
    // The tag must be set before the final step, which compares it. Until that succeeds the
    // decrypted bytes are unproven, so a mismatch returns nothing of them.
    if (EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1
        || EVP_DecryptFinal_ex(ctx.get(), out + total, &len) != 1)
        return std::nullopt;
    total += len;
    plain.truncate(total);
    return plain;
}

} // namespace AesGcm
