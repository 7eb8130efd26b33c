/*
 * Prints NFC-e receipts into a memory buffer and checks the text and control tags, either against
 * golden files or by single lines. Danfce ties a filled note, a BufferPrinter and the ESC/POS
 * printing class together; a test alters the note or the options, prints, and reads printer.texto.
 * The column count given to the printer decides where lines wrap and how they are filled, so many
 * expected strings hold for one width alone. Printing a cancellation also needs a TTucaNFe
 * component holding the note and its event.
 */
#include "fiscal/ReceiptFixtures.h"
#include "support/Printers.h"

#include "fiscal/printing/danfe/TucaNFeDANFeESCPOS.h"
#include "dfe/services/documents/NotasFiscais.h"
#include "dfe/services/messages/EventoNFe.h"
#include "dfe/services/nfe/TucaNFe.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using ReceiptFixtures::BufferPrinter;
using ReceiptFixtures::compararComGolden;
using ReceiptFixtures::kChaveNFCe;

namespace {

// danfe keeps a pointer to printer, so printer is declared first: members are destroyed in reverse
// order, and the printer outlives the object that uses it.
struct Danfce
{
    explicit Danfce(TTucaPosPrinterModelo modelo = ppEscPosEpson, int colunas = 48)
        : printer(modelo, colunas)
    {
        ReceiptFixtures::preencherNFCe(nfe);
        danfe.SetPosPrinter(&printer);
        danfe.Sistema = QStringLiteral("Brenta");
        danfe.Site = QStringLiteral("www.brenta.com.br");
    }
    QStringList linhas() const { return printer.texto.split(QLatin1Char('\n')); }

    TNFe nfe;
    BufferPrinter printer;
    TTucaNFeDANFeESCPOS danfe;
};

// Gives the message of an Error thrown by f, or an empty string when nothing is thrown, so
// comparing with a text also proves that the call failed. Exceptions of other types pass through.
QString mensagem(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(DANFCeEscPos, GoldenReceipts)
{
    struct Caso
    {
        const char *arquivo;
        int colunas;
        bool lateral;
        bool umaLinha;
    };
    // The lateral flag drives both the QR code and the logo.
    const Caso casos[] = {
        {"danfce-48-lateral.txt", 48, true, true},
        {"danfce-42-lateral.txt", 42, true, false}, // 42 columns: the QR code goes below
        {"danfce-48.txt", 48, false, false},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.arquivo);
        // A new set for each case, so the buffer holds one receipt and no option carries over.
        Danfce d(ppEscPosEpson, caso.colunas);
        d.danfe.ImprimeQRCodeLateral = caso.lateral;
        d.danfe.ImprimeLogoLateral = caso.lateral;
        d.danfe.ImprimeEmUmaLinha = caso.umaLinha;
        d.danfe.ImprimeNomeFantasia = true;
        d.danfe.ImprimirDANFE(&d.nfe);
        compararComGolden(d.printer.texto, QString::fromLatin1(caso.arquivo));
    }
}

TEST(DANFCeEscPos, ConsumerAndAmountLines)
{
    struct Caso
    {
        QString documento;
        QString esperado;
    };
    // The length of the document decides its kind: 11 digits are masked as a CPF, 14 as a CNPJ,
    // and an empty one gives the unidentified consumer line.
    const Caso casos[] = {
        {QStringLiteral("12345678909"), QStringLiteral("CONSUMIDOR - CPF 123.456.789-09")},
        {QStringLiteral("08223516000107"), QStringLiteral("CONSUMIDOR - CNPJ 08.223.516/0001-07")},
        {QString(), QStringLiteral("<c>CONSUMIDOR NÃO IDENTIFICADO")},
    };
    for (const Caso &caso : casos) {
        Danfce d;
        d.nfe.Dest.CNPJCPF = caso.documento;
        d.danfe.ImprimirDANFE(&d.nfe);
        EXPECT_TRUE(d.printer.texto.contains(caso.esperado)) << caso.esperado.toStdString();
        // Checked in both directions: the text must appear for the empty document and must be
        // absent for the other two.
        EXPECT_EQ(d.printer.texto.contains(QStringLiteral("NÃO IDENTIFICADO")),
                  caso.documento.isEmpty());
    }

    // Without discount, other costs, freight or insurance there is no amount to pay line.
    Danfce sem;
    // The discount is cleared in the total and in the second item, so the note stays consistent
    // with itself.
    sem.nfe.Total.ICMSTot.vDesc = Currency();
    sem.nfe.Det[1].Prod.vDesc = Currency();
    sem.danfe.ImprimirDANFE(&sem.nfe);
    EXPECT_FALSE(sem.printer.texto.contains(QStringLiteral("Valor a Pagar")));

    // Discount and surcharge on one item: the net value only on the surcharge line.
    Danfce ambos;
    // The second item already has a discount from the fixture; the freight adds a surcharge to the
    // same item.
    ambos.nfe.Det[1].Prod.vFrete = ReceiptFixtures::c("1.00");
    ambos.danfe.ImprimirDANFE(&ambos.nfe);
    const QStringList l = ambos.linhas();
    // value(0) gives an empty string when no line matches, so a missing surcharge line fails the
    // check below instead of reading outside the list.
    const QString desconto = l.filter(QStringLiteral("desconto ")).value(0);
    const QString acrescimo = l.filter(QStringLiteral("acréscimo ")).value(0);
    EXPECT_FALSE(desconto.contains(QStringLiteral("27,00")));
    EXPECT_TRUE(acrescimo.endsWith(QStringLiteral("27,00"))) << acrescimo.toStdString();
}

TEST(DANFCeEscPos, ContingencyHomologationAndQrModule)
{
    // The width sets the sums below: 42 columns leave 21 in expanded print, too few for the 23
    // characters of the contingency title.
    Danfce d(ppEscPosEpson, 42);
    d.nfe.Ide.tpEmis = teOffLine;
    d.nfe.Ide.tpAmb = taHomologacao;
    // Without protocol number and receipt date the note counts as not yet authorised, which brings
    // the pending line in place of the protocol.
    d.nfe.procNFe.nProt.clear();
    d.nfe.procNFe.dhRecbto = QDateTime();
    d.danfe.ViaConsumidor = true;
    d.printer.ConfigQRCode.LarguraModulo = 6;
    d.danfe.ImprimirDANFE(&d.nfe);
    const QStringList l = d.linhas();
    // 21 expanded columns: the title wraps.
    EXPECT_TRUE(d.printer.texto.contains(
        QStringLiteral("</ce></fn><e><n>EMITIDA EM\nCONTINGÊNCIA</n></e>")));
    // Condensed print has 56 columns here. The text takes 23, leaving 33 for the fill: 16 on the
    // left and the odd one on the right, 17.
    EXPECT_TRUE(l.contains(QStringLiteral("<c><n>") + QString(16, QLatin1Char('='))
                           + QStringLiteral("Pendente de autorização")
                           + QString(17, QLatin1Char('=')) + QStringLiteral("</n>")))
        << d.printer.texto.toStdString();
    // \s accepts a line break as well as a space, so the check holds wherever the line wraps.
    EXPECT_TRUE(
        d.printer.texto.contains(QRegularExpression(QStringLiteral("</n> Via\\sConsumidor"))));
    EXPECT_FALSE(d.printer.texto.contains(QStringLiteral("Protocolo de Autorização")));
    EXPECT_TRUE(d.printer.texto.contains(
        QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL")));
    // The width of 6 set on the printer comes out as 4 on this receipt.
    EXPECT_TRUE(d.printer.texto.contains(QStringLiteral("<qrcode_largura>4</qrcode_largura>")));
}

TEST(DANFCeEscPos, SummaryKeepsTheItemsOption)
{
    Danfce d;
    // The summary leaves out the item lines but keeps their count. It does so through
    // ImprimeItens, which must be back at its earlier value afterwards or the next full receipt
    // would lack its items.
    d.danfe.ImprimirDANFEResumido(&d.nfe);
    EXPECT_FALSE(d.printer.texto.contains(QStringLiteral("Agua Mineral")));
    EXPECT_TRUE(d.printer.texto.contains(QStringLiteral("Qtde. Total de Itens")));
    EXPECT_TRUE(d.danfe.ImprimeItens);

    // Also after an error.
    TTucaNFeDANFeESCPOS semImpressora;
    EXPECT_EQ(mensagem([&] { semImpressora.ImprimirDANFEResumido(&d.nfe); }),
              QStringLiteral("Componente PosPrinter não associado"));
    EXPECT_TRUE(semImpressora.ImprimeItens);
}

TEST(DANFCeEscPos, CancellationReceiptAndFailures)
{
    Danfce d;
    // With no note passed, the notes come from the component. The cancellation needs it even when
    // a note is passed, because the event is kept there.
    EXPECT_EQ(mensagem([&] { d.danfe.ImprimirDANFE(); }),
              QStringLiteral("Componente TucaNFe não atribuído"));
    EXPECT_EQ(mensagem([&] { d.danfe.ImprimirDANFECancelado(&d.nfe); }),
              QStringLiteral("Componente TucaNFe não atribuído"));

    TTucaNFe nfeComp;
    d.danfe.SetTucaNFe(&nfeComp);
    // The component is now set but holds no note, which is a separate error with its own message.
    EXPECT_EQ(mensagem([&] { d.danfe.ImprimirEVENTO(); }),
              QStringLiteral("XML da NFe não informado, obrigatório para o modelo ESCPOS"));

    nfeComp.NotasFiscais().Add().NFe() = d.nfe;
    // InfEvento holds the cancellation as requested, RetInfEvento the answer to it, here
    // registered five seconds after the event.
    TInfEventoCollectionItem *ev = nfeComp.EventoNFe().Evento.Add();
    ev->InfEvento.tpEvento = teCancelamento;
    ev->InfEvento.chNFe = kChaveNFCe;
    ev->InfEvento.dhEvento = QDateTime(QDate(2026, 12, 13), QTime(11, 30, 0));
    ev->InfEvento.nSeqEvento = 1;
    ev->InfEvento.versaoEvento = QStringLiteral("1.00");
    ev->InfEvento.detEvento.xJust = QStringLiteral("Cliente desistiu da compra");
    ev->RetInfEvento.tpAmb = taProducao;
    ev->RetInfEvento.xMotivo = QStringLiteral("Evento registrado e vinculado a NF-e");
    ev->RetInfEvento.nProt = QStringLiteral("135260000099999");
    ev->RetInfEvento.dhRegEvento = QDateTime(QDate(2026, 12, 13), QTime(11, 30, 5));
    d.danfe.ImprimirDANFECancelado();
    compararComGolden(d.printer.texto, QStringLiteral("danfce-cancelamento-48.txt"));
}

TEST(DANFCeEscPos, FreeTextReport)
{
    Danfce d;
    d.danfe.ImprimirRelatorio({QStringLiteral("Linha 1"), QStringLiteral("Linha 2")}, 3, false,
                              false);
    // The text appears once although three copies are asked for: the number is handed to the
    // printer, not turned into repeated lines.
    EXPECT_EQ(d.printer.texto, QStringLiteral("</zera></ae>\nLinha 1\nLinha 2\n</pular_linhas>"));
    EXPECT_EQ(d.printer.copias, 3);
}
