/*
 * Turns the shared manual movement screen into a withdrawal by passing -1 to its base class.
 */
#include "products/stock/BaixaEstoque.h"

#include "core/ScreenRegistry.h"

TfBaixaEstoque::TfBaixaEstoque(QWidget *owner) : TfMovimentoEstoqueManual(-1, owner)
{
    setObjectName(QStringLiteral("fBaixaEstoque"));
    setWindowTitle(QStringLiteral("Baixa Estoque"));
}

static const bool registeredTfBaixaEstoque = ScreenRegistry::add<TfBaixaEstoque>();
