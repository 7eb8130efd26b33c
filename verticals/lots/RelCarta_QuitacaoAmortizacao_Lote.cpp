/*
 * Builds the layout of a payment statement in its constructor, with one table of columns driving
 * the headings, the detail cells and the totals so that the three stay aligned. No rows are loaded
 * here: they come from the receivables dataset bound with setDataSet, which has to hold the wanted
 * payments before the report runs. The picture and the customer, quadra and lot labels are created
 * empty and exposed for the caller to fill before printing.
 */
#include "verticals/lots/RelCarta_QuitacaoAmortizacao_Lote.h"

#include "finance/accounts/receivables/ReceivablesData.h"
#include "platform/data/ClientDataSet.h"

namespace {

using namespace Report;

struct ColunaCarta
{
    double x, largura;
    const char *titulo;
    // Null marks the column that no single dataset field supplies. The constructor then joins two
    // fields instead, and tests for null before it looks at valor.
    const char *campo;
    // True makes a money column: right-aligned, formatted with two decimals and summed in the
    // summary band.
    bool valor;
};

// Vencimento, instalment/count, value, payment date and the payment's amounts.
const ColunaCarta kColunas[] = {
    {0, 20, "Vencimento", "DT_VENCIMENTO", false},
    {21, 14, "Parc.", nullptr, false},
    {36, 22, "Valor Parc.", "VALOR", true},
    {59, 20, "Data Pagto.", "V_DT_PAGAMENTO", false},
    {80, 20, "Juros", "VVL_JUROS", true},
    {101, 20, "Mora", "VVL_MORA", true},
    {122, 22, "Desconto", "VVL_DESCONTO", true},
    {145, 20, "Outros", "VV_OUTROS", true},
    {166, 24, "Valor Pago", "VVL_PAGO", true},
};

} // namespace

TfRelCarta_QuitacaoAmortizacao_Lote::TfRelCarta_QuitacaoAmortizacao_Lote(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCarta_QuitacaoAmortizacao_Lote"));
    setDataSet(receivablesData().cdsConsulta_A_Receber_PG);

    Band &titulo = RLReport.addBand(BandType::Title, 40);
    imgEmpreendimento = &titulo.picture({0, 1, 40, 22});
    titulo.text({42, 6, 148, 8}, QStringLiteral("Demonstrativo de Pagamentos"),
                bold(14, Qt::AlignCenter));
    titulo.text({0, 25, 20, 6}, QStringLiteral("Cliente :"), bold(10));
    rlCliente = &titulo.label({20, 25, 100, 6}, {}, plain(10));
    titulo.text({122, 25, 18, 6}, QStringLiteral("Quadra :"), bold(10));
    rlQuadra = &titulo.label({140, 25, 14, 6}, {}, plain(10));
    titulo.text({156, 25, 12, 6}, QStringLiteral("Lote :"), bold(10));
    rlLote = &titulo.label({168, 25, 22, 6}, {}, plain(10));
    titulo.line({0, 33, 190, 33});

    // The loop below writes to these three bands in turn through the references, so a band has to
    // stay where it is when later ones are added.
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 7);
    Band &linha = RLReport.addBand(BandType::Detail, 5);
    Band &resumo = RLReport.addBand(BandType::Summary, 14);
    resumo.line({0, 1, 190, 1});
    for (const ColunaCarta &c : kColunas) {
        const Qt::Alignment alinhar = c.valor ? Qt::AlignRight | Qt::AlignVCenter
                                              : Qt::AlignLeft | Qt::AlignVCenter;
        cabecalho.text({c.x, 0, c.largura, 6}, QString::fromUtf8(c.titulo), bold(8, alinhar));
        if (!c.campo) {
            // Evaluated while printing, from the dataset's current row: PARCELA 3 with PARCELA_DE
            // 12 prints as 3/12.
            linha.expression(
                {c.x, 0, c.largura, 5},
                [](const Context &) {
                    const ClientDataSet *ds = receivablesData().cdsConsulta_A_Receber_PG;
                    return ds->fieldByName(QStringLiteral("PARCELA"))->asString() + QLatin1Char('/')
                           + ds->fieldByName(QStringLiteral("PARCELA_DE"))->asString();
                },
                plain(8));
        } else if (c.valor) {
            linha.field({c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo), plain(8, alinhar),
                        QStringLiteral("#,##0.00"));
            resumo.sum({c.x, 2, c.largura, 5}, QString::fromLatin1(c.campo),
                       QStringLiteral("#,##0.00"), bold(8, alinhar));
        } else {
            linha.field({c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo), plain(8));
        }
    }
    // Its 35 units end just before the first summed column, which starts at 36, so the caption
    // does not run into a total.
    resumo.text({0, 2, 35, 5}, QStringLiteral("Total :       "), bold(8));
    resumo.expression(
        {0, 8, 120, 5},
        [](const Context &) {
            return QStringLiteral("Quantidade de registros : %1")
                .arg(receivablesData().cdsConsulta_A_Receber_PG->recordCount());
        },
        plain(8));
}
