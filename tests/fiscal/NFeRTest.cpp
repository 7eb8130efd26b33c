/*
 * Checks the XML reader against the XML writer. A model from the shared builders is written by
 * escrever, in many tests altered as text, read back by lerNFe or SetXMLString, and then compared
 * field by field or by writing it again. Input the reader refuses ends in an Error, which the
 * tests on such input catch to compare its message. Where a test needs the ID of the document, it
 * takes it from the model after escrever has run, so that it is the one in the text.
 */
#include "support/Printers.h"

#include "NFeDocumentos.h"
#include "dfe/model/NFeR.h"
#include "dfe/model/NFeW.h"
#include "platform/Exceptions.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace nfe_teste;

namespace {

// The model is taken by non-const reference since writing can change it: a test below finds the
// signature of an edited document emptied after this call.
QString escrever(TNFe &nfe)
{
    TNFeW w(nfe);
    // hashCSRT is computed from CSRT and the access key, as the last test checks, so each writing
    // gets the same pair; otherwise the two texts of a round trip could differ in that element.
    w.IdCSRT = 1;
    w.CSRT = kCSRT;
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

void lerNFe(const QString &xml, TNFe &nfe)
{
    TNFeR r(nfe);
    r.Leitor.Arquivo = xml;
    // ASSERT returns from lerNFe alone, so the calling test goes on with whatever was read. An
    // Error from LerXml is not caught here and passes up to the test.
    ASSERT_TRUE(r.LerXml());
}

// Where two texts part, with some context, for a readable failure.
std::string diferenca(const QString &a, const QString &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    // i is now the first differing character or the end of the shorter text. Up to 80 characters
    // before it and 80 from it on are shown: i = 100 gives 20 to 179, and for i = 30 the start is
    // held at 0.
    return ("\n  escrito: ..." + a.mid(qMax<qsizetype>(0, i - 80), 160) + "\n  relido:  ..."
            + b.mid(qMax<qsizetype>(0, i - 80), 160))
        .toStdString();
}

class NFeR : public ::testing::Test
{
protected:
    void SetUp() override { fusoFixo(); }
};

// Reading what the writer wrote and writing it again gives the same document: every element
// the XML carries came back into the model.
TEST_F(NFeR, ReadingTheWrittenXmlGivesAnEqualModel)
{
    struct Caso
    {
        const char *nome;
        void (*preencher)(TNFe &);
    };
    const Caso casos[] = {
        {"NF-e 4.00, regime normal", [](TNFe &n) { nfeRegimeNormal(n); }},
        {"NF-e 4.00, Simples Nacional", nfeSimplesNacional},
        {"NFC-e 4.00", nfce},
        {"NF-e 3.10", [](TNFe &n) { nfeRegimeNormal(n, 3.10); }},
        {"NF-e 2.00", [](TNFe &n) { nfeRegimeNormal(n, 2.00); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe original;
        caso.preencher(original);
        const QString xml = escrever(original);
        TNFe relido;
        lerNFe(xml, relido);
        const QString reescrito = escrever(relido);
        EXPECT_EQ(reescrito, xml) << diferenca(xml, reescrito);
        EXPECT_EQ(relido.Det.Count(), original.Det.Count());
        EXPECT_EQ(relido.signature.URI, QLatin1String("#") + original.infNFe.ID);
    }
}

// The points where reading and writing differ, each on the text the writer produced.
TEST_F(NFeR, TheListedDifferencesBetweenReadingAndWriting)
{
    TNFe base;
    nfce(base);
    // Gives the second item a text of known content; several cases below search for it and put
    // their own in its place.
    base.Det[1].infAdProd = QStringLiteral("Linha");
    const QString xml = escrever(base);
    struct Caso
    {
        const char *nome;
        // mudar gets its own copy of the text, so no case sees another's change. QString::replace
        // does nothing when the fragment is not found, so the fragments searched for must stay as
        // the writer puts them out for nfce.
        QString (*mudar)(QString);
        void (*conferir)(const TNFe &);
    };
    const Caso casos[] = {
        {"date-times lose their offset", [](QString x) { return x; },
         [](const TNFe &n) { EXPECT_EQ(n.Ide.dEmi, quando(2019, 8, 10, 14, 30)); }},
        {"a zero numeric code is kept as -2",
         [](QString x) {
             return x.replace(QStringLiteral("<cNF>12345678</cNF>"),
                              QStringLiteral("<cNF>00000000</cNF>"));
         },
         [](const TNFe &n) { EXPECT_EQ(n.Ide.cNF, -2); }},
        {"items are numbered by position",
         [](QString x) {
             return x.replace(QStringLiteral("nItem=\"2\""), QStringLiteral("nItem=\"9\""));
         },
         [](const TNFe &n) {
             ASSERT_EQ(n.Det.Count(), 2);
             EXPECT_EQ(n.Det[1].Prod.nItem, 2);
         }},
        {"CR LF inside an item is removed",
         [](QString x) {
             return x.replace(QStringLiteral("<infAdProd>Linha"),
                              QStringLiteral("<infAdProd>Li\r\nnha"));
         },
         [](const TNFe &n) { EXPECT_EQ(n.Det[1].infAdProd, QStringLiteral("Linha")); }},
        {"references and CDATA sections read as XML gives them",
         [](QString x) {
             // References are resolved once: the escaped ampersand before lt; becomes a plain
             // ampersand, and the result is four characters, not a less-than sign. Inside CDATA
             // the ampersand and brackets are taken literally.
             return x.replace(QStringLiteral("<infAdProd>Linha"),
                              QStringLiteral("<infAdProd>D&apos;Avila &#233; &amp;lt; "
                                             "<![CDATA[a & <b>]]>"));
         },
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[1].infAdProd, QStringLiteral("D'Avila \u00e9 &lt; a & <b>"));
         }},
        {"no total: no items",
         [](QString x) {
             // Both tags are renamed to keep the XML well-formed, so the case meets an absent
             // total and not a parse error; the det elements are still in the text.
             return x.replace(QStringLiteral("<total>"), QStringLiteral("<totais>"))
                 .replace(QStringLiteral("</total>"), QStringLiteral("</totais>"));
         },
         [](const TNFe &n) { EXPECT_EQ(n.Det.Count(), 0); }},
        {"no recipient: not a taxpayer", [](QString x) { return x; },
         [](const TNFe &n) { EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte); }},
        {"an issuer address without country is Brazil",
         [](QString x) {
             return x.remove(QStringLiteral("<cPais>1058</cPais><xPais>BRASIL</xPais>"));
         },
         [](const TNFe &n) {
             // A new TNFe starts with this same country, so the case shows that the absent
             // elements do not leave 0 and an empty name behind.
             EXPECT_EQ(n.Emit.EnderEmit.cPais, 1058);
             EXPECT_EQ(n.Emit.EnderEmit.xPais, QStringLiteral("BRASIL"));
         }},
        {"the QR code loses its CDATA markers", [](QString x) { return x; },
         [](const TNFe &n) {
             EXPECT_TRUE(n.infNFeSupl.qrCode.startsWith(QLatin1String("https://")));
             EXPECT_TRUE(n.infNFeSupl.qrCode.endsWith(QLatin1String("AAAA")));
         }},
        {"an ICMSSN group reads as cst00 and its CSOSN", [](QString x) { return x; },
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cst00);
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, csosn102);
         }},
        {"an IPI group without sub-group follows the direction",
         [](QString x) {
             // The group goes in before each PIS and has cEnq alone, so there is no CST to take
             // from it and the reader settles on ipi03 by itself.
             return x.replace(QStringLiteral("<PIS>"),
                              QStringLiteral("<IPI><cEnq>999</cEnq></IPI><PIS>"));
         },
         [](const TNFe &n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi03); }},
        {"ICMSPart and ICMSST groups tell their codes apart",
         [](QString x) {
             // The group name decides the value: code 90 inside ICMSPart gives cstPart90, and with
             // no CSOSN element in the group that field ends as csosnVazio.
             x.replace(QStringLiteral("<ICMSSN102><orig>2</orig><CSOSN>102</CSOSN></ICMSSN102>"),
                       QStringLiteral("<ICMSPart><orig>0</orig><CST>90</CST></ICMSPart>"));
             return x;
         },
         [](const TNFe &n) {
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CST, cstPart90);
             EXPECT_EQ(n.Det[0].Imposto.ICMS.CSOSN, csosnVazio);
         }},
        {"a version with a comma",
         [](QString x) {
             return x.replace(QStringLiteral("versao=\"4.00\""),
                              QStringLiteral("versao=\"3,10\""));
         },
         [](const TNFe &n) { EXPECT_DOUBLE_EQ(n.infNFe.Versao(), 3.10); }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe nfe;
        lerNFe(caso.mudar(xml), nfe);
        caso.conferir(nfe);
    }
}

TEST_F(NFeR, MissingAttributesEndTheReadingWithTheirMessage)
{
    TNFe base;
    nfce(base);
    const QString xml = escrever(base);
    const auto erro = [](const QString &texto) {
        TNFe nfe;
        TNFeR r(nfe);
        r.Leitor.Arquivo = texto;
        try {
            r.LerXml();
        } catch (const Error &e) {
            return e.message();
        }
        return QString();
    };
    QString semId = xml;
    semId.replace(QLatin1String(" Id=\"") + base.infNFe.ID + '"', QString());
    EXPECT_EQ(erro(semId), QStringLiteral("Não encontrei o atributo: Id"));
    QString versaoLetras = xml;
    // infNFe is part of the searched text so that a versao on another element is left alone.
    versaoLetras.replace(QStringLiteral("infNFe versao=\"4.00\""),
                         QStringLiteral("infNFe versao=\"abc\""));
    // A version that is not a number is reported with the same message as an absent one.
    EXPECT_EQ(erro(versaoLetras), QStringLiteral("Não encontrei o atributo: versao"));
}

// Broken or foreign input is refused with a message that names the line or the element,
// instead of reading as a nearly empty document; prefixed element names are valid XML and
// read like unprefixed ones.
TEST_F(NFeR, BrokenOrForeignDocumentsAreRefusedAndPrefixedOnesRead)
{
    TNFe base;
    nfce(base);
    // The prefixing further down puts one prefix on each element and rewrites each default
    // namespace. A Signature element has a namespace of its own, which that would mix up, so the
    // document is written without one.
    base.signature.Clear();
    const QString xml = escrever(base);
    const auto erro = [](const QString &texto) {
        TNFe nfe;
        try {
            nfe.SetXMLString(texto);
        } catch (const Error &e) {
            return e.message();
        }
        return QStringLiteral("<lido com %1 itens>").arg(nfe.Det.Count());
    };

    QString cortado = xml.left(xml.indexOf(QLatin1String("<det nItem=\"2\"")) + 40);
    cortado.replace(QStringLiteral("<ide>"), QStringLiteral("\n<ide>"));
    EXPECT_EQ(erro(cortado), QStringLiteral("O XML da NF-e está incompleto: o texto termina na "
                                            "linha 2 sem fechar o elemento <prod>."));
    EXPECT_TRUE(erro(QString(xml).replace(QStringLiteral("</ide>"), QStringLiteral("</id>")))
                    .startsWith(QStringLiteral("O XML da NF-e é inválido na linha 1, coluna ")));
    EXPECT_EQ(erro(QStringLiteral("<CTe xmlns=\"http://www.portalfiscal.inf.br/cte\">"
                                  "<infCte Id=\"CTe1\" versao=\"3.00\"/></CTe>")),
              QStringLiteral("O XML não é uma NF-e: o elemento raiz é <CTe>, e não <NFe> ou "
                             "<nfeProc>."));
    EXPECT_EQ(erro(QString(xml).replace(QStringLiteral("xmlns=\"http://www.portalfiscal.inf.br/nfe\""),
                                        QStringLiteral("xmlns=\"urn:outro\""))),
              QStringLiteral("O XML não é uma NF-e: o elemento <NFe> está no namespace "
                             "\"urn:outro\", e não em \"http://www.portalfiscal.inf.br/nfe\"."));
    EXPECT_EQ(erro(QString()), QStringLiteral("O texto não contém uma NF-e."));
    // 123456789012 is past 2147483647, the largest 32-bit int; it is refused and not cut down to
    // fit.
    EXPECT_EQ(erro(QString(xml).replace(QStringLiteral("<cNF>12345678</cNF>"),
                                        QStringLiteral("<cNF>123456789012</cNF>"))),
              QStringLiteral("O valor 123456789012 do elemento <cNF> é grande demais para o "
                             "campo."));
    // Without the namespace declaration (the document list takes it out) it still reads.
    EXPECT_EQ(erro(QString(xml).remove(QStringLiteral(" xmlns=\"http://www.portalfiscal.inf.br/nfe\""))),
              QStringLiteral("<lido com 2 itens>"));
    // The text is already decoded: the declaration's encoding plays no part.
    EXPECT_EQ(erro(QStringLiteral("\xFEFF<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n")
                   + xml),
              QStringLiteral("<lido com 2 itens>"));

    QString prefixado = xml;
    // Opening and closing tags both get the prefix, so ide becomes nfe:ide in each. The XML
    // declaration and CDATA sections have a question or exclamation mark after the bracket, not a
    // letter, and stay as they are.
    prefixado.replace(QRegularExpression(QStringLiteral("<(/?)([A-Za-z])")),
                      QStringLiteral("<\\1nfe:\\2"));
    // The default namespace becomes a binding of the prefix nfe to the same name; without it the
    // prefix would be undeclared, which the reader refuses.
    prefixado.replace(QStringLiteral("xmlns=\""), QStringLiteral("xmlns:nfe=\""));
    ASSERT_TRUE(prefixado.contains(QLatin1String("<nfe:infNFe versao=")));
    TNFe lido;
    lerNFe(prefixado, lido);
    EXPECT_EQ(lido.Det.Count(), 2);
    EXPECT_EQ(lido.infNFeSupl.qrCode, base.infNFeSupl.qrCode);
    const QString reescrito = escrever(lido);
    EXPECT_EQ(reescrito, xml) << diferenca(xml, reescrito);
}

// A signature read with a document stays only while the content written is the content it
// signed; a key that the identification no longer gives is told as an alert.
TEST_F(NFeR, WritingAReadDocumentAnewDropsItsSignatureAndTellsAChangedKey)
{
    TNFe base;
    nfce(base);
    const QString assinado = escrever(base);
    ASSERT_TRUE(assinado.contains(QLatin1String("<Signature ")));

    TNFe igual;
    lerNFe(assinado, igual);
    // The control case: read and written with no change, the document keeps its signature.
    EXPECT_EQ(escrever(igual), assinado);

    TNFe alterado;
    lerNFe(assinado, alterado);
    alterado.Emit.xFant = QStringLiteral("Outro nome");
    const QString semAssinatura = escrever(alterado);
    EXPECT_FALSE(semAssinatura.contains(QLatin1String("<Signature")));
    // The signature is cleared in the model as well, not just left out of this text.
    EXPECT_TRUE(alterado.signature.DigestValue.isEmpty());

    TNFe renumerado;
    lerNFe(assinado, renumerado);
    const QString chaveLida = renumerado.infNFe.ID.mid(3);
    // nNF is part of the access key, so the key calculated from ide no longer equals the one read
    // with the document.
    renumerado.Ide.nNF = 59;
    TNFeW w(renumerado);
    EXPECT_FALSE(w.GerarXml());
    ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(w.Gerador.ListaDeAlertas[0].contains(
        QStringLiteral("A chave de acesso calculada do grupo ide (%1) difere da chave do "
                       "documento (%2)")
            .arg(w.ChaveNFe, chaveLida)));
    EXPECT_NE(w.ChaveNFe, chaveLida);
    EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.contains(QLatin1String("<Signature")));
}

// A well-formed document has its items read in place within it; one the reader cannot index
// (a comment holding "<" after the root) has each item read from a text of its own. Both read
// the same: a field or group of one item is never taken from the next, whether the item before
// or the item after carries it.
TEST_F(NFeR, ItemsReadInPlaceReadAsItemsReadApart)
{
    // The unary plus turns each lambda into a function pointer; two lambdas have two types, and
    // the braced list needs one.
    for (void (*preencher)(TNFe &) : {+[](TNFe &n) { nfeSimplesNacional(n); },
                                      +[](TNFe &n) { nfeRegimeNormal(n); }}) {
        TNFe base;
        preencher(base);
        // Three items at least: the first and last get a text, and one between them stays without.
        ASSERT_GE(base.Det.Count(), 3);
        base.Det[0].infAdProd = QStringLiteral("So o primeiro");
        base.Det[base.Det.Count() - 1].infAdProd = QStringLiteral("So o ultimo");
        const QString xml = escrever(base);
        TNFe emLugar, aParte;
        lerNFe(xml, emLugar);
        lerNFe(xml + QStringLiteral("<!-- < -->"), aParte);
        ASSERT_EQ(emLugar.Det.Count(), base.Det.Count());
        EXPECT_EQ(emLugar.Det[0].infAdProd, QStringLiteral("So o primeiro"));
        EXPECT_TRUE(emLugar.Det[1].infAdProd.isEmpty());
        const QString lidoEmLugar = escrever(emLugar);
        EXPECT_EQ(lidoEmLugar, escrever(aParte)) << diferenca(escrever(aParte), lidoEmLugar);
        // Equal mistakes on both paths would pass the check above, so the result is held against
        // the original text as well.
        EXPECT_EQ(lidoEmLugar, xml) << diferenca(xml, lidoEmLugar);
    }
}

// The document is read as it is, never rewritten first: a text with CR LF line breaks has the
// line breaks inside an item's fields read joined, as the items were always read, while the
// markup around them is the markup the parser sees.
TEST_F(NFeR, LineBreaksInsideAnItemReadJoinedWithoutRewritingTheText)
{
    TNFe base;
    nfeSimplesNacional(base);
    base.Det[0].Prod.xProd = QStringLiteral("CANETA AZUL");
    base.Det[0].infAdProd = QStringLiteral("TAMPA E CARGA");
    const QString xml = escrever(base);
    QString quebrado = xml;
    quebrado.replace(QStringLiteral("><"), QStringLiteral(">\r\n<"));
    // The break comes before the space, so joining the two parts gives CANETA AZUL again; a space
    // put in its place would leave two.
    quebrado.replace(QStringLiteral("CANETA AZUL"), QStringLiteral("CANETA\r\n AZUL"));
    quebrado.replace(QStringLiteral("TAMPA E CARGA"), QStringLiteral("TAMPA\r\n E CARGA"));
    TNFe lido;
    lerNFe(quebrado, lido);
    ASSERT_EQ(lido.Det.Count(), base.Det.Count());
    EXPECT_EQ(lido.Det[0].Prod.xProd, QStringLiteral("CANETA AZUL"));
    EXPECT_EQ(lido.Det[0].infAdProd, QStringLiteral("TAMPA E CARGA"));
    EXPECT_EQ(lido.Total.ICMSTot.vNF, base.Total.ICMSTot.vNF);

    // A prefix no declaration binds is refused, not read by its local name.
    QString semDeclaracao = xml;
    // Both tags get the prefix, so the undeclared n is the single fault in the text.
    semDeclaracao.replace(QStringLiteral("<ide>"), QStringLiteral("<n:ide>"))
        .replace(QStringLiteral("</ide>"), QStringLiteral("</n:ide>"));
    TNFe recusado;
    try {
        recusado.SetXMLString(semDeclaracao);
        // Reached when nothing is thrown; without it a document read by mistake would pass the
        // test.
        ADD_FAILURE() << "read";
    } catch (const Error &e) {
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("O XML da NF-e é inválido na linha 1, "
                                                          "coluna ")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().endsWith(QStringLiteral(": o prefixo \"n\" do elemento <n:ide> "
                                                        "não foi declarado")))
            << e.message().toStdString();
    }
}

TEST_F(NFeR, SetXMLStringReadsIntoTheDocument)
{
    TNFe base;
    nfeSimplesNacional(base);
    const QString xml = escrever(base);
    TNFe nfe;
    nfe.SetXMLString(xml);
    EXPECT_EQ(nfe.Emit.CRT, crtSimplesNacional);
    EXPECT_EQ(nfe.Det.Count(), 10);
    EXPECT_EQ(nfe.Det[9].Imposto.ICMS.CSOSN, csosn900);
    EXPECT_EQ(nfe.Dest.xNome, QStringLiteral("Cliente <Especial> Ltda"));
    // mid(3) drops the NFe prefix, as the hash is taken over the bare key.
    EXPECT_EQ(nfe.infRespTec.hashCSRT, CalcularHashCSRT(kCSRT, base.infNFe.ID.mid(3)));
}

} // namespace
