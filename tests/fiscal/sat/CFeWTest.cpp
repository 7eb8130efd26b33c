/*
 * Checks the XML written for a CF-e, both the short request and the complete form, mostly as
 * fragments of the text. A test fills the sample sale, changes the fields that matter and calls
 * escrever(), or uses TCFeW itself when the result or the file name is needed. Exceeding the
 * layout does not stop the writer: it finishes the text and lists alerts. Writing can also change
 * the document, as the rounding rule of an item shows.
 */
#include "support/Printers.h"
#include "support/SatVendaExemplo.h"

#include "fiscal/printing/sat/CFe.h"
#include "fiscal/printing/sat/CFeW.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

Currency moedaCFeW(const char *texto)
{
    return Currency::fromString(QString::fromUtf8(texto));
}

// Returns the text whether or not the writer reported alerts, since the result of GerarXml is
// dropped here; a test that cares must pass alertas. The list is copied because the writer ends
// with this call. The document is not const, as writing may alter it.
QString escrever(TCFe &cfe, bool requisicao, QStringList *alertas = nullptr)
{
    TCFeW w(cfe);
    w.GerarXml(requisicao);
    if (alertas)
        *alertas = w.Gerador.ListaDeAlertas;
    return w.Gerador.ArquivoFormatoXML;
}

} // namespace

TEST(CFeW, OneItemSaleRequestIsByteEqualToTheGoldenRequest)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    QFile golden(SatVendaExemplo::requisicaoEsperada());
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    EXPECT_EQ(cfe.GerarXML(true), golden.readAll());

    // Nothing that the device fills is in the request.
    const QString xml = QString::fromUtf8(cfe.XMLOriginal());
    // The needles carry "=", "<" or ">" so that longer names do not match: "versao=" is not found
    // in "versaoDadosEnt=", which the request does have.
    for (const char *ausente : {"versao=", "Id=", "<cUF>", "<nCFe>", "<xNome>", "<enderEmit>",
                                "<ICMSTot>", "<vCFe>", "<vProd>", "<vItem>", "<vPIS>",
                                "<vTroco>"})
        EXPECT_FALSE(xml.contains(QString::fromUtf8(ausente))) << ausente;
}

TEST(CFeW, NewDocumentStartsWithTheUtf8Declaration)
{
    TCFe cfe;
    EXPECT_TRUE(cfe.GerarXML(false).startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFe>"));
    EXPECT_TRUE(cfe.AsXMLString().startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST(CFeW, IssuerWithMunicipalRegistrationCarriesItsIssqnRegime)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    cfe.Emit.IM = QStringLiteral("123456");
    cfe.Emit.cRegTribISSQN = RTISSMEEPP;
    // The request puts the ISSQN regime right after the registration and leaves out cRegTrib,
    // which only the complete form carries.
    const QString xml = escrever(cfe, true);
    EXPECT_TRUE(xml.contains(QString::fromUtf8(
        "<IE>111111111111</IE><IM>123456</IM><cRegTribISSQN>6</cRegTribISSQN>"
        "<indRatISSQN>N</indRatISSQN>")))
        << xml.toStdString();
}

TEST(CFeW, FuelIsTruncatedWithThreePlacesAndAnythingElseRoundedWithTwo)
{
    // Each case starts with the opposite rule in antes, so the expected one can only come from the
    // writer, which decides it from the fuel flag. The same price, 5.4, becomes 5.400 with T or
    // 5.40 with A.
    struct Caso
    {
        bool combustivel;
        TpcnindRegra antes;
        const char *esperado;
        TpcnindRegra depois;
    } casos[] = {
        {true, irArredondamento, "<vUnCom>5.400</vUnCom><indRegra>T</indRegra>", irTruncamento},
        {false, irTruncamento, "<vUnCom>5.40</vUnCom><indRegra>A</indRegra>", irArredondamento},
    };
    for (const Caso &c : casos) {
        TCFe cfe;
        SatVendaExemplo::preencher(cfe);
        cfe.Det[0].Prod.EhCombustivel = c.combustivel;
        cfe.Det[0].Prod.indRegra = c.antes;
        cfe.Det[0].Prod.vUnCom = 5.4;
        EXPECT_TRUE(escrever(cfe, true).contains(QString::fromUtf8(c.esperado))) << c.esperado;
        // The correction is stored in the item, not only in the text.
        EXPECT_EQ(cfe.Det[0].Prod.indRegra, c.depois);
    }
}

TEST(CFeW, TaxGroupsFollowTheRegimeAndTheServiceNature)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    // A reference into the first item, so the changes below build on one another through the whole
    // test.
    CFeSat::TImposto &imp = cfe.Det[0].Imposto;

    // A service whose ISSQN values are all zero has no ISSQN and no ICMS group.
    imp.ISSQN.cNatOp = 1;
    QString xml = escrever(cfe, true);
    EXPECT_FALSE(xml.contains(QString::fromUtf8("<ICMS>")));
    EXPECT_FALSE(xml.contains(QString::fromUtf8("<ISSQN>")));

    // A rate and a base are enough for the group to appear.
    imp.ISSQN.vAliq = moedaCFeW("5");
    imp.ISSQN.vBC = moedaCFeW("2.50");
    imp.ISSQN.cMunFG = 3550308;
    xml = escrever(cfe, false);
    // vISSQN stays 0.00 although 5% of 2.50 is not zero: the writer copies the values given and
    // calculates none. The nature is padded to 01.
    EXPECT_TRUE(xml.contains(QString::fromUtf8(
        "<ISSQN><vDeducISSQN>0.00</vDeducISSQN><vBC>2.50</vBC><vAliq>5.00</vAliq>"
        "<vISSQN>0.00</vISSQN><cMunFG>3550308</cMunFG><cNatOp>01</cNatOp>"
        "<indIncFisc>2</indIncFisc></ISSQN>")))
        << xml.toStdString();

    // A Regime Normal item with a CST the layout has no group for gets an empty ICMS group.
    imp.ISSQN = CFeSat::TISSQN();
    imp.ICMS.CST = cst10;
    EXPECT_TRUE(escrever(cfe, true).contains(QString::fromUtf8("<ICMS></ICMS>")));

    imp.ICMS.CST = cst60;
    EXPECT_TRUE(escrever(cfe, true).contains(
        QString::fromUtf8("<ICMS><ICMS40><Orig>0</Orig><CST>60</CST></ICMS40></ICMS>")));

    // For Simples Nacional the group is chosen by CSOSN. The CST 60 set above stays in the item
    // and no longer counts.
    cfe.Emit.cRegTrib = RTSimplesNacional;
    imp.ICMS.CSOSN = csosn900;
    imp.ICMS.vICMS = moedaCFeW("0.45");
    EXPECT_TRUE(escrever(cfe, false).contains(QString::fromUtf8(
        "<ICMSSN900><Orig>0</Orig><CSOSN>900</CSOSN><pICMS>18.00</pICMS><vICMS>0.45</vICMS>"
        "</ICMSSN900>")));
    imp.ICMS.CSOSN = csosn101;
    // CSOSN 101 has no group here either, so the ICMS tag is left empty, as with CST 10.
    EXPECT_TRUE(escrever(cfe, true).contains(QString::fromUtf8("<ICMS></ICMS>")));
}

TEST(CFeW, PisAndCofinsGroupsByTheirCst)
{
    // The four codes get the same amounts, so only the CST explains the difference: 03 and 99
    // write quantity and rate, while 07 and 49 write the code alone.
    struct Caso
    {
        TpcnCstPis cst;
        const char *pis;
    } casos[] = {
        {pis03, "<PIS><PISQtde><CST>03</CST><qBCProd>2.0000</qBCProd><vAliqProd>0.1000</vAliqProd>"
                "<vPIS>0.20</vPIS></PISQtde></PIS>"},
        {pis07, "<PIS><PISNT><CST>07</CST></PISNT></PIS>"},
        {pis49, "<PIS><PISSN><CST>49</CST></PISSN></PIS>"},
        {pis99, "<PIS><PISOutr><CST>99</CST><qBCProd>2.0000</qBCProd>"
                "<vAliqProd>0.1000</vAliqProd><vPIS>0.20</vPIS></PISOutr></PIS>"},
    };
    for (const Caso &c : casos) {
        TCFe cfe;
        SatVendaExemplo::preencher(cfe);
        CFeSat::TPIS &pis = cfe.Det[0].Imposto.PIS;
        pis.CST = c.cst;
        // Base and percentage are zeroed to leave only the quantity form, 2 units at 0.10 = 0.20.
        // With both forms filled, code 99 would raise the alert checked further down.
        pis.vBC = Currency();
        pis.pPIS = Currency();
        pis.qBCProd = moedaCFeW("2");
        pis.vAliqProd = moedaCFeW("0.10");
        pis.vPIS = moedaCFeW("0.20");
        EXPECT_TRUE(escrever(cfe, false).contains(QString::fromUtf8(c.pis))) << c.pis;
    }

    // Both forms at once in the "other operations" group: told, and the quantity form wins.
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    CFeSat::TCOFINS &cofins = cfe.Det[0].Imposto.COFINS;
    // The sample's base and percentage are left in place, so adding a quantity and a rate fills
    // both forms.
    cofins.CST = cof99;
    cofins.qBCProd = moedaCFeW("1");
    cofins.vAliqProd = moedaCFeW("0.5");
    QStringList alertas;
    const QString xml = escrever(cfe, true, &alertas);
    EXPECT_TRUE(xml.contains(QString::fromUtf8(
        "<COFINSOutr><CST>99</CST><qBCProd>1.0000</qBCProd><vAliqProd>0.5000</vAliqProd>"
        "</COFINSOutr>")));
    // One alert for the whole conflict, not one for each tag.
    ASSERT_EQ(alertas.size(), 1);
    EXPECT_TRUE(alertas[0].contains(QString::fromUtf8("ID:S06/COFINSOutr")));
    EXPECT_TRUE(alertas[0].contains(QString::fromUtf8(
        "As TAG <vBC> e <pCOFINS> não podem ser informadas em conjunto com as TAG <qBCProd> e "
        "<vAliqProd>")))
        << alertas[0].toStdString();
}

TEST(CFeW, SubstitutionGroupsWriteTheirValueAsTheLayoutAsks)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    CFeSat::TImposto &imp = cfe.Det[0].Imposto;
    // Both groups get the same base and rate and no value, so any difference in the text comes
    // from the layout.
    imp.PISST.vBc = moedaCFeW("10");
    imp.PISST.pPis = moedaCFeW("0.65");
    imp.COFINSST.vBC = moedaCFeW("10");
    imp.COFINSST.pCOFINS = moedaCFeW("0.65");
    const QString xml = escrever(cfe, false);
    // The zero value is written for PISST but left out of COFINSST below. It also shows that the
    // amount is not worked out from 10 x 0.65%.
    EXPECT_TRUE(xml.contains(QString::fromUtf8(
        "<PISST><vBC>10.00</vBC><pPIS>0.6500</pPIS><vPIS>0.00</vPIS></PISST>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QString::fromUtf8(
        "<COFINSST><vBC>10.00</vBC><pCOFINS>0.6500</pCOFINS></COFINSST>")));
}

TEST(CFeW, LayoutVersionDecidesCestAndWhereTheTaxAuthorityNotesGo)
{
    for (const char *versao : {"0.07", "0.08"}) {
        TCFe cfe;
        SatVendaExemplo::preencher(cfe);
        // The layout is taken from versaoDadosEnt, the version of the data sent, which is
        // therefore the field changed here.
        cfe.infCFe.versaoDadosEnt = moedaCFeW(versao);
        cfe.Det[0].Prod.CEST = QStringLiteral("0300100");
        cfe.InfAdic.infCpl = QStringLiteral("Obrigado  pela   preferência");
        // Both lists get a note in both layouts, so the text shows which one the writer picks: the
        // inner list for 0.07, the outer for 0.08. The other note is dropped without being
        // written.
        CFeSat::TobsFiscoCollectionItem *dentro = cfe.InfAdic.obsFisco.Add();
        dentro->xCampo = QStringLiteral("Dentro");
        dentro->xTexto = QStringLiteral("em infAdic");
        CFeSat::TobsFiscoCollectionItem *fora = cfe.obsFisco.Add();
        fora->xCampo = QStringLiteral("Fora");
        fora->xTexto = QStringLiteral("depois de infAdic");
        const QString xml = escrever(cfe, false);
        const bool v008 = QString::fromUtf8(versao) == QString::fromUtf8("0.08");
        // CEST is written in 0.08 and left out of 0.07, even though the item has it.
        EXPECT_EQ(xml.contains(QString::fromUtf8("<CEST>0300100</CEST>")), v008) << versao;
        // Blanks of the complementary information are kept as typed.
        EXPECT_TRUE(xml.contains(QString::fromUtf8(
            v008 ? "<infAdic><infCpl>Obrigado  pela   preferencia</infCpl></infAdic>"
                   "<obsFisco xCampo=\"Fora\"><xTexto>depois de infAdic</xTexto></obsFisco>"
                   "</infCFe>"
                 : "<infAdic><infCpl>Obrigado  pela   preferencia</infCpl>"
                   "<obsFisco xCampo=\"Dentro\"><xTexto>em infAdic</xTexto></obsFisco>"
                   "</infAdic></infCFe>")))
            << xml.toStdString();
    }
}

TEST(CFeW, TooManyItemsAreAllWrittenAndTold)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    // The sample already has item 1, so counting from 2 to 501 gives 501 items, one above the
    // limit of 500.
    for (int i = 2; i <= 501; ++i) {
        CFeSat::TDetCollectionItem *item = cfe.Det.Add();
        item->Prod = cfe.Det[0].Prod;
        item->Imposto = cfe.Det[0].Imposto;
        item->nItem = i;
    }
    TCFeW w(cfe);
    // False tells of the alert, not of an interrupted text: the last item is still there.
    EXPECT_FALSE(w.GerarXml(true));
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(QString::fromUtf8("<det nItem=\"501\">")));
    // The excess is reported once for the list.
    ASSERT_EQ(w.Gerador.ListaDeAlertas.size(), 1);
    EXPECT_TRUE(w.Gerador.ListaDeAlertas[0].contains(QString::fromUtf8(
        "ID:H02/nItem(Número do item) - Número de ocorrências maior que o máximo permitido - "
        "Máximo 500")))
        << w.Gerador.ListaDeAlertas[0].toStdString();
}

TEST(CFeW, CompleteFormCarriesTheKeyNumbersAddressAndTotals)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    cfe.infCFe.versao = moedaCFeW("0.07");
    // Numbers are given without leading zeros to check the padding: 10203 becomes 010203, nCFe 1
    // becomes 000001 and CEP 1001000 becomes 01001000.
    cfe.infCFe.versaoSB = 10203;
    cfe.infCFe.ID = QStringLiteral("35150808223516000107599000001230000010000016");
    cfe.ide.cUF = 35;
    cfe.ide.nserieSAT = 900000123;
    cfe.ide.nCFe = 1;
    cfe.ide.cNF = 1;
    // A check digit of zero is a real value and must still be written, as <cDV>0</cDV>.
    cfe.ide.cDV = 0;
    cfe.ide.SetdhEmi(QDateTime(QDate(2015, 8, 15), QTime(14, 5, 7)));
    cfe.Emit.xNome = QStringLiteral("Mercado Exemplo Ltda");
    cfe.Emit.EnderEmit.xLgr = QStringLiteral("Rua das Flores");
    // The issuer's number 7 is padded to 007, while 7A in the delivery address is written as it
    // stands.
    cfe.Emit.EnderEmit.nro = QStringLiteral("7");
    cfe.Emit.EnderEmit.CEP = 1001000;
    cfe.Entrega.xLgr = QStringLiteral("Rua B");
    cfe.Entrega.nro = QStringLiteral("7A");
    cfe.Entrega.xBairro = QStringLiteral("Centro");
    cfe.Entrega.xMun = QStringLiteral("Santos");
    cfe.Entrega.UF = QStringLiteral("SP");
    cfe.Total.vCFe = moedaCFeW("2.50");
    cfe.Total.ICMSTot.vProd = moedaCFeW("2.50");
    cfe.Pagto.vTroco = moedaCFeW("2.50");
    QStringList alertas;
    const QString xml = escrever(cfe, false, &alertas);
    // Fragments rather than the whole text, each long enough to fix the order of the tags or
    // attributes inside it.
    for (const char *esperado :
         {"<CFe><infCFe versao=\"0.07\" versaoDadosEnt=\"0.07\" versaoSB=\"010203\" "
          "Id=\"CFe35150808223516000107599000001230000010000016\"><ide><cUF>35</cUF>"
          "<cNF>000001</cNF><mod>59</mod><nserieSAT>900000123</nserieSAT><nCFe>000001</nCFe>"
          "<dEmi>20150815</dEmi><hEmi>140507</hEmi><cDV>0</cDV><tpAmb>2</tpAmb>",
          "<xNome>Mercado Exemplo Ltda</xNome><enderEmit><xLgr>Rua das Flores</xLgr>"
          "<nro>007</nro><CEP>01001000</CEP></enderEmit><IE>111111111111</IE>"
          "<cRegTrib>3</cRegTrib><indRatISSQN>N</indRatISSQN>",
          "<entrega><xLgr>Rua B</xLgr><nro>7A</nro>",
          "<ICMSTot><vICMS>0.00</vICMS><vProd>2.50</vProd>",
          "<vCFe>2.50</vCFe><vCFeLei12741>0.35</vCFeLei12741></total>",
          "</MP><vTroco>2.50</vTroco></pgto>"})
        EXPECT_TRUE(xml.contains(QString::fromUtf8(esperado))) << esperado << "\n" << xml.toStdString();
    // The padded and optional fields above must not raise alerts of their own.
    EXPECT_TRUE(alertas.isEmpty()) << alertas.join(QLatin1Char('\n')).toStdString();

    TCFeW w(cfe);
    // The name needs only the key, so it is available from a new writer before any XML is
    // generated.
    EXPECT_EQ(w.ObterNomeArquivo(), QStringLiteral("35150808223516000107599000001230000010000016-cfe.xml"));
}
