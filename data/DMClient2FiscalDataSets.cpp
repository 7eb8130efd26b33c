#include "data/DMClient2.h"

// The client datasets of the second module for tax code tables and rules, states, NFC-e codes,
// SAT devices, per-screen access and the two general-purpose datasets (DIFAL,
// FCP, NF-e numbers, document references and NF-e batches are the invoicing module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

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
};
// clang-format on

} // namespace

void TDMClient2::declareFiscalAndAuxiliary()
{
    for (const DataSetDecl &decl : kFiscalAndAuxiliary)
        declare(decl);
}

