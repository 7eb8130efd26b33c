/*
 * Looks up brands by description in the shared cdsProduto_Marca. Unlike a lookup that waits for a
 * search, it queries as soon as it is shown, and the search button then replaces that list.
 */
#include "products/registry/ConsultaProduto_Marca.h"

#include "core/ScreenRegistry.h"
#include "core/WaitScreenProgram.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"

#include <QComboBox>
#include <QLineEdit>

TfConsultaProduto_Marca::TfConsultaProduto_Marca(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaProduto_Marca"));
    setWindowTitle(QStringLiteral("Consultar Marca / Fabricante"));
    resize(560, 440);
    cbxCampos->addItem(QStringLiteral("Descricao"));
    cbxCampos->setCurrentIndex(0);
    setDataSet(productsData().cdsProduto_Marca);
    Grid->dataModel()->setColumns({QStringLiteral("DESCRICAO")},
                                  {QStringLiteral("Marca / Fabricante")});
}

void TfConsultaProduto_Marca::FormShow()
{
    TfFormBaseConsulta::FormShow();
    // The guard lives until the method returns, so it spans both the pause and the query.
    ScreenProgressGuard espera;
    // Handling events for a moment lets the windows paint before the query holds up the thread.
    EventWait::processEventsFor(EventWait::showPauseMs / 2);
    ClientDataSet *marcas = productsData().cdsProduto_Marca;
    marcas->close();
    // The result is ignored here, so an empty list on opening brings no message; only a search
    // reports that nothing was found.
    productsData().Localiza_Produto_Marca(QString());
}

void TfConsultaProduto_Marca::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    if (!productsData().Localiza_Produto_Marca(QStringLiteral(" and ")
                                          + CondicaoPesquisa(QStringLiteral("DESCRICAO")))) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        // Focus goes back to the search text so that the user can type another one at once.
        edtPesquisa->setFocus();
    }
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaProduto_Marca = ScreenRegistry::add<TfConsultaProduto_Marca>();
