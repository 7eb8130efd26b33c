/*
 * Builds two product listings as child reports of one form: the registry's print of its search
 * result, and a price list with a VIP price worked out row by row. The constructor lays out the
 * bands of both, with field names but without data. For the registry listing, a caller passes its
 * dataset to PrepararCadConsulta, or to PreviewCadConsulta, which sets it and then opens the
 * preview. The price list gets its dataset, title and seller line from the caller through the
 * public members.
 */
#include "products/registry/RelProdutosListagem.h"

#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"

TfRelProdutosListagem::TfRelProdutosListagem(QObject *owner) : TfFormBaseRelatorio(owner)
{
    using namespace Report;
    setObjectName(QStringLiteral("fRelProdutosListagem"));
    // A report object of its own, with this form as owner, so that its layout and dataset stay
    // apart from those of the form's own report.
    RLReportCadConsulta = new TfFormBaseRelatorio(this);
    RLReportCadConsulta->setObjectName(QStringLiteral("RLReportCadConsulta"));
    // Every report of the form closes with the same system line.
    RLReportCadConsulta->rlSistema = rlSistema;

    Definition &r = RLReportCadConsulta->RLReport;
    r.addBand(BandType::Title, 9)
        .text({0, 1, 190, 7}, QStringLiteral("Listagem de Produtos"), bold(12, Qt::AlignCenter));
    const TextStyle titulo = bold(8);
    const TextStyle direita = bold(8, Qt::AlignRight | Qt::AlignVCenter);
    // Positions and widths here are repeated by hand in the Detail band below, so a column has to
    // be moved in both. Pr.Venda starts at 144 and is 14 wide, ending at 158, just before Marca at
    // 159; Setor ends at 180, exactly where Est. begins.
    r.addBand(BandType::ColumnHeader, 6)
        .text({0, 0, 11, 5}, QStringLiteral("ID"), titulo)
        .text({12, 0, 24, 5}, QStringLiteral("Código de Barra"), titulo)
        .text({37, 0, 55, 5}, QStringLiteral("Descrição Longa"), titulo)
        .text({93, 0, 20, 5}, QStringLiteral("Ref. Fabr."), titulo)
        .text({113, 0, 15, 5}, QStringLiteral("Pr.Compra"), direita)
        .text({129, 0, 14, 5}, QStringLiteral("Pr.Custo"), direita)
        .text({144, 0, 14, 5}, QStringLiteral("Pr.Venda"), direita)
        .text({159, 0, 12, 5}, QStringLiteral("Marca"), titulo)
        .text({172, 0, 8, 5}, QStringLiteral("Setor"), titulo)
        .text({180, 0, 10, 5}, QStringLiteral("Est."), direita)
        .line({0, 5.8, 190, 5.8});
    const TextStyle linha = plain(7);
    const TextStyle numero = plain(7, Qt::AlignRight | Qt::AlignVCenter);
    // The names are those of the search result's columns, read from the dataset that
    // PrepararCadConsulta sets; a renamed column in that query has to be renamed here too.
    r.addBand(BandType::Detail, 4)
        .field({0, 0, 11, 4}, QStringLiteral("ID"), linha)
        .field({12, 0, 24, 4}, QStringLiteral("CODBAR"), linha)
        .field({37, 0, 55, 4}, QStringLiteral("DESCRICAOLONGA"), linha)
        .field({93, 0, 20, 4}, QStringLiteral("REFFABRICANTE"), linha)
        .field({113, 0, 15, 4}, QStringLiteral("PRCOMPRA"), numero, QStringLiteral("#,##0.00"))
        .field({129, 0, 14, 4}, QStringLiteral("PRCUSTO"), numero, QStringLiteral("#,##0.00"))
        .field({144, 0, 14, 4}, QStringLiteral("PRVENDA"), numero, QStringLiteral("#,##0.00"))
        .field({159, 0, 12, 4}, QStringLiteral("MARCA"), linha)
        .field({172, 0, 8, 4}, QStringLiteral("SETOR"), linha)
        .field({180, 0, 10, 4}, QStringLiteral("ESTOQUE"), numero, QStringLiteral("0.00"));
    r.addBand(BandType::Summary, 8)
        .line({0, 0.5, 190, 0.5})
        .expression({0, 1.5, 150, 5},
                    [](const Context &c) {
                        // Evaluated when the band is printed, not when the layout is built, so it
                        // counts the dataset set by then; with no dataset it prints 0.
                        return QStringLiteral("Quantidade de Registros selecionados : %1")
                            .arg(c.dataSet ? c.dataSet->recordCount() : 0);
                    },
                    bold(9));

    RLListagemSaldo = new TfFormBaseRelatorio(this);
    RLListagemSaldo->setObjectName(QStringLiteral("RLListagemSaldo"));
    RLListagemSaldo->rlSistema = rlSistema;
    Definition &s = RLListagemSaldo->RLReport;
    Band &cabSaldo = s.addBand(BandType::Title, 15);
    // Both labels start empty and their addresses are kept, so the caller can write the title and
    // the smaller line under it after construction and before printing.
    rlTituloConsig = &cabSaldo.label({0, 1, 190, 7}, QString(), bold(12, Qt::AlignCenter));
    rlTextoConsig = &cabSaldo.label({0, 8.5, 190, 5}, QString(), bold(9, Qt::AlignCenter));
    s.addBand(BandType::ColumnHeader, 6)
        .text({0, 0, 30, 5}, QStringLiteral("Código de Barra"), titulo)
        .text({30, 0, 72, 5}, QStringLiteral("Descrição Longa"), titulo)
        .text({102, 0, 28, 5}, QStringLiteral("Ref.Fabricante"), titulo)
        .text({130, 0, 20, 5}, QStringLiteral("Pr.Venda"), direita)
        .text({150, 0, 20, 5}, QStringLiteral("Desc. VIP"), direita)
        .text({170, 0, 20, 5}, QStringLiteral("VIP"), direita)
        .line({0, 5.8, 190, 5.8});
    s.addBand(BandType::Detail, 4.5)
        .field({0, 0, 30, 4.5}, QStringLiteral("CODBAR"), plain(8))
        .field({30, 0, 72, 4.5}, QStringLiteral("DESCRICAOLONGA"), plain(8))
        .field({102, 0, 28, 4.5}, QStringLiteral("REFFABRICANTE"), plain(8))
        .field({130, 0, 20, 4.5}, QStringLiteral("PRVENDA"), plain(8, Qt::AlignRight | Qt::AlignVCenter),
               QStringLiteral("#,##0.00"))
        .field({150, 0, 20, 4.5}, QStringLiteral("DESCONTO_VIP"), plain(8, Qt::AlignRight | Qt::AlignVCenter),
               QStringLiteral("#,##0.00"))
        .expression({170, 0, 20, 4.5},
                    [](const Context &c) {
                        // DESCONTO_VIP is a percentage of the sale price: 80.00 with a discount of
                        // 10 gives 80 - 80 / 100 * 10 = 72.00. The VIP price is worked out here
                        // and is not a field of the dataset.
                        const double venda = c.value(QStringLiteral("PRVENDA")).toDouble();
                        return Format::formatFloat(
                            QStringLiteral("#,##0.00"),
                            venda - venda / 100 * c.value(QStringLiteral("DESCONTO_VIP")).toDouble());
                    },
                    plain(8, Qt::AlignRight | Qt::AlignVCenter));
}

void TfRelProdutosListagem::PrepararCadConsulta(ClientDataSet *resultado)
{
    RLReportCadConsulta->setDataSet(resultado);
}

void TfRelProdutosListagem::PreviewCadConsulta(ClientDataSet *resultado, QWidget *parent)
{
    // The dataset has to be in place before the modal preview opens.
    PrepararCadConsulta(resultado);
    RLReportCadConsulta->PreviewModal(parent);
}
