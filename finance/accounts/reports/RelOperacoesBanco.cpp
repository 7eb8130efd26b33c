/*
 * Builds the bands that bank operation reports have in common and works out their discount and
 * average term texts. The list builder adds title, heading, detail and summary bands to the
 * caller's definition and hands back labels. The period label is left for the caller, while the
 * discount label is filled by a hook that totals the dataset before printing, so the dataset must
 * be attached by then.
 */
#include "finance/accounts/reports/RelOperacoesBanco.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

using namespace Report;

namespace RelOperacoesBanco {

// Net 950 on gross 1000 gives 100 - 95 = 5. A zero gross is caught first because it is the
// divisor.
QString desagio(double liquido, double bruto)
{
    if (bruto == 0)
        return QStringLiteral("0...");
    return Format::formatFloat(QStringLiteral("0.00 %"), 100 - liquido / bruto * 100);
}

Listagem listaOperacoes(Definition &relatorio, const QString &titulo,
                        const QString &campoQuantidade, const QString &tituloQuantidade)
{
    Listagem l;
    relatorio.orientation = QPageLayout::Landscape;
    Band &cabecalho = relatorio.addBand(BandType::Title, 14);
    cabecalho.text({0, 1, 277, 7}, titulo, bold(12, Qt::AlignCenter));
    l.periodo = &cabecalho.label({0, 8, 277, 5}, QString(), plain(9, Qt::AlignCenter));

    struct Coluna
    {
        QString titulo, campo;
        double x, w;
        // Null marks a text column with default alignment; a pattern formats the value and also
        // right-aligns both heading and value.
        const char *formato;
    };
    // The summary repeats the x and width of the count, gross, net and discount columns as
    // literals, so moving one of them here means moving its total too.
    const Coluna colunas[] = {
        {QStringLiteral("Data Operação"), QStringLiteral("DATAOPERACAO"), 0, 25, nullptr},
        {QStringLiteral("Tipo Operação"), QStringLiteral("TIPOOPERACAO"), 26, 34, nullptr},
        {QStringLiteral("Banco"), QStringLiteral("NOMEBANCO"), 61, 56, nullptr},
        {tituloQuantidade, campoQuantidade, 118, 20, "0"},
        {QStringLiteral("Valor Bruto"), QStringLiteral("xValorBruto_Ant"), 139, 28, "#,##0.00"},
        {QStringLiteral("Agência"), QStringLiteral("AGENCIA"), 170, 20, nullptr},
        {QStringLiteral("Conta"), QStringLiteral("NUM_CONTA"), 191, 24, nullptr},
        {QStringLiteral("Valor Liquido"), QStringLiteral("xValorLiquido_Ant"), 216, 28, "#,##0.00"},
        {QStringLiteral("% Deságio"), QStringLiteral("xDesagio"), 245, 30, "0.00 %"},
    };
    Band &titulos = relatorio.addBand(BandType::ColumnHeader, 7);
    Band &detalhe = relatorio.addBand(BandType::Detail, 5);
    for (const Coluna &c : colunas) {
        const TextStyle estilo = c.formato ? bold(8, Qt::AlignRight | Qt::AlignVCenter) : bold(8);
        titulos.text({c.x, 1, c.w, 5}, c.titulo, estilo);
        detalhe.field({c.x, 0, c.w, 5}, c.campo,
                      c.formato ? plain(8, Qt::AlignRight | Qt::AlignVCenter) : plain(8),
                      c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    titulos.line({0, 6.5, 277, 6.5});

    Band &resumo = relatorio.addBand(BandType::Summary, 14);
    resumo.line({0, 0.5, 277, 0.5});
    const TextStyle soma = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    resumo.expression(
        {0, 1.5, 110, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de Operações : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
    resumo.text({95, 7, 22, 5}, QStringLiteral("Total : "), soma);
    resumo.sum({118, 7, 20, 5}, campoQuantidade, QStringLiteral("0"), soma);
    resumo.sum({139, 7, 28, 5}, QStringLiteral("xValorBruto_Ant"), QStringLiteral("#,##0.00"),
               soma);
    resumo.sum({216, 7, 28, 5}, QStringLiteral("xValorLiquido_Ant"), QStringLiteral("#,##0.00"),
               soma);
    l.desagio = &resumo.label({245, 7, 30, 5}, QString(), soma);
    Label *rlDesagio = l.desagio;
    // The discount comes from the sums, not from averaging the rows: 90 of 100 and 855 of 900 make
    // 945 of 1000, so 5.5, where the row average would be 7.5. The hook keeps a reference to
    // relatorio and a pointer to the label, so both must stay at the same address until it runs.
    // Without a dataset the caption is "0...".
    relatorio.beforePrint = [&relatorio, rlDesagio] {
        double bruto = 0, liquido = 0;
        if (const ClientDataSet *ds = relatorio.dataSet) {
            const Field *fBruto = ds->fieldByName(QStringLiteral("xValorBruto_Ant"));
            const Field *fLiquido = ds->fieldByName(QStringLiteral("xValorLiquido_Ant"));
            for (int r = 0; r < ds->recordCount(); ++r) {
                bruto += ds->valueAt(r, fBruto).toDouble();
                liquido += ds->valueAt(r, fLiquido).toDouble();
            }
        }
        rlDesagio->Caption = desagio(liquido, bruto);
    };
    return l;
}

// Two rows of four cells, each a quarter of largura wide. With largura 190 a cell is 47.5 wide,
// and i = 5 lands at x 47.5 and y + 12; the second row ends at y + 17, which the band must have
// room for.
std::array<Label *, 8> estatistica(Band &band, double y, const QString &titulo, double largura)
{
    std::array<Label *, 8> rotulos{};
    band.text({0, y, 80, 5}, titulo, bold(9));
    const QStringList nomes = EstatisticaPrazo::rotulos();
    const double passo = largura / 4;
    for (int i = 0; i < 8; ++i) {
        const double xi = (i % 4) * passo;
        const double yi = y + 6 + (i / 4) * 6;
        band.text({xi, yi, passo * 0.5, 5}, nomes[i], bold(8, Qt::AlignRight | Qt::AlignVCenter));
        rotulos[size_t(i)] = &band.label({xi + passo * 0.5 + 1, yi, passo * 0.45, 5}, {},
                                         plain(8, Qt::AlignRight | Qt::AlignVCenter));
    }
    return rotulos;
}

// Rows of 30, 45 and 60 average 45, shown without decimals. With no dataset or no rows n stays 0
// and the average is given as 0 instead of dividing.
QString mediaPrazo(const Context &c, const QString &campo)
{
    double soma = 0;
    int n = 0;
    if (c.dataSet) {
        const Field *f = c.dataSet->fieldByName(campo);
        n = c.dataSet->recordCount();
        for (int r = 0; r < n; ++r)
            soma += c.dataSet->valueAt(r, f).toDouble();
    }
    return QStringLiteral("Média do prazo : ")
           + Format::formatFloat(QStringLiteral("0"), n > 0 ? soma / n : 0);
}

} // namespace RelOperacoesBanco
