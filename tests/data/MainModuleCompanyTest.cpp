/*
 * Checks what the main module knows about companies: which ones exist, their settings and fixed
 * accounts, the audit log of a period, the machine's external address and the lookups in the
 * maker's database. Tests store rows through db() or maker, call a method, and then read its
 * return value or the dataset it filled, which sits on DMClient, DMServer or makerData(). Three
 * kinds of outcome are kept apart: nothing found is a quiet false or empty value, a failed query
 * adds a message with the operation's title, and a missing fixed account cuts the calling action
 * short. VendorDatabase adds a second database that is created after the main fixture and released
 * before it.
 */
#include "MainModuleFixture.h"

#include "core/MakerData.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/Handlers.h"
#include "support/LoopbackHttpServer.h"
#include "support/MakerDatabase.h"

#include <gtest/gtest.h>

namespace {

using MainModuleCompany = MainModuleTest;

// The companies' general settings rows, which a new database does not have yet.
void settingsOf(SqlConnection &db, int empresa)
{
    // One bound value fills both places of :pa0, so the settings row gets the company's number as
    // its ID too.
    db.execute("insert into CONFIGURACOES_GERAIS (ID, ID_EMPRESA) values (:pa0, :pa0)", {empresa});
}

} // namespace

TEST_F(MainModuleCompany, ADatabaseWithOnlyThePlaceholderCompanyHasNoCompanyYet)
{
    // A new database already holds company 1 as a placeholder. VerificaEmpresasExistentes does not
    // accept it as a real company, while the counting methods below include it, so a count of 1
    // does not mean that a company was registered.
    EXPECT_FALSE(DMClient->VerificaEmpresasExistentes());
    EXPECT_TRUE(DMClient->EmpresaPadrao());
    EXPECT_EQ(DMClient->cdsEmpresa->fieldByName("ID")->asInteger(), 1);
    EXPECT_EQ(DMClient->Quantidade_Empresa_Cadastradas_SDS(), 1);
    EXPECT_EQ(DMClient->ID_Empresa_Unica_SDS(), 1);

    aCompany(2);
    EXPECT_TRUE(DMClient->VerificaEmpresasExistentes());
    EXPECT_EQ(DMClient->Quantidade_Empresa_Cadastradas_SDS(), 2);

    ASSERT_TRUE(DMClient->SelecionaEmpresa(2));
    EXPECT_EQ(DMClient->cdsEmpresa->fieldByName("NOMEFANTASIA")->asString(), "FILIAL 2");
    // The summary goes to cdsEmpresaConsulta, a different dataset from the cdsEmpresa filled by
    // SelecionaEmpresa.
    ASSERT_TRUE(DMClient->SelecionaEmpresa_DadosResumo(2));
    EXPECT_EQ(DMClient->cdsEmpresaConsulta->recordCount(), 1);
    // A company that does not exist gives false and shows no message.
    EXPECT_FALSE(DMClient->SelecionaEmpresa(3));
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MainModuleCompany, TheFullCompanyRowCarriesItsCity)
{
    aCompany(2);
    // With update or insert, this step works whether or not the municipality is already in the
    // table.
    db().execute("update or insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) "
                 "values (4205407, 'FLORIANOPOLIS', 'Florianópolis', 'SC', 4205407)");
    db().execute("update EMPRESA set ID_MUNICIPIO = 4205407 where ID = 2");
    ASSERT_TRUE(DMClient->SelecionaEmpresa_SDS(2));
    // The city is taken from NOMEACENTUADO; the NOME stored above has no accent and would not
    // match.
    EXPECT_EQ(DMServer->sdsEmpresaCompleta->fieldByName("CIDADE")->asString(), "Florianópolis");
    EXPECT_EQ(DMServer->sdsEmpresaCompleta->fieldByName("RAZAOSOCIAL")->asString(), "FILIAL 2");
    // A company whose municipality is missing has no full row.
    EXPECT_FALSE(DMClient->SelecionaEmpresa_SDS(1));
}

TEST_F(MainModuleCompany, SettingsRowsAndVersions)
{
    aCompany(2);
    settingsOf(db(), 2);
    // Company 1 exists, but settings were added for company 2 alone, so the missing row is what
    // makes this false.
    EXPECT_FALSE(DMClient->SelecionaConfig_Gerais_Empresa(1));
    EXPECT_TRUE(DMClient->SelecionaConfig_Gerais_Empresa(2));

    db().execute("insert into NFE_CONFIGURACAO (ID, ID_EMPRESA, WEBSERVICE_UF) values (99, 2, 'SC')");
    // The same condition is used with both variants: the plain one fills the dataset on DMClient,
    // the one ending in _SDS fills the one on DMServer.
    ASSERT_TRUE(DMClient->Selecionar_Config_NFe(" and ID_EMPRESA = 2"));
    EXPECT_EQ(DMClient->cdsNFE_Configuracao->fieldByName("WEBSERVICE_UF")->asString(), "SC");
    ASSERT_TRUE(DMClient->Selecionar_Config_NFe_SDS(" and ID_EMPRESA = 2"));
    EXPECT_EQ(DMServer->sdsNFE_Configuracao->fieldByName("WEBSERVICE_UF")->asString(), "SC");
    EXPECT_FALSE(DMClient->Selecionar_Config_NFe(" and ID_EMPRESA = 3"));

    // Module and version are bound as they are, quotes and all.
    db().execute("insert into VERSAO (ID, MODULO, VERSAO) values (901, 'TESTE', '2.0.1')");
    EXPECT_TRUE(DMClient->SelecionaVersaoDB("TESTE", "2.0.1"));
    EXPECT_FALSE(DMClient->SelecionaVersaoDB("TESTE", "x'or'1'='1"));

    // A wrong complement reaches the user with the operation's title and nothing else.
    EXPECT_FALSE(DMClient->Selecionar_Config_NFe(" and NAO_EXISTE = 1"));
    ASSERT_EQ(messages->shown().size(), 1u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Configura NFe\":\n"));
    // After a failed selection the dataset is closed, so rows of an earlier call cannot be taken
    // for its result.
    EXPECT_FALSE(DMClient->cdsNFE_Configuracao->active());
}

TEST_F(MainModuleCompany, FixedAccountsComeFromTheSettingsOrStopTheCallingSave)
{
    settingsOf(db(), 1);
    // Each case ties a settings column to the method that reads it and to the area its message
    // names. A new fixed account needs one more row here.
    const struct
    {
        const char *column;
        int (TDMClient::*method)();
        const char *area;
    } cases[] = {
        {"CHEQUE_DEV_PG_ID_PLANO_CONTA", &TDMClient::RetornaIDFixoPlanoConta_Cheque_Dev_Pagto,
         "\"Pagamento de Cheques Devolvidos / Configurações Gerais.\"."},
        {"CONTA_PAGAR_ID_PLANO_CONTA", &TDMClient::RetornaIDFixoPlanoConta_Conta_Pagar,
         "\"Pagamento de Contas a Pagar / Configurações Gerais.\"."},
        {"CONTA_RECEBER_ID_PLANO_CONTA", &TDMClient::RetornaIDFixoPlanoConta_Conta_Receber,
         "\"Pagamento de Contas a Receber / Configurações Gerais.\"."},
        {"VENDA_A_PRAZO_ID_PLANO_CONTA", &TDMClient::RetornaIDFixoPlanoConta_Venda_A_Prazo,
         "\"Vendas À Prazo / Configurações Gerais.\"."},
        {"VENDA_A_VISTA_ID_PLANO_CONTA", &TDMClient::RetornaIDFixoPlanoConta_Venda_A_Vista,
         "\"Vendas À Vista / Configurações Gerais.\"."},
        {"ORDEMSERVICO_ID_PLANO_CONTA", &TDMClient::RetornaIDFixoPlanoConta_OS,
         "\"Ordem de Serviço à Vista/ Configurações Gerais.\"."},
    };
    // Stands in for the table a save would post to. Any row in it at the end means that a save
    // went on without an account.
    db().execute("create table LANCAMENTO_TESTE (ID_PLANO_CONTA integer)");
    for (const auto &c : cases) {
        SCOPED_TRACE(c.column);
        const QString column = QString::fromLatin1(c.column);
        db().execute(QStringLiteral("update CONFIGURACOES_GERAIS set %1 = 7").arg(column));
        // The column was changed directly in the table. Closing the dataset makes the method load
        // the settings again instead of answering from the row it already has.
        DMClient->cdsConfiguracoesGerais->close();
        EXPECT_EQ((DMClient->*c.method)(), 7);

        // Zero and null both mean that no account was fixed, and both have to stop the save.
        for (const char *unset : {"0", "null"}) {
            db().execute(QStringLiteral("update CONFIGURACOES_GERAIS set %1 = %2").arg(column, unset));
            DMClient->cdsConfiguracoesGerais->close();
            messages->clear();
            // A caller's save: the account first, then the posting.
            const bool completed = Handlers::run([&] {
                // With no account set this call does not return, so the insert after it is not
                // reached, and Handlers::run answers false. A method that returned 0 instead would
                // let the posting through with account 0.
                const int conta = (DMClient->*c.method)();
                db().execute("insert into LANCAMENTO_TESTE values (:pa0)", {conta});
            });
            EXPECT_FALSE(completed);
            ASSERT_EQ(messages->shown().size(), 1u);
            // The message has four lines. The third is the area, whose text brings its own quotes
            // and full stop.
            EXPECT_EQ(messages->texts()[0].split('\n'),
                      QStringList({"Atenção... ", "É necessário fixar um Plano de Contas.",
                                   QString::fromUtf8(c.area), "Contate o Administrador do Sistema."}));
        }
    }
    // Six accounts, each tried with 0 and with null, make twelve interrupted saves and no posting.
    EXPECT_EQ(count("LANCAMENTO_TESTE"), 0);
}

TEST_F(MainModuleCompany, TheAuditPeriodRunsFromTheFirstToTheLastSecondOfItsDays)
{
    // The log rows need a user, so an existing key is looked up instead of assuming a number.
    const int usuario = scalar("select min(PKIDUSUARIO) from USUARIO").toInt();
    // The entries sit on both sides of each limit: one second before the day and the first second
    // after it are left out, while 00:00:00 and 23:59:59 of the day itself are listed.
    const struct
    {
        int id;
        QDateTime moment;
        bool listed;
    } entries[] = {
        {1, QDateTime(QDate(2024, 5, 9), QTime(23, 59, 59)), false},
        {2, QDateTime(QDate(2024, 5, 10), QTime(0, 0, 0)), true},
        {3, QDateTime(QDate(2024, 5, 10), QTime(0, 0, 30)), true},
        {4, QDateTime(QDate(2024, 5, 10), QTime(13, 0, 0)), true},
        {5, QDateTime(QDate(2024, 5, 10), QTime(23, 59, 59)), true},
        {6, QDateTime(QDate(2024, 5, 11), QTime(0, 0, 0)), false},
    };
    for (const auto &e : entries)
        db().execute("insert into LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA) "
                     "values (:pa0, 1, :pa1, 'I', 'PRODUTO', :pa2)",
                     {e.id, usuario, e.moment});
    // The same date at both ends asks for one whole day, not for the single moment of midnight.
    ASSERT_TRUE(DMClient->LogPeriodo("", QDate(2024, 5, 10), QDate(2024, 5, 10)));
    QList<int> listed;
    for (DMClient->cdsLog->first(); !DMClient->cdsLog->eof(); DMClient->cdsLog->next())
        listed << DMClient->cdsLog->fieldByName("ID")->asInteger();
    // Newest first.
    EXPECT_EQ(listed, QList<int>({5, 4, 3, 2}));
}

TEST_F(MainModuleCompany, TheExternalAddressComesFromTheMachineFactsService)
{
    LoopbackHttpServer server;
    server.answer("/ip", 200, "OK;198.51.100.23;host23.example.net;BR");
    // The lookup takes the service's address from this ini file, so it has to be written before
    // the first call.
    GravarValorIni(m_dir.filePath("ConfigCaminhos.ini"), "Internet", "ServicoIpExternoDetalhado",
                   server.url("/ip"));
    // The answer is a line of fields separated by semicolons, and the second one is the address.
    EXPECT_EQ(DMClient->Pega_IP_Externo_Obj(), "198.51.100.23");

    // An error status gives the fixed text ERRO_IP, not an empty string and not the address found
    // a moment ago.
    server.answer("/ip", 503, "");
    EXPECT_EQ(DMClient->Pega_IP_Externo_Obj(), "ERRO_IP");
}

namespace {

// The company tests with the maker's vendor database on the run's MariaDB server.
class VendorDatabase : public MainModuleTest
{
protected:
    void SetUp() override
    {
        // The main fixture has to stand before the vendor database is added, and TearDown undoes
        // the two in the opposite order.
        MainModuleTest::SetUp();
        maker = std::make_unique<MakerDatabase>();
    }
    void TearDown() override
    {
        // A test may have released the database already; resetting an empty unique_ptr does
        // nothing.
        maker.reset();
        MainModuleTest::TearDown();
    }
    std::unique_ptr<MakerDatabase> maker;
};

} // namespace

TEST_F(VendorDatabase, AnInstallationsCnpjGivesTheHostOfItsRemoteServer)
{
    maker->aCustomer(1, "12.345.678/0001-90", "db.lojaexemplo.com.br", "3.2.1");
    // The stored address ends in a space, which the lookup has to remove before it returns the
    // host.
    maker->aCustomer(2, "98.765.432/0001-10", "203.0.113.9 ");
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("12.345.678/0001-90"),
              "db.lojaexemplo.com.br");
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("98.765.432/0001-10"), "203.0.113.9");
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("11.111.111/0001-11"), "");
    // The CNPJ is a value, not SQL.
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("x' or '1'='1"), "");
    // The lookups share this scratch dataset and must leave it closed.
    EXPECT_FALSE(DMServer->sdsAuxiliarMySql->active());

    // This method takes a piece of SQL, so the caller quotes the value, whereas
    // LocalizaClientes_KORVA_Get_Host takes the bare CNPJ.
    ASSERT_TRUE(makerData().LocalizaClientes_KORVA(" and cnpj = " + QuotedStr("12.345.678/0001-90")));
    EXPECT_EQ(makerData().cdsClientes_KORVA->fieldByName("VERSAO")->asString(), "3.2.1");
    EXPECT_EQ(makerData().cdsClientes_KORVA->fieldByName("RODAR_REESTRUTURA")->asString(), "N");
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(VendorDatabase, OnlyAWellFormedHostOrAddressIsTakenAsTheRemoteHost)
{
    const struct
    {
        const char *stored;
        const char *host;
    } cases[] = {
        {"servidor", "servidor"},
        {"loja-1.exemplo.net", "loja-1.exemplo.net"},
        {"2001:db8::7", "2001:db8::7"},
        {"", ""},
        {"host:/dados/korva.fdb", ""},
        {"host;rm -rf", ""},
        {"-inicio.exemplo", ""},
        {"999.1.1.1", ""},
        {"host exemplo", ""},
        {"dois..pontos", ""},
    };
    int id = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        ++id;
        // The row number is padded to two digits, so the first case gets 00.000.000/0001-01 and no
        // two cases share a CNPJ.
        const QString cnpj = QStringLiteral("00.000.000/0001-%1").arg(id, 2, 10, QLatin1Char('0'));
        maker->aCustomer(id, cnpj, QString::fromLatin1(c.stored));
        EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host(cnpj), QString::fromLatin1(c.host));
    }
}

TEST_F(VendorDatabase, MunicipalitiesByIbgeCodeAndFailuresOfTheVendorDatabase)
{
    // 77 is the row's own key and 4205407 its IBGE code. The lookup goes from code to key and
    // gives 0 for an unknown code.
    maker->aMunicipality(77, 4205407, "Florianópolis", "SC");
    EXPECT_EQ(makerData().LocalizaMunicipioPorCodIBGE(4205407), 77);
    EXPECT_EQ(makerData().LocalizaMunicipioPorCodIBGE(1), 0);
    EXPECT_TRUE(messages->shown().empty());

    // The vendor database unreachable: empty answers, with the operation's title.
    maker.reset();
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("12.345.678/0001-90"), "");
    EXPECT_EQ(makerData().LocalizaMunicipioPorCodIBGE(4205407), 0);
    EXPECT_FALSE(makerData().LocalizaClientes_KORVA(""));
    // Each of the three calls adds one message, in the order of the calls.
    ASSERT_EQ(messages->shown().size(), 3u);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Localiza CLIENTES KORVA Get Host\":\n"));
    EXPECT_TRUE(messages->texts()[1].startsWith("Erro SQL \"Localiza Município IBGE\":\n"));
    EXPECT_TRUE(messages->texts()[2].startsWith("Erro SQL \"Localiza CLIENTES KORVA\":\n"));
}
