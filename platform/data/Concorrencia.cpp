/*
 * Tells a row another transaction holds or has changed apart from other database failures, and
 * puts both into words for the user. Engine errors pass through erroDoBanco, which translates the
 * text and then classifies it by message, code or type. The locking reads run a query in a loop
 * and hand each failure to EsperaPorTrava, which either lets them try again or throws once the
 * time allowed is spent. Callers that catch the error use recusaOuConflito first and textoDaRecusa
 * for what to show. The table names used in messages are shared by all threads behind one mutex.
 */
#include "platform/data/Concorrencia.h"

#include "platform/data/FirebirdTransactions.h"
#include "platform/data/SqlConnection.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QMutex>
#include <QRegularExpression>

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
    // Tested first because a RegistroEmUso carries the code -913 too and would pass the test
    // below. Here a row in use is not a conflict, while conflitoDeAtualizacao counts it as one.
    if (registroEmUso(e))
        return false;
    return e.sqlCode() == -803 || e.sqlCode() == -913 || e.sqlCode() == -901
           || e.message().contains(QLatin1String("update conflicts"), Qt::CaseInsensitive)
           || e.message().contains(QLatin1String("deadlock"), Qt::CaseInsensitive);
}

bool conflitoDeAtualizacao(const QString &mensagemDoBanco)
{
    // The conflict of an inner step, already told in the user's words.
    if (mensagemDoBanco == mensagemConcorrencia() || mensagemDoBanco == mensagemRegistroEmUso())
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
    // The type and the code settle it before any text is read, so a ConflitoDeAtualizacao built
    // with a message of its own is still recognised.
    if (dynamic_cast<const ConflitoDeAtualizacao *>(&e) || e.sqlCode() == kSqlCodeDeadlock)
        return true;
    for (long codigo : kCodigosConflito) {
        if (e.codes().contains(codigo))
            return true;
    }
    return conflitoDeAtualizacao(e.message());
}

// The text doubles as a mark: conflitoDeAtualizacao compares whole messages with it, so an error
// that wraps it in other words is no longer recognised by its text.
QString mensagemConcorrencia()
{
    return QStringLiteral("Atenção...\nOutra estação de trabalho alterou este registro ao mesmo "
                          "tempo.\nNada foi gravado: tente novamente.");
}

QString mensagemRegistroEmUso()
{
    return QStringLiteral("Atenção...\nEste registro está em uso em outra estação de trabalho, "
                          "que ainda não terminou o que faz com ele.\nNada foi gravado: tente "
                          "novamente daqui a pouco.");
}

ConflitoDeAtualizacao::ConflitoDeAtualizacao()
    : DatabaseError(mensagemConcorrencia(), {}, kSqlCodeDeadlock)
{
}

ConflitoDeAtualizacao::ConflitoDeAtualizacao(const QString &mensagem)
    : DatabaseError(mensagem, {}, kSqlCodeDeadlock)
{
}

RegistroEmUso::RegistroEmUso() : ConflitoDeAtualizacao(mensagemRegistroEmUso()) {}

// A narrower test than conflitoDeAtualizacao: each text accepted here is accepted there as well,
// but a bare "deadlock" or "update conflicts" does not say that the row is still held.
bool registroEmUso(const QString &mensagem)
{
    return mensagem == mensagemRegistroEmUso()
           || mensagem.contains(QLatin1String("lock time-out on wait transaction"),
                                Qt::CaseInsensitive)
           || mensagem.contains(QLatin1String("lock conflict on no wait transaction"),
                                Qt::CaseInsensitive);
}

bool registroEmUso(const Error &e)
{
    if (dynamic_cast<const RegistroEmUso *>(&e))
        return true;
    const auto *banco = dynamic_cast<const DatabaseError *>(&e);
    // The message is the fallback for errors that lost their type: erroDoBanco returns a plain
    // DatabaseError by value, so a RegistroEmUso coming from it is known only by its text.
    return banco && registroEmUso(banco->message());
}

namespace {

// Built on the first call, so names can be registered whatever the order of static initialisation.
// Hold travaDosNomes() while using the table.
QHash<QString, QString> &nomesDeTabelas()
{
    static QHash<QString, QString> nomes;
    return nomes;
}

QMutex &travaDosNomes()
{
    static QMutex trava;
    return trava;
}

// Lookup ignores case, as nomearTabela stores the key in upper case. A table without a name, or
// with an empty one, gives "registros da tabela X".
QString nomeDaTabela(const QString &tabela)
{
    QMutexLocker trava(&travaDosNomes());
    const QString nome = nomesDeTabelas().value(tabela.toUpper());
    return nome.isEmpty() ? QStringLiteral("registros da tabela %1").arg(tabela) : nome;
}

// Answers the first group of the pattern, trimmed. No match and an empty group both give an empty
// string, so callers test only for that.
QString capturado(const QString &texto, const QString &padrao)
{
    const QRegularExpressionMatch m = QRegularExpression(padrao).match(texto);
    return m.hasMatch() ? m.captured(1).trimmed() : QString();
}

} // namespace

void nomearTabela(const QString &tabela, const QString &nome)
{
    QMutexLocker trava(&travaDosNomes());
    nomesDeTabelas().insert(tabela.toUpper(), nome);
}

// Text that fits none of the cases comes back unchanged; erroDoBanco depends on this to find the
// engine's conflict wording after the translation.
QString mensagemDoBanco(const QString &texto)
{
    const auto tem = [&texto](const char *trecho) {
        return texto.contains(QLatin1String(trecho), Qt::CaseInsensitive);
    };
    if (tem("violation of FOREIGN KEY constraint")) {
        const QString tabela = capturado(texto, QStringLiteral("on table \"([^\"]+)\""));
        // The same violation has two sides: rows that still point to this one, or a row pointing
        // to one that does not exist. Only the first carries this phrase.
        if (tem("references are present")) {
            // Said without the gender of the rows' name ("vendas", "pagamentos").
            return QStringLiteral("Há %1 que dependem deste registro: ele não pode ser excluído "
                                  "nem ter a chave alterada enquanto existirem.\nNada foi "
                                  "gravado.")
                .arg(nomeDaTabela(tabela));
        }
        // The key the row names, as the engine shows it ("ID_LANCAMENTO" = 7).
        const QString chave =
            capturado(texto, QStringLiteral("key value is \\((.*?)\\)\\s*(?:-|$)"));
        // Both values go in one arg() call, so a "%2" inside a table's name is not taken for a
        // place to fill.
        return QStringLiteral("O que se quis gravar em %1 aponta para um registro que não "
                              "existe%2: ele pode ter sido excluído em outra estação de "
                              "trabalho.\nNada foi gravado.")
            .arg(nomeDaTabela(tabela),
                 chave.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(chave));
    }
    if (tem("string right truncation")) {
        const QString tamanho = capturado(texto, QStringLiteral("expected length (\\d+)"));
        return QStringLiteral("Um texto é maior do que o campo do banco de dados comporta%1.\n"
                              "Nada foi gravado: encurte o texto e tente de novo.")
            .arg(tamanho.isEmpty() ? QString()
                                   : QStringLiteral(" (até %1 caracteres)").arg(tamanho));
    }
    if (tem("Cannot transliterate character")) {
        return QStringLiteral("Um texto tem um caractere que o banco de dados não guarda neste "
                              "campo (um emoji ou a letra de outro alfabeto, por exemplo).\n"
                              "Nada foi gravado: retire o caractere e tente de novo.");
    }
    return texto;
}

DatabaseError erroDoBanco(const QSqlError &erro)
{
    // toInt() gives 0 when the native code is not a number; the classification then rests on the
    // message alone.
    DatabaseError e(mensagemDoBanco(SqlConnection::errorText(erro)), {},
                    erro.nativeErrorCode().toInt());
    // Must come before the conflict test, which is also true for a row in use and would give the
    // less exact message.
    if (registroEmUso(e))
        return RegistroEmUso();
    if (conflitoDeAtualizacao(e))
        return ConflitoDeAtualizacao();
    return e;
}

namespace {

qint64 agoraMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

// Two clocks: m_inicio covers the whole wait and is not restarted, while tentativa() restarts
// m_inicioTentativa for each try.
EsperaPorTrava::EsperaPorTrava() : m_inicio(agoraMs()), m_inicioTentativa(m_inicio) {}

EsperaPorTrava::~EsperaPorTrava()
{
    // Takes back the waiting notice only if one was given. Exceptions are swallowed because this
    // may run while again()'s own exception unwinds the stack, where a second one would end the
    // program.
    if (m_avisado) {
        try {
            FirebirdTransactions::notifyWaiting(false);
        } catch (...) {
        }
    }
}

void EsperaPorTrava::tentativa()
{
    m_inicioTentativa = agoraMs();
}

// Never answers false: it returns true to try again or throws. It does not sleep; the waiting
// happens in the engine during the query.
bool EsperaPorTrava::again(const QSqlError &erro)
{
    const QString texto = SqlConnection::errorText(erro);
    const bool conflito = conflitoDeAtualizacao(texto);
    if (!conflito)
        throw erroDoBanco(erro);
    const qint64 agora = agoraMs();
    // The engine's wait for one slice ended (its message may name the time-out or only the
    // conflict): the other workstation still holds the row. A conflict sooner than that is the
    // other transaction's commit: the row is read again as it now stands.
    const bool presa = registroEmUso(texto)
                       || agora - m_inicioTentativa
                              >= FirebirdTransactions::kLockSliceSeconds * 1000LL - 150;
    // The 150 ms absorb a wait that ends slightly early: with a limit of 10 s, a conflict at 9.9 s
    // is already the last. Tested before the notice, so a wait that is over is not announced.
    if (agora - m_inicio >= FirebirdTransactions::lockTimeoutSeconds() * 1000LL - 150) {
        if (presa)
            throw RegistroEmUso();
        throw ConflitoDeAtualizacao();
    }
    if (presa) {
        m_avisado = true;
        FirebirdTransactions::notifyWaiting(true);
    }
    return true;
}

QList<QSqlRecord> lerTodasComTrava(SqlConnection &conexao, const QString &sql,
                                   const QVariantList &params)
{
    EsperaPorTrava espera;
    while (true) {
        // Must precede the query: again() measures from here whether the engine waited a full
        // slice.
        espera.tentativa();
        QSqlQuery q = conexao.query(sql, params);
        // Declared inside the loop so that rows gathered before a conflict are dropped and not
        // returned twice.
        QList<QSqlRecord> linhas;
        while (q.next()) {
            QSqlRecord linha = q.record();
            for (int i = 0; i < linha.count(); ++i)
                linha.setValue(i, SqlConnection::unpadded(linha.field(i), q.value(i)));
            linhas << linha;
        }
        // Each row is locked as it is fetched: a conflict shows only there, and the rows are
        // read again from the first (the ones already locked stay this transaction's).
        if (!q.lastError().isValid())
            return linhas;
        // Copied before finish() closes the statement, which is done before the next try runs the
        // query anew.
        const QSqlError erro = q.lastError();
        q.finish();
        espera.again(erro);
    }
}

std::optional<QSqlRecord> lerComTrava(SqlConnection &conexao, const QString &sql,
                                      const QVariantList &params)
{
    // Every row the query gives is fetched, and so locked, though only the first is returned. No
    // row gives nullopt; a conflict that outlasts the wait throws.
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

// Meant for errors recusaOuConflito accepted: any other error would also be told as a concurrent
// change.
QString textoDaRecusa(const Error &e)
{
    if (dynamic_cast<const RecusaDaPostagem *>(&e))
        return e.message();
    return registroEmUso(e) ? mensagemRegistroEmUso() : mensagemConcorrencia();
}
