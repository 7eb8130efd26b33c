/*
 * Gives each coded tax field a type of its own and declares the conversions between its values and
 * their texts: the ToStr functions serve writing, the StrTo functions serve reading and report
 * through ok. The enumerators carry no explicit numbers, so their positions are not the fiscal
 * codes, and going from one to the other takes a conversion, not a cast. The enumerations are
 * unscoped, so their enumerators share the global scope and their names must stay distinct.
 */
#pragma once

#include <QString>

// Code tables of the item and total tax fields. In the ICMS tables written and read forms
// differ: several values share one written code, and reading tells them apart by suffixed
// texts ("10part", "41rep", ...) that only callers holding the code as plain text send.

enum TpcnCSTIcms {
    // cst00 comes first, so a value-initialised field means CST 00 and not an empty one; cstVazio
    // has to be set explicitly.
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81,
    cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60
};
enum TpcnCSOSNIcms {
    // Here the empty value comes first, so a value-initialised field is csosnVazio.
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300,
    csosn400, csosn500, csosn900
};
enum TpcnDeterminacaoBaseIcms {
    dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao, dbiNenhum
};
enum TpcnDeterminacaoBaseIcmsST {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra,
    dbisMargemValorAgregado, dbisPauta
};
enum TpcnMotivoDesoneracaoICMS {
    // Position and code drift apart along the list: mdiTaxi is 0 with code "1", while
    // mdiOlimpiadaRio2016 is 12 with code "16".
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora,
    mdiDiplomaticoConsular, mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos,
    mdiOutros, mdiDeficienteCondutor, mdiDeficienteNaoCondutor, mdiOrgaoFomento,
    mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
enum TpcnCstIpi {
    // The order is not that of the codes: ipi49 is 1 and ipi01 is 4, so comparing values with <
    // says nothing about their codes.
    ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54,
    ipi55
};
enum TpcnCstPis {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09,
    pis49, pis50, pis51, pis52, pis53, pis54, pis55, pis56,
    pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67,
    pis70, pis71, pis72, pis73, pis74, pis75, pis98, pis99
};
enum TpcnCstCofins {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09,
    cof49, cof50, cof51, cof52, cof53, cof54, cof55, cof56,
    cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67,
    cof70, cof71, cof72, cof73, cof74, cof75, cof98, cof99
};
enum TpcnISSQNcSitTrib {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA,
    ISSQNcSitTribISENTA
};
enum TpcnRegTribISSQN {
    // RTISSNenhum stands last, at 6, although its code is "0"; a value-initialised field is
    // therefore RTISSMicroempresaMunicipal.
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa,
    RTISSMEI, RTISSMEEPP, RTISSNenhum
};
enum TpcnindISS {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade,
    iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm
};
enum TpcnindIncentivo { iiSim, iiNao };
// Positions and codes are crossed: RTSimplesNacional is 0 with code "1", while RTRegimeNormal is 1
// and has the codes "0" and "3".
enum TpcnRegTrib { RTSimplesNacional, RTRegimeNormal };
enum TpcnindRatISSQN { irSim, irNao };
enum TpcnindRegra { irArredondamento, irTruncamento };
// The ISSQN retention indicator of an item (indISSRet); its codes belong to the writer of the
// ISSQN group, not to these tables.
enum TpcnindISSRet { iirSim, iirNao };

// The value cannot be recovered from the text alone: cst90, cstICMSOutraUF and cstPart90 all give
// "90".
QString CSTIcmsToStr(TpcnCSTIcms v);
TpcnCSTIcms StrToCSTIcms(bool &ok, const QString &s);
QString CSTIcmsToIdGrupo(TpcnCSTIcms v);
QString CSOSNIcmsToStr(TpcnCSOSNIcms v);
TpcnCSOSNIcms StrToCSOSNIcms(bool &ok, const QString &s);
// Returns the suffix of the group's name, which may differ from the code: csosn203 gives "202", so
// the code to write must come from CSOSNIcmsToStr.
QString CSOSNIcmsToGrupo(TpcnCSOSNIcms v);
QString CSOSNIcmsToIdGrupo(TpcnCSOSNIcms v);
QString DeterminacaoBaseIcmsToStr(TpcnDeterminacaoBaseIcms v);
TpcnDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool &ok, const QString &s);
QString DeterminacaoBaseIcmsSTToStr(TpcnDeterminacaoBaseIcmsST v);
TpcnDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool &ok, const QString &s);
QString MotivoDesoneracaoICMSToStr(TpcnMotivoDesoneracaoICMS v);
TpcnMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool &ok, const QString &s);
QString CstIpiToStr(TpcnCstIpi v);
TpcnCstIpi StrToCstIpi(bool &ok, const QString &s);
QString CstPisToStr(TpcnCstPis v);
TpcnCstPis StrToCstPis(bool &ok, const QString &s);
QString CstCofinsToStr(TpcnCstCofins v);
TpcnCstCofins StrToCstCofins(bool &ok, const QString &s);
QString ISSQNcSitTribToStr(TpcnISSQNcSitTrib v);
TpcnISSQNcSitTrib StrToISSQNcSitTrib(bool &ok, const QString &s);
QString RegTribISSQNToStr(TpcnRegTribISSQN v);
TpcnRegTribISSQN StrToRegTribISSQN(bool &ok, const QString &s);
QString indISSToStr(TpcnindISS v);
TpcnindISS StrToindISS(bool &ok, const QString &s);
QString indIncentivoToStr(TpcnindIncentivo v);
TpcnindIncentivo StrToindIncentivo(bool &ok, const QString &s);
QString RegTribToStr(TpcnRegTrib v);
TpcnRegTrib StrToRegTrib(bool &ok, const QString &s);
QString indRatISSQNToStr(TpcnindRatISSQN v);
TpcnindRatISSQN StrToindRatISSQN(bool &ok, const QString &s);
QString indRegraToStr(TpcnindRegra v);
TpcnindRegra StrToindRegra(bool &ok, const QString &s);
