/*
 * Draws the bands of the sector reports from a list of columns, so that the caption, value and sum
 * of a column share one edge and width. corpo does the drawing, and its group field decides
 * between a plain list and a grouped one. cabecalho makes the function corpo calls to fill the top
 * of the group header, and segundoRelatorio prepares a second layout before its bands are added.
 */
#include "sales/quotes/RelOrcamentoSetorBands.h"

#include "core/FormBaseRelatorio.h"

namespace RelOrcamentoSetor {

using namespace Report;

namespace {

const QString kOrcamento = QStringLiteral(" - \"Orçamento\"");
const QString kDinheiro = QStringLiteral("#,##0.00");

} // namespace

QString titulo(const QString &texto)
{
    return texto + kOrcamento;
}

void corpo(Definition &relatorio, const std::vector<Coluna> &colunas, const QString &grupo,
           const std::function<void(Band &)> &cabecalhoGrupo, const QString &totalGrupo,
           const QString &totalGeral)
{
    const TextStyle rotulo = bold(8);
    const TextStyle numero = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle total = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    Band &titulos = grupo.isEmpty() ? relatorio.addBand(BandType::ColumnHeader, 12)
                                    : relatorio.addBand(BandType::GroupHeader, 12, grupo);
    // Texts added here have the top 6.5 of the band; the column captions start below that.
    if (cabecalhoGrupo)
        cabecalhoGrupo(titulos);
    for (const Coluna &c : colunas)
        titulos.text({c.x, 6.5, c.largura, 5}, c.titulo,
                     c.numero ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : rotulo);
    titulos.line({0, 11.7, 190, 11.7}, 0.1);
    Band &linha = relatorio.addBand(BandType::Detail, 4.5);
    // The field name picks the format: a numeric field containing "Quantidade", in this exact
    // case, is shown without decimals, others with two.
    for (const Coluna &c : colunas)
        linha.field({c.x, 0, c.largura, 4.5}, c.campo, c.numero ? numero : plain(8),
                    c.numero
                        ? (c.campo.contains(QLatin1String("Quantidade")) ? QStringLiteral("0") : kDinheiro)
                        : QString());
    auto somas = [&](Band &band, const QString &texto) {
        band.line({70, 0.5, 190, 0.5}, 0.1);
        band.text({40, 1, 80, 5}, texto, bold(8, Qt::AlignRight | Qt::AlignVCenter));
        for (const Coluna &c : colunas)
            if (c.numero)
                band.sum({c.x, 1, c.largura, 5}, c.campo,
                         c.campo.contains(QLatin1String("Quantidade")) ? QStringLiteral("0") : kDinheiro,
                         total);
    };
    if (!grupo.isEmpty())
        somas(relatorio.addBand(BandType::GroupFooter, 8, grupo), totalGrupo);
    somas(relatorio.addBand(BandType::Summary, 8), totalGeral);
}

std::function<void(Band &)> cabecalho(std::vector<std::pair<QString, QString>> pares)
{
    return [pares = std::move(pares)](Band &band) {
        double x = 0;
        for (const auto &[titulo, campo] : pares) {
            band.text({x, 1, 15, 5}, titulo, bold(8));
            band.field({x + 15, 1, 75, 5}, campo, bold(8));
            // A pair takes 15 + 75 = 90 plus a gap of 5. Two pairs end at 185, within the width of
            // 190; a third would start at 190.
            x += 95;
        }
    };
}

void segundoRelatorio(const TfFormBaseRelatorio &form, Definition &relatorio, ClientDataSet *dataSet)
{
    relatorio.title = form.RLReport.title;
    relatorio.margins = form.RLReport.margins;
    relatorio.dataSet = dataSet;
}

} // namespace RelOrcamentoSetor
