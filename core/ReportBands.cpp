/*
 * Adds ready-made pieces to a report definition or its bands: a second detail line, a period
 * title, a record-count summary and matching header and detail columns.
 */
#include "core/ReportBands.h"

#include "platform/data/ClientDataSet.h"

#include <algorithm>

using namespace Report;

void adicionarSegundaLinhaListagem(Definition &relatorio, double x, double larguraRotulo,
                                   const QString &rotulo, const QString &campo)
{
    // The search result is dereferenced without a check, so the report must already have a detail
    // band; with several, the first one is changed.
    Band &detalhe = **std::find_if(relatorio.bands.begin(), relatorio.bands.end(),
                                   [](const auto &b) { return b->type == BandType::Detail; });
    // Two lines of 4.5 make up the 9, and the added line starts at 4.5.
    detalhe.height = 9;
    detalhe.text({x, 4.5, larguraRotulo, 4.5}, rotulo, bold(7));
    detalhe.field({x + larguraRotulo, 4.5, 40, 4.5}, campo, plain(7));
}

TituloPeriodo adicionarTituloPeriodo(Definition &relatorio, const QString &titulo)
{
    Band &band = relatorio.addBand(BandType::Title, 14);
    Label *rotulo = &band.label({0, 1, 190, 6}, titulo, bold(12, Qt::AlignCenter));
    // The period label starts empty; both pointers refer to labels on the band, so the caller can
    // change their text later.
    return {rotulo, &band.label({0, 7.5, 190, 5}, QString(), plain(9, Qt::AlignCenter))};
}

void adicionarResumoQuantidade(Definition &relatorio, ClientDataSet *ds, const QString &rotulo, double pontos)
{
    Band &res = relatorio.addBand(BandType::Summary, 8);
    res.line({0, 0.5, 190, 0.5});
    // Only the dataset pointer is captured, so the dataset must still exist when the report
    // prints; a closed one counts as 0.
    res.expression({0, 1.5, 120, 5},
                   [ds, rotulo](const Context &) {
                       return rotulo + QString::number(ds->active() ? ds->recordCount() : 0);
                   },
                   bold(pontos));
}

void adicionarColunas(Band &cabecalho, Band &detalhe, std::span<const ColunaFormatada> colunas,
                      double yTitulo)
{
    for (const ColunaFormatada &c : colunas) {
        // The presence of a format alone decides the alignment, and caption and value share it so
        // that they line up.
        const Qt::Alignment alinhamento =
            c.formato ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
        cabecalho.text({c.x, yTitulo, c.w, 5}, QString::fromUtf8(c.titulo), bold(8, alinhamento));
        detalhe.field({c.x, 0, c.w, 5}, QString::fromLatin1(c.campo), plain(8, alinhamento),
                      c.formato ? QString::fromLatin1(c.formato) : QString());
    }
}
