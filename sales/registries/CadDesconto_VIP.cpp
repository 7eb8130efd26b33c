/*
 * Maintains the VIP discount classes, whose rate is either one percentage held in the class or
 * left to each product. The flag DESCONTO_POR_PRODUTO decides which, and the percentage field and
 * its label are shown only when it is off. The form base does the reading and writing; the
 * overrides here run its step and then bring that visibility in line with the record. A click on
 * the check box does the same straight from the widget.
 */
#include "sales/registries/CadDesconto_VIP.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "sales/SalesData.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

static const bool registeredTfCadDesconto_VIP = ScreenRegistry::add<TfCadDesconto_VIP>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadDesconto_VIP = ScreenRights::declararEscritas("TfCadDesconto_VIP", {});

// Binds each field to cdsDesconto_VIP by name. The bindings carry the values, but not the
// visibility of the percentage, which mostrarPercentual and the click handler look after.
TfCadDesconto_VIP::TfCadDesconto_VIP(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadDesconto_VIP"));
    setWindowTitle(QStringLiteral("Desconto VIP"));
    ClientDataSet *ds = salesData().cdsDesconto_VIP;
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"), QStringLiteral("xAtivo")},
                                  {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Ativo")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Desconto VIP  "));
    auto *g = new QGridLayout(GroupBox1);
    auto edit = [this](const char *nome) {
        auto *e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    DBEditID = edit("DBEditID");
    // Shown for reference only; the user does not choose the number.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    DBEditDescricao = edit("DBEditDescricao");
    DBEditDescricao->setMaxLength(50);
    DBEditDesconto = edit("DBEditDesconto");
    DBEditDesconto->setMaximumWidth(120);
    dbcheckAtivo = new QCheckBox(QStringLiteral("Desconto Ativo"), GroupBox1);
    dbcheckAtivo->setObjectName(QStringLiteral("dbcheckAtivo"));
    dbcheckDescProduto = new QCheckBox(QStringLiteral("Desconto por Produto"), GroupBox1);
    dbcheckDescProduto->setObjectName(QStringLiteral("dbcheckDescProduto"));
    lblDesconto = new QLabel(QStringLiteral("Desconto (%)"), GroupBox1);
    lblDesconto->setObjectName(QStringLiteral("lblDesconto"));
    g->addWidget(new QLabel(QStringLiteral("Código"), GroupBox1), 0, 0);
    g->addWidget(DBEditID, 0, 1);
    g->addWidget(dbcheckAtivo, 0, 2);
    g->addWidget(new QLabel(QStringLiteral("Descrição"), GroupBox1), 1, 0);
    g->addWidget(DBEditDescricao, 1, 1, 1, 2);
    g->addWidget(dbcheckDescProduto, 2, 1);
    g->addWidget(lblDesconto, 3, 0);
    g->addWidget(DBEditDesconto, 3, 1);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    FieldBinding::bind(DBEditDesconto, ds, QStringLiteral("DESCONTO"));
    FieldBinding::bind(dbcheckAtivo, ds, QStringLiteral("ATIVO"));
    FieldBinding::bind(dbcheckDescProduto, ds, QStringLiteral("DESCONTO_POR_PRODUTO"));
    // Qt emits clicked for the user's own clicks, not when code or a binding sets the box. That is
    // why every step that loads a record must also set the visibility itself.
    Handlers::connect(dbcheckDescProduto, &QCheckBox::clicked, this, [this] { dbcheckDescProdutoClick(); });
}

// Reads the flag from the current record, so it must run after the base step that makes the record
// current. Only the value S hides the percentage; N, blank, or a closed or empty dataset shows it.
// Hiding touches just the widgets: a DESCONTO already in the record keeps its value.
void TfCadDesconto_VIP::mostrarPercentual()
{
    ClientDataSet *ds = salesData().cdsDesconto_VIP;
    const bool porProduto = ds->active() && !ds->isEmpty()
                            && ds->fieldByName(QStringLiteral("DESCONTO_POR_PRODUTO"))->asString() == QStringLiteral("S");
    DBEditDesconto->setVisible(!porProduto);
    lblDesconto->setVisible(!porProduto);
}

void TfCadDesconto_VIP::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    ClientDataSet *ds = salesData().cdsDesconto_VIP;
    // Needs the new record the base step has just opened. A new class starts active and per
    // product, so the percentage starts hidden.
    ds->fieldByName(QStringLiteral("ATIVO"))->setValue(QStringLiteral("S"));
    ds->fieldByName(QStringLiteral("DESCONTO_POR_PRODUTO"))->setValue(QStringLiteral("S"));
    DBEditDesconto->setVisible(false);
    lblDesconto->setVisible(false);
}

void TfCadDesconto_VIP::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // The record opened before may have had the other kind of discount, so the fields are set
    // again for this one.
    mostrarPercentual();
}

void TfCadDesconto_VIP::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    mostrarPercentual();
}

void TfCadDesconto_VIP::GridDblClick()
{
    TfFormBase::GridDblClick();
    // Double click is another way into a record and needs the same adjustment as change and view.
    mostrarPercentual();
}

void TfCadDesconto_VIP::dbcheckDescProdutoClick()
{
    // Takes the state from the check box and not from the dataset, so the result does not depend
    // on whether the binding has already stored the click.
    DBEditDesconto->setVisible(!dbcheckDescProduto->isChecked());
    lblDesconto->setVisible(!dbcheckDescProduto->isChecked());
}

void TfCadDesconto_VIP::ac_salvarExecute()
{
    ClientDataSet *ds = salesData().cdsDesconto_VIP;
    // Trimmed first, so a description of blanks alone counts as empty. The refusal throws: the
    // date is not set and the base does not save.
    if (ds->fieldByName(QStringLiteral("DESCRICAO"))->asString().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Descrição não pode ser nula!"));
        DBEditDescricao->setFocus();
        abortSilently();
    }
    // Set before the base step so that the date is written in the same save as the rest of the
    // record.
    ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDate::currentDate());
    TfFormBase::ac_salvarExecute();
}
