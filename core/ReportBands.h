#pragma once

#include "platform/report/Report.h"

// Bands several of the system's reports lay out alike, added to the report's definition.

// A second line under each record of a plain listing (TfFormBaseRelatorio::montarListagem):
// the bold caption at x, as wide as larguraRotulo, and the field right after it.
void adicionarSegundaLinhaListagem(Report::Definition &relatorio, double x, double larguraRotulo,
                                   const QString &rotulo, const QString &campo);

// The title band of an upright report over a period: the centred bold title and, under it,
// the period the opener fills in.
struct TituloPeriodo
{
    Report::Label *titulo, *periodo;
};
TituloPeriodo adicionarTituloPeriodo(Report::Definition &relatorio, const QString &titulo);
