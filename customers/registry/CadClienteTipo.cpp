/*
 * Builds a small register screen on top of the form base: the constructor hands the shared
 * customer type list to the base as its main dataset, then creates the code and description fields
 * over it. The action overrides run the base step first and then adjust focus or hide the extra
 * tabs. Printing and closing go through ReferenceRegistry, which receives the report, its query
 * and the base close as callbacks.
 */
#include "customers/registry/CadClienteTipo.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/PartyLookups.h"
#include "customers/registry/RelClientesTipo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "customers/reports/DMRelClient.h"
#include "screens/ReferenceRegistry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadClienteTipo::TfCadClienteTipo(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadClienteTipo"));
    setWindowTitle(QStringLiteral("Tipo do Cliente"));
    ClientDataSet *ds = partyLookups().cdsClienteTipo;
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                                  {QStringLiteral("ID"), QStringLiteral("Descrição")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Cliente : "));
    criarCamposDescricao(GroupBox1, ds, QStringLiteral("Descrição"), DBEditID, DBEditDescricao);
    DBEditDescricao->setMaxLength(30);
    // The extra tabs are hidden here and again after the base step in ac_visualizarExecute and
    // pagCadastroShow, so they stay hidden whatever those base steps do to them.
    PaginaExtra->setVisible(false);
}

void TfCadClienteTipo::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadClienteTipo::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadClienteTipo::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadClienteTipo::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadClienteTipo::ac_imprimirExecute()
{
    TfRelClientesTipo relatorio;
    // The lambdas capture relatorio by reference or use DMRelClient directly, so the report object
    // has to live until imprime returns.
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return DMRelClient->SelecionaClientesTipoID(id); },
        DMRelClient->cdsRelClientesTipo, QStringLiteral("Ficha de Tipos de Clientes"),
        [&](const QString &t) { relatorio.RLLabelTitulo->Caption = t; });
}

void TfCadClienteTipo::FormClose()
{
    // The customers choose their type from this list: it is read again after a change.
    ReferenceRegistry::fechaRelendo(*this, DsPrinc(), [this] { TfFormBase::FormClose(); });
}

static const bool registeredTfCadClienteTipo = ScreenRegistry::add<TfCadClienteTipo>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadClienteTipo = ScreenRights::declararEscritas("TfCadClienteTipo", {});
