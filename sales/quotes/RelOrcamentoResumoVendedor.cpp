/*
 * Builds two layouts over one data set of amounts per seller, one with the amounts and one that
 * adds commission. The public constructor delegates to the protected one, passing the data set,
 * titles, captions and field names for payment types; a derived class can pass its own and get the
 * same layouts. montar draws either layout, and its comissao flag decides on the extra columns and
 * sums.
 */
#include "sales/quotes/RelOrcamentoResumoVendedor.h"

#include "core/ReportBands.h"
#include "sales/SalesReportsData.h"

namespace {

const QString kOrcamento = QStringLiteral(" - \"Orçamento\"");

} // namespace

// The texts follow the field order of Colunas: both titles, caption and field for id, description
// and amount, then the two total captions. All are strings, so a swapped pair still compiles and
// shows only in the report.
TfRelOrcamentoResumoVendedor::TfRelOrcamentoResumoVendedor(QObject *owner)
    : TfRelOrcamentoResumoVendedor(
          owner, salesReportsData().cdsResumoOrcamentoVendedorTPagto,
          {QStringLiteral("Relatório de Vendedor(a) resumido por Tipos de Pagamentos."),
           QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Tipos de  Pagamentos."),
           QStringLiteral("ID Tipo Pagto."), QStringLiteral("ID_TIPOPAGAMENTO"),
           QStringLiteral("Tipo de Pagamentos"), QStringLiteral("DESCR_TIPODEPAGAMENTO"),
           QStringLiteral("Valor Pagamento"), QStringLiteral("xValorTipoPagamento"),
           QStringLiteral("Total Pagamentos: "), QStringLiteral("Total Geral Pagamentos: ")})
{
    setObjectName(QStringLiteral("fRelOrcamentoResumoVendedor"));
}

TfRelOrcamentoResumoVendedor::TfRelOrcamentoResumoVendedor(QObject *owner, ClientDataSet *dataSet,
                                                           const Colunas &colunas)
    : TfFormBaseRelatorio(owner)
{
    setDataSet(dataSet);
    RLReportComissao.title = RLReport.title;
    RLReportComissao.margins = RLReport.margins;
    RLReportComissao.dataSet = dataSet;
    rlSistema1 = rlSistema;
    adicionarCabecalho(RLReportComissao, 190);
    adicionarRodape(RLReportComissao, 190, &rlSistema1);
    // montar returns the period label through its last argument, so each layout's label lands in
    // its own member.
    montar(RLReport, false, colunas.titulo, colunas, RLPeriodo);
    montar(RLReportComissao, true, colunas.tituloComissao, colunas, RLPeriodoComissao);
}

void TfRelOrcamentoResumoVendedor::montar(Report::Definition &relatorio, bool comissao, const QString &titulo,
                                          const Colunas &c, Report::Label *&periodo)
{
    using namespace Report;
    periodo = adicionarTituloPeriodo(relatorio, titulo + kOrcamento).periodo;
    const TextStyle rotulo = bold(8);
    const TextStyle numero = plain(8, Qt::AlignRight | Qt::AlignVCenter);
    const TextStyle total = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    const QString dinheiro = QStringLiteral("#,##0.00");

    // The header holds three rows: the seller's captions at 1.5, the seller at 6.5 and the column
    // captions at 12, closed by the rule at 16.7. A further row needs a height above 17.
    Band &vendedor = relatorio.addBand(BandType::GroupHeader, 17, QStringLiteral("NOMEVENDEDOR"));
    vendedor.line({0, 0.5, 190, 0.5});
    vendedor.text({0, 1.5, 25, 5}, QStringLiteral("ID Vendedor"), rotulo);
    vendedor.text({27, 1.5, 120, 5}, QStringLiteral(" Nome do Vendedor"), rotulo);
    vendedor.field({0, 6.5, 25, 5}, QStringLiteral("ID_VENDEDOR"), bold(9));
    vendedor.field({27, 6.5, 120, 5}, QStringLiteral("NOMEVENDEDOR"), bold(9));
    vendedor.text({10, 12, 25, 4.5}, c.rotuloId, rotulo);
    vendedor.text({37, 12, 70, 4.5}, c.rotuloDescricao, rotulo);
    vendedor.text({108, 12, 28, 4.5}, c.rotuloValor, bold(8, Qt::AlignRight | Qt::AlignVCenter));
    // The commission columns take the space from 138 to 190, which the plain layout leaves empty.
    // The same flag is tested for the detail line and the sums, and the three must agree.
    if (comissao) {
        vendedor.text({138, 12, 20, 4.5}, QStringLiteral("Comissão"),
                      bold(8, Qt::AlignRight | Qt::AlignVCenter));
        vendedor.text({160, 12, 30, 4.5}, QStringLiteral("Valor a ser Pago"),
                      bold(8, Qt::AlignRight | Qt::AlignVCenter));
    }
    vendedor.line({10, 16.7, 190, 16.7}, 0.1);

    Band &linha = relatorio.addBand(BandType::Detail, 4.5);
    linha.field({10, 0, 25, 4.5}, c.campoId, plain(8));
    linha.field({37, 0, 70, 4.5}, c.campoDescricao, plain(8));
    linha.field({108, 0, 28, 4.5}, c.campoValor, numero, dinheiro);
    if (comissao) {
        linha.field({138, 0, 20, 4.5}, QStringLiteral("COMISSAO"), numero, QStringLiteral("0.00"));
        linha.field({160, 0, 30, 4.5}, QStringLiteral("xCalculoComissao"), numero, dinheiro);
    }

    auto somas = [&](Band &band, const QString &texto) {
        // The rule ends where the last sum does: 108 + 28 = 136 without commission, 160 + 30 = 190
        // with it.
        band.line({60, 0.5, comissao ? 190.0 : 136.0, 0.5}, 0.1);
        band.text({60, 1, 48, 5}, texto, bold(8, Qt::AlignRight | Qt::AlignVCenter));
        band.sum({108, 1, 28, 5}, c.campoValor, dinheiro, total);
        // Only the commission amount is summed; COMISSAO is a rate for its row, and adding rates
        // up would mean nothing.
        if (comissao)
            band.sum({160, 1, 30, 5}, QStringLiteral("xCalculoComissao"), dinheiro, total);
    };
    somas(relatorio.addBand(BandType::GroupFooter, 8, QStringLiteral("NOMEVENDEDOR")), c.totalGrupo);
    somas(relatorio.addBand(BandType::Summary, 8), c.totalGeral);
}
