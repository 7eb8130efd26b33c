/*
 * Builds the country registry screen on the shared cdsPAIS dataset: the constructor labels its
 * fields, chooses the grid columns and lays out the bound edits, each with its own input limit.
 * Opening and saving are left to the form base; the two overrides only hide the extra page after
 * the base has done its step. The statics at the end register the screen and its write rights
 * while the program loads.
 */
#include "products/registry/FormPais.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "data/ReferenceLookups.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "screens/ReferenceRegistry.h"
#include "platform/ui/EntryBehaviour.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>

TfFormPais::TfFormPais(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fFormPais"));
    setWindowTitle(QStringLiteral("Pais"));
    // This dataset belongs to the reference lookups, not to the form, so the labels set below stay
    // on it after the form closes.
    ClientDataSet *ds = referenceLookups().cdsPAIS;
    for (const auto &[campo, titulo] :
         {std::pair{"CODIGO", "Código Federal"}, {"NOME_EN", "Nome Inglês"},
          {"NOME_PTBR", "Nome Português"}, {"SIGLA2", "Sigla 2"}, {"SIGLA3", "Sigla 3"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOME_EN"),
                                   QStringLiteral("NOME_PTBR"), QStringLiteral("CODIGO")});
    using ReferenceRegistry::edit;
    GroupBox1->setTitle(QStringLiteral("  Dados do País  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    EntryBehaviour::typedWholeNumber(DBEditID, 0, 99999);
    DBEditCodigo = edit(grade, 0, 1, "DBEditCodigo", ds, "CODIGO",
                        QStringLiteral("Código Federal"), 120);
    EntryBehaviour::typedWholeNumber(DBEditCodigo, 0, 99999);
    DBEditNomeEN = edit(grade, 2, 0, "DBEditNomeEN", ds, "NOME_EN", QStringLiteral("Nome Inglês"));
    // Placed again in row 3 across columns 0 to 2, so the name gets the full width instead of one
    // column.
    grade->addWidget(DBEditNomeEN, 3, 0, 1, 3);
    DBEditNomeEN->setMaxLength(100);
    DBEditNomePTBR = edit(grade, 4, 0, "DBEditNomePTBR", ds, "NOME_PTBR",
                          QStringLiteral("Nome Português"));
    grade->addWidget(DBEditNomePTBR, 5, 0, 1, 3);
    DBEditNomePTBR->setMaxLength(100);
    DBEditSigla2 = edit(grade, 6, 0, "DBEditSigla2", ds, "SIGLA2", QStringLiteral("Sigla 2"), 60);
    DBEditSigla2->setMaxLength(2);
    // Typed letters become capitals, so the country codes are entered in one form.
    setUpperCaseInput(DBEditSigla2);
    DBEditSigla3 = edit(grade, 6, 1, "DBEditSigla3", ds, "SIGLA3", QStringLiteral("Sigla 3"), 60);
    DBEditSigla3->setMaxLength(3);
    setUpperCaseInput(DBEditSigla3);
    // The empty third column and row 8 take the spare space, which keeps the short fields together
    // at the top left.
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(8, 1);
}

void TfFormPais::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // Hidden after the base call, so that it holds whatever visibility the base step leaves;
    // pagCadastroShow keeps the same order.
    PaginaExtra->setVisible(false);
}

void TfFormPais::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

static const bool registeredTfFormPais = ScreenRegistry::add<TfFormPais>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfFormPais = ScreenRights::declararEscritas("TfFormPais", {});
