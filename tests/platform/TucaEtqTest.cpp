/*
 * Drives the label printer class with a temporary file as its port and compares the bytes it
 * writes in four label languages. Each Printer brings its own folder and a configured device; a
 * test activates it, adds elements, prints and reads the file back. Commands collect in a list
 * until Imprimir sends them, so the resolution test inspects that list instead.
 */
#include "support/Printers.h"

#include "platform/Exceptions.h"
#include "platform/devices/TucaETQ.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using E = TTucaETQ;

QByteArray readAllEtq(const QString &path)
{
    // A file that cannot be opened reads as empty, so a missing job shows up as a failed
    // comparison.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Printer
{
    // Declared before the device, so the folder is removed only after the device is destroyed.
    QTemporaryDir dir;
    E etq;
    QString file() const { return dir.filePath("etq.prn"); }
    explicit Printer(E::TModelo modelo, E::TDPI dpi = E::dpi203)
    {
        etq.Modelo = modelo;
        etq.DPI = dpi;
        etq.Porta = file();
        // Otherwise a separate clearing job would follow the label, as in the settings test.
        etq.LimparMemoria = false;
    }
};

} // namespace

TEST(TucaETQ, RefusesToPrintWithoutALanguageAPortOrActivation)
{
    Printer p(E::etqNenhum);
    EXPECT_THROW(p.etq.Ativar(), Error);
    // A stored model number of no known language.
    for (int numero : {-1, 0, 5, 9})
        EXPECT_EQ(E::modeloDoNumero(numero), E::etqNenhum) << numero;
    EXPECT_EQ(E::modeloDoNumero(1), E::etqPpla);
    EXPECT_EQ(E::modeloDoNumero(4), E::etqEpl2);
    p.etq.Modelo = E::modeloDoNumero(9);
    EXPECT_THROW(p.etq.Ativar(), Error);
    EXPECT_THROW(p.etq.ImprimirTexto(E::orNormal, 2, 1, 1, 1, 1, "X"), Error);

    p.etq.Modelo = E::etqZPLII;
    p.etq.Porta = p.dir.filePath("no/such/folder/etq.prn");
    EXPECT_THROW(p.etq.Ativar(), Error);
    EXPECT_FALSE(p.etq.Ativo());
    // Closing a printer that is not open is harmless.
    p.etq.Desativar();
}

TEST(TucaETQ, ElementsWithoutAStartedLabelGetTheLabelStartInFront)
{
    struct Case
    {
        E::TModelo modelo;
        QByteArray expected;
    } cases[] = {
        {E::etqZPLII, "^XA\r\n^CI27\r\n~SD10\r\n^FO24,16^A0N,40,30^FH_^FDA_5EB_7EC_5F^FS\r\n"
                      "^PQ2\r\n^XZ\r\n"},
        {E::etqEpl2, "\nN\nD10\nA24,16,0,3,3,2,N,\"A\\\"B\\\\C\"\nP2\n"},
        {E::etqPplb, "\nN\nD10\nA24,16,0,3,3,2,N,\"A\\\"B\\\\C\"\nP2\n"},
        {E::etqPpla, "\x02L\r\nD11\r\nm\r\nH10\r\n133200000200030A B\r\nQ0002\r\nE\r\n"},
    };
    // The vertical position is passed before the horizontal one: 2 and 3 mm at 203 dpi become
    // FO24,16 in dots, while PPLA writes 0020 and 0030.
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.modelo));
        Printer p(c.modelo);
        p.etq.Ativar();
        // Each text holds characters its language must not receive raw: ZPL gets _5E for ^, EPL2
        // and PPLB a backslash before quotes and backslashes, PPLA a space for the line feed.
        const QString texto = c.modelo == E::etqZPLII ? "A^B~C_"
                              : c.modelo == E::etqPpla ? "A\nB"
                                                       : "A\"B\\C";
        // A named font: dot sizes for ZPL, the nearest multipliers of an internal font
        // elsewhere.
        p.etq.ImprimirTexto(E::orNormal, QStringLiteral("0"), 30, 40, 2, 3, texto);
        p.etq.Imprimir(2, 0);
        EXPECT_EQ(readAllEtq(p.file()), c.expected);
        EXPECT_TRUE(p.etq.ListaComandos().isEmpty());
        p.etq.Desativar();
    }
}

TEST(TucaETQ, MillimetresBecomeDotsByResolution)
{
    // 10 mm at 203 dpi is 10 / 25.4 * 203 = 79.9 dots, expected as 80.
    for (auto [dpi, expected] : {std::pair{E::dpi203, "^FO80,40"}, {E::dpi300, "^FO118,59"},
                                 {E::dpi600, "^FO236,118"}}) {
        Printer p(E::etqZPLII, dpi);
        p.etq.Ativar();
        p.etq.ImprimirBarras(E::orNormal, E::barCODE128, 3, 1, 5, 10, "12-1", 10, E::becNAO);
        EXPECT_TRUE(p.etq.ListaComandos().contains(expected)) << p.etq.ListaComandos().data();
        p.etq.Desativar();
        EXPECT_TRUE(p.etq.ListaComandos().isEmpty());
    }
}

TEST(TucaETQ, SettingsClearMemoryAndFeedGoWithTheJob)
{
    Printer p(E::etqZPLII);
    p.etq.LimparMemoria = true;
    p.etq.Velocidade = 4;
    p.etq.Temperatura = 45; // beyond the darkness range
    p.etq.BackFeed = E::bfOff;
    p.etq.Ativar();
    p.etq.IniciarEtiqueta();
    // Closes the label with ^PQ3 and a 2 mm feed of 16 dots; Imprimir(1, 2) then adds no second
    // count.
    p.etq.FinalizarEtiqueta(3, 2);
    p.etq.Imprimir(1, 2);
    EXPECT_EQ(readAllEtq(p.file()),
              "^XA\r\n^CI27\r\n^PR4\r\n~SD30\r\n~JSO\r\n~TA016\r\n^PQ3\r\n^XZ\r\n"
              "^XA^IDR:*.*^FS^XZ\r\n");

    // PPLA: the stop position goes ahead of the label it applies to.
    Printer a(E::etqPpla);
    a.etq.Ativar();
    a.etq.IniciarEtiqueta();
    a.etq.Imprimir(1, 5);
    // The literal is split because the f and the digits after \x02 would be read as part of the
    // hex escape.
    EXPECT_TRUE(readAllEtq(a.file()).startsWith("\x02" "f020\r\n\x02L\r\n"));
}
