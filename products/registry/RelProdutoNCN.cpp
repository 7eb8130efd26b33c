#include "products/registry/RelProdutoNCN.h"

#include "platform/data/ClientDataSet.h"

TfRelProdutoNCN::TfRelProdutoNCN(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelProdutoNCN"));
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    RLLabelTitulo = &titulo.label({0, 2, 190, 7}, QStringLiteral("Listagem de NCM / SH de Produto"),
                                  bold(12, Qt::AlignCenter));

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    cabecalho.text({0, 0.5, 20, 5}, QStringLiteral("ID"), bold(8));
    cabecalho.text({22, 0.5, 30, 5}, QStringLiteral("NCM / SH"), bold(8));
    cabecalho.text({55, 0.5, 115, 5}, QStringLiteral("Descrição"), bold(8));
    cabecalho.text({172, 0.5, 18, 5}, QStringLiteral("IBPT"), bold(8));
    cabecalho.line({0, 5.8, 190, 5.8});

    const TextStyle texto = plain(8);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    detalhe.field({0, 0, 20, 5}, QStringLiteral("ID"), texto);
    detalhe.field({22, 0, 30, 5}, QStringLiteral("NCM_SH"), texto);
    detalhe.field({55, 0, 115, 5}, QStringLiteral("DESCRICAO"), texto);
    detalhe.field({172, 0, 18, 5}, QStringLiteral("ID_FISCO_IBPT"), texto);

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
