// Collection of receivables in the second module: instalments handed to collection agencies and
// the agreements made through them, instalments issued as bank titles with the account's title
// and remittance counters, and the anticipation of titles and cheques by a bank.
#include "data/DMClient2.h"

#include "data/ReceivableColumns.h"

using namespace ReceivableColumns;

namespace {

// The collection columns (agency and collection type) before the consultation columns.
QString colunasCobranca(const QString &campoNome, bool comAcordo)
{
    // The agreement number is read through the alias CA, which the joins below do not bring by
    // themselves. A caller that passes comAcordo as true must therefore also pass the
    // COBRANCA_ACORDO join as the extra text of juncoesCobranca, or the statement names an unknown
    // alias. The list ends without a comma because the joins text follows directly with its from.
    return QStringLiteral("select COB.id_empresa_cobranca, EC.nome as Emp_Cobranca,"
                          " COB.saldo_cobrado, COB.data_cobranca, EC.id_tipo_cobranca,"
                          " TPCOB.descricao as Descr_Tipo_Cobranca, ")
           + (comAcordo ? QStringLiteral("(CA.id)as nr_acordo, ") : QString())
           + consultation(campoNome);
}

// The collection joins: only instalments handed to collection (inner) or every instalment with
// its collection data when it has any (outer).
QString juncoesCobranca(bool interna, const QString &extra = QString())
{
    // Both words change together. With the inner form the type join also drops an instalment whose
    // agency row is not found, although the agency join itself stays outer: EC.id_tipo_cobranca is
    // then null and matches no type. With the outer form nothing is dropped by these three joins,
    // and the agency and type columns come back null for an instalment without collection.
    const QString cob = interna ? QStringLiteral("inner") : QStringLiteral("left outer");
    const QString tipo = interna ? QStringLiteral("inner") : QStringLiteral("left outer");
    // The markers are filled in the literal alone, before the other pieces are added, so a percent
    // sign inside extra is left as it is. The extra text has to hold joins, since it lands between
    // the last join and the where. The result ends inside the where conditions, so whatever a
    // caller appends must start with AND, followed at the very end by the ordering.
    return QStringLiteral(
               " from CLIENTE C, VENDEDOR V, MUNICIPIO M, TIPODOCUMENTO TP,"
               " LANCAMENTO_A_RECEBER LAR "
               " %1 join COBRANCA_LANCAMENTO_A_RECEBER COB"
               " on (LAR.id = COB.id_lancamento_a_receber"
               " and LAR.id_empresa = COB.id_empresa) "
               " left outer join EMPRESA_COBRANCA EC"
               " on (COB.id_empresa_cobranca = EC.id and COB.id_empresa = EC.id_empresa) "
               " %2 join TIPO_COBRANCA TPCOB on (EC.id_tipo_cobranca = TPCOB.id) ")
               .arg(cob, tipo)
           + extra + QStringLiteral(" where ") + consultationConditions();
}

// The test is on the link row COB, which is null as a whole when an outer join finds no
// collection. Asking for agreements therefore removes the never collected instalments even under
// the outer joins, while asking for none keeps them.
QString filtroAcordo(bool emAcordo)
{
    return emAcordo ? QStringLiteral(" AND COB.id_cobranca_acordo IS NOT NULL ")
                    : QStringLiteral(" AND COB.id_cobranca_acordo IS NULL ");
}

} // namespace

// --- collection agencies and agreements --------------------------------------------------------

bool TDMClient2::SelecionarCobrancaContasAReceber(const QString &sSqlCompl,
                                                  const QString &sSqlOrdem,
                                                  const QString &sCampoNome, bool bInnerJoin,
                                                  const QVariantList &params)
{
    // Only the inner form leaves out instalments that already have an agreement. The outer form
    // adds no agreement filter, so it lists instalments with an agreement, with collection only
    // and with neither. The values in params belong to markers inside sSqlCompl, as the rest of
    // this statement has none of its own visible here; sSqlCompl must start with AND when it is
    // not empty.
    return openSelection(cdsContas_Cobranca,
                         colunasCobranca(sCampoNome, false) + juncoesCobranca(bInnerJoin)
                             + (bInnerJoin ? filtroAcordo(false) : QString()) + sSqlCompl
                             + sSqlOrdem,
                         params, QStringLiteral("Cobrança do Lançamento A Receber Consulta."),
                         {.disableControls = true, .filterOff = true});
}

// The date column is joined to the text as a name, so it has to be a column of one of the aliases
// in juncoesCobranca, such as LAR.DT_VENCIMENTO, while the two dates travel as parameters. There
// is no list of further values: conditions in sSqlCompl must carry theirs written out. Asking for
// agreements gives the same instalments with either kind of join, because the filter needs a
// collection row.
bool TDMClient2::SelecionarCobrancaContasAReceber_Periodo(
    const QString &sCampoData, const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl,
    const QString &sSqlOrdem, const QString &sCampoNome, bool bInnerJoin, bool bAcordo)
{
    // The agreement filter always applies: with the outer joins and no agreement asked for,
    // instalments never handed to collection are listed too.
    return openSelection(cdsContas_Cobranca,
                         colunasCobranca(sCampoNome, false) + juncoesCobranca(bInnerJoin)
                             + QStringLiteral(" AND ") + sCampoData
                             + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + filtroAcordo(bAcordo)
                             + sSqlCompl + sSqlOrdem,
                         periodParams(Period::WholeDays, dInicio, dFinal),
                         QStringLiteral("Cobrança dos Lançamento A Receber Consulta Periodo."),
                         {.disableControls = true, .filterOff = true});
}

// Lists instalments that reached an agreement, into a dataset of their own, with the agreement
// number beside the columns of the collection listing. As above, sCampoData is a column name
// placed in the text and sSqlCompl continues the where with AND; here the date column may also
// belong to CA.
bool TDMClient2::SelecionarAcordoContasAReceber_Periodo(const QString &sCampoData,
                                                        const QDate &dInicio, const QDate &dFinal,
                                                        const QString &sSqlCompl,
                                                        const QString &sSqlOrdem,
                                                        const QString &sCampoNome)
{
    // The agreement must match by its own id, by agency and by the agency's company, so an
    // agreement number that belongs to another agency brings no row. This join also makes the
    // agency row compulsory, although juncoesCobranca joins it as outer. An instalment with a null
    // agreement already fails the join, so the agreement filter states the same condition again
    // and narrows nothing further.
    return openSelection(
        cdsContas_Acordo,
        colunasCobranca(sCampoNome, true)
            + juncoesCobranca(true, QStringLiteral(" inner join COBRANCA_ACORDO CA"
                                                   " on (CA.id = COB.id_cobranca_acordo"
                                                   " and CA.id_empresa = EC.id_empresa"
                                                   " and CA.id_empresa_cobranca = EC.id) "))
            + filtroAcordo(true) + QStringLiteral(" AND ") + sCampoData
            + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem,
        periodParams(Period::WholeDays, dInicio, dFinal),
        QStringLiteral("Acordo dos Lançamento A Receber Consulta Periodo."),
        {.disableControls = true, .filterOff = true});
}

// The condition 1=1 gives the where something to stand on, so the caller's text can be empty or
// start with AND. Empty text lists the agreements of every company, as no company filter is added
// here, and the row order is open unless the text ends with an ordering.
bool TDMClient2::SelecionarCobrancaAcordo(const QString &sSqlCompl)
{
    return openSelection(cdsCobranca_Acordo,
                         QStringLiteral(" Select *  From COBRANCA_ACORDO  where 1=1 ") + sSqlCompl,
                         {}, QStringLiteral("Cobrança Acordo."));
}

// Follows the same pattern as the agreements: conditions start with AND, and the company has to be
// among them when only one company's agencies are wanted. Agency ids are matched together with
// id_empresa in the joins above.
bool TDMClient2::SelecionarEmpresaCobranca(const QString &sSqlCompl)
{
    return openSelection(cdsEmpresa_Cobranca,
                         QStringLiteral(" Select *  From EMPRESA_COBRANCA  where 1=1 ") + sSqlCompl,
                         {}, QStringLiteral("Empresa Cobrança."));
}

// Loads the link rows between instalments and agencies themselves, without the instalment or
// client data. Here the instalment is identified by id_lancamento_a_receber together with
// id_empresa, the pair on which the collection joins rely, so a condition on one instalment should
// name both.
bool TDMClient2::SelecionarVinculoContaCobranca(const QString &sSqlCompl)
{
    return openSelection(cdsCobranca_Lancamento_a_Receber,
                         QStringLiteral(" Select *  From COBRANCA_LANCAMENTO_A_RECEBER  where 1=1 ")
                             + sSqlCompl,
                         {}, QStringLiteral("Cobrança Contas à Receber."));
}

// Asks the same question as the selection above but only wants to know whether a row exists. It
// runs on the shared execution dataset, so the link rows loaded in
// cdsCobranca_Lancamento_a_Receber are not the ones being replaced.
bool TDMClient2::VerificaVinculoContaCobranca(const QString &sSqlCompl)
{
    return selectExists(sds_Exec_2Camadas,
                        QStringLiteral(" Select *  From COBRANCA_LANCAMENTO_A_RECEBER  where 1=1 ")
                            + sSqlCompl,
                        {}, QStringLiteral("Verifica Cobrança Contas à Receber."));
}

// --- bank titles -------------------------------------------------------------------------------

bool TDMClient2::AtualizaUltimoNossoNumero(int nNossoNumero, int nIDBancoConta)
{
    // A failure is told by its message; callers do not read the answer.
    runStatement(
        QStringLiteral(" update banco_conta set ULTIMO_NOSSO_NUMERO = :pa0 where id = :pa1 "),
        {nNossoNumero, nIDBancoConta}, QStringLiteral("Atualiza Último Nosso Número"));
    return false;
}

// The given number replaces the stored counter outright. The statement neither adds one nor
// compares with the present value, so the caller works out the number to store beforehand.
bool TDMClient2::AtualizaUltimoNumeroRemessa(int nRemessa, int nIDBancoConta)
{
    // Values are bound by position, the number as :pa0 and the account as :pa1. Both are plain
    // integers, so swapping them would still compile and would change the counter of another
    // account. The account is found by its id alone.
    runStatement(QStringLiteral(" update banco_conta set ULTIMA_REMESSA = :pa0 where id = :pa1 "),
                 {nRemessa, nIDBancoConta}, QStringLiteral("Atualiza Último Número Remessa"));
    return false;
}

// Starts from the instalments and adds the anticipation where there is one, so instalments never
// anticipated are listed too, with null bank and anticipation columns. That holds only while
// sCampoData is a column of the instalment: a date of LAR_ANT is null for them, and BETWEEN then
// leaves them out.
bool TDMClient2::SelecionarTitulo_Bancario_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                   const QDate &dFinal, const QString &sSqlCompl,
                                                   const QString &sSqlOrdem,
                                                   const QString &sCampoNome)
{
    // The period is the first condition after the where, so it takes no AND, unlike in the
    // collection queries. Client, seller, municipality and document type are inner joins, and an
    // instalment lacking one of them is not listed. Prazo_Antecipacao is the time from
    // anticipation to due date: due on 30 March and anticipated on 10 March gives 20 days, and
    // without an anticipation it is null. The added columns begin with a comma, so the shared
    // column list before them must end without one.
    return openSelection(
        cdsConsulta_Titulo_Bancario,
        QStringLiteral("select ") + consultation(sCampoNome, Tail::Prazo)
            + QStringLiteral(
                ", LAR_ANT.id_lancamento_a_receber, LAR_ANT.id_banco_conta, "
                "LAR_ANT.data_antecipado,"
                " LAR_ANT.dias, LAR_ANT.taxa_juros, LAR_ANT.valor_juros, LAR_ANT.nosso_numero,"
                " BC.ID_EMPRESA as ID_EMPRESA_1, BC.id_banco, BC.agencia, BC.num_conta,"
                " BC.correntista, BANCO.nome as BancoNome, BANCO.codigo as BancoCodigo,"
                " (LAR.DT_VENCIMENTO-LAR_ANT.DATA_ANTECIPADO)as Prazo_Antecipacao "
                " from LANCAMENTO_A_RECEBER LAR "
                " left join lancamento_a_receber_antecipado LAR_ANT"
                " on (LAR.ID = LAR_ANT.id_lancamento_a_receber) "
                " inner join CLIENTE C on (C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = "
                "LAR.ID_EMPRESA) "
                " inner join VENDEDOR V on (V.ID = LAR.ID_VENDEDOR and V.ID_EMPRESA = "
                "LAR.ID_EMPRESA) "
                " inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO) "
                " inner join TIPODOCUMENTO TP on (TP.ID = LAR.ID_TIPO_DOCUMENTO) "
                " left join BANCO_CONTA BC on (LAR_ANT.id_banco_conta = BC.id) "
                " left join BANCO on (BC.id_banco = BANCO.ID) "
                " Where ")
            + sCampoData + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem,
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Consulta Titulo Bancário Periodo."));
}

// --- anticipation ------------------------------------------------------------------------------

bool TDMClient2::SelecionarControle_Titulos_Bancario_Periodo(const QDate &dInicio,
                                                             const QDate &dFinal,
                                                             const QString &sSqlCompl,
                                                             int iID_Empresa)
{
    // One row per day and account on which titles were anticipated, with the day's gross and
    // net amounts when they were recorded; newest day first.
    return openSelection(
        cdsControle_Titulo_Bancario,
        QStringLiteral(
            " select 'Antecipação Título' as TipoOperacao, B.codigo as CodigoBanco,"
            " B.nome as NomeBanco, LAR_ANT.data_Antecipado as DataOperacao,"
            " Sum(LAR.valor)as TotalValorTitulos, Count(LAR.ID)as QuantidadeTitulos,"
            " BC.ID as ID_Banco_Conta, BC.Agencia, BC.Num_Conta,"
            " ar.valor_bruto as ValorBrunto_Ant, ar.valor_liquido as ValorLiquido_Ant,"
            " ar.id_plano_conta as AntRecebiveis_ID_Plano_Conta "
            " from LANCAMENTO_A_RECEBER LAR "
            " left join LANCAMENTO_A_RECEBER_ANTECIPADO LAR_ANT"
            " on (LAR_ANT.id_lancamento_a_receber = LAR.ID and LAR_ANT.id_empresa = "
            "LAR.ID_EMPRESA) "
            " left join BANCO_CONTA BC"
            " on (BC.ID = LAR_ANT.id_banco_conta and BC.ID_EMPRESA = LAR_ANT.id_empresa) "
            " left join BANCO B on (B.ID = BC.ID_BANCO) "
            " left join antecipacao_recebiveis ar on (ar.id_empresa = LAR_ANT.id_empresa"
            " and ar.id_banco_conta = LAR_ANT.id_banco_conta"
            " and ar.data = LAR_ANT.data_antecipado"
            " and ar.tipo_recebivel = 'ANTECIPAÇÃO TITULO') "
            " where LAR_ANT.data_antecipado Between :pa0 and :pa1 "
            " and LAR_ANT.id_empresa = :pa2 ")
            + sSqlCompl
            + QStringLiteral(" Group by 1, 2, 3, 4, 7, 8, 9, 10, 11, 12  Order By 4 DESC, 1"),
        periodParams(Period::AsGiven, dInicio, dFinal) << iID_Empresa,
        QStringLiteral("Controle Titulos Bancários Periodo."));
}

// Loads the single anticipation with this id, or leaves the dataset without rows when there is
// none.
bool TDMClient2::SelecionarLancamento_Antecipacao_ID(int pID)
{
    // The id goes into the text instead of a parameter; being an int it can only produce digits
    // and perhaps a sign, so it needs no quoting.
    return openSelection(
        cdsLancamento_antecipacao,
        QStringLiteral(" Select *  From LANCAMENTO_ANTECIPACAO  Where ID = %1").arg(pID), {},
        QStringLiteral("Lançamento Antecipação ID."));
}

// Here LAR_ANT stands for LANCAMENTO_ANTECIPACAO, the record holding the totals of a whole
// anticipation, whereas in the title queries the same alias is LANCAMENTO_A_RECEBER_ANTECIPADO,
// one row per instalment. Conditions and orderings written for one do not fit the other, even
// though both compile here as plain text.
bool TDMClient2::SelecionarLancamento_Antecipado_Periodo(const QString &sCampoData,
                                                         const QDate &dInicio, const QDate &dFinal,
                                                         const QString &sSqlCompl,
                                                         const QString &sSqlOrdem)
{
    // The account join is inner, so an anticipation without an existing account is not listed.
    // Conditions on the change date must use LAR_ANT.data_alt, since the name DtAlt_Antecipado
    // exists only in the result.
    return openSelection(cdsConsulta_Lanc_Antecipado,
                         QStringLiteral(" select LAR_ANT.id, LAR_ANT.id_banco_conta,"
                                        " LAR_ANT.data_marcado_antecipado, LAR_ANT.remessa_enviada,"
                                        " LAR_ANT.data_envio, LAR_ANT.taxa_juros,"
                                        " LAR_ANT.valor_emissao_titulo, LAR_ANT.quantidade_titulos,"
                                        " LAR_ANT.total_titulos, LAR_ANT.total_titulos_juros,"
                                        " LAR_ANT.data_alt as DtAlt_Antecipado, CONT.agencia,"
                                        " CONT.num_conta, CONT.correntista "
                                        " from LANCAMENTO_ANTECIPACAO LAR_ANT "
                                        " inner join banco_conta CONT"
                                        " on (CONT.id = LAR_ANT.id_banco_conta) "
                                        " Where ")
                             + sCampoData + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl
                             + sSqlOrdem,
                         periodParams(Period::WholeDays, dInicio, dFinal),
                         QStringLiteral("Lançamento Antecipados Consulta Periodo."));
}

// The ordering is added after the caller's text, so sSqlCompl may hold conditions only; an
// ordering of its own would make the statement invalid.
bool TDMClient2::SelecionaLancamento_A_Receber_Antecipado_CRUD(const QString &sSqlCompl)
{
    return openSelection(
        cdsLancamento_A_Receber_Antecipado,
        QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER_ANTECIPADO  where 1=1 ") + sSqlCompl
            + QStringLiteral(" Order by ID_EMPRESA, ID_LANCAMENTO_A_RECEBER"),
        {}, QStringLiteral("Lançamento a Receber Antecipado - CRUD."));
}

// Reads the plain rows of one table so that they can be edited, without the names of bank or
// account. Both end dates are included, so the same date twice gives a single day.
bool TDMClient2::SelecionaAntecipacoesPeriodo_CRUD(const QDate &dInicio, const QDate &dFinal,
                                                   const QString &sSqlCompl)
{
    // The caller's conditions come between the period and the fixed ordering, so they start with
    // AND and can bring no ordering.
    return openSelection(cdsAntecipacao_Recebiveis,
                         QStringLiteral(" Select *  From Antecipacao_Recebiveis "
                                        " where Data Between :pa0 and :pa1 ")
                             + sSqlCompl + QStringLiteral(" Order by DATA, TIPO_RECEBIVEL"),
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Antecipações de Recebiveis - Data CRUD."));
}

// Reads the same table over the same kind of period as the editing selection, but adds the names a
// printed list needs and uses a separate dataset, so a report does not replace rows open for
// editing.
bool TDMClient2::SelecionaAntecipacoesPeriodo_Relatorio(const QDate &dInicio, const QDate &dFinal,
                                                        const QString &sSqlCompl)
{
    // All three joins are inner: an entry whose chart account, bank account or bank is missing
    // appears in the editing selection but not here. Conditions need the ar prefix, because
    // id_empresa exists in both ar and bc and would be ambiguous alone, so a text written for the
    // editing selection may not work here.
    return openSelection(
        cdsAntecipacao_RecebiveisRel,
        QStringLiteral(" select ar.id_empresa, ar.id_banco_conta, ar.id_plano_conta,"
                       " ar.data, ar.id_usuario, ar.tipo_recebivel,"
                       " ar.valor_bruto, ar.valor_liquido, ar.obs,"
                       " plc.conta as PlanoConta_Conta,"
                       " plc.descricao as PlanoConta_Descricao, bc.agencia,"
                       " bc.num_conta, bc.correntista, b.nome as Banco_Nome "
                       " from antecipacao_recebiveis ar "
                       " inner join plano_conta plc on (plc.id = ar.id_plano_conta) "
                       " inner join banco_conta bc"
                       " on (bc.id = ar.id_banco_conta and bc.id_empresa = ar.id_empresa) "
                       " inner join banco b on (b.id = bc.id_banco) "
                       " where ar.Data Between :pa0 and :pa1 ")
            + sSqlCompl + QStringLiteral(" Order by ar.DATA, ar.TIPO_RECEBIVEL"),
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Antecipações de Recebiveis - Data Relatório."));
}
