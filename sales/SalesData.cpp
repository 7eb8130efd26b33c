// The sales module's frame: its datasets declared as data (table, provider and server dataset
// with options and update mode, persistent fields, design query), its new-record and save-error
// handlers, its calculated fields, and the accessor the program reaches it by.
#include "sales/SalesData.h"

#include "data/CalcFields.h"
#include "data/DMServer2.h"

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

// Products sold with side items.
const char *const kConsProdutoAcompSelect =
    "select PA.ID_PRODUTO, P.DESCRICAOECF, P.DESCRICAOLONGA, PA.QTDE_ACOMPAN from"
    " PRODUTO_ACOMPAN PA, PRODUTO P where PA.ID_PRODUTO = P.ID ";

// The group of each sale item, with the item's quantity and value and the product.
const char *const kCupomItemGrupoRelSelect =
    " select CI.QUANTIDADE, CI.VALORTOTAL, P.DESCRICAOECF, G.ID, G.IDCUPOMITEM, G.IDCUPOM,"
    " G.ID_EMPRESA, G.ID_PRODUTO, G.ID_GRUPO"
    " from CUPOMITEM_GRUPO G"
    " inner join CUPOMITEM CI on CI.ID = G.IDCUPOMITEM and CI.IDCUPOM = G.IDCUPOM"
    "   and CI.ID_EMPRESA = G.ID_EMPRESA"
    " inner join PRODUTO P on P.ID = G.ID_PRODUTO ";

// Sale items with the product and its sector.
const char *const kCupomItemRelSelect =
    " select CI.*, P.DESCRICAOECF, P.CODBAR, S.DESCRICAO as SETOR"
    " from CUPOMITEM CI"
    " inner join PRODUTO P on P.ID = CI.ID_PRODUTO"
    " inner join PRODUTOSETOR S on S.IDSETOR = P.ID_PRODUTOSETOR ";

// Sale items with their product but without the sector. kCupomItemRelSelect also inner-joins
// PRODUTOSETOR and so drops an item whose product has no sector row; here such an item stays, and
// just a missing PRODUTO row leaves it out. The field list of cdsCupomItemReplicado has no SETOR
// for the same reason. There is no where clause, so run as it stands the query reads the items of
// every sale.
const char *const kCupomItemReplicadoSelect =
    " select CI.*, P.DESCRICAOECF, P.CODBAR"
    " from CUPOMITEM CI inner join PRODUTO P on P.ID = CI.ID_PRODUTO ";

// Sales with the names of customer, user, seller and payment form, and the cost and pieces of
// their items; a sale whose customer, user, payment form or seller row is missing is left out.
const char *const kSalesCupomRelSelect =
    " select CU.*, C.NOME as NOMEDIZIMISTA, U.NOME as NOMEUSUARIO, V.NOME as NOMEVENDEDOR,"
    " F.DESCRICAO as FORMAPAGAMENTO,"
    " (select cast(sum(CI.QUANTIDADE * CI.PRECOCUSTO) as decimal(18,6)) from CUPOMITEM CI"
    "   where CI.IDCUPOM = CU.IDCUPOM and CI.ID_EMPRESA = CU.ID_EMPRESA) as TOTALCUSTO,"
    " (select sum(CI.QUANTIDADE) from CUPOMITEM CI"
    "   where CI.IDCUPOM = CU.IDCUPOM and CI.ID_EMPRESA = CU.ID_EMPRESA) as QUANTIDADEPECAS"
    " from CUPOMFISCAL CU"
    " inner join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join USUARIO U on U.PKIDUSUARIO = CU.ID_USUARIO"
    " inner join FORMAPAGAMENTO F on F.ID = CU.ID_FORMAPAGAMENTO and F.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA"
    " where 1=1 ";

// clang-format off
// From the main client module: sales and seller consignment.
const DataSetDecl kSalesMainDataSets[] = {
    {"cdsCupomFiscal", "CUPOMFISCAL", "dspCupomFiscal", "sdsCupomFiscal",
     kCascade | kText, kKeyOnly,
     "IDCUPOM integer key; ID_EMPRESA integer key; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(17,8); TAXAACRESCIMO decimal(17,8); "
     "TAXADESCONTO decimal(17,8); TOTALLIQUIDO decimal(17,8); TOTICMS decimal(17,8); "
     "TOTISS decimal(17,8); TOTPIS decimal(17,8); TOTCOFINS decimal(17,8); "
     "TAXAPIS decimal(17,8); TAXACOFINS decimal(17,8); VALIDADO char(1); "
     "COMISSAO decimal(11,2); DATA_ALT date; HORA time req; DESCONTO decimal(17,8); "
     "ACRESCIMO decimal(17,8); VALORFINAL decimal(17,8); VALORRECEBIDO decimal(17,8); "
     "TROCO decimal(15,2); NUM_ORCAMENTO integer; ID_ORCAMENTO_TRANSFERIDO integer; "
     "NUMERO string(9); SERIE string(3); BASE_CALC_ICMS_ST decimal(17,8); "
     "VALOR_ICMS_ST decimal(17,8); XMLNFEGERADO char(1); XMLNFEENVIADO char(1); "
     "TROCA decimal(15,2); ID_TRANSPORTADORA integer; TIPO_FRETE integer; "
     "PLACAVEICULO char(7); UFVEICULO char(2); QTDEVOLUME integer; ESPECIEVOLUME string(60); "
     "MARCAVOLUME string(60); NUMERACAOVOLUME string(60); PESOLIQUIDO decimal(15,3); "
     "PESOBRUTO decimal(15,3); NUMEROLACRES string(60); TOTALTROCA decimal(15,2); "
     "TIPO_OPERACAO char(1); QTDVOLUME integer; DESCONTO_NO_ITEM decimal(15,2); "
     "ACRESCIMO_NO_ITEM decimal(15,2); CHAVE_ACESSO string(44); "
     "DIGITO_CHAVE_ACESSO string(1); UF_EMBARQUE string(2); LOCAL_EMBARQUE string(60); "
     "INFORMACOES_ADD_FISCO memo; INFORMACOES_ADD_CONTRIBUINTE memo; "
     "INFORMACOES_ADD_COMPLEMENTARES memo; TAXA_ICMS decimal(17,8); "
     "BASE_CALC_ICMS decimal(17,8); TOTIPI decimal(17,8); TOTAL_FRETE decimal(15,2); "
     "TOTAL_SEGURO decimal(15,2); NFE_SITUACAO string(1); RESPOSTA_SEFAZ memo; "
     "TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2); TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2); "
     "TOTAL_IBPT_ESTADUAL decimal(15,2); TOTAL_IBPT_MUNICIPAL decimal(15,2); "
     "VERSAO_IBPT string(15); TRANSP_RNTC char(20); EXPEDICAO char(2); DT_INICIO_EXP date; "
     "HR_INICIO_EXP time; DT_FIM_EXP date; HR_FIM_EXP time; ID_USER_EXP integer; "
     "INDICADOR_FORMA_PAGAMENTO char(1); OUTRAS_DESPESAS_ACESSORIAS decimal(17,8); "
     "UF_SAIDAPAIS string(2); LOCAL_EXPORTA string(60); LOCAL_DESPACHO string(60); "
     "MODELO_NF integer; TRANSFERIU_CENTRAL char(1); CPF_CNPJ_CLIENTE string(18); "
     "CARTA_CORRECAO string(500); FINALIDADE integer; PDV_CANCELADO char(1); ID_PDV integer; "
     "TIPO_COMPLEMENTO integer; DT_CAIXA date"},
    {"cdsCupomItem", "CUPOMITEM", "dspCupomItem", "sdsCupomItem", kCascade | kText, kKeyOnly,
     "ID integer key; IDCUPOM integer key; ID_EMPRESA integer key; ID_PRODUTO integer req; "
     "QUANTIDADE decimal(15,4); PRECO decimal(17,8); PRECOCUSTO decimal(17,8); "
     "ICMS decimal(17,8); ISS decimal(17,8); IPI decimal(17,8); PIS decimal(17,8); "
     "COFINS decimal(17,8); TAXADESCONTO decimal(17,8); TAXAACRESCIMO decimal(17,8); "
     "VALORDESCONTO decimal(17,8); VALORACRESCIMO decimal(17,8); VALORTOTAL decimal(17,8); "
     "VALOR_ICMS decimal(17,8); BASE_ICMS decimal(17,8); VALOR_ISS decimal(17,8); "
     "VALOR_IPI decimal(17,8); VALOR_PIS decimal(17,8); VALOR_COFINS decimal(17,8); "
     "CST char(4); NCM string(8); TAXA_ICMS_ST decimal(17,8); VALOR_ICMS_ST decimal(17,8); "
     "RED_BASE_CALC_ICMS decimal(17,8); QTDE_EXPEDIDO decimal(15,4); BASE_ICMS_ST decimal(17,8); "
     "ID_CFOP string(8) req; NUM_ORCAMENTO integer; MVA_IVA decimal(15,2); CST_IPI string(4)"},
    {"cdsCupomPagamento", "CUPOMPAGAMENTO", "dspCupomPagamento", "sdsCupomFiscalPagamentos",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer key; IDCUPOM integer req; ID_EMPRESA integer req; "
     "ID_TIPOPAGAMENTO integer req; VALOR decimal(15,2); DATA date; "
     "lookupDescricao string(30) lookup(cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, DESCRICAO); "
     "lookupgerarareceber string(1) lookup(cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "GERAR_A_RECEBER); "
     "lookupChamaCheque string(1) lookup(cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "CHAMA_CAD_CHEQUE_EXTERNO); "
     "lookupSomaCaixa string(1) lookup(cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, SOMAR_CAIXA)"},
    {"cdsCupomItem_Grupo", "CUPOMITEM_GRUPO", "dspCupomItem_Grupo", "sdsCupomItem_Grupo",
     kText, kAll,
     "ID integer req; IDCUPOMITEM integer req; IDCUPOM integer req; ID_EMPRESA integer req; "
     "ID_PRODUTO integer req"},
    {"cdsCupomItem_GrupoRel", "CUPOMITEM_GRUPO", "dspCupomItem_GrupoRel", "sdsCupomItem_GrupoRel",
     kText, kAll,
     "QUANTIDADE decimal(15,4); VALORTOTAL decimal(17,8); DESCRICAOECF string(30); "
     "ID integer req; IDCUPOMITEM integer req; IDCUPOM integer req; ID_EMPRESA integer req; "
     "ID_PRODUTO integer req; ID_GRUPO integer req",
     kCupomItemGrupoRelSelect},
    {"cdsCupomItem_GrupoSel", "CUPOMITEM_GRUPO", "dspCupomItem_GrupoSel", "sdsCupomItem_GrupoSel",
     kText, kAll,
     "IDCUPOM integer req; ID_EMPRESA integer req; ID_GRUPO integer req"},
    {"cdsCupomRel", "CUPOMFISCAL", "dspCupomRel", "sdsCupomRel", kBlobs | kCascade | kText, kAll,
     "IDCUPOM integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(17,8) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(17,8) fmt(##0.00); TAXADESCONTO decimal(17,8) fmt(##0.00); "
     "TOTALLIQUIDO decimal(17,8) fmt(#,##0.00); TOTICMS decimal(17,8); "
     "TOTISS decimal(17,8); TOTPIS decimal(17,8); TOTCOFINS decimal(17,8); "
     "TAXAPIS decimal(17,8); TAXACOFINS decimal(17,8); VALIDADO char(1); "
     "COMISSAO decimal(11,2) fmt(##0.00); DATA_ALT date; HORA time req; "
     "DESCONTO decimal(17,8) fmt(#,##0.00); ACRESCIMO decimal(17,8) fmt(#,##0.00); "
     "VALORFINAL decimal(17,8) fmt(#,##0.00); VALORRECEBIDO decimal(17,8) fmt(#,##0.00); "
     "TROCO decimal(17,8) fmt(#,##0.00); NUM_ORCAMENTO integer; ID_ORCAMENTO_TRANSFERIDO integer; "
     "NUMERO string(9); SERIE string(3); BASE_CALC_ICMS_ST decimal(17,8); "
     "VALOR_ICMS_ST decimal(17,8); XMLNFEGERADO char(1); XMLNFEENVIADO char(1); "
     "TROCA decimal(15,2); NOMEDIZIMISTA string(50); NOMEUSUARIO string(50); "
     "NOMEVENDEDOR string(50) req; FORMAPAGAMENTO string(30) req; TOTALCUSTO decimal(17,8); "
     "ID_TRANSPORTADORA integer; TIPO_FRETE integer; PLACAVEICULO char(7); UFVEICULO char(2); "
     "ESPECIEVOLUME string(60); MARCAVOLUME string(60); NUMERACAOVOLUME string(60); "
     "PESOLIQUIDO decimal(15,3); PESOBRUTO decimal(15,3); NUMEROLACRES string(60); "
     "TOTALTROCA decimal(17,8); TIPO_OPERACAO char(1); DESCONTO_NO_ITEM decimal(15,2); "
     "ACRESCIMO_NO_ITEM decimal(15,2); QTDVOLUME integer; QTDEVOLUME integer; "
     "CHAVE_ACESSO string(44); DIGITO_CHAVE_ACESSO string(1); UF_EMBARQUE string(2); "
     "LOCAL_EMBARQUE string(60); TAXA_ICMS decimal(11,2); BASE_CALC_ICMS decimal(17,8); "
     "TOTIPI decimal(17,8); TOTAL_FRETE decimal(17,8); TOTAL_SEGURO decimal(17,8); "
     "NFE_SITUACAO string(1); RESPOSTA_SEFAZ memo; TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2); "
     "TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2); TOTAL_IBPT_ESTADUAL decimal(15,2); "
     "TOTAL_IBPT_MUNICIPAL decimal(15,2); VERSAO_IBPT string(15); EXPEDICAO char(2); "
     "DT_INICIO_EXP date; HR_INICIO_EXP time; DT_FIM_EXP date; HR_FIM_EXP time; "
     "ID_USER_EXP integer; TRANSP_RNTC char(20); OUTRAS_DESPESAS_ACESSORIAS decimal(17,8); "
     "UF_SAIDAPAIS string(2); LOCAL_EXPORTA string(60); LOCAL_DESPACHO string(60); "
     "MODELO_NF integer; INDICADOR_FORMA_PAGAMENTO char(1); TRANSFERIU_CENTRAL char(1); "
     "CPF_CNPJ_CLIENTE string(18); QUANTIDADEPECAS decimal(15,2); CARTA_CORRECAO string(500); "
     "FINALIDADE integer; INFORMACOES_ADD_FISCO memo; INFORMACOES_ADD_CONTRIBUINTE memo; "
     "INFORMACOES_ADD_COMPLEMENTARES memo; xXMLNFEGERADO string(10) calc; "
     "xXMLNFEENVIADO string(10) calc; xFechado string(5) calc; "
     "xTotalBruto currency calc fmt(#,##0.00); xDesconto currency calc fmt(#,##0.00); "
     "xAcrescimo float calc fmt(#,##0.00); xTotalLiquido currency calc fmt(#,##0.00); "
     "xTroco currency calc fmt(#,##0.00); xCalculoComissao currency calc fmt(#,##0.00); "
     "xTroca float calc fmt(#,##0.00); xTotalCusto float calc fmt(#,##0.00); "
     "xQuantidadePecas float calc fmt(0.0); xMargemVendidaCupom float calc fmt(0.00 %); "
     "xDesconto_Item currency calc fmt(#,##0.00); "
     "xAcrescimo_Item currency calc fmt(#,##0.00); "
     "xDesconto_Global currency calc fmt(#,##0.00); "
     "xAcrescimo_Global currency calc fmt(#,##0.00); xStatusNFe string(25) calc; "
     "xExpedicao string(20) calc; xCheck string(1) internal",
     kSalesCupomRelSelect},
    {"cdsCupomItemRel", "CUPOMITEM", "dspCupomItemRel", "sdsCupomItemRel",
     kBlobs | kCascade | kText, kAll,
     "ID integer req; IDCUPOM integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "QUANTIDADE decimal(15,4); PRECO decimal(17,8) fmt(#,##0.00); PRECOCUSTO decimal(17,8); "
     "ICMS decimal(17,8); ISS decimal(17,8); IPI decimal(17,8); PIS decimal(17,8); "
     "COFINS decimal(17,8); DESCRICAOECF string(30); TAXADESCONTO decimal(17,8) fmt(##0.00); "
     "TAXAACRESCIMO decimal(17,8) fmt(##0.00); CODBAR string(20) req; "
     "VALORDESCONTO decimal(17,8) fmt(#,##0.00); VALORACRESCIMO decimal(17,8) fmt(#,##0.00); "
     "VALORTOTAL decimal(17,8) fmt(#,##0.00); VALOR_ICMS decimal(17,8); "
     "BASE_ICMS decimal(17,8); VALOR_ISS decimal(17,8); VALOR_IPI decimal(17,8); "
     "VALOR_PIS decimal(17,8); VALOR_COFINS decimal(17,8); CST char(4); NCM string(8); "
     "VALOR_ICMS_ST decimal(17,8); TAXA_ICMS_ST decimal(17,8); "
     "RED_BASE_CALC_ICMS decimal(17,8); QTDE_EXPEDIDO decimal(15,4); BASE_ICMS_ST decimal(17,8); "
     "ID_CFOP string(8) req; NUM_ORCAMENTO integer; MVA_IVA decimal(15,2); "
     "SETOR string(50) req; CST_IPI string(4); xSubTotal currency calc fmt(#,##0.0000); "
     "xPrecoMascara float calc fmt(0.00); xSaldoExpedir float calc",
     kCupomItemRelSelect},
    {"cdsCupomReplicado", "CUPOMFISCAL", "dspCupomReplicado", "sdsCupomReplicado", kText, kAll,
     "IDCUPOM integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(15,2); TAXAACRESCIMO decimal(15,5); "
     "TAXADESCONTO decimal(15,5); TOTALLIQUIDO decimal(15,2); TOTICMS decimal(15,2); "
     "TOTISS decimal(11,2); TOTPIS decimal(11,2); TOTCOFINS decimal(11,2); TAXAPIS decimal(11,2); "
     "TAXACOFINS decimal(11,2); VALIDADO char(1); COMISSAO decimal(11,2); DATA_ALT date; "
     "HORA time req; DESCONTO decimal(15,2); ACRESCIMO decimal(15,2); "
     "VALORFINAL decimal(15,2); VALORRECEBIDO decimal(15,2); TROCO decimal(15,2); "
     "NUM_ORCAMENTO integer; ID_ORCAMENTO_TRANSFERIDO integer; NUMERO string(9); "
     "SERIE string(3); BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "XMLNFEGERADO char(1); XMLNFEENVIADO char(1); TROCA decimal(15,2); "
     "ID_TRANSPORTADORA integer; TIPO_FRETE integer; PLACAVEICULO char(7); UFVEICULO char(2); "
     "QTDEVOLUME integer; ESPECIEVOLUME string(60); MARCAVOLUME string(60); "
     "NUMERACAOVOLUME string(60); PESOLIQUIDO decimal(15,3); PESOBRUTO decimal(15,3); "
     "NUMEROLACRES string(60); TOTALTROCA decimal(15,2); TIPO_OPERACAO char(1); "
     "QTDVOLUME integer; DESCONTO_NO_ITEM decimal(15,2); ACRESCIMO_NO_ITEM decimal(15,2); "
     "TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2); TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2); "
     "TOTAL_IBPT_ESTADUAL decimal(15,2); TOTAL_IBPT_MUNICIPAL decimal(15,2); "
     "VERSAO_IBPT string(15); CHAVE_ACESSO string(44); DIGITO_CHAVE_ACESSO string(1); "
     "UF_EMBARQUE string(2); LOCAL_EMBARQUE string(60); INFORMACOES_ADD_FISCO memo; "
     "INFORMACOES_ADD_CONTRIBUINTE memo; INFORMACOES_ADD_COMPLEMENTARES memo; "
     "NFE_SITUACAO string(1); RESPOSTA_SEFAZ memo; TAXA_ICMS decimal(11,2); "
     "BASE_CALC_ICMS decimal(15,2); TOTIPI decimal(11,2); TOTAL_FRETE decimal(15,2); "
     "TOTAL_SEGURO decimal(15,2); TRANSP_RNTC char(20); EXPEDICAO char(2); "
     "DT_INICIO_EXP date; HR_INICIO_EXP time; DT_FIM_EXP date; HR_FIM_EXP time; "
     "ID_USER_EXP integer"},
    {"cdsCupomItemReplicado", "CUPOMITEM", "dspCupomItemReplicado", "sdsCupomItemReplicado",
     kText, kAll,
     "ID integer req; IDCUPOM integer req; ID_EMPRESA integer req; ID_PRODUTO integer req; "
     "QUANTIDADE integer; PRECO decimal(15,2); PRECOCUSTO decimal(15,2); "
     "TAXADESCONTO decimal(15,5); TAXAACRESCIMO decimal(15,5); ICMS decimal(15,2); "
     "ISS decimal(15,2); IPI decimal(15,2); PIS decimal(15,2); COFINS decimal(15,2); "
     "VALORDESCONTO decimal(15,2); VALORACRESCIMO decimal(15,2); VALORTOTAL decimal(15,2); "
     "VALOR_ICMS decimal(15,6); BASE_ICMS decimal(15,6); VALOR_ISS decimal(15,6); "
     "VALOR_IPI decimal(15,6); VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "CST char(3); NCM string(8); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "RED_BASE_CALC_ICMS decimal(15,6); QTDE_EXPEDIDO decimal(15,4); DESCRICAOECF string(30); "
     "CODBAR string(20) req",
     kCupomItemReplicadoSelect},
    {"cdsVendedorConsignado", "VENDEDORCONSIGNADO", "dspVendedorConsig", "sdsVendedorConsignado",
     kCascade | kText, kKeyOnly,
     "ID integer req; ID_VENDEDOR integer req; ID_USUARIO integer req; DATA_SAIDA date; "
     "HORA_SAIDA time; FECHADO char(1); TOTAL decimal(15,2); TOTAL_SALDO decimal(15,2); "
     "TOTAL_PECAS decimal(15,2); TOTAL_PECAS_SALDO decimal(15,2); "
     "ID_NOTA_FISCAL_TRANSF integer; ID_CUPOM_TRANSF integer; ID_EMPRESA integer req; "
     "xFechado string(5) calc; xStatus string(20) calc; "
     "LookupVendedor string(50) lookup(cdsVendedor, ID_VENDEDOR=ID, NOME)"},
    {"cdsVendedorConsigItem", "VENDEDORCONSIGNADO_ITEM",
     "dspVendedorConsigItem", "sdsVendedorConsignado_Item", kCascade | kText, kKeyOnly,
     "ID integer req; ID_VENDEDORCONSIGNADO integer req; ID_PRODUTO integer req; "
     "DATA_ACERTO date; STATUS char(1); QUANTIDADE decimal(15,2); "
     "QUANT_DEVOLVIDA decimal(15,2); PRECO decimal(15,2); PRECOCUSTO decimal(15,2); "
     "QTD_ACERTADO decimal(15,2)"},
    {"cdsVendedorConsig_Item_Cupom", "VENDEDORCONSIG_ITEM_CUPOM",
     "dspVendedorConsig_Item_Cupom", "sdsVendedorConsig_Item_Cupom", kCascade | kText, kKeyOnly,
     "ID_VENDEDORCONSIGNADO integer req; ID_VENDEDORCONSIGNADO_ITEM integer req; "
     "ID_CUPOM integer req; ID_CUPOM_ITEM integer req; QUANTIDADE decimal(15,2) req"},
};

// From the second client module: quotes, service orders, promotions and the sale's insert sets.
const DataSetDecl kSalesDataSets[] = {
    {"cdsOrcamento", "ORCAMENTO", "dspOrcamento", "sdsOrcamento", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_CLIENTE integer req; "
     "ID_FORMAPAGAMENTO integer req; ID_ICMS integer req; ID_VENDEDOR integer req; "
     "ID_CFOP string(8) req; ID_USUARIO smallint req; ID_ECF smallint req; COO string(10); "
     "DATA date req; TOTALBRUTO decimal(15,2) fmt(#,##0.00); "
     "TAXAACRESCIMO decimal(15,2) fmt(##0.00); TAXADESCONTO decimal(15,2) fmt(##0.00); "
     "TOTALLIQUIDO decimal(15,2) fmt(#,##0.00); TOTICMS decimal(15,2) fmt(#,##0.00); "
     "TOTISS decimal(11,2) fmt(#,##0.00); TOTPIS decimal(11,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(11,2) fmt(#,##0.00); TAXAPIS decimal(11,2) fmt(##0.00); "
     "TAXACOFINS decimal(11,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(11,2) fmt(##0.00); DATA_ALT date; HORA time req; "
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
     "TOTISS decimal(11,2) fmt(#,##0.00); TOTPIS decimal(11,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(11,2) fmt(#,##0.00); TAXAPIS decimal(11,2) fmt(##0.00); "
     "TAXACOFINS decimal(11,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(11,2) fmt(##0.00); DATA_ALT date; HORA time req; "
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
     "TOTISS decimal(11,2) fmt(#,##0.00); TOTPIS decimal(11,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(11,2) fmt(#,##0.00); TAXAPIS decimal(11,2) fmt(##0.00); "
     "TAXACOFINS decimal(11,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(11,2) fmt(##0.00); DATA_ALT date; HORA time req; "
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
     "TOTISS decimal(11,2) fmt(#,##0.00); TOTPIS decimal(11,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(11,2) fmt(#,##0.00); TAXAPIS decimal(11,2) fmt(##0.00); "
     "TAXACOFINS decimal(11,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(11,2) fmt(##0.00); DATA_ALT date; HORA time req; "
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
     "TOTISS decimal(11,2) fmt(#,##0.00); TOTPIS decimal(11,2) fmt(#,##0.00); "
     "TOTCOFINS decimal(11,2) fmt(#,##0.00); TAXAPIS decimal(11,2) fmt(##0.00); "
     "TAXACOFINS decimal(11,2) fmt(##0.00); VALIDADO char(1); "
     "COMISSAO decimal(11,2) fmt(##0.00); DATA_ALT date; HORA time req; "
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
     "NFE_SITUACAO string(1); RESPOSTA_SEFAZ memo; TAXA_ICMS decimal(11,2) fmt(##0.00); "
     "BASE_CALC_ICMS decimal(15,2) fmt(#,##0.00); TOTIPI decimal(11,2) fmt(#,##0.00); "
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
    {"cdsFormaPagamento_TipoPagamento", "FORMAPAGAMENTO_TIPOPAGAMENTO",
     "dspFormaPagamento_TipoPagamento", "sdsFormaPagamento_TipoPagamento", kText, kAll,
     "ID_FORMAPAGAMENTO integer req; ID_TIPOPAGAMENTO integer req; DATA_ALT timestamp; "
     "ID_EMPRESA integer req; ID integer calc; DESCRICAO string(80) calc; "
     "lookupTipoPagamento string(80) lookup(DMClient.cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "DESCRICAO)",
     "select * from FORMAPAGAMENTO_TIPOPAGAMENTO order by ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO"},
    {"cdsConsProduto_Acomp", "PRODUTO_ACOMPAN",
     "dspConsProduto_Acomp", "sdsConsProduto_Acomp", kText | kBlobs, kAll,
     "ID_PRODUTO integer req; DESCRICAOECF string(30); DESCRICAOLONGA string(100); "
     "QTDE_ACOMPAN integer",
     kConsProdutoAcompSelect},
    {"cdsPDV", "PDV", "dspPDV", "sdsPDV", kText | kBlobs, kAll,
     "ID integer req; ID_EMPRESA integer req; CUPOM_ABERTO char(1); ULTIMA_SEQ_CUPOM integer; "
     "ID_CLIENTE integer; ID_FORMAPAGAMENTO integer; ID_TIPOPAGAMENTO integer; "
     "ID_VENDEDOR integer; ID_CFOP string(8); ID_ICMS_CUPOMFISCAL integer; "
     "ULTIMA_DT_CUPOM date; DT_ULT_CARGA_DADOS date; HR_ULT_CARGA_DADOS time; "
     "DATA_ALT timestamp; TIPO_CONEXAO smallint; TIPO_NF smallint; SOLICITAR_SENHA char(1); "
     "PW_SUPERVISOR string(45); PW_GERENTE string(45); PW_CHEFE_CAIXA string(45); "
     "VENDER_COM_ESTOQUE_ZERO char(1); CODBAR_BALANCA char(1)"},
};
// clang-format on

// Datasets whose keys the caller sets (composite keys, rows copied from elsewhere): a new row
// gets no generated key.
const char *const kSalesHandKeyed[] = {
    "cdsCupomItem", "cdsCupomItemRel", "cdsVendedorConsigItem", "cdsOrcamento_Item",
    "cdsOrcamentoItemRel", "cdsPromocao", "cdsConsulta_Promocao", "cdsPromocao_Item",
    "cdsPromocao_Preco", "cdsPromocao_Empresa", "cdsFormaPagamento_TipoPagamento",
    "cdsProduto_Desconto_VIP", "cdsApp_Mensagens", "cdsFidelidade_Produto",
    "cdsFidelidade_Brindes",
};

// Datasets whose name does not lead to a generator (the queries, reports and insert sets): a
// new row would fail on the missing generator, so it gets no generated key either.
const char *const kSalesWithoutGenerator[] = {
    "cdsCupomItem_GrupoRel", "cdsCupomItem_GrupoSel", "cdsCupomRel", "cdsCupomReplicado",
    "cdsCupomItemReplicado", "cdsVendedorConsig_Item_Cupom",
    "cdsOrcamentoRel", "cdsOrdemServicoItemRel", "cdsOrdemServicoRel", "cdsNFCupomInsert",
    "cdsNFCupomItemInsert", "cdsCupomAnaliseCliente", "cdsConsulta_Promocao_Item",
    "cdsConsulta_Conflitos_Promocao", "cdsConsProduto_Acomp", "cdsPDV", "cdsCupom_ResumoPagto",
    "cdsConsProdutoDescontoVIP", "cdsFidelidade_Cupom", "cdsConsFidelidade",
    "cdsCuponsAgrupadosDia", "cdsResumoCupomPagtos", "cdsResumoCuponsDia", "cdsSomaGavetaCredDeb",
    "cdsGerarCobCredDeb",
};

// The NF-e situation of a sale and its expedition, as words.
const CodeWord kSalesSituacaoNFeCupom[] = {
    {"A", u"Autorizada"}, {"R", u"Rejeitada"}, {"I", u"Integra txt"}, {"D", u"Denegada"},
    {"C", u"Cancelada"},  {"X", u"Contingência"}, {"E", u"Em Digitação"}, {"L", u"Lote em Proc."},
    {"N", u"Inutilizada"}};
// A table is used here, not salesEitherOr, because there are three words and an unknown code has
// to give none of them. Codes are matched whole: S and N have one letter, OK has two, which is why
// EXPEDICAO is declared char(2).
const CodeWord kSalesExpedicao[] = {{"S", u"SIM"}, {"N", u"NÃO"}, {"OK", u"EXPEDIDO"}};

// One letter that reads as one word, any other letter as a second one.
QString salesEitherOr(const QString &code, const char *letter, const char16_t *when,
                      const char16_t *otherwise)
{
    // The comparison is exact and case-sensitive, and an empty code counts as any other letter.
    // For PRECO_FIXO with the letter S, the code S gives Preço Fixo, while N, a lower-case s and
    // an empty text give Promoção. A caller that must tell an unknown code from the second word
    // needs a table and wordFor instead.
    return word(code == QLatin1String(letter) ? when : otherwise);
}

// How a promotion is handled at the sale and how its value applies.
void promotionWords(const CalcRow &r, const char *comoTratar, const char *tipoAplicacao)
{
    // The source columns are fixed and the target fields are passed in, because the datasets name
    // their calculated fields differently: cdsPromocao has xComo_Tratar and xTipo_Aplicacao, the
    // promotion queries have xComo_Tratar_Promo and xTipo_Aplicacao_VLTX. A dataset that uses this
    // helper must bring both COMO_TRATAR_PROMO and TIPO_APLICACAO_VLTX. D reads as a direct
    // discount; an empty code reads as Bônus.
    r.set(comoTratar, salesEitherOr(r.text("COMO_TRATAR_PROMO"), "D", u"Desc.Direto", u"Bônus"));
    // V is the value case and whatever else is stored counts as a percentage. promotionPrice tests
    // the same column against the same letter, so the word shown and the price worked out agree; a
    // third kind of application would have to be added in both places.
    r.set(tipoAplicacao,
          salesEitherOr(r.text("TIPO_APLICACAO_VLTX"), "V", u"Valor", u"Percentual"));
}

// The promotional price of an item and the margin it leaves over the cost.
void promotionPrice(const CalcRow &r)
{
    // The words are set here too, so the two handlers that call this function need not call
    // promotionWords themselves. The dataset must therefore declare four calculated fields: the
    // two words, xValorTaxa and xMargemFinal.
    promotionWords(r, "xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX");
    // PRVENDA is both the price a value promotion keeps and the base a percentage is taken from.
    // VALOR_TAXA_PROMO is in percentage points, hence the division by 100. With PRVENDA 19.99 and
    // a rate of 10, a percentage gives 19.99 - 1.999 = 17.991, rounded once at the end to 17.99;
    // with type V the result is 19.99 whatever the rate says.
    const double venda = r.num("PRVENDA");
    // A value promotion keeps the sale price; a percentage takes the rate off, to the cent.
    const double preco = r.text("TIPO_APLICACAO_VLTX") == QLatin1String("V")
                             ? venda
                             : money(venda - venda * r.num("VALOR_TAXA_PROMO") / 100);
    // xValorTaxa receives the price just worked out, not the rate; the rate stays readable in
    // VALOR_TAXA_PROMO. In the value case the price has not gone through money(), so it may carry
    // the six decimals of PRVENDA and the field's format alone limits what is shown.
    r.set("xValorTaxa", preco);
    // The margin is taken on the price after rounding, so it belongs to the figure in xValorTaxa
    // and not to the unrounded one. In the example of 19.99 less 10 percent, 17.99 is what is set
    // against PRCUSTO.
    r.set("xMargemFinal", margin(preco, r.num("PRCUSTO")));
}

} // namespace

// The constant points at the very text cdsCupomRel is declared with, so a change to the select
// above reaches the dataset and the users of the constant together. The text ends in where 1=1 and
// a space: a further condition can be appended if it begins with and. Columns added to the select
// also need an entry in the dataset's field list.
const char *const SalesData::kCupomRel = kSalesCupomRelSelect;
// The joins of this select sit in its where clause, which the text ends in, so an appended
// condition has to begin with and; a second where would be a syntax error. Conditions must use the
// aliases ORC, C, U, F and V. A quote lacking its customer, user, payment form or seller row is
// not returned.
const char *const SalesData::kOrcamentoRel = kOrcamentoRelSelect;
// Also ends inside a where clause, here with the product join alone. Without a condition on
// I.ID_ORCAMENTO it returns the items of all quotes, and without an order by their sequence is up
// to the database.
const char *const SalesData::kOrcamentoItemRel = kOrcamentoItemRelSelect;
// One row comes back per promotion and company: a promotion that runs in three companies appears
// three times, and one without a company row does not appear. Product, brand, sector, subsector
// and season are left-joined, so a promotion that names none of them is kept with those
// descriptions null.
const char *const SalesData::kConsultaPromocao = kConsultaPromocaoSelect;
// The items and the rates hang on the promotion independently, so the rows multiply: a promotion
// with 10 items and rates for 2 payment-form groups gives 20 rows. A promotion without items, or
// without rates, gives none, as both are inner joins. Totals over this query have to allow for the
// repetition.
const char *const SalesData::kConsultaPromocaoItem = kConsultaPromocaoItemSelect;
// Joining the companies as well multiplies the rows once more: 10 items, 2 rates and 3 companies
// make 60 rows. PRECO_FIXO, the company columns and DT_ULTIMA_ENTRADA are what this select has
// beyond kConsultaPromocaoItem; the handler of cdsConsulta_Conflitos_Promocao reads PRECO_FIXO, so
// that column cannot be dropped.
const char *const SalesData::kConsultaConflitosPromocao = kConsultaConflitosPromocaoSelect;
// As with the quote selects, the text ends in the join condition of its where clause, and anything
// appended starts with and. A product without a PRODUTO_ACOMPAN row is not listed.
const char *const SalesData::kConsProdutoAcomp = kConsProdutoAcompSelect;

// The steps build on one another. Datasets are declared first, since the members are then filled
// by looking each dataset up by name. Handlers come next, because they are attached through those
// members, which hold nothing useful before. Joining the client modules comes last, when the
// datasets and the list of those without a generated key are complete. A new dataset has to be
// declared before the member loop if it is to have a member of its own.
SalesData::SalesData(QObject *parent) : DataModule(QStringLiteral("SalesData"), parent)
{
    // This loop relies on m_declaringSecond still being false, so that serverDataSet takes the
    // server datasets of this table from the base class. A declaration moved between the two
    // tables therefore also changes where its server dataset is found.
    for (const DataSetDecl &decl : kSalesMainDataSets)
        declare(decl);
    // The flag is the way serverDataSet learns which table is being declared, since it receives
    // just a name and a query. It has to be set before the first declaration of the second table
    // and cleared after the last one.
    m_declaringSecond = true;
    // Lookups in this table name their source as DMClient.cdsTipoPagamento or the like, with the
    // module in front, while those of the first table give the dataset name alone. A declaration
    // moved from one table to the other should keep its lookup source pointing at the same
    // dataset.
    for (const DataSetDecl &decl : kSalesDataSets)
        declare(decl);
    // Cleared at once, so that a server dataset asked for from here on comes from the base class
    // again. Left set, the two calls below would start out directed to DMServer2.
    m_declaringSecond = false;
    // These two calls stand between the tables and the member loop: what they declare is in place
    // before the modules are joined, and they run with the flag already cleared.
    declareLoyaltyAndApp();
    declareSummaries();
// Pairs a member pointer with the member's own name, made into a string by the preprocessor.
// SALES_DATASET(cdsPDV) becomes {&SalesData::cdsPDV, "cdsPDV"}, so the member and the name looked
// up cannot drift apart. It follows that the first text of a declaration must be spelt exactly
// like the member, case and underscores included. The macro is undefined right after the table to
// keep it out of the rest of the code.
#define SALES_DATASET(name) {&SalesData::name, #name}
    // Has an entry for each row of the two declaration tables. The order is free, because datasets
    // are found by name: cdsFormaPagamento_TipoPagamento stands before the promotions here and
    // after them in its table. Adding a dataset with a member takes three matching changes: the
    // declaration, the member in the class and an entry here. A member left out of this list is
    // not filled by the loop below.
    const std::pair<ClientDataSet *SalesData::*, const char *> members[] = {
        SALES_DATASET(cdsCupomFiscal), SALES_DATASET(cdsCupomItem),
        SALES_DATASET(cdsCupomPagamento),
        SALES_DATASET(cdsCupomItem_Grupo), SALES_DATASET(cdsCupomItem_GrupoRel),
        SALES_DATASET(cdsCupomItem_GrupoSel), SALES_DATASET(cdsCupomRel),
        SALES_DATASET(cdsCupomItemRel),
        SALES_DATASET(cdsCupomReplicado), SALES_DATASET(cdsCupomItemReplicado),
        SALES_DATASET(cdsVendedorConsignado), SALES_DATASET(cdsVendedorConsigItem),
        SALES_DATASET(cdsVendedorConsig_Item_Cupom),
        SALES_DATASET(cdsOrcamento), SALES_DATASET(cdsOrcamento_Item),
        SALES_DATASET(cdsOrcamentoRel), SALES_DATASET(cdsOrcamentoItemRel),
        SALES_DATASET(cdsOrcamento_Pagamento), SALES_DATASET(cdsOrdemServico),
        SALES_DATASET(cdsOrdemServicoItem), SALES_DATASET(cdsOrdemServicoItemRel),
        SALES_DATASET(cdsOSPagamento), SALES_DATASET(cdsOrdemServicoRel),
        SALES_DATASET(cdsNFCupomInsert), SALES_DATASET(cdsNFCupomItemInsert),
        SALES_DATASET(cdsCupomAnaliseCliente), SALES_DATASET(cdsFormaPagamento_TipoPagamento),
        SALES_DATASET(cdsPromocao), SALES_DATASET(cdsPromocao_Item),
        SALES_DATASET(cdsPromocao_Empresa), SALES_DATASET(cdsPromocao_Preco),
        SALES_DATASET(cdsConsulta_Promocao), SALES_DATASET(cdsConsulta_Promocao_Item),
        SALES_DATASET(cdsConsulta_Conflitos_Promocao), SALES_DATASET(cdsConsProduto_Acomp),
        SALES_DATASET(cdsPDV),
    };
#undef SALES_DATASET
    // Turns the names into the pointers the rest of the program uses, writing each through its
    // member pointer. The names are C++ identifiers in plain ASCII, so fromLatin1 reproduces them
    // exactly. Nothing above this loop in the constructor may use a dataset member.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));

    // Ties each dataset that declares calc fields to the method that fills them. The pairs hold
    // member pointers, so the datasets are taken from this object at the time of the call, which
    // has to follow the loop above. A dataset given its first calc field needs a pair here, or the
    // field stays unfilled. Fields marked internal, such as xCheck and xMarque, are not touched by
    // these handlers; they are left for whoever works with the rows.
    bindCalcFields<SalesData>({
        {&SalesData::cdsCupomRel, &SalesData::cdsCupomRelCalcFields},
        {&SalesData::cdsCupomItemRel, &SalesData::cdsCupomItemRelCalcFields},
        {&SalesData::cdsVendedorConsignado, &SalesData::cdsVendedorConsignadoCalcFields},
        {&SalesData::cdsOrcamentoRel, &SalesData::cdsOrcamentoRelCalcFields},
        {&SalesData::cdsOrcamentoItemRel, &SalesData::cdsOrcamentoItemRelCalcFields},
        {&SalesData::cdsOrdemServicoItemRel, &SalesData::cdsOrdemServicoItemRelCalcFields},
        {&SalesData::cdsOrdemServicoRel, &SalesData::cdsOrdemServicoRelCalcFields},
        {&SalesData::cdsCupomAnaliseCliente, &SalesData::cdsCupomAnaliseClienteCalcFields},
        {&SalesData::cdsFormaPagamento_TipoPagamento,
         &SalesData::cdsFormaPagamento_TipoPagamentoCalcFields},
        {&SalesData::cdsPromocao, &SalesData::cdsPromocaoCalcFields},
        {&SalesData::cdsConsulta_Promocao, &SalesData::cdsConsulta_PromocaoCalcFields},
        {&SalesData::cdsConsulta_Promocao_Item, &SalesData::cdsConsulta_Promocao_ItemCalcFields},
        {&SalesData::cdsConsulta_Conflitos_Promocao,
         &SalesData::cdsConsulta_Conflitos_PromocaoCalcFields},
    });
    // The one edit handler set in this constructor. It is needed because DATA_ALT is a required
    // field of cdsPromocao_Preco and should follow changes to a rate. The assignment replaces a
    // handler set earlier, so code that wants to react to the same event has to call this method
    // too. The lambda keeps a pointer to this module and must not run after the module is gone.
    cdsPromocao_Preco->afterEdit = [this](ClientDataSet &ds) { cdsPromocao_PrecoAfterEdit(ds); };

    // One list takes both groups of names, since for joinClientModules the outcome is the same;
    // they are kept apart above because the reasons differ. A dataset in neither group, such as
    // cdsCupomFiscal, cdsOrcamento or cdsCupomItem_Grupo, is not exempted. When adding a dataset,
    // decide which case it falls under.
    QStringList noKey;
    // For these the caller has to fill the key before posting. A new cdsCupomItem row needs ID,
    // IDCUPOM and ID_EMPRESA, its three key fields, and a cdsPromocao_Preco row needs the
    // promotion together with the payment-form group.
    for (const char *name : kSalesHandKeyed)
        noKey << QString::fromLatin1(name);
    // Some of these still write to real tables: cdsNFCupomInsert is declared on CUPOMFISCAL and
    // cdsNFCupomItemInsert on CUPOMITEM, both with required key columns. Whoever adds rows through
    // them has to supply the numbers.
    for (const char *name : kSalesWithoutGenerator)
        noKey << QString::fromLatin1(name);
    // Lookup fields point into the main client module (payment types, payment-form groups,
    // sellers, products, companies), made before this one.
    joinClientModules(noKey);
}

SalesData::~SalesData() = default;

// Chooses the server module a dataset belongs to. While the second table is being declared the
// answer comes from DMServer2, otherwise from the base class: sdsOrcamento is asked of DMServer2,
// sdsCupomFiscal is not. DMServer2 is used directly, so that module must already exist when a
// SalesData is constructed. The choice depends on the moment of the call and not on the name,
// which is why the flag must be right around the declarations.
SqlDataSet *SalesData::serverDataSet(const QString &name, const QString &commandText)
{
    // The server datasets stay those of the server module they were made in before.
    if (m_declaringSecond)
        return DMServer2->dataSet(name, commandText);
    // The path for the first table and for whatever is asked once the constructor has cleared the
    // flag. A dataset of the second table requested by name later on would also come this way, so
    // such a request should not be made outside its declaration.
    return DataModule::serverDataSet(name, commandText);
}

// --- calculated fields ---------------------------------------------------------------------------

void SalesData::cdsCupomRelCalcFields(ClientDataSet &DataSet)
{
    // The row object is const although set is called on it: it writes to the dataset's row, not to
    // itself. The same holds in the handlers below, and it is what lets promotionWords and
    // promotionPrice take it by const reference.
    const CalcRow r(DataSet);
    // Used three times below: shown as it is, as the base of the commission, and as part of the
    // amount the margin is measured on.
    const double liquido = r.num("TOTALLIQUIDO");
    // Three columns of this row have similar names. TOTALTROCA is the one that goes to xTroca and
    // into the margin, TROCO goes to xTroco, and TROCA is not used here. Mixing them up would
    // still compile, as fields are found by their text names.
    const double troca = r.num("TOTALTROCA");
    // Comes from a subquery of kSalesCupomRelSelect that adds quantity times PRECOCUSTO over the
    // items of the sale. In SQL a sum over no rows is null, so a sale without items brings no cost
    // figure. A query given to this dataset in place of the declared one must still supply
    // TOTALCUSTO and QUANTIDADEPECAS.
    const double custo = r.num("TOTALCUSTO");
    // The sale keeps the discount given on its items apart from the discount on the sale itself.
    // Both are read into variables because they are shown separately as well as added up; the
    // surcharges below are treated in the same way.
    const double descontoItem = r.num("DESCONTO_NO_ITEM");
    const double desconto = r.num("DESCONTO");
    const double acrescimoItem = r.num("ACRESCIMO_NO_ITEM");
    const double acrescimo = r.num("ACRESCIMO");
    // Copied without money(): the column is declared with eight decimals, and the two seen on
    // screen come from the format of the field. Code that adds up xTotalBruto over several sales
    // may therefore differ by a cent from the sum of the figures displayed.
    r.set("xTotalBruto", r.num("TOTALBRUTO"));
    // The sum is rounded, not its parts. DESCONTO may have eight decimals and DESCONTO_NO_ITEM has
    // two, so 10.004 on the sale and 2.50 on the items make 12.504, stored as 12.50.
    r.set("xDesconto", money(desconto + descontoItem));
    // Surcharges are added up on their own and not set off against discounts: a sale with 5.00 off
    // and 3.00 added shows 5.00 in xDesconto and 3.00 in xAcrescimo. The net effect is to be read
    // from the totals.
    r.set("xAcrescimo", money(acrescimo + acrescimoItem));
    r.set("xTotalLiquido", liquido);
    r.set("xTroco", r.num("TROCO"));
    r.set("xTroca", troca);
    // From here on the parts of the two sums are shown one by one, as stored. xDesconto_Item and
    // xDesconto_Global add up to xDesconto apart from its rounding, and the two surcharge fields
    // relate to xAcrescimo likewise.
    r.set("xDesconto_Item", descontoItem);
    r.set("xDesconto_Global", desconto);
    r.set("xAcrescimo_Item", acrescimoItem);
    r.set("xAcrescimo_Global", acrescimo);
    r.set("xTotalCusto", custo);
    // The pieces are the plain sum of the item quantities, which may be fractional as QUANTIDADE
    // has four decimals. Items of 1.5 and 2 count as 3.5, and the field's format of one decimal
    // shows that much.
    r.set("xQuantidadePecas", r.num("QUANTIDADEPECAS"));
    // Whether a sale counts as closed is read from VALIDADO; the sale has no column named after
    // it. Quotes and service orders below take it from the same column, while seller consignment
    // has a FECHADO column of its own.
    r.set("xFechado", simNao(r.text("VALIDADO")));
    // Generating and sending the XML are two separate flags, so a row can show the first as done
    // and the second as not. Neither is derived from NFE_SITUACAO, which feeds xStatusNFe alone.
    r.set("xXMLNFEGERADO", simNao(r.text("XMLNFEGERADO")));
    r.set("xXMLNFEENVIADO", simNao(r.text("XMLNFEENVIADO")));
    // The table above has nine one-letter codes. A new situation needs a line there and nothing
    // here, provided its word fits the 25 characters of xStatusNFe.
    const QString situacao = wordFor(kSalesSituacaoNFeCupom, r.text("NFE_SITUACAO"));
    // Without a match the field is not written at all, so a sale with no situation, or with a code
    // not in the table, shows an empty status and not a misleading word.
    if (!situacao.isEmpty())
        r.set("xStatusNFe", situacao);
    // COMISSAO is a rate in percent, applied to the net total alone. A rate of 3 on 199.90 gives
    // 5.997, stored as 6.00. TOTALTROCA does not enter here, although it does enter the margin on
    // the next line.
    r.set("xCalculoComissao", money(r.num("COMISSAO") * liquido / 100));
    // The cost covers the items of the whole sale, so the amount set against it takes in
    // TOTALTROCA as well as the net total. With 80.00 net and 20.00 in TOTALTROCA, the margin is
    // that of 100.00 over the cost; using the net total alone would make the same goods look less
    // profitable.
    r.set("xMargemVendidaCupom", margin(troca + liquido, custo));
    // A code the table lacks leaves the field empty.
    const QString expedicao = wordFor(kSalesExpedicao, r.text("EXPEDICAO"));
    if (!expedicao.isEmpty())
        r.set("xExpedicao", expedicao);
}

// The value of a sale item depends on its quantity. Above zero it is price times quantity, less
// the discount or plus the surcharge; at zero it is taken from the stored total; below zero
// xSubTotal is not written. From the subtotal follows the price per unit, and apart from it the
// quantity still to be dispatched. The subtotal has to be settled before xPrecoMascara, which
// divides it.
void SalesData::cdsCupomItemRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The column holds four decimals, so half a unit is a valid quantity and falls into the first
    // case. A stored zero arrives as exactly 0, which makes the equality test below dependable
    // despite the floating-point type.
    const double quantidade = r.num("QUANTIDADE");
    // An amount for the whole line, not per unit and not a rate: it is taken off after the
    // multiplication by the quantity. Quote items differ here, since they store a percentage.
    const double desconto = r.num("VALORDESCONTO");
    // Keeps the value 0 when the quantity is negative. Neither of the uses below reads it in that
    // case, because one is guarded by quantity not below zero and the other by quantity above
    // zero.
    double subTotal = 0;
    // With a price of 10.00, 3 units and a discount of 4.50, the line comes to 30.00 - 4.50 =
    // 25.50, and xPrecoMascara to 8.50. Without a discount but with a surcharge of 1.50 it comes
    // to 31.50, and 10.50 per unit.
    if (quantidade > 0) {
        // The product is left unrounded, unlike the zero-quantity case and the quote items.
        // xSubTotal is formatted with four decimals, so 0.333 units at 9.99 can be seen as 3.3267
        // and not as a value already cut to the cent.
        const double bruto = r.num("PRECO") * quantidade;
        // Discount and surcharge exclude each other, and the discount wins: for 30.00 with a
        // discount of 4.50 and a surcharge of 2.00 the result is 25.50. The surcharge is read just
        // when there is no discount above zero.
        subTotal = desconto > 0 ? bruto - desconto : bruto + r.num("VALORACRESCIMO");
    } else if (quantidade == 0) {
        // An item without quantity (a service charged by value) is worth its total.
        subTotal = money(r.num("VALORTOTAL") - desconto);
    }
    // The test covers both branches above and skips a negative quantity, for which no value was
    // worked out. Writing without it would show such an item as worth 0.00, where the field is now
    // left alone.
    if (quantidade >= 0)
        r.set("xSubTotal", subTotal);
    // The unit price after discount or surcharge, which may differ from PRECO. The condition
    // avoids a division by zero: an item without quantity shows 0 here even though its xSubTotal
    // has a value.
    r.set("xPrecoMascara", quantidade > 0 ? subTotal / quantidade : 0.0);
    // What is left to dispatch: 10 sold and 4 dispatched leave 6. It is written for whatever
    // quantity the item has, and nothing holds it at zero, so more dispatched than sold gives a
    // negative figure.
    r.set("xSaldoExpedir", quantidade - r.num("QTDE_EXPEDIDO"));
}

// Shows two things that are independent of each other: whether the consignment is closed, from its
// flag, and whether pieces are still to be settled, from the balance. A closed consignment with a
// balance above zero still reads Acertar.
void SalesData::cdsVendedorConsignadoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The flag is stored by whoever closes the consignment; it is not worked out from the balances
    // here.
    r.set("xFechado", simNao(r.text("FECHADO")));
    // The count of pieces decides, not the money in TOTAL_SALDO. A balance of 3 pieces reads
    // Acertar, and a balance of zero or below reads Tudo OK.
    r.set("xStatus", r.num("TOTAL_PECAS_SALDO") > 0 ? QStringLiteral("Acertar")
                                                    : QStringLiteral("Tudo OK"));
}

// The quote's version of cdsCupomRelCalcFields, reduced to totals, closed state and commission.
// Quotes carry no cost in their select, so there is no margin. The amounts are declared with two
// decimals and are copied as they are; just the commission needs rounding.
void SalesData::cdsOrcamentoRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Read once for its two uses, the total shown and the base of the commission, so both start
    // from the same figure.
    const double liquido = r.num("TOTALLIQUIDO");
    r.set("xTotalBruto", r.num("TOTALBRUTO"));
    // Takes DESCONTO alone. The row also has DESCONTO_NO_ITEM and ACRESCIMO_NO_ITEM, but here they
    // are not added, so xDesconto and xAcrescimo of a quote do not mean the same as the fields of
    // those names in a sale.
    r.set("xDesconto", r.num("DESCONTO"));
    r.set("xAcrescimo", r.num("ACRESCIMO"));
    r.set("xTotalLiquido", liquido);
    r.set("xTroco", r.num("TROCO"));
    // The text of the flag is turned into a word by simNao, as for sales, so both lists read
    // alike.
    r.set("xFechado", simNao(r.text("VALIDADO")));
    // Percent of the net total, as for a sale: a rate of 2.5 on 1,234.00 gives 30.85.
    r.set("xCalculoComissao", money(r.num("COMISSAO") * liquido / 100));
}

// Quote items store the discount and the surcharge as rates, not as amounts, so the value of the
// line is worked out again from the unit price: first the price after the rate, then times the
// quantity. A discount rate above zero wins, and the surcharge rate is then left out.
void SalesData::cdsOrcamentoItemRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double preco = r.num("PRECO");
    // A percentage. With a price of 9.99 and a rate of 10, the amount 0.999 is rounded to 1.00 and
    // the unit price becomes 8.99; the same figure as a surcharge rate would give 10.99.
    const double desconto = r.num("TAXADESCONTO");
    // The rate's amount is taken to the cent before it changes the price.
    const double unitario = desconto > 0 ? preco - money(desconto * preco / 100)
                                         : preco + money(r.num("TAXAACRESCIMO") * preco / 100);
    // The quantity multiplies the unit price already rounded, so the line matches the price per
    // unit times the pieces. Ten pieces at 8.99 make 89.90; rounding just at the end would give
    // 89.91. Moving the inner rounding would change the totals of existing quotes.
    r.set("xSubTotal", money(r.num("QUANTIDADE") * unitario));
}

// Service-order items store amounts, like sale items, but the calculation has no separate cases
// for the quantity: xSubTotal is written for each row, and the stored VALORTOTAL is not consulted.
// An item with quantity zero is thus worth its surcharge alone, or the negative of its discount.
void SalesData::cdsOrdemServicoItemRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // QUANTIDADE is declared integer in this dataset, so the product has no fractions of a unit,
    // while the price has two decimals.
    const double bruto = r.num("QUANTIDADE") * r.num("PRECO");
    // An amount for the whole line, subtracted once after the multiplication: two units at 45.00
    // with 5.00 off make 85.00, not 80.00.
    const double desconto = r.num("VALORDESCONTO");
    // As for sale items, a discount above zero shuts out the surcharge. Here the rounding wraps
    // the whole choice, so both outcomes end up to the cent.
    r.set("xSubTotal", money(desconto > 0 ? bruto - desconto : bruto + r.num("VALORACRESCIMO")));
}

void SalesData::cdsOrdemServicoRelCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    const double bruto = r.num("TOTALBRUTO");
    // Serves both as the total shown and as the base for the commission, as for sales and quotes.
    const double liquido = r.num("TOTALLIQUIDO");
    // The closed state follows VALIDADO here too, the order having no separate column for it.
    r.set("xFechado", simNao(r.text("VALIDADO")));
    r.set("xMargemOS", margin(liquido, bruto));
    r.set("xTotalCusto", bruto);
    r.set("xTotalBruto", bruto);
    // A service order has just the discount and surcharge of the order as a whole; its field list
    // has no counterpart of the sale's DESCONTO_NO_ITEM, so there is nothing to add up.
    r.set("xDesconto", r.num("DESCONTO"));
    r.set("xAcrescimo", r.num("ACRESCIMO"));
    r.set("xTotalLiquido", liquido);
    r.set("xTroco", r.num("TROCO"));
    // Again a percentage of the net total: 4 percent of 325.00 is 13.00. Like the other two
    // commissions it is a figure for display, worked out anew from the row and not stored.
    r.set("xCalculoComissao", money(r.num("COMISSAO") * liquido / 100));
}

// Copies two aggregates of the query into calculated float fields. A row stands for one customer
// and one payment type, so a customer who paid in two ways has two rows, and a figure for the
// customer has to be summed over them.
void SalesData::cdsCupomAnaliseClienteCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // The sum was already made by the database in the group by; nothing accumulates from row to
    // row here.
    r.set("xSomaPagto", r.num("VALORPAGTO"));
    // In the declared query ITENS is sum(0), so this is 0 until the dataset is given a query that
    // really counts. The column is a bigint, and it passes through a double on its way to the
    // float field.
    r.set("xItens", r.num("ITENS"));
}

// Gives the link between payment form and payment type the two fields ID and DESCRICAO, so a row
// can be read in the same way as a payment type. Neither is a column that is saved: both are
// declared calc, and FORMAPAGAMENTO_TIPOPAGAMENTO itself is written through its own columns.
void SalesData::cdsFormaPagamento_TipoPagamentoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // This ID is that of the payment type and not a key of the row. Two payment forms that both
    // allow type 3 have two rows with ID 3, so finding a row by ID is sound just after filtering
    // by payment form.
    r.set("ID", r.integer("ID_TIPOPAGAMENTO"));
    // Read from the row's own lookup field, which takes it from cdsTipoPagamento in the main
    // client module. The lookup has to be resolved before this handler runs, and the payment types
    // have to be loaded for it to find something.
    r.set("DESCRICAO", r.text("lookupTipoPagamento"));
}

// The stored promotion needs just the two words. No price is worked out, because the row holds the
// promotion itself and neither the sale price nor the rate, which belong to the product and to
// PROMOCAO_PRECO.
void SalesData::cdsPromocaoCalcFields(ClientDataSet &DataSet)
{
    // The target names are the short ones declared for cdsPromocao; the queries use longer ones.
    // The temporary row object lasts until the call returns, which is as long as the helper needs
    // it.
    promotionWords(CalcRow(DataSet), "xComo_Tratar", "xTipo_Aplicacao");
}

// Stamps a rate row as soon as it is opened for editing, not when it is saved. DATA_ALT thus tells
// when the change was begun, and the value is part of the same edit: if the edit is cancelled, the
// stamp goes with it.
void SalesData::cdsPromocao_PrecoAfterEdit(ClientDataSet &DataSet)
{
    // The time is the local time of the computer running the program, not that of the database
    // server, so stamps from two stations with different clocks may be out of order.
    DataSet.fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
}

// Adds the words for a list of promotions per company. The query brings no product price and no
// rate, so there is no call to promotionPrice; the rows of one promotion repeated for several
// companies get the same words.
void SalesData::cdsConsulta_PromocaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    promotionWords(r, "xComo_Tratar_Promo", "xTipo_Aplicacao_VLTX");
    // S means a fixed price, and another letter or an empty text reads as Promoção. The same line
    // stands in the handler for conflicting promotions, so a change of wording has to be made in
    // both.
    r.set("xPrecoFixo", salesEitherOr(r.text("PRECO_FIXO"), "S", u"Preço Fixo", u"Promoção"));
}

// The row is one item at the rate of one payment-form group, so the same product can show a
// different price and margin on each of its rows.
void SalesData::cdsConsulta_Promocao_ItemCalcFields(ClientDataSet &DataSet)
{
    // Nothing is set for PRECO_FIXO, because neither this dataset's fields nor its query have that
    // column. Adding xPrecoFixo here would first need both.
    promotionPrice(CalcRow(DataSet));
}

// Shows each conflicting item in the same way as the item query, with price, margin and words, and
// tells in addition whether the promotion has a fixed price. Sharing promotionPrice means that a
// price seen in the conflict list equals the one in the item list for the same rate.
void SalesData::cdsConsulta_Conflitos_PromocaoCalcFields(ClientDataSet &DataSet)
{
    const CalcRow r(DataSet);
    // Sets the two promotion words as well as the price, so promotionWords is not called again
    // here.
    promotionPrice(r);
    // Depends on PROM.PRECO_FIXO being in the conflict select. The field affects just this word:
    // promotionPrice goes by TIPO_APLICACAO_VLTX and does not look at it.
    r.set("xPrecoFixo", salesEitherOr(r.text("PRECO_FIXO"), "S", u"Preço Fixo", u"Promoção"));
}

// --- the accessor --------------------------------------------------------------------------------

SalesData &salesData()
{
    // The name is the same one the constructor hands to DataModule, and the two should be changed
    // together. The constructor draws on DMServer2 and links to the main client module, so both
    // must exist before a SalesData is built. The getters registered for ProductOffers and
    // SaleRecords end up here too, but registration stores just their address, so this function
    // does not run during static initialization on their account.
    return areaDataModule<SalesData>(QStringLiteral("SalesData"));
}
