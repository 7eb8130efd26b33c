/*
 * Sends mass e-mail from the form to a loopback SMTP server and takes the received messages apart,
 * then checks the SQL condition built from the customer filters. The path runs from addresses
 * stored on the customers, through the selection in cdsEmails and its ticks, to one message per
 * ticked row. The mail settings must be saved before the form is created, since it shows the
 * sender from them.
 */
#include "support/CrmModules.h"
#include "forms/ScreenInput.h"
#include "support/LoopbackSmtpServer.h"
#include "support/MimeMessage.h"
#include "support/SalesFixture.h"
#include "support/Screenshots.h"

#include "customers/messaging/Email.h"
#include "customers/messaging/EmailMassa.h"
#include "customers/messaging/FiltrosMassa.h"
#include "customers/messaging/ListaAnexos.h"
#include "platform/data/Field.h"
#include "platform/os/IniFile.h"
#include "platform/ui/DataGrid.h"
#include "platform/os/UserRegistry.h"
#include "platform/ui/Handlers.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>

namespace {

class MassEmail : public SalesTest
{
protected:
    void SetUp() override
    {
        SalesTest::SetUp();
        // Points the user registry at a file in the test's own directory before the modules are
        // created, so nothing they read or write reaches the real user's settings.
        UserRegistry::setStorePath(m_dir.filePath("registro.ini"));
        crm = std::make_unique<CrmModules>();
    }
    void TearDown() override
    {
        // The modules go first, while the registry file and the database of the base fixture are
        // still there for them.
        crm.reset();
        UserRegistry::setStorePath(QString());
        SalesTest::TearDown();
    }
    // Both addresses are stored as given, valid or not, and the flag "S" marks a customer who
    // refuses e-mail.
    void emails(int id, const QString &e1, const QString &e2, const QString &naoEnvia = "N")
    {
        db().execute("update CLIENTE set EMAIL1 = :pa0, EMAIL2 = :pa1, NAO_ENVIA_EMAIL = :pa2 "
                     "where ID = :pa3",
                     {e1, e2, naoEnvia, id});
    }
    std::unique_ptr<CrmModules> crm;
};

TEST_F(MassEmail, SendsTheHtmlMessageOncePerTickedAddressWithItsAttachment)
{
    aCustomer({.id = 20, .nome = "ANA ALVES"});
    aCustomer({.id = 21, .nome = "BRUNO BRAGA"});
    aCustomer({.id = 22, .nome = "CARLA CRUZ"});
    emails(20, "ana.semarroba.com", "ana@example.com"); // only the second is an address
    emails(21, "bruno@example.com", "", "S");            // asked not to get e-mail
    emails(22, "carla@example.com", "carla2@example.com");

    LoopbackSmtpServer server;
    ConfigEmail c;
    c.servidor = "127.0.0.1";
    c.porta = "25";
    c.remetente = "loja@example.com";
    c.destinatario = "padrao@example.com";
    c.assunto = "Assunto do arquivo";
    c.mensagem = "Olá, cliente!\nPromoções <b>especiais</b>";
    ASSERT_TRUE(c.gravar());
    // The settings keep port 25, while the loopback server listens on a port of its own. This
    // entry sends the connection there without changing what the form shows.
    IniFile::write(ConfigEmail::arquivo(), "CaminhoEmail", "ConectarEm",
                   QStringLiteral("127.0.0.1:%1").arg(server.port()));

    TfEmailMassa f;
    f.resize(1366, 700);
    f.show();
    // The subject box starts with its own text and not with the saved subject, whereas the sender
    // does come from the saved settings.
    EXPECT_EQ(f.edtAssunto->text(), "Teste...");
    EXPECT_EQ(f.edtRemetente->text(), "loja@example.com");
    UserInput::typeOver(f.mmRodape, "Korva Sistemas");
    QFile anexo(m_dir.filePath("tabela.zip"));
    anexo.open(QIODevice::WriteOnly);
    anexo.write("PK conteudo");
    anexo.close();
    // The same file is given twice and must be listed once, or the message would carry it twice.
    f.lbAnexos->adicionar({anexo.fileName(), anexo.fileName()});
    EXPECT_EQ(f.lbAnexos->count(), 1);

    UserInput::clickTab(f.PageControl, f.tsCliente);
    UserInput::clickOn(f.btnSelecionarCliente);
    // Ana's second address and both of Carla's make three. Ana's first has no @, and Bruno asked
    // for no mail.
    ASSERT_EQ(f.cdsEmails->recordCount(), 3);
    EXPECT_EQ(f.StatusBar->currentMessage(), "Quantidade de e-mails selecionados : 3");
    screenshotIfAsked(&f, "email_massa");
    // Rows count from 0, so this click takes the tick off the second address.
    clickRow(f.GridClientes, 1); // carla@example.com

    UserInput::clickOn(f.btnEnviarCliente);
    const QList<LoopbackSmtpServer::Message> sent = server.messages();
    ASSERT_EQ(sent.size(), 2) << messages->texts().join("\n").toStdString();
    EXPECT_EQ(sent[0].recipients, QList<QByteArray>{"ana@example.com"});
    EXPECT_EQ(sent[1].recipients, QList<QByteArray>{"carla2@example.com"});
    // Each line of the text gets its own br pair, with the user's bold tags left as they are.
    // Three empty pairs follow, and then the footer in red.
    const QString html = "<HTML><BODY><H3><br>Olá, cliente!</br><br>Promoções <b>especiais</b></br>"
                         "<br></br><br></br><br></br>"
                         "<font face=\"Arial\" size=\"3\" color=\"red\"><br>Korva Sistemas</br>"
                         "</font></H3></BODY></HTML>";
    const MimePart mail = MimePart::parse(sent[0].data);
    EXPECT_EQ(mail.decodedHeader("Subject"), "Teste...");
    EXPECT_EQ(mail.decodedHeader("From"), "\"Korva Mail.\" <loja@example.com>");
    const QList<MimePart> parts = mail.leaves();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].mimeType(), "text/html");
    EXPECT_EQ(parts[0].body, html.toLatin1()) << "byte for byte, in ISO-8859-1";
    EXPECT_EQ(parts[1].parameter("Content-Type", "name"), "tabela.zip");
    EXPECT_EQ(parts[1].body, "PK conteudo");
    // The number is the row in the list, not a count of messages: two were sent, but the last one
    // came from the third row.
    EXPECT_EQ(f.StatusBar->currentMessage(), "E-mail ID = 003 enviado com sucesso... ");

    // An empty footer still closes the red block; the supplier tab sends the same way.
    f.mmRodape->clear();
    EXPECT_TRUE(f.corpoHtml().endsWith("<br></br><font face=\"Arial\" size=\"3\" color=\"red\">"
                                       "</font></H3></BODY></HTML>"));
}

TEST_F(MassEmail, CustomerFiltersBecomeTheSelectionsConditionAndTypedCodesMustBeNumbers)
{
    FiltrosClienteMassa filtros;
    filtros.show();
    filtros.carregar();
    // With no filter filled in, the company passed as argument is the whole condition. Each filter
    // in use then adds its own "and" part.
    EXPECT_EQ(filtros.condicao(1), " and ID_Empresa = 1");
    UserInput::type(filtros.edtCodCliente, "20");
    // The spaces around the 3 must be gone from the condition.
    UserInput::type(filtros.edtCodVendedor, " 3 ");
    UserInput::choose(filtros.cbAtivo, 2);
    UserInput::choose(filtros.cbSexo, QStringLiteral("Feminino"));
    EXPECT_EQ(filtros.condicao(1), " and ID_Empresa = 1 and ID = 20 and ID_VENDEDOR = 3 and "
                                   "ATIVO = 'N'  and SEXO = 'Feminino'");
    // Codes go into the condition without quotes, so a text that is not a number would become part
    // of the statement and has to be refused.
    UserInput::type(filtros.edtCodCliente, "1 or 1=1");
    // The condition is read by the screen's selection, as above.
    EXPECT_FALSE(Handlers::run([&] { filtros.condicao(1); }));
    // The refusal comes out of condicao() as an error. Handlers::run() turns it into a message for
    // the user and returns false.
    EXPECT_TRUE(messages->contains("Código do cliente inválido: 1 or 1=1"));
}

} // namespace
