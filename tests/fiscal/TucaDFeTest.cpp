/*
 * Checks the services the base component TTucaDFe offers on its own: error reporting, saving XML,
 * sending mail and converting version numbers. Errors pass through the log handler before they are
 * raised, and the handler's answer decides whether they are raised at all, so the saving test
 * covers both outcomes. Mail goes to a recording sender, which lets the test compare the entire
 * sequence of calls. Files are written to temporary folders and compared byte for byte.
 */
#include "SecurityTestSupport.h"

#include "dfe/services/dfe/TucaDFe.h"

#include <QBuffer>
#include <QTemporaryDir>

using namespace SecurityTest;

namespace {

// Records what the component asks of the mail sender.
class CarteiroFalso : public TDAVeZivo
{
public:
    QStringList chamadas;
    void Clear() override { chamadas << QStringLiteral("Clear"); }
    void AddAddress(const QString &e) override { chamadas << QLatin1String("To:") + e; }
    void SetSubject(const QString &s) override { chamadas << QLatin1String("Subject:") + s; }
    void SetBody(const QString &h) override { chamadas << QLatin1String("Body:") + h; }
    void SetAltBody(const QString &t) override { chamadas << QLatin1String("Alt:") + t; }
    void ClearAttachments() override { chamadas << QStringLiteral("ClearAttachments"); }
    // Content from memory is recorded with its name, a file on disk by path alone, so the prefixes
    // tell which of the two calls was made.
    void AddAttachment(const QByteArray &d, const QString &n) override
    {
        chamadas << QLatin1String("Attach:") + n + QLatin1Char('=') + QString::fromLatin1(d);
    }
    void AddAttachmentFile(const QString &p) override { chamadas << QLatin1String("File:") + p; }
    void AddCC(const QString &e) override { chamadas << QLatin1String("CC:") + e; }
    void AddReplyTo(const QString &e) override { chamadas << QLatin1String("ReplyTo:") + e; }
    void Send() override { chamadas << QStringLiteral("Send"); }
};

struct Registro
{
    QStringList linhas;
    // Read at each log call, so a test can switch from raised to handled errors after the handler
    // is installed.
    bool tratar = false;
};

// The handler keeps a reference to registro, which therefore has to outlive the last message the
// component logs.
void registrar(TTucaDFe &componente, Registro &registro)
{
    componente.OnGerarLog = [&registro](const QString &linha, bool &tratado) {
        registro.linhas << linha;
        tratado = registro.tratar;
    };
}

} // namespace

TEST(TucaDFe, ErrorsAreLoggedFirstAndAHandlerMaySuppressThem)
{
    TTucaDFe componente;
    Registro registro;
    // Starts as true so that the reset to false by FazerLog, even with no handler installed, can
    // be seen.
    bool tratado = true;
    componente.FazerLog(QString(), tratado);
    EXPECT_FALSE(tratado);
    registrar(componente, registro);
    componente.FazerLog(QString(), tratado);
    EXPECT_TRUE(registro.linhas.isEmpty());

    EXPECT_EQ(dfeError([&] { componente.GerarException(QStringLiteral("Falhou")); }),
              QStringLiteral("Falhou"));
    // The cause's text is appended to the message after a CR LF, both in the exception and in the
    // log.
    const ETucaDFeException causa(QStringLiteral("causa"));
    EXPECT_EQ(dfeError([&] { componente.GerarException(QStringLiteral("Falhou"), &causa); }),
              QStringLiteral("Falhou\r\ncausa"));
    EXPECT_EQ(registro.linhas,
              (QStringList{QStringLiteral("ERRO: Falhou"),
                           QStringLiteral("ERRO: Falhou\r\ncausa")}));

    // Once the handler reports the error as handled, GerarException returns normally, so code that
    // calls it has to stop by itself afterwards.
    registro.tratar = true;
    EXPECT_EQ(dfeError([&] { componente.GerarException(QStringLiteral("Falhou")); }),
              QStringLiteral("<nothing raised>"));
}

TEST(TucaDFe, XmlFilesAreWrittenAsUtf8WithTheirDeclaration)
{
    QTemporaryDir dir;
    TTucaDFe componente;
    // Neither level of a/b exists yet in the new folder, so saving has to create both.
    componente.Configuracoes().Arquivos().SetPathSalvar(dir.filePath(QStringLiteral("a/b")));
    const QString declaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

    // The "<->" marks are dropped from the text and the missing declaration is put in front.
    EXPECT_TRUE(componente.Gravar(QStringLiteral("nota.xml"),
                                  QStringLiteral("<a>ação<-><-></a>")));
    EXPECT_EQ(TestPki::readFile(dir.filePath(QStringLiteral("a/b/nota.xml"))),
              declaracao.toUtf8() + QStringLiteral("<a>ação</a>").toUtf8());

    // A text that declares UTF-8 is written as it is; UTF-8 bytes given one per character
    // stay those bytes.
    const QString comDeclaracao = QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?><b/>");
    EXPECT_TRUE(componente.Gravar(QStringLiteral("b.xml"), comDeclaracao, dir.path(), true));
    EXPECT_EQ(TestPki::readFile(dir.filePath(QStringLiteral("b.xml"))), comDeclaracao.toUtf8());
    // fromLatin1 turns each byte into one character, so "ç" (C3 A7) arrives as two. Encoding them
    // again would write four bytes and garble the letter.
    const QByteArray utf8 = QStringLiteral("<c>ção</c>").toUtf8();
    EXPECT_TRUE(componente.Gravar(dir.filePath(QStringLiteral("c.xml")),
                                  QString::fromLatin1(utf8), QString(), true));
    EXPECT_EQ(TestPki::readFile(dir.filePath(QStringLiteral("c.xml"))),
              declaracao.toUtf8() + utf8);

    Registro registro;
    registrar(componente, registro);
    const QString esperado = QStringLiteral("Erro ao salvar.\r\nNome de arquivo não informado");
    EXPECT_EQ(dfeError([&] { componente.Gravar(QString(), QStringLiteral("<a/>")); }), esperado);
    // With the error handled, Gravar reports the failure through its result instead of an
    // exception, and the message is still logged.
    registro.tratar = true;
    EXPECT_FALSE(componente.Gravar(QString(), QStringLiteral("<a/>")));
    EXPECT_EQ(registro.linhas.last(), QLatin1String("ERRO: ") + esperado);
}

TEST(TucaDFe, MailGoesThroughTheLinkedSenderUntilItIsDestroyed)
{
    QTemporaryDir dir;
    TTucaDFe componente;
    auto *carteiro = new CarteiroFalso;
    componente.SetMAIL(carteiro);
    // QBuffer works on this array without copying it, so xml has to outlive the stream.
    QByteArray xml("<nfeProc/>");
    QBuffer stream(&xml);
    stream.open(QIODevice::ReadOnly);
    componente.EnviarEmail(QStringLiteral("cliente@example.com"), QStringLiteral("NF-e 57"),
                           {QStringLiteral("<p>Segue a <b>nota</b></p>")},
                           {QStringLiteral("copia@example.com")},
                           {QStringLiteral("/tmp/danfe.pdf")}, &stream,
                           QStringLiteral("nota.xml"), {QStringLiteral("loja@example.com")});
    // The order counts: Clear comes first, so nothing of an earlier message is left, and Send
    // last, when all fields are set. The alternative text is the body without its tags, and each
    // body line ends in CR LF.
    EXPECT_EQ(carteiro->chamadas,
              (QStringList{QStringLiteral("Clear"), QStringLiteral("To:cliente@example.com"),
                           QStringLiteral("Subject:NF-e 57"),
                           QStringLiteral("Body:<p>Segue a <b>nota</b></p>\r\n"),
                           QStringLiteral("Alt:Segue a nota\r\n"),
                           QStringLiteral("ClearAttachments"),
                           QStringLiteral("Attach:nota.xml=<nfeProc/>"),
                           QStringLiteral("File:/tmp/danfe.pdf"),
                           QStringLiteral("CC:copia@example.com"),
                           QStringLiteral("ReplyTo:loja@example.com"), QStringLiteral("Send")}));

    // Deleting the sender first shows that the component drops its pointer; the next mail then
    // fails with a message instead of using a destroyed object.
    delete carteiro;
    EXPECT_EQ(componente.MAIL(), nullptr);
    EXPECT_EQ(dfeError([&] { componente.EnviarEmail(QStringLiteral("a@b.c"), QString()); }),
              QStringLiteral("Componente DAVeZivo não associado"));
}

TEST(TucaDFe, VersionsAreTextWithTwoDecimals)
{
    TTucaDFe componente;
    EXPECT_EQ(componente.VersaoParaTexto(4), QStringLiteral("4.00"));
    EXPECT_EQ(componente.VersaoParaTexto(3.1), QStringLiteral("3.10"));
    // Zero stands for no version: it becomes an empty text, and an empty or unreadable text
    // becomes 0 again.
    EXPECT_EQ(componente.VersaoParaTexto(0), QString());
    EXPECT_DOUBLE_EQ(componente.TextoParaVersao(QStringLiteral("1.01")), 1.01);
    EXPECT_DOUBLE_EQ(componente.TextoParaVersao(QStringLiteral("abc")), 0);
    EXPECT_DOUBLE_EQ(componente.TextoParaVersao(QString()), 0);
}
