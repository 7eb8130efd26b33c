/*
 * Lays out the print in the constructor as title, column header, detail and summary bands, all 190
 * units wide. One column table drives both the header and the detail, so a caption and its values
 * share position and alignment. The order number is worked out while printing, from the dataset in
 * the print context; the rest of the layout is fixed at construction. Rows come out as they were
 * loaded: nothing is selected or sorted here.
 */
#include "products/purchasing/RelPedidoItemRelac.h"

#include "platform/data/ClientDataSet.h"
#include "products/warehouse/WarehouseData.h"

TfrmRelPedidoItemRelac::TfrmRelPedidoItemRelac(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("frmRelPedidoItemRelac"));
    ClientDataSet *ds = warehouseData().cdsConsPedidoItemRelac;
    setDataSet(ds);
    RLReport.title = QStringLiteral("Produtos Relacionados do Pedido");
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    Band &titulo = RLReport.addBand(BandType::Title, 15);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Produtos Relacionados do Pedido"), bold(12, Qt::AlignCenter));
    // The number comes from the rows being printed: the open-orders analysis prints this form
    // over another dataset, and must not show the number of the last order printed alone.
    titulo.expression({0, 9, 190, 5},
                      [](const Context &c) {
                          const ClientDataSet *d = c.dataSet;
                          const Field *f = d ? d->findField(QStringLiteral("ID_PEDIDO_COMPRA")) : nullptr;
                          // A dataset without this field, or without rows, leaves the line empty
                          // instead of printing a bare caption. Only row 0 is read, so the number
                          // shown is that of the first row printed.
                          if (!f || d->recordCount() == 0)
                              return QString();
                          return QStringLiteral("Pedido Nº: ") + f->displayTextOf(d->valueAt(0, f));
                      },
                      bold(9));
    struct Coluna
    {
        const char *titulo, *campo;
        double x, largura;
        bool numero;
    };
    // Each x is the previous x plus its width: 26 + 58 = 84, 84 + 16 = 100, up to 174 + 16 = 190,
    // the length of the ruled lines. Widening one column means moving those after it.
    const Coluna colunas[] = {{"Código de Barra", "CODBAR", 0, 26, false},
                              {"Produto", "DESCRICAOLONGA", 26, 58, false},
                              {"Unidade", "UNIDADE_MEDIDA", 84, 16, false},
                              {"Est. Min.", "ESTOQUEMIN", 100, 14, true},
                              {"Qtde. Dispon.", "ESTOQUE", 114, 16, true},
                              {"Qtde. Pedido", "QUANTIDADE", 130, 15, true},
                              {"Requisições", "BLOQUEADO_REQUISICAO", 145, 15, true},
                              {"Saldo", "xSaldo", 160, 14, true},
                              {"Qtde. Receb.", "QTDE_RECEBIDO", 174, 16, true}};
    Band &cab = RLReport.addBand(BandType::ColumnHeader, 6);
    Band &det = RLReport.addBand(BandType::Detail, 5);
    for (const Coluna &c : colunas) {
        const Qt::Alignment a = c.numero ? dir : Qt::AlignLeft | Qt::AlignVCenter;
        cab.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(7.5, a));
        det.field({c.x, 0, c.largura, 5}, QString::fromLatin1(c.campo), plain(8, a),
                  c.numero ? QStringLiteral("#,##0.##") : QString());
    }
    cab.line({0, 5.8, 190, 5.8});
    Band &res = RLReport.addBand(BandType::Summary, 8);
    res.line({0, 1, 190, 1});
    res.text({84, 2, 44, 5}, QStringLiteral("Total:"), bold(8));
    // Position and width repeat those of the column being added up (130/15 here, 174/16 below) and
    // must change with the table above.
    res.sum({130, 2, 15, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("#,##0.##"), bold(8, dir));
    res.sum({174, 2, 16, 5}, QStringLiteral("QTDE_RECEBIDO"), QStringLiteral("#,##0.##"), bold(8, dir));
}
