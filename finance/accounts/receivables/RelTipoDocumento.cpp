/*
 * Builds the portrait-width list of document types: a title, two columns (ID and description) and
 * a record count at the end. The constructor only places fields by name, and the rows come from
 * the dataset at print time.
 */
#include "finance/accounts/receivables/RelTipoDocumento.h"

#include "platform/data/ClientDataSet.h"

TfRelTipoDocumento::TfRelTipoDocumento(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelTipoDocumento"));
    Band &titulo = RLReport.addBand(BandType::Title, 10);
    // The label's address is kept so that a caller can replace this default heading.
    RLLabelTitulo = &titulo.label({0, 2, 190, 7}, QStringLiteral("Listagem de Tipos de Documentos"),
                                  bold(12, Qt::AlignCenter));

    Band &cabecalho = RLReport.addBand(BandType::ColumnHeader, 6);
    cabecalho.text({0, 0.5, 25, 5}, QStringLiteral("Código ID"), bold(8));
    cabecalho.text({30, 0.5, 160, 5}, QStringLiteral("Descrição"), bold(8));
    cabecalho.line({0, 5.8, 190, 5.8});

    Band &detalhe = RLReport.addBand(BandType::Detail, 5);
    // Left edges and widths repeat those of the headings above (0 and 30), which keeps each value
    // under its caption.
    detalhe.field({0, 0, 25, 5}, QStringLiteral("ID"), plain(8));
    detalhe.field({30, 0, 160, 5}, QStringLiteral("DESCRICAO"), plain(8));

    Band &resumo = RLReport.addBand(BandType::Summary, 8);
    resumo.line({0, 1, 190, 1});
    resumo.expression(
        {0, 2, 190, 5},
        [](const Context &c) {
            // Counts the rows of the dataset being printed, or 0 when there is none.
            return QStringLiteral("Quantidade de Registros selecionados : %1")
                .arg(c.dataSet ? c.dataSet->recordCount() : 0);
        },
        bold(8));
}
