/*
 * Exercises the integrator client against a fake that plays the other side of a pair of folders.
 * The client writes a command as an XML file in the input folder; the fake takes it, hands it to
 * the handler the test has set, and puts that handler's answer in the output folder, where the
 * client recognises its own by the session number. Time comes from the fake as well, so waits and
 * time-stamped names can be checked exactly. The tests go from generic commands to payment
 * documents and then to a whole web service conversation routed through the client. The last test
 * needs no folders and parses answers directly.
 */
#include "MessageTestSupport.h"

#include "support/FakeIntegrator.h"

#include "dfe/services/NFeNamespace.h"
#include "dfe/services/dfe/DFeWebService.h"
#include "dfe/services/integrator/VFPe.h"
#include "dfe/services/integrator/ZODAvOvevivadud.h"
#include "dfe/services/messages/ConsStatServ.h"
#include "dfe/services/nfe/TucaNFe.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

// This moment shows up in the expected texts: 20190802101112 in command file names, 02/08/19
// 10:11:12:000 in the log, and 101117 or 101122 as the time suffixes five and ten seconds later.
const QDateTime kInicio(QDate(2019, 8, 2), QTime(10, 11, 12));

// Joins one client to one fake over a fresh temporary folder per test. A test sets the handler
// first and sends afterwards, because the answer is made while Enviar is waiting for it.
class IntegratorTest : public ::testing::Test
{
protected:
    IntegratorTest()
        : integrador(m_pasta.filePath(QStringLiteral("Input")),
                     m_pasta.filePath(QStringLiteral("Output")))
    {
        integrador.attach(cliente, kInicio);
        // Log lines are collected in memory, so tests can look for them without a log file. The
        // bool the client passes by reference is left as it came.
        cliente.OnGravarLog = [this](const QString &linha, bool &) { log << linha; };
    }

    // A generic command whose answer is the result given.
    void responderCom(const QString &retorno)
    {
        // The result is captured by value because the handler runs later, inside Enviar, when the
        // caller's string may be gone. Answering with the command's own session makes the client
        // accept the answer as its own.
        integrador.setHandler([retorno](const FakeIntegrator::Command &c) {
            return FakeIntegrator::answer(c.session, retorno);
        });
    }
    QString saida(const QString &nome = QString()) const
    {
        // With no name this gives the output folder itself, with its trailing slash.
        return m_pasta.filePath(QStringLiteral("Output/") + nome);
    }
    // Turns a raised Error into its message so that it can be compared in one line. Other
    // exception types pass through and fail the test, and when nothing is raised the marker text
    // cannot be mistaken for an expected message.
    QString erroDe(const std::function<void()> &chamada)
    {
        try {
            chamada();
        } catch (const Error &e) {
            return e.message();
        }
        return QStringLiteral("<nothing raised>");
    }

    // Declared ahead of the fake because the fake's initialiser asks it for the two paths. Being
    // first, it is also destroyed last, so the folder is still there while the client and the fake
    // go away.
    QTemporaryDir m_pasta;
    ZODAvOvevivadud cliente;
    FakeIntegrator integrador;
    QStringList log;
};

} // namespace

TEST_F(IntegratorTest, AGenericCommandRoundTrips)
{
    responderCom(QStringLiteral("A|B||C"));
    cliente.Clear();
    cliente.NomeComponente = QStringLiteral("MF-e");
    // The second argument true puts an H before the name: ConsultarStatus goes out as
    // HConsultarStatus, and the file name carries it in lower case.
    cliente.SetNomeMetodo(QStringLiteral("ConsultarStatus"), true);
    // Each parameter is name=value. Plain text must arrive escaped, while a value that is already
    // a CDATA section must go through untouched, or its content would be escaped twice.
    cliente.Parametros << QStringLiteral("texto=a<b & \"c\"")
                       << QStringLiteral("bruto=<![CDATA[<x/>]]>");
    EXPECT_EQ(cliente.Enviar(true), QStringLiteral("A|B||C"));
    // The result is split at each bar and empty pieces are kept: A|B||C gives four entries, the
    // third empty. Dropping it would shift the pieces that are read by position.
    EXPECT_EQ(cliente.Respostas, QStringList({QStringLiteral("A"), QStringLiteral("B"), QString(),
                                              QStringLiteral("C")}));

    ASSERT_EQ(integrador.taken().size(), 1);
    const FakeIntegrator::Command &c = integrador.taken()[0];
    const int sessao = cliente.NumeroSessao();
    EXPECT_EQ(c.session, sessao);
    EXPECT_EQ(c.file, QStringLiteral("hconsultarstatus-20190802101112-%1.xml").arg(sessao));
    EXPECT_EQ(c.component, QStringLiteral("MF-e"));
    EXPECT_EQ(c.method, QStringLiteral("HConsultarStatus"));
    // numeroSessao goes ahead of the caller's parameters, which keep the order they were added in.
    EXPECT_EQ(c.parameterOrder, QStringList({QStringLiteral("numeroSessao"), QStringLiteral("texto"),
                                             QStringLiteral("bruto")}));
    EXPECT_EQ(c.parameters.value(QStringLiteral("numeroSessao")), QString::number(sessao));
    EXPECT_EQ(c.parameters.value(QStringLiteral("texto")),
              QStringLiteral("a&lt;b &amp; &quot;c&quot;"));
    EXPECT_EQ(c.parameters.value(QStringLiteral("bruto")), QStringLiteral("<![CDATA[<x/>]]>"));
    EXPECT_TRUE(c.text.startsWith(QStringLiteral("<Integrador><Identificador><Valor>%1</Valor>")
                                      .arg(sessao)));
    // The answer was read and removed; the command had been taken.
    EXPECT_TRUE(QDir(saida()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QDir(m_pasta.filePath(QStringLiteral("Input"))).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(cliente.UltimaResposta().contains(QLatin1String("<retorno>A|B||C</retorno>")));
    EXPECT_TRUE(log.contains(QStringLiteral("Sessão: %1, Resposta: A|B||C").arg(sessao)));

    // A result beginning with a backslash and a quote loses them.
    responderCom(QStringLiteral("\\\"OK|1"));
    // Just the parameters are emptied. The method name set for the first command stays in the
    // client and serves the second one too, since no Clear comes between them.
    cliente.Parametros.clear();
    EXPECT_EQ(cliente.Enviar(false), QStringLiteral("OK|1"));
}

TEST_F(IntegratorTest, TheClientWaitsAtLeastTwentyFiveSeconds)
{
    // Timeout asked for and seconds expected: 10 and 0 are raised to the minimum of 25, and 40 is
    // kept because it is above it.
    struct Caso
    {
        int timeout;
        int segundos;
    } casos[] = {{10, 25}, {0, 25}, {40, 40}};
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.timeout);
        // This fake gets no handler, so no answer ever comes. Its folders are its own, so no case
        // finds files left by another, and attaching moves the shared client over to it.
        FakeIntegrator mudo(m_pasta.filePath(QStringLiteral("In%1").arg(c.timeout)),
                            m_pasta.filePath(QStringLiteral("Out%1").arg(c.timeout)));
        mudo.attach(cliente, kInicio);
        cliente.SetTimeout(c.timeout);
        // Clear also empties the method name, so the name has to be set after it; sending without
        // one raises a different error.
        cliente.Clear();
        cliente.NomeMetodo = QStringLiteral("Consultar");
        EXPECT_EQ(erroDe([&] { cliente.Enviar(true); }), QStringLiteral("Sem Resposta do Integrador"));
        EXPECT_TRUE(cliente.ErroTimeout());
        const qint64 esperou = mudo.start().msecsTo(mudo.now());
        // The elapsed time is read from the fake's clock. The wait may overrun the limit by less
        // than half a second: for 25 seconds, 25000 to 25499 ms pass.
        EXPECT_GE(esperou, c.segundos * 1000);
        EXPECT_LT(esperou, c.segundos * 1000 + 500);
        // The unanswered command does not stay behind.
        EXPECT_TRUE(QDir(m_pasta.filePath(QStringLiteral("In%1").arg(c.timeout)))
                        .entryList({QStringLiteral("*.xml")}, QDir::Files)
                        .isEmpty());
    }
    // The log line gives the exception's class name before its message.
    EXPECT_TRUE(log.contains(QStringLiteral("EComandoIntegradorException: Sem Resposta do Integrador")));
}

TEST_F(IntegratorTest, AnUntakenCommandIsWrittenAgainWithItsTimeSuffix)
{
    // Twelve seconds is past the second rewrite, at ten, and before a third could come at fifteen.
    integrador.setDelay(12);
    responderCom(QStringLiteral("feito"));
    cliente.NomeMetodo = QStringLiteral("Consultar");
    EXPECT_EQ(cliente.Enviar(false), QStringLiteral("feito"));
    const QString base = QStringLiteral("consultar-20190802101112-%1").arg(cliente.NumeroSessao());
    // Written at start, again after five and after ten seconds, taken after twelve.
    EXPECT_EQ(integrador.seen(), QStringList({base + QLatin1String(".xml"),
                                              base + QLatin1String("-101117.xml"),
                                              base + QLatin1String("-101122.xml")}));
    // Three files were written but one command was taken: each rewrite removes the file before it,
    // so the integrator does not find the same command twice.
    ASSERT_EQ(integrador.taken().size(), 1);
    EXPECT_EQ(integrador.taken()[0].file, base + QLatin1String("-101122.xml"));
    EXPECT_EQ(log.filter(QStringLiteral("Apagando arquivo não processado: ")).size(), 2);
}

TEST_F(IntegratorTest, AnotherSessionsAnswerStaysInTheOutputFolder)
{
    // Written before the command is sent, so the foreign answer is already waiting when the client
    // starts to look.
    integrador.writeAnswer(QStringLiteral("outra.xml"), FakeIntegrator::answer(1234567, QStringLiteral("alheia")));
    responderCom(QStringLiteral("minha"));
    // A fixed session, 42, cannot coincide with the 1234567 of the foreign answer.
    cliente.OnGetNumeroSessao = [](int &n) { n = 42; };
    cliente.NomeMetodo = QStringLiteral("Consultar");
    EXPECT_EQ(cliente.Enviar(true), QStringLiteral("minha"));
    // The client's own answer has been read and removed; the other one is left for the session it
    // belongs to.
    EXPECT_EQ(QDir(saida()).entryList(QDir::Files), QStringList({QStringLiteral("outra.xml")}));
}

TEST_F(IntegratorTest, SessionNumbersComeFromTheSecureSourceUnlessTheHostGivesOne)
{
    // The draw is random, so the test checks its bounds over 200 numbers and not particular
    // values.
    for (int i = 0; i < 200; ++i) {
        const int n = cliente.GerarNumeroSessao();
        ASSERT_GE(n, 0);
        ASSERT_LE(n, 999998);
    }
    int sorteado = -1;
    for (int dado : {0, -5}) {
        // The host's function receives the number already drawn and may replace it. Zero and
        // negative replacements are refused and the drawn number stands, which is why it is saved
        // before being overwritten.
        cliente.OnGetNumeroSessao = [&sorteado, dado](int &n) {
            sorteado = n;
            n = dado;
        };
        EXPECT_EQ(cliente.GerarNumeroSessao(), sorteado) << dado;
    }
    cliente.OnGetNumeroSessao = [](int &n) { n = 77; };
    EXPECT_EQ(cliente.GerarNumeroSessao(), 77);
    // The generated number is also kept as the client's current session.
    EXPECT_EQ(cliente.NumeroSessao(), 77);

    // The folder is trimmed and given a closing slash, so file names can be appended to it
    // directly.
    cliente.SetPastaInput(QStringLiteral("  /tmp/integrador/entrada  "));
    EXPECT_EQ(cliente.PastaInput(), QStringLiteral("/tmp/integrador/entrada/"));
}

TEST_F(IntegratorTest, IntegratorErrorsAndItsOwnErrorCode)
{
    // The integrator's own error answer is the result, whole.
    integrador.setHandler([](const FakeIntegrator::Command &c) {
        // The arguments after the session are the result, the code and its text. With code EE the
        // client passes over the result x and returns the XML itself, without raising.
        return FakeIntegrator::answer(c.session, QStringLiteral("x"), QStringLiteral("EE"),
                                      QStringLiteral("Erro no integrador"));
    });
    cliente.NomeMetodo = QStringLiteral("Consultar");
    EXPECT_TRUE(cliente.Enviar(false).contains(QLatin1String("<Codigo>EE</Codigo>")));

    // A method error without result: the Erro element.
    integrador.setHandler([](const FakeIntegrator::Command &c) {
        return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                              "<Erro><Codigo>2</Codigo><Valor>Falha</Valor></Erro></Integrador>")
            .arg(c.session);
    });
    // Here an exception is raised, and its message is the Erro element as it stands in the answer,
    // tags included.
    EXPECT_EQ(erroDe([&] { cliente.Enviar(false); }),
              QStringLiteral("<Erro><Codigo>2</Codigo><Valor>Falha</Valor></Erro>"));
    EXPECT_TRUE(log.last().startsWith(QLatin1String("EIntegradorException: <Erro>")));

    cliente.Clear();
    EXPECT_EQ(erroDe([&] { cliente.Enviar(false); }), QStringLiteral("NomeMetodo não definido"));
}

TEST_F(IntegratorTest, PaymentDocumentsGoAndComeBack)
{
    integrador.setHandler([](const FakeIntegrator::Command &c) {
        return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                              "<IntegradorResposta><Codigo>AP</Codigo><Valor>ok</Valor>"
                              "</IntegradorResposta><Resposta><IDPagamento>8812</IDPagamento>"
                              "<Mensagem>Pagamento &amp; registrado</Mensagem><StatusPagamento>Pendente"
                              "</StatusPagamento><retorno>sucesso</retorno></Resposta></Integrador>")
            .arg(c.session);
    });
    // Identificador is not set by the test. Whatever value the object holds must serve as the
    // session, so the file name and the answer are both compared with it below.
    TEnviarPagamento pagamento;
    pagamento.ChaveAcessoValidador = QStringLiteral("11111111-2222-3333-4444-555555555555");
    pagamento.ChaveRequisicao = QStringLiteral("REQ-1");
    pagamento.CNPJ = MessageTest::kCNPJ;
    pagamento.ValorTotalVenda = 10.5;
    pagamento.IcmsBase = 1.8;
    pagamento.HabilitarMultiplosPagamentos = true;
    const auto resposta = cliente.EnviarPagamento(pagamento);
    ASSERT_TRUE(resposta);
    EXPECT_EQ(resposta->IDPagamento, 8812);
    // The text is unescaped on reading: &amp; in the answer becomes a plain ampersand.
    EXPECT_EQ(resposta->Mensagem, QStringLiteral("Pagamento & registrado"));
    EXPECT_EQ(resposta->StatusPagamento, QStringLiteral("Pendente"));
    EXPECT_EQ(resposta->Retorno, QStringLiteral("sucesso"));
    EXPECT_EQ(resposta->IntegradorResposta.Codigo, QStringLiteral("AP"));
    // This number comes from the Identificador group at the head of the answer, outside the
    // IntegradorResposta element that gives the code.
    EXPECT_EQ(resposta->IntegradorResposta.Identificador, pagamento.Identificador);

    const FakeIntegrator::Command &c = integrador.taken().last();
    // Unlike a generic command, a payment's file name has no date and time, just the method and
    // the identifier.
    EXPECT_EQ(c.file, QStringLiteral("enviarpagamento-%1.xml").arg(pagamento.Identificador));
    EXPECT_EQ(c.component, QStringLiteral("VFP-e"));
    EXPECT_EQ(c.parameterOrder.first(), QStringLiteral("chaveAcessoValidador"));
    EXPECT_EQ(c.parameters.value(QStringLiteral("HabilitarMultiplosPagamentos")), QStringLiteral("true"));
    // Amounts are written with a point and two decimals, so 10.5 becomes 10.50 and 1.8 becomes
    // 1.80.
    EXPECT_EQ(c.parameters.value(QStringLiteral("ValorTotalVenda")), QStringLiteral("10.50"));
    EXPECT_EQ(c.parameters.value(QStringLiteral("IcmsBase")), QStringLiteral("1.80"));

    // The validator that reads the total as text gets it with a decimal comma.
    pagamento.ChaveAcessoValidador = TEnviarPagamento::ChaveValidadorValorTexto;
    cliente.EnviarPagamento(pagamento);
    EXPECT_EQ(integrador.taken().last().parameters.value(QStringLiteral("ValorTotalVenda")),
              QStringLiteral("10,5"));

    // A payment read back from its flat XML.
    TEnviarPagamento lido;
    // Fields are found by element name under whatever root there is, here p, and the leading
    // capital of a field name need not match.
    lido.SetAsXMLString(QStringLiteral("<p><identificador>9</identificador><chaveRequisicao>R"
                                       "</chaveRequisicao><ValorTotalVenda>12.34</ValorTotalVenda></p>"));
    EXPECT_EQ(lido.Identificador, 9);
    EXPECT_EQ(lido.ChaveRequisicao, QStringLiteral("R"));
    EXPECT_DOUBLE_EQ(lido.ValorTotalVenda, 12.34);
}

TEST_F(IntegratorTest, TheLogMasksCardData)
{
    cliente.ArqLOG = m_pasta.filePath(QStringLiteral("integrador.log"));
    // The fixture's collector is taken off so that the lines go to the log file, which is read
    // back below.
    cliente.OnGravarLog = nullptr;
    integrador.setHandler([](const FakeIntegrator::Command &c) {
        // The answer carries card data different from the command's, so a leak from either
        // direction can be told apart.
        return QStringLiteral("<Integrador><Identificador><Valor>%1</Valor></Identificador>"
                              "<Resposta><retorno>ok</retorno><Bin>654321</Bin>"
                              "<DonoCartao>BELTRANO</DonoCartao></Resposta></Integrador>")
            .arg(c.session);
    });
    TStatusPagamento status;
    status.Bin = QStringLiteral("123456");
    status.DonoCartao = QStringLiteral("FULANO DE TAL");
    status.DataExpiracao = QStringLiteral("12/29");
    status.UltimosQuatroDigitos = 4321;
    status.ValorPagamento = 99.9;
    const auto resposta = cliente.EnviarStatusPagamento(status);
    EXPECT_EQ(resposta->Retorno, QStringLiteral("ok"));

    // The command carries the card data the integrator needs; the log shows none of it.
    const FakeIntegrator::Command &c = integrador.taken().last();
    EXPECT_EQ(c.parameters.value(QStringLiteral("Bin")), QStringLiteral("123456"));
    EXPECT_EQ(c.parameters.value(QStringLiteral("UltimosQuatroDigitos")), QStringLiteral("4321"));
    QFile arquivo(cliente.ArqLOG);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    // Latin-1 maps each byte to one character, and the texts looked for are plain ASCII, so
    // accented letters in the log cannot upset the search.
    const QString registro = QString::fromLatin1(arquivo.readAll());
    EXPECT_TRUE(registro.contains(QLatin1String("EnviarStatusPagamento( ")));
    EXPECT_TRUE(registro.startsWith(QLatin1String("02/08/19 10:11:12:000 - ")));
    for (const char *dado : {"123456", "FULANO", "12/29", "4321", "654321", "BELTRANO"})
        EXPECT_FALSE(registro.contains(QLatin1String(dado))) << dado;
    // Masking replaces the value and keeps the tag, so the log still shows that the field was
    // sent. The amount, which is not card data, stays readable.
    EXPECT_TRUE(registro.contains(QLatin1String("<Nome>Bin</Nome><Valor>****</Valor>")));
    EXPECT_TRUE(registro.contains(QLatin1String("99.90")));
}

TEST_F(IntegratorTest, AConversationPostsThroughTheIntegrator)
{
    TTucaNFe nfe;
    TConfiguracoesNFe &conf = nfe.Configuracoes();
    conf.WebServices().SetUF(QStringLiteral("SP"));
    // The parameters are passed as the lines of an INI text. The address is on the local machine,
    // so no outside server is involved; the answers come from the fake integrator.
    conf.WebServices().SetParams(
        QStringLiteral("[NFe_SP_H]\nNfeStatusServico_4.00=https://127.0.0.1:9/ws").split('\n'));
    conf.Geral().SetSalvar(false);
    // The component is given a pointer to the fixture's client, which outlives the local
    // component.
    nfe.SetIntegrador(&cliente);

    // The smallest web service that can run a status query. Executar calls these overrides to find
    // the address, name the service, prepare the integrator command, build the message and judge
    // the answer.
    class TStatus : public TDFeWebService
    {
    public:
        using TDFeWebService::TDFeWebService;
        int cStat = 0;

    protected:
        void DefinirURL() override
        {
            double v = 0;
            static_cast<TTucaNFe *>(FPDFeOwner)->LerServicoDeParams(LayNfeStatusServico, v, FPURL,
                                                                    FPServico, FPSoapAction);
            // The version is fixed here as text and not taken from v. It comes back as versaoDados
            // in the command.
            FPVersaoServico = QStringLiteral("4.00");
        }
        void DefinirServicoEAction() override
        {
            FPServico = GetUrlWsd() + QLatin1String("NFeStatusServico4");
            FPSoapAction = FPServico + QLatin1String("/nfeStatusServicoNF");
            FPHeaderElement.clear();
        }
        void DefinirParamsIntegrador() override
        {
            // The base goes first with the common preparation, and the method name is set after it
            // so that this choice is the one that stands.
            TDFeWebService::DefinirParamsIntegrador();
            FPDFeOwner->Integrador()->SetNomeMetodo(QStringLiteral("NfeStatusServico2Soap12"),
                                                    true);
        }
        void DefinirDadosMsg() override
        {
            TConsStatServ c(FPVersaoServico, NAME_SPACE_NFE_ATRIBUTO);
            c.cUF = 35;
            c.GerarXML();
            FPDadosMsg = c.Gerador.ArquivoFormatoXML;
        }
        bool TratarResposta() override
        {
            // Points the service at the nfeResultMsg element before the decoded answer is read
            // from it.
            LocalizarRetorno({QStringLiteral("nfeResultMsg")});
            TRetConsStatServ r;
            r.Leitor.Arquivo = RetornoDecodificado();
            r.LerXml();
            cStat = r.cStat;
            return cStat == 107;
        }
    } status(&nfe);

    const QByteArray resposta = FakeTaxAuthority::answerFile(QStringLiteral("status-107.xml"));
    integrador.setHandler([&](const FakeIntegrator::Command &c) {
        // Seven pieces divided by bars, with the service's XML in the last one as base64. That
        // alphabet has no bar, so the XML cannot break the split.
        return FakeIntegrator::answer(c.session,
                                      QStringLiteral("%1|0|AP|Processado|x|y|%2")
                                          .arg(c.session)
                                          .arg(QString::fromLatin1(resposta.toBase64())));
    });
    ASSERT_TRUE(status.Executar());
    EXPECT_EQ(status.cStat, 107);
    const FakeIntegrator::Command &c = integrador.taken().last();
    EXPECT_EQ(c.method, QStringLiteral("HNfeStatusServico2Soap12"));
    EXPECT_EQ(c.parameterOrder, QStringList({QStringLiteral("numeroSessao"), QStringLiteral("versaoDados"),
                                             QStringLiteral("cUF"), QStringLiteral("dados")}));
    EXPECT_EQ(c.parameters.value(QStringLiteral("versaoDados")), QStringLiteral("4.00"));
    // What travels in dados is the whole SOAP envelope in UTF-8, encoded as base64, and not just
    // the inner message.
    EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(c.parameters.value(QStringLiteral("dados")).toLatin1())),
              status.EnvelopeSoap());

    // Fewer than seven pieces: the third is the integrator's message.
    integrador.setHandler([](const FakeIntegrator::Command &c) {
        return FakeIntegrator::answer(c.session, QStringLiteral("1|999|Certificado recusado"));
    });
    EXPECT_TRUE(SecurityTest::dfeError([&] { status.Executar(); })
                    .endsWith(QLatin1String("\r\nCertificado recusado")));
    // With two pieces there is no third to quote, so a general message takes its place.
    integrador.setHandler([](const FakeIntegrator::Command &c) {
        return FakeIntegrator::answer(c.session, QStringLiteral("1|2"));
    });
    EXPECT_TRUE(SecurityTest::dfeError([&] { status.Executar(); })
                    .endsWith(QStringLiteral("\r\nResposta do Integrador inválida")));
}

TEST(VFPeAnswers, ReadTheirFieldsOrTakeABareAnswerWhole)
{
    TRespostaVerificarStatusValidador validador;
    // The amount uses a decimal comma, 10,5, and must still read as 10.5.
    validador.SetXML(QStringLiteral(
        "<Integrador><Identificador><Valor>5</Valor></Identificador><Resposta><retorno>ok</retorno>"
        "<CodigoAutorizacao>A1</CodigoAutorizacao><Parcelas>3</Parcelas><ValorPagamento>10,5"
        "</ValorPagamento><idFila>44</idFila><Tipo>1</Tipo></Resposta></Integrador>"));
    EXPECT_EQ(validador.CodigoAutorizacao, QStringLiteral("A1"));
    EXPECT_EQ(validador.Parcelas, 3);
    EXPECT_DOUBLE_EQ(validador.ValorPagamento, 10.5);
    EXPECT_EQ(validador.IDFila, 44);
    EXPECT_EQ(validador.Retorno, QStringLiteral("ok"));
    EXPECT_EQ(validador.IntegradorResposta.Identificador, 5);

    TRetornoRespostaFiscal fiscal;
    // Text that is not XML is itself the result. The same object then reads a full answer, and the
    // new value replaces the old one.
    fiscal.SetXML(QStringLiteral("98765"));
    EXPECT_EQ(fiscal.IdRespostaFiscal, QStringLiteral("98765"));
    fiscal.SetXML(QStringLiteral("<Integrador><Resposta><retorno>123</retorno></Resposta></Integrador>"));
    EXPECT_EQ(fiscal.IdRespostaFiscal, QStringLiteral("123"));
    TRespostaStatusPagamento status;
    status.SetXML(QStringLiteral("pendente"));
    EXPECT_EQ(status.Retorno, QStringLiteral("pendente"));
    EXPECT_EQ(status.XML(), QStringLiteral("pendente"));
}
