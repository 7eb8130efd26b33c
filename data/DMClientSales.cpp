// One nota fiscal with its items, payments and import declarations, the next free ids, the NFC-e
// payment groups, and the recipient and item lines that the NF-e and NFC-e emission builds its
// document from. A nota's key has no company.
#include "data/DMClient.h"

#include "data/DMServer.h"
#include "data/Configuracao_NFe_NFCe.h"

namespace {

// The product's description item lists show: the long one when the issuer's settings ask for
// it, under the short one's name.
QString descricaoItem()
{
    return TConfiguracao_NFe_NFCe::GetInstance()->UsarDescr_Longa_Cupom() == QLatin1String("S")
               ? QStringLiteral("P.DESCRICAOLONGA AS DESCRICAOECF")
               : QStringLiteral("P.DESCRICAOECF");
}

} // namespace

// --- notas -------------------------------------------------------------------------------------

bool TDMClient::SelecionaNotaFiscalDia(const QDate &pDtInicio, const QDate &pDtFim,
                                       const QString &pSqlComp)
{
    return openSelection(cdsNotaFiscal,
                         QStringLiteral(" select *  from NOTAFISCAL "
                                        " where DATA_EMISSAO Between :pa0 and :pa1 ")
                             + pSqlComp + QStringLiteral(" order by 1"),
                         periodParams(Period::DaysOnly, pDtInicio, pDtFim),
                         QStringLiteral("Relatório NotaFiscal 1"));
}

bool TDMClient::SelecionaNotaFiscalID(int iID)
{
    return openSelection(cdsNotaFiscal,
                         QStringLiteral(" select *  from NOTAFISCAL  where ID = %1").arg(iID), {},
                         QStringLiteral("Relatório NotaFiscal ID 1"));
}

bool TDMClient::SelecionaNotaFiscalItem(int iIDNota)
{
    return openSelection(cdsNotaFiscalItemRel,
                         QStringLiteral(" Select I.*,%1,P.CODBAR,P.REFFABRICANTE "
                                        " From NOTAFISCAL_ITEM I, PRODUTO P "
                                        " Where ID_NOTAFISCAL = %2 And I.ID_PRODUTO = P.ID "
                                        " Order by 1")
                             .arg(descricaoItem())
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada 1"),
                         {.closeFirst = DMServer->sdsNotaFiscalItemRel});
}

bool TDMClient::SelecionaNotaFiscalItens(int iIDNota)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select I.*,P.DESCRICAOECF,P.CODBAR "
                                        " From NOTAFISCAL_ITEM I, PRODUTO P "
                                        " Where ID_NOTAFISCAL = %1 And I.ID_PRODUTO = P.ID "
                                        " Order by 1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada 1"),
                         {.closeFirst = DMServer->sdsNotaFiscalItem});
}

bool TDMClient::SelecionaNotaFiscalItemID(int iIDNota, int iIDItem)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 And ID = %2 Order by 1")
                             .arg(iIDNota)
                             .arg(iIDItem),
                         {}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

bool TDMClient::SelecionaNotaFiscalItemID_Produto(int iIDNota, int iIDItem, int iIDProduto)
{
    return openSelection(cdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 And ID = %2"
                                        " and id_produto = %3 Order by 1")
                             .arg(iIDNota)
                             .arg(iIDItem)
                             .arg(iIDProduto),
                         {}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

bool TDMClient::SelecionaNotaFiscalItemID_Nota_SDS(int iIDNota)
{
    return openSelection(DMServer->sdsNotaFiscalItem,
                         QStringLiteral(" Select *  From NOTAFISCAL_ITEM  "
                                        " Where ID_NOTAFISCAL = %1 Order by 1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Item N.F.Entrada ID (SDS)"));
}

int TDMClient::SelecionaNotaFiscalItemMax(int iIDNota)
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From NOTAFISCAL_ITEM "
                                      " Where ID_NOTAFISCAL = %1")
                           .arg(iIDNota),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Item Nota Fiscal"))
        .toInt();
}

int TDMClient::SelecionaMaxNotaFiscal()
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" Select MAX(ID)As ultimo From NOTAFISCAL "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Nota Fiscal"))
        .toInt();
}

int TDMClient::SelecionaMaxID_DI()
{
    return selectValue(sds_Con_2Camadas,
                       QStringLiteral(" select max(nf.id) As ultimo from notafiscal_item_di nf "),
                       {}, QStringLiteral("ultimo"), QStringLiteral("Auxiliar Max Nota Fiscal DI"))
        .toInt();
}

bool TDMClient::SelecionaNotaFiscaPagamento(int iIDNota)
{
    return openSelection(cdsNOTAFISCALPAGAMENTO,
                         QStringLiteral(" select *  from NOTAFISCALPAGAMENTO  where ID_NOTAFISCAL = %1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Relatório NotaFiscal Tipo Pagamentos"));
}

bool TDMClient::SelecionaNotaFiscalPagamentoNFCe(int iIDNota)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select nfce_fp.id as tPag, np.valor, nfce_bc.id as tBand"
                                        " from notafiscalpagamento np, tipopagamento tp,"
                                        " nfce_formapagto nfce_fp, nfce_bandeiracartao nfce_bc "
                                        " where np.id_tipopagamento = tp.id and"
                                        " tp.id_nfce_pagto = nfce_fp.id and      "
                                        " tp.id_nfce_bandeiracartao = nfce_bc.id and"
                                        " np.id_notafiscal = :pa0  order by np.id "),
                         {iIDNota}, QStringLiteral("Relatório NotaFiscal Tipo Pagamentos NFC-e"));
}

bool TDMClient::SelecionaNotaFiscal_Item_DI(int iIDNota)
{
    return openSelection(cdsNotaFiscal_Item_DI,
                         QStringLiteral(" select *  from NOTAFISCAL_ITEM_DI   where ID_NOTAFISCAL = %1")
                             .arg(iIDNota),
                         {}, QStringLiteral("Nota Fsical DI"));
}

bool TDMClient::SelecionaNF_Item_DI_Adicao_ID(int iIDDI)
{
    return openSelection(cdsNF_Item_DI_Adicao,
                         QStringLiteral(" select *  from NF_ITEM_DI_ADICAO   where ID_DI = %1"
                                        " order by id ")
                             .arg(iIDDI),
                         {}, QStringLiteral("Nota Fsical DI Adicao"));
}

// --- what the emission builds its document from -------------------------------------------------

bool TDMClient::Selecionar_ClienteFonrecedor_Dest_NFe(const QString &sNomeTabela,
                                                      const QString &sWhere)
{
    const bool cliente = sNomeTabela.trimmed().toUpper() == QLatin1String("CLIENTE");
    // A customer has no municipal registration and shows its RG as identity; a supplier its
    // municipal registration and its CNPJ.
    const QString sql =
        QStringLiteral(" Select CF.ID, CF.PF_PJ, %1 CF.ENDERECO, CF.ENDERECONUM, CF.COMPLEMENTO,"
                       " CF.BAIRRO, CF.CEP, CF.UF, CF.FONE1, CF.FONE2, CF.CELULAR1, CF.CELULAR2,"
                       " CF.EMAIL1, CF.EMAIL2, CF.CPF, CF.CNPJ, %2"
                       " (M.CD_PREVIDENCIA)As CodigoCidade, (M.nomeacentuado)As Cidade,"
                       " (PAIS.CODIGO)As CodigoPais, (PAIS.NOME_PTBR)As NomePais "
                       " From %3 CF, MUNICIPIO M, PAIS "
                       " Where CF.ID_MUNICIPIO = M.ID  and CF.ID_PAIS = PAIS.ID ")
            .arg(cliente ? QStringLiteral("(CF.nome)As NomeFantasia, (CF.razao)As RazaoSocial,")
                         : QStringLiteral("(CF.nomefantasia)As NomeFantasia,"
                                          " (CF.razaosocial)As RazaoSocial,"),
                 cliente ? QStringLiteral("(CF.IE)As IE, ('0')As IM, (CF.RG)As Doc_Identidade,")
                         : QStringLiteral("(CF.insestadual)As IE, (CF.insmunicipal)As IM,"
                                          " (CF.CNPJ)As Doc_Identidade,"),
                 cliente ? QStringLiteral("CLIENTE") : QStringLiteral("FORNECEDOR"))
        + sWhere;
    return openSelection(DMServer->sdsClienteFornecedor_Dest_NFe, sql, {},
                         QStringLiteral("Cliente/Fornecedor Destino NFe"));
}

bool TDMClient::Selecionar_Cupom_NotaFiscal_Dest_NFe(const QString &sNomeTabela,
                                                     const QString &sWhere)
{
    const bool cupom = sNomeTabela.trimmed().toUpper() == QLatin1String("CUPOMITEM");
    QString sql;
    if (cupom) {
        sql = QStringLiteral(
            " Select (I.ID)As Sequencia, I.id_produto, P.codbar, P.DESCRICAOECF, P.descricaolonga,"
            " P.reffabricante, PNCM.ncm_sh, (I.ID_CFOP)As CFOP_Item, (I.quantidade)As Quantidade,"
            " (I.preco)As Valor_Unitario, (I.valordesconto)As ValorDesconto,"
            " (I.valoracrescimo)As ValorAcrescimo, (I.icms)As Taxa_ICMS, (I.ipi)As Taxa_IPI,"
            " (I.pis)As Taxa_PIS, (I.cofins)As Taxa_COFINS, (I.Base_ICMS)As Base_ICMS,"
            " (I.Valor_ICMS)As Valor_ICMS, (I.Valor_IPI)As Valor_IPI, (I.Valor_PIS)As Valor_PIS,"
            " (I.Valor_COFINS)As Valor_COFINS, (I.red_base_calc_icms)As Reducao_Base_Calc_ICMS,"
            " (I.valortotal)As Valor_Total, I.cst, (I.NCM)As NCM_Direto_Item, I.CST_IPI,"
            " UM.un_med_abreviatura, D.aliquota_fcp, D.aliquota_icms_dest, D.aliquota_icms_inter,"
            " D.aliquota_icms_part, D.valor_fcp, D.valor_icms_dest, D.valor_icms_remet, D.icms_bc,"
            " (0.0)As BASE_IMPOSTO_IMPORT, (0.0)As VALOR_IMPOSTO_IMPORT, (0.0)As VALOR_OUTRO "
            " From CUPOMITEM I"
            " inner join PRODUTO P on (I.ID_PRODUTO = P.ID)"
            " inner join PRODUTO_NCM_SH PNCM on (P.ID_NCM_SH = PNCM.ID)"
            " inner join UNIDADEMEDIDA UM on (P.ID_UNIDADEMEDIDA = UM.ID)"
            " left outer join cupomitem_difal D on (D.idcupom = I.idcupom and"
            " D.idcupomitem = I.id and D.id_empresa = I.id_empresa)"
            " Where 1=1 ");
    } else {
        sql = QStringLiteral(
            " Select (I.ID)As Sequencia, I.id_produto, P.codbar, P.DESCRICAOECF, P.descricaolonga,"
            " P.reffabricante, PNCM.ncm_sh, (CFOP.id)As CFOP_Item, (I.quantidade)As Quantidade,"
            " (I.valor_unitario)As Valor_Unitario, (I.valor_desconto)As ValorDesconto,"
            " (I.valor_acrescimo)As ValorAcrescimo, (I.taxa_icms)As Taxa_ICMS,"
            " (I.taxa_ipi)As Taxa_IPI, (I.taxa_pis)As Taxa_PIS, (I.taxa_cofins)As Taxa_COFINS,"
            " (I.Base_ICMS)As Base_ICMS, (I.Valor_ICMS)As Valor_ICMS, (I.Valor_IPI)As Valor_IPI,"
            " (I.Valor_PIS)As Valor_PIS, (I.Valor_COFINS)As Valor_COFINS,"
            " (I.red_base_calc_icms)As Reducao_Base_Calc_ICMS, (I.valor_total)As Valor_Total,"
            " I.cst, (I.NCM)As NCM_Direto_Item, I.CST_IPI, UM.un_med_abreviatura,"
            " D.aliquota_fcp, D.aliquota_icms_dest, D.aliquota_icms_inter, D.aliquota_icms_part,"
            " D.valor_fcp, D.valor_icms_dest, D.valor_icms_remet, D.icms_bc,"
            " I.BASE_IMPOSTO_IMPORT, I.VALOR_IMPOSTO_IMPORT, I.VALOR_OUTRO "
            " From NOTAFISCAL_ITEM I"
            " inner join PRODUTO P on (I.ID_PRODUTO = P.ID)"
            " inner join PRODUTO_NCM_SH PNCM on (P.ID_NCM_SH = PNCM.ID)"
            " inner join UNIDADEMEDIDA UM on (P.ID_UNIDADEMEDIDA = UM.ID)"
            " inner join CFOP on (I.ID_CFOP = CFOP.ID)"
            " left outer join notafiscal_item_difal D on (D.idnota = I.id_notafiscal and"
            " D.idnotaitem = I.id)"
            " Where 1=1 ");
    }
    return openSelection(DMServer->sdsItem_Produto_NFe, sql + sWhere + QStringLiteral(" order by i.id "),
                         {}, QStringLiteral("Venda Cupom/Nota Fiscal item NFe"));
}
