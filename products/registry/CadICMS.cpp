/*
 * Builds the registry of ICMS rates on the shared form base and registers it as a screen. The
 * constructor hands the rates' dataset to the base, and the list columns and the two bound entries
 * of the record sheet work on that same dataset. Printing goes through the shared
 * reference-registry routine, which takes the selection query, the report's dataset and the title
 * setter from here.
 */
#include "products/registry/CadICMS.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/RelICMS.h"
#include "products/registry/TaxData.h"
#include "products/registry/ProductsReportsData.h"
#include "screens/ReferenceRegistry.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>

TfCadICMS::TfCadICMS(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadICMS"));
    setWindowTitle(QStringLiteral("ICMS"));
    ClientDataSet *ds = taxData().cdsICMS;
    ds->fieldByName(QStringLiteral("PORCICMS"))->setDisplayLabel(QStringLiteral("% ICMS"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("PORCICMS")});
    using ReferenceRegistry::edit;
    GroupBox1->setTitle(QStringLiteral("  Dados do ICMS  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    DBEditPorcICMS = edit(grade, 2, 0, "DBEditPorcICMS", ds, "PORCICMS", QStringLiteral("% ICMS"), 120);
    // The rate is a percentage, so the entry is held between 0 and 100.
    EntryBehaviour::typedNumberWithin(DBEditPorcICMS, 0, 100, 2);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(4, 1);
}

void TfCadICMS::ac_imprimirExecute()
{
    // The title callback captures this local report by reference, so neither may be kept beyond
    // this method.
    TfRelICMS relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return productsReportsData().SelecionaICMSID(id); },
        productsReportsData().cdsRelICMS, QStringLiteral("Ficha de ICMS"),
        [&](const QString &t) { relatorio.RLLabelTitulo->Caption = t; });
}

static const bool registeredTfCadICMS = ScreenRegistry::add<TfCadICMS>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadICMS = ScreenRights::declararEscritas("TfCadICMS", {});
