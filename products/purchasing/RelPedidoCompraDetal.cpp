/*
 * Lays out the purchase order report in its three groupings from one constructor, which only
 * builds bands; the cells are lambdas that read the current row when the report is rendered. An
 * optional supplier or requester header comes first, then a header for each order with its data
 * and the item captions, a detail line per item, a footer per order and a grand total. Captions,
 * item fields and sums line up only because they repeat the same x positions, so moving a column
 * means changing the sums as well.
 */
#include "products/purchasing/RelPedidoCompraDetal.h"

#include "products/purchasing/PurchasingReportsData.h"

namespace {

// Matches the exact capital letter, so the caller trims the value first. Any other value, a blank
// included, gives an empty string and the cell stays empty.
QString status(const QString &s)
{
    if (s == QLatin1String("A"))
        return QStringLiteral("Autorizado");
    if (s == QLatin1String("P"))
        return QStringLiteral("Parcialmente Autorizado");
    if (s == QLatin1String("N"))
        return QStringLiteral("NÃO Autorizado");
    return {};
}

} // namespace

TfRelPedidoCompraDetal::TfRelPedidoCompraDetal(Layout layout, QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelPedidoCompraDetal"));
    setDataSet(purchasingReportsData().cdsRelPedidoItem);
    const QString titulo = layout == PorFornecedor    ? QStringLiteral("Pedido de Compras - Agrupado por Fornecedor")
                           : layout == PorSolicitante ? QStringLiteral("Pedido de Compras - Agrupado por Solicitante")
                                                      : QStringLiteral("Pedido de Compras - Detalhado");
    RLReport.title = titulo;
    const Qt::Alignment dir = Qt::AlignRight | Qt::AlignVCenter;
    // Builds the cell function for one field. It captures the pointer, not a copy of the name, and
    // runs after the constructor has ended, so campo has to be a string literal or something else
    // that outlives the report.
    const auto texto = [](const char *campo) {
        return [campo](const Context &c) { return c.value(QString::fromLatin1(campo)).toString().trimmed(); };
    };
    // Takes the row as an argument, so each date cell wraps it in a lambda of its own and captures
    // it by value. An invalid date comes out as empty text.
    const auto data = [](const Context &c, const char *campo) {
        const QDateTime d = c.value(QString::fromLatin1(campo)).toDateTime();
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
    };

    Band &topo = RLReport.addBand(BandType::Title, 15);
    topo.text({0, 1, 190, 6}, titulo, bold(11, Qt::AlignCenter));
    // Keeps the address of a memo that lives in the title band, so that the period can be written
    // later; it gets no text here.
    RLPeriodo = &topo.memo({0, 8, 190, 6}, plain(8, Qt::AlignCenter));

    // Added ahead of the order header, which makes it the outer group. It has no footer to match,
    // so suppliers and requesters get no subtotal.
    if (layout != Detalhado) {
        const char *campo = layout == PorFornecedor ? "NOMEFANTASIA" : "SOLICITANTE";
        Band &grupo = RLReport.addBand(BandType::GroupHeader, 7, QString::fromLatin1(campo));
        grupo.expression({0, 1, 190, 5},
                         [campo, layout](const Context &c) {
                             return (layout == PorFornecedor ? QStringLiteral("Fornecedor: ")
                                                             : QStringLiteral("Solicitante: "))
                                    + c.value(QString::fromLatin1(campo)).toString().trimmed();
                         },
                         bold(10));
        grupo.line({0, 6.5, 190, 6.5}, 0.4);
    }
    // The height of 22 holds the frame, from 1 to 15, and under it the item captions, from 16.5 to
    // 21.5. The captions are added in the column loop further down, so this reference must stay
    // valid after the detail band has been added.
    Band &pedido = RLReport.addBand(BandType::GroupHeader, 22, QStringLiteral("ID_PEDIDO"));
    // The three rows inside are 4.5 high and start at 1.5, 6 and 10.5, so the last one ends at 15,
    // exactly on the lower edge of the frame.
    pedido.frame({0, 1, 190, 14});
    pedido.text({1, 1.5, 20, 4.5}, QStringLiteral("Pedido Nº:"), bold(8));
    pedido.expression({21, 1.5, 20, 4.5}, texto("ID_PEDIDO"), bold(8));
    pedido.text({42, 1.5, 20, 4.5}, QStringLiteral("Fornecedor:"), bold(8));
    pedido.expression({62, 1.5, 70, 4.5}, texto("NOMEFANTASIA"), plain(8));
    pedido.text({134, 1.5, 12, 4.5}, QStringLiteral("Data:"), bold(8));
    pedido.expression({146, 1.5, 22, 4.5}, [data](const Context &c) { return data(c, "DATA_EMISSAO"); }, plain(8));
    pedido.text({168, 1.5, 14, 4.5}, QStringLiteral("Fechado"), bold(8));
    pedido.expression({182, 1.5, 8, 4.5},
                      [](const Context &c) {
                          // S alone means closed; a blank or any other value reads as open. The
                          // Status cell below tests the same field, so the two tests have to
                          // change together.
                          return c.value(QStringLiteral("STATUS_PEDIDO")).toString().trimmed() == QLatin1String("S")
                                     ? QStringLiteral("Sim")
                                     : QStringLiteral("Não");
                      },
                      plain(8));
    pedido.text({1, 6, 24, 4.5}, QStringLiteral("Solicitado Por"), bold(8));
    pedido.expression({25, 6, 50, 4.5}, texto("SOLICITANTE"), plain(8));
    pedido.text({76, 6, 12, 4.5}, QStringLiteral("Status"), bold(8));
    pedido.expression({88, 6, 20, 4.5},
                      [](const Context &c) {
                          return c.value(QStringLiteral("STATUS_PEDIDO")).toString().trimmed() == QLatin1String("S")
                                     ? QStringLiteral("Fechado")
                                     : QStringLiteral("Aberto");
                      },
                      plain(8));
    pedido.text({110, 6, 24, 4.5}, QStringLiteral("Total Pedido"), bold(8));
    // Read from a field of the order, while the footer adds up the item values, so the two figures
    // are obtained independently.
    pedido.field({134, 6, 25, 4.5}, QStringLiteral("VALOR_TOTAL_NOTA"), plain(8, dir), QStringLiteral("#,##0.00"));
    pedido.text({1, 10.5, 32, 4.5}, QStringLiteral("Status Autorização"), bold(8));
    pedido.expression({33, 10.5, 40, 4.5},
                      [](const Context &c) { return status(c.value(QStringLiteral("STATUS_AUTORIZACAO")).toString().trimmed()); },
                      plain(8));
    pedido.text({76, 10.5, 26, 4.5}, QStringLiteral("Autorizado por"), bold(8));
    pedido.expression({102, 10.5, 40, 4.5}, texto("NOME_AUTORIZOU"), plain(8));
    pedido.text({142, 10.5, 30, 4.5}, QStringLiteral("Data Autorização:"), bold(8));
    pedido.expression({172, 10.5, 18, 4.5}, [data](const Context &c) { return data(c, "DATA_AUTORIZACAO"); },
                      plain(8));
    struct Coluna
    {
        const char *titulo, *campo;
        double x, largura;
        // Also decides the alignment: a column with a format is set to the right as a number, one
        // with nullptr to the left as text.
        const char *formato;
    };
    // A column has to end before the next one begins: Quantidade runs from 98 to 116 and Unidade
    // starts at 118, which keeps right-aligned digits apart from left-aligned text. Valor Total
    // ends at 172, leaving 173 to 190 for the authorisation column added after the loop.
    const Coluna colunas[] = {{"Código de Barra", "CODBAR", 0, 28, nullptr},
                              {"Descrição", "DESCRICAOLONGA", 28, 70, nullptr},
                              {"Quantidade", "QUANTIDADE", 98, 18, "#,##0.##"},
                              {"Unidade", "UNIDADEMEDIDA", 118, 18, nullptr},
                              {"Valor Unit.", "VALOR_UNITARIO", 136, 18, "#,##0.00"},
                              {"Valor Total", "VALOR_TOTAL", 154, 18, "#,##0.00"}};
    Band &det = RLReport.addBand(BandType::Detail, 4.5);
    for (const Coluna &c : colunas) {
        const Qt::Alignment a = c.formato ? dir : Qt::AlignLeft | Qt::AlignVCenter;
        pedido.text({c.x, 16.5, c.largura, 5}, QString::fromUtf8(c.titulo), bold(7, a));
        det.field({c.x, 0, c.largura, 4.5}, QString::fromLatin1(c.campo), plain(7, a),
                  c.formato ? QString::fromLatin1(c.formato) : QString());
    }
    pedido.text({173, 16.5, 17, 5}, QStringLiteral("Autorização"), bold(7));
    // An expression and not a field, because the flag is turned into words. Anything other than S,
    // a blank included, prints as not authorised.
    det.expression({173, 0, 17, 4.5},
                   [](const Context &c) {
                       return c.value(QStringLiteral("IND_AUTORIZACAO")).toString().trimmed() == QLatin1String("S")
                                  ? QStringLiteral("Autorizado")
                                  : QStringLiteral("NÃO Autorizado");
                   },
                   plain(6.5));

    // Names the same field as the order header, so that both enclose the same items.
    Band &rodape = RLReport.addBand(BandType::GroupFooter, 7, QStringLiteral("ID_PEDIDO"));
    // A line takes two end points, not a position and a size: this one runs from x 98 to x 190.
    rodape.line({98, 0.5, 190, 0.5});
    rodape.text({60, 1, 36, 4.5}, QStringLiteral("Total do Pedido :"), bold(7, dir));
    // The pairs 98, 18 and 154, 18 are copied by hand from the Quantidade and Valor Total entries
    // of colunas, here and again in the summary band.
    rodape.sum({98, 1, 18, 4.5}, QStringLiteral("QUANTIDADE"), QStringLiteral("#,##0.##"), bold(7, dir));
    rodape.sum({154, 1, 18, 4.5}, QStringLiteral("VALOR_TOTAL"), QStringLiteral("#,##0.00"), bold(7, dir));
    Band &res = RLReport.addBand(BandType::Summary, 8);
    res.line({0, 1, 190, 1}, 0.4);
    res.text({60, 2, 36, 4.5}, QStringLiteral("Total Geral :"), bold(8, dir));
    res.sum({98, 2, 18, 4.5}, QStringLiteral("QUANTIDADE"), QStringLiteral("#,##0.##"), bold(8, dir));
    res.sum({154, 2, 18, 4.5}, QStringLiteral("VALOR_TOTAL"), QStringLiteral("#,##0.00"), bold(8, dir));
}
