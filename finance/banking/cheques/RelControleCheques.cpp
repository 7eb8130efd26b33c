#include "finance/banking/cheques/RelControleCheques.h"

#include "finance/accounts/reports/RelOperacoesBanco.h"

TfRelControleCheques::TfRelControleCheques(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelControleCheques"));
    const RelOperacoesBanco::Listagem l = RelOperacoesBanco::listaOperacoes(
        RLReport, QStringLiteral("Listagem de Operações sobre os Cheques de Clientes."),
        QStringLiteral("xQuantidadeCheque"), QStringLiteral("Qtd. Cheques"));
    rlPeriodo = l.periodo;
    rlDesagio = l.desagio;
}
