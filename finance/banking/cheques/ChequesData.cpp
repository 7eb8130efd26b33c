// The cheques module's frame: its datasets declared as data (table, provider and server dataset
// with options and update mode, persistent fields, design query), its new-record and save-error
// handlers, its calculated fields, and the accessor the program reaches it by.
#include "finance/banking/cheques/ChequesData.h"

#include "data/CalcFields.h"


namespace {

using namespace DeclShorthands;

// A bank account with its bank.
const char *const kChequesTalaoDadosSelect =
    "select BC.*, B.NOME as BANCO_NOME, B.CODIGO as BANCO_CODIGO, B.URL from BANCO_CONTA BC,"
    " BANCO B where BC.ID_BANCO = B.ID ";

// Customers' cheques with what became of them (passed on, returned, deposited, anticipated), the
// customer, bank and seller. Conditions follow the seller's join.
const char *const kChequesConsultaExternoSelect =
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
const char *const kChequesConsultaExtPagtoSelect =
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
const char *const kChequesControleExternoSelect =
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
const char *const kChequesExternoResumoMesSelect =
    "select extract(month from VENCIMENTO) as MES, extract(year from VENCIMENTO) as ANO,"
    " sum(VALOR) as SOMAVALOR, sum(case when CH_DEPOSITADO = 'S' then VALOR else 0 end) as"
    " SOMACHDEPOSITADO, sum(case when CH_REPASSADO = 'S' then VALOR else 0 end) as"
    " SOMACHREPASSADO, sum(case when CH_ANTECIPADO = 'S' then VALOR else 0 end) as"
    " SOMACHANTECIPADO, sum(case when CH_DEVOLVIDO = 'S' then VALOR else 0 end) as"
    " SOMACHDEVOLVIDO, count(*) as QTDCH, avg(VENCIMENTO - EMISSAO) as MEDIAPRAZO from"
    " CHEQUE_EXTERNO where 1=1 group by extract(year from VENCIMENTO), extract(month from"
    " VENCIMENTO) order by 2, 1 ";

// clang-format off
const DataSetDecl kChequesDataSets[] = {
    {"cdsCheque_Externo", "CHEQUE_EXTERNO", "dspCheque_Externo", "sdsCheque_Externo",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; ID_EMPRESA integer req; ID_BANCO integer req; ID_CLIENTE integer req; "
     "ID_USUARIO integer req; AGENCIA string(10); NUM_CONTA string(10); "
     "CORRENTISTA string(60); CPF string(14) mask(999.999.999-99); "
     "CNPJ string(18) mask(99.999.999/9999-99); NUM_CHEQUE integer req; "
     "EMISSAO date req mask(!99/99/0000;1;_); VENCIMENTO date req mask(!99/99/0000;1;_); "
     "VALOR decimal(15,2); NOMINAL_A string(60); AVALISTA_TERCEIRO string(60); OBS memo; "
     "DATA_ALT timestamp; PF_PJ char(1) req; NUM_NOTA integer; ID_VENDEDOR integer req; "
     "CH_REPASSADO char(1); CH_DEVOLVIDO char(1); NUM_OS integer; "
     "DTCADASTRO date mask(!99/99/0000;1;_); CH_ANTECIPADO char(1); CH_DEPOSITADO char(1); "
     "xValor currency calc fmt(#,##0.00); xPF_PJ string(20) calc; "
     "xCH_Repassado string(5) calc; xCH_Devolvido string(5) calc; xAntecipado string(5) calc; "
     "xDepositado string(5) calc; "
     "lookupBanco string(20) lookup(DMClient2.cdsBanco, ID_BANCO=ID, NOME); "
     "lookupCliente string(20) lookup(cdsClienteLookup, ID_CLIENTE=ID, NOME); "
     "lookupVendedor string(20) lookup(cdsVendedor, ID_VENDEDOR=ID, NOME)",
     "", "CPF"},
    {"cdsCheque_Externo_Repassado", "CHEQUE_EXTERNO_REPASSADO",
     "dspCheque_Externo_Repassado", "sdsCheque_Externo_Repassado",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "DATA_REPASSE date mask(!99/99/0000;1;_); NOME_REPASSE string(60); MOTIVO string(200)"},
    {"cdsCheque_Externo_Devolvido", "CHEQUE_EXTERNO_DEVOLVIDO",
     "dspCheque_Externo_Devolvido", "sdsCheque_Externo_Devolvido",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; ID_USUARIO integer req; "
     "DATA_DEVOLUCAO date mask(!99/99/0000;1;_); TOTAL_PAGO decimal(15,2); QUITADO char(1); "
     "DATA_QUITACAO date mask(!99/99/0000;1;_); DT_ULT_PAGTO date mask(!99/99/0000;1;_); "
     "TOTAL_MULTA decimal(15,2); TOTAL_JUROS decimal(15,2); TOTAL_DESCONTO decimal(15,2); "
     "QTD_PAGTOS integer; VALOR decimal(15,2); xSaldo currency calc fmt(#,##0.00)"},
    {"cdsCheque_Externo_Dev_Pagto", "CHEQUE_EXTERNO_DEV_PAGTO",
     "dspCheque_Externo_Dev_Pagto", "sdsCheque_Externo_Dev_Pagto",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer req; ID_CHEQUE_EXTERNO integer req; ID_EMPRESA integer req; "
     "ID_TIPO_PAGAMENTO integer req; ID_USUARIO integer req; ID_CAIXA_MOVIMENTO integer req; "
     "ID_CAIXA integer req; PARCELA_PG integer req; DT_PAGAMENTO date req; "
     "VALOR decimal(15,2) req; TAXA_DESCONTO decimal(9,2); VALOR_DESCONTO decimal(15,2); "
     "TAXA_JUROS decimal(9,2); VALOR_JUROS decimal(15,2); TAXA_MULTA decimal(9,2); "
     "VALOR_MULTA decimal(15,2); "
     "lookupTipoDePagamento string(20) lookup(cdsTipoPagamento, ID_TIPO_PAGAMENTO=ID, "
     "DESCRICAO)"},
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
     kChequesTalaoDadosSelect},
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
     kChequesConsultaExternoSelect},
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
     kChequesConsultaExtPagtoSelect},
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
     kChequesControleExternoSelect},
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
     kChequesExternoResumoMesSelect},
};
// clang-format on

// Datasets whose keys the code that fills them sets (the follow-up rows of a cheque, keyed by the
// cheque, and the control summary): a new row gets no generated key.
const char *const kChequesHandKeyed[] = {
    "cdsCheque_Externo_Repassado", "cdsCheque_Externo_Devolvido", "cdsCheque_Externo_Antecipado",
    "cdsCheque_Externo_Depositado", "cdsControle_Cheque_Externo",
};

// Datasets whose name does not lead to a generator (a query's or a summary's rows): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kChequesWithoutGenerator[] = {
    "cdsCheque_TalaoDados", "cdsConsulta_Cheque_Externo", "cdsConsulta_Cheque_Ext_Pagto",
    "cdsCheque_Externo_ResumoMes",
};

// The letters a STATUS column may hold, each with the word shown in xStatus. The letter "S" means
// a stopped cheque here, whereas in flag columns such as CH_DEVOLVIDO it means yes, so STATUS has
// to go through this table and not through simNao. xStatus is declared as string(15) and the
// longest word, "Ch.Compensado", takes 13 characters, so a new word must stay within that width.
const CodeWord kChequesStatusInterno[] = {
    {"C", u"Ch.Compensado"}, {"A", u"Ch.Aberto"}, {"S", u"Ch.Sustado"}, {"X", u"Ch.Cancelado"}};

// The flags and the amount still owed of a customer's cheque; only a returned cheque owes.
void chequesCustomerCheque(const CalcRow &r)
{
    // Shared by the two cheque queries, because both declare the same six calculated fields
    // written here. A field added here must be declared for cdsConsulta_Cheque_Externo and
    // cdsConsulta_Cheque_Ext_Pagto alike. The edit dataset cdsCheque_Externo names its flag fields
    // differently (xCH_Repassado, xCH_Devolvido) and has no payment totals, so it has its own
    // handler.
    const double valor = r.num("VALOR");
    r.set("xValor", valor);
    // TOTAL_PAGO comes from CHEQUE_EXTERNO_DEVOLVIDO through a left join, so the column is null
    // for a cheque without a return record. It is the total stored on that record, not a sum made
    // here.
    r.set("xTotal_Pago", r.num("TOTAL_PAGO"));
    r.set("xRepassado", simNao(r.text("CH_REPASSADO")));
    // The raw letter is kept in a variable because it serves twice: simNao turns it into the word
    // on show, and the balance below tests the letter itself. Comparing the balance with the word
    // would tie the sum to the display text.
    const QString devolvido = r.text("CH_DEVOLVIDO");
    r.set("xDevolvido", simNao(devolvido));
    // QUITADO is shown as stored on the return record and is not worked out from the balance. The
    // two fields are independent, so code that settles a cheque has to write the flag itself.
    r.set("xQuitado", simNao(r.text("QUITADO")));
    // What is owed is the face value plus interest and fine, less discount and what was paid. With
    // VALOR 1000.00, interest 50.00, fine 20.00, discount 10.00 and 400.00 paid, the result is
    // 660.00. The test is for exactly "S", so an empty flag or another letter gives 0.0 whatever
    // the totals hold. The result has no lower limit: payments above the debt give a negative
    // balance.
    const double saldo = devolvido == QLatin1String("S")
                             ? money(valor + r.num("TOTAL_JUROS") + r.num("TOTAL_MULTA")
                                     - r.num("TOTAL_DESCONTO") - r.num("TOTAL_PAGO"))
                             : 0.0;
    // The field is written in both cases, so a cheque that was not returned shows a zero balance
    // and not an empty one.
    r.set("xSaldoPagar", saldo);
}

} // namespace

// Publishes the design query of cdsConsulta_Cheque_Externo, so that code outside can build a
// filtered query from the same text. The text ends after the last join with a space and has no
// where clause, so an addition must begin with its own "where" or "order by". The persistent
// fields in the table above are named after the aliases in this select, so a renamed alias has to
// be changed in both places.
const char *const ChequesData::kConsultaChequeExternoSelect = kChequesConsultaExternoSelect;
// The same arrangement for cdsConsulta_Cheque_Ext_Pagto. This query joins the payments through the
// return record, so a cheque comes back once for each of its payments, and a cheque with two
// payments gives two rows. Columns of the cheque itself, VALOR among them, repeat on those rows,
// and adding them up over the result counts the cheque more than once.
const char *const ChequesData::kConsultaChequeExtPagtoSelect = kChequesConsultaExtPagtoSelect;

// The steps below depend on their order: the datasets are declared, the members are pointed at
// them by name, the calculated-field handlers are tied to those members, and last the module is
// joined to the client modules. A new dataset needs an entry in kChequesDataSets and one in the
// members list, plus a handler binding if it has calculated fields and a place in a no-key list if
// its rows take no generated key.
ChequesData::ChequesData(QObject *parent) : DataModule(QStringLiteral("ChequesData"), parent)
{
    // This has to run first, since the name lookups further down can find only what has been
    // declared.
    for (const DataSetDecl &decl : kChequesDataSets)
        declare(decl);
// Makes a pair of the member's address and its own name as text, so the two cannot drift apart.
// The compiler checks that the member exists, but not that kChequesDataSets declares a dataset of
// that name: the spelling there must equal the member's, letter case included. The macro is
// undefined again right after the list.
#define CHEQUES_DATASET(name) {&ChequesData::name, #name}
    // Thirteen entries, one for each dataset declared in the table. A dataset left out here would
    // still be declared, but its member would not be set by the loop below.
    const std::pair<ClientDataSet *ChequesData::*, const char *> members[] = {
        CHEQUES_DATASET(cdsCheque_Externo), CHEQUES_DATASET(cdsCheque_Externo_Repassado),
        CHEQUES_DATASET(cdsCheque_Externo_Devolvido), CHEQUES_DATASET(cdsCheque_Externo_Dev_Pagto),
        CHEQUES_DATASET(cdsCheque_Talao), CHEQUES_DATASET(cdsCheque_TalaoDados),
        CHEQUES_DATASET(cdsCheque_Interno), CHEQUES_DATASET(cdsConsulta_Cheque_Externo),
        CHEQUES_DATASET(cdsConsulta_Cheque_Ext_Pagto), CHEQUES_DATASET(cdsControle_Cheque_Externo),
        CHEQUES_DATASET(cdsCheque_Externo_Antecipado),
        CHEQUES_DATASET(cdsCheque_Externo_Depositado), CHEQUES_DATASET(cdsCheque_Externo_ResumoMes),
    };
#undef CHEQUES_DATASET
    // Each round writes one member: for the pair made from cdsCheque_Talao it looks up
    // "cdsCheque_Talao" and stores the pointer in this->cdsCheque_Talao. Until this loop has run
    // the members must not be used.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // The pairs name members, not datasets, so the pointers have to be filled in beforehand. The
    // seven datasets listed are those with fields marked "calc" in the table; the others have
    // stored or lookup fields only and need no handler. The field xCheck of
    // cdsConsulta_Cheque_Externo is marked "internal", and no handler here writes it.
    bindCalcFields<ChequesData>({
        {&ChequesData::cdsCheque_Externo, &ChequesData::cdsCheque_ExternoCalcFields},
        {&ChequesData::cdsCheque_Externo_Devolvido,
         &ChequesData::cdsCheque_Externo_DevolvidoCalcFields},
        {&ChequesData::cdsCheque_TalaoDados, &ChequesData::cdsCheque_TalaoDadosCalcFields},
        {&ChequesData::cdsCheque_Interno, &ChequesData::cdsCheque_InternoCalcFields},
        {&ChequesData::cdsConsulta_Cheque_Externo,
         &ChequesData::cdsConsulta_Cheque_ExternoCalcFields},
        {&ChequesData::cdsConsulta_Cheque_Ext_Pagto,
         &ChequesData::cdsConsulta_Cheque_Ext_PagtoCalcFields},
        {&ChequesData::cdsControle_Cheque_Externo,
         &ChequesData::cdsControle_Cheque_ExternoCalcFields},
    });

    // Collects the datasets whose new rows get no generated key. Nine names go in, which leaves
    // cdsCheque_Externo, cdsCheque_Externo_Dev_Pagto, cdsCheque_Talao and cdsCheque_Interno as the
    // ones to be numbered. The list must be complete before it is handed to joinClientModules.
    QStringList noKey;
    for (const char *name : kChequesHandKeyed)
        noKey << QString::fromLatin1(name);
    // The second list has the same effect as the first. They are kept apart only because the
    // reasons differ, so a new name belongs in the list whose reason fits it.
    for (const char *name : kChequesWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules (banks, bank accounts, customers, sellers
    // and payment types), made before this one.
    joinClientModules(noKey);
}

ChequesData::~ChequesData() = default;

// --- calculated fields ---------------------------------------------------------------------------

void ChequesData::cdsCheque_ExternoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // VALOR carries no display format in this dataset, while xValor is declared with #,##0.00, so
    // the copy is the one that shows the amount with two decimals.
    r.set("xValor", r.num("VALOR"));
    // Only "F" gives the natural person. Anything else, including the empty value of a row not
    // filled in yet, shows as "P. Juridica", so the text is no proof that PF_PJ was set.
    r.set("xPF_PJ", word(r.text("PF_PJ") == QLatin1String("F") ? u"P. Física" : u"P. Juridica"));
    // The four words come from flags on the cheque's own row; the follow-up tables are not looked
    // at. Code that records a passing-on, return, deposit or anticipation must therefore set the
    // matching CH_ flag too, or these fields will not show it.
    r.set("xCH_Repassado", simNao(r.text("CH_REPASSADO")));
    r.set("xCH_Devolvido", simNao(r.text("CH_DEVOLVIDO")));
    r.set("xDepositado", simNao(r.text("CH_DEPOSITADO")));
    r.set("xAntecipado", simNao(r.text("CH_ANTECIPADO")));
}

void ChequesData::cdsCheque_Externo_DevolvidoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The same sum as in chequesCustomerCheque, without the test for "S", since a row of this
    // table is itself a return. VALOR is the amount held on the return record, not the one on the
    // cheque. For example, 500.00 plus a fine of 10.00 and interest of 15.50, less 5.50 discount
    // and 200.00 paid, leaves 320.00. A change to the formula belongs in both places, or the edit
    // form and the queries will disagree.
    r.set("xSaldo", money(r.num("VALOR") + r.num("TOTAL_MULTA") + r.num("TOTAL_JUROS")
                          - r.num("TOTAL_DESCONTO") - r.num("TOTAL_PAGO")));
}

void ChequesData::cdsCheque_TalaoDadosCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Only "C" is a current account; every other value, an empty one included, is shown as
    // savings. Both texts are 14 characters long and the field holds 15.
    r.set("xTipoConta", word(r.text("TIPO_CONTA") == QLatin1String("C") ? u"Conta Corrente"
                                                                        : u"Conta Poupança"));
}

void ChequesData::cdsCheque_InternoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // STATUS "A", for example, gives "Ch.Aberto".
    const QString status = wordFor(kChequesStatusInterno, r.text("STATUS"));
    // An empty result means there is no word to show, and xStatus is then left unwritten.
    if (!status.isEmpty())
        r.set("xStatus", status);
}

void ChequesData::cdsConsulta_Cheque_ExternoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Fills the fields common to both queries; what follows adds those that only this one
    // declares. None of the later steps reads a field set by the helper, so they do not depend on
    // its results.
    chequesCustomerCheque(r);
    // The interest is the amount stored with the anticipation, and the rate in ANT_TAXA_JUROS
    // plays no part in the sum. A cheque of 1000.00 with 35.00 interest gives a net value of
    // 965.00.
    const double juros = r.num("ANT_VALOR_JUROS");
    r.set("xAnt_Valor_Juros", juros);
    r.set("xValorLiquidoAntecipacao", money(r.num("VALOR") - juros));
    // These two words stay out of the shared helper because cdsConsulta_Cheque_Ext_Pagto has the
    // CH_ columns but declares no xAntecipado or xDepositado.
    r.set("xAntecipado", simNao(r.text("CH_ANTECIPADO")));
    r.set("xDepositado", simNao(r.text("CH_DEPOSITADO")));
    // A cheque never anticipated has no anticipation term.
    const QDate vencimento = r.date("VENCIMENTO");
    const QDate antecipado = r.date("DATA_ANTECIPADO");
    // Counts the days from the anticipation to the due date: anticipated on 10 March and due on 9
    // April gives 30. An anticipation after the due date gives a negative count, so a negative
    // value alone does not mean "none". When either date is missing the field gets -9999, and code
    // that averages or prints it has to leave that value out. The query's own PRAZO_ANTECIPACAO is
    // null in that case.
    r.set("xPrazo_Ant", vencimento.isValid() && antecipado.isValid()
                            ? double(antecipado.daysTo(vencimento))
                            : -9999.0);
}

void ChequesData::cdsConsulta_Cheque_Ext_PagtoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    chequesCustomerCheque(r);
    // xValorPago is the amount of this row's single payment, while xTotal_Pago and xSaldoPagar,
    // set by the helper, belong to the whole cheque and repeat on each of its payment rows. Only
    // xValorPago can be summed over the rows of one cheque.
    r.set("xValorPago", r.num("CHPG_VALORPAGO"));
}

void ChequesData::cdsControle_Cheque_ExternoCalcFields(ClientDataSet &DataSet)
{
    // The helper is told which columns hold the sum and the count and which fields receive them.
    // The first two names must match the aliases in kChequesControleExternoSelect and the last two
    // the calculated fields declared for this dataset; they are plain strings, so the compiler
    // will not notice a misspelling.
    anticipationControl(CalcRow(DataSet), "TOTALVALORCHEQUE", "QUANTIDADECHEQUE",
                        "xTotalValorCheque", "xQuantidadeCheque");
}

// --- the accessor --------------------------------------------------------------------------------

ChequesData &chequesData()
{
    // The name is the same one the constructor passes to DataModule, and the two must be kept
    // alike. Callers get a reference and must not delete the module.
    return areaDataModule<ChequesData>(QStringLiteral("ChequesData"));
}
