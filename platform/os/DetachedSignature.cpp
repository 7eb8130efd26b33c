/*
 * Checks a signature kept apart from its data against a public key in PEM form, through OpenSSL.
 * The key is parsed first, so an unreadable key is told apart from a signature that does not
 * match. The OpenSSL objects are freed on every return.
 */
#include "platform/os/DetachedSignature.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace DetachedSignature {

Verdict verify(const QByteArray &data, const QByteArray &signature,
               const QByteArray &publicKeyPem)
{
    // The BIO reads the caller's bytes in place without copying them.
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(
        BIO_new_mem_buf(publicKeyPem.constData(), int(publicKeyPem.size())), &BIO_free);
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(
        bio ? PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr) : nullptr,
        &EVP_PKEY_free);
    if (!key) {
        // OpenSSL queues errors per thread; left there, they could be mistaken for the failure of
        // a later, unrelated call.
        ERR_clear_error();
        return Verdict::BadKey;
    }
    if (signature.isEmpty())
        return Verdict::Invalid;
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
    // Ed25519 and Ed448 hash inside the signature scheme; the others sign a SHA-256 digest.
    const int type = EVP_PKEY_get_base_id(key.get());
    const EVP_MD *digest = type == EVP_PKEY_ED25519 || type == EVP_PKEY_ED448 ? nullptr
                                                                              : EVP_sha256();
    // Compared with 1 because OpenSSL may answer 0 for a mismatch and a negative number for other
    // errors; both become Invalid. The one-shot call is needed because Ed25519 and Ed448 cannot
    // take data in pieces.
    const bool valid =
        context
        && EVP_DigestVerifyInit(context.get(), nullptr, digest, nullptr, key.get()) == 1
        && EVP_DigestVerify(context.get(),
                            reinterpret_cast<const unsigned char *>(signature.constData()),
                            size_t(signature.size()),
                            reinterpret_cast<const unsigned char *>(data.constData()),
                            size_t(data.size()))
               == 1;
    ERR_clear_error();
    return valid ? Verdict::Valid : Verdict::Invalid;
}

} // namespace DetachedSignature
