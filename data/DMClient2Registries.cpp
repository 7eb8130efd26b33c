// Single registries (product photo; the chart of accounts is the banking module's), the period's
// sales and exit invoices, and invoice items still without a romaneio (the NF-e numbers registry,
// referenced documents and NF-e batches are the invoicing module's).
#include "data/DMClient2.h"

#include "data/DMClient2Selects.h"

// --- product photo ---------------------------------------------------------------------------------

bool TDMClient2::SelecionaFOTO_PRODUTO_ID(int iID)
{
    return openSelection(cdsFOTO,
                         QStringLiteral(" select ID, FOTO  from PRODUTO  where ID = %1").arg(iID),
                         {}, QStringLiteral("PRODUTO ID da FOTO"));
}

bool TDMClient2::VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsItensSemRomaneioNF,
                         QString::fromLatin1(DMClient2Selects::ItensSemRomaneioNF) +
                             QStringLiteral(" and nf.id = :pa0 and nf.id_empresa = :pa1 "),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Verifica se Existe Itens Sem Romaneio NF"));
}
