// The romaneio tab of the nota: the packages the items arrived in, their places in the stock
// and making them available, which closes the nota.
#include "fiscal/invoicing/nota/NotaFiscal.h"
#include "core/ScreenRights.h"

#include "fiscal/invoicing/InvoicingData.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/warehouse/AbaRomaneio.h"
#include "products/warehouse/RealocarEndereco.h"
#include "fiscal/invoicing/nota/RomaneioProdutoNota.h"
#include "products/warehouse/WarehouseData.h"
#include "screens/JanelasFechamento.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QAction>
#include <QHBoxLayout>
#include <QIcon>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// What the grid shows, along with the user's marks in xMarcar. The handlers read ids, status and
// marks from it, but change a package through pacote(), after selecting that package into it.
ClientDataSet *listaRomaneio()
{
    return warehouseData().cdsConsProduto_Romaneio;
}

// The working data set behind the package dialog, where rows are appended, edited and deleted. A
// new selection replaces its content, so a value needed afterwards has to be copied out first.
ClientDataSet *pacote()
{
    return warehouseData().cdsProduto_Romaneio;
}

int empresa()
{
    return clientSession().idEmpresa_DM;
}

// Row r is read by index, so a loop over the list need not move its current record. Just a trimmed
// "S" counts as marked; null, blank or another text does not.
bool marcada(ClientDataSet *ds, int r)
{
    return ds->valueAt(r, ds->fieldByName(QStringLiteral("xMarcar"))).toString().trimmed() == QLatin1String("S");
}

// Hands back the raw value for the caller to convert. A null cell becomes 0 through toInt(), which
// the place check in spbFecharRomaneioClick relies on.
QVariant celula(ClientDataSet *ds, int r, const char *campo)
{
    return ds->valueAt(r, ds->fieldByName(QString::fromLatin1(campo)));
}

} // namespace

// Needs tbsRomaneio, GridRomaneio and GridItens to exist already. Widgets and actions are created
// first and connected last, because the connections use the pointers set on the way. A second run
// would add the buttons and actions again.
void TfNotaFiscal::construirRomaneio()
{
    auto *v = qobject_cast<QVBoxLayout *>(tbsRomaneio->layout());
    auto *topo = new QHBoxLayout;
    auto botao = [this, topo](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, tbsRomaneio);
        b->setObjectName(QString::fromLatin1(nome));
        topo->addWidget(b);
        return b;
    };
    auto icone = [this, topo](const char *nome, const char *tema, const QString &dica) {
        auto *b = new QToolButton(tbsRomaneio);
        b->setObjectName(QString::fromLatin1(nome));
        b->setIcon(QIcon::fromTheme(QString::fromLatin1(tema)));
        b->setText(dica);
        b->setToolTip(dica);
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        topo->addWidget(b);
        return b;
    };
    spbMarcarTodos = icone("spbMarcarTodos", "edit-select-all", QStringLiteral("Marcar Todos"));
    spbDesmarcarTodos = icone("spbDesmarcarTodos", "edit-clear", QStringLiteral("Desmarcar Todos"));
    spbInverter = icone("spbInverter", "view-refresh", QStringLiteral("Inverter"));
    topo->addStretch(1);
    spbInserirRomaneio = botao("spbInserirRomaneio", QStringLiteral("Inserir"));
    // Hidden but still built and connected: dsProduto_RomaneiosStateChange enables and disables it
    // together with the other two, without a null check.
    spbInserirRomaneio->setVisible(false);
    spbAlterarRomaneio = botao("spbAlterarRomaneio", QStringLiteral("Alterar"));
    spbExcluirRomaneio = botao("spbExcluirRomaneio", QStringLiteral("Excluir"));
    spbAlocar = botao("spbAlocar", QStringLiteral("Alocar Itens Selecionados no Endereço"));
    spbFecharRomaneio = botao("spbFecharRomaneio", QStringLiteral("Disponibilizar Tudo para Estoque"));
    if (v)
        v->insertLayout(0, topo);

    GridRomaneio->setDataSet(listaRomaneio());
    // Fields and titles are two lists paired by position, 14 each: QUANTIDADE is fourth in the
    // first, so it gets the fourth title, "Qtde Emb.". A column added or moved in one list has to
    // be added or moved in the other.
    GridRomaneio->dataModel()->setColumns(
        {QStringLiteral("xMarcar"), QStringLiteral("ID"), QStringLiteral("DESCRICAOLONGA"),
         QStringLiteral("QUANTIDADE"), QStringLiteral("UNI_EMBALAGEM"), QStringLiteral("QTDEEMBALAGEM"),
         QStringLiteral("SALDO"), QStringLiteral("xStatusItem"), QStringLiteral("ENDERECO"), QStringLiteral("LARGURA"),
         QStringLiteral("COMPRIMENTO"), QStringLiteral("COR"), QStringLiteral("NR_ARMAZ_LOTE"),
         QStringLiteral("NR_ARMAZ_SUBLOTE")},
        {QStringLiteral("---"), QStringLiteral("Romaneio"), QStringLiteral("Produto"), QStringLiteral("Qtde Emb."),
         QStringLiteral("Embalagem"), QStringLiteral("Cada Emb. Contém"), QStringLiteral("Saldo Disponível"),
         QStringLiteral("Status"), QStringLiteral("Endereço"), QStringLiteral("Largura"),
         QStringLiteral("Comprimento"), QStringLiteral("Cor"), QStringLiteral("Lote"), QStringLiteral("Sub. Lote")});
    GridRomaneio->setCheckBoxColumn(QStringLiteral("xMarcar"));
    GridRomaneio->setContextMenuPolicy(Qt::ActionsContextMenu);
    HistricodeMovimentaodoRomaneio1 =
        new QAction(QStringLiteral("Histórico de Movimentação do Romaneio"), GridRomaneio);
    HistricodeMovimentaodoRomaneio1->setObjectName(QStringLiteral("HistricodeMovimentaodoRomaneio1"));
    GridRomaneio->addAction(HistricodeMovimentaodoRomaneio1);

    // The item grid's pop-up.
    RomanearItem1 = new QAction(QStringLiteral("Romanear Item"), GridItens);
    RomanearItem1->setObjectName(QStringLiteral("RomanearItem1"));
    ExcluirRomaneiodoitemselecionado1 =
        new QAction(QStringLiteral("Excluir Romaneio do item selecionado"), GridItens);
    ExcluirRomaneiodoitemselecionado1->setObjectName(QStringLiteral("ExcluirRomaneiodoitemselecionado1"));
    GridItens->addAction(RomanearItem1);
    GridItens->addAction(ExcluirRomaneiodoitemselecionado1);
    // Just the default policy is replaced, so one chosen elsewhere for the item grid stays.
    // Without ActionsContextMenu Qt would not show the two actions as a pop-up.
    if (GridItens->contextMenuPolicy() == Qt::DefaultContextMenu)
        GridItens->setContextMenuPolicy(Qt::ActionsContextMenu);

    // The clicked signal brings the cell's index, whose column the handler needs, so this one is
    // connected directly and its body goes through Handlers::run. The index is copied into the
    // inner lambda.
    connect(GridRomaneio, &QAbstractItemView::clicked, this, [this](const QModelIndex &i) {
        Handlers::run([this, i] { GridRomaneioCellClick(i.column()); });
    });
    Handlers::connect(spbInserirRomaneio, &QPushButton::clicked, this, [this] { spbInserirRomaneioClick(); });
    Handlers::connect(spbAlterarRomaneio, &QPushButton::clicked, this, [this] { spbAlterarRomaneioClick(); });
    Handlers::connect(spbExcluirRomaneio, &QPushButton::clicked, this, [this] { spbExcluirRomaneioClick(); });
    Handlers::connect(spbAlocar, &QPushButton::clicked, this, [this] { spbAlocarClick(); });
    Handlers::connect(spbFecharRomaneio, &QPushButton::clicked, this, [this] { spbFecharRomaneioClick(); });
    Handlers::connect(spbMarcarTodos, &QToolButton::clicked, this, [this] { spbMarcarTodosClick(); });
    Handlers::connect(spbDesmarcarTodos, &QToolButton::clicked, this, [this] { spbDesmarcarTodosClick(); });
    Handlers::connect(spbInverter, &QToolButton::clicked, this, [this] { spbInverterClick(); });
    Handlers::connect(HistricodeMovimentaodoRomaneio1, &QAction::triggered, this,
                      [this] { HistricodeMovimentaodoRomaneio1Click(); });
    Handlers::connect(RomanearItem1, &QAction::triggered, this, [this] { RomanearItem1Click(); });
    Handlers::connect(ExcluirRomaneiodoitemselecionado1, &QAction::triggered, this,
                      [this] { ExcluirRomaneiodoitemselecionado1Click(); });
    // The direct call after this connection sets the buttons for the state the data set is in
    // already, since no signal comes until that state changes.
    connect(pacote(), &ClientDataSet::stateChanged, this, [this] { dsProduto_RomaneiosStateChange(); });
    dsProduto_RomaneiosStateChange();
}

// Runs both selections of the nota, so the working set and the grid's list are renewed together
// after a change. With no nota open the id is -1 and the selections still run, rather than leaving
// the previous nota's packages on display.
void TfNotaFiscal::recarregarRomaneios()
{
    ClientDataSet *nf = nota();
    const int id = nf->active() && !nf->isEmpty() ? nf->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    warehouseData().SelecionaProdutoRomaneioPorNF(id, empresa());
    warehouseData().ConsProdutoRomaneioPorNF(id, empresa());
}

void TfNotaFiscal::tabRomaneioShow()
{
    recarregarRomaneios();
}

// Inserting, changing and deleting are offered in Browse alone. While a package is being edited or
// inserted, or the data set is closed, the three buttons are off, so a second operation cannot
// start on the same data set from them.
void TfNotaFiscal::dsProduto_RomaneiosStateChange()
{
    const bool browse = pacote()->state() == DataSetState::Browse;
    for (QPushButton *b : {spbInserirRomaneio, spbAlterarRomaneio, spbExcluirRomaneio})
        b->setEnabled(browse);
}

// --- marks -----------------------------------------------------------------------------------------

void TfNotaFiscal::MarcarRomaneioAtual()
{
    AbaRomaneio::alternarMarca(listaRomaneio());
}

void TfNotaFiscal::MarcarDesmarcarRomaneios(bool marcar)
{
    AbaRomaneio::MarcarDesmarcarTodos(listaRomaneio(), marcar);
}

void TfNotaFiscal::InverterMarcacaoRomaneios()
{
    AbaRomaneio::MarcarDesmarcarInverter(listaRomaneio());
}

void TfNotaFiscal::spbMarcarTodosClick()
{
    MarcarDesmarcarRomaneios(true);
}

void TfNotaFiscal::spbDesmarcarTodosClick()
{
    MarcarDesmarcarRomaneios(false);
}

void TfNotaFiscal::spbInverterClick()
{
    InverterMarcacaoRomaneios();
}

// The clicked column is identified by its field name, so the mark column may move in setColumns
// without a change here. The toggle works on the list's current record, not on a row passed along;
// clicks in other columns change no mark.
void TfNotaFiscal::GridRomaneioCellClick(int coluna)
{
    Field *f = GridRomaneio->dataModel()->fieldAt(coluna);
    if (f && f->fieldName() == QLatin1String("xMarcar"))
        MarcarRomaneioAtual();
}

void TfNotaFiscal::HistricodeMovimentaodoRomaneio1Click()
{
    ClientDataSet *l = listaRomaneio();
    if (!l->active() || l->isEmpty())
        return;
    // The package id has to be set before the dialog runs, as exec is the last step here and
    // nothing is handed over later.
    TfrmHistProdutoRomaneio hist(this);
    hist.nID_Romaneio = l->fieldByName(QStringLiteral("ID"))->asInteger();
    ModalRunner::exec(&hist);
}

// --- packages ----------------------------------------------------------------------------------------

namespace {

// A new package row of the nota, not yet in any place.
void novoPacote(ClientDataSet *nf, int item, int produto)
{
    // Leaves the data set in insert state without posting: the dialog opened next completes the
    // row, and the caller cancels whatever is still being edited afterwards. An item and product
    // of 0 give a package tied to no item, as spbInserirRomaneioClick does.
    ClientDataSet *ds = pacote();
    ds->append();
    ds->fieldByName(QStringLiteral("ID_EMPRESA"))->setAsInteger(empresa());
    ds->fieldByName(QStringLiteral("ID_NOTAFISCAL"))->setAsInteger(nf->fieldByName(QStringLiteral("ID"))->asInteger());
    ds->fieldByName(QStringLiteral("ID_ITEM_NOTAFISCAL"))->setAsInteger(item);
    ds->fieldByName(QStringLiteral("ID_PRODUTO"))->setAsInteger(produto);
    // "A" is the open status. Closing the romaneio turns it into "F", after which the handlers
    // here refuse to change or delete the package.
    ds->fieldByName(QStringLiteral("STATUS"))->setAsString(QStringLiteral("A"));
    // Zero in the place keys stands for no place yet. spbFecharRomaneioClick looks for that 0 in
    // ID_END_ESTOQUE and will not close the nota while a package has it.
    for (const char *c : {"ID_END_ESTOQUE", "ID_END_EST_ALTURA", "ID_END_EST_NUM"})
        ds->fieldByName(QString::fromLatin1(c))->setAsInteger(0);
    ds->fieldByName(QStringLiteral("ENDERECO"))->setAsString(QStringLiteral("Não Alocado"));
    ds->fieldByName(QStringLiteral("DATA_ENTRADA"))->setValue(nf->fieldByName(QStringLiteral("DATA_ENTRADA_SAIDA"))->value());
    ds->fieldByName(QStringLiteral("DEVOLUCAO"))->setAsString(QStringLiteral("N"));
}

} // namespace

// Opens the package dialog for the current item again and again, until its packages cover the
// item's quantity or the user leaves without confirming. Batches confirmed earlier are kept, so an
// item can end up partly covered.
void TfNotaFiscal::RomanearItem1Click()
{
    ScreenRights::exigirEscrita(this, "RomanearItem1");
    ClientDataSet *nf = nota();
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    if (!nf->active() || nf->isEmpty() || !it->active() || it->isEmpty())
        return;
    // Copied out before the loop, since the selections and dialogs that follow work on shared data
    // sets. The item id is also needed at the end to find the row again.
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    const int item = it->fieldByName(QStringLiteral("ID"))->asInteger();
    const int produto = it->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    const double quantidade = it->fieldByName(QStringLiteral("QUANTIDADE"))->asFloat();
    warehouseData().GarantirEnderecoNaoAlocado(empresa());
    // One package batch after another until the item's quantity is covered.
    for (;;) {
        warehouseData().SelecionaProdutoRomaneioPorNF(id, empresa());
        novoPacote(nf, item, produto);
        bool confirmou = false;
        {
            TfrmRomaneioProduto dialogo(this);
            ModalRunner::exec(&dialogo);
            confirmou = dialogo.bConfirmou;
        }
        // A row the dialog left unposted is thrown away here; otherwise the next selection would
        // meet a data set still in insert state.
        if (pacote()->isEditing())
            pacote()->cancel();
        if (!confirmou)
            break;
        // The covered quantity is asked for again after each batch. For an item of 10, a batch of
        // 4 leaves 10 > 4 and the dialog returns; another of 6 makes 10 and the loop ends. The
        // margin of 1e-9 absorbs floating-point rest, so 0.9999999999999999 covers 1. More than
        // the quantity also ends the loop.
        const double coberto =
            warehouseData().SelecionaProdutoRomaneioSomaItem(item, produto, id, empresa());
        if (!(quantidade > coberto + 1e-9))
            break;
    }
    recarregarRomaneios();
    // The items are selected again to show their new state, which loses the current row; locate
    // then puts the user back on the item just handled.
    invoicingData().SelecionaNotaFiscalItem(id);
    it->locate(QStringLiteral("ID"), item);
}

void TfNotaFiscal::spbInserirRomaneioClick()
{
    ClientDataSet *nf = nota();
    if (!nf->active() || nf->isEmpty())
        return;
    warehouseData().GarantirEnderecoNaoAlocado(empresa());
    warehouseData().SelecionaProdutoRomaneioPorNF(
        nf->fieldByName(QStringLiteral("ID"))->asInteger(), empresa());
    // Zeros for item and product: this package starts without a link to a nota item. The dialog's
    // answer is not needed, since a row still in edit is cancelled below and the lists are
    // reloaded either way.
    novoPacote(nf, 0, 0);
    {
        TfrmRomaneioProduto dialogo(this);
        ModalRunner::exec(&dialogo);
    }
    if (pacote()->isEditing())
        pacote()->cancel();
    recarregarRomaneios();
}

// The grid's current package is looked up by id and loaded into pacote() for the dialog, so the
// edit happens there and not in the list. The closed status is checked first, before anything is
// selected.
void TfNotaFiscal::spbAlterarRomaneioClick()
{
    ClientDataSet *l = listaRomaneio();
    ClientDataSet *nf = nota();
    if (!l->active() || l->isEmpty())
        return;
    const int idPacote = l->fieldByName(QStringLiteral("ID"))->asInteger();
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    if (l->fieldByName(QStringLiteral("STATUS"))->asString().trimmed() == QLatin1String("F")) {
        Messages::information(QStringLiteral("Romaneio fechado não é permitido alterar!"));
        return;
    }
    if (!warehouseData().SelecionaProdutoRomaneioPorItemNF(idPacote, id, empresa())
        || pacote()->isEmpty()) {
        Messages::information(QStringLiteral("Nenhumm registro para ser alterado!"));
        return;
    }
    pacote()->edit();
    {
        TfrmRomaneioProduto dialogo(this);
        ModalRunner::exec(&dialogo);
    }
    if (pacote()->isEditing())
        pacote()->cancel();
    recarregarRomaneios();
}

// The current package is checked, but only marked ones are deleted. With the cursor on 12 and
// marks on 15 and 18, a closed status on any of the three stops the whole operation, and otherwise
// 15 and 18 go while 12 stays.
void TfNotaFiscal::spbExcluirRomaneioClick()
{
    ScreenRights::exigirEscrita(this, "spbExcluirRomaneio");
    ClientDataSet *l = listaRomaneio();
    ClientDataSet *nf = nota();
    const int id = nf->active() && !nf->isEmpty() ? nf->fieldByName(QStringLiteral("ID"))->asInteger() : -1;
    // The order of the tests matters: the list is known to have a row before its ID is read, and
    // the selection loads that package into pacote(), whose STATUS is read just below.
    if (!l->active() || l->isEmpty()
        || !warehouseData().SelecionaProdutoRomaneioPorItemNF(
            l->fieldByName(QStringLiteral("ID"))->asInteger(), id, empresa())
        || pacote()->isEmpty()) {
        Messages::information(QStringLiteral("Não existe nenhum registro para ser excluido!"));
        return;
    }
    // A package made available is in stock: neither the current one nor a marked one goes.
    bool fechado = pacote()->fieldByName(QStringLiteral("STATUS"))->asString().trimmed() == QLatin1String("F");
    // The ids are gathered before the first deletion, because the question to the user comes after
    // the status check over all marked rows, and one closed package must stop the deletion before
    // any row is gone.
    QList<int> marcados;
    for (int r = 0; r < l->recordCount(); ++r) {
        if (!marcada(l, r))
            continue;
        marcados << celula(l, r, "ID").toInt();
        fechado = fechado || celula(l, r, "STATUS").toString().trimmed() == QLatin1String("F");
    }
    if (fechado) {
        Messages::information(QStringLiteral("Romaneio fechado não é permitido excluir!"));
        return;
    }
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o(s) item(ns) do romaneio selecionado(s)?")))
        return;
    for (int idPacote : marcados) {
        try {
            // A package that can no longer be selected, for instance because it was deleted
            // meanwhile, is passed over and the loop goes on with the next.
            if (!warehouseData().SelecionaProdutoRomaneioPorItemNF(idPacote, id, empresa())
                || pacote()->isEmpty())
                continue;
            // Item and product are read while the row is still there; after deleteRecord the data
            // set no longer stands on this package.
            const int item = pacote()->fieldByName(QStringLiteral("ID_ITEM_NOTAFISCAL"))->asInteger();
            const int produto = pacote()->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
            pacote()->deleteRecord();
            // The item loses its complete flag only once the deletion was applied without errors.
            // A count above zero skips the flag, so it is not reset for a package that is still
            // stored.
            if (pacote()->applyUpdates(0) > 0)
                continue;
            warehouseData().SetarItemComoRomanio_Completo(item, produto, id, QStringLiteral("N"));
        } catch (const AbortError &) {
            // An abort ends the whole handler, without the reload at the end. Another Error is
            // shown for its package alone, and the remaining ones are still tried.
            throw;
        } catch (const Error &e) {
            Messages::error(QStringLiteral("Erro: ") + e.message());
        }
    }
    recarregarRomaneios();
    invoicingData().SelecionaNotaFiscalItem(id);
}

// Works on the item grid's current item and removes all its packages at once, whatever is marked
// in the romaneio list. The check for available packages asks the database directly, so it does
// not depend on what that list has loaded.
void TfNotaFiscal::ExcluirRomaneiodoitemselecionado1Click()
{
    ScreenRights::exigirEscrita(this, "ExcluirRomaneiodoitemselecionado1");
    ClientDataSet *nf = nota();
    ClientDataSet *it = invoicingData().cdsNotaFiscalItemRel;
    if (!nf->active() || nf->isEmpty() || !it->active() || it->isEmpty())
        return;
    if (!Messages::confirm(QStringLiteral("Deseja realmente excluir o(s) item(ns) do romaneio selecionado(s)?")))
        return;
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    const int item = it->fieldByName(QStringLiteral("ID"))->asInteger();
    const int produto = it->fieldByName(QStringLiteral("ID_PRODUTO"))->asInteger();
    // Any package of the item already made available keeps them all.
    const bool disponivel =
        serverConnections().Conexao
            ->value(QStringLiteral("select count(*) from PRODUTO_ROMANEIO where ID_EMPRESA = :pa0 and "
                                   "ID_NOTAFISCAL = :pa1 and ID_ITEM_NOTAFISCAL = :pa2 and STATUS = 'F'"),
                    {empresa(), id, item})
            .toInt()
        > 0;
    if (disponivel) {
        Messages::information(QStringLiteral("Romaneio já disponível em estoque, não é permitido excluir!"));
        return;
    }
    // Mind the order of the arguments: company, nota, item here, but item, product, nota in the
    // next call. They are plain integers, so a swap would compile unnoticed.
    warehouseData().ExcluirItemNotaRomaneio(empresa(), id, item);
    warehouseData().SetarItemComoRomanio_Completo(item, produto, id, QStringLiteral("N"));
    invoicingData().SelecionaNotaFiscalItem(id);
    recarregarRomaneios();
}

// Runs in two rounds when items of the nota have no package yet: the first press creates those
// packages with the nota's quantities and returns. The user then marks the rows and presses again
// to give them a place.
void TfNotaFiscal::spbAlocarClick()
{
    ScreenRights::exigirEscrita(this, "spbAlocar");
    ClientDataSet *nf = nota();
    if (!nf->active() || nf->isEmpty())
        return;
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    if (warehouseData().VerificaExisteItemSemRomaneioNF(id, empresa())
        && !warehouseData().cdsItensSemRomaneioNF->isEmpty()) {
        Messages::information(QStringLiteral("Atenção... Existem itens não romaneiados e serão adicinado como "
                                             "estão na nota."));
        warehouseData().InserirRomaneioItensNFSemRomaneio(id, empresa());
        recarregarRomaneios();
        return;
    }
    ClientDataSet *l = listaRomaneio();
    bool algum = false;
    // Stops at the first mark found. A closed list counts as having none, because active() is
    // tested before the rows are counted.
    for (int r = 0; l->active() && r < l->recordCount() && !algum; ++r)
        algum = marcada(l, r);
    if (!algum) {
        Messages::information(QStringLiteral("Nenhum item selecionado para alocar endereço!"));
        return;
    }
    AlocarItensRomaneio(this);
    recarregarRomaneios();
}

// First checks that each package has a place, with nothing written until all pass. Then a nota in
// status "V" gets its packages closed by a direct update, while for another status
// m_disponibilizarRomaneio is raised around sbFecharNotaClick. A nota without packages passes the
// check.
void TfNotaFiscal::spbFecharRomaneioClick()
{
    ScreenRights::exigirEscrita(this, "spbFecharRomaneio");
    ClientDataSet *nf = nota();
    if (!nf->active() || nf->isEmpty())
        return;
    const int id = nf->fieldByName(QStringLiteral("ID"))->asInteger();
    {
        JanelasFechamento::Aguarde espera(QStringLiteral("Aguarde... Fechando o Romaneio!"),
                                          QStringLiteral("executando..."), this);
        // Reloaded first, so the check sees the places as stored now and not as they were when the
        // tab was opened.
        recarregarRomaneios();
        ClientDataSet *l = listaRomaneio();
        for (int r = 0; r < l->recordCount(); ++r) {
            if (celula(l, r, "ID_END_ESTOQUE").toInt() == 0) {
                // The wait window is closed by hand before the warning, which would otherwise
                // appear while it is still up; on the normal path the end of the block closes it.
                espera.fecha();
                Messages::warning(QStringLiteral("Atenção... O item %1 Não possui Endereço alocado! "
                                                 "O Processo não será concluído! ")
                                      .arg(celula(l, r, "ID_PRODUTO").toString()));
                return;
            }
        }
    }
    // The packages become available together with the closing of the nota, so that a closing
    // given up leaves them open; a nota closed already only makes them available.
    if (nf->fieldByName(QStringLiteral("STATUS_NOTA"))->asString().trimmed() == QLatin1String("V")) {
        try {
            // Only rows in "A" are touched, so packages already at "F" are left alone and a second
            // run changes nothing.
            serverConnections().Conexao->execute(QStringLiteral("update PRODUTO_ROMANEIO set STATUS = 'F' where "
                                                                "ID_NOTAFISCAL = :pa0 and ID_EMPRESA = :pa1 and STATUS = 'A'"),
                                                 {id, empresa()});
        } catch (const AbortError &) {
            throw;
        } catch (const Error &e) {
            Messages::error(QStringLiteral("Erro: ") + e.message());
        }
        recarregarRomaneios();
        sbFecharNotaClick();
        return;
    }
    // Raised only for the closing started from this button, so that closing the nota by its own
    // button does not take the packages along.
    m_disponibilizarRomaneio = true;
    struct Volta
    {
        bool &flag;
        // The destructor lowers the flag on every way out, an exception from the closing included.
        // If it stayed up, a later ordinary closing on this screen would still find it set.
        ~Volta() { flag = false; }
    } volta{m_disponibilizarRomaneio};
    sbFecharNotaClick();
    recarregarRomaneios();
}
