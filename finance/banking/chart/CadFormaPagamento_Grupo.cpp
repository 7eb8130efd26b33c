#include "finance/banking/chart/CadFormaPagamento_Grupo.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadFormaPagamento_Grupo::TfCadFormaPagamento_Grupo(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadFormaPagamento_Grupo"));
    setWindowTitle(QStringLiteral("Agrupamento Forma Pagamento"));
    ClientDataSet *ds = DMClient->cdsFormaPagamento_Grupo;
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados do  Grupo Forma Pagamento "));
    auto *form = new QFormLayout(GroupBox1);
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    form->addRow(QStringLiteral("ID"), DBEditID);
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(50);
    setUpperCaseInput(DBEditDescricao);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    form->addRow(QStringLiteral("Descrição"), DBEditDescricao);
}

void TfCadFormaPagamento_Grupo::FormShow()
{
    TfFormBase::FormShow();
    DMClient->SelectFormaPagamento_Grupo(QStringLiteral(" "));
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
    PaginaExtra->setVisible(false);
}

void TfCadFormaPagamento_Grupo::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

static const bool registeredScreen = ScreenRegistry::add<TfCadFormaPagamento_Grupo>();
