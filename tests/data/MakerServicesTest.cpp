/*
 * Tests what the program does with its maker's services: finding or publishing the address of a
 * remote database server, searching the maker's tables, comparing versions and taking in
 * tax-burden rows. For a remote connection the path runs from the options in the connection file,
 * past a check that the maker's site answers, to a lookup by CNPJ in the maker's MySQL database;
 * the address found is written back to the file and becomes the database text of
 * DMServer->Conexao. The fixture supplies a local web server and a maker's database, and a test
 * takes either away to see the failure path.
 */
#include "MainModuleFixture.h"

#include "shell/Principal.h"
#include "core/MakerData.h"
#include "core/Utilities.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "products/registry/TaxData.h"
#include "support/FirebirdServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/MakerServices.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Stands both in the maker's customer row and in the connection file, since the lookup matches the
// two.
const char *const kCnpj = "12.345.678/0001-90";

// The main module with the maker's database, the maker's web site answering (or not) and the
// connection file of the test's program folder.
class MakerServicesTest : public MainModuleTest
{
protected:
    void SetUp() override
    {
        // The base goes first because setting() writes into m_dir, the folder of the base fixture.
        // The site's address is then pointed at the local server, so the check for internet never
        // leaves the machine.
        MainModuleTest::SetUp();
        maker = std::make_unique<MakerServices>();
        site.answer("/", 200, "Korva");
        setting("DEFAULTS", "SiteFabricante", site.url("/"));
    }
    void TearDown() override
    {
        // Released before the base is torn down, the reverse of SetUp. A test may have reset it
        // already, and a second reset does nothing.
        maker.reset();
        MainModuleTest::TearDown();
    }

    QString connectionFile() const { return m_dir.filePath("dbxconnections.ini"); }
    void setting(const QString &section, const QString &key, const QString &value)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with the
        // setting unwritten.
        ASSERT_TRUE(IniFile::write(connectionFile(), section, key, value));
    }
    QString remote(const QString &key) const
    {
        return IniFile::read(connectionFile(), "SERVIDOR_REMOTO", key);
    }
    void internetDown()
    {
        // Nothing listens on a closed port, so the check of the maker's site fails at once instead
        // of waiting for an answer.
        setting("DEFAULTS", "SiteFabricante",
                QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    }
    // The options of a workstation that connects to the installation's remote server.
    void usesTheRemoteServer(const QString &port = "3050", const QString &path = QString())
    {
        DMClient->Tratar_Conexao_Remota(); // writes the defaults
        // These come after the defaults so that they replace them. An empty path argument keeps
        // the default caminho_db.
        setting("SERVIDOR_REMOTO", "usar_remoto", "sim");
        setting("SERVIDOR_REMOTO", "cnpj_cliente_korva", kCnpj);
        setting("SERVIDOR_REMOTO", "port", port);
        if (!path.isEmpty())
            setting("SERVIDOR_REMOTO", "caminho_db", path);
    }
    QString versaoRow(const QString &versao)
    {
        return scalar("select REESTRUTURA from VERSAO where MODULO = 'KORVA' and VERSAO = :pa0",
                      {versao})
            .toString();
    }

    // Tests reset this in mid-course to make the maker's database unreachable.
    std::unique_ptr<MakerServices> maker;
    LoopbackHttpServer site;
};

} // namespace

// --- remote server -------------------------------------------------------------------------------

TEST_F(MakerServicesTest, TheMakersDatabaseIsReachedOverTlsWhereItsServerOffersIt)
{
    // The program's own connection to the maker's database, as its queries use it.
    QSqlQuery q = DMServer->ConexaoMySql->query("show session status like 'Ssl_cipher'");
    ASSERT_TRUE(q.next());
    // MySQL reports an empty Ssl_cipher for a session without encryption, so a non-empty value
    // proves that TLS is in use.
    EXPECT_FALSE(q.value(1).toString().isEmpty());
}

TEST_F(MakerServicesTest, AConnectionFileWithoutTheRemoteOptionsReceivesTheirDefaults)
{
    ASSERT_TRUE(DMClient->VerificarConexao());
    EXPECT_FALSE(DMClient->bConexaoRemota_Usar);
    EXPECT_EQ(remote("gravar_host"), "nao");
    EXPECT_EQ(remote("usar_remoto"), "nao");
    EXPECT_EQ(remote("host"), "ip ou dominio");
    EXPECT_EQ(remote("port"), "3050");
    EXPECT_EQ(remote("caminho_db"), "c:\\Korva\\DB\\Korva.fdb");
    EXPECT_EQ(remote("cnpj_cliente_korva"), "00.000.000/0000-00");
    // The heading before them, then the options; the local database is untouched.
    QFile file(connectionFile());
    // Opened without the Text flag, so that the carriage returns compared below survive the
    // reading.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(file.readAll());
    EXPECT_TRUE(text.contains("***ABAIXO REMOTO***]\r\nobservacao=\r\n"));
    EXPECT_LT(text.indexOf("***ABAIXO REMOTO***"), text.indexOf("[SERVIDOR_REMOTO]"));
    EXPECT_EQ(IniFile::read(connectionFile(), "KORVA", "Database"), m_databasePath);
    EXPECT_TRUE(messages->shown().empty());

    // Written once: a value of the user's stays.
    setting("SERVIDOR_REMOTO", "host", "meu.servidor");
    // The second run finds the section there and must not put the defaults over it.
    ASSERT_TRUE(DMClient->VerificarConexao());
    EXPECT_EQ(remote("host"), "meu.servidor");
}

TEST_F(MakerServicesTest, TheLookedUpAddressMakesTheRemoteDatabaseText)
{
    maker->aCustomer(1, kCnpj, "servidor.lojaexemplo.com.br");
    const struct
    {
        // Blanks around the word are ignored but its case counts: "  sim " switches the option on,
        // "SIM" doesn't.
        const char *usar;
        bool on;
    } cases[] = {{"sim", true}, {"  sim ", true}, {"SIM", false}, {"nao", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.usar);
        usesTheRemoteServer();
        setting("SERVIDOR_REMOTO", "usar_remoto", c.usar);
        // An earlier pass with the option on has written the remote text here, so the local path
        // is put back before the next one.
        setting("KORVA", "Database", m_databasePath);
        ASSERT_TRUE(DMClient->Tratar_Conexao_Remota());
        EXPECT_EQ(DMClient->bConexaoRemota_Usar, c.on);
        // The text is host, slash, port, colon and path: the looked-up host, the port 3050 and the
        // default caminho_db. With the option off the local path stays.
        const QString expected = c.on
                                     ? QStringLiteral("servidor.lojaexemplo.com.br/3050:"
                                                      "c:\\Korva\\DB\\Korva.fdb")
                                     : m_databasePath;
        EXPECT_EQ(IniFile::read(connectionFile(), "KORVA", "Database"), expected);
        EXPECT_EQ(DMServer->Conexao->params().database, expected);
        // The secure flag follows the option, so it has to drop again when a later pass goes back
        // to the local file.
        EXPECT_EQ(DMServer->Conexao->params().secureServer, c.on);
    }
    EXPECT_EQ(sCNPJEmpresaSelecionada, kCnpj);
    EXPECT_TRUE(messages->shown().empty());

    // The CNPJ of the file is a value of the statement, never a part of its text.
    setting("SERVIDOR_REMOTO", "usar_remoto", "sim");
    setting("SERVIDOR_REMOTO", "cnpj_cliente_korva", "x\\' OR 1=1 #");
    ASSERT_TRUE(DMClient->Tratar_Conexao_Remota());
    // No customer row has this text as its CNPJ, so the host becomes empty, though the call still
    // answers true.
    EXPECT_EQ(remote("host"), "");
}

TEST_F(MakerServicesTest, TheWorkstationReachesTheInstallationsServerAtTheLookedUpAddress)
{
    const QString password = "s3nh@DoServidor";
    FirebirdServer server(password);
    const QString served = server.dataFolder() + "/KORVA.FDB";
    // The server gets its own copy of the template, so a change made through it can't show in the
    // workstation's file.
    ASSERT_TRUE(QFile::copy(templateDatabasePath(), served));
    // The user and password of the local section also serve for the remote server; only the
    // database text changes.
    setting("KORVA", "User_Name", "SYSDBA");
    setting("KORVA", "Password", password);
    maker->aCustomer(1, kCnpj, "127.0.0.1");
    usesTheRemoteServer(QString::number(server.port()), served);

    ASSERT_TRUE(DMClient->VerificarConexao()) << DMClient->connectionFaultText.toStdString();
    EXPECT_TRUE(DMClient->bConexaoRemota_Usar);
    EXPECT_EQ(IniFile::read(connectionFile(), "KORVA", "Database"),
              QStringLiteral("127.0.0.1/%1:%2").arg(server.port()).arg(served));
    // The data now come from the server's database, not from the workstation's file.
    db().execute("update EMPRESA set NOMEFANTASIA = 'NO SERVIDOR' where ID = 1");
    DMServer->Conexao->close();
    SqlConnection local("LOCAL");
    // Everything but the file and the secure flag is taken over, so this connection differs from
    // the program's only in where it reads.
    ConnectionParams p = DMServer->Conexao->params();
    p.database = m_databasePath;
    p.secureServer = false;
    local.setParams(p);
    // The old name is still in the local file, which proves that the update above went to the
    // server.
    EXPECT_EQ(local.value("select NOMEFANTASIA from EMPRESA where ID = 1").toString(),
              "EMPRESA PADRÃO");
    local.releaseThreadConnection();

    // A row changed to a text that is no host gives no address: the test fails, nothing opens.
    maker->database().execute("update CLIENTES_KORVA set IP_DNS_SERVER_EXTERNO = :pa0",
                              {QStringLiteral("127.0.0.1/%1:%2").arg(server.port()).arg(served)});
    // The row now holds a whole database text with port and path, and that is no host. The option
    // stays on, so the program doesn't quietly fall back to the local file.
    EXPECT_FALSE(DMClient->VerificarConexao());
    EXPECT_EQ(remote("host"), "");
    EXPECT_TRUE(DMClient->bConexaoRemota_Usar);
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MakerServicesTest, WithoutInternetTheRemoteOptionFailsAndNothingIsLookedUp)
{
    maker->aCustomer(1, kCnpj, "servidor.lojaexemplo.com.br");
    usesTheRemoteServer();
    internetDown();
    EXPECT_FALSE(DMClient->VerificarConexao());
    EXPECT_TRUE(DMClient->bConexaoRemota_Usar);
    // The maker's database is up and has this customer, yet the host keeps its default text: the
    // failed check of the site comes first and stops the lookup.
    EXPECT_EQ(remote("host"), "ip ou dominio");
    EXPECT_EQ(IniFile::read(connectionFile(), "KORVA", "Database"), m_databasePath);
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(messages->texts()[0],
              ">>>>>>>>>>>>    AVISO  <<<<<<<<<<<<<<<\n \nSem conexão com a Internet no momento."
              "\n \n\"Servidor Remoto não será atualizado.\"");
}

TEST_F(MakerServicesTest, TheServerPublishesItsExternalAddressUnderItsCnpj)
{
    maker->aCustomer(1, kCnpj, "antigo.exemplo");
    maker->aCustomer(2, "98.765.432/0001-10", "outro.exemplo");
    LoopbackHttpServer echo;
    // The detailed service fails here, so the address has to come from the second one, picked out
    // of the words around it.
    echo.answer("/detalhado", 503, "");
    echo.answer("/ip", 200, "Seu IP: 198.51.100.7\n");
    GravarValorIni(m_dir.filePath("ConfigCaminhos.ini"), "Internet", "ServicoIpExternoDetalhado",
                   echo.url("/detalhado"));
    GravarValorIni(m_dir.filePath("ConfigCaminhos.ini"), "Internet", "ServicoIpExterno",
                   echo.url("/ip"));
    // Run once for the defaults, so that the two settings below replace existing entries.
    DMClient->Tratar_Conexao_Remota();
    setting("SERVIDOR_REMOTO", "gravar_host", "sim");
    setting("SERVIDOR_REMOTO", "cnpj_cliente_korva", kCnpj);

    ASSERT_TRUE(DMClient->VerificarConexao());
    // Publishing an address and using a remote server are separate options; gravar_host alone
    // leaves the connection local.
    EXPECT_FALSE(DMClient->bConexaoRemota_Usar);
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host(kCnpj), "198.51.100.7");
    // The other customer's row shows that the update is limited to the file's CNPJ.
    EXPECT_EQ(DMClient->LocalizaClientes_KORVA_Get_Host("98.765.432/0001-10"), "outro.exemplo");
    EXPECT_TRUE(messages->shown().empty());

    // No address to be had: the server says so and starts on.
    echo.answer("/ip", 500, "");
    // With both services failing the call still answers true: the message informs but doesn't keep
    // the server from starting.
    ASSERT_TRUE(DMClient->VerificarConexao());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains("Não foi possível atualiar o IP/DNS no Servidor "
                                              "Korva.\n \n\"Problemas com a conexão com a "
                                              "internet.\""));
}

// --- the maker's statements and queries ------------------------------------------------------------

TEST_F(MakerServicesTest, TheMakersQueriesAnswerFalseQuietlyOnFailure)
{
    maker->anIbptRow(1234567, 0, 0, "PRODUTO A", 13.45);
    maker->anIbptRow(22030000, 1, 0, "CERVEJA", 20.1);
    maker->aMakerNcm(7, "0123.45.67", "PRODUTO A");
    maker->aMakerMunicipality(1, "Florianópolis", "SC", 4205407);
    maker->aMakerMunicipality(2, "Floriano", "PI", 2203909);
    maker->aMakerMunicipality(3, "Blumenau", "SC", 4202404);

    // The argument is text added to the statement's conditions, so an empty one brings every row.
    ASSERT_TRUE(makerData().Pesquisa_WebKorva_IBPT(""));
    EXPECT_EQ(makerData().cdsFisco_IBPT_KORVA_Web->recordCount(), 2);
    EXPECT_TRUE(makerData().Pesquisa_WebKorva_IBPT(" and id = 22030000"));
    EXPECT_EQ(makerData().cdsFisco_IBPT_KORVA_Web->fieldByName("DESCRICAO")->asString(), "CERVEJA");
    // A search that runs but finds nothing also answers false, so the result alone doesn't tell an
    // empty table from a failure.
    EXPECT_FALSE(makerData().Pesquisa_WebKorva_IBPT(" and id = 1"));

    QString versao, chave;
    int quantidade = -1;
    ASSERT_TRUE(makerData().Pesquisa_WebKorva_IBPT_Estatistica("", versao, quantidade, chave));
    EXPECT_EQ(versao, "23.1.B");
    EXPECT_EQ(quantidade, 2);
    EXPECT_EQ(chave, "A1B2C3");

    ASSERT_TRUE(makerData().Pesquisa_WebKorva_NCM(" and NCM_SH = " + QuotedStr("0123.45.67")));
    EXPECT_EQ(DMServer->sdsAuxiliarMySql->fieldByName("DESCRICAO")->asString(), "PRODUTO A");
    ASSERT_TRUE(makerData().Pesquisa_WebKorva_Municipios(" and UPPER(NOME) LIKE "
                                                       + QuotedStr("%FLORIAN%")));
    // The pattern matches Florianópolis and Floriano but not Blumenau.
    EXPECT_EQ(DMServer->sdsMunicipio_KORVA_Web->recordCount(), 2);
    makerData().cdsMunicipio_KORVA_Web->close();
    // Reopening the client dataset fetches again through the filtered query, so the same two rows
    // must come back.
    makerData().cdsMunicipio_KORVA_Web->open();
    EXPECT_EQ(makerData().cdsMunicipio_KORVA_Web->recordCount(), 2);

    EXPECT_TRUE(DMClient->ExecutaSQLMySql("delete from PRODUTO_NCM_SH where id = :pa0", {7}));
    // The only NCM row was deleted just above, so even a search without conditions finds nothing.
    EXPECT_FALSE(makerData().Pesquisa_WebKorva_NCM(""));
    EXPECT_TRUE(messages->shown().empty());

    // Statements, unlike the searches, report their failure in a message.
    EXPECT_FALSE(DMClient->ExecutaSQLMySql("update TABELA_QUE_NAO_EXISTE set X = 1"));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"Script MySql\":\n"));

    messages->clear();
    maker.reset();
    EXPECT_FALSE(makerData().Pesquisa_WebKorva_IBPT(""));
    EXPECT_FALSE(makerData().Pesquisa_WebKorva_IBPT_Estatistica("", versao, quantidade, chave));
    // The outputs still held 2 and "23.1.B" from the search above; a failed one has to clear them
    // so that old figures aren't taken for new.
    EXPECT_EQ(quantidade, 0);
    EXPECT_EQ(versao, "");
    EXPECT_FALSE(makerData().Pesquisa_WebKorva_NCM(""));
    EXPECT_FALSE(makerData().Pesquisa_WebKorva_Municipios(""));
    EXPECT_TRUE(messages->shown().empty());
}

// --- versions ----------------------------------------------------------------------------------------

TEST_F(MakerServicesTest, VersionsAreComparedPartByPartAndAFailedQueryOffersNothing)
{
    // The highest version offered for this module is 2.1; the 9.9.9 belongs to another module and
    // must not count.
    maker->aVersion("2.0.1", "S");
    maker->aVersion("2.1", "N");
    maker->aVersion("9.9.9", "S", QString(), "OUTRO");
    const struct
    {
        const char *installed;
        bool newer;
    } cases[] = {
        {"2.0.0.5", true}, {"2.0.10", true}, {"2.1", false},  {"2.1.0.0", false},
        {"2.0.9", true},   {"", true},       {"3", false},    {"10.0", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(makerData().VerificaVersao("KORVA", c.installed), c.newer) << c.installed;

    QString flag;
    makerData().VerificaVersaoReestrutura("KORVA", "2.0.1.0", flag);
    EXPECT_EQ(flag, "S");
    makerData().VerificaVersaoReestrutura("KORVA", "2.1", flag);
    EXPECT_EQ(flag, "N");
    // No row matches 2.0.10, and it must not be taken for 2.0.1, so the flag is "N".
    makerData().VerificaVersaoReestrutura("KORVA", "2.0.10", flag);
    EXPECT_EQ(flag, "N");

    maker.reset();
    EXPECT_FALSE(makerData().VerificaVersao("KORVA", "1.0"));
    makerData().VerificaVersaoReestrutura("KORVA", "2.0.1", flag);
    EXPECT_EQ(flag, "N");
    EXPECT_TRUE(messages->shown().empty());
}

TEST_F(MakerServicesTest, VersionRowsOfTheDatabase)
{
    makerData().SalvarVersaoAtual("KORVA", "7.0.1", "S");
    // Saving the same version again neither adds a row nor changes the flag: the first "S" stays.
    makerData().SalvarVersaoAtual("KORVA", "7.0.1", "N");
    EXPECT_EQ(count("VERSAO", "MODULO = 'KORVA' and VERSAO = '7.0.1'"), 1);
    EXPECT_EQ(versaoRow("7.0.1"), "S");

    const QString local = m_dir.filePath("VersaoLocal.ini");
    // VerificaVersaoSalvaDB takes no arguments; it reads the module and its number from this file.
    IniFile::write(local, "VersaoLocal", "Nome", "KORVA");
    const struct
    {
        const char *numero;
        bool saved;
    } cases[] = {{"7.0.1", true}, {"7.0.0.9", true}, {"7.0.10", false}, {"7.1", false}};
    for (const auto &c : cases) {
        IniFile::write(local, "VersaoLocal", "Numero", c.numero);
        EXPECT_EQ(makerData().VerificaVersaoSalvaDB(), c.saved) << c.numero;
    }

    // A version the column cannot hold: the message, and the calling step ends.
    EXPECT_THROW(makerData().SalvarVersaoAtual("KORVA", "10.20.30.40.50", "N"), AbortError);
    EXPECT_EQ(messages->texts().last(), "Ocorreu um erro ao inserir a nova versão !");
    EXPECT_EQ(count("VERSAO", "VERSAO = '10.20.30.40.50'"), 0);
}

TEST_F(MakerServicesTest, TheUpgradeOfAProgramVersionAlsoSettlesEarlierVersionsAskingForIt)
{
    const QString program = VersaoDoExecutavel();
    // Three rows ask for the restructuring: one below the program's version, one far above it and
    // the program's own.
    db().execute("insert into VERSAO (MODULO, VERSAO, REESTRUTURA) values ('KORVA', '0.9', 'S')");
    db().execute("insert into VERSAO (MODULO, VERSAO, REESTRUTURA) values ('KORVA', '99.0', 'S')");
    db().execute("update VERSAO set REESTRUTURA = 'S' where MODULO = 'KORVA' and VERSAO = :pa0",
                 {program});
    SchemaVersion::record(db());
    EXPECT_EQ(versaoRow("0.9"), "N");
    EXPECT_EQ(versaoRow(program), "N");
    // A later version's request stays open, because the upgrade of this program can't have done
    // its work.
    EXPECT_EQ(versaoRow("99.0"), "S");
}

TEST_F(MakerServicesTest, ANewerVersionOpensTheUpdateWindow)
{
    int opened = 0;
    // The hook is replaced by a counter, so no window opens and the test can tell how often one
    // would have.
    MakerData::openUpdateWindow = [&] { ++opened; };
    const QString local = m_dir.filePath("VersaoLocal.ini");
    IniFile::write(local, "VersaoLocal", "Nome", "KORVA");
    IniFile::write(local, "VersaoLocal", "Numero", "2.0.0.5");
    maker->aVersion("2.1");
    // False means that the start shouldn't simply go on: a newer version was found and the window
    // was called.
    EXPECT_FALSE(makerData().VerificaNovaVersaoKORVA());
    EXPECT_EQ(opened, 1);
    IniFile::write(local, "VersaoLocal", "Numero", "2.1.0.0");
    EXPECT_TRUE(makerData().VerificaNovaVersaoKORVA());
    internetDown();
    // Without internet the answer is false too, but no window is opened, so the count stays at 1.
    EXPECT_FALSE(makerData().VerificaNovaVersaoKORVA());
    EXPECT_EQ(opened, 1);
    // The hook is static and refers to the local counter, so it must be cleared before that
    // variable goes out of scope.
    MakerData::openUpdateWindow = nullptr;
}

// --- the tax-burden table -------------------------------------------------------------------------

TEST_F(MakerServicesTest, AnIbptRowGoesInAndLinksItsNcmCode)
{
    // As a number the code loses its leading zero: 1234567 has to be filled up to eight digits,
    // 01234567, to match 0123.45.67.
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) values "
                 "(1, '0123.45.67', 'SETE DIGITOS', 0)");
    db().execute("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) values "
                 "(2, '2203.00.00', 'CERVEJA', 0)");
    const QString longa(400, QLatin1Char('x'));
    EXPECT_TRUE(taxData().Insert_IBPT_Local(1234567, 0, 0, 13.45, 23.45, 13.45, 23.45, 18, 0,
                                            longa, "23.1.B", "A1B2C3"));
    EXPECT_EQ(scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where ID = 1").toInt(), 1234567);
    // The 400 characters are cut to 250, so a long description doesn't make the insert fail.
    EXPECT_EQ(scalar("select char_length(DESCRICAO) from FISCO_IBPT where ID = 1234567").toInt(),
              250);
    EXPECT_EQ(scalar("select DATA_ALT from FISCO_IBPT where ID = 1234567").toDate(),
              QDate::currentDate());
    EXPECT_DOUBLE_EQ(scalar("select ESTADUAL from FISCO_IBPT where ID = 1234567").toDouble(), 18);
    EXPECT_TRUE(messages->shown().empty());

    // The same key again: told, and the code is still linked to the row that is there.
    db().execute("update PRODUTO_NCM_SH set ID_FISCO_IBPT = 0");
    EXPECT_TRUE(taxData().Insert_IBPT_Local(1234567, 0, 0, 1, 1, 1, 1, 1, 1, "OUTRA", "23.1.B",
                                            "A1B2C3"));
    // The refused insert gives the message, but the answer is still true because a row with this
    // code exists and could be linked.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro SQL \"INSERT LOCAL IBPT\":\n"));
    EXPECT_EQ(scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where ID = 1").toInt(), 1234567);

    // A row that could not go in, with no other row of its code: nothing is linked to it.
    messages->clear();
    // The version text is too long for its column, so no row is stored. Linking the NCM code
    // anyway would point it at a row that isn't there.
    EXPECT_FALSE(taxData().Insert_IBPT_Local(22030000, 0, 0, 1, 1, 1, 1, 1, 1, "CERVEJA",
                                             "VERSAO-LONGA-DEMAIS", "A1B2C3"));
    EXPECT_EQ(messages->texts().size(), 1);
    EXPECT_EQ(scalar("select ID_FISCO_IBPT from PRODUTO_NCM_SH where ID = 2").toInt(), 0);

    // Nine digits make no NCM code.
    messages->clear();
    EXPECT_TRUE(taxData().Insert_IBPT_Local(123456789, 0, 0, 1, 1, 1, 1, 1, 1, "NOVE", "23.1.B",
                                            "A1B2C3"));
    // The nine-digit row itself is stored and the call answers true; only the link is left out.
    EXPECT_EQ(count("PRODUTO_NCM_SH", "ID_FISCO_IBPT = 123456789"), 0);
    EXPECT_TRUE(messages->shown().empty());
}
