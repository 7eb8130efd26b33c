/*
 * Reserves, writes off and returns batch quantities for requisition items, keeping the batch
 * balance, its reservation, the product stock and the item status in step. Each public function
 * opens a SqlTransaction, reads and checks the rows involved, and then applies signed changes
 * through moverLote and moverEstoque. A thrown Error leaves the function before tx.commit(), so
 * nothing of that call is kept. Status V marks an item already taken out of stock and A one that
 * just holds a reservation; nearly every decision here rests on that difference.
 */
#include "products/warehouse/Requisicao.h"

#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace RequisicaoEstoque {

namespace {

// Slack for binary rounding of sums: 0.1 + 0.2 gives slightly more than 0.3 and would otherwise be
// refused against a free balance of 0.3.
constexpr double kFolga = 1e-9;

// The transactions and the statements must use the same connection, so both get it here.
SqlConnection &db()
{
    return *serverConnections().Conexao;
}

// The audit rows of the requisitions, written in the change's own transaction with the
// texts the form base's save and delete write: "ID Inseridos: ", "Campo Alterados: " and the
// dump of a deleted row.
const QString kTabelaRequisicao = QStringLiteral("Requisicao");
const QString kTabelaItem = QStringLiteral("Requisicao_Item");

void auditar(const QString &acao, const QString &texto, const QString &tabela)
{
    clientSession().ExecutaSQLLog(clientSession().IDUsuario, acao, texto,
                                  QDateTime::currentDateTime(), tabela);
}

void auditarInsercao(int id, const QString &tabela)
{
    auditar(QStringLiteral("I"), QStringLiteral("ID Inseridos: ID:%1").arg(id), tabela);
}

// The number is filled in first and the two texts together in one pass, so a percent sign inside
// the value is not taken for a placeholder. Item 7 gives: Campo Alterados: ID:7 | STATUS:"V".
void auditarAlteracao(int id, const char *coluna, const QString &valor, const QString &tabela)
{
    auditar(QStringLiteral("U"),
            QStringLiteral("Campo Alterados: ID:%1 | %2:\"%3\"")
                .arg(id)
                .arg(QLatin1String(coluna), valor),
            tabela);
}

// Every column of the row as "NAME:value | ", read before the row goes.
void auditarExclusao(const QString &select, const QVariantList &chave, const QString &tabela)
{
    // The keys bind in order to :pa0, :pa1 and so on. When no row matches, no audit entry is
    // written.
    QSqlQuery q = serverConnections().Conexao->query(select, chave);
    while (q.next()) {
        const QSqlRecord r = q.record();
        QString texto;
        for (int i = 0; i < r.count(); ++i)
            texto += r.fieldName(i) + QLatin1Char(':') + r.value(i).toString() + QStringLiteral(" | ");
        auditar(QStringLiteral("D"), texto, tabela);
    }
}

// A snapshot of the row. It isn't refreshed when statusItem changes the database, so the checks
// must be made on a fresh read.
struct Item
{
    int id = 0, requisicao = 0, produto = 0, romaneio = 0;
    double quantidade = 0;
    QString status;
};

// The company is part of the search, so an item of another company is reported as not found. The
// status is trimmed because callers compare it with a single letter, and padding would break that.
Item lerItem(int id, int empresa)
{
    QSqlQuery q = db().query(QStringLiteral("select ID, ID_REQUISICAO, ID_PRODUTO, ID_ROMANEIO, "
                                            "QUANTIDADE, STATUS from REQUISICAO_ITEM "
                                            "where ID = :pa0 and ID_EMPRESA = :pa1"),
                             {id, empresa});
    if (!q.next())
        throw Error(QStringLiteral("Item da requisição não encontrado: %1").arg(id));
    return {q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toInt(),
            q.value(4).toDouble(), q.value(5).toString().trimmed()};
}

QList<Item> itensDaRequisicao(int requisicao, int empresa)
{
    QSqlQuery q = db().query(QStringLiteral("select ID from REQUISICAO_ITEM where ID_REQUISICAO "
                                            "= :pa0 and ID_EMPRESA = :pa1 order by ID"),
                             {requisicao, empresa});
    // The IDs are collected before any item is read, so this query is finished when lerItem starts
    // its own. A requisition without items gives an empty list.
    QList<int> ids;
    while (q.next())
        ids << q.value(0).toInt();
    QList<Item> itens;
    for (int id : ids)
        itens << lerItem(id, empresa);
    return itens;
}

// The free quantity of a batch is saldo minus requisitado; with 10 and 4, 6 can still be
// requested.
struct Lote
{
    double saldo = 0, requisitado = 0;
    int produto = 0;
    QString descricao;
};

// The batch as the database holds it now, locked against other workstations until the end
// of the transaction.
Lote lerLote(int romaneio, int empresa)
{
    QSqlQuery q = db().query(
        QStringLiteral("select coalesce(SALDO, 0), coalesce(QTDE_REQUISITADO, 0), ID_PRODUTO "
                       "from PRODUTO_ROMANEIO where ID = :pa0 and ID_EMPRESA = :pa1 with lock"),
        {romaneio, empresa});
    // A missing batch stops the whole operation here, before any quantity is moved.
    if (!q.next())
        throw Error(QStringLiteral("Romaneio não encontrado! ID do Romaneio: %1").arg(romaneio));
    Lote l{q.value(0).toDouble(), q.value(1).toDouble(), q.value(2).toInt(), QString()};
    l.descricao = db().value(QStringLiteral("select DESCRICAOLONGA from PRODUTO where ID = :pa0"),
                             {l.produto})
                      .toString();
    return l;
}

// Does not return: the exception carries the product description to the user and ends the caller's
// transaction without a commit.
void saldoMenor(const QString &descricao)
{
    throw Error(QStringLiteral("Atenção: O Item: ") + descricao +
                QStringLiteral(" possui um saldo menor que o requisitado. O item não será gravado!"));
}

// Both amounts are signed changes, not new values, and a null column counts as 0. With 10 in
// balance and 4 reserved, passing -4 and -4 leaves 6 and 0.
void moverLote(int romaneio, int empresa, double saldo, double requisitado)
{
    db().execute(QStringLiteral("update PRODUTO_ROMANEIO set SALDO = coalesce(SALDO, 0) + :pa0, "
                                "QTDE_REQUISITADO = coalesce(QTDE_REQUISITADO, 0) + :pa1 "
                                "where ID = :pa2 and ID_EMPRESA = :pa3"),
                 {saldo, requisitado, romaneio, empresa});
}

// A signed change to the product's stock in one company. It goes with each change of a batch's
// SALDO, or the batches and the product total would drift apart.
void moverEstoque(int produto, int empresa, double quantidade)
{
    db().execute(QStringLiteral("update PRODUTOESTOQUE set ESTOQUE = coalesce(ESTOQUE, 0) + :pa0 "
                                "where ID_PRODUTO = :pa1 and ID_EMPRESA = :pa2"),
                 {quantidade, produto, empresa});
}

void statusItem(int item, const char *status)
{
    db().execute(QStringLiteral("update REQUISICAO_ITEM set STATUS = :pa0 where ID = :pa1"),
                 {QString::fromLatin1(status), item});
    auditarAlteracao(item, "STATUS", QString::fromLatin1(status), kTabelaItem);
}

// The audit has to come first because it reads the row that the next statement deletes.
void excluiItem(int item)
{
    auditarExclusao(QStringLiteral("select * from REQUISICAO_ITEM where ID = :pa0"), {item},
                    kTabelaItem);
    db().execute(QStringLiteral("delete from REQUISICAO_ITEM where ID = :pa0"), {item});
}

// Consolidation releases the reservation together with the balance, as picking does.
void consolidaItem(const Item &i, int empresa)
{
    // The result is not used; the call is made for its row lock and for the error when the batch
    // is missing.
    lerLote(i.romaneio, empresa);
    // Lowering both columns keeps the free quantity unchanged: 10 in balance with 4 reserved has 6
    // free, and after consolidating those 4 it is 6 with 0 reserved, still 6 free.
    moverLote(i.romaneio, empresa, -i.quantidade, -i.quantidade);
    statusItem(i.id, "V");
    moverEstoque(i.produto, empresa, -i.quantidade);
}

// The reverse of consolidaItem. An item written off directly had no reservation before, but gains
// one here, because it becomes an open item like the others.
void desconsolidaItem(const Item &i, int empresa)
{
    lerLote(i.romaneio, empresa);
    moverLote(i.romaneio, empresa, i.quantidade, i.quantidade);
    statusItem(i.id, "A");
    moverEstoque(i.produto, empresa, i.quantidade);
}

// A column name cannot be bound as a parameter, so it is placed in the SQL text; pass just fixed
// names from the code. The lock holds the requisition row until the transaction ends, so its state
// can't change between the check and the writes.
QString situacao(int requisicao, int empresa, const char *coluna)
{
    return db().value(QStringLiteral("select %1 from REQUISICAO where ID = :pa0 and "
                                     "ID_EMPRESA = :pa1 with lock")
                          .arg(QLatin1String(coluna)),
                      {requisicao, empresa})
        .toString()
        .trimmed();
}

// Checks the new items against the batches' free balances (plus what is given back on each
// batch first) and writes them.
void gravaItens(int requisicao, int empresa, const QList<ItemNovo> &itens, bool direto,
                int romaneioLiberado = 0, double liberado = 0)
{
    // Quantities are added up per batch before checking. Two lines of 6 on a batch with 10 free
    // would each pass alone, but together they ask for 12 and are refused.
    QHash<int, double> pedido;
    for (const ItemNovo &n : itens)
        if (n.quantidade > 0)
            pedido[n.romaneio] += n.quantidade;
    QHash<int, Lote> lotes;
    for (auto it = pedido.cbegin(); it != pedido.cend(); ++it) {
        const Lote l = lerLote(it.key(), empresa);
        double livre = l.saldo - l.requisitado;
        // An item being moved still counts in requisitado, so its quantity is given back for this
        // check. With 10 in balance, 8 reserved and 3 of those belonging to the item, 2 + 3 = 5
        // are free.
        if (it.key() == romaneioLiberado)
            livre += liberado;
        if (it.value() > livre + kFolga)
            saldoMenor(l.descricao);
        lotes.insert(it.key(), l);
    }
    // Writing starts once every batch has passed. Lines of zero or less are skipped as in the
    // first loop, so each remaining line finds its batch in lotes.
    for (const ItemNovo &n : itens) {
        if (n.quantidade <= 0)
            continue;
        const Lote &l = lotes[n.romaneio];
        // Generators work outside transactions, so a rollback leaves a gap in the IDs.
        const int id = db().value(QStringLiteral("select gen_id(GEN_REQUISICAO_ITEM_ID, 1) "
                                                 "from rdb$database"))
                           .toInt();
        // The product comes from the batch row, not from the caller, so item and batch cannot
        // disagree. The note is cut to 200 characters.
        db().execute(QStringLiteral("insert into REQUISICAO_ITEM (ID, ID_REQUISICAO, ID_EMPRESA, "
                                    "ID_PRODUTO, ID_ROMANEIO, QUANTIDADE, OBSERVACAO, STATUS) "
                                    "values (:pa0, :pa1, :pa2, :pa3, :pa4, :pa5, :pa6, :pa7)"),
                     {id, requisicao, empresa, l.produto, n.romaneio, n.quantidade,
                      n.observacao.left(200), direto ? QStringLiteral("V") : QStringLiteral("A")});
        auditarInsercao(id, kTabelaItem);
        // A direct item never reserved anything, so just the balance and stock go down. An open
        // item raises the reservation and leaves both of those alone until it is consolidated.
        if (direto) {
            moverLote(n.romaneio, empresa, -n.quantidade, 0);
            moverEstoque(l.produto, empresa, -n.quantidade);
        } else {
            moverLote(n.romaneio, empresa, 0, n.quantidade);
        }
    }
}

} // namespace

// An empty list, or one holding just quantities of zero or less, commits without writing an item.
void inserirItens(int requisicao, int empresa, const QList<ItemNovo> &itens, bool direto)
{
    SqlTransaction tx(db());
    gravaItens(requisicao, empresa, itens, direto);
    tx.commit();
}

int novaRequisicaoDireta(int empresa)
{
    SqlTransaction tx(db());
    const int id =
        db().value(QStringLiteral("select gen_id(GEN_REQUISICAO_ID, 1) from rdb$database")).toInt();
    // Read once, so that the date and the time come from the same moment. The date fills both
    // DATA_CADASTRO and DATA_RETIRADA through the repeated :pa2.
    const QDateTime agora = QDateTime::currentDateTime();
    db().execute(QStringLiteral("insert into REQUISICAO (ID, ID_EMPRESA, ID_COLABORADOR, "
                                "ID_CENTRO_CUSTO, DATA_CADASTRO, DATA_RETIRADA, HORA_RETIRADA, "
                                "PROG_RETIRADA, SITUACAO, SEPARACAO) values (:pa0, :pa1, 0, 1, "
                                ":pa2, :pa2, :pa3, 'U', 'V', 'S')"),
                 {id, empresa, agora.date(), agora.time()});
    auditarInsercao(id, kTabelaRequisicao);
    // The requisition is committed on its own; its items follow in the separate transaction of
    // inserirItens.
    tx.commit();
    return id;
}

void consolidar(const QList<int> &itens, int empresa)
{
    SqlTransaction tx(db());
    // Every item is checked before the first is changed. A requisition still in state D, or an
    // item already at V, refuses the whole list.
    QList<Item> lidos;
    for (int id : itens) {
        const Item i = lerItem(id, empresa);
        if (situacao(i.requisicao, empresa, "SITUACAO") == QLatin1String("D"))
            throw Error(QStringLiteral("Requisição em Digitção, não pode ser consolidada!"));
        if (i.status == QLatin1String("V"))
            throw Error(QStringLiteral("Item já consolidada, não pode ser consolidado novamente!"));
        lidos << i;
    }
    for (const Item &i : lidos)
        consolidaItem(i, empresa);
    tx.commit();
}

void desconsolidar(const QList<int> &itens, int empresa)
{
    SqlTransaction tx(db());
    QList<Item> lidos;
    for (int id : itens) {
        const Item i = lerItem(id, empresa);
        if (situacao(i.requisicao, empresa, "SITUACAO") == QLatin1String("D"))
            throw Error(QStringLiteral("Requisição em Digitção, não pode ser consolidada!"));
        // Returning an item that was not taken out would create balance and stock from nothing, so
        // just V is accepted.
        if (i.status != QLatin1String("V"))
            throw Error(QStringLiteral("Item não consolidada, não pode ser desconsolidado!"));
        lidos << i;
    }
    for (const Item &i : lidos)
        desconsolidaItem(i, empresa);
    tx.commit();
}

void excluirItem(int item, int empresa)
{
    SqlTransaction tx(db());
    const Item i = lerItem(item, empresa);
    if (i.status == QLatin1String("V"))
        throw Error(QStringLiteral("Item consolidado, desconsolide-o antes de excluir."));
    // An open item took nothing from the balance or the stock, so the reservation is all there is
    // to give back.
    moverLote(i.romaneio, empresa, 0, -i.quantidade);
    excluiItem(i.id);
    tx.commit();
}

void excluirRequisicao(int requisicao, int empresa)
{
    SqlTransaction tx(db());
    if (situacao(requisicao, empresa, "SITUACAO") == QLatin1String("V"))
        throw Error(QStringLiteral("Requisição Validada, não pode ser excluida!"));
    const QList<Item> itens = itensDaRequisicao(requisicao, empresa);
    // A separate pass over the items, so a consolidated one is found before any reservation is
    // released.
    for (const Item &i : itens)
        if (i.status == QLatin1String("V"))
            throw Error(QStringLiteral("Item consolidado, desconsolide-o antes de excluir."));
    for (const Item &i : itens) {
        moverLote(i.romaneio, empresa, 0, -i.quantidade);
        excluiItem(i.id);
    }
    // The requisition goes after its items, and its row is copied to the audit while it still
    // exists.
    auditarExclusao(QStringLiteral("select * from REQUISICAO where ID = :pa0 and ID_EMPRESA = :pa1"),
                    {requisicao, empresa}, kTabelaRequisicao);
    db().execute(QStringLiteral("delete from REQUISICAO where ID = :pa0 and ID_EMPRESA = :pa1"),
                 {requisicao, empresa});
    tx.commit();
}

void gerarSeparacao(const QList<int> &requisicoes, int empresa)
{
    SqlTransaction tx(db());
    for (int r : requisicoes) {
        // The row stays locked after this read, so a second workstation picking the same
        // requisition waits and can't consolidate its items again.
        if (situacao(r, empresa, "SEPARACAO") == QLatin1String("S"))
            continue;
        db().execute(QStringLiteral("update REQUISICAO set SEPARACAO = 'S' where ID = :pa0 and "
                                    "ID_EMPRESA = :pa1"),
                     {r, empresa});
        auditarAlteracao(r, "SEPARACAO", QStringLiteral("S"), kTabelaRequisicao);
        for (const Item &i : itensDaRequisicao(r, empresa))
            if (i.status != QLatin1String("V"))
                consolidaItem(i, empresa);
    }
    tx.commit();
}

void voltarComoPendente(const QList<int> &requisicoes, int empresa)
{
    SqlTransaction tx(db());
    for (int r : requisicoes) {
        if (situacao(r, empresa, "SEPARACAO") == QLatin1String("P"))
            continue;
        db().execute(QStringLiteral("update REQUISICAO set SEPARACAO = 'P' where ID = :pa0 and "
                                    "ID_EMPRESA = :pa1"),
                     {r, empresa});
        auditarAlteracao(r, "SEPARACAO", QStringLiteral("P"), kTabelaRequisicao);
        // Every consolidated item is returned, including those consolidated singly before the
        // picking.
        for (const Item &i : itensDaRequisicao(r, empresa))
            if (i.status == QLatin1String("V"))
                desconsolidaItem(i, empresa);
    }
    tx.commit();
}

void moverItem(int item, int empresa, const QList<ItemNovo> &destinos)
{
    SqlTransaction tx(db());
    const Item i = lerItem(item, empresa);
    if (i.status == QLatin1String("V"))
        throw Error(QStringLiteral("Item consolidado, desconsolide-o antes de excluir."));
    // The new items are written while the old one still holds its reservation, which is why its
    // batch and quantity are passed as released. Releasing it first as well would count that
    // quantity twice. With 8 reserved, moving an item of 3 to 2 on the same batch goes to 10 and
    // then to 7.
    gravaItens(i.requisicao, empresa, destinos, false, i.romaneio, i.quantidade);
    moverLote(i.romaneio, empresa, 0, -i.quantidade);
    excluiItem(i.id);
    tx.commit();
}

} // namespace RequisicaoEstoque
