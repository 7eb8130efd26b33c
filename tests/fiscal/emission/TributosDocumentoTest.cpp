// The taxes of the documents the company issues, item by item, as the law computes them and the
// authority checks them: notas typed on the nota screen and a counter sale's NFC-e, each
// transmitted to the fake authority, and the signed document read back. Every expected figure
// is worked out here from the typed values (the formula beside it), never by the program.

#include "fiscal/emission/TributosDaNota.h"

// A normal-regime company of São Paulo sells inside the state to a company that pays ICMS:
// one item of each situation, with the nota's freight 10,00, insurance 5,00, other expenses
// 3,00 and discount 6,00 shared over the items by their value (713,99 in all), PIS 1,65 % and
// COFINS 7,6 % on each item's value less its discount.
TEST_F(TributosDaNota, EachSituationOfTheNormalRegimeCarriesItsOwnTaxesAndShares)
{
    const char *const codigos[] = {"7891000000001", "7891000000002", "7891000000003",
                                   "7891000000004", "7891000000005", "7891000000006",
                                   "7891000000007", "7891000000008", "7891000000009",
                                   "7891000000010"};
    for (const char *c : codigos)
        produto(c, "000");
    auto form = editar(8, "5.102");
    const tributos_teste::Digitado itens[] = {
        {codigos[0], "2", "50", "000", "18", "", "", "", "10", "50", "4"},
        {codigos[1], "1", "100", "010", "18", "", "18", "40", "5", "50"},
        {codigos[2], "3", "33,33", "020", "18", "61,11", "", "", "", "", "", "1,5"},
        {codigos[3], "1", "80", "030", "18", "", "18", "35"},
        {codigos[4], "1", "25", "040", "0"},
        {codigos[5], "2", "12,5", "041", "0"},
        {codigos[6], "1", "60", "051", "18"},
        {codigos[7], "4", "7,25", "060", "0", "", "18"},
        {codigos[8], "1", "150", "070", "18", "70", "18", "40"},
        {codigos[9], "1", "45", "090", "12"},
    };
    for (const tributos_teste::Digitado &d : itens)
        digitar(*form, d);
    screenshotIfAsked(form.get(), "nota-tributos-itens");
    salvar(*form, "10", "5", "3", "6");
    // The nota's total is its document's: 713,99 - 10,00 + 47,59 + 10,00 + 5,00 + 4,50 + 14,85.
    EXPECT_DOUBLE_EQ(daNota("VALOR_TOTAL_NOTA"), 785.93);
    EXPECT_DOUBLE_EQ(daNota("VALOR_ICMS_ST"), 47.59);

    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    const char *const esperados[] = {
        // 2 x 50,00. Shares of 100,00 / 713,99: freight 1,40, insurance 0,70, other 0,42,
        // discount 0,84 + its own 4,00. Value 100,00 - 4,84 + 1,40 + 0,70 + 0,42 = 97,68; IPI
        // 10 % = 9,77; ICMS 18 % of 97,68 (a company: no IPI in the base) = 17,58; PIS and
        // COFINS on 100,00 - 4,84 = 95,16: 1,57 and 7,23.
        "vProd=100.00 vFrete=1.40 vSeg=0.70 vOutro=0.42 vDesc=4.84 ICMS00/orig=0 ICMS00/vBC=97.68 "
        "ICMS00/pICMS=18 ICMS00/vICMS=17.58 IPITrib/vBC=97.68 IPITrib/pIPI=10 IPITrib/vIPI=9.77 "
        "PISAliq/vBC=95.16 PISAliq/pPIS=1.65 PISAliq/vPIS=1.57 COFINSAliq/vBC=95.16 "
        "COFINSAliq/vCOFINS=7.23",
        // 1 x 100,00, same shares: value 101,68; IPI 5 % = 5,08; own ICMS 18 % = 18,30; ST base
        // (101,68 + 5,08) x 1,40 = 149,46, at 18 % 26,90 less 18,30 = 8,60.
        "vProd=100.00 vDesc=0.84 ICMS10/vBC=101.68 ICMS10/vICMS=18.30 ICMS10/modBCST=4 "
        "ICMS10/pMVAST=40 ICMS10/vBCST=149.46 ICMS10/pICMSST=18 ICMS10/vICMSST=8.60 "
        "IPITrib/vIPI=5.08 PISAliq/vBC=99.16 PISAliq/vPIS=1.64",
        // 3 x 33,33 = 99,99: freight 1,40, insurance 0,70, other 0,42 + its own 1,50,
        // discount 0,84: value 103,17; 61,11 % remains, so 38,89 % is taken off: base 63,05,
        // ICMS 11,35.
        "vProd=99.99 vOutro=1.92 vDesc=0.84 ICMS20/pRedBC=38.89 ICMS20/vBC=63.05 "
        "ICMS20/vICMS=11.35 PISAliq/vBC=99.15",
        // 80,00: freight 1,12, insurance 0,56, other 0,34, discount 0,67: 81,35; exempt with
        // ST: base 81,35 x 1,35 = 109,82, at 18 % = 19,77, nothing to take off.
        "vProd=80.00 vFrete=1.12 ICMS30/vBCST=109.82 ICMS30/pMVAST=35 ICMS30/vICMSST=19.77 "
        "ICMS30/vBC=- ICMS30/vICMS=-",
        // 25,00 and 2 x 12,50 exempt, not taxed: no values.
        "vProd=25.00 vFrete=0.35 ICMS40/CST=40 ICMS40/vBC=- ICMS40/vICMS=-",
        "vProd=25.00 ICMS40/CST=41 ICMS40/vBC=- PISAliq/vBC=24.79 PISAliq/vPIS=0.41",
        // 60,00: freight 0,84, insurance 0,42, other 0,25, discount 0,5042 rounded up (the
        // cents the whole cents leave go to the larger remainders): value 61,00; deferred:
        // 18 % = 10,98 on the operation, all of it deferred.
        "vProd=60.00 vDesc=0.51 ICMS51/vBC=61.00 ICMS51/pICMS=18 ICMS51/vICMSOp=10.98 ICMS51/pDif=100 "
        "ICMS51/vICMSDif=10.98 ICMS51/vICMS=-",
        // 4 x 7,25: the ST was charged before; to a company, the rate the product keeps.
        "vProd=29.00 ICMS60/CST=60 ICMS60/vBCSTRet=0.00 ICMS60/pST=18 ICMS60/vICMSSTRet=0.00 "
        "ICMS60/vBC=-",
        // 150,00: value 152,52; 70 % remains: base 106,76, ICMS 19,22; ST (152,52) x 1,40 =
        // 213,53 at 18 % = 38,44 less 19,22 = 19,22.
        "vProd=150.00 vFrete=2.10 vSeg=1.05 vOutro=0.63 vDesc=1.26 ICMS70/pRedBC=30 "
        "ICMS70/vBC=106.76 ICMS70/vICMS=19.22 ICMS70/vBCST=213.53 ICMS70/vICMSST=19.22",
        // 45,00: freight 0,63, insurance 0,3152 and other 0,1891 rounded up and discount
        // 0,3782 down (larger remainders take the cents left): 0,32, 0,19, 0,38; 45,76 at
        // 12 % = 5,49.
        "vProd=45.00 vFrete=0.63 vSeg=0.32 vOutro=0.19 vDesc=0.38 ICMS90/vBC=45.76 "
        "ICMS90/pICMS=12 ICMS90/vICMS=5.49 ICMS90/vBCST=-",
    };
    for (int i = 0; i < 10; ++i)
        tributos_teste::conferir(xml, i + 1, QString::fromLatin1(esperados[i]));
    // The totals are the items' sums: the own bases 97,68 + 101,68 + 63,05 + 61,00 + 106,76 +
    // 45,76; the ICMS 17,58 + 18,30 + 11,35 + 19,22 + 5,49 (the deferred one adds nothing).
    tributos_teste::conferir(xml, 0,
             "ICMSTot/vBC=475.93 ICMSTot/vICMS=71.94 ICMSTot/vBCST=472.81 ICMSTot/vST=47.59 "
             "ICMSTot/vProd=713.99 ICMSTot/vFrete=10.00 ICMSTot/vSeg=5.00 ICMSTot/vDesc=10.00 "
             "ICMSTot/vOutro=4.50 ICMSTot/vIPI=14.85 ICMSTot/vPIS=11.62 ICMSTot/vCOFINS=53.50 "
             "ICMSTot/vNF=785.93 detPag/vPag=785.93");
}

// A Simples Nacional company (credit rate 2,56 %) sells inside the state: freight 7,00 and
// discount 3,00 shared over 324,80 of products; no IPI, PIS or COFINS of its own.
TEST_F(TributosDaNota, TheSimplesNacionalShowsItsCreditAndItsSubstitutionOnly)
{
    emissor([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_TipoRegime = QStringLiteral("S");
        r.Emit_ICMS = 2.56;
    });
    db().execute("update EMPRESA set TIPO_REGIME = 'S' where ID = 1");
    const char *const codigos[] = {"7892000000001", "7892000000002", "7892000000003",
                                   "7892000000004", "7892000000005", "7892000000006"};
    for (const char *c : codigos)
        produto(c, "0102");
    auto form = editar(8, "5.102");
    const tributos_teste::Digitado itens[] = {
        {codigos[0], "2", "40", "0101", "18"},
        {codigos[1], "1", "30", "0102", "18"},
        {codigos[2], "1", "100", "0201", "18", "", "18", "30"},
        {codigos[3], "3", "15", "0202", "18", "", "18", "30"},
        {codigos[4], "2", "9,9", "0500", "0", "", "18"},
        {codigos[5], "1", "50", "0900", "18"},
    };
    for (const tributos_teste::Digitado &d : itens)
        digitar(*form, d);
    salvar(*form, "7", "", "", "3");
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    const char *const esperados[] = {
        // 80,00: freight 1,72, discount 0,74: 80,98; credit 2,56 % = 2,07.
        "vProd=80.00 vFrete=1.72 vDesc=0.74 ICMSSN101/CSOSN=101 ICMSSN101/pCredSN=2.56 "
        "ICMSSN101/vCredICMSSN=2.07 PISOutr/CST=99 PISOutr/vPIS=0.00 IPITrib/vIPI=-",
        // Taxed in the single collection, no credit: no values, whatever rate the product has.
        "vProd=30.00 vFrete=0.65 ICMSSN102/CSOSN=102 ICMSSN102/vBC=- ICMSSN102/vICMS=-",
        // 100,00: freight 2,1552 whole cents 2,15 (the cent left goes to a larger remainder),
        // discount 0,92: 101,23; credit 2,59; ST 101,23 x 1,30 = 131,60 at 18 % = 23,69 less
        // what the operation would bear at 18 % (18,22) = 5,47.
        "vProd=100.00 vFrete=2.15 ICMSSN201/vBCST=131.60 ICMSSN201/pMVAST=30 ICMSSN201/pICMSST=18 "
        "ICMSSN201/vICMSST=5.47 ICMSSN201/pCredSN=2.56 ICMSSN201/vCredICMSSN=2.59",
        // 3 x 15,00: freight 0,97, discount 0,42: 45,55; ST 59,22 at 18 % = 10,66 less 8,20.
        "vProd=45.00 ICMSSN202/vBCST=59.22 ICMSSN202/vICMSST=2.46 ICMSSN202/pCredSN=-",
        // ST charged before, to a company: the rate the product keeps.
        "vProd=19.80 ICMSSN500/CSOSN=500 ICMSSN500/pST=18 ICMSSN500/vBCSTRet=0.00",
        // 50,00: freight 1,0776 rounded up, discount 0,46: 50,62 at 18 % = 9,11.
        "vProd=50.00 vFrete=1.08 vDesc=0.46 ICMSSN900/vBC=50.62 ICMSSN900/pICMS=18 "
        "ICMSSN900/vICMS=9.11",
    };
    for (int i = 0; i < 6; ++i)
        tributos_teste::conferir(xml, i + 1, QString::fromLatin1(esperados[i]));
    // Only the 900 carries an own base; 324,80 - 3,00 + 7,93 + 7,00.
    tributos_teste::conferir(xml, 0,
             "ICMSTot/vBC=50.62 ICMSTot/vICMS=9.11 ICMSTot/vBCST=190.82 ICMSTot/vST=7.93 "
             "ICMSTot/vPIS=0.00 ICMSTot/vIPI=0.00 ICMSTot/vNF=336.73");
}

// To a company of Rio de Janeiro: the NCM's rule between the two states gives the interstate
// 12 %, Rio's 20 % for the substitution and the margin of 40 % adjusted to them:
// (1,40 x 0,88 / 0,80) - 1 = 54,00 %. Insurance 4,00 over 350,00.
TEST_F(TributosDaNota, AnInterstateSubstitutionUsesTheAdjustedMargin)
{
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    const int rj = scalar("select ID from UF where UF_ESTADO = 'RJ'").toInt();
    db().execute("insert into TRIB_UF_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ID_NCM_SH, "
                 "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL, MVA_IVA, MVA_IVA_AJUSTADO, TIPO_PESSOA, "
                 "OPERCAO) values (:pa0, :pa1, 1, 20, 12, 40, 0, 'J', 'S')",
                 {sp, rj});
    produto("7893000000001", "010");
    produto("7893000000002", "000");
    auto form = editar(kFornecedor, "6.102");
    digitar(*form, {.codbar = "7893000000001", .quantidade = "1", .preco = "200", .cst = "010",
                    .padroes = true});
    EXPECT_EQ(scalar("select MVA_IVA from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = 1", {kNota})
                  .toDouble(),
              54.00);
    digitar(*form, {.codbar = "7893000000002", .quantidade = "2", .preco = "75", .cst = "000",
                    .padroes = true});
    salvar(*form, "", "4", "", "");
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    // 200,00 + insurance 2,29 = 202,29 at 12 % = 24,27; ST 202,29 x 1,54 = 311,53 at 20 % =
    // 62,31 less 24,27 = 38,04.
    tributos_teste::conferir(xml, 1,
             "vProd=200.00 vSeg=2.29 ICMS10/vBC=202.29 ICMS10/pICMS=12 ICMS10/vICMS=24.27 "
             "ICMS10/pMVAST=54 ICMS10/vBCST=311.53 ICMS10/pICMSST=20 ICMS10/vICMSST=38.04 "
             "PISAliq/vBC=200.00 PISAliq/vPIS=3.30");
    // 150,00 + the rest of the insurance 1,71 = 151,71 at 12 % = 18,21.
    tributos_teste::conferir(xml, 2, "vProd=150.00 vSeg=1.71 ICMS00/vBC=151.71 ICMS00/vICMS=18.21 ICMSUFDest/vBCUFDest=-");
    tributos_teste::conferir(xml, 0, "ide/idDest=2 ICMSTot/vBC=354.00 ICMSTot/vST=38.04 ICMSTot/vNF=392.04");
}

// To a person of Rio de Janeiro, who pays no ICMS: Rio's 20 % and its poverty fund of 2 %
// against the interstate 12 %, the difference all Rio's since 2019; the IPI of goods for a
// final consumer is part of the ICMS base. Freight 20,00 over 400,00.
TEST_F(TributosDaNota, ASaleToAConsumerOfAnotherStatePaysTheDifferenceAndThePovertyFund)
{
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    const int rj = scalar("select ID from UF where UF_ESTADO = 'RJ'").toInt();
    db().execute("update or insert into TRIB_DIFAL_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, "
                 "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL) values (:pa0, :pa1, 20, 12)",
                 {sp, rj});
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, :pa0, 2)", {rj});
    produto("7894000000001", "000");
    produto("7894000000002", "000");
    auto form = editar(9, "6.102");
    ASSERT_TRUE(TfNotaFiscal::bCalcularDifal);
    digitar(*form, {"7894000000001", "1", "300", "000", "12", "", "", "", "10", "50"});
    digitar(*form, {"7894000000002", "2", "50", "000", "12"});
    salvar(*form, "20", "", "", "");
    // The rows the "Difal" page shows are the document's: the base with its freight and IPI.
    UserInput::pressOnScreen(form.get(), Qt::Key_F2);
    UserInput::clickTab(form->PaginaExtra, form->tbsDifal);
    ClientDataSet *linhas = invoicingData().cdsNotaFiscal_Item_Difal;
    ASSERT_EQ(linhas->recordCount(), 2);
    const char *const esperadas[][4] = {{"346.50", "6.93", "27.72", "12"},
                                        {"105.00", "2.10", "8.40", "12"}};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(linhas->locate("IDNOTAITEM", i + 1));
        EXPECT_EQ(Format::parseDecimal(form->GridDifal->model()->index(linhas->currentRow(), 2).data().toString()),
                  QString::fromLatin1(esperadas[i][0]).toDouble());
        EXPECT_DOUBLE_EQ(linhas->fieldByName("ICMS_BC")->asFloat(), QString::fromLatin1(esperadas[i][0]).toDouble());
        EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_FCP")->asFloat(), QString::fromLatin1(esperadas[i][1]).toDouble());
        EXPECT_DOUBLE_EQ(linhas->fieldByName("VALOR_ICMS_DEST")->asFloat(), QString::fromLatin1(esperadas[i][2]).toDouble());
        EXPECT_DOUBLE_EQ(linhas->fieldByName("ALIQUOTA_ICMS_INTER")->asFloat(), QString::fromLatin1(esperadas[i][3]).toDouble());
    }
    screenshotIfAsked(form.get(), "nota-difal");
    UserInput::pressOnScreen(form.get(), Qt::Key_F6);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    // 300,00 + freight 15,00 = 315,00; IPI 10 % = 31,50; ICMS base 315,00 + 31,50 = 346,50 at
    // 12 % = 41,58; FCP 2 % = 6,93; Rio's (20 - 12) % = 27,72.
    tributos_teste::conferir(xml, 1,
             "vFrete=15.00 IPITrib/vBC=315.00 IPITrib/vIPI=31.50 ICMS00/vBC=346.50 ICMS00/vICMS=41.58 "
             "ICMSUFDest/vBCUFDest=346.50 ICMSUFDest/vBCFCPUFDest=346.50 ICMSUFDest/pFCPUFDest=2 "
             "ICMSUFDest/pICMSUFDest=20 ICMSUFDest/pICMSInter=12 ICMSUFDest/pICMSInterPart=100 "
             "ICMSUFDest/vFCPUFDest=6.93 ICMSUFDest/vICMSUFDest=27.72 ICMSUFDest/vICMSUFRemet=0.00");
    // 100,00 + freight 5,00 = 105,00 at 12 % = 12,60; FCP 2,10; Rio's 8,40.
    tributos_teste::conferir(xml, 2,
             "vFrete=5.00 ICMS00/vBC=105.00 ICMS00/vICMS=12.60 ICMSUFDest/vFCPUFDest=2.10 "
             "ICMSUFDest/vICMSUFDest=8.40");
    tributos_teste::conferir(xml, 0,
             "ide/indFinal=1 dest/indIEDest=9 ICMSTot/vBC=451.50 ICMSTot/vICMS=54.18 "
             "ICMSTot/vFCPUFDest=9.03 ICMSTot/vICMSUFDest=36.12 ICMSTot/vICMSUFRemet=- "
             "ICMSTot/vIPI=31.50 ICMSTot/vNF=451.50");
}

// Goods of foreign origin (origin 1) cross the state line at 4 %, whatever the state pair's
// row says, and the difference due to the destination is the rest up to its internal rate.
// To a person of Rio de Janeiro, internal 18 %, poverty fund 2 %, interstate 12 % for the
// national goods. Freight 11,77 over 400,00: 8,8275 and 2,9425, whole cents 8,82 and 2,94
// and the cent left to the larger remainder: 8,83 and 2,94.
TEST_F(TributosDaNota, ImportedGoodsPayTheDifferenceOverTheFourPercentInterstateRate)
{
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    const int rj = scalar("select ID from UF where UF_ESTADO = 'RJ'").toInt();
    db().execute("update or insert into TRIB_DIFAL_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, "
                 "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL) values (:pa0, :pa1, 18, 12)",
                 {sp, rj});
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, :pa0, 2)", {rj});
    produto("7898000000001", "100");
    produto("7898000000002", "000");
    auto form = editar(9, "6.102");
    digitar(*form, {"7898000000001", "1", "300", "100", "4"});
    digitar(*form, {"7898000000002", "1", "100", "000", "12"});
    salvar(*form, "11,77", "", "", "");
    // 300,00 + 8,83 = 308,83: ICMS 4 % = 12,35; FCP 2 % = 6,1766; (18 - 4) % = 43,2362.
    const auto difal = [this](int item, const char *coluna) {
        return scalar(QStringLiteral("select %1 from NOTAFISCAL_ITEM_DIFAL where IDNOTA = :pa0 and "
                                     "IDNOTAITEM = :pa1").arg(QLatin1String(coluna)),
                      {kNota, item}).toDouble();
    };
    EXPECT_DOUBLE_EQ(difal(1, "ICMS_BC"), 308.83);
    EXPECT_DOUBLE_EQ(difal(1, "ALIQUOTA_ICMS_INTER"), 4);
    EXPECT_DOUBLE_EQ(difal(1, "VALOR_ICMS_DEST"), 43.24);
    EXPECT_DOUBLE_EQ(difal(2, "ALIQUOTA_ICMS_INTER"), 12);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    tributos_teste::conferir(xml, 1,
             "vFrete=8.83 ICMS00/orig=1 ICMS00/vBC=308.83 ICMS00/pICMS=4 ICMS00/vICMS=12.35 "
             "ICMSUFDest/vBCUFDest=308.83 ICMSUFDest/pICMSUFDest=18 ICMSUFDest/pICMSInter=4 "
             "ICMSUFDest/pFCPUFDest=2 ICMSUFDest/vFCPUFDest=6.18 ICMSUFDest/vICMSUFDest=43.24 "
             "ICMSUFDest/vICMSUFRemet=0.00");
    // 100,00 + 2,94 = 102,94 at 12 % = 12,3528; FCP 2,0588; (18 - 12) % = 6,1764.
    tributos_teste::conferir(xml, 2,
             "vFrete=2.94 ICMS00/orig=0 ICMS00/vICMS=12.35 ICMSUFDest/pICMSInter=12 "
             "ICMSUFDest/vFCPUFDest=2.06 ICMSUFDest/vICMSUFDest=6.18");
    tributos_teste::conferir(xml, 0,
             "ICMSTot/vBC=411.77 ICMSTot/vICMS=24.70 ICMSTot/vFCPUFDest=8.24 "
             "ICMSTot/vICMSUFDest=49.42 ICMSTot/vNF=411.77");
}

// An exit whose CFOP names no IPI situation: the panel gives the item the taxed exit (50) once
// its rate is typed, and the IPI reaches the document, a consumer's ICMS base and the ST base.
// To a person of São Paulo: 100,00 with IPI 10 % = 10,00; ICMS base 110,00 at 18 % = 19,80;
// the second with ST: (100,00 + 10,00) x 1,40 = 154,00 at 18 % = 27,72 less 19,80 = 7,92.
TEST_F(TributosDaNota, AnExitItemsTypedIpiRateReachesTheDocumentAndTheBases)
{
    parceiro(10, "F", "SP", 3550308, "", "123.456.789-09", "");
    produto("7899000000001", "000");
    produto("7899000000002", "010");
    auto form = editar(10, "5.102");
    digitar(*form, {"7899000000001", "1", "100", "000", "18", "", "", "", "10"});
    EXPECT_EQ(scalar("select CST_IPI from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0 and ID = 1", {kNota})
                  .toString().trimmed(), "50");
    digitar(*form, {"7899000000002", "1", "100", "010", "18", "", "18", "40", "10"});
    salvar(*form, "", "", "", "");
    EXPECT_DOUBLE_EQ(daNota("VALOR_TOTAL_NOTA"), 227.92);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    tributos_teste::conferir(xml, 1,
             "IPITrib/CST=50 IPITrib/vBC=100.00 IPITrib/pIPI=10 IPITrib/vIPI=10.00 "
             "ICMS00/vBC=110.00 ICMS00/vICMS=19.80");
    tributos_teste::conferir(xml, 2,
             "IPITrib/CST=50 IPITrib/vIPI=10.00 ICMS10/vBC=110.00 ICMS10/vICMS=19.80 "
             "ICMS10/vBCST=154.00 ICMS10/vICMSST=7.92");
    tributos_teste::conferir(xml, 0,
             "ide/indFinal=1 ICMSTot/vBC=220.00 ICMSTot/vICMS=39.60 ICMSTot/vIPI=20.00 "
             "ICMSTot/vST=7.92 ICMSTot/vNF=227.92");
}

// A unit price of many decimal places: the item keeps the ten the document writes, and the
// product's value is worked out from that very price, the one the document carries (worked
// out on four places it was 1234,567 x 0,1235 = 152,47, off the document's unit price by more
// than the authority's cent). 1234,567 x 0,1234567891 = 152,4156777..., the law's 152,42; at
// 18 % 27,4356, 27,44.
TEST_F(TributosDaNota, APriceOfManyDecimalPlacesGivesTheLawsProductValue)
{
    produto("7899000000003", "000");
    auto form = editar(8, "5.102");
    digitar(*form, {"7899000000003", "1234,567", "0,1234567891", "000", "18"});
    EXPECT_NEAR(scalar("select VALOR_UNITARIO from NOTAFISCAL_ITEM where ID_NOTAFISCAL = :pa0", {kNota})
                    .toDouble(),
                0.1234567891, 1e-13);
    salvar(*form, "", "", "", "");
    EXPECT_DOUBLE_EQ(daNota("VALOR_TOTAL_PRODUTOS"), 152.42);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    tributos_teste::conferir(xml, 1,
             "qCom=1234.567 vUnCom=0.1234567891 vProd=152.42 qTrib=1234.567 vUnTrib=0.1234567891 "
             "ICMS00/vBC=152.42 ICMS00/vICMS=27.44");
    tributos_teste::conferir(xml, 0, "ICMSTot/vProd=152.42 ICMSTot/vNF=152.42");
}

namespace tributos_teste {

// The share of a note amount each item of the document carries (0 where the element is not
// written), in cents.
QList<qint64> partes(const QString &xml, int itens, const char *elementoItem)
{
    QList<qint64> centavos;
    for (int i = 1; i <= itens; ++i)
        centavos << qRound64(elemento(xml, i, QString::fromLatin1(elementoItem)).toDouble() * 100);
    return centavos;
}

} // namespace tributos_teste

// Header amounts shared over many items of different values. Shares rounded one by one and a
// last item taking the rest left that item less than nothing, and the schema refused the nota.
// 24 items of 10,00 and one of 0,01 (240,01) with insurance 3,33 and other expenses 9,99: each
// 10,00 holds 3,33 x 10 / 240,01 = 0,138744 and 9,99 x 10 / 240,01 = 0,416233, the 0,01
// holds 0,000139 and 0,000416. In whole cents 24 x 0,13 = 3,12 and 24 x 0,41 = 9,84: the 21
// and 15 cents left go to 10,00 items (their remainders 0,87 and 0,62 of a cent are the
// larger), so 21 items carry 0,14 of insurance and 15 carry 0,42 of other expenses, and the
// 0,01 carries none. Each 10,00 item's ICMS base is 10,54 to 10,56, at 18 % 1,90.
class RateioDaNota : public TributosDaNota, public ::testing::WithParamInterface<bool>
{
};

TEST_P(RateioDaNota, TwentyFiveItemsShareInsuranceAndExpensesWithoutANegativeShare)
{
    const bool pequenoPrimeiro = GetParam();
    produto("7897000000001", "000");
    produto("7897000000002", "000");
    auto form = editar(8, "5.102");
    const tributos_teste::Digitado grande{"7897000000001", "1", "10", "000", "18"};
    const tributos_teste::Digitado pequeno{"7897000000002", "1", "0,01", "000", "18"};
    if (pequenoPrimeiro)
        digitar(*form, pequeno);
    for (int i = 0; i < 24; ++i)
        digitar(*form, grande);
    if (!pequenoPrimeiro)
        digitar(*form, pequeno);
    salvar(*form, "", "3,33", "9,99", "");
    // 240,01 + 3,33 + 9,99.
    EXPECT_DOUBLE_EQ(daNota("VALOR_TOTAL_NOTA"), 253.33);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    const int indicePequeno = pequenoPrimeiro ? 0 : 24;
    const QList<qint64> seguro = tributos_teste::partes(xml, 25, "vSeg");
    const QList<qint64> outros = tributos_teste::partes(xml, 25, "vOutro");
    int seguro14 = 0, outros42 = 0;
    for (int i = 0; i < 25; ++i) {
        SCOPED_TRACE(i + 1);
        if (i == indicePequeno) {
            tributos_teste::conferir(xml, i + 1, "vProd=0.01 vSeg=- vOutro=- ICMS00/vBC=0.01 ICMS00/vICMS=0.00");
            continue;
        }
        EXPECT_TRUE(seguro[i] == 13 || seguro[i] == 14) << seguro[i];
        EXPECT_TRUE(outros[i] == 41 || outros[i] == 42) << outros[i];
        seguro14 += seguro[i] == 14;
        outros42 += outros[i] == 42;
        tributos_teste::conferir(xml, i + 1, "vProd=10.00 ICMS00/vICMS=1.90");
    }
    EXPECT_EQ(seguro14, 21);
    EXPECT_EQ(outros42, 15);
    EXPECT_EQ(std::accumulate(seguro.begin(), seguro.end(), qint64(0)), 333);
    EXPECT_EQ(std::accumulate(outros.begin(), outros.end(), qint64(0)), 999);
    // 24 x 1,90; the 0,01 at 18 % is 0,0018, nothing.
    tributos_teste::conferir(xml, 0,
             "ICMSTot/vProd=240.01 ICMSTot/vSeg=3.33 ICMSTot/vOutro=9.99 ICMSTot/vBC=253.33 "
             "ICMSTot/vICMS=45.60 ICMSTot/vNF=253.33");
}

INSTANTIATE_TEST_SUITE_P(NasDuasOrdens, RateioDaNota, ::testing::Bool());

// A header discount of 0,62 over 40 items of 1,00 and one of 0,01 (40,01): each 1,00 holds
// 0,62 / 40,01 = 0,015496, rounded one by one 0,02 and 40 x 0,02 = 0,80, more than the whole.
// In whole cents 40 x 0,01 = 0,40 and the 22 cents left go to 1,00 items: 22 carry 0,02, 18
// carry 0,01, the 0,01 carries none. Each item's base 0,98 or 0,99 at 18 % is 0,18.
TEST_F(TributosDaNota, AHeaderDiscountOverFortyOneItemsNeverPassesAnItem)
{
    produto("7897000000003", "000");
    produto("7897000000004", "000");
    auto form = editar(8, "5.102");
    for (int i = 0; i < 40; ++i)
        digitar(*form, {"7897000000003", "1", "1", "000", "18"});
    digitar(*form, {"7897000000004", "1", "0,01", "000", "18"});
    salvar(*form, "", "", "", "0,62");
    EXPECT_DOUBLE_EQ(daNota("VALOR_TOTAL_NOTA"), 39.39);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    const QList<qint64> desconto = tributos_teste::partes(xml, 41, "vDesc");
    int dois = 0;
    for (int i = 0; i < 40; ++i) {
        EXPECT_TRUE(desconto[i] == 1 || desconto[i] == 2) << i + 1 << ": " << desconto[i];
        dois += desconto[i] == 2;
        tributos_teste::conferir(xml, i + 1, "vProd=1.00 ICMS00/vICMS=0.18");
    }
    EXPECT_EQ(dois, 22);
    EXPECT_EQ(desconto[40], 0);
    tributos_teste::conferir(xml, 41, "vProd=0.01 vDesc=- ICMS00/vBC=0.01");
    // 40,01 - 0,62; 40 x 0,18.
    tributos_teste::conferir(xml, 0,
             "ICMSTot/vProd=40.01 ICMSTot/vDesc=0.62 ICMSTot/vBC=39.39 ICMSTot/vICMS=7.20 "
             "ICMSTot/vNF=39.39 detPag/vPag=39.39");
}

// --- the counter sale's NFC-e ------------------------------------------------------------------

class TributosDaVenda : public EmissionTest
{
protected:
    void SetUp() override
    {
        EmissionTest::SetUp();
        config.set([this](IssuerConfigurationForTest::Registro &r) {
            r.Emit_Usar_NFe_Direto = QStringLiteral("N");
            r.Emit_Usar_NFCe = QStringLiteral("S");
            r.Emit_PIS = 1.65;
            r.Emit_COFINS = 7.6;
            r.Emit_ICMS = 18;
            m_emissor = r;
        });
        db().execute("update EMPRESA set TIPO_REGIME = 'R', ALIQUOTA_ICMS = 18, ALIQUOTA_PIS = 1.65, "
                     "ALIQUOTA_COFINS = 7.6, ID_MUNICIPIO = 3550308 where ID = 1");
        db().execute("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = 3550308");
        db().execute("update CFOP set INCIDE_PIS_CONFIS = 'S' where ID = '5.102'");
        aCustomer(Customer{});
        db().execute("update CLIENTE set ENDERECO = 'RUA B', ENDERECONUM = '5', BAIRRO = 'CENTRO', "
                     "CEP = '01001-000' where ID = 10");
        db().execute("insert into TIPOPAGAMENTO (ID, DESCRICAO, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO, "
                     "VINCULADO, GERAR_A_RECEBER, SOMAR_CAIXA, CHAMA_CAD_CHEQUE_EXTERNO, GERAR_COBRANCA) "
                     "values (101, 'DINHEIRO', 1, 1, 'N', 'N', 'S', 'N', 'N')");
        setting("SERIE_NFE_PRINCIPAL_EMPRESA", "1");
        setting("FORMA_EMITIR_NFE", 1);
        IniFile ini(m_dir.filePath(QStringLiteral("ConfigCaminhos.ini")));
        ini.writeString(QStringLiteral("NFe"), QStringLiteral("DiretorioNFe"), m_dir.path());
        ini.writeString("ConfiguracaoImpressoras", "MODELO_ID", "1");
        ini.writeString("ConfiguracaoImpressoras", "PORTA",
                        QStringLiteral("127.0.0.1:%1").arg(impressora.port()));
        ASSERT_TRUE(ini.save());
        onDialog = [this](QDialog *d) {
            auto *j = qobject_cast<TfProgresso_NFe_NFCe *>(d);
            if (!j)
                return -1;
            j->Aguardar = [](int) {};
            prepararComponente(*j);
            autorizarDocumentoDaJanela(*j, 65);
            executar(*j);
            memo = j->MemoInfo->toPlainText();
            return int(QDialog::Accepted);
        };
    }

    // A product as its registry keeps it: its situation, the share of its ICMS base that
    // remains and its substitution rate, which the sale's line takes.
    void produto(const char *codbar, const char *cst, double base = 0, double st = 0)
    {
        const int id = DMServer->GenID("Produto");
        db().execute("insert into PRODUTO (ID, CODBAR, DESCRICAOECF, DESCRICAOLONGA, ID_PRODUTOSETOR, "
                     "ID_PRODUTOSUBSETOR, ID_NCM_SH, ID_PRODUTO_MARCA, ID_ICMS, ID_ESTACAO, "
                     "ID_TIPOPRODUTO, ID_CFOP, ATIVO, SERVICO, PRVENDA, ID_UNIDADEMEDIDA, CST, "
                     "RED_BASE_CALC_ICMS, TAXA_ICMS_ST) values (:pa0, :pa1, :pa2, :pa2, 1, 1, 1, 1, "
                     "1, 0, 1, '5.102', 'S', 'N', 10, 59, :pa3, :pa4, :pa5)",
                     {id, QString::fromLatin1(codbar), QStringLiteral("ITEM %1").arg(codbar),
                      QString::fromLatin1(cst), base, st});
        db().execute("insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, PRCOMPRA, PRCUSTO, "
                     "PRVENDA, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) values (1, :pa0, 100, 10, "
                     "10, 10, 1, 1, 'S')",
                     {id});
    }

    struct Linha
    {
        const char *codbar, *quantidade, *preco, *desconto;
    };
    // A sale typed at the counter as the cashier types it, its total checked, paid in cash,
    // closed, then sent from the sale's page: the consumer invoice the authority received.
    void vender(std::initializer_list<Linha> linhas, double totalEsperado, QString &xml)
    {
        auto form = openScreen();
        voltarAoEmissor();
        QApplication::setActiveWindow(form.get());
        UserInput::pressOnScreen(form.get(), Qt::Key_F1);
        UserInput::scan(form->DBEditIDCliente, QStringLiteral("10"));
        for (const Linha &l : linhas) {
            UserInput::scan(form->EdtCodigoBarra, QString::fromLatin1(l.codbar));
            UserInput::typeAndLeave(form->editItemQuantidade, QString::fromLatin1(l.quantidade));
            UserInput::typeAndLeave(form->editItemValorItem, QString::fromLatin1(l.preco));
            UserInput::typeAndLeave(form->editValorDesconto, QString::fromLatin1(l.desconto));
            UserInput::clickOn(form->btGravarItem);
        }
        const int venda = saleRecords().cdsCupomFiscal->fieldByName("IDCUPOM")->asInteger();
        ASSERT_EQ(scalar("select count(*) from CUPOMITEM where IDCUPOM = :pa0", {venda}).toInt(),
                  int(linhas.size()))
            << messages->texts().join('\n').toStdString();
        const double total =
            scalar("select TOTALLIQUIDO from CUPOMFISCAL where IDCUPOM = :pa0", {venda}).toDouble();
        EXPECT_DOUBLE_EQ(total, totalEsperado);

        UserInput::pressOnScreen(form.get(), Qt::Key_F6);
        db().execute("update CUPOMFISCAL set VALIDADO = 'S', MODELO_NF = 65, SERIE = '1' where IDCUPOM = :pa0", {venda});
        db().execute("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) "
                     "values (1, :pa0, 1, 101, :pa1)",
                     {venda, total});
        form.reset();
        form = openScreen();
        voltarAoEmissor();
        DMClient->cdsConfiguracoesGerais->close();
        DMClient->cdsConfiguracoesGerais->open();
        UserInput::typeDate(form->dtpInicio, QDate::currentDate());
        UserInput::typeDate(form->dtpFinal, QDate::currentDate());
        UserInput::clickOn(form->bbLocalizar);
        ASSERT_TRUE(saleRecords().cdsCupomRel->locate("IDCUPOM", venda));
        UserInput::pressOnScreen(form.get(), Qt::Key_F4);
        ASSERT_TRUE(form->btnEmitirNFCe->isEnabled());
        // The emission buttons sit on the sale's NF-e page.
        UserInput::clickOnItsTab(form->btnEmitirNFCe);
        const auto pedidos = sefaz.received(QStringLiteral("NfeAutorizacao"));
        ASSERT_EQ(pedidos.size(), 1) << memo.toStdString() << messages->texts().join('\n').toStdString();
        xml = QString::fromUtf8(pedidos[0].body);
    }

    // The last sale's rows (base and value of the ICMS, in row order) and its totals.
    void linhasIgualAoDocumento(std::initializer_list<std::pair<double, double>> linhas, double base,
                                double icms)
    {
        const QVariant venda = scalar("select max(IDCUPOM) from CUPOMFISCAL");
        int id = 0;
        for (const auto &[b, v] : linhas) {
            ++id;
            SCOPED_TRACE(id);
            EXPECT_DOUBLE_EQ(scalar("select BASE_ICMS from CUPOMITEM where IDCUPOM = :pa0 and ID = :pa1",
                                    {venda, id}).toDouble(), b);
            EXPECT_DOUBLE_EQ(scalar("select VALOR_ICMS from CUPOMITEM where IDCUPOM = :pa0 and ID = :pa1",
                                    {venda, id}).toDouble(), v);
        }
        EXPECT_DOUBLE_EQ(scalar("select BASE_CALC_ICMS from CUPOMFISCAL where IDCUPOM = :pa0", {venda})
                             .toDouble(), base);
        EXPECT_DOUBLE_EQ(scalar("select TOTICMS from CUPOMFISCAL where IDCUPOM = :pa0", {venda}).toDouble(),
                         icms);
    }

    LoopbackRawPrinter impressora;
    QString memo;
};

// A normal-regime shop of São Paulo sells five items to a consumer; PIS 1,65 % and COFINS
// 7,6 % on each item's value less its discount. The consumer invoice carries each item's own
// situation: the ICMS of the taxed ones, none for the exempt and those whose ST was charged
// before, and no IPI.
TEST_F(TributosDaVenda, TheNFCeCarriesEachItemsOwnSituation)
{
    const char *const codigos[] = {"7895000000001", "7895000000002", "7895000000003",
                                   "7895000000004", "7895000000005"};
    produto(codigos[0], "000");
    produto(codigos[1], "020", 61.11);
    produto(codigos[2], "040");
    produto(codigos[3], "060", 0, 18);
    produto(codigos[4], "041");
    // The cashier scans and types the quantity, the price and the discount per unit; the
    // line's taxes are its product's, at the 18 % the shop practises. The sale's total is the
    // consumer invoice's: 125,50 less the discount of 2,00.
    QString xml;
    vender({{codigos[0], "2", "25", "1"}, {codigos[1], "1", "40", "0"}, {codigos[2], "3", "5", "0"},
            {codigos[3], "1", "12", "0"}, {codigos[4], "1", "8,5", "0"}},
           123.50, xml);
    ASSERT_FALSE(xml.isEmpty());
    EXPECT_EQ(tributos_teste::elemento(xml, 0, "ide/mod"), "65");
    const char *const esperados[] = {
        // 2 x 25,00 less 2 x 1,00: 48,00 at 18 % = 8,64; PIS 0,79, COFINS 3,65.
        "vProd=50.00 vDesc=2.00 ICMS00/vBC=48.00 ICMS00/pICMS=18 ICMS00/vICMS=8.64 "
        "PISAliq/vBC=48.00 PISAliq/vPIS=0.79 COFINSAliq/vCOFINS=3.65 IPI=-",
        // 40,00 with 61,11 % of the base remaining: 38,89 % off, base 24,44 at 18 % = 4,40.
        "vProd=40.00 ICMS20/pRedBC=38.89 ICMS20/vBC=24.44 ICMS20/vICMS=4.40 PISAliq/vPIS=0.66",
        // Exempt: no ICMS values.
        "vProd=15.00 ICMS40/CST=40 ICMS40/vBC=- PISAliq/vPIS=0.25",
        // ST charged before, sold to a consumer: the situation alone.
        "vProd=12.00 ICMS60/CST=60 ICMS60/vBC=- ICMS60/vICMS=- ICMS00=- PISAliq/vPIS=0.20",
        "vProd=8.50 ICMS40/CST=41 ICMS40/vICMS=- COFINSAliq/vCOFINS=0.65",
    };
    for (int i = 0; i < 5; ++i)
        tributos_teste::conferir(xml, i + 1, QString::fromLatin1(esperados[i]));
    tributos_teste::conferir(xml, 0,
             "ICMSTot/vBC=72.44 ICMSTot/vICMS=13.04 ICMSTot/vProd=125.50 ICMSTot/vDesc=2.00 "
             "ICMSTot/vPIS=2.04 ICMSTot/vCOFINS=9.39 ICMSTot/vNF=123.50 detPag/vPag=123.50");
    // The sale's rows and totals, which its reports read, carry the same ICMS: none on the
    // exempt items and those whose ST was charged before.
    linhasIgualAoDocumento({{48.00, 8.64}, {24.44, 4.40}, {0, 0}, {0, 0}, {0, 0}}, 72.44, 13.04);
}

// A Simples Nacional shop (credit rate 2,56 %) sells to a consumer. Each item keeps its own
// situation: the credit where the shop may pass it on, no ICMS values where it pays in the
// single collection, the situation alone where the ST was charged before; no PIS or COFINS
// of its own.
TEST_F(TributosDaVenda, TheSimplesNacionalsNFCeCarriesEachItemsSituation)
{
    emissor([](IssuerConfigurationForTest::Registro &r) {
        r.Emit_TipoRegime = QStringLiteral("S");
        r.Emit_ICMS = 2.56;
    });
    db().execute("update EMPRESA set TIPO_REGIME = 'S' where ID = 1");
    const char *const codigos[] = {"7896000000001", "7896000000002", "7896000000003"};
    produto(codigos[0], "0101");
    produto(codigos[1], "0102");
    produto(codigos[2], "0500", 0, 18);
    QString xml;
    // 2 x 30,00 less 2 x 0,50; 1 x 20,00; 3 x 4,00: 92,00 less 1,00.
    vender({{codigos[0], "2", "30", "0,5"}, {codigos[1], "1", "20", "0"}, {codigos[2], "3", "4", "0"}},
           91.00, xml);
    ASSERT_FALSE(xml.isEmpty());
    const char *const esperados[] = {
        // 60,00 less 1,00 = 59,00; credit 2,56 % of 59,00 = 1,5104 = 1,51.
        "vProd=60.00 vDesc=1.00 ICMSSN101/CSOSN=101 ICMSSN101/pCredSN=2.56 "
        "ICMSSN101/vCredICMSSN=1.51 ICMSSN101/vBC=- ICMS00=-",
        "vProd=20.00 ICMSSN102/CSOSN=102 ICMSSN102/vBC=- ICMSSN102/vICMS=- ICMSSN102/pCredSN=-",
        "vProd=12.00 ICMSSN500/CSOSN=500 ICMSSN500/vBC=- ICMSSN500/vICMS=-",
    };
    for (int i = 0; i < 3; ++i)
        tributos_teste::conferir(xml, i + 1, QString::fromLatin1(esperados[i]));
    // No group carries an own base: the header's ICMS is nil.
    tributos_teste::conferir(xml, 0,
             "ide/mod=65 ICMSTot/vBC=0.00 ICMSTot/vICMS=0.00 ICMSTot/vProd=92.00 "
             "ICMSTot/vDesc=1.00 ICMSTot/vNF=91.00 detPag/vPag=91.00");
    linhasIgualAoDocumento({{0, 0}, {0, 0}, {0, 0}}, 0, 0);
}

// --- who is a final consumer ----------------------------------------------------------------------

// A company of Rio de Janeiro without a state registration pays no ICMS: it buys as a final
// consumer, its purchase from São Paulo carries the difference due to Rio (20 % against the
// interstate 12 %) and Rio's poverty fund of 2 %, and its document names no registration.
TEST_F(TributosDaNota, ACompanyWithoutRegistrationInAnotherStateGetsTheDifference)
{
    const int sp = scalar("select ID from UF where UF_ESTADO = 'SP'").toInt();
    const int rj = scalar("select ID from UF where UF_ESTADO = 'RJ'").toInt();
    db().execute("update or insert into TRIB_DIFAL_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, "
                 "ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL) values (:pa0, :pa1, 20, 12)",
                 {sp, rj});
    db().execute("insert into TRIB_DIFAL_FCP (ID_NCM_SH, ID_UF, ALIQUOTA_FCP) values (1, :pa0, 2)", {rj});
    parceiro(20, "J", "RJ", 3304557, "11.444.777/0001-61", "", "");
    produto("7897100000001", "000");
    auto form = editar(20, "6.102");
    ASSERT_TRUE(TfNotaFiscal::bCalcularDifal);
    digitar(*form, {"7897100000001", "2", "50", "000", "12"});
    salvar(*form, "", "", "", "");
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    // 2 x 50,00 = 100,00 at 12 % = 12,00; FCP 2 % = 2,00; Rio's (20 - 12) % = 8,00.
    tributos_teste::conferir(xml, 1,
             "ICMS00/vBC=100.00 ICMS00/vICMS=12.00 ICMSUFDest/vBCUFDest=100.00 "
             "ICMSUFDest/pICMSUFDest=20 ICMSUFDest/pICMSInter=12 ICMSUFDest/vFCPUFDest=2.00 "
             "ICMSUFDest/vICMSUFDest=8.00 ICMSUFDest/vICMSUFRemet=0.00");
    tributos_teste::conferir(xml, 0,
             "ide/indFinal=1 dest/indIEDest=9 dest/IE=- ICMSTot/vFCPUFDest=2.00 "
             "ICMSTot/vICMSUFDest=8.00 ICMSTot/vNF=100.00");
}

// A company registered "ISENTO" is a contributor exempt from registration: indicator 2 and no
// registration in its document (the layout takes none with that indicator).
TEST_F(TributosDaNota, ARecipientRegisteredIsentoIsExemptWithoutRegistration)
{
    parceiro(21, "J", "SP", 3550308, "11.444.777/0001-61", "", "ISENTO");
    produto("7897100000002", "000");
    auto form = editar(21, "5.102");
    digitar(*form, {"7897100000002", "1", "100", "000", "18"});
    salvar(*form, "", "", "", "");
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    tributos_teste::conferir(xml, 0, "ide/indFinal=0 dest/indIEDest=2 dest/IE=- ICMSTot/vBC=100.00");
}

// A company that pays ICMS buys for its own use: the user marks the nota "Uso e Consumo" on
// its header, and the goods go to a final consumer, whose ICMS base holds the IPI. 100,00 with
// IPI 10 % = 10,00: ICMS base 110,00 at 18 % = 19,80 (without the mark, 100,00 and 18,00).
TEST_F(TributosDaNota, AContributorBuyingForItsOwnUseIsAFinalConsumer)
{
    produto("7897100000003", "000");
    auto form = editar(8, "5.102");
    ASSERT_TRUE(form->DBCheckUsoConsumo->isVisible());
    EXPECT_FALSE(form->DBCheckUsoConsumo->isChecked());
    UserInput::clickOn(form->DBCheckUsoConsumo);
    digitar(*form, {"7897100000003", "1", "100", "000", "18", "", "", "", "10"});
    screenshotIfAsked(form.get(), "NotaFiscal_uso_consumo");
    salvar(*form, "", "", "", "");
    EXPECT_EQ(scalar("select USO_CONSUMO from NOTAFISCAL where ID = :pa0", {kNota}).toString(), "S");
    EXPECT_DOUBLE_EQ(daNota("BASE_CALC_ICMS"), 110.00);
    EXPECT_DOUBLE_EQ(daNota("VALOR_ICMS"), 19.80);
    const QString xml = transmitir(form);
    ASSERT_FALSE(xml.isEmpty());
    tributos_teste::conferir(xml, 1, "IPITrib/vIPI=10.00 ICMS00/vBC=110.00 ICMS00/vICMS=19.80");
    tributos_teste::conferir(xml, 0,
             "ide/indFinal=1 dest/indIEDest=1 dest/IE=110042490114 ICMSTot/vBC=110.00 "
             "ICMSTot/vIPI=10.00 ICMSTot/vNF=110.00");
}
