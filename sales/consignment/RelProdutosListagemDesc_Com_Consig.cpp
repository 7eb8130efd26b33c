/*
 * Lays out a price list with a title, a column header and one detail line per row of the seller's
 * grouped consignment data set. The plain columns name their field directly, while the three
 * discount columns are functions worked out from the row being printed. The constructor only
 * attaches the data set and runs no query, so the rows have to be selected separately.
 */
#include "sales/consignment/RelProdutosListagemDesc_Com_Consig.h"

#include "platform/Format.h"
#include "sales/SalesReportsData.h"

TfRelProdutosListagemDesc_Com_Consig::TfRelProdutosListagemDesc_Com_Consig(QObject *owner)
    : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelProdutosListagemDesc_Com_Consig"));
    setDataSet(salesReportsData().cdsVendedorConsigRelAgrupado);
    const Qt::Alignment direita = Qt::AlignRight | Qt::AlignVCenter;
    Band &titulo = RLReport.addBand(BandType::Title, 15);
    RLTituloSimples = &titulo.label({0, 1, 190, 7}, QStringLiteral("Listagem de Produtos com Preços"),
                                    bold(12, Qt::AlignCenter));
    rlTexto = &titulo.label({0, 8.5, 190, 5}, QString(), bold(9, Qt::AlignCenter));
    rlTexto->visible = false;

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 11);
    cabecalho.text({120, 0.5, 70, 5}, QStringLiteral("DESCONTO COMERCIAL"), bold(8, Qt::AlignCenter));
    cabecalho.text({0, 5.5, 28, 5}, QStringLiteral("Código de Barra"), bold(8));
    cabecalho.text({28, 5.5, 50, 5}, QStringLiteral("Descrição Longa"), bold(8));
    cabecalho.text({78, 5.5, 24, 5}, QStringLiteral("Ref.Fabricante"), bold(8));
    cabecalho.text({102, 5.5, 16, 5}, QStringLiteral("Pr.Venda"), bold(8, direita));
    cabecalho.text({120, 5.5, 22, 5}, QStringLiteral("Qtd. Acima"), bold(8, direita));
    cabecalho.text({144, 5.5, 22, 5}, QStringLiteral("Preço A Prazo"), bold(8, direita));
    cabecalho.text({168, 5.5, 22, 5}, QStringLiteral("Preço A Vista"), bold(8, direita));
    cabecalho.line({0, 10.8, 190, 10.8});

    Band &linha = RLReport.addBand(BandType::Detail, 5);
    linha.field({0, 0, 28, 5}, QStringLiteral("CODBAR"), plain(8));
    linha.field({28, 0, 50, 5}, QStringLiteral("DESCRICAOLONGA"), plain(8));
    linha.field({78, 0, 24, 5}, QStringLiteral("REFFABRICANTE"), plain(8));
    linha.field({102, 0, 16, 5}, QStringLiteral("PRVENDA"), plain(8, direita), QStringLiteral("#,##0.00"));
    // The price after a rate of the sale price, only for a product with a commercial discount.
    auto seHouver = [](const char *taxa) {
        // The inner function keeps the pointer, not a copy of the name, so the text has to outlive
        // the report; the string literals passed below do.
        return [taxa](const Context &c) {
            // A null discount converts to 0 and leaves the cell blank, just as zero or a negative
            // one does.
            if (c.value(QStringLiteral("DESCONTO_COMERCIAL")).toDouble() <= 0)
                return QString();
            // Without a rate field the cell shows DESCONTO_COMERCIAL itself, so that field both
            // switches the three columns on and fills the first.
            if (!taxa)
                return Format::formatFloat(QStringLiteral("#,##0.00"),
                                           c.value(QStringLiteral("DESCONTO_COMERCIAL")).toDouble());
            const double venda = c.value(QStringLiteral("PRVENDA")).toDouble();
            // The rate is a percentage: a PRVENDA of 50.00 and a rate of 10 give 50 - 50 / 100 *
            // 10 = 45.00. A null rate counts as 0 and prints the full sale price.
            return Format::formatFloat(QStringLiteral("#,##0.00"),
                                       venda - venda / 100 * c.value(QString::fromLatin1(taxa)).toDouble());
        };
    };
    linha.expression({120, 0, 22, 5}, seHouver(nullptr), plain(8, direita));
    linha.expression({144, 0, 22, 5}, seHouver("VALOR_DESC_COMERCIAL_APRAZO"), plain(8, direita));
    linha.expression({168, 0, 22, 5}, seHouver("VALOR_DESC_COMERCIAL_AVISTA"), plain(8, direita));
}
