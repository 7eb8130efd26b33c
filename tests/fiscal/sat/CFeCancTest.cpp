/*
 * Checks the cancellation document of a CF-e in three roles: the request written for the device,
 * the answer read back from it, and the complete form with its file name. GerarXML(true) gives the
 * short request, while TCFeCancW is used directly where the test needs the alerts as well as the
 * text. An answer read with SetXMLString is held as received until Clear().
 */
#include "support/Printers.h"

#include "fiscal/printing/sat/CFeCanc.h"
#include "fiscal/printing/sat/CFeCancW.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The 44 digits alone. chCanc holds them with the "CFe" prefix, while infCFe.ID holds a key
// without it.
const QString kChaveCFe = QStringLiteral("35150808223516000107599000001230000010000016");

void preencherRequisicao(TCFeCanc &canc, double versao)
{
    // Clearing first lets one object be filled again for another layout version with nothing left
    // from the previous one. The buyer is filled for every version, so its absence from the text
    // is the writer's decision.
    canc.Clear();
    canc.infCFe.versao = versao;
    canc.infCFe.chCanc = QString::fromUtf8("CFe") + kChaveCFe;
    canc.ide.CNPJ = QStringLiteral("16716114000172");
    canc.ide.signAC = QString(344, QLatin1Char('A'));
    canc.ide.numeroCaixa = 1;
    canc.Dest.CNPJCPF = QStringLiteral("11144477735");
}

} // namespace

TEST(CFeCanc, RequestCarriesTheKeyTheSoftwareHouseAndTheCheckout)
{
    TCFeCanc canc;
    preencherRequisicao(canc, 0.07);
    // Neither Id nor versao goes into the request, though versao is set. The empty emit, dest and
    // total groups are still written, and checkout 1 is padded to 001.
    const QByteArray esperado =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe chCanc=\"CFe" + kChaveCFe.toLatin1()
        + "\"><ide><CNPJ>16716114000172</CNPJ><signAC>" + QByteArray(344, 'A')
        + "</signAC><numeroCaixa>001</numeroCaixa></ide><emit></emit><dest></dest><total></total>"
          "</infCFe></CFeCanc>";
    EXPECT_EQ(canc.GerarXML(true), esperado);

    // Before layout 0.07 the buyer went with the request.
    preencherRequisicao(canc, 0.06);
    EXPECT_TRUE(canc.GerarXML(true).contains("<dest><CPF>11144477735</CPF></dest>"));
}

TEST(CFeCanc, DeviceAnswerIsReadWithAccentsAndKeptUntilCleared)
{
    // The answer carries two pairs of dEmi and hEmi, one directly in infCFe (14:05:07) and one in
    // ide (15:00:00). The different times show whether the reader mixes the two groups up.
    const QByteArray resposta =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><CFeCanc><infCFe Id=\"CFe"
        "35150808223516000107599000001240000020000017\" versao=\"0.07\" chCanc=\"CFe"
        + kChaveCFe.toUtf8()
        + "\"><dEmi>20150815</dEmi><hEmi>140507</hEmi><ide><cUF>35</cUF><cNF>000002</cNF>"
          "<mod>59</mod><nserieSAT>900000123</nserieSAT><nCFe>000002</nCFe><dEmi>20150815</dEmi>"
          "<hEmi>150000</hEmi><cDV>7</cDV><CNPJ>16716114000172</CNPJ><signAC>S</signAC>"
          "<assinaturaQRCODE>Q</assinaturaQRCODE><numeroCaixa>001</numeroCaixa></ide><emit>"
          "<CNPJ>08223516000107</CNPJ><xNome>Padaria S\xc3\xa3o Jo\xc3\xa3o</xNome><enderEmit>"
          "<xLgr>Rua A</xLgr><CEP>11010000</CEP></enderEmit><IE>111111111111</IE></emit><dest>"
          "</dest><total><vCFe>56.50</vCFe></total></infCFe></CFeCanc>";
    TCFeCanc canc;
    canc.SetXMLString(resposta);
    EXPECT_EQ(canc.infCFe.ID, QStringLiteral("35150808223516000107599000001240000020000017"));
    EXPECT_EQ(canc.infCFe.chCanc, QString::fromUtf8("CFe") + kChaveCFe);
    EXPECT_DOUBLE_EQ(canc.infCFe.versao, 0.07);
    EXPECT_EQ(canc.infCFe.dhEmi(), QDateTime(QDate(2015, 8, 15), QTime(14, 5, 7)));
    EXPECT_EQ(canc.ide.dhEmi(), QDateTime(QDate(2015, 8, 15), QTime(15, 0)));
    EXPECT_EQ(canc.ide.nCFe, 2);
    EXPECT_EQ(canc.Emit.xNome, QStringLiteral("Padaria São João"));
    EXPECT_EQ(canc.Emit.EnderEmit.CEP, 11010000);
    EXPECT_EQ(canc.Total.vCFe, Currency::fromString(QStringLiteral("56.50")));
    // The text comes back byte for byte, accents included, rather than being written again from
    // the fields.
    EXPECT_EQ(canc.AsXMLString(), resposta);

    canc.Clear();
    EXPECT_NE(canc.AsXMLString(), resposta);
    EXPECT_TRUE(canc.infCFe.ID.isEmpty());
}

TEST(CFeCanc, CompleteFormWithNotesAndFileName)
{
    TCFeCanc canc;
    preencherRequisicao(canc, 0.08);
    canc.infCFe.ID = QStringLiteral("35150808223516000107599000001240000020000017");
    CFeCancSat::TobsFiscoCollectionItem *obs = canc.InfAdic.obsFisco.Add();
    // This name has 35 characters, more than the layout takes.
    obs->xCampo = QStringLiteral("um campo longo demais para o layout");
    obs->xTexto = QStringLiteral("texto");
    TCFeCancW w(canc);
    // The result is false because an alert was raised, yet the text is still produced, with the
    // long name written whole. A caller that ignores the result gets a document that breaks the
    // layout.
    EXPECT_FALSE(w.GerarXml(false));
    EXPECT_TRUE(w.Gerador.ArquivoFormatoXML.contains(QString::fromUtf8(
        "<infAdic><obsFisco xCampo=\"um campo longo demais para o layout\"><xTexto>texto</xTexto>"
        "</obsFisco></infAdic>")));
    EXPECT_TRUE(w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).contains(QString::fromUtf8(
        "ID:ZA02/xCampo(Identificação do Campo) - Tamanho maior que o máximo permitido")))
        << w.Gerador.ListaDeAlertas.join(QLatin1Char('\n')).toStdString();
    // The name is built from the cancellation's own key, not from chCanc, the key of the sale
    // being cancelled.
    EXPECT_EQ(w.ObterNomeArquivo(),
              QStringLiteral("35150808223516000107599000001240000020000017-can-cfe.xml"));

    // The request form carries the group but not its notes.
    EXPECT_TRUE(canc.GerarXML(true).contains("<infAdic></infAdic>"));
}
