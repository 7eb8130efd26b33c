#include "data/DMClient2.h"

// The client datasets of the second module for the chart of accounts, cost centres, banks and
// bank accounts (the cash book and the statements are the banking
// module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kCashBookAndBanks[] = {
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
};
// clang-format on

} // namespace

void TDMClient2::declareCashBookAndBanks()
{
    for (const DataSetDecl &decl : kCashBookAndBanks)
        declare(decl);
}

