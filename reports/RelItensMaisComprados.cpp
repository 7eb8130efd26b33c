/*
 * Lays out two reports over the same purchases: RLReport groups the rows under each supplier, and
 * RlItemCompradosItem prints them as one flat table with sector columns. The second copies its
 * title and margins from the first and is given its data set, header and footer here. The totals
 * lines of both come from the helper totais, whose sums cover a group or the whole report
 * depending on the band it is given.
 */
#include "reports/RelItensMaisComprados.h"

#include "products/purchasing/PurchasingReportsData.h"
#include "core/ReportHelpers.h"

using namespace Report;

namespace {

// Quantities use this format too, so they print with two decimals.
const QString kDinheiro = QStringLiteral("#,##0.00");
using ReportHelpers::kDireita;

// Places a caption and two sums side by side from two positions: the caption fills the space up to
// xQtde, the quantity runs from there to xValor, and the value from there to 190. With 144 and 165
// the widths come to 144, 21 and 25.
void totais(Band &band, const QString &rotulo, double xQtde, double xValor)
{
    band.line({0, 0.5, 190, 0.5}, 0.1);
    band.text({0, 1, xQtde, 5}, rotulo, bold(8, kDireita));
    // The sums read xQtdeCompra and xValorTotal while the detail lines print QTDECOMPRA and
    // VALORTOTAL, so the data set has to offer both pairs of names.
    band.sum({xQtde, 1, xValor - xQtde, 5}, QStringLiteral("xQtdeCompra"), kDinheiro, bold(8, kDireita));
    band.sum({xValor, 1, 190 - xValor, 5}, QStringLiteral("xValorTotal"), kDinheiro, bold(8, kDireita));
}

} // namespace

TfRelItensMaisComprados::TfRelItensMaisComprados(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelItensMaisComprados"));
    setDataSet(purchasingReportsData().cdsRelItensComprados);

    // By supplier.
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 20);
    cabecalho.text({0, 1, 190, 6}, QStringLiteral("Listegem de Produtos Comprados Por Fornecedor - Resumido"),
                   bold(11, Qt::AlignCenter));
    rlPeriodo = &cabecalho.label({0, 8, 190, 5}, QStringLiteral("Perido de Compras :"), bold(8));
    rlOutros = &cabecalho.label({0, 13, 190, 5}, {}, plain(8));
    // A group ends where RAZAOSOCIAL changes, so the rows have to come sorted by it, or one
    // supplier would be split over several groups. The footer below must name the same field.
    Band &grupo = RLReport.addBand(BandType::GroupHeader, 12, QStringLiteral("RAZAOSOCIAL"));
    grupo.text({0, 1, 20, 5}, QStringLiteral("Fornecedor:"), bold(9));
    grupo.field({20, 1, 170, 5}, QStringLiteral("RAZAOSOCIAL"), bold(9));
    grupo.text({5, 6.5, 100, 5}, QStringLiteral("Produto"), bold(8));
    grupo.text({130, 6.5, 25, 5}, QStringLiteral("Quantidade"), bold(8, kDireita));
    grupo.text({160, 6.5, 30, 5}, QStringLiteral("Valor"), bold(8, kDireita));
    grupo.line({0, 11.7, 190, 11.7}, 0.1);
    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    detalhe.field({5, 0, 125, 4.5}, QStringLiteral("DESCRICAOLONGA"), plain(8));
    detalhe.field({130, 0, 25, 4.5}, QStringLiteral("QTDECOMPRA"), plain(8, kDireita), kDinheiro);
    detalhe.field({160, 0, 30, 4.5}, QStringLiteral("VALORTOTAL"), plain(8, kDireita), kDinheiro);
    totais(RLReport.addBand(BandType::GroupFooter, 8, QStringLiteral("RAZAOSOCIAL")),
           QStringLiteral("Total Geral Fornecedor : "), 130, 160);
    totais(RLReport.addBand(BandType::Summary, 8), QStringLiteral("Total Geral : "), 130, 160);

    // By product.
    RlItemCompradosItem.title = RLReport.title;
    RlItemCompradosItem.margins = RLReport.margins;
    RlItemCompradosItem.dataSet = purchasingReportsData().cdsRelItensComprados;
    // A copy, so a later change to rlSistema does not reach this report. The footer takes the
    // address of the text, which is why it is kept in a member and not in a local variable.
    rlSistema1 = rlSistema;
    adicionarCabecalho(RlItemCompradosItem, 190);
    adicionarRodape(RlItemCompradosItem, 190, &rlSistema1);
    Band &titulo = RlItemCompradosItem.addBand(BandType::Title, 18);
    titulo.text({0, 1, 190, 6}, QStringLiteral("Listegem de Produtos Comprados Por Produto - Resumido"),
                bold(11, Qt::AlignCenter));
    RLLabel8 = &titulo.label({0, 8, 190, 5}, {}, bold(8));
    RLLabel9 = &titulo.label({0, 13, 190, 5}, {}, plain(8));
    struct Coluna
    {
        double x, largura;
        const char *titulo;
        QString campo;
        bool numero;
    };
    // One table drives both the captions and the detail fields, so they cannot drift apart. The
    // columns touch: Produto covers 0 to 58 and Fornecedor starts at 58.
    const Coluna colunas[] = {{0, 58, "Produto", QStringLiteral("DESCRICAOLONGA"), false},
                              {58, 42, "Fornecedor", QStringLiteral("RAZAOSOCIAL"), false},
                              {100, 22, "Setor", QStringLiteral("SETOR"), false},
                              {122, 22, "Sub-Setor", QStringLiteral("SUBSETOR"), false},
                              {144, 21, "Quantidade", QStringLiteral("QTDECOMPRA"), true},
                              {165, 25, "Valor", QStringLiteral("VALORTOTAL"), true}};
    Band &titulos = RlItemCompradosItem.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : colunas)
        titulos.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo),
                     bold(8, c.numero ? kDireita : Qt::AlignLeft | Qt::AlignVCenter));
    titulos.line({0, 5.8, 190, 5.8}, 0.1);
    Band &linha = RlItemCompradosItem.addBand(BandType::Detail, 4.5);
    // One unit is taken off each width to keep neighbouring texts apart: Produto prints in 57 of
    // its 58.
    for (const Coluna &c : colunas)
        linha.field({c.x, 0, c.largura - 1, 4.5}, c.campo,
                    plain(7, c.numero ? kDireita : Qt::AlignLeft | Qt::AlignVCenter),
                    c.numero ? kDinheiro : QString());
    // 144 and 165 are the starts of Quantidade and Valor in the table above and have to follow
    // them if they move.
    totais(RlItemCompradosItem.addBand(BandType::Summary, 8), QStringLiteral("Total Geral : "), 144, 165);
    totais(RlItemCompradosItem.addBand(BandType::Summary, 8), QStringLiteral("Total Geral Fornecedor : "),
           144, 165);
}
