#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <initializer_list>

class BarChart;
class ClientDataSet;

// The pieces that the grouped sales reports (seller, sector, time, commission) lay out alike.
namespace RelCupomBandas {

// One column of a grouped listing: place and width in millimetres, caption, field and the
// number pattern (none for a text).
struct Coluna
{
    double x, largura;
    const char *titulo, *campo, *formato = nullptr;
};

// A text field kept within its area: a longer value (a payment condition's long name) is cut
// where the area ends, so that it never runs into the next column.
void campoNaColuna(Report::Band &band, const QRectF &area, const QString &campo,
                   const Report::TextStyle &estilo);

// The title band with the period label under the title; answers the period label.
Report::Label *titulo(Report::Definition &relatorio, const QString &texto);
// A group on campoGrupo whose header shows the title fields and the column captions, a
// detail line with the columns, and a group footer with the sums of the fields named.
void grupo(Report::Definition &relatorio, const QString &campoGrupo,
           std::initializer_list<Coluna> tituloGrupo, std::initializer_list<Coluna> colunas,
           std::initializer_list<Coluna> somas);
// A plain listing without groups: the column captions and one detail line a row.
void listagem(Report::Definition &relatorio, std::initializer_list<Coluna> colunas);
// The report's summary band with the sums of the fields named (under their captions, placed
// at their columns); answers the band so the caller may add more.
Report::Band &resumo(Report::Definition &relatorio, std::initializer_list<Coluna> somas,
                     double altura = 12);

// The bar chart of a time summary (cdsRelCupomHora) by number of sales or by net total, each
// bar labelled with its group's key (the weekday name where the rows have one).
void desenharGrafico(BarChart &grafico, const ClientDataSet &dados, bool porQuantidade,
                     const QString &tituloGrafico);

} // namespace RelCupomBandas
