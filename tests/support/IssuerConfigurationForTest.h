#pragma once

#include "core/Configuracao_NFe_NFCe.h"

#include <functional>
#include <memory>

// Sets values of the issuer configuration for a test (as if a company with them had been
// loaded) and puts the earlier values back when it goes.
class IssuerConfigurationForTest
{
public:
    using Registro = TConfiguracao_NFe_NFCe::Registro;

    IssuerConfigurationForTest() : m_antes(config()->atual()) {}
    ~IssuerConfigurationForTest() { config()->substituir(m_antes); }
    IssuerConfigurationForTest(const IssuerConfigurationForTest &) = delete;
    IssuerConfigurationForTest &operator=(const IssuerConfigurationForTest &) = delete;

    void set(const std::function<void(Registro &)> &change)
    {
        auto registro = std::make_shared<Registro>(*config()->atual());
        change(*registro);
        config()->substituir(registro);
    }
    // Every value empty, as before the first load.
    void clear() { reset(); }
    // Empties the configuration for good (between two cases of one test process).
    static void reset() { config()->substituir(std::make_shared<Registro>()); }

private:
    static TConfiguracao_NFe_NFCe *config() { return TConfiguracao_NFe_NFCe::GetInstance(); }
    std::shared_ptr<const Registro> m_antes;
};
