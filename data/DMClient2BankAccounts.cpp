// Banks and bank accounts of the second module: the account selector every area reads and the
// bank code getters.
#include "data/DMClient2.h"

// --- bank accounts -------------------------------------------------------------------------------

bool TDMClient2::SelecionarContaBancaria(const QString &sSQL_Where)
{
    // The condition lands after "Where 1=1", so it must begin with " and"; an empty one selects
    // every account. Nothing is bound here, so its values must already be quoted in the text.
    return openSelection(cdsBanco_Conta,
                         QStringLiteral(" Select *  From BANCO_CONTA  Where 1=1 ") + sSQL_Where
                             + QStringLiteral(" Order By ID_BANCO,AGENCIA,NUM_CONTA,CORRENTISTA "),
                         {}, QStringLiteral("Seleciona Banco Conta CRUD"));
}

// --- banks ---------------------------------------------------------------------------------------

int TDMClient2::PegarCodigo_BancoPeloID(int iID)
{
    // A missing row or a null CODIGO ends as 0 through toInt, so callers cannot tell the two
    // apart.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select CODIGO  from BANCO  where ID = :pa0  "), {iID},
                       QStringLiteral("CODIGO"), QStringLiteral("Pega Código do Banco pelo ID "))
        .toInt();
}

// Gives the key that BANCO_CONTA.ID_BANCO refers to, not the bank code.
int TDMClient2::PegarID_BancoPeloCodigo(int iCodigo)
{
    // Without an order in the query, a single answer relies on CODIGO being unique in BANCO.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select ID  from BANCO  where CODIGO = :pa0  "), {iCodigo},
                       QStringLiteral("ID"),
                       QStringLiteral("Pega ID do Banco pelo Codigo Bancário "))
        .toInt();
}
