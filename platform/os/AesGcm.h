#pragma once

#include <QByteArray>

#include <optional>

// AES-256-GCM through OpenSSL, the one authenticated cipher of the program's secrets: a fresh
// random 12-byte nonce for every message and a 16-byte tag that any change to the cipher text,
// the nonce or the associated data makes fail.
namespace AesGcm {

inline constexpr int kKeyBytes = 32;
inline constexpr int kNonceBytes = 12;
inline constexpr int kTagBytes = 16;

struct Sealed
{
    QByteArray nonce;
    QByteArray cipher;
    QByteArray tag;
};

// Nothing when the key is not 32 bytes or the system gives no random bytes.
std::optional<Sealed> encrypt(const QByteArray &key, const QByteArray &plain,
                              const QByteArray &associated = {});
// The plain text; nothing when the key, the nonce, the tag or the associated data do not match.
std::optional<QByteArray> decrypt(const QByteArray &key, const Sealed &sealed,
                                  const QByteArray &associated = {});
// That many bytes from the system's random source (the kernel's): never fewer for a positive
// count.
QByteArray randomBytes(int count);

} // namespace AesGcm
