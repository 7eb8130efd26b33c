/*
 * Edits the table of collector types, a number and a description, through the steps of the base
 * form. The constructor binds two fields to the shared dataset, FormShow reads it again, and the
 * other overrides only place the focus or hide the extra page.
 */
#include "finance/banking/collection/CadTipoCobranca.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "finance/banking/BankingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadTipoCobranca::TfCadTipoCobranca(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadTipoCobranca"));
    setWindowTitle(QStringLiteral("Cadastro Tipo Cobrança"));
    ClientDataSet *ds = bankingData().cdsTipo_Cobranca;
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                                  {QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados "));
    auto *form = new QFormLayout(GroupBox1);
    DBEditID = criarCampo(GroupBox1, "DBEditID", ds, "ID");
    // The user cannot type the ID; the description is the one field open to input.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(100);
    form->addRow(QStringLiteral("ID"), DBEditID);
    DBEditDescricao = criarCampo(GroupBox1, "DBEditDescricao", ds, "DESCRICAO");
    DBEditDescricao->setMaxLength(60);
    DBEditDescricao->setMinimumWidth(420);
    form->addRow(QStringLiteral("DESCRICAO"), DBEditDescricao);
}

void TfCadTipoCobranca::FormShow()
{
    TfFormBase::FormShow();
    ClientDataSet *ds = DsPrinc();
    // The dataset may already be open, since the collector screen opens it for its combo. Closing
    // it first makes open read the rows again, and the count follows on the fresh rows.
    ds->close();
    ds->open();
    mostraQuantidade();
}

void TfCadTipoCobranca::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadTipoCobranca::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadTipoCobranca::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // Follows the base step so that the page stays hidden whatever that step did with it.
    PaginaExtra->setVisible(false);
}

void TfCadTipoCobranca::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

// The registration happens as a side effect of static initialisation.
static const bool registeredTfCadTipoCobranca = ScreenRegistry::add<TfCadTipoCobranca>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTipoCobranca = ScreenRights::declararEscritas("TfCadTipoCobranca", {});
