#include "support/Printers.h"

#include "NFeDocumentos.h"
#include "fiscal/model/NFeR.h"
#include "fiscal/model/NFeW.h"
#include "platform/Exceptions.h"

#include <gtest/gtest.h>

using namespace nfe_teste;

namespace {

QString escrever(TNFe &nfe)
{
    TNFeW w(nfe);
    w.IdCSRT = 1;
    w.CSRT = kCSRT;
    w.GerarXml();
    return w.Gerador.ArquivoFormatoXML;
}

void ler(const QString &xml, TNFe &nfe)
{
    TNFeR r(nfe);
    r.Leitor.Arquivo = xml;
    ASSERT_TRUE(r.LerXml());
}

// Where two texts part, with some context, for a readable failure.
std::string diferenca(const QString &a, const QString &b)
{
    qsizetype i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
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
        ler(xml, relido);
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
    base.Det[1].infAdProd = QStringLiteral("Linha");
    const QString xml = escrever(base);
    struct Caso
    {
        const char *nome;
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
        {"no total: no items",
         [](QString x) { return x.replace(QStringLiteral("<total>"), QStringLiteral("<totais>")); },
         [](const TNFe &n) { EXPECT_EQ(n.Det.Count(), 0); }},
        {"no recipient: not a taxpayer", [](QString x) { return x; },
         [](const TNFe &n) { EXPECT_EQ(n.Dest.indIEDest, inNaoContribuinte); }},
        {"an issuer address without country is Brazil",
         [](QString x) {
             return x.remove(QStringLiteral("<cPais>1058</cPais><xPais>BRASIL</xPais>"));
         },
         [](const TNFe &n) {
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
             return x.replace(QStringLiteral("<PIS>"),
                              QStringLiteral("<IPI><cEnq>999</cEnq></IPI><PIS>"));
         },
         [](const TNFe &n) { EXPECT_EQ(n.Det[0].Imposto.IPI.CST, ipi03); }},
        {"ICMSPart and ICMSST groups tell their codes apart",
         [](QString x) {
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
        ler(caso.mudar(xml), nfe);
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
    versaoLetras.replace(QStringLiteral("infNFe versao=\"4.00\""),
                         QStringLiteral("infNFe versao=\"abc\""));
    EXPECT_EQ(erro(versaoLetras), QStringLiteral("Não encontrei o atributo: versao"));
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
    EXPECT_EQ(nfe.infRespTec.hashCSRT, CalcularHashCSRT(kCSRT, base.infNFe.ID.mid(3)));
}

} // namespace
