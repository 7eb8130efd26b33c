/*
 * Runs the purchase order writes as SQL on the shared purchasing connection and leaves the
 * arithmetic to PedidoCompra. Closing and reopening switch STATUS_PEDIDO between 'S' and 'N' and,
 * in the same transaction, write or remove the order's PEDIDO_COMPRA_PREV_FAT rows. Writing or
 * deleting a line first shifts the order's related products by the change in quantity, then has
 * the header totals recomputed from the stored lines. Those two helper steps open no transaction
 * of their own and rely on the caller's. Refusals are returned before a transaction starts, so
 * they leave nothing half done.
 */
#include "products/purchasing/PedidoCompraServico.h"

#include "core/Money.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "products/purchasing/ConexaoCompras.h"
#include "products/purchasing/PedidoCompraCalculos.h"
#include "products/purchasing/PurchasingData.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QSqlRecord>

namespace PedidoCompraServico {

namespace {

using ConexaoCompras::conexao;

QString texto(const QVariant &v)
{
    return v.toString().trimmed();
}

// The related products a product pulls along: (related product, quantity per unit, its unit).
struct Relacionado
{
    int idProduto;
    double k;
    int idUnidade;
};

QList<Relacionado> relacionados(int idProduto)
{
    QList<Relacionado> lista;
    // A null quantity or unit is read as 0, so such a relation adds nothing to an existing row.
    // The inner join drops a relation whose product row does not exist.
    QSqlQuery q = conexao().query(
        QStringLiteral("SELECT PR.ID_PRODUTO_RELACIONADO, COALESCE(PR.QUANTIDADE, 0), "
                       "COALESCE(P.ID_UNIDADEMEDIDA, 0) FROM PRODUTO_RELACIONADO PR "
                       "JOIN PRODUTO P ON P.ID = PR.ID_PRODUTO_RELACIONADO "
                       "WHERE PR.ID_PRODUTO = :pa0"),
        {idProduto});
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1).toDouble(), q.value(2).toInt()});
    return lista;
}

// Moves the order's related items of a product by delta x k each, making the row when the
// order has none of that product yet.
void moverRelacionados(int idPedido, int idProduto, double delta)
{
    // A line saved again with the same quantity gives a delta of 0 and needs neither reads nor
    // writes.
    if (delta == 0)
        return;
    for (const Relacionado &r : relacionados(idProduto)) {
        // The row is found by order and product, not by line, so all lines of the order that pull
        // the same product share one row.
        const QVariant id = conexao().value(
            QStringLiteral("SELECT FIRST 1 ID FROM PEDIDO_ITEM_RELAC WHERE ID_PEDIDO_COMPRA = :pa0 "
                           "AND ID_PRODUTO = :pa1"),
            {idPedido, r.idProduto});
        if (id.isValid() && !id.isNull()) {
            // The change is added to what the row holds, because other lines may have contributed
            // to it. With k = 2 and a line going from 5 to 3, delta is -2 and the row falls by 4.
            // A row that reaches 0 stays.
            conexao().execute(QStringLiteral("UPDATE PEDIDO_ITEM_RELAC SET QUANTIDADE = "
                                             "COALESCE(QUANTIDADE, 0) + :pa0 WHERE ID = :pa1"),
                              {r.k * delta, id});
        } else if (delta > 0) {
            // Only an increase creates the row; a decrease with no row to lower has nothing to
            // take back.
            conexao().execute(
                QStringLiteral("INSERT INTO PEDIDO_ITEM_RELAC (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, "
                               "ID_UNIDADEMEDIDA, QUANTIDADE, QTDE_RECEBIDO) "
                               "VALUES (:pa0, :pa1, :pa2, :pa3, :pa4, 0)"),
                {serverConnections().GenID(QStringLiteral("PEDIDO_ITEM_RELAC")), idPedido,
                 r.idProduto, r.idUnidade, r.k * delta});
        }
    }
}

// A null status counts as open. ExcluirPedido takes an empty answer to mean that the order does
// not exist.
QString statusPedido(int idPedido)
{
    return texto(conexao().value(
        QStringLiteral("SELECT COALESCE(STATUS_PEDIDO, 'N') FROM PEDIDO_COMPRA WHERE ID = :pa0"),
        {idPedido}));
}

const QString kNaoEncontrado = QStringLiteral("Atenção...\rPedido não localizado.");

} // namespace

// The stored VALOR_TOTAL_NOTA is what gets tested and split into instalments, so the totals must
// be up to date before the call; sbFecharCupomClick runs GravarTotaisPedido first for that reason.
QString FecharPedido(int idPedido, int parcelas, int idUsuario)
{
    QSqlQuery q = conexao().query(
        QStringLiteral("SELECT ID_EMPRESA, ID_FORNECEDOR, STATUS_PEDIDO, DATA_EMISSAO, "
                       "DATA_FATURAMENTO, COALESCE(VALOR_TOTAL_NOTA, 0) FROM PEDIDO_COMPRA "
                       "WHERE ID = :pa0"),
        {idPedido});
    if (!q.next())
        return kNaoEncontrado;
    if (texto(q.value(2)) == QLatin1String("S"))
        return QStringLiteral("Atenção...\rPedido validado, não pode ser alterado.");
    const double total = q.value(5).toDouble();
    // Zero is refused as well as a negative total, and a null total arrives here as 0.
    if (total <= 0)
        return QStringLiteral(
            "Atenção...\rO Pedido não pode ser fechar com seu Total Liquido negativo (-).");
    const int idEmpresa = q.value(0).toInt();
    const int idFornecedor = q.value(1).toInt();
    const QDate emissao = q.value(3).toDate();
    QDate faturamento = q.value(4).toDate();
    // Without a billing date the instalments are counted from the issue date.
    if (!faturamento.isValid())
        faturamento = emissao;
    SqlTransaction tx(conexao());
    conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET STATUS_PEDIDO = 'S', DATA_ALT = :pa0 "
                                     "WHERE ID = :pa1"),
                      {businessClock().agora().date(), idPedido});
    // Forecast rows left from before are removed first, otherwise the order would carry two sets
    // of instalments.
    conexao().execute(QStringLiteral("DELETE FROM PEDIDO_COMPRA_PREV_FAT WHERE ID_PEDIDO_COMPRA = :pa0"),
                      {idPedido});
    // A count of 0 or less is raised to 1, so the total is still forecast as a single instalment.
    for (const PedidoCompra::ParcelaPrevista &p :
         PedidoCompra::PrevisaoFaturamento(total, qMax(1, parcelas), faturamento)) {
        conexao().execute(
            QStringLiteral(
                "INSERT INTO PEDIDO_COMPRA_PREV_FAT (ID, ID_PEDIDO_COMPRA, ID_EMPRESA, "
                "ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_USUARIO, TIPO_LANCAMENTO, PARCELA, "
                "PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, VALOR_FATURADO) VALUES "
                "(:pa0, :pa1, :pa2, :pa3, 1, :pa4, 'P', :pa5, :pa6, :pa7, :pa8, :pa9, 0)"),
            {serverConnections().GenID(QStringLiteral("PEDIDO_COMPRA_PREV_FAT")), idPedido,
             idEmpresa, idFornecedor, idUsuario, p.parcela, p.parcelaDe, emissao, p.vencimento,
             p.valor});
    }
    tx.commit();
    return {};
}

// Only a status of exactly 'N' is refused as already open; a null status passes and is written as
// 'N'.
QString ReabrirPedido(int idPedido, int idUsuario)
{
    QSqlQuery q = conexao().query(QStringLiteral("SELECT * FROM PEDIDO_COMPRA WHERE ID = :pa0"),
                                  {idPedido});
    if (!q.next())
        return kNaoEncontrado;
    const QSqlRecord rec = q.record();
    if (texto(rec.value(QStringLiteral("STATUS_PEDIDO"))) == QLatin1String("N"))
        return QStringLiteral("Atenção...\rPedido aberto.");
    // The text is built from the row read before the update, so the log keeps the order as it
    // stood when closed, in the form "ID:12 | STATUS_PEDIDO:S | ". A null field leaves nothing
    // after its colon.
    QString campos;
    for (int i = 0; i < rec.count(); ++i)
        campos += rec.fieldName(i) + QLatin1Char(':') + texto(rec.value(i)) + QStringLiteral(" | ");
    SqlTransaction tx(conexao());
    conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET STATUS_PEDIDO = 'N' WHERE ID = :pa0"),
                      {idPedido});
    conexao().execute(QStringLiteral("DELETE FROM PEDIDO_COMPRA_PREV_FAT WHERE ID_PEDIDO_COMPRA = :pa0"),
                      {idPedido});
    // The log entry comes before the commit, so an exception here keeps the reopening from being
    // committed without its record.
    clientSession().ExecutaSQLLog(idUsuario, QStringLiteral("R"), campos, businessClock().agora(),
                                  QStringLiteral("PEDIDO_COMPRA"));
    tx.commit();
    return {};
}

QString ExcluirPedido(int idPedido)
{
    const QString status = statusPedido(idPedido);
    if (status.isEmpty())
        return kNaoEncontrado;
    if (status == QLatin1String("S"))
        return QStringLiteral("Atenção...\r Pedido fechado, não pode ser excluido.");
    SqlTransaction tx(conexao());
    // The dependent rows go before the header, so no step leaves them pointing at a deleted order.
    // A table name cannot be a bound parameter, hence the arg() with fixed names.
    for (const char *tabela : {"PEDIDO_ITEM_RELAC", "PEDIDO_COMPRA_PREV_FAT", "PEDIDO_COMPRA_ITEM"})
        conexao().execute(QStringLiteral("DELETE FROM %1 WHERE ID_PEDIDO_COMPRA = :pa0")
                              .arg(QLatin1String(tabela)),
                          {idPedido});
    conexao().execute(QStringLiteral("DELETE FROM PEDIDO_COMPRA WHERE ID = :pa0"), {idPedido});
    tx.commit();
    return {};
}

// A new line is first inserted with just its keys and product; from there new and altered lines
// share one UPDATE. The order's status is not tested here, so the caller must have ruled out a
// closed order, as btGravarItemClick does.
int GravarItemPedido(int idPedido, int idLinha, const ItemPedido &item)
{
    SqlTransaction tx(conexao());
    const double q = item.quantidade;
    const double m = item.multiplicador;
    const double total = PedidoCompra::TotalLinha(q, m, item.valorUnitario, item.desconto,
                                                  item.acrescimo);
    const PedidoCompra::ValoresLinha v = PedidoCompra::ValoresDaLinha(
        q, m, item.valorUnitario, item.desconto, item.acrescimo);
    // IPI is taken on the line total after discount and surcharge: 5% on 200 gives 10, kept to two
    // decimals.
    const double valorIpi = ArredondaOuTrunca(item.taxaIpi / 100 * total, 2, QStringLiteral("A"));
    // The product's cost is copied into the line at this moment; a later change of PRCUSTO reaches
    // the line only when it is saved again.
    const double custo = conexao()
                             .value(QStringLiteral("SELECT COALESCE(PRCUSTO, 0) FROM PRODUTO "
                                                   "WHERE ID = :pa0"),
                                    {item.idProduto})
                             .toDouble();
    double quantidadeAntes = 0;
    int linha = idLinha;
    if (linha <= 0) {
        linha = conexao()
                    .value(QStringLiteral("SELECT COALESCE(MAX(ID), 0) + 1 FROM PEDIDO_COMPRA_ITEM "
                                          "WHERE ID_PEDIDO_COMPRA = :pa0"),
                           {idPedido})
                    .toInt();
        conexao().execute(QStringLiteral("INSERT INTO PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, "
                                         "ID_PRODUTO) VALUES (:pa0, :pa1, :pa2)"),
                          {linha, idPedido, item.idProduto});
    } else {
        // This must be read before the UPDATE below overwrites it, or the difference passed to
        // moverRelacionados would always be 0.
        quantidadeAntes = conexao()
                              .value(QStringLiteral("SELECT COALESCE(QUANTIDADE, 0) FROM "
                                                    "PEDIDO_COMPRA_ITEM WHERE ID = :pa0 AND "
                                                    "ID_PEDIDO_COMPRA = :pa1"),
                                     {linha, idPedido})
                              .toDouble();
    }
    SqlParams p;
    p[QStringLiteral("ID")] = linha;
    p[QStringLiteral("PEDIDO")] = idPedido;
    p[QStringLiteral("CFOP")] = item.cfop;
    p[QStringLiteral("VU")] = item.valorUnitario;
    p[QStringLiteral("CUSTO")] = custo;
    p[QStringLiteral("QTD")] = q;
    p[QStringLiteral("TD")] = v.taxaDesconto;
    p[QStringLiteral("VD")] = v.valorDesconto;
    p[QStringLiteral("TA")] = v.taxaAcrescimo;
    p[QStringLiteral("VA")] = v.valorAcrescimo;
    p[QStringLiteral("TOTAL")] = total;
    p[QStringLiteral("BASE")] = total;
    // The whole quantity is outstanding again, in step with QUANTIDADE_ENTREGUE = 0 in the
    // statement below: saving a line restarts its receipt count.
    p[QStringLiteral("SALDO")] = q;
    p[QStringLiteral("TICMS")] = item.taxaIcms;
    p[QStringLiteral("VICMS")] = total * item.taxaIcms / 100;
    p[QStringLiteral("TIPI")] = item.taxaIpi;
    p[QStringLiteral("VIPI")] = valorIpi;
    p[QStringLiteral("TST")] = item.taxaIcmsSt;
    p[QStringLiteral("CST")] = item.cst;
    p[QStringLiteral("NCM")] = item.ncm;
    p[QStringLiteral("UN")] = item.idUnidadeMedida;
    // Both keys are needed because line numbers repeat between orders. ID_PRODUTO is left out, so
    // an altered line keeps the product it was inserted with, while IND_AUTORIZACAO goes back to
    // 'N'.
    conexao().execute(
        QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET ID_CFOP = :CFOP, VALOR_UNITARIO = :VU, "
                       "PRECO_CUSTO = :CUSTO, QUANTIDADE = :QTD, QUANTIDADE_ENTREGUE = 0, "
                       "TAXA_DESCONTO = :TD, VALOR_DESCONTO = :VD, TAXA_ACRESCIMO = :TA, "
                       "VALOR_ACRESCIMO = :VA, VALOR_TOTAL = :TOTAL, BASE_ICMS = :BASE, "
                       "TAXA_ICMS = :TICMS, VALOR_ICMS = :VICMS, TAXA_IPI = :TIPI, VALOR_IPI = :VIPI, "
                       "TAXA_ICMS_ST = :TST, VALOR_ICMS_ST = 0, VALOR_PIS = 0, VALOR_COFINS = 0, "
                       "CST = :CST, NCM = :NCM, ID_UNIDADE_MEDIDA = :UN, SALDO_RECEBER = :SALDO, "
                       "IND_AUTORIZACAO = 'N' WHERE ID = :ID AND ID_PEDIDO_COMPRA = :PEDIDO"),
        p);
    // A new line passes its full quantity, since quantidadeAntes is 0; a line changed from 5 to 8
    // passes 3.
    moverRelacionados(idPedido, item.idProduto, q - quantidadeAntes);
    // The totals are read back from the table, so this has to follow the line's UPDATE.
    GravarTotaisPedido(idPedido);
    tx.commit();
    return linha;
}

void ExcluirItemPedido(int idPedido, int idLinha, int idUsuario)
{
    SqlTransaction tx(conexao());
    QSqlQuery q = conexao().query(QStringLiteral("SELECT ID_PRODUTO, COALESCE(QUANTIDADE, 0) FROM "
                                                 "PEDIDO_COMPRA_ITEM WHERE ID = :pa0 AND "
                                                 "ID_PEDIDO_COMPRA = :pa1"),
                                  {idLinha, idPedido});
    // Product and quantity are read while the line still exists, and the negated quantity takes
    // back what the line had added.
    if (q.next())
        moverRelacionados(idPedido, q.value(0).toInt(), -q.value(1).toDouble());
    purchasingData().ExcluirRegPedidoItem(idLinha, idPedido, idUsuario);
    GravarTotaisPedido(idPedido);
    tx.commit();
}

// Takes the header's discount, surcharge and freight as amounts, combines them with the stored
// lines, and writes back the rates and sums derived from them.
void GravarTotaisPedido(int idPedido)
{
    QSqlQuery cab = conexao().query(
        QStringLiteral("SELECT COALESCE(STATUS_PEDIDO, 'N'), COALESCE(VALOR_DESCONTO, 0), "
                       "COALESCE(VALOR_ACRESCIMO, 0), COALESCE(VALOR_FRETE, 0) FROM PEDIDO_COMPRA "
                       "WHERE ID = :pa0"),
        {idPedido});
    // A missing or closed order is left untouched without an error. Rewriting a closed one could
    // make its total differ from the instalments already forecast.
    if (!cab.next() || texto(cab.value(0)) == QLatin1String("S"))
        return;
    const PedidoCompra::CabecalhoTotais cabecalho{cab.value(1).toDouble(), cab.value(2).toDouble(),
                                                  cab.value(3).toDouble()};
    QList<PedidoCompra::LinhaTotais> linhas;
    QSqlQuery q = conexao().query(
        QStringLiteral("SELECT COALESCE(I.QUANTIDADE, 0), COALESCE(U.MULTIPLICADOR, 1), "
                       "COALESCE(I.VALOR_UNITARIO, 0), COALESCE(I.PRECO_CUSTO, 0), "
                       "COALESCE(I.VALOR_IPI, 0), COALESCE(I.VALOR_DESCONTO, 0), "
                       "COALESCE(I.VALOR_ACRESCIMO, 0) FROM PEDIDO_COMPRA_ITEM I "
                       "LEFT JOIN UNIDADEMEDIDA U ON U.ID = I.ID_UNIDADE_MEDIDA "
                       "WHERE I.ID_PEDIDO_COMPRA = :pa0"),
        {idPedido});
    while (q.next()) {
        // COALESCE covers a line without a unit; a stored multiplier of 0 is also taken as 1, so
        // it cannot wipe out the line's quantity.
        double m = q.value(1).toDouble();
        linhas.append({q.value(0).toDouble(), m == 0 ? 1 : m, q.value(2).toDouble(),
                       q.value(3).toDouble(), q.value(4).toDouble(), q.value(5).toDouble(),
                       q.value(6).toDouble()});
    }
    const PedidoCompra::TotaisPedido t = PedidoCompra::CalcularTotais(linhas, cabecalho);
    conexao().execute(
        QStringLiteral("UPDATE PEDIDO_COMPRA SET DESCONTO_ITENS = :pa0, TAXA_DESCONTO = :pa1, "
                       "ACRESCIMO_ITENS = :pa2, TAXA_ACRESCIMO = :pa3, VALOR_IPI = :pa4, "
                       "VALOR_TOTAL_PRODUTOS = :pa5, VALOR_TOTAL_NOTA = :pa6 WHERE ID = :pa7"),
        {t.descontoItens, t.taxaDesconto, t.acrescimoItens, t.taxaAcrescimo, t.ipi, t.bruto,
         t.liquido, idPedido});
}

} // namespace PedidoCompraServico
