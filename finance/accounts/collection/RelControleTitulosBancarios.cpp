#include "finance/accounts/collection/RelControleTitulosBancarios.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"

TfRelControleTitulosBancarios::TfRelControleTitulosBancarios(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelControleTitulosBancarios"));
    const RelOperacoesBanco::Listagem l = RelOperacoesBanco::listaOperacoes(
        RLReport,
        QStringLiteral(
            "Listagem de Operações sobre os Antecipações de Recebiveis (Titulos Bancários)."),
        QStringLiteral("xQuantidadeTitulos"), QStringLiteral("Qtd.Titulos"));
    rlPeriodo = l.periodo;
    rlDesagio = l.desagio;
}
