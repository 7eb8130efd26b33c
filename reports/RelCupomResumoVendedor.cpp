/*
 * Builds two reports over one dataset of sellers' payments by type: RLReport with the period's
 * totals, and RLReportComissao with the commission columns. The constructor lays out both and
 * leaves the total labels empty for the opener to write. The average margin is the exception:
 * RLBand12BeforePrint works it out from the dValor members when the summary band is about to
 * print, so those have to be filled by then.
 */
#include "reports/RelCupomResumoVendedor.h"

#include "platform/Format.h"
#include "sales/SalesReportsData.h"
#include "sales/reports/RelCupomBandas.h"

using namespace Report;
using RelCupomBandas::Coluna;

TfRelCupomResumoVendedor::TfRelCupomResumoVendedor(QObject *owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCupomResumoVendedor"));
    setDataSet(salesReportsData().cdsResumoCupomVendedor);
    rlSistema1 = rlSistema;

    RLPeriodo = RelCupomBandas::titulo(
        RLReport, QStringLiteral("Relatório de Vendedor(a) resumido por Tipos de Pagamentos."));
    // Rows are grouped on the seller's name, while ID_VENDEDOR is just printed in the heading. The
    // subtotal repeats the position and width of the Valor column so that it falls under the
    // amounts it adds.
    RelCupomBandas::grupo(RLReport, QStringLiteral("NOMEVENDEDOR"),
                          {{0, 15, "", "ID_VENDEDOR"}, {15, 120, "", "NOMEVENDEDOR"}},
                          {{10, 20, "Código", "ID_TIPOPAGAMENTO"},
                           {30, 100, "Tipo de Pagamento", "DESCR_TIPODEPAGAMENTO"},
                           {140, 40, "Valor", "xValorTipoPagamento", "#,##0.00"}},
                          {{140, 40, "", "xValorTipoPagamento", "#,##0.00"}});

    // The period's totals, written by the opener, and the average margin worked out here.
    RLBand12 = &RLReport.addBand(BandType::Summary, 62);
    RLBand12->line({0, 1, 190, 1});
    const TextStyle rotulo = bold(7);
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    // The rows of this dataset are payments, not sales, so these figures are plain labels instead
    // of sums over a field. Eleven entries at four to a row fill y 2, 11 and 20; the last row ends
    // at 28, just above the memos at 30. A twelfth still fits, a thirteenth would run into them.
    const std::pair<const char *, Label **> totais[] = {
        {"Total Bruto", &rlTotalBruto},          {"Total Acréscimo", &rlTotalAcrescimo},
        {"% Taxa Acréscimo", &rlTaxaAcresc},     {"Total Desconto", &rlTotalDesconto},
        {"% Taxa Desconto", &rlTaxaDesc},        {"Total Líquido", &rlTotalLiquido},
        {"Troco", &rlTotalTroco},                {"Trocas/Devoluções", &rlTotalTrocaDevolucao},
        {"Total Custo", &rlCusto},               {"Qtd.Peças Vendidas", &rlPecas},
        {"Margem Média", &rlMargemMedia}};
    int i = 0;
    for (const auto &[t, l] : totais) {
        const double x = (i % 4) * 47.5;
        const double y = 2 + (i / 4) * 9;
        RLBand12->text({x, y, 45, 4}, QString::fromUtf8(t), rotulo);
        *l = &RLBand12->label({x, y + 4, 45, 4}, QString(), total);
        ++i;
    }
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    RLMemo = &RLBand12->memo({0, 30, 110, 32}, mono);
    RLMemoValor = &RLBand12->memo({110, 30, 45, 32}, mono);
    // The handler reads the dValor members at print time, so they may be set after construction.
    // It leaves the hook's bool argument untouched.
    RLBand12->beforePrint = [this](bool &) { RLBand12BeforePrint(); };

    // The commission of each payment type.
    adicionarCabecalho(RLReportComissao, 190);
    // The footer takes the address of rlSistema1, so the text has to live in a member and not in a
    // local of this constructor.
    adicionarRodape(RLReportComissao, 190, &rlSistema1);
    RLReportComissao.dataSet = salesReportsData().cdsResumoCupomVendedor;
    RLPeriodoComissao = RelCupomBandas::titulo(
        RLReportComissao,
        QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Tipos de  Pagamentos"));
    RelCupomBandas::grupo(RLReportComissao, QStringLiteral("NOMEVENDEDOR"),
                          {{0, 15, "", "ID_VENDEDOR"}, {15, 120, "", "NOMEVENDEDOR"}},
                          {{10, 20, "Código", "ID_TIPOPAGAMENTO"},
                           {30, 80, "Tipo de Pagamento", "DESCR_TIPODEPAGAMENTO"},
                           {110, 30, "Valor", "xValorTipoPagamento", "#,##0.00"},
                           {140, 20, "% Comissão", "COMISSAO", "0.00"},
                           {160, 30, "Comissão", "xCalculoComissao", "#,##0.00"}},
                          {{110, 30, "", "xValorTipoPagamento", "#,##0.00"},
                           {160, 30, "", "xCalculoComissao", "#,##0.00"}});
    RelCupomBandas::resumo(RLReportComissao,
                           {{110, 30, "Total Vendido", "xValorTipoPagamento", "#,##0.00"},
                            {160, 30, "Total Comissão", "xCalculoComissao", "#,##0.00"}});
}

// Margin over cost, with exchanges added to the net total: net 900, exchanges 100 and cost 800
// give 1000 / 800 * 100 - 100 = 25.00 %. A cost above the income gives a negative figure.
void TfRelCupomResumoVendedor::RLBand12BeforePrint()
{
    // With no cost there is no margin to show.
    rlMargemMedia->Caption = Format::formatFloat(
        QStringLiteral("0.00 %"),
        dValorCusto != 0 ? (dValorLiquido + dValorTroca) / dValorCusto * 100 - 100 : 0);
}
