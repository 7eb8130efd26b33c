/*
 * Checks how the NF-e settings normalise what they are given, hand it on to the security facade,
 * survive an ini round trip and build document folders. A value goes from a setter of
 * TConfiguracoesNFe through the owning component to its TDFeSSL, so checks on the facade need
 * ComponenteConfiguracoes, while checks on plain values use a configuration without an owner.
 * GravarIni fills an IniFile that save() puts on disk, and LerIni applies such a file to another
 * object. ChaveCryptINI must be set before either call, and be the same on both sides, for the
 * protected values to come back.
 */
#include "SecurityTestSupport.h"

#include "dfe/services/DFeUtilities.h"
#include "dfe/services/dfe/ConfiguracoesNFe.h"
#include "dfe/services/dfe/TucaDFe.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

using namespace SecurityTest;

namespace {

// A component with the NF-e configuration, as the NF-e component has.
class ComponenteConfiguracoes : public TTucaDFe
{
public:
    // The base class takes a factory and calls it with the component as owner, which is how the
    // configuration comes to know the facade its setters must reach.
    ComponenteConfiguracoes()
        : TTucaDFe(nullptr, [](TTucaDFe *dono) {
              return std::make_unique<TConfiguracoesNFe>(dono);
          })
    {
    }
    // The cast has no run-time check; it holds because the factory in the constructor makes
    // exactly this type.
    TConfiguracoesNFe &Conf() { return static_cast<TConfiguracoesNFe &>(Configuracoes()); }
    QString GetNomeModeloDFe() const override { return QStringLiteral("NFe"); }
};

// Latin-1 turns each byte into one character, so no byte of the file is lost or merged and the
// search for raw certificate bytes compares like with like.
QString textoDoArquivo(const QString &path)
{
    return QString::fromLatin1(TestPki::readFile(path));
}

} // namespace

TEST(Configuracoes, ProviderChoicesGoToTheFacadeAndNameTheirPreset)
{
    ComponenteConfiguracoes componente;
    TGeralConf &geral = componente.Configuracoes().Geral();
    // The preset is worked out from the three separate choices. With cryWinCrypt alone they match
    // no preset and read as libCustom; httpWinHttp and xsLibXml2 complete libWinCrypt, and
    // httpIndy breaks the match again.
    geral.SetSSLCryptLib(cryWinCrypt);
    EXPECT_EQ(geral.SSLLib(), libCustom);
    geral.SetSSLHttpLib(httpWinHttp);
    geral.SetSSLXmlSignLib(xsLibXml2);
    EXPECT_EQ(geral.SSLLib(), libWinCrypt);
    geral.SetSSLHttpLib(httpIndy);
    EXPECT_EQ(geral.SSLLib(), libCustom);

    // The other direction: naming a preset writes all three choices, and the facade has to follow
    // with its own HTTP choice and crypt provider.
    geral.SetSSLLib(libOpenSSL);
    EXPECT_EQ(geral.SSLCryptLib(), cryOpenSSL);
    EXPECT_EQ(geral.SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(geral.SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(componente.SSL()->SSLHttpLib(), httpOpenSSL);
    EXPECT_EQ(componente.SSL()->SSLCryptClass()->ClassName(), QStringLiteral("TDFeOpenSSL"));
    // libCustom stands for no particular combination, so choosing it leaves the separate choices
    // alone instead of resetting them.
    geral.SetSSLLib(libCustom);
    EXPECT_EQ(geral.SSLCryptLib(), cryOpenSSL);

    // Each new choice is a new provider; the same choice keeps it.
    TDFeSSL &ssl = *componente.SSL();
    ssl.SetSSLHttpLib(httpWinINet);
    // The address tells a reused provider from a rebuilt one, since the choice itself reads the
    // same in both cases. After the switch to httpWinHttp it serves for comparison alone, as the
    // object behind it may be gone.
    const TDFeSSLHttpClass *winInet = ssl.SSLHttpClass();
    ssl.SetSSLHttpLib(httpWinINet);
    EXPECT_EQ(ssl.SSLHttpClass(), winInet);
    ssl.SetSSLHttpLib(httpWinHttp);
    EXPECT_NE(ssl.SSLHttpClass(), winInet);

    // The xmlsec signer is not built: the choice and its provider stay as they were.
    const TDFeSSLXmlSignClass *signer = ssl.SSLXmlSignClass();
    // The refusal must come before anything is stored. Otherwise Geral could report xsXmlSec while
    // the facade still signed with libxml2, hence the checks on both sides and on the provider's
    // address.
    EXPECT_EQ(dfeError([&] { geral.SetSSLXmlSignLib(xsXmlSec); }),
              QStringLiteral("Suporte a \"xsXmlSec\" foi desativado por compilação "
                             "{$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"));
    EXPECT_EQ(geral.SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
    EXPECT_EQ(ssl.SSLXmlSignClass(), signer);
}

TEST(Configuracoes, SettersNormaliseInsteadOfRefusing)
{
    // There is no owner here: the setters have to work with no facade to pass their values to.
    TConfiguracoesNFe conf;
    TWebServicesConf &ws = conf.WebServices();
    // The lower-case input must still find its numeric code, 35 for SP, and a later change of
    // state must replace that code, 43 for RS.
    ws.SetUF(QStringLiteral("sp"));
    EXPECT_EQ(ws.UF(), QStringLiteral("SP"));
    EXPECT_EQ(ws.UFCodigo(), 35);
    ws.SetUF(QStringLiteral("RS"));
    EXPECT_EQ(ws.UFCodigo(), 43);
    // Unusable numbers fall back to a working value without an error: an interval of 0 becomes
    // 1000 and -1 attempts become 5.
    ws.SetIntervaloTentativas(0);
    EXPECT_EQ(ws.IntervaloTentativas(), 1000u);
    ws.SetTentativas(-1);
    EXPECT_EQ(ws.Tentativas(), 5);

    TGeralConfNFe &geral = conf.Geral();
    // Each input ends as six digits: 7 is padded on the left to 000007, 1234567 is cut after the
    // sixth digit, and abc, which holds no number, becomes 000000.
    for (const auto &[entrada, esperado] :
         {std::pair{"7", "000007"}, {"1234567", "123456"}, {"abc", "000000"}}) {
        geral.SetIdCSC(QString::fromLatin1(entrada));
        EXPECT_EQ(geral.IdCSC(), QString::fromLatin1(esperado)) << entrada;
    }
    geral.SetCSC(QStringLiteral("  ABC  "));
    EXPECT_EQ(geral.CSC(), QStringLiteral("ABC"));
    EXPECT_EQ(geral.FormatoAlerta(),
              QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    // A format without any of the % marks is not taken. The default stays in force, so an alert
    // still carries its tag, description and message.
    geral.SetFormatoAlerta(QStringLiteral("sem marcas"));
    EXPECT_EQ(geral.FormatoAlerta(),
              QStringLiteral("TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%."));
    geral.SetModeloDF(moNFCe);
    EXPECT_EQ(geral.ModeloDFCodigo(), 65);
    EXPECT_EQ(geral.FormaEmissaoCodigo(), 1);

    TArquivosConf &arquivos = conf.Arquivos();
    // Day folders sit inside month folders, so the two flags depend on each other: turning the day
    // on turns the month on, and turning the month off turns the day off.
    arquivos.SetSepararPorDia(true);
    EXPECT_TRUE(arquivos.SepararPorMes());
    arquivos.SetSepararPorMes(false);
    EXPECT_FALSE(arquivos.SepararPorDia());

    conf.Certificados().SetNumeroSerie(QStringLiteral("0a 1b"));
    EXPECT_EQ(conf.Certificados().NumeroSerie(), QStringLiteral("0A1B"));
    // The repeated call matters: setting the same password again must not alter what Senha() gives
    // back, as it would if the stored form were processed a second time.
    conf.Certificados().SetSenha("minha senha");
    conf.Certificados().SetSenha("minha senha");
    EXPECT_EQ(conf.Certificados().Senha(), QByteArray("minha senha"));

    // A parameter file that is named but does not exist raises an error, unlike the unusable
    // values above, which are corrected silently.
    EXPECT_TRUE(dfeError([&] { conf.LerParams(QStringLiteral("/nao/existe.ini")); })
                    .startsWith(QStringLiteral("Arquivo de Parâmetro não encontrado: ")));

    // The service table comes from the configured file when there is one.
    QTemporaryDir dir;
    const QString servicos = dir.filePath(QStringLiteral("servicos.ini"));
    QFile arquivo(servicos);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("[NFe_SP_P]\r\nNfeStatusServico_4.00=https://nfe.fazenda.sp.gov.br/ws\r\n");
    arquivo.close();
    // The path has to be in place before LerParams() runs without an argument, because that call
    // takes it from Arquivos. The section header and the key become separate entries of Params,
    // without the CR LF of the file.
    conf.Arquivos().SetIniServicos(servicos);
    conf.WebServices().LerParams();
    EXPECT_EQ(conf.WebServices().Params(),
              QStringList({QStringLiteral("[NFe_SP_P]"),
                           QStringLiteral("NfeStatusServico_4.00="
                                          "https://nfe.fazenda.sp.gov.br/ws")}));
}

TEST(Configuracoes, TheCertificateAndConnectionSettingsReachTheFacade)
{
    ComponenteConfiguracoes componente;
    TConfiguracoesNFe &conf = componente.Conf();
    conf.Geral().SetSSLLib(libOpenSSL);
    conf.Certificados().SetArquivoPFX(TestPki::files().companyPfx);
    conf.Certificados().SetSenha(TestPki::kSenha);
    conf.WebServices().SetProxyHost(QStringLiteral("proxy.local"));
    conf.WebServices().SetTimeOut(12000);
    conf.WebServices().SetSSLType(LT_TLSv1_2);
    conf.WebServices().SetVerificarCertificadoServidor(false);

    TDFeSSL &ssl = *componente.SSL();
    EXPECT_EQ(ssl.ArquivoPFX(), TestPki::files().companyPfx);
    EXPECT_EQ(ssl.Senha(), QByteArray(TestPki::kSenha));
    EXPECT_EQ(ssl.ProxyHost(), QStringLiteral("proxy.local"));
    EXPECT_EQ(ssl.TimeOut(), 12000);
    EXPECT_EQ(ssl.SSLType(), LT_TLSv1_2);
    EXPECT_FALSE(ssl.VerificarCertificadoServidor());
    // The CNPJ comes out of the certificate itself, so this holds when path and password have both
    // arrived and the PFX opens with them.
    EXPECT_EQ(ssl.CertCNPJ(), QString::fromLatin1(TestPki::kCNPJ));
}

TEST(Configuracoes, TheIniFormRoundTripsAndKeepsSecretsProtected)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("nfe.ini"));
    const QByteArray pfx = TestPki::readFile(TestPki::files().companyPfx);
    {
        // The writing component ends with this block, so what destino shows further down can have
        // come through the file alone.
        ComponenteConfiguracoes origem;
        TConfiguracoesNFe &c = origem.Conf();
        // Set before GravarIni, and repeated on the reading side before LerIni. Without a key the
        // certificate and the passwords are written empty, as the next test shows.
        c.ChaveCryptINI = "chave do ini";
        c.Geral().SetSSLLib(libOpenSSL);
        c.Geral().SetFormaEmissao(teOffLine);
        c.Geral().SetIdentarXML(true);
        c.Geral().SetIdCSC(QStringLiteral("12"));
        c.Geral().SetCSC(QStringLiteral("CSC-SEGREDO"));
        c.Geral().SetModeloDF(moNFCe);
        c.Geral().SetForcarGerarTagRejeicao938(fgtSempre);
        c.WebServices().SetUF(QStringLiteral("MG"));
        c.WebServices().SetAmbiente(taProducao);
        c.WebServices().SetProxyHost(QStringLiteral("proxy.local"));
        c.WebServices().SetProxyPort(QStringLiteral("3128"));
        c.WebServices().SetProxyPass(QStringLiteral("senha-do-proxy"));
        c.WebServices().SetTimeOut(15000);
        c.WebServices().SetSSLType(LT_TLSv1_2);
        c.WebServices().SetArquivoCAs(QStringLiteral("/etc/brenta/cas.pem"));
        c.WebServices().TimeZoneConf().SetModoDeteccao(tzManual);
        c.WebServices().TimeZoneConf().SetTimeZoneStr(QStringLiteral("-04:00"));
        // The certificate goes in as bytes, not as a path, so the ini must carry the whole PFX and
        // the reader needs no other file.
        c.Certificados().SetDadosPFX(pfx);
        c.Certificados().SetSenha(TestPki::kSenha);
        c.Certificados().SetVerificarValidade(false);
        c.Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("docs")));
        c.Arquivos().SetSepararPorDia(true);
        c.Arquivos().PathNFe = QStringLiteral("/dados/nfe");
        c.Arquivos().DownloadNFe.SepararPorNome = true;
        c.RespTec().IdCSRT = 3;
        c.RespTec().CSRT = QStringLiteral("CSRT-XYZ");
        IniFile ini(arquivo);
        c.GravarIni(ini);
        ASSERT_TRUE(ini.save());
    }
    const QString texto = textoDoArquivo(arquivo);
    // Each secret is looked for as it is and in base64, because base64 alone would hide nothing.
    // Sixteen base64 characters cover the first 12 bytes, which keeps the padding of a longer
    // value out of the comparison.
    for (const QByteArray &segredo : {QByteArray("senha-do-proxy"), QByteArray(TestPki::kSenha),
                                      pfx.left(48)}) {
        EXPECT_FALSE(texto.contains(QString::fromLatin1(segredo)));
        EXPECT_FALSE(texto.contains(QString::fromLatin1(segredo.toBase64().left(16))));
    }
    EXPECT_TRUE(texto.contains(QLatin1String("[DFe]")));
    // The choice is stored as a number, 1 for cryOpenSSL, so renumbering the enumeration would
    // change the meaning of settings files already written.
    EXPECT_TRUE(texto.contains(QLatin1String("SSLCryptLib=1")));
    EXPECT_TRUE(texto.contains(QLatin1String("[NFe]")));

    ComponenteConfiguracoes destino;
    TConfiguracoesNFe &d = destino.Conf();
    d.ChaveCryptINI = "chave do ini";
    d.LerIni(IniFile(arquivo));
    EXPECT_EQ(d.Geral().SSLLib(), libOpenSSL);
    EXPECT_EQ(d.Geral().FormaEmissao(), teOffLine);
    EXPECT_TRUE(d.Geral().IdentarXML());
    EXPECT_EQ(d.Geral().IdCSC(), QStringLiteral("000012"));
    EXPECT_EQ(d.Geral().CSC(), QStringLiteral("CSC-SEGREDO"));
    EXPECT_EQ(d.Geral().ModeloDF(), moNFCe);
    EXPECT_EQ(d.Geral().ForcarGerarTagRejeicao938(), fgtSempre);
    EXPECT_EQ(d.WebServices().UF(), QStringLiteral("MG"));
    EXPECT_EQ(d.WebServices().Ambiente(), taProducao);
    EXPECT_EQ(d.WebServices().ProxyPort(), QStringLiteral("3128"));
    EXPECT_EQ(d.WebServices().ProxyPass(), QStringLiteral("senha-do-proxy"));
    EXPECT_EQ(d.WebServices().TimeOut(), 15000);
    EXPECT_EQ(d.WebServices().SSLType(), LT_TLSv1_2);
    EXPECT_EQ(d.WebServices().ArquivoCAs(), QStringLiteral("/etc/brenta/cas.pem"));
    EXPECT_EQ(d.WebServices().TimeZoneConf().TimeZoneStr(), QStringLiteral("-04:00"));
    EXPECT_EQ(d.Certificados().DadosPFX(), pfx);
    EXPECT_EQ(d.Certificados().Senha(), QByteArray(TestPki::kSenha));
    EXPECT_FALSE(d.Certificados().VerificarValidade());
    // The folder was given without a closing slash; the configuration adds it, and code that
    // appends a name to PathSalvar can count on it.
    EXPECT_EQ(d.Arquivos().PathSalvar(), dir.filePath(QStringLiteral("docs")) + QLatin1Char('/'));
    EXPECT_TRUE(d.Arquivos().SepararPorDia() && d.Arquivos().SepararPorMes());
    EXPECT_EQ(d.Arquivos().PathNFe, QStringLiteral("/dados/nfe"));
    EXPECT_TRUE(d.Arquivos().DownloadNFe.SepararPorNome);
    EXPECT_EQ(d.RespTec().IdCSRT, 3);
    EXPECT_EQ(d.RespTec().CSRT, QStringLiteral("CSRT-XYZ"));
    // The facade of the reading component can load the certificate from what was read.
    EXPECT_EQ(destino.SSL()->ProxyPass(), QStringLiteral("senha-do-proxy"));
    EXPECT_EQ(destino.SSL()->CertCNPJ(), QString::fromLatin1(TestPki::kCNPJ));
}

TEST(Configuracoes, WithoutAnIniKeyTheCertificateIsNotWrittenAndMissingKeysKeepValues)
{
    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("nfe.ini"));
    ComponenteConfiguracoes componente;
    TConfiguracoesNFe &c = componente.Conf();
    // Arbitrary bytes will do as a certificate, since nothing in this test opens it.
    c.Certificados().SetDadosPFX("dados do certificado");
    c.Certificados().SetSenha("senha");
    c.WebServices().SetProxyHost(QStringLiteral("proxy.local"));
    c.WebServices().SetProxyPass(QStringLiteral("senha-do-proxy"));
    c.WebServices().SetTimeOut(9000);
    {
        IniFile ini(arquivo);
        c.GravarIni(ini);
        ASSERT_TRUE(ini.save());
    }
    const IniFile gravado(arquivo);
    // The default "x" separates two cases: a key that is absent would give "x", so the empty
    // result means the key was written with no value.
    EXPECT_EQ(gravado.readString(QStringLiteral("DFe"), QStringLiteral("DadosPFX"), "x"),
              QString());
    EXPECT_EQ(gravado.readString(QStringLiteral("DFe"), QStringLiteral("Senha"), "x"), QString());
    // Nor the proxy's password: the file alone must not give it back.
    EXPECT_EQ(gravado.readString(QStringLiteral("DFe"), QStringLiteral("Proxy.Pass"), "x"),
              QString());
    // A fresh reader is needed: c still holds the password in memory and could not show that the
    // file lacks it.
    TConfiguracoesNFe leitor;
    leitor.LerIni(gravado);
    EXPECT_EQ(leitor.WebServices().ProxyPass(), QString());

    // An empty ini keeps every setting except the three secrets.
    c.LerIni(IniFile(dir.filePath(QStringLiteral("vazio.ini"))));
    // vazio.ini was never created, so a file that is not there reads like an empty one. The 9000
    // and the host are those set above, while a secret without a key in the file is cleared.
    EXPECT_EQ(c.WebServices().TimeOut(), 9000);
    EXPECT_EQ(c.WebServices().ProxyHost(), QStringLiteral("proxy.local"));
    EXPECT_EQ(c.WebServices().ProxyPass(), QString());
    EXPECT_TRUE(c.Certificados().DadosPFX().isEmpty());
    EXPECT_TRUE(c.Certificados().Senha().isEmpty());
}

TEST(Configuracoes, SecretsWrittenByEarlierInstallationsAreRead)
{
    // The keyed scramble: exclusive-or with the key, except where a byte equals its key
    // byte. Settings files written before depend on it.
    EXPECT_EQ(StrCrypt(QByteArray("abc\x01"), "bx"), QByteArray("\x03\x1a\x01y"));
    // The key repeats along the text. Above, 'a' (0x61) with 'b' (0x62) gives 0x03 and 'b' with
    // 'x' (0x78) gives 0x1a. Here both bytes equal the key, where exclusive-or would give zero
    // bytes, so they stay as they are.
    EXPECT_EQ(StrCrypt("bb", "b"), QByteArray("bb"));

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("antigo.ini"));
    QFile ini(arquivo);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The two values are scrambled under different keys: Proxy.Pass under the host in the line
    // before it, Senha under the ini key that comChave sets.
    ini.write("[DFe]\r\nProxy.Host=proxy.local\r\nProxy.Pass=AxcIChxKAw==\r\n"
              "Senha=EA0PHgRSWlI=\r\n");
    ini.close();
    // Earlier installations scrambled the proxy password with the proxy's host when there was
    // no ini key; such a file still reads (it is written under the key alone from now on).
    TConfiguracoesNFe semChave;
    // semChave has no host of its own, so Proxy.Host must be taken from the file before Proxy.Pass
    // can be unscrambled with it. Reading them in the other order would break this case.
    semChave.LerIni(IniFile(arquivo));
    EXPECT_EQ(semChave.WebServices().ProxyPass(), QStringLiteral("segredo"));
    TConfiguracoesNFe comChave;
    comChave.ChaveCryptINI = "chave";
    comChave.LerIni(IniFile(arquivo));
    EXPECT_EQ(comChave.Certificados().Senha(), QByteArray(TestPki::kSenha));
}

TEST(Configuracoes, DocumentFoldersFollowTheSeparationSettings)
{
    QTemporaryDir dir;
    const QString base = dir.path() + QLatin1Char('/');
    // For 7 March 2019 the month alone gives 201903 and the day adds 07 beneath it. With the year
    // as a level of its own, the month folder shrinks to 03, giving 2019/03.
    const QDateTime marco(QDate(2019, 3, 7), QTime(10, 0));

    TConfiguracoesNFe semDono;
    semDono.Arquivos().SetSepararPorMes(true);
    EXPECT_EQ(semDono.Arquivos().GetPath(base, QString(), QString(), marco), base + "201903");
    TConfiguracoesNFe porDia;
    porDia.Arquivos().SetSepararPorDia(true);
    EXPECT_EQ(porDia.Arquivos().GetPath(base, QString(), QString(), marco), base + "201903/07");
    // GetPath creates the folder as well as naming it, so a caller can write there at once.
    EXPECT_TRUE(QDir(base + "201903/07").exists());
    TConfiguracoesNFe porAno;
    porAno.Arquivos().SetSepararPorAno(true);
    porAno.Arquivos().SetSepararPorMes(true);
    EXPECT_EQ(porAno.Arquivos().GetPath(base, QString(), QString(), marco), base + "2019/03");

    // Without a CNPJ the certificate's is used; with neither no level is added.
    ComponenteConfiguracoes componente;
    componente.Conf().Geral().SetSSLLib(libOpenSSL);
    componente.Conf().Certificados().SetArquivoPFX(TestPki::files().companyPfx);
    componente.Conf().Certificados().SetSenha(TestPki::kSenha);
    componente.Conf().Arquivos().SetSepararPorCNPJ(true);
    EXPECT_EQ(componente.Conf().Arquivos().GetPath(base, QString()),
              base + QLatin1String(TestPki::kCNPJ));
    TConfiguracoesNFe soCNPJ;
    soCNPJ.Arquivos().SetSepararPorCNPJ(true);
    EXPECT_EQ(soCNPJ.Arquivos().GetPath(base, QString()), base);

    TConfiguracoesNFe literal;
    literal.Arquivos().SetAdicionarLiteral(true);
    literal.Arquivos().PathNFe = base + "notas";
    // Model 65 selects the literal NFCe. It is appended to "notas", but not to a path that already
    // ends in it, which would otherwise become NFCe/NFCe.
    EXPECT_EQ(literal.Arquivos().GetPathNFe(marco, QString(), 65), base + "notas/NFCe");
    literal.Arquivos().PathNFe = base + "NFCe";
    EXPECT_EQ(literal.Arquivos().GetPathNFe(marco, QString(), 65), base + "NFCe");
    literal.Arquivos().PathEvento = base + "eventos";
    // An event gets two levels, the fixed Evento and then one for its type.
    EXPECT_EQ(literal.Arquivos().GetPathEvento(teCCe), base + "eventos/Evento/CCe");

    // The default folder is the program folder's "Docs".
    const QString programa = ProgramFolder::path();
    // The program folder is shared by the whole process, so the old path is kept and put back for
    // later tests. The component is built after the change so that its defaults come from base.
    ProgramFolder::setPath(base);
    ComponenteConfiguracoes padrao;
    EXPECT_EQ(padrao.Conf().Arquivos().PathSalvar(), base + "Docs/");
    EXPECT_EQ(padrao.Conf().Arquivos().IniServicos(), base + "VODiDIvOravirod.ini");
    ProgramFolder::setPath(programa);
}
