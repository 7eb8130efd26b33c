// The payment forms and their groups as the payment screens and registries read them (the nota
// lists and reports are the invoicing module's).
#include "data/DMClient.h"

// --- payment forms ------------------------------------------------------------------------------

void TDMClient::SelectFormaPagamento(const QString &pSqlCompl)
{
    openUnguarded(cdsFormaPagamento,
                     QStringLiteral("Select *  From FORMAPAGAMENTO  Where 1=1  and ID_EMPRESA = %1")
                             .arg(idEmpresa_DM)
                         + pSqlCompl + QStringLiteral(" Order By DESCRICAO "));
}

void TDMClient::SelectFormaPagamentoID(int iID)
{
    // The dataset's fields include the active flag and the group, so the list names them too.
    openUnguarded(cdsFormaPagamento,
                     QStringLiteral("Select ID, ID_EMPRESA, DESCRICAO, TIPONOTA, QTDPARCELAS  ,"
                                    " ACRESCIMO, DESCONTO, FORMACALCULO  , DATA_ALT, GERACREDIARIO,"
                                    " COMISSAO, TIPOAVISTA, TODOS_TIPOPAGAMENTO,"
                                    " LISTAR_VENDAS_EXTERNA, ATIVO, ID_FORMAPAGAMENTO_GRUPO "
                                    "  From FORMAPAGAMENTO  Where ID = %1 and ID_EMPRESA = %2"
                                    " Order By DESCRICAO ")
                         .arg(iID)
                         .arg(idEmpresa_DM));
}

void TDMClient::SelectFormaPagamento_Grupo(const QString &pSqlCompl)
{
    openUnguarded(cdsFormaPagamento_Grupo,
                     QStringLiteral("Select *  From FORMAPAGAMENTO_GRUPO  Where 1=1 ") + pSqlCompl
                         + QStringLiteral(" Order By DESCRICAO "));
}
