/*
 * Prints the sales of a period line by line, grouped by sale, with the period's totals at the end.
 * The constructor lays out the bands and stores pointers to the summary labels. Some of those
 * labels are left for other code to fill, while RLBand3BeforePrint() computes the rest by walking
 * the data set once before the pages are laid out. That walk also needs dValorLiquido and
 * dValorTroca, which must hold the period's values before printing starts.
 */
#include "reports/RelCupomDetalhadoPeriodo.h"

#include "core/ReportBands.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "sales/SalesReportsData.h"

#include <QSet>

// Grouping is on IDCUPOM, so the lines of a sale must follow one another in the data set to come
// under one heading.
TfRelCupomDetalhadoPeriodo::TfRelCupomDetalhadoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelCupomDetalhadoPeriodo"));
    setDataSet(salesReportsData().cdsCupomVendaDetalhado);
    const TituloPeriodo titulo =
        adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Cupom de Venda Detalhado"));
    // Kept so that the title and period texts can be changed after construction.
    RLTexto = titulo.titulo;
    RlPeriodo = titulo.periodo;
    RlPeriodo->style.wrap = true;

    const TextStyle texto = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle rotulo = bold(7);
    const QString dinheiro = QStringLiteral("#,##0.00");

    // The sale: its heading, then the titles of its lines.
    Band &RLBand1 = RLReport.addBand(BandType::GroupHeader, 20, QStringLiteral("IDCUPOM"));
    RLBand1.line({0, 0.5, 190, 0.5});
    // Each entry gives the x position, width, caption and field name; the caption prints at y 1
    // and its value below it at y 5.
    const std::tuple<double, double, const char *, const char *> venda[] = {
        {0, 16, "Data", "DATA"},           {17, 16, "Número", "NUMERO"},
        {34, 8, "Série", "SERIE"},         {43, 14, "Cupom", "IDCUPOM"},
        {58, 40, "Forma Pagto", "DESCR_FORMAPAGAMENTO"},
        {99, 52, "Cliente", "NOMEDIZIMISTA"}, {152, 38, "Vendedor(a)", "NOMEVENDEDOR"}};
    for (const auto &[x, w, t, f] : venda) {
        RLBand1.text({x, 1, w, 4}, QString::fromUtf8(t), rotulo);
        RLBand1.field({x, 5, w, 4}, QString::fromLatin1(f), texto);
    }
    const std::tuple<double, const char *, const char *> valores[] = {
        {0, "Bruto", "TOTALBRUTO"},     {24, "Acréscimo", "ACRESCIMO"},
        {48, "Desconto", "DESCONTO"},   {72, "Líquido", "TOTALLIQUIDO"},
        {96, "Troco", "TROCO"},         {120, "Frete", "TOTAL_FRETE"}};
    for (const auto &[x, t, f] : valores) {
        // Caption and amount share one box of 23: the amount is aligned to the right, which leaves
        // the left side to the caption.
        RLBand1.text({x, 9.5, 23, 4}, QString::fromUtf8(t), rotulo);
        RLBand1.field({x, 9.5, 23, 4}, QString::fromLatin1(f), numero, dinheiro);
    }
    RLBand1.field({150, 9.5, 40, 4}, QStringLiteral("xFechado"), rotulo);
    // The x positions and widths repeat those of the detail band's fields below, so moving a
    // column means changing both places.
    const std::tuple<double, double, const char *> titulos[] = {
        {4, 26, "Código de Barra"}, {31, 55, "Descrição"},   {87, 15, "Qtde"},
        {103, 17, "Preço"},         {121, 13, "% Desc."},     {135, 13, "% Acr."},
        {149, 20, "Sub-Total"}};
    for (const auto &[x, w, t] : titulos)
        RLBand1.text({x, 15, w, 4}, QString::fromUtf8(t), rotulo);
    RLBand1.line({4, 19.5, 190, 19.5}, 0.1);

    Band &detalhe = RLReport.addBand(BandType::Detail, 4);
    detalhe.field({4, 0, 26, 4}, QStringLiteral("CODBAR"), texto);
    detalhe.field({31, 0, 55, 4}, QStringLiteral("DESCRICAOECF"), texto);
    detalhe.field({87, 0, 15, 4}, QStringLiteral("QUANTIDADE"), numero, QStringLiteral("0.0"));
    detalhe.field({103, 0, 17, 4}, QStringLiteral("PRECO"), numero, dinheiro);
    detalhe.field({121, 0, 13, 4}, QStringLiteral("ITEMTAXADESCONTO"), numero, QStringLiteral("0.00"));
    detalhe.field({135, 0, 13, 4}, QStringLiteral("ITEMTAXAACRESCIMO"), numero, QStringLiteral("0.00"));
    detalhe.field({149, 0, 20, 4}, QStringLiteral("xSubTotal"), numero, dinheiro);

    Band &rodapeVenda = RLReport.addBand(BandType::GroupFooter, 6, QStringLiteral("IDCUPOM"));
    rodapeVenda.text({60, 0.5, 26, 4}, QStringLiteral("Total da venda"), rotulo);
    rodapeVenda.sum({87, 0.5, 15, 4}, QStringLiteral("xQuantidade"), QStringLiteral("0.0"),
                    bold(7, Qt::AlignRight | Qt::AlignVCenter));
    rodapeVenda.sum({149, 0.5, 20, 4}, QStringLiteral("xSubTotal"), dinheiro,
                    bold(7, Qt::AlignRight | Qt::AlignVCenter));

    // The period's totals.
    Band &RLBand3 = RLReport.addBand(BandType::Summary, 70);
    RLBand3.line({0, 1, 190, 1});
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    // The table holds the addresses of the label members, so the loop can set each one as it
    // creates the label. RLBand3BeforePrint() does not touch these eight, so a text put in them
    // before printing stays.
    const std::pair<const char *, Label **> doAbridor[] = {
        {"Total Bruto", &rlTotalBruto},       {"Total Acréscimo", &rlTotalAcrescimo},
        {"% Taxa Acréscimo", &rlTaxaAcresc},  {"Total Desconto", &rlTotalDesconto},
        {"% Taxa Desconto", &rlTaxaDesc},     {"Total Líquido", &rlTotalLiquido},
        {"Troco", &rlTotalTroco},             {"Trocas/Devoluções", &rlTotalTrocaDevolucao}};
    int i = 0;
    for (const auto &[t, l] : doAbridor) {
        // Four labels to a row: the sixth, i = 5, lands in column 1 of the second row, at x 47.5
        // and y 11. That row ends at 19, just above the sums at 20.
        const double x = (i % 4) * 47.5;
        const double y = 2 + (i / 4) * 9;
        RLBand3.text({x, y, 45, 4}, QString::fromUtf8(t), rotulo);
        *l = &RLBand3.label({x, y + 4, 45, 4}, QString(), total);
        ++i;
    }
    // The sums of the lines.
    const std::tuple<const char *, const char *, const char *> somas[] = {
        {"Qtd.Peças Vendidas", "xQtdePecas", "0.0"},
        {"Total Custo", "xSubTotalCusto", "R$ #,##0.00"},
        {"Desc. Global", "xDesconto_Global", "#,##0.00"},
        {"Desc. Item", "xDesconto_Item", "#,##0.00"},
        {"Acr. Global", "xAcrescimo_Global", "#,##0.00"},
        {"Acr. Item", "xAcrescimo_Item", "#,##0.00"}};
    i = 0;
    for (const auto &[t, f, fmt] : somas) {
        // Six columns of 31.6 fill 189.6 of the 190 width, so a seventh would not fit.
        const double x = i * 31.6;
        RLBand3.text({x, 20, 31, 4}, QString::fromUtf8(t), rotulo);
        RLBand3.sum({x, 24, 30, 4}, QString::fromLatin1(f), QString::fromLatin1(fmt), total);
        ++i;
    }
    // The counts, average ticket, average margin and the freight of the sales sent paid.
    const std::pair<const char *, Label **> calculados[] = {
        {"Qtd. Cupons", &rlQtdeCupom},        {"Ticket Médio", &rlTicket},
        {"Margem Média", &rlMargemMedia},     {"Total Frete", &rllblTotalFrete},
        {"Qtd. Cupons Frete", &rllblQtdeCupomFrete}, {"Total Líq. c/ Frete", &rlLblTotalLiqFrete}};
    i = 0;
    for (const auto &[t, l] : calculados) {
        const double x = i * 31.6;
        RLBand3.text({x, 30, 31, 4}, QString::fromUtf8(t), rotulo);
        *l = &RLBand3.label({x, 34, 30, 4}, QString(), total);
        ++i;
    }
    TextStyle mono = plain(8);
    // A fixed-width font keeps text padded with spaces in columns.
    mono.family = QStringLiteral("Liberation Mono");
    RLMemo = &RLBand3.memo({0, 40, 110, 30}, mono);
    // Same top, height and font as the memo beside it, so line n of one stands next to line n of
    // the other.
    RLMemoValor = &RLBand3.memo({110, 40, 45, 30}, mono);
    // Hooked to the start of the report, not to the summary band, so the totals are ready before
    // the first page.
    RLReport.beforePrint = [this] { RLBand3BeforePrint(); };
}

// Fills the six computed labels of the summary. With no open data set the counts stay zero and the
// labels show zeros.
void TfRelCupomDetalhadoPeriodo::RLBand3BeforePrint()
{
    // Reset on each run, or printing a second time would add to the previous totals.
    qQuantVendas = 0;
    dTotalFrete = dQtdeCupomFrete = dTotalLiqFrete = 0;
    m_custo = 0;
    // Counted from the lines before the pages are laid out: a sale once, however many lines.
    if (ClientDataSet *ds = dsRel(); ds && ds->active()) {
        // The walk moves the current record, so its number is kept to go back to afterwards.
        const int atual = ds->recNo();
        QSet<QPair<int, int>> vendas;
        ds->disableControls();
        for (ds->first(); !ds->eof(); ds->next()) {
            auto valor = [ds](const char *f) { return ds->fieldByName(QString::fromLatin1(f))->asFloat(); };
            // Cost belongs to the line, so it is added before the check for a repeated sale. Three
            // lines costing 10, 20 and 5 add 35 to m_custo but only 1 to qQuantVendas.
            m_custo += valor("xSubTotalCusto");
            // The company is part of the key, so equal IDCUPOM values in two companies count as
            // two sales.
            const QPair<int, int> chave{ds->fieldByName(QStringLiteral("ID_EMPRESA"))->asInteger(),
                                        ds->fieldByName(QStringLiteral("IDCUPOM"))->asInteger()};
            if (vendas.contains(chave))
                continue;
            vendas.insert(chave);
            ++qQuantVendas;
            if (ds->fieldByName(QStringLiteral("TIPO_FRETE"))->asInteger() == 1) {
                // Freight and net total are values of the whole sale, repeated on its lines, so
                // they are added only at its first line.
                dTotalFrete += valor("TOTAL_FRETE");
                dQtdeCupomFrete += 1;
                dTotalLiqFrete += valor("TOTALLIQUIDO");
            }
        }
        if (atual > 0)
            ds->setRecNo(atual);
        // Comes after the record is restored, so attached views do not follow the walk.
        ds->enableControls();
    }
    const QString dinheiro = QStringLiteral("#,##0.00");
    // Net total plus exchanges over cost, as a percentage above cost: (140 + 10) / 100 * 100 - 100
    // gives 50. A cost of zero shows 0 instead of dividing.
    rlMargemMedia->Caption = Format::formatFloat(
        QStringLiteral("0.00 %"), m_custo != 0 ? (dValorLiquido + dValorTroca) / m_custo * 100 - 100 : 0);
    // The average ticket divides the period's net total by the sales counted.
    rlQtdeCupom->Caption = QString::number(qQuantVendas);
    rlTicket->Caption = Format::formatFloat(dinheiro, qQuantVendas != 0 ? dValorLiquido / qQuantVendas : 0);
    rllblTotalFrete->Caption = Format::formatFloat(dinheiro, dTotalFrete);
    rllblQtdeCupomFrete->Caption = Format::formatFloat(dinheiro, dQtdeCupomFrete);
    rlLblTotalLiqFrete->Caption = Format::formatFloat(dinheiro, dTotalLiqFrete);
}
