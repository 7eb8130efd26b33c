/*
 * Checks how a network configuration is written as XML and read back through TRede. One test fills
 * a fresh TRede for a given mode and compares the text of its config group, so that a field
 * belonging to another mode shows up as a difference. The other sends one object through a file
 * and then through strings into a second object that is reused on purpose, so that values left
 * from the previous load would be noticed.
 */
#include "support/Printers.h"

#include "fiscal/printing/sat/Rede.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Brings indented XML to one line so that it can be compared with a literal: ">\r\n   <" becomes
// ">   <", then "> <", then "><". Runs of blanks inside a value shrink too, so it does not suit
// values whose double blanks matter.
QString semQuebras(const QByteArray &xml)
{
    QString s = QString::fromUtf8(xml);
    s.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
    // One pass only halves a run of blanks, four becoming two, so it repeats until no pair is
    // left.
    while (s.contains(QString::fromUtf8("  ")))
        s.replace(QString::fromUtf8("  "), QString::fromUtf8(" "));
    return s.replace(QString::fromUtf8("> <"), QString::fromUtf8("><"));
}

} // namespace

TEST(Rede, EachModeWritesOnlyItsOwnFields)
{
    struct Caso
    {
        // Printed when a check fails, to tell which case it was.
        const char *nome;
        std::function<void(TRede &)> preparar;
        const char *config;
    } casos[] = {
        {"cabo e DHCP", [](TRede &r) { r.lanIP = QStringLiteral("10.0.0.5"); },
         "<config><tipoInter>ETHE</tipoInter><tipoLan>DHCP</tipoLan><proxy>0</proxy></config>"},
        {"sem fio aberta",
         [](TRede &r) {
             // The security type stays at its default, which is why the expected text goes from
             // SSID to codigo with no seg element between them.
             r.tipoInter = infWIFI;
             r.SSID = QStringLiteral("Loja");
             r.codigo = QStringLiteral("segredo");
         },
         "<config><tipoInter>WIFI</tipoInter><SSID>Loja</SSID><codigo>segredo</codigo>"
         "<tipoLan>DHCP</tipoLan><proxy>0</proxy></config>"},
        {"endereço fixo e proxy transparente",
         [](TRede &r) {
             // Mask and DNS are left empty and get no element in the expected text; proxy_ip is
             // likewise absent although the proxy mode is 2.
             r.tipoLan = lanIPFIX;
             r.lanIP = QStringLiteral("10.0.0.5");
             r.lanGW = QStringLiteral("10.0.0.1");
             r.proxy = 2;
             r.proxy_porta = 3128;
         },
         "<config><tipoInter>ETHE</tipoInter><tipoLan>IPFIX</tipoLan><lanIP>10.0.0.5</lanIP>"
         "<lanGW>10.0.0.1</lanGW><proxy>2</proxy><proxy_porta>3128</proxy_porta></config>"},
        {"PPPoE",
         [](TRede &r) {
             r.tipoLan = lanPPPoE;
             r.usuario = QStringLiteral("u");
             r.senha = QStringLiteral("s");
         },
         "<config><tipoInter>ETHE</tipoInter><tipoLan>PPPoE</tipoLan><usuario>u</usuario>"
         "<senha>s</senha><proxy>0</proxy></config>"},
    };
    for (const Caso &c : casos) {
        TRede rede;
        c.preparar(rede);
        const QByteArray xml = rede.AsXMLString();
        // Tested on the raw bytes, because semQuebras would remove the line break that has to
        // follow the declaration.
        EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n")) << c.nome;
        EXPECT_TRUE(semQuebras(xml).endsWith(QString::fromUtf8(c.config)))
            << c.nome << "\n" << xml.toStdString();
    }
}

TEST(Rede, WrittenAndReadBack)
{
    TRede rede;
    rede.tipoInter = infWIFI;
    rede.seg = segWPA2;
    rede.SSID = QStringLiteral("Loja");
    rede.tipoLan = lanPPPoE;
    rede.usuario = QStringLiteral("cliente");
    rede.proxy = 1;
    rede.proxy_ip = QStringLiteral("10.0.0.9");
    rede.proxy_porta = 8080;

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("rede.xml"));
    ASSERT_TRUE(rede.SaveToFile(arquivo));
    TRede lida;
    // An old name is put in first, so the comparison below shows that loading replaced it.
    lida.SSID = QStringLiteral("antiga");
    ASSERT_TRUE(lida.LoadFromFile(arquivo));
    EXPECT_EQ(lida.tipoInter, infWIFI);
    EXPECT_EQ(lida.seg, segWPA2);
    EXPECT_EQ(lida.SSID, QStringLiteral("Loja"));
    EXPECT_EQ(lida.tipoLan, lanPPPoE);
    EXPECT_EQ(lida.usuario, QStringLiteral("cliente"));
    EXPECT_EQ(lida.proxy_porta, 8080);

    // A network name and a pass phrase arrive as typed, accents and blanks included.
    rede.SSID = QStringLiteral("Café  da Esquina");
    // The ampersand has to be escaped on writing and restored on reading, and the double blank
    // must survive both.
    rede.codigo = QStringLiteral("pão  & leite");
    lida.SetXMLString(rede.AsXMLString());
    EXPECT_EQ(lida.SSID, QStringLiteral("Café  da Esquina"));
    EXPECT_EQ(lida.codigo, QStringLiteral("pão  & leite"));

    // No security: nothing written, read back as none.
    rede.seg = segNONE;
    // At this point lida still holds segWPA2 from the previous load, so a missing element has to
    // reset the field, not leave it alone.
    EXPECT_FALSE(rede.AsXMLString().contains("<seg>"));
    lida.SetXMLString(rede.AsXMLString());
    EXPECT_EQ(lida.seg, segNONE);

    // A text without a config group leaves the configuration cleared.
    lida.SetXMLString("<outro><tipoInter>WIFI</tipoInter></outro>");
    // The WIFI inside the foreign group must not be picked up, and the name and port 8080 of the
    // previous load must go.
    EXPECT_EQ(lida.tipoInter, infETHE);
    EXPECT_TRUE(lida.SSID.isEmpty());
    EXPECT_EQ(lida.proxy_porta, 0);
}
