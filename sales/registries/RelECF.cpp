/*
 * Lays out the fiscal printer listing in six columns with gaps of 2 between them, so widening one
 * means shifting those after it; the last ends at 177 + 13 = 190.
 */
#include "sales/registries/RelECF.h"

TfRelECF::TfRelECF(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelECF"));
    RLLabel10 = montarListagem(
        QStringLiteral("Listagem de ECF"),
        {
         {0, 15, QStringLiteral("ID"), QStringLiteral("ID")},
         {17, 45, QStringLiteral("Marca"), QStringLiteral("MARCA")},
         {64, 45, QStringLiteral("Modelo"), QStringLiteral("MODELO")},
         {111, 40, QStringLiteral("Série"), QStringLiteral("SERIE")},
         {153, 22, QStringLiteral("Firmware"), QStringLiteral("VERSAOFIRMWARE")},
         {177, 13, QStringLiteral("Ativo"), QStringLiteral("ATIVO")},
        });
}
