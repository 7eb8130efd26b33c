/*
 * Edits product types on top of the form base's list and record pages, adding a chart-of-accounts
 * search and two child lists, complements and remarks, that belong to the current type. The main
 * record goes through the base's new, change and save steps, while each child list has five
 * buttons of its own that post and apply to its own dataset straight away. Both lists come from
 * one builder and share one action handler and one routine that sets the buttons, so a change
 * there affects the two alike. They are loaded for the current type when the record page or the
 * complements tab comes up. The datasets live in shared data modules, so their filter and edit
 * state outlast a single call here.
 */
#include "products/registry/CadTipoProduto.h"
#include "core/ScreenRights.h"

#include "core/ScreenRegistry.h"
#include "screens/ConsultaPlanoContas.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/registry/ProductsData.h"
#include "products/registry/DMMesas.h"
#include "screens/ReferenceRegistry.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Codes captured by the list buttons and switched on in acaoLista. The enum is local to this file,
// which is why the method takes a plain int.
enum AcaoLista { Incluir, Alterar, Excluir, Cancelar, Salvar };

} // namespace

// Labels are set through fieldByName before anything is opened here, so the datasets must already
// have their fields defined when the screen is created.
TfCadTipoProduto::TfCadTipoProduto(QWidget *owner) : TfFormBase(owner)
{
    // The registry has no report: "Imprimir" stays disabled.
    Handlers::withdraw(ac_imprimir);
    setObjectName(QStringLiteral("fCadTipoProduto"));
    setWindowTitle(QStringLiteral("Tipo de Produto"));
    ClientDataSet *ds = productsData().cdsTIPOPRODUTO;
    ds->fieldByName(QStringLiteral("ID"))->setDisplayLabel(QStringLiteral("Código"));
    ds->fieldByName(QStringLiteral("DESCRICAO"))->setDisplayLabel(QStringLiteral("Descrição"));
    setDsPrinc(ds);
    Grid->dataModel()->setColumns({QStringLiteral("ID"), QStringLiteral("DESCRICAO")});

    using ReferenceRegistry::edit;
    GroupBox1->setTitle(QStringLiteral("  Dados do Tipo de Produto  "));
    auto *grade = new QGridLayout(GroupBox1);
    DBEditCodigo = edit(grade, 0, 0, "DBEditCodigo", ds, "ID", QStringLiteral("Código"), 90);
    DBEditCodigo->setReadOnly(true);
    DBEditDescricao = edit(grade, 2, 0, "DBEditDescricao", ds, "DESCRICAO", QStringLiteral("Descrição"));
    // Adding a widget that already sits in the layout moves it, so this replaces the cell edit()
    // gave it with one three columns wide instead of creating a second field.
    grade->addWidget(DBEditDescricao, 3, 0, 1, 3);
    DBEditDescricao->setMaxLength(50);
    setUpperCaseInput(DBEditDescricao);
    DBCheckMostrarPDV = new QCheckBox(QStringLiteral("Mostrar Produtos no PDV"), GroupBox1);
    DBCheckMostrarPDV->setObjectName(QStringLiteral("DBCheckMostrarPDV"));
    FieldBinding::bind(DBCheckMostrarPDV, ds, QStringLiteral("MOSTRAR_NO_PDV"));
    grade->addWidget(DBCheckMostrarPDV, 4, 0, 1, 2);
    auto *gbPlano = new QGroupBox(QStringLiteral("  Plano de Contas  "), GroupBox1);
    auto *gp = new QGridLayout(gbPlano);
    DBEditPlanoContas = new QLineEdit(gbPlano);
    DBEditPlanoContas->setObjectName(QStringLiteral("DBEditPlanoContas"));
    DBEditPlanoContas->setReadOnly(true);
    DBEditPlanoContas->setMaximumWidth(90);
    FieldBinding::bind(DBEditPlanoContas, ds, QStringLiteral("ID_PLANO_CONTAS"));
    btnPlanoContas = new QPushButton(QStringLiteral("..."), gbPlano);
    btnPlanoContas->setObjectName(QStringLiteral("btnPlanoContas"));
    btnPlanoContas->setMaximumWidth(40);
    // Qt makes push buttons in a dialog auto-default, so without this Enter in a field could open
    // the account search.
    btnPlanoContas->setAutoDefault(false);
    // Not bound to a field: the record stores just the account's ID, and this text is filled by
    // mostraConta and btnPlanoContasClick.
    edtDescricaoPlanoContas = new QLineEdit(gbPlano);
    edtDescricaoPlanoContas->setObjectName(QStringLiteral("edtDescricaoPlanoContas"));
    edtDescricaoPlanoContas->setReadOnly(true);
    edtDescricaoPlanoContas->setMaxLength(100);
    gp->addWidget(new QLabel(QStringLiteral("Código"), gbPlano), 0, 0);
    gp->addWidget(new QLabel(QStringLiteral("Descrição"), gbPlano), 0, 2);
    gp->addWidget(DBEditPlanoContas, 1, 0);
    gp->addWidget(btnPlanoContas, 1, 1);
    gp->addWidget(edtDescricaoPlanoContas, 1, 2);
    gp->setColumnStretch(2, 1);
    grade->addWidget(gbPlano, 5, 0, 1, 3);
    grade->setColumnStretch(2, 1);
    grade->setRowStretch(6, 1);
    Handlers::connect(btnPlanoContas, &QPushButton::clicked, this, [this] { btnPlanoContasClick(); });

    // --- complements and remarks of the type ---------------------------------------------
    tshComplementos = new QWidget;
    tshComplementos->setObjectName(QStringLiteral("tshComplementos"));
    PaginaExtra->addTab(tshComplementos, QStringLiteral("Complemento / Observações"));
    // The base's two pages are hidden and not removed, so indexOf still finds them.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    auto *listas = new QHBoxLayout(tshComplementos);
    // The results must land in exactly these two members, because the handlers made inside
    // montaLista pick their list by prefix: "Complemento" means Complementos, anything else
    // Observacoes.
    Complementos = montaLista(tshComplementos, "Complemento", QStringLiteral("Complemento do Produto :"),
                              DMMesas_Client->cdsTipoProduto_Complemento, "ID_COMPLEMENTO",
                              DMMesas_Client->cdsProduto_Complemento);
    Observacoes = montaLista(tshComplementos, "Observacao", QStringLiteral("Observação do Produto :"),
                             DMMesas_Client->cdsTipoProduto_Observacao, "ID_OBSERVACAO",
                             DMMesas_Client->cdsProduto_Observacao);
    // Lista keeps no pointer to its group box, so the box is reached as the grid's parent.
    for (Lista *l : {&Complementos, &Observacoes})
        listas->addWidget(l->grid->parentWidget());
    // The signal comes for every page change, so the lists are reloaded just when their own tab is
    // the one in front.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (PaginaExtra->currentWidget() == tshComplementos)
            Handlers::run([this] { tshComplementosShow(); });
    });
}

// Builds the widgets of one list and returns their pointers by value. campo is the field of
// dataSet that receives the ID picked from catalogo; prefixo forms the object names and later
// tells the handlers which list they serve.
TfCadTipoProduto::Lista TfCadTipoProduto::montaLista(QWidget *parent, const char *prefixo,
                                                     const QString &titulo, ClientDataSet *dataSet,
                                                     const char *campo, ClientDataSet *catalogo)
{
    Lista l;
    l.dataSet = dataSet;
    auto *gb = new QGroupBox(titulo, parent);
    gb->setObjectName(QStringLiteral("gb%1").arg(QString::fromLatin1(prefixo)));
    auto *v = new QVBoxLayout(gb);
    l.grid = new DataGrid(gb);
    l.grid->setObjectName(QStringLiteral("DBGrid%1").arg(QString::fromLatin1(prefixo)));
    l.grid->setDataSet(dataSet);
    l.grid->setReadOnly(true);
    l.grid->dataModel()->setColumns({QStringLiteral("xDescricao")}, {QStringLiteral("Descrição")});
    l.picker = new QComboBox(gb);
    l.picker->setObjectName(QStringLiteral("dbl%1").arg(QString::fromLatin1(prefixo)));
    FieldBinding::bindLookup(l.picker, dataSet, QString::fromLatin1(campo), catalogo,
                             QStringLiteral("ID"), QStringLiteral("DESCRICAO"));
    auto *botoes = new QHBoxLayout;
    auto botao = [&](const char *acao, const QString &caption, int codigo) {
        auto *b = new QPushButton(caption, gb);
        b->setObjectName(QStringLiteral("btn%1%2").arg(QString::fromLatin1(acao), QString::fromLatin1(prefixo)));
        b->setAutoDefault(false);
        botoes->addWidget(b);
        // The prefix is captured, not l: l is a local that is gone once the builder returns, so a
        // reference to it would dangle. The captured pointer must stay valid as long as the
        // button, which the string literals passed by the constructor do.
        Handlers::connect(b, &QPushButton::clicked, this, [this, prefixo, codigo] {
            acaoLista(QByteArray(prefixo) == "Complemento" ? Complementos : Observacoes, codigo);
        });
        return b;
    };
    l.incluir = botao("Incluir", QStringLiteral("Incluir"), Incluir);
    l.alterar = botao("Alterar", QStringLiteral("Alterar"), Alterar);
    l.excluir = botao("Excluir", QStringLiteral("Excluir"), Excluir);
    l.cancelar = botao("Cancelar", QStringLiteral("Cancelar"), Cancelar);
    l.salvar = botao("Salvar", QStringLiteral("Salvar"), Salvar);
    v->addLayout(botoes);
    v->addWidget(l.picker);
    v->addWidget(l.grid, 1);
    // The dataset is shared, so this also follows state changes that did not start from this
    // list's buttons.
    connect(dataSet, &ClientDataSet::stateChanged, this, [this, prefixo] {
        atualizaLista(QByteArray(prefixo) == "Complemento" ? Complementos : Observacoes);
    });
    // The member is not assigned yet, so the first enabling works on the local copy, whose
    // pointers lead to the same widgets.
    atualizaLista(l);
    return l;
}

// Switches the list between two modes: at rest, new, change and delete are enabled; while a row is
// being edited or inserted, just cancel, save and the picker are.
void TfCadTipoProduto::atualizaLista(Lista &l)
{
    // A state change can arrive between the connection in montaLista and the assignment of its
    // result. The member's pointers are still null then, and incluir stands for the whole group.
    if (!l.incluir)
        return;
    // The active() test makes a closed dataset count as not editing whatever state it reports, so
    // Incluir stays enabled and can open it.
    const bool editando = l.dataSet->active() && l.dataSet->state() != DataSetState::Browse;
    for (QPushButton *b : {l.incluir, l.alterar, l.excluir})
        b->setEnabled(!editando);
    for (QPushButton *b : {l.cancelar, l.salvar})
        b->setEnabled(editando);
    l.picker->setEnabled(editando);
}

void TfCadTipoProduto::acaoLista(Lista &l, int acao)
{
    ClientDataSet *ds = l.dataSet;
    switch (acao) {
    case Incluir:
        // Either way the new row goes into an open dataset: a closed one is opened, and one
        // already open has its filter dropped first.
        if (!ds->active())
            ds->open();
        else
            ds->setFiltered(false);
        ds->append();
        // Ties the new row to the type on the record page; the user picks just the complement or
        // remark.
        ds->fieldByName(QStringLiteral("ID_TIPO"))
            ->setValue(DsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger());
        break;
    case Alterar:
        if (ds->active() && !ds->isEmpty())
            ds->edit();
        break;
    case Salvar:
        if (ds->active() && ds->state() != DataSetState::Browse) {
            // post() ends the edit in memory, and applyUpdates(0) sends the change on, tolerating
            // no errors and returning how many occurred. One refused row gives 1, and
            // cancelUpdates then drops the pending changes of this list so that they are not sent
            // again with the next save.
            ds->post();
            if (ds->applyUpdates(0) > 0)
                ds->cancelUpdates();
        }
        break;
    case Cancelar:
        if (ds->active())
            ds->cancel();
        break;
    case Excluir:
        // The question comes last in the condition, so it is not asked when the list is closed or
        // empty.
        if (ds->active() && !ds->isEmpty()
            && Messages::confirm(QStringLiteral("Deseja realmente excluir este registro ?"))) {
            ds->deleteRecord();
            if (ds->applyUpdates(0) > 0)
                ds->cancelUpdates();
        }
        break;
    }
    // Covers the paths that raise no state change, such as Alterar on an empty list.
    atualizaLista(l);
}

void TfCadTipoProduto::FormShow()
{
    TfFormBase::FormShow();
    DMMesas_Client->SelecionaProduto_Complemento(QString());
    DMMesas_Client->SelecionaProduto_Observacao(QString());
}

void TfCadTipoProduto::tshComplementosShow()
{
    const int tipo = DsPrinc()->fieldByName(QStringLiteral("ID"))->asInteger();
    DMMesas_Client->SelecionaTipoProduto_Complemento(tipo);
    DMMesas_Client->SelecionaTipoProduto_Observacao(tipo);
    atualizaLista(Complementos);
    atualizaLista(Observacoes);
}

void TfCadTipoProduto::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(true);
    // currentChanged is raised just when the page really changes, so the lists are also loaded
    // explicitly below for the case where the tab was already in front. When it does change, the
    // load runs twice with the same result.
    PaginaExtra->setCurrentWidget(tshComplementos);
    tshComplementosShow();
}

// Shows the description of an account without touching the record. With primeira the ID condition
// is left out and the order by ID decides which account is shown; otherwise it is the record's
// own.
void TfCadTipoProduto::mostraConta(bool primeira)
{
    // The text continues an existing WHERE clause, hence the leading " and". For company 3 and
    // account 12 it becomes " and ID_EMPRESA=3 and id = 12".
    QString condicao = QStringLiteral(" and ID_EMPRESA=%1").arg(clientSession().idEmpresa_DM);
    if (!primeira)
        condicao += QStringLiteral(" and id = %1")
                        .arg(DsPrinc()->fieldByName(QStringLiteral("ID_PLANO_CONTAS"))->asInteger());
    const bool achou =
        financeLookups().SelecionaPlano_de_Contas_Crud(condicao, QStringLiteral(" Order By ID "));
    // When nothing is found the text is emptied, so the description of the previous record does
    // not linger.
    edtDescricaoPlanoContas->setText(
        achou ? financeLookups().cdsPlano_Conta->fieldByName(QStringLiteral("DESCRICAO"))->asString().left(100)
              : QString());
}

void TfCadTipoProduto::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    // Must follow the base step, which starts the new record this value is written to.
    DsPrinc()->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    mostraConta(true);
    DBEditDescricao->setFocus();
}

void TfCadTipoProduto::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // The base step may end without opening the record for editing, so the change date is stamped
    // just when it did.
    if (DsPrinc()->state() == DataSetState::Edit)
        DsPrinc()->fieldByName(QStringLiteral("DATA_ALT"))->setValue(QDateTime::currentDateTime());
    mostraConta(false);
    DBEditDescricao->setFocus();
}

void TfCadTipoProduto::ac_visualizarExecute()
{
    TfFormBase::ac_visualizarExecute();
    // The account is looked up just if the base step really brought the record page to the front.
    if (Paginas->currentWidget() == pagCadastro)
        mostraConta(false);
}

void TfCadTipoProduto::btnPlanoContasClick()
{
    TfConsultaPlanoContas consulta(this);
    ModalRunner::exec(&consulta);
    ClientDataSet *contas = financeLookups().cdsConsPlanoContas;
    if (consulta.Confirmou) {
        if (contas->active() && !contas->isEmpty()) {
            ClientDataSet *ds = DsPrinc();
            // A field can be set just while the record is being edited or inserted, so a record
            // merely being viewed is put into edit first.
            if (ds->state() == DataSetState::Browse)
                ds->edit();
            // The choice is the row the search dialog left current in the shared dataset, so ID
            // and description must be read before contas is closed below.
            ds->fieldByName(QStringLiteral("ID_PLANO_CONTAS"))
                ->setValue(contas->fieldByName(QStringLiteral("ID"))->asInteger());
            edtDescricaoPlanoContas->setText(
                contas->fieldByName(QStringLiteral("DESCRICAO"))->asString().left(100));
        } else {
            Messages::information(QStringLiteral("Nenhum registro encontrado."));
        }
    }
    contas->close();
}

// The constant exists for its initialiser, which enters the class in the screen registry during
// static initialisation.
static const bool registeredTfCadTipoProduto = ScreenRegistry::add<TfCadTipoProduto>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfCadTipoProduto = ScreenRights::declararEscritas("TfCadTipoProduto", {});
