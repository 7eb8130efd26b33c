/*
 * Maintains the units of measure and, on an extra tab, the unit each one is shown as in the
 * product romaneio. The unit itself goes through the form base's steps, whereas the pair sits in a
 * second dataset with its own change and save buttons. Showing the tab loads the list of target
 * units and the pair of the current unit, and leaves the tab locked. The change button then edits
 * that pair or starts a new one, and the save button posts it, applies it and locks the tab again.
 * Both datasets are shared lookups, so the screen drops a leftover filter on the units and reloads
 * the pair each time the tab is shown for a unit.
 */
#include "products/registry/CadUnidadeMedida.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/EntryBehaviour.h"
#include "products/registry/ProductsData.h"
#include "products/registry/RelUnidadeMedida.h"
#include "products/registry/ProductsReportsData.h"
#include "screens/ReferenceRegistry.h"
#include "data/ClientSession.h"
#include "data/ReferenceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the record page and the romaneio tab. The field labels set here need the dataset's fields
// to be defined beforehand.
TfCadUnidadeMedida::TfCadUnidadeMedida(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("fCadUnidadeMedida"));
    setWindowTitle(QStringLiteral("Unidade de Medida"));
    ClientDataSet *ds = referenceLookups().cdsUnidadeMedida;
    // The units dataset is shared, and a filter left on it would hide units from this screen's
    // list.
    ds->setFiltered(false);
    // Naming std::pair in the first entry fixes the element type, and the other braces convert to
    // it. The titles go through fromUtf8 because they hold accented letters; the field names are
    // plain ASCII.
    for (const auto &[campo, titulo] :
         {std::pair{"ID", "ID"}, {"DESCRICAO", "Descrição da Unidade de Medida"},
          {"MULTIPLICADOR", "Multiplicador da unidade (Exemplo Caixa com 12 itens)"},
          {"UN_MED_ABREVIATURA", "Abreviação NF-e"}, {"ATIVO", "Ativo"},
          {"MOSTRAR_ROMANEIO", "Mostrar no Romaneio"},
          {"MOSTRAR_ATRIBUTOS_ENTRADA", "Mostrar Atributos de Entrada no Romaneio"}})
        ds->fieldByName(QString::fromLatin1(campo))->setDisplayLabel(QString::fromUtf8(titulo));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO"),
                                   QStringLiteral("MULTIPLICADOR"),
                                   QStringLiteral("UN_MED_ABREVIATURA")});

    using ReferenceRegistry::edit;
    GroupBox1->setTitle(QStringLiteral("  Dados da Unidade de Medida  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditID = edit(grade, 0, 0, "DBEditID", ds, "ID", QStringLiteral("ID"), 90);
    DBEditID->setReadOnly(true);
    DBEditDescricao = edit(grade, 2, 0, "DBEditDescricao", ds, "DESCRICAO",
                           QStringLiteral("Descrição da Unidade de Medida"));
    DBEditDescricao->setMaxLength(20);
    setUpperCaseInput(DBEditDescricao);
    DBEditMultiplicador = edit(grade, 4, 0, "DBEditMultiplicador", ds, "MULTIPLICADOR",
                               QStringLiteral("Multiplicador da unidade (Exemplo Caixa com 12 itens)"),
                               160);
    // Bounds the typed multiplier to 0 through 1,000,000,000; for a box of 12 items the entry is
    // 12.
    EntryBehaviour::typedNumberWithin(DBEditMultiplicador, 0, 1e9, 2);
    DBEditAbreviatura = edit(grade, 6, 0, "DBEditAbreviatura", ds, "UN_MED_ABREVIATURA",
                             QStringLiteral("Abreviação NF-e"), 80);
    DBEditAbreviatura->setMaxLength(3);
    setUpperCaseInput(DBEditAbreviatura);
    // Each edit above takes two grid rows, caption and field, so the one placed at 6 ends at 7 and
    // the check boxes start at 8. A new row here must also move the stretch at row 11.
    auto check = [&](const char *name, const char *field, const char *caption, int row) {
        auto *box = new QCheckBox(QString::fromUtf8(caption), GroupBox1);
        box->setObjectName(QString::fromLatin1(name));
        FieldBinding::bind(box, ds, QString::fromLatin1(field));
        grade->addWidget(box, row, 0);
        return box;
    };
    DBCheckAtivo = check("DBCheckAtivo", "ATIVO", "Ativo", 8);
    DBCheckMostrarRomaneio = check("DBCheckMostrarRomaneio", "MOSTRAR_ROMANEIO",
                                   "Mostrar no Romaneio", 9);
    DBCheckMostrarAtributos = check("DBCheckMostrarAtributos", "MOSTRAR_ATRIBUTOS_ENTRADA",
                                    "Mostrar Atributos de Entrada no Romaneio", 10);
    grade->setColumnStretch(1, 1);
    grade->setRowStretch(11, 1);

    // --- the unit it is shown as in the product romaneio -------------------------------------
    tshDePara = new QWidget;
    tshDePara->setObjectName(QStringLiteral("tshDePara"));
    PaginaExtra->addTab(tshDePara, QStringLiteral("Romaneio de Produto (De - Para)"));
    auto *dePara = new QVBoxLayout(tshDePara);
    gbDePara = new QGroupBox(QStringLiteral("  Unidade no Romaneio  "), tshDePara);
    gbDePara->setObjectName(QStringLiteral("gbDePara"));
    auto *g = new QGridLayout(gbDePara);
    edtUnidadeDe = new QLineEdit(gbDePara);
    edtUnidadeDe->setObjectName(QStringLiteral("edtUnidadeDe"));
    edtUnidadeDe->setReadOnly(true);
    dblUnidadePara = new QComboBox(gbDePara);
    dblUnidadePara->setObjectName(QStringLiteral("dblUnidadePara"));
    // The chosen unit's ID goes into ID_UNIDADE_PARA. The entries come from a general helper
    // dataset that is filled in tshDeParaShow, which therefore binds the combo again.
    FieldBinding::bindLookup(dblUnidadePara, referenceLookups().cdsUnidadeMedida_De_para,
                             QStringLiteral("ID_UNIDADE_PARA"), clientSession().cdsAuxiliar__,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    g->addWidget(new QLabel(QStringLiteral("De"), gbDePara), 0, 0);
    g->addWidget(edtUnidadeDe, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Para"), gbDePara), 0, 1);
    g->addWidget(dblUnidadePara, 1, 1);
    // The tab starts locked, in the same state fimDePara restores; btnAlterarDeParaClick unlocks
    // it.
    gbDePara->setEnabled(false);
    dePara->addWidget(gbDePara);
    auto *botoes = new QHBoxLayout;
    btnAlterarDePara = new QPushButton(QStringLiteral("Alterar"), tshDePara);
    btnAlterarDePara->setObjectName(QStringLiteral("btnAlterarDePara"));
    btnSalvarDePara = new QPushButton(QStringLiteral("Salvar"), tshDePara);
    btnSalvarDePara->setObjectName(QStringLiteral("btnSalvarDePara"));
    btnSalvarDePara->setEnabled(false);
    botoes->addWidget(btnAlterarDePara);
    botoes->addWidget(btnSalvarDePara);
    botoes->addStretch(1);
    dePara->addLayout(botoes);
    dePara->addStretch(1);
    Handlers::connect(btnAlterarDePara, &QPushButton::clicked, this,
                      [this] { btnAlterarDeParaClick(); });
    Handlers::connect(btnSalvarDePara, &QPushButton::clicked, this,
                      [this] { btnSalvarDeParaClick(); });
    // Loads the pair when its tab comes to the front, since the current unit may have changed
    // since the last time.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (PaginaExtra->currentWidget() == tshDePara)
            Handlers::run([this] { tshDeParaShow(); });
    });
}

void TfCadUnidadeMedida::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // The ID is read-only, so the description is the first field that can be typed in.
    DBEditDescricao->setFocus();
}

void TfCadUnidadeMedida::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    DBEditDescricao->setFocus();
}

void TfCadUnidadeMedida::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // Done after the base step, so that it has the last word on whether the page shows.
    tshHistorio->setVisible(false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
}

// Loads the tab for the current unit. The order counts: first the helper list is filled, then the
// combo is emptied and bound to it, and then the unit's pair is located, so that its stored ID has
// entries to match.
void TfCadUnidadeMedida::tshDeParaShow()
{
    ClientDataSet *ds = DsPrinc();
    // Without a current unit there is no ID to look a pair up by, so the tab is left as it was.
    if (!ds->active() || ds->isEmpty())
        return;
    productsData().ListaAuxiliarUnidadeDePara();
    dblUnidadePara->clear();
    FieldBinding::bindLookup(dblUnidadePara, referenceLookups().cdsUnidadeMedida_De_para,
                             QStringLiteral("ID_UNIDADE_PARA"), clientSession().cdsAuxiliar__,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    productsData().LocalizaUnidadesdeMedidasDePara(
        ds->fieldByName(QStringLiteral("ID"))->asInteger());
    edtUnidadeDe->setText(ds->fieldByName(QStringLiteral("DESCRICAO"))->asString());
    // Loading ends with the tab locked, even if it was unlocked for the unit shown before.
    fimDePara();
}

void TfCadUnidadeMedida::btnAlterarDeParaClick()
{
    ClientDataSet *dePara = referenceLookups().cdsUnidadeMedida_De_para;
    // The pair may not have been loaded yet. This must come before the widgets are enabled below,
    // because the load ends by locking them.
    if (!dePara->active())
        tshDeParaShow();
    // No row means the unit has no pair yet. For unit 5 a new row is started with ID_UNIDADE_DE =
    // 5 and the user picks the other side; an existing row already holds that ID and is just
    // edited.
    if (dePara->isEmpty()) {
        dePara->append();
        dePara->fieldByName(QStringLiteral("ID_UNIDADE_DE"))
            ->setValue(DsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger());
    } else {
        dePara->edit();
    }
    gbDePara->setEnabled(true);
    btnAlterarDePara->setEnabled(false);
    btnSalvarDePara->setEnabled(true);
}

void TfCadUnidadeMedida::btnSalvarDeParaClick()
{
    // Asked before the dataset is touched. The name has to match the entry declared at the end of
    // the file.
    ScreenRights::exigirEscrita(this, "btnSalvarDePara");
    ClientDataSet *dePara = referenceLookups().cdsUnidadeMedida_De_para;
    try {
        if (dePara->state() != DataSetState::Browse)
            dePara->post();
        // Zero errors are tolerated, so a single refused row makes the count 1 and the pending
        // change is dropped.
        if (dePara->applyUpdates(0) > 0)
            dePara->cancelUpdates();
    } catch (const AbortError &) {
        // An abort is passed on without a message, and the tab stays unlocked because fimDePara is
        // not reached. This clause has to stand before the general one, since the first that
        // matches is taken.
        throw;
    } catch (const Error &e) {
        Messages::error(QStringLiteral("Erro:  ") + e.message());
        // If post() failed the row is still in edit and is cancelled here; if the failure came
        // later, the state is already Browse. Either way the tab is locked afterwards.
        if (dePara->state() != DataSetState::Browse)
            dePara->cancel();
    }
    fimDePara();
}

// Locks the tab again, the reverse of the end of btnAlterarDeParaClick. It touches just the
// widgets, so the dataset must have left its edit state by other means.
void TfCadUnidadeMedida::fimDePara()
{
    btnAlterarDePara->setEnabled(true);
    btnSalvarDePara->setEnabled(false);
    gbDePara->setEnabled(false);
}

void TfCadUnidadeMedida::ac_imprimirExecute()
{
    // The report is a local and the title callback holds a reference to it, so that callback must
    // not be kept beyond this call.
    TfRelUnidadeMedida relatorio;
    ReferenceRegistry::imprime(
        *this, relatorio, [](int id) { return productsReportsData().SelecionaUnidadeMedidaID(id); },
        productsReportsData().cdsRelunidadeMedida, QStringLiteral("Ficha de Unidade de Medida"),
        [&](const QString &t) { relatorio.RLLabelTitulo->Caption = t; });
}

// Initialising the constant is what makes the screen known to the registry; nothing here reads its
// value.
static const bool registeredTfCadUnidadeMedida = ScreenRegistry::add<TfCadUnidadeMedida>();
// The steps of its own that write, each asking its right before it writes (new, change,
// delete and save are the form base's).
static const bool escritasTfCadUnidadeMedida = ScreenRights::declararEscritas(
    "TfCadUnidadeMedida",
    {
        {QStringLiteral("btnSalvarDePara"), ScreenRights::Operacao::Alterar},
    });
