#include "support/Printers.h"

#include "fiscal/model/FiscalRoutines.h"
#include "fiscal/model/Leitor.h"
#include "platform/Exceptions.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

const QString kChaveLeitor = QStringLiteral("35190811222333000181550010000000571000000095");

QString fixtureLeitor(const QString &name)
{
    return QStringLiteral(BRENTA_TEST_FIXTURES_DIR "/fiscal/") + name;
}

class SampleNFe : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(leitor.CarregarArquivo(fixtureLeitor(QLatin1String("nfe-") + kChaveLeitor
                                                   + QLatin1String(".xml"))));
    }
    TLeitor leitor;
};

} // namespace

TEST_F(SampleNFe, CutsTheDocumentFromTheOutsideIn)
{
    const QString infNFe = leitor.rExtrai(1, QStringLiteral("infNFe"));
    ASSERT_TRUE(infNFe.startsWith(QLatin1String("<infNFe versao=\"4.00\"")));
    EXPECT_TRUE(infNFe.endsWith(QLatin1String("</infNFe>")));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("versao")).toString(), QStringLiteral("4.00"));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("Id=")).toString(),
              QLatin1String("NFe") + kChaveLeitor);

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("ide")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("cUF")).toInt(), 35);
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("natOp")).toString(),
              QStringLiteral("VENDA DE MERCADORIA"));
    EXPECT_EQ(leitor.rCampo(tcDatHor, QStringLiteral("dhEmi")).toDateTime(),
              QDateTime(QDate(2019, 8, 5), QTime(10, 20, 30)));
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("ausente")).toString(), QString());
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("ausente")).toInt(), 0);
    EXPECT_FALSE(leitor.rCampo(tcDat, QStringLiteral("ausente")).toDateTime().isValid());

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("emit")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("xNome")).toString(),
              QStringLiteral("Loja Exemplo & Filhos Ltda"));
    EXPECT_EQ(leitor.rCampoCNPJCPF(), QStringLiteral("11222333000181"));
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("enderEmit")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcInt, QStringLiteral("CMUN")).toInt(), 3550308);

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("dest")).isEmpty());
    EXPECT_EQ(leitor.rCampoCNPJCPF(), QStringLiteral("52998224725"));

    // Groups repeated inside the level above are reached by their occurrence.
    const QString terceiro = leitor.rExtrai(2, QStringLiteral("det"), QString(), 3);
    EXPECT_TRUE(terceiro.startsWith(QLatin1String("<det nItem=\"3\">")));
    EXPECT_TRUE(terceiro.endsWith(QLatin1String("</det>")));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("nItem")).toString(), QStringLiteral("3"));
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("prod")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("cProd")).toString(), QStringLiteral("P003"));
    EXPECT_EQ(leitor.rCampo(tcDe4, QStringLiteral("qCom")).toDouble(), 3.0);
    EXPECT_EQ(leitor.rCampo(tcDe2, QStringLiteral("vProd")).toDouble(), 31.5);
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("imposto")).isEmpty());
    ASSERT_FALSE(leitor.rExtrai(4, QStringLiteral("ICMS")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("CSOSN")).toString(), QStringLiteral("102"));
    EXPECT_TRUE(leitor.rExtrai(2, QStringLiteral("det"), QString(), 6).isEmpty());

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("transp")).isEmpty());
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("vol"), QString(), 1).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcDe3, QStringLiteral("pesoL")).toDouble(), 1.25);
    ASSERT_FALSE(leitor.rExtrai(3, QStringLiteral("vol"), QString(), 2).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("esp")).toString(), QStringLiteral("PACOTE"));

    ASSERT_FALSE(leitor.rExtrai(2, QStringLiteral("infAdic")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("infCpl")).toString(),
              QStringLiteral("Pedido 123; entrega <urgente>"));
    EXPECT_EQ(leitor.rCampo(tcEsp, QStringLiteral("infCpl")).toString(),
              QStringLiteral("Pedido 123; entrega &lt;urgente&gt;"));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("xCampo")).toString(), QStringLiteral("Vendedor"));

    ASSERT_FALSE(leitor.rExtrai(1, QStringLiteral("Signature")).isEmpty());
    EXPECT_EQ(leitor.rCampo(tcStr, QStringLiteral("DigestValue")).toString(),
              QStringLiteral("q2Y0yyqWJtO9yFfH3l0Z1lWkq8c="));
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("URI"), QStringLiteral("<Reference")).toString(),
              QLatin1String("#NFe") + kChaveLeitor);
    EXPECT_EQ(leitor.rAtributo(QStringLiteral("Algorithm"), QStringLiteral("<SignatureMethod"))
                  .toString(),
              QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1"));
}

TEST(Leitor, FieldsAreConvertedByType)
{
    TLeitor l;
    l.Grupo = QStringLiteral(
        "<g><i>-12</i><d1>10,50</d1><d2>10.50</d2><d3>1.000,50</d3><x>abc</x>"
        "<dh>2019-03-05T14:07:09-03:00</dh><dt>2019-03-05</dt><h>14:07:09</h>"
        "<dc>20190305</dc><hc>140709</hc><dv>05/03/2019</dv><dhc>20190305140709</dhc>"
        "<attr a=\"1\">7</attr><vazio/><A>maiuscula</A><ent>&#x41;&amp;B</ent>"
        "<bad>2019-13-05</bad></g>");
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("i")).toInt(), 12);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("d1")).toDouble(), 10.5);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("d2")).toDouble(), 10.5);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("d3")).toDouble(), 0.0);
    EXPECT_EQ(l.rCampo(tcDe2, QStringLiteral("x")).toDouble(), 0.0);
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("x")).toInt(), 0);
    const QDate dia(2019, 3, 5);
    EXPECT_EQ(l.rCampo(tcDatHor, QStringLiteral("dh")).toDateTime(), QDateTime(dia, QTime(14, 7, 9)));
    EXPECT_EQ(l.rCampo(tcDat, QStringLiteral("dt")).toDateTime(), QDateTime(dia, QTime(0, 0)));
    EXPECT_EQ(l.rCampo(tcHor, QStringLiteral("h")).toDateTime().time(), QTime(14, 7, 9));
    EXPECT_EQ(l.rCampo(tcHor, QStringLiteral("h")).toDateTime().date(), fiscalZeroDate());
    EXPECT_EQ(l.rCampo(tcDatCFe, QStringLiteral("dc")).toDateTime().date(), dia);
    EXPECT_EQ(l.rCampo(tcHorCFe, QStringLiteral("hc")).toDateTime().time(), QTime(14, 7, 9));
    EXPECT_EQ(l.rCampo(tcDatVcto, QStringLiteral("dv")).toDateTime().date(), dia);
    EXPECT_EQ(l.rCampo(tcDatHorCFe, QStringLiteral("dhc")).toDateTime(),
              QDateTime(dia, QTime(14, 7, 9)));
    // An element with an attribute on its own tag, or self-closing, is not found.
    EXPECT_EQ(l.rCampo(tcInt, QStringLiteral("attr")).toInt(), 0);
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("vazio")).toString(), QString());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("a")).toString(), QStringLiteral("maiuscula"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("ent")).toString(), QStringLiteral("A&B"));
    EXPECT_THROW(l.rCampo(tcDat, QStringLiteral("bad")), ConversionError);
    EXPECT_THROW(l.rCampo(tcDat, QStringLiteral("x")), ConversionError);
    try {
        l.rCampo(tcBoolStr, QStringLiteral("x"));
        FAIL();
    } catch (const Error &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tag <X> com conteúdo inválido. abc"));
    }
}

TEST(Leitor, AStopTagKeepsAFieldInItsOwnGroup)
{
    TLeitor l;
    l.Grupo = QStringLiteral("<dest><enderDest><UF>SP</UF></enderDest><IE>1</IE></dest>");
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("UF")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("UF"), QStringLiteral("enderDest")).toString(),
              QString());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("IE"), QStringLiteral("enderDest")).toString(),
              QString());
    EXPECT_EQ(l.rCampo(tcStr, QStringLiteral("IE"), QStringLiteral("outro")).toString(),
              QStringLiteral("1"));
}

TEST(Leitor, GroupAndAttributeMatchingIsCaseSensitive)
{
    TLeitor l;
    l.Arquivo = QStringLiteral("<a><B x='um' y=\"dois\">1</B></a>");
    EXPECT_TRUE(l.rExtrai(1, QStringLiteral("b")).isEmpty());
    EXPECT_FALSE(l.rExtrai(1, QStringLiteral("B")).isEmpty());
    EXPECT_EQ(l.rAtributo(QStringLiteral("x")).toString(), QStringLiteral("um"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("y")).toString(), QStringLiteral("dois"));
    EXPECT_EQ(l.rAtributo(QStringLiteral("X")).toString(), QString());
    EXPECT_EQ(l.rAtributo(QString()).toString(), QString());
    EXPECT_THROW(l.rExtrai(11, QStringLiteral("B")), Error);
    EXPECT_EQ(TLeitor::PosLast(QStringLiteral("B"), QStringLiteral("<B></B>")), 6);
    EXPECT_EQ(TLeitor::PosLast(QStringLiteral("z"), QStringLiteral("<B></B>")), 0);

    QBuffer buffer;
    buffer.setData(QByteArrayLiteral("<x>ção</x>"));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    ASSERT_TRUE(l.CarregarArquivo(buffer));
    EXPECT_EQ(l.Arquivo, QStringLiteral("<x>ção</x>"));
    EXPECT_THROW(l.CarregarArquivo(QStringLiteral("/nonexistent/file.xml")), Error);
}
