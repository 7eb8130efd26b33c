#pragma once

#include <QByteArray>

// Checks a detached signature of a file's bytes against a public key (PEM, through OpenSSL):
// an Ed25519 key signs the bytes themselves, an RSA or EC key their SHA-256 digest.
namespace DetachedSignature {

enum class Verdict {
    Valid,      // made by the key's private half over exactly these bytes
    Invalid,    // another key's signature, other bytes, or no signature at all
    BadKey,     // the public key cannot be read
};

Verdict verify(const QByteArray &data, const QByteArray &signature,
               const QByteArray &publicKeyPem);

} // namespace DetachedSignature
