/*
 * Registers the fiscal printers (ECF), with make, model, serial number and the firmware and DLL
 * versions, on the dataset cdsECF of DMClient. The form base handles the list and the ordinary
 * steps. This code adds the field layout, an active default for new records, the checks and date
 * stamp before saving, and a printed sheet for the record.
 */
#include "sales/registries/CadECF.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "sales/SalesReportsData.h"
#include "sales/registries/RelECF.h"
#include "screens/ReferenceRegistry.h"

#include <QCheckBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

// The fields are bound to the dataset as they are created, so the save step checks the dataset
// fields and uses the widgets only to place the focus.
TfCadECF::TfCadECF(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadECF"));
    setWindowTitle(QStringLiteral("Cad. ECF"));
    ClientDataSet *ds = DMClient->cdsECF;
    setDsPrinc(ds);
    Grid->dataModel()->setColumns(
        {QStringLiteral("ID"), QStringLiteral("MARCA"), QStringLiteral("MODELO"), QStringLiteral("SERIE"),
         QStringLiteral("VERSAOFIRMWARE"), QStringLiteral("VERSAODLL"), QStringLiteral("ATIVO")},
        {QStringLiteral("ID"), QStringLiteral("Marca"), QStringLiteral("Modelo"), QStringLiteral("Série"),
         QStringLiteral("Versão Firmware"), QStringLiteral("Versão DLL"), QStringLiteral("Ativo")});
    GroupBox1->setTitle(QStringLiteral("  Dados do ECF  "));
    auto *g = new QGridLayout(GroupBox1);
    using ReferenceRegistry::edit;
    DBEditID = edit(g, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    // The number identifies the record and is not typed by the user.
    DBEditID->setReadOnly(true);
    DBEditMarca = edit(g, 2, 0, "DBEditMarca", ds, "MARCA", QStringLiteral("Marca "), 260);
    DBEditMarca->setMaxLength(30);
    DBEditModelo = edit(g, 2, 1, "DBEditModelo", ds, "MODELO", QStringLiteral("Modelo "), 260);
    DBEditModelo->setMaxLength(30);
    DBEditSerie = edit(g, 4, 0, "DBEditSerie", ds, "SERIE", QStringLiteral("Série"), 220);
    DBEditSerie->setMaxLength(25);
    DBEditVersaoFirmware = edit(g, 4, 1, "DBEditVersaoFirmware", ds, "VERSAOFIRMWARE",
                                QStringLiteral("Versão Firmware"), 150);
    DBEditVersaoFirmware->setMaxLength(15);
    DBEditVersaoDLL = edit(g, 6, 0, "DBEditVersaoDLL", ds, "VERSAODLL", QStringLiteral("Versão DLL"), 150);
    DBEditVersaoDLL->setMaxLength(15);
    DBEditDataAlt = edit(g, 6, 1, "DBEditDataAlt", ds, "DATA_ALT", QStringLiteral("Dt.Alteração"), 150);
    // Read-only because ac_salvarExecute sets it; the user only sees when the record last changed.
    DBEditDataAlt->setReadOnly(true);
    DBCheckBoxAtivo = new QCheckBox(QStringLiteral("ECF Ativo"), GroupBox1);
    DBCheckBoxAtivo->setObjectName(QStringLiteral("DBCheckBoxAtivo"));
    FieldBinding::bind(DBCheckBoxAtivo, ds, QStringLiteral("ATIVO"));
    g->addWidget(DBCheckBoxAtivo, 8, 0);
    g->setColumnStretch(2, 1);
    g->setRowStretch(9, 1);
    // This screen has nothing to put on the extra page.
    PaginaExtra->setVisible(false);
}

void TfCadECF::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // Must follow the base step, which opens the new record. A printer starts out active, and
    // focus goes to the make, the first field the user has to fill.
    DMClient->cdsECF->fieldByName(QStringLiteral("ATIVO"))->setValue(QStringLiteral("S"));
    DBEditMarca->setFocus();
}

void TfCadECF::ac_salvarExecute()
{
    ClientDataSet *ds = DMClient->cdsECF;
    // Warns, puts the cursor on the field at fault and throws. The checks below therefore need no
    // return, and the first one that fails is the only one reported.
    auto recusa = [](const QString &texto, QWidget *foco) {
        Messages::warning(texto);
        foco->setFocus();
        abortSilently();
    };
    // Make and model are the only required fields here; blanks alone count as empty. Serial number
    // and versions may stay blank.
    if (ds->fieldByName(QStringLiteral("MARCA"))->asString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção... é necessário informar a Marca."), DBEditMarca);
    if (ds->fieldByName(QStringLiteral("MODELO"))->asString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção... é necessário informar o Modelo."), DBEditModelo);
    // A field can be set only while the record is open for editing, so the date is skipped in
    // Browse. The base step is still called in that state, and decides for itself what a save
    // means there.
    if (ds->state() != DataSetState::Browse)
        ds->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDate::currentDate());
    TfFormBase::ac_salvarExecute();
}

void TfCadECF::ac_imprimirExecute()
{
    // The report must outlive the print call, because the caption callback writes into it by
    // reference. The record is selected by its integer ID.
    TfRelECF relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return salesReportsData().SelecionaECFID(id); }, salesReportsData().cdsRelECF,
        QStringLiteral("Ficha de ECF"), [&](const QString &t) { relatorio.RLLabel10->Caption = t; });
}

// Runs during static initialisation, which is what makes the screen known to the registry; the
// variable itself is not read here.
static const bool registeredTfCadECF = ScreenRegistry::add<TfCadECF>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadECF = ScreenRights::declararEscritas("TfCadECF", {});
