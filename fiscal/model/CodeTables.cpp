/*
 * Translates between the program's enums and the short code texts of the fiscal layouts, and
 * between state abbreviations and their numeric codes. Each enum has one constant table, and its
 * pair of converters hands that table to the shared toStr and fromStr helpers, so both directions
 * follow the same rows. The state table is searched directly, and two list functions serve enums
 * whose values are plain positions in a list.
 */
#include "fiscal/model/CodeTables.h"

#include "fiscal/model/CodeTableHelpers.h"

using namespace CodeTable;

// Returns the position of the text in the list, ignoring case but not blanks; the first match
// wins. With the codes "0", "1", "9", the text "9" gives 2. A failure also returns 0, the same as
// a match on the first code, so the caller must look at ok.
int StrToEnumByList(bool &ok, const QString &text, std::span<const char *const> codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (QString::compare(text, QString::fromLatin1(codes[i]), Qt::CaseInsensitive) == 0) {
            ok = true;
            return int(i);
        }
    }
    ok = false;
    return 0;
}

// The reverse of StrToEnumByList: with the codes "0", "1", "9", the value 2 gives "9". A value
// outside the list gives an empty text.
QString EnumToStrByList(int value, std::span<const char *const> codes)
{
    // The negative test comes first because the cast to an unsigned type would turn -1 into a huge
    // number.
    if (value < 0 || std::size_t(value) >= codes.size())
        return QString();
    return QString::fromLatin1(codes[std::size_t(value)]);
}

namespace {

// One state with its two-letter abbreviation and its IBGE code.
struct UFRow
{
    const char *sigla;
    int codigo;
};

// The 26 states and the Federal District. Abbreviations and codes are both unique, so a search in
// either direction has one answer at most. Anything else, such as "EX" for abroad, is not found.
constexpr UFRow kUF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
};

// ipNenhum has an empty code, so a missing payment indicator has a value of its own and is not
// mixed up with cash, "0".
constexpr CodeRow<TpcnIndicadorPagamento> kIndicadorPagamento[] = {
    {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""},
};
constexpr CodeRow<TpcnTipoImpressao> kTipoImpressao[] = {
    {tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"}, {tiSimplificado, "3"},
    {tiNFCe, "4"}, {tiMsgEletronica, "5"},
};
// These codes start at "1", unlike the tables that start at "0", so the number of an enum value
// cannot stand in for its code.
constexpr CodeRow<TpcnTipoEmissao> kTipoEmissao[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"},
    {teSVCAN, "6"}, {teSVCRS, "7"}, {teSVCSP, "8"}, {teOffLine, "9"},
};
constexpr CodeRow<TpcnTipoAmbiente> kTipoAmbiente[] = {
    {taProducao, "1"}, {taHomologacao, "2"},
};
constexpr CodeRow<TpcnProcessoEmissao> kProcessoEmissao[] = {
    {peAplicativoContribuinte, "0"}, {peAvulsaFisco, "1"}, {peAvulsaContribuinte, "2"},
    {peContribuinteAplicativoFisco, "3"},
};
// Codes 3, 5 and 8 separate national goods by import content, as the names of their values show:
// over 40, up to 40 and over 70.
constexpr CodeRow<TpcnOrigemMercadoria> kOrigemMercadoria[] = {
    {oeNacional, "0"}, {oeEstrangeiraImportacaoDireta, "1"},
    {oeEstrangeiraAdquiridaBrasil, "2"}, {oeNacionalConteudoImportacaoSuperior40, "3"},
    {oeNacionalProcessosBasicos, "4"}, {oeNacionalConteudoImportacaoInferiorIgual40, "5"},
    {oeEstrangeiraImportacaoDiretaSemSimilar, "6"},
    {oeEstrangeiraAdquiridaBrasilSemSimilar, "7"},
    {oeNacionalConteudoImportacaoSuperior70, "8"},
};
// An empty regime reads as the normal regime; writing it gives "3" (last row).
constexpr CodeRow<TpcnCRT> kCRT[] = {
    {crtRegimeNormal, ""}, {crtSimplesNacional, "1"}, {crtSimplesExcessoReceita, "2"},
    {crtRegimeNormal, "3"},
};
constexpr CodeRow<TpcnIndicadorTotal> kIndicadorTotal[] = {
    {itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"},
};
// The empty code stands for no referenced model and has its own value, so an empty text can be
// read and written back unchanged.
constexpr CodeRow<TpcnECFModRef> kECFModRef[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"},
};
constexpr CodeRow<TpcnDestinoOperacao> kDestinoOperacao[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"},
};
constexpr CodeRow<TpcnConsumidorFinal> kConsumidorFinal[] = {
    {cfNao, "0"}, {cfConsumidorFinal, "1"},
};
// The codes jump from "5" to "9", so pcOutros must be found through its row and not by counting.
constexpr CodeRow<TpcnPresencaComprador> kPresencaComprador[] = {
    {pcNao, "0"}, {pcPresencial, "1"}, {pcInternet, "2"}, {pcTeleatendimento, "3"},
    {pcEntregaDomicilio, "4"}, {pcPresencialForaEstabelecimento, "5"}, {pcOutros, "9"},
};
// Here too the codes have a gap: "2" is followed by "9".
constexpr CodeRow<TpcnindIEDest> kindIEDest[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"},
};
// Codes from 10 on have two digits and the lower ones no leading zero: "1" is tvMaritima, while
// "10" is tvEntradaSaidaFicta.
constexpr CodeRow<TpcnTipoViaTransp> kTipoViaTransp[] = {
    {tvMaritima, "1"}, {tvFluvial, "2"}, {tvLacustre, "3"}, {tvAerea, "4"}, {tvPostal, "5"},
    {tvFerroviaria, "6"}, {tvRodoviaria, "7"}, {tvConduto, "8"}, {tvMeiosProprios, "9"},
    {tvEntradaSaidaFicta, "10"}, {tvCourier, "11"}, {tvHandcarry, "12"},
};
constexpr CodeRow<TpcnTipoIntermedio> kTipoIntermedio[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"},
};
// The only table here with a third column, the readable name that IndicadorProcessoToDescricao
// returns. A new row needs that text as well as its code.
constexpr CodeRow<TpcnIndicadorProcesso> kIndicadorProcesso[] = {
    {ipSEFAZ, "0", "SEFAZ"}, {ipJusticaFederal, "1", "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "2", "JUSTIÇA ESTADUAL"}, {ipSecexRFB, "3", "SECEX / RFB"},
    {ipOutros, "9", "OUTROS"},
};

} // namespace

// The comparison is exact, case included: "SP" gives 35, but "sp" gives -1. Callers with typed
// text have to raise it to capitals first, and test for a positive result before using it.
int SiglaUFToCodigoUF(const QString &sigla)
{
    for (const UFRow &row : kUF) {
        if (sigla == QLatin1String(row.sigla))
            return row.codigo;
    }
    return -1;
}

// The reverse search: 35 gives "SP", and a code that is not in the table, -1 included, gives an
// empty text.
QString CodigoUFToSiglaUF(int codigo)
{
    for (const UFRow &row : kUF) {
        if (row.codigo == codigo)
            return QString::fromLatin1(row.sigla);
    }
    return QString();
}

// From here on each enum has a writer and a reader over the same table. The readers pass the
// caller's ok on to fromStr, so it has to be checked before the result is used.
QString IndicadorPagamentoToStr(TpcnIndicadorPagamento v) { return toStr(v, kIndicadorPagamento); }
TpcnIndicadorPagamento StrToIndicadorPagamento(bool &ok, const QString &s)
{
    return fromStr(ok, s, kIndicadorPagamento);
}
QString TipoImpressaoToStr(TpcnTipoImpressao v) { return toStr(v, kTipoImpressao); }
TpcnTipoImpressao StrToTipoImpressao(bool &ok, const QString &s)
{
    return fromStr(ok, s, kTipoImpressao);
}
QString TipoEmissaoToStr(TpcnTipoEmissao v) { return toStr(v, kTipoEmissao); }
TpcnTipoEmissao StrToTipoEmissao(bool &ok, const QString &s) { return fromStr(ok, s, kTipoEmissao); }
QString TipoAmbienteToStr(TpcnTipoAmbiente v) { return toStr(v, kTipoAmbiente); }
TpcnTipoAmbiente StrToTipoAmbiente(bool &ok, const QString &s)
{
    return fromStr(ok, s, kTipoAmbiente);
}
QString ProcessoEmissaoToStr(TpcnProcessoEmissao v) { return toStr(v, kProcessoEmissao); }
TpcnProcessoEmissao StrToProcessoEmissao(bool &ok, const QString &s)
{
    return fromStr(ok, s, kProcessoEmissao);
}
QString OrigemMercadoriaToStr(TpcnOrigemMercadoria v) { return toStr(v, kOrigemMercadoria); }
TpcnOrigemMercadoria StrToOrigemMercadoria(bool &ok, const QString &s)
{
    return fromStr(ok, s, kOrigemMercadoria);
}
// Writing and reading are not exact opposites for this enum: an empty text reads as
// crtRegimeNormal, which is then written as "3". The order of the rows in kCRT matters for that.
QString CRTToStr(TpcnCRT v) { return toStr(v, kCRT); }
TpcnCRT StrToCRT(bool &ok, const QString &s) { return fromStr(ok, s, kCRT); }
QString IndicadorTotalToStr(TpcnIndicadorTotal v) { return toStr(v, kIndicadorTotal); }
TpcnIndicadorTotal StrToIndicadorTotal(bool &ok, const QString &s)
{
    return fromStr(ok, s, kIndicadorTotal);
}
QString ECFModRefToStr(TpcnECFModRef v) { return toStr(v, kECFModRef); }
TpcnECFModRef StrToECFModRef(bool &ok, const QString &s) { return fromStr(ok, s, kECFModRef); }
QString DestinoOperacaoToStr(TpcnDestinoOperacao v) { return toStr(v, kDestinoOperacao); }
TpcnDestinoOperacao StrToDestinoOperacao(bool &ok, const QString &s)
{
    return fromStr(ok, s, kDestinoOperacao);
}
QString ConsumidorFinalToStr(TpcnConsumidorFinal v) { return toStr(v, kConsumidorFinal); }
TpcnConsumidorFinal StrToConsumidorFinal(bool &ok, const QString &s)
{
    return fromStr(ok, s, kConsumidorFinal);
}
QString PresencaCompradorToStr(TpcnPresencaComprador v) { return toStr(v, kPresencaComprador); }
TpcnPresencaComprador StrToPresencaComprador(bool &ok, const QString &s)
{
    return fromStr(ok, s, kPresencaComprador);
}
QString indIEDestToStr(TpcnindIEDest v) { return toStr(v, kindIEDest); }
TpcnindIEDest StrToindIEDest(bool &ok, const QString &s) { return fromStr(ok, s, kindIEDest); }
QString TipoViaTranspToStr(TpcnTipoViaTransp v) { return toStr(v, kTipoViaTransp); }
TpcnTipoViaTransp StrToTipoViaTransp(bool &ok, const QString &s)
{
    return fromStr(ok, s, kTipoViaTransp);
}
QString TipoIntermedioToStr(TpcnTipoIntermedio v) { return toStr(v, kTipoIntermedio); }
TpcnTipoIntermedio StrToTipoIntermedio(bool &ok, const QString &s)
{
    return fromStr(ok, s, kTipoIntermedio);
}
QString IndicadorProcessoToStr(TpcnIndicadorProcesso v) { return toStr(v, kIndicadorProcesso); }
TpcnIndicadorProcesso StrToIndicadorProcesso(bool &ok, const QString &s)
{
    return fromStr(ok, s, kIndicadorProcesso);
}
// Gives the name meant for people, such as "SECEX / RFB" for ipSecexRFB, where
// IndicadorProcessoToStr gives the code "3".
QString IndicadorProcessoToDescricao(TpcnIndicadorProcesso v)
{
    return description(v, kIndicadorProcesso);
}
