#include "finance/banking/bank/UnidentifiedCredits.h"

#include "data/BusinessClock.h"
#include "data/ServerConnections.h"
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

} // namespace

QList<Credito> emAberto(int idEmpresa, double valor)
{
    QList<Credito> creditos;
    QSqlQuery q = serverConnections().Conexao->query(
        QStringLiteral(
            "SELECT L.ID_BANCO_CONTA, L.IDENTIDADE, E.ID, E.DATA, E.VALOR_CREDITO, E.DESCRICAO, "
            "B.NOME, BC.AGENCIA, BC.NUM_CONTA, L.NOSSO_NUMERO, R.NUMERO_ARQUIVO, L.LINHA FROM "
            "RETORNO_COBRANCA_LINHA L JOIN BANCO_CONTA_EXTRATO E ON E.ID = "
            "L.ID_BANCO_CONTA_EXTRATO JOIN RETORNO_COBRANCA R ON R.ID = L.ID_RETORNO_COBRANCA "
            "JOIN BANCO_CONTA BC ON BC.ID = L.ID_BANCO_CONTA AND BC.ID_EMPRESA = L.ID_EMPRESA "
            "LEFT JOIN BANCO B ON B.ID = BC.ID_BANCO WHERE L.NAO_IDENTIFICADO = 'S' AND "
            "L.ID_EMPRESA = :pa0 AND L.ID_LANCAMENTO_A_RECEBER_PG IS NULL AND E.TIPO = 'C' AND "
            "E.VALOR_CREDITO = :pa1 AND NOT EXISTS (SELECT 1 FROM LANCAMENTO_A_RECEBER_PG P "
            "WHERE P.ID_BANCO_CONTA_EXTRATO = E.ID) ORDER BY E.DATA, E.ID"),
        {idEmpresa, Format::roundHalfAway(valor, 2)});
    while (q.next()) {
        Credito c;
        c.idBancoConta = q.value(0).toInt();
        c.identidade = q.value(1).toString().trimmed();
        c.idExtrato = q.value(2).toInt();
        c.data = q.value(3).toDate();
        c.valor = q.value(4).toDouble();
        c.descricao = q.value(5).toString().trimmed();
        c.conta = QStringLiteral("%1 ag. %2 c/c %3")
                      .arg(q.value(6).toString().trimmed(), q.value(7).toString().trimmed(),
                           q.value(8).toString().trimmed());
        c.nossoNumero = q.value(9).toString().trimmed();
        c.numeroArquivo = q.value(10).toInt();
        c.linha = q.value(11).toInt();
        creditos << c;
    }
    return creditos;
}

QString pergunta(const Credito &c)
{
    return QStringLiteral("Atenção...\nO extrato da conta %1 tem um crédito não identificado de "
                          "%2 em %3, de um retorno do banco (arquivo nº %4, linha %5, nosso nº "
                          "%6: \"%7\").\nSe este recebimento é esse crédito, baixe o título com "
                          "ele: o crédito passa para o título e nenhum dinheiro novo entra no "
                          "caixa nem no banco.\n\nBaixar o título com este crédito não "
                          "identificado?")
        .arg(c.conta, emReais(c.valor), c.data.toString(QStringLiteral("dd/MM/yyyy")))
        .arg(c.numeroArquivo)
        .arg(c.linha)
        .arg(c.nossoNumero, c.descricao);
}

Settlement::Extrato tomar(const Credito &c, const QString &descricao)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const RecusaDaPostagem recusa(
        QStringLiteral("Atenção...\nO crédito não identificado de %1 de %2 já foi usado para "
                       "baixar outro título ou saiu do extrato (em outra estação de trabalho). "
                       "Nada foi gravado.")
            .arg(emReais(c.valor), c.data.toString(QStringLiteral("dd/MM/yyyy"))));
    // The line first, then its statement row, held until the payment commits: a second
    // workstation taking the same credit waits, then finds it taken.
    const std::optional<QSqlRecord> linha = lerComTrava(
        conexao,
        QStringLiteral("SELECT ID_LANCAMENTO_A_RECEBER_PG, ID_BANCO_CONTA_EXTRATO FROM "
                       "RETORNO_COBRANCA_LINHA WHERE ID_BANCO_CONTA = :pa0 AND IDENTIDADE = :pa1 "
                       "WITH LOCK"),
        {c.idBancoConta, c.identidade});
    if (!linha || !linha->value(0).isNull() || linha->value(1).toInt() != c.idExtrato)
        throw recusa;
    const std::optional<QSqlRecord> extrato = lerComTrava(
        conexao,
        QStringLiteral("SELECT VALOR_CREDITO FROM BANCO_CONTA_EXTRATO WHERE ID = :pa0 WITH LOCK"),
        {c.idExtrato});
    if (!extrato
        || conexao.exists(QStringLiteral("SELECT 1 FROM LANCAMENTO_A_RECEBER_PG WHERE "
                                         "ID_BANCO_CONTA_EXTRATO = :pa0"),
                          {c.idExtrato}))
        throw recusa;
    conexao.execute(QStringLiteral("UPDATE BANCO_CONTA_EXTRATO SET DESCRICAO = :pa0, DATA_ALT = "
                                   ":pa1 WHERE ID = :pa2"),
                    {descricao.left(80), businessClock().agora(), c.idExtrato});
    return {c.idBancoConta, c.idExtrato};
}

void vincular(int idPagamento, int idExtrato)
{
    if (idExtrato <= 0)
        return;
    serverConnections().Conexao->execute(
        QStringLiteral("UPDATE RETORNO_COBRANCA_LINHA SET ID_LANCAMENTO_A_RECEBER_PG = :pa0 "
                       "WHERE ID_BANCO_CONTA_EXTRATO = :pa1 AND NAO_IDENTIFICADO = 'S' AND "
                       "ID_LANCAMENTO_A_RECEBER_PG IS NULL"),
        {idPagamento, idExtrato});
}

bool tomado(int idExtrato)
{
    return idExtrato > 0
           && serverConnections().Conexao->exists(
               QStringLiteral("SELECT 1 FROM RETORNO_COBRANCA_LINHA WHERE ID_BANCO_CONTA_EXTRATO "
                              "= :pa0 AND NAO_IDENTIFICADO = 'S' AND ID_LANCAMENTO_A_RECEBER_PG "
                              "IS NOT NULL"),
               {idExtrato});
}

void devolver(int idExtrato)
{
    SqlConnection &conexao = *serverConnections().Conexao;
    const QVariant descricao = conexao.value(
        QStringLiteral("SELECT FIRST 1 DESCRICAO_CREDITO FROM RETORNO_COBRANCA_LINHA WHERE "
                       "ID_BANCO_CONTA_EXTRATO = :pa0 AND NAO_IDENTIFICADO = 'S'"),
        {idExtrato});
    if (!descricao.isNull())
        conexao.execute(QStringLiteral("UPDATE BANCO_CONTA_EXTRATO SET DESCRICAO = :pa0, "
                                       "DATA_ALT = :pa1 WHERE ID = :pa2"),
                        {descricao.toString(), businessClock().agora(), idExtrato});
    conexao.execute(QStringLiteral("UPDATE RETORNO_COBRANCA_LINHA SET ID_LANCAMENTO_A_RECEBER_PG = "
                                   "NULL WHERE ID_BANCO_CONTA_EXTRATO = :pa0 AND "
                                   "NAO_IDENTIFICADO = 'S'"),
                    {idExtrato});
}

} // namespace UnidentifiedCredits
