// The receivables module's queries: the consultation of instalments with their customers,
// sellers and anticipation batches, the summaries by month and payment type, the instalments of
// one sale, order, service order, rental or land lot, their payments, the sums of the customer
// analysis, the totals of an instalment recomputed from its payments, its bank title and
// anticipation marks, and the refinancing lookups.
#include "finance/accounts/receivables/ReceivablesData.h"

#include "data/DMServer2.h"
#include "finance/accounts/Instalments.h"
#include "finance/accounts/receivables/ReceivableColumns.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/SqlStatement.h"
#include "data/ClientSession.h"
#include "data/BusinessClock.h"
#include "data/AuxiliaryQueries.h"
#include "data/ServerConnections.h"
#include "platform/Format.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <memory>

using namespace Instalments;
using namespace ReceivableColumns;

namespace {

// Three methods share this title: the sale's instalments, the period's count and balance, and the
// period's rows. A message carrying it therefore doesn't tell which of those queries was running.
const QString kTituloCupom = QStringLiteral("Lançamento A Receber Seleciona Cupom.");
// Used for the search by bank number and also for the one by document number in
// SelecionaLancamento_A_Receber_IDs. The refinancing list repeats the same text as its own
// literal, so a change here doesn't reach it.
const QString kTituloNossoNumero = QStringLiteral("Lançamento a Receber Nosso Numero - CRUD.");

// Instalments with their anticipation batch (if any), its bank account and bank.
QString antecipados()
{
    // The batch, its bank account and bank come by left joins, so an instalment without
    // anticipation still appears, with those columns NULL. Customer, seller, municipality and
    // document type are inner joins: an instalment lacking one of them drops out. An instalment
    // with two rows in LANCAMENTO_A_RECEBER_ANT is listed twice. The text stops before the Where,
    // which both callers add themselves, and their conditions must use the aliases set here.
    return QStringLiteral("select ") + customer(QStringLiteral("NOME")) + QStringLiteral(", ")
           + instalmentAndSeller()
           + QStringLiteral(
               ", LAR_ANT.id as ID_1, LAR_ANT.id_banco_conta, LAR_ANT.data_marcado_antecipado,"
               " LAR_ANT.remessa_enviada, LAR_ANT.data_envio, LAR_ANT.taxa_juros,"
               " LAR_ANT.valor_emissao_titulo, LAR_ANT.quantidade_titulos, LAR_ANT.total_titulos,"
               " LAR_ANT.total_titulos_juros, LAR_ANT.data_alt as DtAlt_Antecipado,"
               " LAR_I_ANT.nosso_numero, LAR_I_ANT.valor_juros, LAR_I_ANT.valor_titulo,"
               " LAR_I_ANT.ID_LANCAMENTO_ANTECIPACAO, BC.ID_EMPRESA, BC.id_banco, BC.agencia,"
               " BC.num_conta, BC.correntista, BANCO.nome as BancoNome,"
               " BANCO.codigo as BancoCodigo "
               " from LANCAMENTO_A_RECEBER LAR "
               " left join LANCAMENTO_A_RECEBER_ANT LAR_I_ANT"
               " on (LAR.ID = LAR_I_ANT.id_lancamento_a_receber) "
               " left join LANCAMENTO_ANTECIPACAO LAR_ANT"
               " on (LAR_ANT.ID = LAR_I_ANT.id_lancamento_antecipacao) "
               " inner join CLIENTE C on (C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA) "
               " inner join VENDEDOR V on (V.ID = LAR.ID_VENDEDOR and V.ID_EMPRESA = "
               "LAR.ID_EMPRESA) "
               " inner join MUNICIPIO M on (M.ID = C.ID_MUNICIPIO) "
               " inner join TIPODOCUMENTO TP on (TP.ID = LAR.ID_TIPO_DOCUMENTO) "
               " left join BANCO_CONTA BC on (LAR_ANT.id_banco_conta = BC.id) "
               " left join BANCO on (BC.id_banco = BANCO.ID) ");
}

// The payments of the instalments with their customer, instalment and payment type.
const char *const kPagamentosSelect =
    " select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.email1, C.endereco, C.endereconum,"
    " C.complemento, C.bairro, M.nomeacentuado, C.uf, C.cep, C.RAZAO as ClienteRazao, LAR.ID,"
    " LAR.ID_EMPRESA, LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_VENCIMENTO,"
    " LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO, LAR.QTD_PAGTOS,"
    " TP.descricao as TipoDeDocumentos, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS, LAR.TOTAL_DESCONTO,"
    " LAR.ANTECIPADO, LAR.TOTAL_OUTROS, (LAR.DT_VENCIMENTO-LAR.DT_EMISSAO)as Prazo,"
    " LAR.TOTAL_HONORARIOS, LARPG.DT_PAGAMENTO as V_DT_PAGAMENTO, LARPG.VALOR as VVL_PAGO,"
    " LARPG.VALOR_JUROS as VVL_JUROS, LARPG.VALOR_MULTA as VVL_MORA,"
    " LARPG.VALOR_DESCONTO as VVL_DESCONTO, LARPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO,"
    " LARPG.ID_CAIXA, LARPG.ID_CAIXA_MOVIMENTO, LARPG.VALOR_OUTROS as VV_OUTROS,"
    " LARPG.VALOR_HONORARIOS as VVL_HONORARIOS, TPTO.descricao as V_TipoDePagamento "
    " from CLIENTE C, LANCAMENTO_A_RECEBER LAR, LANCAMENTO_A_RECEBER_PG LARPG,"
    " TIPOPAGAMENTO TPTO, MUNICIPIO M, TIPODOCUMENTO TP "
    " where C.id = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
    " and LARPG.ID_LANCAMENTO_A_RECEBER = LAR.ID and LARPG.ID_EMPRESA = LAR.ID_EMPRESA"
    " and LARPG.ID_TIPO_PAGAMENTO = TPTO.ID and C.id_municipio = M.id"
    " and LAR.id_tipo_documento = TP.id and LARPG.DT_PAGAMENTO Between :pa0 and :pa1 ";

// The instalments that can still become bank titles: customer and document type joined.
const char *const kTitulosFrom =
    " from LANCAMENTO_A_RECEBER lr "
    " inner join CLIENTE cli on (cli.ID = lr.ID_CLIENTE and cli.ID_EMPRESA = lr.ID_EMPRESA) "
    " inner join TIPODOCUMENTO td on (td.ID = lr.ID_TIPO_DOCUMENTO) "
    " where lr.DT_VENCIMENTO Between :pa0 and :pa1 ";

// A sum or average that came back empty reads as 0.
double receivablesFigure(ClientDataSet *ds, const char *coluna)
{
    // The column name must match the alias given in the select; the one caller asks for QTDE and
    // SALDO of its count and sum.
    return ds->fieldByName(QString::fromLatin1(coluna))->asFloat();
}

} // namespace

// --- sums of the customer analysis -------------------------------------------------------------

bool ReceivablesData::PegaSomaLancamento_A_Receber(const QString &sSQLWhere, double &dSomaValor,
                                                   double &dMediaPrazo, double &dMediaAtrazo,
                                                   double &iQuantidade)
{
    // The table name goes into the template before sSQLWhere is joined on. In the other order, a
    // percent sign followed by a digit in the caller's condition, as in a LIKE pattern, would be
    // taken for a placeholder.
    const bool achou = openSelection(
        auxiliaryQueries().sds_Con_2Camadas,
        QString::fromLatin1(kSomaLancamentos).arg(QStringLiteral("lancamento_a_receber"))
            + sSQLWhere,
        {}, QStringLiteral("Soma Valores - Contas a Receber."));
    // The figures are read straight from the shared dataset, so nothing else may run on
    // sds_Con_2Camadas between the opening and this line. The reader also gets the outcome of the
    // opening, and its answer becomes the method's.
    return lerSomaLancamentos(auxiliaryQueries().sds_Con_2Camadas, achou, dSomaValor, dMediaPrazo,
                              dMediaAtrazo, iQuantidade);
}

// --- consultation ------------------------------------------------------------------------------

bool ReceivablesData::SelecionarLancamento_A_Receber(const QString &sSqlCompl,
                                                     const QString &sSqlOrdem,
                                                     const QString &sCampoNome)
{
    // Conditions and ordering are joined on as plain text behind the Where that consultationJoins
    // already holds. A condition must therefore start with its own AND, and either text may be
    // empty. No parameters are bound in this form, so the values must already be written into the
    // text.
    return openSelection(cdsConsulta_A_Receber,
                         QStringLiteral("select ") + consultation(sCampoNome) + consultationJoins()
                             + sSqlCompl + sSqlOrdem,
                         {}, QStringLiteral("Lançamento A Receber Consulta."),
                         {.disableControls = true});
}

// Same consultation, for conditions that carry placeholders. The values in params have to stand in
// the order of the numbered names: the first one for :pa0, the second for :pa1 and so on.
bool ReceivablesData::SelecionarLancamento_A_Receber(const QString &sSqlCompl,
                                                     const QString &sSqlOrdem,
                                                     const QString &sCampoNome,
                                                     const QVariantList &params)
{
    return openSelection(cdsConsulta_A_Receber,
                         QStringLiteral("select ") + consultation(sCampoNome) + consultationJoins()
                             + sSqlCompl + sSqlOrdem,
                         params, QStringLiteral("Lançamento A Receber Consulta."),
                         {.disableControls = true});
}

// Here the caller also picks the form of the joins through primeira. Columns, conditions and
// ordering are put together as in the other forms, so conditions written for those keep the same
// shape.
bool ReceivablesData::SelecionarLancamento_A_Receber(const QString &sSqlCompl,
                                                     const QString &sSqlOrdem,
                                                     const QString &sCampoNome,
                                                     const QVariantList &params,
                                                     ConsultationFirst primeira)
{
    return openSelection(cdsConsulta_A_Receber,
                         QStringLiteral("select ") + consultation(sCampoNome)
                             + consultationJoinsFrom(primeira) + sSqlCompl + sSqlOrdem,
                         params, QStringLiteral("Lançamento A Receber Consulta."),
                         {.disableControls = true});
}

// Rows whose sCampoData lies in the period, both ends included. sCampoData is a column name
// written into the SQL, not a bound value. The result is read in parts or in one go depending on
// the ordering, and either way lands in cdsConsulta_A_Receber under the same title.
bool ReceivablesData::SelecionarLancamento_A_Receber_Periodo(
    const QString &sCampoData, const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl,
    const QString &sSqlOrdem, const QString &sCampoNome)
{
    // The two placeholders belong to the period, and no other values are passed along, so
    // sSqlCompl can't bring parameters of its own. It follows the BETWEEN and must begin with AND
    // when it isn't empty.
    const QString condicao = QStringLiteral(" AND ") + sCampoData
                             + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem;
    const QString titulo = QStringLiteral("Lançamento A Receber Consulta Periodo.");
    // Ordered by the period's own date, runs of days read at once and joined in their order
    // are the same rows in the same order.
    if (orderedFirstBy(sSqlOrdem, sCampoData)) {
        // The same text, Order by included, runs once for each run of days, with :pa0 and :pa1
        // taking that run's bounds. The database thus sorts inside a run and not across runs.
        // Ordered by customer name over two runs, the list would go from A to Z twice, which is
        // why the test on the ordering guards this path.
        const QString sql = QStringLiteral("select ") + consultation(sCampoNome)
                            + consultationJoinsForRuns() + condicao;
        return openSelectionInParts(cdsConsulta_A_Receber, sql, listPeriodRuns(dInicio, dFinal),
                                    titulo, {.disableControls = true});
    }
    // For any other ordering the database has to sort the whole period itself, so a single query
    // reads it with the two dates as given.
    return openSelection(cdsConsulta_A_Receber,
                         QStringLiteral("select ") + consultation(sCampoNome) + consultationJoins()
                             + condicao,
                         periodParams(Period::AsGiven, dInicio, dFinal), titulo,
                         {.disableControls = true});
}

// The day in dMesAno plays no part: 15 March 2024 becomes "month = 03 and year = 2024" and brings
// the whole of March. The date must be valid, since an invalid QDate formats as empty text and
// would leave both comparisons without a right side.
bool ReceivablesData::SelecionarLancamento_A_Receber_MesAno(const QString &sCampoData,
                                                            const QDate &dMesAno,
                                                            const QString &sSqlCompl,
                                                            const QString &sSqlOrdem,
                                                            const QString &sCampoNome)
{
    // The three texts are filled in by one arg call, which replaces %1 in both places where the
    // column name is needed. The caller's conditions are added afterwards and so aren't searched
    // for placeholders.
    return openSelection(cdsConsulta_A_Receber,
                         QStringLiteral("select ") + consultation(sCampoNome) + consultationJoins()
                             + QStringLiteral(" AND Extract(month from %1) = %2"
                                              " AND Extract(year from %1) = %3 ")
                                   .arg(sCampoData, dMesAno.toString(QStringLiteral("MM")),
                                        dMesAno.toString(QStringLiteral("yyyy")))
                             + sSqlCompl + sSqlOrdem,
                         {}, QStringLiteral("Lançamento A Receber Consulta Mês/Ano."),
                         {.disableControls = true});
}

// Each row of the consultation also carries qtdeematraso, a count for its customer and company, so
// a customer with four matching instalments shows 4 on every one of his rows. The count tests
// DT_VENCIMENTO whatever sCampoData is: with another date column, the same two bounds apply to
// different dates inside and outside. sWhereSubSelect belongs to the inner query and must use the
// alias LR, while sSqlCompl works on the outer one. No Group by is added here.
bool ReceivablesData::SelecionarLancamento_A_Receber_AgrupadoPorQtdeParc(
    const QString &sCampoData, const QDate &dInicio, const QDate &dFinal, const QString &sSqlCompl,
    const QString &sSqlOrdem, const QString &sCampoNome, const QString &sWhereSubSelect)
{
    // The count speaks of the same customer's instalments as LR; the period's two parameters
    // serve it too.
    return openSelection(
        cdsLRSomenteSaldo,
        QStringLiteral("select ") + consultation(sCampoNome, Tail::WithoutHonorarios)
            + QStringLiteral(", (select count(LR.ID) from LANCAMENTO_A_RECEBER LR"
                             " where LR.ID_CLIENTE = LAR.ID_CLIENTE"
                             " and LR.ID_EMPRESA = LAR.ID_EMPRESA"
                             " and LR.DT_VENCIMENTO Between :pa0 and :pa1 ")
            + sWhereSubSelect + QStringLiteral(")as qtdeematraso") + consultationJoins()
            + QStringLiteral(" AND ") + sCampoData + QStringLiteral(" BETWEEN :pa0 and :pa1 ")
            + sSqlCompl + sSqlOrdem,
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Lançamento A Receber Consulta Somente Saldo."), {.disableControls = true});
}

// The neutral 1=1 gives sSqlCompl a Where to hang on, so it may be empty or start with AND like
// the conditions of the main consultation. With both texts empty, instalments that were never
// anticipated are listed too.
bool ReceivablesData::SelecionarLancamento_A_Receber_ANT(const QString &sSqlCompl,
                                                         const QString &sSqlOrdem)
{
    return openSelection(cdsConsulta_A_Receber_ANT,
                         antecipados() + QStringLiteral(" Where 1=1 ") + sSqlCompl + sSqlOrdem, {},
                         QStringLiteral("Lançamento A Receber Antecipados Consulta ."));
}

// sCampoData stands directly after the Where, so sSqlCompl has to begin with AND. When the column
// is one of the batch, such as LAR_ANT.data_envio, instalments without a batch fall out, because a
// NULL date is never between two bounds.
bool ReceivablesData::SelecionarLancamento_A_Receber_ANT_Periodo(const QString &sCampoData,
                                                                 const QDate &dInicio,
                                                                 const QDate &dFinal,
                                                                 const QString &sSqlCompl,
                                                                 const QString &sSqlOrdem)
{
    // The period is passed as WholeDays here, where the main consultation uses AsGiven. Keep the
    // two apart when copying a call from one to the other.
    return openSelection(cdsConsulta_A_Receber_ANT,
                         antecipados() + QStringLiteral(" Where ") + sCampoData
                             + QStringLiteral(" BETWEEN :pa0 and :pa1 ") + sSqlCompl + sSqlOrdem,
                         periodParams(Period::WholeDays, dInicio, dFinal),
                         QStringLiteral("Lançamento A Receber Antecipados Consulta Periodo."));
}

// One row per month and year of the due date. "Group by 2, 1" and "Order by 2, 1" point at column
// positions, year before month, so December 2023 comes before January 2024; a new column placed in
// front would shift both. For a value of 100, fine 2, interest 3, discount 5 and 40 paid, the row
// adds 100 to SomaValorPagar and 60 to Saldo. The table has no alias, so sSqlCompl names its
// columns without a prefix.
bool ReceivablesData::SelecionarLancamento_A_ReceberResumoMes(const QString &sSqlCompl)
{
    // Months without instalments have no row.
    return openSelection(
        cdsConta_a_Receber_ResumoMes,
        QStringLiteral(" select Extract(month from DT_VENCIMENTO)as Mes,"
                       " Extract(year from DT_VENCIMENTO)as Ano, Sum(VALOR)as SomaValorOriginal,"
                       " Sum(VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS - TOTAL_DESCONTO)"
                       "as SomaValorPagar, Sum(TOTAL_PAGO)as SomaValorPago,"
                       " Sum(VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS - TOTAL_DESCONTO"
                       " - TOTAL_PAGO)as Saldo, Count(ID)as ContaQtd,"
                       " Avg(DT_VENCIMENTO - DT_EMISSAO)as MediaPrazo "
                       " from lancamento_a_receber  where 1=1 ")
            + sSqlCompl + QStringLiteral(" Group by 2, 1  Order by 2, 1"),
        {}, QStringLiteral("Consulta Contas a Receber Resumo Mês."));
}

// One row per payment, chosen by payment date and not by due date; instalments without payments
// don't appear. The instalment's own columns repeat on each of its payments: 300 paid in three
// parts of 100 gives three rows, each with VALOR 300 and VVL_PAGO 100. Totals over this list must
// therefore add up the columns from LARPG, not those from LAR.
bool ReceivablesData::SelecionarLancamento_A_Receber_Periodo_PG(const QDate &dInicio,
                                                                const QDate &dFinal,
                                                                const QString &sSqlCompl,
                                                                const QString &sSqlOrdem)
{
    // The fixed text ends inside its Where, right after the period, so sSqlCompl continues it with
    // AND and can use the aliases C, LAR, LARPG, TPTO, M and TP.
    return openSelection(cdsConsulta_A_Receber_PG,
                         QString::fromLatin1(kPagamentosSelect) + sSqlCompl + sSqlOrdem,
                         periodParams(Period::AsGiven, dInicio, dFinal),
                         QStringLiteral("Lançamento A Receber Pagamento Consulta Periodo."),
                         {.disableControls = true});
}

// Sums the payments of the period by the description of their type together with SOMAR_CAIXA, not
// by the type's ID, so two types with equal description and equal SOMAR_CAIXA merge into one row.
// Customer, municipality and document type aren't joined: conditions can name LAR, LARPG and TPTO,
// but not C, M or TP. The result sits in sds_Exec_2Camadas, which the single-value lookups of this
// class also use, so read it before calling one of them.
bool ReceivablesData::SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(const QDate &dInicio,
                                                                        const QDate &dFinal,
                                                                        const QString &sSqlCompl)
{
    // Left open for the caller.
    return openSelection(
        auxiliaryQueries().sds_Exec_2Camadas,
        QStringLiteral(" select TPTO.descricao as V_TipoDePagamento,"
                       " TPTO.descricao, Sum(LARPG.VALOR)as VVL_PAGO,"
                       " Sum(LARPG.VALOR_JUROS)as VVL_JUROS,"
                       " Sum(LARPG.VALOR_MULTA)as VVL_MORA,"
                       " Sum(LARPG.VALOR_DESCONTO)as VVL_DESCONTO,"
                       " TPTO.SOMAR_CAIXA "
                       " from LANCAMENTO_A_RECEBER LAR, LANCAMENTO_A_RECEBER_PG LARPG,"
                       " TIPOPAGAMENTO TPTO "
                       " where LARPG.ID_LANCAMENTO_A_RECEBER = LAR.ID"
                       " and LARPG.ID_EMPRESA = LAR.ID_EMPRESA"
                       " and LARPG.ID_TIPO_PAGAMENTO = TPTO.ID"
                       " and LARPG.DT_PAGAMENTO Between :pa0 and :pa1 ")
            + sSqlCompl + QStringLiteral(" Group by TPTO.descricao, TPTO.SOMAR_CAIXA "),
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Lançamento A Receber Pagamento Consulta Agrupada Periodo."));
}

// Groups by the type's ID as well as its description, so two types with the same description stay
// apart. The tables and joins are those of SelecionarLancamento_A_Receber_Periodo_PG, which lets
// the same sSqlCompl serve both and keeps these sums in step with that list. The result occupies
// sds_Con_2Camadas, shared with PegaSomaLancamento_A_Receber, SelecionarParcelasAPartir and the
// refinancing bank entries, and lasts until one of those runs.
bool ReceivablesData::SelecionaResumoTipoPagtoContaRecebida(const QDate &dInicio,
                                                            const QDate &dFinal,
                                                            const QString &sSqlCompl)
{
    // Left open for the caller.
    return openSelection(
        auxiliaryQueries().sds_Con_2Camadas,
        QStringLiteral(" select Sum(LARPG.VALOR)as VVL_PAGO,"
                       " Sum(LARPG.VALOR_JUROS)as VVL_JUROS,"
                       " Sum(LARPG.VALOR_MULTA)as VVL_MORA,"
                       " Sum(LARPG.VALOR_DESCONTO)as VVL_DESCONTO,"
                       " Sum(LARPG.VALOR_OUTROS)as VV_OUTROS,"
                       " LARPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO,"
                       " TPTO.descricao as V_TipoDePagamento "
                       " from CLIENTE C, LANCAMENTO_A_RECEBER LAR,"
                       " LANCAMENTO_A_RECEBER_PG LARPG, TIPOPAGAMENTO TPTO,"
                       " MUNICIPIO M, TIPODOCUMENTO TP "
                       " where C.id = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA"
                       " and LARPG.ID_LANCAMENTO_A_RECEBER = LAR.ID"
                       " and LARPG.ID_EMPRESA = LAR.ID_EMPRESA"
                       " and LARPG.ID_TIPO_PAGAMENTO = TPTO.ID"
                       " and C.id_municipio = M.id and LAR.id_tipo_documento = TP.id"
                       " and LARPG.DT_PAGAMENTO Between :pa0 and :pa1 ")
            + sSqlCompl + QStringLiteral(" Group by LARPG.ID_TIPO_PAGAMENTO, TPTO.descricao "),
        periodParams(Period::AsGiven, dInicio, dFinal),
        QStringLiteral("Resumo Contas a Receber - Pago Documento."));
}

// Lists by due date the instalments that SelecionarLancamento_Receber_PeriodoValores counts and
// sums. Both use the same joins and the same openBalance condition, so with equal dates and
// sSQLWhere the list and its totals speak of the same rows. A change to the conditions of one has
// to be made in the other.
bool ReceivablesData::SelecionarLanctoRecTitulos_Periodo(const QDateTime &dDataIni,
                                                         const QDateTime &dDataFim,
                                                         const QString &sSQLWhere,
                                                         const QString &sCampo)
{
    // sCampo is the customer column shown as nome_cliente and is filled in before sSQLWhere is
    // joined on. The conditions use the aliases lr, cli and td, and can't end in an ordering of
    // their own, because the balance condition and the Order by still follow.
    return openSelection(cdsLanctoARecTitulos,
                         QStringLiteral(" select cli.%1 as nome_cliente, lr.dt_vencimento,"
                                        " lr.parcela, lr.valor, td.descricao as tipo_documento,"
                                        " lr.num_nota, lr.TOTAL_MULTA, lr.TOTAL_JUROS,"
                                        " lr.TOTAL_OUTROS, lr.TOTAL_DESCONTO, lr.TOTAL_PAGO, lr.id,"
                                        " lr.id_empresa, lr.dt_emissao, lr.num_documento,"
                                        " lr.id_cliente, lr.id_banco_conta ")
                                 .arg(sCampo)
                             + QString::fromLatin1(kTitulosFrom) + sSQLWhere + openBalance("lr")
                             + QStringLiteral(" Order by lr.DT_VENCIMENTO, lr.PARCELA, lr.ID "),
                         periodParams(Period::AsGiven, dDataIni, dDataFim),
                         QStringLiteral("Lançamento A Receber Seleciona Titulo."));
}

// Gives the number of instalments and their balance through nQtde and nValor. For a value of 100
// with 40 paid, fine 2, interest 3, nothing in the others and discount 5, the balance is 100 - 40
// + 2 + 3 + 0 - 5 = 60.
bool ReceivablesData::SelecionarLancamento_Receber_PeriodoValores(const QDateTime &dDataIni,
                                                                  const QDateTime &dDataFim,
                                                                  const QString &sSQLWhere,
                                                                  double &nQtde, double &nValor)
{
    // The session's auxiliary dataset is shared, so both figures are copied out before the method
    // returns.
    ClientDataSet *ds = clientSession().cdsAuxiliar__;
    const bool achou = openSelection(
        ds,
        QStringLiteral(" select count(lr.id)as qtde, Sum(lr.VALOR - lr.total_pago + lr.TOTAL_MULTA"
                       " + lr.TOTAL_JUROS + lr.TOTAL_OUTROS - lr.TOTAL_DESCONTO)as saldo ")
            + QString::fromLatin1(kTitulosFrom) + sSQLWhere + openBalance("lr"),
        periodParams(Period::AsGiven, dDataIni, dDataFim), kTituloCupom);
    // A count and sum without Group by gives one row even when no instalment matches: the count is
    // then 0 and the sum NULL, which is read as 0.
    if (achou) {
        nQtde = receivablesFigure(ds, "QTDE");
        nValor = receivablesFigure(ds, "SALDO");
        return true;
    }
    // Without a row, the outputs become 0 if the dataset did open. If it isn't open they keep what
    // the caller had in them, so a caller that ignores the answer should set them beforehand.
    if (ds->active()) {
        nQtde = 0;
        nValor = 0;
    }
    return false;
}

// --- the instalments of one document -----------------------------------------------------------

namespace {

// All columns of the instalments, under fixed conditions (already joined into the text).
QString receivablesRows(const QString &condicoes)
{
    // Everything behind the Where comes from the caller: the conditions can't be empty, and they
    // may carry placeholders and the Order by as well. All the columns are read because the rows
    // fill the datasets of whole instalments.
    return QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER  Where ") + condicoes;
}

} // namespace

// NUM_NOTA holds the numbers of different kinds of document, so the number alone isn't enough:
// sale 50, order 50 and service order 50 differ in TIPO_LANCAMENTO ('C', 'P' and 'O'). The
// customer and the session's company must match as well.
bool ReceivablesData::SelecionarLancamento_Receber_Cupom(int pID_Cupom, int pID_Cliente)
{
    // The server dataset is named in closeFirst because
    // SelecionarLancamento_Receber_CupomOrderVencto_SDS may have left it open. The other
    // selections by document number do the same.
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("NUM_NOTA = %1 and ID_CLIENTE = %2"
                                       " and ID_EMPRESA = %3 and TIPO_LANCAMENTO = 'C'"
                                       " Order by DT_VENCIMENTO, PARCELA, ID")
                            .arg(pID_Cupom)
                            .arg(pID_Cliente)
                            .arg(clientSession().idEmpresa_DM)),
        {}, kTituloCupom,
        {.disableControls = true, .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

namespace {

// The sale's instalments for the session's company, without asking for the customer. The client
// and the server form below both take their text from here, so they give the same rows in the same
// order. PARCELA and then ID settle the order of instalments due on the same day.
QString receivablesRowsOfSale(int idCupom)
{
    return receivablesRows(
        QStringLiteral("NUM_NOTA = %1 and TIPO_LANCAMENTO = 'C' and ID_EMPRESA = %2"
                       " Order by DT_VENCIMENTO, PARCELA, ID")
            .arg(idCupom)
            .arg(clientSession().idEmpresa_DM));
}

} // namespace

// For callers that know the sale but not its customer; otherwise the rows are those of
// SelecionarLancamento_Receber_Cupom, in the same order.
bool ReceivablesData::SelecionarLancamento_Receber_CupomOrderVencto(int pID_Cupom)
{
    return openSelection(
        cdsLancamento_A_Receber, receivablesRowsOfSale(pID_Cupom), {}, kTituloCupom,
        {.disableControls = true, .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

// cdsLancamento_A_Receber isn't touched here. Read the rows before calling another selection that
// names this server dataset in its closeFirst, as the one just above does.
bool ReceivablesData::SelecionarLancamento_Receber_CupomOrderVencto_SDS(int pID_Cupom)
{
    // Left open on the server dataset for the caller.
    return openSelection(DMServer2->sdsLancamentos_A_Receber, receivablesRowsOfSale(pID_Cupom), {},
                         QStringLiteral("Lançamento A Receber Seleciona Cupom (SDS)."));
}

// As for a sale, but with kind 'P'. An order and a sale with equal numbers for one customer are
// told apart by that letter alone.
bool ReceivablesData::SelecionarLancamento_Receber_Pedido(int pID_Pedido, int pID_Cliente)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("NUM_NOTA = %1 and ID_CLIENTE = %2"
                                       " and ID_EMPRESA = %3 and TIPO_LANCAMENTO = 'P'"
                                       " Order by DT_VENCIMENTO, PARCELA, ID")
                            .arg(pID_Pedido)
                            .arg(pID_Cliente)
                            .arg(clientSession().idEmpresa_DM)),
        {}, QStringLiteral("Lançamento A Receber Seleciona Pedidos."),
        {.disableControls = true, .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

// Kind 'O', for the session's company. The customer isn't part of the search, and unlike the sale
// and order forms this one doesn't ask for the controls to be disabled.
bool ReceivablesData::SelecionarLancamento_Receber_OS(int pID_OS)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("NUM_NOTA = %1 and TIPO_LANCAMENTO = 'O'"
                                       " and ID_EMPRESA = %2 Order by DT_VENCIMENTO, PARCELA, ID")
                            .arg(pID_OS)
                            .arg(clientSession().idEmpresa_DM)),
        {}, QStringLiteral("Lançamento A Receber Seleciona O.S."),
        {.closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

// There is no condition on TIPO_LANCAMENTO: whatever kinds the instalments of this number and
// customer have, they come together. SelecionarLancamento_Receber_AluguelPorAdic is the form that
// narrows them to one kind and a period.
bool ReceivablesData::SelecionarLancamento_Receber_Aluguel(int pID_Cupom, int pID_Cliente)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("NUM_NOTA = %1 and ID_CLIENTE = %2"
                                       " and ID_EMPRESA = %3 Order by DT_VENCIMENTO, PARCELA, ID")
                            .arg(pID_Cupom)
                            .arg(pID_Cliente)
                            .arg(clientSession().idEmpresa_DM)),
        {}, QStringLiteral("Lançamento A Receber Seleciona Aluguel."),
        {.disableControls = true, .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

namespace {

// The instalments of a rental contract of one kind due in a period.
QString condicoesAluguel(int idCupom, int idCliente, const QString &sTipo)
{
    // The selection and the deletion share these conditions, so what can be deleted is always a
    // part of what the selection shows. The text carries :pa0 and :pa1, which the caller must bind
    // through periodParams, and has no Order by, because the deletion can't use one.
    return QStringLiteral("NUM_NOTA = %1 and ID_CLIENTE = %2 and TIPO_LANCAMENTO = %3"
                          " and ID_EMPRESA = %4 and DT_VENCIMENTO Between :pa0 and :pa1 ")
        .arg(idCupom)
        .arg(idCliente)
        .arg(QuotedStr(sTipo))
        .arg(clientSession().idEmpresa_DM);
}

} // namespace

// Shows the instalments of one kind due in the period, paid ones included. For equal arguments,
// DeletarLancamento_Receber_AluguelPorAdic removes the unpaid ones among these rows.
bool ReceivablesData::SelecionarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente,
                                                                  const QString &sTipo,
                                                                  const QDate &dDataIni,
                                                                  const QDate &dDataFim)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(condicoesAluguel(pID_Cupom, pID_Cliente, sTipo))
            + QStringLiteral(" Order by DT_VENCIMENTO, PARCELA, ID"),
        periodParams(Period::AsGiven, dDataIni, dDataFim),
        QStringLiteral("Lançamento A Receber Seleciona Aluguel."),
        {.disableControls = true, .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

// A partial payment is enough to keep an instalment: with twelve in the period, two settled and a
// third with 10 paid, nine are deleted. A NULL in total_pago also keeps the row, since NULL
// doesn't equal 0. The open datasets aren't refreshed here, so a list already on screen has to be
// selected again.
bool ReceivablesData::DeletarLancamento_Receber_AluguelPorAdic(int pID_Cupom, int pID_Cliente,
                                                               const QString &sTipo,
                                                               const QDate &dDataIni,
                                                               const QDate &dDataFim)
{
    // Instalments with anything paid stay. Callers do not read the answer.
    runStatement(QStringLiteral(" Delete From LANCAMENTO_A_RECEBER  Where ")
                     + condicoesAluguel(pID_Cupom, pID_Cliente, sTipo)
                     + QStringLiteral(" and total_pago = 0 "),
                 periodParams(Period::AsGiven, dDataIni, dDataFim),
                 QStringLiteral("Deletar Lançamento A Receber Aluguel."));
    return false;
}

// The company comes from the caller and not from the session, unlike the sale, order and rental
// forms. The order also differs: by instalment number first, then PARCELA_DE, and the due date
// last.
bool ReceivablesData::SelecionarLancamento_Receber_Lote(int pID_Empresa, int pID_Lote)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("ID_EMPRESA = %1 and NUM_NOTA = %2"
                                       " and TIPO_LANCAMENTO = 'L'"
                                       " Order by PARCELA, PARCELA_DE, DT_VENCIMENTO")
                            .arg(pID_Empresa)
                            .arg(pID_Lote)),
        {}, QStringLiteral("Lançamento A Receber Seleciona Lotes."),
        {.disableControls = true, .closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

// The ID is searched together with the company, as in the updates further down. The company is the
// caller's and may differ from the session's.
bool ReceivablesData::SelecionarLancamento_Receber_PorID(int pID, int pID_Empresa)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("ID = %1 and ID_EMPRESA = %2").arg(pID).arg(pID_Empresa)),
        {}, QStringLiteral("Lançamento A Receber Seleciona por ID ."));
}

namespace {

// The bank number as the statement writes it: digits as they are, or one SQL string literal
// written again through the quoting helper. Anything else (a bank file line with a quote in
// the middle, a second condition) is no bank number: empty.
QString nossoNumeroSql(const QString &texto)
{
    // Trimming comes first because "$" in these patterns also matches before a final line break,
    // so a line break at the end of the text would otherwise pass into the statement.
    const QString t = texto.trimmed();
    // Digits are returned as text and never turned into a number, so leading zeros stay: 000123
    // comes back as 000123. The pattern is static and built on the first call.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]+$"));
    if (digitos.match(t).hasMatch())
        return t;
    // Between the outer quotes, quotes only come doubled.
    static const QRegularExpression literal(QStringLiteral("^'((?:[^']|'')*)'$"));
    // Takes the text between the outer quotes, undoes the doubling and lets QuotedStr quote it
    // afresh. For '12''3' the capture is 12''3, which becomes 12'3 before it is quoted again. A
    // text such as '12'3' doesn't match, as its inner quote stands alone.
    const QRegularExpressionMatch m = literal.match(t);
    if (m.hasMatch())
        return QuotedStr(m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")));
    // Empty is the sign for "no bank number"; the caller must test for it before building the
    // condition, or the comparison would have no right side.
    return {};
}

} // namespace

// Searches by the bank number alone, without company or customer, so rows of another company can
// come back. A caller that works for one company has to check ID_EMPRESA in the result.
bool ReceivablesData::SelecionaLancamento_A_Receber_NossoNumero(const QString &sNossoNumero)
{
    const QString valor = nossoNumeroSql(sNossoNumero);
    // A text that is no bank number never reaches the database. The dataset is closed first so
    // that the rows of an earlier search can't be taken for the answer to this one; then the text
    // is reported as it was received and the method answers false.
    if (valor.isEmpty()) {
        cdsLancamento_A_Receber->close();
        reportSqlError(kTituloNossoNumero,
                       QStringLiteral("Nosso número inválido: %1").arg(sNossoNumero));
        return false;
    }
    return openSelection(cdsLancamento_A_Receber,
                         receivablesRows(QStringLiteral("NOSSONUMERO = ") + valor), {},
                         kTituloNossoNumero);
}

// Finds instalments of kind 'R' by their document number, which is text and therefore goes in
// quoted. The number counts within one company and customer. No order is asked for, so callers
// can't rely on which row comes first.
bool ReceivablesData::SelecionaLancamento_A_Receber_IDs(int nID_Empresa, int nID_CLiente,
                                                        const QString &nNum_Documento)
{
    return openSelection(
        cdsLancamento_A_Receber,
        receivablesRows(QStringLiteral("ID_EMPRESA = %1 and ID_CLIENTE = %2"
                                       " and NUM_DOCUMENTO = %3 and TIPO_LANCAMENTO = 'R'")
                            .arg(nID_Empresa)
                            .arg(nID_CLiente)
                            .arg(QuotedStr(nNum_Documento))),
        {}, kTituloNossoNumero);
}

// Neither company nor kind is fixed here: unless sSQLWhere adds them, the instalments of all
// companies due in the period come back. sSQLWhere begins with AND and can't hold an ordering,
// because the Order by follows it.
bool ReceivablesData::SelecionarLancamento_Receber_Periodo(const QDateTime &dDataIni,
                                                           const QDateTime &dDataFim,
                                                           const QString &sSQLWhere)
{
    return openSelection(cdsLancamento_A_Receber,
                         receivablesRows(QStringLiteral("DT_VENCIMENTO Between :pa0 and :pa1 "))
                             + sSQLWhere + QStringLiteral(" Order by DT_VENCIMENTO, PARCELA, ID"),
                         periodParams(Period::AsGiven, dDataIni, dDataFim), kTituloCupom,
                         {.closeFirst = DMServer2->sdsLancamentos_A_Receber});
}

// The caller's text carries all the conditions, company included, and any ordering; left empty, it
// reads the whole table. The rows stay in sds_Con_2Camadas until the next query on that shared
// dataset.
bool ReceivablesData::SelecionarParcelasAPartir(const QString &pSqlCompl)
{
    // Left open for the caller.
    return openSelection(auxiliaryQueries().sds_Con_2Camadas,
                         QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER  where 1=1 ")
                             + pSqlCompl,
                         {}, QStringLiteral("Seleciona Contas a Receber AMORTIZAÇÃO/QUITAÇÃO"));
}

// --- payments of an instalment -----------------------------------------------------------------

bool ReceivablesData::SelecionarLancamento_Receber_Cupom_PG(int pID_Receber, int pID_Empresa)
{
    // A filter a screen left on never hides payments.
    return openSelection(cdsLancamento_A_Receber_PG,
                         QStringLiteral(" Select *  From LANCAMENTO_A_RECEBER_PG  "
                                        " Where  ID_LANCAMENTO_A_RECEBER = %1 and  ID_EMPRESA = %2"
                                        " Order By DT_PAGAMENTO DESC ")
                             .arg(pID_Receber)
                             .arg(pID_Empresa),
                         {}, QStringLiteral("Lançamento A Receber Pagto."),
                         {.disableControls = true, .filterOff = true});
}

// Highest payment number of the instalment. MAX over no rows is NULL, which toInt turns into 0, so
// an instalment without payments gives 0.
int ReceivablesData::SelecionarLancamento_Receber_Cupom_PG_MAX(int pID_Receber, int pID_Empresa)
{
    return selectValue(
               auxiliaryQueries().sds_Exec_2Camadas,
               QStringLiteral(" Select MAX(PARCELA_PG)as Parcela From LANCAMENTO_A_RECEBER_PG "
                              " Where  ID_LANCAMENTO_A_RECEBER = %1 and  ID_EMPRESA = %2")
                   .arg(pID_Receber)
                   .arg(pID_Empresa),
               {}, QStringLiteral("PARCELA"), QStringLiteral("MAX-Lançamento A Receber Pagto."))
        .toInt();
}

// Earliest due date under this number, for any TIPO_LANCAMENTO. When nothing matches, Min is NULL
// and the result is an invalid QDate, which the caller has to test with isValid before using it.
QDate ReceivablesData::Pegar_Primeiro_VencimentoCliente(int idEmpresa, int idCliente, int NumNota)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select Min(dt_vencimento)as Vencimento "
                                      " From LANCAMENTO_A_RECEBER  Where id_empresa = :pa0 "
                                      " and id_cliente = :pa1  and num_nota = :pa2 "),
                       {idEmpresa, idCliente, NumNota}, QStringLiteral("VENCIMENTO"),
                       QStringLiteral("Pegar Primeiro Vencimento Cliente."))
        .toDate();
}

// With a down payment due on 5 May and instalments 1 to 3 due from 5 June, the plain form gives 5
// May and this one 5 June. Parcela_De must match too, which keeps out instalments of the same
// number that belong to a series of another length. With no match the date is invalid, as in the
// plain form.
QDate ReceivablesData::Pegar_Primeiro_VencimentoCliente_Sem_Entrada(int idEmpresa, int idCliente,
                                                                    int NumNota, int Parcela_De)
{
    // The down payment (instalment 0) does not count.
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select Min(dt_vencimento)as Vencimento "
                                      " From LANCAMENTO_A_RECEBER  Where id_empresa = :pa0 "
                                      " and id_cliente = :pa1  and num_nota = :pa2 "
                                      " and PARCELA > 0  and Parcela_De = :pa3 "),
                       {idEmpresa, idCliente, NumNota, Parcela_De}, QStringLiteral("VENCIMENTO"),
                       QStringLiteral("Pegar Primeiro Vencimento Cliente sem contar Entrada."))
        .toDate();
}

// --- totals ------------------------------------------------------------------------------------

bool ReceivablesData::RecalcularTotaisLancamento_A_Receber(int pID)
{
    // The payments are read again only when the consultation holds rows. If it is empty, the sums
    // below use whatever cdsLancamento_A_Receber_PG already contains, so the caller must have
    // loaded the payments of this same pID before.
    if (!cdsConsulta_A_Receber->isEmpty())
        SelecionarLancamento_Receber_Cupom_PG(pID, clientSession().idEmpresa_DM);
    const TotaisPagamentos t = somarPagamentos(cdsLancamento_A_Receber_PG, true);
    // Writes the sums for the session's company, the one used to read the payments above. With no
    // payment to take a date from, ultimoPagamento is invalid and the update goes without a date
    // parameter.
    const bool gravou = AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(
        pID, t.quantidade, t.multa, t.juros, t.outros, t.desconto, t.pago, t.ultimoPagamento,
        clientSession().idEmpresa_DM);
    // Puts the payments dataset back on its first row, which is the newest payment when it was
    // loaded by SelecionarLancamento_Receber_Cupom_PG.
    cdsLancamento_A_Receber_PG->first();
    return gravou;
}

// Does for many instalments what RecalcularTotaisLancamento_A_Receber does for one, but works on
// the server connection with statements reused for each id, and neither reads nor moves the
// screen's datasets. There is no bool to test: a failed sum raises DatabaseError, which ends the
// loop with the earlier ids already updated and the later ones not.
void ReceivablesData::RecalcularTotaisLancamentos_A_Receber(const QList<int> &ids,
                                                           int iID_Empresa)
{
    // Returns before any statement is set up, so an empty list costs nothing on the connection.
    if (ids.isEmpty())
        return;
    SqlConnection &conexao = *serverConnections().Conexao;
    // Without coalesce, the sums of an instalment with no payments would be NULL; this way they
    // are 0 beside a count of 0, and its totals are written back as zeros.
    SqlStatement somar(conexao,
                       QStringLiteral("select count(*), coalesce(sum(VALOR), 0), "
                                      "coalesce(sum(VALOR_MULTA), 0), coalesce(sum(VALOR_JUROS), 0), "
                                      "coalesce(sum(VALOR_OUTROS), 0), "
                                      "coalesce(sum(VALOR_DESCONTO), 0) from "
                                      "LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = "
                                      ":pa0 and ID_EMPRESA = :pa1"));
    // The last payment is the one of the highest number, as the single recalculation takes
    // it: the interest of the next settlement runs from its date.
    SqlStatement ultimoPagamento(conexao,
                                 QStringLiteral("select first 1 DT_PAGAMENTO from "
                                                "LANCAMENTO_A_RECEBER_PG where "
                                                "ID_LANCAMENTO_A_RECEBER = :pa0 and ID_EMPRESA = :pa1 "
                                                "order by PARCELA_PG desc, ID desc"));
    // A template with two gaps, since the numbers of the last two parameters depend on whether a
    // date comes before them. The data_alt part begins with a comma because it continues the list
    // of assignments.
    const QString onde = QStringLiteral(",  data_alt = current_timestamp "
                                        " Where  ID = %1       and ID_EMPRESA = %2");
    // Parameter numbers: the six totals take :pa0 to :pa5, the date :pa6, the instalment :pa7 and
    // the company :pa8. A new total would shift the last three here and the last two in the form
    // without a date.
    SqlStatement comData(conexao, totaisSql("LANCAMENTO_A_RECEBER", true,
                                            onde.arg(QStringLiteral(":pa7"), QStringLiteral(":pa8")),
                                            true));
    // The update without a date is created when the first instalment without a valid payment date
    // turns up; many lists never need it.
    std::unique_ptr<SqlStatement> semData;
    for (const int id : ids) {
        QSqlQuery &q = somar.query({id, iID_Empresa});
        // A sum without Group by returns exactly one row, so no row here means the query failed
        // and not that there are no payments.
        if (!q.next())
            throw DatabaseError(q.lastError().text());
        // The order is that of the update's parameters: paid, fine, interest, others, discount,
        // and the count last, though the select returns the count first. Rounding to two decimals
        // clears the residue of binary fractions, so a sum read as 30.299999999999997 is stored as
        // 30.3. Payments of 100 and 50, the first with a fine of 2, give 150, 2, 0, 0, 0 and 2.
        const QVariantList totais{Format::roundHalfAway(q.value(1).toDouble(), 2),
                                  Format::roundHalfAway(q.value(2).toDouble(), 2),
                                  Format::roundHalfAway(q.value(3).toDouble(), 2),
                                  Format::roundHalfAway(q.value(4).toDouble(), 2),
                                  Format::roundHalfAway(q.value(5).toDouble(), 2),
                                  q.value(0).toInt()};
        // Releases the result before the next id runs the same statement again. The values were
        // copied into totais above, because q can't be read after this.
        q.finish();
        QSqlQuery &u = ultimoPagamento.query({id, iID_Empresa});
        // No payment, or a payment with a NULL date, both end as an invalid QDate and lead to the
        // update without a date.
        const QDate ultimo = u.next() ? u.value(0).toDate() : QDate();
        u.finish();
        if (ultimo.isValid()) {
            // The values are appended in the order date, instalment, company, to match :pa6, :pa7
            // and :pa8.
            comData.execute(totais + QVariantList{ultimo, id, iID_Empresa});
        } else {
            // Created once and kept for the rest of the list. Without the date, the instalment
            // moves up to :pa6 and the company to :pa7.
            if (!semData)
                semData = std::make_unique<SqlStatement>(
                    conexao, totaisSql("LANCAMENTO_A_RECEBER", false,
                                       onde.arg(QStringLiteral(":pa6"), QStringLiteral(":pa7")),
                                       true));
            semData->execute(totais + QVariantList{id, iID_Empresa});
        }
    }
}

// Writes totals already worked out by the caller; nothing is added to what the row held, so each
// call must bring the full sums of all payments. The batch form builds its update with the same
// totaisSql, and the two must keep the same order of values.
bool ReceivablesData::AtualizarMultaJurosDescontoPagamento_Lanc_A_Receber(
    int pID_Receber, int iQtdPagto, double dMulta, double dJuros, double dOutros, double dDesconto,
    double dPago, const QDate &dtDataPagto, int iID_Empresa)
{
    const bool comData = dtDataPagto.isValid();
    // The paid total goes first and the count sixth, although the method receives the count first.
    // These positions are fixed by totaisSql; swapping two amounts would raise no error, only
    // store them in each other's column.
    QVariantList params{dPago, dMulta, dJuros, dOutros, dDesconto, iQtdPagto};
    // The date is the seventh value and exists only when it is valid. The same flag goes to
    // totaisSql, so the number of placeholders and the number of values change together.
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

// --- bank titles and anticipation --------------------------------------------------------------

bool ReceivablesData::TrocarTituloBanco_Lanc_A_Receber(int pID_Receber, int pID_Empresa,
                                                       int pIdBancoConta,
                                                       const QString &pNossoNumero)
{
    // Account, bank number and date are replaced in one statement together with the marks, so the
    // row never holds the new number beside the old account. TITULOENVIADO goes back to 'N' even
    // if the previous title had been sent. The date comes from the business clock and not from the
    // machine's.
    return runStatement(
        QStringLiteral(" UPDATE   LANCAMENTO_A_RECEBER  SET  GEROUBOLETO = 'S', "
                       " TITULOENVIADO = 'N',  ID_BANCO_CONTA = :pa0, "
                       " NOSSONUMERO = :pa1,  DATADEFINIUTITULO = :pa2 "
                       " Where ID = :pa3 AND ID_EMPRESA = :pa4 "),
        {pIdBancoConta, pNossoNumero, businessClock().agora().date(), pID_Receber, pID_Empresa},
        QStringLiteral("Atualiza-Lançamento A Receber Titulos."));
}

// Adds the row that ties an instalment to its batch, and antecipados reads the bank number,
// interest and title value back from it. The batch's own totals don't change here; the interest
// total is written by GravarTotalJurosAntecipacao.
bool ReceivablesData::GravarLancamentosAntecipados(int iID_LANC_RECEBER, int iID_LANC_ANTECIPADO,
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

// Replaces the batch's interest total and doesn't add to it: after another title joins a batch,
// the caller must pass the sum of all of them. With titles of 10 and 15 the value to pass is 25,
// not 15.
bool ReceivablesData::GravarTotalJurosAntecipacao(int iID, double dTotalJuros)
{
    return runStatement(QStringLiteral(" Update LANCAMENTO_ANTECIPACAO "
                                       "   SET TOTAL_TITULOS_JUROS = :pa0  Where ID = :pa1"),
                        {dTotalJuros, iID},
                        QStringLiteral("Lançamento Antecipado Total juros titulos."),
                        QStringLiteral("Erro UPDATE SQL"));
}

// --- refinancing -------------------------------------------------------------------------------

int ReceivablesData::SelecionaMaxRefinanciamento()
{
    // The maximum runs over all companies, so refinancing numbers form one series for the whole
    // table. Before the first refinancing MAX is NULL and the result is 0.
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" select max(ID_REFINANCIAMENTO) as max_refin "
                                      " from lancamento_a_receber "),
                       {}, QStringLiteral("MAX_REFIN"),
                       QStringLiteral("Auxiliar Max Refinanciamento"))
        .toInt();
}

// Instalments of kind 'L' from the given number on, that number included: with Parcela 5 in a
// series of twelve, 5 to 12 come back. Paid ones aren't left out, and no order is asked for.
bool ReceivablesData::SelecionaLancamento_A_Receber_ListaRefinanciamento(
    int nID_Empresa, int nID_CLiente, int Parcela, const QString &nNum_Documento)
{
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

// The condition names the customer first, so the arguments are filled in as customer and then
// company, the reverse of the method's own parameters. Both are int, so a swap would compile and
// find the wrong rows.
bool ReceivablesData::Selecionar_Controle_Refinanciado(int iID_Empresa, int iID_CLIENTE)
{
    return openSelection(cdsLancto_a_rec_contrrefi,
                         QStringLiteral(" Select *  From Lancto_A_Rec_ContrRefi  "
                                        " Where  ID_CLIENTE= %1 and ID_EMPRESA=%2 Order By ID  ")
                             .arg(iID_CLIENTE)
                             .arg(iID_Empresa),
                         {}, QStringLiteral("Controle Refinanciamento."));
}

// The refinancing number alone is enough, without the company, because SelecionaMaxRefinanciamento
// takes its maximum over all companies. Read the rows before another query uses sds_Con_2Camadas.
bool ReceivablesData::Selecionar_Controle_Refinanciado_Mov_Banco(int iRefinanciamento)
{
    // Left open for the caller.
    return openSelection(auxiliaryQueries().sds_Con_2Camadas,
                         QStringLiteral(" Select *  From lancto_a_rec_refin_banco  "
                                        " Where  id_refinanciamento= %1 Order By id_extrato  ")
                             .arg(iRefinanciamento),
                         {}, QStringLiteral("Refinanciamentos lançados no Extrato Bancário."));
}

// Adds up what was paid on all instalments of one refinancing. A sum over no rows is NULL and
// reads as 0, so 0 means either that nothing was paid or that no instalment carries this number.
double ReceivablesData::VerificaLanctoRecRefinanciamento_TotalPago(int nID_Refinanciamento)
{
    return selectValue(auxiliaryQueries().sds_Exec_2Camadas,
                       QStringLiteral(" Select sum(total_pago)as pago From LANCAMENTO_A_RECEBER  "
                                      " Where ID_REFINANCIAMENTO = :pa0 "),
                       {nID_Refinanciamento}, QStringLiteral("PAGO"),
                       QStringLiteral("Verifica se Refinanciamento já ocorreu pagamento."))
        .toDouble();
}

// --- removal -----------------------------------------------------------------------------------

bool ReceivablesData::ExcluirRegContasAReceber(int iID, int iID_Empresa, int iIDUsuario)
{
    // The select has to return every column named in the list, which Select * does as long as the
    // table keeps those names; renaming one means changing it here too. The row is found by ID
    // together with the company. The payments in LANCAMENTO_A_RECEBER_PG aren't part of this
    // select, and iIDUsuario is the user handed on to the audited removal.
    return removeFirstAudited(
        {auxiliaryQueries().cdsExecSQL__,
         QStringLiteral(" Select * From LANCAMENTO_A_RECEBER  Where ID = %1 AND ID_EMPRESA = %2")
             .arg(iID)
             .arg(iID_Empresa),
         {{"ID"},
          {"ID_EMPRESA"},
          {"ID_CLIENTE"},
          {"ID_TIPO_DOCUMENTO"},
          {"ID_CHEQUE_EXT"},
          {"ID_VENDEDOR"},
          {"ID_USUARIO"},
          {"TIPO_LANCAMENTO"},
          {"NUM_NOTA"},
          {"PARCELA"},
          {"DT_EMISSAO"},
          {"DT_VENCIMENTO"},
          {"VALOR"},
          {"NUM_DOCUMENTO"},
          {"DT_ULT_PAGTO"}},
         QStringLiteral("Contas a Receber"),
         iIDUsuario,
         QStringLiteral("Auxiliar Excluir Contas a Receber")});
}
