/*
 * Turns pending requisitions into picking, prints the picking list and can send requisitions back
 * to pending. The first tab searches and marks requisitions; the marked IDs feed either the
 * analysis of their items on the second tab or the action buttons. On the second tab the current
 * item decides which batches are listed, and the quantities typed there are saved as the item's
 * new distribution. The grids show datasets owned by the warehouse data, so marks, edits and
 * cursor positions live there and not in the window. The writes themselves are done by
 * RequisicaoEstoque, and this code only gathers its input, reports errors and refreshes the lists.
 */
#include "products/warehouse/GerarSeparacao.h"

#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "platform/ui/RadioGroup.h"
#include "products/warehouse/AbaRomaneio.h"
#include "products/warehouse/RelRequisicao.h"
#include "products/warehouse/Requisicao.h"
#include "products/warehouse/TelasArmazem.h"
#include "products/warehouse/WarehouseData.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

ClientDataSet *requisicoes()
{
    return warehouseData().cdsConsRequisicao;
}

using TelasArmazem::itens;

// The relocation window lists its rows in this same dataset, so it holds the result of whichever
// query ran last. listarLotes fills it again before this screen relies on it.
ClientDataSet *lotes()
{
    return warehouseData().cdsConsProduto_Romaneio;
}

using TelasArmazem::botao;
using TelasArmazem::empresa;

} // namespace

// What it writes is the requisitions: their right to change rules it.
static const bool direitosTfrmGerarSeparacao = ScreenRights::declarar(
    "TfrmGerarSeparacao", {QStringLiteral("ac_cadRequisicao"), ScreenRights::Operacao::Alterar});

// Builds the widgets and connects them but runs no query; the first search waits for showEvent.
// The grids are tied to their datasets here, so later queries only have to refill those datasets.
TfrmGerarSeparacao::TfrmGerarSeparacao(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("frmGerarSeparacao"));
    setWindowTitle(QStringLiteral("Gerar Separação"));
    resize(1100, 640);
    auto *titulo = new QLabel(QStringLiteral("Somente Requisições Pendentes de Separação"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    titulo->setFont(f);

    pgcSeparacao = new QTabWidget(this);
    pgcSeparacao->setObjectName(QStringLiteral("pgcSeparacao"));
    tabRequisicoes = new QWidget;
    tabRequisicoes->setObjectName(QStringLiteral("tabRequisicoes"));
    tabItens = new QWidget;
    tabItens->setObjectName(QStringLiteral("tabItens"));
    pgcSeparacao->addTab(tabRequisicoes, QStringLiteral("Requisições"));
    pgcSeparacao->addTab(tabItens, QStringLiteral("Itens das Requisições Selecionadas"));

    auto *rv = new QVBoxLayout(tabRequisicoes);
    auto *filtros = new QHBoxLayout;
    dtpInicio = new QDateEdit(QDate::currentDate(), tabRequisicoes);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpInicio->setCalendarPopup(true);
    dtpFinal = new QDateEdit(QDate::currentDate(), tabRequisicoes);
    dtpFinal->setObjectName(QStringLiteral("dtpFinal"));
    dtpFinal->setCalendarPopup(true);
    auto *lblPeriodo = new QLabel(QStringLiteral("Período"), tabRequisicoes);
    auto *lblAte = new QLabel(QStringLiteral("até"), tabRequisicoes);
    rgTipoPesquisa = new RadioGroup(QStringLiteral(" Tipo de Pesquisa : "), tabRequisicoes);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->setItems({QStringLiteral("Período e Separação"), QStringLiteral("Somente Separação")});
    rgTipoPesquisa->setItemIndex(0);
    rgSeparacao = new RadioGroup(QStringLiteral("  Separação  "), tabRequisicoes);
    rgSeparacao->setObjectName(QStringLiteral("rgSeparacao"));
    rgSeparacao->setItems({QStringLiteral("Pendente"), QStringLiteral("Concluído"), QStringLiteral("Todas")});
    rgSeparacao->setItemIndex(0);
    filtros->addWidget(rgTipoPesquisa);
    filtros->addWidget(lblPeriodo);
    filtros->addWidget(dtpInicio);
    filtros->addWidget(lblAte);
    filtros->addWidget(dtpFinal);
    filtros->addWidget(rgSeparacao);
    btnLocalizar = botao(tabRequisicoes, filtros, "btnLocalizar", "&Localizar");
    filtros->addStretch();
    rv->addLayout(filtros);
    // The period counts only for search type 0, so its labels and date fields are hidden for the
    // other type. The index was set to 0 before this connection was made; that needs no call here,
    // as the widgets start out visible.
    connect(rgTipoPesquisa, &RadioGroup::itemIndexChanged, this, [=, this](int i) {
        // The casts give the braced list a single element type; QLabel and QDateEdit pointers
        // mixed together would not let the loop deduce one.
        for (QWidget *w : {static_cast<QWidget *>(lblPeriodo), static_cast<QWidget *>(dtpInicio),
                           static_cast<QWidget *>(lblAte), static_cast<QWidget *>(dtpFinal)})
            w->setVisible(i == 0);
    });

    GridRequisicoes = new DataGrid(tabRequisicoes);
    GridRequisicoes->setObjectName(QStringLiteral("GridRequisicoes"));
    // Read-only stops typing in the cells. The mark is still changed, by the click handler below,
    // which writes to the dataset itself.
    GridRequisicoes->setReadOnly(true);
    GridRequisicoes->setDataSet(requisicoes());
    GridRequisicoes->dataModel()->setColumns(
        {"ID", "DATA_CADASTRO", "COLABORADOR", "xSeparacao", "xProg_retirada", "xSituacao",
         "CENTROCUSTO", "xMarcar"},
        {"Núm. Requisição", "Data Cadastro", "Requisitante", "Separação", "Retirada", "Situação",
         "Setor", "Marcar"});
    GridRequisicoes->setCheckBoxColumn(QStringLiteral("xMarcar"));
    rv->addWidget(GridRequisicoes, 1);
    auto *marcas = new QHBoxLayout;
    // Captures by reference, which holds because it is called only while the constructor runs. The
    // buttons line up in the order of the calls.
    auto icone = [&](const char *nome, const char *tema, const char *texto) {
        auto *b = new QToolButton(tabRequisicoes);
        b->setObjectName(QLatin1String(nome));
        b->setIcon(QIcon::fromTheme(QLatin1String(tema)));
        b->setText(QString::fromUtf8(texto));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        marcas->addWidget(b);
        return b;
    };
    spbMarcarTodos = icone("spbMarcarTodos", "edit-select-all", "Marcar Todos");
    spbDesmarcarTodos = icone("spbDesmarcarTodos", "edit-clear", "Desmarcar Todos");
    spbInverter = icone("spbInverter", "view-refresh", "Inverter");
    marcas->addStretch();
    rv->addLayout(marcas);

    auto *iv = new QVBoxLayout(tabItens);
    GridItens = new DataGrid(tabItens);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setReadOnly(true);
    GridItens->setDataSet(itens());
    GridItens->dataModel()->setColumns({"ID", "DESCRICAOLONGA", "QTD_REQUISICAO_ITEM", "ENDERECO"},
                                       {"Código", "Descrição do Produto", "Qtde. Requisitado",
                                        "Endereço"});
    iv->addWidget(GridItens, 1);
    iv->addWidget(new QLabel(QStringLiteral("Estoque detalhado do item"), tabItens));
    GridLotes = new DataGrid(tabItens);
    GridLotes->setObjectName(QStringLiteral("GridLotes"));
    GridLotes->setDataSet(lotes());
    GridLotes->dataModel()->setColumns(
        {"ID", "DESCRICAOLONGA", "NOMEFANTASIA", "QUANTIDADE", "UNI_EMBALAGEM", "QTDEEMBALAGEM",
         "xSaldo", "UNI_ITEMEMB", "ENDERECO", "xQtdeRequisitado", "xMarcar", "xObs"},
        {"Romaneio", "Descrição do Produto", "Fornecedor", "Qtde.", "Uni.", "Qtde. Emb.",
         "Saldo Disponível", "Uni. Rom.", "Endereço", "Requisitar", "Marcar", "Observação"});
    GridLotes->setCheckBoxColumn(QStringLiteral("xMarcar"));
    // The quantity to ask for and its note are typed in the batch's row; the rest only shows.
    GridLotes->setReadOnly(false);
    // xMarcar stays out of this list because the mark is switched by a click on its column, not by
    // typing.
    GridLotes->dataModel()->setEditableFields({QStringLiteral("xQtdeRequisitado"), QStringLiteral("xObs")});
    iv->addWidget(GridLotes, 1);
    auto *sv = new QHBoxLayout;
    sv->addStretch();
    btnSalvar = botao(tabItens, sv, "btnSalvar", "Salvar ");
    iv->addLayout(sv);

    auto *botoes = new QHBoxLayout;
    btnAnalisarItens = botao(this, botoes, "btnAnalisarItens", "Analisar Itens");
    btnGerarSeparacao = botao(this, botoes, "btnGerarSeparacao", "Gerar Separação");
    btnImprimirSeparacao = botao(this, botoes, "btnImprimirSeparacao", "Imprimir Separação");
    btnVoltarPendente = botao(this, botoes, "btnVoltarPendente", "Voltar como Pendente");
    botoes->addStretch();
    btnCancelar = botao(this, botoes, "btnCancelar", "&Cancelar");

    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addWidget(pgcSeparacao, 1);
    v->addLayout(botoes);

    Handlers::connect(btnLocalizar, &QPushButton::clicked, this, [this] { btnLocalizarClick(); });
    Handlers::connect(btnAnalisarItens, &QPushButton::clicked, this, [this] { btnAnalisarItensClick(); });
    Handlers::connect(btnGerarSeparacao, &QPushButton::clicked, this, [this] { btnGerarSeparacaoClick(); });
    Handlers::connect(btnVoltarPendente, &QPushButton::clicked, this, [this] { btnVoltarPendenteClick(); });
    Handlers::connect(btnImprimirSeparacao, &QPushButton::clicked, this, [this] { btnImprimirSeparacaoClick(); });
    Handlers::connect(btnSalvar, &QPushButton::clicked, this, [this] { btnSalvarClick(); });
    Handlers::connect(btnCancelar, &QPushButton::clicked, this, [this] { reject(); });
    Handlers::connect(spbMarcarTodos, &QToolButton::clicked, this, [] { AbaRomaneio::MarcarDesmarcarTodos(requisicoes(), true); });
    Handlers::connect(spbDesmarcarTodos, &QToolButton::clicked, this, [] { AbaRomaneio::MarcarDesmarcarTodos(requisicoes(), false); });
    Handlers::connect(spbInverter, &QToolButton::clicked, this, [] { AbaRomaneio::MarcarDesmarcarInverter(requisicoes()); });
    // Only the column comes from the clicked index; the value is read from and written to the
    // dataset's current row. Clicks on other columns, or on an empty list, change nothing.
    connect(GridRequisicoes, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] {
            Field *f = GridRequisicoes->dataModel()->fieldAt(i.column());
            ClientDataSet *r = requisicoes();
            if (!f || f->fieldName() != QLatin1String("xMarcar") || r->isEmpty())
                return;
            // Anything but "S" counts as unmarked, an empty value included, so the first click on
            // a fresh row marks it.
            const bool marcar = f->asString() != QLatin1String("S");
            r->edit();
            f->setAsString(marcar ? QStringLiteral("S") : QStringLiteral("N"));
            r->post();
        });
    });
    // The batches belong to the item under the cursor, so a click on any column of the items has
    // to query them again.
    connect(GridItens, &QAbstractItemView::clicked, this, [this] { Handlers::run([this] { listarLotes(); }); });
    connect(GridLotes, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] {
            Field *f = GridLotes->dataModel()->fieldAt(i.column());
            if (f && f->fieldName() == QLatin1String("xMarcar"))
                AbaRomaneio::alternarMarca(lotes());
        });
    });
}

// Runs whenever the window is shown, so a window object that is opened again starts from today's
// date and the pending list instead of the last search.
void TfrmGerarSeparacao::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormShow();
}

// The filters are set before the search because btnLocalizarClick reads them from the widgets. The
// search type is left as it stands, so on the first opening, with type 0, the search covers
// pending requisitions of today only.
void TfrmGerarSeparacao::FormShow()
{
    dtpInicio->setDate(QDate::currentDate());
    dtpFinal->setDate(QDate::currentDate());
    pgcSeparacao->setCurrentWidget(tabRequisicoes);
    rgSeparacao->setItemIndex(0);
    btnLocalizarClick();
}

// Builds the condition from the separation choice and picks the query from the search type. Index
// 0 adds SEPARACAO = 'P', index 1 adds SEPARACAO = 'S', and index 2 leaves the condition empty, so
// both states are listed. The dates are passed on only for search type 0.
void TfrmGerarSeparacao::btnLocalizarClick()
{
    QString cond;
    const int sep = rgSeparacao->itemIndex();
    if (sep == 0)
        cond = QStringLiteral(" AND R.SEPARACAO = 'P' ");
    else if (sep == 1)
        cond = QStringLiteral(" AND R.SEPARACAO = 'S' ");
    // The buttons follow the state that was searched: analysing and generating need pending
    // requisitions, undoing and printing need separated ones. With "Todas" the list mixes both
    // states, so all four are hidden. This happens at the search and not when the choice changes,
    // which keeps the buttons in step with the rows on screen.
    btnAnalisarItens->setVisible(sep == 0);
    btnGerarSeparacao->setVisible(sep == 0);
    btnVoltarPendente->setVisible(sep == 1);
    btnImprimirSeparacao->setVisible(sep == 1);
    if (rgTipoPesquisa->itemIndex() == 0)
        warehouseData().SelecionaRequisicaoData(empresa(), cond, dtpInicio->date(),
                                                dtpFinal->date(),
                                                QStringLiteral(" Order by R.DATA_CADASTRO"));
    else
        warehouseData().ConsultaRequisicaoEmpresa(empresa(), cond,
                                                  QStringLiteral(" Order by R.DATA_CADASTRO"));
}

// Collects the IDs in the order of the list. It is const for the window but moves the cursor of
// the shared dataset and leaves it past the last row, so read anything you need from the current
// row first. A dataset that is not open gives an empty list, which the callers treat as nothing
// selected.
QList<int> TfrmGerarSeparacao::marcadas() const
{
    QList<int> ids;
    ClientDataSet *r = requisicoes();
    if (!r->active())
        return ids;
    for (r->first(); !r->eof(); r->next())
        if (r->fieldByName("xMarcar")->asString() == QLatin1String("S"))
            ids << r->fieldByName("ID")->asInteger();
    return ids;
}

// Requisitions 12 and 15 become "12,15" and the filter "in (12,15)". The text is kept in sIDReq so
// that btnSalvarClick can load the same items again after a save. Stopping on an empty list also
// avoids "in ()", which is not valid SQL.
void TfrmGerarSeparacao::btnAnalisarItensClick()
{
    const QList<int> ids = marcadas();
    if (ids.isEmpty()) {
        Messages::information(QStringLiteral("Nenhuma requisição selecionada."));
        return;
    }
    QStringList textos;
    for (int id : ids)
        textos << QString::number(id);
    sIDReq = textos.join(QLatin1Char(','));
    pgcSeparacao->setCurrentWidget(tabItens);
    // The IDs are whole numbers read from the list, never typed text.
    warehouseData().SelecionaRequisicaoItemMontaSQL(
        empresa(), QStringLiteral(" and ri.ID_REQUISICAO in (%1)").arg(sIDReq));
    listarLotes();
}

// Loads the batches of the current item's product and fills in what the item already draws. Run it
// after anything that changes the items or the current item, or the batches shown will belong to
// another product.
void TfrmGerarSeparacao::listarLotes()
{
    ClientDataSet *i = itens();
    if (!i->active() || i->isEmpty()) {
        // Without a current item there is no product to ask for; the query runs with -1 in its
        // place, so the list does not keep the batches of the item shown before.
        warehouseData().ConsProdutoRomaneioPorProdutoTudo(-1, empresa());
        return;
    }
    const int romaneio = i->fieldByName("ID_ROMANEIO")->asInteger();
    const double q = i->fieldByName("QTD_REQUISICAO_ITEM")->asFloat();
    warehouseData().ConsProdutoRomaneioPorProdutoTudo(i->fieldByName("ID_PRODUTO")->asInteger(),
                                                      empresa());
    ClientDataSet *l = lotes();
    // The item's own quantity counts as free on the batch it draws from.
    if (l->locate(QStringLiteral("ID"), romaneio)) {
        // An item of 5 drawn from batch 30 opens with row 30 marked and 5 as its quantity, so
        // saving it untouched hands over the same batch and quantity. If that batch is not in the
        // result, no row is filled in.
        l->edit();
        l->fieldByName("xQtdeRequisitado")->setValue(q);
        l->fieldByName("xMarcar")->setAsString(QStringLiteral("S"));
        l->post();
    }
}

// Sends the current item's new distribution over the batches to moverItem. The quantity decides
// which batches take part, and the mark is not read here: rows with 3, 0 and 2 give two
// destinations, of 3 and 2. When no row has a quantity, the empty list is still passed on, and
// what follows is up to moverItem.
void TfrmGerarSeparacao::btnSalvarClick()
{
    exigirDireito(ScreenRights::Operacao::Alterar);
    ClientDataSet *i = itens();
    if (!i->active() || i->isEmpty())
        return;
    ClientDataSet *l = lotes();
    // A quantity just typed may still be in an open edit. Posting it first makes it part of its
    // row before the walk moves the cursor.
    if (l->state() == DataSetState::Edit)
        l->post();
    QList<RequisicaoEstoque::ItemNovo> destinos;
    for (l->first(); !l->eof(); l->next()) {
        const double q = l->fieldByName("xQtdeRequisitado")->asFloat();
        if (q > 0)
            destinos.append({l->fieldByName("ID")->asInteger(), q, l->fieldByName("xObs")->asString()});
    }
    // Catch clauses are tried in order, so the one for AbortError stands first and passes it on;
    // the second turns other errors into a warning. After a warning the method returns without a
    // new query, so the typed quantities stay on screen to be corrected.
    try {
        RequisicaoEstoque::moverItem(i->fieldByName("ID")->asInteger(), empresa(), destinos);
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
        return;
    }
    // The move can change the items themselves, so they are read again with the filter of the last
    // analysis. The batches follow, for whichever item is current after that query.
    warehouseData().SelecionaRequisicaoItemMontaSQL(
        empresa(), QStringLiteral(" and ri.ID_REQUISICAO in (%1)").arg(sIDReq));
    listarLotes();
}

// The marked IDs are read once and serve both the change and the printout, so the paper covers
// exactly the requisitions just processed. A failure warns and leaves the window open with nothing
// printed.
void TfrmGerarSeparacao::btnGerarSeparacaoClick()
{
    exigirDireito(ScreenRights::Operacao::Alterar);
    const QList<int> ids = marcadas();
    if (ids.isEmpty()) {
        Messages::information(QStringLiteral("Nenhuma requisição selecionada."));
        return;
    }
    try {
        RequisicaoEstoque::gerarSeparacao(ids, empresa());
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
        return;
    }
    // Must follow gerarSeparacao: the report's filter takes only requisitions with SEPARACAO =
    // 'S'. The preview is modal, so the window closes once the user leaves it.
    imprimirSeparacao(ids);
    accept();
}

// Prints again what was separated before. It changes no requisition, so it asks for the right to
// print and not the right to change.
void TfrmGerarSeparacao::btnImprimirSeparacaoClick()
{
    exigirDireito(ScreenRights::Operacao::Imprimir);
    const QList<int> ids = marcadas();
    if (ids.isEmpty()) {
        Messages::information(QStringLiteral("Nenhuma requisição selecionada."));
        return;
    }
    imprimirSeparacao(ids);
}

// Inside this method the parameter hides the file's requisicoes() function, so the list's dataset
// can't be reached by that name here. Callers pass at least one ID, since an empty list would
// produce "in()".
void TfrmGerarSeparacao::imprimirSeparacao(const QList<int> &requisicoes)
{
    QStringList textos;
    for (int id : requisicoes)
        textos << QString::number(id);
    sIDReq = textos.join(QLatin1Char(','));
    // The IDs are whole numbers read from the list, never typed text.
    warehouseData().RelRequisicaoMontaSQL(
        empresa(), QStringLiteral(" and r.SEPARACAO = 'S' and r.id in(%1)").arg(sIDReq));
    // The report lives on the stack and is gone when the method ends, which works because
    // PreviewModal returns only after the preview is closed.
    TfrmRelRequisicao relatorio(this);
    relatorio.setDataSet(warehouseData().cdsRelRequisicao);
    relatorio.RLLabelTitulo2->Caption = QStringLiteral("Separação agrupada por endereço!");
    relatorio.PreviewModal(TfrmRelRequisicao::Layout::Separacao, this);
}

// Undoes the separation of the marked requisitions. On success it switches the list to pending,
// where they now belong; on failure the list, its marks and the filter stay as they were.
void TfrmGerarSeparacao::btnVoltarPendenteClick()
{
    exigirDireito(ScreenRights::Operacao::Alterar);
    const QList<int> ids = marcadas();
    if (ids.isEmpty()) {
        Messages::information(QStringLiteral("Nenhuma requisição selecionada."));
        return;
    }
    try {
        RequisicaoEstoque::voltarComoPendente(ids, empresa());
    } catch (const AbortError &) {
        throw;
    } catch (const Error &e) {
        Messages::warning(e.message());
        return;
    }
    Messages::information(QStringLiteral("Processo concluído com sucesso!"));
    // Changing the index starts no search by itself, so the search is called next. It reads this
    // index and also brings back the buttons for pending requisitions.
    rgSeparacao->setItemIndex(0);
    btnLocalizarClick();
}
