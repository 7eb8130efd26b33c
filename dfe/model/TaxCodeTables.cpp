/*
 * Translates between the enumerators of the tax fields and the short texts that stand for them in
 * a fiscal document. Each constant table pairs values with texts: toStr looks up the text to write
 * for a value, and fromStr finds the value for a text that was read. Fields whose two forms agree
 * use one table in both directions, through CODE_TABLE_FUNCTIONS. The ICMS CST and CSOSN have
 * separate writing and reading tables because their forms differ, and further tables that tell
 * which group of the document a value belongs to.
 */
#include "dfe/model/TaxCodeTables.h"

#include "dfe/model/CodeTableHelpers.h"

using namespace CodeTable;

namespace {

// Writing: the shared codes of the partition and retained-ST values come last, so "10" is
// written for both cst10 and cstPart10 while reading "10" still gives cst10.
constexpr CodeRow<TpcnCSTIcms> kCSTIcmsEscrita[] = {
    {cstVazio, ""}, {cst00, "00"}, {cst10, "10"}, {cst20, "20"}, {cst30, "30"}, {cst40, "40"},
    {cst41, "41"}, {cst50, "50"}, {cst51, "51"}, {cst60, "60"}, {cst70, "70"}, {cst80, "80"},
    {cst81, "81"}, {cst90, "90"}, {cstICMSOutraUF, "90"}, {cstICMSSN, "SN"},
    {cstPart10, "10"}, {cstPart90, "90"}, {cstRep41, "41"}, {cstRep60, "60"},
};
// Each text occurs once here, so a reading is unambiguous: "10" means cst10 and "10part" means
// cstPart10. Reading does not undo writing where codes are shared: cstPart10 is written as "10",
// which reads as cst10, and cstICMSOutraUF is written as "90" but read from "91". cstVazio has no
// row, so no text stands for it when reading.
constexpr CodeRow<TpcnCSTIcms> kCSTIcmsLeitura[] = {
    {cst00, "00"}, {cst10, "10"}, {cst20, "20"}, {cst30, "30"}, {cst40, "40"}, {cst41, "41"},
    {cst50, "50"}, {cst51, "51"}, {cst60, "60"}, {cst70, "70"}, {cst80, "80"}, {cst81, "81"},
    {cst90, "90"}, {cstICMSOutraUF, "91"}, {cstICMSSN, "SN"}, {cstPart10, "10part"},
    {cstPart90, "90part"}, {cstRep41, "41rep"}, {cstRep60, "60rep"},
};
// Group id of each CST (the ICMS writer puts "N" in front of it).
constexpr CodeRow<TpcnCSTIcms> kCSTIcmsIdGrupo[] = {
    {cst00, "02"}, {cst10, "03"}, {cst20, "04"}, {cst30, "05"}, {cst40, "06"}, {cst41, "06"},
    {cst50, "06"}, {cst51, "07"}, {cst60, "08"}, {cst70, "09"}, {cst80, "10"}, {cst81, "11"},
    {cst90, "10"}, {cstPart10, "10a"}, {cstPart90, "10a"}, {cstRep41, "10b"},
    {cstRep60, "10b"},
};

constexpr CodeRow<TpcnCSOSNIcms> kCSOSNEscrita[] = {
    {csosnVazio, "0"}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"},
    {csosn201, "201"}, {csosn202, "202"}, {csosn203, "203"}, {csosn300, "300"},
    {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"},
};
// Same rows as the writing table except the first: csosnVazio is read from an empty text but
// written as "0". This one difference is why the two directions cannot share a table.
constexpr CodeRow<TpcnCSOSNIcms> kCSOSNLeitura[] = {
    {csosnVazio, ""}, {csosn101, "101"}, {csosn102, "102"}, {csosn103, "103"},
    {csosn201, "201"}, {csosn202, "202"}, {csosn203, "203"}, {csosn300, "300"},
    {csosn400, "400"}, {csosn500, "500"}, {csosn900, "900"},
};
// code = the group suffix after "ICMSSN", text = the group id after "N".
constexpr CodeRow<TpcnCSOSNIcms> kCSOSNGrupo[] = {
    {csosn101, "101", "10c"}, {csosn102, "102", "10d"}, {csosn103, "102", "10d"},
    {csosn201, "201", "10e"}, {csosn202, "202", "10f"}, {csosn203, "202", "10f"},
    {csosn300, "102", "10d"}, {csosn400, "102", "10d"}, {csosn500, "500", "10g"},
    {csosn900, "900", "10h"},
};

// dbiNenhum has the empty text, so the absence of a choice is a value of its own and not an
// unknown code.
constexpr CodeRow<TpcnDeterminacaoBaseIcms> kDeterminacaoBaseIcms[] = {
    {dbiMargemValorAgregado, "0"}, {dbiPauta, "1"}, {dbiPrecoTabelado, "2"},
    {dbiValorOperacao, "3"}, {dbiNenhum, ""},
};
// Unlike the table above, this one has no row for an absent choice.
constexpr CodeRow<TpcnDeterminacaoBaseIcmsST> kDeterminacaoBaseIcmsST[] = {
    {dbisPrecoTabelado, "0"}, {dbisListaNegativa, "1"}, {dbisListaPositiva, "2"},
    {dbisListaNeutra, "3"}, {dbisMargemValorAgregado, "4"}, {dbisPauta, "5"},
};
// The codes are not continuous: "12" is followed by "16" and then "90", and the numbers between
// them have no row.
constexpr CodeRow<TpcnMotivoDesoneracaoICMS> kMotivoDesoneracaoICMS[] = {
    {mdiTaxi, "1"}, {mdiDeficienteFisico, "2"}, {mdiProdutorAgropecuario, "3"},
    {mdiFrotistaLocadora, "4"}, {mdiDiplomaticoConsular, "5"}, {mdiAmazoniaLivreComercio, "6"},
    {mdiSuframa, "7"}, {mdiVendaOrgaosPublicos, "8"}, {mdiOutros, "9"},
    {mdiDeficienteCondutor, "10"}, {mdiDeficienteNaoCondutor, "11"}, {mdiOrgaoFomento, "12"},
    {mdiOlimpiadaRio2016, "16"}, {mdiSolicitadoFisco, "90"},
};
// The rows follow the order of the enumeration, with 00, 49, 50 and 99 ahead of the others. Each
// code has a single row, so the order does not affect the result.
constexpr CodeRow<TpcnCstIpi> kCstIpi[] = {
    {ipi00, "00"}, {ipi49, "49"}, {ipi50, "50"}, {ipi99, "99"}, {ipi01, "01"}, {ipi02, "02"},
    {ipi03, "03"}, {ipi04, "04"}, {ipi05, "05"}, {ipi51, "51"}, {ipi52, "52"}, {ipi53, "53"},
    {ipi54, "54"}, {ipi55, "55"},
};
constexpr CodeRow<TpcnCstPis> kCstPis[] = {
    {pis01, "01"}, {pis02, "02"}, {pis03, "03"}, {pis04, "04"}, {pis05, "05"}, {pis06, "06"},
    {pis07, "07"}, {pis08, "08"}, {pis09, "09"}, {pis49, "49"}, {pis50, "50"}, {pis51, "51"},
    {pis52, "52"}, {pis53, "53"}, {pis54, "54"}, {pis55, "55"}, {pis56, "56"}, {pis60, "60"},
    {pis61, "61"}, {pis62, "62"}, {pis63, "63"}, {pis64, "64"}, {pis65, "65"}, {pis66, "66"},
    {pis67, "67"}, {pis70, "70"}, {pis71, "71"}, {pis72, "72"}, {pis73, "73"}, {pis74, "74"},
    {pis75, "75"}, {pis98, "98"}, {pis99, "99"},
};
// Holds the same 33 codes as the PIS table. The row type is tied to its enumeration, so a code
// added for one tax must be added separately for the other.
constexpr CodeRow<TpcnCstCofins> kCstCofins[] = {
    {cof01, "01"}, {cof02, "02"}, {cof03, "03"}, {cof04, "04"}, {cof05, "05"}, {cof06, "06"},
    {cof07, "07"}, {cof08, "08"}, {cof09, "09"}, {cof49, "49"}, {cof50, "50"}, {cof51, "51"},
    {cof52, "52"}, {cof53, "53"}, {cof54, "54"}, {cof55, "55"}, {cof56, "56"}, {cof60, "60"},
    {cof61, "61"}, {cof62, "62"}, {cof63, "63"}, {cof64, "64"}, {cof65, "65"}, {cof66, "66"},
    {cof67, "67"}, {cof70, "70"}, {cof71, "71"}, {cof72, "72"}, {cof73, "73"}, {cof74, "74"},
    {cof75, "75"}, {cof98, "98"}, {cof99, "99"},
};
constexpr CodeRow<TpcnISSQNcSitTrib> kISSQNcSitTrib[] = {
    {ISSQNcSitTribVazio, ""}, {ISSQNcSitTribNORMAL, "N"}, {ISSQNcSitTribRETIDA, "R"},
    {ISSQNcSitTribSUBSTITUTA, "S"}, {ISSQNcSitTribISENTA, "I"},
};
constexpr CodeRow<TpcnRegTribISSQN> kRegTribISSQN[] = {
    {RTISSNenhum, "0"}, {RTISSMicroempresaMunicipal, "1"}, {RTISSEstimativa, "2"},
    {RTISSSociedadeProfissionais, "3"}, {RTISSCooperativa, "4"}, {RTISSMEI, "5"},
    {RTISSMEEPP, "6"},
};
constexpr CodeRow<TpcnindISS> kindISS[] = {
    {iiExigivel, "1"}, {iiNaoIncidencia, "2"}, {iiIsencao, "3"}, {iiExportacao, "4"},
    {iiImunidade, "5"}, {iiExigSuspDecisaoJudicial, "6"}, {iiExigSuspProcessoAdm, "7"},
};
constexpr CodeRow<TpcnindIncentivo> kindIncentivo[] = {{iiSim, "1"}, {iiNao, "2"}};
// RTRegimeNormal has two rows, so "0" and "3" both stand for it when reading. Writing yields a
// single text for the value, so a read and write round trip cannot keep the two codes apart.
constexpr CodeRow<TpcnRegTrib> kRegTrib[] = {
    {RTRegimeNormal, "0"}, {RTSimplesNacional, "1"}, {RTRegimeNormal, "3"},
};
constexpr CodeRow<TpcnindRatISSQN> kindRatISSQN[] = {{irSim, "S"}, {irNao, "N"}};
constexpr CodeRow<TpcnindRegra> kindRegra[] = {{irArredondamento, "A"}, {irTruncamento, "T"}};

} // namespace

QString CSTIcmsToStr(TpcnCSTIcms v) { return toStr(v, kCSTIcmsEscrita); }
TpcnCSTIcms StrToCSTIcms(bool &ok, const QString &s) { return fromStr(ok, s, kCSTIcmsLeitura); }
// Values written in the same group share an id: cst40, cst41 and cst50 all give "06", and
// cstPart10 and cstPart90 both give "10a".
QString CSTIcmsToIdGrupo(TpcnCSTIcms v) { return toStr(v, kCSTIcmsIdGrupo); }
QString CSOSNIcmsToStr(TpcnCSOSNIcms v) { return toStr(v, kCSOSNEscrita); }
TpcnCSOSNIcms StrToCSOSNIcms(bool &ok, const QString &s) { return fromStr(ok, s, kCSOSNLeitura); }
// The suffix is that of the group, not the code itself: csosn103, csosn300 and csosn400 all give
// "102".
QString CSOSNIcmsToGrupo(TpcnCSOSNIcms v) { return toStr(v, kCSOSNGrupo); }
// Takes the third column of the same rows, so a group's suffix and id stay side by side: csosn400
// gives "102" above and "10d" here.
QString CSOSNIcmsToIdGrupo(TpcnCSOSNIcms v) { return description(v, kCSOSNGrupo); }
// Each of these lines defines the ToStr and StrTo functions of one field over a single table, so a
// new row serves both directions. The first argument supplies the name, which must match the
// declarations in the header.
CODE_TABLE_FUNCTIONS(DeterminacaoBaseIcms, TpcnDeterminacaoBaseIcms, kDeterminacaoBaseIcms)
CODE_TABLE_FUNCTIONS(DeterminacaoBaseIcmsST, TpcnDeterminacaoBaseIcmsST, kDeterminacaoBaseIcmsST)
CODE_TABLE_FUNCTIONS(MotivoDesoneracaoICMS, TpcnMotivoDesoneracaoICMS, kMotivoDesoneracaoICMS)
CODE_TABLE_FUNCTIONS(CstIpi, TpcnCstIpi, kCstIpi)
CODE_TABLE_FUNCTIONS(CstPis, TpcnCstPis, kCstPis)
CODE_TABLE_FUNCTIONS(CstCofins, TpcnCstCofins, kCstCofins)
CODE_TABLE_FUNCTIONS(ISSQNcSitTrib, TpcnISSQNcSitTrib, kISSQNcSitTrib)
CODE_TABLE_FUNCTIONS(RegTribISSQN, TpcnRegTribISSQN, kRegTribISSQN)
CODE_TABLE_FUNCTIONS(indISS, TpcnindISS, kindISS)
CODE_TABLE_FUNCTIONS(indIncentivo, TpcnindIncentivo, kindIncentivo)
CODE_TABLE_FUNCTIONS(RegTrib, TpcnRegTrib, kRegTrib)
CODE_TABLE_FUNCTIONS(indRatISSQN, TpcnindRatISSQN, kindRatISSQN)
CODE_TABLE_FUNCTIONS(indRegra, TpcnindRegra, kindRegra)
