// The chart of accounts of the second module (registry and lookup), and small lookups of the
// same screens: collection history and the collaborators.
#include "data/DMClient2.h"

// --- chart of accounts -------------------------------------------------------------------------

bool TDMClient2::SelecionaPlano_de_Contas_Crud(const QString &sWhere, const QString &sOrdem)
{
    // The 1=1 lets sWhere be empty or start with "and": an empty text lists the whole chart, " and
    // id = 5" narrows it. sOrdem follows directly, so it brings its own leading space and "order
    // by".
    return openSelection(cdsPlano_Conta,
                         QStringLiteral(" select * from PLANO_CONTA  Where 1=1 ") + sWhere + sOrdem,
                         {}, QStringLiteral("Seleciona Plano de Contas CRUD"));
}

// Takes the same kind of condition as SelecionaPlano_de_Contas_Crud, but leaves the rows of
// cdsPlano_Conta as they are.
int TDMClient2::SelecionaPlano_de_Contas_Contar(const QString &sWhere)
{
    // An aggregate without grouping answers one row even when nothing matches, so the count is
    // then 0.
    return selectValue(
               sds_Exec_2Camadas,
               QStringLiteral(" Select count(id)as qtd From PLANO_CONTA   Where 1=1 ") + sWhere, {},
               QStringLiteral("QTD"), QStringLiteral("Verifica se Contas Existem por quantidade."))
        .toInt();
}

// Unlike the two methods above, a complement that starts with "and" is invalid here; an empty one
// lists the whole chart.
bool TDMClient2::LocalizaPlanoContas(const QString &pSqlCompl)
{
    // The complement carries its own where clause.
    return openSelection(cdsConsPlanoContas,
                         QStringLiteral(" select *  from PLANO_CONTA ") + pSqlCompl, {},
                         QStringLiteral("Localiza Plano de Contas"), {.filterOff = true});
}

// --- small lookups -----------------------------------------------------------------------------

bool TDMClient2::SelecionaHistoricoCobrancaIDLanctoRec(int pID)
{
    // pID is an int, so arg writes plain digits that need no quotes.
    return openSelection(cdsHistorico_Cobranca,
                         QStringLiteral(" select *  from HISTORICO_COBRANCA "
                                        " where ID_LANCTO_A_RECEBER = %1 order by data ")
                             .arg(pID),
                         {}, QStringLiteral("Sql Historico Lancto Rec"));
}

bool TDMClient2::LocalizaColaboradores(const QString &sWhere)
{
    cdsConsPlanoContas->setFiltered(false);
    // There is no separate order parameter, so an "order by" goes at the end of sWhere, after any
    // conditions.
    return openSelection(cdsColaboradores,
                         QStringLiteral(" select * from COLABORADORES where 1=1 ") + sWhere, {},
                         QStringLiteral("Localiza Colaboradores"));
}
