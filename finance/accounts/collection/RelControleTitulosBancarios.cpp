/*
 * Builds the landscape listing of a period's anticipations. The base's bands are hidden in favour
 * of full-width ones, RelOperacoesBanco lays out the listing with the title count as its quantity
 * column, and the two labels it returns are kept so the period and discount can be filled in
 * later.
 */
#include "finance/accounts/collection/RelControleTitulosBancarios.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"

TfRelControleTitulosBancarios::TfRelControleTitulosBancarios(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelControleTitulosBancarios"));
    // A landscape page: the company header and the system footer across its whole width.
    RLReport.orientation = QPageLayout::Landscape;
    RLBandHeaderBase->visible = false;
    RLBandFooter->visible = false;
    adicionarCabecalho(RLReport, 277);
    adicionarRodape(RLReport, 277, &rlSistema);
    const RelOperacoesBanco::Listagem l = RelOperacoesBanco::listaOperacoes(
        RLReport,
        QStringLiteral(
            "Listagem de Operações sobre os Antecipações de Recebiveis (Titulos Bancários)."),
        QStringLiteral("xQuantidadeTitulos"), QStringLiteral("Qtd.Titulos"));
    rlPeriodo = l.periodo;
    rlDesagio = l.desagio;
}
