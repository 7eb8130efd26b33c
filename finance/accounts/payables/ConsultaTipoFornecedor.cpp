/*
 * Lets the user look up a supplier type by description or code. The grid shows the dataset owned
 * by partyLookups, and each search refills that same dataset, so the rows change without
 * rebinding. Opening the screen loads the list without a condition; the search button then narrows
 * it through LocalizarInformacoes.
 */
#include "finance/accounts/payables/ConsultaTipoFornecedor.h"

#include "core/ScreenRegistry.h"
#include "core/PartyLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QComboBox>
#include <QLineEdit>

TfConsultaTipoFornecedor::TfConsultaTipoFornecedor(QWidget *owner) : TfFormBaseConsulta(owner)
{
    setObjectName(QStringLiteral("fConsultaTipoFornecedor"));
    setWindowTitle(QStringLiteral("Consulta Tipo de Fornecedor"));
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("Descrição"), QStringLiteral("ID - Código")});
    setDataSet(partyLookups().cdsFornecedorTipo);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                                  {QStringLiteral("ID"), QStringLiteral("Descrição")});
    // Connected after the combo is filled, so clearing and adding items above does not trigger the
    // handler.
    Handlers::connect(cbxCampos, &QComboBox::currentIndexChanged, this,
                      [this] { cbxCamposChange(); });
}

void TfConsultaTipoFornecedor::FormShow()
{
    TfFormBaseConsulta::FormShow();
    cbxCampos->setCurrentIndex(0);
    // Called directly because setCurrentIndex emits nothing when the index is already 0, and the
    // search type would then not be set.
    cbxCamposChange();
    partyLookups().LocalizaFornecedorTipo(QStringLiteral(" "));
}

void TfConsultaTipoFornecedor::cbxCamposChange()
{
    // Searching by code (index 1) selects search type 0, and description selects type 1. The
    // indexes depend on the order of the items added in the constructor.
    cboxTipoConsulta->setCurrentIndex(cbxCampos->currentIndex() == 1 ? 0 : 1);
}

void TfConsultaTipoFornecedor::bbLocalizarClick()
{
    TfFormBaseConsulta::bbLocalizarClick();
    LocalizarInformacoes();
}

void TfConsultaTipoFornecedor::LocalizarInformacoes()
{
    const QString coluna =
        cbxCampos->currentIndex() == 1 ? QStringLiteral("ID") : QStringLiteral("DESCRICAO");
    // The leading " and " joins the condition to the lookup's own filter. A failed lookup and an
    // empty result end in the same message, and isEmpty is checked only after a lookup that
    // succeeded.
    if (!partyLookups().LocalizaFornecedorTipo(QStringLiteral(" and ") + CondicaoPesquisa(coluna))
        || partyLookups().cdsFornecedorTipo->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
}

// A look-up other screens open: registered so that what holds for every searching screen is
// checked on it too.
static const bool registeredTfConsultaTipoFornecedor = ScreenRegistry::add<TfConsultaTipoFornecedor>();
