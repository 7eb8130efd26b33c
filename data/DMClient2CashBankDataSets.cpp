#include "data/DMClient2.h"
#include "data/DMClient2Selects.h"

// The client datasets of the second module for the cash book, the chart of accounts, cost centres,
// banks, bank accounts and their statements and balances, cheque books and cheques.
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// The extra values counted in a cash box, with the name of their payment type.
const char *const kCaixaValoresAdicSelect =
    "select CVA.ID, CVA.ID_EMPRESA, CVA.ID_CAIXA, CVA.ID_TIPOPAGTO, CVA.VALOR, TP.DESCRICAO as"
    " TIPO_PAGAMENTO from CAIXA_VALORES_ADIC CVA, TIPOPAGAMENTO TP where CVA.ID_TIPOPAGTO ="
    " TP.ID ";

// The open cash boxes with their users.
const char *const kRateioCaixaSelect =
    "select C.ID, C.DATA, U.PKIDUSUARIO, U.NOME, C.ID_EMPRESA from CAIXA C, USUARIO U where"
    " C.ID_USUARIO = U.PKIDUSUARIO and C.ID_EMPRESA = U.ID_EMPRESA and C.FECHADO = 'N' ";

// Sales payments summed per payment type.
const char *const kCupomResumoPagtoSelect =
    "select TP.DESCRICAO, sum(CP.VALOR) as VALORPAGTO, TP.SOMAR_CAIXA from CUPOMFISCAL CU inner"
    " join CUPOMPAGAMENTO CP on CP.IDCUPOM = CU.IDCUPOM and CP.ID_EMPRESA = CU.ID_EMPRESA inner"
    " join TIPOPAGAMENTO TP on TP.ID = CP.ID_TIPOPAGAMENTO where 1=1 group by TP.DESCRICAO,"
    " TP.SOMAR_CAIXA ";

// The saved day balances of the bank accounts.
const char *const kBancoContaSaldosSelect =
    "select B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA,"
    " BC.CORRENTISTA, BCSD.DATA, BCSD.SALDO from BANCO_CONTA BC inner join BANCO_CONTA_SALDO_DIA"
    " BCSD on BCSD.ID_BANCO_CONTA = BC.ID inner join BANCO B on B.ID = BC.ID_BANCO where 1=1"
    " order by BCSD.DATA, B.NOME, BC.NUM_CONTA ";

// A bank account with its bank.
const char *const kChequeTalaoDadosSelect =
    "select BC.*, B.NOME as BANCO_NOME, B.CODIGO as BANCO_CODIGO, B.URL from BANCO_CONTA BC,"
    " BANCO B where BC.ID_BANCO = B.ID ";

// Customers' cheques with what became of them (passed on, returned, deposited, anticipated), the
// customer, bank and seller. Conditions follow the seller's join.
const char *const kConsultaChequeExternoSelect =
    "select CHEX.*, CHEXREP.DATA_REPASSE, CHEXREP.NOME_REPASSE, CHEXREP.MOTIVO,"
    " CHEXDEV.DATA_DEVOLUCAO, CHEXDEV.TOTAL_PAGO, CHEXDEV.QUITADO, CHEXDEV.DATA_QUITACAO,"
    " CHEXDEV.TOTAL_MULTA, CHEXDEV.TOTAL_JUROS, CHEXDEV.TOTAL_DESCONTO, CLI.NOME as"
    " CLIENTE_NOME, CLI.RAZAO as CLIENTE_RAZAO, CLI.CPF as CLIENTE_CPF, CLI.CNPJ as"
    " CLIENTE_CNPJ, CLI.ENDERECO as CLIENTE_ENDERECO, CLI.ENDERECONUM as CLIENTE_NUMERO,"
    " CLI.BAIRRO as CLIENTE_BAIRRO, CLI.CEP as CLIENTE_CEP, CLI.UF as CLIENTE_UF, CLI.FONE1 as"
    " CLIENTE_FONE1, CLI.FONE2 as CLIENTE_FONE2, CLI.CELULAR1 as CLIENTE_CELULAR1, CLI.CELULAR2"
    " as CLIENTE_CELULAR2, M.NOMEACENTUADO as CLIENTE_CIDADE, B.NOME as BANCO_NOME, B.CODIGO as"
    " BANCO_CODIGO, V.NOME as VENDEDOR_NOME, CHEXANT.TAXA_JUROS as ANT_TAXA_JUROS,"
    " CHEXANT.VALOR_JUROS as ANT_VALOR_JUROS, CHEXANT.DATA_ANTECIPADO, CHEXDEP.DATA_DEPOSITO,"
    " (select BCD.NUM_CONTA from BANCO_CONTA BCD where BCD.ID = CHEXDEP.ID_BANCO_CONTA and"
    " BCD.ID_EMPRESA = CHEXDEP.ID_EMPRESA) as DEP_NUM_CONTA, (select BCA.NUM_CONTA from"
    " BANCO_CONTA BCA where BCA.ID = CHEXANT.ID_BANCO_CONTA and BCA.ID_EMPRESA ="
    " CHEXANT.ID_EMPRESA) as ANT_NUM_CONTA, (CHEX.VENCIMENTO - CHEX.EMISSAO) as PRAZO,"
    " (CHEX.VENCIMENTO - CHEXANT.DATA_ANTECIPADO) as PRAZO_ANTECIPACAO from CHEQUE_EXTERNO CHEX"
    " left join CHEQUE_EXTERNO_REPASSADO CHEXREP on CHEXREP.ID_CHEQUE_EXTERNO = CHEX.ID and"
    " CHEXREP.ID_EMPRESA = CHEX.ID_EMPRESA left join CHEQUE_EXTERNO_DEVOLVIDO CHEXDEV on"
    " CHEXDEV.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXDEV.ID_EMPRESA = CHEX.ID_EMPRESA left join"
    " CHEQUE_EXTERNO_DEPOSITADO CHEXDEP on CHEXDEP.ID_CHEQUE_EXTERNO = CHEX.ID and"
    " CHEXDEP.ID_EMPRESA = CHEX.ID_EMPRESA left join CHEQUE_EXTERNO_ANTECIPADO CHEXANT on"
    " CHEXANT.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXANT.ID_EMPRESA = CHEX.ID_EMPRESA left join"
    " CLIENTE CLI on CLI.ID = CHEX.ID_CLIENTE and CLI.ID_EMPRESA = CHEX.ID_EMPRESA inner join"
    " BANCO B on B.ID = CHEX.ID_BANCO inner join MUNICIPIO M on M.ID = CLI.ID_MUNICIPIO inner"
    " join VENDEDOR V on V.ID = CHEX.ID_VENDEDOR and V.ID_EMPRESA = CHEX.ID_EMPRESA ";

// Returned customers' cheques with their payments.
const char *const kConsultaChequeExtPagtoSelect =
    "select CHEX.*, CHEXREP.DATA_REPASSE, CHEXREP.NOME_REPASSE, CHEXREP.MOTIVO,"
    " CHEXDEV.DATA_DEVOLUCAO, CHEXDEV.TOTAL_PAGO, CHEXDEV.QUITADO, CHEXDEV.DATA_QUITACAO,"
    " CHEXDEV.TOTAL_MULTA, CHEXDEV.TOTAL_JUROS, CHEXDEV.TOTAL_DESCONTO, CLI.NOME as"
    " CLIENTE_NOME, CLI.RAZAO as CLIENTE_RAZAO, CLI.CPF as CLIENTE_CPF, CLI.CNPJ as"
    " CLIENTE_CNPJ, CLI.ENDERECO as CLIENTE_ENDERECO, CLI.ENDERECONUM as CLIENTE_NUMERO,"
    " CLI.BAIRRO as CLIENTE_BAIRRO, CLI.CEP as CLIENTE_CEP, CLI.UF as CLIENTE_UF, CLI.FONE1 as"
    " CLIENTE_FONE1, CLI.FONE2 as CLIENTE_FONE2, CLI.CELULAR1 as CLIENTE_CELULAR1, CLI.CELULAR2"
    " as CLIENTE_CELULAR2, M.NOMEACENTUADO as CLIENTE_CIDADE, B.NOME as BANCO_NOME, B.CODIGO as"
    " BANCO_CODIGO, V.NOME as VENDEDOR_NOME, CHEXDEVPG.PARCELA_PG as CHPG_PARCELA,"
    " CHEXDEVPG.DT_PAGAMENTO as CHPG_DATAPAGAMENTO, CHEXDEVPG.VALOR as CHPG_VALORPAGO,"
    " CHEXDEVPG.VALOR_DESCONTO as CHPG_VALORDESCONTO, CHEXDEVPG.VALOR_JUROS as CHPG_VALORJUROS,"
    " CHEXDEVPG.VALOR_MULTA as CHPG_VALORMULTA, (CHEX.VENCIMENTO - CHEX.EMISSAO) as PRAZO from"
    " CHEQUE_EXTERNO CHEX left join CHEQUE_EXTERNO_REPASSADO CHEXREP on"
    " CHEXREP.ID_CHEQUE_EXTERNO = CHEX.ID and CHEXREP.ID_EMPRESA = CHEX.ID_EMPRESA left join"
    " CHEQUE_EXTERNO_DEVOLVIDO CHEXDEV on CHEXDEV.ID_CHEQUE_EXTERNO = CHEX.ID and"
    " CHEXDEV.ID_EMPRESA = CHEX.ID_EMPRESA left join CHEQUE_EXTERNO_DEV_PAGTO CHEXDEVPG on"
    " CHEXDEVPG.ID_CHEQUE_EXTERNO = CHEXDEV.ID_CHEQUE_EXTERNO and CHEXDEVPG.ID_EMPRESA ="
    " CHEXDEV.ID_EMPRESA left join CLIENTE CLI on CLI.ID = CHEX.ID_CLIENTE and CLI.ID_EMPRESA ="
    " CHEX.ID_EMPRESA inner join BANCO B on B.ID = CHEX.ID_BANCO inner join MUNICIPIO M on M.ID"
    " = CLI.ID_MUNICIPIO inner join VENDEDOR V on V.ID = CHEX.ID_VENDEDOR and V.ID_EMPRESA ="
    " CHEX.ID_EMPRESA ";

// Cheques deposited and anticipated per day and bank account, with the day's anticipation record.
const char *const kControleChequeExternoSelect =
    "select 'Depositado' as TIPOOPERACAO, B.CODIGO as CODIGOBANCO, B.NOME as NOMEBANCO,"
    " CHD.DATA_DEPOSITO as DATAOPERACAO, sum(CH.VALOR) as TOTALVALORCHEQUE, count(CH.ID) as"
    " QUANTIDADECHEQUE, BC.ID as ID_BANCO_CONTA, BC.AGENCIA, BC.NUM_CONTA, AR.VALOR_BRUTO as"
    " VALORBRUNTO_ANT, AR.VALOR_LIQUIDO as VALORLIQUIDO_ANT, AR.ID_PLANO_CONTA as"
    " ANTRECEBIVEIS_ID_PLANO_CONTA from CHEQUE_EXTERNO CH left join CHEQUE_EXTERNO_DEPOSITADO"
    " CHD on CHD.ID_CHEQUE_EXTERNO = CH.ID and CHD.ID_EMPRESA = CH.ID_EMPRESA left join"
    " BANCO_CONTA BC on BC.ID = CHD.ID_BANCO_CONTA and BC.ID_EMPRESA = CHD.ID_EMPRESA left join"
    " BANCO B on B.ID = BC.ID_BANCO left join ANTECIPACAO_RECEBIVEIS AR on AR.ID_EMPRESA ="
    " CHD.ID_EMPRESA and AR.ID_BANCO_CONTA = CHD.ID_BANCO_CONTA and AR.DATA = CHD.DATA_DEPOSITO"
    " and AR.TIPO_RECEBIVEL = 'CHEQUE DEPOSITADO' where CHD.ID_EMPRESA is not null group by 1,"
    " 2, 3, 4, 7, 8, 9, 10, 11, 12 union select 'Antecipado' as TIPOOPERACAO, B.CODIGO as"
    " CODIGOBANCO, B.NOME as NOMEBANCO, CHA.DATA_ANTECIPADO as DATAOPERACAO, sum(CH.VALOR) as"
    " TOTALVALORCHEQUE, count(CH.ID) as QUANTIDADECHEQUE, BC.ID as ID_BANCO_CONTA, BC.AGENCIA,"
    " BC.NUM_CONTA, AR.VALOR_BRUTO as VALORBRUNTO_ANT, AR.VALOR_LIQUIDO as VALORLIQUIDO_ANT,"
    " AR.ID_PLANO_CONTA as ANTRECEBIVEIS_ID_PLANO_CONTA from CHEQUE_EXTERNO CH left join"
    " CHEQUE_EXTERNO_ANTECIPADO CHA on CHA.ID_CHEQUE_EXTERNO = CH.ID and CHA.ID_EMPRESA ="
    " CH.ID_EMPRESA left join BANCO_CONTA BC on BC.ID = CHA.ID_BANCO_CONTA and BC.ID_EMPRESA ="
    " CHA.ID_EMPRESA left join BANCO B on B.ID = BC.ID_BANCO left join ANTECIPACAO_RECEBIVEIS AR"
    " on AR.ID_EMPRESA = CHA.ID_EMPRESA and AR.ID_BANCO_CONTA = CHA.ID_BANCO_CONTA and AR.DATA ="
    " CHA.DATA_ANTECIPADO and AR.TIPO_RECEBIVEL = 'CHEQUE ANTECIPADO' where CHA.ID_EMPRESA is"
    " not null group by 1, 2, 3, 4, 7, 8, 9, 10, 11, 12 ";

// Customers' cheques summed per month of their due date.
const char *const kChequeExternoResumoMesSelect =
    "select extract(month from VENCIMENTO) as MES, extract(year from VENCIMENTO) as ANO,"
    " sum(VALOR) as SOMAVALOR, sum(case when CH_DEPOSITADO = 'S' then VALOR else 0 end) as"
    " SOMACHDEPOSITADO, sum(case when CH_REPASSADO = 'S' then VALOR else 0 end) as"
    " SOMACHREPASSADO, sum(case when CH_ANTECIPADO = 'S' then VALOR else 0 end) as"
    " SOMACHANTECIPADO, sum(case when CH_DEVOLVIDO = 'S' then VALOR else 0 end) as"
    " SOMACHDEVOLVIDO, count(*) as QTDCH, avg(VENCIMENTO - EMISSAO) as MEDIAPRAZO from"
    " CHEQUE_EXTERNO where 1=1 group by extract(year from VENCIMENTO), extract(month from"
    " VENCIMENTO) order by 2, 1 ";

// clang-format off
const DataSetDecl kCashBookAndBanks[] = {
    {"cdsCaixa", "CAIXA", "dspCaixa", "sdsCaixa", kText | kBlobs, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_USUARIO integer req; DATA date req; "
     "HORA_ABERTURA time; HORA_FECHAMENTO time; TIPO_CAIXA char(1) req; "
     "MOEDA decimal(15,2) fmt(#,##0.00); DINHEIRO decimal(15,2) fmt(#,##0.00); "
     "CHEQUE_AVISTA decimal(15,2) fmt(#,##0.00); SALDO_INICIAL decimal(15,2) fmt(#,##0.00); "
     "SALDO_FINAL decimal(15,2) fmt(#,##0.00); OBSERVACAO memo; FECHADO char(1); "
     "CREDITO_MOVIMENTO decimal(15,2) fmt(#,##0.00); "
     "DEBITO_MOVIMENTO decimal(15,2) fmt(#,##0.00); "
     "FATURAMENTO_DINHEIRO decimal(15,2) fmt(#,##0.00); DIFERENCA decimal(15,2) fmt(#,##0.00); "
     "xTipo_Caixa string(30) calc; xSoma_Gaveta currency calc fmt(#,##0.00); "
     "xFechado string(20) calc; xDiferenca float calc fmt(#,##0.00); "
     "xMoeda float calc fmt(#,##0.00); xDinheiro float calc fmt(#,##0.00); "
     "xCheque_AVista float calc fmt(#,##0.00); xCredito_Movimento float calc fmt(#,##0.00); "
     "xDebito_Movimento float calc fmt(#,##0.00); "
     "xFaturamento_Dinheiro float calc fmt(#,##0.00); xSaldoInicial float calc fmt(#,##0.00); "
     "xSaldoFinal float calc fmt(#,##0.00); xSemana string(15) calc; "
     "lookupUsuario string(50) lookup(DMClient.cdsUsuario, ID_USUARIO=PKIDUSUARIO, NOME)",
     "select * from CAIXA where ID = 0"},
    {"cdsCaixa_Movimento", "CAIXA_MOVIMENTO",
     "dspCaixa_Movimento", "sdsCaixa_Movimento", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CAIXA integer req; "
     "ID_PLANO_CONTA integer req; DATA_HORA timestamp; DESCRICAO string(50) req; "
     "NUM_DOCUMENTO string(40); VALOR_CREDITO decimal(15,2) fmt(#,##0.00); "
     "VALOR_DEBITO decimal(15,2) fmt(#,##0.00); TIPO char(1); xTexto string(30) calc; "
     "xVALOR currency calc fmt(#,##0.00); xCredDeb string(5) calc; "
     "xValor_Debito currency calc fmt(#,##0.00); xValor_Credito currency calc fmt(#,##0.00); "
     "lookupPlanoContas string(50) lookup(cdsPlano_Conta, ID_PLANO_CONTA=ID, DESCRICAO)",
     "select * from CAIXA_MOVIMENTO where ID = 0"},
    {"cdsCupomFiscal_Caixa_Movimento", "CUPOMFISCAL_CAIXA_MOVIMENTO",
     "dspCupomFiscal_Caixa_Movimento", "sdsCupomFiscal_Caixa_Movimento", kText, kAll,
     "ID_CUPOM integer req; ID_CAIXA_MOVIMENTO integer req; ID_EMPRESA integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; VALOR decimal(15,2) fmt(#,##0.00)",
     "select * from CUPOMFISCAL_CAIXA_MOVIMENTO where ID_CUPOM = 0"},
    {"cdsOrdemServico_Caixa_Movimento", "ORDEMSERVICO_CAIXA_MOVIMENTO",
     "dspOrdemServico_Caixa_Movimento", "sdsOrdemServico_Caixa_Movimento", kText, kAll,
     "ID_OS integer req; ID_CAIXA_MOVIMENTO integer req; ID_EMPRESA integer req; "
     "ID_PLANO_CONTA integer req; ID_CAIXA integer req; VALOR decimal(15,2) fmt(#,##0.00)"},
    {"cdsCaixa_Valores_Adic", "CAIXA_VALORES_ADIC",
     "dspCaixa_Valores_Adic", "sdsCaixa_Valores_Adic", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CAIXA integer req; ID_TIPOPAGTO integer req; "
     "VALOR decimal(15,2) fmt(#,##0.00); TIPO_PAGAMENTO string(30) req; "
     "xValorVenda float calc fmt(#,##0.00); xValorDif float calc fmt(#,##0.00)",
     kCaixaValoresAdicSelect},
    {"cdsRateioCaixa", "CAIXA", "dspRateioCaixa", "sdsRaeioCaixa", kText | kDetails, kAll,
     "ID integer req; DATA date req; NOME string(50); PKIDUSUARIO integer req; "
     "ID_EMPRESA integer req; xValor float internal fmt(#,##0.00)",
     kRateioCaixaSelect},
    {"cdsCupom_ResumoPagto", "CUPOMPAGAMENTO",
     "dspCupom_ResumoPagto", "sdsCupom_ResumoPagto", kText | kBlobs, kKeyOnly,
     "DESCRICAO string(30) req; VALORPAGTO decimal(15,2) fmt(#,##0.00); SOMAR_CAIXA char(1)",
     kCupomResumoPagtoSelect},
    {"cdsPlano_Conta", "PLANO_CONTA", "dspPlano_Conta", "sdsPlano_Conta", kText | kBlobs, kKeyOnly,
     "ID integer req key; CONTA string(20) req key; DESCRICAO string(120) req; SINAL char(1); "
     "DATA_ALT timestamp; TIPO char(1); ATIVO char(1); ID_EMPRESA integer req; "
     "xSinal string(5) calc; xTipo string(20) calc",
     "select * from PLANO_CONTA order by CONTA", "CONTA"},
    {"cdsConsPlanoContas", "PLANO_CONTA", "dspConsPlanoContas", "sdsConsPlanoContas", kText, kAll,
     "ID integer req; CONTA string(20) req; DESCRICAO string(120) req; SINAL char(1); "
     "DATA_ALT timestamp; TIPO char(1); ATIVO char(1); ID_EMPRESA integer req"},
    {"cdsCentro_Custo", "CENTRO_CUSTO",
     "dspCentro_Custo", "sdsCentro_Custo", kText | kDetails, kAll,
     "ID integer req; DESCRICAO string(50) req"},
    {"cdsBanco", "BANCO", "dspBanco", "sdsBanco", kText | kCascade, kAll,
     "ID integer req; CODIGO integer req key; NOME string(100); URL string(255)",
     "select * from BANCO order by NOME"},
    {"cdsBanco_Conta", "BANCO_CONTA", "dspBanco_Conta", "sdsBanco_Conta", kText, kKeyOnly,
     "ID integer req key; ID_BANCO integer req; ID_EMPRESA integer req; "
     "IP_PLANO_CONTA integer req; CPF string(14); CNPJ string(18); TIPO_CONTA char(1) req; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); GERENTE string(80); "
     "CONTATO string(80); FONE1 string(18); FONE2 string(18); EMAIL1 string(100); "
     "EMAIL2 string(100); DATA_ABERTURA date; DATA_FECHAMENTO date; ATIVA char(1); "
     "DATA_ALT timestamp; CONVENIO char(15); CARTEIRA char(2); VARIACAOCARTEIRA char(3); "
     "AGENCIA_DIGITO integer; NUM_CONTA_DIGITO integer; ID_MUNICIPIO integer; UF char(2); "
     "CODIGO_CEDENTE string(30); PADRAO_CNAB char(5); MENS_LOCAL_PAGTO char(200); "
     "INSTRUCAO_1 char(200); INSTRUCAO_2 char(200); ESPECIE_DOC char(4); "
     "ESPECIE_MOEDA char(4); ACEITE char(5); VALOR_MORA_JUROS decimal(15,2) fmt(#,##0.00); "
     "VALOR_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "VALOR_ABATIMENTO decimal(15,2) fmt(#,##0.00); VALOR_MULTA decimal(15,2) fmt(#,##0.00); "
     "DIAS_MORA_JUROS integer; DIAS_DESCONTO integer; DIAS_ABATIMENTO integer; "
     "DIAS_MULTA integer; PROTESTAR_APOS integer; RESPONSAVEL_EMISSAO_BOLETO integer; "
     "TIPO_CARTEIRA integer; ULTIMO_NOSSO_NUMERO integer; ULTIMA_REMESSA integer; "
     "MENSAGEM_INSTRUCOES string(200); ULTIMO_RET_COBRANCA integer; "
     "ID_TIPO_PGTO_COBRANCA integer; "
     "lookupBanco string(60) lookup(cdsBanco, ID_BANCO=ID, NOME); "
     "lookupPlanoConta string(50) lookup(cdsPlano_Conta, IP_PLANO_CONTA=ID, DESCRICAO); "
     "lookCodigoBanco string(3) lookup(cdsBanco, ID_BANCO=ID, CODIGO)",
     "select * from BANCO_CONTA order by ID_BANCO, AGENCIA, NUM_CONTA, CORRENTISTA"},
    {"cdsBanco_Conta_Extrato", "BANCO_CONTA_EXTRATO",
     "dspBanco_Conta_Extrato", "sdsBanco_Conta_Extrato", kText, kAll,
     "ID integer; ID_BANCO_CONTA integer req; DATA date req; DOCUMENTO string(30) req; "
     "DESCRICAO string(80) req; VALOR_CREDITO decimal(15,2) fmt(#,##0.00); "
     "VALOR_DEBITO decimal(15,2) fmt(#,##0.00); DATA_ALT timestamp; TIPO char(1); "
     "ID_PLANO_CONTA integer req; NUM_CHEQUE integer; CONCILIADO char(1); "
     "xValor_Credito currency calc fmt(#,##0.00); xValor_Debito currency calc fmt(#,##0.00); "
     "xCredDeb string(5) calc; xValor currency calc fmt(#,##0.00); xTexto string(30) calc; "
     "xConciliado string(50) calc; xCheck string(1) internal; "
     "lookupPlanoConta string(60) lookup(cdsPlano_Conta, ID_PLANO_CONTA=ID, DESCRICAO); "
     "xlookContaCorrente string(50) lookup(cdsBanco_Conta, ID_BANCO_CONTA=ID, NUM_CONTA); "
     "xlookAgencia string(50) lookup(cdsBanco_Conta, ID_BANCO_CONTA=ID, AGENCIA)",
     "select * from BANCO_CONTA_EXTRATO where ID = 0"},
    {"cdsBanco_Conta_Saldos", "BANCO_CONTA_SALDO_DIA",
     "dspBanco_Conta_Saldos", "sdsBanco_Conta_Saldos", kText, kAll,
     "CODIGO integer req; NOME string(100); ID_EMPRESA integer req; ID_BANCO integer req; "
     "AGENCIA string(10); NUM_CONTA string(10); CORRENTISTA string(60); DATA date req; "
     "SALDO decimal(15,2) fmt(#,##0.00); xSaldo currency calc fmt(#,##0.00)",
     kBancoContaSaldosSelect},
    {"cdsCheque_Talao", "CHEQUE_TALAO", "dspCheque_Talao", "sdsCheque_Talao", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_BANCO_CONTA integer req; "
     "NUM_INICIO integer req; NUM_FIM integer req; DATA_RECEBIDO date; DATA_DESBLOQUEIO date; "
     "ASSINADO_POR string(50); "
     "lookupBancoConta string(50) lookup(cdsBanco_Conta, ID_BANCO_CONTA=ID, NUM_CONTA)",
     "select * from CHEQUE_TALAO order by ID"},
    {"cdsCheque_TalaoDados", "BANCO_CONTA",
     "dspCheque_TalaoDados", "sdsCheque_TalaoDados", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_BANCO integer req; "
     "IP_PLANO_CONTA integer req; AGENCIA string(10); NUM_CONTA string(10); "
     "CORRENTISTA string(60); CPF string(14); CNPJ string(18); TIPO_CONTA char(1) req; "
     "GERENTE string(80); CONTATO string(80); FONE1 string(18); FONE2 string(18); "
     "EMAIL1 string(100); EMAIL2 string(100); DATA_ABERTURA date; DATA_FECHAMENTO date; "
     "ATIVA char(1); DATA_ALT timestamp; BANCO_NOME string(100); BANCO_CODIGO integer req; "
     "URL string(255); xTipoConta string(15) calc",
     kChequeTalaoDadosSelect},
    {"cdsCheque_Interno", "CHEQUE_INTERNO",
     "dspCheque_Interno", "sdsCheque_Interno", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_CHEQUE_TALAO integer req; "
     "ID_USUARIO integer req; NUM_CHEQUE integer; EMISSAO date req; VENCIMENTO date req; "
     "DATA_STATUS date; VALOR decimal(15,2) fmt(#,##0.00); NOMINAL_A string(60); "
     "STATUS char(1); OBS memo; DATA_ALT timestamp; ID_BANCO_CONTA_EXTRATO integer; "
     "xStatus string(15) calc"},
    {"cdsConsulta_Cheque_Externo", "CHEQUE_EXTERNO",
     "dspConsulta_Cheque_Externo", "sqlConsulta_Cheque_Externo", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_BANCO integer req; ID_CLIENTE integer req; "
     "ID_USUARIO integer req; ID_VENDEDOR integer req; AGENCIA string(10); "
     "NUM_CONTA string(10); CORRENTISTA string(60); CPF string(14); CNPJ string(18); "
     "NUM_CHEQUE integer req; EMISSAO date req; VENCIMENTO date req; "
     "VALOR decimal(15,2) fmt(#,##0.00); NOMINAL_A string(60); AVALISTA_TERCEIRO string(60); "
     "OBS memo; DATA_ALT timestamp; PF_PJ char(1) req; NUM_NOTA integer; CH_REPASSADO char(1); "
     "CH_DEVOLVIDO char(1); NUM_OS integer; DTCADASTRO date; DATA_REPASSE date; "
     "NOME_REPASSE string(60); MOTIVO string(200); DATA_DEVOLUCAO date; "
     "TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QUITADO char(1); DATA_QUITACAO date; "
     "TOTAL_MULTA decimal(15,2) fmt(#,##0.00); TOTAL_JUROS decimal(15,2) fmt(#,##0.00); "
     "TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); CLIENTE_NOME string(50); "
     "CLIENTE_RAZAO string(50); CLIENTE_CPF string(14); CLIENTE_CNPJ string(18); "
     "CLIENTE_ENDERECO string(50); CLIENTE_NUMERO string(10); CLIENTE_BAIRRO string(30); "
     "CLIENTE_CEP string(10); CLIENTE_UF char(2); CLIENTE_FONE1 string(18); "
     "CLIENTE_FONE2 string(18); CLIENTE_CELULAR1 string(18); CLIENTE_CELULAR2 string(18); "
     "CLIENTE_CIDADE string(40); BANCO_NOME string(100); BANCO_CODIGO integer req; "
     "VENDEDOR_NOME string(50) req; CH_ANTECIPADO char(1); CH_DEPOSITADO char(1); "
     "ANT_TAXA_JUROS decimal(15,2) fmt(#,##0.00); ANT_VALOR_JUROS decimal(15,2) fmt(#,##0.00); "
     "DATA_ANTECIPADO date; DATA_DEPOSITO date; DEP_NUM_CONTA string(10); "
     "ANT_NUM_CONTA string(10); PRAZO integer req; PRAZO_ANTECIPACAO integer; "
     "xValor currency calc fmt(#,##0.00); xDevolvido string(5) calc; "
     "xRepassado string(5) calc; xTotal_Pago currency calc fmt(#,##0.00); "
     "xQuitado string(5) calc; xSaldoPagar float calc fmt(#,##0.00); "
     "xAntecipado string(5) calc; xDepositado string(5) calc; xCheck string(5) internal; "
     "xAnt_Valor_Juros float calc fmt(#,##0.00); "
     "xValorLiquidoAntecipacao float calc fmt(#,##0.00); xPrazo_Ant float calc",
     kConsultaChequeExternoSelect},
    {"cdsConsulta_Cheque_Ext_Pagto", "CHEQUE_EXTERNO",
     "dspConsulta_Cheque_Ext_Pagto", "sqlConsulta_Cheque_Ext_Pagto", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_BANCO integer req; ID_CLIENTE integer req; "
     "ID_USUARIO integer req; ID_VENDEDOR integer req; AGENCIA string(10); "
     "NUM_CONTA string(10); CORRENTISTA string(60); CPF string(14); CNPJ string(18); "
     "NUM_CHEQUE integer req; EMISSAO date req; VENCIMENTO date req; "
     "VALOR decimal(15,2) fmt(#,##0.00); NOMINAL_A string(60); AVALISTA_TERCEIRO string(60); "
     "OBS memo; DATA_ALT timestamp; PF_PJ char(1) req; NUM_NOTA integer; CH_REPASSADO char(1); "
     "CH_DEVOLVIDO char(1); NUM_OS integer; DTCADASTRO date; CH_ANTECIPADO char(1); "
     "CH_DEPOSITADO char(1); DATA_REPASSE date; NOME_REPASSE string(60); MOTIVO string(200); "
     "DATA_DEVOLUCAO date; TOTAL_PAGO decimal(15,2) fmt(#,##0.00); QUITADO char(1); "
     "DATA_QUITACAO date; TOTAL_MULTA decimal(15,2) fmt(#,##0.00); "
     "TOTAL_JUROS decimal(15,2) fmt(#,##0.00); TOTAL_DESCONTO decimal(15,2) fmt(#,##0.00); "
     "CLIENTE_NOME string(50); CLIENTE_RAZAO string(50); CLIENTE_CPF string(14); "
     "CLIENTE_CNPJ string(18); CLIENTE_ENDERECO string(50); CLIENTE_NUMERO string(10); "
     "CLIENTE_BAIRRO string(30); CLIENTE_CEP string(10); CLIENTE_UF char(2); "
     "CLIENTE_FONE1 string(18); CLIENTE_FONE2 string(18); CLIENTE_CELULAR1 string(18); "
     "CLIENTE_CELULAR2 string(18); CLIENTE_CIDADE string(40); BANCO_NOME string(100); "
     "BANCO_CODIGO integer req; VENDEDOR_NOME string(50) req; CHPG_PARCELA integer; "
     "CHPG_DATAPAGAMENTO date; CHPG_VALORPAGO decimal(15,2) fmt(#,##0.00); "
     "CHPG_VALORDESCONTO decimal(15,2) fmt(#,##0.00); "
     "CHPG_VALORJUROS decimal(15,2) fmt(#,##0.00); "
     "CHPG_VALORMULTA decimal(15,2) fmt(#,##0.00); PRAZO integer req; "
     "xValor float calc fmt(#,##0.00); xValorPago float calc fmt(#,##0.00); "
     "xTotal_Pago float calc fmt(#,##0.00); xSaldoPagar float calc fmt(#,##0.00); "
     "xDevolvido string(5) calc; xRepassado string(5) calc; xQuitado string(5) calc",
     kConsultaChequeExtPagtoSelect},
    {"cdsControle_Cheque_Externo", "CHEQUE_EXTERNO",
     "dspControle_Cheque_Externo", "sqlControle_Cheque_Externo", kText, kKeyOnly,
     "TIPOOPERACAO char(10) req; CODIGOBANCO integer req; NOMEBANCO string(100); "
     "DATAOPERACAO date; TOTALVALORCHEQUE decimal(15,2) fmt(#,##0.00); "
     "QUANTIDADECHEQUE integer req; ID_BANCO_CONTA integer req; AGENCIA string(10); "
     "NUM_CONTA string(10); VALORBRUNTO_ANT decimal(15,2) fmt(#,##0.00); "
     "VALORLIQUIDO_ANT decimal(15,2) fmt(#,##0.00); ANTRECEBIVEIS_ID_PLANO_CONTA integer req; "
     "xTotalValorCheque float calc fmt(#,##0.00); xQuantidadeCheque float calc; "
     "xValorBruto_Ant float calc fmt(#,##0.00); xValorLiquido_Ant float calc fmt(#,##0.00); "
     "xDesagio float calc fmt(0.00 %)",
     kControleChequeExternoSelect},
    {"cdsCheque_Externo_Antecipado", "CHEQUE_EXTERNO_ANTECIPADO",
     "dspCheque_Externo_Antecipado", "sdsCheque_Externo_Antecipado", kText | kBlobs, kKeyOnly,
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "ID_BANCO_CONTA integer req; DATA_ANTECIPADO date; DIAS integer; "
     "TAXA_JUROS decimal(15,2) fmt(##0.00); VALOR_JUROS decimal(15,2) fmt(#,##0.00)",
     "select * from CHEQUE_EXTERNO_ANTECIPADO order by ID_CHEQUE_EXTERNO, DATA_ANTECIPADO"},
    {"cdsCheque_Externo_Depositado", "CHEQUE_EXTERNO_DEPOSITADO",
     "dspCheque_Externo_Depositado", "sdsCheque_Externo_Depositado", kText, kKeyOnly,
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "ID_BANCO_CONTA integer req; DATA_DEPOSITO date",
     "select * from CHEQUE_EXTERNO_DEPOSITADO order by ID_CHEQUE_EXTERNO, DATA_DEPOSITO"},
    {"cdsCheque_Externo_ResumoMes", "CHEQUE_EXTERNO",
     "dspCheque_Externo_ResumoMes", "sdsCheque_Externo_ResumoMes", kText | kBlobs, kKeyOnly,
     "MES smallint req; ANO smallint req; SOMAVALOR decimal(15,2) fmt(#,##0.00); "
     "SOMACHDEPOSITADO decimal(15,2) fmt(#,##0.00); "
     "SOMACHREPASSADO decimal(15,2) fmt(#,##0.00); "
     "SOMACHANTECIPADO decimal(15,2) fmt(#,##0.00); "
     "SOMACHDEVOLVIDO decimal(15,2) fmt(#,##0.00); MEDIAPRAZO bigint; QTDCH integer req",
     kChequeExternoResumoMesSelect},
};
// clang-format on

} // namespace

void TDMClient2::declareCashBookAndBanks()
{
    for (const DataSetDecl &decl : kCashBookAndBanks)
        declare(decl);
}

// The texts the query methods extend.
const char *const DMClient2Selects::CaixaValoresAdic = kCaixaValoresAdicSelect;
const char *const DMClient2Selects::RateioCaixa = kRateioCaixaSelect;
const char *const DMClient2Selects::ConsultaChequeExterno = kConsultaChequeExternoSelect;
const char *const DMClient2Selects::ConsultaChequeExtPagto = kConsultaChequeExtPagtoSelect;
