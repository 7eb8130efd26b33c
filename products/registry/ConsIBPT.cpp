/*
 * Offers a search of the IBPT rates by description on top of the common lookup form. The grid is
 * bound to the shared cdsFisco_IBPT, so the query made by the search button shows there without
 * further code.
 */
#include "products/registry/ConsIBPT.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "products/registry/TaxData.h"

#include <QComboBox>

TfConsIBPT::TfConsIBPT(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsIBPT"));
    setWindowTitle(QStringLiteral("Consulta IBPT"));
    // This is the only search field, and bbLocalizarClick does not look at the combo: another
    // entry needs its own condition there.
    cbxCampos->addItem(QStringLiteral("Descrição"));
    cbxCampos->setCurrentIndex(0);
    setDataSet(taxData().cdsFisco_IBPT);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("ALIQ_NACIONAL"),
                                   QStringLiteral("ALIQ_IMPORTADO")},
                                  {QStringLiteral("ID"), QStringLiteral("Descrição"),
                                   QStringLiteral("Aliquota Nacional"),
                                   QStringLiteral("Aliquota Importado")});
}

void TfConsIBPT::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    // The base handler has run by now; the condition goes out as a fragment that starts with " and
    // ".
    taxData().SelecionaFiscoIBPT(QStringLiteral(" and ")
                                      + CondicaoPesquisa(QStringLiteral("DESCRICAO")));
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsIBPT = ScreenRegistry::add<TfConsIBPT>();
