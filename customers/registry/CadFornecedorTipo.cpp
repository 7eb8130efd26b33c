/*
 * Maintenance screen for the supplier types. The constructor hands the shared supplier type
 * dataset to the form base and ties the grid and the two edit fields to it. The action overrides
 * run the base's step first and then only adjust the focus or hide the extra page. Printing and
 * closing are passed to ReferenceRegistry, which receives the parts that differ here as lambdas.
 */
#include "customers/registry/CadFornecedorTipo.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "core/PartyLookups.h"
#include "customers/registry/RelFornecedorTipo.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "customers/reports/DMRelClient.h"
#include "screens/ReferenceRegistry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadFornecedorTipo::TfCadFornecedorTipo(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadFornecedorTipo"));
    setWindowTitle(QStringLiteral("Tipo do Fornecedor"));
    // The dataset comes from partyLookups() and is not created here, so the display label set
    // below stays on the shared object.
    ClientDataSet *ds = partyLookups().cdsFornecedorTipo;
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    // The two lists pair up by position: field names first, then their headings.
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")},
                                  {QStringLiteral("ID"), QStringLiteral("Descrição")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Fornecedor : "));
    // Fills DBEditID and DBEditDescricao, which are null until this call; the length limit below
    // and the focus calls depend on it.
    criarCamposDescricao(GroupBox1, ds, QStringLiteral("Descrição"), DBEditID, DBEditDescricao);
    DBEditDescricao->setMaxLength(30);
    PaginaExtra->setVisible(false);
}

void TfCadFornecedorTipo::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadFornecedorTipo::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadFornecedorTipo::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadFornecedorTipo::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Hidden again after the base's step, so the page ends up hidden whatever that step did to it.
    PaginaExtra->setVisible(false);
}

void TfCadFornecedorTipo::ac_imprimirExecute()
{
    // The report lives on the stack and the title lambda holds a reference to it, so both are
    // valid only until this method returns.
    TfRelFornecedorTipo relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return DMRelClient->SelecionaFornecedorTipo(id); },
        DMRelClient->cdsRelFornecedorTipo, QStringLiteral("Relatório de Tipo de Fornecedor"),
        [&](const QString &t) { relatorio.RLLabelTitulo->Caption = t; });
}

void TfCadFornecedorTipo::FormClose()
{
    // The suppliers choose their type from this list: it is read again after a change.
    ReferenceRegistry::fechaRelendo(*this, DsPrinc(), [this] { TfFormBase::FormClose(); });
}

static const bool registeredTfCadFornecedorTipo = ScreenRegistry::add<TfCadFornecedorTipo>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadFornecedorTipo = ScreenRights::declararEscritas("TfCadFornecedorTipo", {});
