#include "data/DMClient.h"

// The client dataset of the main module for the product row that every area reads; the
// registry's own, its NCM rows and the full-row search are the products module's, the stock
// datasets the stock module's, the purchase orders' the purchasing module's.
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, edit masks, calculated and lookup fields), design query
// and index order.

namespace {

using namespace DeclShorthands;

// clang-format off
const DataSetDecl kProductsAndStock[] = {
    {"cdsProduto", "PRODUTO", "dspProduto", "sdsProduto", kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; ID_PRODUTOSETOR integer; ID_ICMS integer; CODBAR string(20) req; "
     "CLAFISC string(12); COFINS decimal(15,2); COMISSAO decimal(15,2); CST char(4); "
     "DESCRICAOECF string(30); REFFABRICANTE string(50); CONSIGNADO char(1); "
     "VALIDADE string(10); PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp; "
     "ID_UNIDADEMEDIDA smallint; ID_PRODUTOSUBSETOR integer req; PRCOMPRA decimal(15,2); "
     "PRCUSTO decimal(15,2); PRVENDA decimal(15,2); TAXA_PIS decimal(15,2); "
     "TAXA_COFINS decimal(15,2); TAXA_IPI decimal(15,2); TAXA_ISSQN decimal(15,2); "
     "TAXA_ICMS_ST decimal(15,2); ID_NCM_SH integer req; NCM_SH char(8); "
     "ID_PRODUTO_MARCA integer req; FOTO_SIZE decimal(15,2); SERVICO char(1); "
     "QTDECAIXA decimal(15,2); ATIVO char(1); DESCONTO_VIP decimal(15,2); "
     "MARK_UP decimal(15,2); ID_UNIDADE_MEDIDA_ENTRADA integer; "
     "DESCONTO_COMERCIAL decimal(15,2); VALOR_DESC_COMERCIAL_AVISTA decimal(15,2); "
     "VALOR_DESC_COMERCIAL_APRAZO decimal(15,2); RED_BASE_CALC_ICMS decimal(15,5); "
     "BASE_REFFABRICANTE string(30); ID_CST_A integer; ID_CST_CSOSN integer; "
     "CST_ENTRADA string(4); ID_CFOP string(8) req; ID_TIPOPRODUTO integer req; "
     "ID_ESTACAO integer req; CONSUMO_MEDIO decimal(15,6); DT_ULTIMA_ENTRADA date; "
     "PRVIAGEM decimal(15,6); PERC_PERCA decimal(15,6); DESCRICAOLONGA string(2000); "
     "xMarkup float calc fmt(0.00 %); xQtde float internal"},
};
// clang-format on

} // namespace

void TDMClient::declareProductsAndStock()
{
    for (const DataSetDecl &decl : kProductsAndStock)
        declare(decl);
}
