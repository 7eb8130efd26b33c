/*
 * Gives the two layouts of TfRelOrcamentoResumoVendedor another data set, titles and fields, for
 * payment forms. The base class draws the bands, so a layout change made there reaches both
 * reports.
 */
#include "sales/quotes/RelOrcamentoResumoVendedorFPagto.h"

#include "sales/SalesReportsData.h"

TfRelOrcamentoResumoVendedorFPagto::TfRelOrcamentoResumoVendedorFPagto(QObject *owner)
    : TfRelOrcamentoResumoVendedor(
          owner, salesReportsData().cdsResumoOrcamentoVendedorFPagto,
          {QStringLiteral("Relatório de Vendedor(a) resumido por Formas de Pagamento."),
           QStringLiteral("Relatório de Comissão Vendedor(a) resumido  por Formas de  Pagamento."),
           QStringLiteral("ID Forma Pagto."), QStringLiteral("ID_FORMAPAGAMENTO"),
           QStringLiteral("Forma de Pagamentos"), QStringLiteral("DESCR_FORMAPAGAMENTO"),
           QStringLiteral("Valor do Cupom"), QStringLiteral("xValorNota"),
           QStringLiteral("Total Formas de Pagamentos: "),
           QStringLiteral("Total Geral Formas de Pagamentos: ")})
{
    // The protected base constructor sets no object name, so it is set here.
    setObjectName(QStringLiteral("fRelOrcamentoResumoVendedorFPagto"));
}
