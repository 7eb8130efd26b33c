/*
 * Builds a period report that prints each quote as a group: a heading with its data, one row per
 * item and a footer with its totals, then a summary for the whole period. The group bands are
 * keyed on ID, so the rows of one quote have to arrive next to each other. The constructor only
 * draws the layout and keeps pointers to the labels and memos whose text is not in the data set.
 * Whoever opens the report sets those before it is previewed.
 */
#include "sales/quotes/RelOrcamentoDetalhadoPeriodo.h"

#include "core/ReportBands.h"
#include "sales/SalesReportsData.h"

TfRelOrcamentoDetalhadoPeriodo::TfRelOrcamentoDetalhadoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelOrcamentoDetalhadoPeriodo"));
    setDataSet(salesReportsData().cdsOrcamentoVendaDetalhado);
    // The returned struct is local, but its two labels belong to the report, so their pointers are
    // kept in members and the period can be written later.
    const TituloPeriodo titulo =
        adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Cupom de Venda Detalhado"));
    RLTexto = titulo.titulo;
    RLPeriodo = titulo.periodo;

    const TextStyle texto = plain(7);
    const TextStyle rotulo = bold(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    const QString dinheiro = QStringLiteral("#,##0.00");

    // The quote: number, date, customer, seller, payment form and state, over its lines' captions.
    Band &orcamento = RLReport.addBand(BandType::GroupHeader, 16, QStringLiteral("ID"));
    orcamento.line({0, 0.5, 190, 0.5});
    orcamento.text({0, 1.5, 20, 4.5}, QStringLiteral("Orçamento :"), rotulo);
    orcamento.field({20, 1.5, 20, 4.5}, QStringLiteral("ID"), bold(7));
    orcamento.text({42, 1.5, 10, 4.5}, QStringLiteral("Data :"), rotulo);
    orcamento.field({52, 1.5, 20, 4.5}, QStringLiteral("DATA"), texto);
    orcamento.text({74, 1.5, 14, 4.5}, QStringLiteral("Cliente :"), rotulo);
    orcamento.field({88, 1.5, 80, 4.5}, QStringLiteral("NOMEDIZIMISTA"), texto);
    orcamento.field({168, 1.5, 22, 4.5}, QStringLiteral("xFechado"), rotulo);
    orcamento.text({0, 6, 20, 4.5}, QStringLiteral("Vendedor(a) :"), rotulo);
    orcamento.field({20, 6, 52, 4.5}, QStringLiteral("NOMEVENDEDOR"), texto);
    orcamento.text({74, 6, 30, 4.5}, QStringLiteral("Forma de Pagamento :"), rotulo);
    orcamento.field({104, 6, 64, 4.5}, QStringLiteral("DESCR_FORMAPAGAMENTO"), texto);
    // Positions and widths repeat those of the item fields in the detail band below, for example
    // 106 and 14 for the quantity. Move a column in both places, or the caption no longer stands
    // over its values.
    const std::tuple<double, double, const char *, Qt::Alignment> colunas[] = {
        {4, 30, "Código de Barra", Qt::AlignLeft}, {35, 70, "Descrição do Produto", Qt::AlignLeft},
        {106, 14, "Qtde.", Qt::AlignRight},        {121, 18, "Preço", Qt::AlignRight},
        {140, 14, "Desc. %", Qt::AlignRight},      {155, 14, "Acrés. %", Qt::AlignRight},
        {170, 20, "Sub-Total", Qt::AlignRight}};
    for (const auto &[x, w, t, a] : colunas)
        orcamento.text({x, 11, w, 4.5}, QString::fromUtf8(t), bold(7, a | Qt::AlignVCenter));
    orcamento.line({4, 15.7, 190, 15.7}, 0.1);

    Band &linha = RLReport.addBand(BandType::Detail, 4.2);
    linha.field({4, 0, 30, 4.2}, QStringLiteral("CODBAR"), texto);
    linha.field({35, 0, 70, 4.2}, QStringLiteral("DESCRICAOECF"), texto);
    linha.field({106, 0, 14, 4.2}, QStringLiteral("QUANTIDADE"), numero);
    linha.field({121, 0, 18, 4.2}, QStringLiteral("PRECO"), numero, dinheiro);
    linha.field({140, 0, 14, 4.2}, QStringLiteral("ITEMTAXADESCONTO"), numero, QStringLiteral("0.00"));
    linha.field({155, 0, 14, 4.2}, QStringLiteral("ITEMTAXAACRESCIMO"), numero, QStringLiteral("0.00"));
    linha.field({170, 0, 20, 4.2}, QStringLiteral("xSubTotal"), numero, dinheiro);

    // The quote's own totals, as it was closed.
    Band &totais = RLReport.addBand(BandType::GroupFooter, 6, QStringLiteral("ID"));
    // Read as fields, not summed, since each item row repeats the totals of its quote. Each entry
    // takes 32: a caption of 18 and a value of 14, so the last one, starting at 158, ends at 190.
    const std::tuple<double, const char *, const char *> valores[] = {
        {4, "Total Bruto :", "TOTALBRUTO"},
        {42, "Acréscimo :", "ACRESCIMO"},
        {80, "Desconto :", "DESCONTO"},
        {118, "Total Líquido :", "TOTALLIQUIDO"},
        {158, "Troco :", "TROCO"}};
    for (const auto &[x, t, campo] : valores) {
        totais.text({x, 0.5, 18, 4.5}, QString::fromUtf8(t), rotulo);
        totais.field({x + 18, 0.5, 14, 4.5}, QString::fromLatin1(campo), total, dinheiro);
    }

    Band &resumo = RLReport.addBand(BandType::Summary, 52);
    resumo.line({0, 1, 190, 1});
    resumo.text({0, 2, 190, 5}, QStringLiteral("Totais do Período"), bold(9));
    // The third element is the address of a member pointer, which the loop fills with the label it
    // creates. The labels start empty instead of summing a field: a quote of three items with
    // TOTALBRUTO 100 would add 300 to the period. Entries are 38 apart and 36 wide, which leaves a
    // gap of 2.
    const std::tuple<double, const char *, Label **> somas[] = {{0, "Total Bruto", &rlTotalBruto},
                                                                {38, "Total Acréscimo", &rlTotalAcrescimo},
                                                                {76, "Total Desconto", &rlTotalDesconto},
                                                                {114, "Total Líquido", &rlTotalLiquido},
                                                                {152, "Total Troco", &rlTotalTroco}};
    for (const auto &[x, t, campo] : somas) {
        resumo.text({x, 7.5, 36, 4.5}, QString::fromUtf8(t), rotulo);
        *campo = &resumo.label({x, 12, 36, 4.5}, QString(), bold(8));
    }
    // A fixed-width font keeps text that is padded with spaces in columns. The two memos stand
    // side by side with the same top, height and style, so line n of one is level with line n of
    // the other; a line that wraps in one pushes its later lines out of step.
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    mono.align = Qt::AlignLeft | Qt::AlignTop;
    RLMemo = &resumo.memo({0, 20, 90, 30}, mono);
    RLMemoValor = &resumo.memo({90, 20, 50, 30}, mono);
}
