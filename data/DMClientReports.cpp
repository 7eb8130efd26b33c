// What the list and report screens read of notas: nota rows with the partner and the issuing
// company, the two triangular-operation views, payment totals per payment type, and the payment
// forms.
//
// Periods are whole days, both ends included; callers' conditions begin with " and".
#include "data/DMClient.h"

#include "data/DMServer.h"

#include <QRegularExpression>

namespace {

// The short nota rows: the partner's names, documents and phones, its town, the user and the
// CFOP.
const char *const kNotaFiscalResumida =
    " select NF.*, Forn.nomefantasia, Forn.razaosocial, Forn.cnpj, Forn.cpf, Forn.fone1,"
    " Forn.fone2, U.NOME as NomeUsuario, (CFOP.id)As CFOP, CFOP.DESCRICAO as CFOPCurta,"
    " M.NOME as NomeMunicipio_Fornecedor"
    " from NOTAFISCAL NF"
    " inner join FORNECEDOR Forn on NF.id_fornecedor = Forn.id"
    " left join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO"
    " inner join CFOP on CFOP.ID = NF.ID_CFOP"
    " left join MUNICIPIO M on M.ID = Forn.ID_MUNICIPIO"
    " where 1=1 ";

// The date condition and type of a nota report, after its joins and before the caller's
// condition.
QString condicaoNota(bool bUsarData, const QString &pTipoOperacao)
{
    return (bUsarData ? QStringLiteral(" and NF.data_emissao >= :pa0 and NF.data_emissao <= :pa1 ")
                      : QStringLiteral(" "))
           + QStringLiteral(" and NF.Tipo_Operacao = ") + QuotedStr(pTipoOperacao)
           + QStringLiteral(" ");
}

} // namespace

// --- notas --------------------------------------------------------------------------------------

bool TDMClient::RelNotaFiscal(const QDate &pDtInicio, const QDate &pDtFim,
                              const QString &pSqlCompl, const QString &pTipoOperacao,
                              bool bUsarData)
{
    return openSelection(cdsNotaFiscalRel,
                         QString::fromLatin1(kNotaFiscalRelSelect)
                             + condicaoNota(bUsarData, pTipoOperacao) + pSqlCompl
                             + QStringLiteral(" Order By 1 "),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório N.F.Entrada 2"));
}

bool TDMClient::relNotaFiscalTriangulo(const char *flag, const QDate &pDtInicio,
                                       const QDate &pDtFim, const QString &pSqlCompl,
                                       const QString &pTipoOperacao, bool bUsarData)
{
    // The triangular row joins between the nota's own joins and its conditions.
    QString sql = QString::fromLatin1(kNotaFiscalRelSelect);
    const int where = sql.lastIndexOf(QStringLiteral(" where 1=1 "));
    sql.insert(where, QStringLiteral(" inner join notafiscal_triangulo nft"
                                     " on nf.id = nft.id_notafiscal"
                                     " and nf.id_empresa = nft.id_empresa "));
    sql += QStringLiteral(" and nft.%1 = 'N' ").arg(QLatin1String(flag));
    return openSelection(cdsNotaFiscalRel,
                         sql + condicaoNota(bUsarData, pTipoOperacao) + pSqlCompl
                             + QStringLiteral(" Order By 1 "),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório N.F.Entrada 2"));
}

bool TDMClient::RelNotaFiscalTrianguloCLienteEnviou(const QDate &pDtInicio, const QDate &pDtFim,
                                                    const QString &pSqlCompl,
                                                    const QString &pTipoOperacao, bool bUsarData)
{
    return relNotaFiscalTriangulo("recebeu_nf_cliente", pDtInicio, pDtFim, pSqlCompl,
                                  pTipoOperacao, bUsarData);
}

bool TDMClient::RelNotaFiscalTrianguloEstoque(const QDate &pDtInicio, const QDate &pDtFim,
                                              const QString &pSqlCompl,
                                              const QString &pTipoOperacao, bool bUsarData)
{
    return relNotaFiscalTriangulo("consumiu_estoque", pDtInicio, pDtFim, pSqlCompl,
                                  pTipoOperacao, bUsarData);
}

bool TDMClient::RelNotaFiscal_Resumido(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlCompl, const QString &pTipoOperacao,
                                       bool bUsarData)
{
    return openSelection(cdsNotaFiscalRel_Resumido,
                         QString::fromLatin1(kNotaFiscalResumida)
                             + condicaoNota(bUsarData, pTipoOperacao) + pSqlCompl
                             + QStringLiteral(" Order By 1 "),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Relatório N.F.Entrada 2"));
}

bool TDMClient::SelecionaNotaPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                               const QString &pSqlCompl, bool bUsarData)
{
    return openSelection(sds_Con_2Camadas,
                         QStringLiteral(" select TP.DESCRICAO,SUM(NP.valor)As ValorPagto "
                                        " from NOTAFISCAL NF, notafiscalpagamento  NP,"
                                        " TIPOPAGAMENTO TP  where NF.ID = NP.id_notafiscal "
                                        " And NP.id_tipopagamento = TP.ID ")
                             + (bUsarData
                                    ? QStringLiteral(" and NF.DATA_EMISSAO Between :pa0 and :pa1 ")
                                    : QStringLiteral(" "))
                             + pSqlCompl + QStringLiteral(" Group By TP.DESCRICAO"),
                         bUsarData ? periodParams(Period::DaysOnly, pDtInicio, pDtFim)
                                   : QVariantList(),
                         QStringLiteral("Nota Pagamentos Período"));
}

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
