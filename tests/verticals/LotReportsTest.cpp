// The lot listing and the development analysis as the registries print them: their texts,
// block and general sums, and the rows coloured by the lot's status.
#include "LotsFixture.h"

#include "support/PdfText.h"
#include "support/Screenshots.h"

#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "platform/ui/Messages.h"
#include "core/ModulosVerticais.h"
#include "verticals/lots/reports/RelLotesAnalise.h"
#include "verticals/lots/reports/RelLotesCores.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>

namespace {

using RelLotesCores::Leiaute;

class LotReports : public LotsTest
{
protected:
    void SetUp() override
    {
        LotsTest::SetUp();
        db().execute("update EMPRESA set EMAIL1 = 'contato@aurora.com.br', FONE1 = '(18)3521-4400', "
                     "ENDERECO = 'RUA DAS PALMEIRAS', ENDERECONUM = '120', BAIRRO = 'CENTRO', "
                     "CEP = '17800000' where ID = 1");
        // Development 3's picture: a small plain image.
        QImage foto(40, 30, QImage::Format_RGB32);
        foto.fill(QColor(200, 180, 120));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        foto.save(&buffer, "PNG");
        db().execute("update LT_EMPREENDIMENTO set FOTO = :pa0 where ID = 3", {png});
        aReceivable(101, 317, 8000, 8000, {2026, 1, 10}, 1, 3, 17);
        aReceivable(102, 317, 8000, 0, {2026, 2, 10}, 1, 3, 17);
        aReceivable(103, 317, 8000, 0, {2026, 12, 10}, 1, 3, 17);
        ModalRunner::setRunner([this](QDialog *d) {
            if (auto *p = qobject_cast<ReportPreview *>(d)) {
                ++previews;
                const QString arquivo = m_dir.filePath(QStringLiteral("lotes.pdf"));
                p->document().toPdf(arquivo);
                texto = pdfTextOf(arquivo);
                p->resize(1366, 768);
                p->setFitPage(true);
                p->show();
                screenshotIfAsked(p, QStringLiteral("lotes_tipo%1").arg(++impressos));
            }
            return int(QDialog::Accepted);
        });
    }
    void TearDown() override
    {
        ModalRunner::setRunner(nullptr);
        LotsTest::TearDown();
    }

    // Development 3's lots by block, as the registries' lots tab selects them.
    void selecionarAurora()
    {
        ASSERT_TRUE(DMLoteamentoClient->SelecionarConsulta_LT_Lotes(
            " and L.ID_EMPRESA = 1 and E.ID = 3 Order By L.QUADRA, L.LOTE_NUM"));
    }
    // The registry's totals of those lots.
    static ModulosVerticais::TotaisLotes totais()
    {
        return ModulosVerticais::totalizarLotes({{30000, "V"},
                                                 {20000, "D"},
                                                 {21000, "R"},
                                                 {22000, "E"},
                                                 {23000, "T"},
                                                 {25000, "V"},
                                                 {26000, "X"}});
    }
    // The text of the layout the registries' chooser names, as its preview shows it.
    QString imprimir(int tipo)
    {
        texto.clear();
        ModulosVerticais::fontes().relatorioLotes(tipo, totais(), nullptr);
        return texto;
    }
    static QString simples(QString t) { return t.simplified(); }

    int previews = 0;
    int impressos = 0;
    QString texto;
};

TEST_F(LotReports, RowColoursCarryOverWhereAStatusHasNone)
{
    ClientDataSet ds("cdsCores");
    ds.declareFields("STATUS char(1)");
    ds.createDataSet();
    for (const char *s : {"E", "R", "E", "V", "X", "D", "E"}) {
        ds.append();
        ds.fieldByName("STATUS")->setValue(QString::fromLatin1(s));
        ds.post();
    }
    using namespace RelLotesCores;
    // A returned lot keeps the colour before it in the analysis (black when first) and prints
    // black in the values layout.
    const std::vector<QColor> analise{kPreto, kVermelho, kVermelho, kMarinho, kMarinho, kVerde, kVerde};
    const std::vector<QColor> valores{kPreto, kVermelho, kPreto, kMarinho, kMarinho, kVerde, kPreto};
    EXPECT_EQ(coresDasLinhas(ds, Leiaute::Analise), analise);
    EXPECT_EQ(coresDasLinhas(ds, Leiaute::Valores), valores);
}

TEST_F(LotReports, TheListingShowsTheLotsAndTheRegistrysTotals)
{
    selecionarAurora();
    const QString t = imprimir(0);
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(t.contains("Empreendimento :")) << t.toStdString();
    EXPECT_TRUE(t.contains("RESIDENCIAL AURORA"));
    for (const char *titulo : {"Quadra", "Lote Nº", "Área Lote", "Valor do Lote", "Cliente",
                               "Vendedor / Corretor", "Status"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(titulo))) << titulo;
    EXPECT_TRUE(t.contains("ANA COMPRADORA"));
    EXPECT_TRUE(t.contains("Disponível"));
    EXPECT_TRUE(t.contains("30.000,00"));
    const QString s = simples(t);
    EXPECT_TRUE(s.contains("Quantidade de Lotes : 7")) << s.toStdString();
    EXPECT_TRUE(s.contains("Quantidade Vendido : 2"));
    EXPECT_TRUE(s.contains("Quantidade disponível : 5"));
    EXPECT_TRUE(s.contains("Valor Total : R$ 167.000,00"));
    EXPECT_TRUE(s.contains("Valor Total Vendido : R$ 55.000,00"));
    EXPECT_TRUE(s.contains("Valor Total disponível : R$ 112.000,00"));
}

TEST_F(LotReports, TheAnalysisSumsEachBlockAndTheWhole)
{
    selecionarAurora();
    const QString t = simples(imprimir(1));
    ASSERT_EQ(previews, 1);
    EXPECT_TRUE(t.contains("Análise do Empreendimento")) << t.toStdString();
    EXPECT_TRUE(t.contains("RESIDENCIAL AURORA"));
    EXPECT_TRUE(t.contains("EMPRESA PADRÃO"));
    // The company's lines as the registries hand them over, and the totals as their tab shows them.
    EXPECT_TRUE(t.contains("RUA DAS PALMEIRAS Nº 120 CENTRO CEP:17800000 "));
    EXPECT_TRUE(t.contains("contato@aurora.com.br Fone:(18)3521-4400"));
    EXPECT_TRUE(t.contains("Quadra : A"));
    EXPECT_TRUE(t.contains("Plano de"));
    EXPECT_TRUE(t.contains("Comissão"));
    // Block A: lots 17 and 18; price 50.000, down payment 6.000, instalment 8.000, financed
    // 24.000, commission 1.500.
    EXPECT_TRUE(t.contains("Total Quadra : 50.000,00 6.000,00 8.000,00 24.000,00 1.500,00"));
    // Block C: 22 sold without instalments (commission on its down payment), 23 unknown.
    EXPECT_TRUE(t.contains("Total Quadra : 51.000,00 26.000,00 5.000,00 25.000,00 1.250,00"));
    // Over everything, without the prices: the returned lot counts nothing financed.
    EXPECT_TRUE(t.contains("TOTAL GERAL : 37.000,00 17.000,00 69.000,00 2.750,00"));
    EXPECT_TRUE(t.contains("Quantidade de Lotes : 7"));
    EXPECT_TRUE(t.contains("Total Custo disponível : R$ 112.000,00"));

    const QString v = simples(imprimir(2));
    EXPECT_TRUE(v.contains("Valores até dia : 20/04/2026")) << v.toStdString();
    for (const char *titulo : {"Saldo Aberto", "Valor Recebido", "Valor à Receber"})
        EXPECT_TRUE(v.contains(QString::fromUtf8(titulo))) << titulo;
    // Lot 17: one instalment paid, one overdue, one to come.
    EXPECT_TRUE(v.contains("TOTAL GERAL : 37.000,00 17.000,00 69.000,00 8.000,00 8.000,00 16.000,00"));
}

// How many pixels of a page are (nearly) of a colour.
int pixelsOf(const QImage &page, const QColor &cor)
{
    int n = 0;
    for (int y = 0; y < page.height(); ++y) {
        const QRgb *linha = reinterpret_cast<const QRgb *>(page.constScanLine(y));
        for (int x = 0; x < page.width(); ++x) {
            const QColor c(linha[x]);
            if (qAbs(c.red() - cor.red()) < 24 && qAbs(c.green() - cor.green()) < 24
                && qAbs(c.blue() - cor.blue()) < 24)
                ++n;
        }
    }
    return n;
}

TEST_F(LotReports, TheAnalysisPrintsSoldAvailableAndReservedLotsInTheirColours)
{
    using namespace RelLotesCores;
    selecionarAurora();
    TfRelLotesAnalise rel;
    EXPECT_FALSE(rel.fotoEmpreendimento.isNull());
    const Report::Document doc = rel.Renderizar();
    ASSERT_GE(doc.pageCount(), 1);
    EXPECT_EQ(doc.pageLayout(0).orientation(), QPageLayout::Landscape);
    const QImage pagina = doc.pageImage(0, 150).convertToFormat(QImage::Format_RGB32);
    EXPECT_GT(pixelsOf(pagina, kMarinho), 200);
    EXPECT_GT(pixelsOf(pagina, kVerde), 100);
    EXPECT_GT(pixelsOf(pagina, kVermelho), 100);

    // The preview of the analysis, whole, as a 1366x768 screen shows it.
    ReportPreview preview(rel.Renderizar(), rel.RLReport.title);
    preview.resize(1366, 768);
    preview.setFitPage(true);
    preview.show();
    screenshotIfAsked(&preview, QStringLiteral("lotes_analise_preview"));
    ReportPreview valores(rel.RenderizarValores(), rel.RLReport.title);
    valores.resize(1366, 768);
    valores.setFitPage(true);
    valores.show();
    screenshotIfAsked(&valores, QStringLiteral("lotes_analise_valores_preview"));
}

} // namespace
