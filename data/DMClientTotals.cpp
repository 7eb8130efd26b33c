#include "data/DMClient.h"

#include "data/UserFeedback.h"

#include <QCoreApplication>
#include <QRegularExpression>

bool TDMClient::SomatorioPeriodoCupom(const QString &pSqlCompl, const QDate &pDtInicio,
                                      const QDate &pDtFim)
{
    UserFeedback::Busy wait;
    try {
        // The sums stay in the value-query dataset for the caller to read.
        openValueQuery(
            QStringLiteral(
                " select Sum(CU.TOTALBRUTO)As TOTALBRUTO  ,Sum(CU.DESCONTO)As DESCONTO "
                " ,Sum(CU.ACRESCIMO)As ACRESCIMO  ,Sum(CU.TOTALLIQUIDO)As TOTALLIQUIDO "
                " ,Sum(CU.VALORFINAL)As VALORFINAL  ,Sum(CU.VALORRECEBIDO)As VALORRECEBIDO "
                " ,Sum(CU.TROCO)As TROCO  From CupomFiscal CU, Cliente C, Usuario U, "
                " FormaPagamento F, Vendedor V  Where CU.ID_Cliente = C.ID "
                " and CU.ID_EMPRESA = C.ID_EMPRESA  and CU.ID_FORMAPAGAMENTO = F.ID "
                " and CU.ID_EMPRESA = F.ID_EMPRESA and CU.ID_VENDEDOR = V.ID "
                " and CU.ID_EMPRESA = V.ID_EMPRESA  and CU.ID_Usuario = U.PKIDUSUARIO "
                " and CU.DATA Between :pa0 and :pa1 ")
                + pSqlCompl,
            QVariantList{pDtInicio, pDtFim});
        return !sds_Con_2Camadas->isEmpty();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Relatório Cupom Somatorio"), e.message());
        return false;
    }
}

double TDMClient::TotalItensNotaFiscal(int iID_NotaFiscal)
{
    UserFeedback::Busy wait;
    try {
        openValueQuery(QStringLiteral(" select sum(nfi.quantidade) as quantidade "
                                      " from notafiscal_item nfi  where nfi.id_notafiscal = %1")
                           .arg(iID_NotaFiscal));
        const double quantidade =
            sds_Con_2Camadas->fieldByName(QStringLiteral("quantidade"))->asFloat();
        sds_Con_2Camadas->close();
        return quantidade;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Somatorio Nota Fiscal Itens"), e.message());
        return 0;
    }
}

bool TDMClient::TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, double &dQtd,
                                                       double &dTotalProduto)
{
    dQtd = 0;
    dTotalProduto = 0;
    UserFeedback::Busy wait;
    try {
        openValueQuery(QStringLiteral(" select  sum(quantidade) as quantidade "
                                      " ,sum(valor_total) as totalprodutos "
                                      " from notafiscal_item  where id_notafiscal = %1")
                           .arg(iID_NotaFiscal));
        const bool row = !sds_Con_2Camadas->isEmpty();
        if (row) {
            dQtd = sds_Con_2Camadas->fieldByName(QStringLiteral("quantidade"))->asFloat();
            dTotalProduto =
                sds_Con_2Camadas->fieldByName(QStringLiteral("totalprodutos"))->asFloat();
        }
        sds_Con_2Camadas->close();
        return row && dQtd > 0;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Somatorio Nota Fiscal Totais Itens"), e.message());
        return false;
    }
}

double TDMClient::SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate &dData_NF)
{
    double total = 0;
    if (!RelNotaFiscal(dData_NF, dData_NF,
                       QStringLiteral(" and nf.NUM_ORCAMENTO = %1").arg(nID_Orcamento),
                       QStringLiteral("E"), true))
        return total;
    cdsNotaFiscalRel->disableControls();
    try {
        for (cdsNotaFiscalRel->first(); !cdsNotaFiscalRel->eof(); cdsNotaFiscalRel->next()) {
            total += cdsNotaFiscalRel->fieldByName(QStringLiteral("VALOR_TOTAL_NOTA"))->asFloat();
            // The screen stays responsive while a long list is summed.
            QCoreApplication::processEvents();
        }
    } catch (...) {
        cdsNotaFiscalRel->enableControls();
        throw;
    }
    cdsNotaFiscalRel->enableControls();
    return total;
}

bool TDMClient::AlteraPrecoCustoNotaFiscal(int nIDNota)
{
    // A credit of fixed assets leaves its items a symbolic cost.
    return runStatement(QStringLiteral(" update notafiscal_item set preco_custo = :pa0"
                                       " where id_notafiscal = :pa1 "),
                        {0.01, nIDNota},
                        QStringLiteral("Auxiliar Alterar Preço de custo Crédito ICMS"));
}

bool TDMClient::AlteraNCMProduto(const QString &idNCM, int pID, int pIDNotaFiscal)
{
    return runStatement(QStringLiteral(" UPDATE NOTAFISCAL_ITEM Set  NCM = :pa0  Where ID = %1"
                                       " and ID_NOTAFISCAL = %2")
                            .arg(pID)
                            .arg(pIDNotaFiscal),
                        {idNCM}, QStringLiteral("Auxiliar Alterar NCM Item Nota Fiscal"));
}

bool TDMClient::AlteraValorRateio(double ValorRateio, double ValorCustoAtual, int pID, int pIDNF,
                                  int pIDPRoduto)
{
    return runStatement(QStringLiteral(" update notafiscal_item set  VALOR_RATEIO = :pa0,"
                                       "  PRECO_CUSTO = :pa1  where id = :pa2 "
                                       " and id_notafiscal = :pa3  and id_produto = :pa4"),
                        {ValorRateio, ValorCustoAtual, pID, pIDNF, pIDPRoduto},
                        QStringLiteral("Auxiliar Alterar Valor o Rateio"));
}

bool TDMClient::Fitro_TipoPagamento_IDs(const QString &iIDs_lista)
{
    const QString title = QStringLiteral("Tipo de Pagamento Filtro (IN)");
    // The list goes into the text: only ids separated by commas may.
    static const QRegularExpression idList(QStringLiteral("^[0-9,\\s]*$"));
    if (!idList.match(iIDs_lista).hasMatch()) {
        reportSqlError(title, QStringLiteral("Lista de IDs inválida: %1").arg(iIDs_lista));
        return false;
    }
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select *  from TIPOPAGAMENTO  where ID IN(%1)"
                                        " order by descricao")
                             .arg(iIDs_lista),
                         {}, title);
}

bool TDMClient::Fitro_TipoPagamento_Todos()
{
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select *  from TIPOPAGAMENTO  order by descricao"), {},
                         QStringLiteral("Tipo de Pagamento Todos"));
}
