#include "data/DMClient2.h"

// The client datasets of the second module for document types and the collection history (the
// instalments' own datasets are the receivables and payables areas').
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kReceivablesAndPayables[] = {
    {"cdsTipoDocumento", "TIPODOCUMENTO",
     "dspTipoDocumento", "sdsTipoDocumento", kText | kBlobs, kAll,
     "ID integer req key; DESCRICAO string(30) req",
     "select * from TIPODOCUMENTO order by DESCRICAO"},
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
