/*
 * Signs one payload with Ed25519 and then with RSA, and checks the verdict on the true triple of
 * data, signature and key and on variants that each spoil one part. Every variant starts from the
 * same good signature, so a wrong verdict points at the part that was changed.
 */
#include "support/SigningKey.h"

#include "platform/os/DetachedSignature.h"

#include <gtest/gtest.h>

using DetachedSignature::Verdict;

TEST(DetachedSignature, OnlyTheKeysOwnSignatureOfExactlyTheseBytesIsValid)
{
    static const char kInicio[] = "PK\x03\x04 pacote da versão 2.1";
    // The array's size counts the closing zero byte, which is left out of the payload.
    const QByteArray pacote = QByteArray(kInicio, sizeof kInicio - 1).repeated(1000);
    for (const SigningKey::Type type : {SigningKey::Type::Ed25519, SigningKey::Type::Rsa}) {
        SCOPED_TRACE(type == SigningKey::Type::Ed25519 ? "Ed25519" : "RSA");
        const SigningKey fabricante(type);
        // Of the same type as the first key, so its signature differs by key and not by algorithm.
        const SigningKey outra(type);
        const QByteArray assinatura = fabricante.sign(pacote);
        QByteArray alterado = pacote;
        // Flips the lowest bit of the middle byte; the length stays the same.
        alterado[alterado.size() / 2] = char(alterado.at(alterado.size() / 2) ^ 1);
        QByteArray assinaturaAlterada = assinatura;
        assinaturaAlterada[3] = char(assinaturaAlterada.at(3) ^ 0x40);

        // A key that can't be read gives BadKey even beside a good signature, while a missing or
        // shortened signature is Invalid under a good key.
        const struct
        {
            const char *name;
            QByteArray data;
            QByteArray signature;
            QByteArray key;
            Verdict verdict;
        } cases[] = {
            {"the maker's signature", pacote, assinatura, fabricante.publicPem(), Verdict::Valid},
            {"one bit of the archive changed", alterado, assinatura, fabricante.publicPem(),
             Verdict::Invalid},
            {"one bit of the signature changed", pacote, assinaturaAlterada,
             fabricante.publicPem(), Verdict::Invalid},
            {"another key's signature", pacote, outra.sign(pacote), fabricante.publicPem(),
             Verdict::Invalid},
            {"no signature", pacote, QByteArray(), fabricante.publicPem(), Verdict::Invalid},
            {"the signature cut short", pacote, assinatura.left(assinatura.size() - 1),
             fabricante.publicPem(), Verdict::Invalid},
            {"no key", pacote, assinatura, QByteArray(), Verdict::BadKey},
            {"a damaged key", pacote, assinatura, fabricante.publicPem().left(40),
             Verdict::BadKey},
        };
        for (const auto &c : cases)
            EXPECT_EQ(DetachedSignature::verify(c.data, c.signature, c.key), c.verdict) << c.name;
    }
}
