// Single registries (the chart of accounts), the period's sales and exit
// invoices, and invoice items still without a romaneio (the NF-e numbers registry, referenced
// documents and NF-e batches are the invoicing module's).
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "data/DMClient2Selects.h"

// --- chart of accounts ---------------------------------------------------------------------------

bool TDMClient2::VerificaContaExiste(const QString &sConta, int iIDComparar)
{
    // Each company keeps its own chart: another company's account with the code is no clash.
    const QVariant id =
        selectValue(sds_Exec_2Camadas,
                    QStringLiteral(" Select first 1 ID,Conta From PLANO_CONTA "
                                   "  Where CONTA = :pa0 and ID_EMPRESA = :pa1 "
                                   " and ID <> :pa2 "),
                    {sConta, DMClient->idEmpresa_DM, iIDComparar}, QStringLiteral("ID"),
                    QStringLiteral("Verifica se Conta Existe."));
    return !id.isNull();
}

bool TDMClient2::VerificaExisteItemSemRomaneioNF(int iIDNotaFiscal, int iIDEmpresa)
{
    return openSelection(cdsItensSemRomaneioNF,
                         QString::fromLatin1(DMClient2Selects::ItensSemRomaneioNF) +
                             QStringLiteral(" and nf.id = :pa0 and nf.id_empresa = :pa1 "),
                         {iIDNotaFiscal, iIDEmpresa},
                         QStringLiteral("Verifica se Existe Itens Sem Romaneio NF"));
}
