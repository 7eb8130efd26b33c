/*
 * Builds the units-of-measure listing from a table of columns, each with left position, width,
 * heading and dataset field, and keeps the title label in RLLabelTitulo so that its text can be
 * changed later.
 */
#include "products/registry/RelUnidadeMedida.h"

TfRelUnidadeMedida::TfRelUnidadeMedida(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelUnidadeMedida"));
    RLLabelTitulo = montarListagem(
        QStringLiteral("Listagem de Unidades de Medida"),
        {
         {0, 20, QStringLiteral("ID"), QStringLiteral("ID")},
         {22, 80, QStringLiteral("Descrição"), QStringLiteral("DESCRICAO")},
         {105, 25, QStringLiteral("Abrev. NF-e"), QStringLiteral("UN_MED_ABREVIATURA")},
         {132, 30, QStringLiteral("Multiplicador"), QStringLiteral("MULTIPLICADOR")},
         {165, 20, QStringLiteral("Ativo"), QStringLiteral("ATIVO")},
        });
}
