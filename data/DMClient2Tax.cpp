// SAT devices and states, the products of a company and the side items.
#include "data/DMClient2.h"

#include "data/DMClient2Selects.h"
#include "data/UserFeedback.h"

#include <QRegularExpression>

// --- products and tax tables
// -----------------------------------------------------------------------

bool TDMClient2::LocalizaSomenteProdutoEmpresa(const QString &pSqlCompl)
{
    return openSelection(cdsConsultaSomenteProduto,
                         QString::fromLatin1(DMClient2Selects::ConsultaSomenteProduto) + pSqlCompl,
                         {}, QStringLiteral("Localiza Produto"));
}

bool TDMClient2::SelecionaUF(const QString &sUF)
{
    return openSelection(cdsUF, QStringLiteral(" select *  from uf u  where u.uf_estado = :pa0 "),
                         {sUF}, QStringLiteral("Localiza UF"));
}

bool TDMClient2::SelecionaEquipamentosSat(const QString &sWhere)
{
    return openSelection(cdsSAT, QStringLiteral(" select *  from sat  where 1=1  ") + sWhere, {},
                         QStringLiteral("Localiza Sat"));
}

// --- side items ---------------------------------------------------------------------------------

bool TDMClient2::SelecionaProduto_Acomp(const QString &sWhere)
{
    return openSelection(cdsProduto_Acompan,
                         QStringLiteral(" select *  from produto_acompan pa  where 1=1 ") + sWhere,
                         {}, QStringLiteral("Localiza Produto Acompanhamento"));
}

bool TDMClient2::SelecionaProduto_AcompItem(int nIDProduto)
{
    return openSelection(
        cdsProduto_Acompan_Item,
        QStringLiteral(" select *  from produto_acompan_item pa  where pa.id_produto = :pa0 "),
        {nIDProduto}, QStringLiteral("Localiza Produto Acompanhamento Itens"));
}

bool TDMClient2::SelecionaProduto_AcompPorItem(int nIDProduto, int nIdItem)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select *  from produto_acompan_item pa "
                                        " where pa.id_produto = :pa0 and pa.ID_ACOMPAN = :pa1 "),
                         {nIDProduto, nIdItem},
                         QStringLiteral("Localiza Produto Acompanhamento Por Item"));
}

bool TDMClient2::ClonarProdutoAcompItem(int iID_PRODUTO, int iID_ACOMPAN, double dPR_VENDA)
{
    return runStatement(QStringLiteral(" insert into produto_acompan_item "
                                       "(id_produto, id_acompan, pr_venda, data_alt) "
                                       " values (:pa0, :pa1, :pa2, :pa3) "),
                        {iID_PRODUTO, iID_ACOMPAN, dPR_VENDA, QDateTime::currentDateTime()},
                        QStringLiteral("Clonar Produto Acompanhamento Item."),
                        QStringLiteral("Erro Insert SQL"));
}
