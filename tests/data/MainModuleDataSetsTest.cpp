/*
 * Checks the client datasets of the main module and of the modules beside it: that their queries
 * run on a new database, that their declared fields fit the columns, and that keys, nested details
 * and refused rows behave as the program expects. mainAndStockDataSets gathers the datasets of
 * nine modules, and two tests walk that list, so a dataset added to one of them is covered without
 * further work apart from the counts. The other tests follow single rows from append through post,
 * which keeps them in the dataset, to applyUpdates, which writes them and returns how many were
 * refused. Lookups, providers and connections are compared by pointer or by name.
 */
#include "MainModuleFixture.h"

#include "DataSetColumns.h"
#include "core/MakerData.h"
#include "customers/CustomersData.h"
#include "data/DMClient.h"
#include "finance/banking/cheques/ChequesData.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/SqlConnection.h"
#include "products/purchasing/PurchasingData.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "products/stock/StockData.h"
#include "data/ServerConnections.h"
#include "data/FinanceLookups.h"
#include "core/SaleRecords.h"

#include <QSqlRecord>
#include <gtest/gtest.h>
#include <map>

namespace {

using MainModuleDataSets = MainModuleTest;

// The search sets and scratch datasets have no text of their own: the search methods give them
// one. These queries select what those methods select.
const std::map<QString, QString> kRuntimeTexts = {
    {"cdsConsCliente",
     "select C.*, M.NOME as CIDADE, T.DESCRICAO as NOMECLIENTETIPO, V.NOME as NOMEVENDEDOR "
     "from CLIENTE C left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
     "left join CLIENTETIPO T on T.ID = C.ID_CLIENTETIPO "
     "left join VENDEDOR V on V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA"},
    {"cdsConsFornecedor",
     "select F.*, M.NOME as CIDADE, T.DESCRICAO as NOMEFORNECEDORTIPO "
     "from FORNECEDOR F left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO "
     "left join FORNECEDORTIPO T on T.ID = F.ID_FORNECEDORTIPO"},
    {"cdsConsVendedor",
     "select V.*, M.NOME as CIDADE from VENDEDOR V left join MUNICIPIO M on M.ID = V.ID_MUNICIPIO"},
    {"cdsAuxiliar__", "select * from EMPRESA"},
    {"cdsExecSQL__", "select * from EMPRESA"},
};

// The main module's datasets and the stock, cheques, invoicing, products, purchasing, customers
// and maker's modules', which it held in part before.
std::vector<ClientDataSet *> mainAndStockDataSets()
{
    // Copied on purpose: the other modules' datasets are appended to this local list, not to the
    // main module's own.
    std::vector<ClientDataSet *> all = DMClient->dataSets();
    // The modules are of different classes, and the casts give the list a common element type.
    for (const DataModule *area : {static_cast<const DataModule *>(&stockData()),
                                   static_cast<const DataModule *>(&chequesData()),
                                   static_cast<const DataModule *>(&invoicingData()),
                                   static_cast<const DataModule *>(&productsData()),
                                   static_cast<const DataModule *>(&purchasingData()),
                                   static_cast<const DataModule *>(&customersData()),
                                   static_cast<const DataModule *>(&taxData()),
                                   static_cast<const DataModule *>(&makerData())}) {
        const std::vector<ClientDataSet *> &more = area->dataSets();
        all.insert(all.end(), more.begin(), more.end());
    }
    return all;
}

} // namespace

TEST_F(MainModuleDataSets, EveryDataSetOpensOnANewDatabaseWithFieldsThatFitItsColumns)
{
    // Problems are collected and reported together at the end, so one run shows all the datasets
    // that do not fit.
    QStringList failures;
    int opened = 0;
    for (ClientDataSet *ds : mainAndStockDataSets()) {
        const QString name = ds->name();
        if (ds->isNestedDetail())
            continue; // loads with its master, below
        // A dataset without a provider has no query behind it, so being active already is all that
        // can be checked. It does not count as opened.
        if (!ds->provider()) {
            EXPECT_TRUE(ds->active()) << name.toStdString() << ": in memory, active from creation";
            continue;
        }
        SqlConnection *conn = ds->provider()->connection();
        if (conn == serverConnections().ConexaoMySql)
            continue; // the maker's database is not reached in these tests
        QString sql = ds->provider()->dataSet()->commandText();
        try {
            // The search method itself sets the text of this dataset, so the text is read from the
            // dataset afterwards and not from the provider, as it is for the others.
            if (name == QLatin1String("cdsConsProduto")) {
                productsData().LocalizaProdutoEmpresa(QString());
                sql = ds->commandText();
            } else if (sql.isEmpty()) {
                // A dataset without a text needs an entry in kRuntimeTexts. If it is missing, the
                // test stops here and names the dataset, before at() would throw.
                ASSERT_TRUE(kRuntimeTexts.count(name)) << name.toStdString();
                sql = kRuntimeTexts.at(name);
                ds->setCommandText(sql);
            }
            // The value only has to let the statement run. The columns are compared, not the rows,
            // so an empty result will do.
            if (sql.contains(":ID"))
                ds->setParam("ID", 0);
            ds->open();
        } catch (const Error &e) {
            failures << name + ": " + e.message();
            continue;
        }
        // An open can fail in two ways: by throwing, which the catch above handles, or by showing
        // a message and staying inactive. Both have to end up in failures.
        if (!ds->active()) {
            failures << name + ": " + messages->texts().join(" | ");
            continue;
        }
        ++opened;
        SqlParams params;
        if (sql.contains(":ID"))
            params.insert(":ID", 0);
        // The same statement runs a second time directly on the connection, and its record gives
        // the real columns to compare the declared fields with. Here the parameter is named with
        // its colon, while setParam takes the name without it. A dataset that fits adds nothing to
        // failures.
        failures << misfitFields(*ds, conn->query(sql, params).record());
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
    // 129 datasets of the main module (23) and of the stock (10), cheques (13), invoicing (24),
    // products (17), purchasing (6), customers (18), tax (13) and maker's (5) modules that came
    // from it, 4, 9, 12, 7, 6 and 9 of those from the second one and 1 from the third: 2 nested
    // details, 2 in memory and 5 on the maker's database open otherwise. The sales and
    // consignment datasets that came from it (13) are the sales module's, opened with the second
    // module's.
    EXPECT_EQ(DMClient->dataSets().size(), 23u);
    // Fixed sizes make a dataset that drops out of its module's list show up here; the loop above
    // would simply not visit it.
    EXPECT_EQ(stockData().dataSets().size(), 10u);
    EXPECT_EQ(chequesData().dataSets().size(), 13u);
    EXPECT_EQ(productsData().dataSets().size(), 17u);
    EXPECT_EQ(invoicingData().dataSets().size(), 24u);
    EXPECT_EQ(purchasingData().dataSets().size(), 6u);
    EXPECT_EQ(customersData().dataSets().size(), 18u);
    EXPECT_EQ(taxData().dataSets().size(), 13u);
    EXPECT_EQ(makerData().dataSets().size(), 5u);
    // The nine lists hold 23 + 10 + 13 + 24 + 17 + 6 + 18 + 13 + 5 = 129 datasets, and 129 - 2 - 2
    // - 5 = 120 are opened by the loop. Adding an ordinary dataset raises both its module's size
    // and this number.
    EXPECT_EQ(opened, 120);
    // The loop skipped the two nested details, so they are active here because their masters were
    // opened.
    EXPECT_TRUE(DMClient->cdsPerfil_Permissao->active());
    EXPECT_TRUE(productsData().cdsProdutoSubSetor->active());
}

TEST_F(MainModuleDataSets, DeclarationsKeepTheContractOfTypesFormatsMasksAndLookups)
{
    // One expected field declaration. For strings the size is the length, for BCD fields the
    // number of decimals, and 0 leaves the size unchecked. The last two flags say whether the
    // field belongs to the key and whether it must be filled.
    struct Case
    {
        ClientDataSet *ds;
        const char *field;
        FieldType type;
        int size;
        const char *format;
        const char *mask;
        bool key;
        bool required;
    };
    TDMClient &m = *DMClient;
    StockData &estoque = stockData();
    CustomersData &partes = customersData();
    // The mask has 45 groups of three digits and a slash, 180 characters in all, with the same
    // ending as the other masks. It is built here because it is too long to write out in the
    // table.
    const QString formaCalculo = QString("999/").repeated(45) + ";1;_";
    const Case cases[] = {
        {m.cdsPerfil_Permissao, "NOME", FieldType::String, 50, "", "", true, false},
        {estoque.cdsProdutoEstoque, "ID_PRODUTO", FieldType::Integer, 0, "", "", true, false},
        {estoque.cdsProdutoEstoque, "ESTOQUE", FieldType::BCD, 2, "", "", false, true},
        {m.cdsEmpresa, "LOGO", FieldType::Blob, 0, "", "", false, false},
        {partes.cdsVendedor, "ID", FieldType::SmallInt, 0, "", "", true, false},
        {partes.cdsVendedor, "FONE1", FieldType::String, 18, "", "!\\(999\\)9999-9999;1;_", false,
         false},
        {partes.cdsCliente, "CELULAR1", FieldType::String, 18, "", "(999)99999-9999;1;_", false, false},
        {estoque.cdsBalanco, "HORA_VALIDACAO", FieldType::Time, 0, "", "!90:00:00>LL;1;_", false, false},
        {invoicingData().cdsNotaFiscal_Item_DI, "VALOR_AFRMM", FieldType::Single, 0, "", "", false, false},
        // A returned cheque's discounts keep their cents.
        {chequesData().cdsCheque_Externo_Devolvido, "TOTAL_DESCONTO", FieldType::BCD, 2, "", "", false, false},
        {m.cdsProduto, "xMarkup", FieldType::Float, 0, "0.00 %", "", false, false},
        {saleRecords().cdsCupomRel, "xTotalBruto", FieldType::Currency, 0, "#,##0.00", "", false, false},
        {invoicingData().cdsItemDePara, "uQuantDePara", FieldType::Float, 0, "#,##0.0000", "", false, false},
        {purchasingData().cdsPedidoRel, "DESCR_FORMA_PAGTO_1", FieldType::FixedChar, 34, "", "",
         false, true},
    };
    for (const Case &c : cases) {
        // The trace names dataset and field, as many cases share the same checks.
        SCOPED_TRACE(c.ds->name().toStdString() + "." + c.field);
        const Field *f = c.ds->fieldByName(c.field);
        EXPECT_EQ(f->dataType(), c.type);
        // Size 0 in the table means that there is nothing to compare, not that the field must have
        // size 0.
        if (c.size) {
            EXPECT_EQ(f->size(), c.size);
        }
        EXPECT_EQ(f->displayFormat(), QString(c.format));
        EXPECT_EQ(f->editMask(), QString(c.mask));
        EXPECT_EQ(f->inKey(), c.key);
        EXPECT_EQ(f->required(), c.required);
    }
    EXPECT_EQ(m.cdsFormaPagamento->fieldByName("FORMACALCULO")->editMask(), formaCalculo);
    EXPECT_TRUE(m.cdsTipoPagamento->fieldByName("xGera_Cobranca")->isCalculated());

    // Lookups into this module are resolved, and those into the second module once it exists.
    EXPECT_EQ(m.cdsUsuario->fieldByName("Perfil")->lookupDataSet(), m.cdsPerfil);
    EXPECT_EQ(m.cdsEmpresa->fieldByName("lookupMunicipio")->lookupDataSet(), m.cdsMunicipoLookup);
    // This lookup crosses modules: the field belongs to the main module, while the accounts it
    // searches belong to financeLookups(). It can be resolved only when both exist.
    const Field *planoConta = m.cdsConfiguracoesGerais->fieldByName("lookupIDPlanoContaContaPagar");
    EXPECT_TRUE(planoConta->isLookup());
    EXPECT_EQ(planoConta->size(), 59);
    EXPECT_EQ(planoConta->lookupDataSet(), financeLookups().cdsPlano_Conta);

    // Providers, update modes, shared providers, connections, order and packets.
    EXPECT_EQ(saleRecords().cdsCupomPagamento->provider()->name(), "dspCupomPagamento");
    EXPECT_EQ(saleRecords().cdsCupomPagamento->provider()->dataSet()->name(),
              "sdsCupomFiscalPagamentos");
    // The update mode is set for each provider: WhereKeyOnly here and WhereAll for the sellers
    // below. One common default would break one of the two.
    EXPECT_EQ(saleRecords().cdsCupomPagamento->provider()->updateMode(), UpdateMode::WhereKeyOnly);
    EXPECT_EQ(partes.cdsVendedor->provider()->updateMode(), UpdateMode::WhereAll);
    // Options are a set of bits. 0 means that none is set, while the next check expects exactly
    // three flags joined with or.
    EXPECT_EQ(m.cdsUsuario->provider()->options(), 0u);
    EXPECT_EQ(taxData().cdsCFOP_CST_IPI->provider()->options(),
              unsigned(ProviderOption::FetchDetailsOnDemand | ProviderOption::AllowCommandText
                       | ProviderOption::UseQuoteChar));
    // The customer search and the scratch dataset use the very same provider object, so the
    // pointers are compared and not the names.
    EXPECT_EQ(partes.cdsConsCliente->provider(), m.cdsAuxiliar__->provider());
    EXPECT_EQ(productsData().cdsConsProduto->provider()->name(), "dspAuxiliar");
    // The invoice files live in a separate archive database, so this dataset must not use the main
    // connection.
    EXPECT_EQ(invoicingData().cdsArquivosNFe->provider()->connection(),
              serverConnections().ConexaoDBNFe);
    const MakerData &fabricante = makerData();
    // These five are the datasets the opening test passes over because of their connection. One
    // bound to another database by mistake would be opened there and would change the count of
    // 120.
    for (ClientDataSet *ds : {fabricante.cdsFisco_IBPT_KORVA_Web, fabricante.cdsMunicipio_KORVA_Web,
                              fabricante.cdsClientes_KORVA, fabricante.cdsAuxiliarMySql,
                              fabricante.cdsMunicipiosSQL})
        EXPECT_EQ(ds->provider()->connection(), serverConnections().ConexaoMySql)
            << ds->name().toStdString();
    EXPECT_EQ(partes.cdsCliente->indexFieldNames(), "NOME");
    EXPECT_EQ(productsData().cdsProdutoSubSetor->indexFieldNames(), "Descricao");
    EXPECT_EQ(m.cdsEmpresa->packetRecords(), 30);
}

TEST_F(MainModuleDataSets, KeysComeFromTheGeneratorExceptInHandKeyedDataSets)
{
    // The datasets whose keys their fillers set.
    const QStringList handKeyed = {
        "cdsCFOP", "cdsProdutoSubSetor", "cdsPerfil_Permissao", "cdsCupomItem", "cdsCupomItemRel",
        "cdsBalancoItem", "cdsBalancoItemRel", "cdsAuxiliar__", "cdsAuxCarne", "cdsNotaFiscalItem",
        "cdsVendedorConsigItem", "cdsCheque_Externo_Repassado", "cdsCheque_Externo_Devolvido",
        "cdsAuxiliarMySql", "cdsMunicipiosSQL", "cdsProdutoEstoque", "cdsCupomFiscalCCE",
        "cdsNotaFiscalCCE", "cdsUsuario_Empresas", "cdsCFOP_CST_IPI", "cdsUnidadeMedida_De_para",
        "cdsItemDePara",
        // The archive database gives its rows their keys.
        "cdsArquivosNFe"};
    // Works out the generator's name from the dataset's: cdsFormaPagamento loses its first three
    // letters and becomes FORMAPAGAMENTO, which gives GEN_FORMAPAGAMENTO_ID. The name is then
    // looked for in the database's own list of generators.
    auto generatorOf = [this](const ClientDataSet *ds) {
        QString table = ds->name().mid(3).toUpper();
        // The table name has an underscore that the dataset name lacks, so the rule above would
        // look for a generator that does not exist.
        if (table == "CONFIGURACOESGERAIS")
            table = "CONFIGURACOES_GERAIS";
        return count("RDB$GENERATORS", QStringLiteral("RDB$GENERATOR_NAME = 'GEN_%1_ID'").arg(table))
               > 0;
    };
    int generated = 0;
    for (ClientDataSet *ds : mainAndStockDataSets()) {
        const std::string name = ds->name().toStdString();
        // Hand-keyed or not, each dataset needs a handler for refused rows; otherwise a failed
        // save would have nobody to report it.
        EXPECT_TRUE(bool(ds->onReconcileError)) << name;
        // Three cases are told apart. A hand-keyed dataset must have no key handler, one with a
        // handler needs its generator, and one with neither must not have a generator, since that
        // would mean a forgotten handler.
        if (handKeyed.contains(ds->name())) {
            EXPECT_FALSE(bool(ds->onNewRecord)) << name;
        } else if (ds->onNewRecord) {
            EXPECT_TRUE(generatorOf(ds)) << name << ": an insert would fail without a generator";
        } else {
            EXPECT_FALSE(generatorOf(ds)) << name << ": has a generator but no key handler";
        }
        generated += ds->onNewRecord ? 1 : 0;
    }
    // A lower bound, so that the test cannot pass on a list in which hardly any dataset creates
    // its keys.
    EXPECT_GT(generated, 40);

    // A new row of a hand-keyed dataset waits for its key; elsewhere the generator gives one.
    saleRecords().cdsCupomItem->setCommandText("select * from CUPOMITEM where 1=0");
    saleRecords().cdsCupomItem->open();
    saleRecords().cdsCupomItem->append();
    EXPECT_TRUE(saleRecords().cdsCupomItem->fieldByName("ID")->isNull());
    // The company is left empty as well, because the handler that gives the key also fills the
    // company, as the payment method below shows.
    EXPECT_TRUE(saleRecords().cdsCupomItem->fieldByName("ID_EMPRESA")->isNull());
    // The row was never posted, so cancelling drops it without touching the table.
    saleRecords().cdsCupomItem->cancel();
    DMClient->cdsFormaPagamento->open();
    DMClient->cdsFormaPagamento->append();
    // The two values can match only if Obter_ID_GenId reads the generator without moving it on;
    // otherwise it would be one ahead of the row.
    EXPECT_EQ(DMClient->cdsFormaPagamento->fieldByName("ID")->asInteger(),
              DMClient->Obter_ID_GenId("GEN_FORMAPAGAMENTO_ID"));
    EXPECT_EQ(DMClient->cdsFormaPagamento->fieldByName("ID_EMPRESA")->asInteger(), 1);
    DMClient->cdsFormaPagamento->cancel();
}

TEST_F(MainModuleDataSets, AProductInsertedThroughTheRegistryGetsAGeneratedKeyAndAStockRowPerCompany)
{
    aProduct("0001"); // sector, brand, NCM code and tax rate the new product points to
    aCompany(2);
    aCompany(3);
    ClientDataSet *produto = DMClient->cdsProduto;
    // Opening on an empty selection is enough for an insert and loads no existing product.
    produto->setCommandText("select * from PRODUTO where 1=0");
    produto->open();
    produto->append();
    // The key is there right after append, before anything is saved, so the stock rows can be
    // created with it later.
    const int id = produto->fieldByName("ID")->asInteger();
    EXPECT_EQ(id, DMClient->Obter_ID_GenId("GEN_PRODUTO_ID"));
    const struct { const char *field; QVariant value; } values[] = {
        {"CODBAR", "7891234567895"}, {"DESCRICAOECF", "CAMISETA"}, {"ID_PRODUTOSETOR", 1},
        {"ID_PRODUTOSUBSETOR", 1}, {"ID_NCM_SH", 1}, {"ID_PRODUTO_MARCA", 1}, {"ID_ICMS", 1},
        {"ID_CFOP", "5.102"}, {"ID_TIPOPRODUTO", 1}, {"ID_ESTACAO", 0}, {"PRVENDA", 39.9}};
    // The values are variants because the fields differ in type; ID_CFOP, for example, is a text
    // such as 5.102.
    for (const auto &v : values)
        produto->fieldByName(v.field)->setValue(v.value);
    produto->post();
    // post has only accepted the row in memory. This call writes it and returns the number of rows
    // refused, so 0 means that it was saved.
    ASSERT_EQ(produto->applyUpdates(0), 0) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(count("PRODUTO", QStringLiteral("ID = %1 and CODBAR = '7891234567895'").arg(id)), 1);

    EXPECT_TRUE(stockData().CriarEstoqueProdutoTodasEmpresa(id, 20, 22.5, 39.9, 0, 1, 1, "S", "N"));
    // One call has to give a stock row to each of the companies 1, 2 and 3.
    EXPECT_EQ(count("PRODUTOESTOQUE", QStringLiteral("ID_PRODUTO = %1").arg(id)), 3);
    QSqlQuery q = db().query("select ID_EMPRESA, ESTOQUE, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, "
                             "MOSTRAR_APP, ULTIMOBALANCO, DTULTIMOBALANCO from PRODUTOESTOQUE "
                             "where ID_PRODUTO = :pa0 order by ID_EMPRESA",
                             {id});
    // The query is ordered by company, so the n-th row has to be that of the n-th company in this
    // list.
    for (int empresa : {1, 2, 3}) {
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), empresa);
        EXPECT_EQ(q.value(1).toDouble(), 0);
        EXPECT_DOUBLE_EQ(q.value(3).toDouble(), 22.5);
        EXPECT_DOUBLE_EQ(q.value(4).toDouble(), 39.9);
        // The flags are trimmed because a fixed-length column can come back padded with blanks.
        EXPECT_EQ(q.value(5).toString().trimmed(), "S");
        EXPECT_EQ(q.value(6).toString().trimmed(), "N");
        EXPECT_EQ(q.value(7).toDouble(), 0);
        // A new row starts with a stock count of 0 but already has a date for it.
        EXPECT_TRUE(q.value(8).toDateTime().isValid());
    }
    // A second run finds every row in place; a single company never gets a second one.
    EXPECT_TRUE(stockData().CriarEstoqueProdutoTodasEmpresa(id, 1, 1, 1, 0, 1, 1, "S", "N"));
    EXPECT_TRUE(stockData().CriarEstoqueProduto(id, 2, 1, 1, 1, 0, 1, 1, "S", "N"));
    EXPECT_EQ(count("PRODUTOESTOQUE", QStringLiteral("ID_PRODUTO = %1").arg(id)), 3);
    // The repeated calls passed a cost of 1. Finding 22.5 shows that existing rows are left alone
    // and not updated.
    EXPECT_EQ(scalar("select PRCUSTO from PRODUTOESTOQUE where ID_PRODUTO = :pa0 and ID_EMPRESA = 2",
                     {id}).toDouble(), 22.5);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleDataSets, NestedDetailsAreWrittenAndDeletedWithTheirMaster)
{
    ClientDataSet *perfil = DMClient->cdsPerfil;
    ClientDataSet *permissao = DMClient->cdsPerfil_Permissao;
    perfil->open();
    perfil->append(); // the profile's key comes from its generator
    // Kept now, because the permissions are looked for in the table by this key after the save.
    const int id = perfil->fieldByName("PKIDPERFIL")->asInteger();
    perfil->fieldByName("NOME")->setAsString("CAIXA");
    perfil->post();
    for (const char *action : {"ac_vendas", "ac_clientes"}) {
        // The test does not set the profile's key on the new permission. The count by PKIDPERFIL
        // further down shows that it is taken from the current profile.
        permissao->append();
        EXPECT_TRUE(permissao->fieldByName("NOME")->isNull()); // hand-keyed
        permissao->fieldByName("NOME")->setAsString(action);
        permissao->fieldByName("INSERIR")->setAsString("V");
        permissao->post();
    }
    // Only the master is told to save, and its two details have to go with it in the same call.
    ASSERT_EQ(perfil->applyUpdates(0), 0) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(count("PERFIL_PERMISSAO", QStringLiteral("PKIDPERFIL = %1").arg(id)), 2);

    // Closing and opening again makes the details come from the database and not from what is
    // still in memory.
    perfil->close();
    perfil->open();
    // The detail shows the permissions of the master's current row, so the profile has to be found
    // before they are counted.
    ASSERT_TRUE(perfil->locate("PKIDPERFIL", id));
    EXPECT_EQ(permissao->recordCount(), 2);
    // Only the profile is deleted here. That its permissions vanish as well is what the count
    // after the save checks.
    perfil->deleteRecord();
    ASSERT_EQ(perfil->applyUpdates(0), 0);
    EXPECT_EQ(count("PERFIL_PERMISSAO", QStringLiteral("PKIDPERFIL = %1").arg(id)), 0);

    // A sector's sub-sectors travel the same way, numbered from the sub-sector maximum.
    ClientDataSet *setor = productsData().cdsProdutoSetor;
    setor->open();
    setor->append();
    const int idSetor = setor->fieldByName("IDSETOR")->asInteger();
    setor->fieldByName("DESCRICAO")->setAsString("BEBIDAS");
    setor->post();
    // The sector is saved before it gets sub-sectors, so the number read next belongs to a sector
    // that is in the table and still empty.
    ASSERT_EQ(setor->applyUpdates(0), 0);
    EXPECT_EQ(stockData().ContarSubSetorProduto(idSetor), 0);
    // Numbering goes on from the value in the database. It is 0 here, so CERVEJAS gets 1 and
    // REFRIGERANTES gets 2.
    int numero = stockData().ContarSubSetorProduto(idSetor);
    for (const char *descricao : {"CERVEJAS", "REFRIGERANTES"}) {
        productsData().cdsProdutoSubSetor->append();
        // The new sub-sector already carries its sector's key through the link to the master; its
        // own number has to be set by hand.
        EXPECT_EQ(productsData().cdsProdutoSubSetor->fieldByName("IDSETOR")->asInteger(), idSetor);
        productsData().cdsProdutoSubSetor->fieldByName("IDSUBSETOR")->setAsInteger(++numero);
        productsData().cdsProdutoSubSetor->fieldByName("DESCRICAO")->setAsString(descricao);
        productsData().cdsProdutoSubSetor->post();
    }
    ASSERT_EQ(setor->applyUpdates(0), 0) << messages->texts().join("\n").toStdString();
    // Once saved, the number for this sector is 2, from which a further sub-sector would be
    // numbered 3.
    EXPECT_EQ(stockData().ContarSubSetorProduto(idSetor), 2);
    EXPECT_EQ(count("PRODUTOSUBSETOR", QStringLiteral("IDSETOR = %1").arg(idSetor)), 2);
}

TEST_F(MainModuleDataSets, ARefusedRowOfAHandKeyedDataSetGoesToTheSaveErrorHandler)
{
    const int produto = aProduct("0002");
    // Puts a stock row for this product and company in the table, so that the row added below
    // repeats its key.
    aStockRow(produto, 1, 5);
    ClientDataSet *estoque = stockData().cdsProdutoEstoque;
    estoque->open();
    estoque->append();
    estoque->fieldByName("ID_EMPRESA")->setAsInteger(1);
    estoque->fieldByName("ID_PRODUTO")->setAsInteger(produto);
    estoque->fieldByName("ESTOQUE")->setAsFloat(1);
    // The row is accepted in memory; the clash comes up when it is sent to the database.
    estoque->post();
    // A refused row is counted in the result, 1 here, and does not end in an exception. The user
    // learns of it through the handler's message, whose beginning is checked below.
    EXPECT_EQ(estoque->applyUpdates(0), 1);
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Ocorreu um erro ao gravar registro\nErro: "));
}
