#include "EmissionFixture.h"

#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/nfe/TucaNFe.h"
#include "platform/report/ReportPreview.h"
#include "support/PdfText.h"
#include "support/Screenshots.h"
#include "support/UserInput.h"

#include <QImage>
#include <QProcess>
#include <QPushButton>

namespace {

// The emission window with its DANFE component: previews are counted (and pictured when
// asked) instead of being shown.
class DANFeEmissaoTest : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        onDialog = [this](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                paginasPrevia << p->document().pageCount();
                if (!qEnvironmentVariableIsEmpty("BRENTA_SCREENSHOTS")) {
                    p->show();
                    screenshotIfAsked(p, QStringLiteral("PreviewDANFe"));
                    p->hide();
                }
                return int(QDialog::Accepted);
            }
            return -1;
        };
    }

    QString autorizada(const QString &chave, const char *sufixo) const
    {
        return pastaXml() + "/NFe/Autorizada/" + chave + QString::fromLatin1(sufixo);
    }

    QList<int> paginasPrevia;
};

} // namespace

TEST_F(DANFeEmissaoTest, TransmissionPrintsTheDanfeLeavesItsPdfAndMailsBoth)
{
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto janela = janelaDaNota();
    EXPECT_EQ(janela->TucaNFeDANFeRL1().TucaNFe(), &janela->TucaNFe());
    executar(*janela);
    ASSERT_TRUE(janela->bProcesso_Geracao_OK) << janela->MemoInfo->toPlainText().toStdString()
                                               << messages->texts().join('\n').toStdString();
    // The layout follows the issuer's DANFE format (1: portrait).
    EXPECT_EQ(janela->TucaNFeDANFeRL1().TipoDANFE(), tiRetrato);
    EXPECT_EQ(paginasPrevia, QList<int>{1});
    ASSERT_TRUE(QFile::exists(autorizada(chave, "-nfe.pdf")));
    const QString texto = pdfTextOf(autorizada(chave, "-nfe.pdf")).simplified();
    EXPECT_TRUE(texto.contains("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
    EXPECT_TRUE(texto.contains("135190000000002"));
    EXPECT_TRUE(texto.contains("LOJA EXEMPLO LTDA"));
    EXPECT_TRUE(janela->bbDANFE->isEnabled());

    const auto mensagens = smtp.messages();
    ASSERT_EQ(mensagens.size(), 1);
    // "Autenticação SSL" unticked: STARTTLS, the login only after it.
    EXPECT_TRUE(mensagens.first().overTls);
    EXPECT_EQ(mensagens.first().user, QByteArray("nfe@loja.com.br"));
    EXPECT_EQ(smtp.loginsInClear(), 0);
    const QString corpo = QString::fromUtf8(mensagens.first().data);
    EXPECT_TRUE(corpo.contains(chave + "-nfe.xml"));
    EXPECT_TRUE(corpo.contains(chave + "-nfe.pdf"));
}

// The window's mail tries a busy server three times: turned away twice, it gets through.
TEST_F(DANFeEmissaoTest, TheDocumentsMailGetsThroughAServerBusyTwice)
{
    LoopbackSmtpServer::Options opcoes = servidorDeCorreio();
    opcoes.busyConnections = 2;
    LoopbackSmtpServer ocupado(opcoes);
    config.set([&](IssuerConfigurationForTest::Registro &r) { r.Email_PORTA = ocupado.port(); });
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto janela = janelaDaNota();
    executar(*janela);
    ASSERT_TRUE(janela->bProcesso_Geracao_OK) << janela->MemoInfo->toPlainText().toStdString();
    EXPECT_EQ(ocupado.connections(), 3);
    ASSERT_EQ(ocupado.messages().size(), 1) << messages->texts().join('\n').toStdString();
    EXPECT_TRUE(ocupado.messages().first().data.contains((chave + "-nfe.pdf").toLatin1()));
}

// A server that offers no TLS never gets the password: the mail is refused before the login,
// and the message names the setting that turns TLS on.
TEST_F(DANFeEmissaoTest, TheDocumentsMailIsNotSentToAServerWithoutTls)
{
    LoopbackSmtpServer::Options opcoes = servidorDeCorreio();
    opcoes.tls = LoopbackSmtpServer::Tls::None;
    LoopbackSmtpServer aberto(opcoes);
    config.set([&](IssuerConfigurationForTest::Registro &r) { r.Email_PORTA = aberto.port(); });
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto janela = janelaDaNota();
    executar(*janela);
    EXPECT_EQ(aberto.loginsInClear(), 0);
    EXPECT_TRUE(aberto.messages().isEmpty());
    // Refused once: a server without TLS is not tried again.
    EXPECT_EQ(aberto.connections(), 1);
    const QString textos = messages->texts().join('\n');
    EXPECT_TRUE(textos.contains(QStringLiteral("não oferece conexão segura (STARTTLS)")))
        << textos.toStdString();
    EXPECT_TRUE(textos.contains(QStringLiteral("\"Autenticação SSL\""))) << textos.toStdString();
    EXPECT_FALSE(textos.contains(QStringLiteral("segredo-smtp")));
    // The nota itself stays authorised.
    EXPECT_TRUE(QFile::exists(autorizada(chave, "-procNFe.xml")));
}

TEST_F(DANFeEmissaoTest, VisualizarDanfeShowsTheStoredDocumentAgain)
{
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    executar(*janelaDaNota());
    ASSERT_TRUE(QFile::remove(autorizada(chave, "-nfe.pdf")));
    paginasPrevia.clear();

    auto reimpressao = janelaDaNota(obImprimirDANFE);
    reimpressao->sChaveAcessoNFe = "NFe" + chave;
    executar(*reimpressao);
    ASSERT_TRUE(reimpressao->bbDANFE->isEnabled());
    UserInput::clickOn(reimpressao->bbDANFE);
    EXPECT_EQ(paginasPrevia, QList<int>{1});
    EXPECT_TRUE(QFile::exists(reimpressao->TucaNFeDANFeRL1().PathPDF() + chave + "-nfe.pdf"));

    // Without the stored XML the user is told.
    QFile::remove(autorizada(chave, "-procNFe.xml"));
    UserInput::clickOn(reimpressao->bbDANFE);
    EXPECT_TRUE(messages->contains("Não foi possível abrir o XML para imprimir o DANFE."));
}

TEST_F(DANFeEmissaoTest, ThePreviewJobShowsTheUnsentDocument)
{
    auto previa = janelaDaNota(obPreVisualizarDANFE);
    executar(*previa);
    EXPECT_EQ(paginasPrevia, QList<int>{1});
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
}

namespace {

// The box of what is printed on the first page of a PDF, in points (rendered at 72 dpi).
QRect areaImpressaDANFe(const QString &pdf, const QString &pasta)
{
    const QString base = pasta + QStringLiteral("/pagina");
    QProcess p;
    p.start(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("72"),
                                          QStringLiteral("-gray"), QStringLiteral("-f"),
                                          QStringLiteral("1"), QStringLiteral("-l"),
                                          QStringLiteral("1"), QStringLiteral("-singlefile"), pdf,
                                          base});
    p.waitForFinished(30000);
    const QImage imagem(base + QStringLiteral(".pgm"));
    QRect area;
    for (int y = 0; y < imagem.height(); ++y)
        for (int x = 0; x < imagem.width(); ++x)
            if (qGray(imagem.pixel(x, y)) < 128)
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

// The window prints its DANFE with a design of its own: 0.7 cm margins all round and no
// invoice block, though the document has an invoice. The component's own design, for the
// same document, keeps its margins (0.6 cm left, 0.8 cm top) and shows the invoice.
TEST_F(DANFeEmissaoTest, TheWindowsDanfeHasItsMarginsAndNoInvoiceBlock)
{
    const QString chave = chaveDaNota();
    autorizarEmLote(chave);
    auto janela = janelaDaNota();
    ClientDataSet *cobranca = janela->cdsCobranca;
    cobranca->close();
    cobranca->createDataSet();
    cobranca->append();
    cobranca->fieldByName(QStringLiteral("id"))->setValue(1);
    cobranca->fieldByName(QStringLiteral("Vencimento"))->setValue(QDate(2019, 9, 10));
    cobranca->fieldByName(QStringLiteral("Valor"))->setValue(100.0);
    cobranca->fieldByName(QStringLiteral("NumeroDoc"))->setValue(QStringLiteral("57/1"));
    cobranca->post();
    executar(*janela);
    ASSERT_TRUE(janela->bProcesso_Geracao_OK) << janela->MemoInfo->toPlainText().toStdString();
    EXPECT_TRUE(lerArquivo(autorizada(chave, "-procNFe.xml")).contains("<fat><nFat>57</nFat>"));

    const QString pdf = autorizada(chave, "-nfe.pdf");
    const QString texto = pdfTextOf(pdf).simplified();
    EXPECT_TRUE(texto.contains("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
    EXPECT_FALSE(texto.contains("DADOS DA FATURA")) << texto.toStdString();
    // 0.7 cm is 19.8 points: the frame starts there at the left, top and right.
    const QRect area = areaImpressaDANFe(pdf, m_dir.path());
    EXPECT_NEAR(area.left(), 19.8, 1.5);
    EXPECT_NEAR(area.top(), 19.8, 1.5);
    EXPECT_NEAR(595 - 1 - area.right(), 19.8, 1.5);

    // The same document with the component's own design.
    TTucaNFe nfe;
    TTucaNFeDANFeRL danfe;
    danfe.SetTucaNFe(&nfe);
    QDir().mkpath(m_dir.filePath(QStringLiteral("proprio")));
    danfe.SetPathPDF(m_dir.filePath(QStringLiteral("proprio")));
    ASSERT_TRUE(nfe.NotasFiscais().LoadFromFile(autorizada(chave, "-procNFe.xml")));
    danfe.ImprimirDANFEPDF();
    const QString proprio = danfe.ArquivoPDF().trimmed();
    EXPECT_TRUE(pdfTextOf(proprio).simplified().contains("DADOS DA FATURA"));
    const QRect areaPropria = areaImpressaDANFe(proprio, m_dir.path());
    EXPECT_NEAR(areaPropria.left(), 17.0, 1.5);
    EXPECT_NEAR(areaPropria.top(), 22.7, 1.5);
}
