/*
 * Sends mail through SmtpClient and the TDAVeZivo component to an SMTP server on the loopback
 * address, then checks both what that server recorded and the error text the caller gets.
 * serverOptions and account build the two matching ends of a conversation from the same user,
 * password and test certificates, and a test alters one end to bring about its case. The server
 * has to exist before the client settings are built, because its port goes into them. Message
 * contents are mostly checked by parsing the received bytes again with MimePart.
 */
#include "support/LoopbackSmtpServer.h"
#include "support/MimeMessage.h"
#include "support/Printers.h"
#include "support/TestPki.h"

#include "platform/Exceptions.h"
#include "platform/net/DAVeZivo.h"
#include "platform/net/SmtpClient.h"

#include <QUrl>
#include <memory>
#include <gtest/gtest.h>

namespace {

constexpr char kUser[] = "loja@example.com";
constexpr char kSenha[] = "s3nh@-secreta";

// The user and password are the ones account() sends, so a login matches unless a test changes one
// end. The one rejected recipient serves the case where the connection and the login are good and
// the address is not.
LoopbackSmtpServer::Options serverOptions(LoopbackSmtpServer::Tls tls,
                                          const QString &cert = TestPki::files().serverCert)
{
    LoopbackSmtpServer::Options o;
    o.tls = tls;
    o.certFile = cert;
    o.keyFile = TestPki::files().serverKey;
    o.user = kUser;
    o.password = kSenha;
    o.rejectedRecipients = {"ninguem@example.com"};
    return o;
}

// caBundleFile names the test authority's certificate, the one the server certificate is checked
// against; the rogue certificate used further down must fail that same check.
SmtpClient::Settings account(const LoopbackSmtpServer &server, SmtpClient::Security security)
{
    SmtpClient::Settings s;
    s.host = QStringLiteral("127.0.0.1");
    s.port = server.port();
    s.security = security;
    s.user = QString::fromLatin1(kUser);
    s.password = QString::fromLatin1(kSenha);
    s.caBundleFile = TestPki::files().caCert;
    s.connectTimeoutMs = 5000;
    s.timeoutMs = 20000;
    return s;
}

// The text holds a letter beyond ASCII, so even this small message has to come through encoding
// and decoding unchanged.
MailMessage simpleMessage()
{
    MailMessage m;
    m.from = {QString::fromLatin1(kUser), QStringLiteral("Loja Exemplo")};
    m.to = {{QStringLiteral("cliente@example.com"), QString()}};
    m.subject = QStringLiteral("Teste");
    m.text = QStringLiteral("Olá");
    return m;
}

// An empty result means the message was sent. Only Error and the types derived from it are turned
// into text; another exception would leave the function and fail the test.
QString sendError(const SmtpClient::Settings &settings, const MailMessage &message)
{
    try {
        SmtpClient::send(settings, message);
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

TEST(SmtpClient, DeliversAMimeMessageWithUnicodeHeadersBodiesAndAttachmentsOverTls)
{
    LoopbackSmtpServer server(serverOptions(LoopbackSmtpServer::Tls::Implicit));
    MailMessage m;
    // The comma forces quotes around the name in the From header: without them it would read as
    // the end of one address and the start of another.
    m.from = {QString::fromLatin1(kUser), QStringLiteral("Loja Exemplo, Matriz")};
    m.to = {{QStringLiteral("joao@example.com"), QStringLiteral("João Conceição")},
            {QStringLiteral("ana@example.com"), QString()}};
    m.cc = {{QStringLiteral("gerente@example.com"), QString()}};
    // A blind copy goes to the server as an envelope recipient but must not show in the message
    // itself; both halves are checked below.
    m.bcc = {{QStringLiteral("arquivo@example.com"), QString()}};
    m.replyTo = {{QStringLiteral("financeiro@example.com"), QString()}};
    // Long enough to need several encoded words, with a character outside the BMP.
    m.subject = QStringLiteral("Cobrança de março – boletos nº 12 e 13 😀 vencimento em dez dias");
    // A line with a lone dot ends the data in SMTP, so a leading dot is doubled on the wire and
    // taken off again by the receiver. The second line must come back with exactly one dot.
    m.text = QStringLiteral("Segue o boleto.\r\n.Linha que começa com ponto\r\n");
    m.html = QStringLiteral("<p>Segue o <b>boleto</b>.</p>");
    // 3009 bytes that run through all 256 values nearly twelve times, NUL, CR and LF included, so
    // an encoding that alters even one value shows in the comparison of the body.
    QByteArray pdf("%PDF-1.4\n");
    for (int i = 0; i < 3000; ++i)
        pdf += char(i % 256);
    // The empty third value gives no MIME type, yet application/pdf is expected below. The true
    // after it asks for an inline part, the false of the next attachment for an ordinary one.
    m.attachments << MailAttachment{pdf, QStringLiteral("boleto.pdf"), QString(), true, QString()};
    m.attachments << MailAttachment{QByteArray("a;b\r\n"), QStringLiteral("relação março.csv"),
                                    QStringLiteral("text/csv"), false, QString()};
    SmtpClient::send(account(server, SmtpClient::Security::ImplicitTls), m);

    // An ASSERT, because front() on an empty list is undefined behaviour.
    ASSERT_EQ(server.messages().size(), 1);
    const LoopbackSmtpServer::Message received = server.messages().front();
    EXPECT_TRUE(received.overTls);
    EXPECT_EQ(received.user, QByteArray(kUser));
    EXPECT_EQ(received.from, QByteArray(kUser));
    // The envelope lists To, then Cc, then Bcc, as bare addresses without display names.
    EXPECT_EQ(received.recipients,
              (QList<QByteArray>{"joao@example.com", "ana@example.com", "gerente@example.com",
                                 "arquivo@example.com"}));
    const MimePart mail = MimePart::parse(received.data);
    EXPECT_EQ(mail.decodedHeader("Subject"), m.subject);
    EXPECT_EQ(mail.decodedHeader("From"),
              QStringLiteral("\"Loja Exemplo, Matriz\" <loja@example.com>"));
    EXPECT_EQ(mail.decodedHeader("To"),
              QStringLiteral("João Conceição <joao@example.com>, <ana@example.com>"));
    EXPECT_EQ(mail.header("Cc"), QByteArray("<gerente@example.com>"));
    EXPECT_EQ(mail.header("Reply-To"), QByteArray("<financeiro@example.com>"));
    EXPECT_TRUE(mail.header("Bcc").isEmpty());
    EXPECT_FALSE(received.data.contains("arquivo@example.com"));
    EXPECT_FALSE(mail.header("Date").isEmpty());
    EXPECT_FALSE(mail.header("Message-ID").isEmpty());
    // SMTP allows 998 characters and a CRLF in a line. Splitting at LF leaves the CR on each
    // piece, hence 999.
    for (const QByteArray &line : received.data.split('\n'))
        EXPECT_LE(line.size(), 999);

    const QList<MimePart> leaves = mail.leaves();
    // The indexes below rely on four parts in this order: text, HTML, inline file, attachment.
    ASSERT_EQ(leaves.size(), 4);
    EXPECT_EQ(leaves[0].mimeType(), QByteArray("text/plain"));
    EXPECT_EQ(QString::fromUtf8(leaves[0].body), m.text);
    EXPECT_EQ(leaves[1].mimeType(), QByteArray("text/html"));
    EXPECT_EQ(QString::fromUtf8(leaves[1].body), m.html);
    EXPECT_EQ(leaves[2].mimeType(), QByteArray("application/pdf"));
    EXPECT_TRUE(leaves[2].header("Content-Disposition").startsWith("inline"));
    EXPECT_EQ(leaves[2].parameter("Content-Disposition", "filename"), QByteArray("boleto.pdf"));
    EXPECT_EQ(leaves[2].body, pdf);
    EXPECT_TRUE(leaves[3].header("Content-Disposition").startsWith("attachment"));
    // The extended filename* parameter has the form charset'language'name. mid(7) skips the seven
    // characters of UTF-8'' and leaves the percent-encoded name.
    EXPECT_EQ(QUrl::fromPercentEncoding(leaves[3]
                                            .parameter("Content-Disposition", "filename*")
                                            .mid(7)),
              QStringLiteral("relação março.csv"));
    EXPECT_EQ(leaves[3].body, QByteArray("a;b\r\n"));
}

TEST(SmtpClient, StartTlsIsRequiredAndPlainServersNeedNoAccount)
{
    {
        LoopbackSmtpServer server(serverOptions(LoopbackSmtpServer::Tls::StartTls));
        SmtpClient::send(account(server, SmtpClient::Security::StartTls), simpleMessage());
        ASSERT_EQ(server.messages().size(), 1);
        // The session starts in clear here, so this shows that the message itself went over only
        // after the switch to TLS.
        EXPECT_TRUE(server.messages().front().overTls);
        EXPECT_EQ(server.messages().front().user, QByteArray(kUser));
    }
    {
        // A relay without TLS or authentication (an office's own server).
        LoopbackSmtpServer server;
        SmtpClient::Settings s = account(server, SmtpClient::Security::StartTlsWhenOffered);
        // With no user there is no login to protect, so StartTlsWhenOffered may go on in clear
        // when the server offers no TLS. The next test uses the same mode with a user and expects
        // a refusal.
        s.user.clear();
        s.password.clear();
        SmtpClient::send(s, simpleMessage());
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_FALSE(server.messages().front().overTls);
        EXPECT_EQ(MimePart::parse(server.messages().front().data).leaves().front().body,
                  QByteArray("Olá"));
    }
}

// Without TLS from the start, STARTTLS is used whenever the server offers it, also by a server
// that would take the login before it; a server that offers no TLS is left before the login,
// with the setting to change named. Sending and the account test alike.
TEST(SmtpClient, ALoginNeverCrossesTheNetworkInClear)
{
    using Tls = LoopbackSmtpServer::Tls;
    // Handed to the client as tlsSetting and looked for word for word in the error, so that the
    // user learns which setting to change.
    const QString ajuste = QStringLiteral("Marque a conexão segura na configuração.");
    struct Case
    {
        const char *name;
        Tls serverTls;
        bool withLogin;
        bool accountTestOnly;
        bool delivered;
    };
    const Case cases[] = {
        {"server offers STARTTLS and a login before it", Tls::StartTls, true, false, true},
        {"the account test, same server", Tls::StartTls, true, true, true},
        {"no login: the message still goes over TLS", Tls::StartTls, false, false, true},
        {"server without TLS", Tls::None, true, false, false},
        {"the account test, server without TLS", Tls::None, true, true, false},
    };
    for (const Case &c : cases) {
        LoopbackSmtpServer::Options o = serverOptions(c.serverTls);
        // The server would take a login before STARTTLS, so a client that logs in too early
        // succeeds and is counted by loginsInClear() instead of being turned away unnoticed.
        o.authBeforeTls = true;
        // The account is dropped on both ends, so the server expects no login from a client that
        // has none to give.
        if (!c.withLogin)
            o.user.clear();
        LoopbackSmtpServer server(o);
        SmtpClient::Settings s = account(server, SmtpClient::Security::StartTlsWhenOffered);
        s.tlsSetting = ajuste;
        if (!c.withLogin) {
            s.user.clear();
            s.password.clear();
        }
        QString error;
        // Starting from Other means that a case in which nothing is thrown cannot pass for NoTls.
        SmtpClient::Failure::Kind kind = SmtpClient::Failure::Other;
        try {
            if (c.accountTestOnly)
                SmtpClient::login(s);
            else
                SmtpClient::send(s, simpleMessage());
        } catch (const SmtpClient::Failure &f) {
            error = f.message();
            kind = f.kind();
        }
        // Stands outside the branches because it must hold whether the message was delivered or
        // refused.
        EXPECT_EQ(server.loginsInClear(), 0) << c.name;
        if (c.delivered) {
            EXPECT_EQ(error, QString()) << c.name;
            // The account test logs in without sending a message, so there is nothing recorded to
            // look at.
            if (!c.accountTestOnly) {
                ASSERT_EQ(server.messages().size(), 1) << c.name;
                EXPECT_TRUE(server.messages().front().overTls) << c.name;
                EXPECT_EQ(server.messages().front().user,
                          c.withLogin ? QByteArray(kUser) : QByteArray()) << c.name;
            }
        } else {
            EXPECT_EQ(kind, SmtpClient::Failure::NoTls) << c.name;
            EXPECT_TRUE(error.contains(QStringLiteral("não oferece conexão segura (STARTTLS)")))
                << c.name << ": " << error.toStdString();
            EXPECT_TRUE(error.contains(ajuste)) << c.name;
            EXPECT_TRUE(server.messages().isEmpty()) << c.name;
        }
    }
}

// Each case spoils one thing in a setup that otherwise works and looks for the part of the error
// that explains it. No message may have been delivered in any of them.
TEST(SmtpClient, FailuresAreExplainedWithoutThePassword)
{
    using Tls = LoopbackSmtpServer::Tls;
    using Security = SmtpClient::Security;
    struct Case
    {
        const char *name;
        Tls serverTls;
        bool rogueCertificate;
        Security security;
        const char *password;
        const char *recipient;
        const char *expected;
    };
    // In the last case the address carries a line break and a further RCPT command. Written to the
    // connection as it stands it would add a second recipient, so it must be refused as an
    // address, and the expected text ends just before the break.
    const Case cases[] = {
        {"untrusted certificate", Tls::Implicit, true, Security::ImplicitTls, kSenha,
         "cliente@example.com", "o certificado do servidor não é confiável"},
        {"wrong password", Tls::Implicit, false, Security::ImplicitTls, "s3nh@-errada",
         "cliente@example.com", "o servidor recusou o usuário ou a senha"},
        {"no STARTTLS offered", Tls::None, false, Security::StartTls, kSenha,
         "cliente@example.com", "o servidor não oferece conexão segura (STARTTLS)"},
        {"recipient refused", Tls::Implicit, false, Security::ImplicitTls, kSenha,
         "ninguem@example.com", "Falha ao enviar o e-mail pelo servidor 127.0.0.1:"},
        {"address with a line break", Tls::Implicit, false, Security::ImplicitTls, kSenha,
         "a@example.com>\r\nRCPT TO:<b@example.com",
         "Endereço de e-mail inválido: a@example.com>"},
    };
    for (const Case &c : cases) {
        LoopbackSmtpServer server(serverOptions(
            c.serverTls, c.rogueCertificate ? TestPki::files().rogueCert
                                            : TestPki::files().serverCert));
        SmtpClient::Settings s = account(server, c.security);
        s.password = QString::fromLatin1(c.password);
        MailMessage m = simpleMessage();
        m.to = {{QString::fromLatin1(c.recipient), QString()}};
        const QString error = sendError(s, m);
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.expected))) << c.name << ": "
                                                                   << error.toStdString();
        // Looks for the password this case used: in the wrong password case that is the mistyped
        // one, which must not be shown either.
        EXPECT_FALSE(error.contains(QString::fromLatin1(c.password))) << c.name;
        EXPECT_TRUE(server.messages().isEmpty()) << c.name;
    }
}

} // namespace

// The mail component of the fiscal screens tries a busy server again, up to its attempts, but
// not a login the server refuses.
TEST(MailComponent, ABusyServerIsTriedAgainUpToTheAttemptsAWrongPasswordOnlyOnce)
{
    // Sets neither TLS nor a login, which is enough for a server built without an account; the
    // last two cases add what they need before sending.
    const auto componente = [](const LoopbackSmtpServer &server, int tentativas) {
        auto m = std::make_unique<TDAVeZivo>();
        m->Host = QStringLiteral("127.0.0.1");
        m->Port = QString::number(server.port());
        m->From = QString::fromLatin1(kUser);
        m->Attempts = tentativas;
        m->AddAddress(QStringLiteral("cliente@example.com"));
        m->SetSubject(QStringLiteral("Sua NF-e"));
        m->SetBody(QStringLiteral("Segue a NF-e."));
        return m;
    };
    const auto erroDe = [](TDAVeZivo &m) {
        try {
            m.Send();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };

    // Turned away twice, then accepted: the third attempt delivers.
    LoopbackSmtpServer::Options ocupado;
    // The first two connections are turned away. Three attempts therefore end in a delivery on the
    // third, while two attempts end on the second refusal. Each run gets its own server, since the
    // first one has used up its refusals.
    ocupado.busyConnections = 2;
    LoopbackSmtpServer paciente(ocupado);
    // The component is a temporary that lives until the end of the full expression, long enough
    // for erroDe, which takes it by reference.
    EXPECT_EQ(erroDe(*componente(paciente, 3)), QString());
    EXPECT_EQ(paciente.connections(), 3);
    ASSERT_EQ(paciente.messages().size(), 1);
    EXPECT_TRUE(paciente.messages().first().data.contains("Sua NF-e"));

    // Two attempts are not enough: the last refusal is told.
    LoopbackSmtpServer apressado(ocupado);
    EXPECT_FALSE(erroDe(*componente(apressado, 2)).isEmpty());
    EXPECT_EQ(apressado.connections(), 2);
    EXPECT_TRUE(apressado.messages().isEmpty());

    // A wrong password is tried once.
    LoopbackSmtpServer seguro(serverOptions(LoopbackSmtpServer::Tls::Implicit));
    auto m = componente(seguro, 3);
    m->SetSSL = true;
    m->CaBundleFile = TestPki::files().caCert;
    m->Username = QString::fromLatin1(kUser);
    m->Password = QStringLiteral("s3nh@-errada");
    EXPECT_TRUE(erroDe(*m).contains("o servidor recusou o usuário ou a senha"));
    // Three attempts were allowed, so a single connection shows that the refused login ended them.
    EXPECT_EQ(seguro.connections(), 1);
    EXPECT_EQ(seguro.failedLogins(), 1);

    // Nor a server that offers no TLS, which never gets the login; the account's setting is
    // named.
    LoopbackSmtpServer::Options semTls = serverOptions(LoopbackSmtpServer::Tls::None);
    LoopbackSmtpServer aberto(semTls);
    auto semSsl = componente(aberto, 3);
    semSsl->Username = QString::fromLatin1(kUser);
    semSsl->Password = QString::fromLatin1(kSenha);
    // The quotes inside this text must also reach the error unchanged.
    semSsl->TlsSetting = QStringLiteral("Marque \"Autenticação SSL\".");
    const QString erro = erroDe(*semSsl);
    EXPECT_TRUE(erro.contains("Marque \"Autenticação SSL\".")) << erro.toStdString();
    EXPECT_FALSE(erro.contains(kSenha));
    EXPECT_EQ(aberto.connections(), 1);
    EXPECT_EQ(aberto.loginsInClear(), 0);
    EXPECT_TRUE(aberto.messages().isEmpty());
}
