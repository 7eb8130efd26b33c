// The buffet orders of a period, totalled: over the whole period, per day, per month, per
// customer or seller, and the receivables and receipts tied to them.
#include "verticals/events/DMEventosClient.h"

#include "data/CalcFields.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/Messages.h"

namespace {

using namespace DeclShorthands;

// Both mask macros carry the semicolon that closes a field declaration, so another field has to
// follow them. The last field of a list therefore has its mask written out by hand, without the
// semicolon.
#define MOEDA_RS " fmt(R$ #,##0.00);"
// Fields with this mask hold percent figures that ResumoPedidosCalcFields has already multiplied
// by 100: a discount of 50 on a gross total of 1000 is kept as 5, not as 0.05.
#define TAXA " fmt(0.00 %);"

// The order aggregates as the report datasets hold them.
#define AGREGADOS                                                                                  \
    "PED_QTD_PESSOAS float; PED_TOTALBRUTO_1 float; PED_TOTALBRUTO_2 float;"                       \
    "PED_TOTALBRUTO_3 float; PED_TOTALBRUTO_4 float; PED_DESCONTO float; PED_ACRESCIMO float;"     \
    "PED_TOTALLIQUIDO float; PED_TOTAL_ADICIONAL_PESSOA float;"                                    \
    "PED_TOTAL_ADICIONAL_CARDAPIO float; PED_TOTAL_CUSTO_PROBLEMAS float;"                         \
    "PED_QTD_CONVIDADOS float; CONTAR_PEDIDO integer; MEDIA_TICKET float;"                         \
    "PED_COMISSAO_PAGAR float; MEDIA_COMISSAO float; MEDIA_CUSTO_AD_PESSOA float;"                 \
    "MEDIA_QTD_PESSOA_AD float; MEDIA_QTD_CONVIDADOS float; PED_COMISSAO_VALOR float;"

// The period summary and the monthly report declare these four columns because their Select lists
// include kStatusSplit. A column added here needs an alias of the same name there.
#define STATUS_SPLIT                                                                               \
    "PEDIDO_VENDA float; VENDA_REALIZADA float; PEDIDO_VENDA_CONTA integer;"                       \
    "VENDA_REALIZADA_CONTA integer;"

// The list ends without a semicolon so that it can close a declaration, and CALC_DETALHE continues
// it by opening with one. If one end changes, the other has to change with it.
#define CALC_RESUMO                                                                                \
    "xTotalBruto float calc" MOEDA_RS "xTaxaDesconto float calc" TAXA                              \
    "xTaxaAcrescimo float calc" TAXA "xTotalComissao float calc fmt(R$ #,##0.00)"

// ResumoPedidosCalcFields fills the three added fields only when its detalhe argument is true. A
// dataset declared with this macro needs the handler that passes true, and one declared with
// CALC_RESUMO alone needs the one that passes false.
#define CALC_DETALHE                                                                               \
    CALC_RESUMO "; xDesconto float calc" MOEDA_RS "xAcrescimo float calc" MOEDA_RS                 \
                "xTotalLiquido float calc fmt(R$ #,##0.00)"

#define VALOR " fmt(#,##0.00);"

// ResumoContasAReceberCalcFields reads the plain columns by these names and fills the calculated
// ones from them. The spelling TIDO_DOCUMENTO is repeated in the aliases of the Select lists, so a
// rename has to reach both places.
#define CR_COLUNAS                                                                                 \
    "TIDO_DOCUMENTO string(30); VALOR_DOCUMENTO float; TOTAL_PAGO float; TOTAL_MULTA float;"       \
    "TOTAL_JUROS float; TOTAL_DESCONTOS float; TOTAL_OUTROS float;"                                \
    "xValor_Documento float calc" VALOR "xTotal_Pago float calc" VALOR                             \
    "xTotal_Multa float calc" VALOR "xTotal_Juros float calc" VALOR "xTotal_Outros float calc" VALOR \
    "xTotal_Desconto float calc" VALOR "xTotalPagar float calc" VALOR                              \
    "xTotalSaldo float calc fmt(#,##0.00)"

// The plain columns get their values from the aliases in the Select lists, matched by name without
// regard to case: Sum(BIP.desconto)as Ped_Desconto feeds PED_DESCONTO, which the calculated fields
// then read. An aggregate therefore touches three places: the SQL text, the declaration and, if
// something is derived from it, the handler. The calculated columns have no counterpart in the
// SQL.
const DataSetDecl kRelatorios[] = {
    {"cdsRel_Pedido_Buffet_inf_Resumo", "", "dspRel_Pedido_Buffet_inf_Resumo",
     "sdsRel_Pedido_Buffet_inf_Resumo", kText, kAll, AGREGADOS STATUS_SPLIT CALC_RESUMO},
    {"cdsRel_Pedido_inf_Diario", "", "dspRel_Pedido_inf_Diario", "sdsRel_Pedido_inf_Diario", kText,
     kAll, "DATA_EVENTO date; DATA date;" AGREGADOS CALC_DETALHE},
    {"cdsRel_Pedido_inf_Mensal", "", "dspRel_Pedido_inf_Mensal", "sdsRel_Pedido_inf_Mensal", kText,
     kAll, "MES smallint; ANO smallint;" STATUS_SPLIT AGREGADOS CALC_DETALHE},
    {"cdsRel_Pedido_inf_Cliente", "", "dspRel_Pedido_inf_Cliente", "sdsRel_Pedido_inf_Cliente",
     kText, kAll, "NOME string(60);" AGREGADOS CALC_DETALHE},
    {"cdsRel_Pedido_inf_CR_Resumo", "", "dspRel_Pedido_inf_CR_Resumo",
     "sdsRel_Pedido_inf_CR_Resumo", kText, kAll, CR_COLUNAS},
    {"cdsRel_Pedido_inf_CR_Vendedor_Resumo", "", "dspRel_Pedido_inf_CR_Vendedor_Resumo",
     "sdsRel_Pedido_inf_CR_Vendedor_Resumo", kText, kAll, "NOME_VENDEDOR string(50);" CR_COLUNAS},
    {"cdsRel_Pedido_inf_CRP_Vendedor_Resumo", "", "dspRel_Pedido_inf_CRP_Vendedor_Resumo",
     "sdsRel_Pedido_inf_CRP_Vendedor_Resumo", kText, kAll,
     "NOME_VENDEDOR string(50); TIDO_PAGTO string(30); VALOR_DOCUMENTO float; TOTAL_MULTA float;"
     "TOTAL_JUROS float; TOTAL_DESCONTOS float; TOTAL_OUTROS float;"
     "xValor_Documento float calc" VALOR "xTotal_Multa float calc" VALOR
     "xTotal_Juros float calc" VALOR "xTotal_Outros float calc" VALOR
     "xTotal_Desconto float calc fmt(#,##0.00)"},
};

// The sums over the orders. The additional persons' total is already a total: it is summed as
// it stands, not multiplied again by their count.
const char *const kAgregados =
    " Sum(BIP.qtd_pessoas_adicional)as Ped_Qtd_Pessoas, Sum(BIP.totalbruto)as Ped_TotalBruto_1, "
    "Sum(BIP.total_adicional_pessoa)as Ped_TotalBruto_2, "
    "Sum(BIP.total_adicional_cardapio)as Ped_TotalBruto_3, "
    "Sum(BIP.total_custo_problemas)as Ped_TotalBruto_4, Sum(BIP.desconto)as Ped_Desconto, "
    "Sum(BIP.acrescimo)as Ped_Acrescimo, Sum(BIP.totalliquido)as Ped_TotalLiquido, "
    "Sum(BIP.total_adicional_pessoa)as Ped_Total_adicional_pessoa, "
    "Sum(BIP.total_adicional_cardapio)as Ped_Total_adicional_cardapio, "
    "Sum(BIP.total_custo_problemas)as Ped_Total_custo_problemas, "
    "Sum(BIP.QTD_CONVIDADOS)as Ped_Qtd_Convidados, Count(BIP.ID)as Contar_Pedido, "
    "Avg(BIP.totalliquido)as Media_Ticket, "
    "Sum((BIP.comissao * BIP.totalliquido)/100)as Ped_Comissao_Pagar, "
    "Avg(BIP.comissao)as Media_Comissao, Avg(BIP.total_adicional_pessoa)as Media_Custo_Ad_Pessoa, "
    "Avg(BIP.qtd_pessoas_adicional)as Media_Qtd_Pessoa_Ad, "
    "Avg(BIP.qtd_convidados)as Media_Qtd_Convidados, "
    "Sum(BIP.comissao_valor)as Ped_Comissao_Valor ";

// An order whose status is neither 'A' nor 'F' adds to neither side but still counts in
// kAgregados. With net totals of 500 in 'A', 800 in 'F' and 300 in another status, Pedido_Venda is
// 500, Venda_Realizada 800 and Ped_TotalLiquido 1600. The else 0 makes a status without orders
// come out as 0 instead of null, as long as the group has at least one order.
const char *const kStatusSplit =
    " Sum(case when BIP.status_pedido = 'A' then BIP.totalliquido else 0 end)as Pedido_Venda, "
    "Sum(case when BIP.status_pedido = 'F' then BIP.totalliquido else 0 end)as Venda_Realizada, "
    "Sum(case when BIP.status_pedido = 'A' then 1 else 0 end)as Pedido_Venda_Conta, "
    "Sum(case when BIP.status_pedido = 'F' then 1 else 0 end)as Venda_Realizada_Conta ";

// An order counts only with its booking, package, price, theme, customer, seller, user, event
// type and hall. The seller is kept per company like the customer, so both are taken from the
// order's company.
#define PEDIDO_TABELAS                                                                             \
    " From CLIENTE C, MUNICIPIO M, CLIENTETIPO CT, VENDEDOR V, EVENTOS_AGENDAMENTO EA, "           \
    "EVENTOS_TIPO_EVENTO ETE, EVENTOS_LOCAL_SALAO ELS, USUARIO U, buffet_inf_pedido bip, "         \
    "EVENTOS_TEMA ET, buffet_inf_pacotes bipac, buffet_inf_pacotes_precos bipacpr "
// These are inner joins, so an order with a null or unmatched id in one of them drops out of the
// totals without notice. That reaches the customer's own links too: a customer without a
// municipality or a customer type takes the orders along. The text opens the Where clause, which
// is why each condition added later starts with "and".
#define PEDIDO_JUNCAO                                                                              \
    " Where EA.id = BIP.id_agendamento and EA.id_empresa = BIP.id_empresa "                        \
    " and BIP.id_buffet_inf_pacotes = bipac.id and BIP.id_empresa = bipac.id_empresa "             \
    " and BIP.id_buffet_inf_pacotes_preco = bipacpr.id and BIP.id_empresa = bipacpr.id_empresa "   \
    " and C.id_municipio = M.id and C.id_clientetipo = CT.id "                                     \
    " and BIP.id_vendedor = V.id and BIP.id_empresa = V.id_empresa "                               \
    " and C.id = BIP.id_cliente and C.id_empresa = BIP.id_empresa "                                \
    " and EA.id_tipo_evento = ETE.id and EA.id_local_salao = ELS.id "                              \
    " and BIP.id_usuario = U.pkidusuario "                                                         \
    " and BIP.id_tema = ET.id and BIP.id_empresa = ET.id_empresa "
// An order's receivables carry its number, company and customer.
#define RECEBER_DO_PEDIDO                                                                          \
    " and BIP.id_empresa = LAR.id_empresa and BIP.id_cliente = LAR.id_cliente "                    \
    " and BIP.id = LAR.num_nota "
// A receivable paid in parts gives one row per payment. One of 300 paid in three parts of 100
// yields three rows: Sum(larp.valor) is 300, but Sum(lar.valor) would be 900. With this join, add
// up LARP columns, not LAR columns.
#define RECEBIMENTOS                                                                               \
    " and LAR.id_empresa = LARP.id_empresa and LAR.id = LARP.id_lancamento_a_receber "

// One row per order, which is what the sums over BIP in kAgregados and kStatusSplit rely on. A
// table joined in here that matches an order several times would multiply those totals.
const char *const kPedidos = PEDIDO_TABELAS PEDIDO_JUNCAO;
// Extra tables go between the table list and the Where clause, each introduced by a comma. The
// result has one row per receivable, so an order with two receivables appears twice; the reports
// built on it therefore sum LAR columns and leave the order's own amounts alone.
const char *const kPedidosReceber =
    PEDIDO_TABELAS ", lancamento_a_receber LAR, tipodocumento TDOC " PEDIDO_JUNCAO
        RECEBER_DO_PEDIDO " and LAR.id_tipo_documento = TDOC.id ";
// One row per payment of an order's receivables. An order without receivables, or whose
// receivables have no payment yet, is absent here although it counts in kPedidos.
const char *const kPedidosRecebidos =
    PEDIDO_TABELAS ", lancamento_a_receber LAR, lancamento_a_receber_pg LARP, tipopagamento TPAG "
        PEDIDO_JUNCAO RECEBER_DO_PEDIDO RECEBIMENTOS " and LARP.id_tipo_pagamento = TPAG.id ";

// Every receivable received, order or not.
#define RECEBIDOS_TABELAS                                                                          \
    " From CLIENTE C, MUNICIPIO M, CLIENTETIPO CT, VENDEDOR V, lancamento_a_receber LAR, "         \
    "lancamento_a_receber_pg LARP "
// Customer, municipality, customer type and seller are still required, so a receivable without a
// seller is left out. BIP and EA are not joined: conditions and date columns used with this text
// can name only the tables listed here.
#define RECEBIDOS_JUNCAO                                                                           \
    " Where C.id_empresa = LAR.id_empresa and C.id = LAR.id_cliente and C.id_municipio = M.id "    \
    " and C.id_clientetipo = CT.id and LAR.id_vendedor = V.id and LAR.id_Empresa = V.id_empresa "  \
    RECEBIMENTOS
// The document type belongs to the receivable, so the payments of one receivable fall into the
// same group however they were paid.
const char *const kRecebidosDocumento =
    RECEBIDOS_TABELAS ", tipodocumento TDOC " RECEBIDOS_JUNCAO " and LAR.id_tipo_documento = TDOC.id ";
// The payment type belongs to the single payment. A receivable settled partly with one type and
// partly with another is spread over two groups here, while kRecebidosDocumento keeps it in one.
const char *const kRecebidosPagamento =
    RECEBIDOS_TABELAS ", tipopagamento TPAG " RECEBIDOS_JUNCAO " and LARP.id_tipo_pagamento = TPAG.id ";

#undef MOEDA_RS
#undef TAXA
#undef AGREGADOS
#undef STATUS_SPLIT
#undef CALC_RESUMO
#undef CALC_DETALHE
#undef VALOR
#undef CR_COLUNAS
#undef PEDIDO_TABELAS
#undef PEDIDO_JUNCAO
#undef RECEBER_DO_PEDIDO
#undef RECEBIMENTOS
#undef RECEBIDOS_TABELAS
#undef RECEBIDOS_JUNCAO

// For use with kPedidosReceber, where each receivable is one row. Combined with a text that joins
// LARP, each receivable would be added once per payment.
const char *const kSomasReceber =
    " Sum(lar.valor)as Valor_Documento, Sum(lar.total_pago)as Total_Pago, "
    "Sum(lar.total_multa)as Total_Multa, Sum(lar.total_juros)as Total_Juros, "
    "Sum(lar.total_desconto)as Total_Descontos, Sum(lar.total_outros)as Total_Outros ";
// Taken from the payments themselves, so partial payments add up correctly. There is no
// Total_Pago, and cdsRel_Pedido_inf_CRP_Vendedor_Resumo declares none either.
const char *const kSomasRecebido =
    " Sum(larp.valor)as Valor_Documento, Sum(larp.valor_multa)as Total_Multa, "
    "Sum(larp.valor_juros)as Total_Juros, Sum(larp.valor_desconto)as Total_Descontos, "
    "Sum(larp.valor_outros)as Total_Outros ";
// The same payment sum is given under two aliases because cdsRel_Pedido_inf_CR_Resumo has both
// VALOR_DOCUMENTO and TOTAL_PAGO. In that dataset xTotalSaldo then comes to fines, interest and
// other charges less discounts: with 500 received, 10 of fines and 4 of discounts it shows 6,
// which is not an open debt.
const char *const kSomasRecebidoPago =
    " Sum(larp.valor)as Valor_Documento, Sum(larp.valor)as Total_Pago, "
    "Sum(larp.valor_multa)as Total_Multa, Sum(larp.valor_juros)as Total_Juros, "
    "Sum(larp.valor_desconto)as Total_Descontos, Sum(larp.valor_outros)as Total_Outros ";

} // namespace

// Has to run before the report methods below, because it assigns the dataset pointers they use and
// attaches the handlers that fill the calculated fields.
void TDM_Eventos_Client::declararRelatoriosBuffet()
{
    // The declarations come first: the lookups that follow find the datasets by the names
    // registered here.
    for (const DataSetDecl &decl : kRelatorios)
        declare(decl);
    auto ds = [this](const char *name) { return dataSet(QString::fromLatin1(name)); };
    // Each name has to match its entry in kRelatorios letter for letter. It is a plain string, so
    // the compiler does not notice a difference.
    cdsRel_Pedido_Buffet_inf_Resumo = ds("cdsRel_Pedido_Buffet_inf_Resumo");
    cdsRel_Pedido_inf_Diario = ds("cdsRel_Pedido_inf_Diario");
    cdsRel_Pedido_inf_Mensal = ds("cdsRel_Pedido_inf_Mensal");
    cdsRel_Pedido_inf_Cliente = ds("cdsRel_Pedido_inf_Cliente");
    cdsRel_Pedido_inf_CR_Resumo = ds("cdsRel_Pedido_inf_CR_Resumo");
    cdsRel_Pedido_inf_CR_Vendedor_Resumo = ds("cdsRel_Pedido_inf_CR_Vendedor_Resumo");
    cdsRel_Pedido_inf_CRP_Vendedor_Resumo = ds("cdsRel_Pedido_inf_CRP_Vendedor_Resumo");
    // The period summary is declared with CALC_RESUMO and has no xDesconto, xAcrescimo or
    // xTotalLiquido, so the handler is told to leave those out.
    cdsRel_Pedido_Buffet_inf_Resumo->onCalcFields = [this](ClientDataSet &d) {
        ResumoPedidosCalcFields(d, false);
    };
    for (ClientDataSet *d :
         {cdsRel_Pedido_inf_Diario, cdsRel_Pedido_inf_Mensal, cdsRel_Pedido_inf_Cliente})
        d->onCalcFields = [this](ClientDataSet &r) { ResumoPedidosCalcFields(r, true); };
    // Both datasets share CR_COLUNAS, so one handler serves them; the seller's name is the only
    // column they differ in.
    for (ClientDataSet *d : {cdsRel_Pedido_inf_CR_Resumo, cdsRel_Pedido_inf_CR_Vendedor_Resumo})
        d->onCalcFields = [this](ClientDataSet &r) { ResumoContasAReceberCalcFields(r); };
    cdsRel_Pedido_inf_CRP_Vendedor_Resumo->onCalcFields = [this](ClientDataSet &d) {
        ResumoRecebimentosCalcFields(d);
    };
}

// Opens the dataset with the text and its values, and returns true only if it opened and holds at
// least one row. False covers both an empty result and an SQL error; the difference is that an
// error is reported here and leaves the dataset closed. A report without Group By yields one row
// even when nothing matches, so for it true does not mean that something was found.
bool TDM_Eventos_Client::selecionarRelatorio(ClientDataSet *dataSet, const QString &sql,
                                             const QVariantList &params, const QString &titulo,
                                             bool desligarControles)
{
    // Keeps bound controls from following the dataset while it is reopened. Both the error path
    // and the normal path below have to undo it, or the controls stay detached.
    if (desligarControles)
        dataSet->disableControls();
    bool achou = false;
    try {
        openUnguarded(dataSet, sql, params);
        achou = !dataSet->isEmpty();
    } catch (const Error &e) {
        // Closed before the controls are attached again, so that they do not show rows of an
        // earlier report under the new one's heading.
        dataSet->close();
        if (desligarControles)
            dataSet->enableControls();
        reportSqlError(titulo, e.message());
        // What was tried, for whoever looks into the failure.
        Messages::information(sql);
        return false;
    }
    // Comes after isEmpty has been read, once the dataset is in its final state for this report.
    if (desligarControles)
        dataSet->enableControls();
    return achou;
}

// Builds the statement for the reports in this unit as Select, colunas, juncao, the period,
// pSqlCompl and fim, in that order. juncao must already contain the Where clause, pSqlCompl may
// only add conditions that begin with "and", and Group By or Order by belong in fim, since a
// condition after them is not valid SQL.
bool TDM_Eventos_Client::relatorioPedidos(ClientDataSet *dataSet, const QString &colunas,
                                          const QString &juncao, const QString &sCampoData,
                                          const QDate &pDtInicio, const QDate &pDtFim,
                                          const QString &pSqlCompl, const QString &fim,
                                          const QVariantList &params, const QString &titulo)
{
    // A column name cannot be bound as a parameter, so it goes into the text and has to be one of
    // these. The list is shared by the reports, but a name works only where its table is joined:
    // LAR.DT_VENCIMENTO needs one of the receivable texts, and BIP.DATA needs one of the order
    // texts.
    if (!colunaPermitida(sCampoData,
                         {"BIP.DATA_EVENTO", "BIP.DATA", "BIP.DATA_CONTRATO", "BIP.DATA_FECHAMENTO",
                          "EA.DATA", "LAR.DT_EMISSAO", "LAR.DT_VENCIMENTO", "LARP.DT_PAGAMENTO"},
                         titulo)) {
        // A refused column also empties the screen of the previous report; otherwise its rows
        // could be taken for the answer to this request.
        dataSet->close();
        return false;
    }
    // The period takes :pa0 and :pa1, so placeholders in pSqlCompl start at :pa2. With one extra
    // value in params, that value is :pa2 and the list has three entries.
    QVariantList valores{pDtInicio, pDtFim};
    valores.append(params);
    // Between includes both end dates. The controls are switched off for the report datasets but
    // not for sds_Con_2Camadas, which other queries share.
    return selecionarRelatorio(dataSet,
                               QStringLiteral(" Select ") + colunas + juncao
                                   + QStringLiteral(" and ") + sCampoData
                                   + QStringLiteral(" Between :pa0 and :pa1 ") + pSqlCompl + fim,
                               valores, titulo, dataSet != sds_Con_2Camadas);
}

// Without Group By the result is a single row even for a period without orders: the count is 0 and
// the sums are null. Use CONTAR_PEDIDO, not the return value, to learn whether there were orders.
// The unnamed bool, here and in the reports below, has no effect; the period is applied
// regardless.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Resumo(const QString &sCampoData,
                                                             const QDate &pDtInicio,
                                                             const QDate &pDtFim,
                                                             const QString &pSqlCompl, bool,
                                                             const QVariantList &params)
{
    // Neither text ends in a comma, so the one between them is added here. The same holds wherever
    // two aggregate texts are joined.
    return relatorioPedidos(
        cdsRel_Pedido_Buffet_inf_Resumo,
        QLatin1String(kAgregados) + QLatin1Char(',') + QLatin1String(kStatusSplit),
        QLatin1String(kPedidos), sCampoData, pDtInicio, pDtFim, pSqlCompl, QString(), params,
        QStringLiteral("Relatório Resumo - Periodo Buffet Infantil Pedido"));
}

// Groups by the pair of event date and order date. Two orders for the same event day that were
// placed on different days give two rows, so a row is not necessarily a full day's total.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Diario(const QString &sCampoData,
                                                             const QDate &pDtInicio,
                                                             const QDate &pDtFim,
                                                             const QString &pSqlCompl, bool,
                                                             const QVariantList &params)
{
    // The sort uses sCampoData, and a grouped Select can sort only by grouped columns or
    // aggregates. For this report the date column therefore has to be BIP.DATA_EVENTO or BIP.DATA,
    // although relatorioPedidos accepts more names.
    return relatorioPedidos(cdsRel_Pedido_inf_Diario,
                            QStringLiteral(" BIP.DATA_EVENTO, BIP.DATA, ")
                                + QLatin1String(kAgregados),
                            QLatin1String(kPedidos), sCampoData, pDtInicio, pDtFim, pSqlCompl,
                            QStringLiteral(" Group By BIP.DATA_EVENTO, BIP.DATA  Order by ")
                                + sCampoData,
                            params,
                            QStringLiteral("Relatório Resumo Diario- Periodo Buffet Infantil Pedido"));
}

bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Mensal(const QString &sCampoData,
                                                             const QDate &pDtInicio,
                                                             const QDate &pDtFim,
                                                             const QString &pSqlCompl, bool,
                                                             const QVariantList &params)
{
    // Month first, then year: the same month of different years stand together.
    return relatorioPedidos(
        cdsRel_Pedido_inf_Mensal,
        QStringLiteral(" Extract(month from BIP.data_evento)as Mes, "
                       "Extract(year from BIP.data_evento)as Ano, ")
            + QLatin1String(kStatusSplit) + QLatin1Char(',') + QLatin1String(kAgregados),
        QLatin1String(kPedidos), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral(" Group By  Extract(year from BIP.data_evento), "
                       "Extract(month from BIP.data_evento)  Order by 1, 2 "),
        params, QStringLiteral("Relatório Resumo Mensal- Periodo Buffet Infantil Pedido"));
}

// Groups by the name alone, so two customers with the same name are added into one row. The chosen
// column is returned as NOME, which lets one dataset serve customers and sellers alike.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_Cliente(const QString &sCampoNome,
                                                              const QString &sCampoData,
                                                              const QDate &pDtInicio,
                                                              const QDate &pDtFim,
                                                              const QString &pSqlCompl, bool,
                                                              const QVariantList &params)
{
    const QString titulo =
        QStringLiteral("Relatório Resumo Cliente/Vendedor - Periodo Buffet Infantil Pedido");
    // The name column is placed in the Select list, the Group By and the Order by, so it is
    // checked before any text is built. relatorioPedidos checks only the date column.
    if (!colunaPermitida(sCampoNome, {"C.NOME", "C.RAZAO", "V.NOME"}, titulo)) {
        cdsRel_Pedido_inf_Cliente->close();
        return false;
    }
    return relatorioPedidos(cdsRel_Pedido_inf_Cliente,
                            sCampoNome + QStringLiteral(" as NOME, ") + QLatin1String(kAgregados),
                            QLatin1String(kPedidos), sCampoData, pDtInicio, pDtFim, pSqlCompl,
                            QStringLiteral(" Group By ") + sCampoNome
                                + QStringLiteral(" Order by ") + sCampoNome,
                            params, titulo);
}

// Adds up the receivables of the orders per document type. The fixed " and " conditions tie each
// receivable to its order, so here the period may be filtered by an order, booking or receivable
// date, but not by LARP.DT_PAGAMENTO.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CR_Resumo(const QString &sCampoData,
                                                                const QDate &pDtInicio,
                                                                const QDate &pDtFim,
                                                                const QString &pSqlCompl, bool,
                                                                const QVariantList &params)
{
    return relatorioPedidos(
        cdsRel_Pedido_inf_CR_Resumo,
        QStringLiteral(" (TDOC.descricao)as Tido_Documento, ") + QLatin1String(kSomasReceber),
        QLatin1String(kPedidosReceber), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral("  group by TDOC.descricao"), params,
        QStringLiteral("Relatório Contas a Receber Resumo - Periodo Buffet Infantil Pedido"));
}

// The same sums split by the order's seller (BIP.id_vendedor), not by the seller noted on the
// receivable. A seller has one row per document type.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo(
    const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
    const QString &pSqlCompl, bool, const QVariantList &params)
{
    return relatorioPedidos(
        cdsRel_Pedido_inf_CR_Vendedor_Resumo,
        QStringLiteral(" (V.NOME)as Nome_Vendedor, (TDOC.descricao)as Tido_Documento, ")
            + QLatin1String(kSomasReceber),
        QLatin1String(kPedidosReceber), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral("  group by V.NOME, TDOC.descricao"), params,
        QStringLiteral(
            "Relatório Contas a Receber Resumo Comissão - Periodo Buffet Infantil Pedido"));
}

// Fills the same dataset as Relatorio_Buffet_Inf_Periodo_CR_Resumo, so the later of the two calls
// replaces the earlier result. It counts money received, whether or not it belongs to an order,
// and the period column has to come from LAR or LARP.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CR_Resumo_SemVinculoPedido(
    const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
    const QString &pSqlCompl, bool, const QVariantList &params)
{
    return relatorioPedidos(
        cdsRel_Pedido_inf_CR_Resumo,
        QStringLiteral(" (TDOC.descricao)as Tido_Documento, ") + QLatin1String(kSomasRecebidoPago),
        QLatin1String(kRecebidosDocumento), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral("  group by TDOC.descricao"), params,
        QStringLiteral(
            "Relatório Vendas vs Contas Recebidas Resumo - Periodo Buffet Infantil Pedido"));
}

// The result stays in the shared sds_Con_2Camadas and has to be read before another query runs
// through it. This unit attaches no calculated fields to that dataset, so the caller gets the
// plain sums.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CRP_Resumo(const QString &sCampoData,
                                                                 const QDate &pDtInicio,
                                                                 const QDate &pDtFim,
                                                                 const QString &pSqlCompl, bool,
                                                                 const QVariantList &params)
{
    return relatorioPedidos(
        sds_Con_2Camadas,
        QStringLiteral(" (TPAG.descricao)as Tido_PAGTO, ") + QLatin1String(kSomasRecebido),
        QLatin1String(kPedidosRecebidos), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral("  group by  TPAG.descricao"), params,
        QStringLiteral("Relatório Contas a Receber Pago Resumo Comissão Auxiliar - Periodo Buffet "
                       "Infantil Pedido"));
}

// Has a dataset of its own, unlike the summary per payment type above, so its rows survive later
// queries on sds_Con_2Camadas and ResumoRecebimentosCalcFields fills the formatted fields.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo(
    const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
    const QString &pSqlCompl, bool, const QVariantList &params)
{
    return relatorioPedidos(
        cdsRel_Pedido_inf_CRP_Vendedor_Resumo,
        QStringLiteral(" (V.NOME)as Nome_Vendedor, (TPAG.descricao)as Tido_PAGTO, ")
            + QLatin1String(kSomasRecebido),
        QLatin1String(kPedidosRecebidos), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral("  group by V.NOME, TPAG.descricao"), params,
        QStringLiteral(
            "Relatório Contas a Receber Pago Resumo Comissão - Periodo Buffet Infantil Pedido"));
}

// Like the CR variant without orders, but grouped by payment type and left in sds_Con_2Camadas.
// Each sum arrives both as Valor_Documento and as Total_Pago.
bool TDM_Eventos_Client::Relatorio_Buffet_Inf_Periodo_CRP_Resumo_SemVinculoPedido(
    const QString &sCampoData, const QDate &pDtInicio, const QDate &pDtFim,
    const QString &pSqlCompl, bool, const QVariantList &params)
{
    return relatorioPedidos(
        sds_Con_2Camadas,
        QStringLiteral(" (TPAG.descricao)as Tido_PAGTO, ") + QLatin1String(kSomasRecebidoPago),
        QLatin1String(kRecebidosPagamento), sCampoData, pDtInicio, pDtFim, pSqlCompl,
        QStringLiteral("  group by TPAG.descricao"), params,
        QStringLiteral(
            "Relatório Vendas vs Contas Recebida Tipo Pago Pagto. Resumo B.Infantil Pedido"));
}

// --- calculated fields -------------------------------------------------------------------------

void TDM_Eventos_Client::ResumoPedidosCalcFields(ClientDataSet &DataSet, bool detalhe)
{
    const CalcRow r(DataSet);
    // Part 1 is the orders' own gross total; parts 2 to 4 are the additional persons, the
    // additional menu and the problem costs, as aliased in kAgregados. With 1000, 200, 100 and 50
    // the gross is 1350, and a discount of 135 then gives a rate of 10.
    const double bruto = r.num("PED_TOTALBRUTO_1") + r.num("PED_TOTALBRUTO_2")
                         + r.num("PED_TOTALBRUTO_3") + r.num("PED_TOTALBRUTO_4");
    r.set("xTotalBruto", bruto);
    // Rates of a period without a gross total are 0.
    r.set("xTaxaDesconto", bruto == 0 ? 0.0 : r.num("PED_DESCONTO") / bruto * 100);
    r.set("xTaxaAcrescimo", bruto == 0 ? 0.0 : r.num("PED_ACRESCIMO") / bruto * 100);
    // Uses the commission amounts stored on the orders. PED_COMISSAO_PAGAR, which the SQL works
    // out from rate and net total, is a separate figure and can differ.
    r.set("xTotalComissao", r.num("PED_COMISSAO_VALOR"));
    if (detalhe) {
        r.set("xDesconto", r.num("PED_DESCONTO"));
        r.set("xAcrescimo", r.num("PED_ACRESCIMO"));
        r.set("xTotalLiquido", r.num("PED_TOTALLIQUIDO"));
    }
}

// Derives what is due and what is still open from the summed columns. For a document value of
// 1000, fines 20, interest 10, others 5 and discounts 15, the amount due is 1020; with 600 paid,
// the balance is 420. More paid than due gives a negative balance.
void TDM_Eventos_Client::ResumoContasAReceberCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double documento = r.num("VALOR_DOCUMENTO");
    const double multa = r.num("TOTAL_MULTA");
    const double juros = r.num("TOTAL_JUROS");
    const double outros = r.num("TOTAL_OUTROS");
    const double desconto = r.num("TOTAL_DESCONTOS");
    const double pago = r.num("TOTAL_PAGO");
    r.set("xValor_Documento", documento);
    r.set("xTotal_Pago", pago);
    r.set("xTotal_Multa", multa);
    r.set("xTotal_Juros", juros);
    r.set("xTotal_Outros", outros);
    r.set("xTotal_Desconto", desconto);
    // Kept in a variable so that the balance starts from the same figure that is shown as
    // xTotalPagar.
    const double aPagar = money(documento + multa + juros + outros - desconto);
    r.set("xTotalPagar", aPagar);
    r.set("xTotalSaldo", money(aPagar - pago));
}

// Copies the sums into the formatted fields without deriving anything. The dataset it serves has
// neither a paid total nor a balance, so the receivables handler cannot be used for it.
void TDM_Eventos_Client::ResumoRecebimentosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xValor_Documento", r.num("VALOR_DOCUMENTO"));
    r.set("xTotal_Multa", r.num("TOTAL_MULTA"));
    r.set("xTotal_Juros", r.num("TOTAL_JUROS"));
    r.set("xTotal_Outros", r.num("TOTAL_OUTROS"));
    r.set("xTotal_Desconto", r.num("TOTAL_DESCONTOS"));
}
