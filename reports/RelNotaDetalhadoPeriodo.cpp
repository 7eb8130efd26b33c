/*
 * Lays out two reports over the same invoice items. RLReport prints each invoice as a group, with
 * its own data in the header, its items as detail lines and their sums in the footer, and ends
 * with a summary. RLReportItemCompra prints the items one per line without grouping. The four
 * overall totals, the two memos and the period labels are only created here and kept in members,
 * to be filled before printing.
 */
#include "reports/RelNotaDetalhadoPeriodo.h"

#include "core/ReportBands.h"
#include "sales/SalesReportsData.h"
#include "reports/RelNotaResumoPeriodo.h"

#include <tuple>

using namespace Report;

namespace {

// Four styles pair normal and bold text with left and right alignment, so a caption always sits on
// the same side as the values below it.
const TextStyle kTexto = plain(7);
const TextStyle kNumero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
const TextStyle kTitulo = bold(7);
const TextStyle kTituloNumero = bold(7, Qt::AlignRight | Qt::AlignVCenter);

} // namespace

TfRelNotaDetalhadoPeriodo::TfRelNotaDetalhadoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaDetalhadoPeriodo"));
    setDataSet(salesReportsData().cdsNotaEntradaDetalhado);
    rlSistema2 = rlSistema3 = rlSistema;

    const TituloPeriodo titulo = adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Notas Detalhado"));
    rlCaption = titulo.titulo;
    RLPeriodo = titulo.periodo;
    // A long period text then runs on to further lines.
    RLPeriodo->style.wrap = true;

    // The invoice: its captions, its values, then the captions of its items.
    Band &nota = RLReport.addBand(BandType::GroupHeader, 16, QStringLiteral("ID"));
    // The frame spans 0.5 to 10 and encloses the invoice's captions at 1 and values at 5; the
    // items' captions start below it, at 11.
    nota.frame({0, 0.5, 190, 9.5}, 0.1);
    struct Coluna
    {
        double x, w;
        const char *titulo, *campo, *formato;
    };
    // These fields are read from the item rows, which therefore repeat the invoice's data on each
    // row. The rows of one invoice must be adjacent, because the group breaks when ID changes.
    const Coluna cabecalho[] = {
        {1, 15, "Data", "DATA_EMISSAO", nullptr},
        {16, 11, "ID- Nota", "ID", nullptr},
        {27, 15, "Número", "NUMERO", nullptr},
        {42, 8, "Série", "SERIE", nullptr},
        {50, 40, "Fornecedor", "NOMEFANTASIA", nullptr},
        {90, 19, "Total Produtos", "VALOR_TOTAL_PRODUTOS", "#,##0.00"},
        {109, 15, "Acréscimo", "VALOR_ACRESCIMO", "#,##0.00"},
        {124, 15, "Desconto", "VALOR_DESCONTO", "#,##0.00"},
        {139, 18, "Total Nota", "VALOR_TOTAL_NOTA", "#,##0.00"},
        {158, 15, "Fechado", "xFechado", nullptr},
        {173, 16, "CFOP", "ID_CFOP", nullptr},
    };
    for (const Coluna &c : cabecalho) {
        // Half a unit is left free at the right of each column, so Data, 15 wide, prints in 14.5
        // and does not touch the next.
        nota.text({c.x, 1, c.w - 0.5, 4}, QString::fromUtf8(c.titulo), c.formato ? kTituloNumero : kTitulo);
        nota.field({c.x, 5, c.w - 0.5, 4.5}, QString::fromLatin1(c.campo), c.formato ? kNumero : kTexto,
                   c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    const Coluna itens[] = {
        {4, 28, "Cód.Barra", "CODBAR", nullptr},
        {32, 60, "Descrição", "DESCRICAOECF", nullptr},
        {92, 20, "Quantidade", "QUANTIDADE", "0.00"},
        {112, 20, "Preço", "VALOR_UNITARIO", "#,##0.00"},
        {132, 18, "Taxa Acresc.", "ITEMTAXAACRESCIMO", "0.00"},
        {150, 18, "Taxa Desc.", "ITEMTAXADESCONTO", "0.00"},
        {168, 22, "Sub-Total", "xSubTotal", "#,##0.00"},
    };
    // The loop fills two bands: captions go into the invoice's header, so they are repeated for
    // each invoice, and the fields go into the detail line.
    Band &item = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : itens) {
        nota.text({c.x, 11, c.w - 0.5, 4.5}, QString::fromUtf8(c.titulo), c.formato ? kTituloNumero : kTitulo);
        item.field({c.x, 0, c.w - 0.5, 4.5}, QString::fromLatin1(c.campo), c.formato ? kNumero : kTexto,
                   c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    nota.line({4, 15.7, 190, 15.7}, 0.1);

    // Each invoice's items summed; the sums start again with the next invoice.
    Band &rodape = RLReport.addBand(BandType::GroupFooter, 7, QStringLiteral("ID"));
    rodape.line({92, 0.5, 190, 0.5}, 0.1);
    rodape.text({4, 1, 70, 4.5}, QStringLiteral("Totais de acordo com o \"Filtro\" utilizado ->"), kTitulo);
    rodape.text({74, 1, 18, 4.5}, QStringLiteral("Totais :"), kTituloNumero);
    // 19.5 is the width of Quantidade, 20, less the same half unit, so the sum ends exactly under
    // its values. The sum of xSubTotal does the same with 21.5 for 22.
    rodape.sum({92, 1, 19.5, 4.5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0.00"), kTituloNumero);
    rodape.text({132, 1, 36, 4.5}, QStringLiteral("Total Produtos : "), kTituloNumero);
    rodape.sum({168, 1, 21.5, 4.5}, QStringLiteral("xSubTotal"), QStringLiteral("#,##0.00"), kTituloNumero);

    Band &resumo = RLReport.addBand(BandType::Summary, 30);
    resumo.line({0, 1, 190, 1});
    // Pairs each caption with the address of the member that is to hold its label, so that the
    // loop can create the labels and store the pointers in one go.
    const std::pair<const char *, Label **> totais[] = {{"Total Bruto", &rlTotalBruto},
                                                        {"Taxa Acréscimo", &rlTotalAcrescimo},
                                                        {"Taxa Desconto", &rlTotalDesconto},
                                                        {"Total Líquido", &rlTotalLiquido}};
    double y = 2;
    for (const auto &[rotulo, label] : totais) {
        resumo.text({120, y, 35, 4.5}, QString::fromUtf8(rotulo), kTitulo);
        *label = &resumo.label({155, y, 35, 4.5}, QString(), bold(8, Qt::AlignRight | Qt::AlignVCenter));
        // The rows fall at 2, 6.8, 11.6 and 16.4, which leaves y at 21.2 for Total Peças, still
        // within the band's height of 30. One more row would need a taller band.
        y += 4.8;
    }
    resumo.text({120, y, 35, 4.5}, QStringLiteral("Total Peças"), kTitulo);
    // Summed by the report itself, unlike the four labels above, which start empty and print
    // nothing until a caption is set.
    resumo.sum({155, y, 35, 4.5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0.00"),
               bold(8, Qt::AlignRight | Qt::AlignVCenter));
    // Two memos side by side, the second starting where the first ends. They share one style so
    // that their lines stay level, which holds as long as both texts have the same number of
    // lines.
    RLMemo = &resumo.memo({0, 2, 70, 3.3}, estiloMemoResumo());
    RLMemoValor = &resumo.memo({70, 2, 26, 3.3}, estiloMemoResumo());

    // A product's purchase history: the items one line each.
    adicionarCabecalho(RLReportItemCompra, 190);
    // The footer takes the text by address, so this report has its own member for it instead of a
    // local variable.
    adicionarRodape(RLReportItemCompra, 190, &rlSistema2);
    RLReportItemCompra.dataSet = salesReportsData().cdsNotaEntradaDetalhado;
    // Only the period label is kept from the returned pair; the title of this report is fixed.
    rlPeriodoItemCompra = adicionarTituloPeriodo(
        RLReportItemCompra, QStringLiteral("Relatório de Itens de Nota Fiscal no Período")).periodo;
    Band &colunas = RLReportItemCompra.addBand(BandType::ColumnHeader, 6);
    // The fields below repeat these positions and widths by hand, so both places have to change
    // together. Each column starts one unit after the last: 0 + 18 = 18, then 19.
    const std::tuple<double, double, const char *> titulos[] = {
        {0, 18, "Emissão"},   {19, 16, "Número"},    {36, 45, "Fornecedor"}, {82, 14, "Tipo"},
        {97, 48, "Produto"},  {146, 14, "Qtde."},    {161, 14, "Unitário"},  {176, 14, "Total"}};
    for (const auto &[x, w, t] : titulos)
        colunas.text({x, 0.5, w, 5}, QString::fromUtf8(t), bold(7));
    colunas.line({0, 5.8, 190, 5.8});
    Band &detalhe = RLReportItemCompra.addBand(BandType::Detail, 4.5);
    detalhe.field({0, 0, 18, 4.5}, QStringLiteral("DATA_EMISSAO"), kTexto);
    detalhe.field({19, 0, 16, 4.5}, QStringLiteral("NUMERO"), kTexto);
    detalhe.field({36, 0, 45, 4.5}, QStringLiteral("NOMEFANTASIA"), kTexto);
    detalhe.field({82, 0, 14, 4.5}, QStringLiteral("xTipo_Operacao"), kTexto);
    detalhe.field({97, 0, 48, 4.5}, QStringLiteral("DESCRICAOECF"), kTexto);
    detalhe.field({146, 0, 14, 4.5}, QStringLiteral("QUANTIDADE"), kNumero, QStringLiteral("0.0"));
    detalhe.field({161, 0, 14, 4.5}, QStringLiteral("VALOR_UNITARIO"), kNumero, QStringLiteral("#,##0.00"));
    detalhe.field({176, 0, 14, 4.5}, QStringLiteral("xSubTotal"), kNumero, QStringLiteral("#,##0.00"));
    Band &fim = RLReportItemCompra.addBand(BandType::Summary, 8);
    fim.line({0, 1, 190, 1});
    fim.text({97, 2, 48, 5}, QStringLiteral("Totais"), bold(8));
    // Quantity and total are summed under their columns. Unitário has no sum, since adding unit
    // prices of different items would mean nothing.
    fim.sum({146, 2, 14, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0.0"), kTituloNumero);
    fim.sum({176, 2, 14, 5}, QStringLiteral("xSubTotal"), QStringLiteral("#,##0.00"), kTituloNumero);
}
