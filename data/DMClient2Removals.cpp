// Deletions the screens ask of the second module: receivables' collection links.
#include "data/DMClient2.h"

#include "data/UserFeedback.h"

namespace {

using L = AuditLabel;

} // namespace

// --- collection links
// ------------------------------------------------------------------------------

bool TDMClient2::ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber,
                                             int iID_Empresa)
{
    // All three keys must match, so only the link to this one collecting company goes; links of
    // the same receivable to other collecting companies stay.
    return runStatement(
        QStringLiteral(" Delete  From COBRANCA_LANCAMENTO_A_RECEBER "
                       "  Where ID_EMPRESA_COBRANCA = :pa0 "
                       " and ID_LANCAMENTO_A_RECEBER = :pa1  and ID_EMPRESA = :pa2 "),
        {iID_Empresa_Cobranca, iID_Lancamento_A_Receber, iID_Empresa},
        QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

// Removes the receivable's links to every collecting company: with links to companies 1 and 2 both
// go, where ExcluirVinculoContaCobranca would take one. The statement names only the link table,
// not the receivable.
bool TDMClient2::ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa)
{
    return runStatement(
        QStringLiteral(" Delete  From COBRANCA_LANCAMENTO_A_RECEBER "
                       "  Where ID_LANCAMENTO_A_RECEBER = :pa0  and ID_EMPRESA = :pa1 "),
        {iID_Lancamento_A_Receber, iID_Empresa},
        QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}
