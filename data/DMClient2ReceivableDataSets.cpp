#include "data/DMClient2.h"

// The client datasets of the second module for payables and their payments, title anticipation,
// collection agencies and agreements, and document types (the instalments' own datasets are the
// receivables area's).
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

// Anticipation batches with their bank account.
const char *const kConsultaLancAntecipadoSelect =
    "select LAR_ANT.ID, LAR_ANT.ID_BANCO_CONTA, LAR_ANT.DATA_MARCADO_ANTECIPADO,"
    " LAR_ANT.REMESSA_ENVIADA, LAR_ANT.DATA_ENVIO, LAR_ANT.TAXA_JUROS,"
    " LAR_ANT.VALOR_EMISSAO_TITULO, LAR_ANT.QUANTIDADE_TITULOS, LAR_ANT.TOTAL_TITULOS,"
    " LAR_ANT.TOTAL_TITULOS_JUROS, LAR_ANT.DATA_ALT as DTALT_ANTECIPADO, CONT.AGENCIA,"
    " CONT.NUM_CONTA, CONT.CORRENTISTA from LANCAMENTO_ANTECIPACAO LAR_ANT inner join"
    " BANCO_CONTA CONT on CONT.ID = LAR_ANT.ID_BANCO_CONTA where 1=1 ";

// Anticipations of receivables with their chart-of-accounts entry, bank account and bank.
const char *const kAntecipacaoRecebiveisRelSelect =
    "select AR.ID_EMPRESA, AR.ID_BANCO_CONTA, AR.ID_PLANO_CONTA, AR.DATA, AR.ID_USUARIO,"
    " AR.TIPO_RECEBIVEL, AR.VALOR_BRUTO, AR.VALOR_LIQUIDO, AR.OBS, PLC.CONTA as"
    " PLANOCONTA_CONTA, PLC.DESCRICAO as PLANOCONTA_DESCRICAO, BC.AGENCIA, BC.NUM_CONTA,"
    " BC.CORRENTISTA, B.NOME as BANCO_NOME from ANTECIPACAO_RECEBIVEIS AR inner join PLANO_CONTA"
    " PLC on PLC.ID = AR.ID_PLANO_CONTA inner join BANCO_CONTA BC on BC.ID = AR.ID_BANCO_CONTA"
    " and BC.ID_EMPRESA = AR.ID_EMPRESA inner join BANCO B on B.ID = BC.ID_BANCO where 1=1 ";

// Titles anticipated per day and bank account, with the day's anticipation record.
const char *const kControleTituloBancarioSelect =
    "select 'Antecipação Título' as TIPOOPERACAO, B.CODIGO as CODIGOBANCO, B.NOME as NOMEBANCO,"
    " LAR_ANT.DATA_ANTECIPADO as DATAOPERACAO, sum(LAR.VALOR) as TOTALVALORTITULOS,"
    " count(LAR.ID) as QUANTIDADETITULOS, BC.ID as ID_BANCO_CONTA, BC.AGENCIA, BC.NUM_CONTA,"
    " AR.VALOR_BRUTO as VALORBRUNTO_ANT, AR.VALOR_LIQUIDO as VALORLIQUIDO_ANT, AR.ID_PLANO_CONTA"
    " as ANTRECEBIVEIS_ID_PLANO_CONTA from LANCAMENTO_A_RECEBER LAR left join"
    " LANCAMENTO_A_RECEBER_ANTECIPADO LAR_ANT on LAR_ANT.ID_LANCAMENTO_A_RECEBER = LAR.ID and"
    " LAR_ANT.ID_EMPRESA = LAR.ID_EMPRESA left join BANCO_CONTA BC on BC.ID ="
    " LAR_ANT.ID_BANCO_CONTA and BC.ID_EMPRESA = LAR_ANT.ID_EMPRESA left join BANCO B on B.ID ="
    " BC.ID_BANCO left join ANTECIPACAO_RECEBIVEIS AR on AR.ID_EMPRESA = LAR_ANT.ID_EMPRESA and"
    " AR.ID_BANCO_CONTA = LAR_ANT.ID_BANCO_CONTA and AR.DATA = LAR_ANT.DATA_ANTECIPADO and"
    " AR.TIPO_RECEBIVEL = 'ANTECIPAÇÃO TITULO' where LAR_ANT.ID_EMPRESA is not null group by 1,"
    " 2, 3, 4, 7, 8, 9, 10, 11, 12 ";

// Instalments with their bank-title anticipation, account and bank. The account's company repeats
// the instalment's and comes as ID_EMPRESA_1, as the selectors name it.
const char *const kConsultaTituloBancarioSelect =
    "select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM,"
    " C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE,"
    " LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO,"
    " LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO,"
    " LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS,"
    " LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1,"
    " V.CELULAR1 as VENDEDORCELULAR1, LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS,"
    " (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO, LAR_ANT.ID_LANCAMENTO_A_RECEBER,"
    " LAR_ANT.ID_BANCO_CONTA, LAR_ANT.DATA_ANTECIPADO, LAR_ANT.DIAS, LAR_ANT.TAXA_JUROS,"
    " LAR_ANT.VALOR_JUROS, LAR_ANT.NOSSO_NUMERO, BC.ID_EMPRESA as ID_EMPRESA_1, BC.ID_BANCO,"
    " BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, BANCO.NOME as BANCONOME, BANCO.CODIGO as"
    " BANCOCODIGO, (LAR.DT_VENCIMENTO - LAR_ANT.DATA_ANTECIPADO) as PRAZO_ANTECIPACAO from"
    " LANCAMENTO_A_RECEBER LAR left join LANCAMENTO_A_RECEBER_ANTECIPADO LAR_ANT on LAR.ID ="
    " LAR_ANT.ID_LANCAMENTO_A_RECEBER inner join CLIENTE C on C.ID = LAR.ID_CLIENTE and"
    " C.ID_EMPRESA = LAR.ID_EMPRESA inner join VENDEDOR V on V.ID = LAR.ID_VENDEDOR and"
    " V.ID_EMPRESA = LAR.ID_EMPRESA inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO inner join"
    " TIPODOCUMENTO TP on TP.ID = LAR.ID_TIPO_DOCUMENTO left join BANCO_CONTA BC on BC.ID ="
    " LAR_ANT.ID_BANCO_CONTA left join BANCO on BANCO.ID = BC.ID_BANCO where 1=1 ";

// Instalments handed to a collection agency, with the agency and the consultation columns.
const char *const kContasCobrancaSelect =
    "select COB.ID_EMPRESA_COBRANCA, EC.NOME as EMP_COBRANCA, COB.SALDO_COBRADO,"
    " COB.DATA_COBRANCA, EC.ID_TIPO_COBRANCA, TPCOB.DESCRICAO as DESCR_TIPO_COBRANCA, C.NOME,"
    " C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM, C.COMPLEMENTO,"
    " C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO,"
    " LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO, LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA,"
    " LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO, LAR.DT_VENCIMENTO, LAR.VALOR,"
    " LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO, LAR.QTD_PAGTOS, TP.DESCRICAO as"
    " TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS, LAR.TOTAL_DESCONTO, LAR.ANTECIPADO,"
    " V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1, V.CELULAR1 as VENDEDORCELULAR1,"
    " LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS, (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO,"
    " LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE, LAR.VALOR_ORIGINAL, LAR.TOTAL_HONORARIOS from"
    " CLIENTE C, VENDEDOR V, MUNICIPIO M, TIPODOCUMENTO TP, LANCAMENTO_A_RECEBER LAR inner join"
    " COBRANCA_LANCAMENTO_A_RECEBER COB on LAR.ID = COB.ID_LANCAMENTO_A_RECEBER and"
    " LAR.ID_EMPRESA = COB.ID_EMPRESA left outer join EMPRESA_COBRANCA EC on"
    " COB.ID_EMPRESA_COBRANCA = EC.ID and COB.ID_EMPRESA = EC.ID_EMPRESA inner join"
    " TIPO_COBRANCA TPCOB on EC.ID_TIPO_COBRANCA = TPCOB.ID where C.ID = LAR.ID_CLIENTE and"
    " C.ID_EMPRESA = LAR.ID_EMPRESA and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA"
    " and LAR.ID_TIPO_DOCUMENTO = TP.ID and C.ID_MUNICIPIO = M.ID ";

// Instalments of a payment agreement made through a collection agency.
const char *const kContasAcordoSelect =
    "select COB.ID_EMPRESA_COBRANCA, EC.NOME as EMP_COBRANCA, COB.SALDO_COBRADO,"
    " COB.DATA_COBRANCA, EC.ID_TIPO_COBRANCA, TPCOB.DESCRICAO as DESCR_TIPO_COBRANCA, CA.ID as"
    " NR_ACORDO, C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO,"
    " C.ENDERECONUM, C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID,"
    " LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO,"
    " LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO,"
    " LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS,"
    " LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1,"
    " V.CELULAR1 as VENDEDORCELULAR1, LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS,"
    " (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO, LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE,"
    " LAR.VALOR_ORIGINAL, LAR.TOTAL_HONORARIOS from CLIENTE C, VENDEDOR V, MUNICIPIO M,"
    " TIPODOCUMENTO TP, LANCAMENTO_A_RECEBER LAR inner join COBRANCA_LANCAMENTO_A_RECEBER COB on"
    " LAR.ID = COB.ID_LANCAMENTO_A_RECEBER and LAR.ID_EMPRESA = COB.ID_EMPRESA left outer join"
    " EMPRESA_COBRANCA EC on COB.ID_EMPRESA_COBRANCA = EC.ID and COB.ID_EMPRESA = EC.ID_EMPRESA"
    " inner join TIPO_COBRANCA TPCOB on EC.ID_TIPO_COBRANCA = TPCOB.ID inner join"
    " COBRANCA_ACORDO CA on CA.ID = COB.ID_COBRANCA_ACORDO and CA.ID_EMPRESA = EC.ID_EMPRESA and"
    " CA.ID_EMPRESA_COBRANCA = EC.ID where C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA ="
    " LAR.ID_EMPRESA and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA and"
    " LAR.ID_TIPO_DOCUMENTO = TP.ID and C.ID_MUNICIPIO = M.ID ";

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
    {"cdsConsulta_Lanc_Antecipado", "LANCAMENTO_ANTECIPACAO",
     "dspConsulta__Lanc_Antecipado", "sdsConsulta_Lanc_Antecipado", kText, kKeyOnly,
     "ID integer req; ID_BANCO_CONTA integer req; DATA_MARCADO_ANTECIPADO timestamp; "
     "REMESSA_ENVIADA char(1); DATA_ENVIO timestamp; TAXA_JUROS decimal(15,2) fmt(##0.00); "
     "VALOR_EMISSAO_TITULO decimal(15,2) fmt(#,##0.00); QUANTIDADE_TITULOS integer; "
     "TOTAL_TITULOS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_TITULOS_JUROS decimal(15,2) fmt(#,##0.00); DTALT_ANTECIPADO timestamp; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); "
     "xCustoEnvioTitulo currency calc fmt(#,##0.00); "
     "xCustoOperacao currency calc fmt(#,##0.00); xRemessa_enviada string(5) calc",
     kConsultaLancAntecipadoSelect},
    {"cdsLancamento_antecipacao", "LANCAMENTO_ANTECIPACAO",
     "dspLancamento_antecipacao", "sdsLancamento_antecipacao", kText, kAll,
     "ID integer req key; ID_BANCO_CONTA integer req; ID_EMPRESA integer req; "
     "ID_USUARIO integer req; DATA_MARCADO_ANTECIPADO timestamp; REMESSA_ENVIADA char(1); "
     "DATA_ENVIO timestamp; TAXA_JUROS decimal(15,2) fmt(##0.00); "
     "VALOR_EMISSAO_TITULO decimal(15,2) fmt(#,##0.00); QUANTIDADE_TITULOS integer; "
     "TOTAL_TITULOS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_TITULOS_JUROS decimal(15,2) fmt(#,##0.00); DATA_ALT timestamp",
     "select * from LANCAMENTO_ANTECIPACAO where ID = 0"},
    {"cdsLancamento_A_Receber_Antecipado", "LANCAMENTO_A_RECEBER_ANTECIPADO",
     "dspLancamento_A_Receber_Antecipado", "sdsLancamento_A_Receber_Antecipado", kText, kKeyOnly,
     "ID_LANCAMENTO_A_RECEBER integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "ID_BANCO_CONTA integer req; DATA_ANTECIPADO date; DIAS integer; "
     "TAXA_JUROS decimal(15,2) fmt(##0.00); VALOR_JUROS decimal(15,2) fmt(#,##0.00); "
     "NOSSO_NUMERO integer",
     "select * from LANCAMENTO_A_RECEBER_ANTECIPADO where ID_LANCAMENTO_A_RECEBER = 0"},
    {"cdsAntecipacao_Recebiveis", "ANTECIPACAO_RECEBIVEIS",
     "dspAntecipacao_Recebiveis", "sdsAntecipacao_Recebiveis", kText, kKeyOnly,
     "ID_EMPRESA integer req key; ID_BANCO_CONTA integer req key; ID_PLANO_CONTA integer req; "
     "DATA date req key; ID_USUARIO integer req; TIPO_RECEBIVEL char(20) key; "
     "VALOR_BRUTO decimal(15,2) fmt(#,##0.00); VALOR_LIQUIDO decimal(15,2) fmt(#,##0.00); "
     "OBS memo",
     "select * from ANTECIPACAO_RECEBIVEIS where DATA = DATE '1899-12-30'"},
    {"cdsAntecipacao_RecebiveisRel", "ANTECIPACAO_RECEBIVEIS",
     "dspAntecipacao_RecebiveisRel", "sdsAntecipacao_RecebiveisRel", kText, kKeyOnly,
     "ID_EMPRESA integer req; ID_BANCO_CONTA integer req; ID_PLANO_CONTA integer req; "
     "DATA date req; ID_USUARIO integer req; TIPO_RECEBIVEL char(20); "
     "VALOR_BRUTO decimal(15,2) fmt(#,##0.00); VALOR_LIQUIDO decimal(15,2) fmt(#,##0.00); "
     "OBS memo; PLANOCONTA_CONTA string(20) req; PLANOCONTA_DESCRICAO string(120) req; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); BANCO_NOME string(100)",
     kAntecipacaoRecebiveisRelSelect},
    {"cdsControle_Titulo_Bancario", "LANCAMENTO_A_RECEBER",
     "dspControle_Titulo_Bancario", "sdsControle_Titulo_Bancario", kText, kKeyOnly,
     "TIPOOPERACAO char(10) req; CODIGOBANCO integer req; NOMEBANCO string(100); "
     "DATAOPERACAO date; TOTALVALORTITULOS decimal(15,2) fmt(#,##0.00); "
     "QUANTIDADETITULOS integer req; ID_BANCO_CONTA integer req; AGENCIA string(10); "
     "NUM_CONTA string(10); VALORBRUNTO_ANT decimal(15,2) fmt(#,##0.00); "
     "VALORLIQUIDO_ANT decimal(15,2) fmt(#,##0.00); ANTRECEBIVEIS_ID_PLANO_CONTA integer req; "
     "xTotalValorTitulos float calc fmt(#,##0.00); xQuantidadeTitulos float calc; "
     "xValorBruto_Ant float calc fmt(#,##0.00); xValorLiquido_Ant float calc fmt(#,##0.00); "
     "xDesagio float calc fmt(0.00 %)",
     kControleTituloBancarioSelect},
    {"cdsConsulta_Titulo_Bancario", "LANCAMENTO_A_RECEBER",
     "dspConsulta_Titulo_Bancario", "sdsConsulta_Titulo_Bancario", kText, kKeyOnly,
     "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_VENDEDOR integer; ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; "
     "NUM_NOTA integer req; PARCELA integer req; PARCELA_DE integer req; DT_EMISSAO date req; "
     "DT_VENCIMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); "
     "DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "ANTECIPADO char(1); ID_EMPRESA_1 integer; RAZAO string(50); "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); PRAZO integer req; "
     "NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); VENDEDORCELULAR1 string(18); "
     "ID_EMPRESA integer; ID_LANCAMENTO_A_RECEBER integer; ID_BANCO_CONTA integer; "
     "DATA_ANTECIPADO date; DIAS integer; TAXA_JUROS decimal(15,2) fmt(##0.00); "
     "VALOR_JUROS decimal(15,2) fmt(#,##0.00); NOSSO_NUMERO integer; ID_BANCO integer; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); BANCONOME string(100); "
     "BANCOCODIGO integer; PRAZO_ANTECIPACAO integer; "
     "xSaldoAPagar currency calc fmt(#,##0.00); xValor currency calc fmt(#,##0.00); "
     "xTotalAPagar currency calc fmt(#,##0.00); xTotal_Pago currency calc fmt(#,##0.00); "
     "xSaldado string(30) calc; xAntecipado string(5) calc; xTipo_Lancamento string(10) calc; "
     "xParcelaDe string(8) calc; xCheck string(20) internal; "
     "xValorLiquidoAntecipacao currency calc fmt(#,##0.00); "
     "xValor_Juros currency calc fmt(#,##0.00); xPrazo_Ant float calc",
     kConsultaTituloBancarioSelect},
    {"cdsEmpresa_Cobranca", "EMPRESA_COBRANCA",
     "dspEmpresa_Cobranca", "sdsEmpresa_Cobranca", kText | kCascade, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_TIPO_COBRANCA integer req; "
     "NOME string(50) req; ENDERECO string(50); ENDERECONUM string(11); "
     "COMPLEMENTO string(30); BAIRRO string(30); ID_MUNICIPIO integer req; CEP string(10); "
     "UF char(2); FONE1 string(18); FONE2 string(18); CELULAR1 string(18); "
     "CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100); ATIVO char(1); "
     "DTCADASTRO date; DATA_ALT date",
     "select * from EMPRESA_COBRANCA order by NOME"},
    {"cdsTipo_Cobranca", "TIPO_COBRANCA",
     "dspTipo_Cobranca", "sdsTipo_Cobranca", kText | kCascade, kKeyOnly,
     "ID integer req; DESCRICAO string(60)",
     "select * from TIPO_COBRANCA order by ID"},
    {"cdsContas_Cobranca", "LANCAMENTO_A_RECEBER",
     "dspContas_Cobranca", "sdsContas_Cobranca", kText | kBlobs, kKeyOnly,
     "ID_EMPRESA_COBRANCA integer; EMP_COBRANCA string(50); "
     "SALDO_COBRADO decimal(15,2) fmt(#,##0.00); DATA_COBRANCA timestamp; "
     "ID_TIPO_COBRANCA integer; DESCR_TIPO_COBRANCA string(60); NOME string(50); "
     "CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(11); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_VENDEDOR integer; ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; "
     "NUM_NOTA integer req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_VENCIMENTO date req; DT_EMISSAO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "QTD_PAGTOS integer; TIPODEDOCUMENTOS string(30) req; "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); ANTECIPADO char(1); "
     "NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); VENDEDORCELULAR1 string(18); "
     "ID_EMPRESA integer req; RAZAO string(50); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "PRAZO integer req; INDICE_REAJUSTE decimal(15,6); MES_ANO_REAJUSTE char(7); "
     "VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); xSaldoAPagar float calc fmt(#,##0.00); "
     "xValor float calc fmt(#,##0.00); xTotalAPagar float calc fmt(#,##0.00); "
     "xTotal_Pago float calc fmt(#,##0.00); xSaldado string(10) calc; "
     "xAntecipado string(5) calc; xTipo_Lancamento string(10) calc; "
     "xParcelaDe string(10) calc; xCheck string(20) internal; "
     "xPercReajusteIGPM float calc fmt(0.00 %); xValorOriginal float calc fmt(#,##0.00); "
     "xCobranca string(60) calc",
     kContasCobrancaSelect},
    {"cdsCobranca_Lancamento_a_Receber", "COBRANCA_LANCAMENTO_A_RECEBER",
     "dspCobranca_Lancamento_a_Receber", "sdsCobranca_Lancamento_a_Receber",
     kText | kCascade, kKeyOnly,
     "ID_EMPRESA_COBRANCA integer req; ID_LANCAMENTO_A_RECEBER integer req; "
     "ID_EMPRESA integer req; ID_COBRANCA_ACORDO integer; DATA_COBRANCA timestamp; "
     "SALDO_COBRADO decimal(15,2) fmt(#,##0.00); ID_USUARIO integer"},
    {"cdsCobranca_Acordo", "COBRANCA_ACORDO",
     "dspCobranca_Acordo", "sdsCobranca_Acordo", kText | kBlobs, kKeyOnly,
     "ID integer req; ID_EMPRESA_COBRANCA integer req; ID_EMPRESA integer req; "
     "DATA_ACORDO timestamp; ID_USUARIO integer"},
    {"cdsContas_Acordo", "LANCAMENTO_A_RECEBER",
     "dspContas_Acordo", "sdsContas_Acordo", kText | kBlobs, kKeyOnly,
     "ID_EMPRESA_COBRANCA integer req; EMP_COBRANCA string(50) req; "
     "SALDO_COBRADO decimal(15,2) fmt(#,##0.00); DATA_COBRANCA timestamp; "
     "ID_TIPO_COBRANCA integer req; DESCR_TIPO_COBRANCA string(60); NR_ACORDO integer req; "
     "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(11); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; "
     "ID_VENDEDOR integer; ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; "
     "NUM_NOTA integer req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_VENCIMENTO date req; DT_EMISSAO date req; VALOR decimal(15,2) req fmt(#,##0.00); "
     "NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "QTD_PAGTOS integer; TIPODEDOCUMENTOS string(30) req; "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); ANTECIPADO char(1); "
     "NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); VENDEDORCELULAR1 string(18); "
     "ID_EMPRESA integer req; RAZAO string(50); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "PRAZO integer req; INDICE_REAJUSTE decimal(15,6); MES_ANO_REAJUSTE char(7); "
     "VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); xSaldoAPagar float calc fmt(#,##0.00); "
     "xValor float calc fmt(#,##0.00); xTotalAPagar float calc fmt(#,##0.00); "
     "xTotal_Pago float calc fmt(#,##0.00); xAntecipado string(10) calc; "
     "xSaldado string(10) calc; xTipo_Lancamento string(20) calc; xParcelaDe string(20) calc; "
     "xCheck string(10) calc; xPercReajustIGPM float calc fmt(0.00 %); "
     "xValorOriginal float calc fmt(#,##0.00); xCobranca string(60) calc; "
     "xTotalJuros float calc fmt(#,##0.00); xTotalMulta float calc fmt(#,##0.00); "
     "xTotalOutros float calc fmt(#,##0.00); xTotalHonorarios float calc fmt(#,##0.00); "
     "xTotalDesconto float calc fmt(#,##0.00)",
     kContasAcordoSelect},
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
