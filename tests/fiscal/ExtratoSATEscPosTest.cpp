/*
 * Prints sample SAT receipts into a memory printer and checks the tagged text that comes out. A
 * sale and its cancellation are filled from shared fixtures, the receipt object is given the
 * printer and the options, and a print call leaves its text in the printer's texto and counts a
 * job in trabalhos. Whole receipts are held against golden files, while single lines are picked
 * out by their tags and item numbers. Options and document fields are set before the print call,
 * as the text is made during it.
 */
#include "fiscal/ReceiptFixtures.h"
#include "support/Printers.h"

#include "fiscal/printing/sat/SATRecords.h"
#include "fiscal/printing/sat/TucaSAT.h"
#include "fiscal/printing/sat/TucaSATExtratoESCPOS.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using ReceiptFixtures::BufferPrinter;
using ReceiptFixtures::compararComGolden;
using ReceiptFixtures::kChaveCFe;
using ReceiptFixtures::kChaveCanc;
using ReceiptFixtures::preencherCFe;
using ReceiptFixtures::preencherCancelamento;

namespace {

// The receipt object is handed a pointer to the printer beside it, so a copy of this struct would
// still print into the first one's printer. The printer is declared earlier and therefore outlives
// the receipt object on destruction.
struct Extrato
{
    explicit Extrato(TTucaPosPrinterModelo modelo = ppEscPosEpson, int colunas = 48)
        : printer(modelo, colunas)
    {
        preencherCFe(cfe);
        preencherCancelamento(canc);
        extrato.SetPosPrinter(&printer);
        extrato.Sistema = QStringLiteral("Brenta");
        extrato.Site = QStringLiteral("www.brenta.com.br");
    }
    // Empty lines are kept. Calling contains on the list compares whole lines, so a match also
    // proves that nothing stands before or after the expected text.
    QStringList linhas() const { return printer.texto.split(QLatin1Char('\n')); }

    TCFe cfe;
    TCFeCanc canc;
    BufferPrinter printer;
    TTucaSATExtratoESCPOS extrato;
};

} // namespace

// The three receipts in both widths, with the QR code and logo beside the texts (page mode)
// and on their own lines (a printer without page mode, or the options off).
TEST(ExtratoSATEscPos, GoldenReceipts)
{
    struct Caso
    {
        const char *arquivo;
        TTucaPosPrinterModelo modelo;
        int colunas;
        bool lateral;
        int layout; // 0 full, 1 short, 2 cancellation
    };
    // The Bematech and Daruma rows ask for the side layout too, yet their golden files are the
    // ones without it: the model decides along with the option.
    const Caso casos[] = {
        {"extrato-completo-48-lateral.txt", ppEscPosEpson, 48, true, 0},
        {"extrato-completo-42.txt", ppEscBematech, 42, true, 0},
        {"extrato-resumido-48.txt", ppEscPosEpson, 48, false, 1},
        {"extrato-cancelamento-42-lateral.txt", ppEscPosEpson, 42, true, 2},
        {"extrato-cancelamento-48.txt", ppEscDaruma, 48, true, 2},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        // A new set for each row keeps the expected job count at one and stops options from
        // leaking into the next row.
        Extrato e(caso.modelo, caso.colunas);
        e.extrato.ImprimeQRCodeLateral = caso.lateral;
        e.extrato.ImprimeLogoLateral = caso.lateral;
        if (caso.layout == 0)
            e.extrato.ImprimirExtrato(&e.cfe);
        else if (caso.layout == 1)
            e.extrato.ImprimirExtratoResumido(&e.cfe);
        else
            e.extrato.ImprimirExtratoCancelamento(&e.cfe, &e.canc);
        compararComGolden(e.printer.texto, QString::fromLatin1(caso.arquivo));
        EXPECT_EQ(e.printer.trabalhos, 1);
    }
}

TEST(ExtratoSATEscPos, ItemLinesFillTheCondensedWidth)
{
    Extrato e(ppEscBematech, 48); // 64 condensed columns
    // Eighty letters exceed the 64 columns, so the description must be cut for the line to end
    // exactly at the width.
    e.cfe.Det[0].Prod.xProd = QString(80, QLatin1Char('D'));
    // Just the quantity changes. The expected 60,89 is still 10,5 x 5,799 rounded, so the line
    // prints the item's stored total and does not multiply again.
    e.cfe.Det[1].Prod.qCom = ReceiptFixtures::c("2");
    e.extrato.ImprimirExtrato(&e.cfe);
    const QStringList l = e.linhas();
    // mid(8) takes off the eight characters of the two leading tags, which use no columns on
    // paper. value(0) gives an empty string when nothing matches, so a missing item fails the
    // checks below without a crash.
    const QString agua = l.filter(QStringLiteral("</ae><c>001 ")).value(0).mid(8);
    EXPECT_EQ(agua.size(), 64) << agua.toStdString();
    EXPECT_TRUE(agua.startsWith(QStringLiteral("001 0001 DDDD")));
    // Whole quantities print without places; fuel prices with three whatever the mask.
    const QString gasolina = l.filter(QStringLiteral("</ae><c>002 ")).value(0);
    EXPECT_TRUE(gasolina.contains(QStringLiteral(" 2 L X 5,799 (9,50) 60,89")))
        << gasolina.toStdString();

    // An item whose line already fills the width prints no description at all.
    Extrato cheio(ppEscBematech, 24); // 32 condensed columns
    // The expected line has 42 characters against 32 columns. The two blanks after the code mark
    // the empty place of the description, and the rest of the line is not cut.
    cheio.cfe.Det[0].Prod.cProd = QStringLiteral("1234567890123");
    cheio.extrato.ImprimirExtrato(&cheio.cfe);
    EXPECT_TRUE(cheio.printer.texto.contains(
        QStringLiteral("</ae><c>001 1234567890123  2 UN X 2,50 (0,70) 5,00")))
        << cheio.printer.texto.toStdString();
}

TEST(ExtratoSATEscPos, QuantitiesWithFractionUseTheMaskAndEanReplacesTheCode)
{
    Extrato e(ppEscBematech, 48);
    e.extrato.ImprimeCodigoEan = true;
    // Three places in the mask turn 10,5 into 10,500.
    e.extrato.CasasDecimais().MaskqCom = QStringLiteral(",0.000");
    e.extrato.ImprimirExtrato(&e.cfe);
    EXPECT_TRUE(e.printer.texto.contains(QStringLiteral("001 7891234567895 ")));
    EXPECT_TRUE(e.printer.texto.contains(QStringLiteral(" 10,500 L X 5,799")));
}

TEST(ExtratoSATEscPos, KeyBarcodesByPrinterWidthAndModel)
{
    // 42 normal columns: the sale's 44 digits do not fit one bar code, the cancellation's do.
    Extrato e(ppEscPosEpson, 42);
    e.extrato.ImprimirExtratoCancelamento(&e.cfe, &e.canc);
    const QStringList l = e.linhas();
    // One whole bar code for the cancellation key plus two halves for the sale key. Subset C packs
    // digits in pairs, so the cut at 22 gives both halves an even count.
    EXPECT_EQ(l.filter(QStringLiteral("<code128c>")).size(), 3);
    EXPECT_TRUE(
        l.contains(QStringLiteral("<code128c>") + kChaveCanc + QStringLiteral("</code128c>")));
    EXPECT_TRUE(l.contains(QStringLiteral("<code128c>") + kChaveCFe.left(22)
                           + QStringLiteral("</code128c>")));

    // Daruma has no subset C: the general Code 128, in halves.
    Extrato d(ppEscDaruma, 48);
    d.extrato.ImprimirExtrato(&d.cfe);
    EXPECT_EQ(d.linhas().filter(QStringLiteral("<code128>")).size(), 2);

    Extrato sim(ppEscDaruma, 48);
    // rSim overrides the split: with the same model and width as above, the 44 digits go out in a
    // single bar code.
    sim.extrato.ImprimeChaveEmUmaLinha = rSim;
    sim.extrato.ImprimirExtrato(&sim.cfe);
    EXPECT_TRUE(sim.linhas().contains(QStringLiteral("<code128>") + kChaveCFe
                                      + QStringLiteral("</code128>")));
}

TEST(ExtratoSATEscPos, HomologationIssuerAndRegimeMarks)
{
    // Forty-two normal columns make 56 condensed ones (42 x 4 / 3). The tax line below fills them
    // when its bold tags are counted: 44 characters up to the value and 12 for the value with its
    // tags.
    Extrato e(ppEscBematech, 42);
    // In this environment the receipt number prints as zeros and the test banner is added.
    e.cfe.ide.tpAmb = taHomologacao;
    e.cfe.Emit.xFant.clear();
    e.cfe.Emit.IM = QStringLiteral("12345");
    e.extrato.ImprimirExtrato(&e.cfe);
    const QStringList l = e.linhas();
    EXPECT_TRUE(l.contains(QStringLiteral(
        "</ce><c><n>EXTRATO No. <e>000000</e> do CUPOM FISCAL ELETRÔNICO - SAT</n>")));
    // The anchors demand exactly 42 signs, the full normal width, so a rule sized for another
    // width is not counted.
    EXPECT_EQ(l.filter(QRegularExpression(QStringLiteral("^>{42}$"))).size(), 3);
    EXPECT_TRUE(l.contains(QStringLiteral(" = T E S T E =")));
    // With xFant cleared, its line is still printed as an empty bold pair.
    EXPECT_TRUE(l.contains(QStringLiteral("<n></n>")));
    EXPECT_TRUE(
        l.contains(QStringLiteral("</ce><c>CNPJ:08.223.516/0001-07 IE:111111111111 IM:12345")));
    // On 56 condensed columns the tax line's title gives way to its bold value.
    EXPECT_TRUE(
        l.contains(QStringLiteral("<c>Valor aproximado dos tributos deste cupom R <n>10,20</n>")));

    // Normal regime without fiscal observations: no observation block at all.
    Extrato n(ppEscBematech, 42);
    n.cfe.Emit.cRegTrib = RTRegimeNormal;
    n.extrato.ImprimirExtrato(&n.cfe);
    EXPECT_FALSE(n.printer.texto.contains(QStringLiteral("Simples Nacional")));
    EXPECT_EQ(n.printer.texto.count(QStringLiteral("</ae><c> ")), 1); // the totals' blank line
}

TEST(ExtratoSATEscPos, PlainTextForTheMFe)
{
    Extrato e(ppEscPosEpson, 48);
    const QString texto = e.extrato.GerarImpressaoFiscalMFe(&e.cfe);
    compararComGolden(texto, QStringLiteral("extrato-mfe.txt"));
    EXPECT_FALSE(texto.contains(QLatin1Char('<')));
    EXPECT_FALSE(texto.contains(QStringLiteral("QRSIGNATURE")));
    // The call returns text and must leave the objects ready for a normal print: nothing waiting
    // in the printer's buffer, the QR option still on although the QR text is absent from the
    // result, and no job counted.
    EXPECT_TRUE(e.printer.Buffer.isEmpty());
    EXPECT_TRUE(e.extrato.ImprimeQRCode);
    EXPECT_EQ(e.printer.trabalhos, 0);

    TCFe vazio;
    try {
        e.extrato.GerarImpressaoFiscalMFe(&vazio);
        FAIL();
    } catch (const ETucaSATErro &erro) {
        EXPECT_EQ(erro.message(), QStringLiteral("Nenhum CFe carregado na memória"));
    }
}

TEST(ExtratoSATEscPos, Failures)
{
    TTucaSATExtratoESCPOS extrato;
    TCFe cfe;
    preencherCFe(cfe);
    // Gives the thrown message, or an empty string when nothing is thrown, so a call that wrongly
    // succeeds shows up as a mismatch.
    auto mensagem = [](auto f) {
        try {
            f();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    // Without an argument the document has to come from the SAT component, so its absence is what
    // gets reported. With a document given, the missing printer stops the print instead.
    EXPECT_EQ(mensagem([&] { extrato.ImprimirExtrato(); }),
              QStringLiteral("Componente TucaSAT não atribuído"));
    EXPECT_EQ(mensagem([&] { extrato.ImprimirExtrato(&cfe); }),
              QStringLiteral("Componente PosPrinter não associado"));

    // Linked to the SAT component, a print without document takes the component's.
    TTucaSAT sat;
    preencherCFe(sat.CFe());
    BufferPrinter printer;
    extrato.SetPosPrinter(&printer);
    // Linking works in both directions: the component then knows this receipt object, and its own
    // print calls go through it.
    extrato.SetTucaSAT(&sat);
    EXPECT_EQ(sat.Extrato(), &extrato);
    sat.ImprimirExtrato();
    // Compares addresses: the receipt object points at the component's document and holds no copy.
    EXPECT_EQ(extrato.CFe, &sat.CFe());
    EXPECT_TRUE(printer.texto.contains(QStringLiteral("JOSE DA SILVA")));
    extrato.SetNumCopias(2);
    sat.ImprimirExtratoResumido();
    EXPECT_EQ(printer.copias, 2);
    EXPECT_FALSE(printer.texto.contains(QStringLiteral("Agua Mineral")));
}

TEST(ExtratoSATEscPos, QrCodeContentAndPdfFolder)
{
    // Five fields joined by bars: key, date and time as 14 digits, total with a point and two
    // places (1234.5 becomes 1234.50), consumer document without its outer blanks, and signature.
    EXPECT_EQ(TTucaSATExtratoClass::CalcularConteudoQRCode(
                  kChaveCFe, QDateTime(QDate(2026, 12, 13), QTime(10, 15, 30)), 1234.5,
                  QStringLiteral(" 12345678909 "), QStringLiteral("SIG")),
              kChaveCFe + QStringLiteral("|20261213101530|1234.50|12345678909|SIG"));

    // With folder levels on, the extratos' PDFs go to "SAT" under the PDF folder.
    TTucaSATExtratoESCPOS extrato;
    extrato.SetPathPDF(QStringLiteral("/dados/pdf"));
    EXPECT_EQ(extrato.PathPDF(), QStringLiteral("/dados/pdf/"));
    // The folder is worked out when it is read, since an option set after the path still takes
    // effect.
    extrato.UsaSeparadorPathPDF = true;
    EXPECT_EQ(extrato.PathPDF(), QStringLiteral("/dados/pdf/SAT/"));
}
