#include "products/stock/BaixaEstoque.h"

TfBaixaEstoque::TfBaixaEstoque(QWidget *owner) : TfMovimentoEstoqueManual(-1, owner)
{
    setObjectName(QStringLiteral("fBaixaEstoque"));
    setWindowTitle(QStringLiteral("Baixa Estoque"));
}
