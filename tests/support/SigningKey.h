#pragma once

#include <QByteArray>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <stdexcept>

// A key pair made at test time (Ed25519, or RSA of 2048 bits), standing for the maker's: its
// public half in PEM as a program would carry it, and detached signatures made with its
// private half (of the bytes themselves for Ed25519, of their SHA-256 digest for RSA).
class SigningKey
{
public:
    enum class Type { Ed25519, Rsa };
    explicit SigningKey(Type type = Type::Ed25519) : m_type(type)
    {
        EVP_PKEY *key = type == Type::Ed25519
                            ? EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519")
                            : EVP_PKEY_Q_keygen(nullptr, nullptr, "RSA", size_t(2048));
        if (!key)
            throw std::runtime_error("no Ed25519 key");
        m_key.reset(key);
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), &BIO_free);
        PEM_write_bio_PUBKEY(bio.get(), key);
        char *data = nullptr;
        const long size = BIO_get_mem_data(bio.get(), &data);
        m_publicPem = QByteArray(data, int(size));
    }

    const QByteArray &publicPem() const { return m_publicPem; }

    QByteArray sign(const QByteArray &data) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(),
                                                                    &EVP_MD_CTX_free);
        size_t size = 0;
        const auto *bytes = reinterpret_cast<const unsigned char *>(data.constData());
        const EVP_MD *digest = m_type == Type::Ed25519 ? nullptr : EVP_sha256();
        if (EVP_DigestSignInit(ctx.get(), nullptr, digest, nullptr, m_key.get()) != 1
            || EVP_DigestSign(ctx.get(), nullptr, &size, bytes, size_t(data.size())) != 1)
            throw std::runtime_error("cannot sign");
        QByteArray signature(qsizetype(size), '\0');
        if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(signature.data()), &size,
                           bytes, size_t(data.size()))
            != 1)
            throw std::runtime_error("cannot sign");
        signature.resize(qsizetype(size));
        return signature;
    }

private:
    Type m_type;
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> m_key{nullptr, &EVP_PKEY_free};
    QByteArray m_publicPem;
};
