#include "products/registry/RelICMS.h"

#include "platform/data/ClientDataSet.h"

TfRelICMS::TfRelICMS(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelICMS"));
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    RLLabelTitulo = &titulo.label({0, 2, 190, 7}, QStringLiteral("Listagem de ICMS"),
                                  bold(12, Qt::AlignCenter));

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    cabecalho.text({0, 0.5, 30, 5}, QStringLiteral("ID"), bold(8));
    cabecalho.text({35, 0.5, 40, 5}, QStringLiteral("% ICMS"), bold(8));
    cabecalho.line({0, 5.8, 190, 5.8});

    const TextStyle texto = plain(8);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    detalhe.field({0, 0, 30, 5}, QStringLiteral("ID"), texto);
    detalhe.field({35, 0, 40, 5}, QStringLiteral("PORCICMS"), texto);

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    resumo.expression(
        {0, 2, 190, 5},
        [](const Context &c) {
            return QStringLiteral("Quantidade de Registros selecionados : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
}
