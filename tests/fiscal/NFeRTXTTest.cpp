/*
 * Checks the TXT form of the invoice in both directions: escreverTxt has TNFeW produce it beside
 * the XML, and lerTxt puts its lines into TNFeRTXT and reads them into a second model. The tests
 * then compare the two models or the texts written from them. Reading has three outcomes to keep
 * apart: true, false for a header or version it does not take, and an Error whose text lerTxt
 * returns. When the text comes from a file, CarregarArquivo must run before LerTxt.
 */
#include "support/Printers.h"

#include "NFeDocumentos.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/NFeRTXT.h"
#include "dfe/model/NFeW.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace nfe_teste;

namespace {

QString escreverTxt(TNFe &nfe)
{
    TNFeW w(nfe);
    // The TXT is a by-product of GerarXml, so the option has to be set before the call.
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    return w.Gerador.ArquivoFormatoTXT;
}

// Reads the lines; the error message, empty when the read went through.
QString lerTxt(const QStringList &linhas, TNFe &nfe, bool *lido = nullptr)
{
    TNFeRTXT r(nfe);
    r.FConteudoArquivo = linhas;
    try {
        // When LerTxt throws, lido is left as the caller set it, so callers start it with the
        // value that would fail their check.
        const bool ok = r.LerTxt();
        if (lido)
            *lido = ok;
    } catch (const Error &e) {
        return e.message();
    }
    return QString();
}

class NFeRTXT : public ::testing::Test
{
protected:
    void SetUp() override { fusoFixo(); }
};

TEST_F(NFeRTXT, ReadingTheWrittenTxtGivesAnEqualModel)
{
    struct Caso
    {
        const char *nome;
        void (*preencher)(TNFe &);
    };
    // The captureless lambdas convert to the plain function pointer of preencher and let
    // nfeRegimeNormal be called with its version, 3.10 in the last case.
    const Caso casos[] = {
        {"NF-e 4.00, regime normal", [](TNFe &n) { nfeRegimeNormal(n); }},
        {"NF-e 4.00, Simples Nacional", nfeSimplesNacional},
        {"NFC-e 4.00", nfce},
        {"NF-e 3.10", [](TNFe &n) { nfeRegimeNormal(n, 3.10); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe original;
        caso.preencher(original);
        const QString txt = escreverTxt(original);
        TNFe relido;
        bool lido = false;
        EXPECT_EQ(lerTxt(FiscalText::splitLines(txt), relido, &lido), QString());
        ASSERT_TRUE(lido);
        // Comparing the rewritten text covers each field the writer puts out without naming it; a
        // value missing from the TXT itself would not show here.
        EXPECT_EQ(escreverTxt(relido), txt);
        EXPECT_EQ(relido.infNFe.ID, original.infNFe.ID);
        EXPECT_EQ(relido.Det.Count(), original.Det.Count());
    }
}

TEST_F(NFeRTXT, ValuesComeBackIntoTheModel)
{
    TNFe original;
    nfeRegimeNormal(original);
    TNFe relido;
    ASSERT_EQ(lerTxt(FiscalText::splitLines(escreverTxt(original)), relido), QString());
    EXPECT_EQ(relido.Ide.dEmi, quando(2019, 8, 10, 14, 30));
    EXPECT_EQ(relido.Emit.CNPJCPF, kCNPJEmitente);
    EXPECT_EQ(relido.Dest.xNome, QStringLiteral("Cliente <Especial> Ltda"));
    // The text holds a vertical bar, the character that separates fields in a record, so it must
    // come back without being split there.
    EXPECT_EQ(relido.InfAdic.infCpl, QStringLiteral("Pedido 123 | entregar à tarde"));
    EXPECT_EQ(relido.Det[11].Imposto.ICMS.CST, cstPart10);
    EXPECT_EQ(relido.Det[14].Imposto.ICMS.CST, cstRep60);
    // The repasse's destination values come back with it.
    EXPECT_EQ(relido.Det[14].Imposto.ICMS.vBCSTDest, original.Det[14].Imposto.ICMS.vBCSTDest);
    EXPECT_EQ(relido.Det[14].Imposto.ICMS.vICMSSTDest, original.Det[14].Imposto.ICMS.vICMSSTDest);
    // Keeps the comparison above from passing on two zeros.
    EXPECT_FALSE(original.Det[14].Imposto.ICMS.vICMSSTDest.isZero());
    EXPECT_EQ(relido.Det[13].Imposto.ICMS.vBCSTRet, c(21));
    EXPECT_EQ(relido.Det[0].Prod.DI[0].adi[0].nDraw, drawback());
}

TEST_F(NFeRTXT, HeaderAndVersionDecideWhetherTheFileIsRead)
{
    struct Caso
    {
        QStringList linhas;
        bool lido;
    };
    const QString a = QStringLiteral("A|4.00|NFe35190811222333000181550010000000571123456781");
    // The header is searched for within the first line, so xxNOTAFISCAL passes while NOTA alone
    // does not. Versions 3.1 and 3.00 are turned down with false, not with an Error.
    const Caso casos[] = {
        {{}, false},
        {{QStringLiteral("NOTA|1"), a}, false},
        {{QStringLiteral("NOTAFISCAL|1"), a}, true},
        {{QStringLiteral("NOTA FISCAL|1"), a}, true},
        {{QStringLiteral("xxNOTAFISCAL|1"), a}, true},
        {{QStringLiteral("NOTA FISCAL|1"), QStringLiteral("A|3.1|NFe1")}, false},
        {{QStringLiteral("NOTA FISCAL|1"), QStringLiteral("A|3.00|NFe1")}, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.linhas.join('/').toStdString());
        TNFe nfe;
        bool lido = !k.lido;
        EXPECT_EQ(lerTxt(k.linhas, nfe, &lido), QString());
        EXPECT_EQ(lido, k.lido);
        if (lido) {
            EXPECT_EQ(nfe.infNFe.ID, a.mid(7));
        }
    }
}

// A malformed file ends the read with a clear message, never a crash.
TEST_F(NFeRTXT, MalformedFilesEndWithAClearError)
{
    const QStringList cabecalho = {QStringLiteral("NOTA FISCAL|1"),
                                   QStringLiteral("A|4.00|NFe1")};
    struct Caso
    {
        QStringList registros;
        const char *mensagem;
    };
    // The first three cases lack a parent record, such as I18 for I25. The last two fail in
    // conversion: the empty last field of X11 is refused for cMunFG, and month 13 makes the date
    // unreadable, with the raw text quoted in the message.
    const Caso casos[] = {
        {{QStringLiteral("I|1|SEM GTIN|Produto")},
         "Arquivo TXT da NF-e inválido: o registro I aparece antes do registro H a que pertence."},
        {{QStringLiteral("H|1|"), QStringLiteral("I25|1|1|FAB|0|")},
         "Arquivo TXT da NF-e inválido: o registro I25 aparece antes do registro I18 a que "
         "pertence."},
        {{QStringLiteral("X33|L1")},
         "Arquivo TXT da NF-e inválido: o registro X33 aparece antes do registro X26 a que "
         "pertence."},
        {{QStringLiteral("X11|1|1|1|1|5353|")},
         "Erro ao ler o campo cMunFG. Conteúdo inválido = "},
        {{QStringLiteral("B|35|1|VENDA|55|1|1|2019-13-40T10:00:00-03:00")},
         "Erro ao ler o campo dhEmi. Conteúdo inválido = 2019-13-40T10:00:00-03:00"},
    };
    for (const Caso &k : casos) {
        TNFe nfe;
        EXPECT_EQ(lerTxt(cabecalho + k.registros, nfe), QString::fromUtf8(k.mensagem));
    }
    TNFe nfe;
    // A header with no record A after it raises an Error, unlike a wrong header, which just makes
    // LerTxt return false.
    EXPECT_EQ(lerTxt({QStringLiteral("NOTA FISCAL|1")}, nfe),
              QStringLiteral("Arquivo TXT da NF-e incompleto: falta o registro A com a versão "
                             "do leiaute."));
}

TEST_F(NFeRTXT, FieldsAreFoundByNameAndConvertedByKind)
{
    const QStringList linhas = {
        QStringLiteral("NOTA FISCAL|1"),
        QStringLiteral("A|4.00|NFe1"),
        QStringLiteral("B|35|12a3|Venda &amp; troca|55|1|9|2019-05-10T14:30:00-03:00"),
        QStringLiteral("H|7|"),
        QStringLiteral("I|P1|SEM GTIN|Produto|22021000||||||5102|UN|1,5|2.5|3.75"),
        QStringLiteral("N10a|0|10|3|100.00"),
        QStringLiteral("O07|50|12.50"),
        QStringLiteral("O10|100.00|10.00|0"),
        QStringLiteral("H|8|"),
        QStringLiteral("N10b|0|60"),
        QStringLiteral("N03|0|10"),
    };
    TNFe nfe;
    ASSERT_EQ(lerTxt(linhas, nfe), QString());
    // The letter is dropped from 12a3 and the digits left make 123.
    EXPECT_EQ(nfe.Ide.cNF, 123);
    EXPECT_EQ(nfe.Ide.natOp, QStringLiteral("Venda & troca"));
    EXPECT_EQ(nfe.Ide.dEmi, quando(2019, 5, 10, 14, 30));
    EXPECT_EQ(nfe.Ide.tpNF, tnEntrada);   // the record ends early: empty, first value
    ASSERT_EQ(nfe.Det.Count(), 2);
    // Items are numbered by their order in the file: the second record H says 8, yet nItem is 2.
    EXPECT_EQ(nfe.Det[1].Prod.nItem, 2);
    // A comma is taken as a decimal mark as well as a point: 1,5 reads as 1.5.
    EXPECT_EQ(nfe.Det[0].Prod.qCom, c(1.5));
    EXPECT_DOUBLE_EQ(nfe.Det[0].Prod.vUnCom, 2.5);
    // The record name takes part in the choice: code 10 gives cstPart10 in N10a and cst10 in N03.
    EXPECT_EQ(nfe.Det[0].Imposto.ICMS.CST, cstPart10);
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.vIPI, c(12.5));
    EXPECT_EQ(nfe.Det[0].Imposto.IPI.vBC, c(100));
    // The second ICMS record of an item replaces the first one's values.
    EXPECT_EQ(nfe.Det[1].Imposto.ICMS.CST, cst10);
}

TEST_F(NFeRTXT, CarregarArquivoNeedsAnExistingFile)
{
    QTemporaryDir dir;
    TNFe nfe;
    TNFeRTXT r(nfe);
    EXPECT_FALSE(r.CarregarArquivo(dir.filePath(QStringLiteral("nada.txt"))));
    TNFe original;
    nfce(original);
    TNFeW w(original);
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    const QString caminho = dir.filePath(QStringLiteral("nfce.txt"));
    ASSERT_TRUE(w.Gerador.SalvarArquivo(caminho, fgTXT));
    ASSERT_TRUE(r.CarregarArquivo(caminho));
    EXPECT_TRUE(r.LerTxt());
    EXPECT_EQ(nfe.Emit.xNome, QStringLiteral("Comércio Brenta & Filhos Ltda"));
}

} // namespace

// Every group of a 4.00 document has its record: what the XML of the document read back
// holds is what the original's holds.
TEST_F(NFeRTXT, EveryGroupOfLayout400ComesBackFromItsRecord)
{
    TNFe original;
    nfeRegimeNormal(original);
    TpagCollectionItem &cartao = *original.pag.New();
    cartao.tPag = fpCartaoCredito;
    cartao.vPag = c(30);
    cartao.tpIntegra = tiPagIntegrado;
    cartao.CNPJ = QStringLiteral("01027058000191");
    cartao.tBand = bcMasterCard;
    cartao.cAut = QStringLiteral("AUT123");
    // A payment of another kind integrated with the shop's system keeps its integration.
    TpagCollectionItem &outro = *original.pag.New();
    outro.tPag = fpOutro;
    outro.vPag = c(5);
    outro.tpIntegra = tiPagNaoIntegrado;
    // A card paid on a terminal apart, whose operator is not known: its brand alone.
    TpagCollectionItem &debito = *original.pag.New();
    debito.tPag = fpCartaoDebito;
    debito.vPag = c(20);
    debito.tpIntegra = tiPagNaoIntegrado;
    debito.tBand = bcElo;
    debito.tBandInformada = true;
    original.pag.vTroco = c(9.8);
    const QString txt = escreverTxt(original);
    const QStringList linhas = FiscalText::splitLines(txt);
    // One payment record per payment, the card's data in it, and the change after them.
    const qsizetype boleto = linhas.indexOf(QStringLiteral("YA|1|15|420.20||||"));
    // The payment the builder put in anchors the lines after it; indexOf gives -1 when it is
    // absent. linhas.value returns an empty string past the end, so a missing record fails a check
    // instead of going out of bounds.
    EXPECT_GT(boleto, 0) << txt.toStdString();
    // Read by position: no indPag, as a new payment starts with ipNenhum, then type 03, value
    // 30.00, integration 1, CNPJ, brand 02 and authorisation AUT123.
    EXPECT_EQ(linhas.value(boleto + 1), QStringLiteral("YA||03|30.00|1|01027058000191|02|AUT123"));
    EXPECT_EQ(linhas.value(boleto + 2), QStringLiteral("YA||99|5.00|2|||"));
    EXPECT_EQ(linhas.value(boleto + 3), QStringLiteral("YA||04|20.00|2||06|"));
    EXPECT_EQ(linhas.value(boleto + 4), QStringLiteral("YA09|9.80"));
    TNFe relido;
    ASSERT_EQ(lerTxt(linhas, relido), QString());
    TNFeW w1(original), w2(relido);
    w1.GerarXml();
    w2.GerarXml();
    const QString a = w1.Gerador.ArquivoFormatoXML, b = w2.Gerador.ArquivoFormatoXML;
    for (const char *grupo : {"NFref", "retirada", "entrega", "autXML", "NVE", "med", "arma",
                              "comb", "ICMSUFDest", "impostoDevol", "lacres", "pag",
                              "exporta", "compra", "cana", "infRespTec"}) {
        SCOPED_TRACE(grupo);
        const QString tag = QString::fromLatin1(grupo);
        QStringList esperados, lidos;
        for (const auto &[xml, lista] : {std::pair{&a, &esperados}, std::pair{&b, &lidos}}) {
            // The space or closing bracket after the name keeps a longer name with the same start
            // from matching, and the lazy .*? ends each match at the first closing tag, so
            // repeated groups are listed one by one.
            const QRegularExpression re(QLatin1Char('<') + tag + QLatin1String("[ >].*?</") + tag
                                        + QLatin1Char('>'));
            for (auto it = re.globalMatch(*xml); it.hasNext();)
                *lista << it.next().captured(0);
        }
        // Two empty lists would compare equal, so a group the original does not carry has to fail
        // here.
        EXPECT_FALSE(esperados.isEmpty());
        EXPECT_EQ(lidos.join('\n').toStdString(), esperados.join('\n').toStdString());
    }
}
