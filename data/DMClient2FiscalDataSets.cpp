#include "data/DMClient2.h"

// The client datasets of the second module for per-screen access and the two general-purpose
// datasets (the tax code tables and rules, states, NFC-e codes and SAT devices are the tax
// module's; the points of sale the sales module's; DIFAL, FCP, NF-e numbers, document
// references and NF-e batches the invoicing module's).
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
};
// clang-format on

} // namespace

void TDMClient2::declareFiscalAndAuxiliary()
{
    for (const DataSetDecl &decl : kFiscalAndAuxiliary)
        declare(decl);
}

