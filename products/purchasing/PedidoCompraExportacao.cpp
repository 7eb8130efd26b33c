/*
 * Copies a purchase order for another supplier, turns it into entry notas and settles it, all
 * through SQL on the purchasing connection. New rows are mostly made by INSERT ... SELECT from the
 * order's own rows, with the session's company and user and the business clock's date bound in.
 * QUANTIDADE_EXPORTADA on each order line links one export to the next: it holds what earlier
 * notas took, and a partial export sends only the growth beyond it. The total export copies the
 * order as it stands while no line has such a quantity, and otherwise hands the rest of each line
 * to the partial export. Each public operation that writes opens its transaction before its first
 * write and commits last.
 */
#include "products/purchasing/PedidoCompraExportacao.h"

#include "core/Money.h"
#include "data/BusinessClock.h"
#include "data/ClientSession.h"
#include "data/ServerConnections.h"
#include "products/purchasing/ConexaoCompras.h"
#include "products/purchasing/PedidoCompraCalculos.h"
#include "platform/Exceptions.h"

#include <QDateTime>
#include <QLocale>
#include <QMap>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace PedidoCompraServico {

namespace {

using ConexaoCompras::conexao;

void informar(const Progresso &progresso, const QString &texto)
{
    // The callback is optional, and calling an empty std::function throws std::bad_function_call.
    if (progresso)
        progresso(texto);
}

// The header columns a replica and an entry nota take from the order as they are. Each records
// the user who made it, not the order's.
const char *const kCabecalhoCopiado =
    "ID_CFOP, ID_TRANSPORTADORA, ID_ECF, VALOR_TOTAL_PRODUTOS, VALOR_TOTAL_NOTA, "
    "VALOR_DESCONTO, TAXA_DESCONTO, DESCONTO_ITENS, VALOR_ACRESCIMO, TAXA_ACRESCIMO, "
    "BASE_CALC_ICMS, VALOR_ICMS, BASE_CALC_ICMS_ST, VALOR_ICMS_ST, VALOR_IPI, VALOR_PIS, "
    "VALOR_COFINS, VALOR_FRETE, VALOR_SEGURO, OUTRAS_DESPESAS_ACESSORIAS, QUANTIDADE_FATURA";

// The line columns a replica and a nota item take from the order line as they are.
const char *const kLinhaCopiada =
    "VALOR_UNITARIO, PRECO_CUSTO, TAXA_DESCONTO, TAXA_ACRESCIMO, TAXA_ICMS, TAXA_PIS, TAXA_IPI, "
    "TAXA_ISSQN, TAXA_ICMS_ST, CST, NCM";

// A line of the order with its unit's multiplier (1 when the unit has none), by line number.
QSqlQuery linhasDoPedido(int idPedido, const QString &condicao = {})
{
    // The condition is pasted in after the WHERE, so it has to begin with " AND". The LEFT JOINs
    // keep a line whose unit or product is absent. A multiplier of NULL or 0 reads as 1, so
    // multiplying by it cannot wipe out a line's quantity. The X prefix keeps the joined columns
    // apart from those of I.*.
    return conexao().query(
        QStringLiteral("SELECT I.*, COALESCE(NULLIF(U.MULTIPLICADOR, 0), 1) AS XMULTIPLICADOR, "
                       "P.DESCRICAOECF AS XDESCRICAOECF FROM PEDIDO_COMPRA_ITEM I "
                       "LEFT JOIN UNIDADEMEDIDA U ON U.ID = I.ID_UNIDADE_MEDIDA "
                       "LEFT JOIN PRODUTO P ON P.ID = I.ID_PRODUTO "
                       "WHERE I.ID_PEDIDO_COMPRA = :pa0 ")
            + condicao + QStringLiteral(" ORDER BY I.ID"),
        {idPedido});
}

double num(const QSqlQuery &q, const char *campo)
{
    // A NULL column reads as 0, so the sums built on it need no NULL handling of their own.
    return q.value(QString::fromLatin1(campo)).toDouble();
}

// Writes a nota item: the line's copied columns with the quantity and values given.
void inserirItemNota(int idNota, int item, const QSqlQuery &linha, double quantidade,
                     const PedidoCompra::ParteExportada &v)
{
    // The quantity is a separate argument because v.quantidade is in the line's own unit while the
    // nota item is in base units; v.quantidade is not read here.
    SqlParams p;
    p[QStringLiteral("NOTA")] = idNota;
    p[QStringLiteral("ITEM")] = item;
    p[QStringLiteral("PEDIDO")] = linha.value(QStringLiteral("ID_PEDIDO_COMPRA"));
    // Line IDs count from 1 within an order, so a line is found only by ID and order together.
    p[QStringLiteral("LINHA")] = linha.value(QStringLiteral("ID"));
    p[QStringLiteral("QTD")] = quantidade;
    p[QStringLiteral("TOTAL")] = v.valorTotal;
    p[QStringLiteral("VD")] = v.valorDesconto;
    p[QStringLiteral("VA")] = v.valorAcrescimo;
    p[QStringLiteral("BASE")] = v.baseIcms;
    p[QStringLiteral("ICMS")] = v.valorIcms;
    p[QStringLiteral("PIS")] = v.valorPis;
    p[QStringLiteral("COFINS")] = v.valorCofins;
    p[QStringLiteral("IPI")] = v.valorIpi;
    p[QStringLiteral("ISSQN")] = v.valorIssqn;
    p[QStringLiteral("ST")] = v.valorIcmsSt;
    // The copied columns fill %1 twice, in the target list and in the SELECT, which keeps both in
    // the same order. A column added to kLinhaCopiada must therefore exist under the same name in
    // NOTAFISCAL_ITEM as well as in PEDIDO_COMPRA_ITEM, and in the replica's INSERT it must not be
    // listed a second time.
    conexao().execute(
        QStringLiteral("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, "
                       "QUANTIDADE, VALOR_TOTAL, VALOR_DESCONTO, VALOR_ACRESCIMO, BASE_ICMS, "
                       "VALOR_ICMS, VALOR_PIS, VALOR_COFINS, VALOR_IPI, VALOR_ISSQN, VALOR_ICMS_ST, %1) "
                       "SELECT :ITEM, :NOTA, ID_PRODUTO, ID_CFOP, :QTD, :TOTAL, :VD, :VA, :BASE, "
                       ":ICMS, :PIS, :COFINS, :IPI, :ISSQN, :ST, %1 FROM PEDIDO_COMPRA_ITEM "
                       "WHERE ID = :LINHA AND ID_PEDIDO_COMPRA = :PEDIDO")
            .arg(QLatin1String(kLinhaCopiada)),
        p);
}

// The whole of a line's values, as the order keeps them.
PedidoCompra::ParteExportada valoresDaLinha(const QSqlQuery &l)
{
    // ExportarPedidoTotal writes these values unchanged, while ExportarPedidoParcial feeds them to
    // ParteDaEntrega to get a share of them.
    PedidoCompra::ParteExportada v;
    v.quantidade = num(l, "QUANTIDADE");
    v.valorTotal = num(l, "VALOR_TOTAL");
    v.valorDesconto = num(l, "VALOR_DESCONTO");
    v.valorAcrescimo = num(l, "VALOR_ACRESCIMO");
    v.valorIpi = num(l, "VALOR_IPI");
    v.valorIcms = num(l, "VALOR_ICMS");
    v.baseIcms = num(l, "BASE_ICMS");
    v.valorPis = num(l, "VALOR_PIS");
    v.valorCofins = num(l, "VALOR_COFINS");
    v.valorIssqn = num(l, "VALOR_ISSQN");
    v.valorIcmsSt = num(l, "VALOR_ICMS_ST");
    return v;
}

// Running sums of the items a partial export writes. They replace the whole order's values that
// inserirNota first puts in the nota's header; the total export keeps those and needs no sums.
struct TotaisNota
{
    double produtos = 0, nota = 0, desconto = 0, taxaDesconto = 0, acrescimo = 0,
           taxaAcrescimo = 0, baseIcms = 0, icms = 0, icmsSt = 0, ipi = 0, pis = 0, cofins = 0;
};

// The entry nota's header, with the order's values.
int inserirNota(int idPedido)
{
    // Runs inside the caller's transaction, so an exception from here leaves before the caller's
    // commit. The header starts with the whole order's amounts, which is final for a total export
    // and provisional for a partial one.
    const int idNota = serverConnections().GenID(QStringLiteral("NOTAFISCAL"));
    const QDateTime agora = businessClock().agora();
    SqlParams p;
    p[QStringLiteral("NOTA")] = idNota;
    p[QStringLiteral("EMPRESA")] = clientSession().idEmpresa_DM;
    p[QStringLiteral("DIA")] = agora.date();
    p[QStringLiteral("HORA")] = agora.time();
    p[QStringLiteral("PEDIDO")] = idPedido;
    p[QStringLiteral("USUARIO")] = clientSession().IDUsuario;
    // The payment form is reduced to one character: blank or NULL becomes "0", and a text such as
    // "02" passes through INTEGER and comes out as "2". Issue, entry and change dates are all the
    // same business day.
    conexao().execute(
        QStringLiteral("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, NUMERO, SERIE, "
                       "STATUS_NOTA, TIPO_OPERACAO, INDICADOR_FORMA_PAGAMENTO, DATA_EMISSAO, "
                       "DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, DATA_ALT, ACRESCIMO_ITENS, "
                       "XMLNFEGERADO, XMLNFEENVIADO, ID_PEDIDO, ID_USUARIO, %1) "
                       "SELECT :NOTA, :EMPRESA, ID_FORNECEDOR, '0', '0', 'E', 'E', "
                       "CAST(CAST(COALESCE(NULLIF(TRIM(FORMA_PAGAMENTO), ''), '0') AS INTEGER) "
                       "AS CHAR(1)), :DIA, :DIA, :HORA, :DIA, ACRESCIMO_ITENS, 'N', 'N', ID, "
                       ":USUARIO, %1 FROM PEDIDO_COMPRA WHERE ID = :PEDIDO")
            .arg(QLatin1String(kCabecalhoCopiado)),
        p);
    // Its audit row goes with it: without one, nothing is written.
    if (!clientSession().ExecutaSQLLog(
            clientSession().IDUsuario, QStringLiteral("I"),
            QStringLiteral("ID Inseridos: ID:%1 (exportação do pedido de compra %2)")
                .arg(idNota)
                .arg(idPedido),
            QDateTime::currentDateTime(), QStringLiteral("NotaFiscal")))
        throw Error(QStringLiteral("O registro de auditoria da nota não pôde ser gravado."));
    return idNota;
}

// A percentage cut, not rounded, to two places: 2 over 3 gives 66.66. A gross of 0 gives 0 instead
// of a division by zero.
double taxaSobre(double valor, double bruto)
{
    return bruto != 0 ? TruncaValor(valor / bruto * 100, 2) : 0.0;
}

} // namespace

// A missing source returns 0 before any number is generated or transaction opened. The header goes
// in first, then one line per source line, and the new number is returned only after the commit.
int ReplicarPedido(int idOrigem, int idFornecedor, const Progresso &progresso)
{
    if (!conexao().exists(QStringLiteral("SELECT 1 FROM PEDIDO_COMPRA WHERE ID = :pa0"), {idOrigem}))
        return 0;
    SqlTransaction tx(conexao());
    const int idNovo = serverConnections().GenID(QStringLiteral("PEDIDO_COMPRA"));
    const QDate hoje = businessClock().agora().date();
    SqlParams p;
    p[QStringLiteral("NOVO")] = idNovo;
    p[QStringLiteral("EMPRESA")] = clientSession().idEmpresa_DM;
    p[QStringLiteral("FORNECEDOR")] = idFornecedor;
    p[QStringLiteral("HOJE")] = hoje;
    p[QStringLiteral("ORIGEM")] = idOrigem;
    p[QStringLiteral("USUARIO")] = clientSession().IDUsuario;
    // The dates are all today's, including billing and expected delivery, rather than the
    // source's. STATUS_PEDIDO starts as 'N', so RecusaExportacao turns the replica away until that
    // status becomes 'S'.
    conexao().execute(
        QStringLiteral("INSERT INTO PEDIDO_COMPRA (ID, ID_EMPRESA, ID_FORNECEDOR, "
                       "ID_PRACA_FATURAMENTO_EMPRESA, FORMA_PAGAMENTO, TIPO_OPERACAO, OBSERVACOES, "
                       "ID_COLABORADOR, STATUS_PEDIDO, CANCELADA, SALDADO, STATUS_AUTORIZACAO, "
                       "ID_USUARIO_AUTORIZACAO, DATA_EMISSAO, DATA_FATURAMENTO, "
                       "DATA_PREVISTA_ENTREGA, DATA_ENTREGA, DATA_ALT, ID_USUARIO, %1) "
                       "SELECT :NOVO, :EMPRESA, :FORNECEDOR, ID_PRACA_FATURAMENTO_EMPRESA, "
                       "FORMA_PAGAMENTO, TIPO_OPERACAO, OBSERVACOES, ID_COLABORADOR, 'N', 'N', 'N', "
                       "'N', 0, :HOJE, :HOJE, :HOJE, :HOJE, :HOJE, :USUARIO, %1 FROM PEDIDO_COMPRA "
                       "WHERE ID = :ORIGEM")
            .arg(QLatin1String(kCabecalhoCopiado)),
        p);
    QSqlQuery l = linhasDoPedido(idOrigem);
    int linha = 0;
    while (l.next()) {
        // Whole units; a half goes to the even neighbour (2.5 gives 2).
        const double quantidade = std::nearbyint(num(l, "QUANTIDADE"));
        SqlParams i;
        i[QStringLiteral("LINHA")] = ++linha;
        i[QStringLiteral("NOVO")] = idNovo;
        i[QStringLiteral("QTD")] = quantidade;
        // The source order is bound next to the line ID because the same ID exists in other
        // orders, this replica included.
        i[QStringLiteral("ORIGEM")] = idOrigem;
        i[QStringLiteral("ID")] = l.value(QStringLiteral("ID"));
        // Nothing of the replica is delivered yet: all of it is still to receive.
        conexao().execute(
            QStringLiteral("INSERT INTO PEDIDO_COMPRA_ITEM (ID, ID_PEDIDO_COMPRA, ID_PRODUTO, "
                           "ID_CFOP, QUANTIDADE, QUANTIDADE_ENTREGUE, SALDO_RECEBER, VALOR_TOTAL, "
                           "VALOR_DESCONTO, VALOR_ACRESCIMO, BASE_ICMS, VALOR_ICMS, VALOR_COFINS, "
                           "VALOR_PIS, VALOR_IPI, VALOR_ISSQN, VALOR_ICMS_ST, ID_UNIDADE_MEDIDA, "
                           "QTDE_CAIXA, IND_AUTORIZACAO, %1) "
                           "SELECT :LINHA, :NOVO, ID_PRODUTO, ID_CFOP, :QTD, 0, :QTD, VALOR_TOTAL, "
                           "VALOR_DESCONTO, VALOR_ACRESCIMO, BASE_ICMS, VALOR_ICMS, VALOR_COFINS, "
                           "VALOR_PIS, VALOR_IPI, VALOR_ISSQN, VALOR_ICMS_ST, ID_UNIDADE_MEDIDA, "
                           "QTDE_CAIXA, 'N', %1 FROM PEDIDO_COMPRA_ITEM "
                           "WHERE ID = :ID AND ID_PEDIDO_COMPRA = :ORIGEM")
                .arg(QLatin1String(kLinhaCopiada)),
            i);
        informar(progresso, QStringLiteral("Replicando item: ")
                                + l.value(QStringLiteral("XDESCRICAOECF")).toString().trimmed());
    }
    tx.commit();
    return idNovo;
}

// Reads the order without changing it. NULL counts as 'N' for both flags, so an order with no
// status is refused as not validated, and one with no settled flag is still open. The checks run
// in turn, and the first that fails gives the message.
QString RecusaExportacao(int idPedido)
{
    QSqlQuery q = conexao().query(QStringLiteral("SELECT COALESCE(STATUS_PEDIDO, 'N'), "
                                                 "COALESCE(SALDADO, 'N') FROM PEDIDO_COMPRA "
                                                 "WHERE ID = :pa0"),
                                  {idPedido});
    if (!q.next())
        return QStringLiteral("Atenção...\rPedido não localizado.");
    if (q.value(0).toString().trimmed() != QLatin1String("S"))
        return QStringLiteral("Atenção...\rPedido NÃO está validado, não pode ser exportado.");
    if (q.value(1).toString().trimmed() == QLatin1String("S"))
        return QStringLiteral("Atenção...\rPedido ja saldado, não pode ser exportado.");
    return {};
}

// Refusals come back before the transaction opens. After that there are two ways through: a line
// with something exported already sends the work to ExportarPedidoParcial, otherwise the order is
// copied whole.
ResultadoExportacao ExportarPedidoTotal(int idPedido, const Progresso &progresso)
{
    ResultadoExportacao r;
    r.recusa = RecusaExportacao(idPedido);
    if (!r.recusa.isEmpty())
        return r;
    SqlTransaction tx(conexao());
    // What a partial export sent already does not go again: the nota takes the rest of each line.
    if (conexao().exists(QStringLiteral("SELECT 1 FROM PEDIDO_COMPRA_ITEM WHERE ID_PEDIDO_COMPRA = :pa0 "
                                        "AND COALESCE(QUANTIDADE_EXPORTADA, 0) > 0"),
                         {idPedido})) {
        // Each line is declared fully delivered. With quantity 10 and 4 exported, 10 is passed and
        // 6 go out. With 12 exported of 10, 12 is passed: passing 10 would be below what was
        // exported and the partial export would refuse it.
        QList<EntregaLinha> resto;
        QSqlQuery l = linhasDoPedido(idPedido);
        while (l.next())
            resto.append({l.value(QStringLiteral("ID")).toInt(),
                          qMax(num(l, "QUANTIDADE_EXPORTADA"), num(l, "QUANTIDADE"))});
        // The partial export opens its own SqlTransaction while this one is still open, so the
        // settled flag below belongs to the same outer unit of work.
        r = ExportarPedidoParcial(idPedido, resto, progresso);
        conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET SALDADO = 'S' WHERE ID = :pa0"), {idPedido});
        tx.commit();
        return r;
    }
    // No totals are recomputed on this path: the header values that inserirNota copies already
    // describe the whole order.
    r.idNota = inserirNota(idPedido);
    QSqlQuery l = linhasDoPedido(idPedido);
    int item = 0;
    // A line of 3 in a unit of multiplier 12 becomes an item of 36. Items are numbered from 1 as
    // they are written, independently of the order line's ID.
    while (l.next()) {
        // Quantities go in base units.
        inserirItemNota(r.idNota, ++item, l, num(l, "QUANTIDADE") * num(l, "XMULTIPLICADOR"),
                        valoresDaLinha(l));
        informar(progresso, QStringLiteral("Exportando item: ")
                                + l.value(QStringLiteral("XDESCRICAOECF")).toString().trimmed());
    }
    // Recording the full quantity as exported is what stops a later partial export from sending it
    // again, since only growth beyond it counts.
    conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET QUANTIDADE_ENTREGUE = QUANTIDADE, "
                                     "QUANTIDADE_EXPORTADA = QUANTIDADE, SALDO_RECEBER = 0 "
                                     "WHERE ID_PEDIDO_COMPRA = :pa0"),
                      {idPedido});
    informar(progresso, QStringLiteral("Pedido exportado para a Nota Fiscal de Entrada Número: ")
                            + QString::number(r.idNota));
    conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET ID_NOTAFISCAL_EXPORTADO = :pa0, "
                                     "SALDADO = 'S' WHERE ID = :pa1"),
                      {r.idNota, idPedido});
    tx.commit();
    return r;
}

// Works in passes: lock and read the lines, check every delivery, then write the items while
// summing them, and last correct the nota's header with those sums. Here the order only has to
// exist; its status and settled flag are tested in ExportarPedidoTotal's path through
// RecusaExportacao.
ResultadoExportacao ExportarPedidoParcial(int idPedido, const QList<EntregaLinha> &entregas,
                                          const Progresso &progresso)
{
    ResultadoExportacao r;
    if (!conexao().exists(QStringLiteral("SELECT 1 FROM PEDIDO_COMPRA WHERE ID = :pa0"), {idPedido})) {
        r.recusa = QStringLiteral("Pedido não encontrado!");
        return r;
    }
    SqlTransaction tx(conexao());
    // The lines are locked before their exported quantities are read: a second workstation
    // exporting the same order waits here and then sees what this one sent.
    conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET QUANTIDADE_EXPORTADA = "
                                     "COALESCE(QUANTIDADE_EXPORTADA, 0) WHERE ID_PEDIDO_COMPRA = :pa0"),
                      {idPedido});
    // What each line had sent before this call, by line ID. It is read after the lock and not
    // updated later, so both the check and the growth are measured from the same starting point;
    // each line is to appear once in entregas.
    QMap<int, double> exportado;
    // Gross product value (quantity x multiplier x unit price) of the whole order and of the part
    // already exported. Their ratio decides how freight and the other expenses are shared out.
    double produtosPedido = 0, produtosAntes = 0;
    {
        QSqlQuery l = linhasDoPedido(idPedido);
        while (l.next()) {
            const double quantidade = num(l, "QUANTIDADE");
            const double valor = quantidade * num(l, "XMULTIPLICADOR") * num(l, "VALOR_UNITARIO");
            exportado.insert(l.value(QStringLiteral("ID")).toInt(), num(l, "QUANTIDADE_EXPORTADA"));
            produtosPedido += valor;
            // The guard avoids dividing by a zero quantity, and the share stops at 1. A line worth
            // 50.00 with 4 of 10 exported adds 20.00; with 12 of 10 exported it adds 50.00, not
            // 60.00.
            if (quantidade > 0)
                produtosAntes += valor * qMin(1.0, num(l, "QUANTIDADE_EXPORTADA") / quantidade);
        }
    }
    // Every delivery is checked before the nota is created, so one bad line refuses the whole
    // export instead of leaving some items written.
    for (const EntregaLinha &e : entregas) {
        const double antes = exportado.value(e.idLinha);
        // The margin absorbs floating-point noise and differences under half a hundredth: with 5
        // exported, 4.996 passes and 4.99 is refused.
        if (e.entregueAgora < antes - 0.005) {
            QSqlQuery l = linhasDoPedido(idPedido, QStringLiteral(" AND I.ID = %1").arg(e.idLinha));
            l.next();
            r.recusa = QStringLiteral("Atenção...\rO item %1 já foi exportado para nota de entrada "
                                      "com %2 entregue(s): a quantidade entregue não pode ser menor.")
                           .arg(l.value(QStringLiteral("XDESCRICAOECF")).toString().trimmed(),
                                QLocale(QLocale::Portuguese, QLocale::Brazil).toString(antes));
            // Leaves without reaching the commit.
            return r;
        }
    }
    r.idNota = inserirNota(idPedido);
    TotaisNota t;
    // Starts from what was exported before, so lines not named in entregas still count with their
    // earlier share.
    double produtosDepois = produtosAntes;
    int item = 0;
    for (const EntregaLinha &e : entregas) {
        QSqlQuery l = linhasDoPedido(idPedido, QStringLiteral(" AND I.ID = %1").arg(e.idLinha));
        // A line ID that is not in this order is passed over.
        if (!l.next())
            continue;
        const double quantidade = num(l, "QUANTIDADE");
        const double antes = exportado.value(e.idLinha);
        // Saved before the growth is known, so a line that sends nothing still has its quantities
        // written. What is left to receive stops at 0: 12 delivered of 10 leaves 0, not -2.
        conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET QUANTIDADE_ENTREGUE = :pa0, "
                                         "QUANTIDADE_EXPORTADA = :pa0, SALDO_RECEBER = :pa1 "
                                         "WHERE ID = :pa2 AND ID_PEDIDO_COMPRA = :pa3"),
                          {e.entregueAgora, qMax(0.0, quantidade - e.entregueAgora), e.idLinha,
                           idPedido});
        // Both ends are capped at the ordered quantity, matching the cap used for produtosAntes.
        // With quantity 10, going from 8 to 12 adds the value of 2 units, not 4.
        if (quantidade > 0)
            produtosDepois += num(l, "XMULTIPLICADOR") * num(l, "VALOR_UNITARIO")
                              * (qMin(quantidade, e.entregueAgora) - qMin(quantidade, antes));
        const PedidoCompra::ParteExportada linha = valoresDaLinha(l);
        PedidoCompra::LinhaExportavel exportavel;
        exportavel.quantidade = quantidade;
        exportavel.valorTotal = linha.valorTotal;
        exportavel.valorDesconto = linha.valorDesconto;
        exportavel.valorAcrescimo = linha.valorAcrescimo;
        exportavel.valorIpi = linha.valorIpi;
        exportavel.valorIcms = linha.valorIcms;
        exportavel.baseIcms = linha.baseIcms;
        exportavel.valorPis = linha.valorPis;
        exportavel.valorCofins = linha.valorCofins;
        exportavel.valorIssqn = linha.valorIssqn;
        exportavel.valorIcmsSt = linha.valorIcmsSt;
        // A line of 10 going from 4 to 7 gives a part of 3, with the line's values in that
        // proportion.
        const auto parte = PedidoCompra::ParteDaEntrega(exportavel, antes, e.entregueAgora);
        // Without growth there is no item, and since the counter moves only on writing, the item
        // numbers stay consecutive.
        if (!parte)
            continue;
        // The part is in the line's unit, while the unit price is per base unit: 2 of multiplier
        // 12 at 1.50 make an item of 24 and add 36.00 to the products.
        const double m = num(l, "XMULTIPLICADOR");
        inserirItemNota(r.idNota, ++item, l, parte->quantidade * m, *parte);
        t.produtos += parte->quantidade * m * num(l, "VALOR_UNITARIO");
        t.nota += parte->valorTotal;
        // A line with a surcharge carries no discount.
        if (parte->valorAcrescimo > 0)
            t.acrescimo += parte->valorAcrescimo;
        else
            t.desconto += parte->valorDesconto;
        t.baseIcms += parte->baseIcms;
        t.icms += parte->valorIcms;
        t.icmsSt += parte->valorIcmsSt;
        t.ipi += parte->valorIpi;
        t.pis += parte->valorPis;
        t.cofins += parte->valorCofins;
        informar(progresso, QStringLiteral("Exportando item: ") + QString::number(e.idLinha));
    }
    // Rounded before the rates are taken, so they are computed over the same products amount the
    // nota shows.
    t.produtos = ArredondaOuTrunca(t.produtos, 2, QStringLiteral("A"));
    t.taxaDesconto = taxaSobre(t.desconto, t.produtos);
    t.taxaAcrescimo = taxaSobre(t.acrescimo, t.produtos);
    // The order's freight, insurance and other expenses go with the products they came with:
    // each nota takes the rounded share of everything exported so far less the share of what
    // was exported before it, so the notas of a whole delivery add up to the order's amounts.
    QSqlQuery cab = conexao().query(QStringLiteral("SELECT COALESCE(VALOR_FRETE, 0), "
                                                   "COALESCE(VALOR_SEGURO, 0), "
                                                   "COALESCE(OUTRAS_DESPESAS_ACESSORIAS, 0) "
                                                   "FROM PEDIDO_COMPRA WHERE ID = :pa0"),
                                    {idPedido});
    // The row is there, because the order's existence was checked on entry.
    cab.next();
    // Example: freight 10.00 on products of 300.00 delivered in three parts of 100.00. The rounded
    // running shares are 3.33, 6.67 and 10.00, so the notas take 3.33, 3.34 and 3.33, which add up
    // to 10.00. Rounding each third by itself would give 9.99.
    const auto parteDe = [&](double valor) {
        // With no product value there is nothing to share by; this also avoids dividing by zero.
        if (produtosPedido <= 0)
            return 0.0;
        const auto ate = [&](double produtos) {
            return ArredondaOuTrunca(valor * qMin(1.0, produtos / produtosPedido), 2,
                                     QStringLiteral("A"));
        };
        // Subtracting two rounded doubles can leave a tiny binary remainder, so the difference is
        // rounded again.
        return ArredondaOuTrunca(ate(produtosDepois) - ate(produtosAntes), 2, QStringLiteral("A"));
    };
    const double frete = parteDe(cab.value(0).toDouble());
    const double seguro = parteDe(cab.value(1).toDouble());
    const double outras = parteDe(cab.value(2).toDouble());
    // The order's net total counts its freight; the nota's does too.
    t.nota += frete;
    // Overwrites the whole-order amounts copied by inserirNota. A name such as :pa12 is a position
    // in the value list, so a new value has to go at the end or the names must be renumbered. The
    // discount and surcharge each fill two columns, because in this nota they come from the items
    // alone.
    conexao().execute(
        QStringLiteral("UPDATE NOTAFISCAL SET VALOR_TOTAL_PRODUTOS = :pa0, VALOR_TOTAL_NOTA = :pa1, "
                       "VALOR_DESCONTO = :pa2, DESCONTO_ITENS = :pa2, TAXA_DESCONTO = :pa3, "
                       "VALOR_ACRESCIMO = :pa4, ACRESCIMO_ITENS = :pa4, TAXA_ACRESCIMO = :pa5, "
                       "BASE_CALC_ICMS = :pa6, VALOR_ICMS = :pa7, BASE_CALC_ICMS_ST = 0, "
                       "VALOR_ICMS_ST = :pa8, VALOR_IPI = :pa9, VALOR_PIS = :pa10, "
                       "VALOR_COFINS = :pa11, VALOR_FRETE = :pa13, VALOR_SEGURO = :pa14, "
                       "OUTRAS_DESPESAS_ACESSORIAS = :pa15 WHERE ID = :pa12"),
        {t.produtos, t.nota, t.desconto, t.taxaDesconto, t.acrescimo, t.taxaAcrescimo, t.baseIcms,
         t.icms, t.icmsSt, t.ipi, t.pis, t.cofins, r.idNota, frete, seguro, outras});
    informar(progresso, QStringLiteral("Pedido exportado para a Nota Fiscal de Entrada Número: ")
                            + QString::number(r.idNota));
    // Once nothing is left to receive the order is settled.
    conexao().execute(
        QStringLiteral("UPDATE PEDIDO_COMPRA SET ID_NOTAFISCAL_EXPORTADO = :pa0, SALDADO = "
                       "CASE WHEN EXISTS (SELECT 1 FROM PEDIDO_COMPRA_ITEM I WHERE "
                       "I.ID_PEDIDO_COMPRA = PEDIDO_COMPRA.ID AND COALESCE(I.SALDO_RECEBER, 0) > 0) "
                       "THEN COALESCE(SALDADO, 'N') ELSE 'S' END WHERE ID = :pa1"),
        {r.idNota, idPedido});
    // The line locks last until here, so a waiting workstation then reads the new exported
    // quantities.
    tx.commit();
    return r;
}

// Marks deliveries and settles the order without making a nota; QUANTIDADE_EXPORTADA stays as it
// was.
void SaldarTodosItens(int idPedido, const Progresso &progresso)
{
    SqlTransaction tx(conexao());
    QSqlQuery l = linhasDoPedido(idPedido);
    while (l.next()) {
        // The fraction is dropped, not rounded: a quantity of 2.7 counts as 2 delivered.
        const double entregue = std::trunc(num(l, "QUANTIDADE"));
        // Only raises the delivered quantity. A line already at 2.7 of 2.7 is not pulled down to
        // 2, and NULL counts as 0.
        conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA_ITEM SET QUANTIDADE_ENTREGUE = :pa0 "
                                         "WHERE ID = :pa1 AND ID_PEDIDO_COMPRA = :pa2 AND "
                                         "COALESCE(QUANTIDADE_ENTREGUE, 0) < :pa0"),
                          {entregue, l.value(QStringLiteral("ID")), idPedido});
        informar(progresso, QStringLiteral("Aguarde... Saldando o item: ")
                                + l.value(QStringLiteral("ID_PRODUTO")).toString());
    }
    // From here on RecusaExportacao refuses the order as already settled.
    conexao().execute(QStringLiteral("UPDATE PEDIDO_COMPRA SET SALDADO = 'S' WHERE ID = :pa0"),
                      {idPedido});
    tx.commit();
}

} // namespace PedidoCompraServico
