#pragma once

#include "platform/report/Report.h"

#include <span>

class ClientDataSet;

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

// The closing band of a listing: a rule across the page and, in bold, the caption followed by
// how many records the dataset holds as it prints.
void adicionarResumoQuantidade(Report::Definition &relatorio, ClientDataSet *ds, const QString &rotulo,
                               double pontos);

// A column of a listing with figures: its caption and the field printed under it. A column with
// a number format is aligned right and prints the field in that format; one without is text on
// the left. (A listing of text alone is TfFormBaseRelatorio::montarListagem's.)
struct ColunaFormatada
{
    const char *titulo, *campo;
    double x, w;
    const char *formato = nullptr;
};
// The columns of a listing: each caption in bold 8 points on the header band, `yTitulo` mm
// from its top, and each field in 8 points at the top of the detail band, both 5 mm high.
void adicionarColunas(Report::Band &cabecalho, Report::Band &detalhe,
                      std::span<const ColunaFormatada> colunas, double yTitulo = 0.5);
