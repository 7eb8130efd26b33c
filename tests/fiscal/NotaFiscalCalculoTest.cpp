#include "fiscal/invoicing/NotaFiscal.h"

#include <gtest/gtest.h>

namespace {

Currency moeda(const char *text)
{
    return Currency::fromString(QString::fromLatin1(text));
}

struct ItemCalculo
{
    const char *unitario = "100";
    double quantidade = 1;
    TCST_ICMS cst = TCST_ICMS::cst00;
    double ipi = 0, mva = 0, reducao = 0;
    TCSOSN csosn = TCSOSN::csosn900;
    const char *desconto = "0", *acrescimo = "0";
};

// A nota from the issuer's state and regime to the recipient's state, with the items given.
void preencher(TNotaFiscal &nota, const QString &de, const QString &para, TCRT crt,
               std::initializer_list<ItemCalculo> itens)
{
    nota.Inicializar();
    nota.EmitenteNF.Estado = de;
    nota.EmitenteNF.CRT = crt;
    nota.DestinatarioNF.Estado = para;
    TItemNF modelo;
    for (const ItemCalculo &i : itens) {
        modelo.Inicializar();
        modelo.ValorUnitario = moeda(i.unitario);
        modelo.Quantidade = i.quantidade;
        modelo.CST_ICMS = i.cst;
        modelo.AliqIPI = i.ipi;
        modelo.AliqMVA = i.mva;
        modelo.ReducaoICMS = i.reducao;
        modelo.CSOSN = i.csosn;
        modelo.ValorDesconto_Item = moeda(i.desconto);
        modelo.ValorAcrescimo_Item = moeda(i.acrescimo);
        nota.ItensNF.Add(&nota, modelo);
    }
}

constexpr TCRT kNormal = TCRT::crtRegimeNormal;

} // namespace

TEST(NotaFiscalCalculo, IcmsOfTheOperationFollowsTheStatesAndTheCode)
{
    struct Caso
    {
        const char *de, *para;
        ItemCalculo item;
        const char *base, *icms;
    };
    const Caso casos[] = {
        {"SP", "BA", {}, "100", "7"},
        {"SP", "MG", {}, "100", "12"},
        {"SP", "SP", {}, "100", "18"},
        {"SC", "SC", {}, "100", "17"},
        {"BA", "SP", {}, "100", "12"},
        // 33.33 % taken off 100,00 leaves 66,67; 18 % of it is 12,0006, written 12,00.
        {"SP", "SP", {.cst = TCST_ICMS::cst20, .reducao = 33.33}, "66.67", "12"},
        {"SP", "SP", {.cst = TCST_ICMS::cst60}, "0", "0"},
        {"SP", "SP", {.cst = TCST_ICMS::cst41}, "0", "0"},
        // An unknown or lower-case issuer state has no rate; an unknown recipient reads "AC".
        {"sp", "SP", {}, "100", "0"},
        {"SP", "EX", {}, "100", "7"},
        {"SP", "SP", {.unitario = "-5"}, "-5", "0"},
    };
    TNotaFiscal nota;
    for (const Caso &k : casos) {
        preencher(nota, k.de, k.para, kNormal, {k.item});
        const TItemNF &item = nota.ItensNF[0];
        EXPECT_EQ(item.BC_ICMS_OP(), moeda(k.base)) << k.de << ">" << k.para;
        EXPECT_EQ(item.VL_ICMS_OP(), moeda(k.icms)) << k.de << ">" << k.para;
    }
}

TEST(NotaFiscalCalculo, SubstitutionIpiAndMarginChainOnTheIssuersInternalRate)
{
    TNotaFiscal nota;
    preencher(nota, "SP", "SP", kNormal, {{.cst = TCST_ICMS::cst10, .ipi = 10, .mva = 40}});
    TItemNF &item = nota.ItensNF[0];
    // IPI 10 % of 100,00; margin 40 % of 110,00 = 44,00; ST base 154,00 at SP's 18 % = 27,72,
    // less the own 18,00.
    EXPECT_EQ(item.BC_IPI(), moeda("100"));
    EXPECT_EQ(item.VL_IPI(), moeda("10"));
    EXPECT_EQ(item.VL_MVA(), moeda("44"));
    EXPECT_EQ(item.BC_ICMS_ST(), moeda("154"));
    EXPECT_EQ(item.VL_ICMS_OP(), moeda("18"));
    EXPECT_EQ(item.VL_ICMS_ST(), moeda("9.72"));
    EXPECT_EQ(item.VL_TOTAL_LIQ(), moeda("119.72"));

    // To another state the own ICMS drops to 7 % while the ST still uses SP's 18 %.
    nota.DestinatarioNF.Estado = "BA";
    EXPECT_EQ(item.VL_ICMS_ST(), moeda("20.72"));

    // cst60: the substitution was charged before: no own ICMS and no new ST.
    item.CST_ICMS = TCST_ICMS::cst60;
    EXPECT_EQ(item.VL_ICMS_OP(), Currency());
    EXPECT_EQ(item.BC_ICMS_ST(), Currency());
    EXPECT_EQ(item.VL_ICMS_ST(), Currency());
    // cst30: exempt operation, the whole ST with nothing to take off: 27,72.
    item.CST_ICMS = TCST_ICMS::cst30;
    EXPECT_EQ(item.BC_ICMS_OP(), Currency());
    EXPECT_EQ(item.VL_ICMS_ST(), moeda("27.72"));
    // Codes without substitution have neither base nor value.
    item.CST_ICMS = TCST_ICMS::cst00;
    EXPECT_EQ(item.BC_ICMS_ST(), Currency());
    EXPECT_EQ(item.VL_ICMS_ST(), Currency());

    // The ST the buyer pays is part of the note total: 110,00 + 20,72.
    item.CST_ICMS = TCST_ICMS::cst10;
    EXPECT_EQ(nota.ValoresNF.VL_ICMS_ST(), moeda("20.72"));
    EXPECT_EQ(nota.ValoresNF.VL_TOTAL_NF(), moeda("130.72"));
    item.CST_ICMS = TCST_ICMS::cst00;
    EXPECT_EQ(nota.ValoresNF.VL_TOTAL_NF(), moeda("110"));
}

TEST(NotaFiscalCalculo, SimplesNacionalShowsNoIcmsNorIpiButTheCreditAndTheSubstitution)
{
    TNotaFiscal nota;
    preencher(nota, "SP", "BA", TCRT::crtSimplesNacional,
              {{.cst = TCST_ICMS::cst10, .ipi = 10, .mva = 40, .csosn = TCSOSN::csosn101},
               {.cst = TCST_ICMS::cst00, .csosn = TCSOSN::csosn102},
               {.csosn = TCSOSN::csosn201}});
    nota.EmitenteNF.ALiqCSOSN = 2.5;
    const TItemNF &item = nota.ItensNF[0];
    for (Currency v : {item.BC_ICMS_OP(), item.VL_ICMS_OP(), item.BC_IPI(), item.VL_IPI(),
                       item.VL_MVA(), item.BC_ICMS_ST(), item.VL_ICMS_ST()})
        EXPECT_EQ(v, Currency());
    // 2,5 % of 100,00.
    EXPECT_EQ(item.VL_CREDITO_CSOSN(), moeda("2.5"));
    EXPECT_EQ(nota.ItensNF[1].VL_CREDITO_CSOSN(), Currency());
    EXPECT_EQ(nota.ValoresNF.VL_CREDITO_CSOSN(), moeda("5"));
    // 201 charges the substitution: 100,00 at SP's 18 % less what the operation would bear
    // at the 7 % to BA: 18,00 - 7,00.
    EXPECT_EQ(nota.ItensNF[2].BC_ICMS_ST(), moeda("100"));
    EXPECT_EQ(nota.ItensNF[2].VL_ICMS_ST(), moeda("11"));
    EXPECT_EQ(nota.ItensNF[2].VL_ICMS_OP(), Currency());

    // The "excess revenue" regime counts as normal: taxes, and no credit.
    nota.EmitenteNF.CRT = TCRT::crtSimplesExcessoReceita;
    EXPECT_EQ(item.VL_IPI(), moeda("10"));
    EXPECT_EQ(nota.ValoresNF.VL_CREDITO_CSOSN(), Currency());
}

TEST(NotaFiscalCalculo, ChargesAreSharedByEachItemsPartOfTheProductsToTheCent)
{
    TNotaFiscal nota;
    preencher(nota, "SP", "SP", kNormal, {{.unitario = "1"}});
    nota.ValoresNF.VL_FRETE = moeda("10");
    EXPECT_EQ(nota.ItensNF[0].PC_PROP_NF(), 100);
    EXPECT_EQ(nota.ItensNF[0].VL_FRETE_PROP(), moeda("10"));

    preencher(nota, "SP", "SP", kNormal, {{.unitario = "1"}, {.unitario = "2"}});
    nota.ValoresNF.VL_FRETE = moeda("1");
    nota.ValoresNF.VL_SEGURO = moeda("2");
    nota.ValoresNF.VL_DESPACESS = moeda("3");
    EXPECT_DOUBLE_EQ(nota.ItensNF[0].PC_PROP_NF(), 33.3333);
    EXPECT_DOUBLE_EQ(nota.ItensNF[1].PC_PROP_NF(), 66.6667);
    // A third of 1,00 is 0,3333 and two thirds 0,6667: 0,33 and 0,67, the cent left going
    // to the larger remainder. Of 2,00: 0,6667 and 1,3333, so 0,67 and 1,33; of 3,00: 1,00
    // and 2,00.
    EXPECT_EQ(nota.ItensNF[0].VL_FRETE_PROP(), moeda("0.33"));
    EXPECT_EQ(nota.ItensNF[1].VL_FRETE_PROP(), moeda("0.67"));
    EXPECT_EQ(nota.ItensNF[0].VL_SEGUR_PROP(), moeda("0.67"));
    EXPECT_EQ(nota.ItensNF[1].VL_SEGUR_PROP(), moeda("1.33"));
    EXPECT_EQ(nota.ItensNF[1].VL_DESPAC_PROP(), moeda("2"));
    EXPECT_EQ(nota.ItensNF[1].VL_OUTROS(), moeda("2"));
    EXPECT_EQ(nota.ValoresNF.BS_ICMS(), moeda("9"));
    EXPECT_EQ(nota.ValoresNF.VL_OUTROS(), moeda("3"));

    // Three equal items: 0,33, 0,33 and the cent left to the later of equal remainders;
    // the discount the same way.
    preencher(nota, "SP", "SP", kNormal, {{.unitario = "1"}, {.unitario = "1"}, {.unitario = "1"}});
    nota.ValoresNF.VL_FRETE = moeda("1");
    nota.ValoresNF.VL_DESCONTO_GLOBAL = moeda("0.10");
    EXPECT_EQ(nota.ItensNF[1].VL_FRETE_PROP(), moeda("0.33"));
    EXPECT_EQ(nota.ItensNF[2].VL_FRETE_PROP(), moeda("0.34"));
    EXPECT_EQ(nota.ItensNF[0].VL_DESCONTO(), moeda("0.03"));
    EXPECT_EQ(nota.ItensNF[2].VL_DESCONTO(), moeda("0.04"));
    EXPECT_EQ(nota.ValoresNF.VL_DESCONTO(), moeda("0.10"));

    // Products total 0 with two items: nothing to share by; the last carries the amount.
    preencher(nota, "SP", "SP", kNormal, {{.unitario = "0"}, {.unitario = "0"}});
    nota.ValoresNF.VL_FRETE = moeda("5");
    EXPECT_EQ(nota.ItensNF[0].PC_PROP_NF(), 0);
    EXPECT_EQ(nota.ItensNF[0].VL_FRETE_PROP(), Currency());
    EXPECT_EQ(nota.ItensNF[1].VL_FRETE_PROP(), moeda("5"));
}

// Shares rounded up one by one would leave the last item less than nothing. 24 items of 10,00
// and one of 0,01 (240,01): insurance 3,33 is 0,138744 of each 10,00, other expenses 9,99 is
// 0,416233 and the 0,01 holds 0,0001 and 0,0004. Whole cents first: 24 x 0,13 = 3,12 and
// 24 x 0,41 = 9,84; the 21 and 15 cents left go to the 10,00 items (remainders 0,87 and
// 0,62 of a cent against 0,01 and 0,04), the later ones first. A discount of 0,62 over 40
// items of 1,00 and one of 0,01 (40,01): 0,015496 each, 40 x 0,01 = 0,40 and 22 cents left.
TEST(NotaFiscalCalculo, NoShareIsNegativeAndTheSharesAddUpToTheAmount)
{
    TNotaFiscal nota;
    const auto itens = [&](int grandes, const char *valor, bool pequenoPrimeiro) {
        nota.Inicializar();
        nota.EmitenteNF.Estado = nota.DestinatarioNF.Estado = QStringLiteral("SP");
        nota.EmitenteNF.CRT = kNormal;
        TItemNF modelo;
        modelo.CST_ICMS = TCST_ICMS::cst00;
        modelo.Quantidade = 1;
        modelo.ValorUnitario = moeda("0.01");
        if (pequenoPrimeiro)
            nota.ItensNF.Add(&nota, modelo);
        modelo.ValorUnitario = moeda(valor);
        for (int i = 0; i < grandes; ++i)
            nota.ItensNF.Add(&nota, modelo);
        modelo.ValorUnitario = moeda("0.01");
        if (!pequenoPrimeiro)
            nota.ItensNF.Add(&nota, modelo);
    };
    for (bool pequenoPrimeiro : {false, true}) {
        SCOPED_TRACE(pequenoPrimeiro ? "0,01 primeiro" : "0,01 por último");
        itens(24, "10", pequenoPrimeiro);
        nota.ValoresNF.VL_SEGURO = moeda("3.33");
        nota.ValoresNF.VL_DESPACESS = moeda("9.99");
        const std::vector<TItemNF::Valores> v = nota.CalcularItens();
        const size_t pequeno = pequenoPrimeiro ? 0 : 24;
        int seguro14 = 0, outros42 = 0;
        Currency seguro, outros;
        for (size_t i = 0; i < v.size(); ++i) {
            seguro += v[i].segurProp;
            outros += v[i].despacProp;
            // An item read alone gets the share it gets among all.
            EXPECT_EQ(nota.ItensNF[int(i)].VL_SEGUR_PROP(), v[i].segurProp) << i;
            EXPECT_EQ(nota.ItensNF[int(i)].VL_DESPAC_PROP(), v[i].despacProp) << i;
            if (i == pequeno) {
                EXPECT_EQ(v[i].segurProp, Currency());
                EXPECT_EQ(v[i].despacProp, Currency());
                continue;
            }
            EXPECT_TRUE(v[i].segurProp == moeda("0.13") || v[i].segurProp == moeda("0.14")) << i;
            EXPECT_TRUE(v[i].despacProp == moeda("0.41") || v[i].despacProp == moeda("0.42")) << i;
            seguro14 += v[i].segurProp == moeda("0.14");
            outros42 += v[i].despacProp == moeda("0.42");
        }
        EXPECT_EQ(seguro14, 21);
        EXPECT_EQ(outros42, 15);
        EXPECT_EQ(seguro, moeda("3.33"));
        EXPECT_EQ(outros, moeda("9.99"));
        // The later of the equal remainders take the cents: the first three 10,00 keep 0,13.
        EXPECT_EQ(v[pequenoPrimeiro ? 1 : 0].segurProp, moeda("0.13"));
        EXPECT_EQ(v[pequenoPrimeiro ? 24 : 23].segurProp, moeda("0.14"));

        itens(40, "1", pequenoPrimeiro);
        nota.ValoresNF.VL_DESCONTO_GLOBAL = moeda("0.62");
        int dois = 0;
        Currency desconto;
        for (const TItemNF::Valores &d : nota.CalcularItens()) {
            EXPECT_GE(d.desconto, Currency());
            EXPECT_LE(d.desconto, d.produto);
            desconto += d.desconto;
            dois += d.desconto == moeda("0.02");
        }
        EXPECT_EQ(dois, 22);
        EXPECT_EQ(desconto, moeda("0.62"));
        EXPECT_EQ(nota.ValoresNF.VL_DESCONTO(), moeda("0.62"));
    }
    // An amount below zero is shared the same way, with its sign: -1,00 over 1,00, 1,00 and
    // 0,01 is -0,4975 twice and -0,0050; whole cents 0,49 twice leave 2 cents, which go to
    // the larger remainders.
    itens(2, "1", false);
    nota.ValoresNF.VL_FRETE = moeda("-1");
    EXPECT_EQ(nota.ItensNF[0].VL_FRETE_PROP(), moeda("-0.50"));
    EXPECT_EQ(nota.ItensNF[1].VL_FRETE_PROP(), moeda("-0.50"));
    EXPECT_EQ(nota.ItensNF[2].VL_FRETE_PROP(), Currency());
}

// The note's discount of 1,00 over 10,00 (9,95 off it already), 90,00 and 0,50 (0,49 off):
// by value 0,0995, 0,8955 and 0,0050, in whole cents 0,10, 0,90 and none. The first has 0,05
// left: it takes those, and the 0,05 over goes by value to the items with room, 90,00 and
// 0,50 (0,0497 and 0,0003 of it): all to 90,00. The two discounts of the first meet its value;
// no item goes below nothing, and each item read alone gets what it gets among all.
TEST(NotaFiscalCalculo, TheNotesDiscountNeverTakesAnItemPastItsValue)
{
    TNotaFiscal nota;
    preencher(nota, "SP", "SP", kNormal,
              {{.unitario = "10", .desconto = "9.95"}, {.unitario = "90"},
               {.unitario = "0.50", .desconto = "0.49"}});
    nota.ValoresNF.VL_DESCONTO_GLOBAL = moeda("1");
    const std::vector<TItemNF::Valores> v = nota.CalcularItens();
    const char *const partes[] = {"0.05", "0.95", "0"};
    for (size_t i = 0; i < v.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(v[i].descontoProp, moeda(partes[i]));
        EXPECT_LE(v[i].desconto, v[i].produto);
        EXPECT_GE(v[i].bcIcmsOp, Currency());
        EXPECT_EQ(nota.ItensNF[int(i)].VL_DESCONTO_PROP(), v[i].descontoProp);
    }
    EXPECT_EQ(v[0].desconto, moeda("10"));
    EXPECT_EQ(v[0].bcIcmsOp, Currency());
    // 90,00 - 0,95 at 18 %: 16,029, 16,03.
    EXPECT_EQ(v[1].vlIcmsOp, moeda("16.03"));
    EXPECT_EQ(nota.ValoresNF.VL_DESCONTO(), moeda("11.44"));
}

TEST(NotaFiscalCalculo, NoteTotalAddsChargesAndTakesDiscountsOnce)
{
    TNotaFiscal nota;
    preencher(nota, "SP", "SP", kNormal,
              {{.unitario = "10.5", .quantidade = 3, .ipi = 10, .desconto = "1.5"},
               {.unitario = "20", .quantidade = 0.5, .acrescimo = "0.25"}});
    TValoresNF &v = nota.ValoresNF;
    v.VL_FRETE = moeda("4");
    v.VL_SEGURO = moeda("1");
    v.VL_DESPACESS = moeda("2");
    v.VL_DESCONTO_GLOBAL = moeda("3");
    v.VL_ACRESCIMO_GLOBAL = moeda("0.5");
    v.VL_TROCAS_DEV = moeda("6");
    EXPECT_EQ(v.VL_TOTAL_PROD(), moeda("41.5"));
    // The first item is 31,50 of 41,50 (75,9036 %): freight 3,04, insurance 0,76, expenses
    // 1,52, discount 2,28 beside its own 1,50, surcharge 0,38. Its IPI base: 31,50 + 0,38 -
    // 3,78 + 3,04 + 0,76 + 1,52 = 33,42; 10 % = 3,342, written 3,34.
    EXPECT_EQ(nota.ItensNF[0].VL_FRETE_PROP(), moeda("3.04"));
    EXPECT_EQ(nota.ItensNF[1].VL_FRETE_PROP(), moeda("0.96"));
    EXPECT_EQ(nota.ItensNF[0].BC_IPI(), moeda("33.42"));
    EXPECT_EQ(nota.ItensNF[0].VL_IPI(), moeda("3.34"));
    EXPECT_EQ(v.VL_IPI(), moeda("3.34"));
    EXPECT_EQ(v.VL_PROD(), moeda("42.25"));
    EXPECT_EQ(v.VL_DESCONTO(), moeda("4.5"));
    // 41,50 - 3,00 + 0,50 + 7,00 + 3,34 - 1,50 + 0,25 - 6,00.
    EXPECT_EQ(v.VL_TOTAL_NF(), moeda("42.09"));
    EXPECT_EQ(nota.NroItens(), 2);

    // Inputs change between reads: nothing is remembered.
    nota.ItensNF[1].Quantidade = 1;
    EXPECT_EQ(v.VL_TOTAL_PROD(), moeda("51.5"));
    nota.Inicializar();
    EXPECT_EQ(nota.NroItens(), 0);
    EXPECT_EQ(v.VL_TOTAL_NF(), Currency());
}

TEST(NotaFiscalCalculo, ProductsAndQuotientsRoundHalvesToEven)
{
    const struct
    {
        double pct;
        const char *valor, *esperado;
    } casos[] = {
        {50, "0.0001", "0"},      {50, "0.0003", "0.0002"}, {50, "0.0005", "0.0002"},
        {50, "0.0007", "0.0004"}, {33.33, "100", "33.33"},  {18, "154", "27.72"},
        {10, "-5", "0"},
    };
    for (const auto &k : casos)
        EXPECT_EQ(TFuncoes::Percentual(k.pct, moeda(k.valor)), moeda(k.esperado)) << k.valor;
    EXPECT_EQ(TFuncoes::RetornaPercentual(moeda("3"), moeda("1")), moeda("33.3333"));
    EXPECT_EQ(TFuncoes::RetornaPercentual(moeda("3"), moeda("2")), moeda("66.6667"));
    EXPECT_EQ(TFuncoes::RetornaPercentual(Currency(), moeda("2")), Currency());
    // 0.0025 x 0.5 = 0.00125 -> 0.0012; 0.0035 x 0.5 = 0.00175 -> 0.0018.
    EXPECT_EQ(moeda("0.0025").scaledEven(0.5), moeda("0.0012"));
    EXPECT_EQ(moeda("0.0035").scaledEven(0.5), moeda("0.0018"));
}

TEST(NotaFiscalCalculo, StateTablesByAbbreviation)
{
    EXPECT_EQ(TEstados::AliquotaInterEstadual("MG", "ES"), 7);
    EXPECT_EQ(TEstados::AliquotaInterEstadual("ES", "MG"), 12);
    EXPECT_EQ(TEstados::AliquotaInterEstadual("RS", "SC"), 12);
    EXPECT_EQ(TEstados::AliquotaInterEstadual("RS"), 17);
    EXPECT_EQ(TEstados::AliquotaInterEstadual("RJ"), 18);
    EXPECT_EQ(TEstados::AliquotaInterEstadual("XX", "SP"), 0);
    EXPECT_EQ(TEstados::CodEstado("AC"), 0);
    EXPECT_EQ(TEstados::CodEstado("SP"), 24);
    EXPECT_EQ(TEstados::CodEstado("TO"), 26);
    EXPECT_EQ(TEstados::CodEstado("sp"), 0);
    EXPECT_EQ(TEstados::CodIBGEEstado("RO"), 11);
    EXPECT_EQ(TEstados::CodIBGEEstado("SP"), 35);
    EXPECT_EQ(TEstados::CodIBGEEstado("DF"), 53);
    EXPECT_EQ(TEstados::CodIBGEEstado("EX"), 0);
}

TEST(NotaFiscalCalculo, ListsCopyTemplatesAndOwnTheirItems)
{
    TNotaFiscal nota;
    TItemNF modelo;
    modelo.CodProduto = "A";
    modelo.Peso = 1.5;
    EXPECT_EQ(nota.ItensNF.Add(&nota, modelo), 0);
    modelo.CodProduto = "B";
    EXPECT_EQ(nota.ItensNF.Add(&nota, modelo), 1);
    EXPECT_EQ(nota.ItensNF[0].CodProduto, "A");
    EXPECT_EQ(nota.ItensNF[0].Owner(), &nota);
    EXPECT_DOUBLE_EQ(nota.Peso(), 3);
    // A template outside a nota has inputs but no computed values.
    EXPECT_THROW(modelo.VL_IPI(), std::logic_error);
    EXPECT_EQ(modelo.VL_TOTAL_BRT(), Currency());

    auto proprio = std::make_unique<TItemNF>(&nota);
    TItemNF *p = proprio.get();
    nota.ItensNF.Insert(0, std::move(proprio));
    EXPECT_EQ(nota.ItensNF.IndexOf(&nota.ItensNF[2]), 2);
    EXPECT_EQ(nota.ItensNF.Remove(p), 0);
    EXPECT_EQ(nota.ItensNF.IndexOf(p), -1);
    EXPECT_EQ(nota.ItensNF[0].CodProduto, "A");

    // The defaults of a fresh item.
    TItemNF novo;
    novo.Assign(nota.ItensNF[1]);
    EXPECT_EQ(novo.CodProduto, "B");
    EXPECT_EQ(novo.Owner(), nullptr);
    novo.Inicializar();
    EXPECT_EQ(novo.CST_ICMS, TCST_ICMS::cst41);
    EXPECT_EQ(novo.CSOSN, TCSOSN::csosn900);
    EXPECT_EQ(novo.CST_PIS, TCST_PIS::pis99);
    EXPECT_EQ(static_cast<int>(TCST_PIS::pis99), 32);
    EXPECT_EQ(static_cast<int>(TCST_ICMS::cstICMSSN), 19);
}

// A document's row becomes the calculator's item by the rules every document follows.
TEST(NotaFiscalCalculo, ADocumentsRowIsReadAsItsIssuerAndPartnerReadIt)
{
    struct Caso
    {
        const char *nome;
        TCRT crt;
        bool exterior, devolucao, incide;
        const char *cst, *cstIpi;
        double reducaoRestante;
        // expected
        TCST_ICMS cstIcms;
        TCSOSN csosn;
        double reducao, ipi, pis;
    };
    const Caso casos[] = {
        // 61,11 % of the base remains: 38,89 % is taken off.
        {"reduzida", kNormal, false, false, true, "020", "50", 61.11, TCST_ICMS::cst20,
         TCSOSN::csosn900, 38.89, 10, 1.65},
        {"IPI não tributado", kNormal, false, false, true, "000", "53", 0, TCST_ICMS::cst00,
         TCSOSN::csosn900, 0, 0, 1.65},
        {"CFOP sem PIS", kNormal, false, false, false, "000", "", 0, TCST_ICMS::cst00,
         TCSOSN::csosn900, 0, 10, 0},
        {"situação desconhecida", kNormal, false, false, true, "0", "", 0, TCST_ICMS::cstVazio,
         TCSOSN::csosn900, 0, 10, 1.65},
        {"Simples", TCRT::crtSimplesNacional, false, false, true, "0201", "", 0,
         TCST_ICMS::cst41, TCSOSN::csosn201, 0, 10, 0},
        {"Simples ao exterior", TCRT::crtSimplesNacional, true, false, true, "0101", "", 0,
         TCST_ICMS::cst41, TCSOSN::csosn300, 0, 10, 0},
        {"Simples, devolução", TCRT::crtSimplesNacional, false, true, true, "0000", "", 0,
         TCST_ICMS::cst41, TCSOSN::csosn101, 0, 10, 0},
        {"Simples, código desconhecido", TCRT::crtSimplesNacional, false, false, true, "0999", "",
         0, TCST_ICMS::cst41, TCSOSN::csosn102, 0, 10, 0},
    };
    for (const Caso &k : casos) {
        SCOPED_TRACE(k.nome);
        TNotaFiscal nota;
        nota.Inicializar();
        nota.EmitenteNF.CRT = k.crt;
        nota.Exterior = k.exterior;
        nota.Devolucao = k.devolucao;
        nota.IncidePisCofins = k.incide;
        ItemDocumento d;
        d.cst = QString::fromLatin1(k.cst);
        d.cstIPI = QString::fromLatin1(k.cstIpi);
        d.reducaoBaseRestante = k.reducaoRestante;
        d.aliquotaIPI = 10;
        d.aliquotaPIS = 1.65;
        ASSERT_EQ(AdicionarItem(nota, d), 0);
        const TItemNF &item = nota.ItensNF[0];
        EXPECT_EQ(item.CST_ICMS, k.cstIcms);
        EXPECT_EQ(item.CSOSN, k.csosn);
        EXPECT_NEAR(item.ReducaoICMS, k.reducao, 1e-9);
        EXPECT_EQ(item.AliqIPI, k.ipi);
        EXPECT_EQ(item.AliquotaPIS, k.pis);
    }
}

// The deferral keeps the whole ICMS of the operation aside, and a consumer of another state
// owes the destination the difference of rates and its poverty fund on the ICMS base.
TEST(NotaFiscalCalculo, DeferralAndTheDestinationsDifference)
{
    TNotaFiscal nota;
    preencher(nota, "SP", "RJ", kNormal, {{.unitario = "200", .cst = TCST_ICMS::cst51}});
    nota.AliquotasDoItem = true;
    TItemNF &item = nota.ItensNF[0];
    item.AliquotaICMS = 12;
    // 12 % of 200,00 = 24,00, all of it deferred.
    EXPECT_EQ(item.BC_ICMS_OP(), moeda("200"));
    EXPECT_EQ(item.VL_ICMS_OP(), Currency());
    EXPECT_EQ(item.VL_ICMS_DIFERIDO(), moeda("24"));
    EXPECT_EQ(nota.ValoresNF.VL_ICMS(), Currency());

    item.CST_ICMS = TCST_ICMS::cst00;
    item.Difal = true;
    item.AliquotaInternaDestino = 20;
    item.AliquotaInterestadual = 12;
    item.AliquotaFCPDestino = 2;
    // (20 - 12) % of 200,00 = 16,00, all Rio's; FCP 2 % = 4,00. A share of 60 % (as in 2017)
    // leaves 6,40 to the origin.
    EXPECT_EQ(item.BC_ICMS_UF_DEST(), moeda("200"));
    EXPECT_EQ(item.VL_ICMS_UF_DEST(), moeda("16"));
    EXPECT_EQ(item.VL_ICMS_UF_REMET(), Currency());
    EXPECT_EQ(item.VL_FCP_UF_DEST(), moeda("4"));
    item.PartilhaDestino = 60;
    EXPECT_EQ(item.VL_ICMS_UF_DEST(), moeda("9.6"));
    EXPECT_EQ(item.VL_ICMS_UF_REMET(), moeda("6.4"));
    // None on an exempt item.
    item.CST_ICMS = TCST_ICMS::cst40;
    EXPECT_EQ(item.VL_ICMS_UF_DEST(), Currency());
}
