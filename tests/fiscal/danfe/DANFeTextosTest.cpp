/*
 * Checks the texts and figures that go into a printed form by calling the functions that build
 * them, without printing anything. Most tests fill a document, set options on a component and
 * compare the returned string exactly, blanks and separators included. The line splitter is
 * reached through a small subclass of the portrait layout, and the logo and PDF file checks work
 * in a temporary folder.
 */
#include "DANFeFixture.h"

#include "fiscal/printing/danfe/DANFeRLA4.h"
#include "fiscal/printing/danfe/DFeReportFortes.h"
#include "fiscal/printing/danfe/NFeDANFeRL.h"

#include <QDir>
#include <QFile>
#include <QImage>

using namespace danfe_teste;

// With percentages on, a discount of 5 over 10 times 2 is 25%. A tax of 3 is 10% of the 30 in
// products or 5% of the invoice's 60. A zero base gives 0.
TEST(DANFeTextos, DiscountAndTaxPercentagesNeverDivideByZero)
{
    TTucaNFeDANFeRL d;
    EXPECT_DOUBLE_EQ(d.ManterVDesc(5, 10, 2), 5);
    d.ImprimeDescPorPercentual = true;
    EXPECT_DOUBLE_EQ(d.ManterVDesc(5, 10, 2), 25);
    EXPECT_DOUBLE_EQ(d.ManterVDesc(5, 0, 2), 0);
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(3, 30, 60), 10);
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(3, 0, 60), 0);
    d.SetTributosPercentual(ptValorNF);
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(3, 30, 60), 5);
    // The fixed percentage lives only while its mode is chosen.
    d.SetTributosPercentualPersonalizado(5);
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);
    d.SetTributosPercentual(ptPersonalizado);
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);
    d.SetTributosPercentualPersonalizado(7.5);
    // In the fixed mode the amounts passed in have no effect on the result.
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(3, 30, 60), 7.5);
    d.SetTributosPercentual(ptValorProdutos);
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);
}

TEST(DANFeTextos, ItemDetailsFollowTheSelectedSetsAndTheLayoutVersion)
{
    TNFe nfe;
    notaAutorizada(nfe, 1);
    TTucaNFeDANFeRL d;
    // Without line breaks the details are joined by " - ", which the expected strings contain.
    d.QuebraLinhaEmDetalhamentos = false;
    TProd &p = nfe.Det[0].Prod;
    // The document has one item, so -1 and 1 lie just outside the valid indexes and must give an
    // empty text.
    for (int i : {-1, 1}) {
        EXPECT_EQ(d.ManterinfAdProd(nfe, i), QString());
        EXPECT_EQ(d.ManterVeiculos(nfe, i), QString());
    }
    // No chassis, no vehicle text whatever the set holds.
    p.veicProd.xCor = QStringLiteral("AZUL");
    EXPECT_EQ(d.ManterVeiculos(nfe, 0), QString());
    p.veicProd.chassi = QStringLiteral("9BWZZZ377VT004251");
    p.veicProd.anoMod = 2019;
    d.DetVeiculos = {dv_chassi, dv_xCor, dv_anoMod};
    EXPECT_EQ(d.ManterVeiculos(nfe, 0),
              " - CHASSI: 9BWZZZ377VT004251 - NOME DA COR: AZUL - ANO DO MODELO: 2019 - ");

    TmedCollectionItem &m = *p.med.New();
    m.cProdANVISA = QStringLiteral("1234567890123");
    m.nLote = QStringLiteral("L1");
    m.qLote = c(2);
    m.dFab = quando(2019, 1, 5);
    m.dVal = quando(2020, 1, 5);
    m.vPMC = c(12.5);
    // Layout 4.00 prints the ANVISA code and the price. Under 3.10 the same item gives batch,
    // quantity and dates instead of the code.
    EXPECT_EQ(d.ManterMedicamentos(nfe, 0), " - C.P. ANVISA 1234567890123 - PMC: R$12,50 - ");
    nfe.infNFe.SetVersao(3.10);
    EXPECT_EQ(d.ManterMedicamentos(nfe, 0),
              " - LOTE: L1 - QTD: 2,000 - FAB: 05/01/2019 - VAL: 05/01/2020 - PMC: R$12,50 - ");

    // The approximate tax over the product alone, or over everything the item costs.
    nfe.Det[0].Imposto.vTotTrib = c(2.1);
    // The product costs 21, so 2,10 is 10%. With the freight of 7 the base becomes 28 and the
    // share 7,50%.
    p.vFrete = c(7);
    EXPECT_EQ(d.ManterValAprox(nfe, 0), QString());
    d.ExibeTotalTributosItem = true;
    EXPECT_EQ(d.ManterValAprox(nfe, 0), "Val Aprox Tributos: 2,10 (10,00%)");
    d.SetTributosPercentual(ptValorNF);
    EXPECT_EQ(d.ManterValAprox(nfe, 0), "Val Aprox Tributos: 2,10 (7,50%)");
}

TEST(DANFeTextos, ReferencedDocumentsShareOneLabelPerKind)
{
    TNFe nfe;
    notaAutorizada(nfe, 1);
    TTucaNFeDANFeRL d;
    d.QuebraLinhaEmDetalhamentos = false;
    const QString nfe1 = nfe_teste::chaveDe(55, 1), nfe2 = nfe_teste::chaveDe(55, 2);
    const QString cte = nfe_teste::chaveDe(57, 3), nfce = nfe_teste::chaveDe(65, 4);
    nfe.Ide.NFref.New()->refNFe = nfe1;
    nfe.Ide.NFref.New()->refNFe = nfe2;
    nfe.Ide.NFref.New()->refCTe = cte;
    EXPECT_EQ(d.ManterDocreferenciados(nfe),
              "NFe Ref.:(" + agrupada(nfe1) + "), (" + agrupada(nfe2) + "), CTe Ref.:("
                  + agrupada(cte) + ") - ");
    nfe.Ide.NFref.Clear();
    // The key sits in the same field as an NF-e's but is of model 65, so the label has to follow
    // the key's content and not the field.
    nfe.Ide.NFref.New()->refNFe = nfce;
    EXPECT_EQ(d.ManterDocreferenciados(nfe), "NFCe Ref.:(" + agrupada(nfce) + ") - ");
    d.ExibeDadosDocReferenciados = false;
    EXPECT_EQ(d.ManterDocreferenciados(nfe), QString());
}

TEST(DANFeTextos, ContingencySentenceByEmissionType)
{
    TNFe nfe;
    notaAutorizada(nfe, 1);
    TTucaNFeDANFeRL d;
    EXPECT_EQ(d.ManterContingencia(nfe), QString());
    nfe.Ide.tpEmis = teFSDA;
    EXPECT_EQ(d.ManterContingencia(nfe),
              "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS;");
    nfe.Ide.tpEmis = teDPEC;
    // Start time and reason are not filled in, so their labels remain with blank values.
    EXPECT_EQ(d.ManterContingencia(nfe),
              "DANFE IMPRESSO EM CONTINGÊNCIA - DPEC REGULARMENTE RECEBIDA PELA RECEITA FEDERAL "
              "DO BRASIL;DATA/HORA INÍCIO:  ;MOTIVO CONTINGÊNCIA:  ;");
}

TEST(DANFeTextos, PaymentBrandAndAuthorisationOnlyForIntegratedCards)
{
    TTucaNFeDANFCEClass d;
    d.DescricaoPagamentos = {icaTipo, icaBandeira, icaAutorizacao};
    TpagCollectionItem p;
    p.tPag = fpCartaoCredito;
    p.tBand = bcMasterCard;
    p.cAut = QStringLiteral("A1B2");
    p.tpIntegra = tiPagNaoIntegrado;
    const QString forma = FormaPagamentoToDescricao(fpCartaoCredito);
    // The brand and the authorisation are left out, but the blanks that separate them stay in the
    // text.
    EXPECT_EQ(d.ManterDescricaoPagamentos(p), forma + "  ");
    p.tpIntegra = tiPagIntegrado;
    EXPECT_EQ(d.ManterDescricaoPagamentos(p),
              forma + " " + BandeiraCartaoToDescricao(bcMasterCard) + " - Aut: A1B2");
}

namespace {

// The line splitting of the additional information, reached as the layouts reach it.
class Quebra : public TfrlDANFeRLRetrato
{
public:
    // The line limits are set on construction, before any text is split.
    Quebra() { DefinirLimitesLinhas(1); }
};

} // namespace

TEST(DANFeTextos, AdditionalInformationBreaksAtSemicolonsAndBlanks)
{
    Quebra q;
    // Semicolons stay at the end of their line, and a CR LF pair becomes one. At width 9, "um dois
    // t" would cut a word, so the line goes back to the last blank and keeps it. At width 8,
    // sixteen letters fill two lines and the blank after them is dropped.
    struct Caso
    {
        const char *texto;
        int largura;
        QStringList linhas;
    } casos[] = {
        {"PRIMEIRO;SEGUNDO TRECHO;FIM", 81, {"PRIMEIRO;", "SEGUNDO TRECHO;", "FIM"}},
        {"um dois tres quatro", 9, {"um dois ", "tres ", "quatro"}},
        {"linha um\r\nlinha dois", 81, {"linha um;", "linha dois"}},
        // A word longer than the line is cut, not lost.
        {"ABCDEFGHIJKLMNOP fim", 8, {"ABCDEFGH", "IJKLMNOP", "fim"}},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.texto);
        QStringList memo;
        q.QuebrarTextoEmLinhas(QString::fromUtf8(caso.texto), caso.largura, memo);
        EXPECT_EQ(memo, caso.linhas);
    }
}

TEST(DANFeTextos, LogoFromFileOrContentAndPdfFileChecks)
{
    QTemporaryDir dir;
    QImage logo(8, 8, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    const QString arquivo = dir.filePath("logo.png");
    ASSERT_TRUE(logo.save(arquivo));
    QImage carregada;
    EXPECT_TRUE(TDFeReportFortes::CarregarLogo(carregada, arquivo));
    EXPECT_EQ(carregada.size(), QSize(8, 8));
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The same parameter accepts a path or the image's own bytes. Latin-1 maps each byte to one
    // character, so the content survives the conversion.
    EXPECT_TRUE(TDFeReportFortes::CarregarLogo(carregada, QString::fromLatin1(f.readAll())));
    EXPECT_FALSE(TDFeReportFortes::CarregarLogo(carregada, "não é uma figura"));
    // An image was loaded before this call, so a failed load must clear it instead of leaving the
    // old logo.
    EXPECT_TRUE(carregada.isNull());
    EXPECT_FALSE(TDFeReportFortes::CarregarLogo(carregada, "  "));

    TTucaNFeDANFeRL d;
    TDFePDFFilter filtro;
    // Gives the message of the error raised, or an empty string when the file name was accepted.
    auto erro = [&](const QString &nome) {
        try {
            TDFeReportFortes::AjustarFiltroPDF(filtro, d, nome);
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    EXPECT_EQ(erro("   "), "Erro ao gerar PDF. Arquivo não informado");
    // The parent of "sub" is a regular file, so the folder cannot be created. In the next case the
    // missing folders can be, and are.
    EXPECT_EQ(erro(arquivo + "/sub/a.pdf"),
              "Erro ao gerar PDF. Diretório: " + arquivo + "/sub não pode ser criado");
    EXPECT_EQ(erro(dir.filePath("novo/pasta/a.pdf")), QString());
    EXPECT_EQ(filtro.FileName, dir.filePath("novo/pasta/a.pdf"));
    EXPECT_TRUE(QDir(dir.filePath("novo/pasta")).exists());
}
