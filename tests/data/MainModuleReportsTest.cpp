/*
 * Checks which rows and totals the sales, invoicing and payment-form selections return. A test
 * writes a few rows on both sides of a filter, runs a selection and reads the dataset it fills,
 * mostly through column() or paymentTotals(). The datasets belong to the modules or the session
 * and are refilled by the next selection, so a pointer taken once serves a whole test, but earlier
 * results must be checked before the next call. Extra conditions are passed as SQL text that
 * starts with " and" and uses the query's own aliases.
 */
#include "MainModuleQueriesFixture.h"

#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "sales/SalesData.h"

#include <gtest/gtest.h>

namespace {

class Reports : public MainModuleQueriesTest
{
protected:
    // The description and the SOMAR_CAIXA flag together form the group of the sale payment totals,
    // so tests vary them independently.
    void aPaymentType(int id, const QString &descricao, const QString &somarCaixa)
    {
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, :pa2, 1, 0)",
                     {id, descricao, somarCaixa});
    }
    void aSalePayment(int sale, int tipo, double valor)
    {
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, "
                     "VALOR) values (gen_id(GEN_CUPOMPAGAMENTO_ID, 1), :pa0, 1, :pa1, :pa2)",
                     {sale, tipo, valor});
    }
    // Sets the cash-book day one day after the sale, so a sale of 31 March counts in April by that
    // date. This is how the tests tell a filter on the sale date from one on DT_CAIXA. The
    // discount is zero, so gross and net are equal.
    void aSaleBy(int id, int seller, const QDate &date, double liquido)
    {
        aSale(id, date, liquido, 0, liquido);
        db().execute("update CUPOMFISCAL set ID_VENDEDOR = :pa0, DT_CAIXA = :pa1 "
                     "where IDCUPOM = :pa2",
                     {seller, date.addDays(1), id});
    }
    // The flags are "S" or "N". The case of a row without flags is inserted directly by its test,
    // as this helper sets both.
    void aTriangle(int nota, int sale, const char *recebeu, const char *consumiu)
    {
        db().execute("insert into NOTAFISCAL_TRIANGULO (ID_NOTAFISCAL, ID_EMPRESA, ID_CUPOMFISCAL, "
                     "RECEBEU_NF_CLIENTE, CONSUMIU_ESTOQUE) values (:pa0, 1, :pa1, :pa2, :pa3)",
                     {nota, sale, recebeu, consumiu});
    }
    // The rows of the value dataset as "description=value[/flag]".
    QStringList paymentTotals(bool withFlag)
    {
        QStringList out;
        // Sale and invoice payment totals both arrive in this one session dataset, so this reads
        // whichever selection ran last.
        ClientDataSet *ds = clientSession().sds_Con_2Camadas;
        for (ds->first(); !ds->eof(); ds->next()) {
            QString row = ds->fieldByName("DESCRICAO")->asString() + "="
                          + QString::number(ds->fieldByName("VALORPAGTO")->asFloat());
            if (withFlag)
                row += "/" + ds->fieldByName("SOMAR_CAIXA")->asString();
            out << row;
        }
        // Sorting makes the comparison independent of the order in which the database returns the
        // groups. As text, "CARTAO=10/S" comes before "CARTAO=40/N".
        out.sort();
        return out;
    }
};

} // namespace

TEST_F(Reports, SaleRowsCarryTheirNamesCostAndPiecesAndNeedEveryOneOfTheirRows)
{
    const int produto = aProduct("9001");
    aSale(1, QDate(2024, 3, 1), 100, 10, 90);
    // Cost is quantity times unit cost over the items: 2 x 12.5 + 1.5 x 10 = 40. The pieces are 2
    // + 1.5 = 3.5, so fractions must survive the sum.
    aSaleItem(1, 1, produto, 2, 12.5);
    aSaleItem(2, 1, produto, 1.5, 10);
    aSale(2, QDate(2024, 3, 20), 50, 0, 50);
    // Outside March, so it appears only once the dates are dropped.
    aSale(3, QDate(2024, 4, 2), 70, 0, 70);
    aSale(4, QDate(2024, 3, 5), 30, 0, 30);
    db().execute("update CUPOMFISCAL set ID_USUARIO = 99 where IDCUPOM = 4"); // no such user

    ASSERT_TRUE(salesData().RelCupom(QDate(2024, 3, 1), QDate(2024, 3, 31), "", true));
    ClientDataSet *rel = salesData().cdsCupomRel;
    // Sale 4 is dated in March but is missing because its user cannot be found: a sale without one
    // of its related rows drops out of the report.
    EXPECT_EQ(column(rel, "IDCUPOM"), QStringList({"1", "2"}));
    // column() has walked to the end of the dataset, so the cursor must return to sale 1 before
    // its fields are read.
    rel->first();
    EXPECT_EQ(rel->fieldByName("NOMEDIZIMISTA")->asString(), "CONSUMIDOR");
    EXPECT_EQ(rel->fieldByName("NOMEVENDEDOR")->asString(), "VENDEDOR");
    EXPECT_EQ(rel->fieldByName("NOMEUSUARIO")->asString(), "MASTER KORVA");
    EXPECT_FALSE(rel->fieldByName("FORMAPAGAMENTO")->asString().isEmpty());
    EXPECT_DOUBLE_EQ(rel->fieldByName("TOTALCUSTO")->asFloat(), 40);
    EXPECT_DOUBLE_EQ(rel->fieldByName("QUANTIDADEPECAS")->asFloat(), 3.5);
    // Without dates every sale the condition admits.
    ASSERT_TRUE(salesData().RelCupom(QDate(), QDate(), " and CU.TOTALLIQUIDO >= 50", false));
    // Sale 3, with 70, comes in now that April is admitted. Sale 4 fails the condition with its
    // 30, besides having no user.
    EXPECT_EQ(column(rel, "IDCUPOM"), QStringList({"1", "2", "3"}));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Reports, TheGroupedSaleReportKeepsSalesOfSellersWithARegionOnceByEitherDate)
{
    aSaleBy(1, 1, QDate(2024, 3, 1), 90);
    aSeller(2, 1, "SEM REGIAO");
    // Lies inside the period, but its seller has no region, which alone keeps it out.
    aSaleBy(2, 2, QDate(2024, 3, 2), 50);
    aSaleBy(3, 1, QDate(2024, 3, 31), 20); // its cash-book day is in April
    aRegion(1, 1, "NORTE");
    // A second region for the same seller would list each of his sales twice if the query did not
    // group them.
    aRegion(1, 1, "SUL");
    // A long text field has to come through the grouping unchanged.
    db().execute("update CUPOMFISCAL set INFORMACOES_ADD_FISCO = 'TEXTO LONGO' where IDCUPOM = 1");

    ClientDataSet *rel = salesData().cdsCupomRel;
    ASSERT_TRUE(salesData().RelCupomRelatorio(QDate(2024, 3, 1), QDate(2024, 3, 31), "",
                                            " order by CU.IDCUPOM", false))
        << messages->texts().join("\n").toStdString();
    // The last argument is false, so the sale date counts: 1 and 31 March are both inside the
    // period, and each sale appears once despite the two regions.
    EXPECT_EQ(column(rel, "IDCUPOM"), QStringList({"1", "3"}));
    rel->first();
    EXPECT_EQ(rel->fieldByName("INFORMACOES_ADD_FISCO")->asString(), "TEXTO LONGO");
    ASSERT_TRUE(salesData().RelCupomRelatorio(QDate(2024, 3, 1), QDate(2024, 3, 31), "",
                                            " order by CU.IDCUPOM", true));
    // With true the cash-book day counts. Sale 1 moves to 2 March and stays; sale 3 moves to 1
    // April and drops out.
    EXPECT_EQ(column(rel, "IDCUPOM"), QStringList({"1"}));
    const int sul = scalar("select ID from VENDEDOR_REGIAO where DESCRICAO = 'SUL'").toInt();
    // The condition can name the region through the alias vr. No order is given here, so the
    // number of rows is checked and not their sequence.
    ASSERT_TRUE(salesData().RelCupomRelatorio(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                            QStringLiteral(" and vr.ID = %1").arg(sul), "",
                                            false));
    EXPECT_EQ(rel->recordCount(), 2);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Reports, SaleTotalsOfACondition)
{
    // Starting at -1 shows that the call really writes zeros when no sale matches, instead of
    // leaving the variables alone.
    double bruto = -1, liquido = -1, custo = -1, pecas = -1;
    int quantidade = -1;
    // No matching sale is a valid answer, not a failure: the result is true and the totals are
    // zero.
    EXPECT_TRUE(salesData().PegaSomaCupom(" and CU.IDCUPOM = 999", bruto, liquido, custo, pecas,
                                        quantidade));
    EXPECT_EQ(std::make_tuple(bruto, liquido, custo, pecas, quantidade),
              std::make_tuple(0.0, 0.0, 0.0, 0.0, 0));

    const int produto = aProduct("9002");
    aSale(1, QDate(2024, 3, 1), 100, 10, 90);
    aSaleItem(1, 1, produto, 2, 12.5);
    aSale(2, QDate(2024, 3, 2), 50, 0, 50);
    aSaleItem(1, 2, produto, 1, 10);
    EXPECT_TRUE(salesData().PegaSomaCupom(" and CU.ID_EMPRESA = 1", bruto, liquido, custo, pecas,
                                        quantidade));
    // Gross 100 + 50, net 90 + 50, cost 2 x 12.5 + 1 x 10 = 35 and pieces 2 + 1 = 3. The final 2
    // counts sales, not items or pieces.
    EXPECT_EQ(std::make_tuple(bruto, liquido, custo, pecas, quantidade),
              std::make_tuple(150.0, 140.0, 35.0, 3.0, 2));
    EXPECT_TRUE(messages->shown().empty());

    // Only the sale may be named: a condition the item sum cannot take answers false.
    EXPECT_FALSE(salesData().PegaSomaCupom(" and NAO_EXISTE = 1", bruto, liquido, custo, pecas,
                                         quantidade));
    // The sale sum and the item sum are separate queries, and the second still runs after the
    // first has failed. That gives two messages, the item one last.
    EXPECT_EQ(messages->shown().size(), 2u);
    EXPECT_TRUE(messages->texts()[1].startsWith(
        "Erro SQL \"Soma Valores - Cupom de Venda/Itens...\":\n"));
}

TEST_F(Reports, ATriangularNotaLeavesEachViewOnceItsFlagIsS)
{
    // Nota and sale share a number, so the triangle rows below are easy to pair.
    for (int nota = 1; nota <= 3; ++nota) {
        anInvoice(nota, "S", QDate(2024, 6, nota), 10 * nota);
        aSale(nota, QDate(2024, 6, nota), 0, 0, 0);
    }
    aTriangle(1, 1, "N", "N");
    // Received by the customer but not yet taken from stock: it leaves the first view and stays in
    // the second. Nota 3 is the reverse.
    aTriangle(2, 2, "S", "N");
    aTriangle(3, 3, "N", "S");
    // Without a NOTAFISCAL_TRIANGULO row it must appear in neither view.
    anInvoice(4, "S", QDate(2024, 6, 4), 5); // no triangular operation
    // A row written without flags is pending in both.
    aSale(5, QDate(2024, 6, 5), 0, 0, 0);
    anInvoice(5, "S", QDate(2024, 6, 5), 5);
    db().execute("insert into NOTAFISCAL_TRIANGULO (ID_NOTAFISCAL, ID_EMPRESA, ID_CUPOMFISCAL) "
                 "values (5, 1, 5)");

    ClientDataSet *rel = invoicingData().cdsNotaFiscalRel;
    ASSERT_TRUE(invoicingData().RelNotaFiscalTrianguloCLienteEnviou(QDate(2024, 6, 1), QDate(2024, 6, 30),
                                                             "", "S", true))
        << messages->texts().join("\n").toStdString();
    // Nota 2 is gone because RECEBEU_NF_CLIENTE is "S". Nota 5 has no flag, which counts as not
    // yet received.
    EXPECT_EQ(column(rel, "ID"), QStringList({"1", "3", "5"}));
    // Refills the same dataset, now judged by CONSUMIU_ESTOQUE, so nota 3 is the one that leaves.
    ASSERT_TRUE(invoicingData().RelNotaFiscalTrianguloEstoque(QDate(), QDate(), "", "S", false));
    EXPECT_EQ(column(rel, "ID"), QStringList({"1", "2", "5"}));
    // The notas written here are all of type "S", so "E" finds nothing. An empty result answers
    // false without showing a message.
    EXPECT_FALSE(invoicingData().RelNotaFiscalTrianguloEstoque(QDate(), QDate(), "", "E", false));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Reports, NotaRowsShowTheIssuingCompanysTownAndTheShortRowsThePartnersTown)
{
    aMunicipality(10, "CAMPINAS", "SP");
    aMunicipality(11, "SANTOS", "SP");
    // The company and the supplier get different towns, so a report that took the wrong one would
    // show it.
    db().execute("update EMPRESA set ID_MUNICIPIO = 10 where ID = 1");
    anInvoice(1, "E", QDate(2024, 2, 1), 30);
    anInvoice(2, "S", QDate(2024, 2, 2), 40);
    anInvoice(3, "E", QDate(2024, 3, 1), 50);
    db().execute("update FORNECEDOR set ID_MUNICIPIO = 11 where ID = 1");

    ClientDataSet *rel = invoicingData().cdsNotaFiscalRel;
    // Type and period each exclude one nota: 2 is of type "S" and 3 is dated in March.
    ASSERT_TRUE(invoicingData().RelNotaFiscal(QDate(2024, 2, 1), QDate(2024, 2, 29), "", "E", true));
    EXPECT_EQ(column(rel, "ID"), QStringList({"1"}));
    // There is one row, so its fields can be read without going back to the start.
    EXPECT_EQ(rel->fieldByName("NOMEMUNIC")->asString(), "CAMPINAS");
    EXPECT_EQ(rel->fieldByName("NOMEFANTASIA")->asString(), "FORNECEDOR");
    ASSERT_TRUE(invoicingData().RelNotaFiscal(QDate(), QDate(), "", "E", false));
    EXPECT_EQ(column(rel, "ID"), QStringList({"1", "3"}));

    ClientDataSet *resumo = invoicingData().cdsNotaFiscalRel_Resumido;
    // The period and the amount admit notas 2 and 3, with 40 and 50; the type "S" leaves just nota
    // 2.
    ASSERT_TRUE(invoicingData().RelNotaFiscal_Resumido(QDate(2024, 2, 1), QDate(2024, 3, 31),
                                                 " and NF.VALOR_TOTAL_NOTA > 10", "S", true));
    EXPECT_EQ(column(resumo, "ID"), QStringList({"2"}));
    EXPECT_EQ(resumo->fieldByName("NOMEMUNICIPIO_FORNECEDOR")->asString(), "SANTOS");
    EXPECT_EQ(resumo->fieldByName("CFOP")->asString(), "1.102");
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Reports, PaymentTotalsComeOnePerDescriptionAndCashFlag)
{
    aPaymentType(1, "DINHEIRO", "S");
    aPaymentType(2, "DINHEIRO", "S"); // the same description and flag add up
    aPaymentType(3, "CARTAO", "N");
    // The same description as type 3 with the other flag: the two stay apart in the sale totals
    // but merge in the invoice totals at the end.
    aPaymentType(4, "CARTAO", "S");
    aSaleBy(1, 1, QDate(2024, 3, 1), 100);
    aSalePayment(1, 1, 30);
    aSalePayment(1, 2, 20);
    aSalePayment(1, 3, 40);
    aSalePayment(1, 4, 10);
    aSaleBy(2, 1, QDate(2024, 3, 31), 5); // its cash-book day is 1 April
    aSalePayment(2, 1, 5);

    ASSERT_TRUE(salesData().SelecionaCupomPagamentosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                          "", true, false));
    // DINHEIRO adds types 1 and 2 and both sales: 30 + 20 + 5 = 55. CARTAO splits by flag into 40
    // and 10.
    EXPECT_EQ(paymentTotals(true), QStringList({"CARTAO=10/S", "CARTAO=40/N", "DINHEIRO=55/S"}));
    ASSERT_TRUE(salesData().SelecionaCupomPagamentosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 31),
                                                          "", true, true));
    // By the cash-book day sale 2 falls on 1 April, so its 5 leaves DINHEIRO at 50.
    EXPECT_EQ(paymentTotals(true), QStringList({"CARTAO=10/S", "CARTAO=40/N", "DINHEIRO=50/S"}));
    // With the period switched off the null dates are ignored and the condition alone selects the
    // sale.
    ASSERT_TRUE(salesData().SelecionaCupomPagamentosPeriodo(QDate(), QDate(), " and CU.IDCUPOM = 2",
                                                          false, false));
    EXPECT_EQ(paymentTotals(true), QStringList({"DINHEIRO=5/S"}));

    // By region: only sellers with a region count, the condition naming it.
    EXPECT_FALSE(salesData().SelecionaCupomPagamentosPeriodoPorRegiao(QDate(2024, 3, 1),
                                                                   QDate(2024, 3, 31), "", true));
    // The identical period answered false while no seller had a region; this row is what makes the
    // sales count.
    aRegion(1, 1, "NORTE");
    const int norte = scalar("select ID from VENDEDOR_REGIAO").toInt();
    ASSERT_TRUE(salesData().SelecionaCupomPagamentosPeriodoPorRegiao(
        QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral(" and vr.ID = %1").arg(norte), true));
    // Both sales belong to seller 1, so the region's totals equal those of the whole period by
    // sale date.
    EXPECT_EQ(paymentTotals(true), QStringList({"CARTAO=10/S", "CARTAO=40/N", "DINHEIRO=55/S"}));

    anInvoice(1, "E", QDate(2024, 3, 10), 100);
    anInvoice(2, "E", QDate(2024, 4, 10), 100);
    // Nota 1 is paid with both CARTAO types, 60 and 40; nota 2 lies in April and is paid in
    // DINHEIRO.
    for (const auto &[nota, tipo, valor] :
         {std::tuple{1, 3, 60.0}, std::tuple{1, 4, 40.0}, std::tuple{2, 1, 100.0}})
        db().execute("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) "
                     "values (gen_id(GEN_NOTAFISCALPAGAMENTO_ID, 1), :pa0, :pa1, :pa2)",
                     {nota, tipo, valor});
    ASSERT_TRUE(invoicingData().SelecionaNotaPagamentosPeriodo(QDate(2024, 3, 1), QDate(2024, 3, 31), "",
                                                         true));
    // Invoice payments are grouped by description alone, so the two CARTAO types give 60 + 40 =
    // 100 in one row.
    EXPECT_EQ(paymentTotals(false), QStringList({"CARTAO=100"}));
    ASSERT_TRUE(invoicingData().SelecionaNotaPagamentosPeriodo(QDate(), QDate(), "", false));
    EXPECT_EQ(paymentTotals(false), QStringList({"CARTAO=100", "DINHEIRO=100"}));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Reports, PaymentFormsOfTheSelectedCompanyAndTheirGroups)
{
    // Forms 17 and 18 are not written by this test; it relies on the database having them from its
    // set-up.
    referenceLookups().SelectFormaPagamento(" and ID in (17, 18)");
    ClientDataSet *formas = referenceLookups().cdsFormaPagamento;
    EXPECT_EQ(column(formas, "ID"), QStringList({"17", "18"}));
    // Selecting by key refills the dataset that formas already points to, so the earlier two rows
    // are replaced.
    referenceLookups().SelectFormaPagamentoID(18);
    EXPECT_EQ(column(formas, "ID"), QStringList({"18"}));
    EXPECT_TRUE(formas->fieldByName("DESCRICAO")->asString().startsWith("E2 - ENTRADA + 2X"));
    EXPECT_FALSE(formas->fieldByName("ID_FORMAPAGAMENTO_GRUPO")->isNull());
    referenceLookups().SelectFormaPagamento_Grupo("");
    EXPECT_FALSE(referenceLookups().cdsFormaPagamento_Grupo->isEmpty());
    // A database error reaches the caller.
    EXPECT_THROW(referenceLookups().SelectFormaPagamento(" and NAO_EXISTE = 1"), Error);
    // The failed selection throws without showing a message, unlike PegaSomaCupom, which reports
    // the error itself and returns false. A caller of this one has to catch it.
    EXPECT_TRUE(messages->shown().empty());
}
