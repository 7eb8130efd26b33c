/*
 * Runs the SMTP sending and account-test functions against a loopback server and checks both ends:
 * what the server received, and which messages the user was shown. The fixture points the
 * process-wide program folder and registry store at a temporary directory; a test then starts a
 * server, writes its address into the settings file with pointAt, and only then sends. Shown texts
 * gather in a scripted recorder until cleared, so a count covers everything since the last clear.
 * Two tests need no delivery: one saves and rereads the settings, the other checks the connection
 * and content type texts. The last drives the settings screen through simulated input.
 */
#include "support/LoopbackSmtpServer.h"
#include "forms/ScreenInput.h"
#include "support/MimeMessage.h"
#include "support/ScriptedMessages.h"
#include "support/TestPki.h"

#include "core/FormSession.h"
#include "customers/messaging/Email.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/UserRegistry.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr char kUser[] = "loja@example.com";
constexpr char kSenha[] = "s3nh@-secreta";

// The workstation's e-mail settings in a folder of the test's own, the connection sent to the
// loopback server (the server name stays "localhost" for the certificate check).
class EmailSending : public ::testing::Test
{
protected:
    // GoogleTest builds a new fixture object for each test, so m_dir already exists here and
    // starts empty. Both paths are static settings and must be in place before a test touches
    // ConfigEmail or the registry store.
    void SetUp() override
    {
        ProgramFolder::setPath(m_dir.path());
        UserRegistry::setStorePath(m_dir.filePath("registro.ini"));
        messages = std::make_unique<ScriptedMessages>();
    }
    // Runs before the fixture's members are destroyed, so the static paths let go of m_dir while
    // the folder still exists.
    void TearDown() override
    {
        messages.reset();
        UserRegistry::setStorePath(QString());
        ProgramFolder::setPath(QString());
    }
    // The key file is the same whichever certificate is passed, so a certificate given here has to
    // belong to that key.
    static LoopbackSmtpServer::Options options(LoopbackSmtpServer::Tls tls,
                                               const QString &cert = TestPki::files().serverCert)
    {
        LoopbackSmtpServer::Options o;
        o.tls = tls;
        o.certFile = cert;
        o.keyFile = TestPki::files().serverKey;
        o.user = kUser;
        o.password = kSenha;
        return o;
    }
    void pointAt(const LoopbackSmtpServer &server)
    {
        IniFile ini(ConfigEmail::arquivo());
        ini.writeString("CaminhoEmail", "ConectarEm", QStringLiteral("127.0.0.1:%1").arg(server.port()));
        ini.writeString("CaminhoEmail", "ArquivoCAs", TestPki::files().caCert);
        ini.save();
    }
    // The subject is padded with spaces on purpose: the header check expects a bare "Ofertas". The
    // sender's address is the login name, which is why From and Reply-To are compared with the
    // same address.
    bool send(const QString &port, const QString &password = kSenha, const QString &body = "Olá",
              int bodyType = 0, const QStringList &attachments = {}, bool receipt = false)
    {
        return EnviarEmailSMTP("localhost", port, kUser, password, "Loja Exemplo", kUser,
                               "cliente@example.com", "  Ofertas  ", body, bodyType, 0, receipt,
                               attachments);
    }
    // Returns the full path. The QFile closes when it goes out of scope, so the bytes are on disk
    // before the mail code opens the attachment.
    QString file(const QString &name, const QByteArray &data)
    {
        QFile f(m_dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        f.write(data);
        return f.fileName();
    }
    QTemporaryDir m_dir;
    // Exists only between SetUp and TearDown. A test with several steps calls clear() between
    // them, so that indexes and counts start again from zero.
    std::unique_ptr<ScriptedMessages> messages;
};

TEST_F(EmailSending, EachPortDeliversWithItsOwnSecurity)
{
    struct Case
    {
        const char *port;
        LoopbackSmtpServer::Tls tls;
        bool overTls;
    };
    // Port 25 uses STARTTLS when the server offers it, even one that would take the login
    // before it.
    for (const Case &c : {Case{"25", LoopbackSmtpServer::Tls::StartTls, true},
                          Case{"465", LoopbackSmtpServer::Tls::Implicit, true},
                          Case{"587", LoopbackSmtpServer::Tls::StartTls, true}}) {
        SCOPED_TRACE(c.port);
        LoopbackSmtpServer::Options o = options(c.tls);
        o.authBeforeTls = true;
        // A new server for each port, so the count of one message and the zero logins in clear
        // belong to this case alone.
        LoopbackSmtpServer server(o);
        pointAt(server);
        EXPECT_TRUE(send(c.port)) << messages->texts().join("\n").toStdString();
        // An ASSERT because the next lines index element 0; a failure here leaves the whole test,
        // and the remaining ports are not tried.
        ASSERT_EQ(server.messages().size(), 1);
        EXPECT_EQ(server.messages()[0].overTls, c.overTls);
        EXPECT_EQ(server.messages()[0].user, QByteArray(kUser));
        EXPECT_EQ(server.loginsInClear(), 0);
    }
    // The recorder is not cleared inside the loop, so this covers all three deliveries.
    EXPECT_TRUE(messages->texts().isEmpty());
}

// A server without TLS on port 25 never gets the login, neither from the sending nor from the
// settings' test; the user is told which setting to change.
TEST_F(EmailSending, AServerWithoutTlsGetsNoLogin)
{
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::None));
    pointAt(server);
    EXPECT_FALSE(send("25"));
    EXPECT_FALSE(TestarContaSMTP("localhost", "25", kUser, kSenha));
    EXPECT_EQ(server.loginsInClear(), 0);
    EXPECT_TRUE(server.messages().isEmpty());
    const QStringList shown = messages->texts();
    // One text from the sending and one from the account test.
    ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
    for (const QString &texto : shown) {
        EXPECT_TRUE(texto.contains("não oferece conexão segura (STARTTLS)")) << texto.toStdString();
        EXPECT_TRUE(texto.contains("Informe em \"Porta\" da configuração de e-mail"))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(kSenha));
    }
}

TEST_F(EmailSending, TheMessageCarriesItsPartsAsTheAccountSendsThem)
{
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::StartTls));
    pointAt(server);
    // The length is given because the data holds a zero byte: 2 for PK, 2 control bytes, 9 for "
    // conteudo", and the literal's terminating zero make 14. Without it the array would stop at
    // 13.
    const QString zip = file("tabela.zip", QByteArray("PK\x03\x04 conteudo", 14));
    const QString html = "<HTML><BODY>Promoção de verão</BODY></HTML>";
    // The file that does not exist comes first, which shows that skipping it does not stop the one
    // after it from being attached.
    ASSERT_TRUE(send("587", kSenha, html, 1, {m_dir.filePath("sumiu.zip"), zip}, true));
    const MimePart mail = MimePart::parse(server.messages()[0].data);
    EXPECT_EQ(mail.decodedHeader("Subject"), "Ofertas");
    // The display name passed in has no full stop; the one in the header is added on the way out.
    EXPECT_EQ(mail.decodedHeader("From"), "\"Loja Exemplo.\" <loja@example.com>");
    EXPECT_EQ(mail.header("Reply-To"), "<loja@example.com>");
    EXPECT_EQ(mail.header("Disposition-Notification-To"), "<loja@example.com>");
    const QList<MimePart> parts = mail.leaves();
    ASSERT_EQ(parts.size(), 2) << "the missing file is left out without notice";
    EXPECT_EQ(parts[0].mimeType(), "text/html");
    EXPECT_EQ(parts[0].parameter("Content-Type", "charset"), "ISO-8859-1");
    EXPECT_EQ(parts[0].header("Content-Transfer-Encoding"), "quoted-printable");
    EXPECT_EQ(parts[0].header("Content-Description"), "Corpo da Mensagem");
    // The parsed body is already decoded. In Latin-1 the ã is one byte, in UTF-8 it would be two,
    // so this also proves that the declared charset is the one used.
    EXPECT_EQ(parts[0].body, html.toLatin1());
    EXPECT_EQ(parts[1].mimeType(), "text/plain");
    EXPECT_EQ(parts[1].parameter("Content-Type", "name"), "tabela.zip");
    EXPECT_EQ(parts[1].decodedHeader("Content-Description"), "Arquivo Anexo: tabela.zip");
    EXPECT_EQ(parts[1].body, QByteArray("PK\x03\x04 conteudo", 14));
    EXPECT_TRUE(messages->texts().isEmpty());
}

TEST_F(EmailSending, AnEmptyBodyGoesAsThreeDots)
{
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::StartTls));
    pointAt(server);
    // Three spaces count as empty, so the body is judged after trimming.
    ASSERT_TRUE(send("25", kSenha, "   "));
    EXPECT_EQ(MimePart::parse(server.messages()[0].data).leaves()[0].body, "...");
}

TEST_F(EmailSending, ARefusedLoginEndsInTheFatalErrorAndFalse)
{
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::StartTls));
    pointAt(server);
    EXPECT_FALSE(send("587", "errada"));
    EXPECT_TRUE(server.messages().isEmpty());
    const QStringList shown = messages->texts();
    // The order matters: first the reason for the refusal, then the general fatal error.
    ASSERT_EQ(shown.size(), 2) << shown.join("\n").toStdString();
    EXPECT_TRUE(shown[0].startsWith("Autenticação Falhou.\nVerifique seu Nome de Usuário e Senha ou \n"));
    EXPECT_TRUE(shown[1].startsWith("Erro Fatal....\nTente novamente agora ou mais tarde.\n"
                                    "A conexão com o Provedor foi interrompida."));
    EXPECT_FALSE(shown.join("").contains("errada")) << "no password in a message";

    messages->clear();
    EXPECT_FALSE(send("porta"));
    // value(0) yields an empty string when the list is empty, so a missing message fails the check
    // instead of crashing the test.
    EXPECT_TRUE(messages->texts().value(0).startsWith("Erro Fatal....")) << "a port that is no number";
}

TEST_F(EmailSending, AFailedTlsHandshakeStopsWithoutAPlainRetry)
{
    // With a certificate the client does not accept, the handshake fails before any login or
    // message is exchanged.
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::Implicit, TestPki::files().rogueCert));
    pointAt(server);
    EXPECT_FALSE(send("465"));
    EXPECT_TRUE(server.messages().isEmpty());
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("SSL da Autenticação Segura Falhou.\n\n"));

    messages->clear();
    EXPECT_FALSE(TestarContaSMTP("localhost", "465", kUser, kSenha));
    EXPECT_TRUE(messages->texts().value(0).endsWith("conexão de sua Internet.\n\nTente de novo agora ou mais tarde."));
    // The server serves one client at a time: once the second was refused, the first
    // connection's failed handshake has been counted (the client may hang up before the
    // server notices).
    EXPECT_GE(server.failedHandshakes(), 1);
}

TEST_F(EmailSending, TheAccountTestTellsALoginFromAConnection)
{
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::StartTls));
    pointAt(server);
    EXPECT_TRUE(TestarContaSMTP("localhost", "587", kUser, kSenha));
    EXPECT_TRUE(messages->texts().isEmpty());
    EXPECT_FALSE(TestarContaSMTP("localhost", "587", kUser, "errada"));
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Teste : Autenticação Falhou."));
    EXPECT_EQ(server.failedLogins(), 1);
    messages->clear();
    IniFile ini(ConfigEmail::arquivo());
    // Replaces the address written by pointAt. The arguments of the next call stay those that
    // succeeded above, so the different result comes from the connection alone.
    ini.writeString("CaminhoEmail", "ConectarEm", "127.0.0.1:1");
    ini.save();
    EXPECT_FALSE(TestarContaSMTP("localhost", "587", kUser, kSenha));
    EXPECT_TRUE(messages->texts().isEmpty()) << "a lost connection ends without a message";
}

TEST_F(EmailSending, TheSettingsKeepThePasswordProtectedAndTheMessageLines)
{
    ConfigEmail c;
    c.usuario = kUser;
    c.senha = kSenha;
    c.servidor = "smtp.example.com";
    c.porta = "587";
    // Holds a real line break and also a backslash followed by n, in "\nova". A format that stores
    // breaks as \n must escape the backslash too, or the path would come back split in two lines.
    c.mensagem = "Linha 1\nC:\\pasta\\nova";
    c.autenticacao = "S";
    ASSERT_TRUE(c.gravar());
    QFile f(ConfigEmail::arquivo());
    f.open(QIODevice::ReadOnly);
    EXPECT_FALSE(f.readAll().contains(kSenha));
    const ConfigEmail lida = ConfigEmail::ler();
    EXPECT_EQ(lida.senha, kSenha);
    EXPECT_EQ(lida.mensagem, c.mensagem);
    EXPECT_EQ(lida.autenticacao, "S");
    // A password written by hand is read as it stands, and protected at the next save.
    IniFile::write(ConfigEmail::arquivo(), "CaminhoEmail", "senha", "clara123");
    EXPECT_EQ(ConfigEmail::ler().senha, "clara123");
    // A one-line message with a backslash survives unchanged.
    IniFile::write(ConfigEmail::arquivo(), "CaminhoEmail", "mensagem", "Bom dia C:\\temp");
    EXPECT_EQ(ConfigEmail::ler().mensagem, "Bom dia C:\\temp");
}

TEST(EmailRoutines, ConnectionTextsAndContentTypes)
{
    struct Case
    {
        FlagsConexao flags;
        bool result;
        QString text;
    };
    // Flags left out of the braces are false. With the second, third and fourth all set, the proxy
    // text wins over modem and LAN.
    const Case cases[] = {
        {{false}, false, "Sem conexão."},
        {{true, true}, true, "Conexão por Modem."},
        {{true, false, true}, true, "Conexão por LAN."},
        {{true, true, true, true}, true, "Conexão por Proxy."},
        {{true, false, true, false, true}, true, "Conexão por Modem Busy."},
        {{true}, true, ""},
    };
    for (const Case &c : cases) {
        // A starting text that no case expects, so the last case proves that the text is emptied
        // and not merely left alone.
        QString texto = "antes";
        EXPECT_EQ(EstadoConexaoInternet(c.flags, texto), c.result);
        EXPECT_EQ(texto, c.text);
    }
    // 35 is still translated while 36 and -1 are out of range and must leave the string as it was,
    // which the starting value "igual" makes visible.
    for (const auto &[index, type] : {std::pair{0, "text/plain"}, {1, "text/html"},
                                      {21, "application/pdf"}, {35, "multipart/encrypted"},
                                      {36, "igual"}, {-1, "igual"}}) {
        QString t = "igual";
        TipoConteudoMIME(index, t);
        EXPECT_EQ(t, type) << index;
    }
}

} // namespace

#include "customers/messaging/ConfigEmail.h"
#include "customers/messaging/ListaAnexos.h"
#include "support/Screenshots.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>

namespace {

TEST_F(EmailSending, TheSettingsScreenSavesTestsAndSendsWithItsAccount)
{
    LoopbackSmtpServer server(options(LoopbackSmtpServer::Tls::StartTls));
    pointAt(server);
    // Stored before the form is created, and with spaces around the S: the box must still come up
    // ticked.
    IniFile::write(ConfigEmail::arquivo(), "CaminhoEmail", "autenticacao", " S ");
    // Saving the settings needs the right to change, which the ribbon's administrator has.
    FormSession::permissionsHook = [](const QString &) {
        return FormSession::Levels{true, true, true, true, true, true};
    };
    TfConfigEmail f;
    f.show();
    EXPECT_TRUE(f.chkAutenticacao->isChecked());
    EXPECT_FALSE(f.btnTeste->isVisible()) << "no developer account in the settings";
    UserInput::type(f.edtUsuario, kUser);
    UserInput::type(f.edtSenha, kSenha);
    UserInput::type(f.edtServidor, " localhost ");
    UserInput::type(f.edtPorta, "587");
    UserInput::type(f.edtRemetente, kUser);
    UserInput::type(f.edtDestinatario, "cliente@example.com");
    UserInput::type(f.edtAssunto, "Teste");
    UserInput::typeOver(f.mmMensagem, "Primeira linha\nSegunda linha\n");
    UserInput::press(f.chkAutenticacao, Qt::Key_Space); // unticked
    UserInput::clickOn(f.btnGravar);
    // After saving, the editor has lost the final line break, while the stored message checked
    // below keeps it.
    EXPECT_EQ(f.mmMensagem->toPlainText(), "Primeira linha\nSegunda linha");
    const ConfigEmail salvo = ConfigEmail::ler();
    EXPECT_EQ(salvo.mensagem, "Primeira linha\nSegunda linha\n");
    EXPECT_EQ(salvo.senha, kSenha);
    EXPECT_EQ(salvo.autenticacao, "N");
    screenshotIfAsked(&f, "config_email");

    UserInput::clickOn(f.btnTestarEmail);
    EXPECT_EQ(f.StatusBar->currentMessage(), "Teste: E-mail configurado com sucesso... ");
    // As in the direct sending, an attachment that does not exist must not make the delivery fail.
    f.lbAnexos->adicionar({m_dir.filePath("nao_existe.zip")});
    UserInput::clickOn(f.btnEnviar);
    EXPECT_EQ(f.StatusBar->currentMessage(), "E-mail enviado com sucesso... ");
    // Exactly one message also shows that the account test clicked before delivered none.
    ASSERT_EQ(server.messages().size(), 1);
    const QByteArray corpo = MimePart::parse(server.messages()[0].data).leaves()[0].body;
    // Only the two ends are compared, which leaves open how the line break between them travels.
    EXPECT_TRUE(corpo.startsWith("Primeira linha") && corpo.endsWith("Segunda linha")) << corpo.toStdString();

    messages->clear();
    UserInput::clickOn(f.btnTestarNet);
    ASSERT_EQ(messages->texts().size(), 1);
    // The result depends on the network of the machine running the test, so either state is
    // accepted; the offline text ends with the one expected for no flags above.
    EXPECT_TRUE(messages->texts()[0].startsWith("Conectado... ")
                || messages->texts()[0] == "Desconectado... Sem conexão.");
}

} // namespace
