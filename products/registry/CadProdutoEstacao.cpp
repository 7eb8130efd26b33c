/*
 * Sets up the registry screen for the rows of cdsProduto_Estacao on top of TfFormBase, which
 * carries out the actual steps of insert, edit, view and save. The constructor gives the base its
 * dataset and grid columns, and has ReferenceRegistry build the three edits. The overrides then
 * run the base's step and add a focus move or hide PaginaExtra. Saving reverses that order,
 * working on the row before the base stores it.
 */
#include "products/registry/CadProdutoEstacao.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "products/registry/ProductsData.h"
#include "screens/ReferenceRegistry.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadProdutoEstacao::TfCadProdutoEstacao(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadProdutoEstacao"));
    setWindowTitle(QStringLiteral("Período Ano / Estação"));
    ClientDataSet *ds = productsData().cdsProduto_Estacao;
    ds->fieldByName(QStringLiteral("DESCRICAO"))
        ->setDisplayLabel(QStringLiteral("Período Ano / Estação"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Período / Estação  "));
    const ReferenceRegistry::CamposDescricao campos = ReferenceRegistry::camposDescricao(
        GroupBox1, ds, QStringLiteral("Descrição"), 60, QStringLiteral("Data última alteração:"));
    DBEditID = campos.DBEditID;
    DBEditDescricao = campos.DBEditDescricao;
    DBEditDataAlt = campos.DBEditDataAlt;
}

void TfCadProdutoEstacao::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // The base step comes first, so the focus set here is the last one given and typing starts in
    // the description.
    DBEditDescricao->setFocus();
}

void TfCadProdutoEstacao::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadProdutoEstacao::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadProdutoEstacao::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadProdutoEstacao::ac_salvarExecute()
{
    // Must run before the base's save, otherwise what it puts on the row would miss the write.
    ReferenceRegistry::marcaAlteracao(DsPrinc());
    TfFormBase::ac_salvarExecute();
}

static const bool registeredTfCadProdutoEstacao = ScreenRegistry::add<TfCadProdutoEstacao>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadProdutoEstacao = ScreenRights::declararEscritas("TfCadProdutoEstacao", {});
