// Totals of receivable and payable instalments recomputed from their payments, bank titles and
// title anticipation, and the refinancing lookups of the second module.
#include "data/DMClient2.h"

#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/SqlConnection.h"

namespace {

// What the payments of one instalment add up to.
struct TotaisPagamentos
{
    // Plain sums in double; somarPagamentos rounds them once, after the last row, so that rounding
    // differences do not pile up row by row.
    double pago = 0, multa = 0, juros = 0, outros = 0, desconto = 0;
    int quantidade = 0;
    QDate ultimoPagamento; // null when there was no payment
};

// Walks the payment set from its first row to its last. The latest payment is the row the
// walk ends on (receivables: the set is ordered by payment number) or, where the set comes
// newest first, the latest date of all.
TotaisPagamentos somarPagamentos(ClientDataSet *pagamentos, bool ultimaLinha)
{
    TotaisPagamentos t;
    // Bound controls would otherwise follow the cursor through every row of the walk.
    pagamentos->disableControls();
    struct Reativar
    {
        // The destructor turns the controls back on at every way out, also when reading a field
        // throws in the middle of the walk.
        ClientDataSet *ds;
        ~Reativar() { ds->enableControls(); }
    } reativar{pagamentos};
    // The walk moves the set's own cursor and leaves it past the last row, which is why both
    // callers go back to the first row afterwards. An empty set skips the loop and gives zeros, a
    // count of 0 and a null date.
    for (pagamentos->first(); !pagamentos->eof(); pagamentos->next()) {
        t.pago += pagamentos->fieldByName(QStringLiteral("VALOR"))->asFloat();
        t.juros += pagamentos->fieldByName(QStringLiteral("VALOR_JUROS"))->asFloat();
        t.multa += pagamentos->fieldByName(QStringLiteral("VALOR_MULTA"))->asFloat();
        t.outros += pagamentos->fieldByName(QStringLiteral("VALOR_OUTROS"))->asFloat();
        t.desconto += pagamentos->fieldByName(QStringLiteral("VALOR_DESCONTO"))->asFloat();
        const QDate data = pagamentos->fieldByName(QStringLiteral("DT_PAGAMENTO"))->asDate();
        // With ultimaLinha each row overwrites the date, so the order of the set decides. Without
        // it only a later date replaces the one held. Rows dated 10 March and then 5 March give 5
        // March in the first case and 10 March in the second.
        if (ultimaLinha || !t.ultimoPagamento.isValid() || data > t.ultimoPagamento)
            t.ultimoPagamento = data;
        ++t.quantidade;
    }
    // Brings the binary sums back to cents before they are stored: 0.10 + 0.20 adds up to slightly
    // more than 0.30 in a double and is written as 0.30.
    for (double *v : {&t.pago, &t.juros, &t.multa, &t.outros, &t.desconto})
        *v = Format::roundHalfAway(*v, 2);
    return t;
}

// The totals statement of an instalment table; the days between due date and last payment
// are counted from the date being stored (the database would count from the row's previous
// one: SET expressions see the row as it was).
QString totaisSql(const char *tabela, bool comData, const QString &depois,
                  bool comAcordo = false)
{
    // A renegotiated receivable owes the interest and expenses of its agreement until they
    // are paid: they stay in its totals beside what the payments add.
    QString sql = comAcordo
                      ? QStringLiteral(" UPDATE   %1  SET  TOTAL_PAGO =  :pa0,  TOTAL_MULTA =  :pa1, "
                                       " TOTAL_JUROS = :pa2 + COALESCE(JUROS_ACORDO, 0), "
                                       " TOTAL_OUTROS = :pa3 + COALESCE(OUTROS_ACORDO, 0), "
                                       " TOTAL_DESCONTO = :pa4,  QTD_PAGTOS = :pa5, ")
                      : QStringLiteral(" UPDATE   %1  SET  TOTAL_PAGO =  :pa0,  TOTAL_MULTA =  :pa1, "
                                       " TOTAL_JUROS = :pa2,  TOTAL_OUTROS = :pa3, "
                                       " TOTAL_DESCONTO = :pa4,  QTD_PAGTOS = :pa5, ");
    // The table name goes in before the caller's ending is appended, so the %1 of this text cannot
    // mix with the text of depois.
    sql = sql.arg(QLatin1String(tabela));
    // comData must agree with the caller's parameter list: :pa6 exists only in the dated form, and
    // its one value serves both places. The days are due date minus payment date, so an instalment
    // due on the 10th and paid on the 15th gets -5, and one paid on the 8th gets 2. Without a
    // payment both columns are cleared, which also undoes the values of a payment since removed.
    if (comData)
        sql +=
            QStringLiteral(" DT_ULT_PAGTO = :pa6,  DIAS_PG = (dt_vencimento - cast(:pa6 as date))");
    else
        sql += QStringLiteral(" DT_ULT_PAGTO = null,  DIAS_PG = null");
    return sql + depois;
}

} // namespace

// --- totals ------------------------------------------------------------------------------------

bool TDMClient2::RecalcularTotaisLancamento_A_Receber(int pID)
{
    // The payments are selected again only when cdsConsulta_A_Receber has rows. Otherwise the walk
    // adds up what cdsLancamento_A_Receber_PG already holds, so the caller must have it on the
    // payments of pID.
    if (!cdsConsulta_A_Receber->isEmpty())
        SelecionarLancamento_Receber_Cupom_PG(pID, DMClient->idEmpresa_DM);
    const TotaisPagamentos t = somarPagamentos(cdsLancamento_A_Receber_PG, true);
    // Count, fine, interest, others, discount and paid amount go by position. Five of them are
    // doubles, so a swapped pair would still compile and end up in the wrong column.
    const bool gravou = AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(
        pID, t.quantidade, t.multa, t.juros, t.outros, t.desconto, t.pago, t.ultimoPagamento,
        DMClient->idEmpresa_DM);
    // Done whether or not the update worked, so the screen's set does not stay at its end.
    cdsLancamento_A_Receber_PG->first();
    return gravou;
}

// Adds up the rows of cdsLancamento_A_Pagar_PG and writes the sums over the stored totals. When
// cdsLancamento_A_Pagar is empty nothing is selected first, and the payment set must already
// belong to pID.
bool TDMClient2::RecalcularTotaisLancamento_A_Pagar(int pID)
{
    // As for receivables: the latest payment's date and one payment per row. False when the
    // update failed (reported by it).
    if (!cdsLancamento_A_Pagar->isEmpty())
        SelecionarLancamento_Pagar_Notas_PG(pID);
    // With false the dates are compared, so the result does not depend on the order of the rows.
    const TotaisPagamentos t = somarPagamentos(cdsLancamento_A_Pagar_PG, false);
    const bool gravou = AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(
        pID, t.quantidade, t.multa, t.juros, t.outros, t.desconto, t.pago, t.ultimoPagamento);
    cdsLancamento_A_Pagar_PG->first();
    return gravou;
}

// Writes finished totals instead of adding to the stored ones, so running it twice with the same
// payments leaves the same row. The agreement's amounts are added by the statement itself and must
// not be part of dJuros or dOutros: with dJuros 2.00 and JUROS_ACORDO 10.00, TOTAL_JUROS becomes
// 12.00.
bool TDMClient2::AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(
    int pID_Receber, int iQtdPagto, double dMulta, double dJuros, double dOutros, double dDesconto,
    double dPago, const QDate &dtDataPagto, int iID_Empresa)
{
    const bool comData = dtDataPagto.isValid();
    // The order is that of :pa0 to :pa5 in totaisSql, paid amount first and count last, not that
    // of this method's arguments.
    QVariantList params{dPago, dMulta, dJuros, dOutros, dDesconto, iQtdPagto};
    // The seventh value goes in only when the text has a :pa6; the same flag steers both.
    if (comData)
        params << dtDataPagto;
    return runStatement(totaisSql("LANCAMENTO_A_RECEBER", comData,
                                  QStringLiteral(",  data_alt = current_timestamp "
                                                 " Where  ID = %1       and ID_EMPRESA = %2")
                                      .arg(pID_Receber)
                                      .arg(iID_Empresa),
                                  true),
                        params, QStringLiteral("Atualiza-Lançamento A Receber."));
}

// The payables' side of the same statement. A null dtDataPagto clears the last payment date and
// the days; the sums and the count are written either way.
bool TDMClient2::AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(int pID_Pagar, int iQtdPagto,
                                                                   double dMulta, double dJuros,
                                                                   double dOutros, double dDesconto,
                                                                   double dPago,
                                                                   const QDate &dtDataPagto)
{
    const bool comData = dtDataPagto.isValid();
    QVariantList params{dPago, dMulta, dJuros, dOutros, dDesconto, iQtdPagto};
    if (comData)
        params << dtDataPagto;
    // Payables take the form without agreement columns, set no data_alt, and find the row by ID
    // alone.
    return runStatement(
        totaisSql("LANCAMENTO_A_PAGAR", comData, QStringLiteral("  Where  ID = %1").arg(pID_Pagar)),
        params, QStringLiteral("Atualiza-Lançamento A Pagar."));
}

// --- bank titles and anticipation --------------------------------------------------------------

bool TDMClient2::TrocarTituloBanco_Lanc_A_Receber(int pID_Receber, int pID_Empresa,
                                                  int pIdBancoConta, const QString &pNossoNumero)
{
    // The new bank account and title number go in together with TITULOENVIADO = 'N', so the title
    // counts as generated but not yet sent, even if the former one had been sent. The definition
    // date is the day of agora(), without the time.
    return runStatement(QStringLiteral(" UPDATE   LANCAMENTO_A_RECEBER  SET  GEROUBOLETO = 'S', "
                                       " TITULOENVIADO = 'N',  ID_BANCO_CONTA = :pa0, "
                                       " NOSSONUMERO = :pa1,  DATADEFINIUTITULO = :pa2 "
                                       " Where ID = :pa3 AND ID_EMPRESA = :pa4 "),
                        {pIdBancoConta, pNossoNumero, agora().date(), pID_Receber, pID_Empresa},
                        QStringLiteral("Atualiza-Lançamento A Receber Titulos."));
}

// Adds one row for each call and does not look for an earlier one of the same title, so the caller
// must call it once per anticipated title.
bool TDMClient2::GravarLancamentosAntecipados(int iID_LANC_RECEBER, int iID_LANC_ANTECIPADO,
                                              const QString &iNossoNumero, double dValorJuros,
                                              double dValorTitulo)
{
    return runStatement(
        QStringLiteral(" Insert Into LANCAMENTO_A_RECEBER_ANT "
                       "  (ID_LANCAMENTO_A_RECEBER,ID_LANCAMENTO_ANTECIPACAO,"
                       "NOSSO_NUMERO,VALOR_JUROS,VALOR_TITULO) "
                       " Values(:pa0,:pa1,:pa2,:pa3,:pa4)"),
        {iID_LANC_RECEBER, iID_LANC_ANTECIPADO, iNossoNumero, dValorJuros, dValorTitulo},
        QStringLiteral("Lançamento A Receber Antecipado."), QStringLiteral("Erro Insert SQL"));
}

// Stores the total it is given; the rows written by GravarLancamentosAntecipados are not added up
// here, so the caller keeps both in step.
bool TDMClient2::GravarTotalJurosAntecipacao(int iID, double dTotalJuros)
{
    return runStatement(QStringLiteral(" Update LANCAMENTO_ANTECIPACAO "
                                       "   SET TOTAL_TITULOS_JUROS = :pa0  Where ID = :pa1"),
                        {dTotalJuros, iID},
                        QStringLiteral("Lançamento Antecipado Total juros titulos."),
                        QStringLiteral("Erro UPDATE SQL"));
}

// --- refinancing -------------------------------------------------------------------------------

int TDMClient2::SelecionaMaxRefinanciamento()
{
    // The highest number over all companies and customers. It is read, not reserved. With no
    // refinancing stored max() is null and the result is 0.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" select max(ID_REFINANCIAMENTO) as max_refin "
                                      " from lancamento_a_receber "),
                       {}, QStringLiteral("MAX_REFIN"),
                       QStringLiteral("Auxiliar Max Refinanciamento"))
        .toInt();
}

bool TDMClient2::SelecionaLancamento_A_Receber_ListaRefinanciamento(int nID_Empresa,
                                                                    int nID_CLiente, int Parcela,
                                                                    const QString &nNum_Documento)
{
    // PARCELA >= takes in the given instalment: from 4 in a document of 10, rows 4 to 10 come.
    // Paid instalments are not left out, and without an Order By the caller cannot count on the
    // row order. The rows replace whatever cdsLancamento_A_Receber held.
    return openSelection(cdsLancamento_A_Receber,
                         QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER "
                                        " Where ID_EMPRESA = %1 and ID_CLIENTE = %2"
                                        " and NUM_DOCUMENTO = %3 and TIPO_LANCAMENTO = 'L'"
                                        " and PARCELA >= %4")
                             .arg(nID_Empresa)
                             .arg(nID_CLiente)
                             .arg(QuotedStr(nNum_Documento))
                             .arg(Parcela),
                         {}, QStringLiteral("Lançamento a Receber Nosso Numero - CRUD."));
}

bool TDMClient2::Selecionar_Controle_Refinanciado(int iID_Empresa, int iID_CLIENTE)
{
    // DESFEITO is not part of the condition, so undone refinancings come too; the caller tells
    // them apart by that column.
    return openSelection(cdsLancto_a_rec_contrrefi,
                         QStringLiteral(" Select *  From Lancto_A_Rec_ContrRefi  "
                                        " Where  ID_CLIENTE= %1 and ID_EMPRESA=%2 Order By ID  ")
                             .arg(iID_CLIENTE)
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Controle Refinanciamento."));
}

bool TDMClient2::Selecionar_Controle_Refinanciado_Mov_Banco(int iRefinanciamento)
{
    // Left open for the caller.
    return openSelection(sds_Con_2Camadas,
                         QStringLiteral(" Select *  From lancto_a_rec_refin_banco  "
                                        " Where  id_refinanciamento= %1 Order By id_extrato  ")
                             .arg(iRefinanciamento),
                         {}, QStringLiteral("Refinanciamentos lançados no Extrato Bancário."));
}

double TDMClient2::VerificaLanctoRecRefinanciamento_TotalPago(int nID_Refinanciamento)
{
    // The sum is null when no instalment carries the number, and that reads as 0. A result of 0
    // therefore means either no such instalments or nothing paid on them yet.
    return selectValue(sds_Exec_2Camadas,
                       QStringLiteral(" Select sum(total_pago)as pago From LANCAMENTO_A_RECEBER  "
                                      " Where ID_REFINANCIAMENTO = :pa0 "),
                       {nID_Refinanciamento}, QStringLiteral("PAGO"),
                       QStringLiteral("Verifica se Refinanciamento já ocorreu pagamento."))
        .toDouble();
}
