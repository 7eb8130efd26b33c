/*
 * Edits one FCP rate per record on the standard registry form, over
 * invoicingData().cdsTrib_Difal_FCP. The constructor binds the grid, edits and combos to that
 * dataset, while FormShow loads the lists the combos choose from. Navigation and saving are left
 * to TfFormBase.
 */
#include "fiscal/invoicing/registries/CadAliquotaFCP_NCM.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/ProductsData.h"
#include "products/registry/TaxData.h"
#include "screens/ReferenceRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

TfCadAliquotaFCP_NCM::TfCadAliquotaFCP_NCM(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadAliquotaFCP_NCM"));
    setWindowTitle(QStringLiteral("Aliquota FCP por NCM"));
    ClientDataSet *ds = invoicingData().cdsTrib_Difal_FCP;
    // Only the first entry spells out std::pair; it fixes the element type that the braced entries
    // after it convert to. The titles are put on the dataset's fields because setColumns below
    // receives field names alone.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "Código"}, {"lookUF", "Estado"}, {"lookNCM", "NCM"},
          {"ALIQUOTA_FCP", "Alíquota FCP"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("lookUF"),
                                   QStringLiteral("lookNCM"), QStringLiteral("ALIQUOTA_FCP")});
    using ReferenceRegistry::edit;
    GroupBox1->setTitle(QStringLiteral("  Dados da Alíquota FCP por NCM  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("Código"), 90);
    // The code is shown but cannot be typed over.
    DBEditID->setReadOnly(true);
    // Binds a combo that shows the display column of the list and keeps the chosen row's ID in the
    // given field of ds. The caption goes in row 2 and the combo in row 3, between the edits
    // placed at rows 0 and 4, so c is the only position to choose.
    auto lookup = [&](const char *name, const char *field, ClientDataSet *list,
                      const char *display, const QString &caption, int c) {
        auto *combo = new QComboBox(GroupBox1);
        combo->setObjectName(QString::fromLatin1(name));
        FieldBinding::bindLookup(combo, ds, QString::fromLatin1(field), list, QStringLiteral("ID"),
                                 QString::fromLatin1(display));
        grade->addWidget(new QLabel(caption, GroupBox1), 2, c);
        grade->addWidget(combo, 3, c);
        return combo;
    };
    dblUF = lookup("dblUF", "ID_UF", taxData().cdsUF, "ESTADO", QStringLiteral("Estado"), 0);
    dblNCM = lookup("dblNCM", "ID_NCM_SH", productsData().cdsProduto_ncm_sh, "NCM_SH",
                    QStringLiteral("NCM"), 1);
    DBEditAliquotaFCP = edit(grade, 4, 0, "DBEditAliquotaFCP", ds, "ALIQUOTA_FCP",
                             QStringLiteral("Alíquota FCP"), 120);
    // The rate is a percentage: entry is held between 0 and 100, with 2 decimals.
    EntryBehaviour::typedNumberWithin(DBEditAliquotaFCP, 0, 100, 2);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(6, 1);
}

void TfCadAliquotaFCP_NCM::FormShow()
{
    // Both lists are loaded before the base shows the form, so the combos can already turn stored
    // IDs into names. Closing and reopening the states fetches them again, including changes made
    // since the last opening.
    productsData().SelecionaListaNcmProduto();
    taxData().cdsUF->close();
    taxData().cdsUF->open();
    TfFormBase::FormShow();
}

void TfCadAliquotaFCP_NCM::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Hidden after the base's own handling of the page, so that nothing done there can bring it
    // back.
    PaginaExtra->setVisible(false);
}

// Initialised at program start, which puts the screen in the registry without other code having to
// name the class.
static const bool registeredTfCadAliquotaFCP_NCM = ScreenRegistry::add<TfCadAliquotaFCP_NCM>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadAliquotaFCP_NCM = ScreenRights::declararEscritas("TfCadAliquotaFCP_NCM", {});
