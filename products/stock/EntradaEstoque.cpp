#include "products/stock/EntradaEstoque.h"

TfEntradaEstoque::TfEntradaEstoque(QWidget *owner) : TfMovimentoEstoqueManual(+1, owner)
{
    setObjectName(QStringLiteral("fEntradaEstoque"));
    setWindowTitle(QStringLiteral("Entrada Estoque Manual"));
}
