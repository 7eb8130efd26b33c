#include "data/DMClient.h"

// The client datasets of the main module for products and purchasing (the stock
// datasets are the stock module's).
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, edit masks, calculated and lookup fields), design query
// and index order.

namespace {

using namespace DeclShorthands;

// The product summary search: the product, its company's prices and stock, and its brand,
// through the supplier, tax-rate, NCM and sector links the search conditions refer to.
const char *const kConsProdutoResSelect =
    " select P.ID, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO,"
    " PE.PRVENDA, PE.ESTOQUE, PE.ESTOQUEMIN, M.DESCRICAO as MARCA"
    " from PRODUTO P"
    " left join PRODUTO_FORNECEDOR PF on PF.ID_PRODUTO = P.ID"
    " left join FORNECEDOR F on F.ID = PF.ID_FORNECEDOR"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
    " left join ICMS I on I.ID = P.ID_ICMS"
    " left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH"
    " inner join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
    " left join PRODUTOSETOR S on S.IDSETOR = P.ID_PRODUTOSETOR ";

// Products with their company's prices and stock, brand and sector.
const char *const kProdutoConsResumoSelect =
    " select P.ID, P.ID_PRODUTOSETOR, P.ID_PRODUTOSUBSETOR, P.ID_PRODUTO_MARCA, P.CODBAR,"
    " P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA,"
    " P.ATIVO, P.DTCADASTRO, P.DATA_ALT, P.SERVICO, P.CST, P.ID_NCM_SH, P.COMISSAO,"
    " M.DESCRICAO as MARCA, S.DESCRICAO as SETOR, PE.ESTOQUE"
    " from PRODUTO P"
    " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
    " inner join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
    " inner join PRODUTOSETOR S on S.IDSETOR = P.ID_PRODUTOSETOR ";

// Purchase orders with supplier and user names, and the cost and pieces of their items.
const char *const kPedidoRelSelect =
    " select PC.*, F.NOMEFANTASIA, U.NOME as NOMEUSUARIO,"
    " (select sum(I.QUANTIDADE * I.PRECO_CUSTO) from PEDIDO_COMPRA_ITEM I"
    "   where I.ID_PEDIDO_COMPRA = PC.ID) as TOTALCUSTO,"
    " (select sum(I.QUANTIDADE) from PEDIDO_COMPRA_ITEM I"
    "   where I.ID_PEDIDO_COMPRA = PC.ID) as QUANTIDADEPECAS,"
    " PC.DESCR_FORMA_PAGTO as DESCR_FORMA_PAGTO_1"
    " from PEDIDO_COMPRA PC"
    " inner join FORNECEDOR F on F.ID = PC.ID_FORNECEDOR"
    " left join USUARIO U on U.PKIDUSUARIO = PC.ID_USUARIO ";

// Purchase-order items with the product and the unit they are bought in.
const char *const kPedidoItemRelSelect =
    " select I.*, P.DESCRICAOECF, P.CODBAR, U.DESCRICAO, U.MULTIPLICADOR"
    " from PEDIDO_COMPRA_ITEM I"
    " inner join PRODUTO P on P.ID = I.ID_PRODUTO"
    " left join UNIDADEMEDIDA U on U.ID = I.ID_UNIDADE_MEDIDA ";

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
    {"cdsProdutoSetor", "PRODUTOSETOR", "dspProdutoSetor", "sdsProdutoSetor",
     kCascade | kText, kKeyOnly,
     "IDSETOR integer key; DESCRICAO string(50) req; ORDEM integer; "
     "ITEM_UNICO_GRUPO_VENDA char(1); MOSTRAR_PDV char(1); DATA_ALT timestamp; "
     "MOSTRAR_APP char(1); ADICIONAIS char(1); sdsProdutoSubSetor dataset",
     "", "Descricao"},
    {"cdsProdutoSubSetor", "PRODUTOSUBSETOR", "dspProdutoSubSetor", "sdsProdutoSubSetor",
     kQuote, kAll,
     "IDSUBSETOR integer key; IDSETOR integer key; DESCRICAO string(40) req; "
     "SUBSETOR_MARGEM_PARA_VENDA decimal(15,2)",
     "select * from PRODUTOSUBSETOR where IDSETOR = :IDSETOR", "Descricao"},
    {"cdsProdutoSubSetorCons", "PRODUTOSUBSETOR", "dspProdutoSetorCons", "sdsProdutoSubSetorCons",
     kCascade | kText, kAll,
     "IDSUBSETOR integer key; IDSETOR integer key; DESCRICAO string(20) req; "
     "SUBSETOR_MARGEM_PARA_VENDA decimal(15,2)",
     "", "Descricao"},
    {"cdsProduto_SetorCad", "PRODUTOSETOR", "dspProduto_SetorCad", "sdsProduto_SetorCad",
     kBlobs | kText, kAll,
     "IDSETOR integer req; DESCRICAO string(50) req; DATA_ALT timestamp; ORDEM integer; "
     "ITEM_UNICO_GRUPO_VENDA char(1); MOSTRAR_PDV char(1); MOSTRAR_APP char(1); "
     "ADICIONAIS char(1)",
     "", "Descricao"},
    {"cdsProduto_Marca", "PRODUTO_MARCA", "dspProduto_Marca", "sdsProduto_Marca",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; DESCRICAO string(50) req; DATA_ALT timestamp",
     "", "Descricao"},
    {"cdsProduto_ncm_sh", "PRODUTO_NCM_SH", "dspProduto_ncm_sh", "sdsProduto_ncm_sh",
     kCascade | kText, kKeyOnly,
     "ID integer req; NCM_SH string(10) key mask(9999.99.99;1;_); DESCRICAO string(250); "
     "DATA_ALT timestamp; ID_FISCO_IBPT integer",
     "", "NCM_SH"},
    {"cdsProdForn", "PRODUTO_FORNECEDOR", "dspProdForn", "sdsProdutoFornecedor",
     kCascade | kText, kKeyOnly,
     "ID_PRODUTO integer req; ID_FORNECEDOR integer req; "
     "xNomeFantasia string(50) lookup(cdsFornecedor, ID_FORNECEDOR=ID, NOMEFANTASIA); "
     "xFone string(20) lookup(cdsFornecedor, ID_FORNECEDOR=ID, FONE1)"},
    {"cdsPRODUTO_RATEIO_CUSTO", "PRODUTO_RATEIO_CUSTO",
     "dspPRODUTO_RATEIO_CUSTO", "sdsPRODUTO_RATEIO_CUSTO", kText, kAll,
     "ID integer req; ID_NOTAFISCAL integer req; ID_PRODUTO integer req; NUMERO string(9); "
     "SERIE char(3); DT_EMISSAO date mask(!99/99/0000;1;_); VL_UNITARIO decimal(15,6); "
     "VL_DESPESAS decimal(15,6); VL_IPI decimal(15,6); VL_ICMS decimal(15,8); "
     "VL_FFRETE decimal(15,8); VL_CUSTO decimal(15,8); VL_ICMS_ST decimal(15,6)"},
    {"cdsConsProduto", "", "dspAuxiliar", "sdsAuxiliar", kText, kAll,
     "ID integer; ID_PRODUTOSETOR integer; ID_ICMS integer; CODBAR string(20); "
     "CLAFISC string(12); COFINS decimal(15,2); COMISSAO decimal(15,2); CST char(3); "
     "DESCRICAOECF string(30); DESCRICAOLONGA string(100); REFFABRICANTE string(50); "
     "ESTOQUE decimal(15,2); ESTOQUEMIN decimal(15,2); PRCOMPRA decimal(15,2); "
     "PRCUSTO decimal(15,2); PRVENDA decimal(15,2); CONSIGNADO char(1); VALIDADE string(10); "
     "PATHFOTO string(100); DTCADASTRO date; DATA_ALT timestamp; ID_UNIDADEMEDIDA smallint; "
     "ID_PRODUTOSUBSETOR integer; ULTIMOBALANCO decimal(15,2); DTULTIMOBALANCO timestamp; "
     "TAXA_PIS decimal(15,2); TAXA_COFINS decimal(15,2); TAXA_IPI decimal(15,2); "
     "TAXA_ISSQN decimal(15,2); TAXA_ICMS_ST decimal(15,2); PORCICMS decimal(15,2); "
     "ID_FORNECEDOR integer; NOMEFANTASIA string(50); RAZAOSOCIAL string(80); "
     "ID_NCM_SH integer; NCM_SH string(10); NCM_SH_DESCRICAO string(250); "
     "ID_PRODUTO_MARCA integer; FOTO blob; FOTO_SIZE decimal(15,2); NCM_SH_1 string(10); "
     "SERVICO char(1); QTDECAIXA decimal(15,2); ATIVO char(1); DESCONTO_VIP decimal(15,2); "
     "MARK_UP decimal(15,2); ID_UNIDADE_MEDIDA_ENTRADA integer; "
     "DESCONTO_COMERCIAL decimal(15,2); VALOR_DESC_COMERCIAL_AVISTA decimal(15,2); "
     "VALOR_DESC_COMERCIAL_APRAZO decimal(15,2); MARCA string(50); SETOR string(20); "
     "RED_BASE_CALC_ICMS decimal(15,5); BASE_REFFABRICANTE string(30); ID_CST_A integer; "
     "ID_CST_CSOSN integer; CST_ENTRADA string(4); ID_CFOP string(8); ID_TIPOPRODUTO integer; "
     "ID_ESTACAO integer; DT_ULTIMA_ENTRADA date; CONSUMO_MEDIO decimal(15,6); "
     "PRVIAGEM decimal(15,6); PERC_PERCA decimal(15,6); "
     "xQtde float internal"},
    {"cdsConsProdutoRes", "PRODUTO", "dsConsProdutoRes", "sdsConsProdutoRes",
     kCascade | kText, kKeyOnly,
     "ID integer req; CODBAR string(20) req; DESCRICAOLONGA string(100); "
     "REFFABRICANTE string(50); PRCOMPRA decimal(15,6); PRCUSTO decimal(15,6); "
     "PRVENDA decimal(15,6); ESTOQUE decimal(15,2) req; ESTOQUEMIN decimal(15,2); "
     "MARCA string(50) req",
     kConsProdutoResSelect},
    {"cdsProdutoConsResumo", "PRODUTO", "dspProdutoConsResumo", "sdsProdutoConsResumo", kText, kAll,
     "ID integer req; ID_PRODUTOSETOR integer; ID_PRODUTOSUBSETOR integer req; "
     "ID_PRODUTO_MARCA integer req; CODBAR string(20) req; DESCRICAOECF string(30); "
     "DESCRICAOLONGA string(100); REFFABRICANTE string(50); PRCOMPRA decimal(15,6); "
     "PRCUSTO decimal(15,6); PRVENDA decimal(15,6); ATIVO char(1); DTCADASTRO date; "
     "DATA_ALT timestamp; SERVICO char(1); CST string(4); ID_NCM_SH integer req; "
     "COMISSAO decimal(15,2); MARCA string(50) req; SETOR string(50) req; "
     "ESTOQUE decimal(15,2); xMarkup float calc fmt(0.00%)",
     kProdutoConsResumoSelect},
    {"cdsPEDIDO_COMPRA", "PEDIDO_COMPRA", "dspPEDIDO_COMPRA", "sdsPEDIDO_COMPRA", kText, kKeyOnly,
     "ID integer key; ID_EMPRESA integer req; ID_FORNECEDOR integer req; "
     "ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; "
     "ID_PRACA_FATURAMENTO_EMPRESA integer; ID_ECF smallint; STATUS_PEDIDO char(1); "
     "CANCELADA char(1); TIPO_OPERACAO char(1); DATA_EMISSAO date req; DATA_FATURAMENTO date; "
     "DATA_PREVISTA_ENTREGA date; DATA_ENTREGA date; DATA_ALT date; "
     "VALOR_TOTAL_PRODUTOS decimal(15,6); VALOR_TOTAL_NOTA decimal(15,6); "
     "VALOR_DESCONTO decimal(15,6); TAXA_DESCONTO decimal(15,6); "
     "DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6); "
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "QUANTIDADE_FATURA smallint; OBSERVACOES memo; SALDADO char(1); "
     "ID_NOTAFISCAL_EXPORTADO integer; FORMA_PAGAMENTO char(1); "
     "DESCR_FORMA_PAGTO string(200); ID_COLABORADOR integer; STATUS_AUTORIZACAO char(1); "
     "ID_USUARIO_AUTORIZACAO integer req; DATA_AUTORIZACAO timestamp; "
     "xStatus_Autorizacao string(50) calc"},
    {"cdsPedido_Compra_Item", "PEDIDO_COMPRA_ITEM",
     "dspPedido_Compra_Item", "sdsPedido_Compra_Item", kText, kAll,
     "ID integer key; ID_PEDIDO_COMPRA integer key; ID_PRODUTO integer req; "
     "ID_CFOP string(8); QUANTIDADE decimal(15,2); QUANTIDADE_ENTREGUE decimal(15,2); "
     "VALOR_UNITARIO decimal(15,6); VALOR_TOTAL decimal(15,6); PRECO_CUSTO decimal(15,6); "
     "TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); "
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); "
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); "
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "CST char(3); NCM string(8); ID_UNIDADE_MEDIDA integer; QTDE_CAIXA decimal(15,2); "
     "SALDO_RECEBER decimal(15,2); IND_AUTORIZACAO char(1); xCheck string(20) internal; "
     "xSaldoAEntregar float calc; "
     "lookProduto string(100) lookup(cdsProduto, ID_PRODUTO=ID, DESCRICAOECF); "
     "lookDescrUnidade string(100) lookup(cdsUnidadeMedida, ID_UNIDADE_MEDIDA=ID, DESCRICAO); "
     "xMultiplicador float lookup(cdsUnidadeMedida, ID_UNIDADE_MEDIDA=ID, MULTIPLICADOR)"},
    {"cdsPedidoRel", "PEDIDO_COMPRA", "dspPedidoRel", "sdsPedidoRel", kBlobs | kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_FORNECEDOR integer req; "
     "ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; "
     "ID_PRACA_FATURAMENTO_EMPRESA integer; ID_ECF smallint; STATUS_PEDIDO char(1); "
     "CANCELADA char(1); TIPO_OPERACAO char(1); DATA_EMISSAO date req; DATA_FATURAMENTO date; "
     "DATA_PREVISTA_ENTREGA date; DATA_ENTREGA date; DATA_ALT date; "
     "VALOR_TOTAL_PRODUTOS decimal(15,6); VALOR_TOTAL_NOTA decimal(15,6); "
     "VALOR_DESCONTO decimal(15,6); TAXA_DESCONTO decimal(15,6); "
     "DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6); "
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "QUANTIDADE_FATURA smallint; OBSERVACOES memo; SALDADO char(1); "
     "NOMEFANTASIA string(50) req; NOMEUSUARIO string(50); TOTALCUSTO decimal(15,8); "
     "QUANTIDADEPECAS decimal(15,2); ID_NOTAFISCAL_EXPORTADO integer; "
     "FORMA_PAGAMENTO char(1); DESCR_FORMA_PAGTO char(34) req; "
     "DESCR_FORMA_PAGTO_1 char(34) req; ID_COLABORADOR integer; STATUS_AUTORIZACAO char(1); "
     "xFechado string(5) calc; sSaldado string(30) calc; "
     "xTotalProduto float calc fmt(#,##0.00); xTotalPedido float calc fmt(#,##0.00); "
     "xAcrescimo float calc fmt(#,##0.00); xDesconto float calc fmt(#,##0.00); "
     "xQuantidade float calc; xStatus_Autorizacao string(50) calc",
     kPedidoRelSelect},
    {"cdsPedidoItemRel", "PEDIDO_COMPRA_ITEM", "dspPedidoItemRel", "sdsPedidoItemRel", kText, kAll,
     "ID integer req; ID_PEDIDO_COMPRA integer req; ID_PRODUTO integer req; "
     "ID_CFOP string(8); QUANTIDADE decimal(15,2); QUANTIDADE_ENTREGUE decimal(15,2); "
     "VALOR_UNITARIO decimal(15,6); VALOR_TOTAL decimal(15,6); PRECO_CUSTO decimal(15,6); "
     "TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); "
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); "
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); "
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "CST char(3); NCM string(8); DESCRICAOECF string(30); CODBAR string(20) req; "
     "ID_UNIDADE_MEDIDA integer; QTDE_CAIXA decimal(15,2); DESCRICAO string(20) req; "
     "MULTIPLICADOR decimal(15,2); SALDO_RECEBER decimal(15,2); IND_AUTORIZACAO char(1); "
     "xSubTotal float calc fmt(#,##0.00); xSaldoAEntregar float calc; "
     "xAutoriazado string(50) calc; "
     "lookUnidadeMedida string(100) lookup(cdsUnidadeMedida, ID_UNIDADE_MEDIDA=ID, DESCRICAO)",
     kPedidoItemRelSelect},
    {"cdspraca_faturamento", "PRACA_FATURAMENTO", "dsppraca_faturamento", "sdsPRACA_FATURAMENTO",
     kText, kAll,
     "ID integer key; ID_EMPRESA integer req; LOCAL_EMPRESA string(50) req; "
     "ENDERECO string(50); ENDERECONUM integer; COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10) mask(99.999-999); UF char(2); "
     "TELEFONE string(18); CELULAR string(18); CONTATOS string(50)"},
    {"cdsPEDIDO_COMPRA_PREV_FAT", "PEDIDO_COMPRA_PREV_FAT",
     "dspPEDIDO_COMPRA_PREV_FAT", "sdsPEDIDO_COMPRA_PREV_FAT", kText, kAll,
     "ID integer req; ID_PEDIDO_COMPRA integer req; ID_EMPRESA integer req; "
     "ID_FORNECEDOR integer req; ID_TIPO_DOCUMENTO integer req; ID_USUARIO integer req; "
     "TIPO_LANCAMENTO char(1) req; PARCELA integer req; PARCELA_DE integer req; "
     "DT_EMISSAO date req; DT_VENCIMENTO date req; VALOR decimal(15,2) req; "
     "VALOR_FATURADO decimal(15,2) req; xSaldoAFaturar float calc fmt(#,##0.00); "
     "xTipoDoc string(100) lookup(DMClient2.cdsTipoDocumento, ID_TIPO_DOCUMENTO=ID, DESCRICAO)"},
};
// clang-format on

} // namespace

void TDMClient::declareProductsAndStock()
{
    for (const DataSetDecl &decl : kProductsAndStock)
        declare(decl);
    dataSet(QStringLiteral("cdsProdutoSetor"))
        ->addNestedDetail(dataSet(QStringLiteral("cdsProdutoSubSetor")), QStringLiteral("IDSETOR"),
                          QStringLiteral("IDSETOR"));
    // The registry's product list shows its first screenful while the rest is read.
    dataSet(QStringLiteral("cdsProdutoConsResumo"))->setPacketRecords(100);
}
