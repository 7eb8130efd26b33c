/*
 * Defines the NCM/SH listing through montarListagem and keeps the title label. Each entry starts
 * just past the previous one, and the last ends at 172 + 18 = 190.
 */
#include "products/registry/RelProdutoNCN.h"

TfRelProdutoNCN::TfRelProdutoNCN(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelProdutoNCN"));
    RLLabelTitulo = montarListagem(
        QStringLiteral("Listagem de NCM / SH de Produto"),
        {
         {0, 20, QStringLiteral("ID"), QStringLiteral("ID")},
         {22, 30, QStringLiteral("NCM / SH"), QStringLiteral("NCM_SH")},
         {55, 115, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
         {172, 18, QStringLiteral("IBPT"), QStringLiteral("ID_FISCO_IBPT")},
        });
}
