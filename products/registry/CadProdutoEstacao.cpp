#include "products/registry/CadProdutoEstacao.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "products/registry/ReferenceRegistry.h"

#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadProdutoEstacao::TfCadProdutoEstacao(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadProdutoEstacao"));
    setWindowTitle(QStringLiteral("Período Ano / Estação"));
    ClientDataSet *ds = DMClient2->cdsProduto_Estacao;
    ds->fieldByName(QStringLiteral("DESCRICAO"))
        ->setDisplayLabel(QStringLiteral("Período Ano / Estação"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    using ReferenceRegistry::edit;
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    DBEditID->setReadOnly(true);
    DBEditDescricao = edit(grade, 2, 0, "DBEditDescricao", ds, "DESCRICAO",
                           QStringLiteral("Descrição"));
    DBEditDescricao->setMaxLength(60);
    setUpperCaseInput(DBEditDescricao);
    DBEditDataAlt = edit(grade, 4, 0, "DBEditDataAlt", ds, "DATA_ALT",
                         QStringLiteral("Data última alteração:"), 180);
    DBEditDataAlt->setReadOnly(true);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(6, 1);
}

void TfCadProdutoEstacao::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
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
    ClientDataSet *ds = DsPrinc();
    if (ds->state() != DataSetState::Browse)
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    TfFormBase::ac_salvarExecute();
}

static const bool registeredScreen = ScreenRegistry::add<TfCadProdutoEstacao>();
