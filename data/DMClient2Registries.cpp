// Single registries (the chart of accounts) and the period's sales and exit invoices (the NF-e
// numbers registry, referenced documents and NF-e batches are the invoicing module's; invoice
// items still without a romaneio the warehouse module's; the product photo the products
// module's).
#include "data/DMClient2.h"

#include "data/DMClient.h"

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
