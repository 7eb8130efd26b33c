/*
 * Checks the CF-e document as a holder and reader of XML: its date views, what the two clearing
 * calls keep, the text retained from a read, and how fields are filled from the forms of the XML.
 * Most tests start from kCompleto or from the sample sale, call SetXMLString and then look at the
 * fields. A complete CF-e replaces the sale held, whereas a request is read over it. AsXMLString
 * returns the text that was read, while GerarXML writes a new one from the fields.
 */
#include "support/Printers.h"
#include "support/SatVendaExemplo.h"

#include "fiscal/printing/sat/CFe.h"
#include "platform/Exceptions.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

Currency moedaCFe(const char *texto)
{
    return Currency::fromString(QString::fromUtf8(texto));
}

// A complete CF-e as the device returns it: layout 0.07, two items (the second fuel), a
// card payment with change, two notes of the tax authority inside infAdic and a signature.
const char kCompleto[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<CFe><infCFe Id=\"CFe35150808223516000107599000001230000010000016\" versao=\"0.07\" "
    "versaoDadosEnt=\"0.07\" versaoSB=\"010203\"><ide><cUF>35</cUF><cNF>000001</cNF>"
    "<mod>59</mod><nserieSAT>900000123</nserieSAT><nCFe>000001</nCFe><dEmi>20150815</dEmi>"
    "<hEmi>140507</hEmi><cDV>6</cDV><tpAmb>2</tpAmb><CNPJ>16716114000172</CNPJ>"
    "<signAC>ASSINATURA</signAC><assinaturaQRCODE>QRSIG</assinaturaQRCODE>"
    "<numeroCaixa>001</numeroCaixa></ide><emit><CNPJ>08223516000107</CNPJ>"
    "<xNome>Padaria S\xc3\xa3o Jo\xc3\xa3o</xNome><xFant>PADARIA</xFant><enderEmit>"
    "<xLgr>Rua A</xLgr><nro>007</nro><xBairro>Centro</xBairro><xMun>Santos</xMun>"
    "<CEP>11010000</CEP></enderEmit><IE>111111111111</IE><cRegTrib>3</cRegTrib>"
    "<indRatISSQN>N</indRatISSQN></emit><dest><CPF>11144477735</CPF><xNome>Ana</xNome></dest>"
    "<det nItem=\"1\"><prod><cProd>0001</cProd><xProd>Pao</xProd><CFOP>5102</CFOP>"
    "<uCom>UN</uCom><qCom>2.0000</qCom><vUnCom>1.25</vUnCom><vProd>2.50</vProd>"
    "<indRegra>A</indRegra><vItem>2.50</vItem><obsFiscoDet xCampoDet=\"Cod.Prod\">"
    "<xTextoDet>X1</xTextoDet></obsFiscoDet></prod><imposto><vItem12741>0.30</vItem12741>"
    "<ICMS><ICMS00><Orig>0</Orig><CST>00</CST><pICMS>18.00</pICMS><vICMS>0.45</vICMS>"
    "</ICMS00></ICMS><PIS><PISAliq><CST>01</CST><vBC>2.50</vBC><pPIS>0.6500</pPIS>"
    "<vPIS>0.02</vPIS></PISAliq></PIS><COFINS><COFINSAliq><CST>01</CST><vBC>2.50</vBC>"
    "<pCOFINS>3.0000</pCOFINS><vCOFINS>0.08</vCOFINS></COFINSAliq></COFINS></imposto></det>"
    "<det nItem=\"2\"><prod><cProd>GAS</cProd><xProd>Gasolina</xProd><CFOP>5656</CFOP>"
    "<uCom>L</uCom><qCom>10.0000</qCom><vUnCom>5.400</vUnCom><vProd>54.00</vProd>"
    "<indRegra>T</indRegra><vItem>54.00</vItem></prod><imposto><ICMS><ICMS40><Orig>0</Orig>"
    "<CST>60</CST></ICMS40></ICMS><PIS><PISNT><CST>04</CST></PISNT></PIS><COFINS><COFINSNT>"
    "<CST>04</CST></COFINSNT></COFINS></imposto></det>"
    "<total><ICMSTot><vICMS>0.45</vICMS><vProd>56.50</vProd><vDesc>0.00</vDesc>"
    "<vPIS>0.02</vPIS><vCOFINS>0.08</vCOFINS><vPISST>0.00</vPISST><vCOFINSST>0.00</vCOFINSST>"
    "<vOutro>0.00</vOutro></ICMSTot><vCFe>56.50</vCFe><ISSQNtot><vBC>0.00</vBC>"
    "<vISS>0.00</vISS><vPIS>1.00</vPIS><vCOFINS>0.00</vCOFINS><vPISST>2.00</vPISST>"
    "<vCOFINSST>0.00</vCOFINSST></ISSQNtot><vCFeLei12741>0.30</vCFeLei12741></total>"
    "<pgto><MP><cMP>03</cMP><vMP>60.00</vMP><cAdmC>004</cAdmC></MP><vTroco>3.50</vTroco>"
    "</pgto><infAdic><infCpl>Volte sempre</infCpl><obsFisco xCampo=\"A\"><xTexto>um</xTexto>"
    "</obsFisco><obsFisco xCampo=\"B\"><xTexto>dois</xTexto></obsFisco></infAdic></infCFe>"
    "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference "
    "URI=\"#CFe35150808223516000107599000001230000010000016\"><DigestValue>DV=</DigestValue>"
    "</Reference></SignedInfo><SignatureValue>SV=</SignatureValue><KeyInfo><X509Data>"
    "<X509Certificate>CERT</X509Certificate></X509Data></KeyInfo></Signature></CFe>";

} // namespace

// One stored moment is seen through three views: dhEmi is the whole, dEmi the date at midnight,
// and hEmi the time on 30/12/1899, the zero day of Delphi-style dates. Each partial setter must
// take only its own part of the value it is given.
TEST(CFe, DateAndTimeViewsKeepTheOtherPart)
{
    CFeSat::Tide ide;
    ide.SetdhEmi(QDateTime(QDate(2024, 1, 1), QTime(9, 30)));
    // The 18:00 passed here is ignored; the stored 09:30 stays.
    ide.SetdEmi(QDateTime(QDate(2024, 5, 10), QTime(18, 0)));
    EXPECT_EQ(ide.dhEmi(), QDateTime(QDate(2024, 5, 10), QTime(9, 30)));
    // The mirror case: only 14:05:07 is taken. If the date were taken too, the sale would move to
    // 1899.
    ide.SethEmi(QDateTime(QDate(1899, 12, 30), QTime(14, 5, 7)));
    EXPECT_EQ(ide.dhEmi(), QDateTime(QDate(2024, 5, 10), QTime(14, 5, 7)));
    EXPECT_EQ(ide.dEmi(), QDateTime(QDate(2024, 5, 10), QTime(0, 0)));
    EXPECT_EQ(ide.hEmi(), QDateTime(QDate(1899, 12, 30), QTime(14, 5, 7)));
}

TEST(CFe, ClearSessaoKeepsTheFixedDataAndDropsTheSale)
{
    TCFe cfe;
    cfe.SetXMLString(QByteArray(kCompleto));
    // Adds a third note to infAdic beside the two that were read, so both note lists hold
    // something before the clearing.
    cfe.InfAdic.obsFisco.Add();
    cfe.ClearSessao();

    // From here to the issuer's name are the data that stay the same from one sale to the next:
    // layout, state, environment, software house, checkout and issuer.
    EXPECT_EQ(cfe.infCFe.versaoDadosEnt, moedaCFe("0.07"));
    EXPECT_EQ(cfe.ide.cUF, 35);
    EXPECT_EQ(cfe.ide.tpAmb, taHomologacao);
    EXPECT_EQ(cfe.ide.CNPJ, QStringLiteral("16716114000172"));
    EXPECT_EQ(cfe.ide.signAC, QStringLiteral("ASSINATURA"));
    EXPECT_EQ(cfe.ide.numeroCaixa, 1);
    EXPECT_EQ(cfe.Emit.xNome, QStringLiteral("Padaria São João"));

    // The rest belongs to the finished sale, including what the device filled in, such as the
    // number and the QR code signature. Left behind, it would leak into the next sale.
    EXPECT_EQ(cfe.ide.nCFe, 0);
    EXPECT_TRUE(cfe.ide.assinaturaQRCODE.isEmpty());
    EXPECT_EQ(cfe.Det.Count(), 0);
    EXPECT_EQ(cfe.Pagto.Count(), 0);
    EXPECT_TRUE(cfe.Pagto.vTroco.isZero());
    EXPECT_TRUE(cfe.Total.vCFe.isZero());
    EXPECT_TRUE(cfe.Dest.CNPJCPF.isEmpty());
    EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 0);
    EXPECT_EQ(cfe.obsFisco.Count(), 0);
    EXPECT_TRUE(cfe.signature.DigestValue.isEmpty());
    // The retained text goes too; otherwise the document could still hand out the XML of the
    // previous sale.
    EXPECT_TRUE(cfe.XMLOriginal().isEmpty());
}

TEST(CFe, TextReadIsKeptByteForByteUntilCleared)
{
    // Extra blanks the writer would never produce.
    const QByteArray texto = QByteArray(kCompleto).replace("<ide>", "<ide>   ");
    TCFe cfe;
    cfe.SetXMLString(texto);
    // The extra blanks survive, which shows that the text was not rebuilt from the fields.
    EXPECT_EQ(cfe.AsXMLString(), texto);

    QTemporaryDir dir;
    const QString arquivo = dir.filePath(QStringLiteral("AD.xml"));
    cfe.SaveToFile(arquivo);
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), texto);
    // Saving also records the path in the document.
    EXPECT_EQ(cfe.NomeArquivo, arquivo);

    TCFe lido;
    ASSERT_TRUE(lido.LoadFromFile(arquivo));
    EXPECT_EQ(lido.infCFe.ID, QStringLiteral("35150808223516000107599000001230000010000016"));
    EXPECT_EQ(lido.Emit.xNome, QStringLiteral("Padaria São João"));

    cfe.Clear();
    // After Clear() the retained text is no longer returned.
    EXPECT_NE(cfe.AsXMLString(), texto);
    // A missing file throws here, unlike LoadFromIni, which reports an unreadable file by
    // returning false.
    EXPECT_THROW(lido.LoadFromFile(dir.filePath(QStringLiteral("nenhum.xml"))), Error);
}

TEST(CFeR, CompleteCFeReplacesTheSaleHeld)
{
    TCFe cfe;
    // The document starts with a sale in it, so the counts below would be too high if the read
    // only added to it.
    SatVendaExemplo::preencher(cfe);
    cfe.SetXMLString(QByteArray(kCompleto));

    // The Id attribute has the "CFe" prefix; the field keeps the digits alone.
    EXPECT_EQ(cfe.infCFe.ID, QStringLiteral("35150808223516000107599000001230000010000016"));
    EXPECT_EQ(cfe.infCFe.versao, moedaCFe("0.07"));
    // Read as a number, so 010203 loses its leading zero. The writer has to pad it back to six
    // digits.
    EXPECT_EQ(cfe.infCFe.versaoSB, 10203);
    EXPECT_EQ(cfe.ide.nserieSAT, 900000123);
    EXPECT_EQ(cfe.ide.cDV, 6);
    EXPECT_EQ(cfe.ide.modelo, 59);
    EXPECT_EQ(cfe.ide.dhEmi(), QDateTime(QDate(2015, 8, 15), QTime(14, 5, 7)));
    EXPECT_EQ(cfe.ide.assinaturaQRCODE, QStringLiteral("QRSIG"));
    EXPECT_EQ(cfe.Emit.EnderEmit.CEP, 11010000);
    EXPECT_EQ(cfe.Emit.cRegTrib, RTRegimeNormal);
    EXPECT_EQ(cfe.Dest.CNPJCPF, QStringLiteral("11144477735"));

    ASSERT_EQ(cfe.Det.Count(), 2);
    const CFeSat::TDetCollectionItem &pao = cfe.Det[0];
    EXPECT_EQ(pao.nItem, 1);
    EXPECT_EQ(pao.Prod.qCom, moedaCFe("2"));
    EXPECT_DOUBLE_EQ(pao.Prod.vUnCom, 1.25);
    // The XML has no tag that says fuel, so the flag is derived while reading. The bread has
    // indRegra A and a price of 1.25; the petrol below has T and 5.400, with three places.
    EXPECT_FALSE(pao.Prod.EhCombustivel);
    ASSERT_EQ(pao.Prod.obsFiscoDet.Count(), 1);
    EXPECT_EQ(pao.Prod.obsFiscoDet[0].xCampoDet, QStringLiteral("Cod.Prod"));
    EXPECT_EQ(pao.Imposto.ICMS.vICMS, moedaCFe("0.45"));
    EXPECT_EQ(pao.Imposto.PIS.pPIS, moedaCFe("0.65"));
    EXPECT_EQ(pao.Imposto.COFINS.vCOFINS, moedaCFe("0.08"));
    const CFeSat::TDetCollectionItem &gasolina = cfe.Det[1];
    EXPECT_TRUE(gasolina.Prod.EhCombustivel);
    EXPECT_DOUBLE_EQ(gasolina.Prod.vUnCom, 5.4);
    // The group is called ICMS40 but serves several codes, so the CST must come from the tag
    // inside it.
    EXPECT_EQ(gasolina.Imposto.ICMS.CST, cst60);
    EXPECT_EQ(gasolina.Imposto.PIS.CST, pis04);

    EXPECT_EQ(cfe.Total.vCFe, moedaCFe("56.50"));
    // vPIS also exists in ICMSTot, where it is 0.02. Getting 1 shows that the search stays inside
    // ISSQNtot.
    EXPECT_EQ(cfe.Total.ISSQNtot.vPIS, moedaCFe("1"));
    EXPECT_EQ(cfe.Total.ISSQNtot.vPISST, moedaCFe("2"));
    ASSERT_EQ(cfe.Pagto.Count(), 1);
    EXPECT_EQ(cfe.Pagto[0].cMP, mpCartaodeCredito);
    EXPECT_EQ(cfe.Pagto[0].cAdmC, 4);
    // 60.00 paid for a sale of 56.50 leaves 3.50 of change.
    EXPECT_EQ(cfe.Pagto.vTroco, moedaCFe("3.50"));
    EXPECT_EQ(cfe.InfAdic.infCpl, QStringLiteral("Volte sempre"));
    // Layout 0.07: the notes inside infAdic, copied to the document's list.
    ASSERT_EQ(cfe.InfAdic.obsFisco.Count(), 2);
    ASSERT_EQ(cfe.obsFisco.Count(), 2);
    EXPECT_EQ(cfe.obsFisco[1].xTexto, QStringLiteral("dois"));
    // Unlike infCFe.ID, the reference keeps its "#CFe" prefix, as the signature needs it whole.
    EXPECT_EQ(cfe.signature.URI, QStringLiteral("#CFe35150808223516000107599000001230000010000016"));
    EXPECT_EQ(cfe.signature.X509Certificate, QStringLiteral("CERT"));
}

TEST(CFeR, RequestFormIsReadOverTheSaleHeld)
{
    TCFe cfe;
    SatVendaExemplo::preencher(cfe);
    // A second item is held before the read, so that adding to the list can be told apart from
    // replacing it.
    cfe.Det.Add()->nItem = 2;
    cfe.Pagto.vTroco = moedaCFe("1");
    QFile golden(SatVendaExemplo::requisicaoEsperada());
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    cfe.SetXMLString(golden.readAll());
    // The two items held plus the one in the request. Reading a request therefore needs a cleared
    // document when the sale is not meant to grow.
    EXPECT_EQ(cfe.Det.Count(), 3);
    EXPECT_EQ(cfe.Pagto.Count(), 2);
    // Fields the request carries are read again; what it lacks stays.
    EXPECT_EQ(cfe.Emit.IE, QStringLiteral("111111111111"));
    // The request has no vTroco tag, yet the change of 1 held before is back to zero: the payment
    // total does not survive the read as other missing fields do.
    EXPECT_EQ(cfe.Pagto.vTroco, Currency());
}

TEST(CFeR, KeysQuotesFuelAndNotesOfOtherForms)
{
    // Lower-case key prefix, single quotes, layout 0.08 notes outside infAdic, no payment.
    const QByteArray texto =
        "<CFe><infCFe Id='cfe35150808223516000107599000001230000010000016' versao='0.08' "
        "versaoDadosEnt='0.08'><ide><nserieSAT>1</nserieSAT></ide>"
        "<det nItem='7'><prod><cProd>D</cProd><CEST>0300100</CEST><vUnCom>3.999</vUnCom>"
        "<indRegra>T</indRegra></prod></det><total></total>"
        "<infAdic><infCpl>x</infCpl></infAdic><obsFisco xCampo='F1'><xTexto>t1</xTexto>"
        "</obsFisco><obsFisco xCampo='F2'><xTexto>t2</xTexto></obsFisco></infCFe></CFe>";
    TCFe cfe;
    // Change left over from an earlier sale, which the read below has to remove.
    cfe.Pagto.vTroco = moedaCFe("9");
    cfe.SetXMLString(texto);
    // The prefix is removed whatever its case; here it is "cfe".
    EXPECT_EQ(cfe.infCFe.ID, QStringLiteral("35150808223516000107599000001230000010000016"));
    ASSERT_EQ(cfe.Det.Count(), 1);
    // The number comes from the nItem attribute, not from the item's position, which would give 1.
    EXPECT_EQ(cfe.Det[0].nItem, 7);
    EXPECT_EQ(cfe.Det[0].Prod.CEST, QStringLiteral("0300100"));
    // Derived again from indRegra T and a price with three places, 3.999.
    EXPECT_TRUE(cfe.Det[0].Prod.EhCombustivel);
    // In layout 0.08 the notes stand after infAdic and go only to the document's list; nothing is
    // copied back into infAdic.
    EXPECT_EQ(cfe.obsFisco.Count(), 2);
    EXPECT_EQ(cfe.InfAdic.obsFisco.Count(), 0);
    // A complete CF-e without payment: cleared, so no change is left.
    EXPECT_TRUE(cfe.Pagto.vTroco.isZero());
    EXPECT_EQ(cfe.Pagto.Count(), 0);

    // An item number that is not numeric stops the read with an exception instead of becoming
    // zero.
    EXPECT_THROW(cfe.SetXMLString("<CFe><det nItem=\"x\"></det><total></total></CFe>"),
                 ConversionError);
}

TEST(CFeR, CompleteFormWrittenAndReadBackIsTheSameDocument)
{
    TCFe origem;
    origem.SetXMLString(QByteArray(kCompleto));
    // GerarXML(false) writes from the fields, so this is not the text that was read. The
    // comparison below is between two written texts for that reason, not with kCompleto.
    const QByteArray escrito = origem.GerarXML(false);
    TCFe copia;
    copia.SetXMLString(escrito);
    EXPECT_EQ(copia.GerarXML(false), escrito);
    EXPECT_TRUE(escrito.contains("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\">"));
    // The writer strips accents that the read text had, so São João changes once and then stays
    // the same on later rounds.
    EXPECT_TRUE(escrito.contains("Padaria Sao Joao"));
}
