/*
 * Lets the settlement of a customer's debt be paid with a credit a bank return left unidentified
 * on the statement, in place of new money. A credit's open part is not stored: it is the statement
 * row's VALOR_CREDITO less its uses in RETORNO_COBRANCA_USO, worked out again wherever it is
 * needed. Credits are listed by emAberto and worded by pergunta and perguntaSobra; tomar then
 * locks and checks, and registrar records the use, with the payment row written between the two in
 * one transaction. For a reversal devolver takes back the haver and restores the statement's name,
 * and must run while the payment and use rows still exist.
 */
#include "finance/banking/bank/UnidentifiedCredits.h"

#include "customers/CustomersData.h"
#include "data/BusinessClock.h"
#include "data/ServerConnections.h"
#include "platform/Exceptions.h"
#include "platform/Format.h"
#include "platform/data/Concorrencia.h"
#include "platform/data/SqlConnection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace UnidentifiedCredits {

namespace {

QString emReais(double valor)
{
    return Format::formatFloat(QStringLiteral("R$ #,##0.00"), valor);
}

// Amounts are compared as whole cents, since doubles that print alike may differ. The second
// rounding matters too: 1.15 * 100 is 114.99999999999999 in a double, which a cast would cut to
// 114 and qRound64 makes 115.
qint64 centavos(double valor)
{
    return qRound64(Format::roundHalfAway(valor, 2) * 100);
}

// What payments took of a credit, the customer's credit they kept included.
const char *const kTomado = "(SELECT COALESCE(SUM(U.VALOR + U.VALOR_HAVER), 0) FROM "
                            "RETORNO_COBRANCA_USO U WHERE U.ID_BANCO_CONTA_EXTRATO = E.ID)";

// What no payment took of the credit on statement row `idExtrato`.
double emAberto(SqlConnection &conexao, int idExtrato)
{
    // The subselect in kTomado refers to E.ID, so a query that uses it must name the statement
    // table E. A credit with no use yet has 0 taken and is open in full.
    return conexao
        .value(QStringLiteral("SELECT E.VALOR_CREDITO - %1 FROM BANCO_CONTA_EXTRATO E WHERE "
                              "E.ID = :pa0")
                   .arg(QLatin1String(kTomado)),
               {idExtrato})
        .toDouble();
}

} // namespace

QList<Credito> emAberto(int idEmpresa, double valor)
{
    QList<Credito> creditos;
    // The inner joins leave out a line whose statement row is gone or whose account is not the
    // company's; the LEFT JOIN keeps an account without a bank. The CASE compares the open part,
    // not the original credit: for a `valor` of 150.00, a credit of 200.00 with 50.00 already
    // taken comes ahead of older ones.
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral(
            "SELECT L.ID_BANCO_CONTA, L.IDENTIDADE, E.ID, E.DATA, E.VALOR_CREDITO, "
            "E.VALOR_CREDITO - %1, COALESCE(L.DESCRICAO_CREDITO, E.DESCRICAO), B.NOME, "
            "BC.AGENCIA, BC.NUM_CONTA, L.NOSSO_NUMERO, R.NUMERO_ARQUIVO, L.LINHA FROM "
            "RETORNO_COBRANCA_LINHA L JOIN BANCO_CONTA_EXTRATO E ON E.ID = "
            "L.ID_BANCO_CONTA_EXTRATO JOIN RETORNO_COBRANCA R ON R.ID = L.ID_RETORNO_COBRANCA "
            "JOIN BANCO_CONTA BC ON BC.ID = L.ID_BANCO_CONTA AND BC.ID_EMPRESA = L.ID_EMPRESA "
            "LEFT JOIN BANCO B ON B.ID = BC.ID_BANCO WHERE L.NAO_IDENTIFICADO = 'S' AND "
            "L.ID_EMPRESA = :pa0 AND E.TIPO = 'C' AND E.VALOR_CREDITO > %1 ORDER BY CASE WHEN "
            "E.VALOR_CREDITO - %1 = :pa1 THEN 0 ELSE 1 END, E.DATA, E.ID")
            .arg(QLatin1String(kTomado)),
        {idEmpresa, Format::roundHalfAway(valor, 2)});
    while (q.next()) {
        Credito c;
        c.idBancoConta = q.value(0).toInt();
        c.identidade = q.value(1).toString().trimmed();
        c.idExtrato = q.value(2).toInt();
        c.data = q.value(3).toDate();
        c.valor = q.value(4).toDouble();
        // Rounded because the database's difference is turned into a double, and this figure is
        // both shown to the clerk and compared with the total.
        c.disponivel = Format::roundHalfAway(q.value(5).toDouble(), 2);
        // The return's own name for the credit comes first; the statement's description stands in
        // only when the line kept none.
        c.descricao = q.value(6).toString().trimmed();
        c.conta = QStringLiteral("%1 ag. %2 c/c %3")
                      .arg(q.value(7).toString().trimmed(), q.value(8).toString().trimmed(),
                           q.value(9).toString().trimmed());
        c.nossoNumero = q.value(10).toString().trimmed();
        c.numeroArquivo = q.value(11).toInt();
        c.linha = q.value(12).toInt();
        creditos << c;
    }
    return creditos;
}

QString pergunta(const Credito &c, double total, bool restoEmDinheiro)
{
    QString texto =
        QStringLiteral("Atenção...\nO extrato da conta %1 tem um crédito não identificado de %2 "
                       "em %3, de um retorno do banco (arquivo nº %4, linha %5, nosso nº %6: "
                       "\"%7\").")
            .arg(c.conta, emReais(c.valor), c.data.toString(QStringLiteral("dd/MM/yyyy")))
            .arg(c.numeroArquivo)
            .arg(c.linha)
            .arg(c.nossoNumero, c.descricao);
    // The open part is told only when earlier payments took some of the credit; otherwise it would
    // repeat the amount above.
    if (centavos(c.disponivel) != centavos(c.valor))
        texto += QStringLiteral(" Dele, %1 ainda não foram usados.").arg(emReais(c.disponivel));
    texto += QStringLiteral("\nSe este recebimento é esse crédito, baixe com ele: o crédito passa "
                            "para a baixa e nenhum dinheiro novo entra no caixa nem no banco. ");
    // The sign of the difference picks the closing sentence. With 100.00 open, a total of 80.00
    // gives 2000 and tells of 20.00 left over; a total of 130.00 gives -3000, and the missing
    // 30.00 is either taken in money or left owing, as `restoEmDinheiro` says.
    const qint64 diferenca = centavos(c.disponivel) - centavos(total);
    if (diferenca == 0)
        texto += QStringLiteral("Ele paga os %1 desta baixa.").arg(emReais(total));
    else if (diferenca > 0)
        texto += QStringLiteral("Ele paga os %1 desta baixa e sobram %2, que ficam como haver do "
                                "cliente ou continuam como crédito não identificado.")
                     .arg(emReais(total), emReais(double(diferenca) / 100));
    else if (restoEmDinheiro)
        texto += QStringLiteral("Ele cobre %1 dos %2 desta baixa: o restante, %3, entra como "
                                "escolhido, no caixa ou no banco.")
                     .arg(emReais(c.disponivel), emReais(total),
                          emReais(double(-diferenca) / 100));
    else
        texto += QStringLiteral("Ele cobre %1 dos %2 desta baixa: é baixado só o que ele cobre, "
                                "e o restante continua em aberto.")
                     .arg(emReais(c.disponivel), emReais(total));
    return texto + QStringLiteral("\n\nBaixar com este crédito não identificado?");
}

// Only words the question. A remainder kept as haver has to reach registrar as its `haver`, where
// it counts as taken; one that is not recorded there simply stays open.
QString perguntaSobra(double sobra, const QString &cliente)
{
    return QStringLiteral("Atenção...\nSobram %1 do crédito não identificado. Guardar como "
                          "haver de %2, para usar em compras futuras?\n(Não: continuam no "
                          "extrato como crédito não identificado.)")
        .arg(emReais(sobra), cliente.trimmed());
}

// Writes nothing: it locks, checks and names the rows. The credit still counts as open until
// registrar inserts the use, so both calls belong to the same transaction.
Settlement::Extrato tomar(const Credito &c, double valor)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    // Built before the checks because each of them refuses with this same message.
    const RecusaDaPostagem recusa(
        QStringLiteral("Atenção...\nO crédito não identificado de %1 de %2 já foi usado ou saiu "
                       "do extrato (em outra estação de trabalho): não tem mais os %3 desta "
                       "baixa. Nada foi gravado.")
            .arg(emReais(c.valor), c.data.toString(QStringLiteral("dd/MM/yyyy")),
                 emReais(valor)));
    // The line first, then its statement row, held until the payment commits: a second
    // workstation taking the same credit waits, then finds what this one took.
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao,
        QStringLiteral("SELECT ID_BANCO_CONTA_EXTRATO FROM RETORNO_COBRANCA_LINHA WHERE "
                       "ID_BANCO_CONTA = :pa0 AND IDENTIDADE = :pa1 WITH LOCK"),
        {c.idBancoConta, c.identidade});
    // The credit was offered from an earlier read. A line that is gone, or that now points to
    // another statement row, means the offer is out of date.
    if (!linha || linha->value(0).toInt() != c.idExtrato)
        throw recusa;
    const std::optional<QSqlRecord> extrato = lerComTrava(
        conexao,
        QStringLiteral("SELECT VALOR_CREDITO FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0 WITH LOCK"),
        {c.idExtrato});
    if (!extrato)
        throw recusa;
    // Read only after both rows are held: a figure read earlier could miss what another
    // workstation was taking at that moment.
    const double aberto = emAberto(conexao, c.idExtrato);
    // Compared in cents, and nothing or less is refused as well. Of a credit of 100.00 with 60.00
    // taken, 40.00 passes and 40.01 is refused.
    if (centavos(valor) <= 0 || centavos(valor) > centavos(aberto))
        throw recusa;
    return {c.idBancoConta, c.idExtrato};
}

void registrar(const Credito &c, const QString &colunaPagamento, int idPagamento, double valor,
               double haver, int idCliente, const QString &cliente)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    // The company comes from the return's line and not from the session, so the use and the
    // customer's haver fall to the company that owns the credit.
    const int empresa =
        conexao
            .value(QStringLiteral("SELECT ID_EMPRESA FROM RETORNO_COBRANCA_LINHA WHERE "
                                  "ID_BANCO_CONTA = :pa0 AND IDENTIDADE = :pa1"),
                   {c.idBancoConta, c.identidade})
            .toInt();
    // Rounded once, ahead of both writes, so the haver recorded in the use and the one added to
    // the customer are the same figure, the one devolver takes back later. A fraction that rounds
    // to 0 adds no haver.
    haver = Format::roundHalfAway(haver, 2);
    // The column is one of the two payment tables' links, named by the settlement itself.
    conexao.execute(QStringLiteral("INSERT INTO RETORNO_COBRANCA_USO (ID, ID_EMPRESA, "
                                   "ID_BANCO_CONTA_EXTRATO, %1, VALOR, VALOR_HAVER) VALUES "
                                   "(GEN_ID(GEN_RETORNO_COBRANCA_USO_ID, 1), :pa0, :pa1, :pa2, "
                                   ":pa3, :pa4)")
                        .arg(colunaPagamento),
                    {empresa, c.idExtrato, idPagamento, Format::roundHalfAway(valor, 2), haver});
    // The use is already inserted here; going on after a failure would record a haver the customer
    // never received.
    if (haver > 0 && !customersData().InserirAlterarTotalTroca(idCliente, empresa, haver))
        abortSilently(); // the credit service told the user
    // Read after the insert, so it counts this use. Of a credit of 100.00, a payment of 60.00
    // leaves the statement's description alone; the one that takes the last 40.00 puts its
    // customer's name there, cut to 80 characters.
    const double aberto = emAberto(conexao, c.idExtrato);
    if (centavos(aberto) <= 0)
        conexao.execute(QStringLiteral("UPDATE BANCO_CONTA_EXTRATO SET DESCRICAO = :pa0, "
                                       "DATA_ALT = :pa1 WHERE ID = :pa2"),
                        {cliente.trimmed().left(80), businessClock().agora(), c.idExtrato});
}

// Goes by the return's line alone, so it is also true for an unidentified credit that no payment
// has used. A payment without a statement row (0) is answered without a query.
bool tomado(int idExtrato)
{
    return idExtrato > 0
           && serverConnections().Conexao->exists(
               QStringLiteral("SELECT 1 FROM RETORNO_COBRANCA_LINHA WHERE ID_BANCO_CONTA_EXTRATO "
                              "= :pa0 AND NAO_IDENTIFICADO = 'S'"),
               {idExtrato});
}

// Leaves the rows of RETORNO_COBRANCA_USO as they are: the credit is open again only once those
// are gone, since they are what kTomado sums. `colunaPagamento` goes into the SQL text itself, so
// it must be a fixed column name and never typed text; any name but the cheque's is handled as a
// title's payment.
void devolver(const QString &colunaPagamento, const QList<int> &idsPagamentos, int idEmpresa)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    // The customer whose credit a use kept: the title's or the returned cheque's.
    const QString cliente =
        colunaPagamento == QLatin1String("ID_CHEQUE_EXTERNO_DEV_PAGTO")
            ? QStringLiteral("(SELECT C.ID_CLIENTE FROM CHEQUE_EXTERNO_DEV_PAGTO P JOIN "
                             "CHEQUE_EXTERNO C ON C.ID = P.ID_CHEQUE_EXTERNO WHERE P.ID = "
                             "U.ID_CHEQUE_EXTERNO_DEV_PAGTO)")
            : QStringLiteral("(SELECT R.ID_CLIENTE FROM LANCAMENTO_A_RECEBER_PG P JOIN "
                             "LANCAMENTO_A_RECEBER R ON R.ID = P.ID_LANCAMENTO_A_RECEBER WHERE "
                             "P.ID = U.ID_LANCAMENTO_A_RECEBER_PG)");
    for (const int idPagamento : idsPagamentos) {
        // A payment that took no unidentified credit has no use, so the loop below passes over it.
        // The customer is found through the payment row, which is why that row must still be
        // there.
        QSqlQuery usos = conexao.query(
            QStringLiteral("SELECT U.ID_BANCO_CONTA_EXTRATO, U.VALOR_HAVER, %1 FROM "
                           "RETORNO_COBRANCA_USO U WHERE U.%2 = :pa0")
                .arg(cliente, colunaPagamento),
            {idPagamento});
        while (usos.next()) {
            const int idExtrato = usos.value(0).toInt();
            const double haver = usos.value(1).toDouble();
            // The haver is taken back first; when the customer no longer has it, the refusal stops
            // the reversal before this credit's statement row is renamed.
            if (centavos(haver) > 0)
                customersData().retirarHaver(
                    usos.value(2).toInt(), idEmpresa, haver,
                    QStringLiteral("Atenção...\nO que sobrou do crédito não identificado foi "
                                   "guardado como haver do cliente, e o cliente já o usou: o "
                                   "Saldo em Haver agora é de %1, menos que os %2 guardados.\nO "
                                   "pagamento não foi estornado."));
            const QVariant descricao = conexao.value(
                QStringLiteral("SELECT FIRST 1 DESCRICAO_CREDITO FROM RETORNO_COBRANCA_LINHA "
                               "WHERE ID_BANCO_CONTA_EXTRATO = :pa0 AND NAO_IDENTIFICADO = 'S'"),
                {idExtrato});
            // With no name kept by the return there is nothing to restore, and the statement keeps
            // its present description.
            if (!descricao.isNull())
                conexao.execute(QStringLiteral("UPDATE BANCO_CONTA_EXTRATO SET DESCRICAO = :pa0, "
                                               "DATA_ALT = :pa1 WHERE ID = :pa2"),
                                {descricao.toString(), businessClock().agora(), idExtrato});
        }
    }
}

} // namespace UnidentifiedCredits
