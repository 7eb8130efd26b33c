#include "reports/RelCupomResumidoPeriodo.h"

#include "core/ReportBands.h"
#include "data/DMClient.h"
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

    Band &resumo = RLReport.addBand(BandType::Summary, 40);
    resumo.line({0, 1, 190, 1});
    const TextStyle total = bold(7, Qt::AlignRight | Qt::AlignVCenter);
    resumo.text({64, 2, 60, 5}, QStringLiteral("Total Bruto / Total Líquido"), bold(8));
    resumo.sum({131, 2, 17, 5}, QStringLiteral("TOTALBRUTO"), QStringLiteral("#,##0.00"), total);
    resumo.sum({175, 2, 15, 5}, QStringLiteral("TOTALLIQUIDO"), QStringLiteral("#,##0.00"), total);
    // The payment lines are fitted to fixed widths: a fixed-pitch font keeps them in columns.
    TextStyle mono = plain(8);
    mono.family = QStringLiteral("Liberation Mono");
    mono.wrap = true;
    RLMemo = &resumo.memo({0, 10, 90, 30}, mono);
    RLMemoValor = &resumo.memo({90, 10, 50, 30}, mono);
}

void TfRelCupomResumidoPeriodo::usarRLRelTrocas()
{
    RLTexto->Caption = QStringLiteral("Relatório de Trocas Resumido");
}
