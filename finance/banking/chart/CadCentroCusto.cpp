#include "finance/banking/chart/CadCentroCusto.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "data/FinanceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"

#include <QComboBox>
#include <QGroupBox>

TfCadCentroCusto::TfCadCentroCusto(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadCentroCusto"));
    setWindowTitle(QStringLiteral("Centro de Custo"));
    ClientDataSet *ds = financeLookups().cdsCentro_Custo;
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Centro de Custo  "));
    criarCamposDescricao(GroupBox1, ds, QStringLiteral("Tipo do Documento"), DBEditID, DBEditDescricao);
    // The description is the only field searched, in the list already read.
    setCamposPesquisa({{QStringLiteral("Descrição"), QString(), QStringLiteral("DESCRICAO"),
                        SearchCondition::Kind::Text}});
}

void TfCadCentroCusto::FormShow()
{
    TfFormBase::FormShow();
}

static const bool registeredTfCadCentroCusto = ScreenRegistry::add<TfCadCentroCusto>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadCentroCusto = ScreenRights::declararEscritas("TfCadCentroCusto", {});
