/*
 * Builds and runs the municipality registry on the shared reference list cdsMunicipio. The
 * constructor labels the dataset's fields, hands the dataset to the form base and binds one edit
 * to each labelled field. The overrides call their base method and add to it: they hide the extra
 * pages, print either the list or one record, and reopen the shared list when the screen closes
 * after a change.
 */
#include "customers/places/CadMunicipio.h"
#include "core/ScreenRights.h"

#include "core/FormSupport.h"
#include "customers/places/RelMunicipios.h"
#include "core/ScreenProgress_Fechar.h"
#include "core/ScreenRegistry.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Messages.h"
#include "customers/reports/DMRelClient.h"
#include "data/ReferenceLookups.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

TfCadMunicipio::TfCadMunicipio(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadMunicipio"));
    setWindowTitle(QStringLiteral("Municipio"));
    ClientDataSet *ds = referenceLookups().cdsMunicipio;
    // The labels have to be set before the edits are made, because the edit helper below takes
    // each caption from the field's display label.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "ID"}, {"CD_FEDERAL", "Código Federal"}, {"CD_ESTADUAL", "Código Estadual"},
          {"CD_PREVIDENCIA", "Código Previdência"}, {"CD_ZONAFRANCA", "Código Zona Franca"},
          {"NOME", "Municipio"}, {"UF", "UF"}, {"NOMEACENTUADO", "Municipio acentuado"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("NOME"), QStringLiteral("UF"),
                                   QStringLiteral("CD_ESTADUAL"), QStringLiteral("CD_FEDERAL")});

    GroupBox1->setTitle(QStringLiteral("  Dados do Município  "));
    auto *grade = new QGridLayout(GroupBox1);
    int linha = 0;
    // Adds one caption and edit as a row of the grid and moves linha on after the second cell, so
    // the order of the calls is the order on screen. A width of 0 means no limit.
    auto edit = [&](const char *name, const char *field, int largura) {
        auto *e = new QLineEdit(GroupBox1);
        e->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(e, ds, QString::fromLatin1(field));
        if (largura > 0)
            e->setMaximumWidth(largura);
        grade->addWidget(new QLabel(ds->fieldByName(QString::fromLatin1(field))->displayLabel(), GroupBox1),
                         linha, 0);
        grade->addWidget(e, linha++, 1);
        return e;
    };
    DBEditID = edit("DBEditID", "ID", 90);
    DBEditID->setReadOnly(true);
    DBEditNome = edit("DBEditNome", "NOME", 0);
    DBEditNome->setMaxLength(40);
    setUpperCaseInput(DBEditNome);
    DBEditNomeAcentuado = edit("DBEditNomeAcentuado", "NOMEACENTUADO", 0);
    DBEditNomeAcentuado->setMaxLength(40);
    DBEditUF = edit("DBEditUF", "UF", 50);
    DBEditUF->setMaxLength(2);
    setUpperCaseInput(DBEditUF);
    DBEditCdPrevidencia = edit("DBEditCdPrevidencia", "CD_PREVIDENCIA", 120);
    DBEditCdFederal = edit("DBEditCdFederal", "CD_FEDERAL", 120);
    DBEditCdEstadual = edit("DBEditCdEstadual", "CD_ESTADUAL", 120);
    DBEditCdZonaFranca = edit("DBEditCdZonaFranca", "CD_ZONAFRANCA", 120);
    grade->setColumnStretch(1, 1);
    // linha now points past the last row; that empty row takes the spare height and keeps the
    // edits together at the top.
    grade->setRowStretch(linha, 1);
}

void TfCadMunicipio::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // Hidden after the base's step, so that this screen has the last word on the extra pages.
    PaginaExtra->setVisible(false);
}

void TfCadMunicipio::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(false);
}

void TfCadMunicipio::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    ClientDataSet *lista = referenceLookups().cdsMunicipio;
    ListaSuspensa suspensa(lista);
    // The steps below count on abortSilently leaving the method, here and after a failed
    // selection.
    if (!lista->active() || lista->isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        abortSilently();
    }
    TfRelMunicipios relatorio;
    if (Paginas->currentWidget() == pagCadastro) {
        // On the record page only the current municipality is printed, from a dataset selected by
        // its ID; elsewhere the whole list goes to the report. The title changes only for the
        // single sheet.
        if (!DMRelClient->SelecionaMunicipioID(lista->fieldByName(QStringLiteral("ID"))->asInteger()))
            abortSilently();
        relatorio.setDataSet(DMRelClient->cdsRelMunicipios);
        relatorio.RLLabelTitulo->Caption = QStringLiteral("Ficha de Município");
    } else {
        relatorio.setDataSet(lista);
    }
    relatorio.PreviewModal(this);
}

void TfCadMunicipio::FormClose()
{
    TfScreenProgress_Fechar espera(this);
    espera.show();
    // Gives the waiting window time to be painted before the closing work starts.
    EventWait::processEventsFor(EventWait::showPauseMs);
    // The other screens' look-ups read the shared list: after a change they read it anew.
    const bool alterou = bTela_Sofreu_Alteracoes;
    // The change flag was copied before this call, so whatever the base does to it while closing
    // cannot affect the reload below.
    TfFormBase::FormClose();
    if (alterou) {
        ClientDataSet *lista = referenceLookups().cdsMunicipio;
        lista->close();
        lista->open();
    }
}

// Runs during static initialization, which makes the screen known to the registry before main
// starts.
static const bool registeredTfCadMunicipio = ScreenRegistry::add<TfCadMunicipio>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadMunicipio = ScreenRights::declararEscritas("TfCadMunicipio", {});
