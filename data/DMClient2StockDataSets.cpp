#include "data/DMClient2.h"
#include "data/DMClient2Selects.h"

// The client datasets of the second module for the collaborators, the product search with its
// stock row, product photos and product types (the romaneio, requisitions, purchase-order item
// links and stock position are the warehouse module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// Products with their stock row, ICMS rate and NCM code; the NCM's own code comes as NCM_SH_1.
const char *const kConsultaSomenteProdutoSelect =
    "select P.*, ICMS.PORCICMS, PNCM.NCM_SH as NCM_SH_1, PNCM.DESCRICAO as NCM_SH_DESCRICAO,"
    " PE.ESTOQUE, PE.ESTOQUEMIN, PE.DTULTIMOBALANCO, PE.ULTIMOBALANCO from PRODUTO P inner join"
    " PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID inner join ICMS on ICMS.ID = P.ID_ICMS inner"
    " join PRODUTO_NCM_SH PNCM on PNCM.ID = P.ID_NCM_SH where 1=1 ";

// The picture of a product.
const char *const kFOTOSelect =
    "select ID, FOTO from PRODUTO where ID = 0 ";

// clang-format off
const DataSetDecl kProductsAndCollaborators[] = {
    {"cdsColaboradores", "COLABORADORES", "dspColaboradores", "sdsColaboradores", kText, kAll,
     "ID integer req key; NOME string(100); ATIVO char(1)"},
    {"cdsConsultaSomenteProduto", "PRODUTO",
     "dspConsultaSomenteProduto", "sdsConsultaSomenteProduto", kText, kAll,
     "ID integer req; ID_PRODUTOSETOR integer; ID_ICMS integer; ID_UNIDADEMEDIDA smallint; "
     "ID_PRODUTOSUBSETOR integer req; ID_NCM_SH integer req; CODBAR string(20) req; "
     "CLAFISC string(12); COFINS decimal(15,2) fmt(#,##0.00); "
     "COMISSAO decimal(15,2) fmt(##0.00); CST char(3); DESCRICAOECF string(30); "
     "DESCRICAOLONGA string(100); REFFABRICANTE string(50); "
     "PRCOMPRA decimal(15,6) fmt(#,##0.00); PRCUSTO decimal(15,6) fmt(#,##0.00); "
     "PRVENDA decimal(15,6) fmt(#,##0.00); CONSIGNADO char(1); VALIDADE string(10); "
     "PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp; "
     "TAXA_PIS decimal(15,2) fmt(##0.00); TAXA_COFINS decimal(15,2) fmt(##0.00); "
     "TAXA_IPI decimal(15,2) fmt(##0.00); TAXA_ISSQN decimal(15,2) fmt(##0.00); "
     "TAXA_ICMS_ST decimal(15,2) fmt(##0.00); NCM_SH char(8); ID_PRODUTO_MARCA integer req; "
     "FOTO blob; FOTO_SIZE decimal(15,2) fmt(#,##0.00); SERVICO char(1); "
     "QTDECAIXA decimal(15,2) fmt(#,##0.00); ATIVO char(1); "
     "DESCONTO_VIP decimal(15,2) fmt(##0.00); MARK_UP decimal(15,2) fmt(#,##0.00); "
     "ID_UNIDADE_MEDIDA_ENTRADA integer; DESCONTO_COMERCIAL decimal(15,2) fmt(#,##0.00); "
     "VALOR_DESC_COMERCIAL_AVISTA decimal(15,2) fmt(#,##0.00); "
     "VALOR_DESC_COMERCIAL_APRAZO decimal(15,2) fmt(#,##0.00); "
     "PORCICMS decimal(15,2) req fmt(##0.00); NCM_SH_1 string(10) req; "
     "NCM_SH_DESCRICAO string(250); ESTOQUE decimal(15,2) req fmt(#,##0.00); "
     "ESTOQUEMIN decimal(15,2) fmt(#,##0.00); DTULTIMOBALANCO timestamp; "
     "ULTIMOBALANCO decimal(15,2) fmt(#,##0.00)",
     kConsultaSomenteProdutoSelect},
    {"cdsFOTO", "PRODUTO", "dspFOTO", "sqlFOTO", kText, kKeyOnly,
     "ID integer req; FOTO blob",
     kFOTOSelect},
    {"cdsTIPOPRODUTO", "TIPOPRODUTO", "dspTIPOPRODUTO", "sdsTIPOPRODUTO", kText | kBlobs, kKeyOnly,
     "ID integer req key; DESCRICAO string(50) req; DATA_ALT timestamp; "
     "MOSTRAR_NO_PDV char(1); ID_PLANO_CONTAS integer"},
};
// clang-format on

} // namespace

void TDMClient2::declareProductsAndCollaborators()
{
    for (const DataSetDecl &decl : kProductsAndCollaborators)
        declare(decl);
}

// The texts the query methods extend.
const char *const DMClient2Selects::ConsultaSomenteProduto = kConsultaSomenteProdutoSelect;
