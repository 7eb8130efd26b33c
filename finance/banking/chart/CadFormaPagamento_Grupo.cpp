/*
 * Ties one dataset of payment form groups to the form base's grid and to a pair of edits, leaving
 * the record steps to the base. Showing the form reads the list again, and the other overrides run
 * the base step first, then move the focus or hide the extra page.
 */
#include "finance/banking/chart/CadFormaPagamento_Grupo.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadFormaPagamento_Grupo::TfCadFormaPagamento_Grupo(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadFormaPagamento_Grupo"));
    setWindowTitle(QStringLiteral("Agrupamento Forma Pagamento"));
    ClientDataSet *ds = referenceLookups().cdsFormaPagamento_Grupo;
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados do  Grupo Forma Pagamento "));
    // Fills in both edit pointers, which hold nothing usable before this call; the focus calls in
    // the insert and change steps depend on it.
    criarCamposDescricao(GroupBox1, ds, QStringLiteral("Descrição"), DBEditID, DBEditDescricao);
}

void TfCadFormaPagamento_Grupo::FormShow()
{
    TfFormBase::FormShow();
    referenceLookups().SelectFormaPagamento_Grupo(QStringLiteral(" "));
    // Comes after the select, so that the quantity shown is that of the list just read.
    mostraQuantidade();
}

void TfCadFormaPagamento_Grupo::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadFormaPagamento_Grupo::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadFormaPagamento_Grupo::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // Set after the base step, so that whatever the base does to the extra page, it ends up
    // hidden.
    PaginaExtra->setVisible(false);
}

void TfCadFormaPagamento_Grupo::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

static const bool registeredTfCadFormaPagamento_Grupo = ScreenRegistry::add<TfCadFormaPagamento_Grupo>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadFormaPagamento_Grupo = ScreenRights::declararEscritas("TfCadFormaPagamento_Grupo", {});
