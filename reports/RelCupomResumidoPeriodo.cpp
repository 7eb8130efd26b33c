/*
 * Prints a list of sales, one row each from cdsCupomRel, and closes it with sums, four computed
 * rates and two payment memos. The constructor builds the bands once and keeps pointers to the
 * labels and memos whose text comes later. When printing starts, the report's hook runs
 * RLBand3BeforePrint, which walks the dataset and writes the rates into those labels. The same
 * layout serves for exchanges once usarRLRelTrocas has changed the title.
 */
#include "reports/RelCupomResumidoPeriodo.h"

#include "core/ReportBands.h"
#include "data/DMClient.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

TfRelCupomResumidoPeriodo::TfRelCupomResumidoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelCupomResumidoPeriodo"));
    setDataSet(DMClient->cdsCupomRel);
    const TituloPeriodo titulo =
        adicionarTituloPeriodo(RLReport, QStringLiteral("Relatório de Cupom de Venda Resumido"));
    RLTexto = titulo.titulo;
    RLPeriodo = titulo.periodo;

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    // The detail fields below repeat these positions and widths by hand, so a column moved here
    // has to be moved there too. The last one ends at 175 + 15 = 190, where the rules end.
    const std::tuple<double, double, const char *> colunas[] = {
        {0, 17, "Data"},        {18, 14, "Cupom"},    {33, 30, "Forma Pagto"},
        {64, 40, "Cliente"},    {105, 25, "Vendedor"}, {131, 17, "Bruto"},
        {149, 12, "% Acr."},    {162, 12, "% Desc."}, {175, 15, "Líquido"}};
    for (const auto &[x, w, t] : colunas)
        cabecalho.text({x, 0.5, w, 5}, QString::fromUtf8(t), bold(7));
    cabecalho.line({0, 5.8, 190, 5.8});
    const TextStyle texto = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    detalhe.field({0, 0, 17, 4.5}, QStringLiteral("DATA"), texto);
    detalhe.field({18, 0, 14, 4.5}, QStringLiteral("IDCUPOM"), texto);
    detalhe.field({33, 0, 30, 4.5}, QStringLiteral("FORMAPAGAMENTO"), texto);
    detalhe.field({64, 0, 40, 4.5}, QStringLiteral("NOMEDIZIMISTA"), texto);
    detalhe.field({105, 0, 25, 4.5}, QStringLiteral("NOMEVENDEDOR"), texto);
    detalhe.field({131, 0, 17, 4.5}, QStringLiteral("TOTALBRUTO"), numero, QStringLiteral("#,##0.00"));
    detalhe.field({149, 0, 12, 4.5}, QStringLiteral("TAXAACRESCIMO"), numero, QStringLiteral("0.00"));
    detalhe.field({162, 0, 12, 4.5}, QStringLiteral("TAXADESCONTO"), numero, QStringLiteral("0.00"));
    detalhe.field({175, 0, 15, 4.5}, QStringLiteral("TOTALLIQUIDO"), numero, QStringLiteral("#,##0.00"));

    Band &resumo = RLReport.addBand(BandType::Summary, 50);
    resumo.line({0, 1, 190, 1});
    const TextStyle rotulo = bold(7);
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    // The period's sums, four to a row, each caption over its value.
    const std::pair<const char *, const char *> somas[] = {
        {"Total Bruto", "xTotalBruto"},   {"Total Acréscimo", "xAcrescimo"},
        {"Total Desconto", "xDesconto"},  {"Total Líquido", "xTotalLiquido"},
        {"Troco", "xTroco"},              {"Troca", "xTroca"},
        {"Total Custo", "xTotalCusto"},   {"Qtd.Peças Vendidas", "xQuantidadePecas"}};
    // The index gives the cell: i % 4 is the column and i / 4 the row, so Troca at i = 5 lands at
    // x 47.5, y 11. Index 7 is the piece count with its one decimal; reordering the table means
    // changing that test as well.
    int i = 0;
    for (const auto &[titulo, campo] : somas) {
        const double x = (i % 4) * 47.5;
        const double y = 2 + (i / 4) * 9;
        resumo.text({x, y, 45, 4}, QString::fromUtf8(titulo), rotulo);
        resumo.sum({x, y + 4, 45, 4}, QString::fromLatin1(campo),
                   QString::fromLatin1(i == 7 ? "0.0" : "#,##0.00"), total);
        ++i;
    }
    // Each entry carries the address of a member pointer, which the loop fills with the label it
    // creates. RLBand3BeforePrint dereferences these four, so an entry cannot be dropped here
    // alone.
    const std::pair<const char *, Label **> calculados[] = {
        {"Margem Média", &rlMargemMedia}, {"% Taxa Acréscimo", &rlPorcAcrescimo1},
        {"% Taxa Desconto", &rlPorcDesconto1}, {"Ticket Médio", &rlTicket}};
    i = 0;
    for (const auto &[titulo, rotuloCalculado] : calculados) {
        const double x = i * 47.5;
        resumo.text({x, 20, 45, 4}, QString::fromUtf8(titulo), rotulo);
        *rotuloCalculado = &resumo.label({x, 24, 45, 4}, QString(), total);
        ++i;
    }
    // The computed labels are worked out once from the whole listing before the pages.
    RLReport.beforePrint = [this] { RLBand3BeforePrint(); };
    // The payment lines are fitted to fixed widths: a fixed-pitch font keeps them in columns.
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    // Both memos start at y 30 in the same style, so a payment type and its amount stay side by
    // side as long as no line wraps.
    RLMemo = &resumo.memo({0, 30, 90, 20}, mono);
    RLMemoValor = &resumo.memo({90, 30, 50, 20}, mono);
}

// Adds up the dataset in one pass and derives the rates from the sums, not from the rows' own
// rates: discounts of 10 on 100 and 0 on 300 give 10 / 400 = 2.50 %. A closed dataset leaves the
// sums at zero, and the captions are still written.
void TfRelCupomResumidoPeriodo::RLBand3BeforePrint()
{
    ClientDataSet *ds = DMClient->cdsCupomRel;
    double bruto = 0, acrescimo = 0, desconto = 0, liquido = 0, troca = 0, custo = 0;
    int vendas = 0;
    if (ds->active()) {
        // The walk moves the cursor of a dataset this form does not own, so the current row is
        // noted and restored afterwards.
        const int atual = ds->recNo();
        for (ds->first(); !ds->eof(); ds->next()) {
            auto valor = [ds](const char *f) { return ds->fieldByName(QString::fromLatin1(f))->asFloat(); };
            bruto += valor("xTotalBruto");
            acrescimo += valor("xAcrescimo");
            desconto += valor("xDesconto");
            liquido += valor("xTotalLiquido");
            troca += valor("xTroca");
            custo += valor("xTotalCusto");
            ++vendas;
        }
        if (atual > 0)
            ds->setRecNo(atual);
        else
            ds->first();
    }
    // A ratio over nothing (no cost, no gross total, no sale) shows zero.
    auto razao = [](double a, double b) { return b != 0 ? a / b : 0.0; };
    const QString porcento = QStringLiteral("0.00 %");
    // Margin is taken over cost, with exchanges added to the net total: net 140, exchanges 10 and
    // cost 100 give 50.00 %. Zero cost is tested here because razao would return 0 and the final -
    // 100 would then show -100 %.
    rlMargemMedia->Caption = Format::formatFloat(porcento, custo != 0 ? (troca + liquido) / custo * 100 - 100 : 0);
    rlPorcAcrescimo1->Caption = Format::formatFloat(porcento, razao(acrescimo, bruto) * 100);
    rlPorcDesconto1->Caption = Format::formatFloat(porcento, razao(desconto, bruto) * 100);
    rlTicket->Caption = Format::formatFloat(QStringLiteral("#,##0.00"), razao(liquido, vendas));
}

// Changes the title alone; dataset, columns and sums stay as they are, and no method here turns it
// back.
void TfRelCupomResumidoPeriodo::usarRLRelTrocas()
{
    RLTexto->Caption = QStringLiteral("Relatório de Trocas Resumido");
}
