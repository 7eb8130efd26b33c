#include "data/DMClient2.h"
#include "data/DMClient2Selects.h"

// The client datasets of the second module for quotes, service orders, sale insert sets, seller
// regions, exchange credit, SMS lists, promotions, VIP discounts, loyalty, side items and the
// sales app.
// Each is declared as data: table, provider and server dataset with options and update mode,
// persistent fields (display formats, calculated and lookup fields), design query and index
// order.

namespace {

using namespace DeclShorthands;

// Quotes with the names of customer, user, seller and payment form.
const char *const kOrcamentoRelSelect =
    "select ORC.*, C.NOME as NOMEDIZIMISTA, U.NOME as NOMEUSUARIO, V.NOME as NOMEVENDEDOR,"
    " F.DESCRICAO as FORMAPAGAMENTO from ORCAMENTO ORC, CLIENTE C, USUARIO U, FORMAPAGAMENTO F,"
    " VENDEDOR V where ORC.ID_CLIENTE = C.ID and C.ID_EMPRESA = ORC.ID_EMPRESA and"
    " ORC.ID_USUARIO = U.PKIDUSUARIO and ORC.ID_FORMAPAGAMENTO = F.ID and F.ID_EMPRESA ="
    " ORC.ID_EMPRESA and ORC.ID_VENDEDOR = V.ID and V.ID_EMPRESA = ORC.ID_EMPRESA ";

// Quote items with their product.
const char *const kOrcamentoItemRelSelect =
    "select I.*, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, P.CODBAR from"
    " ORCAMENTO_ITEM I, PRODUTO P where I.ID_PRODUTO = P.ID ";

// Service-order items with their product.
const char *const kOrdemServicoItemRelSelect =
    "select I.*, P.DESCRICAOECF, P.CODBAR from ORDEMSERVICOITEM I, PRODUTO P where I.ID_PRODUTO"
    " = P.ID ";

// Service orders with the names of customer, user, seller and payment form.
const char *const kOrdemServicoRelSelect =
    "select OS.*, C.NOME as NOMEDIZIMISTA, U.NOME as NOMEUSUARIO, V.NOME as NOMEVENDEDOR,"
    " F.DESCRICAO as FORMAPAGAMENTO from ORDEMSERVICO OS, CLIENTE C, USUARIO U, FORMAPAGAMENTO"
    " F, VENDEDOR V where OS.ID_CLIENTE = C.ID and C.ID_EMPRESA = OS.ID_EMPRESA and"
    " OS.ID_USUARIO = U.PKIDUSUARIO and OS.ID_FORMAPAGAMENTO = F.ID and F.ID_EMPRESA ="
    " OS.ID_EMPRESA and OS.ID_VENDEDOR = V.ID and V.ID_EMPRESA = OS.ID_EMPRESA ";

// Sales payments per customer and payment type, with the customer's data; once per region of the
// customer's seller.
const char *const kCupomAnaliseClienteSelect =
    "select TP.DESCRICAO, sum(CP.VALOR) as VALORPAGTO, TP.SOMAR_CAIXA, C.NOME as NOMECLI,"
    " (C.ENDERECO || ',' || C.ENDERECONUM) as ENDERECO, C.BAIRRO, C.CEP, M.NOME as NOMEMUNIC,"
    " M.UF, C.FONE1, C.CELULAR1, C.LIMITE_CREDITO, C.RAZAO, C.CPF, C.CNPJ, C.RENDA_FATURAMENTO,"
    " sum(0) as ITENS, C.ID from CUPOMFISCAL CU inner join CUPOMPAGAMENTO CP on CP.IDCUPOM ="
    " CU.IDCUPOM and CP.ID_EMPRESA = CU.ID_EMPRESA inner join TIPOPAGAMENTO TP on TP.ID ="
    " CP.ID_TIPOPAGAMENTO inner join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA ="
    " CU.ID_EMPRESA inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO inner join VENDEDOR V on"
    " V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA inner join VENDEDOR_REGIAO VR on"
    " VR.ID_VENDEDOR = V.ID and VR.ID_EMPRESA = V.ID_EMPRESA where 1=1 group by TP.DESCRICAO,"
    " TP.SOMAR_CAIXA, C.NOME, C.ENDERECO, C.ENDERECONUM, C.BAIRRO, C.CEP, M.NOME, M.UF, C.FONE1,"
    " C.CELULAR1, C.LIMITE_CREDITO, C.RAZAO, C.CPF, C.CNPJ, C.RENDA_FATURAMENTO, C.ID order by"
    " C.NOME ";

// Promotions with their companies and what they apply to.
const char *const kConsultaPromocaoSelect =
    "select PROM.ID, PROM.PRECO_FIXO, EMP.NOMEFANTASIA, EMP.RAZAOSOCIAL, PROM.ID_PRODUTO_MARCA,"
    " MARCA.DESCRICAO as DESCR_MARCA_PRODUTO, PROM.ID_PRODUTO_SETOR, SETOR.DESCRICAO as"
    " DESCR_SETOR_PRODUTO, PROM.ID_PRODUTO_SUBSETOR, SUB.DESCRICAO as DESCR_SUBSETOR_PRODUTO,"
    " PROM.DT_ENTRADAEST_INICIO, PROM.DT_ENTRADAEST_FIM, PROM.DT_INICIO_PROMO,"
    " PROM.DT_FIM_PROMO, PROM.NOME_PROMOCAO, PROM.TIPO_APLICACAO_VLTX, PROM.COMO_TRATAR_PROMO,"
    " PROM.DATA_ALT, PROM.ID_PRODUTO, PROD.DESCRICAOLONGA as DESCR_PRODUTO, EST.DESCRICAO as"
    " DESCR_ESTACAO_PRODUTO, PROEMP.ID_EMPRESA from PROMOCAO PROM inner join PROMOCAO_EMPRESA"
    " PROEMP on PROEMP.ID_PROMOCAO = PROM.ID inner join EMPRESA EMP on EMP.ID ="
    " PROEMP.ID_EMPRESA left join PRODUTO PROD on PROD.ID = PROM.ID_PRODUTO left join"
    " PRODUTO_MARCA MARCA on MARCA.ID = PROM.ID_PRODUTO_MARCA left join PRODUTOSETOR SETOR on"
    " SETOR.IDSETOR = PROM.ID_PRODUTO_SETOR left join PRODUTOSUBSETOR SUB on SUB.IDSETOR ="
    " PROM.ID_PRODUTO_SETOR and SUB.IDSUBSETOR = PROM.ID_PRODUTO_SUBSETOR left join"
    " PRODUTO_ESTACAO EST on EST.ID = PROM.ID_PRODUTO_ESTACAO where 1=1 ";

// Promotion items with their product and the rate of each payment-form group.
const char *const kConsultaPromocaoItemSelect =
    "select PROM.ID, PROMI.ID_PRODUTO, P.DESCRICAOLONGA, P.PRVENDA, P.PRCOMPRA, P.PRCUSTO,"
    " P.CODBAR, PROPRE.ID_FORMAPAGAMENTO_GRUPO, FPG.DESCRICAO as DESCR_FORMA_PAGAMENTO,"
    " PROPRE.VALOR_TAXA_PROMO, PROM.ID_PRODUTO_MARCA, MARCA.DESCRICAO as DESCR_MARCA_PRODUTO,"
    " PROM.ID_PRODUTO_SETOR, SETOR.DESCRICAO as DESCR_SETOR_PRODUTO, PROM.ID_PRODUTO_SUBSETOR,"
    " SUB.DESCRICAO as DESCR_SUBSETOR_PRODUTO, PROM.DT_ENTRADAEST_INICIO,"
    " PROM.DT_ENTRADAEST_FIM, PROM.DT_INICIO_PROMO, PROM.DT_FIM_PROMO, PROM.NOME_PROMOCAO,"
    " PROM.TIPO_APLICACAO_VLTX, PROM.COMO_TRATAR_PROMO, PROM.DATA_ALT from PROMOCAO PROM inner"
    " join PROMOCAO_ITEM PROMI on PROMI.ID_PROMOCAO = PROM.ID inner join PRODUTO P on P.ID ="
    " PROMI.ID_PRODUTO inner join PROMOCAO_PRECO PROPRE on PROPRE.ID_PROMOCAO = PROM.ID left"
    " join FORMAPAGAMENTO_GRUPO FPG on FPG.ID = PROPRE.ID_FORMAPAGAMENTO_GRUPO left join"
    " PRODUTO_MARCA MARCA on MARCA.ID = PROM.ID_PRODUTO_MARCA left join PRODUTOSETOR SETOR on"
    " SETOR.IDSETOR = PROM.ID_PRODUTO_SETOR left join PRODUTOSUBSETOR SUB on SUB.IDSETOR ="
    " PROM.ID_PRODUTO_SETOR and SUB.IDSUBSETOR = PROM.ID_PRODUTO_SUBSETOR left join"
    " PRODUTO_ESTACAO EST on EST.ID = PROM.ID_PRODUTO_ESTACAO where 1=1 ";

// Promotion items as above, with the companies the promotion runs in and the product's last entry.
const char *const kConsultaConflitosPromocaoSelect =
    "select PROM.ID, PROMI.ID_PRODUTO, P.DESCRICAOLONGA, P.PRVENDA, P.PRCOMPRA, P.PRCUSTO,"
    " P.CODBAR, PROPRE.ID_FORMAPAGAMENTO_GRUPO, FPG.DESCRICAO as DESCR_FORMA_PAGAMENTO,"
    " PROPRE.VALOR_TAXA_PROMO, PROM.ID_PRODUTO_MARCA, MARCA.DESCRICAO as DESCR_MARCA_PRODUTO,"
    " PROM.ID_PRODUTO_SETOR, SETOR.DESCRICAO as DESCR_SETOR_PRODUTO, PROM.ID_PRODUTO_SUBSETOR,"
    " SUB.DESCRICAO as DESCR_SUBSETOR_PRODUTO, PROM.DT_ENTRADAEST_INICIO,"
    " PROM.DT_ENTRADAEST_FIM, PROM.DT_INICIO_PROMO, PROM.DT_FIM_PROMO, PROM.NOME_PROMOCAO,"
    " PROM.TIPO_APLICACAO_VLTX, PROM.COMO_TRATAR_PROMO, PROM.DATA_ALT, PROM.PRECO_FIXO,"
    " PROEMP.ID_EMPRESA, EMP.NOMEFANTASIA, EMP.RAZAOSOCIAL, P.DT_ULTIMA_ENTRADA from PROMOCAO"
    " PROM inner join PROMOCAO_ITEM PROMI on PROMI.ID_PROMOCAO = PROM.ID inner join PRODUTO P on"
    " P.ID = PROMI.ID_PRODUTO inner join PROMOCAO_PRECO PROPRE on PROPRE.ID_PROMOCAO = PROM.ID"
    " left join FORMAPAGAMENTO_GRUPO FPG on FPG.ID = PROPRE.ID_FORMAPAGAMENTO_GRUPO inner join"
    " PROMOCAO_EMPRESA PROEMP on PROEMP.ID_PROMOCAO = PROM.ID inner join EMPRESA EMP on EMP.ID ="
    " PROEMP.ID_EMPRESA left join PRODUTO_MARCA MARCA on MARCA.ID = PROM.ID_PRODUTO_MARCA left"
    " join PRODUTOSETOR SETOR on SETOR.IDSETOR = PROM.ID_PRODUTO_SETOR left join PRODUTOSUBSETOR"
    " SUB on SUB.IDSETOR = PROM.ID_PRODUTO_SETOR and SUB.IDSUBSETOR = PROM.ID_PRODUTO_SUBSETOR"
    " left join PRODUTO_ESTACAO EST on EST.ID = PROM.ID_PRODUTO_ESTACAO where 1=1 ";

// The VIP discount of a product.
const char *const kConsProdutoDescontoVIPSelect =
    "select P.DESCONTO from PRODUTO_DESCONTO_VIP P ";

// Products sold with side items.
const char *const kConsProdutoAcompSelect =
    "select PA.ID_PRODUTO, P.DESCRICAOECF, P.DESCRICAOLONGA, PA.QTDE_ACOMPAN from"
    " PRODUTO_ACOMPAN PA, PRODUTO P where PA.ID_PRODUTO = P.ID ";

// clang-format off
const DataSetDecl kSalesAndPromotions[] = {
    {"cdsOrcamento", "ORCAMENTO", "dspOrcamento", "sdsOrcamento", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TOTICMS decimal(15,2) fmt(#,##0.00); "
     "TOTISS decimal(9,2) fmt(#,##0.00); TOTPIS decimal(9,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(9,2) fmt(#,##0.00); TAXAPIS decimal(9,2) fmt(##0.00); "
     "TAXACOFINS decimal(9,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(9,2) fmt(##0.00); DATA_ALT date; HORA time req; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORFINAL decimal(15,2) fmt(#,##0.00); VALORRECEBIDO decimal(15,2) fmt(#,##0.00); "
     "TROCO decimal(15,2) fmt(#,##0.00); ID_CUPOM_TRANSFERIDO integer; "
     "DESCONTO_NO_ITEM decimal(15,2) fmt(#,##0.00); "
     "ACRESCIMO_NO_ITEM decimal(15,2) fmt(#,##0.00); NUM_COTACAO string(25); "
     "ID_TRANSPORTADORA integer",
     "select * from ORCAMENTO where ID = 0"},
    {"cdsOrcamento_Item", "ORCAMENTO_ITEM",
     "dspOrcamento_Item", "sdsOrcamento_Item", kText, kKeyOnly,
     "ID integer; ID_ORCAMENTO integer req; ID_PRODUTO integer req; QUANTIDADE integer; "
     "PRECO decimal(15,2) fmt(#,##0.00); PRECOCUSTO decimal(15,2) fmt(#,##0.00); "
     "TAXADESCONTO decimal(15,2) fmt(##0.00); TAXAACRESCIMO decimal(15,2) fmt(##0.00); "
     "ICMS decimal(15,2) fmt(#,##0.00); ISS decimal(15,2) fmt(#,##0.00); "
     "IPI decimal(15,2) fmt(#,##0.00); PIS decimal(15,2) fmt(#,##0.00); "
     "COFINS decimal(15,2) fmt(#,##0.00)",
     "select * from ORCAMENTO_ITEM where ID = 0"},
    {"cdsOrcamentoRel", "ORCAMENTO", "dspOrcamentoRel", "sdsOrcamentoRel", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TOTICMS decimal(15,2) fmt(#,##0.00); "
     "TOTISS decimal(9,2) fmt(#,##0.00); TOTPIS decimal(9,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(9,2) fmt(#,##0.00); TAXAPIS decimal(9,2) fmt(##0.00); "
     "TAXACOFINS decimal(9,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(9,2) fmt(##0.00); DATA_ALT date; HORA time req; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORFINAL decimal(15,2) fmt(#,##0.00); VALORRECEBIDO decimal(15,2) fmt(#,##0.00); "
     "TROCO decimal(15,2) fmt(#,##0.00); NOMEDIZIMISTA string(50); NOMEUSUARIO string(50); "
     "NOMEVENDEDOR string(50) req; FORMAPAGAMENTO string(30) req; "
     "ID_CUPOM_TRANSFERIDO integer; DESCONTO_NO_ITEM decimal(15,2) fmt(#,##0.00); "
     "ACRESCIMO_NO_ITEM decimal(15,2) fmt(#,##0.00); NUM_COTACAO string(25); "
     "xFechado string(5) calc; xTotalBruto currency calc fmt(#,##0.00); "
     "xDesconto currency calc fmt(#,##0.00); xAcrescimo currency calc fmt(#,##0.00); "
     "xTotalLiquido currency calc fmt(#,##0.00); xTroco currency calc fmt(#,##0.00); "
     "xCalculoComissao currency calc fmt(#,##0.00)",
     kOrcamentoRelSelect},
    {"cdsOrcamentoItemRel", "ORCAMENTO_ITEM",
     "dspOrcamentoItemRel", "sdsOrcamentoItemRel", kText, kKeyOnly,
     "ID integer req; ID_ORCAMENTO integer req; ID_PRODUTO integer req; QUANTIDADE integer; "
     "PRECO decimal(15,2) fmt(#,##0.00); PRECOCUSTO decimal(15,2) fmt(#,##0.00); "
     "TAXADESCONTO decimal(15,2) fmt(##0.00); TAXAACRESCIMO decimal(15,2) fmt(##0.00); "
     "ICMS decimal(15,2) fmt(#,##0.00); ISS decimal(15,2) fmt(#,##0.00); "
     "IPI decimal(15,2) fmt(#,##0.00); PIS decimal(15,2) fmt(#,##0.00); "
     "COFINS decimal(15,2) fmt(#,##0.00); DESCRICAOECF string(30); CODBAR string(20) req; "
     "DESCRICAOLONGA string(100); REFFABRICANTE string(50); "
     "xSubTotal currency calc fmt(#,##0.00)",
     kOrcamentoItemRelSelect},
    {"cdsOrcamento_Pagamento", "ORCAMENTO_PAGAMENTO",
     "dspOrcamento_Pagamento", "sdsOrcamento_Pagamentos", kText, kKeyOnly,
     "ID integer req; ID_ORCAMENTO integer req; ID_TIPOPAGAMENTO integer req; "
     "VALOR decimal(15,2) fmt(#,##0.00); DATA date; "
     "lookupDescricao string(20) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "DESCRICAO)",
     "select * from ORCAMENTO_PAGAMENTO where ID = 0"},
    {"cdsOrdemServico", "ORDEMSERVICO", "dspOrdemServico", "sdsOrdemServico", kText, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_VENDEDOR integer req; ID_CFOP string(8) req; "
     "ID_USUARIO smallint req; DATA date req; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TOTICMS decimal(15,2) fmt(#,##0.00); "
     "TOTISS decimal(9,2) fmt(#,##0.00); TOTPIS decimal(9,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(9,2) fmt(#,##0.00); TAXAPIS decimal(9,2) fmt(##0.00); "
     "TAXACOFINS decimal(9,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(9,2) fmt(##0.00); DATA_ALT date; HORA time req; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORFINAL decimal(15,2) fmt(#,##0.00); VALORRECEBIDO decimal(15,2) fmt(#,##0.00); "
     "TROCO decimal(15,2) fmt(#,##0.00); NUM_ORCAMENTO integer; "
     "ID_ORCAMENTO_TRANSFERIDO integer; NUMERO string(9); SERIE string(3); "
     "BASE_CALC_ICMS_ST decimal(15,6) fmt(#,##0.00); VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00)",
     "select * from ORDEMSERVICO where ID = 0"},
    {"cdsOrdemServicoItem", "ORDEMSERVICOITEM",
     "dspOrdemServicoItem", "sdsOrdemServicoItem", kText, kAll,
     "ID integer req; IDOS integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "QUANTIDADE integer; PRECO decimal(15,2) fmt(#,##0.00); "
     "PRECOCUSTO decimal(15,2) fmt(#,##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); ICMS decimal(15,2) fmt(#,##0.00); "
     "ISS decimal(15,2) fmt(#,##0.00); IPI decimal(15,2) fmt(#,##0.00); "
     "PIS decimal(15,2) fmt(#,##0.00); COFINS decimal(15,2) fmt(#,##0.00); "
     "VALORDESCONTO decimal(15,2) fmt(#,##0.00); VALORACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORTOTAL decimal(15,2) fmt(#,##0.00); VALOR_ICMS decimal(15,6) fmt(#,##0.00); "
     "BASE_ICMS decimal(15,6) fmt(#,##0.00); VALOR_ISS decimal(15,6) fmt(#,##0.00); "
     "VALOR_IPI decimal(15,6) fmt(#,##0.00); VALOR_PIS decimal(15,6) fmt(#,##0.00); "
     "VALOR_COFINS decimal(15,6) fmt(#,##0.00); CST char(3); NCM string(8); "
     "TAXA_ICMS_ST decimal(15,6) fmt(##0.00); VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); "
     "DESCRICAOSERVICO string(244); TIPOITEM integer"},
    {"cdsOrdemServicoItemRel", "ORDEMSERVICOITEM",
     "dspOrdemServicoItemRel", "sdsOrdemServicoItemRel", kText, kAll,
     "ID integer req; IDOS integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "QUANTIDADE integer; PRECO decimal(15,2) fmt(#,##0.00); "
     "PRECOCUSTO decimal(15,2) fmt(#,##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); ICMS decimal(15,2) fmt(#,##0.00); "
     "ISS decimal(15,2) fmt(#,##0.00); IPI decimal(15,2) fmt(#,##0.00); "
     "PIS decimal(15,2) fmt(#,##0.00); COFINS decimal(15,2) fmt(#,##0.00); "
     "VALORDESCONTO decimal(15,2) fmt(#,##0.00); VALORACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORTOTAL decimal(15,2) fmt(#,##0.00); VALOR_ICMS decimal(15,6) fmt(#,##0.00); "
     "BASE_ICMS decimal(15,6) fmt(#,##0.00); VALOR_ISS decimal(15,6) fmt(#,##0.00); "
     "VALOR_IPI decimal(15,6) fmt(#,##0.00); VALOR_PIS decimal(15,6) fmt(#,##0.00); "
     "VALOR_COFINS decimal(15,6) fmt(#,##0.00); CST char(3); NCM string(8); "
     "TAXA_ICMS_ST decimal(15,6) fmt(##0.00); VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); "
     "DESCRICAOECF string(30); CODBAR string(20) req; DESCRICAOSERVICO string(244); "
     "TIPOITEM integer; xSubTotal float calc fmt(#,##0.00)",
     kOrdemServicoItemRelSelect},
    // Payment-type flags and a town's state come from the main module's datasets, which hold the
    // same rows as the first server module's queries of those tables.
    {"cdsOSPagamento", "OSPAGAMENTO", "dspOSPagamento", "sdsOSPagamento", kText, kAll,
     "ID integer req; IDOS integer req; ID_EMPRESA integer req; ID_TIPOPAGAMENTO integer req; "
     "VALOR decimal(15,2) fmt(#,##0.00); DATA date; "
     "lookupChamaCheque string(1) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "CHAMA_CAD_CHEQUE_EXTERNO); lookupSomaCaixa string(1) lookup(DMClient.cdsTipoPagamento, "
     "ID_TIPOPAGAMENTO=ID, SOMAR_CAIXA); "
     "lookupgerarareceber string(1) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "GERAR_A_RECEBER); lookupDescricao string(50) lookup(DMClient.cdsTipoPagamento, "
     "ID_TIPOPAGAMENTO=ID, DESCRICAO)"},
    {"cdsOrdemServicoRel", "ORDEMSERVICO",
     "dspOrdemServicoRel", "sdsOrdemServicoRel", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_VENDEDOR integer req; ID_CFOP string(8) req; "
     "ID_USUARIO smallint req; DATA date req; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TOTICMS decimal(15,2) fmt(#,##0.00); "
     "TOTISS decimal(9,2) fmt(#,##0.00); TOTPIS decimal(9,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(9,2) fmt(#,##0.00); TAXAPIS decimal(9,2) fmt(##0.00); "
     "TAXACOFINS decimal(9,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(9,2) fmt(##0.00); DATA_ALT date; HORA time req; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORFINAL decimal(15,2) fmt(#,##0.00); VALORRECEBIDO decimal(15,2) fmt(#,##0.00); "
     "TROCO decimal(15,2) fmt(#,##0.00); NUM_ORCAMENTO integer; "
     "ID_ORCAMENTO_TRANSFERIDO integer; NUMERO string(9); SERIE string(3); "
     "BASE_CALC_ICMS_ST decimal(15,6) fmt(#,##0.00); "
     "VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); NOMEDIZIMISTA string(50); "
     "NOMEUSUARIO string(50); NOMEVENDEDOR string(50) req; FORMAPAGAMENTO string(30) req; "
     "xFechado string(6) calc; xTotalCusto float calc fmt(#,##0.00); "
     "xMargemOS float calc fmt(0.00 %); xDesconto float calc fmt(#,##0.00); "
     "xTotalBruto float calc fmt(#,##0.00); xAcrescimo float calc fmt(#,##0.00); "
     "xTotalLiquido float calc fmt(#,##0.00); xTroco float calc fmt(#,##0.00); "
     "xCalculoComissao float calc fmt(#,##0.00)",
     kOrdemServicoRelSelect},
    {"cdsNFCupomInsert", "CUPOMFISCAL", "dspNFCupomInsert", "sdsNFCupomInsert", kText, kAll,
     "IDCUPOM integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(15,5) fmt(##0.00); TAXADESCONTO decimal(15,5) fmt(##0.00); "
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TOTICMS decimal(15,2) fmt(#,##0.00); "
     "TOTISS decimal(9,2) fmt(#,##0.00); TOTPIS decimal(9,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(9,2) fmt(#,##0.00); TAXAPIS decimal(9,2) fmt(##0.00); "
     "TAXACOFINS decimal(9,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(9,2) fmt(##0.00); DATA_ALT date; HORA time req; "
     "DESCONTO decimal(15,2) fmt(#,##0.00); ACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORFINAL decimal(15,2) fmt(#,##0.00); VALORRECEBIDO decimal(15,2) fmt(#,##0.00); "
     "TROCO decimal(15,2) fmt(#,##0.00); NUM_ORCAMENTO integer; "
     "ID_ORCAMENTO_TRANSFERIDO integer; NUMERO string(9); SERIE string(3); "
     "BASE_CALC_ICMS_ST decimal(15,6) fmt(#,##0.00); "
     "VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); XMLNFEGERADO char(1); XMLNFEENVIADO char(1); "
     "TROCA decimal(15,2) fmt(#,##0.00); ID_TRANSPORTADORA integer; TIPO_FRETE integer; "
     "PLACAVEICULO char(7); UFVEICULO char(2); QTDEVOLUME integer; ESPECIEVOLUME string(60); "
     "MARCAVOLUME string(60); NUMERACAOVOLUME string(60); "
     "PESOLIQUIDO decimal(15,3) fmt(#,##0.0000); PESOBRUTO decimal(15,3) fmt(#,##0.0000); "
     "NUMEROLACRES string(60); TOTALTROCA decimal(15,2) fmt(#,##0.00); TIPO_OPERACAO char(1); "
     "QTDVOLUME integer; DESCONTO_NO_ITEM decimal(15,2) fmt(#,##0.00); "
     "ACRESCIMO_NO_ITEM decimal(15,2) fmt(#,##0.00); "
     "TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2) fmt(#,##0.00); "
     "TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2) fmt(#,##0.00); "
     "TOTAL_IBPT_ESTADUAL decimal(15,2) fmt(#,##0.00); "
     "TOTAL_IBPT_MUNICIPAL decimal(15,2) fmt(#,##0.00); VERSAO_IBPT string(15); "
     "CHAVE_ACESSO string(44); DIGITO_CHAVE_ACESSO string(1); UF_EMBARQUE string(2); "
     "LOCAL_EMBARQUE string(60); INFORMACOES_ADD_FISCO memo; "
     "INFORMACOES_ADD_CONTRIBUINTE memo; INFORMACOES_ADD_COMPLEMENTARES memo; "
     "NFE_SITUACAO string(1); RESPOSTA_SEFAZ memo; TAXA_ICMS decimal(9,2) fmt(##0.00); "
     "BASE_CALC_ICMS decimal(15,2) fmt(#,##0.00); TOTIPI decimal(9,2) fmt(#,##0.00); "
     "TOTAL_FRETE decimal(15,2) fmt(#,##0.00); TOTAL_SEGURO decimal(15,2) fmt(#,##0.00); "
     "TRANSP_RNTC char(20); EXPEDICAO char(2); DT_INICIO_EXP date; HR_INICIO_EXP time; "
     "DT_FIM_EXP date; HR_FIM_EXP time; ID_USER_EXP integer",
     "select * from CUPOMFISCAL where IDCUPOM = 0"},
    {"cdsNFCupomItemInsert", "CUPOMITEM",
     "dspNFCupomItemInsert", "sdsNFCupomItemInsert", kText, kAll,
     "ID integer req; IDCUPOM integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "QUANTIDADE integer; PRECO decimal(15,2) fmt(#,##0.00); "
     "PRECOCUSTO decimal(15,2) fmt(#,##0.00); TAXADESCONTO decimal(15,5) fmt(##0.00); "
     "TAXAACRESCIMO decimal(15,5) fmt(##0.00); ICMS decimal(15,2) fmt(#,##0.00); "
     "ISS decimal(15,2) fmt(#,##0.00); IPI decimal(15,2) fmt(#,##0.00); "
     "PIS decimal(15,2) fmt(#,##0.00); COFINS decimal(15,2) fmt(#,##0.00); "
     "VALORDESCONTO decimal(15,2) fmt(#,##0.00); VALORACRESCIMO decimal(15,2) fmt(#,##0.00); "
     "VALORTOTAL decimal(15,2) fmt(#,##0.00); VALOR_ICMS decimal(15,6) fmt(#,##0.00); "
     "BASE_ICMS decimal(15,6) fmt(#,##0.00); VALOR_ISS decimal(15,6) fmt(#,##0.00); "
     "VALOR_IPI decimal(15,6) fmt(#,##0.00); VALOR_PIS decimal(15,6) fmt(#,##0.00); "
     "VALOR_COFINS decimal(15,6) fmt(#,##0.00); CST char(4); NCM string(8); "
     "TAXA_ICMS_ST decimal(15,6) fmt(##0.00); VALOR_ICMS_ST decimal(15,6) fmt(#,##0.00); "
     "RED_BASE_CALC_ICMS decimal(15,6); QTDE_EXPEDIDO decimal(15,4)",
     "select * from CUPOMITEM where ID = 0"},
    {"cdsCupomAnaliseCliente", "CUPOMFISCAL",
     "dspCupomAnaliseCliente", "sdsCupomAnaliseCliente", kText, kAll,
     "DESCRICAO string(30) req; VALORPAGTO decimal(15,2) fmt(#,##0.00); SOMAR_CAIXA char(1); "
     "NOMECLI string(50); ENDERECO string(62); BAIRRO string(30); CEP string(10); "
     "NOMEMUNIC string(40); UF char(2); FONE1 string(18); CELULAR1 string(18); "
     "LIMITE_CREDITO decimal(15,2) fmt(#,##0.00); RAZAO string(50); CPF string(14); "
     "CNPJ string(18); RENDA_FATURAMENTO decimal(15,2) fmt(#,##0.00); ITENS bigint; "
     "ID integer req; xSomaPagto float calc fmt(#,##0.00); xItens float calc fmt(#,##0.00)",
     kCupomAnaliseClienteSelect},
    {"cdsVendedor_Regiao", "VENDEDOR_REGIAO",
     "dspVendedor_Regiao", "sdsVendedor_Regiao", kText | kBlobs | kCascade, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_VENDEDOR integer req; "
     "DESCRICAO string(50) req; DATA_ALT timestamp; "
     "lookupVendedor string(60) lookup(DMClient.cdsVendedor, ID_VENDEDOR=ID, NOME)",
     "select * from VENDEDOR_REGIAO order by ID_VENDEDOR, ID"},
    {"cdsVendedor_Regiao_Municipio", "VENDEDOR_REGIAO_MUNICIPIO",
     "dspVendedor_Regiao_Municipio", "sdsVendedor_Regiao_Municipio",
     kText | kBlobs | kCascade, kKeyOnly,
     "ID_REGIAO integer req; ID_EMPRESA integer req; ID_VENDEDOR integer req; "
     "ID_MUNICIPIO integer req; DATA_ALT timestamp; "
     "lookupMunicipio string(60) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, "
     "NOMEACENTUADO); "
     "lookupVendedor string(60) lookup(DMClient.cdsVendedor, ID_VENDEDOR=ID, NOME); "
     "lookupUF string(2) lookup(DMClient.cdsMunicipio, ID_MUNICIPIO=ID, UF)",
     "select * from VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO = :ID"},
    {"cdsCliente_Troca_Haver", "CLIENTE_TROCA_HAVER",
     "dspCliente_Troca_Haver", "sdsCliente_Troca_Haver", kText, kKeyOnly,
     "ID_CLIENTE integer req key; ID_EMPRESA integer req key; VALOR_HAVER single; "
     "VALOR_HAVER_USADO single; xSaldo_Valor_Haver float calc fmt(#,##0.00)"},
    {"cdsClienteFilhos", "CLIENTEFILHOS",
     "dspClienteFilhos", "sdsClienteFilhos", kText | kBlobs | kCascade, kAll,
     "ID integer req key; ID_CLIENTE integer req key; ID_EMPRESA integer req key; "
     "NOME string(50) req; DTNASCFILHOS date req; LOCALNASCFILHOS string(30); "
     "DATA_ALT timestamp; SEXO string(10); xIdadeAtual integer calc"},
    {"cdsEmpresas_SMS", "EMPRESAS_SMS", "dspEmpresas_SMS", "sdsEmpresas_SMS", kText, kAll,
     "ID integer req key; NOME string(100); SENHA string(100); LOTE integer; IMAGEM blob; "
     "SALDO decimal(15,2) fmt(#,##0.00); USUARIO string(45)"},
    {"cdsSMS_CLIENTES", "SMS_CLIENTES", "dspSMS_CLIENTES", "sdsSMS_CLIENTES", kText, kAll,
     "ID integer req; ID_EMPRESA integer; ID_CLIENTE integer; DATAENVIO date; HORAENVIO time; "
     "MENSAGEM string(2000); DATAAGENDADA date; HORAAGENDADA time; LOTE integer; "
     "SEUNUMERO integer; RETORNO string(10); AGENDADO char(1)"},
    {"cdsSMS_FORNECEDORES", "SMS_FORNECEDORES",
     "dspSMS_FORNECEDORES", "sdsSMS_FORNECEDORES", kText, kAll,
     "ID integer req; ID_EMPRESA integer; ID_FORNECEDOR integer; DATAENVIO date; "
     "HORAENVIO time; MENSAGEM string(2000); DATAAGENDADA date; HORAAGENDADA time; "
     "LOTE integer; SEUNUMERO integer; RETORNO string(10); AGENDADO char(1)"},
    {"cdsPromocao", "PROMOCAO", "dspPromocao", "sdsPromocao", kText | kCascade, kKeyOnly,
     "ID integer req key; NOME_PROMOCAO string(80) req; ID_PRODUTO integer req; "
     "ID_PRODUTO_MARCA integer req; ID_PRODUTO_SETOR integer req; "
     "ID_PRODUTO_SUBSETOR integer req; ID_PRODUTO_ESTACAO integer req; "
     "DT_ENTRADAEST_INICIO date; DT_ENTRADAEST_FIM date; DT_INICIO_PROMO timestamp; "
     "DT_FIM_PROMO timestamp; TIPO_APLICACAO_VLTX char(1) req; COMO_TRATAR_PROMO char(1) req; "
     "DEL_CONFLITOS char(1); DATA_ALT timestamp req; DT_CADASTRO date; PRECO_FIXO char(1) req; "
     "EXCLUIDO char(1); xTipo_Aplicacao string(20) calc; xComo_Tratar string(20) calc",
     "select * from PROMOCAO order by ID"},
    {"cdsPromocao_Item", "PROMOCAO_ITEM",
     "dspPromocao_Item", "sdsPromocao_Item", kText | kCascade, kAll,
     "ID_PROMOCAO integer req; ID_PRODUTO integer req; DATA_ALT timestamp",
     "select * from PROMOCAO_ITEM order by ID_PRODUTO"},
    {"cdsPromocao_Empresa", "PROMOCAO_EMPRESA",
     "dspPromocao_Empresa", "sdsPromocao_Empresa", kText, kAll,
     "ID_EMPRESA integer req; ID_PROMOCAO integer req; DATA_ALT timestamp",
     "select * from PROMOCAO_EMPRESA order by ID_PROMOCAO, ID_EMPRESA"},
    {"cdsPromocao_Preco", "PROMOCAO_PRECO",
     "dspPromocao_Preco", "sdsPromocao_Preco", kText | kCascade, kKeyOnly,
     "ID_PROMOCAO integer req key; ID_FORMAPAGAMENTO_GRUPO integer req key; "
     "VALOR_TAXA_PROMO decimal(15,6) fmt(#,##0.00); DATA_ALT timestamp req; "
     "xLookupFormaGrupo string(60) lookup(DMClient.cdsFormaPagamento_Grupo, "
     "ID_FORMAPAGAMENTO_GRUPO=ID, DESCRICAO)",
     "select * from PROMOCAO_PRECO order by ID_FORMAPAGAMENTO_GRUPO", "ID_FORMAPAGAMENTO_GRUPO"},
    {"cdsConsulta_Promocao", "PROMOCAO",
     "dspConsulta_Promocao", "sdsConsulta_Promocao", kText, kAll,
     "ID integer req; PRECO_FIXO char(1) req; NOMEFANTASIA string(50) req; "
     "RAZAOSOCIAL string(80) req; ID_PRODUTO_MARCA integer req; "
     "DESCR_MARCA_PRODUTO string(50) req; ID_PRODUTO_SETOR integer req; "
     "DESCR_SETOR_PRODUTO string(50) req; ID_PRODUTO_SUBSETOR integer req; "
     "DESCR_SUBSETOR_PRODUTO string(50) req; DT_ENTRADAEST_INICIO date; "
     "DT_ENTRADAEST_FIM date; DT_INICIO_PROMO timestamp; DT_FIM_PROMO timestamp; "
     "NOME_PROMOCAO string(80) req; TIPO_APLICACAO_VLTX char(1) req; "
     "COMO_TRATAR_PROMO char(1) req; DATA_ALT timestamp req; ID_PRODUTO integer req; "
     "DESCR_PRODUTO string(100); ID_EMPRESA integer req; xComo_Tratar_Promo string(20) calc; "
     "xTipo_Aplicacao_VLTX string(20) calc; xPrecoFixo string(20) calc; "
     "xCheck string(10) internal",
     kConsultaPromocaoSelect},
    {"cdsConsulta_Promocao_Item", "PROMOCAO_ITEM",
     "dspConsulta_Promocao_Item", "sdsConsulta_Promocao_Item", kText, kAll,
     "ID integer req; ID_PRODUTO integer req; DESCRICAOLONGA string(100); "
     "PRVENDA decimal(15,6) fmt(#,##0.00); PRCOMPRA decimal(15,6) fmt(#,##0.00); "
     "PRCUSTO decimal(15,6) fmt(#,##0.00); CODBAR string(20) req; "
     "ID_FORMAPAGAMENTO_GRUPO integer req; DESCR_FORMA_PAGAMENTO string(50); "
     "VALOR_TAXA_PROMO decimal(15,6) req fmt(#,##0.00); ID_PRODUTO_MARCA integer req; "
     "DESCR_MARCA_PRODUTO string(50) req; ID_PRODUTO_SETOR integer req; "
     "DESCR_SETOR_PRODUTO string(50) req; ID_PRODUTO_SUBSETOR integer req; "
     "DESCR_SUBSETOR_PRODUTO string(50) req; DT_ENTRADAEST_INICIO date; "
     "DT_ENTRADAEST_FIM date; DT_INICIO_PROMO timestamp; DT_FIM_PROMO timestamp; "
     "NOME_PROMOCAO string(80) req; TIPO_APLICACAO_VLTX char(1) req; "
     "COMO_TRATAR_PROMO char(1) req; DATA_ALT timestamp req; "
     "xComo_Tratar_Promo string(20) calc; xTipo_Aplicacao_VLTX string(20) calc; "
     "xValorTaxa float calc fmt(#,##0.00); xMargemFinal float calc fmt(0.00 %)",
     kConsultaPromocaoItemSelect},
    {"cdsConsulta_Conflitos_Promocao", "PROMOCAO_ITEM",
     "dspConsulta_Conflitos_Promocao", "sdsConsulta_Conflitos_Promocao", kText, kAll,
     "ID integer req; PRECO_FIXO char(1) req; ID_EMPRESA integer req; "
     "NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; ID_PRODUTO integer req; "
     "DESCRICAOLONGA string(100); PRVENDA decimal(15,6) fmt(#,##0.00); "
     "PRCOMPRA decimal(15,6) fmt(#,##0.00); PRCUSTO decimal(15,6) fmt(#,##0.00); "
     "CODBAR string(20) req; ID_FORMAPAGAMENTO_GRUPO integer req; "
     "DESCR_FORMA_PAGAMENTO string(50); VALOR_TAXA_PROMO decimal(15,6) req fmt(#,##0.00); "
     "ID_PRODUTO_MARCA integer req; DESCR_MARCA_PRODUTO string(50); "
     "ID_PRODUTO_SETOR integer req; DESCR_SETOR_PRODUTO string(50); "
     "ID_PRODUTO_SUBSETOR integer req; DESCR_SUBSETOR_PRODUTO string(50); "
     "DT_ENTRADAEST_INICIO date; DT_ENTRADAEST_FIM date; DT_INICIO_PROMO timestamp; "
     "DT_FIM_PROMO timestamp; NOME_PROMOCAO string(80) req; TIPO_APLICACAO_VLTX char(1) req; "
     "COMO_TRATAR_PROMO char(1) req; DATA_ALT timestamp req; DT_ULTIMA_ENTRADA date; "
     "xMargemFinal float calc fmt(0.00 %); xValorTaxa float calc fmt(#,##0.00); "
     "xMarque string(10) internal; xComo_Tratar_Promo string(20) calc; "
     "xTipo_Aplicacao_VLTX string(20) calc; xPrecoFixo string(20) calc",
     kConsultaConflitosPromocaoSelect},
    {"cdsProduto_Estacao", "PRODUTO_ESTACAO",
     "dspProduto_Estacao", "sdsProduto_Estacao", kText | kBlobs, kKeyOnly,
     "ID integer req; DESCRICAO string(60) req; DATA_ALT timestamp",
     "select * from PRODUTO_ESTACAO order by ID"},
    {"cdsFormaPagamento_TipoPagamento", "FORMAPAGAMENTO_TIPOPAGAMENTO",
     "dspFormaPagamento_TipoPagamento", "sdsFormaPagamento_TipoPagamento", kText, kAll,
     "ID_FORMAPAGAMENTO integer req; ID_TIPOPAGAMENTO integer req; DATA_ALT timestamp; "
     "ID_EMPRESA integer req; ID integer calc; DESCRICAO string(80) calc; "
     "lookupTipoPagamento string(80) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "DESCRICAO)",
     "select * from FORMAPAGAMENTO_TIPOPAGAMENTO order by ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO"},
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
    {"cdsProduto_Acompan", "PRODUTO_ACOMPAN",
     "dspProduto_Acompan", "sdsProduto_Acompan", kText, kAll,
     "ID_PRODUTO integer req key; QTDE_ACOMPAN integer; DATA_ALT timestamp; "
     "lookProduto string(100) lookup(DMClient.cdsProduto, ID_PRODUTO=ID, DESCRICAOLONGA)"},
    {"cdsProduto_Acompan_Item", "PRODUTO_ACOMPAN_ITEM",
     "dspProduto_Acompan_Item", "sdsProduto_Acomp_Item", kText, kAll,
     "ID_PRODUTO integer req key; ID_ACOMPAN integer req key; "
     "PR_VENDA decimal(15,6) fmt(#,##0.00); DATA_ALT timestamp; "
     "lookAcompanhamento string(100) lookup(DMClient.cdsProduto, ID_ACOMPAN=ID, DESCRICAOLONGA)"},
    {"cdsConsProduto_Acomp", "PRODUTO_ACOMPAN",
     "dspConsProduto_Acomp", "sdsConsProduto_Acomp", kText | kBlobs, kAll,
     "ID_PRODUTO integer req; DESCRICAOECF string(30); DESCRICAOLONGA string(100); "
     "QTDE_ACOMPAN integer",
     kConsProdutoAcompSelect},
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

void TDMClient2::declareSalesAndPromotions()
{
    for (const DataSetDecl &decl : kSalesAndPromotions)
        declare(decl);
}

// The texts the query methods extend.
const char *const DMClient2Selects::OrcamentoRel = kOrcamentoRelSelect;
const char *const DMClient2Selects::OrcamentoItemRel = kOrcamentoItemRelSelect;
const char *const DMClient2Selects::ConsultaPromocao = kConsultaPromocaoSelect;
const char *const DMClient2Selects::ConsultaPromocaoItem = kConsultaPromocaoItemSelect;
const char *const DMClient2Selects::ConsultaConflitosPromocao = kConsultaConflitosPromocaoSelect;
const char *const DMClient2Selects::ConsProdutoAcomp = kConsProdutoAcompSelect;
