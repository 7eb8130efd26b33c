// The poverty fund on the operation's own ICMS (FCP) in a state that has one (Rio de Janeiro,
// 2 % for the products' NCM), for every tax situation the program writes: each CST of the
// normal regime and each CSOSN of the Simples Nacional, taken from the code tables. A nota of
// one item is typed on the nota screen, sent, and the document the authority received must
// carry the fund where its group has it, add in its totals exactly what its item carries, and
// pass the authority's rules (861, "Total do FCP difere do somatório dos itens", and its
// neighbours). A Simples Nacional company pays no own fund apart: no CSOSN item and no total
// of its documents carries it.

#include "dfe/model/TaxCodeTables.h"
#include "fiscal/emission/TributosDaNota.h"

namespace {

struct Situacao
{
    bool simples;
    QString codigo; // as the panel takes it: origin and situation ("000", "0900")
};

void PrintTo(const Situacao &s, std::ostream *os)
{
    *os << s.codigo.toStdString();
}

std::vector<Situacao> situacoes()
{
    std::vector<Situacao> out;
    // 80 and 81 are situations of the transport document: no NF-e group carries them, and the
    // nota's validation refuses them before anything is sent.
    for (int c = cst00; c <= cst90; ++c)
        if (c != cst80 && c != cst81)
            out.push_back({false, QLatin1Char('0') + CSTIcmsToStr(TpcnCSTIcms(c))});
    for (int c = csosn101; c <= csosn900; ++c)
        out.push_back({true, QLatin1Char('0') + CSOSNIcmsToStr(TpcnCSOSNIcms(c))});
    return out;
}

} // namespace

class FCPPorSituacao : public TributosDaNota, public ::testing::WithParamInterface<Situacao>
{
};

TEST_P(FCPPorSituacao, TheFundIsCarriedWhereItsGroupHasItAndTheTotalsAddWhatTheItemsCarry)
{
    const Situacao &s = GetParam();
    emissor([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_UF = r.WebService_UF = QStringLiteral("RJ");
        r.Emit_IE = QStringLiteral("81234566");
        r.Emit_Cidade = QStringLiteral("Rio de Janeiro");
        r.Emit_CodigoCidade = 3304557;
        r.Emit_CEP = QStringLiteral("20010000");
    });
    db().execute("update EMPRESA set UF = 'RJ', ID_MUNICIPIO = 3304557 where ID = 1");
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, 33, 2)");
    if (s.simples) {
        // With the credit rate of its range of revenue: CSOSN 101 and 201 give it to the buyer.
        emissor([](IssuerConfigurationForTest::Registro &r) {
            r.Emit_TipoRegime = QStringLiteral("S");
            r.Emit_ICMS = 2.56;
        });
        db().execute("update EMPRESA set TIPO_REGIME = 'S' where ID = 1");
    }
    const QByteArray codigo = s.codigo.toLatin1();
    produto("7892000000101", codigo.constData());
    // 100,00 at ICMS 18 %, with a substitution of 18 % on a margin of 50 % where the
    // situation has one, to a company of Rio de Janeiro.
    auto form = editar(9, "5.102");
    digitar(*form, {"7892000000101", "1", "100", codigo.constData(), "18", "", "18", "50"});
    salvar(*form, "", "", "", "");
    const QString xml = transmitir(form, 33);
    ASSERT_FALSE(xml.isEmpty());

    const QString doItem = tributos_teste::elemento(xml, 1, QStringLiteral("vFCP"));
    const QString total = tributos_teste::elemento(xml, 0, QStringLiteral("ICMSTot/vFCP"));
    ASSERT_FALSE(total.isNull());
    EXPECT_EQ(total.toDouble(), doItem.isNull() ? 0.0 : doItem.toDouble()) << xml.toStdString();
    if (s.simples) {
        EXPECT_TRUE(doItem.isNull()) << doItem.toStdString();
        EXPECT_EQ(total, QStringLiteral("0.00"));
    }
    // The regular sale: 2 % of 100,00 = 2,00 in the item and the totals.
    if (s.codigo == QLatin1String("000")) {
        EXPECT_EQ(doItem, QStringLiteral("2.00"));
        EXPECT_EQ(total, QStringLiteral("2.00"));
    }
    EXPECT_EQ(sefaz.documentFindings(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Situacoes, FCPPorSituacao, ::testing::ValuesIn(situacoes()),
                         [](const ::testing::TestParamInfo<Situacao> &info) {
                             return (info.param.simples ? "CSOSN" : "CST")
                                    + info.param.codigo.toStdString();
                         });
