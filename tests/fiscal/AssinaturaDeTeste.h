#pragma once

// A component that signs as the test company does (its certificate file and password), in the
// homologation environment of São Paulo.

#include "dfe/services/nfe/TucaNFe.h"
#include "support/TestPki.h"

namespace nfe_teste {

inline void assinarComAEmpresaDeTeste(TTucaNFe &nfe)
{
    TConfiguracoesNFe &conf = nfe.Configuracoes();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Certificados().SetArquivoPFX(TestPki::files().companyPfx);
    conf.Certificados().SetSenha(TestPki::kSenha);
    conf.Certificados().SetVerificarValidade(false);
    conf.WebServices().SetUF(QStringLiteral("SP"));
    conf.WebServices().SetAmbiente(taHomologacao);
}

} // namespace nfe_teste
