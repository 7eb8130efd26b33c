/*
 * Runs the sale and invoice queries behind saleRecords() and invoicingData() against database rows
 * and checks which rows come back, in what order and with what values. A test inserts its rows
 * through fixture helpers or plain SQL, calls a Seleciona or Selecionar method, and then reads the
 * client dataset that call filled. Those datasets belong to the modules, the client session or
 * DMServer and are shared, so a second call replaces the rows of the first and a pointer taken
 * once serves for both. Rows often go in out of key order, so that the expected order has to come
 * from the query.
 */
#include "MainModuleFixture.h"

#include "data/ClientSession.h"
#include "data/DMServer.h"
#include "core/Configuracao_NFe_NFCe.h"
#include "fiscal/invoicing/InvoicingData.h"

#include "core/SaleRecords.h"
#include "support/IssuerConfigurationForTest.h"

#include <gtest/gtest.h>

namespace {

// Adds unit of measure 1 to the base fixture, along with a switchable issuer configuration and
// helpers that turn a dataset column into a list.
class SalesAndNotas : public MainModuleTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be up before db() is used. The statement updates unit 1 if it
        // exists and inserts it otherwise, and aDescribedProduct relies on that row through
        // ID_UNIDADEMEDIDA = 1.
        MainModuleTest::SetUp();
        db().execute("update or insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) "
                     "values (1, 'UNIDADE', 'UN')");
    }
    void TearDown() override
    {
        // The configuration object goes before the base fixture is torn down, so its destructor
        // still runs in the environment it was created in.
        m_config.reset();
        MainModuleTest::TearDown();
    }
    // The issuer's choice of the long description on sales, for this test.
    void longDescriptions(const char *usar)
    {
        // Created on first use, so a test that never calls this keeps the configuration it started
        // with. Later calls change the same object, which lets one test go from "S" to "N".
        if (!m_config)
            m_config = std::make_unique<IssuerConfigurationForTest>();
        m_config->set([&](IssuerConfigurationForTest::Registro &r) { r.UsarDescr_Longa_Cupom = usar; });
    }
    // Null until longDescriptions is first called.
    std::unique_ptr<IssuerConfigurationForTest> m_config;
    // A product with a short and a long description, stocked in company 1 in sector 1.
    int aDescribedProduct(const QString &barcode, const QString &curta, const QString &longa)
    {
        // aProduct creates the row and gives its id; the update then replaces the description it
        // was created with and links unit 1.
        const int id = aProduct(barcode);
        db().execute("update PRODUTO set DESCRICAOECF = :pa0, DESCRICAOLONGA = :pa1, "
                     "ID_UNIDADEMEDIDA = 1 where ID = :pa2",
                     {curta, longa, id});
        // The quantity is 0 on purpose of the query only needing the row: SelecionaCupomItem lists
        // such a product, but not one without a stock row.
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, "
                     "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 0, 1, 1, 'S')",
                     {id});
        return id;
    }
    // A payment type mapped to a fiscal payment code and a card brand.
    void aPaymentType(int id, int tPag, int tBand)
    {
        // The sale and invoice group queries return ID_NFCE_PAGTO as TPAG and
        // ID_NFCE_BANDEIRACARTAO as TBAND. Type 1 below has no card brand and passes 0.
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, "
                     "ID_NFCE_BANDEIRACARTAO) values (:pa0, :pa1, :pa2, :pa3)",
                     {id, QStringLiteral("TIPO %1").arg(id), tPag, tBand});
    }
    void aSalePayment(int id, int sale, int tipo, double valor)
    {
        // The company is fixed at 1. The caller picks the payment id, since the group order is
        // checked against it.
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (:pa0, :pa1, 1, :pa2, :pa3)",
                     {id, sale, tipo, valor});
    }
    QList<int> column(ClientDataSet *ds, const char *field)
    {
        // Reads from the first row to the end in the dataset's own order, so comparing the list
        // checks row count and order as well as values. The cursor is left past the last row: a
        // caller that then reads a single field must reposition it with first() or last().
        QList<int> out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(field)->asInteger();
        return out;
    }
    QStringList texts(ClientDataSet *ds, const char *field)
    {
        // Same walk and same cursor position afterwards as column(). Strings are not trimmed, so
        // padding would show up in a comparison.
        QStringList out;
        for (ds->first(); !ds->eof(); ds->next())
            out << ds->fieldByName(field)->asString();
        return out;
    }
};

} // namespace

TEST_F(SalesAndNotas, SaleItemsWithSectorAndTheLongDescriptionSwitch)
{
    const int camisa = aDescribedProduct("1001", "CAMISA", "CAMISA DE ALGODAO MANGA LONGA AZUL MARINHO");
    const int calca = aDescribedProduct("1002", "CALCA", "CALCA JEANS");
    const int semEstoque = aProduct("1003"); // no stock row in company 1
    aSale(1, QDate(2024, 3, 1), 0, 0, 0);
    // Item 2 goes in before item 1, so the expected order {1, 2} follows the item id and not the
    // order of insertion.
    aSaleItem(2, 1, calca, 1, 0);
    aSaleItem(1, 1, camisa, 2, 0);
    aSaleItem(3, 1, semEstoque, 1, 0);

    ASSERT_TRUE(saleRecords().SelecionaCupomItem(1));
    ClientDataSet *itens = saleRecords().cdsCupomItemRel;
    // Item 3 is left out because its product has no stock row in company 1.
    EXPECT_EQ(column(itens, "ID"), QList<int>({1, 2}));
    EXPECT_EQ(texts(itens, "DESCRICAOECF"), QStringList({"CAMISA", "CALCA"}));
    EXPECT_EQ(texts(itens, "SETOR"), QStringList({"GERAL", "GERAL"}));

    // The switch acts when the query runs, so the sale has to be selected again. The itens pointer
    // stays valid and now shows the long texts.
    longDescriptions("S");
    ASSERT_TRUE(saleRecords().SelecionaCupomItem(1));
    EXPECT_EQ(texts(itens, "DESCRICAOECF"),
              QStringList({"CAMISA DE ALGODAO MANGA LONGA AZUL MARINHO", "CALCA JEANS"}));

    // The invoice item query follows the same switch, still "S" here. After "N" and a new select
    // the short text returns.
    anInvoice(7, "S", QDate(2024, 3, 1), 0);
    anInvoiceItem(1, 7, camisa, 1, 10);
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItem(7));
    EXPECT_EQ(texts(invoicingData().cdsNotaFiscalItemRel, "DESCRICAOECF"),
              QStringList({"CAMISA DE ALGODAO MANGA LONGA AZUL MARINHO"}));
    longDescriptions("N");
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItem(7));
    EXPECT_EQ(texts(invoicingData().cdsNotaFiscalItemRel, "DESCRICAOECF"), QStringList({"CAMISA"}));
    EXPECT_EQ(texts(invoicingData().cdsNotaFiscalItemRel, "CODBAR"), QStringList({"1001"}));

    // The copy source always carries the short one.
    longDescriptions("S");
    // Unlike SelecionaCupomItem, this query keeps item 3, whose product has no stock row. Its
    // "1003" is the description aProduct gave it, the same text as the barcode.
    ASSERT_TRUE(saleRecords().SelecionaCupomItemReplicado(1));
    EXPECT_EQ(texts(saleRecords().cdsCupomItemReplicado, "DESCRICAOECF"),
              QStringList({"CAMISA", "CALCA", "1003"}));
}

TEST_F(SalesAndNotas, NfcePaymentGroupsComeInPaymentOrderAndSumToThePayments)
{
    aSale(1, QDate(2024, 3, 1), 100, 0, 100);
    aPaymentType(1, 1, 0);  // cash
    aPaymentType(2, 3, 2);  // credit card, Mastercard
    aPaymentType(3, 4, 1);  // debit card, Visa
    // By payment id the types run 1, 3, 2, which gives TPAG 1, 4, 3 and TBAND 0, 1, 2. The values
    // add up to 20 + 34.5 + 45.5 = 100, the total of the sale.
    aSalePayment(3, 1, 2, 45.5);
    aSalePayment(1, 1, 1, 20);
    aSalePayment(2, 1, 3, 34.5);

    ASSERT_TRUE(saleRecords().SelecionaCupomPagamentosNFCe(1));
    // The groups land in the session's general-purpose dataset, not in one of saleRecords(). The
    // invoice query further down fills the same one, so grupos must be read before that call.
    ClientDataSet *grupos = clientSession().cdsAuxiliar__;
    EXPECT_EQ(column(grupos, "TPAG"), QList<int>({1, 4, 3}));
    EXPECT_EQ(column(grupos, "TBAND"), QList<int>({0, 1, 2}));
    EXPECT_DOUBLE_EQ(grupos->sum("VALOR"), 100);
    // The plain payments go to a dataset of their own, so both sums can be compared while both are
    // loaded.
    ASSERT_TRUE(saleRecords().SelecionaCupomPagamentos(1));
    EXPECT_DOUBLE_EQ(saleRecords().cdsCupomPagamento->sum("VALOR"), grupos->sum("VALOR"));

    // The same groups of a nota.
    anInvoice(5, "S", QDate(2024, 3, 1), 60);
    // Payment 2 is inserted first. By id the types are 2 then 1, hence TPAG 3, 1, and the sum is
    // 50 + 10 = 60.
    db().execute("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) "
                 "values (2, 5, 1, 10)");
    db().execute("insert into NOTAFISCALPAGAMENTO (ID, ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) "
                 "values (1, 5, 2, 50)");
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalPagamentoNFCe(5));
    EXPECT_EQ(column(grupos, "TPAG"), QList<int>({3, 1}));
    EXPECT_DOUBLE_EQ(grupos->sum("VALOR"), 60);
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscaPagamento(5));
    EXPECT_EQ(invoicingData().cdsNOTAFISCALPAGAMENTO->recordCount(), 2);
    // No payment exists for invoice 6, and an empty result is reported as false.
    EXPECT_FALSE(invoicingData().SelecionaNotaFiscalPagamentoNFCe(6));
}

TEST_F(SalesAndNotas, SalesKeepToTheSelectedCompanyAndMaximumIdsLookAcrossCompanies)
{
    const int produto = aProduct("1001");
    aCompany(2);
    // The dates sit on the first day of March, the last day of March and the day after it, to test
    // both ends of the period.
    aSale(1, QDate(2024, 3, 1), 10, 0, 10);
    aSale(2, QDate(2024, 3, 31), 10, 0, 10);
    aSale(3, QDate(2024, 4, 1), 10, 0, 10);
    aSeller(1, 2, "VENDEDOR");
    aCustomer(1, 2, "CONSUMIDOR");
    // Written out in SQL because aSale takes no company. Sale 9 belongs to company 2 but is dated
    // inside March, so it would appear in the period queries below if they stopped filtering by
    // company.
    db().execute("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, "
                 "ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA) values (9, 2, 1, "
                 "17, 1, 1, '5.102', 0, 0, '2024-03-15', '10:00:00')");
    // Item id 5 is higher than the ids in sale 1, so a maximum taken without regard to company or
    // sale would show it.
    db().execute("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP) values "
                 "(5, 9, 2, :pa0, '5.102')",
                 {produto});
    aSaleItem(1, 1, produto, 1, 1);
    aSaleItem(2, 1, produto, 1, 1);

    // Both ends of the period belong to it.
    ASSERT_TRUE(saleRecords().SelecionaCupomDia(QDate(2024, 3, 1), QDate(2024, 3, 31), ""));
    EXPECT_EQ(column(saleRecords().cdsCupomFiscal, "IDCUPOM"), QList<int>({1, 2}));
    // The third argument is SQL text added to the filter. The period alone holds sales 1, 2 and 3,
    // and the condition removes sale 1.
    ASSERT_TRUE(saleRecords().SelecionaCupomDia(QDate(2024, 3, 1), QDate(2024, 4, 30), " and IDCUPOM > 1"));
    EXPECT_EQ(column(saleRecords().cdsCupomFiscal, "IDCUPOM"), QList<int>({2, 3}));
    // Sale 9 exists, but only in company 2, so looking it up by id finds nothing.
    EXPECT_FALSE(saleRecords().SelecionaCupomID(9));
    EXPECT_TRUE(saleRecords().SelecionaCupomReplicado(1));
    EXPECT_EQ(saleRecords().SelecionaCupomItemMax(1), 2);
    // Sale 2 has no items, and the maximum of nothing comes back as 0.
    EXPECT_EQ(saleRecords().SelecionaCupomItemMax(2), 0);
    EXPECT_EQ(saleRecords().SelecionaCupomItemMax(9), 0); // another company's sale
    // Here the company does not matter: the answer is 9 from company 2, not 3, the highest id in
    // company 1.
    EXPECT_EQ(saleRecords().SelecionaMaxCupomFiscal(), 9);
    // The arguments are the item id, then the sale id. The call with 5 and 9 below names an
    // existing item, yet fails because it belongs to company 2.
    ASSERT_TRUE(saleRecords().SelecionaCupomItemID(2, 1));
    EXPECT_EQ(saleRecords().cdsCupomItem->recordCount(), 1);
    EXPECT_FALSE(saleRecords().SelecionaCupomItemID(5, 9));

    // With no invoice and no import declaration stored, both maxima are 0.
    EXPECT_EQ(invoicingData().SelecionaMaxNotaFiscal(), 0);
    EXPECT_EQ(invoicingData().SelecionaMaxID_DI(), 0);
    anInvoice(4, "E", QDate(2024, 3, 1), 0);
    // Invoice 8 belongs to company 2 and is dated one day after invoice 4.
    db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, "
                 "ID_TRANSPORTADORA, ID_USUARIO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, "
                 "TIPO_OPERACAO) values (8, 2, 1, '1.102', 0, 0, '2024-03-02', '2024-03-02', "
                 "'09:00:00', 'E')");
    EXPECT_EQ(invoicingData().SelecionaMaxNotaFiscal(), 8);
    // Invoice 4 has no items yet, so the result is 0; once item 3 is added it becomes 3.
    EXPECT_EQ(invoicingData().SelecionaNotaFiscalItemMax(4), 0);
    anInvoiceItem(3, 4, produto, 1, 1);
    EXPECT_EQ(invoicingData().SelecionaNotaFiscalItemMax(4), 3);
    // The invoice period query does not filter by company, unlike SelecionaCupomDia: invoice 8 of
    // company 2 is returned next to invoice 4. Both end dates count.
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalDia(QDate(2024, 3, 1), QDate(2024, 3, 2), ""));
    EXPECT_EQ(column(invoicingData().cdsNotaFiscal, "ID"), QList<int>({4, 8}));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(SalesAndNotas, NotaItemsForEditingAndImportDeclarations)
{
    const int produto = aProduct("1001");
    const int outro = aProduct("1002");
    anInvoice(4, "E", QDate(2024, 3, 1), 0);
    // Inserted in reverse, so that {1, 2} below shows ordering by item id.
    anInvoiceItem(2, 4, outro, 1, 1);
    anInvoiceItem(1, 4, produto, 1, 1);
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItens(4));
    EXPECT_EQ(column(invoicingData().cdsNotaFiscalItem, "ID"), QList<int>({1, 2}));
    // The invoice id comes first and the item id second, the opposite of SelecionaCupomItemID.
    // Item 2 holds the second product.
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItemID(4, 2));
    EXPECT_EQ(invoicingData().cdsNotaFiscalItem->fieldByName("ID_PRODUTO")->asInteger(), outro);
    // Invoice, item and product must all match. Item 2 exists but holds the other product, so
    // nothing is found; item 1 with this product is.
    EXPECT_FALSE(invoicingData().SelecionaNotaFiscalItemID_Produto(4, 2, produto));
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItemID_Produto(4, 1, produto));
    // This variant loads the rows into the dataset of DMServer instead of cdsNotaFiscalItem.
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalItemID_Nota_SDS(4));
    EXPECT_EQ(DMServer->sdsNotaFiscalItem->recordCount(), 2);
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscalID(4));
    EXPECT_FALSE(invoicingData().SelecionaNotaFiscalID(0)); // an empty set to insert into

    db().execute("insert into NOTAFISCAL_ITEM_DI (ID, ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, "
                 "ID_PRODUTO, NUM_DI) values (3, 1, 4, :pa0, '2401234567')",
                 {produto});
    // Ids and addition numbers run in opposite directions, so the expected {2, 1} shows that
    // additions are ordered by ID and not by NUM_ADICAO.
    db().execute("insert into NF_ITEM_DI_ADICAO (ID, ID_DI, NUM_ADICAO) values (2, 3, 1)");
    db().execute("insert into NF_ITEM_DI_ADICAO (ID, ID_DI, NUM_ADICAO) values (1, 3, 2)");
    // Declarations are looked up by invoice id, here 4, and their additions by declaration id,
    // here 3.
    ASSERT_TRUE(invoicingData().SelecionaNotaFiscal_Item_DI(4));
    EXPECT_EQ(invoicingData().cdsNotaFiscal_Item_DI->fieldByName("NUM_DI")->asString(), "2401234567");
    ASSERT_TRUE(invoicingData().SelecionaNF_Item_DI_Adicao_ID(3));
    EXPECT_EQ(column(invoicingData().cdsNF_Item_DI_Adicao, "NUM_ADICAO"), QList<int>({2, 1}));
    EXPECT_EQ(invoicingData().SelecionaMaxID_DI(), 3);
}

TEST_F(SalesAndNotas, ItemGroupsOfASale)
{
    const int produto = aProduct("1001");
    aSale(1, QDate(2024, 3, 1), 0, 0, 0);
    aSaleItem(1, 1, produto, 2, 0);
    aSaleItem(2, 1, produto, 3, 0);
    // Gives the items totals of 2 * 10 = 20 and 3 * 10 = 30, which the group sum relies on.
    db().execute("update CUPOMITEM set VALORTOTAL = QUANTIDADE * 10");
    auto grupo = [&](int id, int item, int grupoId) {
        db().execute("insert into CUPOMITEM_GRUPO (ID, IDCUPOMITEM, IDCUPOM, ID_EMPRESA, "
                     "ID_PRODUTO, ID_GRUPO) values (:pa0, :pa1, 1, 1, :pa2, :pa3)",
                     {id, item, produto, grupoId});
    };
    // Group 7 spans both items while group 8 holds only item 2, so three rows form two groups.
    grupo(1, 1, 7);
    grupo(2, 2, 7);
    grupo(3, 2, 8);
    ASSERT_TRUE(saleRecords().SelecionaCupomGrupo(1, 1));
    // Group 7 is listed once although two items belong to it.
    EXPECT_EQ(column(saleRecords().cdsCupomItem_GrupoSel, "ID_GRUPO"), QList<int>({7, 8}));
    ASSERT_TRUE(saleRecords().SelecionaCupomGrupoIDCupom(1, 1, 7));
    ClientDataSet *rel = saleRecords().cdsCupomItem_GrupoRel;
    EXPECT_EQ(rel->recordCount(), 2);
    // The items of group 7 add up to 20 + 30 = 50.
    EXPECT_DOUBLE_EQ(rel->sum("VALORTOTAL"), 50);
    // The group rows all carry sale 1 and company 1, so a 2 in the second argument matches none.
    EXPECT_FALSE(saleRecords().SelecionaCupomGrupoIDCupom(1, 2, 7));
}

TEST_F(SalesAndNotas, RecipientsCarryTheirRegistrationsAndIdentity)
{
    // The plain and the accented name differ on purpose: the recipient's CIDADE is expected with
    // the accent, so it has to come from NOMEACENTUADO.
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (4205407, 'FLORIANOPOLIS', 'Florianópolis', 'SC', 4205407)");
    aSeller(1, 1, "VENDEDOR");
    aCustomer(5, 1, "MARIA");
    db().execute("update CLIENTE set RAZAO = 'MARIA SILVA', IE = 'ISENTO', RG = '1234567', "
                 "CPF = '111.444.777-35', ID_MUNICIPIO = 4205407 where ID = 5");
    aSupplier(6);
    db().execute("update FORNECEDOR set INSESTADUAL = '251234567', INSMUNICIPAL = '9876', "
                 "CNPJ = '12.345.678/0001-90', ID_MUNICIPIO = 4205407 where ID = 6");
    // Each pass of the loop reloads this one dataset, so the fields must be read before the next
    // call.
    ClientDataSet *dest = DMServer->sdsClienteFornecedor_Dest_NFe;

    // Each case holds the table name, an SQL filter on the alias CF and the expected fields. The
    // identity document is the RG for the customer, not the CPF, and the CNPJ for the supplier.
    // The customer has no municipal registration and gets "0". The name QUALQUER, neither of the
    // two tables, gives the supplier's data.
    const struct
    {
        const char *tabela;
        const char *where;
        const char *fantasia, *razao, *ie, *im, *documento;
    } cases[] = {
        {"cliente", " and CF.ID = 5 and CF.ID_EMPRESA = 1", "MARIA", "MARIA SILVA", "ISENTO", "0",
         "1234567"},
        {"FORNECEDOR", " and CF.ID = 6", "FORNECEDOR", "FORNECEDOR LTDA", "251234567", "9876",
         "12.345.678/0001-90"},
        {"QUALQUER", " and CF.ID = 6", "FORNECEDOR", "FORNECEDOR LTDA", "251234567", "9876",
         "12.345.678/0001-90"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.tabela);
        ASSERT_TRUE(invoicingData().Selecionar_ClienteFonrecedor_Dest_NFe(c.tabela, c.where));
        EXPECT_EQ(dest->fieldByName("NOMEFANTASIA")->asString(), c.fantasia);
        EXPECT_EQ(dest->fieldByName("RAZAOSOCIAL")->asString(), c.razao);
        EXPECT_EQ(dest->fieldByName("IE")->asString().trimmed(), c.ie);
        EXPECT_EQ(dest->fieldByName("IM")->asString().trimmed(), c.im);
        EXPECT_EQ(dest->fieldByName("DOC_IDENTIDADE")->asString(), c.documento);
        EXPECT_EQ(dest->fieldByName("CODIGOCIDADE")->asInteger(), 4205407);
        EXPECT_EQ(dest->fieldByName("CIDADE")->asString(), "Florianópolis");
        // The test stores no country for either recipient, yet both are expected to come back as
        // Brazil.
        EXPECT_EQ(dest->fieldByName("CODIGOPAIS")->asInteger(), 1058);
        EXPECT_EQ(dest->fieldByName("NOMEPAIS")->asString(), "Brasil");
    }
}

TEST_F(SalesAndNotas, EmissionItemLinesOfASaleAndOfANota)
{
    const int camisa = aDescribedProduct("1001", "CAMISA", "CAMISA DE ALGODAO");
    const int calca = aDescribedProduct("1002", "CALCA", "CALCA JEANS");
    aSale(1, QDate(2024, 3, 1), 0, 0, 0);
    aSaleItem(2, 1, calca, 1, 0);
    aSaleItem(1, 1, camisa, 2, 0);
    // Item 1 totals 2 * 30 = 60 and item 2 totals 30. The NCM is stored on the items without dots.
    db().execute("update CUPOMITEM set PRECO = 30, VALORTOTAL = QUANTIDADE * 30, NCM = '61091000'");
    // Only item 2 gets a DIFAL row, to show that an item without one is still returned.
    db().execute("insert into CUPOMITEM_DIFAL (IDCUPOMITEM, IDCUPOM, ID_EMPRESA, ID_PRODUTO, "
                 "ALIQUOTA_FCP, VALOR_ICMS_DEST) values (2, 1, 1, :pa0, 2, 1.5)",
                 {calca});
    ClientDataSet *linhas = DMServer->sdsItem_Produto_NFe;
    // Long descriptions switched on: the emission still carries both, side by side.
    longDescriptions("S");
    ASSERT_TRUE(invoicingData().Selecionar_Cupom_NotaFiscal_Dest_NFe(
        "CupomItem", " and I.IDCUPOM = 1 and I.ID_EMPRESA = 1"));
    EXPECT_EQ(column(linhas, "SEQUENCIA"), QList<int>({1, 2}));
    EXPECT_EQ(texts(linhas, "DESCRICAOECF"), QStringList({"CAMISA", "CALCA"}));
    EXPECT_EQ(texts(linhas, "DESCRICAOLONGA"), QStringList({"CAMISA DE ALGODAO", "CALCA JEANS"}));
    EXPECT_EQ(texts(linhas, "CFOP_ITEM"), QStringList({"5.102", "5.102"}));
    // NCM_SH is expected with dots, while NCM_DIRETO_ITEM returns the text as stored on the item.
    EXPECT_EQ(texts(linhas, "NCM_SH"), QStringList({"6109.10.00", "6109.10.00"}));
    EXPECT_EQ(texts(linhas, "NCM_DIRETO_ITEM"), QStringList({"61091000", "61091000"}));
    EXPECT_EQ(texts(linhas, "UN_MED_ABREVIATURA"), QStringList({"UN", "UN"}));
    // The list helpers left the cursor at the end, so it goes back to item 1. That item has no
    // DIFAL row, so its ALIQUOTA_FCP is null and not zero.
    linhas->first();
    EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_TOTAL")->asFloat(), 60);
    EXPECT_TRUE(linhas->fieldByName("ALIQUOTA_FCP")->isNull());
    EXPECT_DOUBLE_EQ(linhas->fieldByName("BASE_IMPOSTO_IMPORT")->asFloat(), 0);
    linhas->next();
    EXPECT_DOUBLE_EQ(linhas->fieldByName("ALIQUOTA_FCP")->asFloat(), 2);
    EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_ICMS_DEST")->asFloat(), 1.5);

    anInvoice(4, "S", QDate(2024, 3, 1), 0);
    anInvoiceItem(3, 4, calca, 2, 50);
    anInvoiceItem(1, 4, camisa, 1, 25);
    // There is no where clause, so both invoice items get these values.
    db().execute("update NOTAFISCAL_ITEM set VALOR_UNITARIO = 25, VALOR_OUTRO = 1.25, "
                 "VALOR_IMPOSTO_IMPORT = 3");
    db().execute("insert into NOTAFISCAL_ITEM_DIFAL (IDNOTAITEM, IDNOTA, ID_PRODUTO, ICMS_BC) "
                 "values (3, 4, :pa0, 50)",
                 {calca});
    ASSERT_TRUE(invoicingData().Selecionar_Cupom_NotaFiscal_Dest_NFe("NOTAFISCAL_ITEM",
                                                               " and I.ID_NOTAFISCAL = 4"));
    // SEQUENCIA carries the item id and is not renumbered: the second line of this invoice is 3,
    // not 2.
    EXPECT_EQ(column(linhas, "SEQUENCIA"), QList<int>({1, 3}));
    EXPECT_EQ(texts(linhas, "CFOP_ITEM"), QStringList({"1.102", "1.102"}));
    // The last line is item 3, the one with a DIFAL row, which supplies the ICMS_BC of 50.
    linhas->last();
    EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_UNITARIO")->asFloat(), 25);
    EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_OUTRO")->asFloat(), 1.25);
    EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_IMPOSTO_IMPORT")->asFloat(), 3);
    EXPECT_DOUBLE_EQ(linhas->fieldByName("ICMS_BC")->asFloat(), 50);
    EXPECT_TRUE(messages->shown().empty());
}
