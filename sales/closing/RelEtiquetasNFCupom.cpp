/*
 * Lays out a one-page address label over the customer label dataset and previews it. The
 * conditional entry reads a company setting and then hands over to the plain one, which selects
 * the customer's row before it constructs the report, so the preview finds that row loaded.
 */
#include "sales/closing/RelEtiquetasNFCupom.h"

#include "data/ClientSession.h"
#include "platform/data/ClientDataSet.h"
#include "platform/report/ReportPreview.h"
#include "customers/reports/DMRelClient.h"

using namespace Report;

TRelEtiquetasNFCupom::TRelEtiquetasNFCupom(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("RelEtiquetasNFCupom"));
    RLReport.title = QStringLiteral("Etiqueta de remessa");
    // One address label of 100 x 50 mm a page, as label printers feed them.
    RLReport.pageSize = QPageSize(QSizeF(100, 50), QPageSize::Millimeter, QString(),
                                  QPageSize::ExactMatch);
    RLReport.margins = QMarginsF(3, 3, 3, 3);
    RLReport.dataSet = DMRelClient ? DMRelClient->cdsRelEtiquetaNFCupom : nullptr;
    // The band fills what the margins leave of the page: 100 - 3 - 3 = 94 wide and 50 - 3 - 3 = 44
    // high. A change of page size or margins has to be carried over to the frame and the field
    // widths.
    Band &b = RLReport.addBand(BandType::Detail, 44);
    b.frame({0, 0, 94, 44});
    b.text({2, 1, 90, 4}, QStringLiteral("DESTINATÁRIO"), bold(7));
    b.field({2, 6, 90, 7}, QStringLiteral("NOME_CLIENTE"), bold(11));
    b.field({2, 14, 90, 5.5}, QStringLiteral("ENDERECO"), plain(10));
    b.field({2, 20, 90, 5.5}, QStringLiteral("BAIRRO"), plain(10));
    b.expression(
        {2, 26, 90, 5.5},
        [](const Context &c) { return QStringLiteral("CEP: ") + c.text(QStringLiteral("CEP")); },
        bold(10));
    b.field({2, 32, 90, 5.5}, QStringLiteral("NOME"), plain(10));
    b.field({2, 38, 90, 5}, QStringLiteral("FONE"), plain(9));
}

bool TRelEtiquetasNFCupom::Visualizar(int idCliente, QWidget *parent)
{
    if (!DMRelClient || !DMRelClient->SelecionaClienteEtiqueta(idCliente))
        return false;
    TRelEtiquetasNFCupom rel;
    previewReport(rel.RLReport, parent);
    return true;
}

void TRelEtiquetasNFCupom::VisualizarQuandoConfigurado(int idCliente, QWidget *parent)
{
    ClientDataSet *config = clientSession().cdsConfiguracoesGerais;
    // Settings that stay closed or empty after this load count as not configured.
    if (!config->active())
        clientSession().SelecionaConfig_Gerais_Empresa(clientSession().idEmpresa_DM);
    if (!config->active() || config->isEmpty()
        || config->fieldByName(QStringLiteral("IMPRIMIR_ETIQUETA_NFCUPOM"))->asString().trimmed()
               != QLatin1String("S"))
        return;
    Visualizar(idCliente, parent);
}
