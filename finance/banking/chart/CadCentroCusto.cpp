#include "finance/banking/chart/CadCentroCusto.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient2.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

TfCadCentroCusto::TfCadCentroCusto(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadCentroCusto"));
    setWindowTitle(QStringLiteral("Centro de Custo"));
    ClientDataSet *ds = DMClient2->cdsCentro_Custo;
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Centro de Custo  "));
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
    form->addRow(QStringLiteral("Tipo do Documento"), DBEditDescricao);
}

void TfCadCentroCusto::FormShow()
{
    TfFormBase::FormShow();
    // The description is the only field searched.
    cbxCampos->clear();
    ListarCampo.clear();
    cbxCampos->addItem(QStringLiteral("Descrição"));
    ListarCampo.append(DsPrinc()->fieldByName(QStringLiteral("DESCRICAO"))->index());
    cbxCampos->setCurrentIndex(0);
}

static const bool registeredScreen = ScreenRegistry::add<TfCadCentroCusto>();
