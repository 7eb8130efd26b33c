/*
 * Hands a constant table of dataset descriptions, row by row, to the module's declare method. A
 * row's field text is a single string built from adjacent literals, with a semicolon between
 * fields, so a literal that ends without one runs into the next field. Lookup fields tie datasets
 * together: lookDescontoVIP takes DESCRICAO from cdsDesconto_VIP where its ID equals
 * ID_DESCONTO_VIP, while lookProduto and lookEmpresa reach into datasets of DMClient. Calculated
 * fields such as xMarkup and xDia get a type and a format here but no formula, so they stay blank
 * unless a handler fills them.
 */
#include "data/DMClient2.h"

// The client datasets of the second module for VIP discounts, loyalty and the sales app.
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// The VIP discount of a product.
const char *const kConsProdutoDescontoVIPSelect =
    "select P.DESCONTO from PRODUTO_DESCONTO_VIP P ";

// clang-format off
const DataSetDecl kSalesAndPromotions[] = {
    {"cdsDesconto_VIP", "DESCONTO_VIP", "dspDesconto_Vip", "sdsDesconto_VIP", kText | kBlobs, kAll,
     "ID integer req; DESCRICAO string(50); ATIVO char(1); DATA_ALT date req; "
     "DESCONTO_POR_PRODUTO char(1); DESCONTO decimal(15,4) fmt(##0.00); xAtivo string(50) calc"},
    {"cdsProduto_Desconto_VIP", "PRODUTO_DESCONTO_VIP",
     "dspProduto_Desconto_VIP", "sdsProduto_Desconto_VIP", kText | kBlobs, kAll,
     "ID_PRODUTO integer req; ID_DESCONTO_VIP integer req; DATA_ALT timestamp; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); xPR_Venda float calc fmt(#,##0.00); "
     "xPR_Venda_VIP float calc fmt(#,##0.00); xMarkup float calc fmt(0.00 %); "
     "lookDescontoVIP string(50) lookup(cdsDesconto_VIP, ID_DESCONTO_VIP=ID, DESCRICAO)"},
    {"cdsConsProdutoDescontoVIP", "PRODUTO_DESCONTO_VIP",
     "dspConsProdutoDescontoVIP", "sdsConsProdutoDescontoVIP", kText | kBlobs, kAll,
     "DESCONTO decimal(15,2) fmt(#,##0.00)",
     kConsProdutoDescontoVIPSelect},
    {"cdsFidelidade", "FIDELIDADE", "dspFidelidade", "sdsFidelidade", kText | kDetails, kAll,
     "ID smallint req; ID_EMPRESA integer req; DESCRICAO string(50) req; DT_INICIO date; "
     "DT_FIM date; STATUS char(1); VL_MINIMO single; POR_VALOR char(1); DATA_ALT date req; "
     "PONTUACAO_CUMULATIVA char(1); CUMULATIVA_PARCIAL char(1); DIAS_EXPIRAR integer; "
     "ID_FORMAPAGTO integer req"},
    {"cdsFidelidade_Produto", "FIDELIDADE_PRODUTO",
     "dspFidelidade_Produto", "sdsFidelidade_Produto", kText | kDetails, kAll,
     "ID_FIDELIDADE integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "CREDITO integer; "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOECF)"},
    {"cdsFidelidade_Brindes", "FIDELIDADE_BRINDES",
     "dspFidelidade_Brindes", "sdsFidelidade_Brindes", kText | kDetails, kAll,
     "ID_FIDELIDADE integer req key; ID_EMPRESA integer req key; ID_PRODUTO integer req key; "
     "DEBITO decimal(15,2) fmt(#,##0.00); "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOECF)"},
    {"cdsFidelidade_Cupom", "FIDELIDADE_CUPOM",
     "dspFidelidade_Cupom", "sdsFidelidade_Cupom", kText | kDetails, kAll,
     "ID_CUPOM integer req; ID_EMPRESA integer req; ID_FIDELIDADE integer req; DATA date; "
     "CPF_CNPJ string(18); CREDITO decimal(15,2) fmt(#,##0.00); "
     "DEBITO decimal(15,2) fmt(#,##0.00)"},
    {"cdsConsFidelidade", "FIDELIDADE",
     "dspConsFidelidade", "sdsConsFidelidade", kText | kDetails, kAll,
     "ID smallint req; ID_EMPRESA integer req; DESCRICAO string(50) req; DT_INICIO date; "
     "DT_FIM date; STATUS char(1); VL_MINIMO single; POR_VALOR char(1); DATA_ALT date req; "
     "PONTUACAO_CUMULATIVA char(1); CUMULATIVA_PARCIAL char(1); DIAS_EXPIRAR integer; "
     "ID_FORMAPAGTO integer req"},
    {"cdsConfig_App", "CONFIG_APP", "dspConfig_App", "sdsConfig_APP", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; DATA_ALT timestamp; "
     "TAXA_ENTREGA decimal(15,2) fmt(##0.00); "
     "lookEmpresa string(100) lookup(DMClient.cdsEmpresa, ID_EMPRESA=ID, NOMEFANTASIA)"},
    {"cdsEmpresa_Horarios", "EMPRESA_HORARIOS",
     "dspEmpresa_Horarios", "sdsEmpresa_Horarios", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_DIA integer req; HORA_ABERTURA time; "
     "HORA_FECHAMENTO time; xDia string(20) calc"},
    {"cdsApp_Mensagens", "APP_MENSAGENS",
     "dspApp_Mensagens", "sdsApp_Mensagens", kText | kDetails, kAll,
     "ID string(1) req; ID_EMPRESA integer req; MENSAGEM string(100)"},
};
// clang-format on

} // namespace

// Declares the rows in table order, so cdsDesconto_VIP comes before the product discounts whose
// lookup names it. A new dataset needs a new row and no change here. The declared fields have to
// agree with what the query methods select: cdsConsProdutoDescontoVIP declares DESCONTO alone
// because its query returns that one column. cdsFidelidade and cdsConsFidelidade list the same
// fields over the same table, so a column added to one belongs in the other too.
void TDMClient2::declareSalesAndPromotions()
{
    // The reference avoids copying a row. The table and its string literals have static storage,
    // so pointers taken from a row stay valid after this loop ends.
    for (const DataSetDecl &decl : kSalesAndPromotions)
        declare(decl);
}
