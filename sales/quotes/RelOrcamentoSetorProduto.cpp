/*
 * Builds two sector reports, a summary by sector and a detail by product, each with a second
 * layout by sub-sector. Both constructors take the same course: data set, title and body of
 * RLReport, then page, data set, header, footer, title and body of RLReportSubSetor. corpo draws
 * all four bodies from column lists, so the reports differ in their fields, grouping and texts.
 * DMRelClient has to be set before either report is constructed, because its data sets are read
 * there.
 */
#include "sales/quotes/RelOrcamentoSetorProduto.h"

#include "core/ReportBands.h"
#include "reports/DMRelClient.h"

namespace {

using namespace Report;

const QString kOrcamento = QStringLiteral(" - \"Orçamento\"");
const QString kDinheiro = QStringLiteral("#,##0.00");

struct Coluna
{
    // Left edge and width, used alike for the caption, the value and the sum of the column.
    double x, largura;
    QString titulo, campo;
    // A numeric column is right-aligned, gets a number format and is summed in the footer bands;
    // the others are plain text.
    bool numero;
};

// Captions over the rows, one row per record, the sums of a group in its footer and of all at
// the end. The two numeric columns are the amount sold and the quantity.
void corpo(Definition &relatorio, const std::vector<Coluna> &colunas, const QString &grupo,
           const std::function<void(Band &)> &cabecalhoGrupo, const QString &totalGrupo,
           const QString &totalGeral)
{
    const TextStyle rotulo = bold(8);
    const TextStyle numero = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle total = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    // With a group field the captions belong to the group header and so come with each group;
    // without one they form a column header. The height of 12 holds the group's texts at 1, the
    // captions at 6.5 and the rule at 11.7.
    Band &titulos = grupo.isEmpty() ? relatorio.addBand(BandType::ColumnHeader, 12)
                                    : relatorio.addBand(BandType::GroupHeader, 12, grupo);
    // The sector summary passes an empty function; calling it without this test would throw
    // std::bad_function_call.
    if (cabecalhoGrupo)
        cabecalhoGrupo(titulos);
    for (const Coluna &c : colunas)
        titulos.text({c.x, 6.5, c.largura, 5}, c.titulo,
                     c.numero ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : rotulo);
    titulos.line({0, 11.7, 190, 11.7}, 0.1);
    Band &linha = relatorio.addBand(BandType::Detail, 4.5);
    // The format depends on the field name: xSomaQuantidade contains "Quantidade" and is shown
    // without decimals, xSomaPrVendido does not and gets two. A new quantity field needs that word
    // in its name, in the same case.
    for (const Coluna &c : colunas)
        linha.field({c.x, 0, c.largura, 4.5}, c.campo, c.numero ? numero : plain(8),
                    c.numero ? (c.campo.contains(QLatin1String("Quantidade")) ? QStringLiteral("0") : kDinheiro)
                             : QString());
    auto somas = [&](Band &band, const QString &texto) {
        band.line({70, 0.5, 190, 0.5}, 0.1);
        // The caption is right-aligned and ends at 40 + 80 = 120, where the first numeric column
        // of these reports begins. A numeric column placed further left would print its sum over
        // it.
        band.text({40, 1, 80, 5}, texto, bold(8, Qt::AlignRight | Qt::AlignVCenter));
        for (const Coluna &c : colunas)
            if (c.numero)
                band.sum({c.x, 1, c.largura, 5}, c.campo,
                         c.campo.contains(QLatin1String("Quantidade")) ? QStringLiteral("0") : kDinheiro, total);
    };
    // The footer uses the same field as the group header, so its sums cover the rows printed under
    // that header. Without a group only the final sums remain.
    if (!grupo.isEmpty())
        somas(relatorio.addBand(BandType::GroupFooter, 8, grupo), totalGrupo);
    somas(relatorio.addBand(BandType::Summary, 8), totalGeral);
}

// A header line with a caption and its field, at the group header's top.
std::function<void(Band &)> cabecalho(std::vector<std::pair<QString, QString>> pares)
{
    // The pairs are moved into the returned function, which therefore stays valid after cabecalho
    // has ended.
    return [pares = std::move(pares)](Band &band) {
        double x = 0;
        for (const auto &[titulo, campo] : pares) {
            band.text({x, 1, 15, 5}, titulo, bold(8));
            band.field({x + 15, 1, 75, 5}, campo, bold(8));
            // Each pair takes 90 and a gap of 5, so the second starts at 95 and ends at 185. There
            // is no room for a third within 190.
            x += 95;
        }
    };
}

// The second layout takes the first one's page and the data set of its own query.
void segundoRelatorio(const TfFormBaseRelatorio &form, Definition &relatorio, ClientDataSet *dataSet)
{
    // Takes the values RLReport has at this moment, so both layouts match only if its title and
    // margins are already final.
    relatorio.title = form.RLReport.title;
    relatorio.margins = form.RLReport.margins;
    relatorio.dataSet = dataSet;
}

} // namespace

TfRelOrcamentoResumoSetorProduto::TfRelOrcamentoResumoSetorProduto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumoSetorProduto"));
    setDataSet(DMRelClient->cdsOrcamentoVendaSetorResumo);
    RLPeriodo = adicionarTituloPeriodo(
                    RLReport, QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos.") + kOrcamento)
                    .periodo;
    // No group field, so the header function and group total are left empty and only the final
    // sums are drawn.
    corpo(RLReport,
          {{0, 25, QStringLiteral("ID Setor"), QStringLiteral("ID_SETOR"), false},
           {27, 90, QStringLiteral("Descrição do Setor"), QStringLiteral("DESCR_SETOR"), false},
           {120, 35, QStringLiteral("Valor Vendido"), QStringLiteral("xSomarPrVendido"), true},
           {157, 33, QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), true}},
          {}, {}, {}, QStringLiteral("Total Geral : "));

    segundoRelatorio(*this, RLReportSubSetor, DMRelClient->cdsOrcamentoVendaSubSetorResumo);
    // This layout's footer works on its own copy of the text, not on rlSistema itself.
    rlSistema1 = rlSistema;
    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLPeriodoSubSetor =
        adicionarTituloPeriodo(RLReportSubSetor,
                               QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos.") + kOrcamento)
            .periodo;
    // The sub-sector rows are grouped by the sector's description, which the group header also
    // prints, and summed per sector.
    corpo(RLReportSubSetor,
          {{0, 25, QStringLiteral("ID Sub-Setor"), QStringLiteral("ID_SUBSETOR"), false},
           {27, 90, QStringLiteral("Descrição do Sub-Setor"), QStringLiteral("DESCR_SUBSETOR"), false},
           {120, 35, QStringLiteral("Valor Vendido"), QStringLiteral("xSomaPrVendido"), true},
           {157, 33, QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), true}},
          QStringLiteral("DESCR_SETOR"), cabecalho({{QStringLiteral("Setor :"), QStringLiteral("DESCR_SETOR")}}),
          QStringLiteral("Total Geral Setores: "), QStringLiteral("Total Geral  :"));
}

TfRelOrcamentoDetalheSetorProduto::TfRelOrcamentoDetalheSetorProduto(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoDetalheSetorProduto"));
    setDataSet(DMRelClient->cdsOrcamentoVendaSetorDetalhe);
    // One column list serves both layouts, so both data sets must supply CODBAR, DESCRICAOECF,
    // xSomaPrVendido and xSomaQuantidade. A column changed here changes in both.
    const std::vector<Coluna> produtos = {
        {0, 35, QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), false},
        {37, 80, QStringLiteral("Descrição do Produto"), QStringLiteral("DESCRICAOECF"), false},
        {120, 35, QStringLiteral("Valor Vendido"), QStringLiteral("xSomaPrVendido"), true},
        {157, 33, QStringLiteral("Quantidade"), QStringLiteral("xSomaQuantidade"), true}};
    RLPeriodo = adicionarTituloPeriodo(
                    RLReport,
                    QStringLiteral("Relatório de Cupom de Venda agrupado por Setor dos Produtos - Detalhe.") + kOrcamento)
                    .periodo;
    corpo(RLReport, produtos, QStringLiteral("DESCR_SETOR"),
          cabecalho({{QStringLiteral("Setor :"), QStringLiteral("DESCR_SETOR")}}),
          QStringLiteral("Total Geral Setor :  "), QStringLiteral("Total Geral  :"));

    // From here on the second layout is built; it shares the page settings but reads its rows from
    // another data set.
    segundoRelatorio(*this, RLReportSubSetor, DMRelClient->cdsOrcamentoVendaSubSetorDetalhe);
    rlSistema1 = rlSistema;
    adicionarCabecalho(RLReportSubSetor, 190);
    adicionarRodape(RLReportSubSetor, 190, &rlSistema1);
    RLPeriodoSubSetor = adicionarTituloPeriodo(
                            RLReportSubSetor,
                            QStringLiteral("Relatório de Cupom de Venda agrupado por Sub-Setor dos Produtos - Detalhe.")
                                + kOrcamento)
                            .periodo;
    // Three pairs do not fit the fixed step of 95 in cabecalho, so this header is placed by hand.
    // The fields end at 15 + 55 = 70, 94 + 12 = 106 and 143 + 47 = 190, each before the next
    // caption or at the edge.
    corpo(RLReportSubSetor, produtos, QStringLiteral("DESCR_SUBSETOR"),
          [](Band &band) {
              band.text({0, 1, 15, 5}, QStringLiteral("Setor :"), bold(8));
              band.field({15, 1, 55, 5}, QStringLiteral("DESCR_SETOR"), bold(8));
              band.text({72, 1, 22, 5}, QStringLiteral("ID Sub-Setor"), bold(8));
              band.field({94, 1, 12, 5}, QStringLiteral("ID_SUBSETOR"), bold(8));
              band.text({108, 1, 35, 5}, QStringLiteral("Descrição do Sub-Setor"), bold(8));
              band.field({143, 1, 47, 5}, QStringLiteral("DESCR_SUBSETOR"), bold(8));
          },
          QStringLiteral("Total Geral Sub-Setor :  "), QStringLiteral("Total Geral  :"));
}
