#include "platform/data/Concorrencia.h"

#include "platform/data/SqlConnection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// The engine's codes of a row held or changed by another transaction: deadlock (which the
// engine also reports for an update conflict), lock conflict, update conflict, lock time-out.
constexpr long kCodigosConflito[] = {335544336L, 335544345L, 335544451L, 335544510L};
constexpr int kSqlCodeDeadlock = -913;

} // namespace

bool conflitoDeConcorrencia(const DatabaseError &e)
{
    return e.sqlCode() == -803 || e.sqlCode() == -913 || e.sqlCode() == -901
           || e.message().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive)
           || e.message().contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

bool conflitoDeAtualizacao(const QString &mensagemDoBanco)
{
    // The conflict of an inner step, already told in the user's words.
    if (mensagemDoBanco == mensagemConcorrencia())
        return true;
    for (const char *texto : {"update conflicts with concurrent update", "deadlock",
                              "lock conflict on no wait transaction",
                              "lock time-out on wait transaction"}) {
        if (mensagemDoBanco.contains(QLatin1String(texto), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool conflitoDeAtualizacao(const DatabaseError &e)
{
    if (dynamic_cast<const ConflitoDeAtualizacao *>(&e) || e.sqlCode() == kSqlCodeDeadlock)
        return true;
    for (long codigo : kCodigosConflito) {
        if (e.codes().contains(codigo))
            return true;
    }
    return conflitoDeAtualizacao(e.message());
}

QString mensagemConcorrencia()
{
    return QStringLiteral("Atenção...\nOutra estação de trabalho alterou este registro ao mesmo "
                          "tempo.\nNada foi gravado: tente novamente.");
}

ConflitoDeAtualizacao::ConflitoDeAtualizacao()
    : DatabaseError(mensagemConcorrencia(), {}, kSqlCodeDeadlock)
{
}

DatabaseError erroDoBanco(const QSqlError &erro)
{
    DatabaseError e(SqlConnection::errorText(erro), {}, erro.nativeErrorCode().toInt());
    if (conflitoDeAtualizacao(e))
        return ConflitoDeAtualizacao();
    return e;
}

QList<QSqlRecord> lerTodasComTrava(SqlConnection &conexao, const QString &sql,
                                   const QVariantList &params)
{
    QSqlQuery q = conexao.query(sql, params);
    QList<QSqlRecord> linhas;
    while (q.next()) {
        QSqlRecord linha = q.record();
        for (int i = 0; i < linha.count(); ++i)
            linha.setValue(i, SqlConnection::unpadded(linha.field(i), q.value(i)));
        linhas << linha;
    }
    // Each row is locked as it is fetched: a conflict shows only there.
    if (q.lastError().isValid())
        throw erroDoBanco(q.lastError());
    return linhas;
}

std::optional<QSqlRecord> lerComTrava(SqlConnection &conexao, const QString &sql,
                                      const QVariantList &params)
{
    const QList<QSqlRecord> linhas = lerTodasComTrava(conexao, sql, params);
    if (linhas.isEmpty())
        return std::nullopt;
    return linhas.first();
}

bool recusaOuConflito(const Error &e)
{
    if (dynamic_cast<const RecusaDaPostagem *>(&e))
        return true;
    const auto *banco = dynamic_cast<const DatabaseError *>(&e);
    return banco && conflitoDeAtualizacao(*banco);
}

QString textoDaRecusa(const Error &e)
{
    return dynamic_cast<const RecusaDaPostagem *>(&e) ? e.message() : mensagemConcorrencia();
}
