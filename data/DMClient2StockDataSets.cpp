#include "data/DMClient2.h"

// The client dataset of the second module for the collaborators (the product search, photos and
// types are the products module's; the romaneio, requisitions, purchase-order item links and
// stock position the warehouse module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kProductsAndCollaborators[] = {
    {"cdsColaboradores", "COLABORADORES", "dspColaboradores", "sdsColaboradores", kText, kAll,
     "ID integer req key; NOME string(100); ATIVO char(1)"},
};
// clang-format on

} // namespace

void TDMClient2::declareProductsAndCollaborators()
{
    for (const DataSetDecl &decl : kProductsAndCollaborators)
        declare(decl);
}
