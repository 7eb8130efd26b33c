/*
 * Defines the ICMS listing through montarListagem, one entry for each column, and keeps the title
 * label it returns.
 */
#include "products/registry/RelICMS.h"

TfRelICMS::TfRelICMS(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelICMS"));
    RLLabelTitulo = montarListagem(
        QStringLiteral("Listagem de ICMS"),
        {
         {0, 30, QStringLiteral("ID"), QStringLiteral("ID")},
         {35, 40, QStringLiteral("% ICMS"), QStringLiteral("PORCICMS")},
        });
}
