/*
 * Lays out two separate reports in the constructor: a plain list of sectors, closed by a record
 * count, and the sub-sectors grouped under their sector. Only the bands are defined here; the rows
 * come from the data set given to each report.
 */
#include "products/registry/RelFichaProdutosSetor.h"

#include "platform/data/ClientDataSet.h"

TfRelFichaProdutosSetor::TfRelFichaProdutosSetor(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelFichaProdutosSetor"));
    RLReport.addBand(BandType::Title, 9)
        .text({0, 1, 190, 7}, QStringLiteral("Listagem de Setor de Produtos"),
              bold(12, Qt::AlignCenter));
    RLReport.addBand(BandType::ColumnHeader, 6)
        .text({0, 0, 25, 5}, QStringLiteral("ID"), bold(9))
        .text({26, 0, 150, 5}, QStringLiteral("Descrição"), bold(9))
        .line({0, 5.8, 190, 5.8});
    RLReport.addBand(BandType::Detail, 5)
        .field({0, 0, 25, 5}, QStringLiteral("IDSETOR"))
        .field({26, 0, 150, 5}, QStringLiteral("DESCRICAO"));
    RLReport.addBand(BandType::Summary, 8)
        .line({0, 0.5, 190, 0.5})
        .expression({0, 1.5, 150, 5},
                    [](const Context &c) {
                        // Counted when the expression is evaluated, not when the layout is built,
                        // and shown as 0 when there is no data set.
                        return QStringLiteral("Quantidade de Registros selecionados : %1")
                            .arg(c.dataSet ? c.dataSet->recordCount() : 0);
                    },
                    bold(9));

    RLReportSubSetor = new TfFormBaseRelatorio(this);
    RLReportSubSetor->setObjectName(QStringLiteral("RLReportSubSetor"));
    // Every report of the form closes with the same system line.
    RLReportSubSetor->rlSistema = rlSistema;
    // A reference to the second report's own definition: the bands added through it do not touch
    // the sector list above.
    Definition &sub = RLReportSubSetor->RLReport;
    sub.addBand(BandType::Title, 9)
        .text({0, 1, 190, 7}, QStringLiteral("Agrupamento de Sub Setor por Setor de Produtos"),
              bold(12, Qt::AlignCenter));
    // Grouping goes by the sector's id and not by its description, so two sectors with equal
    // descriptions stay apart.
    sub.addBand(BandType::GroupHeader, 7, QStringLiteral("IDSETOR"))
        .text({0, 1, 15, 5}, QStringLiteral("Setor:"), bold(9))
        .field({16, 1, 20, 5}, QStringLiteral("IDSETOR"), bold(9))
        .field({37, 1, 140, 5}, QStringLiteral("DESCRSETOR"), bold(9))
        .line({0, 6.5, 190, 6.5});
    sub.addBand(BandType::Detail, 5)
        .field({10, 0, 20, 5}, QStringLiteral("IDSUBSETOR"))
        .field({31, 0, 150, 5}, QStringLiteral("DESCRICAO"));
}
