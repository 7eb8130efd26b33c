// VIP discounts, the company cheque-number check, the mobile app's settings, opening hours and
// messages, the loyalty programme and the kinds of daily stock entry.
#include "data/DMClient2.h"

#include "data/UserFeedback.h"

// Shares cdsDesconto_VIP with SelecionaDescontoVIP, so whichever ran last decides its rows. The
// lookDescontoVIP field of the product discounts searches this dataset too: after a call for
// discount 3 it can find the description of discount 3 and of no other.
bool TDMClient2::SelecionaDescontoVIPID(int nIDDesconto)
{
    return openSelection(cdsDesconto_VIP,
                         QStringLiteral(" select * from desconto_vip d where d.id = :pa0 "),
                         {nIDDesconto}, QStringLiteral("Localiza Desconto VIP ID"));
}

bool TDMClient2::SelecionaDescontoVIP(const QString &sWhere)
{
    // sWhere starts with "and", or is empty to load the discounts without a restriction, which is
    // what the lookup of the product discounts needs to resolve any of them.
    return openSelection(cdsDesconto_VIP,
                         QStringLiteral(" select * from desconto_vip d where 1=1 ") + sWhere, {},
                         QStringLiteral("Localiza Desconto VIP ID"));
}

bool TDMClient2::SelecionarDescontoVIP_ProdutoID(int pID_Produto)
{
    // Bound controls are held still while the rows load, so a screen does not follow each step of
    // the reopening.
    Selection how;
    how.disableControls = true;
    return openSelection(
        cdsProduto_Desconto_VIP,
        QStringLiteral(" select * from produto_desconto_vip p where p.id_produto = :pa0"),
        {pID_Produto}, QStringLiteral("Seleciona Desconto VIP Produto ID"), how);
}

// Reads the discount of one product under one VIP discount into a dataset of its own, leaving the
// rows of cdsProduto_Desconto_VIP in place. A pair without a row gives an empty dataset, so check
// for a row before using DESCONTO.
bool TDMClient2::SelecionarDescontoVIPProdDescontoID(int pID_Produto, int pIDDesconto)
{
    Selection how;
    how.disableControls = true;
    // The values bind by position: the first in the list is :pa0, the product, and the second
    // :pa1, the discount. Both are ints, so swapping them would go unnoticed by the compiler.
    return openSelection(cdsConsProdutoDescontoVIP,
                         QStringLiteral(" select p.desconto  from produto_desconto_vip p "
                                        " where p.id_produto = :pa0 and p.id_desconto_vip = :pa1"),
                         {pID_Produto, pIDDesconto},
                         QStringLiteral("Seleciona Desconto VIP Produto Desconto ID"), how);
}

// --- the mobile app and opening hours
// --------------------------------------------------------------

bool TDMClient2::SelecionaConfigApp_Empresa(int pID_Empresa)
{
    return openSelection(cdsConfig_App,
                         QStringLiteral(" select *  from config_app c  where c.id_empresa = :pa0 "),
                         {pID_Empresa}, QStringLiteral("Seleciona Config App"));
}

bool TDMClient2::SelecionaEmpresaHorarios(int pID_Empresa)
{
    // The query has no "order by", so the days may come in any order.
    return openSelection(
        cdsEmpresa_Horarios,
        QStringLiteral(" select *  from empresa_horarios e  where e.id_empresa = :pa0 "),
        {pID_Empresa}, QStringLiteral("Seleciona Empresa Horarios"));
}

// Tests in cdsAuxiliar__ rather than cdsEmpresa_Horarios, so the hours on screen are not
// disturbed. The condition leaves out the row's own ID, so a row already stored for that day
// counts even if it is the one being edited.
bool TDMClient2::VerificaHorarioExistenteNoDia(int pID_Empresa, int pID_DIA)
{
    return selectExists(cdsAuxiliar__,
                        QStringLiteral(" select *  from empresa_horarios e "
                                       " where e.id_empresa = :pa0 and e.id_dia = :pa1 "),
                        {pID_Empresa, pID_DIA},
                        QStringLiteral("Seleciona Auxiliar Empresa Horarios"));
}

bool TDMClient2::SelecionaAPP_Mensagens(int pID_Empresa)
{
    return openSelection(
        cdsApp_Mensagens,
        QStringLiteral(" select *  from APP_MENSAGENS a  where a.id_empresa = :pa0 "),
        {pID_Empresa}, QStringLiteral("Seleciona App Mensagens"));
}

// --- loyalty -----------------------------------------------------------------------------------

bool TDMClient2::SelecionaFidelidadeEmpresa(int pID_Empresa, const QString &sWhere,
                                            const QString &sOrder)
{
    // The company condition is already there, so sWhere starts with "and", for example " and f.id
    // = 3", and sOrder with " order by". Only :pa0 gets a value, so the added texts must not bring
    // placeholders of their own.
    return openSelection(
        cdsFidelidade,
        QStringLiteral(" select *  from fidelidade f  where f.id_empresa = :pa0 ") + sWhere +
            sOrder,
        {pID_Empresa}, QStringLiteral("Seleciona Fidelidade"));
}

// Runs the query of SelecionaFidelidadeEmpresa into a second dataset, so a search does not replace
// the rows held in cdsFidelidade. A change to one query usually belongs in both.
bool TDMClient2::SelecionaConsFidelidadeEmpresa(int pID_Empresa, const QString &sWhere,
                                                const QString &sOrder)
{
    return openSelection(
        cdsConsFidelidade,
        QStringLiteral(" select *  from fidelidade f  where f.id_empresa = :pa0 ") + sWhere +
            sOrder,
        {pID_Empresa}, QStringLiteral("Seleciona Consulta Fidelidade"));
}

bool TDMClient2::SelecionaFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa)
{
    return openSelection(cdsFidelidade_Produto,
                         QStringLiteral(" select *  from fidelidade_produto f "
                                        " where f.id_fidelidade = :pa0 and f.id_empresa = :pa1  "),
                         {pID_Fidelidade, pID_Empresa}, QStringLiteral("Seleciona Fidelidade"));
}

// Selects the same rows as SelecionaFidelidadeProdutos, but into cdsAuxiliar__, which leaves
// cdsFidelidade_Produto free to hold another programme's products. VerificaHorarioExistenteNoDia
// uses the same auxiliary dataset, so finish reading these rows before calling it.
bool TDMClient2::SelecionaClonarFidelidadeProdutos(int pID_Fidelidade, int pID_Empresa)
{
    return openSelection(cdsAuxiliar__,
                         QStringLiteral(" select *  from fidelidade_produto f "
                                        " where f.id_fidelidade = :pa0 and f.id_empresa = :pa1  "),
                         {pID_Fidelidade, pID_Empresa},
                         QStringLiteral("Seleciona Clonar Fidelidade Produtos"));
}

bool TDMClient2::SelecionaFidelidadeBrindes(int pID_Fidelidade, int pID_Empresa)
{
    // The dataset's key is programme, company and product. The query fixes the first two, so
    // ID_PRODUTO alone tells the loaded rows apart.
    return openSelection(cdsFidelidade_Brindes,
                         QStringLiteral(" select *  from fidelidade_brindes f "
                                        " where f.id_fidelidade = :pa0 and f.id_empresa = :pa1  "),
                         {pID_Fidelidade, pID_Empresa},
                         QStringLiteral("Seleciona Fidelidade Brindes"));
}

// The join matches sale and company together, and drops entries whose sale is not found or whose
// pdv_cancelado is null, since null does not equal 'N'. Selecting f.* keeps the sale's columns out
// of the dataset. sWhere may use both aliases, but must qualify id_empresa, which exists in both
// tables.
bool TDMClient2::SelecionaConsFidelidadeCupomEmpresa(int pID_Empresa, const QString &sWhere,
                                                     const QString &sOrder)
{
    // The loyalty entries of sales not cancelled.
    return openSelection(
        cdsFidelidade_Cupom,
        QStringLiteral(" select f.*  from fidelidade_cupom f, cupomfiscal cf "
                       " where f.id_cupom = cf.idcupom and f.id_empresa = cf.id_empresa and "
                       "       cf.pdv_cancelado = 'N' and f.id_empresa = :pa0 ") +
            sWhere + sOrder,
        {pID_Empresa}, QStringLiteral("Seleciona Fidelidade Cupom"));
}
