// The payables module's queries: the consultation of instalments with their suppliers, their
// payments by period and the summaries by payment and supplier type, the instalments of one
// supplier invoice or supplier, their payments, a purchase invoice's totals per chart-of-accounts
// entry, the sums and the totals of an instalment recomputed from its payments, and the removal
// of an instalment or of a payment that came from a bank statement.
#include "finance/accounts/payables/PayablesData.h"
#include "finance/accounts/payables/PayableSettlement.h"

#include "finance/accounts/Instalments.h"
#include "data/LoggedUser.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "data/AuxiliaryQueries.h"

#include <QCoreApplication>

using namespace Instalments;

namespace {

// Supplier, town and instalment columns of the payable consultation, up to the term.
const char *const kFornecedorParcela =
    " F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CPF, F.CNPJ, F.FONE1, F.CELULAR1, F.email1, F.endereco,"
    " F.endereconum, F.complemento, F.bairro, M.nomeacentuado, F.uf, F.cep, LAP.ID,"
    " LAP.ID_FORNECEDOR, LAP.ID_TIPO_DOCUMENTO, LAP.ID_CHEQUE_EXT, LAP.ID_USUARIO,"
    " LAP.TIPO_LANCAMENTO, LAP.NUM_NOTA, LAP.PARCELA, LAP.PARCELA_DE, LAP.DT_VENCIMENTO, %1"
    " LAP.VALOR, LAP.NUM_DOCUMENTO, LAP.DT_ULT_PAGTO, LAP.TOTAL_PAGO, LAP.QTD_PAGTOS,"
    " TP.descricao as TipoDeDocumentos, LAP.TOTAL_MULTA, LAP.TOTAL_JUROS, LAP.TOTAL_DESCONTO,"
    " LAP.ID_EMPRESA, LAP.TOTAL_OUTROS, (LAP.DT_VENCIMENTO-LAP.DT_EMISSAO)as Prazo,"
    " LAP.IND_AUTORIZACAO";

// Suppliers are not kept per company: joined by their key alone. A supplier without a
// municipality still has its payables listed.
const char *const kConsultaFrom =
    " from LANCAMENTO_A_PAGAR LAP inner join FORNECEDOR F on F.id = LAP.ID_FORNECEDOR"
    " left join MUNICIPIO M on M.id = F.id_municipio"
    " inner join TIPODOCUMENTO TP on TP.id = LAP.id_tipo_documento where 1 = 1 ";

// Each from clause ends in a where that holds for every joined row, so a caller only appends a
// filter starting with " and " and then its order. The column list is filled in before any of that
// is added, so a percent sign in a caller's LIKE pattern is not taken for a placeholder.
QString consultaAPagar(const char *from = kConsultaFrom)
{
    // The %1 in the shared column list becomes the issue date here. pagamentosAPagar() fills it
    // with nothing, so payment rows carry Prazo but no DT_EMISSAO.
    return QStringLiteral(" select")
           + QString::fromLatin1(kFornecedorParcela).arg(QStringLiteral("LAP.DT_EMISSAO,"))
           + QStringLiteral(", LAP.OBS, LAP.ID_PLANO_CONTA") + QString::fromLatin1(from);
}

// The same rows read first from the supplier, for a search on the supplier's columns: the
// supplier's index finds it and its payables come through the index of their supplier (the
// engine would otherwise choose by what it knows of the indexes, and may read every payable).
const char *const kConsultaFromFornecedor =
    " from FORNECEDOR F left join LANCAMENTO_A_PAGAR LAP on LAP.ID_FORNECEDOR = F.id"
    " left join MUNICIPIO M on M.id = F.id_municipio"
    " left join TIPODOCUMENTO TP on TP.id = LAP.id_tipo_documento"
    " where LAP.ID_FORNECEDOR = F.id and TP.id = LAP.id_tipo_documento ";

// The payments of a period, with the supplier (with or without a municipality), the
// instalment and the payment type.
QString pagamentosAPagar()
{
    // Gives one row per payment, with the instalment's columns repeated on each. An instalment of
    // 300 paid as 100 and 200 comes back twice, both rows with VALOR 300 and with VVL_PAGO 100 and
    // 200. Amounts paid must therefore be summed from the VVL_ columns, and the aliases keep them
    // apart from the instalment's own VALOR.
    return QStringLiteral(" select") + QString::fromLatin1(kFornecedorParcela).arg(QString())
           + QStringLiteral(
               ", LAPPG.DT_PAGAMENTO as V_DT_PAGAMENTO, LAPPG.VALOR as VVL_PAGO,"
               " LAPPG.VALOR_JUROS as VVL_JUROS, LAPPG.VALOR_MULTA as VVL_MORA,"
               " LAPPG.VALOR_DESCONTO as VVL_DESCONTO,"
               " LAPPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO, LAPPG.ID_PLANO_CONTA,"
               " LAPPG.ID_CAIXA, LAPPG.ID_CAIXA_MOVIMENTO, TPTO.descricao as V_TipoDePagamento,"
               " LAPPG.VALOR_OUTROS as VV_OUTROS "
               " from LANCAMENTO_A_PAGAR_PG LAPPG"
               " inner join LANCAMENTO_A_PAGAR LAP on LAP.ID = LAPPG.ID_LANCAMENTO_A_PAGAR"
               "   and LAP.ID_EMPRESA = LAPPG.ID_EMPRESA"
               " inner join FORNECEDOR F on F.id = LAP.ID_FORNECEDOR"
               " inner join TIPOPAGAMENTO TPTO on TPTO.ID = LAPPG.ID_TIPO_PAGAMENTO"
               " left join MUNICIPIO M on M.id = F.id_municipio"
               " inner join TIPODOCUMENTO TP on TP.id = LAP.id_tipo_documento"
               " where LAPPG.DT_PAGAMENTO Between :pa0 and :pa1 ");
}

// Shared by the selection of a supplier's instalments and by the one that reads a single
// instalment by its key.
const QString kPayablesTituloIDFornecedor = QStringLiteral("Lançamento A Pagar ID Fornecedor.");

} // namespace

// For filters that carry their values in their own text; use the overload with params when the
// filter has placeholders. False means either no row or a failed selection.
// ExtornarPagtoVindoExtrato() shows how to tell the two apart, by whether the dataset is active.
bool PayablesData::SelecionarLancamento_A_Pagar(const QString &sSqlCompl, const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_A_Pagar, consultaAPagar() + sSqlCompl + sSqlOrdem, {},
                         QStringLiteral("Lançamento A Pagar Consulta."));
}

// The filter numbers its own placeholders from :pa0, in the order of params, since neither from
// clause binds a value. The column aliases are the same in both forms, so one filter and one order
// work with doFornecedor true or false.
bool PayablesData::SelecionarLancamento_A_Pagar(const QString &sSqlCompl, const QString &sSqlOrdem,
                                                const QVariantList &params, bool doFornecedor)
{
    // Although this form uses left joins, its where clause asks for a matching instalment and
    // document type, so a supplier without payables gives no row and both branches list the same
    // rows.
    if (doFornecedor)
        return openSelection(cdsConsulta_A_Pagar,
                             consultaAPagar(kConsultaFromFornecedor) + sSqlCompl + sSqlOrdem,
                             params, QStringLiteral("Lançamento A Pagar Consulta."));
    return openSelection(cdsConsulta_A_Pagar, consultaAPagar() + sSqlCompl + sSqlOrdem, params,
                         QStringLiteral("Lançamento A Pagar Consulta."));
}

// sCampoData goes into the statement as it is, so it must name a date column of the joined tables,
// with its alias, such as LAP.DT_VENCIMENTO. The period takes :pa0 and :pa1 and no other value is
// bound, so sSqlCompl must hold its values in its text.
bool PayablesData::SelecionarLancamento_A_Pagar_Periodo(const QString &sCampoData,
                                                        const QDate &dInicio, const QDate &dFinal,
                                                        const QString &sSqlCompl,
                                                        const QString &sSqlOrdem)
{
    // The period comes before the caller's filter and the order comes last, so sSqlCompl has to
    // start with " and " or be blank.
    const QString sql = consultaAPagar() + QStringLiteral(" AND ") + sCampoData
                        + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem;
    const QString titulo = QStringLiteral("Lançamento A Pagar Consulta Periodo.");
    // Ordered by the period's own date, runs of days read one after another are the same rows
    // in the same order: the first rows show without the whole period being sorted.
    if (orderedFirstBy(sSqlOrdem, sCampoData))
        return openSelectionInParts(cdsConsulta_A_Pagar, sql, listPeriodRuns(dInicio, dFinal),
                                    titulo);
    // Another order, such as by supplier name, needs the whole period in one selection: runs of
    // days read apart would each be sorted on their own, and the names would start again at each
    // run.
    return openSelection(cdsConsulta_A_Pagar, sql, periodParams(Period::AsGiven, dInicio, dFinal),
                         titulo);
}

// Fills cdsConsulta_A_Pagar_PG and leaves the list of instalments in cdsConsulta_A_Pagar as it
// was. The period is that of the payment date, so an instalment due in another month is listed
// when it was paid within these days.
bool PayablesData::SelecionarLancamento_A_Pagar_Periodo_PG(const QDate &dInicio,
                                                           const QDate &dFinal,
                                                           const QString &sSqlCompl,
                                                           const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_A_Pagar_PG, pagamentosAPagar() + sSqlCompl + sSqlOrdem,
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Lançamento A Pagar Pagamento Consulta Periodo."));
}

// The filter may use just the aliases LAP, LAPPG and TPTO, as supplier, town and document type are
// not joined here. Rows are grouped by the type's description and SOMAR_CAIXA, so two payment
// types equal in both add up into one row. The rows stay in sds_Exec_2Camadas, which
// SelecionarLancamento_Pagar_Notas_PG_MAX() also uses, so read them before calling it.
bool PayablesData::SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(const QDate &dInicio,
                                                                   const QDate &dFinal,
                                                                   const QString &sSqlCompl)
{
    // Left open for the caller.
    return openSelection(auxiliaryQueries().sds_Exec_2Camadas,
                         QStringLiteral(" select TPTO.descricao as V_TipoDePagamento,"
                                        " TPTO.descricao, Sum(LAPPG.VALOR)as VVL_PAGO,"
                                        " Sum(LAPPG.VALOR_JUROS)as VVL_JUROS,"
                                        " Sum(LAPPG.VALOR_MULTA)as VVL_MORA,"
                                        " Sum(LAPPG.VALOR_DESCONTO)as VVL_DESCONTO,"
                                        " TPTO.SOMAR_CAIXA "
                                        " from LANCAMENTO_A_PAGAR LAP, LANCAMENTO_A_PAGAR_PG LAPPG,"
                                        " TIPOPAGAMENTO TPTO "
                                        " where LAPPG.ID_LANCAMENTO_A_PAGAR = LAP.ID"
                                        " and LAPPG.ID_EMPRESA = LAP.ID_EMPRESA"
                                        " and LAPPG.ID_TIPO_PAGAMENTO = TPTO.ID"
                                        " and LAPPG.DT_PAGAMENTO Between :pa0 and :pa1 ")
                             + sSqlCompl
                             + QStringLiteral(" Group by TPTO.descricao, TPTO.SOMAR_CAIXA "),
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Lançamento A Pagar Pagamento Consulta Agrupada Periodo."));
}

// Joins the same tables under the same aliases as pagamentosAPagar(), so the filter given to the
// list of payments can be given here too and the summary covers the same rows. It groups by the
// type's key as well as its description, so two types with the same description stay apart. The
// result shares sds_Con_2Camadas with the supplier type summary and with
// PegaSomaLancamento_A_Pagar(): read it before calling either.
bool PayablesData::SelecionaResumoTipoPagtoContaPagarPagas(const QDate &dInicio,
                                                           const QDate &dFinal,
                                                           const QString &sSqlCompl)
{
    // Left open for the caller.
    return openSelection(
        auxiliaryQueries().sds_Con_2Camadas,
        QStringLiteral(" select Sum(LAPPG.VALOR)as VVL_PAGO,"
                       " Sum(LAPPG.VALOR_JUROS)as VVL_JUROS,"
                       " Sum(LAPPG.VALOR_MULTA)as VVL_MORA,"
                       " Sum(LAPPG.VALOR_DESCONTO)as VVL_DESCONTO,"
                       " Sum(LAPPG.VALOR_OUTROS)as VV_OUTROS,"
                       " LAPPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO,"
                       " TPTO.descricao as V_TipoDePagamento "
                       " from LANCAMENTO_A_PAGAR_PG LAPPG"
                       " inner join LANCAMENTO_A_PAGAR LAP on LAP.ID = LAPPG.ID_LANCAMENTO_A_PAGAR"
                       "   and LAP.ID_EMPRESA = LAPPG.ID_EMPRESA"
                       " inner join FORNECEDOR F on F.id = LAP.ID_FORNECEDOR"
                       " inner join TIPOPAGAMENTO TPTO on TPTO.ID = LAPPG.ID_TIPO_PAGAMENTO"
                       " left join MUNICIPIO M on M.id = F.id_municipio"
                       " inner join TIPODOCUMENTO TP on TP.id = LAP.id_tipo_documento"
                       " where LAPPG.DT_PAGAMENTO Between :pa0 and :pa1 ")
            + sSqlCompl + QStringLiteral(" Group by LAPPG.ID_TIPO_PAGAMENTO, TPTO.descricao "),
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Resumo Contas a Pagar - Pago Documento."));
}

// Sums the payments per supplier type, so a payment whose supplier has no type is left out and the
// total can be lower than that of the payment type summary. Filters may use LAP, LAPPG and F, in
// either case, but not the payment type, document type or town. TfRelTipoFornecResumo prints
// fields named like the two columns returned, DESCRICAO and VALORPAGO.
bool PayablesData::SelecionaResumoTipoFornecedor(const QDate &dInicio, const QDate &dFinal,
                                                 const QString &sSqlCompl)
{
    // Left open for the caller.
    return openSelection(auxiliaryQueries().sds_Con_2Camadas,
                         QStringLiteral(" select fp.descricao, Sum(lappg.valor)as valorpago "
                                        " from LANCAMENTO_A_PAGAR_PG lappg "
                                        " inner join LANCAMENTO_A_PAGAR lap"
                                        " on (lap.id = lappg.id_lancamento_a_pagar"
                                        " and lap.id_empresa = lappg.id_empresa) "
                                        " inner join FORNECEDOR f on (f.id = lap.id_fornecedor) "
                                        " inner join fornecedortipo fp"
                                        " on (fp.id = f.id_fornecedortipo) "
                                        " where lappg.DT_PAGAMENTO Between :pa0 and :pa1 ")
                             + sSqlCompl + QStringLiteral(" Group by fp.descricao "),
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Resumo Contas a Pagar - Pago Documento."));
}

// An invoice number and series can repeat among suppliers, so the supplier and the company are
// part of the search. The instalments come in order of due date, with the instalment number and
// then the key settling ties.
bool PayablesData::SelecionarLancamento_Pagar_Notas(const QString &pID_Notas,
                                                    const QString &pSerie_Nota, int pID_Fornecedor,
                                                    int pID_Empresa)
{
    // Closed before the events are processed, so that the repaint does not show the previous
    // invoice's instalments. Other waiting events run there too, so a handler may act while this
    // dataset is closed.
    cdsLancamento_A_Pagar->close();
    // The screens repaint before the instalments come back.
    QCoreApplication::processEvents();
    // The two quoted texts fill %1 and %2 together; each later arg() takes the lowest number left,
    // so the company must come before the supplier, the reverse of the order of the parameters.
    return openSelection(cdsLancamento_A_Pagar,
                         QStringLiteral(" Select *  From LANCAMENTO_A_PAGAR  Where NUM_NOTA = %1"
                                        " and SERIE_NOTA = %2 and ID_Empresa = %3"
                                        " and ID_Fornecedor = %4 Order by DT_VENCIMENTO, PARCELA, ID")
                             .arg(QuotedStr(pID_Notas), QuotedStr(pSerie_Nota))
                             .arg(pID_Empresa)
                             .arg(pID_Fornecedor),
                         {}, QStringLiteral("Lançamento A Pagar."), {.disableControls = true});
}

// Has no condition on the company, so the supplier's instalments of every company are listed
// unless pFiltroSql narrows them. That filter is placed between the where and the order, so it
// must start with " and " and must not bring an order of its own. The latest due dates come first.
bool PayablesData::SelecionarLancamento_Pagar_Notas_IDFornecedor(int pID_Fornecedor,
                                                                 const QString &pFiltroSql)
{
    return openSelection(cdsLancamento_A_Pagar,
                         QStringLiteral(" Select *  From LANCAMENTO_A_PAGAR "
                                        " Where ID_FORNECEDOR = %1")
                                 .arg(pID_Fornecedor)
                             + pFiltroSql + QStringLiteral(" Order by DT_VENCIMENTO DESC, PARCELA DESC, ID DESC"),
                         {}, kPayablesTituloIDFornecedor);
}

// Bound to the session's company: the key of an instalment that belongs to another company selects
// nothing and gives false, just as an unknown key does.
bool PayablesData::SelecionarLancamento_Pagar_ID(int pID)
{
    return openSelection(cdsLancamento_A_Pagar,
                         QStringLiteral(" Select *  From LANCAMENTO_A_PAGAR "
                                        " Where ID = %1 and ID_EMPRESA = %2")
                             .arg(pID)
                             .arg(clientSession().idEmpresa_DM),
                         {}, kPayablesTituloIDFornecedor);
}

// The latest payment comes first, so the first row is the one last made. No rows is a normal
// result for an unpaid instalment, and false then does not mean an error. It replaces what
// cdsLancamento_A_Pagar_PG held, which RecalcularTotaisLancamento_A_Pagar() may go on to sum.
bool PayablesData::SelecionarLancamento_Pagar_Notas_PG(int pID_Pagar)
{
    return openSelection(cdsLancamento_A_Pagar_PG,
                         QStringLiteral(" Select *  From LANCAMENTO_A_PAGAR_PG "
                                        " Where ID_LANCAMENTO_A_PAGAR = %1"
                                        " Order by DT_PAGAMENTO DESC")
                             .arg(pID_Pagar),
                         {}, QStringLiteral("Lançamento A Pagar Pagto."));
}

// MAX over no payments still gives a row, with a null in it, and toInt() turns that into 0. So 0
// means that nothing has been paid yet, and payments numbered 1, 2 and 3 give 3.
int PayablesData::SelecionarLancamento_Pagar_Notas_PG_MAX(int pID_Pagar)
{
    return selectValue(
               auxiliaryQueries().sds_Exec_2Camadas,
               QStringLiteral(" Select MAX(PARCELA_PG)as Parcela From LANCAMENTO_A_PAGAR_PG "
                              " Where ID_LANCAMENTO_A_PAGAR = %1")
                   .arg(pID_Pagar),
               {}, QStringLiteral("PARCELA"), QStringLiteral("MAX-Lançamento A Pagar Pagto."))
        .toInt();
}

// Adds up the invoice's items by the chart-of-accounts entry of their product type. Items of 100
// and 50 under entry 7 and one of 30 under entry 9 give two rows, 150 and 30. The rows are left in
// the session's auxiliary dataset, so they must be read before something else uses it.
bool PayablesData::GerarLanctosPagarPorPlanoContas(int iIDNotaFiscal, int iIDEmpresa)
{
    // The invoice's key alone finds it; items whose product has no product type do not count.
    Q_UNUSED(iIDEmpresa);
    return openSelection(
        clientSession().cdsAuxiliar__,
        QStringLiteral(" select tp.id_plano_contas, Sum(nfi.valor_total)as total_plano "
                       " from notafiscal_item nfi "
                       " inner join produto p on (p.id = nfi.id_produto) "
                       " inner join tipoproduto tp on (tp.id = p.id_tipoproduto) "
                       " where nfi.id_notafiscal = :pa0 "
                       " Group by tp.id_plano_contas "),
        {iIDNotaFiscal}, QStringLiteral("Lançamento A Pagar Pagamento Consulta Agrupada Periodo."));
}

// The period and the selected company of the summaries of a period's payments (in
// PayablesDataSummaries.cpp).
QVariantList PayablesData::periodo(const QDate &inicio, const QDate &fim)
{
    // The order is what the statements count on: the dates are :pa0 and :pa1 and the company is
    // :pa2. Summaries that compare with the year before append two more dates as :pa3 and :pa4, so
    // a value added here would shift those.
    return periodParams(Period::AsGiven, inicio, fim) + QVariantList{clientSession().idEmpresa_DM};
}

// --- sums and totals ---------------------------------------------------------------------------

bool PayablesData::PegaSomaLancamento_A_Pagar(const QString &sSQLWhere, double &dSomaValor,
                                              double &dMediaPrazo, double &dMediaAtrazo,
                                              double &iQuantidade)
{
    // The shared select for sums has a gap for the table name, filled here with the payables
    // table; the caller's condition is added after that.
    const bool achou = openSelection(
        auxiliaryQueries().sds_Con_2Camadas,
        QString::fromLatin1(kSomaLancamentos).arg(QStringLiteral("lancamento_a_pagar")) + sSQLWhere,
        {}, QStringLiteral("Soma Valores - Contas a Pagar."));
    // Called even when nothing was found, with achou telling it so, as this is the one place here
    // where the four results are handed on to be set. The caller should test the returned value
    // before using them.
    return lerSomaLancamentos(auxiliaryQueries().sds_Con_2Camadas, achou, dSomaValor, dMediaPrazo,
                              dMediaAtrazo, iQuantidade);
}

// Takes the payments from the dataset and not from a sum in the database. They are read again only
// when cdsLancamento_A_Pagar has rows; when it is empty, the rows already in
// cdsLancamento_A_Pagar_PG are summed, so the caller must have loaded the payments of this same
// pID, as ExtornarPagtoVindoExtrato() does.
bool PayablesData::RecalcularTotaisLancamento_A_Pagar(int pID)
{
    // As for receivables: the latest payment's date and one payment per row. False when the
    // update failed (reported by it).
    if (!cdsLancamento_A_Pagar->isEmpty())
        SelecionarLancamento_Pagar_Notas_PG(pID);
    // The result of the reload is not tested, because an instalment without payments is a valid
    // case: its totals have to be written too.
    const TotaisPagamentos t = somarPagamentos(cdsLancamento_A_Pagar_PG, false);
    // Five doubles follow one another here, so a swapped pair would compile and store, say, the
    // fine as interest. Keep them in the order of the declaration.
    const bool gravou = AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(
        pID, t.quantidade, t.multa, t.juros, t.outros, t.desconto, t.pago, t.ultimoPagamento);
    // Puts the list back on its first row, which is the latest payment when it was loaded by
    // SelecionarLancamento_Pagar_Notas_PG().
    cdsLancamento_A_Pagar_PG->first();
    return gravou;
}

// Overwrites the totals with the values given and adds nothing to what is stored, so running it
// twice gives the same result.
bool PayablesData::AtualizarMultaJurosDescontoPagamento_Lanc_A_Pagar(int pID_Pagar, int iQtdPagto,
                                                                     double dMulta, double dJuros,
                                                                     double dOutros,
                                                                     double dDesconto, double dPago,
                                                                     const QDate &dtDataPagto)
{
    // With no payments left there is no last date. The flag tells totaisSql() so, and the value is
    // then left out of the list, which keeps the statement and its values in step.
    const bool comData = dtDataPagto.isValid();
    // This order is that of the statement's placeholders and not of the parameters: the amount
    // paid comes first here but sixth among the amounts and counts passed in. The date, when there
    // is one, goes last.
    QVariantList params{dPago, dMulta, dJuros, dOutros, dDesconto, iQtdPagto};
    if (comData)
        params << dtDataPagto;
    return runStatement(
        totaisSql("LANCAMENTO_A_PAGAR", comData, QStringLiteral("  Where  ID = %1").arg(pID_Pagar)),
        params, QStringLiteral("Atualiza-Lançamento A Pagar."));
}

// --- removals ------------------------------------------------------------------------------------

bool PayablesData::ExcluirRegContasAPagar(int iID, int iID_Empresa, int iIDUsuario)
{
    // The instalment is looked up by key and company together, so a key from another company finds
    // nothing to remove. The statement, the columns listed, the title and the user are handed over
    // as one request, and the result is that of removeFirstAudited().
    return removeFirstAudited(
        {auxiliaryQueries().cdsExecSQL__,
         QStringLiteral(" Select * From LANCAMENTO_A_PAGAR  Where ID = %1 AND ID_EMPRESA = %2")
             .arg(iID)
             .arg(iID_Empresa),
         {{"ID"},
          {"ID_EMPRESA"},
          {"ID_FORNECEDOR"},
          {"ID_TIPO_DOCUMENTO"},
          {"ID_CHEQUE_EXT"},
          {"ID_USUARIO"},
          {"TIPO_LANCAMENTO"},
          {"NUM_NOTA"},
          {"PARCELA"},
          {"DT_EMISSAO"},
          {"DT_VENCIMENTO"},
          {"VALOR"},
          {"NUM_DOCUMENTO"},
          {"DT_ULT_PAGTO"}},
         QStringLiteral("Contas a Pagar"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Contas a Pagar")});
}

// --- a payable payment that came from a bank statement -------------------------------------------

bool PayablesData::ExtornarPagtoVindoExtrato(int id_Banco_Conta_Extrato)
{
    // Works in the same dataset that lists an instalment's payments, so that list is replaced. The
    // steps are: find the payment by its statement row, check the user, then in one transaction
    // remove the payment and what it wrote elsewhere, write the audit row, and recompute the
    // instalment. A statement row without a payment returns true, since there is nothing to undo.
    ClientDataSet *pagamento = cdsLancamento_A_Pagar_PG;
    const QString titulo = QStringLiteral("Estornar Pagamento Vindo do Extrato");
    if (!openSelection(pagamento,
                       QStringLiteral(" Select *  From LANCAMENTO_A_PAGAR_PG "
                                      "  Where  ID_BANCO_CONTA_EXTRATO = %1")
                           .arg(id_Banco_Conta_Extrato),
                       {}, titulo))
        return pagamento->active(); // nothing to reverse; false when the selection failed
    // The user logged in is compared with the one on the payment, and later signs the audit row.
    const int usuario = FormSession::loginUserId();
    const int quemBaixou = pagamento->fieldByName(QStringLiteral("ID_USUARIO"))->asInteger();
    if (quemBaixou != usuario) {
        // Only who settled it reverses it, from that user's cash.
        UserFeedback::bringApplicationToFront();
        UserFeedback::warning(
            QStringLiteral("Atenção...\nO USUÁRIO que baixou (Usuário Id:%1) não é o "
                           "mesmo que esta tentando Estornar.")
                .arg(quemBaixou));
        UserFeedback::information(QStringLiteral(">>> Observação...\nAbra o Caixo do Usuário Id:%1"
                                                 "para efetuar o procedimento de Estorno.")
                                      .arg(quemBaixou));
        // Thrown outside the try below, so this abort reaches the caller as an exception instead
        // of a false result.
        abortSilently();
    }
    // The values needed later are copied now, because the record they come from is gone once
    // deleteRecord() has run.
    const int lancamento =
        pagamento->fieldByName(QStringLiteral("ID_LANCAMENTO_A_PAGAR"))->asInteger();
    const int empresa = pagamento->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger();
    const int movimento = pagamento->fieldByName(QStringLiteral("ID_CAIXA_MOVIMENTO"))->asInteger();
    const double valor = pagamento->fieldByName(QStringLiteral("VALOR"))->asFloat();
    // Text for the audit row, built while the record still exists. If the first fields were ID 15
    // and PARCELA_PG 2, it would begin "ID:15 | PARCELA_PG:2 | ".
    QString campos;
    // Stops at eleven fields, or sooner when the table has fewer. The select takes every column,
    // so the order of the table's columns decides which ones are recorded.
    for (int i = 0; i < 11 && i < pagamento->fieldCount(); ++i) {
        const Field *f = pagamento->field(i);
        campos += f->fieldName() + QLatin1Char(':') + f->asString() + QStringLiteral(" | ");
    }
    try {
        SqlConnection &conexao = *serverConnections().Conexao;
        // From here to the commit all changes stand or fall together: leaving the block in another
        // way undoes them.
        SqlTransaction tx(conexao);
        // What the payment wrote beside the statement row goes with it: a batch payment's
        // "JUROS/" row of the charges, and the cash book's entry of no amount that stood for
        // it (money paid through a bank never passed through the cash).
        const QVariant encargos = Settlement::linhaDeEncargos(
            conexao, id_Banco_Conta_Extrato, valor,
            PayableSettlement::documentoJurosDoTitulo(conexao, lancamento, empresa));
        // The record is first taken out of the dataset and then sent to the database. A result
        // above 0 means the database refused it, and cancelUpdates() brings the row back into the
        // list.
        pagamento->deleteRecord();
        if (pagamento->applyUpdates(0) > 0) {
            // The save-error handler told the user; the payment stays, without an audit row.
            pagamento->cancelUpdates();
            // Leaves without a commit, and before the charges, the cash entry or the audit row
            // have been touched.
            return false;
        }
        // A null key means that no row of charges was found for this payment, so there is nothing
        // more to remove from the statement.
        if (!encargos.isNull())
            conexao.execute(QStringLiteral("DELETE FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0"),
                            {encargos});
        // Zero means the payment has no cash entry. This must come after the payment's own
        // removal, or the NOT EXISTS would find that payment and keep the entry. If three payments
        // share entry 40, reversing the first two leaves it and the third removes it. An entry
        // with a credit or debit of 50 stays in any case.
        if (movimento != 0)
            conexao.execute(
                QStringLiteral("DELETE FROM CAIXA_MOVIMENTO WHERE ID = :pa0 AND "
                               "COALESCE(VALOR_CREDITO, 0) = 0 AND COALESCE(VALOR_DEBITO, 0) = 0 "
                               "AND NOT EXISTS (SELECT 1 FROM LANCAMENTO_A_PAGAR_PG WHERE "
                               "ID_CAIXA_MOVIMENTO = :pa0)"),
                {movimento});
        // The payable's totals from the payments it still has, and the audit row: without
        // either the payment stays, so that the payable is never shown paid by a payment gone.
        if (!clientSession().ExecutaSQLLog(usuario, QStringLiteral("D"), campos,
                                           QDateTime::currentDateTime(),
                                           pagamento->name().mid(3).left(30)))
            abortSilently();
        // Needed because the dataset was loaded by statement row and its payment is now deleted.
        // If cdsLancamento_A_Pagar is empty, the recalculation does not reload, and without this
        // line it would miss the instalment's other payments and write totals that are too low.
        SelecionarLancamento_Pagar_Notas_PG(lancamento);
        // The abort is caught just below, so the caller gets false and the removal is undone with
        // the rest.
        if (!RecalcularTotaisLancamento_A_Pagar(lancamento))
            abortSilently();
        // Reached only when the payment, its side rows, the audit row and the new totals have all
        // been written.
        tx.commit();
        return true;
    } catch (const AbortError &) {
        // The transaction object was destroyed on leaving the try block, before this handler runs,
        // so the reload reads the rows as they were before the reversal.
        SelecionarLancamento_Pagar_Notas_PG(lancamento); // the payment as it stands again
        return false;
    } catch (const Error &e) {
        // Database errors are shown under the same title as the selection, and the caller receives
        // false as in the other failures.
        reportSqlError(titulo, e.message());
        return false;
    }
}
