/*
 * Maintains the kinds of daily stock entry through one dataset owned by the stock data module. The
 * constructor binds the grid and the editors to that dataset, so the handlers work on its current
 * row and not on copies held by the form. Opening and searching load the rows through the same
 * select call, with or without an extra condition. New records get their defaults after the base
 * has started them, and saving checks and stamps the record before the base step runs.
 */
#include "products/stock/CadTipoEstoqueDia.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "platform/ui/Handlers.h"
#include "products/stock/StockData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

ClientDataSet *tipos()
{
    return stockData().cdsTipoEstoqueDia;
}

// Passed both on opening and on searching, so the list keeps the same order by description in
// either case.
const QString kOrdem = QStringLiteral(" Order by DESCRICAO");

} // namespace

TfCadTipoEstoqueDia::TfCadTipoEstoqueDia(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadTipoEstoqueDia"));
    setWindowTitle(QStringLiteral("Tipo Lançamento Estoque Diário"));
    ClientDataSet *ds = tipos();
    ds->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("Código"));
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    ds->fieldByName(QStringLiteral("xAtivo"))->setDisplayLabel(QStringLiteral("Ativo"));
    ds->fieldByName(QStringLiteral("xCredito_Debito"))->setDisplayLabel(QStringLiteral("Tipo"));
    setDsPrinc(ds);
    // The grid shows xAtivo and xCredito_Debito, while the editors below are bound to ATIVO and
    // CREDITO_DEBITO, which take the codes S, C and D.
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("xAtivo"), QStringLiteral("xCredito_Debito")});
    PaginaExtra->setVisible(false);
    // The kinds are searched by their description, in the registry's own query.
    setCamposPesquisa({{QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"),
                        QStringLiteral("DESCRICAO"), SearchCondition::Kind::Text}});

    // The group inside names the data; the outer frame has no caption of its own.
    GroupBox1->setTitle(QString());
    auto *layout = new QVBoxLayout(GroupBox1);
    auto *box = new QGroupBox(QStringLiteral("  Dados do Tipo de Lançamento  "), GroupBox1);
    auto *form = new QFormLayout(box);
    DBEditID = new QLineEdit(box);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    // The code is only displayed; the user cannot type one.
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(120);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    DBEditDescricao = new QLineEdit(box);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(50);
    setUpperCaseInput(DBEditDescricao);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    DBCheckBoxAtivo = new QCheckBox(QStringLiteral("Ativo"), box);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    FieldBinding::bind(DBCheckBoxAtivo, ds, QStringLiteral("ATIVO"));
    DBRadioGroupTipo = new RadioGroup(QStringLiteral("  Tipo de Lançamento   "), box);
    DBRadioGroupTipo->setObjectName(QStringLiteral("DBRadioGroupTipo"));
    DBRadioGroupTipo->setItems({QStringLiteral("Crédito"), QStringLiteral("Débito")});
    // Values pair with the items by position: choosing "Crédito" stores C and "Débito" stores D.
    // Reordering one list without the other would swap the meaning of the records.
    FieldBinding::bind(DBRadioGroupTipo, ds, QStringLiteral("CREDITO_DEBITO"),
                       {QStringLiteral("C"), QStringLiteral("D")});
    form->addRow(QStringLiteral("Código"), DBEditID);
    form->addRow(QStringLiteral("Descrição"), DBEditDescricao);
    form->addRow(QString(), DBCheckBoxAtivo);
    form->addRow(QString(), DBRadioGroupTipo);
    layout->addWidget(box);
    layout->addStretch(1);
}

void TfCadTipoEstoqueDia::FormShow()
{
    // Loads the whole list, with no extra condition, before the base shows the form over it.
    stockData().SelecionaTipoLanctoEstoqueDia(QString(), kOrdem);
    TfFormBase::FormShow();
}

void TfCadTipoEstoqueDia::ac_incluirExecute()
{
    // The base step goes first so that the defaults land on the new record and not on the row that
    // was current before.
    TfFormBase::ac_incluirExecute();
    tipos()->fieldByName(QStringLiteral("ATIVO"))->setAsString(QStringLiteral("S"));
    tipos()->fieldByName(QStringLiteral("CREDITO_DEBITO"))->setAsString(QStringLiteral("C"));
    DBEditDescricao->setFocus();
}

void TfCadTipoEstoqueDia::ac_salvarExecute()
{
    ClientDataSet *ds = tipos();
    // The check and the date stamp apply only to a record being edited; otherwise the call goes
    // straight to the base.
    if (ds->isEditing()) {
        // Trimming makes a description of blanks count as empty. The abort comes before the stamp
        // and the base's save, so the record stays in edit.
        if (DBEditDescricao->text().trimmed().isEmpty()) {
            Messages::information(QStringLiteral("Descrição não pode ser nula!"));
            DBEditDescricao->setFocus();
            abortSilently();
        }
        // Stamped before the base step so that the date goes out with the same save.
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setAsDateTime(QDateTime::currentDateTime());
    }
    TfFormBase::ac_salvarExecute();
}

void TfCadTipoEstoqueDia::bbLocalizarClick()
{
    TfFormBase::bbLocalizarClick();
    // An empty condition reloads the whole list. Any other is prefixed with " and ", as the select
    // call receives it as a continuation of its own conditions.
    const QString condicao = condicaoPesquisa();
    stockData().SelecionaTipoLanctoEstoqueDia(
        condicao.isEmpty() ? QString() : QStringLiteral(" and ") + condicao, kOrdem);
    // Runs after the reload, so the quantity shown belongs to the new result.
    mostraQuantidade();
}

// The initialiser does the work: it registers the screen when the program or library loads.
static const bool registeredTfCadTipoEstoqueDia = ScreenRegistry::add<TfCadTipoEstoqueDia>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTipoEstoqueDia = ScreenRights::declararEscritas("TfCadTipoEstoqueDia", {});
