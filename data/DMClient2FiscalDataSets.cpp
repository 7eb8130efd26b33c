#include "data/DMClient2.h"

// The client datasets of the second module for points of sale, per-screen access and the two
// general-purpose datasets (the tax code tables and rules, states, NFC-e codes and SAT devices
// are the tax module's; DIFAL, FCP, NF-e numbers, document references and NF-e batches the
// invoicing module's).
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

