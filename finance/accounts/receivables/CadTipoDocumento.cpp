/*
 * Maintains the list of document types on one shared dataset, financeLookups().cdsTipoDocumento:
 * the constructor binds the grid and both edits to it, so the list and the record sheet follow the
 * same current row. Saving and deleting are left to TfFormBase, and the overrides add what this
 * screen needs around the base steps. Printing takes the whole list or the single record,
 * depending on the page shown. Closing reads the shared dataset again after a change, because
 * other users of it would otherwise keep the old rows.
 */
#include "finance/accounts/receivables/CadTipoDocumento.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/ScreenRegistry.h"
#include "finance/accounts/receivables/RelTipoDocumento.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "finance/FinanceReportsData.h"
#include "data/FinanceLookups.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

TfCadTipoDocumento::TfCadTipoDocumento(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadTipoDocumento"));
    setWindowTitle(QStringLiteral("Tipo de Documentos"));
    ClientDataSet *ds = financeLookups().cdsTipoDocumento;
    ds->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("ID"));
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Tipo do Documento"));
    setDsPrinc(ds);
    setSenhaParaExcluir(QStringLiteral("TIPODOCUMENTO_EXCLUIR_SENHA"));
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});

    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Documento  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    DBEditID->setMaximumWidth(90);
    FieldBinding::bind(DBEditID, ds, QStringLiteral("ID"));
    DBEditDescricao = new QLineEdit(GroupBox1);
    DBEditDescricao->setObjectName(QStringLiteral("DBEditDescricao"));
    DBEditDescricao->setMaxLength(30);
    DBEditDescricao->setMaximumWidth(320);
    setUpperCaseInput(DBEditDescricao);
    FieldBinding::bind(DBEditDescricao, ds, QStringLiteral("DESCRICAO"));
    grade->addWidget(new QLabel(QStringLiteral("ID"), GroupBox1), 0, 0);
    grade->addWidget(DBEditID, 0, 1);
    grade->addWidget(new QLabel(QStringLiteral("Tipo do Documento"), GroupBox1), 1, 0);
    grade->addWidget(DBEditDescricao, 1, 1);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(2, 1);
    PaginaExtra->setVisible(false);
}

void TfCadTipoDocumento::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // Hidden after the base step, so the extra page stays out of sight here whatever the base did
    // with it.
    PaginaExtra->setVisible(false);
}

void TfCadTipoDocumento::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadTipoDocumento::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = financeLookups().cdsTipoDocumento;
    // Lives until the method returns, so it also spans the modal preview and the early exits
    // below.
    ListaSuspensa suspensa(lista);
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        // The code below relies on this call not returning: going on would preview an empty list.
        abortSilently();
    }
    TfRelTipoDocumento relatorio;
    if (Paginas->currentWidget() == pagCadastro) {
        // From the record sheet, the current ID is selected into a separate report dataset and the
        // report prints that one; from the list page it walks the shared list itself.
        if (!financeReportsData().SelecionaTipoDocumentoID(
                lista->fieldByName(QStringLiteral("ID"))->asInteger()))
            abortSilently();
        relatorio.setDataSet(financeReportsData().cdsRelTipoDocumento);
        relatorio.RLLabelTitulo->Caption = QStringLiteral("Ficha de Tipos de Documento");
    } else {
        relatorio.setDataSet(lista);
    }
    relatorio.PreviewModal(this);
}

void TfCadTipoDocumento::FormClose()
{
    TfScreenProgress_Fechar espera(this);
    espera.show();
    EventWait::processEventsFor(EventWait::showPauseMs);
    // The other screens' lists and filters read the shared list: after a change, anew.
    const bool alterou = bTela_Sofreu_Alteracoes;
    TfFormBase::FormClose();
    if (alterou) {
        ClientDataSet *lista = financeLookups().cdsTipoDocumento;
        // An open dataset keeps the rows it has; closing it first makes open() read them again.
        lista->close();
        lista->open();
    }
}

// The constant exists for the side effect of its initialisation, which registers the screen during
// static initialisation.
static const bool registeredTfCadTipoDocumento = ScreenRegistry::add<TfCadTipoDocumento>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTipoDocumento = ScreenRights::declararEscritas("TfCadTipoDocumento", {});
