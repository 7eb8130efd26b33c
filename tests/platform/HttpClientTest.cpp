#include "support/LoopbackPeer.h"
#include "support/LoopbackTlsServer.h"
#include "support/TestPki.h"

#include "platform/net/HttpClient.h"

#include <QFile>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>

#include <openssl/ssl.h>

// A server that takes the TLS handshake and the first bytes of a request, then hangs up while
// the client is still sending its body: the request ends with an error, and the process goes on
// (a write to the closed connection must not end it with SIGPIPE).
TEST(HttpClientTest, APeerThatHangsUpWhileTheBodyIsSentFailsTheRequestNotTheProgram)
{
    const TestPki::Files &pki = TestPki::files();
    SSL_CTX *context = SSL_CTX_new(TLS_server_method());
    ASSERT_NE(context, nullptr);
    ASSERT_EQ(SSL_CTX_use_certificate_chain_file(context, QFile::encodeName(pki.serverCert)), 1);
    ASSERT_EQ(SSL_CTX_use_PrivateKey_file(context, QFile::encodeName(pki.serverKey),
                                          SSL_FILETYPE_PEM),
              1);
    loopback::AcceptLoop peer;
    peer.start([context](int client) {
        SSL *ssl = SSL_new(context);
        SSL_set_fd(ssl, client);
        if (SSL_accept(ssl) == 1) {
            char head[1024];
            SSL_read(ssl, head, sizeof head);
        }
        SSL_free(ssl); // the loop closes the connection
    });

    HttpClient::Request request;
    request.method = "POST";
    request.url = QStringLiteral("https://127.0.0.1:%1/recepcao").arg(peer.port());
    request.body = QByteArray(16 * 1024 * 1024, 'x');
    request.caBundleFile = pki.caCert;
    request.timeoutMs = 30000;
    const HttpClient::Response response = HttpClient::perform(request);
    peer.stop();
    SSL_CTX_free(context);

    EXPECT_FALSE(response.ok);
    EXPECT_FALSE(response.error.isEmpty());
}

// The client gives up on a slow service (its time limit passes) and closes the connection; the
// service's answer then goes to the closed connection. The peer's write fails, and the process it
// runs in (the tests' own, as a shop's program would be) goes on: a loaded machine makes
// clients give up on the fake tax authority this way.
TEST(HttpClientTest, AnAnswerWrittenAfterTheClientGaveUpDoesNotEndTheProcess)
{
    const TestPki::Files &pki = TestPki::files();
    std::atomic<bool> clientGaveUp{false};
    {
        LoopbackTlsServer peer(pki.serverCert, pki.serverKey);
        peer.respond("/lento", [&clientGaveUp](const LoopbackTlsServer::Request &) {
            for (int i = 0; i < 1000 && !clientGaveUp; ++i)
                QThread::msleep(10);
            return LoopbackTlsServer::Answer{200, QByteArray(4 * 1024 * 1024, 'x'), {}};
        });
        HttpClient::Request request;
        request.method = "POST";
        request.url = peer.url("/lento");
        request.body = "<consulta/>";
        request.caBundleFile = pki.caCert;
        request.timeoutMs = 2000;
        const HttpClient::Response response = HttpClient::perform(request);
        clientGaveUp = true;
        EXPECT_FALSE(response.ok);
        ASSERT_EQ(peer.requests().size(), 1);
        // Leaving the scope waits for the peer to write its answer to the closed connection:
        // the process is still here after it.
    }
}
