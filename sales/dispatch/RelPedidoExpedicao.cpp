/*
 * Builds, once in its constructor, the banded layout of the dispatch report over the shared
 * cdsRelCupomItem dataset: title, column header, detail and summary. Whoever opens the report must
 * have filled that dataset first, since nothing here loads it. The title reads its values when the
 * report is rendered, while the other bands name fields that are resolved for the rows.
 */
#include "sales/dispatch/RelPedidoExpedicao.h"

#include "platform/data/ClientDataSet.h"
#include "sales/SalesReportsData.h"

TfRelPedidoExpedicao::TfRelPedidoExpedicao(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelPedidoExpedicao"));
    setDataSet(salesReportsData().cdsRelCupomItem);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    Band &titulo = RLReport.addBand(BandType::Title, 16);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Expedição"), bold(12, Qt::AlignCenter));
    // Returns a callback rather than a text, because the dataset may still be closed while the
    // layout is built. With a closed or empty dataset the callback gives an empty string, so the
    // label disappears along with its value.
    auto doPedido = [](const QString &rotulo, const QString &campo) {
        return [rotulo, campo](const Context &) {
            ClientDataSet *ds = salesReportsData().cdsRelCupomItem;
            return ds->active() && !ds->isEmpty() ? rotulo + ds->fieldByName(campo)->displayText() : QString();
        };
    };
    titulo.expression({0, 9, 40, 5}, doPedido(QStringLiteral("Pedido: "), QStringLiteral("IDCUPOM")), bold(9));
    titulo.expression({40, 9, 40, 5}, doPedido(QStringLiteral("Data: "), QStringLiteral("DATA")), plain(9));
    titulo.expression({80, 9, 110, 5}, doPedido(QStringLiteral("Cliente: "), QStringLiteral("NOMECLIENTE")),
                      plain(9));

    struct Coluna
    {
        const char *titulo;
        double x, largura;
        bool numero;
    };
    // Each column starts where the previous one ends: 110 + 26 = 136, 136 + 26 = 162, and 162 + 28
    // = 190, the width of the rules. The detail and summary bands repeat these positions as
    // literals, so a change here has to be made there too.
    const Coluna colunas[] = {{"Código de Barra", 0, 32, false}, {"Descrição", 32, 78, false},
                              {"Quantidade", 110, 26, true},     {"Expedido", 136, 26, true},
                              {"Falta", 162, 28, true}};
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : colunas)
        cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo),
                       bold(8, c.numero ? direita : Qt::AlignLeft | Qt::AlignVCenter));
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    detalhe.field({0, 0, 32, 5}, QStringLiteral("CODBAR"), plain(8));
    detalhe.field({32, 0, 78, 5}, QStringLiteral("DESCRICAOECF"), plain(8));
    detalhe.field({110, 0, 26, 5}, QStringLiteral("QUANTIDADE"), plain(8, direita), QStringLiteral("#,##0.000"));
    detalhe.field({136, 0, 26, 5}, QStringLiteral("QTDE_EXPEDIDO"), plain(8, direita), QStringLiteral("#,##0.000"));
    detalhe.field({162, 0, 28, 5}, QStringLiteral("xSaldoExpedir"), bold(8, direita), QStringLiteral("#,##0.000"));

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    resumo.text({60, 2, 40, 5}, QStringLiteral("Total:"), bold(8));
    resumo.sum({110, 2, 26, 5}, QStringLiteral("QUANTIDADE"), QStringLiteral("#,##0.000"), bold(8, direita));
    resumo.sum({136, 2, 26, 5}, QStringLiteral("QTDE_EXPEDIDO"), QStringLiteral("#,##0.000"), bold(8, direita));
    resumo.sum({162, 2, 28, 5}, QStringLiteral("xSaldoExpedir"), QStringLiteral("#,##0.000"), bold(8, direita));
}
