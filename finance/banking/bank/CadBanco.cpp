/*
 * Puts the registry of banks on the form base: the constructor ties the shared bank list from the
 * finance lookups to the grid and to four edit fields, and showing the screen reads that list
 * again. Printing takes its source from the current page, either one bank read by its ID through
 * the reports data or the list as it stands. The dataset belongs to the lookups and not to the
 * screen, so reopening it or moving its cursor is felt by other code that uses the same list.
 */
#include "finance/banking/bank/CadBanco.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenRegistry.h"
#include "finance/banking/bank/RelBanco.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Messages.h"
#include "finance/FinanceReportsData.h"
#include "data/FinanceLookups.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfCadBanco::TfCadBanco(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadBanco"));
    setWindowTitle(QStringLiteral("Bancos"));
    ClientDataSet *ds = financeLookups().cdsBanco;
    ds->fieldByName(QStringLiteral("CODIGO"))->setDisplayLabel(QStringLiteral("Código Banco"));
    ds->fieldByName(QStringLiteral("NOME"))->setDisplayLabel(QStringLiteral("Nome do Banco"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("CODIGO"), QStringLiteral("NOME")});
    GroupBox1->setTitle(QStringLiteral("  Dados do Banco  "));
    auto *form = new QFormLayout(GroupBox1);
    DBEditID = criarCampo(GroupBox1, "DBEditID", ds, "ID");
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(100);
    form->addRow(QStringLiteral("ID"), DBEditID);
    DBEditCodigo = criarCampo(GroupBox1, "DBEditCodigo", ds, "CODIGO");
    DBEditCodigo->setMaximumWidth(100);
    form->addRow(QStringLiteral("Código Banco"), DBEditCodigo);
    DBEditNome = criarCampo(GroupBox1, "DBEditNome", ds, "NOME");
    DBEditNome->setMinimumWidth(420);
    setUpperCaseInput(DBEditNome);
    form->addRow(QStringLiteral("Nome do Banco"), DBEditNome);
    DBEditURL = criarCampo(GroupBox1, "DBEditURL", ds, "URL");
    DBEditURL->setMinimumWidth(420);
    form->addRow(QStringLiteral("URL"), DBEditURL);
}

void TfCadBanco::FormShow()
{
    TfFormBase::FormShow();
    ClientDataSet *ds = DsPrinc();
    // The shared list may still be open from earlier use, so it is closed and read again; the
    // count comes last because it has to follow the fresh rows.
    ds->close();
    ds->open();
    mostraQuantidade();
}

void TfCadBanco::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadBanco::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
}

void TfCadBanco::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = DsPrinc();
    // Declared before the early exits and kept to the end of the method, so its scope covers the
    // preview too.
    ListaSuspensa suspensa(lista);
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelBanco relatorio;
    // The record page prints a single card, fetched by ID; a false answer ends the print without a
    // message from here.
    if (Paginas->currentWidget() == pagCadastro) {
        if (!financeReportsData().SelecionaBancoID(lista->fieldByName(QStringLiteral("ID"))->asInteger()))
            abortSilently();
        relatorio.setDataSet(financeReportsData().cdsRelBanco);
        relatorio.RLLabelTitulo->Caption = QStringLiteral("Ficha de Bancos");
    } else {
        relatorio.setDataSet(lista);
    }
    relatorio.PreviewModal(this);
}

static const bool registeredTfCadBanco = ScreenRegistry::add<TfCadBanco>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadBanco = ScreenRights::declararEscritas("TfCadBanco", {});
