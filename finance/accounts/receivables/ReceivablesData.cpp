// The receivables module's frame: its datasets declared as data (table, provider and server
// dataset with options and update mode, persistent fields, design query), its new-record and
// save-error handlers, its calculated fields, and the accessor the program reaches it by.
#include "finance/accounts/receivables/ReceivablesData.h"

#include "data/CalcFields.h"
#include "data/DMServer.h"
#include "data/DMServer2.h"
#include "finance/accounts/Instalments.h"

#include <cstdlib>

using namespace Instalments;

namespace {

using namespace DeclShorthands;

// Instalments with their customer, town, seller and document type; conditions follow the joins.
const char *const kConsultaAReceberSelect =
    "select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM,"
    " C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE,"
    " LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO,"
    " LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO,"
    " LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS,"
    " LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1,"
    " V.CELULAR1 as VENDEDORCELULAR1, LAR.ID_EMPRESA, C.RAZAO, LAR.TOTAL_OUTROS,"
    " (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO, LAR.INDICE_REAJUSTE, LAR.MES_ANO_REAJUSTE,"
    " LAR.VALOR_ORIGINAL, LAR.TOTAL_HONORARIOS from CLIENTE C, LANCAMENTO_A_RECEBER LAR,"
    " VENDEDOR V, MUNICIPIO M, TIPODOCUMENTO TP where C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA ="
    " LAR.ID_EMPRESA and LAR.ID_VENDEDOR = V.ID and V.ID_EMPRESA = LAR.ID_EMPRESA and"
    " LAR.ID_TIPO_DOCUMENTO = TP.ID and C.ID_MUNICIPIO = M.ID ";

// One row per payment of an instalment, with the customer, the instalment and the payment type.
const char *const kConsultaAReceberPGSelect =
    "select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM,"
    " C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, C.RAZAO as CLIENTERAZAO, LAR.ID,"
    " LAR.ID_EMPRESA, LAR.ID_CLIENTE, LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_VENCIMENTO,"
    " LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO, LAR.QTD_PAGTOS,"
    " TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS, LAR.TOTAL_DESCONTO,"
    " LAR.ANTECIPADO, LAR.TOTAL_OUTROS, (LAR.DT_VENCIMENTO - LAR.DT_EMISSAO) as PRAZO,"
    " LAR.TOTAL_HONORARIOS, LARPG.DT_PAGAMENTO as V_DT_PAGAMENTO, LARPG.VALOR as VVL_PAGO,"
    " LARPG.VALOR_JUROS as VVL_JUROS, LARPG.VALOR_MULTA as VVL_MORA, LARPG.VALOR_DESCONTO as"
    " VVL_DESCONTO, LARPG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO, LARPG.ID_CAIXA,"
    " LARPG.ID_CAIXA_MOVIMENTO, LARPG.VALOR_OUTROS as VV_OUTROS, LARPG.VALOR_HONORARIOS as"
    " VVL_HONORARIOS, TPTO.DESCRICAO as V_TIPODEPAGAMENTO from CLIENTE C, LANCAMENTO_A_RECEBER"
    " LAR, LANCAMENTO_A_RECEBER_PG LARPG, TIPOPAGAMENTO TPTO, MUNICIPIO M, TIPODOCUMENTO TP"
    " where C.ID = LAR.ID_CLIENTE and C.ID_EMPRESA = LAR.ID_EMPRESA and"
    " LARPG.ID_LANCAMENTO_A_RECEBER = LAR.ID and LARPG.ID_EMPRESA = LAR.ID_EMPRESA and"
    " LARPG.ID_TIPO_PAGAMENTO = TPTO.ID and C.ID_MUNICIPIO = M.ID and LAR.ID_TIPO_DOCUMENTO ="
    " TP.ID ";

// Instalments that can become bank titles, with the customer's name and the document type.
const char *const kLanctoARecTitulosSelect =
    "select CLI.NOME as NOME_CLIENTE, LR.DT_VENCIMENTO, LR.PARCELA, LR.VALOR, TD.DESCRICAO as"
    " TIPO_DOCUMENTO, LR.NUM_NOTA, LR.TOTAL_MULTA, LR.TOTAL_JUROS, LR.TOTAL_OUTROS,"
    " LR.TOTAL_DESCONTO, LR.TOTAL_PAGO, LR.ID, LR.ID_EMPRESA, LR.DT_EMISSAO, LR.NUM_DOCUMENTO,"
    " LR.ID_CLIENTE, LR.ID_BANCO_CONTA from LANCAMENTO_A_RECEBER LR inner join CLIENTE CLI on"
    " CLI.ID = LR.ID_CLIENTE and CLI.ID_EMPRESA = LR.ID_EMPRESA inner join TIPODOCUMENTO TD on"
    " TD.ID = LR.ID_TIPO_DOCUMENTO where 1=1 ";

// Receivables summed per month of their due date.
const char *const kContaaReceberResumoMesSelect =
    "select extract(month from DT_VENCIMENTO) as MES, extract(year from DT_VENCIMENTO) as ANO,"
    " sum(VALOR) as SOMAVALORORIGINAL, sum(VALOR + TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS -"
    " TOTAL_DESCONTO) as SOMAVALORPAGAR, sum(TOTAL_PAGO) as SOMAVALORPAGO, sum(VALOR +"
    " TOTAL_MULTA + TOTAL_JUROS + TOTAL_OUTROS - TOTAL_DESCONTO - TOTAL_PAGO) as SALDO, count(*)"
    " as CONTAQTD, avg(DT_VENCIMENTO - DT_EMISSAO) as MEDIAPRAZO from LANCAMENTO_A_RECEBER where"
    " 1=1 group by extract(year from DT_VENCIMENTO), extract(month from DT_VENCIMENTO) order by"
    " 2, 1 ";

// Instalments with their anticipation batch, its bank account and bank. The batch's key repeats the
// instalment's and comes as ID_1, as the selectors name it.
const char *const kConsultaAReceberANTSelect =
    "select C.NOME, C.CPF, C.CNPJ, C.FONE1, C.CELULAR1, C.EMAIL1, C.ENDERECO, C.ENDERECONUM,"
    " C.COMPLEMENTO, C.BAIRRO, M.NOMEACENTUADO, C.UF, C.CEP, LAR.ID, LAR.ID_CLIENTE,"
    " LAR.ID_TIPO_DOCUMENTO, LAR.ID_CHEQUE_EXT, LAR.ID_VENDEDOR, LAR.ID_USUARIO,"
    " LAR.TIPO_LANCAMENTO, LAR.NUM_NOTA, LAR.PARCELA, LAR.PARCELA_DE, LAR.DT_EMISSAO,"
    " LAR.DT_VENCIMENTO, LAR.VALOR, LAR.NUM_DOCUMENTO, LAR.DT_ULT_PAGTO, LAR.TOTAL_PAGO,"
    " LAR.QTD_PAGTOS, TP.DESCRICAO as TIPODEDOCUMENTOS, LAR.TOTAL_MULTA, LAR.TOTAL_JUROS,"
    " LAR.TOTAL_DESCONTO, LAR.ANTECIPADO, V.NOME as NOMEVENDEDOR, V.FONE1 as VENDEDORFONE1,"
    " V.CELULAR1 as VENDEDORCELULAR1, LAR_ANT.ID as ID_1, LAR_ANT.ID_BANCO_CONTA,"
    " LAR_ANT.DATA_MARCADO_ANTECIPADO, LAR_ANT.REMESSA_ENVIADA, LAR_ANT.DATA_ENVIO,"
    " LAR_ANT.TAXA_JUROS, LAR_ANT.VALOR_EMISSAO_TITULO, LAR_ANT.QUANTIDADE_TITULOS,"
    " LAR_ANT.TOTAL_TITULOS, LAR_ANT.TOTAL_TITULOS_JUROS, LAR_ANT.DATA_ALT as DTALT_ANTECIPADO,"
    " LAR_I_ANT.NOSSO_NUMERO, LAR_I_ANT.VALOR_JUROS, LAR_I_ANT.VALOR_TITULO,"
    " LAR_I_ANT.ID_LANCAMENTO_ANTECIPACAO, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA,"
    " BC.CORRENTISTA, BANCO.NOME as BANCONOME, BANCO.CODIGO as BANCOCODIGO from"
    " LANCAMENTO_A_RECEBER LAR left join LANCAMENTO_A_RECEBER_ANT LAR_I_ANT on LAR.ID ="
    " LAR_I_ANT.ID_LANCAMENTO_A_RECEBER left join LANCAMENTO_ANTECIPACAO LAR_ANT on LAR_ANT.ID ="
    " LAR_I_ANT.ID_LANCAMENTO_ANTECIPACAO inner join CLIENTE C on C.ID = LAR.ID_CLIENTE and"
    " C.ID_EMPRESA = LAR.ID_EMPRESA inner join VENDEDOR V on V.ID = LAR.ID_VENDEDOR and"
    " V.ID_EMPRESA = LAR.ID_EMPRESA inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO inner join"
    " TIPODOCUMENTO TP on TP.ID = LAR.ID_TIPO_DOCUMENTO left join BANCO_CONTA BC on"
    " LAR_ANT.ID_BANCO_CONTA = BC.ID left join BANCO on BC.ID_BANCO = BANCO.ID where 1=1 ";

// clang-format off
const DataSetDecl kReceivablesDataSets[] = {
    {"cdsLancamento_A_Receber", "LANCAMENTO_A_RECEBER",
     "dspLancamento_A_Receber", "sdsLancamentos_A_Receber", kText | kBlobs, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; ID_VENDEDOR integer; "
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; NUM_NOTA integer req; "
     "PARCELA integer req; PARCELA_DE integer req; DT_EMISSAO date req; "
     "DT_VENCIMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); "
     "DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); ANTECIPADO char(1); "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); DIAS_PG integer; "
     "INDICE_REAJUSTE decimal(15,6); VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); OBS memo; "
     "IND_QUITADO char(1); GEROUBOLETO char(1); TITULOENVIADO char(1); ID_BANCO_CONTA integer; "
     "DATA_ENVIO date; NUMARQREMESSA integer; DATADEFINIUTITULO date; "
     "MES_ANO_REAJUSTE char(7); NOSSONUMERO string(50); ID_REFINANCIAMENTO integer; "
     "LT_ENTRADA char(1); LT_REAJUSTE_IGPM char(1); DATA_ALT timestamp; "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); JUROS_ACORDO decimal(15,2); "
     "OUTROS_ACORDO decimal(15,2); xAntecipado string(5) calc; "
     "xTipo_Lancamento string(10) calc; xSaldo currency calc fmt(#,##0.00); "
     "xPercReajusteIGPM float calc fmt(0.00 %); xParcelaDe string(12) calc; "
     "xTotal_Pago float calc fmt(#,##0.00); xValor float calc fmt(#,##0.00); "
     "xTotalAPagar float calc fmt(#,##0.00); xNomeCliente string(100) calc; "
     "xCheck string(1) internal; loockupTipoDocumento string(20) lookup(cdsTipoDocumento, "
     "ID_TIPO_DOCUMENTO=ID, DESCRICAO); "
     "lookupVendedor string(50) lookup(CustomersData.cdsVendedor, ID_VENDEDOR=ID, NOME); "
     "xlookTipoVencto string(50) lookup(DM_Imob_Client.cdsIM_adicionais, "
     "TIPO_LANCAMENTO=IDENTIDICADOR, DESCRICAO)",
     "select * from LANCAMENTO_A_RECEBER where ID = 0", "Parcela"},
    {"cdsLancamento_A_Receber_PG", "LANCAMENTO_A_RECEBER_PG",
     "dspLancamento_A_Receber_PG", "sdsLancamento_A_Receber_PG", kText | kBlobs, kKeyOnly,
     "ID integer req key; ID_LANCAMENTO_A_RECEBER integer req; ID_TIPO_PAGAMENTO integer req; "
     "ID_EMPRESA integer req; ID_USUARIO integer req; PARCELA_PG integer req; "
     "ID_CAIXA_MOVIMENTO integer req; ID_CAIXA integer req; DT_PAGAMENTO date req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); TAXA_DESCONTO decimal(8,5) fmt(##0.00); "
     "VALOR_DESCONTO decimal(15,2) fmt(#,##0.00); TAXA_JUROS decimal(8,5) fmt(##0.00); "
     "VALOR_JUROS decimal(15,2) fmt(#,##0.00); TAXA_MULTA decimal(8,5) fmt(##0.00); "
     "VALOR_MULTA decimal(15,2) fmt(#,##0.00); TAXA_OUTROS decimal(12,5) fmt(##0.00); "
     "VALOR_OUTROS decimal(15,2) fmt(#,##0.00); COMISSAO decimal(15,2) fmt(##0.00); "
     "DIAS_PG integer; TAXA_HONORARIOS decimal(9,5) fmt(##0.00); ID_BANCO_CONTA_EXTRATO integer; "
     "VALOR_HONORARIOS decimal(15,2) fmt(#,##0.00); xValorPago currency calc fmt(#,##0.00); "
     "xValor currency calc fmt(#,##0.00); xValor_Desconto currency calc fmt(#,##0.00); "
     "xValor_Juros currency calc fmt(#,##0.00); xValor_Multa currency calc fmt(#,##0.00); "
     "xValor_Outros float calc fmt(#,##0.00); xValor_Honorarios float calc fmt(#,##0.00); "
     "lookupTipoPagamento string(20) lookup(DMClient.cdsTipoPagamento, ID_TIPO_PAGAMENTO=ID, "
     "DESCRICAO)",
     "select * from LANCAMENTO_A_RECEBER_PG where ID = 0", "Parcela_PG"},
    {"cdsConsulta_A_Receber", "LANCAMENTO_A_RECEBER",
     "dspConsulta_A_Receber", "sdsConsulta_A_Receber", kText | kBlobs, kKeyOnly,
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
     "ANTECIPADO char(1); NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); "
     "VENDEDORCELULAR1 string(18); ID_EMPRESA integer req; RAZAO string(50); "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); Prazo integer req; "
     "INDICE_REAJUSTE decimal(15,6); MES_ANO_REAJUSTE char(7); "
     "VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); xSaldoAPagar currency calc fmt(#,##0.00); "
     "xValor currency calc fmt(#,##0.00); xTotalAPagar currency calc fmt(#,##0.00); "
     "xTotal_Pago currency calc fmt(#,##0.00); xSaldado string(30) calc; "
     "xAntecipado string(5) calc; xTipo_Lancamento string(10) calc; xParcelaDe string(8) calc; "
     "xCheck string(20) internal; xPercReajusteIGPM float calc fmt(0.00 %); "
     "xValorOriginal float calc fmt(#,##0.00); xCobranca string(60) calc",
     kConsultaAReceberSelect},
    {"cdsConsulta_A_Receber_PG", "LANCAMENTO_A_RECEBER",
     "dspConsulta_A_Receber_PG", "sdsConsulta_A_Receber_PG", kText | kBlobs, kKeyOnly,
     "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); "
     "BAIRRO string(30); NOMEACENTUADO string(40); UF char(2); CEP string(10); ID integer req; "
     "ID_EMPRESA integer req; ID_CLIENTE integer req; ID_TIPO_DOCUMENTO integer req; "
     "ID_CHEQUE_EXT integer req; ID_USUARIO integer req; ID_CAIXA integer req; "
     "ID_CAIXA_MOVIMENTO integer req; TIPO_LANCAMENTO char(1) req; NUM_NOTA integer req; "
     "PARCELA integer req; PARCELA_DE integer req; DT_VENCIMENTO date req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); DT_ULT_PAGTO date; "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; "
     "TIPODEDOCUMENTOS string(30) req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "V_DT_PAGAMENTO date req; VVL_PAGO decimal(15,2) req fmt(#,##0.00); "
     "VVL_JUROS decimal(15,2) fmt(#,##0.00); VVL_MORA decimal(15,2) fmt(#,##0.00); "
     "VVL_DESCONTO decimal(15,2) fmt(#,##0.00); V_ID_TIPO_PAGAMENTO integer req; "
     "V_TIPODEPAGAMENTO string(30) req; ANTECIPADO char(1); "
     "VV_OUTROS decimal(15,2) fmt(#,##0.00); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "CLIENTERAZAO string(50); Prazo integer req; "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); "
     "VVL_HONORARIOS decimal(15,2) fmt(#,##0.00); xValor float calc fmt(#,##0.00); "
     "xValor_Pago float calc fmt(#,##0.00); xValor_Juros float calc fmt(#,##0.00); "
     "xValor_Mora float calc fmt(#,##0.00); xValor_Desconto float calc fmt(#,##0.00); "
     "xSaldoAPagar float calc fmt(#,##0.00); xTotalAPagar float calc fmt(#,##0.00); "
     "xTotal_Pago float calc fmt(#,##0.00); xValor_Outros float calc fmt(#,##0.00); "
     "xParc_De string(20) calc; xValor_Honorarios float calc fmt(#,##0.00)",
     kConsultaAReceberPGSelect},
    {"cdsLRSomenteSaldo", "",
     "dslLRSomenteSaldo", "DMServer.sdsLRSomenteSaldo", kText | kBlobs, kAll,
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
     "ANTECIPADO char(1); NOMEVENDEDOR string(50) req; VENDEDORFONE1 string(18); "
     "VENDEDORCELULAR1 string(18); ID_EMPRESA integer req; RAZAO string(50); "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); PRAZO integer req; "
     "INDICE_REAJUSTE decimal(15,6); MES_ANO_REAJUSTE char(7); "
     "VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); QTDEEMATRASO integer; "
     "xSaldoAPAgar float calc fmt(#,##0.00); xValor float calc fmt(#,##0.00); "
     "xTotalAPagar float calc fmt(#,##0.00); xTotal_Pago float calc fmt(#,##0.00); "
     "xAntecipado string(50) calc; xTipo_Lancamento string(50) calc; "
     "xParcelaDe string(10) calc; xCheck string(20) calc; "
     "xPercReajusteIGPM float calc fmt(0.00 %); xValorOriginal float calc fmt(#,##0.00); "
     "xSaldado string(10) calc"},
    {"cdsLanctoARecTitulos", "LANCAMENTO_A_RECEBER",
     "dspLanctoARecTitulos", "sdsLanctoARecTitulos", kText, kAll,
     "NOME_CLIENTE string(50); DT_VENCIMENTO date req; PARCELA integer req; "
     "VALOR decimal(15,2) req fmt(#,##0.00); TIPO_DOCUMENTO string(30) req; "
     "NUM_NOTA integer req; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "ID integer req; ID_EMPRESA integer req; DT_EMISSAO date req; NUM_DOCUMENTO string(50); "
     "ID_CLIENTE integer req; ID_BANCO_CONTA integer; xCheck string(10) internal; "
     "xSaldo float calc fmt(#,##0.00)",
     kLanctoARecTitulosSelect},
    {"cdsConta_a_Receber_ResumoMes", "LANCAMENTO_A_RECEBER",
     "dspConta_a_Receber_ResumoMes", "sdsConta_a_Receber_ResumoMes", kText | kBlobs, kKeyOnly,
     "MES smallint req; ANO smallint req; SOMAVALORORIGINAL decimal(15,2) fmt(#,##0.00); "
     "SOMAVALORPAGAR decimal(15,2) fmt(#,##0.00); SOMAVALORPAGO decimal(15,2) fmt(#,##0.00); "
     "SALDO decimal(15,2) fmt(#,##0.00); CONTAQTD integer req; MEDIAPRAZO bigint",
     kContaaReceberResumoMesSelect},
    {"cdsConsulta_A_Receber_ANT", "LANCAMENTO_A_RECEBER",
     "dspConsulta_A_Receber_ANT", "sdsConsulta_A_Receber_ANT", kText, kKeyOnly,
     "NOME string(50); CPF string(14); CNPJ string(18); FONE1 string(18); CELULAR1 string(18); "
     "EMAIL1 string(100); ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); "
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
     "ID_1 integer; ID_BANCO_CONTA integer; NOSSO_NUMERO integer; "
     "DATA_MARCADO_ANTECIPADO timestamp; REMESSA_ENVIADA char(1); DATA_ENVIO timestamp; "
     "TAXA_JUROS decimal(15,2) fmt(##0.00); VALOR_JUROS decimal(15,2) fmt(#,##0.00); "
     "VALOR_EMISSAO_TITULO decimal(15,2) fmt(#,##0.00); QUANTIDADE_TITULOS integer; "
     "TOTAL_TITULOS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_TITULOS_JUROS decimal(15,2) fmt(#,##0.00); DTALT_ANTECIPADO timestamp; "
     "VALOR_TITULO decimal(15,2) fmt(#,##0.00); ID_LANCAMENTO_ANTECIPACAO integer; "
     "ID_EMPRESA integer; ID_BANCO integer; AGENCIA string(10); NUM_CONTA string(10); "
     "CORRENTISTA string(60); BANCONOME string(100); BANCOCODIGO integer; "
     "xSaldoAPagar currency calc fmt(#,##0.00); xValor currency calc fmt(#,##0.00); "
     "xTotalAPagar currency calc fmt(#,##0.00); xTotal_Pago currency calc fmt(#,##0.00); "
     "xSaldado string(30) calc; xAntecipado string(5) calc; xTipo_Lancamento string(10) calc; "
     "xParcelaDe string(8) calc; xCheck string(5) internal; xRemessa_Enviada string(5) calc; "
     "xDias integer calc; xJurosIndividual currency calc fmt(#,##0.00); "
     "xValor_Titulo currency calc fmt(#,##0.00); xCustoEnvio currency calc fmt(#,##0.00)",
     kConsultaAReceberANTSelect},
    {"cdsLANCTO_A_REC_REFINAN", "LANCTO_A_REC_REFINAN",
     "dspLANCTO_A_REC_REFINAN", "sdsLANCTO_A_REC_REFINAN", kText, kAll,
     "ID integer req; ID_LANCTO integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_TIPO_DOCUMENTO integer req; ID_CHEQUE_EXT integer req; ID_VENDEDOR integer; "
     "ID_USUARIO integer req; TIPO_LANCAMENTO char(1) req; NUM_NOTA integer req; "
     "PARCELA integer req; PARCELA_DE integer req; DT_EMISSAO date req; "
     "DT_VENCIMENTO date req; VALOR decimal(15,2) req fmt(#,##0.00); NUM_DOCUMENTO string(50); "
     "DT_ULT_PAGTO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); QTD_PAGTOS integer; ANTECIPADO char(1); "
     "TOTAL_OUTROS decimal(15,2) fmt(#,##0.00); DIAS_PG integer; "
     "INDICE_REAJUSTE decimal(15,6); VALOR_ORIGINAL decimal(15,6) fmt(#,##0.00); OBS memo; "
     "IND_QUITADO char(1); MES_ANO_REAJUSTE char(7); GEROUBOLETO char(1); "
     "TITULOENVIADO char(1); ID_BANCO_CONTA integer; DATA_ENVIO date; NOSSONUMERO string(50); "
     "NUMARQREMESSA integer; DATADEFINIUTITULO date; ID_REFINANCIAMENTO integer; "
     "LT_ENTRADA char(1); LT_REAJUSTE_IGPM char(1); "
     "TOTAL_HONORARIOS decimal(15,2) fmt(#,##0.00); JUROS_ACORDO decimal(15,2); "
     "OUTROS_ACORDO decimal(15,2); ID_REFIN_ORIGEM integer",
     "select * from LANCTO_A_REC_REFINAN where ID = 0"},
    {"cdsLancto_a_rec_contrrefi", "LANCTO_A_REC_CONTRREFI",
     "dspLancto_a_rec_contrrefi", "sdsLancto_a_rec_contrrefi", kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; NUM_NOTA integer req; "
     "VALOR_PRESENTE_AMORT decimal(15,2) req fmt(#,##0.00); PARC_INIC_AMORT integer req; "
     "PARC_FIM_AMORT integer req; VALOR_PAGO_AMORT decimal(15,2) req fmt(#,##0.00); "
     "SALDO_DEVEDOR decimal(15,2) req fmt(#,##0.00); QUANT_PARC_REFIN integer req; "
     "COEFICIENTE decimal(15,6) req; VALOR_PRESTACAO decimal(15,2) req fmt(#,##0.00); "
     "PRIMEIRO_VENCIMENTO date; DESFEITO char(1); ID_USUARIO_REFIN integer; "
     "ID_USUARIO_DESFEZ integer; DATA_ALT timestamp; CAIXA_OU_BANCO string(1); "
     "xDesfazer string(15) internal"},
    {"cdsIGPM", "IGPM", "dspIGPM", "sdsIGPM", kText, kKeyOnly,
     "ID integer req; MES integer req; ANO integer req; INDICE_MES decimal(15,6) req fmt(0.0000); "
     "INDICE_ANO decimal(15,6) req fmt(0.0000); INDICE_DOZEMESES decimal(15,6) fmt(0.0000); "
     "DT_CAD_IGPM date; "
     "DATA_ALT timestamp; xANOMES string(7) calc",
     "select * from IGPM order by ID"},
};
// clang-format on

// Datasets whose name does not lead to a generator (the consultations, summaries and titles): a
// new row would fail on the missing generator, so it gets no generated key.
const char *const kReceivablesWithoutGenerator[] = {
    "cdsConsulta_A_Receber", "cdsConsulta_A_Receber_PG",     "cdsLRSomenteSaldo",
    "cdsLanctoARecTitulos",  "cdsConta_a_Receber_ResumoMes", "cdsConsulta_A_Receber_ANT",
};

// Whole days between two moments, counted as a calendar would (a part of a day drops).
int receivablesWholeDaysBetween(const QDateTime &a, const QDateTime &b)
{
    // The gap is measured in elapsed milliseconds and divided as 64-bit integers before the cast,
    // because an int holds under 25 days of milliseconds. The division cuts off the remainder: 36
    // hours are 129600000 ms, and 129600000 / 86400000 gives 1. The absolute value drops the sign,
    // so the result is the same whichever moment comes first, and a caller that must tell early
    // from late has to compare the moments itself.
    return int(std::llabs(a.msecsTo(b)) / 86400000);
}

} // namespace

// The module is put together in a fixed order: declare the datasets, fill the public members from
// them, set up the index of the IGP-M months, bind the calculated-field handlers, and last join
// the client modules. Each step leans on an earlier one, as the members are looked up among the
// declared datasets, and both the index and the handlers are reached through the members. The name
// given to DataModule is the one receivablesData() asks for, so the two strings must stay equal.
ReceivablesData::ReceivablesData(QObject *parent)
    : DataModule(QStringLiteral("ReceivablesData"), parent)
{
    // Every later dataSet() call in this constructor looks a dataset up by the name declared here,
    // so this loop comes first. A new dataset needs its row in kReceivablesDataSets, a member in
    // the class and an entry in the members table below, then a handler in bindCalcFields if it
    // has calculated fields, and its name in kReceivablesWithoutGenerator if no generator goes
    // with it.
    for (const DataSetDecl &decl : kReceivablesDataSets)
        declare(decl);
    // The receivables consultation shows its first screenful while the rest is read.
    dataSet(QStringLiteral("cdsConsulta_A_Receber"))->setPacketRecords(100);
// Pairs a member with its own name as text, so the two cannot drift apart. A misspelt member stops
// the compilation, but the text is matched with the declared dataset name only at run time, so
// renaming a member means renaming its row in kReceivablesDataSets too. The macro is undefined
// right after the table, which keeps it out of the rest of the code.
#define RECEIVABLES_DATASET(name)                                                                  \
    {                                                                                              \
        &ReceivablesData::name, #name                                                              \
    }
    // Holds one entry for each of the eleven rows of kReceivablesDataSets. A dataset declared
    // there but left out here would still exist under its name, while its member kept the nullptr
    // of its initialiser in the class, and the first use through the member would fail.
    const std::pair<ClientDataSet * ReceivablesData::*, const char *> members[] = {
        RECEIVABLES_DATASET(cdsLancamento_A_Receber),
        RECEIVABLES_DATASET(cdsLancamento_A_Receber_PG),
        RECEIVABLES_DATASET(cdsConsulta_A_Receber),
        RECEIVABLES_DATASET(cdsConsulta_A_Receber_PG),
        RECEIVABLES_DATASET(cdsLRSomenteSaldo),
        RECEIVABLES_DATASET(cdsLanctoARecTitulos),
        RECEIVABLES_DATASET(cdsConta_a_Receber_ResumoMes),
        RECEIVABLES_DATASET(cdsConsulta_A_Receber_ANT),
        RECEIVABLES_DATASET(cdsLANCTO_A_REC_REFINAN),
        RECEIVABLES_DATASET(cdsLancto_a_rec_contrrefi),
        RECEIVABLES_DATASET(cdsIGPM),
    };
#undef RECEIVABLES_DATASET
    // Each entry holds a pointer to a member, not an address inside one object, so this->*member
    // picks the field of the module being built and stores the dataset found under the same name.
    // From here on the rest of the constructor, and callers of the module, can use the members
    // instead of looking names up.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
    // The index months show newest first.
    IndexDef recentes;
    // The index is known by this name, and setIndexName below takes it from the same struct, so
    // renaming it here is enough.
    recentes.name = QStringLiteral("ID_DESC");
    // The order follows the key, not MES and ANO. A month stored late, say January entered after
    // March, has the higher ID if keys grow with each insert, and would then stand above March.
    recentes.fields = QStringLiteral("ID");
    // The design query reads the rows by ascending ID; the descending index turns that round on
    // the client side, so keys 1, 2, 3 are listed as 3, 2, 1 without another query.
    recentes.descending = true;
    // The index is added before it is selected, since the next call refers to it by name alone.
    cdsIGPM->addIndex(recentes);
    // Makes the descending order the current one. Code that walks cdsIGPM from its first row
    // therefore starts at the highest ID for as long as this index stays selected, and code that
    // selects another index changes that for every user of this shared dataset.
    cdsIGPM->setIndexName(recentes.name);

    // Ties each dataset member to the method that works out its calculated fields for one row. The
    // pairs name members, which is why the loop above has to have filled them.
    // cdsConta_a_Receber_ResumoMes and cdsLANCTO_A_REC_REFINAN are not listed because they declare
    // no calculated fields; giving either of them one means adding a handler and a pair here.
    bindCalcFields<ReceivablesData>({
        {&ReceivablesData::cdsLancamento_A_Receber,
         &ReceivablesData::cdsLancamento_A_ReceberCalcFields},
        {&ReceivablesData::cdsLancamento_A_Receber_PG,
         &ReceivablesData::cdsLancamento_A_Receber_PGCalcFields},
        {&ReceivablesData::cdsConsulta_A_Receber,
         &ReceivablesData::cdsConsulta_A_ReceberCalcFields},
        {&ReceivablesData::cdsConsulta_A_Receber_PG,
         &ReceivablesData::cdsConsulta_A_Receber_PGCalcFields},
        {&ReceivablesData::cdsLRSomenteSaldo, &ReceivablesData::cdsLRSomenteSaldoCalcFields},
        {&ReceivablesData::cdsLanctoARecTitulos, &ReceivablesData::cdsLanctoARecTitulosCalcFields},
        {&ReceivablesData::cdsConsulta_A_Receber_ANT,
         &ReceivablesData::cdsConsulta_A_Receber_ANTCalcFields},
        {&ReceivablesData::cdsLancto_a_rec_contrrefi,
         &ReceivablesData::cdsLancto_a_rec_contrrefiCalcFields},
        {&ReceivablesData::cdsIGPM, &ReceivablesData::cdsIGPMCalcFields},
    });

    // Collects the names of the six datasets that read joins, sums or balances, to be handed over
    // in one call. They must be spelt as in kReceivablesDataSets. The instalments, their payments,
    // the refinancing backup and control rows and the IGP-M months are not in the list, as these
    // are the sets in which new rows are stored.
    QStringList noKey;
    for (const char *name : kReceivablesWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (document and payment types, sellers), made
    // before this one.
    joinClientModules(noKey);
}

// The dataset members are plain pointers and nothing is deleted through them here; the class
// itself holds no other resource to release.
ReceivablesData::~ReceivablesData() = default;

// Chooses the server module by the form of the declared name. "DMServer.sdsLRSomenteSaldo", the
// one name with a prefix in kReceivablesDataSets, goes to the first module; the other ten go to
// the second. Both modules must exist before a dataset is asked for, since the chosen pointer is
// followed at once. As C++ does not reach an override from a base class constructor, a call made
// while DataModule itself is being constructed would not arrive here, whereas one made from this
// class's constructor body does.
SqlDataSet *ReceivablesData::serverDataSet(const QString &name, const QString &commandText)
{
    // One provider (the balances by customer) reads a query of the first server module.
    static const QString first = QStringLiteral("DMServer.");
    // The dot belongs to the prefix: a name starting with "DMServer2." does not match, because its
    // ninth character is a 2. The comparison minds upper and lower case. Cutting off the nine
    // characters of the prefix leaves "sdsLRSomenteSaldo", the name the first module is asked for.
    if (name.startsWith(first))
        return DMServer->dataSet(name.mid(first.size()), commandText);
    // A name without the prefix is passed on unchanged, together with the query text. The names
    // are shared with other code: sdsLancamentos_A_Receber, for one, is also used directly on the
    // second module by a selector that leaves it open there, so both uses work on the same server
    // dataset.
    return DMServer2->dataSet(name, commandText);
}

// --- calculated fields ---------------------------------------------------------------------------

void ReceivablesData::cdsLancamento_A_ReceberCalcFields(ClientDataSet &DataSet)
{
    // Reads the columns of the row being calculated and writes its calculated fields. It is built
    // for this one call and wraps the dataset's present row, so it must not be kept after the
    // handler returns.
    const CalcRow r(DataSet);
    // The rule tells the shared instalment calculation how this dataset differs from the others.
    // Its settings have to agree with the fields the dataset declares, so adding or removing a
    // calculated field in kReceivablesDataSets means looking at the rule here as well.
    ReceivableRule rule;
    // This dataset has the column VALOR_ORIGINAL but declares no xValorOriginal field, unlike the
    // consultation, so that part of the shared calculation is switched off.
    rule.original = false;
    // No xSaldado field is declared for this dataset either.
    rule.saldado = false;
    // The balance field is called xSaldo here, while the consultations call theirs xSaldoAPagar,
    // so the shared calculation has to be told the name.
    rule.saldo = "xSaldo";
    // Runs before the readjustment percentage is set, so the value written below is the one that
    // stands in the row.
    receivableInstalment(r, rule);
    // An instalment never readjusted (index 0) shows no readjustment rather than -100 %.
    const double indice = r.num("INDICE_REAJUSTE");
    // The index is a factor, so 1.045 gives (1.045 - 1) * 100 = 4.5, already a percentage and not
    // a fraction to be multiplied again for display. A factor below 1 gives a negative figure:
    // 0.98 shows as -2. Zero and negative indices take the other branch.
    r.set("xPercReajusteIGPM", indice > 0 ? (indice - 1) * 100 : 0.0);
}

// Nothing is computed in this method itself. A calculated field added to the payments has to be
// filled in instalmentPayment, or here after the call, and a change made in instalmentPayment
// reaches each other caller it has.
void ReceivablesData::cdsLancamento_A_Receber_PGCalcFields(ClientDataSet &DataSet)
{
    instalmentPayment(CalcRow(DataSet), true);
}

// The rule is passed with its defaults, which makes this the dataset the defaults are fitted to:
// it declares xValorOriginal, xSaldado and xSaldoAPagar, and reads both TOTAL_OUTROS and
// TOTAL_HONORARIOS. The other instalment handlers state just their differences, so changing a
// default in ReceivableRule changes this consultation and also every handler that does not set
// that option.
void ReceivablesData::cdsConsulta_A_ReceberCalcFields(ClientDataSet &DataSet)
{
    receivableInstalment(CalcRow(DataSet), ReceivableRule());
}

// The query gives one row per payment, so the columns of the instalment repeat. An instalment of
// 300.00 paid in three parts comes as three rows, each with VALOR 300.00, and adding VALOR over
// them gives 900.00. Sums over this dataset should use the payment's own columns, such as
// VVL_PAGO, or count each instalment once. An instalment without payments has no row at all,
// because the payment table is joined by equality.
void ReceivablesData::cdsConsulta_A_Receber_PGCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // This dataset calls its instalment label xParc_De, where the other consultations have
    // xParcelaDe, so it is set here under its own name.
    r.set("xParc_De", instalmentOf(r));
    // Takes care of the amounts, working on the same row object as the label above.
    paymentQuery(r, true);
}

// The dataset reads the same kind of instalment row as the consultation, but through the first
// server module, and its columns and balance field differ in the two points set below. The
// original value and the settled mark keep the rule's defaults, as both xValorOriginal and
// xSaldado are declared here.
void ReceivablesData::cdsLRSomenteSaldoCalcFields(ClientDataSet &DataSet)
{
    ReceivableRule rule;
    // The rows carry no TOTAL_HONORARIOS column, so the fees must stay out of the calculation:
    // there is nothing to read them from.
    rule.honorarios = false;
    // Spelt with a capital A in the middle, exactly as the field is declared for this dataset; the
    // consultation's field is xSaldoAPagar.
    rule.saldo = "xSaldoAPAgar";
    receivableInstalment(CalcRow(DataSet), rule);
}

// Does its own sum instead of using receivableInstalment, since the balance is the one calculated
// field these rows have.
void ReceivablesData::cdsLanctoARecTitulosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The charges are added to the value, then discount and payments are taken off: 1000.00 with
    // 5.00 interest, 20.00 fine, 10.00 discount and 400.00 paid leaves 615.00. An instalment paid
    // beyond what it owed gives a negative balance, as nothing holds the result at zero. money()
    // is applied once to the finished sum and not to each term. SALDO in
    // kContaaReceberResumoMesSelect adds up the same columns with the same signs, so a change to
    // one formula calls for the same change in the other.
    r.set("xSaldo", money(r.num("VALOR") + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA")
                          + r.num("TOTAL_OUTROS") - r.num("TOTAL_DESCONTO") - r.num("TOTAL_PAGO")));
}

// The batch, its bank account and its bank come through left joins, so an instalment that was not
// anticipated is still listed, with those columns null, and one that has several entries in
// LANCAMENTO_A_RECEBER_ANT is listed once for each. The common instalment fields are worked out
// first, then those of the batch and of the title.
void ReceivablesData::cdsConsulta_A_Receber_ANTCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    ReceivableRule rule;
    // The three options switched off match the query: it reads none of TOTAL_HONORARIOS,
    // TOTAL_OUTROS and VALOR_ORIGINAL. Adding one of these columns to the select and to the field
    // list has no effect on the balance until its option is turned on again here.
    rule.honorarios = false;
    rule.outros = false;
    rule.original = false;
    receivableInstalment(r, rule);
    // Both factors belong to the batch and not to this instalment: 10 titles at 2.50 each give
    // 25.00, and that same 25.00 stands on every row of the batch. A report that wants the cost
    // over several rows must take it once per batch.
    r.set("xCustoEnvio", money(r.num("QUANTIDADE_TITULOS") * r.num("VALOR_EMISSAO_TITULO")));
    // Unlike the sending cost, this amount comes from the instalment's own entry in the batch, so
    // it can differ from row to row. It is copied as stored, without money().
    r.set("xValor_Titulo", r.num("VALOR_TITULO"));
    r.set("xRemessa_Enviada", simNao(r.text("REMESSA_ENVIADA")));
    // A title not yet sent has no days and no interest of its own.
    const QDate vencimento = r.date("DT_VENCIMENTO");
    // Read with its time of day, which counts in the day difference below. An instalment outside a
    // batch has a null here from the left join.
    const QDateTime envio = r.dateTime("DATA_ENVIO");
    // Both ends are needed. For invalid moments msecsTo answers 0, so without this test a title
    // that was not sent would look like one sent on its due date.
    if (vencimento.isValid() && envio.isValid()) {
        // The due date counts from its midnight. Due on 31 May and sent on 1 May at 15:00, the gap
        // is 29 days and 9 hours, so 29; sent at midnight it would be 30. A title sent after its
        // due date gets a positive count as well, so 12 May at 10:00 for one due on 10 May gives
        // 2.
        const int dias = receivablesWholeDaysBetween(vencimento.startOfDay(), envio);
        r.set("xDias", dias);
        // TAXA_JUROS is treated as a percentage per month of 30 days, charged as simple interest.
        // With 45 days, a rate of 3 and a VALOR of 1000.00 it is 45 * (3 / 30) * 1000 / 100 =
        // 45.00. The base is the instalment's VALOR, not VALOR_TITULO and not the value with its
        // charges. The daily rate is used unrounded and money() comes last, so small daily rates
        // do not lose their decimals on the way.
        r.set("xJurosIndividual", money(dias * (r.num("TAXA_JUROS") / 30) * r.num("VALOR") / 100));
    } else {
        // Just the interest is written. xDias is left alone, because 0 is a real answer in it: the
        // one a title gets when it was sent less than a day from its due date.
        r.set("xJurosIndividual", 0.0);
    }
}

// The field xDesfazer is declared as internal, not as calculated, so its value is stored in the
// client's row; writing it here would overwrite the mark each time the row is calculated. The
// empty method is still named in bindCalcFields, so removing it means removing that pair and the
// declaration in the class.
void ReceivablesData::cdsLancto_a_rec_contrrefiCalcFields(ClientDataSet &)
{
    // Its one calculated field is a mark the refinancing screen sets.
}

// The label serves for display. Rows are put in order by the ID index chosen in the constructor,
// and sorting by this text would put 10/2024 before 2/2024.
void ReceivablesData::cdsIGPMCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The month comes first, despite the field's name, and has no leading zero: MES 3 and ANO 2024
    // give "3/2024". The longest label with a four-digit year, such as "12/2024", takes exactly
    // the seven characters the field is declared with, so a longer separator or a month name would
    // need a wider field.
    r.set("xANOMES", QStringLiteral("%1/%2").arg(r.integer("MES")).arg(r.integer("ANO")));
}

// --- the accessor --------------------------------------------------------------------------------

ReceivablesData &receivablesData()
{
    // The text must equal the name the constructor passes to DataModule, as the module is found by
    // it. The caller gets a reference to the one shared module, so a selector run through it
    // replaces the rows that other code sees in the same dataset. Calls belong after the data
    // modules have been made at start.
    return areaDataModule<ReceivablesData>(QStringLiteral("ReceivablesData"));
}
