/*
 * Edits the internal and interstate rates for a pair of states on the standard registry form, over
 * invoicingData().cdsTRIB_DIFAL_ORI_DES. The constructor binds the grid and the controls to that
 * dataset, and FormShow refreshes the state list before the base takes over. Navigation and saving
 * are left to TfFormBase.
 */
#include "fiscal/invoicing/registries/CadTribDifalUF.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "fiscal/invoicing/InvoicingData.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/TaxData.h"
#include "screens/ReferenceRegistry.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

TfCadTribDifalUF::TfCadTribDifalUF(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadTribDifalUF"));
    setWindowTitle(QStringLiteral("Tributação DIFAL UF Origem e Destino"));
    ClientDataSet *ds = invoicingData().cdsTRIB_DIFAL_ORI_DES;
    // Only the first entry spells out std::pair; it fixes the element type for the braced ones.
    // These titles sit on the dataset's fields, so they apply wherever the same fields are shown
    // by their label.
    for (const auto &[campo, titulo] :
         {std::pair{"xUF_Origem", "UF Origem"}, {"xUF_Destino", "UF Destino"},
          {"ALIQUOTA_INTERNA", "Aliquota Interna"},
          {"ALIQUOTA_INTERESTADUAL", "Aliquota Interestadual"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    // The grid shows the xUF_ fields, while the combos below write ID_UF_ORIGEM and ID_UF_DESTINO;
    // a new state column needs both sides.
    Grid->dataModel()->setColumns({QStringLiteral("xUF_Origem"), QStringLiteral("xUF_Destino"),
                                   QStringLiteral("ALIQUOTA_INTERNA"),
                                   QStringLiteral("ALIQUOTA_INTERESTADUAL")});
    GroupBox1->setTitle(QStringLiteral("  Dados da Tributação DIFAL  "));
    auto *grade = new QGridLayout(GroupBox1);
    // Creates a state combo that shows ESTADO and keeps the state's ID in the given field. Origin
    // and destination draw on the same list, taxData().cdsUF, and differ only in the field they
    // write and in their column.
    auto estado = [&](const char *name, const char *field, const QString &caption, int c) {
        auto *combo = new QComboBox(GroupBox1);
        combo->setObjectName(QString::fromLatin1(name));
        FieldBinding::bindLookup(combo, ds, QString::fromLatin1(field), taxData().cdsUF,
                                 QStringLiteral("ID"), QStringLiteral("ESTADO"));
        grade->addWidget(new QLabel(caption, GroupBox1), 0, c);
        grade->addWidget(combo, 1, c);
        return combo;
    };
    dblUFOrigem = estado("dblUFOrigem", "ID_UF_ORIGEM", QStringLiteral("UF Origem"), 0);
    dblUFDestino = estado("dblUFDestino", "ID_UF_DESTINO", QStringLiteral("UF Destino"), 1);
    using ReferenceRegistry::edit;
    DBEditAliqInterna = edit(grade, 2, 0, "DBEditAliqInterna", ds, "ALIQUOTA_INTERNA",
                             QStringLiteral("Aliquota Interna"), 120);
    DBEditAliqInterestadual = edit(grade, 2, 1, "DBEditAliqInterestadual", ds,
                                   "ALIQUOTA_INTERESTADUAL",
                                   QStringLiteral("Aliquota Interestadual"), 120);
    // Both rates are percentages, held between 0 and 100 with 2 decimals.
    for (QLineEdit *e : {DBEditAliqInterna, DBEditAliqInterestadual})
        EntryBehaviour::typedNumberWithin(e, 0, 100, 2);
    // Column 2 and row 4 are left to absorb the spare space, which keeps the controls together at
    // the top left.
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(4, 1);
}

void TfCadTribDifalUF::FormShow()
{
    // Reopening fetches the states again, so one registered since the last opening appears in both
    // combos. It comes before the base's FormShow so that the list is ready when the record is
    // displayed.
    taxData().cdsUF->close();
    taxData().cdsUF->open();
    TfFormBase::FormShow();
}

void TfCadTribDifalUF::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Has to follow the base call, otherwise the base's handling of the page could show it again.
    PaginaExtra->setVisible(false);
}

// Runs during static initialisation, so the screen is registered before the program opens its
// windows.
static const bool registeredTfCadTribDifalUF = ScreenRegistry::add<TfCadTribDifalUF>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTribDifalUF = ScreenRights::declararEscritas("TfCadTribDifalUF", {});
