#include "data/DMClient2.h"

// The client datasets of the second module for product seasons and side items.
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kSalesAndPromotions[] = {
    {"cdsProduto_Estacao", "PRODUTO_ESTACAO",
     "dspProduto_Estacao", "sdsProduto_Estacao", kText | kBlobs, kKeyOnly,
     "ID integer req; DESCRICAO string(60) req; DATA_ALT timestamp",
     "select * from PRODUTO_ESTACAO order by ID"},
    {"cdsProduto_Acompan", "PRODUTO_ACOMPAN",
     "dspProduto_Acompan", "sdsProduto_Acompan", kText, kAll,
     "ID_PRODUTO integer req key; QTDE_ACOMPAN integer; DATA_ALT timestamp; "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOLONGA)"},
    {"cdsProduto_Acompan_Item", "PRODUTO_ACOMPAN_ITEM",
     "dspProduto_Acompan_Item", "sdsProduto_Acomp_Item", kText, kAll,
     "ID_PRODUTO integer req key; ID_ACOMPAN integer req key; "
     "PR_VENDA decimal(15,6) fmt(#,##0.00); DATA_ALT timestamp; "
     "lookAcompanhamento string(100) lookup(DMClient.cdsProduto, ID_ACOMPAN=ID, DESCRICAOLONGA)"},
};
// clang-format on

} // namespace

void TDMClient2::declareSalesAndPromotions()
{
    for (const DataSetDecl &decl : kSalesAndPromotions)
        declare(decl);
}
