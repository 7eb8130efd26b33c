// The stock addresses (address, height and position) and the history of the romaneio packages'
// moves between them.
#include "products/warehouse/WarehouseData.h"

namespace {

// Bound grids wait for the new rows.
Selection warehouseControlsHeld()
{
    Selection how;
    how.disableControls = true;
    return how;
}

} // namespace

// First level of the address tree: one company's addresses. sSqlWhere lands between the company
// condition and the order by, so it must be empty or continue the where clause, as in " and
// endereco = 'A'". It becomes part of the SQL text; only the company id is bound.
bool WarehouseData::SelecionaEndereco_Estoque(int iIDEmpresa, const QString &sSqlWhere)
{
    return openSelection(
        cdsENDERECO_ESTOQUE,
        QStringLiteral(" Select *  from Endereco_Estoque  where Id_empresa = :pa0 ") + sSqlWhere +
            QStringLiteral(" order by endereco "),
        {iIDEmpresa}, QStringLiteral("Seleciona Endereco Estoque"), warehouseControlsHeld());
}

// Second level: the heights under one address. iIDEndereco is the id of an ENDERECO_ESTOQUE row,
// and sSqlWhere follows the same rule as in SelecionaEndereco_Estoque.
bool WarehouseData::SelecionaEnd_EstoqueAlturaPorEndereco(int iIDEndereco, int iIDEmpresa,
                                                          const QString &sSqlWhere)
{
    return openSelection(cdsEnd_Estoque_Altura,
                         QStringLiteral(" Select *  from END_ESTOQUE_ALTURA "
                                        " where ID_END_ESTOQUE = :pa0 and Id_empresa = :pa1 ") +
                             sSqlWhere + QStringLiteral(" order by ALTURA "),
                         {iIDEndereco, iIDEmpresa},
                         QStringLiteral("Seleciona Endereco Estoque Altura"),
                         warehouseControlsHeld());
}

// Third level: the positions under one height of one address. Both parent ids must match, so a
// height id paired with another address's id gives no rows.
bool WarehouseData::SelecionaEnd_EstoqueNumeroPorEnderecoAltura(int iIDEndereco, int iIDAltura,
                                                                int iIDEmpresa,
                                                                const QString &sSqlWhere)
{
    return openSelection(cdsEnd_Estoque_Numero,
                         QStringLiteral(" Select *  from END_ESTOQUE_NUMERO "
                                        " where ID_END_EST_ALT  = :pa0 and ID_END_ESTOQUE = :pa1 "
                                        " and Id_empresa = :pa2 ") +
                             sSqlWhere + QStringLiteral(" order by NUMERO "),
                         {iIDAltura, iIDEndereco, iIDEmpresa},
                         QStringLiteral("Seleciona Endereco Estoque Numero"),
                         warehouseControlsHeld());
}

// Reads the raw history rows of one product in date order, with ids instead of names;
// SelecionaProduto_RomaneioHistMontaSQL resolves them for display.
bool WarehouseData::SelecioProduto_RomaneioHistPorProduto(int iIDProduto, int iIDEmpresa)
{
    return openSelection(
        cdsProduto_Romaneio_Hist,
        QStringLiteral(" Select *  from PRODUTO_ROMANEIO_HIST "
                       " where ID_PRODUTO  = :pa0 and ID_EMPRESA = :pa1  order by DATA "),
        {iIDProduto, iIDEmpresa}, QStringLiteral("Seleciona Historico do Produto Romaneio"),
        warehouseControlsHeld());
}

// sWhere is appended after the company condition, so it must start with "and" or be empty. Its
// columns need the query's aliases, such as prh.id_produto, because names like id_empresa exist in
// several of the joined tables.
bool WarehouseData::SelecionaProduto_RomaneioHistMontaSQL(int iIDEmpresa, const QString &sWhere)
{
    // The inner joins drop a history row when its package, product, user, address, height or
    // position has no match. Height and position are matched on their parents and company as well
    // as their id. Address A, height 2 and position 3 come out as "A:2-3" in endereco.
    return openSelection(
        cdsConsProduto_Romaneio_Hist,
        QStringLiteral(
            " select prh.data, prh.hora, u.nome as nome_usuario, p.descricaolonga, "
            " p.reffabricante, p.codbar, "
            " (ee.endereco || ':' || ea.altura || '-' || en.numero) as endereco, "
            " prh.id_romaneio "
            " from produto_romaneio_hist prh "
            " inner join produto_romaneio pr on (pr.id = prh.id_romaneio "
            "  and pr.id_empresa = prh.id_empresa) "
            " inner join produto p on (p.id = prh.id_produto) "
            " inner join usuario u on (u.pkidusuario = prh.id_usuario) "
            " inner join endereco_estoque ee on (ee.id = prh.id_endereco "
            "  and ee.id_empresa = prh.id_empresa) "
            " inner join end_estoque_altura ea on (ea.id = prh.id_end_altura "
            "  and ea.id_empresa = prh.id_empresa and ea.id_end_estoque = prh.id_endereco) "
            " inner join end_estoque_numero en on (en.id = prh.id_end_numero "
            "  and en.id_empresa = prh.id_empresa and en.id_end_est_alt = prh.id_end_altura "
            "  and en.id_end_estoque = prh.id_endereco) "
            " where prh.id_empresa = :pa0 ") +
            sWhere + QStringLiteral(" order by prh.data "),
        {iIDEmpresa}, QStringLiteral("Seleciona Historico do Produto Romaneio Monta SQL"),
        warehouseControlsHeld());
}
