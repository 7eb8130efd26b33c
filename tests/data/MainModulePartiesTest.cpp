/*
 * Checks the customer, seller, supplier and municipality operations of the client module against a
 * real database. A case writes its rows directly, calls customersData() or referenceLookups(), and
 * then compares the answer, the stored rows or filled dataset, and the messages meant for the
 * user. Those messages accumulate, so cases that expect exactly one either start with none or
 * clear them first. Many operations work on the selected company, idEmpresa_DM in the client
 * session, which starts as 1 and which some tests switch to 2.
 */
#include "MainModuleQueriesFixture.h"

#include "customers/CustomersData.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// Adds the columns that the shared helpers leave out or fix, and reads a seller's regions. Its
// setters are updates, which change nothing when the row is missing, so they depend on the row
// being written first.
class Parties : public MainModuleQueriesTest
{
protected:
    void aSupplierNamed(int id, const QString &fantasia, const QString &cnpj)
    {
        aSupplier(id);
        // aSupplier gives every supplier the same trade name and no CNPJ, so both are set
        // afterwards.
        db().execute("update FORNECEDOR set NOMEFANTASIA = :pa0, CNPJ = :pa1 where ID = :pa2",
                     {fantasia, cnpj, id});
    }
    void setCpf(int customer, int company, const QString &cpf)
    {
        // Touches the row of one company only; the same customer in another company keeps its own
        // CPF. That lets a test tell a copied CPF from one it wrote itself.
        db().execute("update CLIENTE set CPF = :pa0 where ID = :pa1 and ID_EMPRESA = :pa2",
                     {cpf, customer, company});
    }
    QStringList regions(int seller, int company)
    {
        // Ordered by key so the result can be compared as a list; a seller without regions gives
        // an empty one.
        return column("select DESCRICAO from VENDEDOR_REGIAO where ID_VENDEDOR = :pa0 "
                      "and ID_EMPRESA = :pa1 order by ID",
                      {seller, company});
    }
};

} // namespace

TEST_F(Parties, ACustomerGoesWithItsSellerIntoEveryOtherCompany)
{
    aCompany(2);
    aCompany(3);
    // Long enough to overflow the region description: the 27 characters of the prefix plus these
    // 39 make 66. Cut to 50, the text keeps 23 characters of the name, the last being the space
    // after SANTOS, which the trimming in the expectation removes.
    const QString joana = "JOANA MARIA DOS SANTOS OLIVEIRA PEREIRA";
    aSeller(4, 1, joana);
    aCustomer(9, 1, "MARIA DA SILVA", 4);
    setCpf(9, 1, "123.456.789-09");
    // Company 3 has both already, the customer under an old name, the seller with a region.
    aSeller(4, 3, "JOANA");
    // This region must survive the copy, which shows that the default one is not added beside it.
    aRegion(4, 3, "CENTRO");
    aCustomer(9, 3, "MARIA", 4);

    // Loads the customer from the selected company before the copy. The copy is then given the
    // customer and the company to copy from.
    ASSERT_TRUE(customersData().SelecionaClienteID(9));
    customersData().ClonarClienteEmpresa(9, 1);

    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
    // Company 2 had no such customer and gains one; company 3 had MARIA and its name is
    // overwritten.
    EXPECT_EQ(column("select NOME from CLIENTE where ID = 9 order by ID_EMPRESA"),
              QStringList({"MARIA DA SILVA", "MARIA DA SILVA", "MARIA DA SILVA"}));
    // Only company 1 was given the CPF, so a count of 3 proves that it travelled with both copies.
    EXPECT_EQ(count("CLIENTE", "ID = 9 and CPF = '123.456.789-09'"), 3);
    EXPECT_EQ(column("select NOME from VENDEDOR where ID = 4 order by ID_EMPRESA"),
              QStringList({joana, joana, joana}));
    // The seller gets a default region only where it had none; the description is as long as
    // the column takes.
    EXPECT_EQ(regions(4, 2),
              QStringList({("REGIAO PADRAO DO VENDEDOR: " + joana).left(50).trimmed()}));
    EXPECT_EQ(regions(4, 3), QStringList({"CENTRO"}));
    // The source company is not a target, so its seller stays without a region.
    EXPECT_TRUE(regions(4, 1).isEmpty());
    // Despite their names, these two return true when the seller has a region: company 2 has just
    // received one, while company 1 has none.
    EXPECT_TRUE(customersData().VendedorSemRegiaoIDEmpresa(4, 2));
    EXPECT_FALSE(customersData().VendedorSemRegiao(4)); // none in the selected company 1

    // A second copy updates what the first wrote.
    customersData().ClonarClienteEmpresa(9, 1);
    EXPECT_EQ(count("CLIENTE", "ID = 9"), 3);
    // One default region in company 2 and CENTRO in company 3; the second copy added neither a
    // customer nor a region.
    EXPECT_EQ(count("VENDEDOR_REGIAO", "ID_VENDEDOR = 4"), 2);
}

TEST_F(Parties, ANewCompanyTakesTheDefaultCustomerOrEveryCustomerAndSeller)
{
    aCompany(2);
    aSeller(4, 1, "JOANA");
    aSeller(5, 1, "PEDRO");
    // Key 0 is a real customer here, the default one, and not a sign for none.
    aCustomer(0, 1, "CONSUMIDOR", 4);
    aCustomer(7, 1, "ANA", 5);
    // Company 2 receives customer 0 and the seller it refers to, 4. Customer 7 and seller 5 stay
    // behind.
    customersData().ClonarCLientePadraoEmpresa(0, 2);
    EXPECT_EQ(column("select ID from CLIENTE where ID_EMPRESA = 2"), QStringList({"0"}));
    EXPECT_EQ(column("select ID from VENDEDOR where ID_EMPRESA = 2"), QStringList({"4"}));

    // Created only now, so the full copies below meet both an empty company and one that already
    // holds part of the rows.
    aCompany(3);
    // Sellers go first because the customers refer to them.
    customersData().ClonarTODOSVendedoresEmpresa(1);
    customersData().ClonarTODOSClientesEmpresa(1);
    for (int empresa : {2, 3}) {
        SCOPED_TRACE(empresa);
        EXPECT_EQ(column("select ID from VENDEDOR where ID_EMPRESA = :pa0 order by ID", {empresa}),
                  QStringList({"4", "5"}));
        EXPECT_EQ(column("select ID from CLIENTE where ID_EMPRESA = :pa0 order by ID", {empresa}),
                  QStringList({"0", "7"}));
        // One region for each of sellers 4 and 5. Seller 4 was already in company 2, and copying
        // it again must not leave it with two.
        EXPECT_EQ(count("VENDEDOR_REGIAO", QStringLiteral("ID_EMPRESA = %1").arg(empresa)), 2);
    }
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
}

TEST_F(Parties, ACopyIntoADatabaseOfOneCompanyDoesNothing)
{
    aSeller(4, 1, "JOANA");
    aCustomer(9, 1, "MARIA", 4);
    // The same steps as in a copy between companies, so the absence of a second company is the
    // only difference.
    ASSERT_TRUE(customersData().SelecionaClienteID(9));
    customersData().ClonarClienteEmpresa(9, 1);
    customersData().ClonarTODOSVendedoresEmpresa(1);
    customersData().ClonarTODOSClientesEmpresa(1);
    EXPECT_EQ(count("CLIENTE", "ID = 9"), 1);
    // Default regions belong to copied sellers, so without a target company none is written, not
    // even for the source seller.
    EXPECT_EQ(count("VENDEDOR_REGIAO"), 0);
    // Having nowhere to copy to is not reported as an error.
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Parties, ADuplicateDocumentNamesTheOtherRowButNotTheOneBeingEdited)
{
    aSeller(4, 1, "JOANA");
    aCustomer(9, 1, "MARIA DA SILVA", 4);
    setCpf(9, 1, "123.456.789-09");
    aSupplierNamed(3, "ACME", "12.345.678/0001-90");

    // Each case gives the table, the columns to show, the document column and its value, then the
    // id of the row being edited (0 for a new one) and a further condition. The first two cases
    // differ in that id: with 0 customer 9 is a duplicate, with 9 it is the row itself. The third
    // looks in company 2, where the customer does not exist. A null message means that nothing may
    // be shown.
    const struct
    {
        const char *tabela, *campos, *filtro, *valor;
        int id;
        const char *complemento;
        bool duplicado;
        const char *mensagem;
    } cases[] = {
        {"cliente", "ID,NOME", "CPF", "123.456.789-09", 0, " and id_empresa = 1", true,
         "Documento já Existe :\nID : 9\nNome : MARIA DA SILVA"},
        {"CLIENTE", "ID,NOME", "CPF", "123.456.789-09", 9, " and id_empresa = 1", false, nullptr},
        {"CLIENTE", "ID,NOME", "CPF", "123.456.789-09", 0, " and id_empresa = 2", false, nullptr},
        {"FORNECEDOR", "ID,NOMEFANTASIA", "CNPJ", "12.345.678/0001-90", 0, " ", true,
         "Documento já Existe :\nID : 3\nNome : ACME"},
        {"FORNECEDOR", "ID,NOMEFANTASIA", "CNPJ", "98.765.432/0001-10", 0, "", false, nullptr},
        // The document is a value, never text of the statement.
        {"CLIENTE", "ID,NOME", "CPF", "x' or '1'='1", 0, "", false, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.tabela, c.valor).arg(c.id).toStdString());
        // Without this, the message of an earlier duplicate would still be counted.
        messages->clear();
        EXPECT_EQ(customersData().LocalizaDocPessoaDinamico(c.tabela, c.campos, c.filtro, c.valor, c.id,
                                                            c.complemento),
                  c.duplicado);
        if (c.mensagem) {
            ASSERT_EQ(messages->shown().size(), 1u);
            // The expected text has accented letters, so it is decoded explicitly as UTF-8 before
            // the comparison.
            EXPECT_EQ(messages->texts()[0], QString::fromUtf8(c.mensagem));
        } else {
            EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();
        }
    }
    // The searches, including the value with quotes in it, left the table as it was.
    EXPECT_EQ(count("CLIENTE"), 1);
}

TEST_F(Parties, NamesOfTablesAndColumnsFromAScreenMustExistInTheDatabase)
{
    aSeller(4, 1, "JOANA");
    aCustomer(9, 1, "MARIA", 4);
    db().execute("update CLIENTE set CELULAR1 = '(011)99999-0000' where ID = 9");

    // Spaces around the list and lower-case column names are accepted. The last argument is not a
    // name but the end of the statement, holding both condition and order.
    ASSERT_TRUE(customersData().SelecionaEmailDinamico("CLIENTE", " nome,celular1,celular2,id ",
                                                       " and ID_Empresa = 1 Order by NOME"));
    // The rows arrive in a dataset of the client session that other lookups also use, so they are
    // read before the next call.
    EXPECT_EQ(column(clientSession().sds_Con_2Camadas, "CELULAR1"),
              QStringList({"(011)99999-0000"}));
    // An empty selection is still an answer.
    EXPECT_TRUE(customersData().SelecionaEmailDinamico("FORNECEDOR", "NOMEFANTASIA,celular1,id", ""));
    // No supplier was written, so true means here that the query ran, not that it found rows.
    EXPECT_TRUE(clientSession().sds_Con_2Camadas->isEmpty());
    EXPECT_TRUE(messages->shown().empty());

    // Each call is paired with the title its error message must carry. The first four put an
    // expression in the column list, a join in the table name, a comparison in the filter column,
    // and a table name that is refused. The last two concern the CNPJ, which must arrive as one
    // quoted literal: text that goes on after the closing quote is refused, and so is a number
    // without quotes.
    const std::pair<std::function<bool()>, const char *> refused[] = {
        {[] {
             return customersData().SelecionaEmailDinamico("CLIENTE",
                                                           "nome, (select 1 from rdb$database)", "");
         },
         "Script Dinamico E-mails"},
        {[] {
             return customersData().SelecionaEmailDinamico("CLIENTE C join USUARIO U on 1=1", "NOME",
                                                           "");
         },
         "Script Dinamico E-mails"},
        {[] {
             return customersData().LocalizaDocPessoaDinamico("CLIENTE", "ID,NOME", "CPF = CPF or 1",
                                                              "x", 0, "");
         },
         "Auxiliar Documento Dinamico"},
        {[] {
             return customersData().LocalizaDocPessoaDinamico("USUARIOS", "ID,NOME", "CPF", "x", 0, "");
         },
         "Auxiliar Documento Dinamico"},
        {[] { return customersData().SelecionaFornecedorCNPJ("'1' or 1=1 or '1'='1'"); },
         "Seleciona Fornecedor ID"},
        {[] { return customersData().SelecionaFornecedorCNPJ("12.345.678/0001-90"); },
         "Seleciona Fornecedor ID"},
    };
    for (const auto &[call, title] : refused) {
        messages->clear();
        EXPECT_FALSE(call());
        ASSERT_EQ(messages->shown().size(), 1u);
        // Only the heading is compared; the detail after it is left open and printed if the check
        // fails.
        EXPECT_TRUE(
            messages->texts()[0].startsWith(QStringLiteral("Erro SQL \"%1\":\n").arg(title)))
            << messages->texts()[0].toStdString();
    }
    EXPECT_EQ(count("CLIENTE"), 1);
}

TEST_F(Parties, ASupplierByItsQuotedCnpjOrPartOfItsTradeName)
{
    // The apostrophe in the name checks that search text containing one still finds its row.
    aSupplierNamed(3, "D'AVILA TECIDOS", "12.345.678/0001-90");
    aSupplierNamed(4, "ACME", "98.765.432/0001-10");
    // The caller supplies the quotes: QuotedStr turns the number into '12.345.678/0001-90'.
    ASSERT_TRUE(customersData().SelecionaFornecedorCNPJ(QuotedStr("12.345.678/0001-90")));
    EXPECT_EQ(column(customersData().cdsFornecedor, "ID"), QStringList({"3"}));
    // A well-formed CNPJ that nobody has gives false without a message, unlike a malformed one,
    // which is reported.
    EXPECT_FALSE(customersData().SelecionaFornecedorCNPJ("'00.000.000/0000-00'"));
    // Part of the name in lower case is enough, so the search ignores case and matches fragments.
    ASSERT_TRUE(customersData().SelecionaFornecedorFantasia("d'avila"));
    EXPECT_EQ(column(customersData().cdsFornecedor, "ID"), QStringList({"3"}));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(Parties, ASellerWithSalesIsKeptAndTheUserIsToldWhy)
{
    // The sale helper also creates seller 1, which is why the test writes only seller 2 itself.
    aSale(1, QDate(2024, 5, 2), 10, 0, 10); // by seller 1 of company 1
    aSeller(2, 1, "SEM VENDAS");
    EXPECT_FALSE(customersData().VendedorComVendas(2));
    EXPECT_TRUE(messages->shown().empty());
    // True means that the seller has sales and must be kept; the method itself tells the user.
    EXPECT_TRUE(customersData().VendedorComVendas(1));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_EQ(messages->texts()[0], "Atenção...\nO Vendedor ja possui vendas cadastradas :\n"
                                    "(VENDEDOR)\nO Vendedor não será excluida!");
    // Company 2 has no sales of its seller 1.
    aCompany(2);
    aSeller(1, 2, "OUTRO");
    // The check follows the selected company: seller 1 exists in both, but the only sale belongs
    // to company 1.
    clientSession().idEmpresa_DM = 2;
    EXPECT_FALSE(customersData().VendedorComVendas(1));
}

TEST_F(Parties, EachLookupFillsItsDatasetAndValueLookupsAnswerZeroWithoutRows)
{
    // Campinas as every new database holds it, keyed by its IBGE code.
    const int campinas = 3509502;
    // aSupplier stores supplier type 0, and the supplier lookup below must show that type's name.
    db().execute("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (0, 'GERAL')");
    aSeller(4, 1, "JOANA");
    aSeller(6, 1, "PEDRO");
    // Covers both sellers. Without a real municipality on the parties, the lookups could not
    // return the CIDADE expected below.
    db().execute("update VENDEDOR set ID_MUNICIPIO = :pa0", {campinas});
    aCustomer(9, 1, "MARIA", 4);
    db().execute("update CLIENTE set ID_MUNICIPIO = :pa0 where ID = 9", {campinas});
    aSupplier(3);
    db().execute("update FORNECEDOR set ID_MUNICIPIO = :pa0, ID_PLANO_CONTA = 0 where ID = 3",
                 {campinas});
    db().execute("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) "
                 "values (5, 'RAPIDO', 'RAPIDO LTDA', :pa0)",
                 {campinas});

    // Each selector with the dataset it fills and a column its rows must carry.
    const struct
    {
        const char *name;
        // Kept as a function so that the query runs inside the loop, under the trace with its
        // name. Conditions passed to these calls begin with "and" because they extend an existing
        // where clause.
        std::function<bool()> call;
        // Taken when the table is built, before the calls, so a selector must refill this same
        // dataset object and not replace it.
        ClientDataSet *ds;
        const char *field, *value;
    } lookups[] = {
        {"LocalizaCliente",
         [] { return customersData().LocalizaCliente(" and C.ID = 9", " order by C.NOME"); },
         customersData().cdsConsCliente, "NOMEVENDEDOR", "JOANA"},
        {"LocalizaCliente cidade", [] { return customersData().LocalizaCliente("", ""); },
         customersData().cdsConsCliente, "CIDADE", "Campinas"},
        {"LocalizaCliente_Lookup",
         [] { return customersData().LocalizaCliente_Lookup(" and C.ID = 9", ""); },
         customersData().cdsClienteLookup, "NOME", "MARIA"},
        {"LocalizaCliente_Resumo_SDS", [] { return customersData().LocalizaCliente_Resumo_SDS("", ""); },
         DMServer->sdsClienteLookup, "NOME", "MARIA"},
        {"LocalizaCliente_SDS", [] { return customersData().LocalizaCliente_SDS(" and C.ID = 9"); },
         clientSession().sds_Con_2Camadas, "CIDADE", "Campinas"},
        {"SelecionaClienteSingle",
         [] { return customersData().SelecionaClienteSingle(" and ID = 9", ""); },
         customersData().cdsCliente, "NOME", "MARIA"},
        {"SelecionaClienteIDEmpresa", [] { return customersData().SelecionaClienteIDEmpresa(1); },
         customersData().cdsCliente, "NOME", "MARIA"},
        {"SelecionaClienteID_SDS", [] { return customersData().SelecionaClienteID_SDS(9); },
         DMServer->sdsCliente, "NOME", "MARIA"},
        {"LocalizaFornecedor", [] { return customersData().LocalizaFornecedor(" and F.ID = 3"); },
         customersData().cdsConsFornecedor, "NOMEFORNECEDORTIPO", "GERAL"},
        {"LocalizaFornecedor_SDS", [] { return customersData().LocalizaFornecedor_SDS(" and ID = 3"); },
         clientSession().sds_Con_2Camadas, "NOMEFANTASIA", "FORNECEDOR"},
        {"LocalizaFornecedorTipo", [] { return customersData().LocalizaFornecedorTipo(""); },
         customersData().cdsFornecedorTipo, "DESCRICAO", "GERAL"},
        {"SelecionaFornecedorID", [] { return customersData().SelecionaFornecedorID(3); },
         customersData().cdsFornecedor, "RAZAOSOCIAL", "FORNECEDOR LTDA"},
        {"SelecionaFornecedorID_SDS", [] { return customersData().SelecionaFornecedorID_SDS(3); },
         DMServer->sdsFornecedor, "RAZAOSOCIAL", "FORNECEDOR LTDA"},
        {"SelecionaFornecedor", [] { return customersData().SelecionaFornecedor(" and ID = 3"); },
         customersData().cdsFornecedor, "ID", "3"},
        {"LocalizaVendedor", [] { return customersData().LocalizaVendedor(" and V.ID = 6"); },
         customersData().cdsConsVendedor, "CIDADE", "Campinas"},
        {"Seleciona_Vendedor", [] { return customersData().Seleciona_Vendedor(" and ID = 6", ""); },
         customersData().cdsVendedor, "NOME", "PEDRO"},
        {"LocalizaTransportadora", [] { return customersData().LocalizaTransportadora(" and ID = 5"); },
         customersData().cdsTransportadora, "NOMEFANTASIA", "RAPIDO"},
        {"SelecionaClienteCPF", [] { return !customersData().SelecionaClienteCPF("1'2"); },
         clientSession().cdsAuxiliar__, nullptr, nullptr},
        {"SelecionarEmpresasDiferentedaCorrente",
         [] { return customersData().SelecionarEmpresasDiferentedaCorrente(0); },
         clientSession().cdsAuxiliar__, "ID", "1"},
    };
    // Several entries share a dataset, so each result is checked before the next call overwrites
    // it.
    for (const auto &l : lookups) {
        SCOPED_TRACE(l.name);
        EXPECT_TRUE(l.call()) << messages->texts().join("\n").toStdString();
        // The CPF entry names no field: its call is negated, as the search for 1'2 must find
        // nothing, so there is no row to read. The companies entry excludes company 0, which
        // leaves company 1.
        if (l.field) {
            EXPECT_EQ(l.ds->fieldByName(l.field)->asString(), l.value);
        }
    }

    referenceLookups().SelecionaMuncipio(campinas);
    // The municipality's own NOME is in capitals, while the party lookups above return Campinas as
    // CIDADE.
    EXPECT_EQ(column(referenceLookups().cdsMunicipio, "NOME"), QStringList({"CAMPINAS"}));
    referenceLookups().SelecionaMuncipioCDS(" and UF = 'DF'"); // Brasília alone
    EXPECT_EQ(column(referenceLookups().cdsMunicipio, "ID"), QStringList({"5300108"}));
    customersData().SelecionaTranspID(5);
    EXPECT_EQ(column(customersData().cdsTransportadora, "ID"), QStringList({"5"}));
    // These let a database error reach their caller.
    EXPECT_THROW(referenceLookups().SelecionaMuncipioCDS(" and NAO_EXISTE = 1"), Error);

    EXPECT_EQ(referenceLookups().SelecionaMunicipioLocal("CAMPINAS"), campinas);
    // A name found in several states: the state given says which; none there answers 0.
    EXPECT_EQ(referenceLookups().SelecionaMunicipioLocal("BOM JESUS", "RS"), 4302303);
    // The state is matched whatever its case, and it picks a different BOM JESUS from the one in
    // RS.
    EXPECT_EQ(referenceLookups().SelecionaMunicipioLocal("BOM JESUS", "pi"), 2201903);
    EXPECT_EQ(referenceLookups().SelecionaMunicipioLocal("CAMPINAS", "PR"), 0);
    // The code finds the key, also one an older database gave its own municipality.
    EXPECT_EQ(referenceLookups().SelecionaMunicipioIBGELocal(campinas), campinas);
    // Key 10 differs from code 3599901, so the next check can tell that the key is returned and
    // not the code.
    aMunicipality(10, "DISTRITO DO TESTE", "SP", 3599901);
    EXPECT_EQ(referenceLookups().SelecionaMunicipioIBGELocal(3599901), 10);
    EXPECT_EQ(referenceLookups().SelecionaMunicipioIBGELocal(1), 0);
    EXPECT_EQ(referenceLookups().Retorna_Codigo_da_UF("SP"), 35);
    EXPECT_EQ(referenceLookups().Retorna_Codigo_da_UF("XX"), 0);
    EXPECT_EQ(referenceLookups().Retorna_Estado_do_Codigo(35), "São Paulo");
    // The lowest and highest seller keys of the company, here 4 and 6.
    EXPECT_EQ(customersData().PegaPrimeiroID_Vendedor_Empresa(1), 4);
    EXPECT_EQ(customersData().PegaUltimoID_Vendedor_Empresa(1), 6);
    // Takes no company argument: it answers 9 for the selected company 1, and 0 below once company
    // 2 is selected.
    EXPECT_EQ(customersData().MaxCliente(), 9);
    EXPECT_EQ(customersData().RetornaIDPLanoContasFornecedor(3), 0);
    // A company without sellers or customers, for the answers of 0 that follow.
    aCompany(2);
    EXPECT_EQ(customersData().PegaPrimeiroID_Vendedor_Empresa(2), 0);
    EXPECT_EQ(customersData().PegaUltimoID_Vendedor_Empresa(2), 0);
    clientSession().idEmpresa_DM = 2;
    EXPECT_EQ(customersData().MaxCliente(), 0);
    EXPECT_FALSE(customersData().SelecionaClienteID(9)); // customer 9 is company 1's
    // Covers everything since the start of the test: finding no rows shows the user nothing.
    EXPECT_TRUE(messages->shown().empty()) << messages->texts().join("\n").toStdString();

    // An unknown column makes the statement itself fail. This lookup then returns false and shows
    // a message, where SelecionaMuncipioCDS throws.
    EXPECT_FALSE(customersData().LocalizaCliente(" and C.NAO_EXISTE = 1", ""));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Localiza Cliente\":\n"));
    // The same dataset was filled earlier in this test; after the failure it is closed, so no old
    // rows can be taken for the answer.
    EXPECT_FALSE(customersData().cdsConsCliente->active());
}
