#include "reports/RelNotaDetalhadoPeriodo.h"

#include "core/ReportBands.h"
#include "platform/data/ClientDataSet.h"

TfRelNotaDetalhadoPeriodo::TfRelNotaDetalhadoPeriodo(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelNotaDetalhadoPeriodo"));
    rlPeriodoItemCompra = adicionarTituloPeriodo(
        RLReport, QStringLiteral("Relatório de Itens de Nota Fiscal no Período")).periodo;

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    const std::tuple<double, double, const char *> colunas[] = {
        {0, 18, "Emissão"},   {19, 16, "Número"},    {36, 45, "Fornecedor"}, {82, 14, "Tipo"},
        {97, 48, "Produto"},  {146, 14, "Qtde."},    {161, 14, "Unitário"},  {176, 14, "Total"}};
    for (const auto &[x, w, t] : colunas)
        cabecalho.text({x, 0.5, w, 5}, QString::fromUtf8(t), bold(7));
    cabecalho.line({0, 5.8, 190, 5.8});
    const TextStyle texto = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    detalhe.field({0, 0, 18, 4.5}, QStringLiteral("DATA_EMISSAO"), texto);
    detalhe.field({19, 0, 16, 4.5}, QStringLiteral("NUMERO"), texto);
    detalhe.field({36, 0, 45, 4.5}, QStringLiteral("NOMEFANTASIA"), texto);
    detalhe.field({82, 0, 14, 4.5}, QStringLiteral("xTipo_Operacao"), texto);
    detalhe.field({97, 0, 48, 4.5}, QStringLiteral("DESCRICAOECF"), texto);
    detalhe.field({146, 0, 14, 4.5}, QStringLiteral("QUANTIDADE"), numero, QStringLiteral("0.0"));
    detalhe.field({161, 0, 14, 4.5}, QStringLiteral("VALOR_UNITARIO"), numero, QStringLiteral("#,##0.00"));
    detalhe.field({176, 0, 14, 4.5}, QStringLiteral("xSubTotal"), numero, QStringLiteral("#,##0.00"));
    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    resumo.text({97, 2, 48, 5}, QStringLiteral("Totais"), bold(8));
    resumo.sum({146, 2, 14, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("0.0"), bold(7, Qt::AlignRight | Qt::AlignVCenter));
    resumo.sum({176, 2, 14, 5}, QStringLiteral("xSubTotal"), QStringLiteral("#,##0.00"), bold(7, Qt::AlignRight | Qt::AlignVCenter));
}
