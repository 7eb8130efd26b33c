// The period sums of sales and the payment-type filters of the payment screens (the nota totals
// are the invoicing module's).
#include "data/DMClient.h"

#include "data/UserFeedback.h"

#include <QRegularExpression>

// A cupom enters the sums only if its client, payment form and vendor exist in its own company and
// its user exists, since all the joins are inner. pSqlCompl follows the date condition, so it must
// be empty or start with " and", and may use the aliases CU, C, U, F and V. Read the sums before
// anything else runs a value query, which would replace them.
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
        // Sums without grouping give one row even when no cupom matches, and its fields are then
        // NULL; true therefore means the query ran, not that there were sales.
        return !sds_Con_2Camadas->isEmpty();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Relatório Cupom Somatorio"), e.message());
        return false;
    }
}

bool TDMClient::Fitro_TipoPagamento_IDs(const QString &iIDs_lista)
{
    const QString title = QStringLiteral("Tipo de Pagamento Filtro (IN)");
    // The list goes into the text: only ids separated by commas may.
    static const QRegularExpression idList(QStringLiteral("^[0-9,\\s]*$"));
    // "1, 4,7" passes; "1;4" or any letter is reported and refused before the dataset is touched,
    // so the previous selection stays.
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

// Fills the same dataset as the filter by ids, so calling it lifts that filter.
bool TDMClient::Fitro_TipoPagamento_Todos()
{
    return openSelection(cdsTipoPagamento,
                         QStringLiteral(" select *  from TIPOPAGAMENTO  order by descricao"), {},
                         QStringLiteral("Tipo de Pagamento Todos"));
}
