#include "products/registry/RelUnidadeMedida.h"

#include "platform/data/ClientDataSet.h"

TfRelUnidadeMedida::TfRelUnidadeMedida(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelUnidadeMedida"));
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    RLLabelTitulo = &titulo.label({0, 2, 190, 7}, QStringLiteral("Listagem de Unidades de Medida"),
                                  bold(12, Qt::AlignCenter));

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    cabecalho.text({0, 0.5, 20, 5}, QStringLiteral("ID"), bold(8));
    cabecalho.text({22, 0.5, 80, 5}, QStringLiteral("Descrição"), bold(8));
    cabecalho.text({105, 0.5, 25, 5}, QStringLiteral("Abrev. NF-e"), bold(8));
    cabecalho.text({132, 0.5, 30, 5}, QStringLiteral("Multiplicador"), bold(8));
    cabecalho.text({165, 0.5, 20, 5}, QStringLiteral("Ativo"), bold(8));
    cabecalho.line({0, 5.8, 190, 5.8});

    const TextStyle texto = plain(8);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    detalhe.field({0, 0, 20, 5}, QStringLiteral("ID"), texto);
    detalhe.field({22, 0, 80, 5}, QStringLiteral("DESCRICAO"), texto);
    detalhe.field({105, 0, 25, 5}, QStringLiteral("UN_MED_ABREVIATURA"), texto);
    detalhe.field({132, 0, 30, 5}, QStringLiteral("MULTIPLICADOR"), texto);
    detalhe.field({165, 0, 20, 5}, QStringLiteral("ATIVO"), texto);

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
