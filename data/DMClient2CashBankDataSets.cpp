#include "data/DMClient2.h"
#include "data/DMClient2Selects.h"

// The client datasets of the second module for the cash book, the chart of accounts, cost centres,
// banks, bank accounts and their statements and balances.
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
