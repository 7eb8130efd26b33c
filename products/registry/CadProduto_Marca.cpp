#include "products/registry/CadProduto_Marca.h"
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

TfCadProduto_Marca::TfCadProduto_Marca(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadProduto_Marca"));
    setWindowTitle(QStringLiteral("Marca do Produto"));
    ClientDataSet *ds = productsData().cdsProduto_Marca;
    ds->fieldByName(QStringLiteral("DESCRICAO"))
        ->setDisplayLabel(QStringLiteral("Descrição da Marca / Fabricante"));
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setDisplayLabel(QStringLiteral("Data Alteração"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});

    GroupBox1->setTitle(QStringLiteral("  Dados da Marca / Fabricante  "));
    const ReferenceRegistry::CamposDescricao campos = ReferenceRegistry::camposDescricao(
        GroupBox1, ds, QStringLiteral("Descrição da Marca / Fabricante"), 50, QStringLiteral("Data Alteração"));
    DBEditID = campos.DBEditID;
    DBEditDescricao = campos.DBEditDescricao;
    DBEditDataAlt = campos.DBEditDataAlt;
}

void TfCadProduto_Marca::FormShow()
{
    // The other screens filter the shared list; this one lists every brand.
    ClientDataSet *ds = DsPrinc();
    ds->close();
    ds->setFiltered(false);
    ds->open();
    TfFormBase::FormShow();
}

void TfCadProduto_Marca::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    DBEditDescricao->setFocus();
}

void TfCadProduto_Marca::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadProduto_Marca::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadProduto_Marca::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadProduto_Marca::ac_salvarExecute()
{
    ReferenceRegistry::marcaAlteracao(DsPrinc());
    TfFormBase::ac_salvarExecute();
}

void TfCadProduto_Marca::FormClose()
{
    ReferenceRegistry::fechaRelendo(*this, DsPrinc(), [this] { TfFormBase::FormClose(); });
}

static const bool registeredTfCadProduto_Marca = ScreenRegistry::add<TfCadProduto_Marca>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadProduto_Marca = ScreenRights::declararEscritas("TfCadProduto_Marca", {});
