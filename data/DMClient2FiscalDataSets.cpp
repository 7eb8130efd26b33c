#include "data/DMClient2.h"
#include "data/DMClient2Selects.h"

// The client datasets of the second module for NF-e sequences, document references, tax code
// tables and rules, states, NFC-e codes, SAT devices, points of sale, per-screen access and the
// two general-purpose datasets (DIFAL and FCP are the invoicing module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// Validated sales to customers and exit invoices together, by number.
const char *const kLotesNFeSelect =
    "select CF.IDCUPOM as ID, CF.NUMERO, CF.SERIE, C.NOME, CF.DATA as DATA_NF, CF.ID_CFOP as"
    " CFOP, CF.TOTALBRUTO, CF.TOTALLIQUIDO, 'Venda Cliente' as TIPO from CUPOMFISCAL CF inner"
    " join CLIENTE C on C.ID = CF.ID_CLIENTE and C.ID_EMPRESA = CF.ID_EMPRESA where CF.VALIDADO"
    " = 'S' and CF.TIPO_OPERACAO = 'C' union select NF.ID, NF.NUMERO, NF.SERIE, F.NOMEFANTASIA,"
    " NF.DATA_EMISSAO, NF.ID_CFOP, NF.VALOR_TOTAL_PRODUTOS, NF.VALOR_TOTAL_NOTA, 'Nota Saída'"
    " from NOTAFISCAL NF inner join FORNECEDOR F on F.ID = NF.ID_FORNECEDOR where"
    " NF.TIPO_OPERACAO = 'S' and NF.STATUS_NOTA = 'V' order by 2 ";

// The invoices an invoice refers to, with their access key, model, supplier's state, year-month
// (AAMM), CNPJ, number and series.
const char *const kConsNotaFiscalRefSelect =
    "select NFR.ID_NOTA, NFR.ID_NOTA_REF, (NF.CHAVE_ACESSO || '-' || NF.DIGITO_CHAVE_ACESSO) as"
    " CHAVE_ACESSO, NF.MODELO_NF, F.UF, (right('00' || extract(year from NF.DATA_EMISSAO), 2) ||"
    " right('00' || extract(month from NF.DATA_EMISSAO), 2)) as MESANO, F.CNPJ, NF.NUMERO,"
    " NF.SERIE from NOTAFISCAL_REFERENCIADA NFR inner join NOTAFISCAL NF on NF.ID ="
    " NFR.ID_NOTA_REF and NF.ID_EMPRESA = NFR.ID_EMPRESA inner join FORNECEDOR F on F.ID ="
    " NF.ID_FORNECEDOR inner join MUNICIPIO M on M.ID = F.ID_MUNICIPIO where 1=1 ";

// The sales a sale refers to, as the invoice references above.
const char *const kConsCupomFiscalRefSelect =
    "select CFR.ID_CUPOM, CFR.ID_CUPOM_REF, (CF.CHAVE_ACESSO || '-' || CF.DIGITO_CHAVE_ACESSO)"
    " as CHAVE_ACESSO, 1 as MODELO_NF, C.UF, (right('00' || extract(year from CF.DATA), 2) ||"
    " right('00' || extract(month from CF.DATA), 2)) as MESANO, C.CNPJ, CF.NUMERO, CF.SERIE from"
    " CUPOMFISCAL_REFERENCIADO CFR inner join CUPOMFISCAL CF on CF.IDCUPOM = CFR.ID_CUPOM_REF"
    " and CF.ID_EMPRESA = CFR.ID_EMPRESA inner join CLIENTE C on C.ID = CF.ID_CLIENTE and"
    " C.ID_EMPRESA = CF.ID_EMPRESA inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO where 1=1 ";

// The invoices of a triangular operation; the invoice's own key comes as ID_NOTAFISCAL_1.
const char *const kConsNFTrianguloSelect =
    "select NFT.*, NF.ID as ID_NOTAFISCAL_1, NF.NUMERO, NF.SERIE from NOTAFISCAL_TRIANGULO NFT,"
    " NOTAFISCAL NF where NFT.ID_NOTAFISCAL = NF.ID and NFT.ID_EMPRESA = NF.ID_EMPRESA ";

// clang-format off
const DataSetDecl kFiscalAndAuxiliary[] = {
    // The general-purpose datasets: the text of each use decides their fields.
    {"cdsExecSQL__", "", "dspExcSQL", "sdsExecSQL", kText, kAll},
    {"cdsAuxiliar__", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll},
    // The user's name comes from the users the main module lists (all but those of the
    // built-in profile 0), the same rows the server's user query reads.
    {"cdsAcessos", "ACESSOS", "dspAcessos", "sdsAcessos", kText, kAll,
     "USUARIOID integer req key; INCLUIR char(1); EXCLUIR char(1); ALTERAR char(1); "
     "CONSULTAR char(1); IMPRIMIR char(1); FORMULARIO string(75) req; "
     "USUARIO string(75) lookup(DMClient.cdsUsuario, USUARIOID=PKIDUSUARIO, NOME)"},
    {"cdsSequencial_NFe", "SEQUENCIAL_NFE", "dspSequencial_Nfe", "sdsSequencial_Nfe", kText, kAll,
     "ID integer req key; NUM_NOTA string(9); SERIE string(3); ID_EMPRESA integer"},
    {"cdsLotesNFe", "CUPOMFISCAL", "dspLotesNFe", "sdsLoteNFe", kText, kAll,
     "ID integer req; NUMERO string(9); SERIE string(3); NOME string(50); DATA_NF date req; "
     "CFOP string(8) req; TOTALBRUTO decimal(15,4) fmt(#,##0.00); "
     "TOTALLIQUIDO decimal(15,4) fmt(#,##0.00); TIPO char(13) req; xCheck string(1) internal",
     kLotesNFeSelect},
    {"cdsNotaFiscal_Referenciada", "NOTAFISCAL_REFERENCIADA",
     "dspNotaFiscal_Referenciada", "sdsNotaFiscal_Referenciada", kText, kAll,
     "ID_NOTA integer req key; ID_NOTA_REF integer req key; ID_EMPRESA integer"},
    {"cdsConsNotaFiscal_Ref", "NOTAFISCAL_REFERENCIADA",
     "dspConsNotaFiscal_Ref", "sdsConsNotaFiscal_Ref", kText, kAll,
     "ID_NOTA integer req; ID_NOTA_REF integer req; CHAVE_ACESSO string(46); "
     "MODELO_NF integer; UF char(2); MESANO string(16) req; CNPJ string(18); NUMERO string(9); "
     "SERIE char(3)",
     kConsNotaFiscalRefSelect},
    {"cdsCupomFiscal_Referenciado", "CUPOMFISCAL_REFERENCIADO",
     "dspCupomFiscal_Referenciado", "sdsCUPOMFISCAL_REFERENCIADO", kText, kAll,
     "ID_CUPOM integer req; ID_CUPOM_REF integer req; ID_EMPRESA integer"},
    {"cdsConsCupomFiscal_Ref", "CUPOMFISCAL_REFERENCIADO",
     "dspConsCupomFiscal_Ref", "sdsConsCupomFiscal_Ref", kText, kAll,
     "ID_CUPOM integer req; ID_CUPOM_REF integer req; CHAVE_ACESSO string(46); "
     "MODELO_NF integer; UF char(2); MESANO string(16) req; CNPJ string(18); NUMERO string(9); "
     "SERIE string(3)",
     kConsCupomFiscalRefSelect},
    {"cdsNotaFiscal_Triangulo", "NOTAFISCAL_TRIANGULO",
     "dspNotaFiscal_Triangulo", "sdsNotaFiscal_Triangulo", kText | kBlobs, kAll,
     "ID integer req key; ID_NOTAFISCAL integer req; ID_EMPRESA integer req; "
     "ID_CUPOMFISCAL integer req"},
    {"cdsConsNF_Triangulo", "NOTAFISCAL_TRIANGULO",
     "dspConsNF_Triangulo", "sdsConsNF_Triangulo", kText | kBlobs, kAll,
     "ID integer req; ID_NOTAFISCAL integer req; ID_EMPRESA integer req; NUMERO string(9); "
     "SERIE char(3); ID_CUPOMFISCAL integer req; ID_NOTAFISCAL_1 integer req",
     kConsNFTrianguloSelect},
    {"cdsTrib_CRT", "TRIB_CRT", "dspTrib_CRT", "sdsTrib_CRT", kText, kAll,
     "ID integer req; CRT string(80)",
     "select * from TRIB_CRT order by ID"},
    {"cdsTrib_CST_A", "TRIB_CST_A", "dspTrib_CST_A", "sdsTrib_CST_A", kText | kBlobs, kAll,
     "ID integer req; DESCRICAO string(150)",
     "select * from TRIB_CST_A order by ID"},
    {"cdsTrib_CST_B", "TRIB_CST_B", "dspTrib_CST_B", "sdsTrib_CST_B", kText | kBlobs, kAll,
     "ID integer req; DESCRICAO string(70)",
     "select * from TRIB_CST_B order by ID"},
    {"cdsTrib_CSOSN", "TRIB_CSOSN", "dspTrib_CSOSN", "sdsTRIB_CSOSN", kText, kAll,
     "ID integer req; DESCRICAO string(150)",
     "select * from TRIB_CSOSN order by ID"},
    {"cdsTrib_UF_ORI_DES", "TRIB_UF_ORI_DES",
     "dspTrib_UF_ORI_DES", "sdsTrib_UF_ORI_DES", kText, kAll,
     "ID_UF_ORIGEM integer req; ID_UF_DESTINO integer req; ID_NCM_SH integer req; "
     "ALIQUOTA_INTERNA decimal(15,2) fmt(##0.00); "
     "ALIQUOTA_INTERESTADUAL decimal(15,2) fmt(##0.00); MVA_IVA decimal(15,2) fmt(##0.00); "
     "MVA_IVA_AJUSTADO decimal(15,2) fmt(##0.00); TIPO_PESSOA char(1); OPERCAO char(1); "
     "xUFOrigem string(2) calc; xUFDestino string(2) calc; xOperacao string(20) calc; "
     "xPessoa string(15) calc; xAliqInterna float calc fmt(#,##0.00); "
     "xAliqIntra float calc fmt(#,##0.00); xMVA_IVA_Origem float calc fmt(#,##0.00); "
     "xMVA_IVA_Ajustado float calc fmt(#,##0.00); xNCM string(20) calc"},
    {"cdsUF", "UF", "dspUF", "sdsUF", kText, kAll,
     "ID integer req; ID_UF_REGIAO integer req; UF_ESTADO char(2) req; ESTADO string(50) req",
     "select * from UF order by ID"},
    {"cdsNFCE_FORMAPAGTO", "NFCE_FORMAPAGTO",
     "dspNFCE_FORMAPAGTO", "sdsNFCE_FORMAPAGTO", kText, kAll,
     "ID integer req; DESCRICAO string(40) req",
     "select * from NFCE_FORMAPAGTO order by ID"},
    {"cdsNFCE_BANDEIRACARTAO", "NFCE_BANDEIRACARTAO",
     "dspNFCE_BANDEIRACARTAO", "sdsNFCE_BANDEIRACARTAO", kText, kAll,
     "ID integer req; DESCRICAO string(40) req",
     "select * from NFCE_BANDEIRACARTAO order by ID"},
    {"cdsSAT", "SAT", "dspSAT", "sdsSAT", kText, kAll,
     "ID string(7) req key; DESCRICAO string(50) req; STATUS char(1); "
     "VERSAO_DADOS_ENT string(4); CNPJ_SOFTWARE_HOUSE char(18); ASSINATURA_AC string(344); "
     "NUMERO_CAIXA integer; CODIGO_ATIVACAO string(50); xStatus string(10) calc",
     "select * from SAT where ID = 0"},
    {"cdsPDV", "PDV", "dspPDV", "sdsPDV", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; CUPOM_ABERTO char(1); ULTIMA_SEQ_CUPOM integer; "
     "ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; ID_TIPOPAGAMENTO integer; "
     "ID_VENDEDOR integer; ID_CFOP string(8); ID_ICMS_CUPOMFISCAL integer; "
     "ULTIMA_DT_CUPOM date; DT_ULT_CARGA_DADOS date; HR_ULT_CARGA_DADOS time; "
     "DATA_ALT timestamp; TIPO_CONEXAO smallint; TIPO_NF smallint; SOLICITAR_SENHA char(1); "
     "PW_SUPERVISOR string(45); PW_GERENTE string(45); PW_CHEFE_CAIXA string(45); "
     "VENDER_COM_ESTOQUE_ZERO char(1); CODBAR_BALANCA char(1)"},
};
// clang-format on

} // namespace

void TDMClient2::declareFiscalAndAuxiliary()
{
    for (const DataSetDecl &decl : kFiscalAndAuxiliary)
        declare(decl);
}

// The texts the query methods extend.
const char *const DMClient2Selects::ConsNotaFiscalRef = kConsNotaFiscalRefSelect;
const char *const DMClient2Selects::ConsCupomFiscalRef = kConsCupomFiscalRefSelect;
const char *const DMClient2Selects::ConsNFTriangulo = kConsNFTrianguloSelect;
