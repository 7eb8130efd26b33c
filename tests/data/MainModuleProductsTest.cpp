/*
 * Runs the product, stock and tax queries of the data modules against a seeded database and
 * compares what they return. SetUp writes the common rows; a test adds its own with direct SQL,
 * calls a query method, then reads the rows from a dataset held by productsData(), stockData(),
 * taxData(), DMClient or DMServer. Several queries fill the same dataset, so a result has to be
 * read before the next call that reuses it. What the queries would tell the user is collected in
 * messages, where an empty list means no error was reported.
 */
#include "MainModuleFixture.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Two companies and three products: the shirt is stocked by both (inactive in company 2) and
// bought from two suppliers; the trousers only by company 1, from no supplier; the socks only
// by company 2.
class ProductQueries : public MainModuleTest
{
protected:
    // The base SetUp has to come first, because the rows below go through db() and the fixture's
    // helpers. The product ids are kept in members since the expected results are written in terms
    // of them.
    void SetUp() override
    {
        MainModuleTest::SetUp();
        aCompany(2);
        camisa = aProduct("7891000000011", 12);
        calca = aProduct("7891000000028", 30);
        meia = aProduct("7891000000035", 3);
        // Season 4 is given to the shirt alone, so that the server query's ID_ESTACAO can be
        // recognised by its value.
        db().execute("update or insert into PRODUTO_ESTACAO (ID, DESCRICAO) values (4, 'VERAO')");
        db().execute("update PRODUTO set DESCRICAOECF = 'CAMISA', REFFABRICANTE = 'CM-01', "
                     "ID_UNIDADEMEDIDA = 1, ID_ESTACAO = 4 where ID = :pa0", {camisa});
        db().execute("update PRODUTO set DESCRICAOECF = 'CALCA', REFFABRICANTE = 'CL-01', "
                     "ID_UNIDADEMEDIDA = 1 where ID = :pa0", {calca});
        db().execute("update PRODUTO set ID_UNIDADEMEDIDA = 1 where ID = :pa0", {meia});
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR, "
                     "UN_MED_ABREVIATURA) values (1, 'UNIDADE', 1, 'UN')");
        // Arguments are product, company, quantity and cost. The shirt has 10 at 12.5 in company 1
        // and 4 at 13 in company 2, so a value read from the wrong company's row shows up at once.
        aStockRow(camisa, 1, 10, 12.5);
        aStockRow(camisa, 2, 4, 13);
        // Has no product condition, so it must stay before the socks' row is written: at this
        // point it reaches the shirt's row in company 2, and the socks' row added below is not
        // touched.
        db().execute("update PRODUTOESTOQUE set ATIVO = 'N' where ID_EMPRESA = 2");
        aStockRow(calca, 1, 3, 30);
        aStockRow(meia, 2, 8, 3);
        aSupplier(1);
        aSupplier(2);
        // Gives the second supplier a name of its own, so that a filter on NOMEFANTASIA can pick
        // one of the shirt's two links.
        db().execute("update FORNECEDOR set NOMEFANTASIA = 'FORN B' where ID = 2");
        // Two links for one product make a query that joins the suppliers return the shirt twice,
        // while the trousers, with no link, vanish from an inner join.
        db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, 1)",
                     {camisa});
        db().execute("insert into PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) values (:pa0, 2)",
                     {camisa});
    }
    // Collects a field in the dataset's own order, duplicates included, so comparisons check order
    // and repetition as well as content. It leaves the cursor at the end; position the dataset
    // again before reading a single row's fields.
    QList<int> ids(ClientDataSet *ds, const char *field = "ID")
    {
        QList<int> out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(field)->asInteger();
        return out;
    }
    int camisa = 0, calca = 0, meia = 0;
};

} // namespace

// Each case holds a call, the dataset it fills and the ids expected there. The calls are lambdas
// because many cases share a dataset: they must run one at a time in the loop, each followed by
// its own check, and not while the table is built.
TEST_F(ProductQueries, SearchesByCompanyAndSupplierLinks)
{
    // Complements start with " and" because they continue a where clause. They rely on the aliases
    // P, PE and F, so renaming an alias inside a query breaks its callers.
    const QString empresa1 = " and PE.id_empresa = 1";
    const QString daCamisa = QStringLiteral(" and P.ID = %1").arg(camisa);
    // The last case passes no company at all and gets its rows through this selection; the others
    // name company 1 or a product in the complement.
    DMClient->idEmpresa_DM = 1;
    const struct
    {
        const char *caso;
        std::function<bool()> call;
        ClientDataSet *dataSet;
        QList<int> expected;
    } cases[] = {
        {"company and product", [&] { return productsData().LocalizaProdutoEmpresa(daCamisa + empresa1); },
         productsData().cdsConsProduto, {camisa}},
        {"product alone: a row per company, active or not",
         [&] {
             return productsData().LocalizaProdutoEmpresa(daCamisa + " order by PE.ID_EMPRESA");
         },
         productsData().cdsConsProduto, {camisa, camisa}},
        {"company alone, with and without supplier",
         [&] { return productsData().LocalizaProdutoEmpresa(empresa1 + " order by P.ID"); },
         productsData().cdsConsProduto, {camisa, calca}},
        {"with suppliers: once per supplier, none without",
         [&] { return productsData().LocalizaProdutoEmpresaComFornecedor(empresa1); },
         productsData().cdsConsProduto, {camisa, camisa}},
        {"server, with suppliers",
         [&] { return productsData().LocalizaProdutoEmpresa_SDS(empresa1); },
         DMServer->sdsConsProduto, {camisa, camisa}},
        {"server, without suppliers",
         [&] {
             return productsData().LocalizaProdutoEmpresaSemFornec_SDS(empresa1 + " order by P.ID");
         },
         DMServer->sdsConsProduto, {camisa, calca}},
        {"summary: suppliers grouped away, products without one kept",
         [&] {
             // Filter and order are separate arguments here: in a grouped query the group by
             // stands between where and order by, so one fragment could not carry both.
             return productsData().LocalizaProdutoEmpresaCDS_Resumo(empresa1, " order by P.ID");
         },
         productsData().cdsConsProdutoRes, {camisa, calca}},
        {"summary by supplier name",
         [&] {
             // Of the shirt's two supplier links only the one to FORN B passes, and the trousers
             // have no supplier name to match, which leaves a single row.
             return productsData().LocalizaProdutoEmpresaCDS_Resumo(
                 empresa1 + " and F.NomeFantasia = 'FORN B'", "");
         },
         productsData().cdsConsProdutoRes, {camisa}},
        {"summary of romaneio: only products with a supplier",
         [&] {
             // Same arguments as the plain summary, which returns the shirt and the trousers; here
             // the trousers drop out because they have no supplier.
             return productsData().LocalizaProdutoEmpresaCDS_ResumoRomaneio(empresa1,
                                                                            " order by P.ID");
         },
         productsData().cdsConsProdutoRes, {camisa}},
        {"selected company's stock rows only",
         [&] { return productsData().LocalizaProdutoEmpresa_SemFornecedor(" order by P.ID"); },
         productsData().cdsProdutoConsResumo, {camisa, calca}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caso);
        // The call has to come before the dataset is read, as the previous case may have left its
        // rows in the same dataset.
        EXPECT_TRUE(c.call());
        EXPECT_EQ(ids(c.dataSet), c.expected);
        // Disabled controls would keep bound screens from following the dataset, so a query that
        // switches them off has to switch them on again before it returns.
        EXPECT_FALSE(c.dataSet->controlsDisabled());
    }
    EXPECT_TRUE(messages->shown().empty());
}

// Uses the shirt in company 2 because its cost, quantity and activity all differ there from
// company 1: 13 against 12.5, 4 against 10, and inactive.
TEST_F(ProductQueries, TheFullRowTakesPricesStockAndActivityFromTheCompany)
{
    ASSERT_TRUE(productsData().LocalizaProdutoEmpresa(QStringLiteral(" and P.ID = %1 and PE.id_empresa = 2")
                                                     .arg(camisa)));
    ClientDataSet *row = productsData().cdsConsProduto;
    EXPECT_DOUBLE_EQ(row->fieldByName("PRCUSTO")->asFloat(), 13);
    EXPECT_DOUBLE_EQ(row->fieldByName("ESTOQUE")->asFloat(), 4);
    EXPECT_EQ(row->fieldByName("ATIVO")->asString(), "N");
    // The shirt does have two suppliers, but this query does not join them: the supplier columns
    // exist and read as 0 and empty text.
    EXPECT_EQ(row->fieldByName("ID_FORNECEDOR")->asInteger(), 0);
    EXPECT_EQ(row->fieldByName("NOMEFANTASIA")->asString(), "");
    // Tax classification, brand, sector and ICMS rate come from related rows the fixture provides,
    // so these checks cover the joins around the product.
    EXPECT_EQ(row->fieldByName("NCM_SH_1")->asString(), "6109.10.00");
    EXPECT_EQ(row->fieldByName("NCM_SH_DESCRICAO")->asString(), "CAMISETAS");
    EXPECT_EQ(row->fieldByName("MARCA")->asString(), "MARCA");
    EXPECT_EQ(row->fieldByName("SETOR")->asString(), "GERAL");
    EXPECT_DOUBLE_EQ(row->fieldByName("PORCICMS")->asFloat(), 18);

    // The server variant reads the season before the last entry and ends with the unit's
    // multiplier.
    ASSERT_TRUE(productsData().LocalizaProdutoEmpresaSemFornec_SDS(
        QStringLiteral(" and P.ID = %1 and PE.id_empresa = 1").arg(camisa)));
    ClientDataSet *sds = DMServer->sdsConsProduto;
    // The order of the columns is checked, not just their presence. Names are put in upper case so
    // that the spelling used in the query does not matter.
    QStringList names;
    for (const Field *f : sds->fields())
        names << f->fieldName().toUpper();
    // indexOf gives -1 for a missing name, yet a missing column cannot slip through: without
    // ID_ESTACAO the left side is 0, which would need DT_ULTIMA_ENTRADA to be the first column,
    // and the first is checked to be ID.
    EXPECT_EQ(names.indexOf("ID_ESTACAO") + 1, names.indexOf("DT_ULTIMA_ENTRADA"));
    EXPECT_EQ(names.last(), "MULTIPLICADOR");
    EXPECT_EQ(names.first(), "ID");
    EXPECT_EQ(sds->fieldByName("ID_ESTACAO")->asInteger(), 4);
    EXPECT_DOUBLE_EQ(sds->fieldByName("PRCUSTO")->asFloat(), 12.5);
}

// A failing complement must give false, exactly one message and a closed dataset, without an
// exception reaching the caller.
TEST_F(ProductQueries, AWrongComplementTellsTheDatabasesMessageAndLeavesNothingOpen)
{
    // A successful call first leaves the dataset open, so the later check that it is inactive
    // shows the failing call closed it.
    ASSERT_TRUE(productsData().LocalizaProdutoEmpresa(""));
    EXPECT_FALSE(productsData().LocalizaProdutoEmpresa(" and X.NAO_EXISTE = 1"));
    ASSERT_EQ(messages->shown().size(), 1u);
    // The text is the query's title, a line break and then the database's own message, which names
    // the unknown column.
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Localiza Produto\":\n"));
    EXPECT_TRUE(messages->texts()[0].contains("NAO_EXISTE"));
    EXPECT_FALSE(productsData().cdsConsProduto->active());
    EXPECT_FALSE(productsData().cdsConsProduto->controlsDisabled());

    // Emptied so that the count of one below belongs to the next call alone.
    messages->clear();
    EXPECT_FALSE(productsData().SelecionaProdutos(" and NAO_EXISTE = 7"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Produto ID\":\n"));
}

TEST_F(ProductQueries, TheRegistryRowAndItsSelections)
{
    ASSERT_TRUE(productsData().SelecionaProdutos_CRUD(camisa));
    EXPECT_EQ(DMClient->cdsProduto->fieldByName("CODBAR")->asString(), "7891000000011");
    // Matches CM-01 and CL-01, the references SetUp gave the shirt and the trousers.
    ASSERT_TRUE(productsData().SelecionaProdutos(" and REFFABRICANTE like 'C%' order by ID"));
    EXPECT_EQ(ids(DMClient->cdsProduto), QList<int>({camisa, calca}));
    // The list is a string of ids separated by commas, here the trousers and the socks.
    ASSERT_TRUE(
        productsData().SelecionaProdutos_Lista(QStringLiteral("%1,%2").arg(calca).arg(meia)));
    EXPECT_EQ(DMClient->cdsProduto->recordCount(), 2);
    // Only the socks are made inactive, so two rows out of three for sector 1 show that its
    // selection leaves inactive products out.
    db().execute("update PRODUTO set ATIVO = 'S' where ID <> :pa0", {meia});
    db().execute("update PRODUTO set ATIVO = 'N' where ID = :pa0", {meia});
    ASSERT_TRUE(productsData().SelecionaProdutos_Setor(1));
    EXPECT_EQ(DMClient->cdsProduto->recordCount(), 2);
    ASSERT_TRUE(productsData().SelecionaProdutos_SDS(calca));
    // In this summary the field NCM carries the description of the classification, not its code.
    EXPECT_EQ(DMServer->sdsProdutoResumo->fieldByName("NCM")->asString(), "CAMISETAS");

    // Manufacturer references, by an operator from the list only.
    ASSERT_TRUE(productsData().LocalizaRefFabricante_Produto("CM-01", 1, " = "));
    EXPECT_EQ(DMClient->sds_Con_2Camadas->fieldByName("ID")->asInteger(), camisa);
    // The operator is accepted with or without blanks around it, as " = " above and "like" here.
    // The pattern finds both references that start with C.
    ASSERT_TRUE(productsData().LocalizaRefFabricante_Produto("C%", 1, "like"));
    EXPECT_EQ(DMClient->sds_Con_2Camadas->recordCount(), 2);
    // The quotes are part of the value searched for: no reference equals this text, so the result
    // is false with no message. An operator outside the list, as in the next call, is instead
    // refused with a message.
    EXPECT_FALSE(productsData().LocalizaRefFabricante_Produto("CM-01' or '1'='1", 1, "="));
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_FALSE(productsData().LocalizaRefFabricante_Produto(
        "x", 1, "= 'CM-01' or 1=1 or REFFABRICANTE ="));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Consulta Ref.Fabricante\":\n"));

    // The result is read from sqlProdutoKorva, a different dataset from the one the searches above
    // fill.
    productsData().PegaKorvaProduto_RefFabricante("CL-01", 1);
    EXPECT_EQ(ids(DMClient->sqlProdutoKorva), QList<int>({calca}));
}

// The second argument is the id of the product being edited. Its own barcode is therefore no
// duplicate, while the same code on another product is.
TEST_F(ProductQueries, DuplicateBarcodes)
{
    const struct
    {
        const char *barra;
        bool outro; // checked while editing the trousers
        const char *mensagem;
    } cases[] = {
        {"7891000000028", false, nullptr}, // its own barcode
        {"7891000000011", true, "Código de Barra já Existe :\nID : %1\nDESCRIÇÃO : CAMISA"},
        {" 7891000000011", false, nullptr}, // not trimmed
        {"789'1", false, nullptr},
        {"", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.barra);
        // Messages from the previous case would otherwise spoil both the comparison and the check
        // for none.
        messages->clear();
        EXPECT_EQ(productsData().LocalizaCodigoBarraProduto(c.barra, calca), c.outro);
        // The expected text has accents, so it is decoded as UTF-8 before the comparison.
        if (c.mensagem)
            EXPECT_EQ(messages->texts(), QStringList{QString::fromUtf8(c.mensagem).arg(camisa)});
        else
            EXPECT_TRUE(messages->shown().empty());
        // The working dataset is shared with other queries, so it must be closed again whether or
        // not a duplicate was found.
        EXPECT_FALSE(DMClient->sds_Con_2Camadas->active());
    }
}

TEST_F(ProductQueries, StockOfACompanyAndWhatItsSellersHoldInConsignment)
{
    EXPECT_DOUBLE_EQ(stockData().SelecionaEstoqueProdutoEmpresa(camisa, 1), 10);
    // The socks have no stock row in company 1. The quantity is then 0, and sdsEtoque stays open
    // with no rows, as checked next.
    EXPECT_DOUBLE_EQ(stockData().SelecionaEstoqueProdutoEmpresa(meia, 1), 0);
    EXPECT_TRUE(DMServer->sdsEtoque->active());
    EXPECT_TRUE(DMServer->sdsEtoque->isEmpty());
    ASSERT_TRUE(stockData().SelecionaProdutoEstoque(meia, 2));
    EXPECT_FALSE(stockData().SelecionaProdutoEstoque(meia, 1));

    aSeller(1, 1, "ANA");
    aSeller(2, 1, "BIA");
    aSeller(3, 2, "CAIO");
    // Writes the header that ties a consignment to a seller and a company; the items added below
    // refer to it by id.
    auto consignado = [&](int id, int vendedor, int empresa) {
        db().execute("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA) "
                     "values (:pa0, :pa1, 0, :pa2)",
                     {id, vendedor, empresa});
    };
    // All items are of the shirt. What a seller still holds is the quantity less what was returned
    // and what was settled.
    auto item = [&](int id, int consig, const char *status, double qtd, double devolvida,
                    double acertada) {
        db().execute("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, "
                      "STATUS, QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO) values (:pa0, :pa1, "
                      ":pa2, :pa3, :pa4, :pa5, :pa6)",
                     {id, consig, camisa, status, qtd, devolvida, acertada});
    };
    consignado(1, 1, 1);
    consignado(2, 2, 1);
    consignado(3, 3, 2);
    item(1, 1, "C", 10, 2, 3); // 5 still with Ana
    item(2, 2, "C", 4, 0, 0);  // 4 with Bia
    item(3, 1, "D", 7, 7, 0);  // returned
    item(4, 1, "A", 6, 0, 6);  // settled
    item(5, 2, "V", 9, 0, 0);  // sold
    item(6, 3, "C", 50, 0, 0); // a seller of company 2
    // Counts items with status C in company 1: 10 - 2 - 3 = 5 for Ana plus 4 for Bia gives 9. The
    // sold item alone would add another 9 if the status were ignored, and Caio's would add 50 if
    // the company were.
    EXPECT_DOUBLE_EQ(stockData().SelecionaEstoqueProdutoEmpresaConsignado(camisa, 1), 9);
    EXPECT_DOUBLE_EQ(stockData().SelecionaEstoqueProdutoEmpresaConsignado(calca, 1), 0);
    EXPECT_FALSE(DMClient->sds_Con_2Camadas->active());
}

TEST_F(ProductQueries, StockCountsAndAdjustments)
{
    // The counts refer to a user, so one the fixture already has is taken instead of assuming an
    // id.
    const int usuario = scalar("select min(PKIDUSUARIO) from USUARIO").toInt();
    db().execute("insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA) values "
                 "(1, 1, :pa0, '2024-06-30')",
                 {usuario});
    db().execute("insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA) values "
                 "(2, 1, :pa0, '2024-07-31')",
                 {usuario});
    db().execute("insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE) values (1, :pa0, 9)",
                 {camisa});
    db().execute("insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE) values (1, :pa0, 2)",
                 {calca});
    EXPECT_EQ(stockData().SelecionaBalancoItemCont(1), 2);
    // Count 2 exists but has no items, which gives 0 here and false from SelecionaBalancoItem
    // below.
    EXPECT_EQ(stockData().SelecionaBalancoItemCont(2), 0);
    ASSERT_TRUE(stockData().SelecionaBalancoItem(1));
    // UNIDADE is the unit's description; its abbreviation in SetUp is UN.
    EXPECT_EQ(stockData().cdsBalancoItemRel->fieldByName("UNIDADE")->asString(), "UNIDADE");
    EXPECT_EQ(stockData().cdsBalancoItemRel->recordCount(), 2);
    EXPECT_FALSE(stockData().SelecionaBalancoItem(2));

    db().execute("insert into PRODUTOAJUSTAESTOQUE (ID, ID_EMPRESA, ID_PRODUTO, ID_USUARIO, "
                 "QUANTIDADE, OBS, ESTOQUEANTERIOR) values (1, 2, :pa0, 0, 5, 'CONTAGEM', 4)",
                 {camisa});
    // The only adjustment belongs to company 2, so the same call for company 1 finds nothing.
    EXPECT_TRUE(stockData().LocalizaProdutoAjusteEstoque(2));
    EXPECT_FALSE(stockData().LocalizaProdutoAjusteEstoque(1));
}

TEST_F(ProductQueries, UnitsBrandsAndAFilterLeftOnByAScreen)
{
    // The high id 902 lets the unit come last in key order and be singled out by ID > 900.
    db().execute("insert into UNIDADEMEDIDA (ID, DESCRICAO, MULTIPLICADOR, UN_MED_ABREVIATURA) "
                 "values (902, 'CAIXA DE 12', 12, 'CXD')");
    db().execute("insert into UNIDADEMEDIDA_DE_PARA (ID_UNIDADE_DE, ID_UNIDADE_PARA) values (902, 1)");
    ASSERT_TRUE(productsData().LocalizaUnidadeMedida("CAIXA DE 12"));
    EXPECT_EQ(DMServer->sdsUnidadeMedida->fieldByName("ID")->asInteger(), 902);
    ASSERT_TRUE(productsData().LocalizaUnidadeMedidaAbreviado("UN"));
    EXPECT_EQ(DMServer->sdsUnidadeMedida->fieldByName("ID")->asInteger(), 1);
    EXPECT_FALSE(productsData().LocalizaUnidadeMedida("CAIXA' or '1'='1"));
    // Counted after the insert above, so that the full lists below are compared with a total that
    // includes unit 902.
    const int todas = count("UNIDADEMEDIDA");

    ClientDataSet *unidades = DMClient->cdsUnidadeMedida;
    ASSERT_TRUE(productsData().LocalizaUnidadesdeMedidasAbreviadasSQL("CXD"));
    // Imitates a screen that leaves its filter on the shared dataset. If the next listing did not
    // drop it, only unit 902 would be visible and the count would fall short of todas.
    unidades->setFilter("ID = 902");
    unidades->setFiltered(true);
    ASSERT_TRUE(productsData().LocalizaUnidadesdeMedidas());
    EXPECT_EQ(unidades->recordCount(), todas);
    EXPECT_EQ(ids(unidades).last(), 902); // by key
    ASSERT_TRUE(
        productsData().LocalizaUnidadesdeMedidasSQL(" and MULTIPLICADOR = 12 and ID > 900"));
    EXPECT_EQ(ids(unidades), QList<int>({902}));
    ASSERT_TRUE(productsData().LocalizaUnidadesdeMedidasDePara(902));
    // The conversion row reads from 902 to 1, so asking by the source unit gives 1 as the target.
    EXPECT_EQ(ids(DMClient->cdsUnidadeMedida_De_para, "ID_UNIDADE_PARA"), QList<int>({1}));
    ASSERT_TRUE(productsData().ListaAuxiliarUnidadeDePara());
    EXPECT_EQ(DMClient->cdsAuxiliar__->recordCount(), todas);
    ASSERT_TRUE(productsData().ListaAuxiliarUnidadeMostrarAtributos(1));
    EXPECT_EQ(DMClient->cdsAuxiliar__->recordCount(), 1);

    db().execute("insert into PRODUTO_MARCA (ID, DESCRICAO) values (2, 'ACME')");
    ASSERT_TRUE(productsData().Localiza_Produto_Marca(""));
    // Ordered by description: ACME, with id 2, comes before the fixture's MARCA, with id 1.
    EXPECT_EQ(ids(productsData().cdsProduto_Marca), QList<int>({2, 1}));
}

// Covers the separate ways to read sectors and sub-sectors: server datasets, client datasets and
// the sub-sectors nested under a sector.
TEST_F(ProductQueries, SectorsAndSubSectors)
{
    db().execute("insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (2, 'CALCADOS')");
    // Ids and descriptions sort differently on purpose: by id the order is 2, 3, 5, by description
    // it is BOTAS 2, GERAL 5, TENIS 3. Each list below thus shows which order its query uses.
    db().execute("insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) values (3, 2, 'TENIS')");
    db().execute("insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) values (2, 2, 'BOTAS')");
    db().execute("insert into PRODUTOSUBSETOR (IDSUBSETOR, IDSETOR, DESCRICAO) values (5, 2, 'GERAL')");

    ASSERT_TRUE(productsData().SelecionarSetorProduto(2));
    EXPECT_EQ(DMServer->sdsProdutoSetor->fieldByName("DESCRICAO")->asString(), "CALCADOS");
    ASSERT_TRUE(productsData().SelecionarTodosSetorProduto_SDS());
    EXPECT_EQ(ids(DMServer->sdsProdutoSetor, "IDSETOR"), QList<int>({2, 1}));
    ASSERT_TRUE(productsData().SelecionarSetorProdutoID(1));
    ASSERT_TRUE(productsData().SelecionarTodosSetorProduto());
    EXPECT_EQ(productsData().cdsProduto_SetorCad->recordCount(), 2);
    ASSERT_TRUE(productsData().SelecionarSetorProdutoSQL(" and IDSETOR = 2"));
    EXPECT_EQ(productsData().cdsProdutoSetor->recordCount(), 1);

    // The sub-sectors of a sector, in description order, as the sector's nested rows.
    ASSERT_TRUE(productsData().SelecionarTodosSetorProdutoCDS());
    ASSERT_TRUE(productsData().SelecionarSubSetorProdutoPorSetor(2));
    EXPECT_EQ(productsData().cdsProdutoSetor->recordCount(), 2); // the sectors listed stay
    // Reading the sub-sectors also places the sector dataset on the sector asked for, because the
    // nested rows belong to its current row.
    EXPECT_EQ(productsData().cdsProdutoSetor->fieldByName("IDSETOR")->asInteger(), 2);
    EXPECT_EQ(ids(productsData().cdsProdutoSubSetor, "IDSUBSETOR"), QList<int>({2, 5, 3}));
    // The pattern keeps BOTAS and TENIS, which end in S, and drops GERAL.
    ASSERT_TRUE(productsData().SelecionarSubSetorPorSetorSQL(2, " and DESCRICAO like '%S'"));
    EXPECT_EQ(ids(productsData().cdsProdutoSubSetor, "IDSUBSETOR"), QList<int>({2, 3}));
    EXPECT_FALSE(productsData().SelecionarSubSetorPorSetorSQL(2, " and DESCRICAO = 'NADA'"));
    // The next read of the nested rows is back to all of them.
    ASSERT_TRUE(productsData().SelecionarSubSetorProdutoPorSetor(2));
    EXPECT_EQ(productsData().cdsProdutoSubSetor->recordCount(), 3);

    ASSERT_TRUE(productsData().SelecionarSubSetorProduto_SDS(2));
    EXPECT_EQ(ids(DMServer->sdsProdutoSubSetorCons, "IDSUBSETOR"), QList<int>({2, 3, 5}));
    ASSERT_TRUE(productsData().SelecionarSubSetorProdutounico(2, 5));
    // Sub-sector 5 belongs to sector 2, so the pair with sector 1 does not exist.
    EXPECT_FALSE(productsData().SelecionarSubSetorProdutounico(1, 5));
    ASSERT_TRUE(productsData().SelecionarSubSetorProduto(2));
    EXPECT_EQ(productsData().cdsProdutoSubSetorCons->recordCount(), 3);
    ASSERT_TRUE(productsData().SelecionarSubSetorTodosProduto());
    // The three inserted above and the one the fixture provides.
    EXPECT_EQ(productsData().cdsProdutoSubSetorCons->recordCount(), 4);

    // Two sectors with a sub-sector of one description: the first one found.
    const int primeiro = productsData().SelecionarSubSetorPorProduto_SDS("GERAL");
    // Either id is accepted, as the test relies on no order between the two rows called GERAL. An
    // unknown description gives 0.
    EXPECT_TRUE(primeiro == 1 || primeiro == 5);
    EXPECT_EQ(productsData().SelecionarSubSetorPorProduto_SDS("TENIS"), 3);
    EXPECT_EQ(productsData().SelecionarSubSetorPorProduto_SDS("NENHUM"), 0);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(ProductQueries, FiscalTables)
{
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (2, '6203.42.00', 'CALCAS')");
    // The search is by the code, and the result is the row's id, with 0 when the code is unknown.
    EXPECT_EQ(productsData().SelecionaNcmProdutoPorDescNCM("6203.42.00"), 2);
    EXPECT_EQ(productsData().SelecionaNcmProdutoPorDescNCM("0000.00.00"), 0);
    productsData().SelecionaNcmProduto(1);
    EXPECT_EQ(productsData().cdsProduto_ncm_sh->fieldByName("NCM_SH")->asString(), "6109.10.00");
    productsData().SelecionaListaNcmProduto();
    EXPECT_EQ(productsData().cdsProduto_ncm_sh->recordCount(), 2);
    productsData().SelecionaNcmProdutoPorNcm("6203.42.00");
    EXPECT_EQ(DMServer->sdsProduto_ncm_sh->fieldByName("ID")->asInteger(), 2);
    productsData().SelecionaNcmProduto_SDS(1);
    EXPECT_FALSE(DMServer->sdsProduto_ncm_sh->isEmpty());

    db().execute("update or insert into ICMS (ID, PORCICMS) values (2, 7.5)");
    ASSERT_TRUE(taxData().LocalizaICMS(7.5));
    EXPECT_EQ(DMServer->sdsICMS->fieldByName("ID")->asInteger(), 2);
    EXPECT_FALSE(taxData().LocalizaICMS(99));

    ASSERT_TRUE(taxData().SelecionaCFOP("5.102"));
    EXPECT_EQ(taxData().cdsCFOP->recordCount(), 1);
    // As with the units, a filter left on the dataset must not survive the next full listing; with
    // it on, one CFOP would remain instead of more than a hundred.
    taxData().cdsCFOP->setFilter("ID = '5.102'");
    taxData().cdsCFOP->setFiltered(true);
    ASSERT_TRUE(taxData().SelecionaListaCFOP());
    EXPECT_GT(taxData().cdsCFOP->recordCount(), 100);
    db().execute("insert into CFOP_CST_IPI (ID_CFOP, ID_EMPRESA, CST) values ('5.102', 2, '50')");
    EXPECT_TRUE(taxData().SelecionaCFOP_CST_IPI_PorEmpresa("5.102", 2));
    EXPECT_FALSE(taxData().SelecionaCFOP_CST_IPI_PorEmpresa("5.102", 1));
    // The condition 1=0 can match no row, so false here means an empty result, and the check below
    // confirms that no message goes with it.
    EXPECT_FALSE(taxData().SelecionaFiscoIBPT(" and 1=0"));
    EXPECT_TRUE(messages->shown().empty());

    // The NCM selections let a database error reach the caller.
    ConnectionParams perdida = DMServer->Conexao->params();
    // Points the connection at a database file that does not exist. It is closed before the new
    // parameters are set, so the next query has to connect with them and fails. This stays last in
    // the test, since no query after it could reach the seeded rows.
    perdida.database = m_dir.filePath("nao-existe.fdb");
    DMServer->Conexao->close();
    DMServer->Conexao->setParams(perdida);
    EXPECT_THROW(productsData().SelecionaNcmProdutoPorDescNCM("6203.42.00"), DatabaseError);
    EXPECT_THROW(productsData().SelecionaNcmProduto_SDS(1), DatabaseError);
    // The error arrives as an exception alone, without also being shown as a message.
    EXPECT_TRUE(messages->shown().empty());
}
