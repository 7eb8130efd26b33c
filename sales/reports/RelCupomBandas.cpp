/*
 * Supplies the building blocks for reports on a 190-wide page: title, grouped or plain listing,
 * summary and a bar chart. One Coluna list drives headings, values and totals alike, so they share
 * positions and widths. A column's formato decides its treatment: with one it is a right-aligned
 * formatted field, without one it is left-aligned text cut to fit.
 */
#include "sales/reports/RelCupomBandas.h"

#include "platform/data/ClientDataSet.h"
#include "platform/ui/BarChart.h"

#include <QFont>
#include <QFontMetricsF>

using namespace Report;

namespace RelCupomBandas {

namespace {

TextStyle estilo(const Coluna &c, bool negrito)
{
    const Qt::Alignment a = c.formato ? Qt::AlignRight | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter;
    return negrito ? bold(7, a) : plain(7, a);
}

// Each cell is 1 narrower than its column, which keeps neighbours apart. The indent moves a cell
// without narrowing it: x 20, width 30 and indent 2 give a cell from 22 to 51.
void linhaDeCampos(Band &band, double y, std::initializer_list<Coluna> colunas, bool negrito,
                   double recuo = 0)
{
    for (const Coluna &c : colunas) {
        const QRectF r{c.x + recuo, y, c.largura - 1, 4.5};
        if (c.formato)
            band.field(r, QString::fromLatin1(c.campo), estilo(c, negrito), QString::fromLatin1(c.formato));
        else
            campoNaColuna(band, r, QString::fromLatin1(c.campo), estilo(c, negrito));
    }
}

void titulos(Band &band, double y, std::initializer_list<Coluna> colunas)
{
    for (const Coluna &c : colunas)
        band.text({c.x, y, c.largura - 1, 4.5}, QString::fromUtf8(c.titulo), estilo(c, true));
}

void somasEm(Band &band, double y, std::initializer_list<Coluna> somas)
{
    for (const Coluna &c : somas)
        band.sum({c.x, y, c.largura - 1, 4.5}, QString::fromLatin1(c.campo),
                 QString::fromLatin1(c.formato ? c.formato : "#,##0.00"), estilo(c, true));
}

} // namespace

void campoNaColuna(Band &band, const QRectF &area, const QString &campo, const TextStyle &estilo)
{
    const double largura = area.width();
    // The lambda runs later, when the band evaluates the expression, so it captures copies;
    // references to these parameters would dangle by then.
    band.expression(area,
                    [campo, estilo, largura](const Context &c) {
                        QFont fonte(estilo.family);
                        fonte.setPointSizeF(estilo.pointSize);
                        fonte.setBold(estilo.bold);
                        const QFontMetricsF medida(fonte);
                        // The metrics are in pixels and the column width in millimetres, hence the
                        // conversion through 25.4 mm per inch: 49 mm at 96 dpi allows about 185
                        // pixels before the text is elided.
                        return medida.elidedText(c.text(campo), Qt::ElideRight,
                                                 largura * medida.fontDpi() / 25.4);
                    },
                    estilo);
}

Label *titulo(Definition &relatorio, const QString &texto)
{
    Band &band = relatorio.addBand(BandType::Title, 16);
    band.label({0, 1, 190, 6}, texto, bold(12, Qt::AlignCenter));
    TextStyle periodo = plain(8, Qt::AlignCenter);
    periodo.wrap = true;
    // The second label starts empty and its address is returned for the caller to fill in. It
    // belongs to the band, so the pointer must not outlive the report definition.
    return &band.label({0, 7.5, 190, 8}, QString(), periodo);
}

void grupo(Definition &relatorio, const QString &campoGrupo, std::initializer_list<Coluna> tituloGrupo,
           std::initializer_list<Coluna> colunas, std::initializer_list<Coluna> somas)
{
    // Header and footer name the same campoGrupo, so the totals close the group that the header
    // opened.
    Band &cabecalho = relatorio.addBand(BandType::GroupHeader, 12, campoGrupo);
    cabecalho.frame({0, 0.5, 190, 5.5}, 0.1);
    // The group's title sits inside its frame.
    linhaDeCampos(cabecalho, 1, tituloGrupo, true, 2);
    titulos(cabecalho, 6.5, colunas);
    cabecalho.line({0, 11.5, 190, 11.5}, 0.1);
    Band &detalhe = relatorio.addBand(BandType::Detail, 4.5);
    linhaDeCampos(detalhe, 0, colunas, false);
    Band &rodape = relatorio.addBand(BandType::GroupFooter, 8, campoGrupo);
    rodape.line({0, 0.5, 190, 0.5}, 0.1);
    somasEm(rodape, 1, somas);
}

void listagem(Definition &relatorio, std::initializer_list<Coluna> colunas)
{
    Band &cabecalho = relatorio.addBand(BandType::ColumnHeader, 6);
    titulos(cabecalho, 0.5, colunas);
    cabecalho.line({0, 5.8, 190, 5.8});
    Band &detalhe = relatorio.addBand(BandType::Detail, 4.5);
    linhaDeCampos(detalhe, 0, colunas, false);
}

Band &resumo(Definition &relatorio, std::initializer_list<Coluna> somas, double altura)
{
    // Headings start at 2 and totals end at 6.5 + 4.5 = 11, so altura must be at least 11.
    // Anything beyond that is room for what the caller adds to the returned band.
    Band &band = relatorio.addBand(BandType::Summary, altura);
    band.line({0, 1, 190, 1});
    titulos(band, 2, somas);
    somasEm(band, 6.5, somas);
    return band;
}

void desenharGrafico(BarChart &grafico, const ClientDataSet &dados, bool porQuantidade,
                     const QString &tituloGrafico)
{
    static const QColor kCores[] = {QColor(0x2e, 0x6d, 0xb4), QColor(0xe0, 0x8a, 0x1e),
                                    QColor(0x3a, 0x9a, 0x4a), QColor(0xc0, 0x39, 0x2b),
                                    QColor(0x8e, 0x44, 0xad), QColor(0x16, 0xa0, 0x85)};
    // Clearing comes before the checks below, so a closed dataset or a missing HORA or value field
    // leaves an empty titled chart instead of old bars.
    grafico.clear();
    grafico.setTitle(tituloGrafico);
    grafico.setValueFormat(porQuantidade ? QStringLiteral("0") : QStringLiteral("#,##0.00"));
    const Field *hora = dados.findField(QStringLiteral("HORA"));
    const Field *dia = dados.findField(QStringLiteral("DIASEMANA"));
    const Field *valor = dados.findField(porQuantidade ? QStringLiteral("QTDEVENDAS")
                                                       : QStringLiteral("TOTALLIQUIDO"));
    if (!dados.active() || !hora || !valor)
        return;
    for (int row = 0; row < dados.recordCount(); ++row) {
        // DIASEMANA is optional: a non-blank weekday labels the bar, otherwise the hour does.
        QString rotulo = dia ? dados.valueAt(row, dia).toString().trimmed() : QString();
        if (rotulo.isEmpty())
            rotulo = dados.valueAt(row, hora).toString();
        // The six colours repeat by row, so row 6 takes the first one again.
        grafico.addBar(rotulo, dados.valueAt(row, valor).toDouble(), kCores[row % 6]);
    }
}

} // namespace RelCupomBandas
