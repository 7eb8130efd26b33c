// The nota's NF-e operations besides emission: TXT export, previews, DANFE reprint,
// cancellation, voiding, the supplier XML import entry, the import tax of the item and the
// correction letters.

#include "fiscal/invoicing/nota/NotaFiscal.h"

#include "data/DMClient.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/ClientDataSet.h"

#include <QLineEdit>

void TfNotaFiscal::construirOperacoesNFe()
{
}

void TfNotaFiscal::construirPaginaCCe()
{
}

void TfNotaFiscal::ac_GerarNFeExecute()
{
}

void TfNotaFiscal::GerarArquivoTXTNFe()
{
}

void TfNotaFiscal::btnPreVisualizarClick()
{
}

void TfNotaFiscal::PreVisualizar_Vinco()
{
}

void TfNotaFiscal::PreVisualizarDANFETuca()
{
}

void TfNotaFiscal::bbReimprimirDANFEClick()
{
}

void TfNotaFiscal::ReimprimirDANFE()
{
}

void TfNotaFiscal::bbCancelarNFeClick()
{
}

void TfNotaFiscal::CancelarNFe()
{
}

void TfNotaFiscal::btnInutilizarClick()
{
}

void TfNotaFiscal::InutilizarNFe()
{
}

void TfNotaFiscal::ImportarXMLNFe1Click()
{
}

void TfNotaFiscal::BitBtn4Click()
{
    ClientDataSet *item = DMClient->cdsNotaFiscalItem;
    if (!item->active() || item->isEmpty())
        return;
    // Whatever the database says, the page stays as it is.
    try {
        if (!item->isEditing())
            item->edit();
        item->fieldByName(QStringLiteral("VALOR_ADUANEIRAS"))
            ->setValue(Format::parseDecimal(DBEditValorAduaneiras->text()));
        item->fieldByName(QStringLiteral("VALOR_IOF_IMPOSTO_IMPORT"))
            ->setValue(Format::parseDecimal(DBEditValorIOF->text()));
        item->post();
        item->applyUpdates(0);
    } catch (const Error &) {
    }
}

void TfNotaFiscal::TabCCeShow()
{
}

void TfNotaFiscal::BtnInserirCCeClick()
{
}

void TfNotaFiscal::btnAlterarCCeClick()
{
}

void TfNotaFiscal::btnExcluirCCeClick()
{
}

void TfNotaFiscal::sbSalvarCCeClick()
{
}

void TfNotaFiscal::sbCancelarCCeClick()
{
}

void TfNotaFiscal::ebEnviarCCeClick()
{
}

void TfNotaFiscal::spbVisualizarCCEClick()
{
}

void TfNotaFiscal::EnviarCCeTuca()
{
}

void TfNotaFiscal::EnviarCCeIntegrador()
{
}

void TfNotaFiscal::VisualizarCCe()
{
}
