/*
 * Checks how TGerador turns typed values into fiscal XML, alert lines and a pipe-separated TXT
 * record file. Calls accumulate on one generator: wGrupo opens and closes elements, wCampo and its
 * CNPJ/CPF variants append fields between them, and the results are read from ArquivoFormatoXML,
 * ListaDeAlertas and ArquivoFormatoTXT. A breach of a length or content rule becomes an alert
 * while the value is still written, so many tests compare both outputs. Options and the TXT
 * template are set before the first group, and gtAjustarRegistros comes after the last one to
 * finish the TXT. Single-field cases use a fresh generator through field(), so no state leaks
 * between them.
 */
#include "support/Printers.h"

#include "dfe/model/FiscalText.h"
#include "dfe/model/Gerador.h"
#include "dfe/model/LayoutTXT.h"
#include "platform/Exceptions.h"
#include "platform/os/Cp1252.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Passed whole to gtAjustarRegistros; the A record is expected to carry it unchanged, with the NFe
// prefix in front of the 44 digits.
const QString kChaveGerador = QStringLiteral("NFe35190811222333000181550010000000571000000094");

// The XML of one field written by a fresh generator, with its alerts.
struct Written
{
    // field() fills these two members by position, so their order has to match its return
    // statement.
    QString xml;
    QStringList alertas;
};

// Opens no group before writing, so the path part of an alert stays empty. The ID X01, the name
// campo and the description Campo are repeated literally in alerta(), and the two helpers have to
// change together.
Written field(TpcnTipoCampo tipo, int min, int max, int ocorrencias, const QVariant &valor,
              const TGeradorOpcoes &opcoes = TGeradorOpcoes())
{
    TGerador g;
    g.Opcoes = opcoes;
    g.wCampo(tipo, QStringLiteral("X01"), QStringLiteral("campo"), min, max, ocorrencias, valor,
             QStringLiteral("Campo"));
    return {g.ArquivoFormatoXML, g.ListaDeAlertas};
}

// Builds the full alert line expected from field() under the default template. The blank after
// "TAG:" is where the group path ends, so inside a group the same line would begin like
// "TAG:<emit> ID:". The final period is added here, so callers pass the message without it.
QString alerta(const QString &msg)
{
    return QStringLiteral("TAG: ID:X01/campo(Campo) - ") + msg + QLatin1Char('.');
}

} // namespace

TEST(Gerador, FieldsAreFormattedByType)
{
    // min does more than validate: tcInt 7 with min 3 becomes 007, and tcDe2 1.5 with min 6
    // becomes 0001.50, six digits with the separator not counted. occ 0 marks the field as
    // optional, which drops a zero or an empty date instead of writing it. xml is compared as
    // Latin-1, so keep the expectations in plain ASCII.
    struct Case { TpcnTipoCampo tipo; int min, max, occ; QVariant valor; const char *xml; };
    // Month, day, hour, minute and second all differ, and most have one digit, so a swapped part
    // or a lost leading zero shows up in the result.
    const QDateTime quando(QDate(2019, 3, 5), QTime(14, 7, 9));
    // The rounding rows are chosen to be awkward. As doubles, 1.005 and 2.675 lie slightly below
    // the tie, so naive rounding gives 1.00 and 2.67, while 1.01 and -2.68 are required. Currency
    // 1.2345 must give 1.235, which half-to-even rounding would miss. Dates may also come as day
    // numbers counted from 1899-12-30: 43529.5 is noon on 2019-03-05, and day zero itself counts
    // as no date.
    const Case cases[] = {
        {tcStr, 1, 60, 1, QStringLiteral("  Texto  "), "<campo>Texto</campo>"},
        {tcStrOrig, 1, 60, 1, QStringLiteral(" a "), "<campo>a</campo>"},
        {tcNumStr, 3, 5, 1, QStringLiteral("7"), "<campo>007</campo>"},
        {tcInt, 3, 3, 1, 7, "<campo>007</campo>"},
        {tcInt, 1, 9, 0, 0, ""},
        {tcInt, 1, 9, 1, 0, "<campo>0</campo>"},
        {tcDe2, 1, 15, 1, 0, "<campo>0.00</campo>"},
        {tcDe2, 1, 15, 0, 0, ""},
        {tcDe2, 1, 15, 1, 12.5, "<campo>12.50</campo>"},
        {tcDe2, 1, 15, 1, 1.005, "<campo>1.01</campo>"},
        {tcDe2, 1, 15, 1, -2.675, "<campo>-2.68</campo>"},
        {tcDe3, 1, 15, 1, QVariant::fromValue(Currency::fromDouble(1.2345)), "<campo>1.235</campo>"},
        {tcDe4, 1, 15, 1, QStringLiteral("3,5"), "<campo>3.5000</campo>"},
        {tcDe6, 1, 15, 1, 0.1, "<campo>0.100000</campo>"},
        {tcDe10, 1, 15, 1, 1, "<campo>1.0000000000</campo>"},
        {tcDe2, 6, 15, 1, 1.5, "<campo>0001.50</campo>"},
        {tcDat, 10, 10, 1, quando, "<campo>2019-03-05</campo>"},
        {tcDatCFe, 8, 8, 1, quando, "<campo>20190305</campo>"},
        {tcDatVcto, 10, 10, 1, QDate(2019, 3, 5), "<campo>05/03/2019</campo>"},
        {tcDatHor, 19, 19, 1, quando, "<campo>2019-03-05T14:07:09</campo>"},
        {tcHor, 8, 8, 1, quando, "<campo>14:07:09</campo>"},
        {tcHorCFe, 6, 6, 1, QTime(14, 7, 9), "<campo>140709</campo>"},
        {tcDat, 10, 10, 0, QDateTime(QDate(1899, 12, 30), QTime(0, 0)), ""},
        {tcDat, 10, 10, 0, QDateTime(), ""},
        {tcDat, 0, 10, 1, QDateTime(), "<campo/>"},
        {tcHor, 0, 8, 0, QDateTime(QDate(2019, 3, 5), QTime(0, 0)), ""},
        {tcDat, 10, 10, 1, 43529.5, "<campo>2019-03-05</campo>"},
        {tcBoolStr, 4, 5, 1, true, "<campo>true</campo>"},
        {tcBoolStr, 4, 5, 1, false, "<campo>false</campo>"},
        {tcEsp, 1, 14, 1, QStringLiteral("0123"), "<campo>0123</campo>"},
    };
    for (const Case &c : cases) {
        const Written w = field(c.tipo, c.min, c.max, c.occ, c.valor);
        EXPECT_EQ(w.xml, QLatin1String(c.xml)) << c.tipo << " " << c.valor.toString().toStdString();
        // No row may raise an alert, so a new row also needs bounds that fit its text, such as 10
        // to 10 for 2019-03-05.
        EXPECT_EQ(w.alertas, QStringList()) << c.tipo << " " << c.valor.toString().toStdString();
    }
}

TEST(Gerador, DecimalSeparatorAndSuppressedDecimals)
{
    TGeradorOpcoes virgula;
    virgula.DecimalChar = QLatin1Char(',');
    EXPECT_EQ(field(tcDe2, 1, 15, 1, 12.5, virgula).xml, QStringLiteral("<campo>12,50</campo>"));

    TGeradorOpcoes suprimir;
    // Drops the decimals just when they are all zero: 12.0 is written as 12, but 12.5 keeps both
    // places as 12.50.
    suprimir.SuprimirDecimais = true;
    EXPECT_EQ(field(tcDe2, 1, 15, 1, 12.0, suprimir).xml, QStringLiteral("<campo>12</campo>"));
    EXPECT_EQ(field(tcDe2, 1, 15, 1, 12.5, suprimir).xml, QStringLiteral("<campo>12.50</campo>"));
    // Without the separator the bounds are not widened.
    EXPECT_EQ(field(tcDe2, 1, 4, 1, 12.5, suprimir).alertas,
              QStringList{alerta(QStringLiteral("Tamanho maior que o máximo permitido [12.5]"))});
    // With default options the maximum of 4 grows by one for the separator, so the five characters
    // of 12.50 fit. Under suprimir the limit stays at 4 and the same value is reported, quoted as
    // it was passed (12.5) and not as it was written.
    EXPECT_EQ(field(tcDe2, 1, 4, 1, 12.5).alertas, QStringList());
}

TEST(Gerador, PresenceAndLengthBreachesBecomeAlertLines)
{
    // A mandatory empty text: self-closing element and "nothing informed" when min > 0.
    Written w = field(tcStr, 2, 60, 1, QString());
    EXPECT_EQ(w.xml, QStringLiteral("<campo/>"));
    EXPECT_EQ(w.alertas, QStringList{alerta(QStringLiteral("Nenhum valor informado"))});
    // Same mandatory empty text, but a minimum of 0 accepts it without an alert.
    EXPECT_EQ(field(tcStr, 0, 60, 1, QString()).alertas, QStringList());

    TGeradorOpcoes longo;
    longo.TagVaziaNoFormatoResumido = false;
    EXPECT_EQ(field(tcStr, 2, 60, 1, QString(), longo).xml, QStringLiteral("<campo></campo>"));

    // One character under a minimum of two passes without an alert, whereas the three characters
    // under a minimum of four just below are reported.
    EXPECT_EQ(field(tcStr, 2, 60, 1, QStringLiteral("a")).alertas, QStringList());
    // Short text is reported but not padded, unlike tcNumStr, which fills with zeros up to its
    // minimum.
    w = field(tcStr, 4, 60, 1, QStringLiteral("abc"));
    EXPECT_EQ(w.xml, QStringLiteral("<campo>abc</campo>"));
    EXPECT_EQ(w.alertas,
              QStringList{alerta(QStringLiteral("Tamanho menor que o mínimo permitido [abc]"))});
    // Being optional excuses absence, not length: a value that is present is still measured, and
    // an overlong one is written whole instead of being cut to three characters.
    w = field(tcStr, 1, 3, 0, QStringLiteral("abcdef"));
    EXPECT_EQ(w.xml, QStringLiteral("<campo>abcdef</campo>"));
    EXPECT_EQ(w.alertas,
              QStringList{alerta(QStringLiteral("Tamanho maior que o máximo permitido [abcdef]"))});
    // tcEsp accepts digits such as 0123; the letter makes the content invalid. This message does
    // not quote the value, unlike the conversion alerts.
    EXPECT_EQ(field(tcEsp, 1, 14, 1, QStringLiteral("12A")).alertas,
              QStringList{alerta(QStringLiteral("Conteúdo inválido"))});
}

TEST(Gerador, ValuesThatCannotBeConvertedRaiseAnAlertNotASilentZero)
{
    // The element is still written, with a zero, so the XML keeps its structure; the alert quoting
    // the original text is the sign that the zero is not real data.
    Written w = field(tcInt, 1, 9, 1, QStringLiteral("doze"));
    EXPECT_EQ(w.xml, QStringLiteral("<campo>0</campo>"));
    EXPECT_EQ(w.alertas, QStringList{alerta(QStringLiteral("Conteúdo inválido [doze]"))});
    // A single comma is a valid decimal separator ("3,5" converts in the type table), but two
    // commas make the text unconvertible.
    w = field(tcDe2, 1, 15, 1, QStringLiteral("1,2,3"));
    EXPECT_EQ(w.xml, QStringLiteral("<campo>0.00</campo>"));
    EXPECT_EQ(w.alertas, QStringList{alerta(QStringLiteral("Conteúdo inválido [1,2,3]"))});
    // Dates and Booleans that do not convert are the caller's error.
    EXPECT_THROW(field(tcDat, 10, 10, 1, QStringLiteral("ontem")), ConversionError);
    EXPECT_THROW(field(tcBoolStr, 4, 5, 1, QStringLiteral("sim")), ConversionError);
}

TEST(Gerador, UserTextIsFilteredAndEscaped)
{
    // Three effects in one value: the accent is removed (Pão to Pao), the run of three spaces
    // shrinks to one, and the markup characters and quotes become entities.
    EXPECT_EQ(field(tcStr, 1, 60, 1, QStringLiteral("Pão & <Cia>   \"Ltda\"")).xml,
              QStringLiteral("<campo>Pao &amp; &lt;Cia&gt; &quot;Ltda&quot;</campo>"));
    TGerador g;
    // With both filters off, the accents and the double space survive, yet the CR LF pair still
    // becomes a single semicolon, so that replacement does not depend on these options.
    g.Opcoes.RetirarAcentos = false;
    g.Opcoes.RetirarEspacos = false;
    g.wCampo(tcStr, QStringLiteral("Z03"), QStringLiteral("infCpl"), 1, 5000, 1,
             QStringLiteral("Ação  1\r\nAção 2"));
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<infCpl>Ação  1;Ação 2</infCpl>"));
    // Unfiltered content goes as it is (a CDATA section).
    g.ArquivoFormatoXML.clear();
    // The final false skips both filtering and escaping, so the raw & stays as it is; the caller
    // must supply well-formed content, here a CDATA section. The buffer is cleared first because
    // wCampo appends to it.
    g.wCampo(tcStr, QStringLiteral("ZX02"), QStringLiteral("qrCode"), 1, 600, 1,
             QStringLiteral("<![CDATA[a=1&b=2]]>"), QString(), false);
    EXPECT_EQ(g.ArquivoFormatoXML, QStringLiteral("<qrCode><![CDATA[a=1&b=2]]></qrCode>"));
}

TEST(Gerador, CnpjOrCpfIsChosenByItsDigits)
{
    // Up to 11 digits select CPF and more select CNPJ, with punctuation ignored. zeros pads to the
    // full length: 12 digits become 14, and the result still raises an alert. An empty mandatory
    // value becomes fourteen zeros without one. alertas is just a count; the wording for the
    // unpadded case is checked after the loop.
    struct Case { const char *valor; bool obrigatorio; bool zeros; const char *xml; int alertas; };
    const Case cases[] = {
        {"529.982.247-25", true, true, "<CPF>52998224725</CPF>", 0},
        {"52.998.224-72", true, true, "<CPF>05299822472</CPF>", 1},   // 10 digits padded
        {"11.222.333/0001-81", true, true, "<CNPJ>11222333000181</CNPJ>", 0},
        {"112223330001", true, true, "<CNPJ>00112223330001</CNPJ>", 1},  // 12 padded
        {"112223330001810", true, true, "<CNPJ>11222333000181</CNPJ>", 0}, // 15 cut
        {"", true, true, "<CNPJ>00000000000000</CNPJ>", 0},
        {"", false, true, "", 0},
        {"112223330001", true, false, "<CNPJ>112223330001</CNPJ>", 2},
    };
    for (const Case &c : cases) {
        TGerador g;
        g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QLatin1String(c.valor),
                        c.obrigatorio, c.zeros);
        EXPECT_EQ(g.ArquivoFormatoXML, QLatin1String(c.xml)) << c.valor;
        EXPECT_EQ(g.ListaDeAlertas.size(), c.alertas) << c.valor << " "
                                                      << g.ListaDeAlertas.join('\n').toStdString();
    }
    TGerador g;
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("112223330001"),
                    true, false);
    // One bad number is reported twice: first by the CNPJ field under its own ID, then by the
    // CNPJ-or-CPF choice under the joined ID C02-C02a.
    EXPECT_EQ(g.ListaDeAlertas,
              (QStringList{QStringLiteral("TAG: ID:C02/CNPJ(CNPJ) - Conteúdo inválido."),
                           QStringLiteral("TAG: ID:C02-C02a/CNPJ-CPF(CNPJ/CPF) - "
                                          "Conteúdo inválido.")}));

    // The country code decides the treatment: with 5860 the given digits are dropped and an empty
    // CNPJ is written without an alert, while with 1058 the document number below is written and
    // verified.
    TGerador exterior;
    exterior.wCampoCNPJ(QStringLiteral("E02"), QStringLiteral("123"), 5860, true);
    EXPECT_EQ(exterior.ArquivoFormatoXML, QStringLiteral("<CNPJ/>"));
    EXPECT_TRUE(exterior.ListaDeAlertas.isEmpty());
    TGerador brasil;
    // Differs from the valid 529.982.247-25 just in its last check digit, so the length is right
    // and the check digits alone cause the alert.
    brasil.wCampoCPF(QStringLiteral("E03"), QStringLiteral("529.982.247-24"), 1058, true);
    EXPECT_EQ(brasil.ArquivoFormatoXML, QStringLiteral("<CPF>52998224724</CPF>"));
    EXPECT_EQ(brasil.ListaDeAlertas,
              QStringList{QStringLiteral("TAG: ID:E03/CPF(CPF) - Conteúdo inválido.")});
}

TEST(Gerador, GroupsTrackTheAlertPathAndIndentation)
{
    TGerador g;
    g.Opcoes.IdentarXML = true;
    g.Opcoes.TamanhoIdentacao = 2;
    // Keeps the NFe root out of the path shown in alerts. The entry holds the group text up to the
    // equals sign, between bars. The root is still written and still counts for indentation.
    g.IgnorarTagNivel = QStringLiteral("|NFe xmlns|");
    // Attributes travel inside the group name when opening; closing takes a slash and the bare
    // element name, as in "/NFe" and "/det".
    g.wGrupo(QStringLiteral("NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\""));
    g.wGrupo(QStringLiteral("det nItem=\"1\""), QStringLiteral("H01"));
    g.wGrupo(QStringLiteral("prod"), QStringLiteral("I01"));
    g.wCampo(tcStr, QStringLiteral("I04"), QStringLiteral("xProd"), 1, 120, 1, QString(),
             QStringLiteral("Descrição do Produto"));
    EXPECT_EQ(g.TagNivel, QStringLiteral("<det nItem=\"1\"><prod>"));
    g.wGrupo(QStringLiteral("/prod"));
    g.wGrupo(QStringLiteral("/det"));
    // The path is already empty although NFe is still open, because the ignored group never
    // entered it.
    EXPECT_EQ(g.TagNivel, QString());
    g.wGrupo(QStringLiteral("/NFe"));
    EXPECT_EQ(g.ListaDeAlertas,
              QStringList{QStringLiteral("TAG:<det nItem=\"1\"><prod> ID:I04/xProd"
                                         "(Descrição do Produto) - Nenhum valor informado.")});
    // Each level adds TamanhoIdentacao spaces, so xProd, three groups deep, gets six. Lines end in
    // CR LF, including the last.
    EXPECT_EQ(g.ArquivoFormatoXML,
              QStringLiteral("<NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">\r\n"
                             "  <det nItem=\"1\">\r\n"
                             "    <prod>\r\n"
                             "      <xProd/>\r\n"
                             "    </prod>\r\n"
                             "  </det>\r\n"
                             "</NFe>\r\n"));

    // A template of its own and an alert with no message.
    TGerador h;
    // The template replaces the whole line, including the closing period of the default one, hence
    // "A: m". The blank message passed first adds no line at all.
    h.Opcoes.FormatoAlerta = QStringLiteral("%ID%: %MSG%");
    h.wAlerta(QStringLiteral("A"), QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("  "));
    h.wAlerta(QStringLiteral("A"), QStringLiteral("t"), QStringLiteral("d"), QStringLiteral("m"));
    EXPECT_EQ(h.ListaDeAlertas, QStringList{QStringLiteral("A: m")});
}

TEST(Gerador, ValidatingOnlyCollectsTheSameAlertsWithoutFields)
{
    // Runs identical calls on both generators, so a difference in the results can come just from
    // SomenteValidar.
    auto escrever = [](TGerador &g) {
        g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
        g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1, QString(),
                 QStringLiteral("Razão Social"));
        g.wCampo(tcStr, QStringLiteral("C04"), QStringLiteral("xFant"), 1, 60, 0,
                 QStringLiteral("Fantasia"));
        g.wGrupo(QStringLiteral("/emit"));
    };
    TGerador normal;
    escrever(normal);
    TGerador validar;
    validar.Opcoes.SomenteValidar = true;
    escrever(validar);
    EXPECT_EQ(validar.ListaDeAlertas, normal.ListaDeAlertas);
    // Pins the actual alert; otherwise two empty lists would satisfy the comparison above.
    EXPECT_EQ(normal.ListaDeAlertas,
              QStringList{QStringLiteral(
                  "TAG:<emit> ID:C03/xNome(Razão Social) - Nenhum valor informado.")});
    // Groups are still written when validating, and neither the empty xNome nor the filled xFant
    // appears.
    EXPECT_EQ(validar.ArquivoFormatoXML, QStringLiteral("<emit></emit>"));
    EXPECT_EQ(normal.ArquivoFormatoXML,
              QStringLiteral("<emit><xNome/><xFant>Fantasia</xFant></emit>"));
}

TEST(Gerador, AFieldListFillsTheXmlAndTheTxtTemplate)
{
    TGerador g;
    g.LayoutArquivoTXT = FiscalText::splitLines(MontarLayoutTXT(QStringLiteral("4.00")));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35,
             QStringLiteral("Código do UF (Unidade da Federação)"));
    g.wCampo(tcStr, QStringLiteral("B03"), QStringLiteral("cNF"), 8, 8, 1,
             QStringLiteral("00000009"), QStringLiteral("Número da Nota Fiscal Eletrônica"));
    g.wCampo(tcStr, QStringLiteral("B04"), QStringLiteral("natOp"), 1, 60, 1,
             QStringLiteral("VENDA"), QStringLiteral("Descrição da Natureza da Operação"));
    g.wCampo(tcInt, QStringLiteral("B06"), QStringLiteral("mod"), 2, 2, 1, 55,
             QStringLiteral("Modelo"));
    // Four digits against a maximum of three: the alert is raised, and 1000 still reaches both the
    // XML and the TXT.
    g.wCampo(tcInt, QStringLiteral("B07"), QStringLiteral("serie"), 1, 3, 1, 1000,
             QStringLiteral("Série do Documento Fiscal"));
    g.wGrupo(QStringLiteral("/ide"));
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"),
                    QStringLiteral("11.222.333/0001-81"));
    g.wCampo(tcStr, QStringLiteral("C03"), QStringLiteral("xNome"), 2, 60, 1,
             QStringLiteral("Loja & Cia"), QStringLiteral("Razão Social ou Nome do emitente"));
    g.wGrupo(QStringLiteral("enderEmit"), QStringLiteral("C05"));
    g.wCampo(tcStr, QStringLiteral("C06"), QStringLiteral("xLgr"), 2, 60, 1,
             QStringLiteral("Rua A"), QStringLiteral("Logradouro"));
    g.wCampo(tcInt, QStringLiteral("C10"), QStringLiteral("cMun"), 7, 7, 1, 3550308,
             QStringLiteral("Código do município"));
    g.wGrupo(QStringLiteral("/enderEmit"));
    g.wGrupo(QStringLiteral("/emit"));
    g.wGrupo(QStringLiteral("det nItem=\"1\""), QStringLiteral("H01"));
    g.wGrupo(QStringLiteral("/det"));
    // Called after the last group is closed; it receives the key that appears in the A record.
    g.gtAjustarRegistros(kChaveGerador);

    // An empty group keeps separate opening and closing tags, as det does here, whereas an empty
    // field shrinks to a self-closing element.
    EXPECT_EQ(g.ArquivoFormatoXML,
              QStringLiteral("<ide><cUF>35</cUF><cNF>00000009</cNF><natOp>VENDA</natOp>"
                             "<mod>55</mod><serie>1000</serie></ide><emit>"
                             "<CNPJ>11222333000181</CNPJ><xNome>Loja &amp; Cia</xNome>"
                             "<enderEmit><xLgr>Rua A</xLgr><cMun>3550308</cMun></enderEmit>"
                             "</emit><det nItem=\"1\"></det>"));
    EXPECT_EQ(g.ListaDeAlertas,
              QStringList{QStringLiteral("TAG:<ide> ID:B07/serie(Série do Documento Fiscal) - "
                                         "Tamanho maior que o máximo permitido [1000].")});
    // Placeholders that no field filled leave empty columns, so B ends in a run of bars. The CNPJ
    // goes to its own C02 record and no C02a line remains. Text is not escaped here: "Loja & Cia"
    // keeps its plain ampersand, while the XML has the entity. The det attribute supplies the 1 in
    // the H record.
    EXPECT_EQ(g.ArquivoFormatoTXT,
              QLatin1String("A|4.00|") + kChaveGerador + QLatin1String("\r\n")
                  + QLatin1String("B|35|00000009|VENDA|55|1000") + QString(17, QLatin1Char('|'))
                  + QLatin1String("\r\n"
                                  "C|Loja & Cia||||||\r\n"
                                  "C02|11222333000181\r\n"
                                  "C05|Rua A||||3550308||||||\r\n"
                                  "H|1|\r\n"));
}

TEST(Gerador, Version200TxtBeginsWithTheIdentificationRecords)
{
    TGerador g;
    g.LayoutArquivoTXT = FiscalText::splitLines(MontarLayoutTXT(QStringLiteral("2.00")));
    g.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    g.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    g.wGrupo(QStringLiteral("/ide"));
    g.wGrupo(QStringLiteral("emit"), QStringLiteral("C01"));
    // Eleven digits select the CPF, so the value lands in record C02a and the C02 record
    // disappears from the result.
    g.wCampoCNPJCPF(QStringLiteral("C02"), QStringLiteral("C02a"), QStringLiteral("52998224725"));
    g.wGrupo(QStringLiteral("/emit"));
    g.gtAjustarRegistros(kChaveGerador);
    const QStringList linhas = FiscalText::splitLines(g.ArquivoFormatoTXT);
    // The issuer's C record, of which no field was written, goes like the unused CNPJ one.
    ASSERT_EQ(linhas.size(), 4) << g.ArquivoFormatoTXT.toStdString();
    EXPECT_EQ(linhas[0], QStringLiteral("NOTA FISCAL|1"));
    EXPECT_EQ(linhas[1], QLatin1String("A|2.00|") + kChaveGerador);
    EXPECT_EQ(linhas[2], QLatin1String("B|35") + QString(20, QLatin1Char('|')));
    EXPECT_EQ(linhas[3], QStringLiteral("C02a|52998224725"));

    // No template, no TXT.
    TGerador sem;
    // This version yields an empty template, so the TXT stays empty while the XML is produced as
    // usual.
    sem.LayoutArquivoTXT = FiscalText::splitLines(MontarLayoutTXT(QStringLiteral("3.00")));
    sem.wGrupo(QStringLiteral("ide"), QStringLiteral("B01"));
    sem.wCampo(tcInt, QStringLiteral("B02"), QStringLiteral("cUF"), 2, 2, 1, 35);
    sem.wGrupo(QStringLiteral("/ide"));
    sem.gtAjustarRegistros(kChaveGerador);
    EXPECT_EQ(sem.ArquivoFormatoTXT, QString());
    EXPECT_EQ(sem.ArquivoFormatoXML, QStringLiteral("<ide><cUF>35</cUF></ide>"));
}

TEST(Gerador, TemplatesHoldTheLinesOfTheirVersion)
{
    const QString t = MontarLayoutTXT(QStringLiteral("4.00"));
    // The template separates its lines with LF followed by CR, the reverse of the CR LF in the
    // finished TXT, so code that splits it has to accept that order.
    EXPECT_TRUE(t.endsWith(QLatin1String("\n\r")));
    const QStringList linhas = t.split(QStringLiteral("\n\r"), Qt::SkipEmptyParts);
    EXPECT_TRUE(linhas.first().startsWith(QLatin1String("<B>")));
    EXPECT_TRUE(linhas.first().endsWith(QLatin1String("NOTA FISCAL|1")));
    // Each placeholder is a field name in capitals closed by a diaeresis, which marks where the
    // name ends.
    EXPECT_TRUE(t.contains(QStringLiteral("YA|INDPAG¨|TPAG¨|VPAG¨|CARD¨|CNPJ¨|TBAND¨|CAUT¨")));
    EXPECT_FALSE(t.contains(QStringLiteral("W04C")));
    EXPECT_TRUE(MontarLayoutTXT(QStringLiteral("3.10")).contains(QStringLiteral("<W04C>")));
    EXPECT_TRUE(MontarLayoutTXT(QStringLiteral("1.10")).contains(QStringLiteral("|GENERO¨")));
    EXPECT_EQ(MontarLayoutTXT(QStringLiteral("3.00")), QString());
    // Templates are entirely upper case, while fields are written with mixed-case names such as
    // cUF or natOp, so a lower-case letter added to a template line fails here.
    for (const QString &l : linhas)
        EXPECT_EQ(l, l.toUpper());
}

TEST(Gerador, SavesTheXmlAsUtf8AndTheTxtInTheWindowsCodePage)
{
    QTemporaryDir dir;
    TGerador g;
    g.ArquivoFormatoXML = QStringLiteral("<a>Ação</a>");
    g.ArquivoFormatoTXT = QStringLiteral("C|Ação|\r\n");
    // The format defaults to XML; the TXT has to be requested with fgTXT. The contents are
    // assigned directly because saving needs no earlier wGrupo or wCampo call.
    ASSERT_TRUE(g.SalvarArquivo(dir.filePath("a.xml")));
    ASSERT_TRUE(g.SalvarArquivo(dir.filePath("a.txt"), fgTXT));
    QFile xml(dir.filePath("a.xml"));
    ASSERT_TRUE(xml.open(QIODevice::ReadOnly));
    // Saving adds a CR LF that the XML in memory does not have; the TXT, which already ends in
    // one, is written without an extra.
    EXPECT_EQ(xml.readAll(), QStringLiteral("<a>Ação</a>\r\n").toUtf8());
    QFile txt(dir.filePath("a.txt"));
    ASSERT_TRUE(txt.open(QIODevice::ReadOnly));
    // The encodings differ in size as well: ç and ã take one byte each in code page 1252 and two
    // in UTF-8.
    EXPECT_EQ(txt.readAll(), Cp1252::encode(QStringLiteral("C|Ação|\r\n")));
    // The folder does not exist: a failed save raises an exception, so callers cannot rely on the
    // Boolean result alone.
    EXPECT_THROW(g.SalvarArquivo(dir.filePath("none/a.xml")), Error);
}
