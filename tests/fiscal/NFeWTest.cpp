/*
 * Fills sample NF-e and NFC-e models, has TNFeW write them and checks the XML by text fragments,
 * by schema validation and by the alerts raised. A test fills the model first, builds the writer
 * on it, sets any options, calls GerarXml and then reads the text and alerts from the writer's
 * Gerador; gerar does this in one step where no option is needed. The writer also stores values
 * back into the model, such as the numeric code, the check digit and the document ID, so tests
 * that use these read them after writing.
 */
#include "support/Printers.h"

#include "NFeDocumentos.h"
#include "dfe/model/FiscalText.h"
#include "dfe/model/NFeW.h"

#include <gtest/gtest.h>

using namespace nfe_teste;

namespace {

// GoogleTest builds a new fixture object for each test, so m_alertas never passes from one test to
// another.
class NFeW : public ::testing::Test
{
protected:
    // Runs before a test fills its document; the expected dates further down are fixed texts with
    // the offset -03:00.
    void SetUp() override { fusoFixo(); }

    // Writes the document; the XML text.
    QString gerar(TNFe &nfe, TNFeW *escritor = nullptr)
    {
        // The local writer ends with this call, so the alerts are copied to the fixture and the
        // text is returned by value.
        TNFeW proprio(nfe);
        TNFeW &w = escritor ? *escritor : proprio;
        w.GerarXml();
        m_alertas = w.Gerador.ListaDeAlertas;
        return w.Gerador.ArquivoFormatoXML;
    }
    // Alerts of the latest gerar call, replaced by the next one. Tests that build their own TNFeW
    // read Gerador.ListaDeAlertas instead.
    QStringList m_alertas;
};

// Two independent checks run on the same text: GerarXml must report no alerts, and problemasXml
// must return an empty text against the schema. On failure the alerts or the whole XML are
// printed.
TEST_F(NFeW, FilledDocumentsOfLayout400AreValidAgainstTheOfficialSchema)
{
    struct Caso
    {
        const char *nome;
        // A plain function pointer takes functions of exactly this signature and lambdas without
        // captures. nfeRegimeNormal can also be called with a layout version, so its row wraps the
        // one-argument call in a lambda.
        void (*preencher)(TNFe &);
    };
    const Caso casos[] = {
        {"NF-e, regime normal, every CST", [](TNFe &n) { nfeRegimeNormal(n); }},
        {"NF-e, Simples Nacional, every CSOSN", nfeSimplesNacional},
        {"NFC-e", nfce},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A new model for each case, because the fill functions and the writer both change it.
        TNFe nfe;
        caso.preencher(nfe);
        TNFeW w(nfe);
        // With both the number and the secret set, the writer adds idCSRT and hashCSRT to the
        // infRespTec group, so the schema check covers them too.
        w.IdCSRT = 1;
        w.CSRT = kCSRT;
        const bool semAlertas = w.GerarXml();
        EXPECT_TRUE(semAlertas) << w.Gerador.ListaDeAlertas.join('\n').toStdString();
        const QString xml = w.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(problemasXml(xml, schema(QStringLiteral("4.00"),
                                           QStringLiteral("nfe_v4.00.xsd"))),
                  QString())
            << xml.toStdString();
    }
}

// Same content as the first case of the 4.00 test, with only the version changed, so any
// difference in the groups written comes from the layout.
TEST_F(NFeW, ALayout310DocumentIsValidAgainstThe310Schema)
{
    TNFe nfe;
    nfeRegimeNormal(nfe, 3.10);
    TNFeW w(nfe);
    EXPECT_TRUE(w.GerarXml()) << w.Gerador.ListaDeAlertas.join('\n').toStdString();
    const QString xml = w.Gerador.ArquivoFormatoXML;
    EXPECT_EQ(problemasXml(xml, schema(QStringLiteral("3.10"), QStringLiteral("nfe_v3.10.xsd"))),
              QString())
        << xml.toStdString();
    // For a model 55 document at 3.10 the payment form goes in indPag; the pag group and
    // infRespTec belong to the later layout and must stay out, even with data in the model.
    EXPECT_FALSE(xml.contains(QLatin1String("<pag>")));
    EXPECT_FALSE(xml.contains(QLatin1String("infRespTec")));
    EXPECT_TRUE(xml.contains(QLatin1String("<indPag>0</indPag>")));
}

TEST_F(NFeW, AProcessedDocumentIsWrappedWithItsProtocolAndStaysValid)
{
    TNFe nfe;
    nfce(nfe);
    // A reference into the model, so the message set further down reaches the second gerar call
    // without being assigned back.
    TProcNFe &p = nfe.procNFe;
    p.tpAmb = taHomologacao;
    p.verAplic = QStringLiteral("SP_NFCE_PL_009_V400");
    p.chNFe = chaveDe(65, 58);
    p.dhRecbto = quando(2019, 8, 10, 14, 31, 2);
    p.nProt = QStringLiteral("135190000000001");
    p.digVal = QStringLiteral("MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=");
    p.cStat = 100;
    p.xMotivo = QStringLiteral("Autorizado o uso da NF-e");
    const QString xml = gerar(nfe);
    EXPECT_TRUE(xml.startsWith(QLatin1String("<nfeProc versao=\"4.00\" xmlns=")));
    EXPECT_TRUE(xml.contains(QLatin1String("<dhRecbto>2019-08-10T14:31:02-03:00</dhRecbto>")));
    // No message code has been set yet, so neither an empty nor a zero cMsg may appear.
    EXPECT_FALSE(xml.contains(QLatin1String("<cMsg>")));
    const QString procNFe = schema(QStringLiteral("4.00"), QStringLiteral("procNFe_v4.00.xsd"));
    EXPECT_EQ(problemasXml(xml, procNFe), QString());

    // The authority's texts cannot break the document.
    p.cMsg = 7;
    // Holds the three characters that would break element text; the accented letters must pass
    // through unchanged, while < > & become &lt; &gt; &amp;.
    p.xMsg = QStringLiteral("Rejeição <teste> & aviso");
    const QString comMensagem = gerar(nfe);
    EXPECT_TRUE(comMensagem.contains(
        QStringLiteral("<cMsg>7</cMsg><xMsg>Rejeição &lt;teste&gt; &amp; aviso</xMsg>")));
    EXPECT_EQ(problemasXml(comMensagem, procNFe), QString());
}

// One number must agree in four places: the model, the cNF element, the access key and the
// document ID built from the key.
TEST_F(NFeW, TheKeyAndTheNumericCodeAgree)
{
    TNFe nfe;
    nfce(nfe);
    // Zero stands for no code yet: the writer must choose one and store it in the model.
    nfe.Ide.cNF = 0;
    TNFeW w(nfe);
    w.GerarXml();
    const QString xml = w.Gerador.ArquivoFormatoXML;
    // Fatal on failure, since the comparisons below would prove little with a code still at zero.
    ASSERT_NE(nfe.Ide.cNF, 0);
    // The code takes eight digits of the key from index 35, after 2+4+14+2+3+9+1 = 35 digits of
    // other fields, and the check digit follows. It is padded with zeros: 1234 reads 00001234.
    EXPECT_EQ(w.ChaveNFe.mid(35, 8), QString::number(nfe.Ide.cNF).rightJustified(8, '0'));
    EXPECT_EQ(entre(xml, QStringLiteral("<cNF>"), QStringLiteral("</cNF>")), w.ChaveNFe.mid(35, 8));
    EXPECT_EQ(nfe.infNFe.ID, QLatin1String("NFe") + w.ChaveNFe);
    EXPECT_EQ(nfe.Ide.cDV, w.ChaveNFe.right(1).toInt());
    EXPECT_EQ(w.ObterNomeArquivo(), w.ChaveNFe + QLatin1String("-nfe.xml"));
}

// Groups present or absent by model and layout version.
TEST_F(NFeW, ModelAndVersionDecideTheRecipientPaymentAndSupplementaryGroups)
{
    struct Caso
    {
        // The first three fields are the input; the five flags say whether the element must appear
        // in the XML.
        double versao;
        int modelo;
        bool destIdentificado;
        bool dest, pag, urlChave, indPag, dhEmi;
    };
    // Read by column: dest is missing only for an unidentified consumer of model 65; pag appears
    // in 4.00, and in 3.10 for model 65 alone; urlChave needs 4.00; indPag appears only below
    // 4.00; dhEmi starts at 3.10.
    const Caso casos[] = {
        {4.00, 65, false, false, true, true, false, true},
        {4.00, 65, true, true, true, true, false, true},
        {4.00, 55, false, true, true, true, false, true},
        {3.10, 65, false, false, true, false, true, true},
        {3.10, 55, false, true, false, false, true, true},
        {2.00, 55, false, true, false, false, true, false},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(QStringLiteral("%1 modelo %2 dest %3").arg(k.versao).arg(k.modelo)
                         .arg(k.destIdentificado).toStdString());
        TNFe nfe;
        nfce(nfe);
        // Version and model are overridden after nfce has filled the document; in the other order
        // the fill could put its own values back.
        nfe.infNFe.SetVersao(k.versao);
        nfe.Ide.modelo = k.modelo;
        if (k.destIdentificado)
            nfe.Dest.CNPJCPF = QStringLiteral("52998224725");
        const QString xml = gerar(nfe);
        EXPECT_EQ(xml.contains(QLatin1String("<dest>")), k.dest);
        EXPECT_EQ(xml.contains(QLatin1String("<pag>")), k.pag);
        EXPECT_EQ(xml.contains(QLatin1String("<urlChave>")), k.urlChave);
        // Not a column of the table: the QR code group is expected in all the rows, model 55
        // included.
        EXPECT_TRUE(xml.contains(QLatin1String("<infNFeSupl><qrCode><![CDATA[https://")));
        EXPECT_EQ(xml.contains(QLatin1String("<indPag>")), k.indPag);
        EXPECT_EQ(xml.contains(QLatin1String("<dhEmi>2019-08-10T14:30:00-03:00</dhEmi>")),
                  k.dhEmi);
    }
}

TEST_F(NFeW, TheSignatureIsWrittenByTheOption)
{
    struct Caso
    {
        TpcnTagAssinatura opcao;
        bool assinada;
        bool escrita;
    };
    // The first two options are tried with and without a signature. taSempre is tried only on an
    // unsigned document and taNunca only on a signed one, the inputs where they must go against
    // what the document holds.
    const Caso casos[] = {
        {taSomenteSeAssinada, true, true},    {taSomenteSeAssinada, false, false},
        {taSomenteParaNaoAssinada, false, true}, {taSomenteParaNaoAssinada, true, false},
        {taSempre, false, true},              {taNunca, true, false},
    };
    for (const Caso &k : casos) {
        TNFe nfe;
        nfce(nfe);
        // nfce delivers a signed document, so the unsigned cases have to clear the signature.
        if (!k.assinada)
            nfe.signature.Clear();
        TNFeW w(nfe);
        w.Opcoes.GerarTagAssinatura = k.opcao;
        w.GerarXml();
        const QString xml = w.Gerador.ArquivoFormatoXML;
        EXPECT_EQ(xml.contains(QLatin1String("<Signature")), k.escrita) << int(k.opcao);
        if (k.escrita) {
            // The reference must point at the ID the writer has just stored in the model, so the
            // ID is read after GerarXml. The opening mark # and closing quote make the match cover
            // the whole attribute value.
            EXPECT_TRUE(xml.contains(QLatin1String("URI=\"#") + nfe.infNFe.ID + '"'));
        }
    }
}

// Text from users cannot break the document: elements, attributes and the QR CDATA section.
TEST_F(NFeW, FreeTextIsEscapedEverywhereItIsWritten)
{
    TNFe nfe;
    nfce(nfe);
    // The sequence ]]> ends a CDATA section. Written as it is, the rest of the text would become
    // an element of the document.
    nfe.infNFeSupl.qrCode += QStringLiteral("]]><injetado/>");
    nfe.infNFeSupl.urlChave = QStringLiteral("https://consulta.example/?a=1&b=2");
    // Expected to be the first obsCont of the document: the reading at the end compares it with
    // index 0.
    TobsContCollectionItem &o = *nfe.InfAdic.obsCont.New();
    o.xCampo = QStringLiteral("a\"b<c&");
    o.xTexto = QStringLiteral("x < y & z");
    nfe.Det[1].Prod.xProd = QStringLiteral("Copo \"grande\" <500ml> & tampa");
    const QString xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(QLatin1String("<obsCont xCampo=\"a&quot;b&lt;c&amp;\">")));
    EXPECT_TRUE(xml.contains(QLatin1String("<xTexto>x &lt; y &amp; z</xTexto>")));
    EXPECT_TRUE(xml.contains(
        QLatin1String("<xProd>Copo &quot;grande&quot; &lt;500ml&gt; &amp; tampa</xProd>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<urlChave>https://consulta.example/?a=1&amp;b=2")));
    // Only the words for malformed XML are looked for; other complaints of the schema do not fail
    // this test.
    EXPECT_FALSE(problemasXml(xml, schema(QStringLiteral("4.00"), QStringLiteral("nfe_v4.00.xsd")))
                     .contains(QLatin1String("mal formado")));
    // The QR text stays text: it reads back as it was.
    TNFe relido;
    // Reading the text back shows that escaping loses nothing: the QR text must return with its
    // ]]> and the attribute with its quote, < and &.
    relido.SetXMLString(xml);
    EXPECT_EQ(relido.infNFeSupl.qrCode, nfe.infNFeSupl.qrCode);
    EXPECT_EQ(relido.InfAdic.obsCont[0].xCampo, o.xCampo);
}

// The writer writes the defaults it applies but leaves the model as it was.
TEST_F(NFeW, WritingLeavesTheModelsOwnValuesUnchanged)
{
    TNFe nfe;
    nfeRegimeNormal(nfe, 3.00);
    nfe.Dest.indIEDest = inIsento;
    // Precondition: with a code already in the model, the 999 found below would not prove that the
    // writer supplies the default.
    ASSERT_TRUE(nfe.Det[2].Imposto.IPI.cEnq.isEmpty());
    const QString xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(QLatin1String("<cEnq>999</cEnq><IPINT><CST>53</CST>")));
    // Below 3.10 the recipient counts as a taxpayer: its IE is written.
    EXPECT_TRUE(xml.contains(QLatin1String("<IE>81234567</IE>")));
    EXPECT_TRUE(nfe.Det[2].Imposto.IPI.cEnq.isEmpty());
    // The writer treats the recipient as a taxpayer only while writing; a later write at 3.10 or
    // above must still find the exempt mark here.
    EXPECT_EQ(nfe.Dest.indIEDest, inIsento);
}

// The same model is written twice with only the pickup country changed. At first no cPais is
// written and the group closes right after UF; with 249 the city and state give way to 9999999,
// EXTERIOR and EX, and cPais is added.
TEST_F(NFeW, ThePickupPlaceTakesItsOwnCountry)
{
    TNFe nfe;
    nfeRegimeNormal(nfe);
    nfe.Emit.EnderEmit.cPais = 0;   // the issuer's country plays no part
    QString xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(
        QLatin1String("<cMun>3550308</cMun><xMun>Sao Paulo</xMun><UF>SP</UF></retirada>")));
    nfe.Retirada.cPais = 249;
    xml = gerar(nfe);
    EXPECT_TRUE(xml.contains(QLatin1String("<cMun>9999999</cMun><xMun>EXTERIOR</xMun><UF>EX</UF>"
                                           "<cPais>249</cPais></retirada>")));
}

TEST_F(NFeW, TheCsrtIsHashedAndNeverWrittenNorAlerted)
{
    TNFe nfe;
    nfce(nfe);
    nfe.infRespTec.fone = QStringLiteral("123");  // an alert of the same group
    TNFeW w(nfe);
    w.IdCSRT = 1;
    w.CSRT = kCSRT;
    w.GerarXml();
    const QString xml = w.Gerador.ArquivoFormatoXML;
    // The hash depends on the access key, which the writer sets during GerarXml, so the expected
    // value is worked out afterwards. The number 1 is written with two digits, 01.
    EXPECT_TRUE(xml.contains(QLatin1String("<idCSRT>01</idCSRT><hashCSRT>")
                             + CalcularHashCSRT(kCSRT, w.ChaveNFe) + QLatin1String("</hashCSRT>")));
    EXPECT_FALSE(xml.contains(kCSRT));
    EXPECT_FALSE(w.Gerador.ListaDeAlertas.join('\n').contains(kCSRT));
    // Gives the previous check its weight: in an empty list the secret would be missing anyway.
    EXPECT_FALSE(w.Gerador.ListaDeAlertas.isEmpty());

    // Only the secret is cleared and IdCSRT stays 1, so the number alone must not bring the hash
    // group. The second GerarXml on the same writer has to replace the earlier text, or the old
    // hashCSRT would still be found.
    w.CSRT.clear();
    w.GerarXml();
    EXPECT_FALSE(w.Gerador.ArquivoFormatoXML.contains(QLatin1String("hashCSRT")));
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(QLatin1String("<infRespTec>")));
}

// Exact alert lines for missing, invalid and out-of-range content.
TEST_F(NFeW, AlertsReadAsTheLayoutQuotesThem)
{
    struct Caso
    {
        const char *nome;
        void (*mudar)(TNFe &);
        // Null where the wording is not checked; then exactly one alert is expected.
        const char *alerta;
    };
    // Each row makes one change to the full normal-regime document. Item numbers in the alerts
    // count from 1, so Det[16] is reported as nItem 17.
    const Caso casos[] = {
        {"cUF", [](TNFe &n) { n.Ide.cUF = 99; },
         "TAG:<ide> ID:B02/cUF(Código do UF (Unidade da Federação)) - Conteúdo inválido."},
        {"refNF AAMM", [](TNFe &n) { n.Ide.NFref[1].RefNF.AAMM = QStringLiteral("1713"); },
         "TAG:<ide><NFref><refNF> ID:B16/AAMM(Ano e Mês) - Periodo inválido."},
        {"refNF mod 2 in 3.10",
         [](TNFe &n) {
             n.infNFe.SetVersao(3.10);
             n.Ide.NFref[1].RefNF.modelo = 2;
         },
         "TAG:<ide><NFref><refNF> ID:B18/mod(Modelo) - Modelo de documento inválido."},
        {"501 NFref",
         [](TNFe &n) {
             // Fills up to 501 whatever number the document starts with, one above the limit of
             // 500.
             while (n.Ide.NFref.Count() < 501)
                 n.Ide.NFref.New();
         },
         "TAG:<ide> ID:B12a/NFref(Quantidade de Documento Fiscal) - Número de ocorrências "
         "maior que o máximo permitido - Máximo 500."},
        {"dest xNome empty",
         [](TNFe &n) { n.Dest.xNome.clear(); },
         "TAG:<dest> ID:E04/xNome(Razão Social ou Nome) - Nenhum valor informado."},
        {"eleven autXML",
         [](TNFe &n) {
             // Ten more beside the one already in the document make eleven, one above the limit.
             for (int k = 0; k < 10; ++k)
                 n.autXML.New()->CNPJCPF = QStringLiteral("52998224725");
         },
         "TAG: ID:G50/autXML() - Número de ocorrências maior que o máximo permitido - "
         "Máximo 10."},
        {"nine NVE",
         [](TNFe &n) {
             // Eight more on an item that has one already make nine, against a limit of 8.
             for (int k = 0; k < 8; ++k)
                 n.Det[0].Prod.NVE.New()->NVE = QStringLiteral("AA1234");
         },
         "TAG:<det nItem=\"1\"><prod> ID:I05a/NVE(Numero do item) - Número de ocorrências "
         "maior que o máximo permitido - Máximo 8."},
        {"GTIN", [](TNFe &n) { n.Det[0].Prod.cEAN = QStringLiteral("7891234567890"); },
         nullptr},
        {"two medicines in 4.00",
         [](TNFe &n) { n.Det[16].Prod.med.New()->cProdANVISA = QStringLiteral("ISENTO"); },
         "TAG:<det nItem=\"17\"><prod> ID:K01/med(Numero do item) - Número de ocorrências "
         "maior que o máximo permitido - Máximo 1."},
        {"cProdANVISA",
         [](TNFe &n) { n.Det[16].Prod.med[0].cProdANVISA = QStringLiteral("123456"); },
         "TAG:<det nItem=\"17\"><prod><med> ID:K01a/cProdANVISA(Código de Produto da ANVISA) - "
         "Valor inválido.."},
        {"UFCons", [](TNFe &n) { n.Det[17].Prod.comb.UFcons = QStringLiteral("XX"); },
         "TAG:<det nItem=\"18\"><prod><comb> ID:L120/UFcons(Sigla da UF de consumo) - "
         "Conteúdo inválido."},
        {"IPITrib both forms", [](TNFe &n) { n.Det[0].Imposto.IPI.qUnid = c(5); },
         "TAG:<det nItem=\"1\"><imposto><IPI> ID:O07/IPITrib(IPI Tributável) - As TAG <vBC> e "
         "<pIPI> não podem ser informadas em conjunto com as TAG <qUnid> e <vUnid>."},
        {"PISOutr both forms", [](TNFe &n) { n.Det[5].Imposto.PIS.qBCProd = c(1); },
         "TAG:<det nItem=\"6\"><imposto><PIS> ID:Q05/PISOutr(Grupo PIS outras operações) - "
         "As TAG <vBC> e <pPIS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
         "<vAliqProd>."},
        {"COFINSST both forms", [](TNFe &n) { n.Det[5].Imposto.COFINSST.vBC = c(1); },
         "TAG:<det nItem=\"6\"><imposto> ID:T01/COFINSST(Grupo de COFINS Substituição "
         "Tributária) - As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as "
         "TAG <qBCProd> e <vAliqProd>."},
        {"six trailers",
         [](TNFe &n) {
             // Five more beside the trailer already there make six, against a limit of 5.
             for (int k = 0; k < 5; ++k) {
                 TreboqueCollectionItem &r = *n.Transp.Reboque.New();
                 r.placa = QStringLiteral("XYZ9876");
                 r.UF = QStringLiteral("SP");
             }
         },
         "TAG:<transp> ID:X22/reboque(Reboque) - Número de ocorrências maior que o máximo "
         "permitido - Máximo 5."},
        {"retTransp cMunFG", [](TNFe &n) { n.Transp.retTransp.cMunFG = 3550300; },
         "TAG:<transp><retTransp> ID:X17/cMunFG(Código do Município FG) - Conteúdo inválido."},
        {"obsCont xCampo empty", [](TNFe &n) { n.InfAdic.obsCont[0].xCampo.clear(); },
         "TAG:<infAdic> ID:Z05/xCampo(Identificação do Campo) - Nenhum valor informado."},
        {"exporta UF", [](TNFe &n) { n.exporta.UFSaidaPais = QStringLiteral("XX"); },
         "TAG:<exporta> ID:ZA02/UFSaidaPais(Sigla da UF onde ocorrerá o embarque dos produtos) - "
         "Conteúdo inválido."},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe nfe;
        nfeRegimeNormal(nfe);
        caso.mudar(nfe);
        gerar(nfe);
        if (!caso.alerta) {
            // The GTIN row. 7891234567890 ends in 0, but its first twelve digits weighted 1 and 3
            // in turn add up to 135, which calls for the check digit 5. The count also shows that
            // the unchanged document raises no alert of its own.
            EXPECT_EQ(m_alertas.size(), 1);
            continue;
        }
        // Compares whole lines, so path, ID, description and message must all match; further
        // alerts from the same change are allowed. The expected texts hold accented letters, hence
        // fromUtf8.
        EXPECT_TRUE(m_alertas.contains(QString::fromUtf8(caso.alerta)))
            << m_alertas.join('\n').toStdString();
    }
}

// An invoice without a number of its own is written without one: the layout takes no empty
// number, and the other invoice fields still go.
TEST_F(NFeW, AnInvoiceWithoutANumberLeavesTheNumberOut)
{
    TNFe nfe;
    nfeRegimeNormal(nfe);
    nfe.Cobr.Fat.nFat.clear();
    const QString xml = gerar(nfe);
    // The tag is left open in the search so that an empty element, <nFat/>, would be caught as
    // well.
    EXPECT_FALSE(xml.contains(QStringLiteral("<nFat")));
    EXPECT_TRUE(xml.contains(QStringLiteral("<fat><vOrig>"))) << xml.toStdString();
    // as_const keeps the loop from detaching the Qt list, that is, from copying it if its data is
    // shared.
    for (const QString &alerta : std::as_const(m_alertas))
        EXPECT_FALSE(alerta.contains(QStringLiteral("nFat"))) << alerta.toStdString();
}

TEST_F(NFeW, IcmsVariantsFollowTheRegimeVersionAndValues)
{
    struct Caso
    {
        const char *nome;
        double versao;
        // Gets the document as well as the ICMS of its only item, since some rows turn on the
        // issuer's regime or the final consumer mark.
        void (*mudar)(TNFe &, TICMS &);
        // A fragment of the XML. Where it closes the group right after a value, it also proves
        // that nothing else was written there.
        const char *esperado;
    };
    const Caso casos[] = {
        {"cstRep60 below 4.00 is an ICMS60 group", 3.10,
         [](TNFe &, TICMS &i) { icmsNormal(i, cstRep60, false); },
         "<ICMS><ICMS60><orig>0</orig><CST>60</CST><vBCSTRet>21.00</vBCSTRet>"
         "<vICMSSTRet>1.20</vICMSSTRet><vBCSTDest>21.00</vBCSTDest>"
         "<vICMSSTDest>2.10</vICMSSTDest></ICMS60></ICMS>"},
        {"cst10 with UFST gets pRedBC with two decimals and the partition", 4.00,
         [](TNFe &, TICMS &i) {
             // icmsNormal fills the group first and the changes follow. The amounts agree with
             // each other: 18 % of 21.00 is 3.78; 21.00 with a 40 % margin is 29.40, and 18 % of
             // that, 5.292, less 3.78 gives 1.51. Setting UFST is what brings pBCOp and UFST into
             // the ICMS10 group.
             icmsNormal(i, cst10, false);
             i.pRedBC = c(10);
             i.UFST = QStringLiteral("RJ");
         },
         "<ICMS><ICMS10><orig>0</orig><CST>10</CST><modBC>3</modBC><vBC>21.00</vBC>"
         "<pRedBC>10.00</pRedBC><pICMS>18.0000</pICMS><vICMS>3.78</vICMS><modBCST>4</modBCST>"
         "<pMVAST>40.0000</pMVAST><vBCST>29.40</vBCST><pICMSST>18.0000</pICMSST>"
         "<vICMSST>1.51</vICMSST><pBCOp>0.0000</pBCOp><UFST>RJ</UFST></ICMS10></ICMS>"},
        {"a normal CST under Simples Nacional", 4.00,
         [](TNFe &n, TICMS &i) {
             // The issuer's regime picks the group, not the CST: the item goes out as ICMSSN even
             // with a normal code.
             n.Emit.CRT = crtSimplesNacional;
             i.CST = cst00;
         },
         "<ICMS><ICMSSN><orig>0</orig><CSOSN>0</CSOSN></ICMSSN></ICMS>"},
        {"cstICMSSN under the normal regime", 4.00,
         [](TNFe &, TICMS &i) { i.CST = cstICMSSN; },
         "<ICMS><ICMS><orig>0</orig><CST>SN</CST></ICMS></ICMS>"},
        {"ICMS00 with pFCP only", 4.00,
         [](TNFe &, TICMS &i) {
             // Only the rate is set, yet vFCP must follow it as 0.00: the two are written as a
             // pair.
             i.modBC = dbiValorOperacao;
             i.pFCP = c(2);
         },
         "<vICMS>0.00</vICMS><pFCP>2.0000</pFCP><vFCP>0.00</vFCP></ICMS00>"},
        {"rates with two decimals at 3.00", 3.00,
         [](TNFe &, TICMS &i) { i.pICMS = c(18); },
         "<pICMS>18.00</pICMS>"},
        {"ICMS20 relief only from 3.10", 3.00,
         [](TNFe &, TICMS &i) {
             // A relief of 10.00 is set, but at 3.00 the group must close right after vICMS. The
             // cst70 row has the same amount and version and does write it.
             i.CST = cst20;
             i.vICMSDeson = c(10);
         },
         "<vICMS>0.00</vICMS></ICMS20>"},
        {"ICMS70 relief from 3.00", 3.00,
         [](TNFe &, TICMS &i) {
             i.CST = cst70;
             i.vICMSDeson = c(10);
         },
         "<vICMSDeson>10.00</vICMSDeson><motDesICMS>1</motDesICMS></ICMS70>"},
        {"ICMS51 without rates nor tax writes no vICMS", 4.00,
         [](TNFe &, TICMS &i) { i.CST = cst51; },
         "<ICMS51><orig>0</orig><CST>51</CST><modBC>0</modBC></ICMS51>"},
        {"ICMS60 of an NFC-e keeps only the later blocks", 4.00,
         [](TNFe &n, TICMS &i) {
             // The final consumer mark makes the difference here, as the document is built as
             // model 55 like the other rows. vBCFCPSTRet directly after CST shows that the blocks
             // between them are left out.
             n.Ide.indFinal = cfConsumidorFinal;
             icmsNormal(i, cst60, true);
         },
         "<CST>60</CST><vBCFCPSTRet>21.00</vBCFCPSTRet>"},
        {"vICMSSubstituto forced in production", 4.00,
         [](TNFe &, TICMS &i) {
             icmsNormal(i, cst60, true);
             // Cleared after icmsNormal has filled the group, so the 0.00 expected comes from the
             // writer's option and not from a value in the model.
             i.vICMSSubstituto = Currency();
         },
         "<vICMSSubstituto>0.00</vICMSSubstituto>"},
        {"ICMS40 before 3.10 without tax", 3.00,
         [](TNFe &, TICMS &i) { i.CST = cst40; },
         "<ICMS40><orig>0</orig><CST>40</CST></ICMS40>"},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        TNFe nfe;
        // A small document with one item, so a fragment can match only the ICMS group under test.
        // The row's change comes last, after the header and the item have set their values.
        cabecalho(nfe, caso.versao, 55);
        destinatario(nfe);
        TDetCollectionItem &d = novoItem(nfe, QStringLiteral("Item"));
        caso.mudar(nfe, d.Imposto.ICMS);
        TNFeW w(nfe);
        // Set for all the rows, though it is the vICMSSubstituto row that counts on it to get a
        // zero amount written.
        w.Opcoes.ForcarGerarTagRejeicao938 = fgtSomenteProducao;
        w.GerarXml();
        EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(QString::fromUtf8(caso.esperado)))
            << w.Gerador.ArquivoFormatoXML.toStdString();
    }
}

TEST_F(NFeW, OtherItemTaxesAndProductRules)
{
    TNFe nfe;
    nfce(nfe);
    TDetCollectionItem &d = nfe.Det[0];
    d.Imposto.IPI.CST = ipi53;
    // The dots are dropped on writing: 12.345.67 becomes 1234567.
    d.Prod.CEST = QStringLiteral("12.345.67");
    // An import code. No II value is set on the item, so the zeros of the II group below come from
    // the writer.
    d.Prod.CFOP = QStringLiteral("3102");
    QString xml = gerar(nfe);
    // An NFC-e has no IPI; an import gets a group of zero II values.
    EXPECT_FALSE(xml.contains(QLatin1String("<IPI>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<II><vBC>0.00</vBC><vDespAdu>0.00</vDespAdu>"
                                           "<vII>0.00</vII><vIOF>0.00</vIOF></II>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<NCM>22021000</NCM><CEST>1234567</CEST>")));
    // Homologation replaces the description of item 1 of a consumer invoice only.
    EXPECT_TRUE(xml.contains(QLatin1String(
        "<xProd>NOTA FISCAL EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL</xProd>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<xProd>Refrigerante lata</xProd>")));
    EXPECT_TRUE(xml.contains(QLatin1String("<vUnCom>10.5000000000</vUnCom>")));
    // An NFC-e item with a not-taxed PIS gets PISNT; with PIS 01 and no values none.
    EXPECT_TRUE(xml.contains(QLatin1String("<PIS><PISNT><CST>07</CST></PISNT></PIS>")));
    // Both items are changed because the search covers the whole document: a PIS group left in
    // either one would be found.
    nfe.Det[0].Imposto.PIS.CST = pis01;
    nfe.Det[1].Imposto.PIS.CST = pis01;
    xml = gerar(nfe);
    EXPECT_FALSE(xml.contains(QLatin1String("<PIS>")));
    // 4.00: a debit card with a CNPJ gets the whole card group.
    EXPECT_TRUE(xml.contains(QLatin1String("<card><tpIntegra>2</tpIntegra><CNPJ>")));
    // The change closes the pag group, after the card data.
    EXPECT_TRUE(xml.contains(QLatin1String("<vTroco>5.00</vTroco></pag>")));
}

TEST_F(NFeW, ATxtRenderingIsProducedBesideTheXml)
{
    TNFe nfe;
    nfeRegimeNormal(nfe);
    TNFeW w(nfe);
    // Must be set before GerarXml, which fills both texts in one run.
    w.Opcoes.GerarTXTSimultaneamente = true;
    w.GerarXml();
    const QStringList linhas = FiscalText::splitLines(w.Gerador.ArquivoFormatoTXT);
    // Fatal on failure, so that the fixed indexes below stay inside the list.
    ASSERT_GT(linhas.size(), 10);
    EXPECT_EQ(linhas[0], QStringLiteral("NOTA FISCAL|1"));
    EXPECT_EQ(linhas[1], QLatin1String("A|4.00|") + nfe.infNFe.ID);
    // A value holding the separator stays one field.
    EXPECT_TRUE(linhas.contains(QStringLiteral("Z|Documento emitido por ME ou EPP|"
                                               "Pedido 123 &#x7C; entregar à tarde")))
        << w.Gerador.ArquivoFormatoTXT.toStdString();
    EXPECT_TRUE(linhas.contains(QStringLiteral("C02|11222333000181")));
    // The comparison is by whole line, so this rules out a C02a record with no value beside the
    // filled C02.
    EXPECT_FALSE(linhas.contains(QStringLiteral("C02a|")));
}

} // namespace
