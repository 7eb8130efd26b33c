/*
 * Runs TDFeWebService conversations from address lookup to parsed answer against a loopback TLS
 * server that plays the tax authority. Small subclasses fill in the steps the base class calls:
 * ConversaNFe supplies what comes from the address table, and its two children add the message and
 * the reading of the answer. The fixture holds the one configured TTucaNFe that a test's
 * conversations share, with its clock, log and folder of copies. A test queues the answers first,
 * then calls Executar, then compares what the server received, what the conversation kept and what
 * was written to disk.
 */
#include "MessageTestSupport.h"

#include "support/ScriptedMessages.h"

#include "dfe/services/NFeNamespace.h"
#include "dfe/services/dfe/DFeWebService.h"
#include "dfe/services/messages/ConsStatServ.h"
#include "dfe/services/messages/InutNFe.h"
#include "dfe/services/nfe/TucaNFe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace MessageTest;

namespace {

// Put before unsigned envelopes and before saved messages; a signed envelope is sent without it.
const QString kDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
// The envelope is compared as text, so the order and spacing of these attributes matter.
const QString kAtributosEnvelope = QStringLiteral(
    "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
    "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"");
// These names select the server's answer queue and its list of received requests, so a test must
// use the same one for both.
const QString kStatus = QStringLiteral("NfeStatusServico");
const QString kInutilizacao = QStringLiteral("NfeInutilizacao");

// What an NF-e conversation does with the address table: the layout's endpoint, version,
// namespace and action; layout 4.00 sends no SOAP header.
class ConversaNFe : public TDFeWebService
{
public:
    // The owner is kept as a plain pointer and is not deleted here, so it must outlive the
    // conversation. In the tests it is a fixture member and the conversations are locals.
    ConversaNFe(TTucaNFe *dono, TLayOut layout) : TDFeWebService(dono), m_nfe(dono), m_layout(layout)
    {
    }

    QString acaoFixa; // replaces the table's action when set

protected:
    // The base runs first, so that the header element is empty afterwards whatever the base put
    // there. A subclass that wants a header must set it after this call, as TStatusTeste does.
    void InicializarServico() override
    {
        TDFeWebService::InicializarServico();
        FPHeaderElement.clear();
    }
    void DefinirURL() override
    {
        double versao = 0;
        // One lookup fills the address, the namespace, the action and the version. The later steps
        // rely on it: the message is generated with FPVersaoServico, which is "4.00" in these
        // tests.
        m_nfe->LerServicoDeParams(m_layout, versao, FPURL, FPServico, FPSoapAction);
        FPVersaoServico = m_nfe->VersaoParaTexto(versao);
    }
    void DefinirServicoEAction() override
    {
        // Works only because it runs after DefinirURL, which has already stored the table's
        // action. An empty acaoFixa keeps that action.
        if (!acaoFixa.isEmpty())
            FPSoapAction = acaoFixa;
    }
    QString GerarVersaoDadosSoap() override
    {
        // Shows up only when a header element is set; the header then has cUF before this element.
        return QLatin1String("<versaoDados>") + FPVersaoServico + QLatin1String("</versaoDados>");
    }

    TTucaNFe *m_nfe;
    TLayOut m_layout;
};

class TStatusTeste : public ConversaNFe
{
public:
    explicit TStatusTeste(TTucaNFe *dono) : ConversaNFe(dono, LayNfeStatusServico)
    {
        // A virtual call in a constructor would not reach a further subclass anyway; the qualified
        // name says so openly.
        TStatusTeste::Clear();
    }
    void Clear() override
    {
        // The base clears first, so the two names set below are what remains. They become part of
        // the file names: "ped-sta" gives 20190802101112-ped-sta.xml for the message and
        // 20190802101112-ped-sta-soap.xml for the envelope.
        ConversaNFe::Clear();
        FPArqEnv = QStringLiteral("ped-sta");
        FPArqResp = QStringLiteral("sta");
    }
    // Filled by TratarResposta and read by GerarMsgLog and the tests. Clear does not touch it.
    TRetConsStatServ retorno;
    // Must be set before Executar, since InicializarServico reads it during the run.
    bool comCabecalho = false;

protected:
    void InicializarServico() override
    {
        // The inherited step empties the header element, so setting it before this call would have
        // no effect.
        ConversaNFe::InicializarServico();
        if (comCabecalho)
            FPHeaderElement = QStringLiteral("nfeCabecMsg");
    }
    void DefinirDadosMsg() override
    {
        TConsStatServ cons(FPVersaoServico, NAME_SPACE_NFE_ATRIBUTO);
        // The options must be in place before GerarXML, which writes the text that is then taken
        // as the message.
        AplicarOpcoesGerador(cons.Gerador.Opcoes);
        cons.tpAmb = FPConfiguracoes.WebServices().Ambiente();
        cons.cUF = FPConfiguracoes.WebServices().UFCodigo();
        cons.GerarXML();
        FPDadosMsg = cons.Gerador.ArquivoFormatoXML;
    }
    bool TratarResposta() override
    {
        // The result element has had different names, so several candidates are passed; the
        // answers queued here use nfeResultMsg.
        LocalizarRetorno({QStringLiteral("nfeStatusServicoNF2Result"),
                          QStringLiteral("NfeStatusServicoNFResult"),
                          QStringLiteral("nfeResultMsg")});
        retorno.Leitor.Arquivo = RetornoDecodificado();
        retorno.LerXml();
        FPMsg = retorno.xMotivo;
        // This becomes the result of Executar. Another status, such as 108, is a well-read answer
        // that still gives false, without an exception.
        return retorno.cStat == 107;
    }
    QString GerarMsgLog() override
    {
        // This text goes to the log and, with Visualizar on, to the message shown to the user.
        return QStringLiteral("Status Código: %1\r\nStatus Descrição: %2\r\n")
            .arg(retorno.cStat)
            .arg(retorno.xMotivo);
    }
    QString GerarMsgErro(const Error &) override
    {
        // Forms the start of the exception's text; the transport's own message follows on a new
        // line. The error passed in is not needed for that.
        return QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente "
                              "novamente.");
    }
};

class TInutilizacaoTeste : public ConversaNFe
{
public:
    explicit TInutilizacaoTeste(TTucaNFe *dono) : ConversaNFe(dono, LayNfeInutilizacao)
    {
        TInutilizacaoTeste::Clear();
    }
    void Clear() override
    {
        ConversaNFe::Clear();
        FPArqEnv = QStringLiteral("ped-inu");
        FPArqResp = QStringLiteral("inu");
    }
    // The test fills this in before Executar. Clear leaves it alone, so the values are still there
    // when DefinirDadosMsg generates the XML.
    TinutNFe pedido;
    TRetInutNFe retorno;

protected:
    void DefinirDadosMsg() override
    {
        AplicarOpcoesGerador(pedido.Gerador.Opcoes);
        // The version comes from the address table, not from the test, and must be set before the
        // XML is generated and signed.
        pedido.Versao = FPVersaoServico;
        pedido.GerarXML();
        // Signing comes last because the signature covers the infInut element as generated;
        // changing the text afterwards would invalidate it.
        AssinarMensagem(pedido.Gerador.ArquivoFormatoXML, QStringLiteral("inutNFe"),
                        QStringLiteral("infInut"),
                        QStringLiteral("Falha ao assinar Inutilização Nota Fiscal Eletrônica "));
    }
    bool TratarResposta() override
    {
        LocalizarRetorno({QStringLiteral("nfeResultMsg")});
        retorno.Leitor.Arquivo = RetornoDecodificado();
        retorno.LerXml();
        FPMsg = retorno.xMotivo;
        // As with 107 for the status, one code alone counts as success here.
        return retorno.cStat == 102;
    }
};

// A conversation that fills in none of the service's steps.
class TConversaVazia : public TDFeWebService
{
public:
    using TDFeWebService::TDFeWebService;
};

// Gives each test its own folder, server, configured component and log, so no copies or queued
// answers carry over.
class DFeWebServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        nfe_teste::fusoFixo();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without
        // its folder.
        ASSERT_TRUE(m_pasta.isValid());
        TConfiguracoesNFe &conf = nfe.Configuracoes();
        const QString tabela = m_pasta.filePath(QStringLiteral("servicos.ini"));
        // The table leads the component to the fake server, so it is written before the
        // configuration is pointed at it.
        sefaz.writeServiceTable(tabela);
        conf.Arquivos().SetIniServicos(tabela);
        conf.Arquivos().SetPathSalvar(docs());
        conf.Geral().SetSSLLib(libOpenSSL);
        // The company's certificate identifies the client to the server and signs messages; the CA
        // file below belongs to the same test PKI.
        conf.Certificados().SetArquivoPFX(TestPki::files().companyPfx);
        conf.Certificados().SetSenha(TestPki::kSenha);
        conf.WebServices().SetArquivoCAs(TestPki::files().caCert);
        // SP and taHomologacao appear in the messages as cUF 35 and tpAmb 2.
        conf.WebServices().SetUF(QStringLiteral("SP"));
        conf.WebServices().SetAmbiente(taHomologacao);
        conf.WebServices().SetSalvar(true);
        // A fixed clock makes the names of the copies predictable: this moment becomes the prefix
        // 20190802101112.
        nfe.setClock(QDateTime(QDate(2019, 8, 2), QTime(10, 11, 12)));
        // Every line is recorded, but only error lines can be marked as handled, and only while
        // tratarErros is set. A handled error makes Executar return false instead of throwing.
        nfe.OnGerarLog = [this](const QString &linha, bool &tratado) {
            log << linha;
            tratado = tratarErros && linha.startsWith(QLatin1String("ERRO: "));
        };
    }

    QString docs() const { return m_pasta.filePath(QStringLiteral("docs")) + QLatin1Char('/'); }
    QByteArray arquivo(const QString &nome) const
    {
        QFile f(docs() + nome);
        // The marker makes a missing file differ from an empty one in a failed comparison.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<sem arquivo>");
    }
    QString erroDe(TDFeWebService &conversa)
    {
        return SecurityTest::dfeError([&] { conversa.Executar(); });
    }

    // Declared first and therefore destroyed last, so the folder outlives the server and the
    // component that use it.
    QTemporaryDir m_pasta;
    FakeTaxAuthority sefaz;
    TTucaNFe nfe;
    QStringList log;
    bool tratarErros = false;
};

} // namespace

TEST_F(DFeWebServiceTest, StatusConversationPostsTheEnvelopeAndKeepsItsCopies)
{
    sefaz.queue(kStatus, {QStringLiteral("status-107.xml")});
    TStatusTeste status(&nfe);
    ASSERT_TRUE(status.Executar()) << log.join('\n').toStdString();

    const QString envelope = QLatin1String("<soap12:Envelope ") + kAtributosEnvelope
        + QLatin1String("><soap12:Body><nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                        "NFeStatusServico4\"><consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
                        "versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ>"
                        "</consStatServ></nfeDadosMsg></soap12:Body></soap12:Envelope>");
    const QList<LoopbackTlsServer::Request> pedidos = sefaz.received(kStatus);
    ASSERT_EQ(pedidos.size(), 1);
    const LoopbackTlsServer::Request &pedido = pedidos[0];
    EXPECT_EQ(QString::fromUtf8(pedido.body), kDeclaracao + envelope);
    // The action is sent in double quotes, and the server stores header names in lower case.
    EXPECT_EQ(pedido.headers.value("soapaction"),
              QByteArray("\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/"
                         "nfeStatusServicoNF\""));
    EXPECT_EQ(pedido.headers.value("content-type"),
              QByteArray("application/soap+xml; charset=utf-8"));
    EXPECT_TRUE(pedido.clientSubject.contains(QLatin1String("LOJA EXEMPLO LTDA")));
    EXPECT_EQ(status.URL(), sefaz.url(kStatus));
    EXPECT_EQ(status.VersaoServico(), QStringLiteral("4.00"));
    EXPECT_EQ(status.EnvelopeSoap(), kDeclaracao + envelope);

    EXPECT_EQ(status.retorno.cStat, 107);
    EXPECT_EQ(status.Msg(), QStringLiteral("Serviço em Operação"));
    EXPECT_TRUE(status.RetWS().startsWith(QLatin1String("<nfeResultMsg")));
    // RetornoWS keeps the whole answer as received, while RetWS holds only the element that was
    // located in it.
    EXPECT_EQ(status.RetornoWS(), FakeTaxAuthority::answerFile(QStringLiteral("status-107.xml")));

    // Four copies under the moment of the conversation; unsigned texts as UTF-8 text.
    const QStringList copias = QDir(docs()).entryList(QDir::Files, QDir::Name);
    // Sorted by name, "-soap" comes before ".xml" because the hyphen precedes the dot in character
    // order.
    EXPECT_EQ(copias, QStringList({QStringLiteral("20190802101112-ped-sta-soap.xml"),
                                   QStringLiteral("20190802101112-ped-sta.xml"),
                                   QStringLiteral("20190802101112-sta-soap.xml"),
                                   QStringLiteral("20190802101112-sta.xml")}));
    EXPECT_EQ(QString::fromUtf8(arquivo(QStringLiteral("20190802101112-ped-sta.xml"))),
              kDeclaracao + status.DadosMsg());
    EXPECT_EQ(QString::fromUtf8(arquivo(QStringLiteral("20190802101112-ped-sta-soap.xml"))),
              kDeclaracao + envelope);
    // The raw answer is compared as bytes and gets no declaration, unlike the located element
    // below.
    EXPECT_EQ(arquivo(QStringLiteral("20190802101112-sta-soap.xml")), status.RetornoWS());
    EXPECT_EQ(QString::fromUtf8(arquivo(QStringLiteral("20190802101112-sta.xml"))),
              kDeclaracao + status.RetWS());

    // value(0) gives an empty string for an empty log, so the check fails without reading out of
    // range. The name in the line is that of the concrete subclass.
    EXPECT_EQ(log.value(0), QStringLiteral("Inicio TStatusTeste"));
    EXPECT_TRUE(log.contains(QStringLiteral("Status Código: 107\r\nStatus Descrição: Serviço em "
                                            "Operação\r\n")));
}

TEST_F(DFeWebServiceTest, AStoppedServiceIsAnAnswerThatIsNoSuccess)
{
    sefaz.queue(kStatus, {QStringLiteral("status-108.xml")});
    nfe.Configuracoes().WebServices().SetVisualizar(true);
    ScriptedMessages mensagens;
    TStatusTeste status(&nfe);
    EXPECT_FALSE(status.Executar());
    EXPECT_EQ(status.retorno.cStat, 108);
    EXPECT_EQ(status.retorno.xObs, QStringLiteral("Manutenção programada"));
    // With Visualizar the outcome is shown, unless the host's log took it.
    EXPECT_TRUE(mensagens.contains(QStringLiteral("Status Código: 108")));
    // The start line is written to the log but is not shown as a message.
    EXPECT_FALSE(mensagens.contains(QStringLiteral("Inicio")));
}

TEST_F(DFeWebServiceTest, HeaderCarriesTheStateAndTheVersion)
{
    sefaz.queue(kStatus, {QStringLiteral("status-107.xml")});
    TStatusTeste status(&nfe);
    status.comCabecalho = true;
    ASSERT_TRUE(status.Executar());
    EXPECT_TRUE(status.EnvelopeSoap().contains(
        QLatin1String("<soap12:Header><nfeCabecMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/"
                      "NFeStatusServico4\"><cUF>35</cUF><versaoDados>4.00</versaoDados>"
                      "</nfeCabecMsg></soap12:Header><soap12:Body>")));
}

TEST_F(DFeWebServiceTest, FailedPostsAreWrappedAndMayBeRetriedOrHandled)
{
    const QString prefixo =
        QStringLiteral("WebService Consulta Status serviço:\r\n- Inativo ou Inoperante tente novamente.");

    // The authority answers 500: the conversation's text, then the transport's.
    TStatusTeste status(&nfe);
    // Nothing has been queued, and the server answers such a request with status 500.
    const QString erro = erroDe(status);
    EXPECT_TRUE(erro.startsWith(prefixo + QLatin1String("\r\nErro Interno: 0\r\nErro HTTP: 500")))
        << erro.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("ERRO: ") + erro));

    // The host asks for one more attempt: exactly one more post, which succeeds.
    int falhas = 0;
    int codigoVisto = 0;
    // The handler keeps references to locals of this test, which is enough because the
    // conversations run inside it.
    nfe.OnTransmitError = [&](int http, int, const QString &url, const QByteArray &dados,
                              const QString &acao, bool &retentar, bool &) {
        ++falhas;
        codigoVisto = http;
        EXPECT_EQ(url, sefaz.url(kStatus));
        EXPECT_TRUE(dados.startsWith("<?xml"));
        EXPECT_TRUE(acao.endsWith(QLatin1String("nfeStatusServicoNF")));
        // True only after the first failure; a second one would end the run with an error instead
        // of posting again.
        retentar = falhas == 1;
    };
    // The two answers are used in order: the first post gets 503 and the retry gets the good one.
    sefaz.queueBody(kStatus, "<erro/>", 503);
    sefaz.queue(kStatus, {QStringLiteral("status-107.xml")});
    EXPECT_TRUE(status.Executar());
    EXPECT_EQ(falhas, 1);
    EXPECT_EQ(codigoVisto, 503);
    // One post from the first run, which got 500, and two from this one.
    EXPECT_EQ(sefaz.received(kStatus).size(), 3);

    // Handled without retrying: no answer, which the answer check reports.
    nfe.OnTransmitError = [](int, int, const QString &, const QByteArray &, const QString &,
                             bool &, bool &tratado) { tratado = true; };
    EXPECT_EQ(erroDe(status), prefixo + QLatin1String("\r\nErro ao obter resposta do webservice."));

    // A log handler that takes errors turns them into a false result.
    tratarErros = true;
    // The post fails as before, but the log handler now takes the error, so nothing is thrown.
    EXPECT_FALSE(status.Executar());
}

TEST_F(DFeWebServiceTest, AHostTransportReplacesThePost)
{
    const QByteArray resposta = FakeTaxAuthority::answerFile(QStringLiteral("status-107.xml"));
    QByteArray enviado;
    int interno = 0;
    // The handler replaces the network and must supply the answer and both codes. It reads interno
    // by reference, so the second run below sees the changed value.
    nfe.OnTransmit = [&](const QByteArray &dados, const QString &url, const QString &acao,
                         const QString &mime, QByteArray &retorno, int &http, int &codigo) {
        enviado = dados;
        EXPECT_EQ(url, sefaz.url(kStatus));
        EXPECT_FALSE(acao.isEmpty());
        EXPECT_TRUE(mime.isEmpty());
        retorno = resposta;
        http = 200;
        codigo = interno;
    };
    TStatusTeste status(&nfe);
    EXPECT_TRUE(status.Executar());
    EXPECT_EQ(QString::fromUtf8(enviado), status.EnvelopeSoap());
    EXPECT_TRUE(sefaz.received().isEmpty());

    // A non-zero internal code is a failure even though the HTTP status is still 200.
    interno = 12;
    EXPECT_TRUE(erroDe(status).endsWith(QLatin1String("\r\nErro ao Transmitir")));
}

TEST_F(DFeWebServiceTest, AStarActionPostsWithoutSoapAction)
{
    sefaz.queue(kStatus, {QStringLiteral("status-107.xml")});
    TStatusTeste status(&nfe);
    // The star stands for no action: it is turned into an empty string, and the header is left out
    // altogether.
    status.acaoFixa = QStringLiteral("*");
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.SoapAction(), QString());
    ASSERT_EQ(sefaz.received(kStatus).size(), 1);
    EXPECT_FALSE(sefaz.received(kStatus)[0].headers.contains("soapaction"));
}

TEST_F(DFeWebServiceTest, SignedVoidingGoesAsSignedAndItsCopiesKeepTheBytes)
{
    sefaz.queue(kInutilizacao, {QStringLiteral("inutilizacao-102.xml")});
    TInutilizacaoTeste inut(&nfe);
    // A reference, so the values set below go straight into the request that the conversation will
    // send.
    TinutNFe &p = inut.pedido;
    p.tpAmb = taHomologacao;
    p.cUF = 35;
    p.ano = 2019;
    p.CNPJ = kCNPJ;
    p.modelo = 55;
    p.serie = 1;
    p.nNFIni = 10;
    p.nNFFin = 12;
    p.xJust = QStringLiteral("Numeração pulada por falha do sistema");
    // Accents are kept, so the signed text holds characters that take more than one byte in UTF-8.
    // Any change of encoding on the way would show in the signature check.
    nfe.Configuracoes().Geral().SetRetirarAcentos(false);
    ASSERT_TRUE(inut.Executar()) << log.join('\n').toStdString();

    const QByteArray corpo = sefaz.received(kInutilizacao).value(0).body;
    // Signed: no declaration is put in front.
    EXPECT_TRUE(corpo.startsWith("<soap12:Envelope ")) << corpo.left(80).toStdString();
    EXPECT_EQ(QString::fromUtf8(corpo), inut.EnvelopeSoap());
    // The message is cut out of the bytes the server received, so the schema and the signature are
    // checked on what was really sent.
    const QString mensagem = elemento(QString::fromUtf8(corpo), QStringLiteral("inutNFe"));
    EXPECT_EQ(problemas(mensagem, "inutNFe_v4.00.xsd"), QString());
    QString motivo;
    EXPECT_TRUE(nfe.SSL()->VerificarAssinatura(mensagem, motivo, QStringLiteral("infInut")))
        << motivo.toStdString();
    EXPECT_TRUE(mensagem.contains(QStringLiteral("Numeração pulada")));

    EXPECT_EQ(inut.retorno.cStat, 102);
    EXPECT_EQ(inut.Msg(), QStringLiteral("Inutilização de número homologado"));
    // The saved message does get a declaration, although the envelope was posted without one.
    EXPECT_EQ(QString::fromUtf8(arquivo(QStringLiteral("20190802101112-ped-inu.xml"))),
              kDeclaracao + inut.DadosMsg());
    EXPECT_TRUE(QFile::exists(docs() + QLatin1String("20190802101112-inu.xml")));
}

TEST_F(DFeWebServiceTest, AnExpiredCertificateStopsThePostUnlessNotChecked)
{
    sefaz.queue(kStatus, {QStringLiteral("status-107.xml")});
    // Expiry is judged by the component's clock, so moving it to 2100 is enough; the certificate
    // stays the same.
    nfe.setClock(QDateTime(QDate(2100, 1, 1), QTime(0, 0)));
    TStatusTeste status(&nfe);
    // Read from the certificate, so the test does not depend on when the test PKI was issued.
    const QString vencimento = nfe.SSL()->CertDataVenc().toString(QStringLiteral("dd/MM/yyyy"));
    EXPECT_TRUE(erroDe(status).endsWith(
        QStringLiteral("\r\nData de Validade do Certificado já expirou: ") + vencimento));
    // The check comes before the post, so the queued answer is still there for the second run
    // below.
    EXPECT_TRUE(sefaz.received().isEmpty());

    nfe.Configuracoes().Certificados().SetVerificarValidade(false);
    EXPECT_TRUE(status.Executar());
}

TEST_F(DFeWebServiceTest, StepsAServiceLeavesOutAreReportedByName)
{
    TConversaVazia vazia(&nfe);
    // Unhandled, the first missing step ends the run, so only DefinirURL is reported.
    EXPECT_EQ(erroDe(vazia), QStringLiteral("DefinirURL não implementado para: TConversaVazia"));
    tratarErros = true;
    // With errors taken by the host the run goes on to the next missing step.
    EXPECT_FALSE(vazia.Executar());
    EXPECT_TRUE(log.contains(QStringLiteral("ERRO: URL não definida para: TConversaVazia")));
    EXPECT_TRUE(log.contains(QStringLiteral("ERRO: DefinirDadosMsg não implementado para: TConversaVazia")));
}

TEST(DFeWebServiceAnswers, DecodingReplacesEntitiesOnce)
{
    // Entities are replaced in a single pass: "&amp;lt;" becomes "&lt;" and not "<", which would
    // break the markup. "&nbsp;" is left as it stands.
    EXPECT_EQ(DecodificarEntidadesResposta(QStringLiteral(
                  "<xMotivo>Servi&ccedil;o &amp;lt; &Eacute;&quot;&#39;&nbsp;</xMotivo>")),
              QStringLiteral("<xMotivo>Serviço &lt; É\"'&nbsp;</xMotivo>"));
}
