/*
 * Converts coded fiscal fields between enumeration values and their short codes by scanning
 * constant tables. The list functions take a position in an array as the ordinal, while the row
 * tables name each value explicitly, so their codes and order need not follow the enumeration.
 * Each CODE_TABLE_FUNCTIONS line binds one row table to a writing and a reading function. Unknown
 * input raises nothing: the code readers clear ok yet still return a value, so callers have to
 * test ok. The UF lookups have a table of their own and report failure through the returned value.
 */
#include "dfe/model/CodeTables.h"

#include "dfe/model/CodeTableHelpers.h"

using namespace CodeTable;

int StrToEnumByList(bool &ok, const QString &text, std::span<const char *const> codes)
{
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (QString::compare(text, QString::fromLatin1(codes[i]), Qt::CaseInsensitive) == 0) {
            ok = true;
            return int(i);
        }
    }
    // Ordinal 0 is also a real value, so only ok tells an unlisted text, or an empty list, from a
    // match on the first element.
    ok = false;
    return 0;
}

QString EnumToStrByList(int value, std::span<const char *const> codes)
{
    // Keeps the index below inside the list: with 3 codes, ordinals 0 to 2 are written, while -1
    // or 3 gives an empty text.
    if (value < 0 || std::size_t(value) >= codes.size())
        return QString();
    return QString::fromLatin1(codes[std::size_t(value)]);
}

namespace {

struct UFRow
{
    const char *sigla;
    int codigo;
};

// Neither column repeats a value, so both lookups can stop at the first hit and each undoes the
// other: "SP" gives 35 and 35 gives "SP".
constexpr UFRow kUF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53},
    {"ES", 32}, {"GO", 52}, {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15},
    {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22}, {"RJ", 33}, {"RN", 24}, {"RS", 43},
    {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17},
};

constexpr CodeRow<TpcnIndicadorPagamento> kIndicadorPagamento[] = {
    {ipVista, "0"}, {ipPrazo, "1"}, {ipOutras, "2"}, {ipNenhum, ""},
};
constexpr CodeRow<TpcnTipoImpressao> kTipoImpressao[] = {
    {tiSemGeracao, "0"}, {tiRetrato, "1"}, {tiPaisagem, "2"}, {tiSimplificado, "3"},
    {tiNFCe, "4"}, {tiMsgEletronica, "5"},
};
// The codes run one ahead of the ordinals: teNormal is ordinal 0 but code "1", so a cast cannot
// replace the table.
constexpr CodeRow<TpcnTipoEmissao> kTipoEmissao[] = {
    {teNormal, "1"}, {teContingencia, "2"}, {teSCAN, "3"}, {teDPEC, "4"}, {teFSDA, "5"},
    {teSVCAN, "6"}, {teSVCRS, "7"}, {teSVCSP, "8"}, {teOffLine, "9"},
};
// The first row doubles as the fallback: "3" reads as taProducao with ok false, which a caller
// ignoring ok would take for a real taProducao.
constexpr CodeRow<TpcnTipoAmbiente> kTipoAmbiente[] = {
    {taProducao, "1"}, {taHomologacao, "2"},
};
constexpr CodeRow<TpcnProcessoEmissao> kProcessoEmissao[] = {
    {peAplicativoContribuinte, "0"}, {peAvulsaFisco, "1"}, {peAvulsaContribuinte, "2"},
    {peContribuinteAplicativoFisco, "3"},
};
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
// The rows run against the enumeration, where itSomaTotalNFe is ordinal 0. Sorting them by ordinal
// would change the value returned for an unlisted text, now itNaoSomaTotalNFe.
constexpr CodeRow<TpcnIndicadorTotal> kIndicadorTotal[] = {
    {itNaoSomaTotalNFe, "0"}, {itSomaTotalNFe, "1"},
};
constexpr CodeRow<TpcnECFModRef> kECFModRef[] = {
    {ECFModRefVazio, ""}, {ECFModRef2B, "2B"}, {ECFModRef2C, "2C"}, {ECFModRef2D, "2D"},
};
constexpr CodeRow<TpcnDestinoOperacao> kDestinoOperacao[] = {
    {doInterna, "1"}, {doInterestadual, "2"}, {doExterior, "3"},
};
constexpr CodeRow<TpcnConsumidorFinal> kConsumidorFinal[] = {
    {cfNao, "0"}, {cfConsumidorFinal, "1"},
};
// The codes jump from 5 to 9, so pcOutros is ordinal 6 but is written as "9".
constexpr CodeRow<TpcnPresencaComprador> kPresencaComprador[] = {
    {pcNao, "0"}, {pcPresencial, "1"}, {pcInternet, "2"}, {pcTeleatendimento, "3"},
    {pcEntregaDomicilio, "4"}, {pcPresencialForaEstabelecimento, "5"}, {pcOutros, "9"},
};
constexpr CodeRow<TpcnindIEDest> kindIEDest[] = {
    {inContribuinte, "1"}, {inIsento, "2"}, {inNaoContribuinte, "9"},
};
// Codes are compared as text and carry no padding: "1" is listed, "01" is not.
constexpr CodeRow<TpcnTipoViaTransp> kTipoViaTransp[] = {
    {tvMaritima, "1"}, {tvFluvial, "2"}, {tvLacustre, "3"}, {tvAerea, "4"}, {tvPostal, "5"},
    {tvFerroviaria, "6"}, {tvRodoviaria, "7"}, {tvConduto, "8"}, {tvMeiosProprios, "9"},
    {tvEntradaSaidaFicta, "10"}, {tvCourier, "11"}, {tvHandcarry, "12"},
};
constexpr CodeRow<TpcnTipoIntermedio> kTipoIntermedio[] = {
    {tiContaPropria, "1"}, {tiContaOrdem, "2"}, {tiEncomenda, "3"},
};
// The third column may hold accents because it is decoded as UTF-8; the codes are decoded as
// Latin-1 and stay ASCII.
constexpr CodeRow<TpcnIndicadorProcesso> kIndicadorProcesso[] = {
    {ipSEFAZ, "0", "SEFAZ"}, {ipJusticaFederal, "1", "JUSTIÇA FEDERAL"},
    {ipJusticaEstadual, "2", "JUSTIÇA ESTADUAL"}, {ipSecexRFB, "3", "SECEX / RFB"},
    {ipOutros, "9", "OUTROS"},
};

} // namespace

int SiglaUFToCodigoUF(const QString &sigla)
{
    for (const UFRow &row : kUF) {
        // Unlike the code tables, this comparison respects case, so "sp" finds nothing.
        if (sigla == QLatin1String(row.sigla))
            return row.codigo;
    }
    return -1;
}

QString CodigoUFToSiglaUF(int codigo)
{
    for (const UFRow &row : kUF) {
        if (row.codigo == codigo)
            return QString::fromLatin1(row.sigla);
    }
    return QString();
}

// Each line expands to two complete function definitions, hence no semicolons. The table's size is
// deduced from the array, so adding a row needs no change here.
CODE_TABLE_FUNCTIONS(IndicadorPagamento, TpcnIndicadorPagamento, kIndicadorPagamento)
CODE_TABLE_FUNCTIONS(TipoImpressao, TpcnTipoImpressao, kTipoImpressao)
CODE_TABLE_FUNCTIONS(TipoEmissao, TpcnTipoEmissao, kTipoEmissao)
CODE_TABLE_FUNCTIONS(TipoAmbiente, TpcnTipoAmbiente, kTipoAmbiente)
CODE_TABLE_FUNCTIONS(ProcessoEmissao, TpcnProcessoEmissao, kProcessoEmissao)
CODE_TABLE_FUNCTIONS(OrigemMercadoria, TpcnOrigemMercadoria, kOrigemMercadoria)
CODE_TABLE_FUNCTIONS(CRT, TpcnCRT, kCRT)
CODE_TABLE_FUNCTIONS(IndicadorTotal, TpcnIndicadorTotal, kIndicadorTotal)
CODE_TABLE_FUNCTIONS(ECFModRef, TpcnECFModRef, kECFModRef)
CODE_TABLE_FUNCTIONS(DestinoOperacao, TpcnDestinoOperacao, kDestinoOperacao)
CODE_TABLE_FUNCTIONS(ConsumidorFinal, TpcnConsumidorFinal, kConsumidorFinal)
CODE_TABLE_FUNCTIONS(PresencaComprador, TpcnPresencaComprador, kPresencaComprador)
CODE_TABLE_FUNCTIONS(indIEDest, TpcnindIEDest, kindIEDest)
CODE_TABLE_FUNCTIONS(TipoViaTransp, TpcnTipoViaTransp, kTipoViaTransp)
CODE_TABLE_FUNCTIONS(TipoIntermedio, TpcnTipoIntermedio, kTipoIntermedio)
CODE_TABLE_FUNCTIONS(IndicadorProcesso, TpcnIndicadorProcesso, kIndicadorProcesso)
QString IndicadorProcessoToDescricao(TpcnIndicadorProcesso v)
{
    return description(v, kIndicadorProcesso);
}
