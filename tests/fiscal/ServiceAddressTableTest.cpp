/*
 * Checks how a component turns a document model, a state or authority, an environment, a service
 * and a layout version into a web-service address, together with its namespace and action. Tests
 * of the built-in table take the expected addresses from the published lists held as resources,
 * while tests of the lookup rules pass in small tables as text. Two folders also shape the result:
 * the schema folder can lower the version, and the program folder can supply a table file. Each
 * component is local to its test, but the program folder is process-wide, so the test that changes
 * it puts it back.
 */
#include "SecurityTestSupport.h"

#include "dfe/services/dfe/ServiceAddressTable.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

using namespace SecurityTest;

namespace {

// The published address of one service, as the program's address list has it.
QString publicado(const QString &autorizador, const QString &modelo, const QString &ambiente,
                  const QString &servico)
{
    // Rows have eight columns: authority, model, environment, service, version, operation, method
    // and address. When the list or the row is missing, the text returned is no address, so the
    // caller's comparison fails and prints the reason.
    QFile f(QStringLiteral(":/dfe/sefaz-endpoints.csv"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<lista não encontrada>");
    for (const QByteArray &linha : f.readAll().split('\n')) {
        // Trimming removes a carriage return left by the split on line feeds, which would
        // otherwise stick to the address in the last column.
        const QStringList c = QString::fromUtf8(linha).trimmed().split(QLatin1Char(','));
        // The size test comes first, so short or blank lines are never indexed. The first matching
        // row wins.
        if (c.size() == 8 && c[0] == autorizador && c[1] == modelo && c[2] == ambiente
            && c[3] == servico)
            return c[7];
    }
    return QStringLiteral("<serviço não publicado>");
}

// Consumer consultation addresses are in a list of their own with three columns: environment,
// state and address.
QString consultaPublicada(const QString &ambiente, const QString &uf)
{
    QFile f(QStringLiteral(":/dfe/nfce-consulta-urls.csv"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("<lista não encontrada>");
    for (const QByteArray &linha : f.readAll().split('\n')) {
        const QStringList c = QString::fromUtf8(linha).trimmed().split(QLatin1Char(','));
        if (c.size() == 3 && c[0] == ambiente && c[1] == uf)
            return c[2];
    }
    return QStringLiteral("<estado não publicado>");
}

// Results of one lookup. The version goes in as well as out, because the lookups that take a
// service name start from the version asked.
struct Consulta
{
    QString url, servico, acao;
    double versao = 0;
};

// Looks a layout up with the state, environment and emission form configured beforehand. The
// version goes in as 0 here and comes back as the one that belongs to the layout.
Consulta consultar(TTucaNFe &nfe, TLayOut layout)
{
    Consulta c;
    nfe.LerServicoDeParams(layout, c.versao, c.url, c.servico, c.acao);
    return c;
}

// A component reading the table text given, with the schema folder given.
class ComTabela
{
public:
    // Without a schema folder the component keeps its default one.
    explicit ComTabela(const QString &tabela, const QString &pastaSchemas = QString())
    {
        QStringList linhas = tabela.split(QLatin1Char('\n'));
        nfe.Configuracoes().WebServices().SetParams(linhas);
        if (!pastaSchemas.isEmpty())
            nfe.Configuracoes().Arquivos().SetPathSchemas(pastaSchemas);
    }
    TTucaNFe nfe;
};

// A schema folder holding only the named (empty) files.
QString pastaCom(const QTemporaryDir &dir, const QStringList &arquivos)
{
    // The files stay empty because the tests using them depend on their names alone. The caller
    // keeps the QTemporaryDir alive, since its destructor deletes the folder.
    for (const QString &a : arquivos) {
        QFile f(dir.filePath(a));
        // Opening for writing is enough to create the file, and the QFile destructor closes it at
        // the end of each pass.
        f.open(QIODevice::WriteOnly);
    }
    return dir.path();
}

} // namespace

// One component is reconfigured step by step, so each lookup depends on the last state,
// environment and emission form set above it.
TEST(ServiceAddressTable, BuiltInTableSendsEachStateToItsAuthoriser)
{
    TTucaNFe nfe;
    TConfiguracoesNFe &conf = nfe.Configuracoes();
    // The test environment corresponds to "2" in the published list and production to "1".
    conf.WebServices().SetAmbiente(taHomologacao);

    conf.WebServices().SetUF(QStringLiteral("SP"));
    Consulta sp = consultar(nfe, LayNfeStatusServico);
    EXPECT_EQ(sp.url, publicado("SP", "55", "2", "NfeStatusServico"));
    EXPECT_EQ(sp.versao, 4.0);
    // Each authority's section names its own published namespace and action.
    EXPECT_EQ(sp.servico, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    // The action is the namespace, a slash and the method name.
    EXPECT_EQ(sp.acao, "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");

    // Acre has no services of its own: "Usar" leads to the virtual authority.
    conf.WebServices().SetUF(QStringLiteral("AC"));
    EXPECT_EQ(consultar(nfe, LayNfeStatusServico).url,
              publicado("SVRS", "55", "2", "NfeStatusServico"));
    conf.WebServices().SetAmbiente(taProducao);
    EXPECT_EQ(consultar(nfe, LayNfeAutorizacao).url,
              publicado("SVRS", "55", "1", "NfeAutorizacao"));
    conf.WebServices().SetUF(QStringLiteral("MA"));
    EXPECT_EQ(consultar(nfe, LayNfeStatusServico).url,
              publicado("SVAN", "55", "1", "NfeStatusServico"));

    // The contingency environment follows the emission form, whatever the state.
    conf.WebServices().SetUF(QStringLiteral("SP"));
    // The state is still SP and the environment still production, so only the emission form can
    // move the address to SVCAN.
    conf.Geral().SetFormaEmissao(teSVCAN);
    EXPECT_EQ(consultar(nfe, LayNfeStatusServico).url,
              publicado("SVCAN", "55", "1", "NfeStatusServico"));
    conf.Geral().SetFormaEmissao(teSVCRS);
    EXPECT_EQ(consultar(nfe, LayNfeRetAutorizacao).url,
              publicado("SVCRS", "55", "1", "NfeRetAutorizacao"));
    // Back to normal emission, or the lookups below would still go to the contingency authority.
    conf.Geral().SetFormaEmissao(teNormal);

    // Events go at layout version 1.00, the registry query at 2.00, distribution at 1.01.
    Consulta evento = consultar(nfe, LayNFeEvento);
    EXPECT_EQ(evento.url, publicado("SP", "55", "1", "RecepcaoEvento"));
    EXPECT_EQ(evento.versao, 1.0);
    EXPECT_EQ(consultar(nfe, LayNfeCadastro).versao, 2.0);
    Consulta dist;
    dist.versao = 4;
    // The qualified name picks the base-class lookup, which takes model, authority and service as
    // text and gives back only version and address. The 4 passed in comes back as 1.01.
    nfe.TTucaDFe::LerServicoDeParams(QStringLiteral("NFe"), QStringLiteral("AN"), taProducao,
                                     QStringLiteral("NFeDistribuicaoDFe"), dist.versao,
                                     dist.url);
    EXPECT_EQ(dist.url, publicado("AN", "55", "1", "NfeDistribuicaoDFe"));
    EXPECT_EQ(dist.versao, 1.01);
}

// Consumer addresses and NFC-e services are looked up by name, with the model passed as the text
// "NFCe", which selects other table sections than "NFe".
TEST(ServiceAddressTable, BuiltInTableGivesTheConsumerAddressesAndRenamedServices)
{
    TTucaNFe nfe;
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    // The version is passed by value here, so this shortcut shows the address found but not the
    // version chosen.
    auto url = [&](const char *uf, TpcnTipoAmbiente amb, const char *servico, double v) {
        return nfe.LerURLDeParams(QStringLiteral("NFCe"), QLatin1String(uf), amb,
                                  QLatin1String(servico), v);
    };
    // The QR-code address answers for the version asked and without one.
    EXPECT_EQ(url("SP", taProducao, "URL-QRCode", 2),
              publicado("SP", "65", "1", "NfeConsultaQR"));
    EXPECT_EQ(url("SP", taHomologacao, "URL-QRCode", 2),
              publicado("SP", "65", "2", "NfeConsultaQR"));
    // A version of 0 asks for the key without version.
    EXPECT_EQ(url("AC", taProducao, "URL-QRCode", 0),
              publicado("AC", "65", "1", "NfeConsultaQR"));
    EXPECT_EQ(url("SP", taHomologacao, "URL-ConsultaNFCe", 0),
              consultaPublicada(QStringLiteral("2"), QStringLiteral("SP")));
    // NFC-e services of a state served by SVRS, and the renamed CSC and EPEC services.
    EXPECT_EQ(url("BA", taProducao, "NfeStatusServico", 4),
              publicado("SVRS", "65", "1", "NfeStatusServico"));
    // The table keeps this service under a different name from the published list, so the name
    // asked and the name expected differ on purpose.
    EXPECT_EQ(url("AM", taProducao, "AdministrarCSCNFCe", 1),
              publicado("AM", "65", "1", "CscNFCe"));
    EXPECT_EQ(url("SP", taProducao, "EventoEPEC", 1), publicado("SP", "65", "1", "RecepcaoEPEC"));

    // The namespace and action sections come from the published operation and method.
    const QString tabela = ServiceAddressTable::builtInText(QStringLiteral("VODiDIvOravirod"));
    // Including the header and both line ends pins three things: the section's name, its first key
    // and the exact end of the value.
    EXPECT_TRUE(tabela.contains(QLatin1String(
        "[WSDL_V4]\r\nNfeAutorizacao_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4"
        "\r\n")));
    EXPECT_TRUE(tabela.contains(QLatin1String(
        "NfeStatusServico_4.00=http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/"
        "nfeStatusServicoNF\r\n")));
    EXPECT_TRUE(tabela.contains(QLatin1String(
        "NfeConsultaCadastro_2.00=http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4/"
        "consultaCadastro\r\n")))
        << "São Paulo's own method";
    // A state without services of its own has a section that only has to name another one, here
    // for the test environment.
    EXPECT_TRUE(tabela.contains(QLatin1String("[NFe_ES_H]\r\nUsar=NFe_SVRS_H\r\n")));
}

// Exercises the choice of key inside one section first, then the full lookup that can go on to
// another section.
TEST(ServiceAddressTable, KeyChoiceTakesTheHighestVersionNotAboveTheAskedOne)
{
    // One unrelated schema file keeps the folder from being empty, which would fail the lookup,
    // and its name matches none of the services asked, so no version is lowered by it.
    QTemporaryDir schemas;
    ComTabela t(QStringLiteral(
                    "[NFe_SP_P]\n"
                    "NfeStatusServico_2.00=https://a/2\nNfeStatusServico_3.10=https://a/310\n"
                    "NFEAUTORIZACAO_4.00=https://a/aut4\n"
                    "URL-QRCode=https://a/qr\nURL-QRCode_1.00=https://a/qr1\n"
                    "[NFe_PR_P]\nNfeAutorizacao_4.00=https://pr/aut4\nUsar=NFe_SVRS_P\n"
                    "[NFe_SVRS_P]\nNfeAutorizacao=https://svrs/aut\n"),
                pastaCom(schemas, {QStringLiteral("outro_v1.00.xsd")}));
    struct Caso
    {
        // Each row gives section, service and version asked, then the address and version
        // expected. With keys 2.00 and 3.10, asking 4.00 gives 3.10 and asking 2.50 gives 2.00.
        // Service names match whatever their letter case, as nfeautorizacao finds NFEAUTORIZACAO.
        const char *sessao, *servico;
        double pedida;
        const char *url;
        double versao;
    } casos[] = {
        {"NFe_SP_P", "NfeStatusServico", 4.00, "https://a/310", 3.10},
        {"NFe_SP_P", "NfeStatusServico", 3.10, "https://a/310", 3.10},
        {"NFe_SP_P", "NfeStatusServico", 2.50, "https://a/2", 2.00},
        {"NFe_SP_P", "nfeautorizacao", 4.00, "https://a/aut4", 4.00},
        {"NFe_SP_P", "URL-QRCode", 2, "https://a/qr1", 1.00},
        {"NFe_SP_P", "URL-QRCode", 0, "https://a/qr", 0},
        // No versioned key fits: the key without version, empty here.
        {"NFe_PR_P", "NfeAutorizacao", 3.10, "", 0},
        {"NFe_XX_P", "NfeAutorizacao", 4.00, "", 4.00},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.sessao) + " " + c.servico + " " + std::to_string(c.pedida));
        // The lookup overwrites the version, so it works on a copy. If the section exists but no
        // versioned key fits, the version becomes 0; if the section itself is missing, it stays as
        // asked, 4.00 in the last row.
        double versao = c.pedida;
        QString url;
        t.nfe.LerServicoChaveDeParams(QLatin1String(c.sessao), QLatin1String(c.servico), versao,
                                      url);
        EXPECT_EQ(url, QLatin1String(c.url));
        EXPECT_EQ(versao, c.versao);
    }
    // The full lookup follows "Usar" when the state's own key does not fit the version.
    EXPECT_EQ(t.nfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("PR"), taProducao,
                                   QStringLiteral("NfeAutorizacao"), 3.10),
              QStringLiteral("https://svrs/aut"));
}

// The messages are compared in full, since they tell the user which section, service and table
// name were involved.
TEST(ServiceAddressTable, FullLookupReportsMissingSectionsAddressesAndLoops)
{
    QTemporaryDir schemas;
    // AC points to a section that does not exist, RO and RR point to each other, and TO points to
    // PA, which has one service only.
    ComTabela t(QStringLiteral("[NFe_AC_H]\nUsar=NFe_XX_H\n"
                               "[NFe_RO_H]\nUsar=NFe_RR_H\n[NFe_RR_H]\nUsar=NFe_RO_H\n"
                               "[NFe_PA_H]\nNfeStatusServico_4.00=https://pa\n"
                               "[NFe_TO_H]\nUsar=NFe_PA_H\n"),
                pastaCom(schemas, {QStringLiteral("x_v1.00.xsd")}));
    // Returns the text of the error the lookup raises. Environment and version are fixed, so every
    // section involved ends in _H and version 4 is asked.
    auto erro = [&](const QString &modelo, const QString &uf, const QString &servico) {
        return dfeError([&] {
            t.nfe.LerURLDeParams(modelo, uf, taHomologacao, servico, 4);
        });
    };
    const QString status = QStringLiteral("NfeStatusServico");
    EXPECT_EQ(erro(QString(), QStringLiteral("SP"), status),
              QStringLiteral("ModeloDFe não pode ser vazio"));
    EXPECT_EQ(erro(QStringLiteral("NFe"), QString(), status),
              QStringLiteral("UF não pode ser vazia"));
    EXPECT_EQ(erro(QStringLiteral("NFe"), QStringLiteral("SP"), status),
              QStringLiteral("Sessão \"NFe_SP_H\", não encontrada no arquivo \"VODiDIvOravirod\""));
    // The section named is the target of the redirect, not the AC section the search began with.
    EXPECT_EQ(erro(QStringLiteral("NFe"), QStringLiteral("AC"), status),
              QStringLiteral("Sessão \"NFe_XX_H\", não encontrada no arquivo \"VODiDIvOravirod\""));
    // TO leads to PA, and the message names PA because that is where the service was finally
    // missing.
    EXPECT_EQ(erro(QStringLiteral("NFe"), QStringLiteral("TO"), QStringLiteral("NfeAutorizacao")),
              QStringLiteral("URL para o serviço \"NfeAutorizacao\" não encontrada na sessão "
                             "\"NFe_PA_H\" no arquivo \"VODiDIvOravirod\""));
    // The search goes from RO to RR and back to RO, and must stop there instead of going round for
    // ever.
    EXPECT_EQ(erro(QStringLiteral("NFe"), QStringLiteral("RO"), status),
              QStringLiteral("Redirecionamento circular detectado: Sessão \"NFe_RO_H\" no "
                             "arquivo \"VODiDIvOravirod\""));
    // The same redirect succeeds for a service PA does have, so the failure above came from the
    // service and not from the redirect.
    EXPECT_EQ(t.nfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("TO"), taHomologacao,
                                   status, 4),
              QStringLiteral("https://pa"));
}

// The table decides the address, and the schema files present then decide which version the
// request is written in.
TEST(ServiceAddressTable, TheSchemaFolderMayLowerTheVersion)
{
    const QString tabela = QStringLiteral("[NFe_SP_H]\nNfeStatusServico_4.00=https://sp/4\n"
                                          "NfeAutorizacao_4.00=https://sp/aut\n");
    QTemporaryDir so310;
    ComTabela t(tabela, pastaCom(so310, {QStringLiteral("consStatServ_v3.10.xsd"),
                                         QStringLiteral("Nfe_v4.00.xsd")}));
    t.nfe.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
    Consulta c = consultar(t.nfe, LayNfeStatusServico);
    // The address comes from the 4.00 key although the version ends at 3.10. The key has to be
    // chosen before the version is lowered: with 3.10 asked, the 4.00 key would be too high and no
    // address would be found.
    EXPECT_EQ(c.url, QStringLiteral("https://sp/4"));
    EXPECT_EQ(c.versao, 3.10);
    // As text the version keeps two decimals, "3.10" and not "3.1", the form used in schema file
    // names.
    EXPECT_EQ(t.nfe.LerVersaoDeParams(LayNfeStatusServico), QStringLiteral("3.10"));
    // Lowering works service by service: the authorisation schema is there in 4.00, so its version
    // stays.
    EXPECT_EQ(consultar(t.nfe, LayNfeAutorizacao).versao, 4.0);
    double versao = 4;
    EXPECT_EQ(t.nfe.GerarNomeArqSchema(LayNfeStatusServico, versao),
              QDir(so310.path()).filePath(QStringLiteral("consStatServ_v3.10.xsd")));

    // A schema file without version; a stem that only differs in letter case is not lowered.
    double semVersao = 0;
    // With the version already in the name and 0 asked, letter case does not matter, and the path
    // returned has the spelling found on disk.
    EXPECT_EQ(t.nfe.LocalizarArquivoSchema(QStringLiteral("NFE_v4.00"), semVersao),
              QDir(so310.path()).filePath(QStringLiteral("Nfe_v4.00.xsd")));
    double outraCaixa = 4;
    EXPECT_EQ(t.nfe.LocalizarArquivoSchema(QStringLiteral("ConsStatServ"), outraCaixa), QString());
    // When nothing is found the version is set to 0 along with the empty path, so the caller's 4
    // does not survive.
    EXPECT_EQ(outraCaixa, 0.0);

    // An empty schema folder fails every NF-e service lookup.
    QTemporaryDir vazia;
    ComTabela semSchemas(tabela, vazia.path());
    semSchemas.nfe.Configuracoes().WebServices().SetUF(QStringLiteral("SP"));
    // The message shows the folder with a closing slash, although it was configured without one.
    EXPECT_EQ(dfeError([&] { consultar(semSchemas.nfe, LayNfeStatusServico); }),
              QStringLiteral("Nenhum arquivo de Schema encontrado na pasta: \r\n")
                  + vazia.path() + QLatin1Char('/'));
}

// Needs the real Schemas folder beside the program, since it checks the files delivered there and
// not a made-up set.
TEST(ServiceAddressTable, TheDefaultSchemaFolderHoldsTheServiceSchemasOfLayout400)
{
    TTucaNFe nfe;
    const QString pasta = nfe.Configuracoes().Arquivos().PathSchemas();
    // The program folder's path already ends in a slash, so the name is simply appended.
    EXPECT_EQ(pasta, ProgramFolder::path() + QLatin1String("Schemas/"));
    // Version 4.00 is asked in every row. Services whose schemas have another numbering come back
    // lower: the event goes from 4.00 to 1.00 and the registry query to 2.00.
    struct Caso
    {
        TLayOut layout;
        double pedida;
        const char *arquivo;
        double versao;
    } casos[] = {
        {LayNfeStatusServico, 4.00, "consStatServ_v4.00.xsd", 4.00},
        {LayNfeInutilizacao, 4.00, "inutNFe_v4.00.xsd", 4.00},
        {LayNFeEvento, 4.00, "envEvento_v1.00.xsd", 1.00},
        {LayDistDFeInt, 4.00, "distDFeInt_v1.01.xsd", 1.01},
        {LayNfeCadastro, 4.00, "consCad_v2.00.xsd", 2.00},
        {LayNfeAutorizacao, 4.00, "nfe_v4.00.xsd", 4.00},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(nfe.GerarNomeArqSchema(c.layout, c.pedida), pasta + QLatin1String(c.arquivo));
        double versao = c.pedida;
        // Only the version matters in this call; the path was checked just above through the
        // layout.
        nfe.LocalizarArquivoSchema(nfe.SchemaDoServico(LayOutToServico(c.layout)), versao);
        EXPECT_EQ(versao, c.versao) << c.arquivo;
    }
    // The NF-e document itself is layout 4.00's (package PL_009), not a later note's.
    QFile nfeSchema(pasta + QLatin1String("leiauteNFe_v4.00.xsd"));
    ASSERT_TRUE(nfeSchema.open(QIODevice::ReadOnly));
    QFile publicado(QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/schemas/nfe-4.00/"
                                   "leiauteNFe_v4.00.xsd"));
    // The byte-for-byte comparison is made only where the fixture can be opened.
    if (publicado.open(QIODevice::ReadOnly)) {
        EXPECT_EQ(nfeSchema.readAll(), publicado.readAll());
    }
}

// Shows that a table file is looked for in the program folder and is used in place of the built-in
// text.
TEST(ServiceAddressTable, ATableFileInTheProgramFolderReplacesTheBuiltInOne)
{
    QTemporaryDir pasta;
    const QString antes = ProgramFolder::path();
    // The folder must be changed before the component is created, and its path needs the closing
    // slash because names are appended to it directly.
    ProgramFolder::setPath(pasta.path() + QLatin1Char('/'));
    QFile arquivo(pasta.filePath(QStringLiteral("VODiDIvOravirod.ini")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    // The leading comment line and the Windows line ends must both be accepted by the reader.
    arquivo.write("; tabela da instalação\r\n[NFe_SP_H]\r\nNfeStatusServico_4.00=https://local/sta\r\n");
    // Closing writes the buffered text to disk before the component reads it.
    arquivo.close();
    QString url;
    {
        TTucaNFe nfe;
        // The default schema folder follows the program folder, which now points to a place
        // without schemas, so the real one is given explicitly.
        nfe.Configuracoes().Arquivos().SetPathSchemas(antes + QLatin1String("Schemas"));
        url = nfe.LerURLDeParams(QStringLiteral("NFe"), QStringLiteral("SP"), taHomologacao,
                                 QStringLiteral("NfeStatusServico"), 4);
    }
    // Restored before the check, so that later tests find the real folder again.
    ProgramFolder::setPath(antes);
    EXPECT_EQ(url, QStringLiteral("https://local/sta"));
}

TEST(ServiceAddressTable, EveryAuthorityGetsTheNamespaceAndActionItPublishes)
{
    // Some authorities publish another operation or method than most for a service (NFC-e
    // events of GO and PR, PR's receipt query in one environment, registry queries): each
    // request must carry its own authority's.
    TTucaNFe nfe;
    QFile f(QStringLiteral(":/dfe/sefaz-endpoints.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> linhas = f.readAll().split('\n');
    int conferidas = 0;
    // Index 1 gathers the actions of NFC-e events and index 0 those of everything else.
    QSet<QString> acoesDoServico[2];
    // Row 0 holds the column names.
    for (qsizetype i = 1; i < linhas.size(); ++i) {
        const QStringList c = QString::fromUtf8(linhas[i]).trimmed().split(QLatin1Char(','));
        // Rows without an address cannot be looked up, and the QR-code addresses are checked in an
        // earlier test.
        if (c.size() != 8 || c[7].isEmpty() || c[3] == QLatin1String("NfeConsultaQR"))
            continue;
        // The table writes the contingency authorities with a hyphen, the published list without
        // one.
        QString autoridade = c[0];
        if (autoridade == QLatin1String("SVCAN"))
            autoridade = QStringLiteral("SVC-AN");
        else if (autoridade == QLatin1String("SVCRS"))
            autoridade = QStringLiteral("SVC-RS");
        // Published service names are turned into the table's own, the same two renamings checked
        // earlier.
        QString servico = c[3];
        if (servico == QLatin1String("CscNFCe"))
            servico = QStringLiteral("AdministrarCSCNFCe");
        else if (servico == QLatin1String("RecepcaoEPEC"))
            servico = QStringLiteral("EventoEPEC");
        double versao = c[4].toDouble();
        QString url, ns, acao;
        // The version from the row is the one asked, so each row is looked up under its own key.
        nfe.LerServicoDeParams(c[1] == QLatin1String("65") ? QStringLiteral("NFCe")
                                                           : QStringLiteral("NFe"),
                               autoridade, c[2] == QLatin1String("1") ? taProducao : taHomologacao,
                               servico, versao, url, ns, acao);
        if (url != c[7])
            continue; // another row of the same authority and service comes first
        SCOPED_TRACE(linhas[i].toStdString());
        const QString esperado = QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/") + c[5];
        EXPECT_EQ(ns, esperado);
        EXPECT_EQ(acao, esperado + QLatin1Char('/') + c[6]);
        // The condition is a bool used as the index: false selects set 0 and true set 1.
        acoesDoServico[c[3] == QLatin1String("RecepcaoEvento") && c[1] == QLatin1String("65")]
            << acao;
        ++conferidas;
    }
    // Guards against passing with next to nothing checked, because rows that do not match are
    // skipped without a failure.
    EXPECT_GT(conferidas, 300);
    // The NFC-e events really differ between authorities.
    EXPECT_GT(acoesDoServico[1].size(), 1);
}

// The NFC-e contingency a state takes is the one its authoriser publishes: São Paulo's takes
// the prior registration (EPEC) and no NFC-e issued off-line; the others publish no EPEC.
TEST(ServiceAddressTable, AStatesNFCeContingencyIsTheOneItsAuthoriserPublishes)
{
    // The state is recognised in small letters too.
    for (const char *uf : {"SP", "sp"})
        EXPECT_TRUE(ServiceAddressTable::nfceContingencyByEpec(QString::fromLatin1(uf))) << uf;
    // An unknown state and an empty one answer false and raise no error.
    for (const char *uf : {"MG", "RS", "AC", "PR", "XX", ""})
        EXPECT_FALSE(ServiceAddressTable::nfceContingencyByEpec(QString::fromLatin1(uf))) << uf;
}
