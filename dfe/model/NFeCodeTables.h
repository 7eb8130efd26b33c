/*
 * Gives the NF-e and NFC-e codes as enums and declares the free functions that turn them into text
 * or numbers and back. From enum to text the value is enough, while from text or number to enum
 * the caller also passes a bool by reference that comes back beside the value. The display
 * functions take a code in the form the model holds it, be that an enum, an integer or a text.
 */
#pragma once

#include <QString>

// Code tables of the NF-e / NFC-e alone: web-service layouts, their schemas, document codes,
// and the display texts of the printed auxiliary document.

enum TLayOut {
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta,
    LayNfeStatusServico, LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN,
    LayNFeConsNFeDest, LayNFeDownloadNFe, LayNfeAutorizacao, LayNfeRetAutorizacao,
    LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC
};
enum TSchemaNFe {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto,
    schEnvEPEC, schconsReciNFe, schconsSitNFe, schconsStatServ, schconsCad, schenvEvento,
    schconsNFeDest, schdownloadNFe, schretEnviNFe, schadmCscNFCe, schdistDFeInt, scheventoEPEC
};
// Go through the converters below to get the code written in a document. A cast would depend on
// the order of the enumerators, which start at zero.
enum TpcnFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum TpcnModeloDF { moNFe, moNFCe };
enum TpcnVersaoDF { ve200, ve300, ve310, ve400 };
enum TpcnVersaoQrCode { veqr000, veqr100, veqr200 };
enum TpcnTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TpcnCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum TpcnTipoArma { taUsoPermitido, taUsoRestrito };
enum TpcnIndEscala { ieRelevante, ieNaoRelevante, ieNenhum };
// When an element that the authority's rejection 938 asks for is written even when zero
// (a setting of the NF-e writer and of the component's configuration).
enum TForcarGeracaoTag { fgtNunca, fgtSomenteProducao, fgtSomenteHomologacao, fgtSempre };
enum TpcnModalidadeFrete {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente,
    mfProprioDestinatario, mfSemFrete
};

QString LayOutToServico(TLayOut v);
TLayOut ServicoToLayOut(bool &ok, const QString &s);
TSchemaNFe LayOutToSchema(TLayOut v);
QString SchemaNFeToStr(TSchemaNFe v);

QString FinalidadeNFeToStr(TpcnFinalidadeNFe v);
// NFeR.cpp hands this function to Valor::codigo as a pointer of type E (*)(bool &, const QString
// &). Changing the parameters or their order stops the reading tables from compiling.
TpcnFinalidadeNFe StrToFinalidadeNFe(bool &ok, const QString &s);
QString ModeloDFToStr(TpcnModeloDF v);
TpcnModeloDF StrToModeloDF(bool &ok, const QString &s);
QString ModeloDFToPrefixo(TpcnModeloDF v);
QString VersaoDFToStr(TpcnVersaoDF v);
double VersaoDFToDbl(TpcnVersaoDF v);
TpcnVersaoDF DblToVersaoDF(bool &ok, double versao);
QString VersaoQrCodeToStr(TpcnVersaoQrCode v);
double VersaoQrCodeToDbl(TpcnVersaoQrCode v);
QString TipoOperacaoToStr(TpcnTipoOperacao v);
TpcnTipoOperacao StrToTipoOperacao(bool &ok, const QString &s);
QString CondicaoVeiculoToStr(TpcnCondicaoVeiculo v);
TpcnCondicaoVeiculo StrToCondicaoVeiculo(bool &ok, const QString &s);
QString TipoArmaToStr(TpcnTipoArma v);
TpcnTipoArma StrToTipoArma(bool &ok, const QString &s);
QString IndEscalaToStr(TpcnIndEscala v);
TpcnIndEscala StrToIndEscala(bool &ok, const QString &s);
QString ModalidadeFreteToStr(TpcnModalidadeFrete v);
TpcnModalidadeFrete StrToModalidadeFrete(bool &ok, const QString &s);

// The parameter type follows the model: tpRest is read as an integer and cCorDENATRAN as text, so
// their descriptions take int and QString.
QString RestricaoVeiculoToDescricao(int codigo);
QString CorDENATRANToDescricao(const QString &codigo);
QString CondicaoVeiculoToDescricao(TpcnCondicaoVeiculo v);
QString VINToDescricao(const QString &codigo);
QString EspecieVeiculoToDescricao(int codigo);
QString TipoVeiculoToDescricao(int codigo);
QString CombustivelToDescricao(const QString &codigo);
QString TipoOperacaoToDescricao(TpcnTipoOperacao v);
QString TipoArmaToDescricao(TpcnTipoArma v);
// Alone among the description functions, this one also needs the layout version.
QString ModalidadeFreteToDescricao(TpcnModalidadeFrete v, TpcnVersaoDF versao);
