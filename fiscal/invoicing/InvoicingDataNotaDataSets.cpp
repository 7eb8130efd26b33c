// The invoicing module's nota datasets: the nota, its items, payments and import declarations,
// the nota lists and reports and the item correspondences of the supplier XML import, with the
// reports' calculated fields. Each is declared as data: table, provider and server dataset with
// options and update mode, persistent fields (display formats, edit masks, calculated and lookup
// fields), design query and index order.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/CalcFields.h"
#include "data/DMClient.h"

// Invoices with the company and its town, the partner (its key and change date renamed, as they
// repeat the invoice's), the user and the CFOP; conditions follow "where 1=1". A company
// without a town row keeps its invoices.
const char *const InvoicingData::kNotaFiscalRelSelect =
    " select NF.*, Forn.ID as ID_1, Forn.ID_FORNECEDORTIPO, Forn.ENDERECO, Forn.ENDERECONUM, Forn.COMPLEMENTO,"
    " Forn.BAIRRO, Forn.ID_MUNICIPIO, Forn.CEP, Forn.UF, Forn.FONE1, Forn.FONE2, Forn.FAX1, Forn.FAX2, Forn.CELULAR1,"
    " Forn.CELULAR2, Forn.EMAIL1, Forn.EMAIL2, Forn.CPF, Forn.CNPJ, Forn.CONTATO1, Forn.CONTATO2, Forn.CONTATO3,"
    " Forn.INSMUNICIPAL, Forn.DTCADASTRO, Forn.OPTSIMPLE, Forn.OBS1, Forn.DATA_ALT as DATA_ALT_1,"
    " Forn.INSESTADUAL, E.CNPJ as CNPJ_EMPRESA, U.NOME as NOMEUSUARIO, CF.DESCRICAO as CFOPCURTA,"
    " CF.DESCRICAOLONGA as CFOPLONGA, Forn.NOMEFANTASIA, Forn.RAZAOSOCIAL,"
    " E.NOMEFANTASIA as NOMEFANTASIA_EMP, E.RAZAOSOCIAL as RAZAOSOCIAL_EMP, M.CD_FEDERAL,"
    " M.CD_ESTADUAL, M.CD_PREVIDENCIA, M.CD_ZONAFRANCA, M.NOME as NOMEMUNIC, M.UF as UFNUMIC,"
    " E.ENDERECO as EMPENDERECO, E.ENDERECONUM as EMPENDERECONUM, E.BAIRRO as EMPBRAIRRO,"
    " E.CEP as EMPCEP, E.COMPLEMENTO as EMPCOMPL, E.FONE1 as EMPFONE1,"
    " E.INSCRICAO_ESTADUAL as INSCRICAO_ESTADUALEMP,"
    " E.INSCRICAO_MUNICIPAL as INSCRICAO_MUNICIPALEMP, Forn.PF_PJ, Forn.ID_RAMO_ATIVIDADE,"
    " Forn.ID_RAMO_ATUACAO, Forn.NAO_ENVIA_EMAIL, Forn.NAO_ENVIA_SMS, Forn.ID_PAIS"
    " from NOTAFISCAL NF"
    " inner join EMPRESA E on E.ID = NF.ID_EMPRESA"
    " inner join FORNECEDOR Forn on Forn.ID = NF.ID_FORNECEDOR"
    " left join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO"
    " inner join CFOP CF on CF.ID = NF.ID_CFOP"
    " left join MUNICIPIO M on M.ID = E.ID_MUNICIPIO"
    " where 1=1 ";

namespace {

using namespace DeclShorthands;

// Invoices with the supplier's names, documents, phones and town, the user and the CFOP.
const char *const kInvoicingNotaRelResumidoSelect =
    " select NF.*, F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CNPJ, F.CPF, F.FONE1, F.FONE2,"
    " U.NOME as NOMEUSUARIO, CF.ID as CFOP, CF.DESCRICAO as CFOPCURTA,"
    " M.NOME as NOMEMUNICIPIO_FORNECEDOR"
    " from NOTAFISCAL NF"
    " inner join FORNECEDOR F on F.ID = NF.ID_FORNECEDOR"
    " left join USUARIO U on U.PKIDUSUARIO = NF.ID_USUARIO"
    " inner join CFOP CF on CF.ID = NF.ID_CFOP"
    " left join MUNICIPIO M on M.ID = F.ID_MUNICIPIO ";

// Invoice items with the product's codes and description.
const char *const kInvoicingNotaItemRelSelect =
    " select NFI.*, P.DESCRICAOECF, P.CODBAR, P.REFFABRICANTE"
    " from NOTAFISCAL_ITEM NFI inner join PRODUTO P on P.ID = NFI.ID_PRODUTO ";

// clang-format off
const DataSetDecl kInvoicingNotaDataSets[] = {
    {"cdsNotaFiscal", "NOTAFISCAL", "dspNotaFiscal", "sdsNotaFiscal", kCascade | kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_FORNECEDOR integer req; "
     "ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; "
     "ID_ECF smallint; NUMERO string(9); SERIE char(3); STATUS_NOTA char(1); "
     "CANCELADA char(1); TIPO_OPERACAO char(1); TIPO_NOTA char(1); "
     "INDICADOR_FORMA_PAGAMENTO char(1); CODIGO_MODELO char(2); "
     "DATA_EMISSAO date req mask(99/99/9999); DATA_ENTRADA_SAIDA date req mask(99/99/9999); "
     "HORA_ENTRADA_SAIDA time req mask(99:99:99); DATA_ALT date; "
     "VALOR_TOTAL_PRODUTOS decimal(15,6); VALOR_TOTAL_NOTA decimal(15,6); "
     "VALOR_DESCONTO decimal(15,6); TAXA_DESCONTO decimal(15,6); "
     "DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6); "
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "FRETE_POR_CONTA char(1); CODIGO_ANTT string(10); PLACA_VEICULO string(10); "
     "VOLUME_QUANTIDADE decimal(15,6); VOLUME_ESPECIE string(20); VOLUME_MARCA string(30); "
     "VOLUME_NUMERACAO string(20); VOLUME_PESO_BRUTO decimal(15,6); "
     "VOLUME_PESO_LIQUIDO decimal(15,6); INFORMACOES_ADD_FISCO memo; "
     "INFORMACOES_ADD_CONTRIBUINTE memo; INFORMACOES_ADD_COMPLEMENTARES memo; "
     "QUANTIDADE_FATURA smallint; XMLNFEGERADO char(1); XMLNFEENVIADO char(1); "
     "REGIME_SIMPLES char(1); NUM_ORCAMENTO integer; IDCUPOM integer; ID_PEDIDO integer; "
     "CHAVE_ACESSO string(44); DIGITO_CHAVE_ACESSO string(1); UF_EMBARQUE string(2); "
     "LOCAL_EMBARQUE string(60); NFE_SITUACAO string(1); RESPOSTA_SEFAZ memo; "
     "TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2); TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2); "
     "TOTAL_IBPT_ESTADUAL decimal(15,2); TOTAL_IBPT_MUNICIPAL decimal(15,2); "
     "VERSAO_IBPT string(15); UF_SAIDAPAIS string(2); LOCAL_EXPORTA string(60); "
     "LOCAL_DESPACHO string(60); MODELO_NF integer; CARTA_CORRECAO string(500); "
     "TOTAL_BASE_IMPOSTO_IMPORT decimal(15,2); TOTAL_ADUANEIRAS decimal(15,2); "
     "TOTAL_IOF_IMPOSTO_IMPORT decimal(15,2); TOTAL_IMPOSTO_IMPORT decimal(15,2); "
     "TIPO_COMPLEMENTO integer; USO_CONSUMO char(1)"},
    {"cdsNotaFiscalItem", "NOTAFISCAL_ITEM", "dspNotaFiscalItem", "sdsNotaFiscalItem",
     kCascade | kText, kKeyOnly,
     "ID integer req; ID_NOTAFISCAL integer req; ID_PRODUTO integer req; ID_CFOP string(8); "
     "QUANTIDADE decimal(15,4); VALOR_UNITARIO float; VALOR_TOTAL decimal(15,6); "
     "PRECO_CUSTO decimal(15,6); TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); "
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); "
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); "
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "CST string(4); NCM string(8); VALOR_RATEIO decimal(15,6); "
     "RED_BASE_CALC_ICMS decimal(15,5); BASE_ICMS_ST decimal(15,6); VALOR_ISS decimal(15,6); "
     "MVA_IVA decimal(15,2); RELACIONADOR_DI string(21); BASE_IMPOSTO_IMPORT decimal(15,6); "
     "VALOR_ADUANEIRAS decimal(15,6); VALOR_IOF_IMPOSTO_IMPORT decimal(15,6); "
     "VALOR_IMPOSTO_IMPORT decimal(15,6); VALOR_OUTRO decimal(15,6); CST_IPI string(4)"},
    {"cdsNOTAFISCALPAGAMENTO", "NOTAFISCALPAGAMENTO",
     "dspNotaFiscalPagamentos", "sdsNOTAFISCALPAGAMENTO", kText, kAll,
     "ID integer key; ID_NOTAFISCAL integer req; ID_TIPOPAGAMENTO integer req; DATA date; "
     "VALOR decimal(15,2) fmt(#,##0.00); "
     "lookupgerarareceber string(1) lookup(cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, "
     "GERAR_A_RECEBER); "
     "lookupTipoPagamento string(30) lookup(cdsTipoPagamento, ID_TIPOPAGAMENTO=ID, DESCRICAO)"},
    {"cdsNotaFiscal_Item_DI", "NOTAFISCAL_ITEM_DI",
     "dspNotaFiscal_Item_DI", "sdsNotaFiscal_item_DI", kText, kAll,
     "ID smallint req; ID_NOTAFISCAL_ITEM integer req; ID_NOTAFISCAL integer req; "
     "ID_PRODUTO integer req; NUM_DI string(12); DATA_REGISTRO date; "
     "COD_EXPORTADOR string(60); UF_DESEMBARACO char(2); LOCAL_DESEMBARACO string(60); "
     "DATA_DESEMBARACO date; VIA_TRANSP integer; VALOR_AFRMM single; INTERMEDIO integer; "
     "CNPJ_ADIQUIRINTE string(14); UF_TERCEIRO char(2); RELACIONADOR string(21); "
     "lookProduto string(100) lookup(cdsProduto, ID_PRODUTO=ID, DESCRICAOECF)"},
    {"cdsNF_Item_DI_Adicao", "NF_ITEM_DI_ADICAO", "dspNF_Item_DI_Adicao", "sdsNF_Item_DI_Adicao",
     kText, kAll,
     "ID smallint req; ID_DI integer req; RELACIONADOR string(21); NUM_ADICAO integer; "
     "SEQ_ADICAO integer; DESCONTO single; DRAWBACK string(11); COD_FABRICANTE string(60)"},
    {"cdsNotaFiscalRel", "NOTAFISCAL", "dspNotaFiscalRel", "sdsNotaFiscalRel",
     kBlobs | kCascade | kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_FORNECEDOR integer req; "
     "ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; ID_USUARIO smallint req; "
     "ID_ECF smallint req; NUMERO string(9) mask(000000000); SERIE char(3); "
     "STATUS_NOTA char(1); CANCELADA char(1); TIPO_OPERACAO char(1); TIPO_NOTA char(1); "
     "INDICADOR_FORMA_PAGAMENTO char(1); CODIGO_MODELO char(2); DATA_EMISSAO date req; "
     "DATA_ENTRADA_SAIDA date req; HORA_ENTRADA_SAIDA time req; DATA_ALT date; "
     "VALOR_TOTAL_PRODUTOS decimal(15,6); VALOR_TOTAL_NOTA decimal(15,6); "
     "VALOR_DESCONTO decimal(15,6); TAXA_DESCONTO decimal(15,6); "
     "DESCONTO_ITENS decimal(15,6); VALOR_ACRESCIMO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); ACRESCIMO_ITENS decimal(15,6); "
     "BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "FRETE_POR_CONTA char(1); CODIGO_ANTT string(10); PLACA_VEICULO string(10); "
     "VOLUME_QUANTIDADE decimal(15,6); VOLUME_ESPECIE string(20); VOLUME_MARCA string(30); "
     "VOLUME_NUMERACAO string(20); VOLUME_PESO_BRUTO decimal(15,6); "
     "VOLUME_PESO_LIQUIDO decimal(15,6); INFORMACOES_ADD_FISCO memo; "
     "INFORMACOES_ADD_CONTRIBUINTE memo; INFORMACOES_ADD_COMPLEMENTARES memo; "
     "QUANTIDADE_FATURA smallint; ID_1 integer req; ID_FORNECEDORTIPO integer req; "
     "ENDERECO string(50); ENDERECONUM string(10); COMPLEMENTO string(30); BAIRRO string(30); "
     "ID_MUNICIPIO integer req; CEP string(10); UF char(2); FONE1 string(18); "
     "FONE2 string(18); FAX1 string(18); FAX2 string(18); CELULAR1 string(18); "
     "CELULAR2 string(18); EMAIL1 string(100); EMAIL2 string(100); CPF string(14); "
     "CNPJ string(18); CONTATO1 string(34); CONTATO2 string(34); CONTATO3 string(34); "
     "INSMUNICIPAL string(20); DTCADASTRO date; OPTSIMPLE char(1); OBS1 memo; "
     "DATA_ALT_1 timestamp; INSESTADUAL string(20); CNPJ_EMPRESA string(18); "
     "NOMEUSUARIO string(50); CFOPCURTA string(20) req; CFOPLONGA string(70) req; "
     "NOMEFANTASIA string(50) req; RAZAOSOCIAL string(80) req; "
     "NOMEFANTASIA_EMP string(50) req; RAZAOSOCIAL_EMP string(80) req; CD_FEDERAL integer; "
     "CD_ESTADUAL integer; CD_PREVIDENCIA integer; CD_ZONAFRANCA integer; "
     "NOMEMUNIC string(40); UFNUMIC char(2); EMPENDERECO string(50); "
     "EMPENDERECONUM string(10); EMPBRAIRRO string(30); EMPCEP string(10); "
     "EMPCOMPL string(30); EMPFONE1 string(18); INSCRICAO_ESTADUALEMP string(30); "
     "INSCRICAO_MUNICIPALEMP string(30); PF_PJ char(1) req; XMLNFEGERADO char(1); "
     "XMLNFEENVIADO char(1); REGIME_SIMPLES char(1); NUM_ORCAMENTO integer; IDCUPOM integer; "
     "ID_PEDIDO integer; ID_RAMO_ATIVIDADE integer req; ID_RAMO_ATUACAO integer req; "
     "NAO_ENVIA_EMAIL char(1); NAO_ENVIA_SMS char(1); CHAVE_ACESSO string(44); "
     "DIGITO_CHAVE_ACESSO string(1); UF_EMBARQUE string(2); LOCAL_EMBARQUE string(60); "
     "NFE_SITUACAO string(1); ID_PAIS integer req; RESPOSTA_SEFAZ memo; "
     "TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2); TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2); "
     "TOTAL_IBPT_ESTADUAL decimal(15,2); TOTAL_IBPT_MUNICIPAL decimal(15,2); "
     "VERSAO_IBPT string(15); xTipo_Operacao string(10) calc; xStatus_Nota string(20) calc; "
     "xValorTotalProdutos currency calc fmt(#,##0.00); "
     "xTotalDesconto currency calc fmt(#,##0.00); "
     "xTotalAcrescimo currency calc fmt(#,##0.00); "
     "xValorTotalNota currency calc fmt(#,##0.00); xTotalICMS currency calc fmt(#,##0.00); "
     "xTotalICMS_ST currency calc fmt(#,##0.00); xTotalIPI currency calc fmt(#,##0.00); "
     "xTotalTrocas float calc fmt(#,##0.00)",
     InvoicingData::kNotaFiscalRelSelect},
    {"cdsNotaFiscalRel_Resumido", "NOTAFISCAL",
     "dspNotaFiscalRel_Resumido", "sdsNotaFiscalRel_Resumido", kText, kKeyOnly,
     "ID integer req; ID_EMPRESA integer req; ID_FORNECEDOR integer req; NUMERO string(9); "
     "SERIE char(3); STATUS_NOTA char(1); CANCELADA char(1); TIPO_NOTA char(1); "
     "DATA_EMISSAO date req; VALOR_TOTAL_PRODUTOS decimal(15,6) fmt(#,##0.00); "
     "VALOR_TOTAL_NOTA decimal(15,6) fmt(#,##0.00); TIPO_OPERACAO char(1); NOMEFANTASIA string(50) req; "
     "RAZAOSOCIAL string(80) req; CNPJ string(18); CPF string(14); FONE1 string(18); "
     "FONE2 string(18); NOMEUSUARIO string(50); CFOP string(7) req; CFOPCURTA string(20) req; "
     "NOMEMUNICIPIO_FORNECEDOR string(40); DATA_ENTRADA_SAIDA date req; "
     "HORA_ENTRADA_SAIDA time req; ID_CFOP string(8) req; ID_TRANSPORTADORA integer req; "
     "ID_USUARIO smallint req; ID_ECF smallint; INDICADOR_FORMA_PAGAMENTO char(1); "
     "CODIGO_MODELO char(2); DATA_ALT date; VALOR_DESCONTO decimal(15,6); "
     "TAXA_DESCONTO decimal(15,6); DESCONTO_ITENS decimal(15,6); "
     "VALOR_ACRESCIMO decimal(15,6); TAXA_ACRESCIMO decimal(15,6); "
     "ACRESCIMO_ITENS decimal(15,6); BASE_CALC_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); "
     "BASE_CALC_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); VALOR_IPI decimal(15,6); "
     "VALOR_PIS decimal(15,6); VALOR_COFINS decimal(15,6); VALOR_FRETE decimal(15,6); "
     "VALOR_SEGURO decimal(15,6); OUTRAS_DESPESAS_ACESSORIAS decimal(15,6); "
     "FRETE_POR_CONTA char(1); CODIGO_ANTT string(10); PLACA_VEICULO string(10); "
     "VOLUME_QUANTIDADE decimal(15,6); VOLUME_ESPECIE string(20); VOLUME_MARCA string(30); "
     "VOLUME_NUMERACAO string(20); VOLUME_PESO_BRUTO decimal(15,6); "
     "VOLUME_PESO_LIQUIDO decimal(15,6); INFORMACOES_ADD_FISCO memo; "
     "INFORMACOES_ADD_CONTRIBUINTE memo; INFORMACOES_ADD_COMPLEMENTARES memo; "
     "QUANTIDADE_FATURA smallint; XMLNFEGERADO char(1); XMLNFEENVIADO char(1); "
     "REGIME_SIMPLES char(1); NUM_ORCAMENTO integer; IDCUPOM integer; ID_PEDIDO integer; "
     "TOTAL_IBPT_NACIONAL_FEDERAL decimal(15,2); TOTAL_IBPT_IMPORTADO_FEDERAL decimal(15,2); "
     "TOTAL_IBPT_ESTADUAL decimal(15,2); TOTAL_IBPT_MUNICIPAL decimal(15,2); "
     "VERSAO_IBPT string(15); CHAVE_ACESSO string(44); DIGITO_CHAVE_ACESSO string(1); "
     "UF_EMBARQUE string(2); LOCAL_EMBARQUE string(60); NFE_SITUACAO string(1); "
     "RESPOSTA_SEFAZ memo; UF_SAIDAPAIS string(2); LOCAL_EXPORTA string(60); "
     "LOCAL_DESPACHO string(60); MODELO_NF integer; xTotalTrocas float calc fmt(#,##0.00); "
     "xTotalIPI currency calc fmt(#,##0.00); xTotalICMS_ST currency calc fmt(#,##0.00); "
     "xTotalICMS currency calc fmt(#,##0.00); xValorTotalNota currency calc fmt(#,##0.00); "
     "xTotalAcrescimo currency calc fmt(#,##0.00); "
     "xTotalDesconto currency calc fmt(#,##0.00); "
     "xValorTotalProdutos currency calc fmt(#,##0.00); xStatus_Nota string(20) calc; "
     "xTipo_Operacao string(10) calc; xNFe_Situacao string(50) calc",
     kInvoicingNotaRelResumidoSelect},
    {"cdsNotaFiscalItemRel", "NOTAFISCAL_ITEM", "dspNotaFiscalItemRel", "sdsNotaFiscalItemRel",
     kCascade | kText, kKeyOnly,
     "ID integer req; ID_NOTAFISCAL integer req; ID_PRODUTO integer req; ID_CFOP string(8); "
     "QUANTIDADE decimal(15,4); VALOR_UNITARIO float; VALOR_TOTAL decimal(15,6); "
     "PRECO_CUSTO decimal(15,6); TAXA_DESCONTO decimal(15,6); VALOR_DESCONTO decimal(15,6); "
     "TAXA_ACRESCIMO decimal(15,6); VALOR_ACRESCIMO decimal(15,6); BASE_ICMS decimal(15,6); "
     "TAXA_ICMS decimal(15,6); VALOR_ICMS decimal(15,6); TAXA_PIS decimal(15,6); "
     "VALOR_PIS decimal(15,6); TAXA_COFINS decimal(15,6); VALOR_COFINS decimal(15,6); "
     "TAXA_IPI decimal(15,6); VALOR_IPI decimal(15,6); TAXA_ISSQN decimal(15,6); "
     "VALOR_ISSQN decimal(15,6); TAXA_ICMS_ST decimal(15,6); VALOR_ICMS_ST decimal(15,6); "
     "CST char(4); NCM string(8); DESCRICAOECF string(30); CODBAR string(20) req; "
     "VALOR_RATEIO decimal(15,6); REFFABRICANTE string(50); RED_BASE_CALC_ICMS decimal(15,5); "
     "BASE_ICMS_ST decimal(15,6); VALOR_ISS decimal(15,6); MVA_IVA decimal(15,2); "
     "RELACIONADOR_DI string(21); BASE_IMPOSTO_IMPORT decimal(15,6); "
     "VALOR_ADUANEIRAS decimal(15,6); VALOR_IOF_IMPOSTO_IMPORT decimal(15,6); "
     "VALOR_IMPOSTO_IMPORT decimal(15,6); VALOR_OUTRO decimal(15,6); CST_IPI string(4); "
     "ROMANEIO_COMPLETO char(1)",
     kInvoicingNotaItemRelSelect},
};
// clang-format on

// The words of a nota's state and of its NF-e situation.
const CodeWord kInvoicingStatusNota[] = {{"E", u"Edição"}, {"V", u"Validada"}};
// Codes outside this list get no word from the lookup, and the one reader, the short list's
// calculation, then shows the word of E. A further situation therefore needs its row here, or its
// notas read as still being typed. The code on the left is what NFE_SITUACAO stores and must stay
// as it is; the word on the right is display text and has to fit the 20 and 50 characters of the
// calculated fields these two tables feed.
const CodeWord kInvoicingSituacaoNFe[] = {
    {"E", u"Em digitação"}, {"A", u"Autorizada"}, {"C", u"Cancelada"}, {"R", u"Rejeitada"},
    {"I", u"Integra txt"}};

} // namespace

// Works in three steps whose order matters: the datasets are declared under their names, then
// looked up by name into the public members, then the report datasets get their calculation
// handlers through those members. A lookup placed before the declarations would ask for a dataset
// not yet declared, and a handler assigned before the lookup would go through a member this method
// has not set yet.
void InvoicingData::declareNotaDataSets()
{
    // Table entries that end after their field list carry no design query; the three report
    // entries name one. Two entries have lookup fields that draw on cdsTipoPagamento and
    // cdsProduto, which this method does not declare, so those names must be known to the module
    // by the time the lookups are resolved. A new nota dataset starts as an entry in that table
    // and also needs its row in the members list below.
    for (const DataSetDecl &decl : kInvoicingNotaDataSets)
        declare(decl);
    // The item correspondences of the supplier XML import.
    declareMemory("cdsItemDePara",
                  "Id integer; cRefFabrDePara string(100); cDescrDePara string(200); "
                  "uQuantDePara float fmt(#,##0.0000); uValorUnitDePara float fmt(#,##0.00)");
    // Every dataset is a public member under its own name.
    const std::pair<ClientDataSet *InvoicingData::*, const char *> members[] = {
        {&InvoicingData::cdsNotaFiscal, "cdsNotaFiscal"},
        {&InvoicingData::cdsNotaFiscalItem, "cdsNotaFiscalItem"},
        {&InvoicingData::cdsNOTAFISCALPAGAMENTO, "cdsNOTAFISCALPAGAMENTO"},
        {&InvoicingData::cdsNotaFiscal_Item_DI, "cdsNotaFiscal_Item_DI"},
        {&InvoicingData::cdsNF_Item_DI_Adicao, "cdsNF_Item_DI_Adicao"},
        {&InvoicingData::cdsNotaFiscalRel, "cdsNotaFiscalRel"},
        {&InvoicingData::cdsNotaFiscalRel_Resumido, "cdsNotaFiscalRel_Resumido"},
        {&InvoicingData::cdsNotaFiscalItemRel, "cdsNotaFiscalItemRel"},
        {&InvoicingData::cdsItemDePara, "cdsItemDePara"},
    };
    // The compiler checks the member but not the string beside it: a misspelt name still builds
    // and is looked up as written. The list joins the eight datasets of the table with
    // cdsItemDePara, which comes from declareMemory, so it has nine rows. A dataset declared above
    // without a row here stays reachable by name, while its public member is not set by this
    // method.
    for (const auto &[member, name] : members)
        this->*member = dataSet(QString::fromLatin1(name));
    // Needs the loop above to have filled the member. The handler keeps a plain pointer to this
    // module, so the dataset must not calculate rows after the module is gone. It is handed the
    // dataset being calculated and passes it on, and the calculation reads and writes through that
    // argument rather than through the member.
    cdsNotaFiscalRel->onCalcFields = [this](ClientDataSet &ds) { cdsNotaFiscalRelCalcFields(ds); };
    // The short list has a handler of its own because it shows the NF-e situation in words, a
    // field the full report does not declare. What the two have in common sits in
    // invoiceOperation, which both handlers call.
    cdsNotaFiscalRel_Resumido->onCalcFields = [this](ClientDataSet &ds) {
        cdsNotaFiscalRel_ResumidoCalcFields(ds);
    };
    // Attached although its method does nothing, as this dataset declares no calculated field. A
    // field marked calc that is added to the item report's declaration can be filled in that
    // method without further wiring here.
    cdsNotaFiscalItemRel->onCalcFields = [this](ClientDataSet &ds) {
        cdsNotaFiscalItemRelCalcFields(ds);
    };
}

// --- calculated fields of the nota reports ------------------------------------------------------

void InvoicingData::invoiceOperation(ClientDataSet &DataSet)
{
    // The part shared by both nota reports. The row wrapper reads stored columns and writes
    // calculated ones of the record being calculated, by name, so both datasets have to declare
    // the five fields set below: xTipo_Operacao, xTotalTrocas, xStatus_Nota, xValorTotalProdutos
    // and xValorTotalNota. Renaming one in a declaration means renaming it here too.
    const CalcRow r(DataSet);
    // Kept in a variable because two decisions depend on it: whether the nota can be an exchange,
    // which asks for E, and otherwise whether it reads as an exit, which asks for S.
    const QString operacao = r.text("TIPO_OPERACAO");
    // A return from a customer enters with the settings' return CFOP: it counts as an exchange.
    if (operacao == QLatin1String("E")
        && r.text("ID_CFOP")
               == DMClient->generalSetting(QStringLiteral("CFOPDEVOLUCAO")).trimmed()) {
        // Takes the place of the word Entrada, so an exchange is not shown as an ordinary entry.
        // With a return CFOP of 1202 in the settings, a nota of type E and CFOP 1202 reads Troca,
        // one of type E and CFOP 1102 reads Entrada, and one of type S reads Saida whatever its
        // CFOP.
        r.set("xTipo_Operacao", QStringLiteral("Troca"));
        // Takes the products' total and not the nota's total, so freight, taxes and other charges
        // do not enter the exchanges. A return with products of 150.00 and a nota total of 170.00
        // counts 150.00 here. The other branch leaves the field unset, so a sum over the column
        // takes in the exchanges alone.
        r.set("xTotalTrocas", r.num("VALOR_TOTAL_PRODUTOS"));
    } else {
        // S is the one code tested, and whatever else arrives here reads Entrada: an E with
        // another CFOP, but also an empty or unknown code. A third kind of operation would need
        // its own test before this line.
        r.set("xTipo_Operacao", operacao == QLatin1String("S") ? QStringLiteral("Saida")
                                                                : QStringLiteral("Entrada"));
    }
    // E gives Edição and V gives Validada. Cancellation is held in a separate column, CANCELADA,
    // which is not consulted here, so a cancelled nota still shows the word of its STATUS_NOTA.
    const QString status = wordFor(kInvoicingStatusNota, r.text("STATUS_NOTA"));
    // A code without a word leaves the calculated field unset instead of writing an empty text
    // into it. The NF-e situation of the short list is handled differently: there an unknown code
    // gets a default word.
    if (!status.isEmpty())
        r.set("xStatus_Nota", status);
    // The stored totals have six decimals. The calculated copies exist for display and carry the
    // two-decimal format with thousands separators, which the full report's stored columns lack.
    // They are set outside the branches above, so exchanges get them as well.
    r.set("xValorTotalProdutos", r.num("VALOR_TOTAL_PRODUTOS"));
    // Copied as stored and not worked out again from products, discounts and charges, so the
    // report shows the total the nota was saved with even where its parts have been changed
    // separately.
    r.set("xValorTotalNota", r.num("VALOR_TOTAL_NOTA"));
}

// Completes a row of the full nota report: the shared fields first, then the discount, the taxes
// and the sum of the charges. It works on the one record at hand and keeps nothing between calls,
// so rows may be calculated in whatever order and as often as needed.
void InvoicingData::cdsNotaFiscalRelCalcFields(ClientDataSet &DataSet)
{
    // Sets the operation, exchange, state and total fields. None of them is written again below,
    // nor read there, so the two halves of this method do not depend on each other.
    invoiceOperation(DataSet);
    // A second wrapper over the same dataset, since the one inside invoiceOperation is local to
    // that method.
    const CalcRow r(DataSet);
    // The nota's own discount column. DESCONTO_ITENS, the discount given on the items, is a
    // separate column that is not added here.
    r.set("xTotalDesconto", r.num("VALOR_DESCONTO"));
    // Shown by itself and left out of the charges summed below, unlike the ICMS ST and the IPI.
    r.set("xTotalICMS", r.num("VALOR_ICMS"));
    // This amount and the IPI on the next line are shown on their own and are also terms of
    // xTotalAcrescimo. A report that adds these three columns together would count both taxes
    // twice.
    r.set("xTotalICMS_ST", r.num("VALOR_ICMS_ST"));
    r.set("xTotalIPI", r.num("VALOR_IPI"));
    // Gathers eight header columns. Surcharge 5.00, ICMS ST 12.50, IPI 8.00, PIS 1.65, COFINS
    // 7.60, freight 20.00, insurance 0.00 and other expenses 3.00 give 57.75. The helper money is
    // applied once to the finished sum and not to the single terms, which are stored with six
    // decimals. ACRESCIMO_ITENS and the plain ICMS are not terms.
    r.set("xTotalAcrescimo",
          money(r.num("VALOR_ACRESCIMO") + r.num("VALOR_ICMS_ST") + r.num("VALOR_IPI")
                + r.num("VALOR_PIS") + r.num("VALOR_COFINS") + r.num("VALOR_FRETE")
                + r.num("VALOR_SEGURO") + r.num("OUTRAS_DESPESAS_ACESSORIAS")));
}

// Completes a row of the short nota list: the fields shared with the full report, then the NF-e
// situation in words. It reads NFE_SITUACAO, so a query opened into this dataset must deliver that
// column; the shown selects do so through NF.*.
void InvoicingData::cdsNotaFiscalRel_ResumidoCalcFields(ClientDataSet &DataSet)
{
    // Also decides between exchange, entry and exit, for which it needs TIPO_OPERACAO, ID_CFOP and
    // VALOR_TOTAL_PRODUTOS in the short rows. Dropping one of them from the list's field
    // declaration would break this call.
    invoiceOperation(DataSet);
    const CalcRow r(DataSet);
    // An empty result means that the stored code is blank or not in the table; the next line
    // treats the two cases alike.
    const QString situacao = wordFor(kInvoicingSituacaoNFe, r.text("NFE_SITUACAO"));
    // A nota without a situation reads as still being typed, so the column is not left blank: code
    // A gives Autorizada, while an empty code gives Em digitação, the same word as code E.
    r.set("xNFe_Situacao", situacao.isEmpty() ? word(u"Em digitação") : situacao);
}

// The parameter has no name because the body does not use it. The signature still has to match the
// call made by the handler assigned in declareNotaDataSets.
void InvoicingData::cdsNotaFiscalItemRelCalcFields(ClientDataSet &)
{
    // The nota items show their stored columns only.
}
