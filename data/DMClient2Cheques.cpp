// Customers' cheques (with their deposit, anticipation, pass-on, return and the payments of a
// returned cheque) and the company's own cheques, their books and the banks.
#include "data/DMClient2.h"

#include "data/DMClient2Selects.h"
#include "data/DMServer2.h"

namespace {

// One branch of the control summary: the cheques deposited (or anticipated) per day and bank
// account, with that day's anticipation record of the account; cheques that never went that way
// are left out. `condicoes` begin with " and".
QString controleCheques(bool antecipado, const QString &condicoes, const QString &ordem = QString())
{
    // Holds the table and its alias together, because the join below has one placeholder for both;
    // r repeats the alias for the columns. controleSo passes the two separately.
    const QString registro = antecipado ? QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO CHA")
                                        : QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO CHD");
    const QString r = antecipado ? QStringLiteral("CHA") : QStringLiteral("CHD");
    // The date column has a different name in each table. It is shown as DataOperacao and also
    // ties the anticipation record to the same day.
    const QString data =
        antecipado ? QStringLiteral("CHA.DATA_ANTECIPADO") : QStringLiteral("CHD.DATA_DEPOSITO");
    // The numbers in Group By are positions in the select list; 5 and 6 are missing because they
    // are the sum and the count, so a column added in the middle shifts them. The join to
    // antecipacao_recebiveis expects one record per account, day and type: with two, each cheque
    // would be joined twice. The conditions are appended after arg has run, so a percent sign in
    // them, as in a LIKE, is left alone.
    return QStringLiteral(
               " select ('%1') as TipoOperacao, B.codigo as CodigoBanco, "
               " B.nome as NomeBanco, %2 as DataOperacao, "
               " Sum(CH.valor) as TotalValorCheque, Count(CH.ID) as QuantidadeCheque, "
               " BC.ID as ID_Banco_Conta, BC.Agencia, BC.Num_Conta, "
               " ar.valor_bruto as ValorBrunto_Ant, ar.valor_liquido as ValorLiquido_Ant, "
               " ar.id_plano_conta as AntRecebiveis_ID_Plano_Conta "
               " from cheque_externo CH "
               " left join %3 on (%4.ID_CHEQUE_EXTERNO = CH.ID and %4.ID_EMPRESA = CH.ID_EMPRESA) "
               " left join BANCO_CONTA BC on (BC.ID = %4.ID_BANCO_CONTA and BC.ID_EMPRESA ="
               " %4.ID_EMPRESA) "
               " left join BANCO B on (B.ID = BC.ID_BANCO) "
               " left join antecipacao_recebiveis ar on (ar.id_empresa = %4.ID_EMPRESA "
               "  and ar.id_banco_conta = %4.ID_BANCO_CONTA and ar.data = %2 "
               "  and ar.tipo_recebivel = '%5') "
               " Where %4.ID_EMPRESA is not null ")
               .arg(antecipado ? QStringLiteral("Antecipado") : QStringLiteral("Depositado"), data,
                    registro, r,
                    antecipado ? QStringLiteral("CHEQUE ANTECIPADO")
                               : QStringLiteral("CHEQUE DEPOSITADO")) +
           condicoes + QStringLiteral(" Group By 1, 2, 3, 4, 7, 8, 9, 10, 11, 12 ") + ordem;
}

// One operation alone, in one company and period (:pa0, :pa1, :pa2), over inner joins.
QString controleSo(bool antecipado, const QString &condicoes)
{
    // Gives the same columns in the same order as controleCheques, because both fill
    // cdsControle_Cheque_Externo. The three anticipation columns are constants here, null, null
    // and 0, so the grouping stops at column 9.
    const QString r = antecipado ? QStringLiteral("CHA") : QStringLiteral("CHD");
    const QString data =
        antecipado ? QStringLiteral("CHA.DATA_ANTECIPADO") : QStringLiteral("CHD.DATA_DEPOSITO");
    // The callers pass start, end and company in that order to match :pa0, :pa1 and :pa2, although
    // the company is tested first in the text. The inner joins leave out a cheque whose bank
    // account or bank is missing, which controleCheques would keep with empty bank columns.
    return QStringLiteral(
               " select ('%1') as TipoOperacao, B.codigo as CodigoBanco, "
               " B.nome as NomeBanco, %2 as DataOperacao, "
               " Sum(CH.valor) as TotalValorCheque, Count(CH.ID) as QuantidadeCheque, "
               " BC.ID as ID_Banco_Conta, BC.Agencia, BC.Num_Conta, "
               " cast(null as decimal(15,2)) as ValorBrunto_Ant, "
               " cast(null as decimal(15,2)) as ValorLiquido_Ant, "
               " 0 as AntRecebiveis_ID_Plano_Conta "
               " from cheque_externo CH "
               " inner join %3 %4 on (%4.ID_CHEQUE_EXTERNO = CH.ID and %4.ID_EMPRESA ="
               " CH.ID_EMPRESA) "
               " inner join BANCO_CONTA BC on (BC.ID = %4.ID_BANCO_CONTA and BC.ID_EMPRESA ="
               " %4.ID_EMPRESA) "
               " inner join BANCO B on (B.ID = BC.ID_BANCO) "
               " Where %4.id_empresa = :pa2 and %2 between :pa0 and :pa1 ")
               .arg(antecipado ? QStringLiteral("Antecipado") : QStringLiteral("Depositado"), data,
                    antecipado ? QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO")
                               : QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO"),
                    r) +
           condicoes + QStringLiteral(" Group By 1, 2, 3, 4, 7, 8, 9 Order By 4 DESC, 1");
}

} // namespace

// --- customers' cheques
// ----------------------------------------------------------------------------

bool TDMClient2::SelecionarCheque_Externo(const QString &sSqlCompl, const QString &sSqlOrdem)
{
    // The text ends with the seller's join: the caller's conditions extend it.
    return openSelection(cdsConsulta_Cheque_Externo,
                         QString::fromLatin1(DMClient2Selects::ConsultaChequeExterno) + sSqlCompl +
                             sSqlOrdem,
                         {}, QStringLiteral("Consulta dinamica Cheques Cliente."));
}

// The column name goes into the text itself, so it must be written as the select knows it, with
// its alias; the two dates travel as parameters. The name is filled into this short piece alone,
// so percent signs in the base text or in the caller's conditions stay untouched.
bool TDMClient2::SelecionarCheque_Externo_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                  const QDate &dFinal, const QString &sSqlCompl,
                                                  const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_Cheque_Externo,
                         QString::fromLatin1(DMClient2Selects::ConsultaChequeExterno) +
                             QStringLiteral(" AND %1 BETWEEN :pa0 and :pa1 ").arg(sCampoData) +
                             sSqlCompl + sSqlOrdem,
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Cheques Cliente Consulta Periodo."));
}

// Built like SelecionarCheque_Externo_Periodo but over the payments query and its own dataset, so
// the cheque list of the screen is not replaced. The column name must belong to that query.
bool TDMClient2::SelecionarCheque_Externo_Periodo_Pagto(const QString &sCampoData,
                                                        const QDate &dInicio, const QDate &dFinal,
                                                        const QString &sSqlCompl,
                                                        const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_Cheque_Ext_Pagto,
                         QString::fromLatin1(DMClient2Selects::ConsultaChequeExtPagto) +
                             QStringLiteral(" AND %1 BETWEEN :pa0 and :pa1 ").arg(sCampoData) +
                             sSqlCompl + sSqlOrdem,
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Cheques Cliente Consulta Periodo Pagamento."));
}

// Reads the deposit records alone, without the cheque or the bank. Conditions begin with " and"
// and the order brings its own "order by"; with both empty the whole table is read.
bool TDMClient2::SelecionarCheque_Externo_Depositado(const QString &sSqlCompl,
                                                     const QString &sSqlOrdem)
{
    return openSelection(cdsCheque_Externo_Depositado,
                         QStringLiteral(" select * from CHEQUE_EXTERNO_DEPOSITADO where 1=1 ") +
                             sSqlCompl + sSqlOrdem,
                         {}, QStringLiteral("Consulta dinamica Cheques Depositado."));
}

// Takes its texts under the same rules as the deposit selector, but each has its own dataset, so
// the two lists can be open side by side.
bool TDMClient2::SelecionarCheque_Externo_Antecipado(const QString &sSqlCompl,
                                                     const QString &sSqlOrdem)
{
    return openSelection(cdsCheque_Externo_Antecipado,
                         QStringLiteral(" select * from CHEQUE_EXTERNO_ANTECIPADO where 1=1 ") +
                             sSqlCompl + sSqlOrdem,
                         {}, QStringLiteral("Consulta dinamica Cheques Antecipado."));
}

// Gives one row per month of the due date, oldest first. The sums by flag overlap: a cheque of 100
// that was deposited and then returned counts in both SomaChDepositado and SomaChDevolvido but
// once in SomaValor, so they need not add up to it. MediaPrazo is in days and ignores the amounts:
// terms of 30 and 60 days give 45, whatever the cheques are worth.
bool TDMClient2::SelecionarCheque_Externo_ResumoMes(const QString &sSqlCompl)
{
    return openSelection(
        cdsCheque_Externo_ResumoMes,
        QStringLiteral(
            " select extract(month from VENCIMENTO) as Mes, "
            " extract(year from VENCIMENTO) as Ano, sum(VALOR) as SomaValor, "
            " sum(case when CH_DEPOSITADO = 'S' then VALOR else 0 end) as SomaChDepositado, "
            " sum(case when CH_REPASSADO = 'S' then VALOR else 0 end) as SomaChRepassado, "
            " sum(case when CH_ANTECIPADO = 'S' then VALOR else 0 end) as SomaChAntecipado, "
            " sum(case when CH_DEVOLVIDO = 'S' then VALOR else 0 end) as SomaChDevolvido, "
            " avg(vencimento - emissao) as MediaPrazo, count(*) as QtdCh "
            " from cheque_externo where 1=1 ") +
            sSqlCompl +
            QStringLiteral(
                " group by extract(year from VENCIMENTO), extract(month from VENCIMENTO) "
                " order by 2, 1 "),
        {}, QStringLiteral("Consulta Cheques Resumo Mês."));
}

// Each branch takes its own conditions, because the alias CHD exists only in the deposit branch
// and CHA only in the anticipation branch. The plain union drops no row: the first column differs
// between the branches, and the grouping has already made the rows of each one distinct.
bool TDMClient2::SelecionarControle_Cheque_Externo(const QString &sSqlComplCHD,
                                                   const QString &sSqlComplCHA,
                                                   const QString &sSqlOrdem)
{
    return openSelection(cdsControle_Cheque_Externo,
                         controleCheques(false, sSqlComplCHD, sSqlOrdem) +
                             QStringLiteral(" union ") +
                             controleCheques(true, sSqlComplCHA, sSqlOrdem),
                         {}, QStringLiteral("Controle Cheques Cliente."));
}

// Both branches use the same three parameters, so start, end and company are passed once. The
// order is added after the union and sorts the joined result; it goes by column position, and 4 is
// DataOperacao.
bool TDMClient2::SelecionarControle_Cheque_Externo_Periodo(const QDate &dInicio,
                                                           const QDate &dFinal,
                                                           const QString &sSqlComplCHD,
                                                           const QString &sSqlComplCHA,
                                                           int iID_Empresa)
{
    // Newest day first, then the operation.
    return openSelection(
        cdsControle_Cheque_Externo,
        controleCheques(false, QStringLiteral(" and CHD.data_deposito between :pa0 and :pa1 "
                                              " and CHD.id_empresa = :pa2 ") +
                                   sSqlComplCHD) +
            QStringLiteral(" union ") +
            controleCheques(true, QStringLiteral(" and CHA.data_antecipado between :pa0 and :pa1 "
                                                 " and CHA.id_empresa = :pa2 ") +
                                      sSqlComplCHA) +
            QStringLiteral(" Order By 4 DESC, 1"),
        periodParams(Period::AsGiven, dInicio, dFinal) + QVariantList{iID_Empresa},
        QStringLiteral("Controle Cheques Cliente Periodo."));
}

// Unlike the summary of both operations, this one returns the gross and net anticipation amounts
// as null and their account as 0. Extra conditions may use the aliases CHA, CH, BC and B.
bool TDMClient2::SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(const QDate &dInicio,
                                                                        const QDate &dFinal,
                                                                        const QString &sSqlComplCHA,
                                                                        int iID_Empresa)
{
    return openSelection(cdsControle_Cheque_Externo, controleSo(true, sSqlComplCHA),
                         periodParams(Period::AsGiven, dInicio, dFinal) + QVariantList{iID_Empresa},
                         QStringLiteral("Controle Cheques Cliente Periodo Só Antecipado."));
}

// The deposit counterpart, over the alias CHD. It fills the same dataset as the other control
// summaries, so the last one called is the one the screen holds.
bool TDMClient2::SelecionarControle_Cheque_Externo_Periodo_SoDeposito(const QDate &dInicio,
                                                                      const QDate &dFinal,
                                                                      const QString &sSqlComplCHD,
                                                                      int iID_Empresa)
{
    return openSelection(cdsControle_Cheque_Externo, controleSo(false, sSqlComplCHD),
                         periodParams(Period::AsGiven, dInicio, dFinal) + QVariantList{iID_Empresa},
                         QStringLiteral("Controle Cheques Cliente Periodo Só Depósito."));
}

// The result stays open in the shared sds_Exec_2Camadas, so the caller must read it before calling
// another method that uses that dataset, such as PegarCodigo_BancoPeloID. Rows are grouped by the
// description and not by the key: two payment types with the same description and the same
// SOMAR_CAIXA come out as one row.
bool TDMClient2::SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(const QDate &dInicio,
                                                                  const QDate &dFinal,
                                                                  const QString &sSqlCompl)
{
    return openSelection(
        sds_Exec_2Camadas,
        QStringLiteral(" select TPTO.descricao as V_TipoDePagamento, "
                       " TPTO.descricao as V_TipoDePagamento_1, "
                       " sum(CHE_PG.VALOR) as VVL_PAGO, sum(CHE_PG.VALOR_JUROS) as VVL_JUROS, "
                       " sum(CHE_PG.VALOR_MULTA) as VVL_MORA, "
                       " sum(CHE_PG.VALOR_DESCONTO) as VVL_DESCONTO, TPTO.SOMAR_CAIXA "
                       " from cheque_externo_dev_pagto CHE_PG "
                       " inner join tipopagamento TPTO on (TPTO.id = CHE_PG.id_tipo_pagamento) "
                       " where CHE_PG.DT_PAGAMENTO between :pa0 and :pa1 ") +
            sSqlCompl + QStringLiteral(" group by TPTO.descricao, TPTO.SOMAR_CAIXA "),
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Lançamento Pagto.Cheque Devolvido Consulta Agrupada Periodo."));
}

// --- company cheques and books -------------------------------------------------------------------

// The installation's placeholder cheque (key 0, what a payment without a cheque names) sits
// in the first book: a book lists only real cheques.
bool TDMClient2::SelecionaChequeInternoDoTalao(int iIDTalao)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = %1 "
                                        " and ID > 0 order by NUM_CHEQUE")
                             .arg(iIDTalao),
                         {}, QStringLiteral("Seleciona Cheque do Talão"));
}

// Limits the book to cheques due in the period, both ends included. The key is filled in before
// sQlComp is joined on, so percent signs in that text survive. The order is fixed after it, so
// sQlComp may hold only conditions.
bool TDMClient2::SelecionaChequeInternoDoTalaoPorDescacao(int iIDTalao, const QDate &dtIni,
                                                          const QDate &dtFim,
                                                          const QString &sQlComp)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = %1 "
                                        " and ID > 0 and VENCIMENTO between :pa0 and :pa1 ")
                                 .arg(iIDTalao) +
                             sQlComp + QStringLiteral(" order by NUM_CHEQUE"),
                         periodParams(Period::AsGiven, dtIni, dtFim),
                         QStringLiteral("Seleciona Cheque do Talão"));
}

// Finds the cheques tied to one bank statement entry. No order is asked for, so a caller must not
// rely on which cheque comes first when there are several.
bool TDMClient2::SelecionaChequeInternoId_Banco_Conta_Extrato(int iID)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO "
                                        " where ID_BANCO_CONTA_EXTRATO = %1")
                             .arg(iID),
                         {}, QStringLiteral("Seleciona Cheque Banco conta Extrato"));
}

// The first argument is compared with ID_CHEQUE_TALAO, so it takes the key of a cheque book, not
// of a bank. The number is searched within that book alone.
bool TDMClient2::SelecionaChequeInternoId_Banco_NumCheque(int iID_Banco, int nNumCheque)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = %1 "
                                        " and NUM_CHEQUE = %2")
                             .arg(iID_Banco)
                             .arg(nNumCheque),
                         {}, QStringLiteral("Seleciona Cheque Banco conta Extrato"));
}

// Despite the name, iID is the key of the cheque itself. The cheque gets status 'C', and the day
// of Data goes into both date columns, its time being dropped. The single value :pa0 serves both
// places. A key that matches no cheque changes nothing.
bool TDMClient2::ConciliaChequeId_Banco_Conta_Extrato(int iID, const QDateTime &Data)
{
    return runStatement(QStringLiteral(" update cheque_interno  set status = 'C', "
                                       " data_status = :pa0,  data_alt = :pa0  where (id = :pa1) "),
                        {Data.date(), iID}, QStringLiteral("Concilia Cheque Banco conta Extrato"));
}

// With both texts empty it lists every book. A caller's condition begins with " and", and any
// order has to come in sOrdem, as none is added here.
bool TDMClient2::SelecionaChequeTalao_Crud(const QString &sWhere, const QString &sOrdem)
{
    return openSelection(cdsCheque_Talao,
                         QStringLiteral(" select * from CHEQUE_TALAO where 1=1 ") + sWhere + sOrdem,
                         {}, QStringLiteral("Seleciona Cheque Talão CRUD"));
}

// Tells whether a payment of accounts payable names this cheque, and hands back that payment's
// key, date and amount. False covers both "no payment" and "query failed"; the outputs tell them
// apart. A return_id set to -1 before the call becomes 0 when there is no payment and stays -1
// after a failure.
bool TDMClient2::VerificarChequeVinculado_APagar(int idEmpresa, int idCheque, int &return_id,
                                                 QDate &return_DtPag, double &return_Valor)
{
    const bool vinculado = openSelection(sds_Exec_2Camadas,
                                         QStringLiteral(" Select ID,DT_PAGAMENTO,VALOR "
                                                        " From LANCAMENTO_A_PAGAR_PG "
                                                        "  Where ID_EMPRESA = :pa0 "
                                                        " and ID_CHEQUE_INTERNO = :pa1 "),
                                         {idEmpresa, idCheque},
                                         QStringLiteral("Verifica se o Cheque esta vinculado ao "
                                                        "Contas a Pagar."));
    if (!sds_Exec_2Camadas->active())
        return false; // failed: the caller's values stay
    if (vinculado) {
        // The query asks for no order, so if several payments name the cheque, only one of them is
        // reported and which one is not fixed.
        sds_Exec_2Camadas->first();
        return_id = sds_Exec_2Camadas->fieldByName(QStringLiteral("ID"))->asInteger();
        return_DtPag = sds_Exec_2Camadas->fieldByName(QStringLiteral("DT_PAGAMENTO"))->asDate();
        return_Valor = sds_Exec_2Camadas->fieldByName(QStringLiteral("VALOR"))->asFloat();
    } else {
        // Overwrites whatever the caller held, so that values of a cheque checked earlier cannot
        // be taken for this one. The date is filled with today only to be a valid one; it is no
        // payment date while return_id is 0.
        return_id = 0;
        return_DtPag = QDate::currentDate();
        return_Valor = 0;
    }
    // The shared dataset is released only after the values have been copied out of its row.
    sds_Exec_2Camadas->close();
    return vinculado;
}

// --- banks ---------------------------------------------------------------------------------------

int TDMClient2::PegarCodigo_BancoPeloID(int iID)
{
    // An unknown key gives 0, so callers should treat 0 as "no bank" and not as a code.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select CODIGO  from BANCO  where ID = :pa0  "), {iID},
                       QStringLiteral("CODIGO"), QStringLiteral("Pega Código do Banco pelo ID "))
        .toInt();
}

// The reverse of PegarCodigo_BancoPeloID. The code is a number, so a bank written as 001 is looked
// up as 1. Again 0 means that nothing was found.
int TDMClient2::PegarID_BancoPeloCodigo(int iCodigo)
{
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select ID  from BANCO  where CODIGO = :pa0  "), {iCodigo},
                       QStringLiteral("ID"),
                       QStringLiteral("Pega ID do Banco pelo Codigo Bancário "))
        .toInt();
}
