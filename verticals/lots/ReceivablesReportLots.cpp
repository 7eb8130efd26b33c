// The land lots of the receivables report's lot filter.
#include "finance/accounts/reports/ParamRelLancamentosAReceber.h"

#include "data/ClientSession.h"
#include "verticals/lots/DMLoteamentoClient.h"

namespace {

// Null when the land-lot module does not exist or finds no lot; otherwise the module's own shared
// dataset, which the caller must not delete.
ClientDataSet *lotesDaEmpresa()
{
    if (DMLoteamentoClient
        && DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
            QStringLiteral(" and L.ID_EMPRESA = :pa0 Order By  E.ID,L.ID,L.QUADRA,L.LOTE_NUM"),
            {clientSession().idEmpresa_DM}))
        return DMLoteamentoClient->cdsConsulta_LT_Lote;
    return nullptr;
}

// Registers the function, not its result, so no lot is queried at program start.
const bool addedReceivablesReportLots = receivablesReportLots().add(0, &lotesDaEmpresa);

} // namespace
