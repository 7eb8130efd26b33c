#pragma once

#include <QString>
#include <span>

// Every coded field of the fiscal documents is an enumeration in memory and a short code text
// in XML, TXT and ini files. A code table is an ordered list of rows; its order is part of the
// definition: reading and writing both visit every row and the last matching row wins, an
// unlisted text reads as the first row's value (ok false) and a value without a row writes "".

template <typename E>
struct CodeRow
{
    E value;
    const char *code;             // ASCII code text
    const char *text = nullptr;   // display text (UTF-8) where the table has one
};

template <typename E>
E StrToEnumByTable(bool &ok, const QString &text, std::span<const CodeRow<E>> table)
{
    ok = false;
    E result = table.front().value;
    for (const CodeRow<E> &row : table) {
        if (QString::compare(text, QLatin1StringView(row.code), Qt::CaseInsensitive) == 0) {
            result = row.value;
            ok = true;
        }
    }
    return result;
}

template <typename E>
QString EnumToStrByTable(E value, std::span<const CodeRow<E>> table)
{
    QString result;
    for (const CodeRow<E> &row : table) {
        if (row.value == value)
            result = QString::fromLatin1(row.code);
    }
    return result;
}

// The display text of a value (last matching row), empty when the table has none.
template <typename E>
QString EnumToDescricaoByTable(E value, std::span<const CodeRow<E>> table)
{
    QString result;
    for (const CodeRow<E> &row : table) {
        if (row.value == value && row.text)
            result = QString::fromUtf8(row.text);
    }
    return result;
}

// List form: the code of ordinal i is element i; reading stops at the first match (so where
// two ordinals share a code the lower one is read) and an unlisted text reads as ordinal 0.
int StrToEnumByList(bool &ok, const QString &text, std::span<const char *const> codes);
QString EnumToStrByList(int value, std::span<const char *const> codes);

// UF table: abbreviation <-> IBGE state code of the 27 federation units.
int SiglaUFToCodigoUF(const QString &sigla);    // exact case; -1 when unlisted
QString CodigoUFToSiglaUF(int codigo);          // "" when unlisted

enum TpcnIndicadorPagamento { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TpcnTipoImpressao {
    tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica
};
enum TpcnTipoEmissao {
    teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine
};
enum TpcnTipoAmbiente { taProducao, taHomologacao };
enum TpcnProcessoEmissao {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum TpcnOrigemMercadoria {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil,
    oeNacionalConteudoImportacaoSuperior40, oeNacionalProcessosBasicos,
    oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
enum TpcnCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TpcnIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TpcnECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TpcnDestinoOperacao { doInterna, doInterestadual, doExterior };
enum TpcnConsumidorFinal { cfNao, cfConsumidorFinal };
enum TpcnPresencaComprador {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio,
    pcPresencialForaEstabelecimento, pcOutros
};
enum TpcnindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TpcnTipoViaTransp {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria,
    tvConduto, tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry
};
enum TpcnTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TpcnIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };

QString IndicadorPagamentoToStr(TpcnIndicadorPagamento v);
TpcnIndicadorPagamento StrToIndicadorPagamento(bool &ok, const QString &s);
QString TipoImpressaoToStr(TpcnTipoImpressao v);
TpcnTipoImpressao StrToTipoImpressao(bool &ok, const QString &s);
QString TipoEmissaoToStr(TpcnTipoEmissao v);
TpcnTipoEmissao StrToTipoEmissao(bool &ok, const QString &s);
QString TipoAmbienteToStr(TpcnTipoAmbiente v);
TpcnTipoAmbiente StrToTipoAmbiente(bool &ok, const QString &s);
QString ProcessoEmissaoToStr(TpcnProcessoEmissao v);
TpcnProcessoEmissao StrToProcessoEmissao(bool &ok, const QString &s);
QString OrigemMercadoriaToStr(TpcnOrigemMercadoria v);
TpcnOrigemMercadoria StrToOrigemMercadoria(bool &ok, const QString &s);
QString CRTToStr(TpcnCRT v);
TpcnCRT StrToCRT(bool &ok, const QString &s);
QString IndicadorTotalToStr(TpcnIndicadorTotal v);
TpcnIndicadorTotal StrToIndicadorTotal(bool &ok, const QString &s);
QString ECFModRefToStr(TpcnECFModRef v);
TpcnECFModRef StrToECFModRef(bool &ok, const QString &s);
QString DestinoOperacaoToStr(TpcnDestinoOperacao v);
TpcnDestinoOperacao StrToDestinoOperacao(bool &ok, const QString &s);
QString ConsumidorFinalToStr(TpcnConsumidorFinal v);
TpcnConsumidorFinal StrToConsumidorFinal(bool &ok, const QString &s);
QString PresencaCompradorToStr(TpcnPresencaComprador v);
TpcnPresencaComprador StrToPresencaComprador(bool &ok, const QString &s);
QString indIEDestToStr(TpcnindIEDest v);
TpcnindIEDest StrToindIEDest(bool &ok, const QString &s);
QString TipoViaTranspToStr(TpcnTipoViaTransp v);
TpcnTipoViaTransp StrToTipoViaTransp(bool &ok, const QString &s);
QString TipoIntermedioToStr(TpcnTipoIntermedio v);
TpcnTipoIntermedio StrToTipoIntermedio(bool &ok, const QString &s);
QString IndicadorProcessoToStr(TpcnIndicadorProcesso v);
TpcnIndicadorProcesso StrToIndicadorProcesso(bool &ok, const QString &s);
QString IndicadorProcessoToDescricao(TpcnIndicadorProcesso v);
