/*
 * Maintains the contact channels in the base form's grid and edit page, on the same
 * cdsCRM_Canal_Contato the follow-up dialogs use for their channel list. The constructor supplies
 * dataset, columns and bound fields; the overrides let the base form act first and then only
 * adjust focus or page visibility. Two statics at the end register the screen and declare its
 * writes when the program starts.
 */
#include "customers/crm/Cad_CRM_Canal_Contato.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "customers/crm/DMCRM_Client.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCad_CRM_Canal_Contato::TfCad_CRM_Canal_Contato(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCad_CRM_Canal_Contato"));
    setWindowTitle(QStringLiteral("Canal do Contato"));
    ClientDataSet *ds = DMCRM_Client->cdsCRM_Canal_Contato;
    // The dataset is shared, so a filter left on elsewhere would hide channels here.
    ds->setFiltered(false);
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    PaginaExtra->setVisible(false);
    GroupBox1->setTitle(QStringLiteral("  Dados do Canal de Contato  "));
    auto *form = new QFormLayout(GroupBox1);
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    // Read-only because the key comes from the table's generator, not from the user.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    // Same length as DESCRICAO string(40) in the dataset's declaration.
    DBEditDescricao->setMaxLength(40);
    DBEditDescricao->setMinimumWidth(320);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Código"), DBEditID);
    form->addRow(QStringLiteral("Descrição"), DBEditDescricao);
}

void TfCad_CRM_Canal_Contato::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCad_CRM_Canal_Contato::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCad_CRM_Canal_Contato::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Hidden again here so that the page stays hidden whatever the base step does with it.
    PaginaExtra->setVisible(false);
}

static const bool registeredTfCad_CRM_Canal_Contato = ScreenRegistry::add<TfCad_CRM_Canal_Contato>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCad_CRM_Canal_Contato = ScreenRights::declararEscritas("TfCad_CRM_Canal_Contato", {});
