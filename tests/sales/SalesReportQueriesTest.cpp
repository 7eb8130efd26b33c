// The sales and people report queries of the report data module, over sales written by hand.
#include "support/SalesFixture.h"

#include "platform/data/ClientDataSet.h"
#include "customers/reports/DMRelClient.h"
#include "sales/SalesData.h"
#include "sales/SalesReportsData.h"
#include "customers/reports/DMRelServer.h"
#include "reports/RelCupomDetalhadoPeriodo.h"
#include "sales/reports/RelCupomResumidoPeriodo.h"
#include "data/ClientSession.h"
#include "core/SaleRecords.h"
#include "core/upgrade/ReestruturarDBSql.h"

#include <QProcess>
#include <QMap>
#include <QRegularExpression>

#include <functional>
#include <tuple>

namespace {

// Sale 900 (a Sunday, 02/03/2025 at 14:00) by seller 1 of customer 10, paid in cash: two
// units at 9,99 with 10 % off the line and one unit at 50,00 with no cost.
class SalesReportQueries : public SalesTest
{
protected:
    // Builds what each test starts from. The base fixture comes up first and goes down last, so
    // both report modules live wholly inside it. The region of seller 1 is left out on purpose:
    // the sector test needs to see the report empty without it, and the upgrade test counts the
    // rows of that table.
    void SetUp() override
    {
        SalesTest::SetUp();
        DMRelServer = new TDMRelServer();
        DMRelClient = new TDMRelClient();
        // With all defaults taken, this is the customer the tests address as ID 10 and read back
        // as MARIA SOUZA.
        aCustomer({});
        // The net total agrees with the two lines added below: 2 x 9,99 - 2,00 + 50,00 = 67,98.
        // Changing a line means changing this total, the payment and the sums the tests expect.
        aSale(900, "S", "A", 70, 67.98, kDia);
        // The hour is what the time summaries group by. The cash date starts equal to the sale
        // date, so a test that needs the two to differ moves DT_CAIXA itself.
        db().execute("update CUPOMFISCAL set HORA = '14:00:00', DT_CAIXA = :pa0 where IDCUPOM = 900",
                     {kDia});
        anItem(900, 1, 2, 9.99, 2.00);
        // The rate is kept beside the discount value of 2,00 because reports differ in which they
        // use: the listing of lines works from the 10 %, the sector sums from the 2,00. Both reach
        // 17,98 for this line.
        db().execute("update CUPOMITEM set TAXADESCONTO = 10 where ID = 1 and IDCUPOM = 900");
        anItem(900, 2, 1, 50);
        // Only the first line keeps the fixture's cost of 25,00, so the cost of the whole sale is
        // 2 x 25,00 = 50,00.
        db().execute("update CUPOMITEM set PRECOCUSTO = 0 where ID = 2 and IDCUPOM = 900");
        // COMISSAO is 2 here, the percentage the seller summary is expected to apply to the cash
        // payment.
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO, COMISSAO) values (1, 'DINHEIRO', 'S', 1, 0, 2)");
        // The payment equals the net total to the cent, so sale 900 has no change to discount in
        // the payment reports.
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (1, 900, 1, 1, 67.98)");
    }
    // Takes the modules down in the reverse of their creation and clears each global pointer, so
    // nothing is left pointing at a deleted module between tests.
    void TearDown() override
    {
        delete DMRelClient;
        DMRelClient = nullptr;
        delete DMRelServer;
        DMRelServer = nullptr;
        SalesTest::TearDown();
    }

    // Gives seller 1 of company 1 a region. Tests call it themselves, since having no region is a
    // case of its own: the sector report then returns no rows even though the sale is there.
    void aRegion(int id)
    {
        db().execute("insert into VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) "
                     "values (:pa0, 1, 1, 'REGIAO')",
                     {id});
    }
    // Reads the current row, so the caller must have opened the dataset and placed it on the row
    // it means; the same holds for text().
    static double num(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asFloat();
    }
    static QString text(ClientDataSet *ds, const char *field)
    {
        return ds->fieldByName(QString::fromLatin1(field))->asString();
    }

    // The weekday and the day number both matter: the summaries expect DOMINGO and day 2. Being
    // static, the date can be used by the lambdas of the payment test, which capture nothing.
    static inline const QDate kDia{2025, 3, 2};
    // A piece of SQL added to a report's conditions, hence the leading " and ". It fits only
    // queries that name the sale CU; tests of queries with another alias, such as C, pe or s,
    // write their own.
    static inline const QString kEmpresa = QStringLiteral(" and CU.ID_EMPRESA = 1");
};

TEST_F(SalesReportQueries, TheLinesOfASaleCountTheirOwnRatesAndCost)
{
    // The sale is called C in this query, so kEmpresa would not fit here.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItem(kDia, kDia, " and C.ID_EMPRESA = 1"));
    ClientDataSet *ds = salesReportsData().cdsRelCupomItem;
    ASSERT_EQ(ds->recordCount(), 2);
    ds->first();
    // 9,99 less 10 % is 8,99 a unit: the unit discount is rounded to the cent first.
    EXPECT_EQ(text(ds, "xFechado"), "Cupom Fechado.");
    EXPECT_NEAR(num(ds, "xSubTotal"), 17.98, 1e-9);
    // Two units at the cost of 25,00 each; the discount does not touch the cost.
    EXPECT_NEAR(num(ds, "xTotalPrCusto"), 50, 1e-9);
    EXPECT_NEAR(num(ds, "xPrecoMascara"), 8.99, 1e-9);
    EXPECT_EQ(text(ds, "NOMECLIENTE"), "MARIA SOUZA");
    ds->next();
    // No cost: no margin and the whole subtotal is profit.
    EXPECT_DOUBLE_EQ(num(ds, "xMargemVendida"), 0);
    EXPECT_DOUBLE_EQ(num(ds, "xMarkup"), 0);
    EXPECT_NEAR(num(ds, "xLucro"), 50, 1e-9);

    // The case of the letter counts: with 'S' the sale reads as closed, with 's' as open.
    db().execute("update CUPOMFISCAL set VALIDADO = 's' where IDCUPOM = 900");
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemPorCupom(900, 1));
    EXPECT_EQ(text(ds, "xFechado"), "Cupom Aberto.");
    // The second argument is the company. Sale 900 belongs to company 1, so asking for it in
    // company 2 finds nothing, and an empty result is returned as false.
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomItemPorCupom(900, 2));
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomItem(kDia.addDays(1), kDia.addDays(2), ""));
}

TEST_F(SalesReportQueries, SectorSumsNeedTheSellersRegionAndTheCompanysStockRow)
{
    ClientDataSet *ds = salesReportsData().cdsCupomVendaSetorResumo;
    // The sale, its lines and its stock row are all in place at this point; the region added next
    // is the single thing that changes before the same call succeeds.
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomResumoSetorProduto(kDia, kDia, kEmpresa, false));
    aRegion(1);
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoSetorProduto(kDia, kDia, kEmpresa, false));
    // Both lines fall in the same sector, so they come back as one summed row.
    ASSERT_EQ(ds->recordCount(), 1);
    EXPECT_EQ(text(ds, "DESCR_SETOR"), "GERAL");
    // Here the discount counts by its value of 2,00: 19,98 - 2,00 + 50,00 = 67,98.
    EXPECT_NEAR(num(ds, "xSomarPrVendido"), 2 * 9.99 - 2.00 + 50, 1e-9);
    EXPECT_NEAR(num(ds, "xSomarPrCustoVendido"), 50, 1e-9);
    EXPECT_NEAR(num(ds, "xSomaQuantidade"), 3, 1e-9);
    // The cash date is another day: nothing that day.
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomResumoSetorProduto(kDia.addDays(1), kDia.addDays(1),
                                                                  kEmpresa, false));
    // Moves the cash date alone and leaves the sale date where it was. The last argument chooses
    // between them: true looks by cash date, which now finds the sale a day later, while the
    // listings below pass false and still find it on kDia.
    db().execute("update CUPOMFISCAL set DT_CAIXA = :pa0 where IDCUPOM = 900", {kDia.addDays(1)});
    EXPECT_TRUE(salesReportsData().SelecionaRelCupomResumoSetorProduto(kDia.addDays(1), kDia.addDays(1),
                                                                 kEmpresa, true));

    // Three listings share one signature and one sum field, so they run from a table of member
    // pointers. The sector summary above stays out because its field is spelled xSomarPrVendido,
    // not xSomaPrVendido. Even the detailed ones give a single row, as both lines sell the same
    // product and are summed by it.
    struct Listagem
    {
        bool (SalesReportsData::*metodo)(const QDate &, const QDate &, const QString &, bool);
        ClientDataSet *SalesReportsData::*dados;
        int linhas;
    } listagens[] = {
        {&SalesReportsData::SelecionaRelCupomDetalheSetorProduto, &SalesReportsData::cdsCupomVendaSetorDetalhe, 1},
        {&SalesReportsData::SelecionaRelCupomResumoSubSetorProduto, &SalesReportsData::cdsCupomVendaSubSetorResumo, 1},
        {&SalesReportsData::SelecionaRelCupomDetalheSubSetorProduto, &SalesReportsData::cdsCupomVendaSubSetorDetalhe, 1},
    };
    for (const Listagem &l : listagens) {
        // The inner parentheses are required: a call binds tighter than .*, so without them the
        // expression would not compile. The assertion stops the test before fields of an empty
        // result are read.
        ASSERT_TRUE((salesReportsData().*l.metodo)(kDia, kDia, kEmpresa, false));
        ClientDataSet *d = salesReportsData().*l.dados;
        EXPECT_EQ(d->recordCount(), l.linhas);
        EXPECT_NEAR(num(d, "xSomaPrVendido"), 67.98, 1e-9);
    }
    // The product's stock row of the sale's company is what places it.
    db().execute("delete from PRODUTOESTOQUE where ID_EMPRESA = 1");
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomDetalheSetorProduto(kDia, kDia, kEmpresa, false));
}

TEST_F(SalesReportQueries, SellerPaymentAndTimeSummariesWithTheirCommission)
{
    ClientDataSet *v = salesReportsData().cdsResumoCupomVendedor;
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoVendedor(kDia, kDia, kEmpresa, false));
    EXPECT_EQ(text(v, "NOMEVENDEDOR"), "CARLOS");
    EXPECT_EQ(text(v, "DESCR_TIPODEPAGAMENTO"), "DINHEIRO");
    // 67,98 x 2 / 100 = 1,3596. The narrow tolerance shows that the commission comes out
    // unrounded, not as 1,36.
    EXPECT_NEAR(num(v, "xCalculoComissao"), 67.98 * 2 / 100, 1e-9);

    ClientDataSet *f = salesReportsData().cdsResumoCupomVendedorFPagto;
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoVendedorFPagto(kDia, kDia, kEmpresa, false));
    // The payment condition (A VISTA) and the payment type (DINHEIRO) are separate tables, and
    // each seller summary shows a different one.
    EXPECT_EQ(text(f, "DESCR_FORMAPAGAMENTO"), "A VISTA");
    EXPECT_NEAR(num(f, "xValorNota"), 67.98, 1e-9);

    // Unlike its neighbours this query has no choice of cash date. If it fails, the messages
    // collected so far are printed, as database refusals are told there and not in the return
    // value.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoVendedorProduto(kDia, kDia, kEmpresa))
        << messages->texts().join("|").toStdString();
    EXPECT_NEAR(num(salesReportsData().cdsRelComissaoVendedorItens, "QUANT"), 3, 1e-9);

    // The hour, day and weekday summaries all fill this one dataset, so each result has to be
    // checked before the next call replaces it.
    ClientDataSet *h = salesReportsData().cdsRelCupomHora;
    // The order is given by column position, so it depends on the order of the columns in the
    // query's select.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoHora(kDia, kDia, kEmpresa, false, " Order By 4 desc "));
    EXPECT_EQ(h->fieldByName("HORA")->asInteger(), 14);
    EXPECT_EQ(h->fieldByName("xQtdeVendas")->asInteger(), 1);
    EXPECT_NEAR(num(h, "xTotalLiquido"), 67.98, 1e-9);
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoDia(kDia, kDia, kEmpresa, false, " Order By 3 desc "));
    // In the summary by day the field still called HORA carries the day of the month: 2, not 14.
    EXPECT_EQ(h->fieldByName("HORA")->asInteger(), 2);
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomResumoDiaSemana(kDia, kDia, kEmpresa, false, ""));
    EXPECT_EQ(text(h, "DIASEMANA"), "DOMINGO");
    // A condition naming an alias the query lacks is the database's refusal, told by title.
    EXPECT_FALSE(salesReportsData().SelecionaRelCupomResumoHora(kDia, kDia, " and P.ID = 1", false, ""));
    EXPECT_TRUE(messages->contains("Relatório Cupom Resumo Hora"));
}

TEST_F(SalesReportQueries, MostSoldAbcCurveAndProfitOfTheProducts)
{
    ClientDataSet *m = salesReportsData().cdsItensMaisVendido;
    // Sorts by the thirteenth column of the query; inserting a column before it would silently
    // sort by something else.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemMaisVendidos(kDia, kDia, kEmpresa, " Order By 13 DESC"));
    EXPECT_NEAR(num(m, "xSomaQuantidade"), 3, 1e-9);
    EXPECT_NEAR(num(m, "xEstoque"), 10, 1e-9);
    EXPECT_NEAR(num(m, "xMark_up"), 100, 1e-9); // 50,00 over a cost of 25,00
    // The margin compares what was really sold with its cost: 67,98 / 50 x 100 - 100 = 35,96 %.
    // The mark-up above compares list price with cost and ignores discounts, hence its 100.
    EXPECT_NEAR(num(m, "xMargVendida"), 67.98 / 50 * 100 - 100, 1e-9);

    // Another product sold for more comes first; the average is value over quantity.
    const int outro = m_product + 1;
    // Copies sector, tax and unit references from the existing product, so the new row points at
    // records that exist; its ID, barcode, descriptions and price are its own.
    db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                 "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                 "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA) select :pa0, "
                 "'7890000000024', 'CALCA', 'CALCA', ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_NCM_SH, "
                 "ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, "
                 "100, ID_UNIDADEMEDIDA from PRODUTO where ID = :pa1",
                 {outro, m_product});
    // The stock of 0 matters: it keeps this product out of the profit report further down, which
    // must list the first product alone.
    db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, "
                 "PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 0, 40, 40, "
                 "100, 1, 1, 'S')",
                 {outro});
    // Adds 3 x 100,00 = 300,00 to sale 900 without touching its header or payment, which stay at
    // 67,98. The totals expected from the curve therefore come from the lines.
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                 "PRECO, PRECOCUSTO, VALORDESCONTO, VALORACRESCIMO, VALORTOTAL, CST, ICMS, IPI) "
                 "values (3, 900, 1, :pa0, '5.102', 3, 100, 40, 0, 0, 300, '0102', 18, 0)",
                 {outro});
    ClientDataSet *abc = salesReportsData().cdsCupomVendaCurvaABC;
    ASSERT_TRUE(salesReportsData().SelecionarRelCupomCurvaABC(kDia, kDia, " and cu.id_empresa = 1"));
    ASSERT_EQ(abc->recordCount(), 2);
    EXPECT_EQ(abc->fieldByName("ID")->asInteger(), outro);
    abc->next();
    // The second row is the first product: 67,98 over 3 units gives 22,66.
    EXPECT_NEAR(num(abc, "xMedia"), 67.98 / 3, 0.01);
    ASSERT_TRUE(salesReportsData().SelecionarTotalRelCupomCurvaABC(kDia, kDia, " and cu.id_empresa = 1"));
    // The total is left in the session's auxiliary dataset, not in the curve's own: 300,00 +
    // 67,98.
    EXPECT_NEAR(num(clientSession().cdsAuxiliar__, "TOTALGERAL"), 367.98, 1e-9);

    // Only products in stock that sold in the period.
    ClientDataSet *lucro = salesReportsData().cdsLucroProduto;
    ASSERT_TRUE(salesReportsData().SelecionarRelLucroProduto(kDia, kDia, " and pe.id_empresa = 1"));
    ASSERT_EQ(lucro->recordCount(), 1);
    EXPECT_EQ(lucro->fieldByName("ID")->asInteger(), m_product);
    EXPECT_NEAR(num(lucro, "xqtde_vendido"), 3, 1e-9);
    // Three units at 25,00, and not what the lines were sold for, which is 67,98.
    EXPECT_NEAR(num(lucro, "xvl_total"), 75, 1e-9);
    EXPECT_FALSE(salesReportsData().SelecionarRelLucroProduto(kDia.addDays(1), kDia.addDays(1), ""));
}

TEST_F(SalesReportQueries, TheAddressLabelIsTheCurrentCompanysCustomer)
{
    // The legal name is made different from the customer's name so that the effect of the setting
    // below can be seen.
    db().execute("update CLIENTE set RAZAO = 'MARIA SOUZA ME', ENDERECO = 'RUA B', "
                 "ENDERECONUM = '20', FONE1 = '1133334444' where ID = 10");
    ClientDataSet *e = DMRelClient->cdsRelEtiquetaNFCupom;
    ASSERT_TRUE(DMRelClient->SelecionaClienteEtiqueta(10));
    EXPECT_EQ(text(e, "NOME_CLIENTE"), "MARIA SOUZA");
    EXPECT_EQ(text(e, "ENDERECO"), "RUA B,20");
    // NOME on the label is the city with its state; the customer's name is in NOME_CLIENTE.
    EXPECT_EQ(text(e, "NOME"), "SAO PAULO/SP");
    EXPECT_EQ(text(e, "FONE"), "Tel: 1133334444");
    // The setting is looked up at each selection: the same module gives the legal name on the next
    // call.
    setting("CONTA_RECEBER_VER_RAZAO", "S");
    ASSERT_TRUE(DMRelClient->SelecionaClienteEtiqueta(10));
    EXPECT_EQ(text(e, "NOME_CLIENTE"), "MARIA SOUZA ME");
    // Customer 11 exists, but in company 2, so the label query does not find it from the current
    // company.
    aCustomer({.id = 11, .empresa = 2});
    EXPECT_FALSE(DMRelClient->SelecionaClienteEtiqueta(11));
}

TEST_F(SalesReportQueries, BirthdaysKeepWithinTheMonthAndTellTheAge)
{
    db().execute("update CLIENTE set DTNASCIMENTO = '1990-05-28' where ID = 10");
    aCustomer({.id = 11, .nome = "JOAO"});
    ClientDataSet *a = DMRelClient->cdsAniversarioCliente;
    // The arguments are the month, the first day and the last day. JOAO has no birth date and so
    // is not listed.
    ASSERT_TRUE(DMRelClient->SelecionaClientesAniversariantes(5, 20, 31, " and C.ID_EMPRESA = 1"));
    ASSERT_EQ(a->recordCount(), 1);
    EXPECT_EQ(a->fieldByName("DIA")->asInteger(), 28);
    const QDate hoje = QDate::currentDate();
    // The expected age is worked out from today's date, so the test holds in any year. For someone
    // born on 28/05/1990 it is 34 on 27/05/2025 and 35 on the day after.
    EXPECT_EQ(a->fieldByName("xIdade")->asInteger(),
              hoje.year() - 1990 - (hoje < QDate(hoje.year(), 5, 28) ? 1 : 0));
    // The first day after the last: no day is both.
    EXPECT_FALSE(DMRelClient->SelecionaClientesAniversariantes(5, 25, 5, ""));
    // The mailing list takes everyone, the one without a birth date too.
    ASSERT_TRUE(DMRelClient->SelecionaClientes_MalaDireta(" and C.ID_EMPRESA = 1 order by C.ID"));
    // The mailing list fills the same dataset as the birthdays, replacing the earlier result. Its
    // condition may also carry the ordering.
    EXPECT_EQ(a->recordCount(), 2);
    // The other people table is named, never spliced in as given.
    ASSERT_TRUE(DMRelClient->SelecionaAniversariantesDinamico(5, 1, 31, "CLIENTE", ""));
    // The table name becomes part of the SQL text, where it cannot be a bound parameter. This
    // value would end the statement early and comment out the rest, so it is refused with a
    // message before it gets there.
    EXPECT_FALSE(DMRelClient->SelecionaAniversariantesDinamico(5, 1, 31, "CLIENTE C; --", ""));
    EXPECT_TRUE(messages->contains("Tabela inválida"));
}

TEST_F(SalesReportQueries, SmsLogsExplainTheProvidersAnswers)
{
    // Three codes with a meaning of their own and one unknown, XYZ, to reach the fallback text.
    const char *retornos[] = {"OK", "NOK", "NA", "XYZ"};
    // The supplier the messages went to.
    db().execute("insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, PF_PJ, "
                 "ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PLANO_CONTA, ID_PAIS) values (1, 0, "
                 "'FORNECEDOR', 'FORNECEDOR LTDA', 'J', 0, 0, 0, 1)");
    // One counter numbers the rows of both message tables, each of which gets all four codes.
    int id = 1;
    for (const char *r : retornos) {
        db().execute("insert into SMS_CLIENTES (ID, ID_EMPRESA, ID_CLIENTE, DATAENVIO, HORAENVIO, "
                     "MENSAGEM, RETORNO, AGENDADO) values (:pa0, 1, 10, :pa1, '10:00', 'OLA', :pa2, 'N')",
                     {id, kDia, QString::fromLatin1(r)});
        db().execute("insert into SMS_FORNECEDORES (ID, ID_FORNECEDOR, DATAENVIO, HORAENVIO, "
                     "MENSAGEM, RETORNO, AGENDADO) values (:pa0, 1, :pa1, '10:00', 'OLA', :pa2, 'X')",
                     {id, kDia, QString::fromLatin1(r)});
        ++id;
    }
    ClientDataSet *s = DMRelClient->cdsRelSmsClientes;
    ASSERT_TRUE(DMRelClient->SelecionaRelSmsClientes(kDia, kDia, " and s.id_empresa = 1"));
    QStringList textos;
    for (s->first(); !s->eof(); s->next())
        textos << text(s, "RETORNO");
    // Sorting frees the check from the order of the rows. It proves that each explanation appears
    // once, not which code produced it.
    textos.sort();
    EXPECT_EQ(textos, (QStringList{"NOK - Mensagem não aceita para transmissão",
                                   "OK - Mensagem aceita para transmissão", "Outros retornos",
                                   "Sistema não disponível"}));
    // The loop has run to the end, but every row was written with 'N', so the row read here makes
    // no difference.
    EXPECT_EQ(text(s, "AGENDADO"), "NÃO");
    ClientDataSet *r = DMRelClient->cdsRelSmsFornecResumo;
    // The condition works on the stored code while the field read back is already translated. The
    // supplier summary calls this code "Erro", a text the customers' listing does not have.
    ASSERT_TRUE(DMRelClient->SelecionaRelSmsfornecedorResumo(kDia, kDia, " and s.retorno = 'XYZ'"));
    EXPECT_EQ(text(r, "RETORNO"), "Erro");
    EXPECT_EQ(r->fieldByName("COUNT")->asInteger(), 1);
    ASSERT_TRUE(DMRelClient->SelecionaRelSmsClientesResumo(kDia, kDia, ""));
    // One group for each of the four codes.
    EXPECT_EQ(DMRelClient->cdsRelSmsClientesResumo->recordCount(), 4);
}

TEST_F(SalesReportQueries, TheDayListingShowsEachDaysPaymentsAndZeroRatesWithoutAGrossTotal)
{
    aSale(901, "S", "A", 0, 30, kDia.addDays(1)); // no gross total on the second day
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (2, 'CARTAO', 'N', 3, 0)");
    db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                 "values (2, 901, 1, 2, 30)");
    // A discount over a gross total of zero: without a guard the rate would be 5 / 0.
    db().execute("update CUPOMFISCAL set DESCONTO = 5 where IDCUPOM = 901");
    // Opens the sales that the report prints, so it has to come before the render.
    ASSERT_TRUE(saleRecords().RelCupom(kDia, kDia.addDays(1), " and CU.ID_EMPRESA = 1", true));
    TfRelCupomResumidoPeriodo rel;
    rel.sSqlComplemento = kEmpresa;
    const QString pdf = m_dir.filePath("dias.pdf");
    ASSERT_TRUE(Report::render(rel.RLCupomAgrupadoDia).toPdf(pdf));
    QProcess p;
    // The layout option keeps columns and lines as they are on the page, and the final dash sends
    // the text to standard output.
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    const qsizetype segundoDia = texto.indexOf("03/03/2025");
    // Also catches a PDF that could not be read: with no text, indexOf gives -1 and the test stops
    // before cutting the text in two.
    ASSERT_GT(segundoDia, 0) << texto.toStdString();
    const QString primeiro = texto.left(segundoDia), segundo = texto.mid(segundoDia);
    // The text is cut at the second date, so each type of payment must appear in its own day's
    // half and be absent from the other.
    EXPECT_TRUE(primeiro.contains("DINHEIRO......"));
    EXPECT_FALSE(primeiro.contains("CARTAO"));
    EXPECT_TRUE(segundo.contains("CARTAO......"));
    EXPECT_FALSE(segundo.contains("DINHEIRO"));
    // The second day sold nothing gross: its discount rate is zero, not a division's failure.
    EXPECT_TRUE(segundo.contains("0,00 %"));
    // The average ticket of a day divides by every sale of the report: 30,00 / 2.
    EXPECT_TRUE(segundo.contains("15,00")) << segundo.toStdString();
}

// Every report of sale payments counts what the shop kept: each payment net of the change given
// from it, so that the lines add to the sales. Besides sale 900 (67,98 in cash, no change), sale
// 901 of 85,30 paid 50,00 in cash and 40,00 by card (4,70 of change from the cash), and sale
// 902 of 8,49 paid 20,00 by card, an older sale that handed 11,51 of change with no cash taken.
// By hand: cash 67,98 + (50,00 - 4,70) = 113,28; card 40,00 + (20,00 - 11,51) = 48,49; together
// 161,77 = 67,98 + 85,30 + 8,49, the sales.
TEST_F(SalesReportQueries, PaymentReportsCountEachPaymentNetOfItsChange)
{
    db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                 "ID_NFCE_BANDEIRACARTAO) values (2, 'CARTAO', 'N', 3, 0)");
    // Each tuple is sale, net total and change. The cash date is set too, because one of the paths
    // below selects by it.
    for (const auto &[venda, liquido, troco] :
         {std::tuple{901, 85.30, 4.70}, std::tuple{902, 8.49, 11.51}}) {
        aSale(venda, "S", "A", liquido, liquido, kDia);
        db().execute("update CUPOMFISCAL set DT_CAIXA = :pa0, TROCO = :pa1 where IDCUPOM = :pa2",
                     {kDia, troco, venda});
    }
    // Each tuple is payment, sale, type and amount handed over, before any change: sale 901
    // receives 90,00 for 85,30. Numbering starts at 2 because payment 1 belongs to sale 900.
    for (const auto &[id, venda, tipo, valor] :
         {std::tuple{2, 901, 1, 50.0}, std::tuple{3, 901, 2, 40.0}, std::tuple{4, 902, 2, 20.0}})
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa1, 1, :pa2, :pa3)",
                     {id, venda, tipo, valor});
    aRegion(1);
    // In alphabetical order, as the map in the helper below sorts its keys.
    const QStringList esperado{"CARTAO=48.49", "DINHEIRO=113.28"};
    // The lines of a payment report, by type, with the column of its amount.
    const auto linhas = [](ClientDataSet *ds, const char *valor) {
        // Rows of the same type are added up, so a report that splits a type over several rows
        // compares equal to one that does not. Descriptions are trimmed so that padding cannot
        // make two keys of one type.
        QMap<QString, double> porTipo;
        for (int r = 0; r < ds->recordCount(); ++r)
            porTipo[ds->valueAt(r, ds->fieldByName("DESCRICAO")).toString().trimmed()] +=
                ds->valueAt(r, ds->fieldByName(QString::fromLatin1(valor))).toDouble();
        QStringList l;
        // Two fixed decimals turn the sums into text that can be compared exactly, without the
        // noise of floating point.
        for (auto it = porTipo.cbegin(); it != porTipo.cend(); ++it)
            l << it.key() + "=" + QString::number(it.value(), 'f', 2);
        return l;
    };
    // Every way of reaching the payments, with the dataset it fills and its amount column. Three
    // of them share sds_Con_2Camadas, so opening is deferred to the loop, which reads each result
    // before the next replaces it. The payment mix takes no dates, just the company condition.
    const struct
    {
        const char *caminho;
        std::function<bool()> abrir;
        ClientDataSet *ds;
        const char *valor;
    } caminhos[] = {
        {"by payment type, sale date",
         [] { return saleRecords().SelecionaCupomPagamentosPeriodo(kDia, kDia, kEmpresa, true, false); },
         clientSession().sds_Con_2Camadas, "VALORPAGTO"},
        {"by payment type, cash date",
         [] { return saleRecords().SelecionaCupomPagamentosPeriodo(kDia, kDia, kEmpresa, true, true); },
         clientSession().sds_Con_2Camadas, "VALORPAGTO"},
        {"by payment type and region",
         [] { return saleRecords().SelecionaCupomPagamentosPeriodoPorRegiao(kDia, kDia, kEmpresa, true); },
         clientSession().sds_Con_2Camadas, "VALORPAGTO"},
        {"payment mix",
         [] { return saleRecords().SelecionarCupom_ResumoPagto(kEmpresa); },
         saleRecords().cdsCupom_ResumoPagto, "VALORPAGTO"},
        {"payments by day", [] { return salesData().SelecionaCuponsPagtoPorDia(kDia, kDia); },
         salesData().cdsCuponsAgrupadosDia, "TOTALTIPOPAGTO"},
        {"share of each type", [] { return salesData().SelecionaResumoCuponsPagtoDia(kDia, kDia); },
         salesData().cdsResumoCupomPagtos, "TOTALTIPOPAGTO"},
    };
    for (const auto &c : caminhos) {
        // Names the failing path in the output, as the assertions are the same for all.
        SCOPED_TRACE(c.caminho);
        ASSERT_TRUE(c.abrir());
        EXPECT_EQ(linhas(c.ds, c.valor), esperado);
    }
    // The shares add to the whole: 113,28 / 161,77 is 70,0253 %.
    ClientDataSet *partes = salesData().cdsResumoCupomPagtos;
    // Still holds what the last path of the loop opened; a path added after it that refills this
    // dataset would change what is read here.
    ASSERT_TRUE(partes->locate("DESCRICAO", "DINHEIRO"));
    EXPECT_NEAR(partes->fieldByName("PERC")->asFloat(), 70.0253, 0.0001);
    // The drawer's money in: the cash kept.
    ASSERT_TRUE(salesData().SelecionaSomaGavetaCredDeb(kDia, kDia));
    ClientDataSet *gaveta = salesData().cdsSomaGavetaCredDeb;
    ASSERT_TRUE(gaveta->locate("DESCRICAO", "DINHEIRO"));
    // 67,98 from sale 900 plus 50,00 - 4,70 from sale 901.
    EXPECT_NEAR(gaveta->fieldByName("TOTALTIPOPAGTO")->asFloat(), 113.28, 0.001);
}

// A payment condition's long name stays in its column: it is cut where the column ends rather
// than run into the customer's name.
TEST_F(SalesReportQueries, ALongPaymentConditionKeepsToItsColumn)
{
    // Condition 1 is the one sale 900 uses, normally A VISTA; the new name is too long for its
    // column.
    db().execute("update FORMAPAGAMENTO set DESCRICAO = 'E1 - ENTRADA + 1X' where ID = 1");
    db().execute("update CLIENTE set NOME = 'ANA PEREIRA' where ID = 10");
    ASSERT_TRUE(saleRecords().RelCupom(kDia, kDia, kEmpresa, true));
    TfRelCupomResumidoPeriodo rel;
    rel.sSqlComplemento = kEmpresa;
    const QString pdf = m_dir.filePath("lista.pdf");
    ASSERT_TRUE(Report::render(rel.RLReport).toPdf(pdf));
    QProcess p;
    p.start("pdftotext", {"-layout", pdf, "-"});
    p.waitForFinished(60000);
    const QString texto = QString::fromUtf8(p.readAllStandardOutput());
    // Checked first because the next expectation is a negative one and would pass on an empty
    // text.
    ASSERT_TRUE(texto.contains("ANA PEREIRA")) << texto.toStdString();
    // Looks for the name's final X touching the customer, or just one space away from it.
    EXPECT_FALSE(texto.contains(QRegularExpression("1XANA|X ?ANA PEREIRA"))) << texto.toStdString();
    // The start of the condition must survive up to the plus sign, followed by whatever the cut
    // leaves and a gap before the customer.
    EXPECT_TRUE(texto.contains(QRegularExpression("E1 - ENTRADA \\+\\S*\\s+ANA PEREIRA"))) << texto.toStdString();
}

TEST_F(SalesReportQueries, TheDetailedListingCountsSalesTicketAndPaidFreight)
{
    aSale(901, "S", "A", 30, 30, kDia.addDays(1));
    anItem(901, 1, 1, 30);
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemDetalhado2(kDia, kDia.addDays(1), kEmpresa));
    TfRelCupomDetalhadoPeriodo rel;
    // The ticket divides the period's net total, not the text of a label.
    rel.rlTotalLiquido->Caption = "R$ 1.097,98";
    rel.dValorLiquido = 97.98;
    // Rendered for its effect on the captions; the pages themselves are not used.
    Report::render(rel.RLReport);
    EXPECT_EQ(rel.rlQtdeCupom->Caption, "2");
    EXPECT_EQ(rel.rlTicket->Caption, "48,99");
    EXPECT_EQ(rel.rlMargemMedia->Caption, "30,64 %"); // 97,98 over the lines' cost of 75,00
    // No sale sent with paid freight: zeros.
    EXPECT_EQ(rel.rllblTotalFrete->Caption, "0,00");
    EXPECT_EQ(rel.rlLblTotalLiqFrete->Caption, "0,00");

    db().execute("update CUPOMFISCAL set TIPO_FRETE = 1, TOTAL_FRETE = 10 where IDCUPOM = 900");
    // The sales are selected again so that the report sees the new freight. The same form is then
    // rendered a second time, which also shows that its counters start over: 2 sales, not 4.
    ASSERT_TRUE(salesReportsData().SelecionaRelCupomItemDetalhado2(kDia, kDia.addDays(1), kEmpresa));
    Report::render(rel.RLReport);
    // The sale of two lines counts once.
    EXPECT_EQ(rel.rlQtdeCupom->Caption, "2");
    // The freight belongs to the sale and not to its lines: with two lines it is still 10,00, not
    // 20,00.
    EXPECT_EQ(rel.rllblTotalFrete->Caption, "10,00");
    EXPECT_EQ(rel.rllblQtdeCupomFrete->Caption, "1,00");
    // The net total of the sales sent with paid freight, here sale 900 alone; the freight of 10,00
    // is neither added nor taken off.
    EXPECT_EQ(rel.rlLblTotalLiqFrete->Caption, "67,98");
}

// A database whose first start seeded the default seller without a region: its counter sales
// showed in no sales report. The upgrade gives that seller its default region once; a seller
// the shop left without one stays so.
TEST_F(SalesReportQueries, AnUpgradedDatabaseListsTheDefaultSellersSalesOfTheDay)
{
    db().execute("insert into VENDEDOR (ID, ID_EMPRESA, NOME, COMISSAO, ATIVO, ID_MUNICIPIO) "
                 "values (0, 1, 'VENDEDOR PADRÃO', 0, 'S', 3550308)");
    // Hands the sale to the seller without a region, which is enough to drop it from the listing.
    db().execute("update CUPOMFISCAL set ID_VENDEDOR = 0 where IDCUPOM = 900");
    // The same query serves before and after the upgrade, so the change in its result comes from
    // the upgrade alone.
    auto vendas = [&] {
        return saleRecords().RelCupomRelatorio(kDia, kDia, kEmpresa + " and CU.VALIDADO = 'S'",
                                               " Order By CU.IDCUPOM ", false);
    };
    EXPECT_FALSE(vendas());

    // Twice, as every later start may run it: still one region.
    messages->clear();
    ExecutarReestruturacao();
    ExecutarReestruturacao();
    // Joins all regions into one text, so an extra row would show. Seller 1 has no region in this
    // test either, and its absence here shows that the upgrade leaves other sellers alone.
    EXPECT_EQ(scalar("select list(ID_VENDEDOR || ':' || DESCRICAO, '|') from VENDEDOR_REGIAO")
                  .toString(),
              QStringLiteral("0:REGIAO PADRAO DO VENDEDOR: VENDEDOR PADRÃO"));
    ASSERT_TRUE(vendas());
    EXPECT_EQ(saleRecords().cdsCupomRel->recordCount(), 1);
    EXPECT_NEAR(num(saleRecords().cdsCupomRel, "TOTALLIQUIDO"), 67.98, 1e-9);
}

} // namespace
