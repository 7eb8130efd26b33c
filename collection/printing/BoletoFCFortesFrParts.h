#pragma once

// The controls of the boleto bands, shared by the files that build and fill them.
#include "collection/printing/BoletoFCFortesFr.h"

// The boxes that a payer's receipt and a ficha have in common: the ficha of the standard
// layout copies them from the receipt printed just before it.
struct CamposBoleto
{
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Memo *localPagamento = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *cedente = nullptr;
    Report::Memo *enderecoCedente = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *especieDoc = nullptr;
    Report::Label *aceite = nullptr;
    Report::Label *dataProcessamento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *usoBanco = nullptr;
    Report::Label *carteira = nullptr;
    Report::Label *especie = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Memo *instrucoes = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *cpfCnpj = nullptr;
    Report::Label *avalista = nullptr;
    Report::Label *enderecoAvalista = nullptr;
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

struct TTucaBoletoFCFortesFr::Carne
{
    // Stub.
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
    // Ficha.
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Label *linhaDigitavel = nullptr;
    Report::Memo *localPagamento = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *enderecoCedente = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *especieDoc = nullptr;
    Report::Label *aceite = nullptr;
    Report::Label *dataProcessamento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *carteira = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Memo *instrucoes = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *cidadePagador = nullptr;
    Report::Label *cpfCnpj = nullptr;
    Report::Label *avalista = nullptr;
    Report::BarcodeBox *codigoBarras = nullptr;
};

struct TTucaBoletoFCFortesFr::ReciboTopo
{
    // Payer's receipt.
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
    // Ficha.
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Label *linhaDigitavel = nullptr;
    Report::Memo *localPagamento = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *enderecoCedente = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *especieDoc = nullptr;
    Report::Label *aceite = nullptr;
    Report::Label *dataProcessamento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *usoBanco = nullptr;
    Report::Label *carteira = nullptr;
    Report::Label *especie = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Memo *instrucoes = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *cidadePagador = nullptr;
    Report::Label *cpfCnpj = nullptr;
    Report::Label *avalista = nullptr;
    Report::BarcodeBox *codigoBarras = nullptr;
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

struct TTucaBoletoFCFortesFr::FaturaFicha
{
    Report::Picture *logo = nullptr;
    Report::Label *codigoBanco = nullptr;
    Report::Label *linhaDigitavel = nullptr;
    Report::Memo *localPagamento = nullptr;
    Report::Label *vencimento = nullptr;
    Report::Label *cedente = nullptr;
    Report::Label *enderecoCedente = nullptr;
    Report::Label *agenciaCodigo = nullptr;
    Report::Label *dataDocumento = nullptr;
    Report::Label *numeroDocumento = nullptr;
    Report::Label *especieDoc = nullptr;
    Report::Label *aceite = nullptr;
    Report::Label *dataProcessamento = nullptr;
    Report::Label *nossoNumero = nullptr;
    Report::Label *usoBanco = nullptr;
    Report::Label *carteira = nullptr;
    Report::Label *especie = nullptr;
    Report::Label *valorDocumento = nullptr;
    Report::Memo *instrucoes = nullptr;
    Report::Label *pagador = nullptr;
    Report::Label *enderecoPagador = nullptr;
    Report::Label *cidadePagador = nullptr;
    Report::Label *cpfCnpj = nullptr;
    Report::Label *avalista = nullptr;
    Report::BarcodeBox *codigoBarras = nullptr;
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
