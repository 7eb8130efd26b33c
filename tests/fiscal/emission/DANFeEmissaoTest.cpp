#include "EmissionFixture.h"

#include "fiscal/printing/danfe/NFeDANFeRL.h"
#include "platform/report/ReportPreview.h"
#include "support/PdfText.h"
#include "support/Screenshots.h"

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
    const QString corpo = QString::fromUtf8(mensagens.first().data);
    EXPECT_TRUE(corpo.contains(chave + "-nfe.xml"));
    EXPECT_TRUE(corpo.contains(chave + "-nfe.pdf"));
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
    reimpressao->bbDANFE->click();
    EXPECT_EQ(paginasPrevia, QList<int>{1});
    EXPECT_TRUE(QFile::exists(reimpressao->TucaNFeDANFeRL1().PathPDF() + chave + "-nfe.pdf"));

    // Without the stored XML the user is told.
    QFile::remove(autorizada(chave, "-procNFe.xml"));
    reimpressao->bbDANFE->click();
    EXPECT_TRUE(messages->contains("Não foi possível abrir o XML para imprimir o DANFE."));
}

TEST_F(DANFeEmissaoTest, ThePreviewJobShowsTheUnsentDocument)
{
    auto previa = janelaDaNota(obPreVisualizarDANFE);
    executar(*previa);
    EXPECT_EQ(paginasPrevia, QList<int>{1});
    EXPECT_TRUE(sefaz.received(QStringLiteral("NfeAutorizacao")).isEmpty());
}
