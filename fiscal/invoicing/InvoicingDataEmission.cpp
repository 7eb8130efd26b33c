// The invoicing module's reading of what the NF-e and NFC-e emission builds its document from:
// the recipient and the item lines.
#include "fiscal/invoicing/InvoicingData.h"

#include "data/DMServer.h"

// Both sources are read through one select whose three placeholders swap the names, the identity
// columns and the table, so the dataset gets the same column names from either. The municipality
// and country are joined by equality in the Where: a recipient whose ID_MUNICIPIO or ID_PAIS is
// null or matches no row gives an empty result, not a partly filled one. sWhere follows those
// conditions directly, so it has to begin with " and" and use the aliases CF, M or PAIS.
bool InvoicingData::Selecionar_ClienteFonrecedor_Dest_NFe(const QString &sNomeTabela,
                                                          const QString &sWhere)
{
    // Spaces and case are ignored, so " cliente " picks CLIENTE, while "CLIENTES" or an empty name
    // reads FORNECEDOR without any error.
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
    // sWhere was joined on after arg() had run, so a "%1" inside a condition stays as written. No
    // values are bound here: the condition has to carry its own.
    return openSelection(DMServer->sdsClienteFornecedor_Dest_NFe, sql, {},
                         QStringLiteral("Cliente/Fornecedor Destino NFe"));
}

// The two selects return the same column names in the same order, so whoever reads the dataset
// need not know which table the lines came from. A column added to one has to be added to the
// other. Sequencia is the line's own ID, not a count: lines with IDs 1 and 3 come out as 1 and 3.
bool InvoicingData::Selecionar_Cupom_NotaFiscal_Dest_NFe(const QString &sNomeTabela,
                                                         const QString &sWhere)
{
    const bool cupom = sNomeTabela.trimmed().toUpper() == QLatin1String("CUPOMITEM");
    QString sql;
    if (cupom) {
        // The import columns are constant zeros here, which keeps the shape equal to the nota's.
        // The DIFAL row is matched by sale, item and company, and its outer join keeps an item
        // that has none, with those columns null. The inner joins drop an item whose product has
        // no NCM or unit row.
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
            " (0.0)As BASE_IMPOSTO_IMPORT, (0.0)As VALOR_IMPOSTO_IMPORT, (0.0)As VALOR_OUTRO,"
            " (0.0)As VALOR_ADUANEIRAS, (0.0)As VALOR_IOF_IMPOSTO_IMPORT,"
            " I.TAXA_ICMS_ST, I.MVA_IVA "
            " From CUPOMITEM I"
            " inner join PRODUTO P on (I.ID_PRODUTO = P.ID)"
            " inner join PRODUTO_NCM_SH PNCM on (P.ID_NCM_SH = PNCM.ID)"
            " inner join UNIDADEMEDIDA UM on (P.ID_UNIDADEMEDIDA = UM.ID)"
            " left outer join cupomitem_difal D on (D.idcupom = I.idcupom and"
            " D.idcupomitem = I.id and D.id_empresa = I.id_empresa)"
            " Where 1=1 ");
    } else {
        // Unlike a sale's line, which hands over its ID_CFOP as it stands, a nota's line must find
        // its row in CFOP or it drops out of the result. The DIFAL row is matched by nota and item
        // alone.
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
            " I.BASE_IMPOSTO_IMPORT, I.VALOR_IMPOSTO_IMPORT, I.VALOR_OUTRO, I.VALOR_ADUANEIRAS,"
            " I.VALOR_IOF_IMPOSTO_IMPORT, I.TAXA_ICMS_ST,"
            " I.MVA_IVA "
            " From NOTAFISCAL_ITEM I"
            " inner join PRODUTO P on (I.ID_PRODUTO = P.ID)"
            " inner join PRODUTO_NCM_SH PNCM on (P.ID_NCM_SH = PNCM.ID)"
            " inner join UNIDADEMEDIDA UM on (P.ID_UNIDADEMEDIDA = UM.ID)"
            " inner join CFOP on (I.ID_CFOP = CFOP.ID)"
            " left outer join notafiscal_item_difal D on (D.idnota = I.id_notafiscal and"
            " D.idnotaitem = I.id)"
            " Where 1=1 ");
    }
    // "Where 1=1" lets every condition begin with " and" and keeps the statement valid when sWhere
    // is empty, though it then reads the lines of all documents. The ordering comes last, so
    // sWhere cannot bring an "order by" of its own.
    return openSelection(DMServer->sdsItem_Produto_NFe, sql + sWhere + QStringLiteral(" order by i.id "),
                         {}, QStringLiteral("Venda Cupom/Nota Fiscal item NFe"));
}
