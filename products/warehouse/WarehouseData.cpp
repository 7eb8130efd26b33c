// The warehouse module's frame: its datasets declared as data (table, provider and server
// dataset with options and update mode, persistent fields, design query), its new-record and
// save-error handlers, its calculated fields, and the accessor the program reaches it by.
#include "products/warehouse/WarehouseData.h"

#include "data/CalcFields.h"
#include "platform/Format.h"

namespace {

using namespace DeclShorthands;

// Romaneio packages with their invoice, supplier, product, units and stock address (street, height
// and number). Packages without a complete address are left out.
const char *const kWarehouseConsProdutoRomaneioSelect =
    "select PR.ID, PR.ID_EMPRESA, PR.ID_UNIDADEMEDIDA, PR.QUANTIDADE, PR.LARGURA,"
    " PR.COMPRIMENTO, PR.COR, PR.ID_NOTAFISCAL, PR.QTDEEMBALAGEM, PR.SALDO, PR.STATUS,"
    " PR.NR_ARMAZ_LOTE, PR.NR_ARMAZ_SUBLOTE, PR.ID_UNIEMABLAGEM, UM.DESCRICAO as UNI_EMBALAGEM,"
    " UE.DESCRICAO as UNI_ITEMEMB, P.DESCRICAOLONGA, PR.ID_PRODUTO, PR.ID_ITEM_NOTAFISCAL,"
    " PR.ID_END_ESTOQUE, PR.ID_END_EST_ALTURA, PR.ID_END_EST_NUM, (EE.ENDERECO || ':' ||"
    " EA.ALTURA || '-' || EN.NUMERO) as ENDERECO, PR.QTDE_REQUISITADO, NF.NUMERO, NF.SERIE,"
    " NF.DATA_EMISSAO, F.NOMEFANTASIA, PR.DEVOLUCAO from PRODUTO_ROMANEIO PR left join"
    " NOTAFISCAL NF on NF.ID = PR.ID_NOTAFISCAL and NF.ID_EMPRESA = PR.ID_EMPRESA left join"
    " FORNECEDOR F on F.ID = NF.ID_FORNECEDOR inner join PRODUTO P on P.ID = PR.ID_PRODUTO inner"
    " join UNIDADEMEDIDA UM on UM.ID = PR.ID_UNIDADEMEDIDA inner join UNIDADEMEDIDA UE on UE.ID"
    " = PR.ID_UNIEMABLAGEM inner join ENDERECO_ESTOQUE EE on EE.ID = PR.ID_END_ESTOQUE and"
    " EE.ID_EMPRESA = PR.ID_EMPRESA inner join END_ESTOQUE_ALTURA EA on EA.ID ="
    " PR.ID_END_EST_ALTURA and EA.ID_EMPRESA = PR.ID_EMPRESA inner join END_ESTOQUE_NUMERO EN on"
    " EN.ID = PR.ID_END_EST_NUM and EN.ID_EMPRESA = PR.ID_EMPRESA where 1=1 ";

// The last lot number given.
const char *const kWarehouseProdutoSeqLoteSelect =
    "select max(SEQUENCIAL) as SEQUENCIAL from PRODUTOSEQLOTE ";

// The packed quantity of romaneio rows.
const char *const kWarehouseProdutoRomaneioSomaItemSelect =
    "select coalesce(cast(sum(QUANTIDADE * QTDEEMBALAGEM) as decimal(18,4)), 0) as"
    " QTDEEMBALAGEM from PRODUTO_ROMANEIO ";

// Invoice items whose product has no romaneio package on that invoice.
const char *const kWarehouseItensSemRomaneioNFSelect =
    "select NF.ID as ID_NOTAFISCAL, NF.ID_EMPRESA, NFI.ID_PRODUTO, NFI.QUANTIDADE,"
    " P.ID_UNIDADEMEDIDA, NF.DATA_ENTRADA_SAIDA, NFI.ID as ID_ITEM_NOTAFISCAL from NOTAFISCAL_ITEM NFI inner join NOTAFISCAL"
    " NF on NF.ID = NFI.ID_NOTAFISCAL inner join PRODUTO P on P.ID = NFI.ID_PRODUTO where not"
    " exists (select 1 from PRODUTO_ROMANEIO PR where PR.ID_NOTAFISCAL = NF.ID and PR.ID_EMPRESA"
    " = NF.ID_EMPRESA and PR.ID_PRODUTO = NFI.ID_PRODUTO) ";

// Label rows of romaneio packages received on entry invoices, one per supplier of the product.
const char *const kWarehouseRelEtiquetaRomaneioSelect =
    "select E.NOMEFANTASIA, P.DESCRICAOLONGA, NF.NUMERO, NF.SERIE, PR.NR_ARMAZ_LOTE,"
    " PR.NR_ARMAZ_SUBLOTE, UE.DESCRICAO, F.NOMEFANTASIA as NOMEFORNECEDOR, PR.SALDO, PR.LARGURA,"
    " PR.COMPRIMENTO, PR.COR, PR.QUANTIDADE, UM.DESCRICAO as UNIEMB, PR.ID, P.CODBAR,"
    " P.REFFABRICANTE from PRODUTO_ROMANEIO PR inner join PRODUTO P on P.ID = PR.ID_PRODUTO"
    " inner join EMPRESA E on E.ID = PR.ID_EMPRESA inner join UNIDADEMEDIDA UE on UE.ID ="
    " PR.ID_UNIEMABLAGEM inner join NOTAFISCAL NF on NF.ID = PR.ID_NOTAFISCAL and NF.ID_EMPRESA"
    " = PR.ID_EMPRESA and NF.TIPO_OPERACAO = 'E' inner join PRODUTO_FORNECEDOR PF on"
    " PF.ID_PRODUTO = P.ID inner join FORNECEDOR F on F.ID = PF.ID_FORNECEDOR inner join"
    " UNIDADEMEDIDA UM on UM.ID = PR.ID_UNIDADEMEDIDA where 1=1 ";

// Requisitions with their collaborator and cost centre.
const char *const kWarehouseConsRequisicaoSelect =
    "select R.ID, R.ID_EMPRESA, R.ID_COLABORADOR, R.ID_CENTRO_CUSTO, R.DATA_CADASTRO,"
    " R.DATA_RETIRADA, R.PROG_RETIRADA, R.HORA_RETIRADA, R.SITUACAO, C.NOME as COLABORADOR,"
    " CC.DESCRICAO as CENTROCUSTO, R.SEPARACAO from REQUISICAO R, COLABORADORES C, CENTRO_CUSTO"
    " CC where R.ID_COLABORADOR = C.ID and R.ID_CENTRO_CUSTO = CC.ID ";

// Requisition items with their package, product and stock address.
const char *const kWarehouseConsRequisicaoItemSelect =
    "select RI.ID, RI.ID_REQUISICAO, RI.ID_EMPRESA, RI.ID_PRODUTO, RI.ID_ROMANEIO,"
    " RI.QUANTIDADE as QTD_REQUISICAO_ITEM, PR.ID as ID_PROD_ROMANEIO, PR.ID_UNIDADEMEDIDA,"
    " PR.QUANTIDADE, PR.LARGURA, PR.COMPRIMENTO, PR.COR, PR.ID_NOTAFISCAL, PR.QTDEEMBALAGEM,"
    " PR.SALDO, PR.STATUS, PR.NR_ARMAZ_SUBLOTE, PR.ID_UNIEMABLAGEM, PR.NR_ARMAZ_LOTE,"
    " P.DESCRICAOECF, P.DESCRICAOLONGA, RI.OBSERVACAO, RI.STATUS as STATUS_ITEM, (EE.ENDERECO ||"
    " ':' || EA.ALTURA || '-' || EN.NUMERO) as ENDERECO from REQUISICAO_ITEM RI inner join"
    " PRODUTO_ROMANEIO PR on PR.ID = RI.ID_ROMANEIO and PR.ID_EMPRESA = RI.ID_EMPRESA inner join"
    " PRODUTO P on P.ID = RI.ID_PRODUTO inner join ENDERECO_ESTOQUE EE on EE.ID ="
    " PR.ID_END_ESTOQUE and EE.ID_EMPRESA = PR.ID_EMPRESA inner join END_ESTOQUE_ALTURA EA on"
    " EA.ID = PR.ID_END_EST_ALTURA and EA.ID_EMPRESA = PR.ID_EMPRESA inner join"
    " END_ESTOQUE_NUMERO EN on EN.ID = PR.ID_END_EST_NUM and EN.ID_EMPRESA = PR.ID_EMPRESA where"
    " 1=1 ";

// Requisitions with their items, packages, invoices, suppliers, products, collaborators, cost
// centres and units, for the picking list.
const char *const kWarehouseRelRequisicaoSelect =
    "select R.ID_COLABORADOR, R.ID_CENTRO_CUSTO, R.DATA_CADASTRO, R.DATA_RETIRADA,"
    " R.PROG_RETIRADA, R.HORA_RETIRADA, R.SITUACAO, RI.ID, RI.ID_REQUISICAO, RI.ID_EMPRESA,"
    " RI.ID_PRODUTO, RI.ID_ROMANEIO, RI.QUANTIDADE as QTD_REQUISICAO_ITEM, PR.ID as"
    " ID_PROD_ROMANEIO, PR.ID_UNIDADEMEDIDA, PR.QUANTIDADE, PR.LARGURA, PR.COMPRIMENTO, PR.COR,"
    " PR.ID_NOTAFISCAL, PR.QTDEEMBALAGEM, PR.SALDO, PR.STATUS, PR.NR_ARMAZ_SUBLOTE, PR.ENDERECO,"
    " PR.ID_UNIEMABLAGEM, PR.NR_ARMAZ_LOTE, P.DESCRICAOECF, P.DESCRICAOLONGA, COL.NOME as"
    " NOME_COLABORADOR, CC.DESCRICAO as CENTROCUSTO, RI.OBSERVACAO, RI.STATUS as STATUS_ITEM,"
    " NF.NUMERO as NUMERONF, NF.SERIE, F.NOMEFANTASIA, UE.DESCRICAO as UNIDADEEMBALAGEM,"
    " UM.DESCRICAO as UNIDADEROMANEIO, R.OBSERVACAO as OBSERVACAO_1 from REQUISICAO R inner join"
    " REQUISICAO_ITEM RI on RI.ID_REQUISICAO = R.ID and RI.ID_EMPRESA = R.ID_EMPRESA inner join"
    " PRODUTO_ROMANEIO PR on PR.ID = RI.ID_ROMANEIO and PR.ID_EMPRESA = RI.ID_EMPRESA left join"
    " NOTAFISCAL NF on NF.ID = PR.ID_NOTAFISCAL and NF.ID_EMPRESA = PR.ID_EMPRESA left join"
    " FORNECEDOR F on F.ID = NF.ID_FORNECEDOR inner join PRODUTO P on P.ID = RI.ID_PRODUTO inner"
    " join COLABORADORES COL on COL.ID = R.ID_COLABORADOR inner join CENTRO_CUSTO CC on CC.ID ="
    " R.ID_CENTRO_CUSTO inner join UNIDADEMEDIDA UE on UE.ID = PR.ID_UNIEMABLAGEM inner join"
    " UNIDADEMEDIDA UM on UM.ID = PR.ID_UNIDADEMEDIDA where 1=1 ";

// The products of purchase orders with their stock and the quantity requisitions still hold.
const char *const kWarehouseConsPedidoItemRelacSelect =
    "select PIR.ID as ID_PEDIDO_ITEM_RELAC, PIR.ID_PRODUTO, PIR.ID_UNIDADEMEDIDA,"
    " PIR.QUANTIDADE, P.REFFABRICANTE, P.DESCRICAOLONGA, UM.DESCRICAO as UNIDADE_MEDIDA,"
    " P.CODBAR, PE.ESTOQUE, PE.ESTOQUEMIN, coalesce((select sum(RI.QUANTIDADE) from"
    " REQUISICAO_ITEM RI where RI.ID_EMPRESA = PE.ID_EMPRESA and RI.ID_PRODUTO = PIR.ID_PRODUTO"
    " and RI.STATUS = 'A'), 0) as BLOQUEADO_REQUISICAO, PIR.ID_PEDIDO_COMPRA, PIR.QTDE_RECEBIDO"
    " from PEDIDO_COMPRA PC inner join PEDIDO_ITEM_RELAC PIR on PIR.ID_PEDIDO_COMPRA = PC.ID"
    " inner join PRODUTO P on P.ID = PIR.ID_PRODUTO inner join UNIDADEMEDIDA UM on UM.ID ="
    " PIR.ID_UNIDADEMEDIDA inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = PIR.ID_PRODUTO where"
    " 1=1 ";

// What purchase orders still have to deliver, per product and unit, with the stock.
const char *const kWarehouseRelPosicaoEstoqueSelect =
    "select PIR.ID_PRODUTO, PIR.ID_UNIDADEMEDIDA, sum(PIR.QUANTIDADE) as QUANTIDADE,"
    " P.REFFABRICANTE, P.DESCRICAOLONGA, UM.DESCRICAO as UNIDADE_MEDIDA, P.CODBAR, PE.ESTOQUE,"
    " PE.ESTOQUEMIN, coalesce((select sum(RI.QUANTIDADE) from REQUISICAO_ITEM RI where"
    " RI.ID_EMPRESA = PE.ID_EMPRESA and RI.ID_PRODUTO = PE.ID_PRODUTO and RI.STATUS = 'A'), 0)"
    " as BLOQUEADO_REQUISICAO from PEDIDO_COMPRA PC inner join PEDIDO_ITEM_RELAC PIR on"
    " PIR.ID_PEDIDO_COMPRA = PC.ID inner join PRODUTO P on P.ID = PIR.ID_PRODUTO inner join"
    " UNIDADEMEDIDA UM on UM.ID = PIR.ID_UNIDADEMEDIDA inner join PRODUTOESTOQUE PE on"
    " PE.ID_PRODUTO = PIR.ID_PRODUTO where PC.SALDADO = 'N' and PIR.QUANTIDADE >"
    " PIR.QTDE_RECEBIDO group by PIR.ID_PRODUTO, PIR.ID_UNIDADEMEDIDA, P.REFFABRICANTE,"
    " P.DESCRICAOLONGA, UM.DESCRICAO, P.CODBAR, PE.ESTOQUE, PE.ESTOQUEMIN, PE.ID_EMPRESA,"
    " PE.ID_PRODUTO order by P.DESCRICAOLONGA ";

// clang-format off
const DataSetDecl kWarehouseDataSets[] = {
    {"cdsProduto_Romaneio", "PRODUTO_ROMANEIO",
     "dspProduto_Romaneio", "sdsProduto_Romaneio", kText, kAll,
     "ID integer req key; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "ID_UNIDADEMEDIDA integer req; QUANTIDADE decimal(15,6) fmt(#,##0.0000); "
     "LARGURA decimal(15,10); COMPRIMENTO decimal(15,10); COR string(20); "
     "ID_NOTAFISCAL integer; QTDEEMBALAGEM decimal(15,6) fmt(#,##0.0000); STATUS char(1); "
     "SALDO decimal(15,6) fmt(#,##0.0000); NR_ARMAZ_LOTE string(30); NR_ARMAZ_SUBLOTE integer; "
     "ENDERECO string(70); ID_UNIEMABLAGEM integer; ID_END_ESTOQUE integer; "
     "ID_END_EST_ALTURA integer; ID_END_EST_NUM integer; "
     "QTDE_REQUISITADO decimal(15,6) fmt(#,##0.0000); ID_ITEM_NOTAFISCAL integer; "
     "DATA_ENTRADA date; DEVOLUCAO char(1); xAtributos string(80) calc; "
     "xEmb string(50) lookup(DMClient.cdsUnidadeMedida, ID_UNIDADEMEDIDA=ID, DESCRICAO)"},
    {"cdsConsProduto_Romaneio", "PRODUTO_ROMANEIO",
     "dspConsProduto_Romaneio", "sdsConsProduto_Romaneio", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_UNIDADEMEDIDA integer req; "
     "QUANTIDADE decimal(15,6) fmt(#,##0.0000); LARGURA decimal(15,10); "
     "COMPRIMENTO decimal(15,10); COR string(20); ID_NOTAFISCAL integer; "
     "QTDEEMBALAGEM decimal(15,6) fmt(#,##0.0000); SALDO decimal(15,6) fmt(#,##0.0000); "
     "STATUS char(1); NR_ARMAZ_LOTE string(30); NR_ARMAZ_SUBLOTE integer; "
     "ID_UNIEMABLAGEM integer; UNI_EMBALAGEM string(20) req; UNI_ITEMEMB string(20) req; "
     "DESCRICAOLONGA string(2000); ID_PRODUTO integer req; ID_ITEM_NOTAFISCAL integer; "
     "ID_END_ESTOQUE integer; ID_END_EST_ALTURA integer; ID_END_EST_NUM integer; "
     "ENDERECO string(68); QTDE_REQUISITADO decimal(15,6) fmt(#,##0.0000); NUMERO string(9); "
     "SERIE char(3); DATA_EMISSAO date; NOMEFANTASIA string(50); DEVOLUCAO char(1); "
     "xQtdeRequisitado decimal(15,6) internal fmt(#,##0.0000); xMarcar string(10) internal; "
     "xObs string(200) internal; xStatusItem string(100) calc; xEndereco string(50) calc; "
     "xSaldo float calc fmt(#,##0.00); xSaldoSemReq float calc fmt(#,##0.0000); "
     "xSaldoMenosReq float calc fmt(#,##0.0000); xNumSerie string(20) calc",
     kWarehouseConsProdutoRomaneioSelect},
    {"cdsProdutoSeqLote", "PRODUTOSEQLOTE",
     "dspProdutoSeqLote", "sdsProdutoSeqLote", kText | kDetails, kAll,
     "SEQUENCIAL integer req",
     kWarehouseProdutoSeqLoteSelect},
    {"cdsProdutoRomaneioSomaItem", "PRODUTO_ROMANEIO",
     "dspProdutoRomaneioSomaItem", "sdsProdutoRomaneioSomaItem", kText | kDetails, kAll,
     "QTDEEMBALAGEM decimal(15,12) fmt(#,##0.0000)",
     kWarehouseProdutoRomaneioSomaItemSelect},
    {"cdsItensSemRomaneioNF", "NOTAFISCAL_ITEM",
     "dspItensSemRomaneioNF", "sdsItensSemRomaneioNF", kText | kDetails, kAll,
     "ID_NOTAFISCAL integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "QUANTIDADE decimal(15,4) fmt(#,##0.0000); ID_UNIDADEMEDIDA smallint; "
     "DATA_ENTRADA_SAIDA date req; ID_ITEM_NOTAFISCAL integer",
     kWarehouseItensSemRomaneioNFSelect},
    {"cdsRelEtiquetaRomaneio", "PRODUTO_ROMANEIO",
     "dspRelEtiquetaRomaneio", "sdsRelEtiquetaRomaneio", kText | kDetails, kAll,
     "NOMEFANTASIA string(50) req; DESCRICAOLONGA string(2000); NUMERO string(9); "
     "SERIE char(3); NR_ARMAZ_LOTE string(30); NR_ARMAZ_SUBLOTE integer; "
     "DESCRICAO string(20) req; NOMEFORNECEDOR string(50) req; "
     "SALDO decimal(15,6) fmt(#,##0.0000); LARGURA decimal(15,10); COMPRIMENTO decimal(15,10); "
     "COR string(20); QUANTIDADE decimal(15,6) fmt(#,##0.0000); UNIEMB string(20) req; "
     "ID integer req; CODBAR string(20) req; REFFABRICANTE string(50)",
     kWarehouseRelEtiquetaRomaneioSelect},
    {"cdsRequisicao", "REQUISICAO", "dspRequisicao", "sdsRequisicao", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_COLABORADOR integer req; "
     "ID_CENTRO_CUSTO integer req; DATA_CADASTRO date; DATA_RETIRADA date; "
     "PROG_RETIRADA char(1); HORA_RETIRADA time; SITUACAO char(1); OBSERVACAO string(500); "
     "SEPARACAO char(1)"},
    {"cdsRequisicao_Item", "REQUISICAO_ITEM",
     "dspRequisicao_Item", "sdsRequisicao_Item", kText | kDetails, kAll,
     "ID integer req; ID_REQUISICAO integer req; ID_EMPRESA integer req; "
     "ID_PRODUTO integer req; ID_ROMANEIO integer req; "
     "QUANTIDADE decimal(15,6) fmt(#,##0.0000); OBSERVACAO string(200); STATUS char(1)"},
    {"cdsConsRequisicao", "REQUISICAO",
     "dspConsRequisicao", "sdsConsRequisicao", kText | kDetails, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_COLABORADOR integer req; "
     "ID_CENTRO_CUSTO integer req; DATA_CADASTRO date; DATA_RETIRADA date; "
     "PROG_RETIRADA char(1); HORA_RETIRADA time; SITUACAO char(1); COLABORADOR string(100); "
     "CENTROCUSTO string(50) req; SEPARACAO char(1); xProg_retirada string(50) calc; "
     "xSituacao string(50) calc; xSeparacao string(30) calc; xMarcar string(10) internal",
     kWarehouseConsRequisicaoSelect},
    {"cdsConsRequisicao_Item", "REQUISICAO_ITEM",
     "dspConsRequisicao_Item", "sdsConsRequisicao_Item", kText | kDetails, kAll,
     "ID integer req; ID_REQUISICAO integer req; ID_EMPRESA integer req; "
     "ID_PRODUTO integer req; ID_ROMANEIO integer req; "
     "QTD_REQUISICAO_ITEM decimal(15,6) fmt(#,##0.0000); ID_PROD_ROMANEIO integer req; "
     "ID_UNIDADEMEDIDA integer req; QUANTIDADE decimal(15,6) fmt(#,##0.0000); "
     "LARGURA decimal(15,10); COMPRIMENTO decimal(15,10); COR string(20); "
     "ID_NOTAFISCAL integer; QTDEEMBALAGEM decimal(15,6) fmt(#,##0.0000); "
     "SALDO decimal(15,6) fmt(#,##0.0000); STATUS char(1); NR_ARMAZ_SUBLOTE integer; "
     "ID_UNIEMABLAGEM integer; NR_ARMAZ_LOTE string(30); DESCRICAOECF string(30); "
     "DESCRICAOLONGA string(2000); OBSERVACAO string(200); STATUS_ITEM char(1); "
     "ENDERECO string(68); xStatus_Item string(50) calc",
     kWarehouseConsRequisicaoItemSelect},
    {"cdsRelRequisicao", "REQUISICAO_ITEM",
     "dspRelRequisicao", "sdsRelRequisicao", kText | kDetails, kAll,
     "ID_COLABORADOR integer req; ID_CENTRO_CUSTO integer req; DATA_CADASTRO date; "
     "DATA_RETIRADA date; PROG_RETIRADA char(1); HORA_RETIRADA time; SITUACAO char(1); "
     "ID integer req; ID_REQUISICAO integer req; ID_EMPRESA integer req; "
     "ID_PRODUTO integer req; ID_ROMANEIO integer req; "
     "QTD_REQUISICAO_ITEM decimal(15,6) fmt(#,##0.0000); ID_PROD_ROMANEIO integer req; "
     "ID_UNIDADEMEDIDA integer req; QUANTIDADE decimal(15,6) fmt(#,##0.0000); "
     "LARGURA decimal(15,10); COMPRIMENTO decimal(15,10); COR string(20); "
     "ID_NOTAFISCAL integer; QTDEEMBALAGEM decimal(15,6) fmt(#,##0.0000); "
     "SALDO decimal(15,6) fmt(#,##0.0000); STATUS char(1); NR_ARMAZ_SUBLOTE integer; "
     "ENDERECO string(10); ID_UNIEMABLAGEM integer; NR_ARMAZ_LOTE string(30); "
     "DESCRICAOECF string(30); DESCRICAOLONGA string(2000); NOME_COLABORADOR string(100); "
     "CENTROCUSTO string(50) req; OBSERVACAO string(200); STATUS_ITEM char(1); "
     "NUMERONF string(9); SERIE char(3); NOMEFANTASIA string(50); "
     "UNIDADEEMBALAGEM string(20) req; UNIDADEROMANEIO string(20) req; "
     "OBSERVACAO_1 string(500); xSituacao string(100) calc; sProg_Retirada string(100) calc; "
     "xStatus_Item string(50) calc; xQtdeRom float calc fmt(#,##0.0000)",
     kWarehouseRelRequisicaoSelect},
    {"cdsPedido_Item_Relac", "PEDIDO_ITEM_RELAC",
     "dspPedido_Item_Relac", "sdsPedido_Item_Relac", kText | kDetails, kAll,
     "ID integer req; ID_PEDIDO_COMPRA integer req; ID_PRODUTO integer req; "
     "ID_UNIDADEMEDIDA integer req; QUANTIDADE decimal(15,2) fmt(#,##0.00); "
     "QTDE_RECEBIDO decimal(15,2) fmt(#,##0.00)"},
    {"cdsConsPedidoItemRelac", "PEDIDO_ITEM_RELAC",
     "dspConsPedidoItemRelac", "sdsConsPedidoItemRelac", kText | kDetails, kAll,
     "ID_PRODUTO integer req; ID_UNIDADEMEDIDA integer req; "
     "QUANTIDADE decimal(15,2) fmt(#,##0.00); REFFABRICANTE string(50); "
     "DESCRICAOLONGA string(2000); UNIDADE_MEDIDA string(20) req; CODBAR string(20) req; "
     "ESTOQUE decimal(15,2) req fmt(#,##0.00); ESTOQUEMIN decimal(15,2) fmt(#,##0.00); "
     "BLOQUEADO_REQUISICAO decimal(15,6) fmt(#,##0.0000); ID_PEDIDO_COMPRA integer req; "
     "QTDE_RECEBIDO decimal(15,2) fmt(#,##0.00); ID_PEDIDO_ITEM_RELAC integer req; "
     "xSaldo float calc fmt(#,##0.00)",
     kWarehouseConsPedidoItemRelacSelect},
    {"cdsRelPosicaoEstoque", "PEDIDO_ITEM_RELAC",
     "dspRelPosicaoEstoque", "sdsRelPosicaoEstoque", kText, kAll,
     "ID_PRODUTO integer req; ID_UNIDADEMEDIDA integer req; "
     "QUANTIDADE decimal(15,2) fmt(#,##0.00); REFFABRICANTE string(50); "
     "DESCRICAOLONGA string(2000); UNIDADE_MEDIDA string(20) req; CODBAR string(20) req; "
     "ESTOQUE decimal(15,2) req fmt(#,##0.00); ESTOQUEMIN decimal(15,2) fmt(#,##0.00); "
     "BLOQUEADO_REQUISICAO decimal(15,6) fmt(#,##0.0000)",
     kWarehouseRelPosicaoEstoqueSelect},
    // The stock addresses and the romaneio history; their server datasets hold a sample text
    // only, every query method sends its own.
    {"cdsENDERECO_ESTOQUE", "ENDERECO_ESTOQUE", "dspEndereco_Estoque", "sdsENDERECO_ESTOQUE",
     kDetails | kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ENDERECO string(50); ATIVO string(1)",
     "select * from ENDERECO_ESTOQUE where ID_EMPRESA = 1 order by ENDERECO"},
    {"cdsEnd_Estoque_Altura", "END_ESTOQUE_ALTURA", "dspEnd_Estoque_Altura",
     "sdsEnd_Estoque_Altura",
     kDetails | kText, kAll,
     "ID integer req; ID_END_ESTOQUE integer req; ID_EMPRESA integer req; ALTURA string(5); "
     "ATIVO string(1); xAtivo string(10) calc",
     "select * from END_ESTOQUE_ALTURA where ID_EMPRESA = 1 order by ALTURA"},
    {"cdsEnd_Estoque_Numero", "END_ESTOQUE_NUMERO", "dspEnd_Estoque_Numero",
     "sdsEnd_Estoque_Numero",
     kDetails | kText, kAll,
     "ID integer req; ID_END_EST_ALT integer req; ID_END_ESTOQUE integer req; "
     "ID_EMPRESA integer req; NUMERO integer; ATIVO string(1); xAtivo string(100) calc",
     "select * from END_ESTOQUE_NUMERO where ID_EMPRESA = 1 order by NUMERO"},
    {"cdsProduto_Romaneio_Hist", "PRODUTO_ROMANEIO_HIST", "dspProduto_Romaneio_Hist",
     "sdsProduto_Romaneio_Hist", kDetails | kText, kAll,
     "ID integer req; ID_ROMANEIO integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "ID_USUARIO integer req; ID_ENDERECO integer req; ID_END_ALTURA integer req; "
     "ID_END_NUMERO integer req; DATA date; HORA time",
     "select * from PRODUTO_ROMANEIO_HIST where ID_EMPRESA = 1 order by DATA"},
    {"cdsConsProduto_Romaneio_Hist", "", "dspConsProduto_Romaneio_Hist",
     "sdsConsProduto_RomaneioHist",
     kDetails | kText, kAll,
     "DATA date; HORA time; NOME_USUARIO string(50); DESCRICAOLONGA string(2000); "
     "REFFABRICANTE string(50); CODBAR string(20); ENDERECO string(68); ID_ROMANEIO integer"},
};
// clang-format on

// Datasets whose keys the screens set: a new row gets no generated key.
const char *const kWarehouseHandKeyed[] = {"cdsRelRequisicaoFiltro"};

// Datasets whose name does not lead to a generator (queries, sums and reports): a new row
// would fail on the missing generator, so it gets no generated key either.
const char *const kWarehouseWithoutGenerator[] = {
    "cdsConsProduto_Romaneio", "cdsProdutoSeqLote", "cdsProdutoRomaneioSomaItem",
    "cdsItensSemRomaneioNF", "cdsRelEtiquetaRomaneio", "cdsConsRequisicao",
    "cdsConsRequisicao_Item", "cdsRelRequisicao", "cdsConsPedidoItemRelac",
    "cdsRelPosicaoEstoque", "cdsConsProduto_Romaneio_Hist",
};

// Just these two letters have a word. The handlers that look a letter up test the result for an
// empty text and then leave their field unwritten, so an unknown letter shows no invented word.
const CodeWord kWarehouseProgRetirada[] = {{"P", u"Programada"}, {"U", u"Urgente"}};

// One letter that reads as one word, any other letter as a second one.
QString warehouseEitherOr(const QString &code, const char *letter, const char16_t *when,
                          const char16_t *otherwise)
{
    // The comparison is exact and case-sensitive, so an empty code or a lower-case letter also
    // reads as the second word. For the separation column "P" gives "Pendente", while "C" and an
    // empty text both give "Concluída". A column that gains a third state needs a word table like
    // the one above instead.
    return word(code == QLatin1String(letter) ? when : otherwise);
}

// Shared by the requisition list and the picking list, so that both word a requisition the same
// way. It needs SITUACAO among the dataset's fields, which both queries select from REQUISICAO.
// "D" is a requisition still being typed; any other value reads as closed.
QString warehouseRequisitionSituation(const CalcRow &r)
{
    return warehouseEitherOr(r.text("SITUACAO"), "D", u"Digitação", u"Fechada");
}

// Reads STATUS_ITEM and not STATUS: in both queries that use it, STATUS is the package's own
// status and the item's comes under the alias. "A" is also the status whose quantities the
// purchase order queries add up as held by requisitions, so a change to that letter's meaning
// touches those subqueries too.
QString warehouseRequisitionItemStatus(const CalcRow &r)
{
    return warehouseEitherOr(r.text("STATUS_ITEM"), "A", u"Não Consolidado", u"Consolidado");
}

} // namespace

// These members give the texts above to code outside this unit, while the dataset declarations use
// the same constants as their design queries. The text therefore has to keep matching the
// persistent field list: a column renamed or dropped here needs the same change there. This one
// ends in "where 1=1 " with a trailing space, so a caller can append "and ..." directly. Its inner
// joins on street, height and number drop packages without a full address, whatever is appended.
const char *const WarehouseData::kConsProdutoRomaneioSelect = kWarehouseConsProdutoRomaneioSelect;
// Ends in a "not exists" condition instead of "1=1", and can be extended with "and" in the same
// way, on NF, NFI or P; PR is visible just inside the subquery. The test goes by product and not
// by item: if an invoice has two items of one product, the first package of that product removes
// both from the result.
const char *const WarehouseData::kItensSemRomaneioNFSelect = kWarehouseItensSemRomaneioNFSelect;
// Rows multiply by supplier: a package whose product has three suppliers gives three label rows,
// and one whose product has none gives no row. Packages without an invoice, or on one whose
// operation type is not "E", are dropped by the inner join. A caller that wants one label per
// package has to narrow the supplier as well.
const char *const WarehouseData::kRelEtiquetaRomaneioSelect = kWarehouseRelEtiquetaRomaneioSelect;
// Here the where clause itself holds the joins to collaborator and cost centre. Further conditions
// must be added with "and"; a bare "or" would let rows past the join conditions and pair
// requisitions with unrelated collaborators and cost centres.
const char *const WarehouseData::kConsRequisicaoSelect = kWarehouseConsRequisicaoSelect;
// Two pairs of columns are easy to mix up: QUANTIDADE and STATUS come from the package,
// QTD_REQUISICAO_ITEM and STATUS_ITEM from the requisition item. An item whose package lacks a
// street, height or number is missing from the result, because those joins are inner ones.
const char *const WarehouseData::kConsRequisicaoItemSelect = kWarehouseConsRequisicaoItemSelect;
// Takes the address text stored on the package itself and so needs none of the address tables;
// items of packages without a registered address still appear. The invoice and its supplier are
// left joins, so goods received without an invoice stay in the picking list with empty NUMERONF,
// SERIE and NOMEFANTASIA.
const char *const WarehouseData::kRelRequisicaoSelect = kWarehouseRelRequisicaoSelect;
// BLOQUEADO_REQUISICAO adds up the items of status "A" for the product in the company of the stock
// row, and the coalesce turns "no such items" into 0, which keeps the subtraction in the
// calculated balance meaningful. Stock is joined by product alone, so a product with stock rows in
// two companies gives two rows unless the caller limits PE.ID_EMPRESA.
const char *const WarehouseData::kConsPedidoItemRelacSelect = kWarehouseConsPedidoItemRelacSelect;

// Builds the module in a fixed order: declare the datasets, fetch them into the members, attach
// the calculated field handlers, and last join the client modules. Each step uses what the one
// before it made. A new dataset needs a declaration, a member in the class and an entry in the
// list below; one that calculates fields also needs a handler, and one without a generator a place
// in the no-key lists.
WarehouseData::WarehouseData(QObject *parent) : DataModule(QStringLiteral("WarehouseData"), parent)
{
    // Declaring comes before the lookups by name further down, which can find just what has been
    // declared by then.
    for (const DataSetDecl &decl : kWarehouseDataSets)
        declare(decl);
    // Screens fill it in memory.
    declareMemory("cdsRelRequisicaoFiltro",
                  "ID_COLABORADOR integer req; ID_CENTRO_CUSTO integer req; "
                  "DATA_CADASTRO date; DATA_RETIRADA date; PROG_RETIRADA char(1); "
                  "HORA_RETIRADA time; SITUACAO char(1); ID integer req; "
                  "ID_REQUISICAO integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
                  "ID_ROMANEIO integer req; QTD_REQUISICAO_ITEM decimal(15,6) fmt(#,##0.0000); "
                  "ID_PROD_ROMANEIO integer req; ID_UNIDADEMEDIDA integer req; "
                  "QUANTIDADE decimal(15,6) fmt(#,##0.0000); LARGURA decimal(15,10); "
                  "COMPRIMENTO decimal(15,10); COR string(20); ID_NOTAFISCAL integer; "
                  "QTDEEMBALAGEM decimal(15,6) fmt(#,##0.0000); "
                  "SALDO decimal(15,6) fmt(#,##0.0000); STATUS char(1); "
                  "NR_ARMAZ_SUBLOTE integer; ENDERECO string(70); ID_UNIEMABLAGEM integer; "
                  "NR_ARMAZ_LOTE string(30); DESCRICAOECF string(30); "
                  "DESCRICAOLONGA string(2000); NOME_COLABORADOR string(100); "
                  "CENTROCUSTO string(50) req; OBSERVACAO string(200); STATUS_ITEM char(1); "
                  "NUMERONF string(9); SERIE char(3); NOMEFANTASIA string(50); "
                  "UNIDADEEMBALAGEM string(20) req; UNIDADEROMANEIO string(20) req; "
                  "Marcar string(1); xSituacao string(100) calc; "
                  "sProg_Retirada string(100) calc; xStatus_Item string(50) calc");
// Builds the member pointer and the name text from one token, so the two cannot drift apart. The
// member must therefore be spelled exactly like the declared dataset, including case, as in
// cdsENDERECO_ESTOQUE.
#define WAREHOUSE_DATASET(name) {&WarehouseData::name, #name}
    // Twenty entries: the nineteen datasets of the declaration table and the in-memory
    // cdsRelRequisicaoFiltro. A dataset declared but not listed here would exist in the module
    // while its member is never set by this constructor.
    const std::pair<ClientDataSet * WarehouseData::*, const char *> members[] = {
        WAREHOUSE_DATASET(cdsProduto_Romaneio),
        WAREHOUSE_DATASET(cdsConsProduto_Romaneio),
        WAREHOUSE_DATASET(cdsProdutoSeqLote),
        WAREHOUSE_DATASET(cdsProdutoRomaneioSomaItem),
        WAREHOUSE_DATASET(cdsItensSemRomaneioNF),
        WAREHOUSE_DATASET(cdsRelEtiquetaRomaneio),
        WAREHOUSE_DATASET(cdsRequisicao),
        WAREHOUSE_DATASET(cdsRequisicao_Item),
        WAREHOUSE_DATASET(cdsConsRequisicao),
        WAREHOUSE_DATASET(cdsConsRequisicao_Item),
        WAREHOUSE_DATASET(cdsRelRequisicao),
        WAREHOUSE_DATASET(cdsRelRequisicaoFiltro),
        WAREHOUSE_DATASET(cdsPedido_Item_Relac),
        WAREHOUSE_DATASET(cdsConsPedidoItemRelac),
        WAREHOUSE_DATASET(cdsRelPosicaoEstoque),
        WAREHOUSE_DATASET(cdsENDERECO_ESTOQUE),
        WAREHOUSE_DATASET(cdsEnd_Estoque_Altura),
        WAREHOUSE_DATASET(cdsEnd_Estoque_Numero),
        WAREHOUSE_DATASET(cdsProduto_Romaneio_Hist),
        WAREHOUSE_DATASET(cdsConsProduto_Romaneio_Hist),
    };
#undef WAREHOUSE_DATASET
    // Has to run before the handlers are bound, since the binding names its datasets through these
    // same members.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // Each pair ties a dataset to the method that fills its calculated fields. A calculated field
    // added to one of these datasets is filled by extending its method; a dataset that is not in
    // the list gets no handler from here.
    bindCalcFields<WarehouseData>({
        {&WarehouseData::cdsProduto_Romaneio, &WarehouseData::cdsProduto_RomaneioCalcFields},
        {&WarehouseData::cdsConsProduto_Romaneio,
         &WarehouseData::cdsConsProduto_RomaneioCalcFields},
        {&WarehouseData::cdsConsRequisicao, &WarehouseData::cdsConsRequisicaoCalcFields},
        {&WarehouseData::cdsConsRequisicao_Item, &WarehouseData::cdsConsRequisicao_ItemCalcFields},
        {&WarehouseData::cdsRelRequisicao, &WarehouseData::cdsRelRequisicaoCalcFields},
        {&WarehouseData::cdsConsPedidoItemRelac, &WarehouseData::cdsConsPedidoItemRelacCalcFields},
        {&WarehouseData::cdsEnd_Estoque_Altura, &WarehouseData::cdsEnd_Estoque_AlturaCalcFields},
        {&WarehouseData::cdsEnd_Estoque_Numero, &WarehouseData::cdsEnd_Estoque_NumeroCalcFields},
    });

    // Collects the twelve datasets that must not ask for a generated key on a new row. The other
    // eight, which are the tables edited directly, such as cdsRequisicao and cdsProduto_Romaneio,
    // are left out and keep their key generation. A new query or report dataset belongs in one of
    // the two lists.
    QStringList noKey;
    // For the in-memory picking set the ID arrives with the rest of the row, when the selection
    // screen copies the report rows into it.
    for (const char *name : kWarehouseHandKeyed)
        noKey << QString::fromLatin1(name);
    // These names are matched as text, so renaming a dataset means changing it here too; a stale
    // entry would no longer cover the renamed one.
    for (const char *name : kWarehouseWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the client modules, made before this one.
    joinClientModules(noKey);
}

WarehouseData::~WarehouseData() = default;

// The way the screens reach the module. They call it again at each use and expect the same
// datasets back, so the open state, cursor, filter and edits that one caller leaves are what the
// next one finds. The name given matches the one the constructor passes to its base.
WarehouseData &warehouseData()
{
    return areaDataModule<WarehouseData>(QStringLiteral("WarehouseData"));
}

// --- calculated fields ---------------------------------------------------------------------------

void WarehouseData::cdsProduto_RomaneioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Ten decimals, as many as LARGURA and COMPRIMENTO are declared with, so no stored digit is
    // rounded away: 1.5 is written with nine zeros after the 5. The result has to fit the 80
    // characters of xAtributos. With one digit before the decimal separator each measure takes 12,
    // the three labels 29 and a full colour 20, which makes 73; longer labels would use up the
    // rest.
    const QString medida = QStringLiteral("#,##0.0000000000");
    QString atributos = QStringLiteral("Largura: ") + Format::formatFloat(medida, r.num("LARGURA"))
                        + QStringLiteral(" Comprimento: ")
                        + Format::formatFloat(medida, r.num("COMPRIMENTO"));
    const QString cor = r.text("COR");
    // Width and length are written even when they are zero, but the colour part appears just when
    // there is a colour, so the text does not end in a bare label.
    if (!cor.isEmpty())
        atributos += QStringLiteral(" Cor: ") + cor;
    r.set("xAtributos", atributos);
}

// Works out the texts and balances that package lists show beside the stored columns. It writes
// nothing but calculated fields, from the row being calculated. Two different requested quantities
// take part: xQtdeRequisitado, an internal field that exists in this dataset alone, and
// QTDE_REQUISITADO, which comes from the package's table.
void WarehouseData::cdsConsProduto_RomaneioCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The stored balance is read once and stays unchanged; both results below start from it
    // independently, so neither subtraction includes the other.
    const double saldo = r.num("SALDO");
    // Just "F" counts as available in stock; any other status, an empty one included, reads as not
    // available.
    r.set("xStatusItem",
          warehouseEitherOr(r.text("STATUS"), "F", u"Disponivel no Estoque", u"Não Disponivel"));
    // The quantity a screen marks for a requisition comes off the package's balance.
    r.set("xSaldo", saldo - r.num("xQtdeRequisitado"));
    // Takes off what the package's row already records as requested, without what is being marked
    // now. With a balance of 10, 3 recorded and 4 marked, this gives 7 while xSaldo gives 6.
    // Neither is held at zero, so a larger request shows as a negative balance.
    r.set("xSaldoMenosReq", saldo - r.num("QTDE_REQUISITADO"));
    const QString numero = r.text("NUMERO");
    // An invoice number wins over the return flag: number 123 of series 1 shows as "123-1". The
    // invoice is a left join, so goods received without one have no number here; they show "DEV"
    // when the package is a return and "0" otherwise, and the column is never blank.
    if (!numero.isEmpty())
        r.set("xNumSerie", numero + QLatin1Char('-') + r.text("SERIE"));
    else
        r.set("xNumSerie", r.text("DEVOLUCAO") == QLatin1String("S") ? QStringLiteral("DEV")
                                                                   : QStringLiteral("0"));
}

// Turns the one-letter codes of a requisition row into the words its list shows. The stored
// letters stay as they are, so filters and comparisons elsewhere go on using the codes.
void WarehouseData::cdsConsRequisicaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString programada = wordFor(kWarehouseProgRetirada, r.text("PROG_RETIRADA"));
    // Unlike the two fields below, which have a second word to fall back on, this one is left
    // unwritten when the letter is neither "P" nor "U".
    if (!programada.isEmpty())
        r.set("xProg_retirada", programada);
    r.set("xSituacao", warehouseRequisitionSituation(r));
    // A separation counts as pending just on "P". An empty SEPARACAO therefore reads as
    // "Concluída", which matters for code that creates requisitions without filling the column.
    r.set("xSeparacao", warehouseEitherOr(r.text("SEPARACAO"), "P", u"Pendente", u"Concluída"));
}

// Words the item's status through the function that the picking list uses as well, so an item
// reads the same in both. It does not touch STATUS, which in this query belongs to the package.
void WarehouseData::cdsConsRequisicao_ItemCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    r.set("xStatus_Item", warehouseRequisitionItemStatus(r));
}

// Calculates the picking list's texts together with its count of packages. The wording follows the
// requisition list through the same table and functions, so a changed word reaches both.
void WarehouseData::cdsRelRequisicaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const QString programada = wordFor(kWarehouseProgRetirada, r.text("PROG_RETIRADA"));
    // The field is called sProg_Retirada here and xProg_retirada in the requisition list, so the
    // two handlers cannot simply be exchanged. An unknown letter leaves it unwritten.
    if (!programada.isEmpty())
        r.set("sProg_Retirada", programada);
    r.set("xSituacao", warehouseRequisitionSituation(r));
    r.set("xStatus_Item", warehouseRequisitionItemStatus(r));
    // Packages of an empty packing quantity give no count of packages.
    const double embalagem = r.num("QTDEEMBALAGEM");
    // Guards the division, and a zero leaves the field unwritten instead of showing a misleading
    // 0. The result is not rounded to whole packages: 30 requested with 12 per package gives 2.5,
    // shown with four decimals.
    if (embalagem != 0)
        r.set("xQtdeRom", r.num("QTD_REQUISICAO_ITEM") / embalagem);
}

// Gives what would remain of the stock after this order line and the open requisitions. With a
// stock of 100, a line of 30 and 20 held by requisitions, the result is 50.
void WarehouseData::cdsConsPedidoItemRelacCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // All three values come from the row itself, the held quantity already summed by the query.
    // QUANTIDADE enters as the whole quantity of the line, QTDE_RECEBIDO takes no part, and the
    // result may be negative.
    r.set("xSaldo", r.num("ESTOQUE") - r.num("QUANTIDADE") - r.num("BLOQUEADO_REQUISICAO"));
}

// Shows the active flag of a height as a word, for lists that cannot show the stored letter.
void WarehouseData::cdsEnd_Estoque_AlturaCalcFields(ClientDataSet &DataSet)
{
    // Just a capital "S" reads as "Sim"; an empty flag reads as "Não". ATIVO itself is not
    // changed, so saving the row still sends the letter.
    DataSet.fieldByLiteral("xAtivo")->setValue(
        DataSet.fieldByLiteral("ATIVO")->asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
}

// The same wording for the numbers of an address. Both datasets have fields of these names but
// separate handlers, so a change to the words has to be made in each to keep the two lists alike.
void WarehouseData::cdsEnd_Estoque_NumeroCalcFields(ClientDataSet &DataSet)
{
    DataSet.fieldByLiteral("xAtivo")->setValue(
        DataSet.fieldByLiteral("ATIVO")->asString() == QLatin1String("S") ? QStringLiteral("Sim")
                                                                          : QStringLiteral("Não"));
}
