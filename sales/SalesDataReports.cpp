// What the list and report screens read of sales: sale rows with their names, cost and pieces,
// the totals of a set of sales, and their payment totals per payment type; and the summaries of
// sales and of the drawer: the sales payments per payment type, the sales of a period per day
// and payment type, and the drawer's entries and exits.
//
// Periods are whole days, both ends included; callers' conditions begin with " and".
#include "sales/SalesData.h"

#include "sales/RegiaoVendedor.h"
#include "data/SalePayments.h"
#include "data/UserFeedback.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The sale columns of the grouped sale report, each one also a group-by column.
const char *const kSalesColunasCupomAgrupado =
    "CU.IDCUPOM, CU.ID_EMPRESA, CU.ID_CLIENTE, CU.ID_FORMAPAGAMENTO, CU.ID_ICMS, CU.ID_VENDEDOR,"
    " CU.ID_CFOP, CU.ID_USUARIO, CU.ID_ECF, CU.COO, CU.DATA, CU.TOTALBRUTO, CU.TAXAACRESCIMO,"
    " CU.TAXADESCONTO, CU.TOTALLIQUIDO, CU.TOTICMS, CU.TOTISS, CU.TOTPIS, CU.TOTCOFINS,"
    " CU.TAXAPIS, CU.TAXACOFINS, CU.VALIDADO, CU.COMISSAO, CU.DATA_ALT, CU.HORA, CU.DESCONTO,"
    " CU.ACRESCIMO, CU.VALORFINAL, CU.VALORRECEBIDO, CU.TROCO, CU.NUM_ORCAMENTO,"
    " CU.ID_ORCAMENTO_TRANSFERIDO, CU.NUMERO, CU.SERIE, CU.BASE_CALC_ICMS_ST, CU.VALOR_ICMS_ST,"
    " CU.XMLNFEGERADO, CU.XMLNFEENVIADO, CU.TROCA, CU.ID_TRANSPORTADORA, CU.TIPO_FRETE,"
    " CU.PLACAVEICULO, CU.UFVEICULO, CU.QTDEVOLUME, CU.ESPECIEVOLUME, CU.MARCAVOLUME,"
    " CU.NUMERACAOVOLUME, CU.PESOLIQUIDO, CU.PESOBRUTO, CU.NUMEROLACRES, CU.TOTALTROCA,"
    " CU.TIPO_OPERACAO, CU.QTDVOLUME, CU.DESCONTO_NO_ITEM, CU.ACRESCIMO_NO_ITEM,"
    " CU.CHAVE_ACESSO, CU.DIGITO_CHAVE_ACESSO, CU.UF_EMBARQUE, CU.LOCAL_EMBARQUE,"
    " CU.INFORMACOES_ADD_FISCO, CU.INFORMACOES_ADD_CONTRIBUINTE,"
    " CU.INFORMACOES_ADD_COMPLEMENTARES, CU.TAXA_ICMS, CU.BASE_CALC_ICMS, CU.TOTIPI,"
    " CU.TOTAL_FRETE, CU.TOTAL_SEGURO, CU.NFE_SITUACAO, CU.RESPOSTA_SEFAZ,"
    " CU.TOTAL_IBPT_NACIONAL_FEDERAL, CU.TOTAL_IBPT_IMPORTADO_FEDERAL, CU.TOTAL_IBPT_ESTADUAL,"
    " CU.TOTAL_IBPT_MUNICIPAL, CU.VERSAO_IBPT, CU.TRANSP_RNTC, CU.EXPEDICAO, CU.DT_INICIO_EXP,"
    " CU.HR_INICIO_EXP, CU.DT_FIM_EXP, CU.HR_FIM_EXP, CU.ID_USER_EXP, CU.UF_SAIDAPAIS,"
    " CU.LOCAL_EXPORTA, CU.LOCAL_DESPACHO, CU.MODELO_NF, CU.OUTRAS_DESPESAS_ACESSORIAS,"
    " CU.INDICADOR_FORMA_PAGAMENTO, CU.TRANSFERIU_CENTRAL, CU.CPF_CNPJ_CLIENTE, CU.FINALIDADE,"
    " CU.CARTA_CORRECAO, C.NOME, U.NOME, V.NOME, F.DESCRICAO";

// The first row of a value query on the connection (columns by name); empty when none came.
QSqlRecord salesPrimeiraLinha(SqlConnection &conexao, const QString &sql)
{
    // The record carries its own values, so it outlives the query. A record without fields is how
    // salesNumero recognises that no row came.
    QSqlQuery q = conexao.query(sql);
    return q.next() ? q.record() : QSqlRecord();
}

double salesNumero(const QSqlRecord &linha, const char *coluna)
{
    return linha.isEmpty() ? 0 : linha.value(QLatin1String(coluna)).toDouble();
}

} // namespace

// kCupomRel has to end inside its where clause, because the period and the caller's condition are
// attached to it with " and". With bUsarData false the dates are ignored and nothing is bound, so
// pSqlCompl must carry its values in its text. RelCupomRelatorio opens the same cdsCupomRel, which
// holds the rows of the later call.
bool SalesData::RelCupom(const QDate &pDtInicio, const QDate &pDtFim, const QString &pSqlCompl,
                         bool bUsarData)
{
    QString sql = QString::fromLatin1(kCupomRel);
    QVariantList params;
    if (bUsarData) {
        sql += QStringLiteral(" and CU.DATA Between :pa0 and :pa1 ");
        params = periodParams(Period::DaysOnly, pDtInicio, pDtFim);
    }
    return openSelection(cdsCupomRel, sql + pSqlCompl + QStringLiteral(" Order By cu.idcupom "),
                         params, QStringLiteral("Relatório Cupom 2"));
}

// The period always applies here, on DT_CAIXA or on DATA. pSqlCompl lands ahead of any Group By,
// so it can hold conditions only. pSqlOrdem is a whole order clause; when the rows are grouped it
// can sort only by what the grouped select shows.
bool SalesData::RelCupomRelatorio(const QDate &pDtInicio, const QDate &pDtFim,
                                  const QString &pSqlCompl, const QString &pSqlOrdem,
                                  bool bDataCaixa)
{
    // Only sales of sellers with a region are listed, each once. The region rows are joined
    // when the condition names them (vr), and the rows are then grouped by every column they
    // show, so a seller with several regions still lists a sale once; otherwise the seller is
    // only asked to have one.
    const bool regiao = nomeiaRegiaoVendedor(pSqlCompl);
    // The list ends with four bare names, as Group By needs them. The select cuts it before ",
    // C.NOME" and appends the four again with aliases, since three of them are called NOME. A new
    // sale column must therefore stand before C.NOME to reach both clauses.
    const QString colunas = QString::fromLatin1(kSalesColunasCupomAgrupado);
    // Cost and pieces are subselects because a join with CUPOMITEM would repeat the sale once per
    // item. They depend only on IDCUPOM and ID_EMPRESA, both grouped columns. Quantities are
    // brought to two decimals before the product: 1.234 at 10.00 counts as 1.23 * 10.00 = 12.30. A
    // sale without items shows null in both columns.
    const QString sql =
        QStringLiteral(" select ") + colunas.left(colunas.indexOf(QStringLiteral(", C.NOME")))
        + QStringLiteral(", C.NOME as NomeDizimista, U.NOME as NomeUsuario,"
                         " V.NOME as NomeVendedor, F.DESCRICAO as FormaPagamento,"
                         " (select sum(cast(CI.QUANTIDADE as decimal(18,2))"
                         " * cast(CI.PRECOCUSTO as decimal(18,2))) from CUPOMITEM CI"
                         " where CI.IDCUPOM = CU.IDCUPOM and CI.ID_EMPRESA = CU.ID_EMPRESA)"
                         " as TotalCusto,"
                         " (select sum(cast(CI.QUANTIDADE as decimal(18,2))) from CUPOMITEM CI"
                         " where CI.IDCUPOM = CU.IDCUPOM and CI.ID_EMPRESA = CU.ID_EMPRESA)"
                         " as QuantidadePecas"
                         " from CUPOMFISCAL CU, CLIENTE C, USUARIO U, FORMAPAGAMENTO F, VENDEDOR V")
        + (regiao ? QStringLiteral(", VENDEDOR_REGIAO vr") : QString())
        + QStringLiteral(" where CU.ID_Cliente = C.ID and CU.ID_EMPRESA = C.ID_EMPRESA"
                         " and CU.ID_FORMAPAGAMENTO = F.ID and CU.ID_EMPRESA = F.ID_EMPRESA"
                         " and CU.ID_VENDEDOR = V.ID and CU.ID_EMPRESA = V.ID_EMPRESA"
                         " and CU.ID_Usuario = U.PKIDUSUARIO")
        + (regiao ? QStringLiteral(" and V.ID_EMPRESA = vr.ID_EMPRESA and V.ID = vr.ID_VENDEDOR")
                  : exigeRegiaoVendedor(QStringLiteral("V")))
        + (bDataCaixa ? QStringLiteral(" and CU.DT_CAIXA") : QStringLiteral(" and CU.DATA"))
        + QStringLiteral(" Between :pa0 and :pa1 ") + pSqlCompl
        + (regiao ? QStringLiteral(" Group By ") + colunas : QString()) + QLatin1Char(' ') + pSqlOrdem;
    return openSelection(cdsCupomRel, sql, periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório Cupom Consulta"));
}

// Each select has its own try, so when the first fails the error is reported and the item sums are
// still read; the returned value is that of the item select. Company and period are not added here
// and nothing is bound, so pSqlCompl brings them written out.
bool SalesData::PegaSomaCupom(const QString &pSqlCompl, double &dTotalBruto,
                              double &dTotalLiquido, double &dTotalCusto, double &dQtdPecas,
                              int &iQtdCupom)
{
    // Cleared first, so that a failed query leaves zeros and not what the caller's variables held
    // before.
    dTotalBruto = dTotalLiquido = dTotalCusto = dQtdPecas = 0;
    iQtdCupom = 0;
    UserFeedback::Busy wait;
    // The same condition serves both sums, so it may name only the sale (CU).
    try {
        // The sales are summed without their items: joined to CUPOMITEM, a sale of 100.00 with
        // three items would add 300.00. "Where 1=1" gives the caller's " and" something to attach
        // to.
        const QSqlRecord linha = salesPrimeiraLinha(
            *clientSession().connection(),
            QStringLiteral(" select Sum(CU.TOTALBRUTO)As TOTALBRUTO  ,Sum(CU.DESCONTO)As DESCONTO "
                           " ,Sum(CU.ACRESCIMO)As ACRESCIMO  ,Sum(CU.TOTALLIQUIDO)As TOTALLIQUIDO "
                           " ,Sum(CU.VALORFINAL)As VALORFINAL "
                           " ,Sum(CU.VALORRECEBIDO)As VALORRECEBIDO  ,Sum(CU.TROCO)As TROCO "
                           " ,Count(CU.IDCUPOM)As ContaQtd  From CupomFiscal CU  Where 1=1 ")
                + pSqlCompl);
        dTotalBruto = salesNumero(linha, "TOTALBRUTO");
        dTotalLiquido = salesNumero(linha, "TOTALLIQUIDO");
        iQtdCupom = int(salesNumero(linha, "CONTAQTD"));
    } catch (const Error &e) {
        reportSqlError(QStringLiteral("Soma Valores - Cupom de Venda."), e.message());
    }
    try {
        // The inner join leaves out sales without items, though the select above counts them.
        // Lines of 2 pieces at 5.00 and 1 piece at 8.00 give 3 pieces and a cost of 18.00. A null
        // cost makes the line's product null, which Sum skips, so its pieces count and its cost
        // does not.
        const QSqlRecord linha = salesPrimeiraLinha(
            *clientSession().connection(),
            QStringLiteral(" select Sum(CI.QUANTIDADE)As QtdPecas "
                           " ,Sum(CI.QUANTIDADE * CI.PRECOCUSTO)As TotalPrCusto "
                           " ,Count(CI.ID)As ContaQtd  From CupomFiscal CU, CupomItem CI "
                           " Where CU.idcupom = CI.idcupom  and CU.id_empresa = CI.id_empresa ")
                + pSqlCompl);
        dTotalCusto = salesNumero(linha, "TOTALPRCUSTO");
        dQtdPecas = salesNumero(linha, "QTDPECAS");
        return true;
    } catch (const Error &e) {
        // Cost and pieces are assigned only after the select succeeded, so they are still 0 here,
        // while the sale totals read above stay.
        reportSqlError(QStringLiteral("Soma Valores - Cupom de Venda/Itens..."), e.message());
        return false;
    }
}

// The rows go to the session's sds_Con_2Camadas, which the region variant opens too, so they must
// be read before the next such call. Grouping is by description and drawer flag, not by id: two
// types that share both become one row. Company and cancelled sales are left to pSqlCompl.
bool SalesData::SelecionaCupomPagamentosPeriodo(const QDate &pDtInicio, const QDate &pDtFim,
                                                const QString &pSqlCompl, bool bUsarData,
                                                bool bDataCaixa)
{
    QString periodo = QStringLiteral(" ");
    QVariantList params;
    if (bUsarData) {
        // A sale whose DT_CAIXA is null matches no Between, so it drops out when bDataCaixa is
        // set.
        periodo = bDataCaixa ? QStringLiteral(" and CU.DT_CAIXA Between :pa0 and :pa1 ")
                             : QStringLiteral(" and CU.DATA Between :pa0 and :pa1 ");
        params = periodParams(Period::DaysOnly, pDtInicio, pDtFim);
    }
    // valorSemTroco stands directly after SUM, so its text must bring its own parentheses.
    // VENDEDOR shows no column; it is joined so that the condition can name the seller through V.
    return openSelection(clientSession().sds_Con_2Camadas,
                         QStringLiteral("select TP.DESCRICAO,SUM")
                             + SalePayments::valorSemTroco(QStringLiteral("CP"), QStringLiteral("CU"))
                             + QStringLiteral("As ValorPagto,"
                                        " TP.SOMAR_CAIXA  from CUPOMFISCAL CU, CUPOMPAGAMENTO  CP,"
                                        " TIPOPAGAMENTO TP, Vendedor V  where"
                                        " CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA"
                                        " and CP.ID_TIPOPAGAMENTO = TP.ID"
                                        " and CU.ID_VENDEDOR = V.ID"
                                        " and CU.ID_EMPRESA = V.ID_EMPRESA")
                             + periodo + pSqlCompl
                             + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA"),
                         params, QStringLiteral("Cupom Pagamentos Período"));
}

// Sales of sellers without a region drop out, and the period is on CU.DATA only. The region join
// can multiply rows: for a seller in regions 1 and 2, a payment of 50.00 counts 50.00 when the
// condition asks for region 1, but 100.00 when it admits both.
bool SalesData::SelecionaCupomPagamentosPeriodoPorRegiao(const QDate &pDtInicio,
                                                         const QDate &pDtFim,
                                                         const QString &pSqlCompl, bool bUsarData)
{
    // The condition names the region through vr; without one, a seller with several regions
    // counts its payments once per region.
    QString periodo = QStringLiteral(" ");
    QVariantList params;
    if (bUsarData) {
        periodo = QStringLiteral(" and CU.DATA Between :pa0 and :pa1 ");
        params = periodParams(Period::DaysOnly, pDtInicio, pDtFim);
    }
    return openSelection(clientSession().sds_Con_2Camadas,
                         QStringLiteral("select TP.DESCRICAO,SUM")
                             + SalePayments::valorSemTroco(QStringLiteral("CP"), QStringLiteral("CU"))
                             + QStringLiteral("As ValorPagto,"
                                        " TP.SOMAR_CAIXA  from CUPOMFISCAL CU, CUPOMPAGAMENTO  CP,"
                                        " TIPOPAGAMENTO TP, Vendedor V, vendedor_regiao vr  where"
                                        " CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA"
                                        " and CP.ID_TIPOPAGAMENTO = TP.ID"
                                        " and CU.ID_VENDEDOR = V.ID"
                                        " and CU.ID_EMPRESA = V.ID_EMPRESA"
                                        " and V.ID_EMPRESA = vr.ID_EMPRESA"
                                        " and V.ID = vr.ID_VENDEDOR")
                             + periodo + pSqlCompl
                             + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA"),
                         params, QStringLiteral("Cupom Pagamentos Período"));
}

// === summaries of sales and of the drawer ======================================================

namespace {

using namespace DeclShorthands;

// Sales payments summed per payment type.
const char *const kSalesCupomResumoPagtoSelect =
    "select TP.DESCRICAO, sum(CP.VALOR) as VALORPAGTO, TP.SOMAR_CAIXA from CUPOMFISCAL CU inner"
    " join CUPOMPAGAMENTO CP on CP.IDCUPOM = CU.IDCUPOM and CP.ID_EMPRESA = CU.ID_EMPRESA inner"
    " join TIPOPAGAMENTO TP on TP.ID = CP.ID_TIPOPAGAMENTO where 1=1 group by TP.DESCRICAO,"
    " TP.SOMAR_CAIXA ";

// The columns of the drawer's summaries, for their sample text.
const char *const kSalesGavetaSample =
    "select cast(null as varchar(8)) as TIPO, cast(null as varchar(30)) as DESCRICAO, "
    "cast(0 as decimal(15,2)) as TOTALTIPOPAGTO from RDB$DATABASE where 1=0";

// clang-format off
// From the second client module.
const DataSetDecl kSalesResumoPagtoDataSets[] = {
    {"cdsCupom_ResumoPagto", "CUPOMPAGAMENTO",
     "dspCupom_ResumoPagto", "sdsCupom_ResumoPagto", kText | kBlobs, kKeyOnly,
     "DESCRICAO string(30) req; VALORPAGTO decimal(15,2) fmt(#,##0.00); SOMAR_CAIXA char(1)",
     kSalesCupomResumoPagtoSelect},
};

// From the third client module. The server datasets hold a sample text only: every query
// method sends its own.
const DataSetDecl kSalesPeriodDataSets[] = {
    {"cdsCuponsAgrupadosDia", "", "dspCuponsPagtosDia",
     "sdsCuponsDiaPagtos", kDetails | kText, kAll,
     "DATA date; DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)",
     "select cast(null as date) as DATA, cast(null as varchar(30)) as DESCRICAO, "
     "cast(0 as decimal(15,2)) as TOTALTIPOPAGTO from RDB$DATABASE where 1=0"},
    {"cdsResumoCupomPagtos", "", "dspResumoCupomPagtos",
     "sdsResumoCuponsPagto", kDetails | kText, kAll,
     "DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00); "
     "PERC decimal(15,4) fmt(#,##0.0000)",
     "select cast(null as varchar(30)) as DESCRICAO, cast(0 as decimal(15,2)) as TOTALTIPOPAGTO, "
     "cast(0 as decimal(15,4)) as PERC from RDB$DATABASE where 1=0"},
    {"cdsResumoCuponsDia", "", "dspResumoCuponsDia", "sdsResumoCuponDia", kDetails | kText, kAll,
     "DATA date; TOTALLIQUIDO decimal(15,2) fmt(#,##0.00)",
     "select cast(null as date) as DATA, cast(0 as decimal(15,2)) as TOTALLIQUIDO "
     "from RDB$DATABASE where 1=0"},
    {"cdsSomaGavetaCredDeb", "", "dspSomaGavetaCredDeb",
     "sdsSomaGavetaCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2) fmt(#,##0.00)",
     kSalesGavetaSample},
    {"cdsGerarCobCredDeb", "", "dspGerarCobCredDeb", "sdsGerarCobCredDeb", kDetails | kText, kAll,
     "TIPO string(8); DESCRICAO string(30); TOTALTIPOPAGTO decimal(15,2)",
     kSalesGavetaSample},
};
// clang-format on

// A sale payment of the queries below (cp of cf) as the shop kept it: net of the change.
QString kept()
{
    // This is SQL text over the aliases cp and cf, which must stay the ones
    // kSalesPagamentosDeVendas gives to its tables.
    return SalePayments::valorSemTroco(QStringLiteral("cp"), QStringLiteral("cf"));
}

// Sale payments of the period and company, not cancelled.
const char *const kSalesPagamentosDeVendas =
    " from cupomfiscal cf "
    " inner join cupompagamento cp on (cp.idcupom = cf.idcupom and cp.id_empresa = cf.id_empresa) "
    " inner join tipopagamento tp on (tp.id = cp.id_tipopagamento) "
    " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 and cf.pdv_cancelado = 'N' ";

// Payable payments of the period and company.
const char *const kSalesPagamentosAPagar =
    " from lancamento_a_pagar_pg lp "
    " inner join lancamento_a_pagar l on (l.id = lp.id_lancamento_a_pagar and l.id_empresa ="
    " lp.id_empresa) "
    " inner join tipopagamento tp on (tp.id = lp.id_tipo_pagamento) "
    " where lp.dt_pagamento between :pa0 and :pa1 and lp.id_empresa = :pa2 ";

// The drawer: sale payments in, payable payments out (negative), of the payment types whose flag
// is 'S'.
QString salesGaveta(const char *flag)
{
    // The flag is a column name, which cannot be bound, so %1 puts it into each half. Both halves
    // use the same three markers, so one parameter list serves them. Union drops equal rows, but
    // none are lost: tipo differs between the halves and descricao is unique within each. With
    // 500.00 received and 120.00 paid out in one type, the rows are Entradas 500.00 and Saídas
    // -120.00, which add up to 380.00.
    return QStringLiteral(" select 'Entradas' as tipo, tp.descricao, sum") + kept() +
           QStringLiteral(" as totaltipopagto ") +
           QLatin1String(kSalesPagamentosDeVendas) +
           QStringLiteral(
               " and tp.%1 = 'S' group by tp.descricao "
               " union "
               " select 'Saídas' as tipo, tp.descricao, -sum(lp.valor) as totaltipopagto ")
               .arg(QLatin1String(flag)) +
           QLatin1String(kSalesPagamentosAPagar) +
           QStringLiteral(" and tp.%1 = 'S' group by tp.descricao order by 1 ")
               .arg(QLatin1String(flag));
}

} // namespace

// The datasets are declared first, because the lookup at the end goes by the declared names. The
// selections below open the members set here, so this has to run before them.
void SalesData::declareSummaries()
{
    m_declaringSecond = true;
    for (const DataSetDecl &decl : kSalesResumoPagtoDataSets)
        declare(decl);
    // The flag is a member and outlasts the loop, so it must be lowered before the period
    // datasets, which belong to the first server module.
    m_declaringSecond = false;
    // The third module's server datasets were on the main connection too: the first server
    // module's serve them alike.
    for (const DataSetDecl &decl : kSalesPeriodDataSets)
        declare(decl);
// Field and name come from one token, so they cannot drift apart. The name must also equal the
// first string of the dataset's declaration.
#define SALES_SUMMARY_DATASET(name) {&SalesData::name, #name}
    // A new summary needs an entry here besides its declaration, or its member is not set by this
    // method.
    const std::pair<ClientDataSet *SalesData::*, const char *> members[] = {
        SALES_SUMMARY_DATASET(cdsCupom_ResumoPagto), SALES_SUMMARY_DATASET(cdsCuponsAgrupadosDia),
        SALES_SUMMARY_DATASET(cdsResumoCupomPagtos), SALES_SUMMARY_DATASET(cdsResumoCuponsDia),
        SALES_SUMMARY_DATASET(cdsSomaGavetaCredDeb), SALES_SUMMARY_DATASET(cdsGerarCobCredDeb),
    };
#undef SALES_SUMMARY_DATASET
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
}

// The order follows the markers: :pa0 is the start, :pa1 the end and :pa2 the company. A select
// opened with this list has to number its markers the same way.
QVariantList SalesData::periodoDaEmpresa(const QDate &inicio, const QDate &fim)
{
    return periodParams(Period::AsGiven, inicio, fim) + QVariantList{clientSession().idEmpresa_DM};
}

// --- the payment mix of sales --------------------------------------------------------------------

bool SalesData::SelecionarCupom_ResumoPagto(const QString &sSqlCompl)
{
    // This text takes the change off the payments, where the declared one sums CP.VALOR as stored.
    // The column names must stay those of the declaration. Nothing is bound and neither company
    // nor period is filtered, so sSqlCompl has to bring them with their values.
    return openSelection(
        cdsCupom_ResumoPagto,
        QStringLiteral(" Select TP.DESCRICAO, Sum")
            + SalePayments::valorSemTroco(QStringLiteral("CP"), QStringLiteral("CU"))
            + QStringLiteral("as ValorPagto, "
                       "TP.SOMAR_CAIXA  From CUPOMFISCAL CU "
                       " Inner Join CUPOMPAGAMENTO CP "
                       "  on(CU.IDCUPOM = CP.IDCUPOM and CU.ID_EMPRESA = CP.ID_EMPRESA) "
                       " Inner Join TIPOPAGAMENTO TP on(CP.ID_TIPOPAGAMENTO = TP.ID) "
                       " Where 1=1 ") +
            sSqlCompl + QStringLiteral(" Group By TP.DESCRICAO, TP.SOMAR_CAIXA "),
        {}, QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

// --- sales of a period ---------------------------------------------------------------------------

bool SalesData::SelecionaCuponsPagtoPorDia(const QDate &pDtIni, const QDate &pDtFim)
{
    // A day without payments has no row, so the dates need not be consecutive. Payments of 30.00
    // and 20.00 of one type on the same day give one row of 50.00.
    return openSelection(
        cdsCuponsAgrupadosDia,
        QStringLiteral(" select cf.data, tp.descricao, sum") + kept()
            + QStringLiteral(" as totaltipopagto ") +
            QLatin1String(kSalesPagamentosDeVendas) +
            QStringLiteral(" group by cf.data, tp.descricao "
                           " order by cf.data, tp.descricao "),
        periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Cupons Fiscal Pagtos por dia"),
        {.disableControls = true});
}

// A type with 300.00 out of 1200.00 gets 25.0000. The inner select has its own aliases, so it sums
// the whole period and is not tied to the outer row. Its filters repeat the outer ones and must
// change together with them, or the shares no longer add up to 100. Rounding shows: three equal
// shares give 33.3333 each. A total of 0 becomes null through nullif, which makes PERC null and
// avoids a division by zero.
bool SalesData::SelecionaResumoCuponsPagtoDia(const QDate &pDtIni, const QDate &pDtFim)
{
    // The share of each payment type in all sale payments of the same period and company.
    return openSelection(
        cdsResumoCupomPagtos,
        QStringLiteral(" select tp.descricao, sum") + kept()
            + QStringLiteral(" as totaltipopagto, cast(sum") + kept()
            + QStringLiteral(" * 100 / nullif((select sum")
            + SalePayments::valorSemTroco(QStringLiteral("cp2"), QStringLiteral("cf2"))
            + QStringLiteral(
                       "  from cupomfiscal cf2 inner join cupompagamento cp2 "
                       "   on (cp2.idcupom = cf2.idcupom and cp2.id_empresa = cf2.id_empresa) "
                       "  where cf2.data between :pa0 and :pa1 and cf2.id_empresa = :pa2 "
                       "  and cf2.pdv_cancelado = 'N'), 0) as decimal(15,4)) as perc ") +
            QLatin1String(kSalesPagamentosDeVendas) +
            QStringLiteral(" group by tp.descricao order by tp.descricao "),
        periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal Pagtos por dia"),
        {.disableControls = true});
}

// The sum is over the sales' own totals, so a sale without payment rows counts here but not in
// SelecionaCuponsPagtoPorDia. Joining the payments would repeat the total: a sale of 90.00 paid in
// two parts would add 180.00.
bool SalesData::SelecionaResumoCuponsDia(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(
        cdsResumoCuponsDia,
        QStringLiteral(" select cf.data, sum(cf.totalliquido) as totalliquido "
                       " from cupomfiscal cf "
                       " where cf.data between :pa0 and :pa1 and cf.id_empresa = :pa2 "
                       " and cf.pdv_cancelado = 'N' "
                       " group by cf.data order by cf.data "),
        periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Resumo Cupons Fiscal por dia"),
        {.disableControls = true});
}

// --- the drawer ----------------------------------------------------------------------------------

bool SalesData::SelecionaSomaGavetaCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    // A payment type whose somar_caixa is null or not 'S' is in neither half. Entries are dated by
    // the sale, exits by the day the payable was paid.
    return openSelection(cdsSomaGavetaCredDeb, salesGaveta("somar_caixa"),
                         periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Soma Gaveta Cred Deb"));
}

// The text is the drawer's with another flag column, and the dataset is a separate one, so both
// results can be open together. A type with both flags at 'S' appears in both.
bool SalesData::SelecionaGerarCobCredDeb(const QDate &pDtIni, const QDate &pDtFim)
{
    return openSelection(cdsGerarCobCredDeb, salesGaveta("gerar_cobranca"),
                         periodoDaEmpresa(pDtIni, pDtFim), QStringLiteral("Gerar Cob Cred Deb"));
}
