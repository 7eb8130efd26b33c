#pragma once

#include <QList>
#include <QString>

// Requisitions of material against romaneio batches. Open items reserve quantity on their
// batch (QTDE_REQUISITADO); consolidating an item takes it out of the batch's balance, out of
// the reservation and out of the product's stock; unconsolidating puts all three back. Each
// call is one transaction: it checks everything first and either does all of it or nothing,
// raising Error with the message for the user.
namespace RequisicaoEstoque {

struct ItemNovo
{
    int romaneio = 0;
    double quantidade = 0;
    QString observacao;
};

// Adds items to a requisition. Each batch's free balance (SALDO − QTDE_REQUISITADO) is read
// again from the database; an item above it refuses the whole set. Direct write-off (direto)
// makes consolidated items that lower balance and stock at once instead of reserving.
void inserirItens(int requisicao, int empresa, const QList<ItemNovo> &itens, bool direto);

// A new requisition of the default requester and cost centre, validated, urgent and already
// picked, for a direct write-off; its ID.
int novaRequisicaoDireta(int empresa);

void consolidar(const QList<int> &itens, int empresa);
void desconsolidar(const QList<int> &itens, int empresa);

// Removes an open item and its reservation; a consolidated item is refused.
void excluirItem(int item, int empresa);
// Removes a requisition that is not validated, with its open items' reservations.
void excluirRequisicao(int requisicao, int empresa);

// Picking of the requisitions still pending: marks them picked and consolidates their open
// items. Requisitions picked already are left alone.
void gerarSeparacao(const QList<int> &requisicoes, int empresa);
// Undoes the picking of the picked requisitions: pending again, items unconsolidated.
void voltarComoPendente(const QList<int> &requisicoes, int empresa);

// Replaces an open item by new open items of the same requisition on other batches (the
// item's own quantity counts as free on its batch).
void moverItem(int item, int empresa, const QList<ItemNovo> &destinos);

} // namespace RequisicaoEstoque
