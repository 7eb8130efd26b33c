#include "products/registry/CadProduto_Marca.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "products/registry/ReferenceRegistry.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadProduto_Marca::TfCadProduto_Marca(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadProduto_Marca"));
    setWindowTitle(QStringLiteral("Marca do Produto"));
    ClientDataSet *ds = DMClient->cdsProduto_Marca;
    ds->fieldByName(QStringLiteral("DESCRICAO"))
        ->setDisplayLabel(QStringLiteral("Descrição da Marca / Fabricante"));
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setDisplayLabel(QStringLiteral("Data Alteração"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});

    using ReferenceRegistry::edit;
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    DBEditID->setReadOnly(true);
    DBEditDescricao = edit(grade, 2, 0, "DBEditDescricao", ds, "DESCRICAO",
                           QStringLiteral("Descrição da Marca / Fabricante"));
    DBEditDescricao->setMaxLength(50);
    setUpperCaseInput(DBEditDescricao);
    DBEditDataAlt = edit(grade, 4, 0, "DBEditDataAlt", ds, "DATA_ALT",
                         QStringLiteral("Data Alteração"), 180);
    DBEditDataAlt->setReadOnly(true);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(6, 1);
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
    ClientDataSet *ds = DsPrinc();
    if (ds->state() != DataSetState::Browse)
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    TfFormBase::ac_salvarExecute();
}

void TfCadProduto_Marca::FormClose()
{
    ReferenceRegistry::fechaRelendo(*this, DsPrinc(), [this] { TfFormBase::FormClose(); });
}

static const bool registeredScreen = ScreenRegistry::add<TfCadProduto_Marca>();
