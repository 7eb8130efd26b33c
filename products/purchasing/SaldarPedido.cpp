/*
 * Lets the user state delivered quantities for an order's lines and hands them to the export
 * service, which answers with a nota or a refusal. The grid and the edit box work on the shared
 * item dataset, so typing changes the caller's rows in memory. Showing the dialog loads the names
 * for the grid, so the order's id must be set before that. OK collects the quantities and exports
 * them, leaving the results in the public fields; Cancel drops the pending changes. Settling every
 * line at once goes through the service too, but leaves the dialog open.
 */
#include "products/purchasing/PurchasingData.h"
#include "products/purchasing/SaldarPedido.h"

#include "core/FormBase.h"
#include "data/MessageWindow.h"
#include "data/ReferenceLookups.h"
#include "data/ServerConnections.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSetModel.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"
#include "products/purchasing/PedidoCompraExportacao.h"
#include "products/registry/ProductsData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

// The dataset belongs to the purchasing data module; this dialog only borrows it and never closes
// it.
ClientDataSet *itens()
{
    return purchasingData().cdsPedido_Compra_Item;
}

} // namespace

// What it writes is an entry nota: the entry notas' right to insert rules it.
static const bool direitosTFSaldarPedido = ScreenRights::declarar(
    "TFSaldarPedido", {QStringLiteral("ac_mov_nfentrada"), ScreenRights::Operacao::Incluir});

// The grid is read-only, so a delivered quantity is typed in the edit box, which is bound to the
// dataset's current record: selecting a row in the grid chooses the line to be changed.
TFSaldarPedido::TFSaldarPedido(QWidget *owner) : TfFormBaseDialogo(owner)
{
    setObjectName(QStringLiteral("FSaldarPedido"));
    setWindowTitle(QStringLiteral("Saldar Pedido"));
    resize(820, 420);
    DBGridItens = new DataGrid(this);
    DBGridItens->setObjectName(QStringLiteral("DBGridItens"));
    DBGridItens->setReadOnly(true);
    DBGridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridItens->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridItens->setDataSet(itens());
    // The look-up allows for a dataset that does not have the field at this point; it then keeps
    // its own format.
    for (const char *campo : {"VALOR_UNITARIO", "VALOR_TOTAL"})
        if (Field *f = itens()->findField(QString::fromLatin1(campo)))
            f->setDisplayFormat(QStringLiteral("#,##0.00"));
    DBGridItens->dataModel()->setColumns(
        {QStringLiteral("lookProduto"), QStringLiteral("lookDescrUnidade"), QStringLiteral("QUANTIDADE"),
         QStringLiteral("QUANTIDADE_ENTREGUE"), QStringLiteral("SALDO_RECEBER"),
         QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL")},
        {QStringLiteral("Descrição"), QStringLiteral("Unidade"), QStringLiteral("Quantidade"),
         QStringLiteral("Entregue"), QStringLiteral("A Receber"), QStringLiteral("Valor"),
         QStringLiteral("Valor Total")});
    DBGridItens->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    edtQuantidadeEntregue = new QLineEdit(this);
    edtQuantidadeEntregue->setObjectName(QStringLiteral("edtQuantidadeEntregue"));
    edtQuantidadeEntregue->setMaximumWidth(120);
    FieldBinding::bind(edtQuantidadeEntregue, itens(), QStringLiteral("QUANTIDADE_ENTREGUE"));
    btnSaldarTodos = new QPushButton(QStringLiteral("Saldar Todos os Itens"), this);
    btnSaldarTodos->setObjectName(QStringLiteral("btnSaldarTodos"));
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGridItens, 1);
    auto *linha = new QHBoxLayout;
    linha->addWidget(new QLabel(QStringLiteral("Quantidade Entrege:"), this));
    linha->addWidget(edtQuantidadeEntregue);
    linha->addWidget(btnSaldarTodos);
    linha->addStretch(1);
    linha->addWidget(bbOK);
    linha->addWidget(bbCancelar);
    layout->addLayout(linha);
    installEnterAsTab(this);

    Handlers::connect(btnSaldarTodos, &QPushButton::clicked, this, [this] { btnSaldarTodosClick(); });
    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

// Loads the names on every showing, not in the constructor, because the order's id is assigned
// between the two.
void TFSaldarPedido::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

// Only the products of this order are selected, through a subquery on its lines. The units do not
// depend on the order, so they are read just when their dataset is still closed.
void TFSaldarPedido::FormShow()
{
    // The grid's description and unit come from the order's products and the units.
    productsData().SelecionaProdutos(QStringLiteral(" and ID in (select ID_PRODUTO from "
                                               "PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = %1)")
                                    .arg(iIDPedido));
    if (!referenceLookups().cdsUnidadeMedida->active())
        productsData().LocalizaUnidadesdeMedidas();
}

// Settles the lines through the service after a confirmation. The item sets are read again even
// after an error, so the grid shows what the database really holds. Neither the result fields nor
// the dialog's state change: the user still leaves by OK or Cancel.
void TFSaldarPedido::btnSaldarTodosClick()
{
    if (!Messages::confirm(QStringLiteral("Deseja realmente Saldar todos os itens ?")))
        return;
    MessageWindow espera(QStringLiteral("Aguarde... iniciando processo de saldar os itens."));
    try {
        PedidoCompraServico::SaldarTodosItens(iIDPedido, [&espera](const QString &t) { espera.setText(t); });
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Erro Salvar Alterações dos Itens : ") + QString::fromUtf8(e.what()));
    }
    purchasingData().SelecionaPedidoItemID_Pedido(iIDPedido);
    purchasingData().SelecionaPedidoItem(iIDPedido);
}

void TFSaldarPedido::bbOKClick()
{
    // No result is tested here, so stopping a user without the right depends on this call
    // throwing.
    exigirDireito(ScreenRights::Operacao::Incluir);
    ClientDataSet *ds = itens();
    // A quantity just typed may still be in the record under edit; posting it first puts it in the
    // dataset before the loop below moves through the rows.
    if (ds->isEditing())
        ds->post();
    QList<PedidoCompraServico::EntregaLinha> entregas;
    if (ds->active()) {
        // Every line is sent, changed or not, with its delivered quantity as it stands: a line
        // showing 60 delivered goes as 60, with no subtraction of earlier deliveries here. A
        // closed dataset sends an empty list.
        for (ds->first(); !ds->eof(); ds->next())
            entregas.append({ds->fieldByName(QStringLiteral("ID"))->asInteger(),
                             ds->fieldByName(QStringLiteral("QUANTIDADE_ENTREGUE"))->asFloat()});
    }
    MessageWindow espera(QStringLiteral("Aguarde... iniciando processo de exportação do pedido."));
    const PedidoCompraServico::ResultadoExportacao r = PedidoCompraServico::ExportarPedidoParcial(
        iIDPedido, entregas, [&espera](const QString &t) { espera.setText(t); });
    // The waiting window goes away before a message can be shown, so that it does not stay over
    // it.
    espera.close();
    if (!r.recusa.isEmpty()) {
        Messages::warning(r.recusa);
        // The test below compares the refusal's text, so its literal must match the service's
        // wording exactly; with another wording, a missing order would leave the dialog open. A
        // refusal that carries a nota id ends the dialog too.
        bConfirmado = false;
        // A quantity refused stays on screen to be corrected; a missing order ends the dialog.
        if (r.idNota == 0 && r.recusa != QLatin1String("Pedido não encontrado!"))
            return;
        reject();
        return;
    }
    idNotaExportada = r.idNota;
    // The total comes from the stored nota rather than from the grid, whose lines carry the
    // order's own values; a null total becomes 0.
    nValorTotalItens = serverConnections().Conexao
                           ->value(QStringLiteral("SELECT COALESCE(VALOR_TOTAL_PRODUTOS, 0) FROM "
                                                  "NOTAFISCAL WHERE ID = :pa0"),
                                   {r.idNota})
                           .toDouble();
    // The typed quantities are written now: the item set is read again from the database.
    purchasingData().SelecionaPedidoItemID_Pedido(iIDPedido);
    bConfirmado = true;
    accept();
}

void TFSaldarPedido::bbCancelarClick()
{
    bConfirmado = false;
    // What was typed and not exported is dropped.
    if (itens()->active()) {
        // The record under edit is cancelled first, then the changes already posted in memory are
        // undone. A closed dataset has nothing to drop.
        if (itens()->isEditing())
            itens()->cancel();
        itens()->cancelUpdates();
    }
    reject();
}
