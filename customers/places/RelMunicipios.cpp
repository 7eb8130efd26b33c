/*
 * Lays out the municipality listing as four columns and keeps the title label that montarListagem
 * returns, so a caller can change its caption before the preview.
 */
#include "customers/places/RelMunicipios.h"

TfRelMunicipios::TfRelMunicipios(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelMunicipios"));
    RLLabelTitulo = montarListagem(
        QStringLiteral("Listagem de Municípios"),
        {
         {0, 20, QStringLiteral("Código ID"), QStringLiteral("ID")},
         {22, 25, QStringLiteral("Cód. IBGE"), QStringLiteral("CD_PREVIDENCIA")},
         {50, 115, QStringLiteral("Descrição"), QStringLiteral("NOMEACENTUADO")},
         {170, 20, QStringLiteral("UF"), QStringLiteral("UF")},
        });
}
