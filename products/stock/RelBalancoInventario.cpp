/*
 * Lays out the printed list of one stock count over the shared dataset cdsBalancoItemRel. The
 * constructor only declares bands and binds them to field names; values are read when the report
 * runs, so the caller must have opened the dataset with the wanted count by then. The detail band
 * prints each item, while the page footer and the summary add up calculated fields that StockData
 * fills for the same rows.
 */
#include "products/stock/RelBalancoInventario.h"

#include "platform/data/ClientDataSet.h"
#include "products/stock/StockData.h"

TfRelBalancoInventario::TfRelBalancoInventario(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelBalancoInventario"));
    setDataSet(stockData().cdsBalancoItemRel);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    // The title prints before the first item: the count's data come from the item view, whose
    // rows all carry them.
    auto doCabecalho = [](const QString &campo) {
        // The field name is captured by value because this callback runs after the parameter is
        // gone. A closed or empty dataset gives an empty heading.
        return [campo](const Context &) {
            ClientDataSet *itens = stockData().cdsBalancoItemRel;
            return itens->active() && !itens->isEmpty() ? itens->fieldByName(campo)->displayText()
                                                        : QString();
        };
    };
    Band &titulo = RLReport.addBand(BandType::Title, 16);
    titulo.text({0, 1, 190, 7}, QStringLiteral("Registro de Inventário "), bold(12, Qt::AlignCenter));
    titulo.text({0, 9, 20, 5}, QStringLiteral("Numero :"), bold(9));
    titulo.expression({20, 9, 25, 5}, doCabecalho(QStringLiteral("IDBALANCO")), plain(9));
    titulo.text({50, 9, 15, 5}, QStringLiteral("Data :"), bold(9));
    titulo.expression({65, 9, 30, 5}, doCabecalho(QStringLiteral("DATA")), plain(9));
    // Reads "Balanço Fechado." when VALIDADO is "S" and "Balanço Aberto." otherwise.
    titulo.expression({120, 9, 70, 5}, doCabecalho(QStringLiteral("xFechado")), bold(9, direita));

    struct Coluna
    {
        const char *titulo;
        double x, largura;
        bool numero;
    };
    // Positions and widths are repeated by hand in the detail and total bands, so a moved column
    // must be moved there too. The last one ends at 162 + 28 = 190, the length of the rules.
    const Coluna colunas[] = {{"Cód.Produto", 0, 22, false}, {"Descrição", 22, 70, false},
                              {"Quantidade", 92, 22, true},  {"Preço Unitário", 114, 26, true},
                              {"Unidade", 142, 20, false},   {"Sub-Total", 162, 28, true}};
    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    for (const Coluna &c : colunas)
        cabecalho.text({c.x, 0.5, c.largura, 5}, QString::fromUtf8(c.titulo),
                       bold(8, c.numero ? direita : Qt::AlignLeft | Qt::AlignVCenter));
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    detalhe.field({0, 0, 22, 5}, QStringLiteral("ID_PRODUTO"), plain(8));
    detalhe.field({22, 0, 70, 5}, QStringLiteral("DESCRICAOECF"), plain(8));
    detalhe.field({92, 0, 22, 5}, QStringLiteral("QUANTIDADE"), plain(8, direita), QStringLiteral("#,##0.00"));
    detalhe.field({114, 0, 26, 5}, QStringLiteral("PRECOCUSTO"), plain(8, direita), QStringLiteral("#,##0.00"));
    detalhe.field({142, 0, 20, 5}, QStringLiteral("UNIDADE"), plain(8));
    // Quantity times cost price: 3 units at 2.50 print 7.50.
    detalhe.field({162, 0, 28, 5}, QStringLiteral("xSubTotal"), plain(8, direita), QStringLiteral("#,##0.00"));

    Band &pagina = RLReport.addBand(BandType::PageFooter, 7);
    pagina.line({0, 0.5, 190, 0.5});
    pagina.text({50, 1, 40, 5}, QStringLiteral("Total Página  :"), bold(8));
    // xQuantidade is a calculated copy of QUANTIDADE, so this total agrees with the column printed
    // above it.
    pagina.sum({92, 1, 22, 5}, QStringLiteral("xQuantidade"), QStringLiteral("#,##0.00"), bold(8, direita));
    pagina.sum({162, 1, 28, 5}, QStringLiteral("xSubTotal"), QStringLiteral("#,##0.00"), bold(8, direita));

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    resumo.text({50, 2, 40, 5}, QStringLiteral("Total Geral   :"), bold(8));
    resumo.sum({92, 2, 22, 5}, QStringLiteral("xQuantidade"), QStringLiteral("#,##0.00"), bold(8, direita));
    resumo.sum({162, 2, 28, 5}, QStringLiteral("xSubTotal"), QStringLiteral("#,##0.00"), bold(8, direita));
}
