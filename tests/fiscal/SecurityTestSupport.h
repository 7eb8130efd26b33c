#pragma once

// Helpers of the tests of the fiscal security layer: a facade with the test company's
// certificate, fixture paths and the check of an expected fiscal error.

#include "support/Printers.h"
#include "support/TestPki.h"

#include "dfe/services/TucaDFeException.h"
#include "dfe/services/security/DFeSSL.h"

#include <gtest/gtest.h>

#include <memory>

namespace SecurityTest {

inline QString fixture(const QString &name)
{
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/") + name;
}

inline QString schemaNFe()
{
    return fixture(QStringLiteral("schemas/nfe_v4.00.xsd"));
}

// The OpenSSL providers over the PKCS#12 file, with its password.
inline std::unique_ptr<TDFeSSL> facade(const QString &pfx = TestPki::files().companyPfx,
                                       const QByteArray &senha = TestPki::kSenha)
{
    auto ssl = std::make_unique<TDFeSSL>();
    ssl->SetSSLCryptLib(cryOpenSSL);
    ssl->SetSSLHttpLib(httpOpenSSL);
    ssl->SetSSLXmlSignLib(xsLibXml2);
    ssl->SetArquivoPFX(pfx);
    ssl->SetSenha(senha);
    return ssl;
}

// The message of the ETucaDFeException the call raises ("<nothing raised>" otherwise).
template <typename F>
QString dfeError(F &&call)
{
    try {
        call();
    } catch (const ETucaDFeException &e) {
        return e.message();
    }
    return QStringLiteral("<nothing raised>");
}

} // namespace SecurityTest
