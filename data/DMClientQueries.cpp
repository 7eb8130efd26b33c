#include "data/DMClient.h"

#include "platform/ui/WaitCursor.h"

bool TDMClient::SelecionaEmpresasProdutoEstoque()
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" Select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME "
                                        "  From EMPRESA  order by ID "),
                         {}, QStringLiteral("Empresa Consulta"));
}

bool TDMClient::SelecionaCupomItemID_Cupom(int iIDCupom)
{
    return openSelection(cdsCupomItem,
                         QStringLiteral(" select *  from CUPOMITEM  where IDCUPOM = %1"
                                        " and ID_EMPRESA = %2")
                             .arg(iIDCupom)
                             .arg(idEmpresa_DM),
                         {}, QStringLiteral("Relatório Cupom Item ID_CUPOM 1"), {.disableControls = true});
}

bool TDMClient::LocalizaProdutoEmpresa(const QString &pSqlCompl)
{
    // The catalogue columns come from the product; sector, sub-sector, prices, stock and the
    // active flag from its stock row of the selected company.
    const QString sql =
        QStringLiteral(
            " select P.ID, PE.ID_PRODUTOSETOR, P.ID_ICMS, P.CODBAR, P.CLAFISC, P.COFINS,"
            " P.COMISSAO, P.CST, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.ESTOQUE,"
            " PE.ESTOQUEMIN, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, P.CONSIGNADO, P.VALIDADE,"
            " P.PATHFOTO, P.DTCADASTRO, P.DATA_ALT, P.ID_UNIDADEMEDIDA, PE.ID_PRODUTOSUBSETOR,"
            " PE.ULTIMOBALANCO, PE.DTULTIMOBALANCO, P.TAXA_PIS, P.TAXA_COFINS, P.TAXA_IPI,"
            " P.TAXA_ISSQN, P.TAXA_ICMS_ST, I.PORCICMS, PF.ID_FORNECEDOR, F.NOMEFANTASIA,"
            " F.RAZAOSOCIAL, P.ID_NCM_SH, P.NCM_SH, N.DESCRICAO as NCM_SH_DESCRICAO,"
            " P.ID_PRODUTO_MARCA, P.FOTO, P.FOTO_SIZE, N.NCM_SH as NCM_SH_1, P.SERVICO,"
            " P.QTDECAIXA, PE.ATIVO, P.DESCONTO_VIP, P.MARK_UP, P.ID_UNIDADE_MEDIDA_ENTRADA,"
            " P.DESCONTO_COMERCIAL, P.VALOR_DESC_COMERCIAL_AVISTA, P.VALOR_DESC_COMERCIAL_APRAZO,"
            " M.DESCRICAO as MARCA, S.DESCRICAO as SETOR, P.RED_BASE_CALC_ICMS,"
            " P.BASE_REFFABRICANTE, P.ID_CST_A, P.ID_CST_CSOSN, P.CST_ENTRADA, P.ID_CFOP,"
            " P.ID_TIPOPRODUTO, P.ID_ESTACAO, P.DT_ULTIMA_ENTRADA, P.CONSUMO_MEDIO"
            " from PRODUTO P"
            " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID and PE.ID_EMPRESA = %1"
            " left join ICMS I on I.ID = P.ID_ICMS"
            " left join PRODUTO_FORNECEDOR PF on PF.ID_PRODUTO = P.ID"
            " left join FORNECEDOR F on F.ID = PF.ID_FORNECEDOR"
            " left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH"
            " left join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA"
            " left join PRODUTOSETOR S on S.IDSETOR = PE.ID_PRODUTOSETOR"
            " where 1=1 ")
            .arg(idEmpresa_DM)
        + pSqlCompl;
    return openSelection(cdsConsProduto, sql, {}, QStringLiteral("Localiza Produto"));
}

bool TDMClient::RelNotaFiscal(const QDate &pDtInicio, const QDate &pDtFim,
                              const QString &pSqlCompl, const QString &pTipoOperacao,
                              bool bUsarData)
{
    QString sql = QString::fromLatin1(kNotaFiscalRelSelect)
                  + QStringLiteral(" and NF.TIPO_OPERACAO = ") + QuotedStr(pTipoOperacao);
    QVariantList params;
    if (bUsarData) {
        sql += QStringLiteral(" and NF.DATA_EMISSAO between :pa0 and :pa1 ");
        params << pDtInicio << pDtFim;
    }
    sql += pSqlCompl + QStringLiteral(" Order By 1 ");
    return openSelection(cdsNotaFiscalRel, sql, params, QStringLiteral("Relatório N.F.Entrada 2"));
}

QString TDMClient::Retorna_UF_do_Codigo(int iCodigo)
{
    WaitCursor wait(Qt::BusyCursor);
    try {
        return connection()
            ->value(QStringLiteral(" select UF_ESTADO  from UF  where ID = :pa0 "), {iCodigo})
            .toString()
            .trimmed();
    } catch (const DatabaseError &e) {
        reportSqlError(QStringLiteral("Retorno do UF "), e.message());
        return QString();
    }
}

QString TDMClient::Pega_NCM_Descricao(int pIDNCM)
{
    WaitCursor wait(Qt::BusyCursor);
    return connection()
        ->value(QStringLiteral(" Select NCM_SH From Produto_ncm_sh  where ID = :pa0 "), {pIDNCM})
        .toString()
        .trimmed();
}
