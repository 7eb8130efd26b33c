// The chart of accounts of the banking module: the check of an account code in the selected
// company's chart.
#include "finance/banking/BankingData.h"

#include "data/AuxiliaryQueries.h"
#include "data/ClientSession.h"

bool BankingData::VerificaContaExiste(const QString &sConta, int iIDComparar)
{
    // Each company keeps its own chart: another company's account with the code is no clash.
    const QVariant id =
        selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                    QStringLiteral(" Select first 1 ID,Conta From PLANO_CONTA "
                                   "  Where CONTA = :pa0 and ID_EMPRESA = :pa1 "
                                   " and ID <> :pa2 "),
                    {sConta, clientSession().idEmpresa_DM, iIDComparar}, QStringLiteral("ID"),
                    QStringLiteral("Verifica se Conta Existe."));
    return !id.isNull();
}
