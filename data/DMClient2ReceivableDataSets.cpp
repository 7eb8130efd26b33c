#include "data/DMClient2.h"

// The client datasets of the second module for payables and their payments, title anticipation,
// collection agencies and agreements, and document types (the instalments' own datasets are the
// receivables area's).
// The client datasets of the second module for receivables, payables and their payments,
// refinancing, IGP-M and document types (title anticipation and collection agencies are the
// banking module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// Payables with their supplier, town and document type; conditions follow the joins.
const char *const kConsultaAPagarSelect =
    "select F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CPF, F.CNPJ, F.FONE1, F.CELULAR1, F.EMAIL1,"
    " F.ENDERECO, F.ENDERECONUM, F.COMPLEMENTO, F.BAIRRO, M.NOMEACENTUADO, F.UF, F.CEP, LAP.ID,"
    " LAP.ID_FORNECEDOR, LAP.ID_TIPO_DOCUMENTO, LAP.ID_CHEQUE_EXT, LAP.ID_USUARIO,"
    " LAP.TIPO_LANCAMENTO, LAP.NUM_NOTA, LAP.PARCELA, LAP.PARCELA_DE, LAP.DT_VENCIMENTO,"
    " LAP.DT_EMISSAO, LAP.VALOR, LAP.NUM_DOCUMENTO, LAP.DT_ULT_PAGTO, LAP.TOTAL_PAGO,"
    " LAP.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAP.TOTAL_MULTA, LAP.TOTAL_JUROS,"
    " LAP.TOTAL_DESCONTO, LAP.ID_EMPRESA, LAP.TOTAL_OUTROS, (LAP.DT_VENCIMENTO - LAP.DT_EMISSAO)"
    " as PRAZO, LAP.IND_AUTORIZACAO, LAP.OBS, LAP.ID_PLANO_CONTA from FORNECEDOR F,"
    " LANCAMENTO_A_PAGAR LAP, MUNICIPIO M, TIPODOCUMENTO TP where F.ID = LAP.ID_FORNECEDOR and"
    " F.ID_MUNICIPIO = M.ID and LAP.ID_TIPO_DOCUMENTO = TP.ID ";

// One row per payment of a payable, with the supplier and the payment type.
const char *const kConsultaAPagarPGSelect =
    "select F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CPF, F.CNPJ, F.FONE1, F.CELULAR1, F.EMAIL1,"
    " F.ENDERECO, F.ENDERECONUM, F.COMPLEMENTO, F.BAIRRO, M.NOMEACENTUADO, F.UF, F.CEP, LAP.ID,"
    " LAP.ID_FORNECEDOR, LAP.ID_TIPO_DOCUMENTO, LAP.ID_CHEQUE_EXT, LAP.ID_USUARIO,"
    " LAP.TIPO_LANCAMENTO, LAP.NUM_NOTA, LAP.PARCELA, LAP.PARCELA_DE, LAP.DT_VENCIMENTO,"
    " LAP.DT_EMISSAO, LAP.VALOR, LAP.NUM_DOCUMENTO, LAP.DT_ULT_PAGTO, LAP.TOTAL_PAGO,"
    " LAP.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAP.TOTAL_MULTA, LAP.TOTAL_JUROS,"
    " LAP.TOTAL_DESCONTO, LAP.ID_EMPRESA, LAP.TOTAL_OUTROS, (LAP.DT_VENCIMENTO - LAP.DT_EMISSAO)"
    " as PRAZO, LAP.IND_AUTORIZACAO, LAPPG.DT_PAGAMENTO as V_DT_PAGAMENTO, LAPPG.VALOR as"
    " VVL_PAGO, LAPPG.VALOR_JUROS as VVL_JUROS, LAPPG.VALOR_MULTA as VVL_MORA,"
    " LAPPG.VALOR_DESCONTO as VVL_DESCONTO, LAPPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO,"
    " LAPPG.ID_PLANO_CONTA, LAPPG.ID_CAIXA, LAPPG.ID_CAIXA_MOVIMENTO, TPTO.DESCRICAO as"
    " V_TIPODEPAGAMENTO, LAPPG.VALOR_OUTROS as VV_OUTROS from FORNECEDOR F, LANCAMENTO_A_PAGAR"
    " LAP, LANCAMENTO_A_PAGAR_PG LAPPG, TIPOPAGAMENTO TPTO, MUNICIPIO M, TIPODOCUMENTO TP where"
    " F.ID = LAP.ID_FORNECEDOR and LAPPG.ID_LANCAMENTO_A_PAGAR = LAP.ID and LAPPG.ID_EMPRESA ="
    " LAP.ID_EMPRESA and LAPPG.ID_TIPO_PAGAMENTO = TPTO.ID and F.ID_MUNICIPIO = M.ID and"
    " LAP.ID_TIPO_DOCUMENTO = TP.ID ";

// clang-format off
const DataSetDecl kReceivablesAndPayables[] = {
    {"cdsTipoDocumento", "TIPODOCUMENTO",
     "dspTipoDocumento", "sdsTipoDocumento", kText | kBlobs, kAll,
     "ID integer req key; DESCRICAO string(30) req",
     "select * from TIPODOCUMENTO order by DESCRICAO"},
    {"cdsLancamento_A_Pagar", "LANCAMENTO_A_PAGAR",
     "dspLancamento_A_Pagar", "sdsLancamento_A_Pagar", kText, kKeyOnly,
     "ID integer req key; ID_EMPRESA integer req key; ID_TIPO_DOCUMENTO integer req; "
     "ID_CHEQUE_EXT integer req; ID_CHEQUE_INT integer req; ID_USUARIO integer req; "
     "TIPO_LANCAMENTO char(1) req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_EMISSAO date req; DT_VENCIMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "ID_FORNECEDOR integer req; NUM_NOTA string(9); SERIE_NOTA string(3) req; "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); DIAS_PG integer; "
     "INDICE_REAJUSTE decimal(15,6); VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); OBS memo; "
     "IND_AUTORIZACAO char(1); ID_PLANO_CONTA integer; xSaldo currency calc fmt(#,##0.00); "
     "xTipo_Lancamento string(11) calc; xAutorizado string(5) calc; "
     "loockupTipoDocumento string(20) lookup(cdsTipoDocumento, ID_TIPO_DOCUMENTO=ID, DESCRICAO)",
     "select * from LANCAMENTO_A_PAGAR where ID = 0"},
    {"cdsLancamento_A_Pagar_PG", "LANCAMENTO_A_PAGAR_PG",
     "dspLancamento_A_Pagar_PG", "sdsLancamento_A_Pagar_PG", kText, kKeyOnly,
     "ID integer req key; ID_LANCAMENTO_A_PAGAR integer req key; ID_EMPRESA integer req key; "
     "ID_TIPO_PAGAMENTO integer req; ID_USUARIO integer req; ID_CAIXA_MOVIMENTO integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; ID_CHEQUE_INTERNO integer req; "
     "PARCELA_PG integer req; DT_PAGAMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "TAXA_DESCONTO decimal(8,5) fmt(##0.00); VALOR_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "TAXA_JUROS decimal(8,5) fmt(##0.00); VALOR_JUROS decimal(15,2) fmt(#,##0.00); "
     "TAXA_MULTA decimal(8,5) fmt(##0.00); VALOR_MULTA decimal(15,2) fmt(#,##0.00); "
     "TAXA_OUTROS decimal(12,5) fmt(##0.00); VALOR_OUTROS decimal(15,2) fmt(#,##0.00); "
     "DIAS_PG integer; ID_BANCO_CONTA_EXTRATO integer; xValorPago currency calc fmt(#,##0.00); "
     "xValor currency calc fmt(#,##0.00); xValor_Desconto currency calc fmt(#,##0.00); "
     "xValor_Juros currency calc fmt(#,##0.00); xValor_Multa currency calc fmt(#,##0.00); "
     "xValor_Outros float calc fmt(#,##0.00); "
     "lookupTipoPagamento string(20) lookup(DMClient.cdsTipoPagamento, ID_TIPO_PAGAMENTO=ID, "
     "DESCRICAO); "
     "lookupPlanoConta string(50) lookup(cdsPlano_Conta, ID_PLANO_CONTA=ID, DESCRICAO)",
     "select * from LANCAMENTO_A_PAGAR_PG where ID = 0"},
    {"cdsConsulta_A_Pagar", "LANCAMENTO_A_PAGAR",
     "dspConsulta_A_Pagar", "sdsConsulta_A_Pagar", kText | kCascade, kKeyOnly,
     "NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; CPF string(14); "
     "CNPJ string(18); FONE1 string(18); CELULAR1 string(18); EMAIL1 string(100); "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; PARCELA integer req; "
     "PARCELA_DE integer req; DT_VENCIMENTO date req; DT_EMISSAO date req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "NUM_NOTA string(9); ID_EMPRESA integer req; TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "PRAZO integer req; IND_AUTORIZACAO char(1); OBS memo; ID_PLANO_CONTA integer; "
     "xSaldoAPagar currency calc fmt(#,##0.00); xValor currency calc fmt(#,##0.00); "
     "xTotalAPagar currency calc fmt(#,##0.00); xTotal_Pago currency calc fmt(#,##0.00); "
     "xTipo_Lancamento string(8) calc; xParcelaDe string(10) calc; xSaldado string(30) calc; "
     "xCheck string(5) internal; xAutorizado string(5) calc",
     kConsultaAPagarSelect},
    {"cdsConsulta_A_Pagar_PG", "LANCAMENTO_A_PAGAR",
     "dspConsulta_A_Pagar_PG", "sdsConsulta_A_Pagar_PG", kText | kBlobs, kKeyOnly,
     "NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; CPF string(14); "
     "CNPJ string(18); FONE1 string(18); CELULAR1 string(18); EMAIL1 string(100); "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; NUM_NOTA string(11); "
     "PARCELA integer req; PARCELA_DE integer req; DT_VENCIMENTO date req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "V_DT_PAGAMENTO date req; VVL_PAGO decimal(15,2) req fmt(#,##0.00); "
     "VVL_JUROS decimal(15,2) fmt(#,##0.00); VVL_MORA decimal(15,2) fmt(#,##0.00); "
     "VVL_DESCONTO decimal(15,2) fmt(#,##0.00); V_ID_TIPO_PAGAMENTO integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; ID_CAIXA_MOVIMENTO integer req; "
     "V_TIPODEPAGAMENTO string(30) req; TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "VV_OUTROS decimal(15,2) fmt(#,##0.00); PRAZO integer req; "
     "xValor float calc fmt(#,##0.00); xValor_Pago float calc fmt(#,##0.00); "
     "xValor_Juros float calc fmt(#,##0.00); xValor_Mora float calc fmt(#,##0.00); "
     "xValor_Desconto float calc fmt(#,##0.00); xSaldoAPagar float calc fmt(#,##0.00); "
     "xTotalAPagar float calc fmt(#,##0.00); xTotal_Pago float calc fmt(#,##0.00); "
     "xValor_Outros float calc fmt(#,##0.00)",
     kConsultaAPagarPGSelect},
    {"cdsHistorico_Cobranca", "HISTORICO_COBRANCA",
     "dspHistorico_Cobranca", "sdsHistorico_Cobranca", kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_LANCTO_A_RECEBER integer req; DATA date; "
     "OCORRENCIA string(200); HORA time",
     "select * from HISTORICO_COBRANCA where ID = 0"},
};
// clang-format on

} // namespace

void TDMClient2::declareReceivablesAndPayables()
{
    for (const DataSetDecl &decl : kReceivablesAndPayables)
        declare(decl);
}
