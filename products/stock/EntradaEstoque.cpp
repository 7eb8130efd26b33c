/*
 * Sets up the shared manual movement screen with sign +1, so the quantity typed is added to stock.
 */
#include "products/stock/EntradaEstoque.h"

#include "core/ScreenRegistry.h"

TfEntradaEstoque::TfEntradaEstoque(QWidget *owner) : TfMovimentoEstoqueManual(+1, owner)
{
    setObjectName(QStringLiteral("fEntradaEstoque"));
    setWindowTitle(QStringLiteral("Entrada Estoque Manual"));
}

static const bool registeredTfEntradaEstoque = ScreenRegistry::add<TfEntradaEstoque>();
