/*
 * Builds the landscape listing of operations on customers' cheques: the base bands give way to a
 * page-wide header and footer, and RelOperacoesBanco fills in the body.
 */
#include "finance/banking/cheques/RelControleCheques.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"

TfRelControleCheques::TfRelControleCheques(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelControleCheques"));
    // A landscape page: the company header and the system footer across its whole width.
    RLReport.orientation = QPageLayout::Landscape;
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, 277);
    adicionarRodape(RLReport, 277, &rlSistema);
    const RelOperacoesBanco::Listagem l = RelOperacoesBanco::listaOperacoes(
        RLReport, QStringLiteral("Listagem de Operações sobre os Cheques de Clientes."),
        QStringLiteral("xQuantidadeCheque"), QStringLiteral("Qtd. Cheques"));
    // Kept so the period and discount texts can be set after construction.
    rlPeriodo = l.periodo;
    rlDesagio = l.desagio;
}
