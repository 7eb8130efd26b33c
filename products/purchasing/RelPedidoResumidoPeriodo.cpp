/*
 * Builds a one-line-per-order listing over the shared order dataset, with sums and an order count
 * at the end. The constructor's flag changes the title and the first column's caption and field;
 * it neither filters nor sorts, so the caller loads the rows in the wanted period and order. Most
 * of the layout is fixed at construction, while the yes/no columns and the count are worked out
 * during printing. The period text is left blank for the caller to fill.
 */
#include "products/purchasing/PurchasingData.h"
#include "products/purchasing/RelPedidoResumidoPeriodo.h"

#include "platform/data/ClientDataSet.h"

TfRelPedidoResumidoPeriodo::TfRelPedidoResumidoPeriodo(bool porDataEntrega, QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelPedidoResumidoPeriodo"));
    setDataSet(purchasingData().cdsPedidoRel);
    const QString titulo = porDataEntrega
                               ? QStringLiteral("Relatório de Pedido de Compra Resumido - Por Data de Entrega")
                               : QStringLiteral("Relatório de Pedido de Compra Resumido");
    RLReport.title = titulo;
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    const Qt::Alignment esq = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment centro = Qt::AlignCenter;

    Band &topo = RLReport.addBand(BandType::Title, 16);
    // Both addresses point at elements held by the report, kept so that the title and the period
    // can be set after construction. Nothing here writes to the period memo.
    rlTitulo = &topo.label({0, 1, 190, 6}, titulo, bold(11, centro));
    RLPeriodo = &topo.memo({0, 8, 190, 6}, plain(8, centro));

    struct Coluna
    {
        QString titulo;
        const char *campo;
        double x, largura;
        Qt::Alignment alinhamento;
        const char *formato;
    };
    // Most columns touch, but the order number ends at 17 + 13 = 30 and the next column starts at
    // 32: right-aligned digits would otherwise run into left-aligned text. The table ends at 156 +
    // 16 = 172, where the two yes/no columns begin. A null format prints the field without a
    // numeric mask.
    const Coluna colunas[] = {
        {porDataEntrega ? QStringLiteral("Data Entrega") : QStringLiteral("Data"),
         porDataEntrega ? "DATA_ENTREGA" : "DATA_EMISSAO", 0, 17, esq, nullptr},
        {QStringLiteral("Nº Pedido"), "ID", 17, 13, dir, nullptr},
        {QStringLiteral("Forma de Pagamento"), "DESCR_FORMA_PAGTO_1", 32, 27, esq, nullptr},
        {QStringLiteral("Fornecedor"), "NOMEFANTASIA", 59, 45, esq, nullptr},
        {QStringLiteral("Total Produtos"), "VALOR_TOTAL_PRODUTOS", 104, 20, dir, "#,##0.00"},
        {QStringLiteral("% Taxa Acr."), "TAXA_ACRESCIMO", 125, 15, dir, "#,##0.00"},
        {QStringLiteral("% Taxa Desc."), "TAXA_DESCONTO", 140, 16, dir, "#,##0.00"},
        {QStringLiteral("Total Pedido"), "VALOR_TOTAL_NOTA", 156, 16, dir, "#,##0.00"},
    };
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas) {
        cab.text({c.x, 0.5, c.largura, 5}, c.titulo, bold(6.5, c.alinhamento));
        det.field({c.x, 0, c.largura, 4.5}, QString::fromLatin1(c.campo), plain(7, c.alinhamento),
                  c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    // Makes the function that prints a flag: "S", also with blanks around it, gives "Sim", and
    // anything else, an empty value included, gives "Não". The field name is captured by value
    // because the function runs after the constructor has returned; the pointer must be to a
    // string literal or something that lives as long.
    const auto simNao = [](const char *campo) {
        return [campo](const Context &ctx) {
            return ctx.value(QString::fromLatin1(campo)).toString().trimmed() == QLatin1String("S")
                       ? QStringLiteral("Sim")
                       : QStringLiteral("Não");
        };
    };
    cab.text({172, 0.5, 9, 5}, QStringLiteral("Fechado"), bold(6.5, centro));
    cab.text({181, 0.5, 9, 5}, QStringLiteral("Saldado"), bold(6.5, centro));
    det.expression({172, 0, 9, 4.5}, simNao("STATUS_PEDIDO"), plain(7, centro));
    det.expression({181, 0, 9, 4.5}, simNao("SALDADO"), plain(7, centro));
    cab.line({0, 5.8, 190, 5.8});

    Band &res = RLReport.addBand(BandType::Summary, 16);
    res.line({0, 0.5, 190, 0.5});
    res.text({0, 1.5, 30, 4.5}, QStringLiteral("Total Produtos :"), bold(7));
    res.sum({30, 1.5, 25, 4.5}, QStringLiteral("VALOR_TOTAL_PRODUTOS"), QStringLiteral("#,##0.00"), bold(7, dir));
    res.text({60, 1.5, 30, 4.5}, QStringLiteral("Total Acréscimo :"), bold(7));
    // The amounts are summed, not the rates shown in the lines, since rates do not add up: 10 % of
    // 100 and 5 % of 300 make 10 + 15 = 25, not 15 %.
    res.sum({90, 1.5, 25, 4.5}, QStringLiteral("VALOR_ACRESCIMO"), QStringLiteral("#,##0.00"), bold(7, dir));
    res.text({120, 1.5, 30, 4.5}, QStringLiteral("Total Desconto :"), bold(7));
    res.sum({150, 1.5, 25, 4.5}, QStringLiteral("VALOR_DESCONTO"), QStringLiteral("#,##0.00"), bold(7, dir));
    res.text({0, 7, 30, 4.5}, QStringLiteral("Total Pedido :"), bold(7));
    res.sum({30, 7, 25, 4.5}, QStringLiteral("VALOR_TOTAL_NOTA"), QStringLiteral("#,##0.00"), bold(7, dir));
    // Counts the shared dataset directly, not the one in the context, so pointing the report at
    // other rows would not change this figure. A closed dataset counts as 0.
    res.expression({60, 7, 80, 4.5},
                   [](const Context &) {
                       ClientDataSet *ds = purchasingData().cdsPedidoRel;
                       return QStringLiteral("Quantidade de Pedidos : ")
                              + QString::number(ds->active() ? ds->recordCount() : 0);
                   },
                   bold(7));
}
