// Notas the law taxes in their own way, typed on the nota screen and sent to the fake
// authority: a complement of ICMS, a return of goods bought with their IPI (all of them, part
// of them, by a company of the Simples Nacional), a substitution to a state that adds its
// poverty fund, the fund on the operation's own ICMS, discounts that take most or all of an
// item, and a unit price of ten decimal places. Every expected figure is worked out here from the typed values.

#include "fiscal/emission/TributosDaNota.h"

namespace {

struct NotaDaLei
{
    const char *caso;
    int parceiro;
    const char *cfop;
    int finalidade; // the index of "Finalidade": 0 normal, 1 complementar, 3 devolução
    int referida;   // the nota the document refers to; 0: none
    std::vector<tributos_teste::Digitado> itens;
    const char *descontoNota;
    double totalNota;
    std::vector<const char *> esperadosItens;
    const char *esperadosTotais;
    const char *ufEmitente = "SP"; // "RJ": the company sells from Rio de Janeiro
    bool simples = false;          // the company is of the Simples Nacional
    double comprada = 0;           // how much of the product the nota referred to bought
};

void PrintTo(const NotaDaLei &n, std::ostream *os)
{
    *os << n.caso;
}

// The company's own NF-e of July and the supplier's of July, which a complement and a return
// refer to.
constexpr int kPropria = 41;
constexpr int kDoFornecedor = 42;

const NotaDaLei kNotas[] = {
    // A complement of ICMS of 1.000,00 at 18 %: the panel's total is the complemented base;
    // the item keeps no quantity nor value of goods, and the document carries the base and the
    // tax, 180,00, in its item and its totals; its value adds nothing.
    {"complemento de ICMS", 8, "5.102", 1, kPropria,
     {{"7892000000001", "1", "1000", "000", "18"}}, "", 0,
     {"qCom=0.0000 vUnCom=0 vProd=0.00 ICMS00/vBC=1000.00 ICMS00/pICMS=18 ICMS00/vICMS=180.00"},
     "ide/finNFe=2 ICMSTot/vBC=1000.00 ICMSTot/vICMS=180.00 ICMSTot/vProd=0.00 ICMSTot/vNF=0.00"},
    // Goods bought returned to the supplier: 2 x 100,00 at IPI 10 %, typed over the CFOP's
    // untaxed situation (53), which the panel turns into the taxed exit (50). The IPI returned,
    // 20,00, goes in its own group for the whole of the goods (100 %), not as IPI of a sale;
    // the ICMS 18 % of 200,00 = 36,00 (a company: no IPI in the base); 200,00 + 20,00.
    {"devolução de compra com IPI", 8, "5.202", 3, kDoFornecedor,
     {{"7892000000002", "2", "100", "000", "18", "", "", "", "10"}}, "", 220.00,
     {"vProd=200.00 ICMS00/vBC=200.00 ICMS00/vICMS=36.00 imposto/IPI=- impostoDevol/pDevol=100.00 "
      "impostoDevol/IPI/vIPIDevol=20.00"},
     "ide/finNFe=4 ICMSTot/vIPI=0.00 ICMSTot/vIPIDevol=20.00 ICMSTot/vNF=220.00 detPag/tPag=90"},
    // To a company of Rio de Janeiro, whose poverty fund on the substitution is 2 %: 200,00 at
    // the interstate 12 % = 24,00; ST base 200,00 x 1,50 = 300,00, at 18 % 54,00 less 24,00 =
    // 30,00; the fund 2 % of 300,00 = 6,00; 200,00 + 30,00 + 6,00.
    {"CST 10 com FCP-ST", 7, "6.102", 0, 0,
     {{"7892000000003", "1", "200", "010", "12", "", "18", "50"}}, "", 236.00,
     {"ICMS10/vBC=200.00 ICMS10/vICMS=24.00 ICMS10/vBCST=300.00 ICMS10/pICMSST=18 "
      "ICMS10/vICMSST=30.00 ICMS10/vBCFCPST=300.00 ICMS10/pFCPST=2 ICMS10/vFCPST=6.00"},
     "ICMSTot/vST=30.00 ICMSTot/vFCPST=6.00 ICMSTot/vNF=236.00"},
    // 99 % off an item of 10,00: 0,10 is left, at 18 % 0,018, 0,02.
    {"desconto de 99 %", 8, "5.102", 0, 0,
     {{"7892000000004", "1", "10", "000", "18", "", "", "", "", "", "9,90"}}, "", 0.10,
     {"vProd=10.00 vDesc=9.90 ICMS00/vBC=0.10 ICMS00/vICMS=0.02"},
     "ICMSTot/vDesc=9.90 ICMSTot/vNF=0.10"},
    // 10,00 with 9,95 off and 90,00 with a nota discount of 1,00: by value the first's share
    // is 0,10, more than its 0,05 left; it takes 0,05 and its two discounts meet its value
    // (base 0,00), the other takes 0,95: base 89,05 at 18 % = 16,03.
    {"dois descontos que somam o item", 8, "5.102", 0, 0,
     {{"7892000000005", "1", "10", "000", "18", "", "", "", "", "", "9,95"},
      {"7892000000006", "1", "90", "000", "18"}},
     "1", 89.05,
     {"vProd=10.00 vDesc=10.00 ICMS00/vBC=0.00 ICMS00/vICMS=0.00",
      "vProd=90.00 vDesc=0.95 ICMS00/vBC=89.05 ICMS00/vICMS=16.03"},
     "ICMSTot/vDesc=10.95 ICMSTot/vBC=89.05 ICMSTot/vICMS=16.03 ICMSTot/vNF=89.05"},
    // The price typed with ten places: 99.999,9999 x 0,1234567891 = 12.345,6788976..., the
    // item's and the nota's 12.345,68 (at six places the price gave 12.345,70); at 18 %
    // 2.222,2224, 2.222,22.
    {"preço de dez casas", 8, "5.102", 0, 0,
     {{"7892000000007", "99999,9999", "0,1234567891", "000", "18"}}, "", 12345.68,
     {"qCom=99999.9999 vUnCom=0.1234567891 vProd=12345.68 vUnTrib=0.1234567891 "
      "ICMS00/vBC=12345.68 ICMS00/vICMS=2222.22"},
     "ICMSTot/vProd=12345.68 ICMSTot/vNF=12345.68"},
    // Part of the goods bought goes back: 4 of the 10 units of the supplier's nota, at IPI
    // 10 %. The share returned is 40 %, the IPI returned that of the 4 units, 400,00 x 10 % =
    // 40,00; ICMS 18 % of 400,00 = 72,00; 400,00 + 40,00.
    {"devolução de parte da compra", 8, "5.202", 3, kDoFornecedor,
     {{"7892000000008", "4", "100", "000", "18", "", "", "", "10"}}, "", 440.00,
     {"vProd=400.00 ICMS00/vICMS=72.00 imposto/IPI=- impostoDevol/pDevol=40.00 "
      "impostoDevol/IPI/vIPIDevol=40.00"},
     "ICMSTot/vIPI=0.00 ICMSTot/vIPIDevol=40.00 ICMSTot/vNF=440.00", "SP", false, 10},
    // A company of the Simples Nacional returns goods bought: it shows no IPI of its own, but
    // the IPI the supplier charged goes back with the goods: 2 x 100,00 at 10 % = 20,00, in
    // its own group; 200,00 + 20,00.
    {"devolução de compra do Simples Nacional", 8, "5.202", 3, kDoFornecedor,
     {{"7892000000009", "2", "100", "0102", "", "", "", "", "10"}}, "", 220.00,
     {"vProd=200.00 ICMSSN102/CSOSN=102 imposto/IPI=- impostoDevol/pDevol=100.00 "
      "impostoDevol/IPI/vIPIDevol=20.00"},
     "ICMSTot/vIPI=0.00 ICMSTot/vIPIDevol=20.00 ICMSTot/vNF=220.00", "SP", true},
    // A sale inside Rio de Janeiro, whose poverty fund adds 2 % to the ICMS of 18 % of the
    // operation itself: 137,00 at 18 % = 24,66, and the fund 2 % = 2,74 in the item and the
    // totals; the value stays 137,00 (the fund is inside the price, as the ICMS is).
    {"FCP da operação própria no RJ", 9, "5.102", 0, 0,
     {{"7892000000010", "1", "137", "000", "18"}}, "", 137.00,
     {"ICMS00/vBC=137.00 ICMS00/pICMS=18 ICMS00/vICMS=24.66 ICMS00/pFCP=2 ICMS00/vFCP=2.74"},
     "ICMSTot/vBC=137.00 ICMSTot/vICMS=24.66 ICMSTot/vFCP=2.74 ICMSTot/vNF=137.00", "RJ"},
};

} // namespace

class TributosDaLei : public TributosDaNota, public ::testing::WithParamInterface<NotaDaLei>
{
protected:
    void SetUp() override
    {
        TributosDaNota::SetUp();
        // Rio de Janeiro's poverty fund for the products' NCM; the return's CFOP proposes the
        // untaxed exit of the IPI.
        db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, 33, 2)");
        db().execute("insert into CFOP_CST_IPI (ID_CFOP, ID_EMPRESA, CST) values ('5.202', 1, '53')");
        const QDateTime julho(QDate(2019, 7, 20), QTime(10, 0));
        const struct
        {
            int id;
            const char *operacao, *cfop;
            QString chave;
        } referidas[] = {
            {kPropria, "S", "5.102",
             GerarChaveAcesso(35, julho, QString::fromLatin1(TestPki::kCNPJ), 1, 300, 1, 12345679, 55)},
            {kDoFornecedor, "E", "1.102",
             GerarChaveAcesso(35, julho, QStringLiteral("11444777000161"), 2, 321, 1, 98765432, 55)},
        };
        for (const auto &r : referidas)
            db().execute("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, "
                         "ID_USUARIO, NUMERO, SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, "
                         "TIPO_OPERACAO, NFE_SITUACAO, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO) values (:pa0, 1, 8, "
                         ":pa1, 0, 7, :pa2, '1', :pa3, :pa3, '10:00:00', :pa4, 'A', :pa5, :pa6)",
                         {r.id, QString::fromLatin1(r.cfop), QString::number(r.id), julho.date(),
                          QString::fromLatin1(r.operacao), r.chave.left(43), r.chave.right(1)});
    }
};

TEST_P(TributosDaLei, TheDocumentCarriesWhatTheLawComputesAndTheAuthorityAccepts)
{
    const NotaDaLei &n = GetParam();
    int uf = 35;
    if (QLatin1String(n.ufEmitente) == QLatin1String("RJ")) {
        uf = 33;
        emissor([](IssuerConfigurationForTest::Registro &r) {
            r.Emit_UF = r.WebService_UF = QStringLiteral("RJ");
            r.Emit_IE = QStringLiteral("81234566"); // a registration of Rio de Janeiro
            r.Emit_Cidade = QStringLiteral("Rio de Janeiro");
            r.Emit_CodigoCidade = 3304557;
            r.Emit_CEP = QStringLiteral("20010000");
        });
        db().execute("update EMPRESA set UF = 'RJ', ID_MUNICIPIO = 3304557 where ID = 1");
    }
    if (n.simples) {
        emissor([](IssuerConfigurationForTest::Registro &r) { r.Emit_TipoRegime = QStringLiteral("S"); });
        db().execute("update EMPRESA set TIPO_REGIME = 'S' where ID = 1");
    }
    for (const tributos_teste::Digitado &d : n.itens) {
        produto(d.codbar, d.cst);
        // Enough in stock for any quantity typed.
        db().execute("update PRODUTOESTOQUE set ESTOQUE = 1000000 where ID_PRODUTO = (select ID from PRODUTO "
                     "where CODBAR = :pa0)",
                     {QString::fromLatin1(d.codbar)});
    }
    if (n.referida)
        db().execute("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) values (:pa0, :pa1, 1)",
                     {kNota, n.referida});
    // What the nota referred to bought of the product.
    if (n.comprada > 0)
        db().execute("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, "
                     "VALOR_UNITARIO, VALOR_TOTAL, CST, NCM) values (99, :pa0, (select ID from PRODUTO where "
                     "CODBAR = :pa1), '1.102', :pa2, 100, :pa3, '000', '61091000')",
                     {n.referida, QString::fromLatin1(n.itens.front().codbar), n.comprada, n.comprada * 100});
    auto form = editar(n.parceiro, n.cfop);
    if (n.finalidade != 0) {
        UserInput::choose(form->dbFinalidade, n.finalidade);
        if (n.finalidade == 1) {
            ASSERT_TRUE(form->dbTipoComplemento->isVisible());
            UserInput::choose(form->dbTipoComplemento, QStringLiteral("Complemento de ICMS"));
        }
    }
    for (const tributos_teste::Digitado &d : n.itens)
        digitar(*form, d);
    salvar(*form, "", "", "", n.descontoNota);
    EXPECT_DOUBLE_EQ(daNota("VALOR_TOTAL_NOTA"), n.totalNota);

    const QString xml = transmitir(form, uf);
    ASSERT_FALSE(xml.isEmpty());
    for (size_t i = 0; i < n.esperadosItens.size(); ++i)
        tributos_teste::conferir(xml, int(i) + 1, QString::fromLatin1(n.esperadosItens[i]));
    tributos_teste::conferir(xml, 0, QString::fromLatin1(n.esperadosTotais));
    EXPECT_EQ(sefaz.documentFindings(), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Casos, TributosDaLei, ::testing::ValuesIn(kNotas),
                         [](const ::testing::TestParamInfo<NotaDaLei> &info) {
                             return std::to_string(info.index);
                         });
