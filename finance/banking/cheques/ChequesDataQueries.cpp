// The cheques module's queries: customers' cheques of the selected company and their follow-up
// rows (returned, the payments on a returned cheque, passed on, deposited, anticipated), the sums
// of a customer's credit analysis, the totals of a returned cheque's payments, the searches and
// control summaries of the cheque screens and reports, and the company's own cheques and cheque
// books; and the rules that refuse a cheque already registered.
#include "finance/banking/cheques/ChequesData.h"

#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "data/ClientSession.h"
#include "data/AuxiliaryQueries.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

double chequesRowValue(const QSqlRecord &linha, const char *coluna)
{
    return linha.isEmpty() ? 0 : linha.value(QLatin1String(coluna)).toDouble();
}


// One branch of the control summary: the cheques deposited (or anticipated) per day and bank
// account, with that day's anticipation record of the account; cheques that never went that way
// are left out. `condicoes` begin with " and".
QString chequesControlBranch(bool antecipado, const QString &condicoes,
                             const QString &ordem = QString())
{
    // The alias is part of this text because the query writes "left join %3 on";
    // chequesControlOnly keeps table and alias apart.
    const QString registro = antecipado ? QStringLiteral("CHEQUE_EXTERNO_ANTECIPADO CHA")
                                        : QStringLiteral("CHEQUE_EXTERNO_DEPOSITADO CHD");
    const QString r = antecipado ? QStringLiteral("CHA") : QStringLiteral("CHD");
    const QString data =
        antecipado ? QStringLiteral("CHA.DATA_ANTECIPADO") : QStringLiteral("CHD.DATA_DEPOSITO");
    // The joins are outer, but the final test on the registration's ID_EMPRESA drops cheques
    // without one, so only the account, the bank and the anticipation record may be missing, as
    // nulls. The record's values are grouped, not summed: three cheques of 100, 200 and 300
    // deposited on one day in one account give one row with total 600 and quantity 3, beside the
    // record's gross and net value taken once. Grouping is by column position and skips 5 and 6,
    // the two aggregates, so adding or moving a column means renumbering it.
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
QString chequesControlOnly(bool antecipado, const QString &condicoes)
{
    const QString r = antecipado ? QStringLiteral("CHA") : QStringLiteral("CHD");
    const QString data =
        antecipado ? QStringLiteral("CHA.DATA_ANTECIPADO") : QStringLiteral("CHD.DATA_DEPOSITO");
    // The columns keep the names and order of chequesControlBranch, because both fill
    // cdsControle_Cheque_Externo. The anticipation record is not read here: its two values are
    // typed nulls and its account plan is 0, constants that need no place in the grouping. Through
    // the inner joins a cheque whose bank account or bank is not found is left out, whereas the
    // combined summary lists it with an empty bank. The conditions are added after the
    // placeholders are filled, so a percent sign in them, as in a LIKE, is left alone.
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

// pSqlCompl continues the where clause, so it is empty or begins with " and"; pSqlOrdem is a whole
// order by clause or empty. Both are added after arg() has put in the company, so percent signs in
// them are not taken as placeholders.
bool ChequesData::SelecionarChequeExterno(const QString &pSqlCompl, const QString &pSqlOrdem)
{
    return openSelection(cdsCheque_Externo,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO  where 1=1 "
                                        " and ID_EMPRESA = %1")
                                 .arg(clientSession().idEmpresa_DM)
                             + pSqlCompl + pSqlOrdem,
                         {}, QStringLiteral("Cheque Externo"));
}

// iID is the key of the customer's cheque, not of the returned-cheque row. The same holds for the
// payments and the passed-on rows below, which are tied to the cheque through ID_CHEQUE_EXTERNO
// together with the company.
bool ChequesData::SelecionarChequeExternoDevolvidoID(int iID)
{
    return openSelection(cdsCheque_Externo_Devolvido,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO_DEVOLVIDO "
                                        " where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(clientSession().idEmpresa_DM),
                         {}, QStringLiteral("Cheque Externo Devolvido ID"));
}

// Fills the dataset that RecalcularTotaisCheque_Externo_Devolvido walks to build the totals. The
// rows come in no set order, so nothing may take the last row for the latest payment.
bool ChequesData::SelecionarChequeExternoDevolvido_PG(int iID)
{
    return openSelection(cdsCheque_Externo_Dev_Pagto,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO_DEV_PAGTO "
                                        " where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(clientSession().idEmpresa_DM),
                         {}, QStringLiteral("Cheque Externo Devolvido Pagamentos"));
}

bool ChequesData::SelecionarChequeExternoRepassadoID(int iID)
{
    return openSelection(cdsCheque_Externo_Repassado,
                         QStringLiteral(" select *  from CHEQUE_EXTERNO_REPASSADO "
                                        " where ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                             .arg(iID)
                             .arg(clientSession().idEmpresa_DM),
                         {}, QStringLiteral("Cheque Externo Repassado ID"));
}

// Max over no rows is null, and toInt makes that 0. A database error is reported and gives 0 too,
// so the result alone does not tell a cheque without payments from a failed query.
int ChequesData::SelecionarCheque_Externo_Dev_PG_MAX(int iID)
{
    UserFeedback::Busy wait;
    try {
        return clientSession().connection()
            ->value(QStringLiteral(" Select Max(PARCELA_PG)as Parcela "
                                   " From CHEQUE_EXTERNO_DEV_PAGTO "
                                   "  Where  ID_CHEQUE_EXTERNO = %1 and ID_EMPRESA = %2")
                        .arg(iID)
                        .arg(clientSession().idEmpresa_DM))
            .toInt();
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("MAX- Cheque Cliente Devolvido Pagto."), e.message());
        return 0;
    }
}

// The mean term is a plain average over the cheques, not weighted by their values: 100 due after
// 10 days and 900 due after 30 days give 20, where a weighted mean would give 28. pSqlCompl is
// empty or begins with " and", and names the columns without an alias.
bool ChequesData::PegaSomaChequeExterno(const QString &pSqlCompl, double &dSomaValor,
                                        double &dMediaPrazo, int &iQtd)
{
    // Cleared before the query runs, so that after an error the caller holds zeros and not the
    // figures of an earlier call.
    dSomaValor = dMediaPrazo = 0;
    iQtd = 0;
    UserFeedback::Busy wait;
    try {
        QSqlQuery q = clientSession().connection()->query(
            QStringLiteral(" Select Sum(VALOR)As SomaValor, Count(id)as ContaQtd  ,"
                           " Avg((vencimento-emissao))as MediaPrazo   from CHEQUE_EXTERNO "
                           " Where 1=1  and ID_EMPRESA = %1")
                .arg(clientSession().idEmpresa_DM)
            + pSqlCompl);
        // An aggregate without group by returns one row even when no cheque matches, with a count
        // of 0 and null sums. The method then still returns true: the result tells whether the
        // query ran, not whether cheques were found, for which iQtd is the test.
        const QSqlRecord linha = q.next() ? q.record() : QSqlRecord();
        dSomaValor = chequesRowValue(linha, "SOMAVALOR");
        dMediaPrazo = chequesRowValue(linha, "MEDIAPRAZO");
        iQtd = int(chequesRowValue(linha, "CONTAQTD"));
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Soma Valores - Cheques de Clientes."), e.message());
        return false;
    }
}

// Works as PegaSomaChequeExterno does, but over cheques joined to their returned row, so a cheque
// that has none is not counted. What was paid, the fine, the interest and the discount come from
// the totals stored in that row, not from the payments themselves; they are therefore as current
// as the last run of RecalcularTotaisCheque_Externo_Devolvido.
bool ChequesData::PegaSomaChequeExternoDevolvido(const QString &pSqlCompl, double &dSomaValor,
                                                 double &dMediaPrazo, double &dPago,
                                                 double &dMulta, double &dJuros,
                                                 double &dDesconto, int &iQtd)
{
    dSomaValor = dMediaPrazo = dPago = dMulta = dJuros = dDesconto = 0;
    iQtd = 0;
    UserFeedback::Busy wait;
    try {
        // The caller's condition names the cheque as ch.
        QSqlQuery q = clientSession().connection()->query(
            QStringLiteral(" Select Sum(ch.VALOR)As SomaValor, Count(ch.id)as ContaQtd  ,"
                           " Avg((ch.vencimento-ch.emissao))as MediaPrazo   ,"
                           " sum(chdev.total_pago)as SomaValorPagoDev  ,"
                           " sum(chdev.total_multa)as SomaMultaDev  ,"
                           " sum(chdev.total_juros)as SomaJurosDev  ,"
                           " sum(chdev.total_desconto)as SomaDescontoDev "
                           " from Cheque_Externo ch, cheque_externo_devolvido chdev "
                           "  Where ch.id = chdev.id_cheque_externo "
                           " and ch.id_empresa = chdev.id_empresa  and ch.ID_EMPRESA = %1")
                .arg(clientSession().idEmpresa_DM)
            + pSqlCompl);
        const QSqlRecord linha = q.next() ? q.record() : QSqlRecord();
        dSomaValor = chequesRowValue(linha, "SOMAVALOR");
        dMediaPrazo = chequesRowValue(linha, "MEDIAPRAZO");
        iQtd = int(chequesRowValue(linha, "CONTAQTD"));
        // Nulls are skipped by the sums, so a returned cheque with no stored totals still adds to
        // the value and the count while adding nothing here.
        dPago = chequesRowValue(linha, "SOMAVALORPAGODEV");
        dMulta = chequesRowValue(linha, "SOMAMULTADEV");
        dJuros = chequesRowValue(linha, "SOMAJUROSDEV");
        dDesconto = chequesRowValue(linha, "SOMADESCONTODEV");
        return true;
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Soma Valores - Cheques de Clientes Devolvido."),
                       e.message());
        return false;
    }
}

// Builds the totals from the payment rows and overwrites the stored ones, so running it again
// without a change gives the same result. Payments of 100.00 on 5 March and 50.25 on 2 March, the
// second with 1.50 interest, store 150.25 paid, 1.50 interest, 2 payments and 5 March as the last
// date. pID is the cheque's key. When no returned cheque is loaded, the payments dataset is summed
// as it stands, so it must already hold the payments of pID.
void ChequesData::RecalcularTotaisCheque_Externo_Devolvido(int pID)
{
    // The payments are read again when the returned cheque is loaded: the caller has just
    // saved or removed one.
    if (cdsCheque_Externo_Devolvido->active() && !cdsCheque_Externo_Devolvido->isEmpty())
        SelecionarChequeExternoDevolvido_PG(pID);
    ClientDataSet *pagtos = cdsCheque_Externo_Dev_Pagto;
    double pago = 0, juros = 0, multa = 0, desconto = 0;
    int quantidade = 0;
    // Starts as an invalid date and stays so when there is no payment with a valid date; the first
    // valid date replaces it, later ones only if they are more recent.
    QDate ultimo;
    if (pagtos->active()) {
        // The walk moves the dataset's own current row. Controls are switched off for its duration
        // and on again after the return to the first row, so the two calls must stay paired: an
        // early exit added inside the loop would leave them off.
        pagtos->disableControls();
        for (pagtos->first(); !pagtos->eof(); pagtos->next()) {
            pago += pagtos->fieldByName(QStringLiteral("VALOR"))->asFloat();
            juros += pagtos->fieldByName(QStringLiteral("VALOR_JUROS"))->asFloat();
            multa += pagtos->fieldByName(QStringLiteral("VALOR_MULTA"))->asFloat();
            desconto += pagtos->fieldByName(QStringLiteral("VALOR_DESCONTO"))->asFloat();
            // The payments made, and the latest day one was made, whatever order they come in.
            ++quantidade;
            const QDate dia = pagtos->fieldByName(QStringLiteral("DT_PAGAMENTO"))->asDate();
            if (dia.isValid() && (!ultimo.isValid() || dia > ultimo))
                ultimo = dia;
        }
        pagtos->first();
        pagtos->enableControls();
    }
    // Adding doubles leaves binary remainders (0.1 + 0.2 is not exactly 0.3), so each sum is
    // rounded to cents before it is stored. The four amounts share one type, and the compiler
    // cannot notice a swap: the order is fine, interest, discount, paid.
    AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(
        pID, quantidade, Format::roundHalfAway(multa, 2), Format::roundHalfAway(juros, 2),
        Format::roundHalfAway(desconto, 2), Format::roundHalfAway(pago, 2), ultimo);
}

// True means another cheque was found and the user has been told. False covers no match, the
// cheque itself, an unknown column, a number that cannot be read and a database error; the last
// three are reported before returning. sSQLComplemento extends the where clause and begins with "
// and" when it is not empty.
bool ChequesData::VerificaChequeExternoCadastrado(const QString &sCampo, const QString &sCPFouCNPJ,
                                                  const QString &sNumConta,
                                                  const QString &sAgencia,
                                                  const QString &sNumCheque, int iID_Banco, int iID,
                                                  const QString &sSQLComplemento)
{
    const QString title = QStringLiteral("Verifica Cheque Externo Cadastrado");
    // The holder's document is one of two columns; the typed values are bound. The company is
    // not part of the rule: the same cheque cannot come in twice through two companies.
    const QString campo = sCampo.trimmed().toUpper();
    // A column name cannot be bound as a value, so it goes into the SQL text; that is why just
    // these two names are accepted. Spaces and case in sCampo do not matter: " cpf " passes as
    // CPF.
    if (campo != QLatin1String("CPF") && campo != QLatin1String("CNPJ")) {
        reportSqlError(title, QStringLiteral("Campo desconhecido: %1").arg(sCampo));
        return false;
    }
    bool numerico = false;
    // The number is compared as a number, so "000123" finds cheque 123. Text with letters, an
    // empty text and a value above 2147483647, the limit of int, all fail the conversion and are
    // refused here.
    const int numero = sNumCheque.trimmed().toInt(&numerico);
    if (!numerico) {
        reportSqlError(title, QStringLiteral("Número de cheque inválido: %1").arg(sNumCheque));
        return false;
    }
    // This dataset belongs to the session, not to this method, so it is closed on each way out
    // once the query has been tried: no row found, row read, or error.
    ClientDataSet *const valores = clientSession().sds_Con_2Camadas;
    UserFeedback::Busy wait;
    int id = 0;
    QString nome, vencimento, quanto;
    try {
        // A typed text longer than its column is simply not there (bound as the column's own
        // type, the engine would refuse it as a truncation instead of finding nothing).
        openUnguarded(valores,
                      QStringLiteral(" Select ID,CPF,CNPJ,CORRENTISTA,VALOR,VENCIMENTO,EMISSAO "
                                     " From CHEQUE_EXTERNO "
                                     " Where NUM_CONTA = cast(:pa0 as varchar(255)) "
                                     " And NUM_CHEQUE = :pa1 "
                                     " And AGENCIA = cast(:pa2 as varchar(255)) "
                                     " And ID_BANCO = :pa3  And %1 = cast(:pa4 as varchar(255))")
                              .arg(campo)
                          + sSQLComplemento,
                      {sNumConta, numero, sAgencia, iID_Banco, sCPFouCNPJ});
        if (valores->isEmpty()) {
            valores->close();
            return false;
        }
        // The values are copied into local variables first, since the dataset is closed before the
        // message is shown and the fields can no longer be read then.
        id = valores->fieldByName(QStringLiteral("ID"))->asInteger();
        nome = valores->fieldByName(QStringLiteral("CORRENTISTA"))->asString();
        vencimento = Format::formatDate(
            QStringLiteral("dd/mm/yyyy"),
            valores->fieldByName(QStringLiteral("VENCIMENTO"))->asDate());
        quanto = Format::formatFloat(
            QStringLiteral("#,##0.00"),
            valores->fieldByName(QStringLiteral("VALOR"))->asFloat());
        valores->close();
    } catch (const Error &e) {
        valores->close();
        reportSqlError(title, e.message());
        return false;
    }
    // The cheque being edited finds itself.
    if (id == iID)
        return false;
    UserFeedback::bringApplicationToFront();
    // The first arg() fills %1; the second fills the other three in a single pass, so a percent
    // sign in the holder's name cannot be mistaken for a placeholder.
    UserFeedback::warning(QStringLiteral("Cheque já cadastrado :\nID : %1\nVencimento : %2\n"
                                         "Valor : %3\nNome : %4")
                              .arg(id)
                              .arg(vencimento, quanto, nome));
    return true;
}

// Replaces the totals in the returned cheque's row; nothing is added to what was there. Whatever
// its name suggests, pID_Receber is compared with ID_CHEQUE_EXTERNO, so it takes the key of the
// customer's cheque. The parameters come in another order than the bound list, which follows the
// numbers in the SQL text: the paid amount is the fifth number among the parameters but :pa0 in
// the statement.
bool ChequesData::AtualizarMultaJurosDescontoPagamentoCheque_Devolvido(
    int pID_Receber, int iQtdPagto, double dMulta, double dJuros, double dDesconto, double dPago,
    const QDate &dtDataPagto)
{
    return runStatement(QStringLiteral(" UPDATE   CHEQUE_EXTERNO_DEVOLVIDO  SET"
                                       "  TOTAL_PAGO =  :pa0,  TOTAL_MULTA =  :pa1,"
                                       "  TOTAL_JUROS = :pa2,"
                                       "  TOTAL_DESCONTO = :pa3,  QTD_PAGTOS = :pa4,"
                                       "  DT_ULT_PAGTO = :pa5  Where  ID_CHEQUE_EXTERNO = %1"
                                       " and ID_EMPRESA = %2")
                            .arg(pID_Receber)
                            .arg(clientSession().idEmpresa_DM),
                        {dPago, dMulta, dJuros, dDesconto, iQtdPagto, dtDataPagto},
                        QStringLiteral("Atualiza - Cheque Cliente Devolvido."));
}


// --- customers' cheques
// ----------------------------------------------------------------------------

bool ChequesData::SelecionarCheque_Externo(const QString &sSqlCompl, const QString &sSqlOrdem)
{
    // The text ends with the seller's join: the caller's conditions extend it.
    return openSelection(cdsConsulta_Cheque_Externo,
                         QString::fromLatin1(kConsultaChequeExternoSelect) + sSqlCompl +
                             sSqlOrdem,
                         {}, QStringLiteral("Consulta dinamica Cheques Cliente."));
}

// Shares cdsConsulta_Cheque_Externo with SelecionarCheque_Externo, so either call replaces the
// rows of the other. sCampoData is written into the text as a column name and must be one the
// fixed select knows, with its alias where needed; the two dates are bound, and between includes
// both of them.
bool ChequesData::SelecionarCheque_Externo_Periodo(const QString &sCampoData, const QDate &dInicio,
                                                   const QDate &dFinal, const QString &sSqlCompl,
                                                   const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_Cheque_Externo,
                         QString::fromLatin1(kConsultaChequeExternoSelect) +
                             QStringLiteral(" AND %1 BETWEEN :pa0 and :pa1 ").arg(sCampoData) +
                             sSqlCompl + sSqlOrdem,
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Cheques Cliente Consulta Periodo."));
}

// Has the same shape as the search by period above, but over the select with the payments and into
// its own dataset, so the results of the two can be open together.
bool ChequesData::SelecionarCheque_Externo_Periodo_Pagto(const QString &sCampoData,
                                                         const QDate &dInicio, const QDate &dFinal,
                                                         const QString &sSqlCompl,
                                                         const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_Cheque_Ext_Pagto,
                         QString::fromLatin1(kConsultaChequeExtPagtoSelect) +
                             QStringLiteral(" AND %1 BETWEEN :pa0 and :pa1 ").arg(sCampoData) +
                             sSqlCompl + sSqlOrdem,
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Cheques Cliente Consulta Periodo Pagamento."));
}

// No company is added here, unlike in SelecionarChequeExterno. A caller that wants one company's
// deposits must say so in sSqlCompl, which begins with " and"; the same goes for the anticipated
// cheques below.
bool ChequesData::SelecionarCheque_Externo_Depositado(const QString &sSqlCompl,
                                                      const QString &sSqlOrdem)
{
    return openSelection(cdsCheque_Externo_Depositado,
                         QStringLiteral(" select * from CHEQUE_EXTERNO_DEPOSITADO where 1=1 ") +
                             sSqlCompl + sSqlOrdem,
                         {}, QStringLiteral("Consulta dinamica Cheques Depositado."));
}

bool ChequesData::SelecionarCheque_Externo_Antecipado(const QString &sSqlCompl,
                                                      const QString &sSqlOrdem)
{
    return openSelection(cdsCheque_Externo_Antecipado,
                         QStringLiteral(" select * from CHEQUE_EXTERNO_ANTECIPADO where 1=1 ") +
                             sSqlCompl + sSqlOrdem,
                         {}, QStringLiteral("Consulta dinamica Cheques Antecipado."));
}

// Gives one row per month of the due date, ordered by year and then month (columns 2 and 1), so
// December of one year comes before January of the next. The flags are independent: a cheque of
// 500 both deposited and returned adds 500 to each of those two columns but once to SomaValor, so
// the four partial sums need not add up to the total. sSqlCompl stands before the group by and can
// hold conditions only; the company, if wanted, is one of them.
bool ChequesData::SelecionarCheque_Externo_ResumoMes(const QString &sSqlCompl)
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

// Neither a period nor a company is set here; each branch is limited just by its own conditions.
// Those for deposits use the alias CHD, those for anticipations CHA, and CH, BC, B and ar exist in
// both. A cheque with both registrations is counted in both branches, and the union keeps the two
// rows apart because the operation's name differs.
bool ChequesData::SelecionarControle_Cheque_Externo(const QString &sSqlComplCHD,
                                                    const QString &sSqlComplCHA,
                                                    const QString &sSqlOrdem)
{
    return openSelection(cdsControle_Cheque_Externo,
                         chequesControlBranch(false, sSqlComplCHD, sSqlOrdem) +
                             QStringLiteral(" union ") +
                             chequesControlBranch(true, sSqlComplCHA, sSqlOrdem),
                         {}, QStringLiteral("Controle Cheques Cliente."));
}

// Both branches repeat the names :pa0, :pa1 and :pa2, so one list of three values serves the whole
// union: start, end, company. The order clause comes after the second branch and thus sorts the
// joined result; on the same day "Antecipado" stands before "Depositado". The company is the one
// passed in, which need not be the selected one.
bool ChequesData::SelecionarControle_Cheque_Externo_Periodo(const QDate &dInicio,
                                                            const QDate &dFinal,
                                                            const QString &sSqlComplCHD,
                                                            const QString &sSqlComplCHA,
                                                            int iID_Empresa)
{
    // Newest day first, then the operation.
    return openSelection(
        cdsControle_Cheque_Externo,
        chequesControlBranch(false,
                             QStringLiteral(" and CHD.data_deposito between :pa0 and :pa1 "
                                            " and CHD.id_empresa = :pa2 ") +
                                 sSqlComplCHD) +
            QStringLiteral(" union ") +
            chequesControlBranch(true,
                                 QStringLiteral(" and CHA.data_antecipado between :pa0 and :pa1 "
                                                " and CHA.id_empresa = :pa2 ") +
                                     sSqlComplCHA) +
            QStringLiteral(" Order By 4 DESC, 1"),
        periodParams(Period::AsGiven, dInicio, dFinal) + QVariantList{iID_Empresa},
        QStringLiteral("Controle Cheques Cliente Periodo."));
}

// The three values must stay in the order start, end, company, because chequesControlOnly writes
// :pa0, :pa1 and :pa2 in that meaning. The extra conditions may use the aliases CHA, CH, BC and B,
// but not ar, which this form does not join.
bool ChequesData::SelecionarControle_Cheque_Externo_Periodo_SoAntecipado(const QDate &dInicio,
                                                                        const QDate &dFinal,
                                                                        const QString &sSqlComplCHA,
                                                                        int iID_Empresa)
{
    return openSelection(cdsControle_Cheque_Externo, chequesControlOnly(true, sSqlComplCHA),
                         periodParams(Period::AsGiven, dInicio, dFinal) + QVariantList{iID_Empresa},
                         QStringLiteral("Controle Cheques Cliente Periodo Só Antecipado."));
}

// Mirrors the method above for deposits, with the alias CHD. These two and the combined searches
// load the same dataset, so it holds the result of the latest call.
bool ChequesData::SelecionarControle_Cheque_Externo_Periodo_SoDeposito(const QDate &dInicio,
                                                                       const QDate &dFinal,
                                                                       const QString &sSqlComplCHD,
                                                                       int iID_Empresa)
{
    return openSelection(cdsControle_Cheque_Externo, chequesControlOnly(false, sSqlComplCHD),
                         periodParams(Period::AsGiven, dInicio, dFinal) + QVariantList{iID_Empresa},
                         QStringLiteral("Controle Cheques Cliente Periodo Só Depósito."));
}

// Sums the payments on returned cheques per payment type; a payment whose type is not found drops
// out through the inner join. Types that share both description and SOMAR_CAIXA fall into one row.
// No company is set, so it belongs in sSqlCompl, which uses the aliases CHE_PG and TPTO. The rows
// stay in a shared dataset that VerificarChequeVinculado_APagar also opens and then closes, so
// they must be read before that method is called.
bool ChequesData::SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(const QDate &dInicio,
                                                                   const QDate &dFinal,
                                                                   const QString &sSqlCompl)
{
    return openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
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
bool ChequesData::SelecionaChequeInternoDoTalao(int iIDTalao)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = %1 "
                                        " and ID > 0 order by NUM_CHEQUE")
                             .arg(iIDTalao),
                         {}, QStringLiteral("Seleciona Cheque do Talão"));
}

// sQlComp is set before the order by, so it can hold further conditions but no ordering of its
// own. A cheque without a due date fails the between and is not listed, though
// SelecionaChequeInternoDoTalao shows it.
bool ChequesData::SelecionaChequeInternoDoTalaoPorDescacao(int iIDTalao, const QDate &dtIni,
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

// iID is the key of a bank statement entry, and the cheques tied to it are loaded. This and the
// other company cheque selections share cdsCheque_Interno, so each one replaces what the previous
// loaded.
bool ChequesData::SelecionaChequeInternoId_Banco_Conta_Extrato(int iID)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO "
                                        " where ID_BANCO_CONTA_EXTRATO = %1")
                             .arg(iID),
                         {}, QStringLiteral("Seleciona Cheque Banco conta Extrato"));
}

// iID_Banco is compared with ID_CHEQUE_TALAO, so passing a bank's key would look in the wrong
// book. The placeholder with key 0 is not filtered out here, as it is in the lists of a book.
bool ChequesData::SelecionaChequeInternoId_Banco_NumCheque(int iID_Banco, int nNumCheque)
{
    return openSelection(cdsCheque_Interno,
                         QStringLiteral(" select * from CHEQUE_INTERNO where ID_CHEQUE_TALAO = %1 "
                                        " and NUM_CHEQUE = %2")
                             .arg(iID_Banco)
                             .arg(nNumCheque),
                         {}, QStringLiteral("Seleciona Cheque Banco conta Extrato"));
}

// iID is the cheque's own key, not the statement entry's, and the link to the entry is not written
// here. The time of day in Data is dropped. The same date goes into data_status and data_alt, so
// the latter holds the statement's day and not the day of the change.
bool ChequesData::ConciliaChequeId_Banco_Conta_Extrato(int iID, const QDateTime &Data)
{
    return runStatement(QStringLiteral(" update cheque_interno  set status = 'C', "
                                       " data_status = :pa0,  data_alt = :pa0  where (id = :pa1) "),
                        {Data.date(), iID}, QStringLiteral("Concilia Cheque Banco conta Extrato"));
}

// Covers the books of all companies unless sWhere, beginning with " and", narrows it.
bool ChequesData::SelecionaChequeTalao_Crud(const QString &sWhere, const QString &sOrdem)
{
    return openSelection(cdsCheque_Talao,
                         QStringLiteral(" select * from CHEQUE_TALAO where 1=1 ") + sWhere + sOrdem,
                         {}, QStringLiteral("Seleciona Cheque Talão CRUD"));
}

// Has three outcomes. With a payment linked to the cheque it returns true and fills in that
// payment's key, date and value. With none it returns false and sets 0, today and 0. After a
// database error it returns false and leaves the caller's variables untouched, so they should hold
// sensible values beforehand.
bool ChequesData::VerificarChequeVinculado_APagar(int idEmpresa, int idCheque, int &return_id,
                                                  QDate &return_DtPag, double &return_Valor)
{
    ClientDataSet *const linha = auxiliaryQueries().sds_Exec_2Camadas;
    const bool vinculado = openSelection(linha,
                                         QStringLiteral(" Select ID,DT_PAGAMENTO,VALOR "
                                                        " From LANCAMENTO_A_PAGAR_PG "
                                                        "  Where ID_EMPRESA = :pa0 "
                                                        " and ID_CHEQUE_INTERNO = :pa1 "),
                                         {idEmpresa, idCheque},
                                         QStringLiteral("Verifica se o Cheque esta vinculado ao "
                                                        "Contas a Pagar."));
    // openSelection gives false for an empty result as well as for a failure; the dataset being
    // open is what tells them apart, so this test has to come before the values are set.
    if (!linha->active())
        return false; // failed: the caller's values stay
    if (vinculado) {
        // Where several payments name the same cheque, the first row is taken, and the query sets
        // no order among them.
        linha->first();
        return_id = linha->fieldByName(QStringLiteral("ID"))->asInteger();
        return_DtPag = linha->fieldByName(QStringLiteral("DT_PAGAMENTO"))->asDate();
        return_Valor = linha->fieldByName(QStringLiteral("VALOR"))->asFloat();
    } else {
        return_id = 0;
        return_DtPag = QDate::currentDate();
        return_Valor = 0;
    }
    linha->close();
    return vinculado;
}

// iIDConta is the key of the bank account itself, not of the cheque book. The join is an inner
// one, so an account whose bank is not found gives no row. The bank's name and code get their own
// names to stand apart from the account's columns, which BC.* brings in whole.
bool ChequesData::SelecionaDadosContaBancaria(int iIDConta)
{
    return openSelection(cdsCheque_TalaoDados,
                         QStringLiteral(" Select BC.*  ,(B.NOME)As Banco_Nome,(B.CODIGO)As "
                                        "Banco_Codigo,B.URL  From BANCO_CONTA BC, BANCO B "
                                        " Where BC.ID_BANCO = B.ID  and BC.ID =  %1")
                             .arg(iIDConta),
                         {}, QStringLiteral("Seleciona Dados da Conta Bancária"));
}

// Goes from the cheque to its book, from there to the account and on to the bank, since the
// cheque's own row is matched by number and key alone. The company is not a condition: a cheque of
// another company with the same number in the same account counts as registered. A failed query
// gives false, like no match.
bool ChequesData::VerificaChequeTalaoCadastrado(const QString &sNumCheque, const QString &sAgencia,
                                                const QString &sNumConta, int iID_Banco, int iID)
{
    // The number is bound as a number: anything else finds no cheque. The cheque being saved
    // is left out, so another one with its number is found even when both exist.
    static const QRegularExpression digitos(QStringLiteral("^\\s*\\d{1,9}\\s*$"));
    // Nine digits at most keep the value within an int (999999999 is below 2147483647), so the
    // later conversion cannot overflow. Spaces around the number are allowed and leading zeros do
    // not count: " 001234 " is looked up as 1234. A ten-digit text ends here with false and
    // without a message.
    if (!digitos.match(sNumCheque).hasMatch())
        return false;
    ClientDataSet *const valores = auxiliaryQueries().sds_Con_2Camadas;
    const QString titulo = QStringLiteral("Verifica Cheque Cadastrado");
    const bool achou = openSelection(
        valores,
        QStringLiteral(" select ci.id, ci.num_cheque, ci.vencimento, ci.valor, ci.nominal_a "
                       " from cheque_interno ci, cheque_talao ct, banco_conta bc, banco b "
                       " where ci.id_empresa = ct.id_empresa and ci.id_cheque_talao = ct.id and "
                       "       ct.id_banco_conta = bc.id and bc.id_banco = b.id and "
                       "       ci.num_cheque = :pa0 "
                       "      and bc.agencia = :pa1 "
                       "      and bc.num_conta = :pa2 "
                       "      and bc.id_banco = :pa3 "
                       "      and ci.id <> :pa4 "),
        {sNumCheque.trimmed().toInt(), sAgencia, sNumConta, iID_Banco, iID}, titulo);
    // This dataset is shared with other queries, so it is closed also when nothing was found or
    // the query failed.
    if (!achou) {
        valores->close();
        return false;
    }
    valores->first();
    auto campo = [valores](const char *nome) {
        return valores->fieldByName(QLatin1String(nome));
    };
    const bool outro = campo("ID")->asInteger() != iID;
    if (outro) {
        UserFeedback::bringApplicationToFront();
        // The texts are read from the open row while the message is built, so the dataset may be
        // closed only after this call. All four go in with one arg(), which keeps a percent sign
        // in the payee's name from being read as a placeholder.
        UserFeedback::warning(
            QStringLiteral("Cheque já cadastrado :\nNumero : %1\nVencimento : %2\n"
                           "Valor : %3\nNome : %4")
                .arg(campo("NUM_CHEQUE")->asString(), campo("VENCIMENTO")->asString(),
                     campo("VALOR")->asString(), campo("NOMINAL_A")->asString()));
    }
    valores->close();
    return outro;
}
