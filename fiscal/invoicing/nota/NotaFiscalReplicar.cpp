// Replication of an exit nota from the screen's search list.

#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/ui/Messages.h"

#include <QTabWidget>

void TfNotaFiscal::spImportaXMLClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja replicar esta nota ?")))
        return;
    try {
        invoicingData().ReplicarNotaFiscal(invoicingData().cdsNotaFiscalRel_Resumido);
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro ao replicar a nota fiscal : ") + e.message());
    }
    // Back to the list, searched again as the user would, so that the copy can be found.
    if (Paginas->currentWidget() != pagConsulta)
        ac_visualizarExecute();
    bbLocalizarClick();
}
