/*
 * Runs the material requisition screen: a search list, the record with its items, and the actions
 * that close, reopen, consolidate, print and pick. Two data sets carry the work: the list found by
 * the search is the screen's main one, while the record page edits a second, loaded by the id of
 * the chosen list row. New and opened records end up on the same page, and gravar writes and
 * audits them. SITUACAO steers what is allowed: items are inserted or deleted while it is D, and
 * stock is consolidated once it is something else. Most actions finish by running the search or
 * the item query again, so the grids show what is stored.
 */
#include "products/registry/ProductsData.h"
#include "core/ScreenRights.h"
#include "products/warehouse/CadRequisicao.h"

#include "core/ScreenRegistry.h"
#include "core/Usuario.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/warehouse/ConsProdutoRomaneio.h"
#include "core/FormBaseConsulta.h"
#include "core/ParamRelDinamico.h"
#include "products/warehouse/GerarSeparacao.h"
#include "products/warehouse/RelRequisicao.h"
#include "products/warehouse/SelecionaReqConsolidada.h"
#include "products/warehouse/Requisicao.h"
#include "products/warehouse/TelasArmazem.h"
#include "products/warehouse/WarehouseData.h"
#include "data/ClientSession.h"
#include "data/FinanceLookups.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The single requisition shown on the record page, as opposed to cdsConsRequisicao, which holds
// the rows of the search list.
ClientDataSet *req()
{
    return warehouseData().cdsRequisicao;
}

using TelasArmazem::empresa;
using TelasArmazem::itens;

} // namespace

TfrmCadRequisicao::TfrmCadRequisicao(QWidget *owner) : TfFormBase(owner)
{
    setObjectName(QStringLiteral("frmCadRequisicao"));
    setWindowTitle(QStringLiteral("Requisição"));
    // The list is filled by bbLocalizarClick, which FormShow calls once the dates are set.
    bNaoAbrirDsPrincipal = true;
    ClientDataSet *lista = warehouseData().cdsConsRequisicao;
    setDsPrinc(lista);
    Grid->dataModel()->setColumns(
        {"ID", "DATA_CADASTRO", "COLABORADOR", "xSeparacao", "xProg_retirada", "xSituacao",
         "CENTROCUSTO", "xMarcar"},
        {"Núm. Requisição", "Data Cadastro", "Requisitante", "Separação", "Retirada", "Situação",
         "Setor", "Marcar"});

    // The period and the picking filter of the search.
    auto *busca = new QWidget(pagConsulta);
    auto *b = new QHBoxLayout(busca);
    b->setContentsMargins(0, 0, 0, 0);
    dtpInicio = new QDateEdit(QDate::currentDate(), busca);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setCalendarPopup(true);
    dtpFinal = new QDateEdit(QDate::currentDate(), busca);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    dtpFinal->setCalendarPopup(true);
    rgSeparacao = new RadioGroup(QStringLiteral("  Separação  "), busca);
    rgSeparacao->setObjectName(QStringLiteral("rgSeparacao"));
    // The order matters: bbLocalizarClick uses the index to pick its SQL filter, 0 for pending, 1
    // for concluded, 2 for no filter.
    rgSeparacao->setItems({QStringLiteral("Pendente"), QStringLiteral("Concluído"),
                           QStringLiteral("Todas")});
    rgSeparacao->setItemIndex(0);
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), busca);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    // Index 0 searches by period and 1 by field; both mostrarTipo and bbLocalizarClick test these
    // numbers.
    rgTipoPesquisa->setItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    rgTipoPesquisa->setItemIndex(0);
    auto *lblPeriodo = new QLabel(QStringLiteral("Período"), busca);
    auto *lblAte = new QLabel(QStringLiteral("até"), busca);
    b->addWidget(rgTipoPesquisa);
    b->addWidget(lblPeriodo);
    b->addWidget(dtpInicio);
    b->addWidget(lblAte);
    b->addWidget(dtpFinal);
    b->addWidget(rgSeparacao);
    b->addStretch();
    if (auto *v = qobject_cast<QVBoxLayout *>(pagConsulta->layout()))
        v->insertWidget(0, busca);
    // A field search on the number (equal) or the requester (containing the words).
    setCamposPesquisa({{QStringLiteral("Num. Requisição"), QStringLiteral("r.id"),
                        QStringLiteral("ID"), SearchCondition::Kind::Number},
                       {QStringLiteral("Requisitante"), QStringLiteral("c.nome"),
                        QStringLiteral("COLABORADOR"), SearchCondition::Kind::Text}});
    // Choosing the number (index 0) selects comparison 0 and choosing the requester selects
    // comparison 5. The signal fires on a change of field, so FormShow sets the comparison for the
    // opening state itself.
    connect(cbxCampos, &QComboBox::currentIndexChanged, this,
            [this](int campo) { cboxTipoConsulta->setCurrentIndex(campo == 0 ? 0 : 5); });
    // Shows the period editors or the field search editors, never both. The widget pointers are
    // captured by copy because the lambda goes on being called after the constructor's local
    // variables are gone.
    auto mostrarTipo = [=, this](int tipo) {
        for (QWidget *w : {static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(dtpInicio),
                           static_cast<QWidget *>(lblAte), static_cast<QWidget *>(dtpFinal)})
            w->setVisible(tipo == 0);
        for (QWidget *w : {static_cast<QWidget *>(cbxCampos), static_cast<QWidget *>(cboxTipoConsulta),
                           static_cast<QWidget *>(edtPesquisa)})
            w->setVisible(tipo == 1);
    };
    connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this, mostrarTipo);
    // The index was set to 0 before the signal was connected, so the first state has to be applied
    // by hand.
    mostrarTipo(0);

    ClientDataSet *r = req();
    auto *g = new QGridLayout(GroupBox1);
    GroupBox1->setTitle(QStringLiteral("  Dados da Requisição  "));
    DBEditID = new QLineEdit(GroupBox1);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    FieldBinding::bind(DBEditID, r, QStringLiteral("ID"));
    DBDataCadastro = new QDateEdit(GroupBox1);
    DBDataCadastro->setObjectName(QStringLiteral("DBDataCadastro"));
    FieldBinding::bind(DBDataCadastro, r, QStringLiteral("DATA_CADASTRO"));
    dblkRequisitante = new QComboBox(GroupBox1);
    dblkRequisitante->setObjectName(QStringLiteral("dblkRequisitante"));
    FieldBinding::bindLookup(dblkRequisitante, r, QStringLiteral("ID_COLABORADOR"),
                             financeLookups().cdsColaboradores, QStringLiteral("ID"),
                             QStringLiteral("NOME"));
    dblkSetor = new QComboBox(GroupBox1);
    dblkSetor->setObjectName(QStringLiteral("dblkSetor"));
    FieldBinding::bindLookup(dblkSetor, r, QStringLiteral("ID_CENTRO_CUSTO"),
                             financeLookups().cdsCentro_Custo, QStringLiteral("ID"),
                             QStringLiteral("DESCRICAO"));
    DBDataRetirada = new QDateEdit(GroupBox1);
    DBDataRetirada->setObjectName(QStringLiteral("DBDataRetirada"));
    FieldBinding::bind(DBDataRetirada, r, QStringLiteral("DATA_RETIRADA"));
    DBHoraRetirada = new QTimeEdit(GroupBox1);
    DBHoraRetirada->setObjectName(QStringLiteral("DBHoraRetirada"));
    DBHoraRetirada->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    // Carries the time from the editor to the field; nothing here carries it back, so code that
    // loads or changes HORA_RETIRADA also calls setTime. The state test lets a time be shown on a
    // record that is not being edited without writing to it, and the comparison skips a write when
    // the field already holds that time.
    connect(DBHoraRetirada, &QTimeEdit::timeChanged, this, [this, r](const QTime &t) {
        if ((r->state() == DataSetState::Insert || r->state() == DataSetState::Edit) &&
            r->fieldByName("HORA_RETIRADA")->value().toTime() != t)
            r->fieldByName("HORA_RETIRADA")->setValue(t);
    });
    dbcbProgRetirada = new QComboBox(GroupBox1);
    dbcbProgRetirada->setObjectName(QStringLiteral("dbcbProgRetirada"));
    dbcbProgRetirada->addItems({QStringLiteral("Programada"), QStringLiteral("Urgente")});
    // The codes pair with the items by position: Programada stores P and Urgente stores U. The
    // activated handler further down relies on the same order.
    FieldBinding::bind(dbcbProgRetirada, r, QStringLiteral("PROG_RETIRADA"),
                       {QStringLiteral("P"), QStringLiteral("U")});
    DBMemoObservacao = new QPlainTextEdit(GroupBox1);
    DBMemoObservacao->setObjectName(QStringLiteral("DBMemoObservacao"));
    DBMemoObservacao->setMaximumHeight(60);
    FieldBinding::bind(DBMemoObservacao, r, QStringLiteral("OBSERVACAO"));
    lblStatus = new QLabel(GroupBox1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnFecharRequisicao = new QPushButton(QStringLiteral("  Fechar Requisição"), GroupBox1);
    btnFecharRequisicao->setObjectName(QStringLiteral("btnFecharRequisicao"));
    btnReabrirRequisicao = new QPushButton(QStringLiteral("  Reabrir Requisição"), GroupBox1);
    btnReabrirRequisicao->setObjectName(QStringLiteral("btnReabrirRequisicao"));
    int l = 0;
    // Puts a label in column col and its editor in col + 1 of the current row l, so a row takes
    // two pairs, at columns 0 and 2. It reads l by reference, which is why ++l between the calls
    // moves to the next row.
    auto linha = [&](const char *rotulo, QWidget *w, int col = 0) {
        g->addWidget(new QLabel(QString::fromUtf8(rotulo), GroupBox1), l, col);
        g->addWidget(w, l, col + 1);
    };
    linha("Número:", DBEditID);
    linha("Data Requisição:", DBDataCadastro, 2);
    ++l;
    linha("Requisitante:", dblkRequisitante);
    linha("Setor:", dblkSetor, 2);
    ++l;
    linha("Data Retirada:", DBDataRetirada);
    linha("Hora Retirada:", DBHoraRetirada, 2);
    ++l;
    linha("Prog. Retirada:", dbcbProgRetirada);
    g->addWidget(new QLabel(QStringLiteral("| Status Requisição |"), GroupBox1), l, 2);
    g->addWidget(lblStatus, l, 3);
    ++l;
    linha("Observação:", DBMemoObservacao);
    g->addWidget(btnFecharRequisicao, l, 2);
    g->addWidget(btnReabrirRequisicao, l, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    // The items.
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Itens"));
    // removeTab takes the page off the tab bar without deleting its widget. The position is looked
    // up by widget, so it doesn't depend on the order of the tabs.
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshHistorio));
    auto *iv = new QVBoxLayout(tshCadastroExtra);
    GridItens = new DataGrid(tshCadastroExtra);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(itens());
    GridItens->dataModel()->setColumns(
        {"ID", "DESCRICAOLONGA", "QTD_REQUISICAO_ITEM", "xStatus_Item", "ENDERECO", "OBSERVACAO"},
        {"Código", "Descrição do Produto", "Qtde. Requisitado", "Status", "Endereço",
         "Observação"});
    // With this policy the grid builds its context menu from the actions added to it, so acao
    // needs no separate menu object.
    GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto acao = [this](const char *nome, const char *texto) {
        auto *a = new QAction(QString::fromUtf8(texto), GridItens);
        a->setObjectName(QLatin1String(nome));
        GridItens->addAction(a);
        return a;
    };
    menuConsolidarItem = acao("menuConsolidarItem", "Consolidar Apenas este  Item");
    menuConsolidarTodos = acao("menuConsolidarTodos", "Consolidar Todos Itens deste Romaneio");
    menuDesconsolidarItem = acao("menuDesconsolidarItem", "Desconsolidar apenas este Item");
    menuDesconsolidarTodos = acao("menuDesconsolidarTodos", "Desconsolidar Todos os itens deste Romaneio");
    auto *ib = new QHBoxLayout;
    btnInserirItens = new QPushButton(QStringLiteral("Inserir Itens"), tshCadastroExtra);
    btnInserirItens->setObjectName(QStringLiteral("btnInserirItens"));
    btnExcluirItem = new QPushButton(QStringLiteral("Excluir Item"), tshCadastroExtra);
    btnExcluirItem->setObjectName(QStringLiteral("btnExcluirItem"));
    ib->addWidget(btnInserirItens);
    ib->addWidget(btnExcluirItem);
    ib->addStretch();
    iv->addLayout(ib);
    iv->addWidget(GridItens, 1);

    tbtnGerarSeparacao = new QToolButton(this);
    tbtnGerarSeparacao->setObjectName(QStringLiteral("tbtnGerarSeparacao"));
    tbtnGerarSeparacao->setText(QStringLiteral("Gerar Separação"));
    tbtnGerarSeparacao->setIcon(QIcon::fromTheme(QStringLiteral("view-list-details")));
    tbtnGerarSeparacao->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    ToolBar->addWidget(tbtnGerarSeparacao);

    // The activated signal comes from a choice made by the user, not from the binding loading a
    // record, so opening a requisition keeps its stored date and time.
    connect(dbcbProgRetirada, &QComboBox::activated, this, [this, r](int i) {
        if (r->state() != DataSetState::Insert && r->state() != DataSetState::Edit)
            return;
        const QDateTime agora = QDateTime::currentDateTime();
        // Scheduled means tomorrow at 08:00, urgent means now. Chosen on the 10th at 14:35:20,
        // Programada gives the 11th at 08:00:00 and Urgente gives the 10th at 14:35:20.
        const bool programada = i == 0;
        r->fieldByName("DATA_RETIRADA")->setValue(programada ? agora.date().addDays(1) : agora.date());
        // Rebuilding the time from hour, minute and second drops the milliseconds, which the
        // editor's format doesn't show.
        const QTime hora = programada ? QTime(8, 0) : QTime(agora.time().hour(), agora.time().minute(), agora.time().second());
        r->fieldByName("HORA_RETIRADA")->setValue(hora);
        DBHoraRetirada->setTime(hora);
    });
    Handlers::connect(btnFecharRequisicao, &QPushButton::clicked, this, [this] { btnFecharRequisicaoClick(); });
    Handlers::connect(btnReabrirRequisicao, &QPushButton::clicked, this, [this] { btnReabrirRequisicaoClick(); });
    Handlers::connect(btnInserirItens, &QPushButton::clicked, this, [this] { btnInserirItensClick(); });
    Handlers::connect(btnExcluirItem, &QPushButton::clicked, this, [this] { btnExcluirItemClick(); });
    // The first flag takes in all the items instead of the current one, the second undoes the
    // consolidation.
    Handlers::connect(menuConsolidarItem, &QAction::triggered, this, [this] { consolidar(false, false); });
    Handlers::connect(menuConsolidarTodos, &QAction::triggered, this, [this] { consolidar(true, false); });
    Handlers::connect(menuDesconsolidarItem, &QAction::triggered, this, [this] { consolidar(false, true); });
    Handlers::connect(menuDesconsolidarTodos, &QAction::triggered, this, [this] { consolidar(true, true); });
    Handlers::connect(tbtnGerarSeparacao, &QToolButton::clicked, this, [this] { tbtnGerarSeparacaoClick(); });
    // The record being edited is not the screen's main data set, so its state changes are followed
    // here to refresh the toolbar actions.
    connect(r, &ClientDataSet::stateChanged, this, [this] {
        ac_incluirUpdat();
        ac_salvarUpdate();
    });
}

// The base decides first; while the requisition is being inserted or edited, the actions that
// would leave or replace the record are then switched off. Outside editing the base's result
// stands.
void TfrmCadRequisicao::ac_incluirUpdat()
{
    TfFormBase::ac_incluirUpdat();
    if (!req()->isEditing())
        return;
    for (QAction *a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_imprimir, ac_sair,
                       ac_exportacao, ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo,
                       ac_nav_ultimo, ac_nav_proximacarga, ac_nav_cargaanterior})
        a->setEnabled(false);
}

// Overrides the base's result for save and cancel, because what counts here is whether the
// requisition itself is being edited, not the state of the list.
void TfrmCadRequisicao::ac_salvarUpdate()
{
    TfFormBase::ac_salvarUpdate();
    const bool editando = req()->isEditing();
    ac_salvar->setEnabled(editando);
    ac_cancelar->setEnabled(editando);
}

// Gives 0 when no requisition is loaded, so callers can pass the result on without testing the
// data set first.
int TfrmCadRequisicao::idRequisicao() const
{
    return req()->active() && !req()->isEmpty() ? req()->fieldByName("ID")->asInteger() : 0;
}

// True while SITUACAO is D, ignoring surrounding blanks. Any other value, an empty one included,
// counts as validated for the methods that ask.
bool TfrmCadRequisicao::emDigitacao() const
{
    return req()->fieldByName("SITUACAO")->asString().trimmed() == QLatin1String("D");
}

// Sets the period to today and the comparison to the first one, then runs the search, so the
// screen opens with today's requisitions still pending separation unless the filter was changed.
void TfrmCadRequisicao::FormShow()
{
    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    TfFormBase::FormShow();
    cboxTipoConsulta->setCurrentIndex(0);
    bbLocalizarClick();
}

// Reloads the list from the search panel. The separation filter applies to both kinds of search;
// the period search uses the two dates, while the field search adds the condition built by the
// form base, if there is one.
void TfrmCadRequisicao::bbLocalizarClick()
{
    // Each piece starts with " and " because it is appended to a condition that already exists.
    // The index is clamped to 0..2, so having no choice (-1) reads as pending.
    static const char *const filtros[] = {" and r.separacao = 'P'", " and r.separacao = 'S'", ""};
    const int i = std::clamp(rgSeparacao->itemIndex(), 0, 2);
    QString cond = QString::fromLatin1(filtros[i]);
    if (rgTipoPesquisa->itemIndex() == 0) {
        warehouseData().SelecionaRequisicaoData(empresa(), cond, dtpInicio->date(),
                                                dtpFinal->date(),
                                                QStringLiteral(" Order by r.data_cadastro "));
        mostraQuantidade();
        return;
    }
    if (const QString condicao = condicaoPesquisa(); !condicao.isEmpty())
        cond += QStringLiteral(" and ") + condicao;
    // Sorts by the column being searched, falling back to r.id when no field is selected.
    const CampoPesquisa *campo = campoPesquisaAtual();
    warehouseData().ConsultaRequisicaoEmpresa(
        empresa(), cond, QStringLiteral(" Order by ") + (campo ? campo->coluna : QStringLiteral("r.id")));
    mostraQuantidade();
}

void TfrmCadRequisicao::listarItens()
{
    warehouseData().SelecionaRequisicaoItemPorID(empresa(), idRequisicao());
}

// Shows one of the two buttons, closing or reopening, and the matching status text. It reads
// SITUACAO, so it must run after the record is loaded or that field is changed.
void TfrmCadRequisicao::mostrarStatus()
{
    const bool validada = !emDigitacao();
    btnFecharRequisicao->setVisible(!validada);
    btnReabrirRequisicao->setVisible(validada);
    lblStatus->setText(validada ? QStringLiteral("Validada") : QStringLiteral("Em Digitação"));
    lblStatus->setStyleSheet(validada ? QStringLiteral("color: darkgreen; font-weight: bold")
                                      : QStringLiteral("color: darkred; font-weight: bold"));
}

// Starts a new requisition with its defaults: scheduled, withdrawal tomorrow at 08:00, in typing
// (D) and pending separation (P). The lookups are loaded before the defaults, since requester and
// sector take the first row of each; an empty lookup leaves its field unset.
void TfrmCadRequisicao::ac_incluirExecute()
{
    // Both the requisition and its items are queried with id -1 in place of a real key, so the new
    // record doesn't start beside the one opened before.
    warehouseData().SelecionaRequisicaoEmpresa(-1, empresa());
    financeLookups().LocalizaColaboradores(QStringLiteral(" and ATIVO = 'S' "));
    warehouseData().SelecionaCentroCusto(QString());
    warehouseData().SelecionaRequisicaoItemPorID(empresa(), -1);
    ClientDataSet *r = req();
    r->append();
    r->fieldByName("ID_EMPRESA")->setAsInteger(empresa());
    r->fieldByName("DATA_CADASTRO")->setValue(QDate::currentDate());
    r->fieldByName("PROG_RETIRADA")->setAsString(QStringLiteral("P"));
    r->fieldByName("DATA_RETIRADA")->setValue(QDate::currentDate().addDays(1));
    r->fieldByName("HORA_RETIRADA")->setValue(QTime(8, 0));
    // The field already holds 08:00, so the editor's change handler finds both equal and writes
    // nothing.
    DBHoraRetirada->setTime(QTime(8, 0));
    r->fieldByName("SITUACAO")->setAsString(QStringLiteral("D"));
    r->fieldByName("SEPARACAO")->setAsString(QStringLiteral("P"));
    if (!financeLookups().cdsColaboradores->isEmpty())
        r->fieldByName("ID_COLABORADOR")->setValue(financeLookups().cdsColaboradores->fieldByName("ID")->value());
    if (!financeLookups().cdsCentro_Custo->isEmpty())
        r->fieldByName("ID_CENTRO_CUSTO")->setValue(financeLookups().cdsCentro_Custo->fieldByName("ID")->value());
    sInseriuAlterou = QStringLiteral("I");
    showPage(pagCadastro);
    GroupBox1->setEnabled(true);
    tshCadastroExtra->setEnabled(true);
    mostrarStatus();
}

// Loads the requisition of the current list row into the record page, for editing or just for
// viewing. With no row it shows a message and leaves through abortSilently, so nothing after that
// runs.
void TfrmCadRequisicao::abrir(bool editar)
{
    ClientDataSet *lista = DsPrinc();
    if (!lista->active() || lista->isEmpty()) {
        Messages::information(QStringLiteral("Nenhum registro selecionado."));
        abortSilently();
    }
    financeLookups().LocalizaColaboradores(QStringLiteral(" and ATIVO = 'S' "));
    warehouseData().SelecionaCentroCusto(QString());
    warehouseData().SelecionaRequisicaoEmpresa(lista->fieldByName("ID")->asInteger(), empresa());
    // Done before edit(), so that showing the stored time doesn't pass through the change handler
    // as if the user had typed it.
    DBHoraRetirada->setTime(req()->fieldByName("HORA_RETIRADA")->value().toTime());
    listarItens();
    if (editar)
        req()->edit();
    sInseriuAlterou = editar ? QStringLiteral("A") : QString();
    showPage(pagCadastro);
    // The fields are locked when viewing, but the items tab stays enabled, because consolidating
    // is done from the grid's menu on a requisition that needn't be in edit.
    GroupBox1->setEnabled(editar);
    tshCadastroExtra->setEnabled(true);
    mostrarStatus();
}

void TfrmCadRequisicao::ac_alterarExecute()
{
    abrir(true);
}

void TfrmCadRequisicao::ac_visualizarExecute()
{
    // From the record page the view goes back to the list, as on every registry screen.
    if (Paginas->currentWidget() == pagCadastro) {
        TfFormBase::ac_visualizarExecute();
        bbLocalizarClick();
        return;
    }
    abrir(false);
}

// Posts, applies and audits the requisition. A row counts as new when it is being inserted, and
// also when it is edited while its status is still Inserted, as after a post whose apply was
// refused. On failure it leaves through abortSilently, so callers put the steps that need a saved
// record after this call.
void TfrmCadRequisicao::gravar()
{
    ClientDataSet *r = req();
    // Audited as the form base's save audits: the key of a new requisition, the changed
    // fields of one edited, closed or reopened.
    const bool novo = r->state() == DataSetState::Insert
                      || (r->state() == DataSetState::Edit
                          && r->updateStatus() == UpdateStatus::Inserted);
    // Collected before the post and the apply, while the differences from the stored record are
    // still pending.
    const QString alterados = novo ? QString() : PegaCamposAlterados(r);
    if (r->state() == DataSetState::Insert || r->state() == DataSetState::Edit)
        r->post();
    // Zero errors are tolerated. The log entry below is reached only when the record was applied,
    // so a refused save leaves no audit line.
    if (r->applyUpdates(0) != 0)
        abortSilently();
    const QString texto = novo ? QStringLiteral("ID Inseridos: ID:%1").arg(r->fieldByName("ID")->asInteger())
                               : QStringLiteral("Campo Alterados: ") + alterados;
    // The table name in the log is the data set's name without its first three characters:
    // cdsRequisicao would give Requisicao.
    clientSession().ExecutaSQLLog(clientSession().IDUsuario,
                                  novo ? QStringLiteral("I") : QStringLiteral("U"), texto,
                                  QDateTime::currentDateTime(), r->name().mid(3));
    bTela_Sofreu_Alteracoes = true;
}

// A save that fails aborts inside gravar, so the record page stays open with what was typed.
void TfrmCadRequisicao::ac_salvarExecute()
{
    gravar();
    bbLocalizarClick();
    showPage(pagConsulta);
}

// cancel drops the edit in progress; cancelUpdates also drops a change already posted but not
// applied, such as one left behind by a refused save.
void TfrmCadRequisicao::ac_cancelarExecute()
{
    req()->cancel();
    req()->cancelUpdates();
    showPage(pagConsulta);
}

// Works on the current row of the list, not on the record page. Validated requisitions (V) are
// refused before the user is asked, and the list is searched again even when the deletion fails.
void TfrmCadRequisicao::ac_excluirExecute()
{
    ClientDataSet *lista = DsPrinc();
    if (!lista->active() || lista->isEmpty())
        return;
    if (lista->fieldByName("SITUACAO")->asString().trimmed() == QLatin1String("V")) {
        Messages::information(QStringLiteral("Requisição Validada, não pode ser excluida!"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmento escluir essa requisição?")))
        return;
    try {
        RequisicaoEstoque::excluirRequisicao(lista->fieldByName("ID")->asInteger(), empresa());
    } catch (const AbortError &) {
        // A silent abort is passed on untouched instead of being shown as a warning; its handler
        // has to come before the general one.
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
    }
    showPage(pagConsulta);
    bbLocalizarClick();
}

// Closes the requisition by moving SITUACAO from D to V and saving. An insert or edit already
// under way is kept and saved together with the change, so a requisition closed before its first
// save is audited as an insertion.
void TfrmCadRequisicao::btnFecharRequisicaoClick()
{
    if (!emDigitacao()) {
        Messages::information(QStringLiteral("Requisição já fechada!"));
        return;
    }
    ClientDataSet *r = req();
    // edit() is called from Browse alone; a record already being inserted or edited can take the
    // value directly.
    if (r->state() == DataSetState::Browse)
        r->edit();
    r->fieldByName("SITUACAO")->setAsString(QStringLiteral("V"));
    gravar();
    mostrarStatus();
}

// The reverse of closing, for administrators. The profile is tested first, so other users get that
// message whatever the requisition's situation.
void TfrmCadRequisicao::btnReabrirRequisicaoClick()
{
    if (!TUsuario::GetInstance()->Administrador()) {
        Messages::information(QStringLiteral("Perfil não permitido para reabrir requisição!"));
        return;
    }
    if (emDigitacao()) {
        Messages::information(QStringLiteral("Requisição em Digitação!"));
        return;
    }
    ClientDataSet *r = req();
    if (r->state() == DataSetState::Browse)
        r->edit();
    r->fieldByName("SITUACAO")->setAsString(QStringLiteral("D"));
    gravar();
    mostrarStatus();
}

// Opens the product search for this requisition and then reloads the items, however the dialog was
// closed.
void TfrmCadRequisicao::btnInserirItensClick()
{
    if (!emDigitacao()) {
        Messages::information(QStringLiteral("Requisição já validada não pode ser alterada!"));
        return;
    }
    // A requisition still being inserted is saved first, so its items have it to point at.
    if (req()->state() == DataSetState::Insert) {
        gravar();
        // Loads the record again by the id it was saved under and returns it to editing, so the
        // user can go on filling in the page after the items are chosen.
        warehouseData().SelecionaRequisicaoEmpresa(req()->fieldByName("ID")->asInteger(),
                                                   empresa());
        req()->edit();
    }
    // Closes the earlier product results so the dialog doesn't open on them.
    productsData().cdsConsProdutoRes->close();
    TfrmConsProdutoRomaneio consulta(this);
    consulta.idRequisicao = idRequisicao();
    ModalRunner::exec(&consulta);
    listarItens();
}

// Deletes the current item after confirmation, under the same situation rule as inserting. The
// items are reloaded after a failure too, so the grid doesn't depend on the outcome.
void TfrmCadRequisicao::btnExcluirItemClick()
{
    if (!emDigitacao()) {
        Messages::information(QStringLiteral("Requisição já validada não pode ser alterada!"));
        return;
    }
    if (!itens()->active() || itens()->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir esse item?")))
        return;
    try {
        RequisicaoEstoque::excluirItem(itens()->fieldByName("ID")->asInteger(), empresa());
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(QStringLiteral("Ocorreu um erro ao excluir o item! Erro: ") + e.message());
    }
    listarItens();
}

// Takes stock for items, or returns it when desfazer is set. It demands the opposite of the item
// buttons: the requisition must already be out of typing.
void TfrmCadRequisicao::consolidar(bool todos, bool desfazer)
{
    if (emDigitacao()) {
        Messages::information(QStringLiteral("Requisição em Digitção, não pode ser consolidada!"));
        return;
    }
    ClientDataSet *i = itens();
    if (!i->active() || i->isEmpty())
        return;
    QList<int> ids;
    if (todos) {
        for (i->first(); !i->eof(); i->next())
            ids << i->fieldByName("ID")->asInteger();
    } else {
        ids << i->fieldByName("ID")->asInteger();
    }
    try {
        // The waiting window lives inside the try block, so it is destroyed before a handler shows
        // its warning.
        TelasArmazem::JanelaAguarde espera(this, desfazer
                                                     ? QStringLiteral("Aguarde... Retornando estoque")
                                                     : QStringLiteral("Aguarde... Baixando o estoque dos itens"));
        if (desfazer)
            RequisicaoEstoque::desconsolidar(ids, empresa());
        else
            RequisicaoEstoque::consolidar(ids, empresa());
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
    }
    listarItens();
}

// Asks which report to print, loads its data and previews it. Options 0 to 2 concern the current
// list row, 3 covers the whole company and 4 hands over to a dialog of its own.
void TfrmCadRequisicao::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    TfParamRelDinamico escolha(this);
    escolha.setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    // The order is tied to the tests and the switch below, which go by index; a new option in the
    // middle would shift them.
    escolha.rgTipoParam->setItems({QStringLiteral("Requisição de Material - Listagem Simples Conferência"),
                                   QStringLiteral("Separação NÃO Consolidado Por Endereço"),
                                   QStringLiteral("Separação Consolidade Por Endereço"),
                                   QStringLiteral("Separação NÃO Consolidado Todas Requisições"),
                                   QStringLiteral("Seleciona Requisições")});
    escolha.rgTipoParam->setItemIndex(0);
    ModalRunner::exec(&escolha);
    if (!escolha.bConfirmado)
        return;
    const int opcao = escolha.rgTipoParam->itemIndex();
    if (opcao == 4) {
        TfSelecionaReqConsolidada selecao(this);
        ModalRunner::exec(&selecao);
        return;
    }
    ClientDataSet *lista = DsPrinc();
    // An id of 0 stands for no row selected, which matters just to the reports of a single
    // requisition.
    const int id = lista->active() && !lista->isEmpty() ? lista->fieldByName("ID")->asInteger() : 0;
    if (opcao < 3 && id == 0) {
        Messages::information(QStringLiteral("Nenhum registro selecionado."));
        return;
    }
    TfrmRelRequisicao relatorio(this);
    relatorio.setDataSet(warehouseData().cdsRelRequisicao);
    switch (opcao) {
    case 0:
        warehouseData().RelRequisicao(empresa(), id);
        relatorio.PreviewModal(TfrmRelRequisicao::Layout::Listagem, this);
        break;
    case 1:
        warehouseData().RelRequisicaoNaoConsolidado(empresa(), id);
        // Both address reports share the Separacao layout, so this one replaces the title before
        // the preview.
        relatorio.RLLabelTitulo2->Caption = QStringLiteral("Separação NÃO Consolidada Por Endereço");
        relatorio.PreviewModal(TfrmRelRequisicao::Layout::Separacao, this);
        break;
    case 2:
        warehouseData().RelRequisicaoConsolidado(empresa(), id);
        relatorio.PreviewModal(TfrmRelRequisicao::Layout::Separacao, this);
        break;
    default:
        warehouseData().RelRequisicaoTudoNaoConsolidado(empresa());
        relatorio.PreviewModal(TfrmRelRequisicao::Layout::SeparacaoTodas, this);
        break;
    }
}

// The list is searched again after the dialog, since generating a separation can change which rows
// pass the separation filter.
void TfrmCadRequisicao::tbtnGerarSeparacaoClick()
{
    TfrmGerarSeparacao separacao(this);
    ModalRunner::exec(&separacao);
    bbLocalizarClick();
}

// The constant exists for its initializer, which registers the screen during static
// initialization, without any call from elsewhere in this code.
static const bool registeredTfrmCadRequisicao = ScreenRegistry::add<TfrmCadRequisicao>();
// Writes only through the form base's own steps (new, change, delete, save).
static const bool escritasTfrmCadRequisicao = ScreenRights::declararEscritas("TfrmCadRequisicao", {});
