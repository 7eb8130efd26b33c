/*
 * Checks how boleto e-mails its rendered slips through a TDAVeZivo sender attached with SetMAIL.
 * One test uses the real sender against a loopback SMTP server and parses the message received;
 * the others use a recording sender that never opens a connection. EnviarEmail renders the slips
 * to a file, fills in recipients, bodies and attachments on the sender, then calls Send. A sender
 * must therefore be attached first, and a failure while rendering must leave nothing sent.
 */
#include "BoletoPrintingFixture.h"

#include "platform/net/DAVeZivo.h"
#include "support/LoopbackSmtpServer.h"
#include "support/MimeMessage.h"
#include "support/TestPki.h"

namespace {

// The mail sender, recording what the boleto component asks of it instead of sending.
class CarteiroGravador : public TDAVeZivo
{
public:
    QStringList enderecos;
    QStringList copias;
    QStringList anexos;
    int enviados = 0;
    MailMessage enviada;

    void AddAddress(const QString &Email, const QString &Name) override
    {
        enderecos << Email;
        TDAVeZivo::AddAddress(Email, Name);
    }
    void AddCC(const QString &Email, const QString &Name) override
    {
        copias << Email;
        TDAVeZivo::AddCC(Email, Name);
    }
    void AddAttachment(const QString &Path, const QString &Description,
                       TDisposition Disposition) override
    {
        anexos << Path;
        TDAVeZivo::AddAttachment(Path, Description, Disposition);
    }
    // Does not call the base Send, so nothing leaves the process. The message is copied at this
    // moment, which keeps it available for checking even if the sender's fields change later.
    void Send() override
    {
        ++enviados;
        enviada = Message();
    }
};

class BoletoEmail : public BoletoPrintingTest
{
protected:
    void SetUp() override
    {
        BoletoPrintingTest::SetUp();
        bradesco();
        // The name has no extension on purpose: rendering adds .pdf or .html, and the tests look
        // for the resulting path in dir.
        printer.setNomeArquivo(dir.filePath(QStringLiteral("boleto")));
    }
};

// Runs the whole path over STARTTLS with a login. The user and password given to the server must
// equal those set on the sender, and CaBundleFile names the test CA so that the server's
// certificate can be verified.
TEST_F(BoletoEmail, OneMessageReachesBothRecipientsWithThePdfInline)
{
    LoopbackSmtpServer::Options options;
    options.tls = LoopbackSmtpServer::Tls::StartTls;
    options.certFile = TestPki::files().serverCert;
    options.keyFile = TestPki::files().serverKey;
    options.user = "cobranca@loja.com.br";
    options.password = "segredo";
    LoopbackSmtpServer server(options);
    TDAVeZivo mail;
    mail.Host = QStringLiteral("127.0.0.1");
    mail.Port = QString::number(server.port());
    mail.Username = QStringLiteral("cobranca@loja.com.br");
    mail.Password = QStringLiteral("segredo");
    mail.FromName = QStringLiteral("Loja Exemplo");
    mail.SetTLS = true;
    mail.CaBundleFile = TestPki::files().caCert;
    mail.SetIsHTML(true);
    boleto.SetMAIL(&mail);

    boleto.EnviarEmail(QStringLiteral("a@x.com; b@y.com"), QStringLiteral("Boleto de março"),
                       {QStringLiteral("<p>Segue o <b>boleto</b> de março.</p>"),
                        QStringLiteral("Obrigado.")});

    // Asserted because front() needs a message. One message listing both recipients shows that the
    // mail was not sent once per address.
    ASSERT_EQ(server.messages().size(), 1);
    const LoopbackSmtpServer::Message received = server.messages().front();
    EXPECT_EQ(received.recipients, (QList<QByteArray>{"a@x.com", "b@y.com"}));
    const MimePart message = MimePart::parse(received.data);
    EXPECT_EQ(message.decodedHeader("Subject"), QStringLiteral("Boleto de março"));
    const QList<MimePart> parts = message.leaves();
    // The plain text comes before the HTML because mail readers prefer the last alternative they
    // can show. The size is asserted since the parts are indexed below.
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].mimeType(), QByteArray("text/plain"));
    // The text part is derived from the HTML paragraphs: tags are dropped and each paragraph ends
    // in CRLF.
    EXPECT_EQ(QString::fromUtf8(parts[0].body),
              QStringLiteral("Segue o boleto de março.\r\nObrigado.\r\n"));
    EXPECT_EQ(parts[1].mimeType(), QByteArray("text/html"));
    const QString pdf = dir.filePath(QStringLiteral("boleto.pdf"));
    // Rendering writes the completed path back into the printer, extension included.
    EXPECT_EQ(printer.NomeArquivo(), pdf);
    EXPECT_EQ(parts[2].mimeType(), QByteArray("application/pdf"));
    EXPECT_TRUE(parts[2].header("Content-Disposition").startsWith("inline"));
    EXPECT_EQ(parts[2].parameter("Content-Disposition", "filename"), QByteArray("boleto.pdf"));
    EXPECT_EQ(parts[2].body, readFile(pdf));
    EXPECT_TRUE(parts[2].body.startsWith("%PDF"));
}

TEST_F(BoletoEmail, RecipientsAreSplitAtSemicolonsOrElseAtCommas)
{
    struct Case
    {
        const char *para;
        QStringList recipients;
    };
    // Once a semicolon separates the list, commas are ordinary text, so the third case gives two
    // entries and not three. Quotes protect a separator and are then removed, a doubled quote
    // stands for one, and blanks or tabs after a separator are dropped. A trailing separator
    // produces a last, empty recipient.
    const Case cases[] = {
        {"a@x.com; b@y.com", {"a@x.com", "b@y.com"}},
        {"a@x.com, b@y.com", {"a@x.com", "b@y.com"}},
        {"a@x.com, b@y.com;c@z.com", {"a@x.com, b@y.com", "c@z.com"}},
        {"\"Ana; Souza\" <a@x.com>;\t b@y.com", {"Ana; Souza <a@x.com>", "b@y.com"}},
        {"\"a\"\"b\"", {"a\"b"}},
        {"a@x.com;", {"a@x.com", ""}},
    };
    for (const Case &c : cases) {
        // A fresh sender for each case, because the recorded addresses and the send count
        // accumulate.
        CarteiroGravador mail;
        boleto.SetMAIL(&mail);
        boleto.EnviarEmail(QString::fromUtf8(c.para), QStringLiteral("Boleto"));
        EXPECT_EQ(mail.enderecos, c.recipients) << c.para;
        EXPECT_EQ(mail.enviados, 1);
    }
}

TEST_F(BoletoEmail, BodiesCopiesAndAttachmentsFollowTheSender)
{
    CarteiroGravador mail;
    boleto.SetMAIL(&mail);
    const QString extra = dir.filePath(QStringLiteral("contrato.txt"));
    QFile f(extra);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("contrato");
    // Closing flushes the text to disk, so the sender finds all of it when it reads the
    // attachment.
    f.close();

    // A plain-text sender gets no HTML body, only the text without tags; the boletos go as
    // HTML when asked; copies and further files follow.
    boleto.EnviarEmail(QStringLiteral("a@x.com"), QStringLiteral("Boleto"),
                       {QStringLiteral("<b>Olá</b>")}, false, {QStringLiteral("c@x.com")},
                       {extra});
    EXPECT_TRUE(mail.Body().isEmpty());
    EXPECT_EQ(mail.AltBody(), QStringLiteral("Olá\r\n"));
    EXPECT_EQ(mail.copias, QStringList{QStringLiteral("c@x.com")});
    // The slips come first and the further files after them; the checks below index the
    // attachments in that order. Only the slips are marked inline.
    EXPECT_EQ(mail.anexos, (QStringList{dir.filePath(QStringLiteral("boleto.html")), extra}));
    ASSERT_EQ(mail.enviada.attachments.size(), 2);
    EXPECT_TRUE(mail.enviada.attachments[0].inlineDisposition);
    EXPECT_EQ(mail.enviada.attachments[0].fileName, QStringLiteral("boleto.html"));
    EXPECT_FALSE(mail.enviada.attachments[1].inlineDisposition);
    EXPECT_EQ(mail.enviada.attachments[1].data, QByteArray("contrato"));
    EXPECT_EQ(mail.enviada.text, QStringLiteral("Olá\r\n"));
    EXPECT_TRUE(mail.enviada.html.isEmpty());

    // Without copies or further files only the boletos go.
    mail.copias.clear();
    mail.anexos.clear();
    boleto.EnviarEmail(QStringLiteral("a@x.com"), QStringLiteral("Boleto"));
    EXPECT_TRUE(mail.copias.isEmpty());
    // The earlier send left the printer with boleto.html. The extension is replaced, not appended,
    // and PDF is the format when none is asked for.
    EXPECT_EQ(mail.anexos, QStringList{dir.filePath(QStringLiteral("boleto.pdf"))});
    // The same sender is used twice, so this also shows that the copy address of the first mail is
    // not carried over.
    EXPECT_TRUE(mail.enviada.cc.isEmpty());
}

TEST_F(BoletoEmail, NothingIsSentWithoutASenderOrWhenTheBoletosCannotBeRendered)
{
    EXPECT_EQ(errorOf([&] { boleto.EnviarEmail(QStringLiteral("a@x.com"), QString()); }),
              QStringLiteral("Componente DAVeZivo não associado"));
    {
        // The inner scope destroys the sender while boleto still refers to it.
        CarteiroGravador gone;
        boleto.SetMAIL(&gone);
    }
    // The sender went away: the link cleared itself.
    EXPECT_EQ(boleto.MAIL(), nullptr);
    // After the link has cleared, the result is the same as when no sender was ever attached.
    EXPECT_EQ(errorOf([&] { boleto.EnviarEmail(QStringLiteral("a@x.com"), QString()); }),
              QStringLiteral("Componente DAVeZivo não associado"));

    CarteiroGravador mail;
    boleto.SetMAIL(&mail);
    // An empty cedente name makes rendering fail, and rendering comes before attaching, so both
    // the attachment list and the send count must stay untouched.
    boleto.Cedente()->Nome.clear();
    EXPECT_EQ(errorOf([&] { boleto.EnviarEmail(QStringLiteral("a@x.com"), QString()); }),
              QStringLiteral("Nome do cedente não informado"));
    EXPECT_TRUE(mail.anexos.isEmpty());
    EXPECT_EQ(mail.enviados, 0);
    // The cedente's name is still empty here, yet the error is about the missing printer
    // component, so that check comes before the one on the name.
    boleto.setTucaBoletoFC(nullptr);
    EXPECT_EQ(errorOf([&] { boleto.EnviarEmail(QStringLiteral("a@x.com"), QString()); }),
              QStringLiteral("Nenhum componente \"TucaBoletoFC\" associado"));
    EXPECT_EQ(mail.enviados, 0);
}

} // namespace
