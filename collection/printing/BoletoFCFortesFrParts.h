#pragma once

// The controls of the boleto bands, shared by the files that build and fill them.
#include "collection/printing/BoletoFCFortesFr.h"

// The boxes of a ficha de compensação that every layout fills by the same rules (the standard
// layout's payer's receipt repeats them).
struct CamposFicha
{
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Memo *localPagamento = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *especieDoc = nullptr;
    Report::Label *aceite = nullptr;
    Report::Label *dataProcessamento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *usoBanco = nullptr;  // none on the booklet
    Report::Label *carteira = nullptr;
    Report::Label *especie = nullptr;   // none on the booklet, which prints "R$" there
    Report::Label *valorDocumento = nullptr;
    Report::Memo *instrucoes = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *cpfCnpj = nullptr;
    Report::Label *avalista = nullptr;
};

// The standard layout's payer's receipt and ficha: one grid, and the ficha copies what the
// receipt printed just before it.
struct CamposBoleto : CamposFicha
{
    Report::Memo *enderecoCedente = nullptr;
    Report::Label *enderecoAvalista = nullptr;
};

// The ficha that the booklet, the receipt-on-top layout and the detailed invoice each draw at
// their own place.
struct FichaCompensacao : CamposFicha
{
    Report::Label *linhaDigitavel = nullptr;
    Report::Label *enderecoCedente = nullptr;
    Report::Label *cidadePagador = nullptr;
    Report::BarcodeBox *codigoBarras = nullptr;
};

// What a layout writes its own way in the boxes of its ficha (a number format, a separator,
// which carteira, how much of an address).
struct TTucaBoletoFCFortesFr::TextosFicha
{
    QString dataProcessamento;
    QString carteira;
    QString valorDocumento;
    QString enderecoPagador;
    QString avalista;
    // The fichas of their own layout only.
    QString enderecoCedente = {};
    QString cidadePagador = {};
};

struct TTucaBoletoFCFortesFr::Recibo : CamposBoleto
{
    Report::Memo *txtOrientacoesBanco = nullptr;
    Report::Element *reguaOrientacoes = nullptr;
};

struct TTucaBoletoFCFortesFr::Ficha : CamposBoleto
{
    Report::Label *linhaDigitavel = nullptr;
    Report::BarcodeBox *codigoBarras = nullptr;
};

struct TTucaBoletoFCFortesFr::Entrega2
{
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Memo *rlmCedente5 = nullptr;
    Report::Memo *rlmPagador5 = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *dataProcessamento = nullptr;
};

struct TTucaBoletoFCFortesFr::Entrega
{
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Label *localPagamento = nullptr;
    Report::Label *dataProcessamento = nullptr;
};

// The stub beside the ficha.
struct TTucaBoletoFCFortesFr::Carne : FichaCompensacao
{
    Report::Picture *logoCanhoto = nullptr;
    Report::Label *parcela = nullptr;
    Report::Label *vencimentoCanhoto = nullptr;
    Report::Label *agenciaCodigoCanhoto = nullptr;
    Report::Label *valorCanhoto = nullptr;
    Report::Label *numeroDocumentoCanhoto = nullptr;
    Report::Label *nossoNumeroCanhoto = nullptr;
    Report::Memo *cedenteCanhoto = nullptr;
    Report::Memo *pagadorCanhoto = nullptr;
    Report::Label *cpfCnpjCanhoto = nullptr;
    Report::Memo *orientacoes = nullptr;
};

// The payer's receipt over the ficha.
struct TTucaBoletoFCFortesFr::ReciboTopo : FichaCompensacao
{
    Report::Picture *logoRecibo = nullptr;
    Report::Label *codigoBancoRecibo = nullptr;
    Report::Label *linhaDigitavelRecibo = nullptr;
    Report::Label *cedenteRecibo = nullptr;
    Report::Label *agenciaCodigoRecibo = nullptr;
    Report::Label *pagadorRecibo = nullptr;
    Report::Label *nossoNumeroRecibo = nullptr;
    Report::Label *vencimentoRecibo = nullptr;
    Report::Label *numeroDocumentoRecibo = nullptr;
    Report::Label *especieDocRecibo = nullptr;
    Report::Label *valorRecibo = nullptr;
    Report::Memo *orientacoes = nullptr;
};

struct TTucaBoletoFCFortesFr::FaturaCabecalho
{
    Report::Picture *logoEmpresa = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *enderecoCedente = nullptr;
    Report::Label *cidadeCedente = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *competencia = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *cidadePagador = nullptr;
    Report::Label *codigoBaixa = nullptr;
};

struct TTucaBoletoFCFortesFr::FaturaRecibo
{
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Memo *localPagamento = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *enderecoCedente = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *especieDoc = nullptr;
    Report::Label *carteira = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *valorDocumento = nullptr;
};

struct TTucaBoletoFCFortesFr::VersoControles
{
    Report::Picture *logoTopo = nullptr;
    Report::Label *fantasiaTopo = nullptr;
    Report::Picture *logoMeio = nullptr;
    Report::Label *fantasiaMeio = nullptr;
    Report::Memo *destinatario = nullptr;
    Report::Memo *remetente = nullptr;
};
