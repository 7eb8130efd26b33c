/*
 * Checks how receipt text with tags becomes printer bytes, from the text helpers up to a whole job
 * written to a file. The helpers spread, wrap and pad by column count; Traduzir turns tags into
 * the commands of the chosen model, and Imprimir sends the translated Buffer to the port and
 * empties it. Further cases cover the tags a model lacks, the computed heights and the errors of a
 * missing or unusable port.
 */
#include "support/Printers.h"

#include "platform/Exceptions.h"
#include "platform/devices/TucaPosPrinter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace PosTexto;

namespace {

QByteArray lerArquivo(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray hex(const char *h)
{
    // fromHex skips the spaces, so the digits can be grouped by command.
    return QByteArray::fromHex(h);
}

} // namespace

TEST(PosTexto, SpreadWrapAndPad)
{
    struct Caso
    {
        QString texto;
        int colunas;
        QString esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("A|B"), 6, QStringLiteral("A    B")},
        // Leftover blanks go one each to the last separators.
        {QStringLiteral("A|B|C|D"), 9, QStringLiteral("A B  C  D")},
        {QStringLiteral("TOTAL"), 8, QStringLiteral("TOTAL   ")},
        // Cut to the width before spreading.
        {QStringLiteral("ABCDEFGH|IJ"), 6, QStringLiteral("ABCDEF")},
        {QStringLiteral("ABCD|EFGH"), 6, QStringLiteral("ABCD E")},
        {QStringLiteral("|X"), 4, QStringLiteral("   X")},
    };
    for (const Caso &caso : casos)
        EXPECT_EQ(Espalhar(caso.texto, caso.colunas), caso.esperado) << caso.texto.toStdString();

    // "Flores, 123" has 11 characters, one too many for the line, while "123 Centro" fits exactly.
    EXPECT_EQ(Quebrar(QStringLiteral("Rua das Flores, 123 Centro"), 10),
              QStringList({QStringLiteral("Rua das"), QStringLiteral("Flores,"),
                           QStringLiteral("123 Centro")}));
    // A word longer than the line is cut into pieces, and the line feed keeps KL and XY apart
    // although both would fit in 5 columns.
    EXPECT_EQ(Quebrar(QStringLiteral("ABCDEFGHIJKL\nXY"), 5),
              QStringList({QStringLiteral("ABCDE"), QStringLiteral("FGHIJ"), QStringLiteral("KL"),
                           QStringLiteral("XY")}));
    EXPECT_EQ(PadCentro(QStringLiteral("ab"), 7, QLatin1Char('=')), QStringLiteral("==ab==="));
    EXPECT_EQ(Zeros(12345, 3), QStringLiteral("345"));
    EXPECT_EQ(RemoverTags(QStringLiteral("</ce><n>A</n><mp_regiao:1,2,3,4>B")),
              QStringLiteral("AB"));
}

// The tags of a small receipt turned into ESC/POS, in the printer's code page, and sent to a
// file port.
TEST(TucaPosPrinter, EscPosCommandsForTheTags)
{
    QTemporaryDir dir;
    TTucaPosPrinter p;
    p.Porta = dir.filePath(QStringLiteral("caixa.prn"));
    p.ColunasFonteNormal = 8;
    p.LinhasEntreCupons = 3;
    // The region's last two arguments swap places after 1b57: 290, 0, 230, 325 goes out as 290, 0,
    // 325, 230, low byte first (2201 is 0x0122 = 290).
    p.Buffer << QStringLiteral("</zera></ce><n>Pão</n>") << QStringLiteral("<c></linha_simples>")
             << QStringLiteral("</fn><e>X</e>") << QStringLiteral("<code128c>1234</code128c>")
             << QStringLiteral("<qrcode_tipo>2</qrcode_tipo><qrcode_error>0</qrcode_error>"
                               "<qrcode_largura>3</qrcode_largura><qrcode>AB</qrcode>")
             << QStringLiteral("<mp>") + p.ConfigurarRegiaoModoPagina(290, 0, 230, 325)
                    + QStringLiteral("</mp><x></corte>");
    p.Imprimir(QString(), false, true, true, 2);
    EXPECT_TRUE(p.Buffer.isEmpty());
    p.Desativar();

    // The code page command 1b7402 is repeated after 1b40, which resets the printer. The rule has
    // 8 * 4 / 3 = 10 dashes, rounded down. Code 128 C packs 1234 into the bytes 12 and 34, and its
    // length 04 also counts the {C prefix. The QR data length 0500 is the two characters plus
    // three fixed bytes. The unknown tag x stays as text.
    const QByteArray umaVia
        = hex("1b7402") + hex("1b40 1b7402 1b6101 1b4501") + "P\xc6o" + hex("1b4500") + "\n"
          + hex("1b4d01 1d2100") + "----------\n" // condensed width of 8 normal columns
          + hex("1b4d00 1d2100 1b4500 1b4d00 1d2110") + "X" + hex("1b4d00 1d2100") + "\n"
          + hex("1d4800 1d6b49 04") + "{C" + hex("0c22") + "\n" + hex("1d286b 0400 3141 3200")
          + hex("1d286b 0300 3143 03") + hex("1d286b 0300 3145 30") + hex("1d286b 0500 3150 30")
          + "AB" + hex("1d286b 0300 3151 30") + "\n"
          + hex("1b4c 1b57 2201 0000 4501 e600 1b5400 0c") + "<x>" + hex("1b6403 1d5600");
    EXPECT_EQ(lerArquivo(p.Porta).toHex(' '), (umaVia + umaVia).toHex(' '));
}

TEST(TucaPosPrinter, ModelsAndTheirLimits)
{
    TTucaPosPrinter p;
    EXPECT_TRUE(p.TagsNaoSuportadas().isEmpty());
    p.SetModelo(ppEscBematech);
    EXPECT_EQ(p.TagsNaoSuportadas(), QStringList({QStringLiteral("<mp>")}));
    // Bold ends with its own command 1b46 here, where ESC/POS sends 1b45 with 00.
    EXPECT_EQ(p.Traduzir(QStringLiteral("<n>A</n></corte>"), true, false),
              hex("1b45") + "A" + hex("1b46 1b6404 1b77"));
    p.SetModelo(ppEscDaruma);
    EXPECT_TRUE(p.TagsNaoSuportadas().contains(QStringLiteral("<code128c>")));
    EXPECT_EQ(p.Traduzir(QStringLiteral("</ce><c>A</corte>"), true, false),
              hex("1b6a01 0f 1b5700") + "A" + QByteArray(4, '\n') + hex("1b6d"));
    // Plain text keeps the text, rules and feeds and drops every command.
    p.SetModelo(ppTexto);
    p.ColunasFonteNormal = 4;
    // The QR code's content is dropped with its tags. Of the five final line feeds, one ends the
    // rule's line and four come from the cut.
    EXPECT_EQ(p.Traduzir(QStringLiteral(
                  "</zera><n>Ação</n>\n</linha_simples>\n<qrcode>X</qrcode></corte>")),
              QByteArray("A\x87\xc6o\n----\n\n\n\n\n"));

    // Columns per font and heights.
    p.ColunasFonteNormal = 42;
    EXPECT_EQ(p.ColunasFonteCondensada(), 56);
    EXPECT_EQ(p.ColunasFonteExpandida(), 21);
    EXPECT_EQ(p.CalcularAlturaTexto(3), 90);
    p.ConfigQRCode.LarguraModulo = 4;
    // Three characters fit the smallest QR symbol, 21 modules a side at 4 dots each; 200 need a
    // larger one.
    EXPECT_EQ(p.CalcularAlturaQRCodeAlfaNumM(QStringLiteral("ABC")), 21 * 4);
    EXPECT_GT(p.CalcularAlturaQRCodeAlfaNumM(QString(200, QLatin1Char('A'))), 21 * 4);
}

TEST(TucaPosPrinter, PortErrors)
{
    TTucaPosPrinter p;
    try {
        p.Imprimir(QStringLiteral("x"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Porta da impressora não informada"));
    }
    // With a port named, the error now comes from opening it.
    p.Porta = QStringLiteral("/dev/brenta-nenhuma-impressora");
    EXPECT_THROW(p.Ativar(), Error);
}
