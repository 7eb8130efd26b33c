/*
 * Lists the supplier types in two columns, code and description; the title label is kept public
 * because TfCadFornecedorTipo changes its caption when printing.
 */
#include "customers/registry/RelFornecedorTipo.h"

TfRelFornecedorTipo::TfRelFornecedorTipo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFornecedorTipo"));
    RLLabelTitulo = montarListagem(QStringLiteral("Listagem de Tipos de Fornecedor"),
                                   {
                                       {0, 20, QStringLiteral("ID"), QStringLiteral("ID")},
                                       {22, 120, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
                                   });
}
