#include "SecurityTestSupport.h"

#include "support/LoopbackHttpServer.h"
#include "support/LoopbackTlsServer.h"

#include <QElapsedTimer>

#include <sys/socket.h>
#include <unistd.h>

using namespace SecurityTest;

namespace {

const QByteArray kEnvelope =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><soap12:Envelope "
    "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Body>"
    "<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">"
    "<consStatServ versao=\"4.00\"><xServ>STATUS</xServ><xMotivo>ação</xMotivo></consStatServ>"
    "</nfeDadosMsg></soap12:Body></soap12:Envelope>";
const QByteArray kResposta = "<retConsStatServ><cStat>107</cStat></retConsStatServ>";
const QString kAcao =
    QStringLiteral("http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF");

// The tax authority's side: a server of the test authority that requires a client
// certificate from it.
std::unique_ptr<LoopbackTlsServer> sefaz()
{
    const TestPki::Files &f = TestPki::files();
    auto server = std::make_unique<LoopbackTlsServer>(f.serverCert, f.serverKey, f.caCert);
    server->answer("/ws/status", 200, kResposta);
    server->answer("/ws/falha", 500, "<soap:Fault>Rejeição</soap:Fault>");
    return server;
}

// The issuer's facade, trusting the test authority besides the system's.
std::unique_ptr<TDFeSSL> emissor()
{
    auto ssl = facade();
    ssl->SetArquivoCAs(TestPki::files().caCert);
    return ssl;
}

// A server that answers its status and headers at once and then the body one byte a second,
// so that the client is never idle long enough to give up by itself.
class TricklingServer
{
public:
    TricklingServer()
    {
        m_loop.start([this](int client) {
            loopback::limitIdleTime(client, 5);
            char buffer[4096];
            QByteArray head;
            while (!head.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    return;
                head.append(buffer, n);
            }
            const QByteArray start = "HTTP/1.1 200 OK\r\nContent-Type: application/soap+xml\r\n"
                                     "Content-Length: 100000\r\n\r\n<";
            if (::send(client, start.constData(), size_t(start.size()), MSG_NOSIGNAL) < 0)
                return;
            // Until the client hangs up (or the test ends).
            while (!m_stop && ::send(client, "x", 1, MSG_NOSIGNAL) == 1)
                ::usleep(1000 * 1000);
        });
    }
    ~TricklingServer()
    {
        m_stop = true;
        m_loop.stop();
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/ws").arg(m_loop.port()); }

private:
    std::atomic<bool> m_stop{false};
    loopback::AcceptLoop m_loop;
};

} // namespace

TEST(HttpsTransport, PostsTheSoapEnvelopeWithTheClientCertificate)
{
    auto server = sefaz();
    auto ssl = emissor();
    EXPECT_EQ(ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao), kResposta);
    EXPECT_EQ(ssl->HTTPResultCode(), 200);
    EXPECT_EQ(ssl->InternalErrorCode(), 0);

    const QList<LoopbackTlsServer::Request> requests = server->requests();
    ASSERT_EQ(requests.size(), 1);
    const LoopbackTlsServer::Request &r = requests.first();
    EXPECT_EQ(r.method, QByteArray("POST"));
    EXPECT_EQ(r.body, kEnvelope);
    EXPECT_EQ(r.headers.value("content-type"), QByteArray("application/soap+xml; charset=utf-8"));
    EXPECT_EQ(r.headers.value("soapaction"), '"' + kAcao.toUtf8() + '"');
    EXPECT_EQ(r.headers.value("user-agent"), QByteArray("Synapse OpenSSL Tuca/1.0"));
    EXPECT_EQ(r.headers.value("host"), "127.0.0.1:" + QByteArray::number(server->port()));
    EXPECT_FALSE(r.headers.contains("expect"));
    EXPECT_TRUE(r.clientSubject.contains(QLatin1String("CN=LOJA EXEMPLO LTDA:11222333000181")))
        << r.clientSubject.toStdString();

    // A certificate protected the old way (RC2) is presented as well.
    auto antigo = facade(TestPki::files().legacyPfx);
    antigo->SetArquivoCAs(TestPki::files().caCert);
    EXPECT_EQ(antigo->Enviar(kEnvelope, server->url("/ws/status"), kAcao), kResposta);

    // No SOAP action: no header; another MIME type goes as given.
    ssl->Enviar(kEnvelope, server->url("/ws/status"), QString(), QStringLiteral("text/xml"));
    const LoopbackTlsServer::Request semAcao = server->requests().last();
    EXPECT_FALSE(semAcao.headers.contains("soapaction"));
    EXPECT_EQ(semAcao.headers.value("content-type"), QByteArray("text/xml"));
}

TEST(HttpsTransport, RefusesAServerItCannotTrust)
{
    const TestPki::Files &f = TestPki::files();
    LoopbackTlsServer impostor(f.rogueCert, f.serverKey);
    impostor.answer("/ws/status", 200, kResposta);
    auto ssl = emissor();
    const QString erro = dfeError([&] { ssl->Enviar(kEnvelope, impostor.url("/ws/status"),
                                                    kAcao); });
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro Interno: %1\r\nErro HTTP: 0\r\nURL: %2\r\n")
                                    .arg(ssl->InternalErrorCode())
                                    .arg(impostor.url("/ws/status"))))
        << erro.toStdString();
    EXPECT_NE(ssl->InternalErrorCode(), 0);
    EXPECT_TRUE(impostor.requests().isEmpty());

    // The genuine server with only the system's authorities: not trusted either.
    auto server = sefaz();
    ssl->SetArquivoCAs(QString());
    EXPECT_NE(dfeError([&] { ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao); }),
              QStringLiteral("<nothing raised>"));
    EXPECT_TRUE(server->requests().isEmpty());

    // Checking switched off on purpose: the impostor is answered.
    ssl->SetVerificarCertificadoServidor(false);
    EXPECT_EQ(ssl->Enviar(kEnvelope, impostor.url("/ws/status"), kAcao), kResposta);
}

TEST(HttpsTransport, FailuresCarryTheCodesAndTheAddress)
{
    auto server = sefaz();
    auto ssl = emissor();
    const QString falha = dfeError([&] { ssl->Enviar(kEnvelope, server->url("/ws/falha"),
                                                     kAcao); });
    EXPECT_TRUE(falha.startsWith(QStringLiteral("Erro Interno: 0\r\nErro HTTP: 500\r\nURL: ")
                                 + server->url("/ws/falha") + QLatin1String("\r\n")))
        << falha.toStdString();
    EXPECT_EQ(ssl->HTTPResultCode(), 500);

    // The server asks for a certificate that is not presented.
    ssl->SetUseCertificateHTTP(false);
    EXPECT_TRUE(dfeError([&] { ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao); })
                    .startsWith(QLatin1String("Erro Interno: ")));
    EXPECT_EQ(server->requests().size(), 1);
    ssl->SetUseCertificateHTTP(true);

    // Protocols the library does not offer, and a certificate that cannot be read, stop
    // the send before any connection.
    const int handshakes = server->failedHandshakes();
    ssl->SetSSLType(LT_SSHv2);
    EXPECT_TRUE(dfeError([&] { ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao); })
                    .endsWith(QStringLiteral(", não suporta LT_SSHv2")));
    ssl->SetSSLType(LT_SSLv2);
    EXPECT_TRUE(dfeError([&] { ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao); })
                    .contains(QLatin1String("OpenSSL")));
    ssl->SetSSLType(LT_TLSv1_2);
    EXPECT_EQ(ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao), kResposta);
    ssl->SetSenha("errada");
    EXPECT_TRUE(dfeError([&] { ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao); })
                    .startsWith(QStringLiteral("Erro ao ler informações do Certificado.")));
    EXPECT_EQ(server->failedHandshakes(), handshakes);
    EXPECT_EQ(server->requests().size(), 2);
}

TEST(HttpsTransport, GoesThroughTheConfiguredProxy)
{
    LoopbackHttpServer proxy;
    auto ssl = emissor();
    ssl->SetProxyHost(QStringLiteral("127.0.0.1"));
    ssl->SetProxyPort(QString::number(proxy.port()));
    ssl->SetProxyUser(QStringLiteral("usuario"));
    ssl->SetProxyPass(QStringLiteral("segredo"));
    // The proxy refuses the tunnel; what matters is what it was asked.
    EXPECT_NE(dfeError([&] { ssl->Enviar(kEnvelope, QStringLiteral("https://sefaz.example:8443/ws"),
                                         kAcao); }),
              QStringLiteral("<nothing raised>"));
    ASSERT_FALSE(proxy.requests().isEmpty());
    const LoopbackHttpServer::Request connect = proxy.requests().first();
    EXPECT_EQ(connect.method, QByteArray("CONNECT"));
    EXPECT_EQ(connect.path, QByteArray("sefaz.example:8443"));
    EXPECT_EQ(connect.headers.value("proxy-authorization"),
              "Basic " + QByteArray("usuario:segredo").toBase64());
}

TEST(HttpsTransport, AThreadedSendGivesUpAtItsDeadline)
{
    auto server = sefaz();
    auto ssl = emissor();
    ssl->SetTimeOutPorThread(true);
    ssl->SetTimeOut(3000);
    EXPECT_EQ(ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao), kResposta);

    const QString recusada = dfeError([&] {
        ssl->Enviar(kEnvelope,
                    QStringLiteral("https://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()),
                    kAcao);
    });
    EXPECT_TRUE(recusada.startsWith(QLatin1String("Erro na thread de envio: Erro Interno: ")))
        << recusada.toStdString();

    // Below one second the deadline is the start: the caller waits one pause at most.
    UnansweredPort mudo;
    ssl->SetTimeOut(900);
    QElapsedTimer relogio;
    relogio.start();
    EXPECT_EQ(dfeError([&] { ssl->Enviar(kEnvelope, mudo.url(), kAcao); }),
              QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    // Far below the 900 ms a wait for the time-out would take, so a loaded machine passes.
    EXPECT_LT(relogio.elapsed(), 700);

    // The abandoned worker keeps the send lock until its transport gives up; the next send
    // waits for it and then goes through.
    ssl->SetTimeOutPorThread(false);
    EXPECT_EQ(ssl->Enviar(kEnvelope, server->url("/ws/status"), kAcao), kResposta);
}

TEST(HttpsTransport, AServerThatTricklesItsAnswerIsCutOffWhenTheExchangeTakesTooLong)
{
    // Each byte comes within the time-out, so only a limit on the whole exchange ends it:
    // six times the time-out of one second.
    TricklingServer lento;
    auto ssl = emissor();
    ssl->SetUseCertificateHTTP(false);
    ssl->SetTimeOut(1000);
    QElapsedTimer relogio;
    relogio.start();
    const QString erro = dfeError([&] { ssl->Enviar(kEnvelope, lento.url(), kAcao); });
    const qint64 levou = relogio.elapsed();
    EXPECT_TRUE(erro.startsWith(QStringLiteral("Erro Interno: 28\r\n"))) << erro.toStdString();
    EXPECT_GE(levou, 5500);
    // Far below the hundred thousand seconds the body would take; room for a loaded machine.
    EXPECT_LT(levou, 30000);
}
