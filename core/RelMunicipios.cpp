/*
 * Lays out the whole municipality listing in the constructor as title, column header, detail and
 * summary bands, leaving the values to be read from the report's records.
 */
#include "core/RelMunicipios.h"

#include "platform/data/ClientDataSet.h"

TfRelMunicipios::TfRelMunicipios(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelMunicipios"));
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    // The label is kept in RLLabelTitulo so that the title can still be reached after
    // construction.
    RLLabelTitulo = &titulo.label({0, 2, 190, 7}, QStringLiteral("Listagem de Municípios"),
                                  bold(12, Qt::AlignCenter));

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    cabecalho.text({0, 0.5, 20, 5}, QStringLiteral("Código ID"), bold(8));
    cabecalho.text({22, 0.5, 25, 5}, QStringLiteral("Cód. IBGE"), bold(8));
    cabecalho.text({50, 0.5, 115, 5}, QStringLiteral("Descrição"), bold(8));
    cabecalho.text({170, 0.5, 20, 5}, QStringLiteral("UF"), bold(8));
    cabecalho.line({0, 5.8, 190, 5.8});

    const TextStyle texto = plain(8);
    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    // Each field repeats the x and width of its caption in the header band, so a column has to be
    // moved in both places; the last one ends at 170 + 20 = 190, where the rules end.
    detalhe.field({0, 0, 20, 5}, QStringLiteral("ID"), texto);
    detalhe.field({22, 0, 25, 5}, QStringLiteral("CD_PREVIDENCIA"), texto);
    detalhe.field({50, 0, 115, 5}, QStringLiteral("NOMEACENTUADO"), texto);
    detalhe.field({170, 0, 20, 5}, QStringLiteral("UF"), texto);

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    resumo.expression(
        {0, 2, 190, 5},
        [](const Context &c) {
            // Without a dataset the count prints as 0 instead of following a null pointer.
            return QStringLiteral("Quantidade de Registros selecionados : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
}
