/*
 * Gives each code table a plain enum for use in the program and declares functions that turn its
 * values into text and back. A ...ToStr function goes from value to text, and its StrTo... partner
 * goes back, reporting through the bool it takes by reference besides returning a value. Three
 * tables, TSituacaoDFe, TpcteModal and TSchemaDFe, have the reading direction only. The enums
 * number from 0 in declaration order, so their integers are positions and the conversions belong
 * to the functions.
 */
#pragma once

#include <QString>

// Code tables of event types, payment forms, card brands, CF-e means of payment, the event
// author, CSC administration, payment integration, received documents and document direction.

enum TpcnTpEvento {
    // teNaoMapeado comes first, so a value-initialised variable holds it and not a real event.
    // Inserting an entry in the middle shifts the integer of each later one.
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia,
    teManifDestDesconhecimento, teManifDestOperNaoRealizada, teEncerramento, teEPEC,
    teInclusaoCondutor, teMultiModal, teRegistroPassagem, teRegistroPassagemBRId, teEPECNFe,
    teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID, teCTeCancelado,
    teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
    teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
    teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado,
    tePrestDesacordo, teGTV, teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2,
    teMDFeAutorizadoComCTe, teRegPasNfeProMDFe, teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte,
    teCancelamentoMDFeAutComCTe, teAverbacaoExportacao, teAutCteComplementar,
    teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
    teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed,
    teAutorizadoSubcontratacao, teautorizadoServMultimodal, teCancSubst, teAlteracaoPoltrona
};

// This list matches TpcnCodigoMP for its first nine entries, 0 to 8, and then parts: 9 is
// fpDuplicataMercantil here but mpOutros there, and fpOutro is 12. A cast between the two enums is
// therefore wrong.
enum TpcnFormaPagamento {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao,
    fpValeRefeicao, fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario,
    fpSemPagamento, fpOutro
};
// The enums are unscoped, so their enumerators share one namespace; the prefix keeps bcOutros
// apart from mpOutros and taOutros.
enum TpcnBandeiraCartao {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard,
    bcAura, bcCabal, bcOutros
};
enum TpcnCodigoMP {
    mpDinheiro, mpCheque, mpCartaodeCredito, mpCartaodeDebito, mpCreditoLoja,
    mpValeAlimentacao, mpValeRefeicao, mpValePresente, mpValeCombustivel, mpOutros
};
// Zero is tiNaoInformado, so a value-initialised field reads as not informed. TpcnFormaPagamento
// has no such entry: its zero is fpDinheiro.
enum TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };
enum TpcnTipoAutor {
    taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros
};
enum TpcnIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TSituacaoDFe { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum TpcteModal {
    mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal
};
enum TpcnTipoNFe { tnEntrada, tnSaida };
enum TSchemaDFe {
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schresCTe, schprocCTe,
    schprocCTeOS, schprocEventoCTe, schresMDFe, schprocMDFe, schprocEventoMDFe, schresBPe,
    schprocBPe, schprocEventoBPe
};

QString TpEventoToStr(TpcnTpEvento v);
TpcnTpEvento StrToTpEvento(bool &ok, const QString &s);
QString TpEventoToNome(TpcnTpEvento v);

QString FormaPagamentoToStr(TpcnFormaPagamento v);
TpcnFormaPagamento StrToFormaPagamento(bool &ok, const QString &s);
QString FormaPagamentoToDescricao(TpcnFormaPagamento v);
QString BandeiraCartaoToStr(TpcnBandeiraCartao v);
TpcnBandeiraCartao StrToBandeiraCartao(bool &ok, const QString &s);
QString BandeiraCartaoToDescricao(TpcnBandeiraCartao v);
QString CodigoMPToStr(TpcnCodigoMP v);
TpcnCodigoMP StrToCodigoMP(bool &ok, const QString &s);
QString CodigoMPToDescricao(TpcnCodigoMP v);
QString tpIntegraToStr(TtpIntegra v);
TtpIntegra StrTotpIntegra(bool &ok, const QString &s);
QString TipoAutorToStr(TpcnTipoAutor v);
TpcnTipoAutor StrToTipoAutor(bool &ok, const QString &s);
QString IndOperacaoToStr(TpcnIndOperacao v);
TpcnIndOperacao StrToIndOperacao(bool &ok, const QString &s);
// With no ToStr partner, this value cannot be written back through the functions here.
TSituacaoDFe StrToSituacaoDFe(bool &ok, const QString &s);
TpcteModal StrToModal(bool &ok, const QString &s);
QString TipoNFeToStr(TpcnTipoNFe v);
TpcnTipoNFe StrToTipoNFe(bool &ok, const QString &s);

// The schema attribute of a received document ("resNFe_v1.01.xsd", "procNFe") as a value;
// raises Error for a name that is no TSchemaDFe.
TSchemaDFe StrToSchemaDFe(const QString &s);
