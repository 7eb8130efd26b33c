// The report queries of the cash book: the opening balance of a new cash and the day's
// summaries of sales, receivable and payable payments by payment type.
#include "finance/FinanceReportsData.h"

#include "platform/Format.h"
#include "data/SalePayments.h"
#include "data/UserFeedback.h"

#include <QCoreApplication>

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kCashDataSets[] = {
    {"cdsRelCupomPagtoAgrupado", "", "dspRelCupomPagtoAgrupado", "sdsRelCupomPagtoAgrupado",
     kText, kAll},
    {"cdsRelContaReceberPagtoAgrupado", "", "dspRelContaReceberPagtoAgrupado",
     "sdsRelContaReceberPagtoAgrupado", kText, kAll},
    {"cdsRelContaPagarPagtoAgrupado", "", "dspRelContaPagarPagtoAgrupado",
     "sdsRelContaPagarPagtoAgrupado", kText, kAll},
};
// clang-format on

// The payments of one side (receivable or payable) summed by payment type.
QString pagamentosAgrupados(const QString &lancamento, const QString &pagamento,
                            const QString &alias, const QString &chave)
{
    // The four arguments give the title table, the payment table, the payment alias and the key
    // that links them. The title is called LAR on both sides. The text stops inside the where
    // clause so that callers can add conditions before kAgrupamentoTipo. A payment of 200 whose
    // cash movement has credit 0 and debit 0 is left out; a payment of value 0 with such a
    // movement stays, and so does one without any movement, since NOT EXISTS then holds.
    return QStringLiteral(
               " Select   (TPTO.descricao)As V_TipoDePagamento,  SUM(%3.VALOR)As VVL_PAGO, "
               " SUM(%3.VALOR_JUROS)As VVL_JUROS,  SUM(%3.VALOR_MULTA)As VVL_MORA, "
               " SUM(%3.VALOR_DESCONTO)As VVL_DESCONTO  ,TPTO.VINCULADO,TPTO.GERAR_A_RECEBER "
               " ,TPTO.COMISSAO,TPTO.CHAMA_CAD_CHEQUE_EXTERNO  ,TPTO.SOMAR_CAIXA "
               " From  %1 LAR,  %2 %3 , TIPOPAGAMENTO TPTO "
               " Where LAR.id = %3.%4  AND LAR.id_empresa = %3.id_empresa "
               " AND %3.id_tipo_pagamento = TPTO.id "
               " AND %3.DT_PAGAMENTO BETWEEN :pa0 and :pa1 "
               // What went through the bank (a boleto the bank received, a title settled into
               // the account's statement) is the bank's, whatever its payment type: its
               // payment names the statement, or its cash movement carries no money.
               " AND COALESCE(%3.ID_BANCO_CONTA_EXTRATO, 0) = 0 "
               " AND NOT EXISTS (SELECT 1 FROM CAIXA_MOVIMENTO CM WHERE CM.ID = "
               "%3.ID_CAIXA_MOVIMENTO AND CM.ID_EMPRESA = %3.ID_EMPRESA AND CM.VALOR_CREDITO = 0 "
               "AND CM.VALOR_DEBITO = 0 AND %3.VALOR <> 0) ")
        .arg(lancamento, pagamento, alias, chave);
}

// Kept apart from the select because the caller's conditions must go in between. It has to list
// each TPTO column that pagamentosAgrupados selects. Grouping goes by description and flags, not
// by id, so two payment types equal in all of these are summed as one.
const QString kAgrupamentoTipo =
    QStringLiteral(" Group By TPTO.descricao  ,TPTO.VINCULADO,TPTO.GERAR_A_RECEBER "
                   " ,TPTO.COMISSAO,TPTO.CHAMA_CAD_CHEQUE_EXTERNO "
                   " ,TPTO.SOMAR_CAIXA ");

} // namespace

// Must run before the three payment summaries, whose first step is to close the set through the
// pointer assigned here.
void FinanceReportsData::declaraDataSetsCaixa()
{
    for (const DataSetDecl &d : kCashDataSets)
        declare(d);
    cdsRelCupomPagtoAgrupado = dataSet(QStringLiteral("cdsRelCupomPagtoAgrupado"));
    cdsRelContaReceberPagtoAgrupado = dataSet(QStringLiteral("cdsRelContaReceberPagtoAgrupado"));
    cdsRelContaPagarPagtoAgrupado = dataSet(QStringLiteral("cdsRelContaPagarPagtoAgrupado"));
}

// Works in two steps: the date of the latest cash, then the final balance and closed flag of that
// day. sSqlCompl goes into both queries, so it must start with "and" and fit CAIXA alone. The
// return value is a balance to carry forward only when bFechado comes back true.
double FinanceReportsData::SelecionarUltimoSaldoCaixa(const QString &sSqlCompl, bool bMostrarMensagem,
                                                      bool &bFechado)
{
    // Stays true when there is no earlier cash, so a first cash is not reported as following an
    // unclosed one.
    bFechado = true;
    // A failure of the first look-up reaches the caller: no cash may open on a guess.
    openUnguarded(cdsExecSQL,
                  QStringLiteral("select MAX(DATA)As UltimaData  from CAIXA  where 1=1 ")
                      + sSqlCompl);
    // MAX gives one row with NULL even when no cash matches, so this test does not catch a user
    // without a cash; the validity test of the date below does.
    if (cdsExecSQL->isEmpty())
        return 0;
    const QDate ultimoDia = cdsExecSQL->fieldByName(QStringLiteral("ULTIMADATA"))->asDate();
    // The day is already copied, and the set is released because the second query uses it too.
    cdsExecSQL->close();
    if (!ultimoDia.isValid())
        return 0; // the user never had a cash
    const QString diaTexto = Format::formatDate(QStringLiteral("dd/mm/yyyy"), ultimoDia);

    if (!openSelection(
            cdsExecSQL,
            QStringLiteral("select SALDO_FINAL,FECHADO  from CAIXA  where 1=1  and DATA = :pa0 ")
                + sSqlCompl,
            {ultimoDia}, QStringLiteral("Ultimo Saldo de Caixa")))
        return 0;
    // Just the current row is read, so sSqlCompl has to narrow the day to a single cash. Both
    // values are copied before the set is closed.
    const double saldo = cdsExecSQL->fieldByName(QStringLiteral("SALDO_FINAL"))->asFloat();
    // Anything but "S", an empty flag included, counts as a cash still open.
    const bool fechado = cdsExecSQL->fieldByName(QStringLiteral("FECHADO"))->asString().trimmed()
                         == QLatin1String("S");
    cdsExecSQL->close();
    if (fechado) {
        // bMostrarMensagem silences this notice only; the warning about an unclosed cash is shown
        // regardless.
        if (bMostrarMensagem) {
            UserFeedback::bringApplicationToFront();
            UserFeedback::information(
                QStringLiteral("O Caixa será inciado com o Saldo Final do dia %1"
                               "  no Valor de %2")
                    .arg(diaTexto, Format::formatFloat(QStringLiteral("R$ #,##0.00"), saldo)));
        }
        return saldo;
    }
    UserFeedback::bringApplicationToFront();
    // Set only on this path, where a previous cash exists and is not closed. The 0 returned below
    // is then no balance, and the caller has to check the flag.
    bFechado = false;
    UserFeedback::warning(
        QStringLiteral("O Caixa anterior deve estar FECHADO, para você abrir um novo Caixa. "));
    return 0;
}

bool FinanceReportsData::SelecionaCupomPagamentosCaixa(const QDate &dInicio, const QDate &dFim,
                                                       const QString &pSqlCompl, bool bUsarData)
{
    cdsRelCupomPagtoAgrupado->close();
    // Runs the pending events while the set is closed, so a slot triggered here finds no rows in
    // it.
    QCoreApplication::processEvents();
    // The text of valorSemTroco follows "SUM" directly and is followed directly by "As", so it has
    // to bring its own parentheses. It is given the aliases of the payment and the sale used
    // below.
    const QString sql =
        QStringLiteral(" Select TP.DESCRICAO, SUM")
        + SalePayments::valorSemTroco(QStringLiteral("CP"), QStringLiteral("CU"))
        + QStringLiteral(
            "As ValorPagto, TP.VINCULADO, "
            " TP.GERAR_A_RECEBER, TP.COMISSAO, TP.CHAMA_CAD_CHEQUE_EXTERNO, TP.SOMAR_CAIXA "
            " From CUPOMFISCAL CU, CUPOMPAGAMENTO  CP, TIPOPAGAMENTO TP "
            " Where CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA "
            " and CP.ID_TIPOPAGAMENTO = TP.ID ")
        + (bUsarData ? QStringLiteral(" and CU.DT_CAIXA Between :pa0 and :pa1 ")
                     : QStringLiteral(" "))
        + pSqlCompl
        + QStringLiteral(" Group By TP.DESCRICAO, TP.VINCULADO, TP.GERAR_A_RECEBER, TP.COMISSAO, "
                         " TP.CHAMA_CAD_CHEQUE_EXTERNO, TP.SOMAR_CAIXA ");
    // The values must match the placeholders: without bUsarData the SQL has none and the list is
    // empty. The dates are then ignored, and pSqlCompl alone limits the sales.
    return openSelection(cdsRelCupomPagtoAgrupado, sql,
                         bUsarData ? periodParams(Period::DaysOnly, dInicio, dFim) : QVariantList(),
                         QStringLiteral("Soma Pagamentos CUPOM"));
}

bool FinanceReportsData::SelecionarConta_A_Receber_PG_Agrupar(const QDate &dInicio, const QDate &dFinal,
                                                              const QString &sSqlCompl)
{
    cdsRelContaReceberPagtoAgrupado->close();
    QCoreApplication::processEvents();
    // Conditions in sSqlCompl can name LAR for the title, LARPG for the payment and TPTO for the
    // type. The period applies to the payment date, so a title paid in two parts counts each part
    // on its own day.
    return openSelection(cdsRelContaReceberPagtoAgrupado,
                         pagamentosAgrupados(QStringLiteral("LANCAMENTO_A_RECEBER"),
                                             QStringLiteral("LANCAMENTO_A_RECEBER_PG"),
                                             QStringLiteral("LARPG"),
                                             QStringLiteral("id_lancamento_a_receber"))
                             + sSqlCompl + kAgrupamentoTipo,
                         periodParams(Period::DaysOnly, dInicio, dFinal),
                         QStringLiteral("Conta A Receber Pagamento Consulta Agrupada Periodo."));
}

bool FinanceReportsData::SelecionarConta_A_Pagar_PG_Agrupar(const QDate &dInicio, const QDate &dFinal,
                                                            const QString &sSqlCompl)
{
    cdsRelContaPagarPagtoAgrupado->close();
    QCoreApplication::processEvents();
    // The payment alias is LAPPG here, but the title is still LAR, so a condition on the payable
    // itself has to be written with LAR.
    return openSelection(cdsRelContaPagarPagtoAgrupado,
                         pagamentosAgrupados(QStringLiteral("LANCAMENTO_A_PAGAR"),
                                             QStringLiteral("LANCAMENTO_A_PAGAR_PG"),
                                             QStringLiteral("LAPPG"),
                                             QStringLiteral("id_lancamento_a_pagar"))
                             + sSqlCompl + kAgrupamentoTipo,
                         periodParams(Period::DaysOnly, dInicio, dFinal),
                         QStringLiteral("Conta A Pagar Pagamento Consulta Agrupada Periodo."));
}

// Returns credits and debits separately and leaves the subtraction to the caller: movements with
// credits of 100 and 50 and a debit of 30 give 150 and 30.
void FinanceReportsData::SomaCaixaMovimento(int pID_Caixa, int pID_Empresa, double &dCredito,
                                            double &dDebito)
{
    // Cleared first so that a failed selection leaves zeros and not the caller's old values.
    dCredito = 0;
    dDebito = 0;
    // The values are bound company first, then cash, the reverse of the method's parameters;
    // swapping them would sum another cash without an error.
    if (!openSelection(
            cdsExecSQL,
            QStringLiteral(" select sum(VALOR_CREDITO) as CREDITO, sum(VALOR_DEBITO) as DEBITO "
                           " from CAIXA_MOVIMENTO where ID_EMPRESA = :pa0 and ID_CAIXA = :pa1 "),
            {pID_Empresa, pID_Caixa}, QStringLiteral("Soma Caixa Movimento")))
        return;
    dCredito = cdsExecSQL->fieldByName(QStringLiteral("CREDITO"))->asFloat();
    dDebito = cdsExecSQL->fieldByName(QStringLiteral("DEBITO"))->asFloat();
    cdsExecSQL->close();
}
