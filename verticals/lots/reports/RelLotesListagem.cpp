/*
 * Lays out the portrait lot listing once, in the constructor: column header, one detail line per
 * lot and a summary. A single table of columns places both the titles and the fields, which keeps
 * them aligned. The data set is bound here but neither opened nor filtered, and the totals read
 * zero until the caller writes into the labels kept as members.
 */
#include "verticals/lots/reports/RelLotesListagem.h"

#include "verticals/lots/DMLoteamentoClient.h"
#include "verticals/lots/reports/RelLotesCores.h"

TfRelLotesListagem::TfRelLotesListagem(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelLotesListagem"));
    // The lot list belongs to DMLoteamentoClient; without that module the report is given a null
    // data set.
    setDataSet(DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);

    // The development's name and the column titles on every page.
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 13);
    cabecalho.text({0, 1, 35, 5}, QStringLiteral("Empreendimento :"), bold(10));
    RelLotesCores::titulo(cabecalho, {35, 1, 155, 5}, RelLotesCores::nomeEmpreendimento, 10);
    struct Coluna
    {
        double x, largura;
        const char16_t *titulo;
        const char *campo;
        const char *formato;
        Qt::Alignment alinhamento;
    };
    const Qt::Alignment esquerda = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    const Coluna colunas[] = {
        {0, 14, u"Quadra", "QUADRA", "", esquerda},
        {14, 14, u"Lote Nº", "LOTE_NUM", "", esquerda},
        {28, 20, u"Área Lote", "AREA", "#,##0.00", direita},
        {50, 26, u"Valor do Lote", "VALOR_LOTE", "#,##0.00", direita},
        {79, 48, u"Cliente", "NOMECLIENTE", "", esquerda},
        {128, 42, u"Vendedor / Corretor", "NOMEVENDEDOR", "", esquerda},
        {171, 19, u"Status", "xStatus", "", esquerda},
    };
    Band &detalhe = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas) {
        cabecalho.text({c.x, 7, c.largura, 5}, QString::fromUtf16(c.titulo), bold(8, c.alinhamento));
        detalhe.field({c.x, 0, c.largura, 4.5}, QLatin1String(c.campo), plain(8, c.alinhamento),
                      QLatin1String(c.formato));
    }
    cabecalho.line({0, 12.5, 190, 12.5});

    Band &resumo = RLReport.addBand(BandType::Summary, 14);
    resumo.line({0, 1, 190, 1});
    // The value starts where the title's 38 end: for x = 64 it covers 102 to 127, where the third
    // pair begins.
    const auto total = [&](double x, double y, const QString &titulo, const QString &valor) {
        resumo.text({x, y, 38, 5}, titulo, bold(8));
        return &resumo.label({x + 38, y, 25, 5}, valor, plain(8, Qt::AlignRight | Qt::AlignVCenter));
    };
    rlQuantidade = total(0, 2, QStringLiteral("Quantidade de Lotes :"), QStringLiteral("0"));
    rlQuantidadeVendida = total(64, 2, QStringLiteral("Quantidade Vendido :"), QStringLiteral("0"));
    rlQuantidadeAVender =
        total(127, 2, QStringLiteral("Quantidade disponível :"), QStringLiteral("0"));
    rlTotalCusto = total(0, 8, QStringLiteral("Valor Total :"), QStringLiteral("0,00"));
    rlTotalCustoVendido =
        total(64, 8, QStringLiteral("Valor Total Vendido :"), QStringLiteral("0,00"));
    rlTotaCustoAVender =
        total(127, 8, QStringLiteral("Valor Total disponível :"), QStringLiteral("0,00"));
}
