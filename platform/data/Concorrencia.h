#pragma once

#include "platform/Exceptions.h"

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariantList>
#include <optional>

class QSqlError;
class SqlConnection;

// Whether a statement failed because another workstation holds or wrote the same row or key
// first (a duplicate key, an update conflict, a lock, a deadlock): work that meets it may run
// again in a new transaction. A record in use past the lock wait is not one: the wait is over.
bool conflitoDeConcorrencia(const DatabaseError &e);

// Whether a statement met another workstation's change of the same row, or its hold on it (an
// update conflict, a lock conflict, a deadlock). A duplicate key is not one: it is a value
// taken, not a record changed.
bool conflitoDeAtualizacao(const DatabaseError &e);
bool conflitoDeAtualizacao(const QString &mensagemDoBanco);

// The one message a user sees when another workstation changed the record first: nothing of
// the work was written, and it may be tried again.
QString mensagemConcorrencia();

// Another workstation changed the record the work was writing: the work's transaction is undone
// and the user is told with mensagemConcorrencia(), whatever the engine said.
class ConflitoDeAtualizacao : public DatabaseError
{
public:
    ConflitoDeAtualizacao();

protected:
    explicit ConflitoDeAtualizacao(const QString &mensagem);
};

// The one message a user sees when another workstation held the record for longer than the
// posting waits: it changed nothing yet, and nothing of this posting was written.
QString mensagemRegistroEmUso();

// Another workstation holds the record the work wanted (its posting is still open) for longer
// than the lock wait: the work's transaction is undone and the user is told with
// mensagemRegistroEmUso(). A kind of ConflitoDeAtualizacao for whoever treats both alike; a
// caller that passes over a record in use tells it with registroEmUso().
class RegistroEmUso : public ConflitoDeAtualizacao
{
public:
    RegistroEmUso();
};

// Whether the work failed because a record was in use on another workstation past the wait
// (the error itself, or its message as an inner step reported it). Work that meets it is not
// run again by itself: it has already waited.
bool registroEmUso(const Error &e);
bool registroEmUso(const QString &mensagem);

// The failure of a Qt call as the program's error: the database's message and SQLCODE, or,
// for another workstation's change of the same row, a ConflitoDeAtualizacao (its message the
// one above): the engine's wording never reaches the user. The refusals a user's work meets
// are said in the user's words (mensagemDoBanco): a row others depend on, a row pointing at
// one that is gone, a text longer than its column or with a character its column's character
// set lacks.
DatabaseError erroDoBanco(const QSqlError &erro);

// The engine's text of a refused statement in the user's words, or the text itself when it is
// none of the refusals above.
QString mensagemDoBanco(const QString &textoDoBanco);

// How those messages name the rows of a table ("pagamentos de contas a receber"): the area
// that keeps the table says it once. A table without a name is called by its own.
void nomearTabela(const QString &tabela, const QString &nome);

// A posting that, read again under lock inside its transaction, can no longer be made (a title
// settled meanwhile, a sale closed by another workstation): the transaction is undone and the
// message, in the system's words, is shown once.
class RecusaDaPostagem : public Error
{
public:
    using Error::Error;
};

// Runs a statement again while another workstation's lock keeps it from running: each failure
// is handed to again(), which says whether to run it once more (the engine's wait for the lock
// ended, or the other transaction committed and the row can be read as it now stands) and
// raises the error to give up with once lockTimeoutSeconds() have passed. While it waits, the
// wait hook is told so (the window paints and says that it waits); it is told the wait is over
// when the object goes.
class EsperaPorTrava
{
public:
    EsperaPorTrava();
    ~EsperaPorTrava();
    EsperaPorTrava(const EsperaPorTrava &) = delete;
    EsperaPorTrava &operator=(const EsperaPorTrava &) = delete;

    // Call before each run of the statement.
    void tentativa();
    // `erro` is the failed run's: true to run it again; otherwise it throws what the user is
    // told (RegistroEmUso, ConflitoDeAtualizacao or the database's error).
    bool again(const QSqlError &erro);

private:
    qint64 m_inicio = 0;
    qint64 m_inicioTentativa = 0;
    bool m_avisado = false;
};

// Reads the one row that `sql` selects (a select of one table that ends in "with lock") and
// holds it for the rest of the caller's transaction: another workstation's posting of the same
// row waits for this one and then reads the row as this one left it. Empty when there is no
// such row; a wait beyond the lock time raises DatabaseError (a conflict).
std::optional<QSqlRecord> lerComTrava(SqlConnection &conexao, const QString &sql,
                                      const QVariantList &params = {});

// The same for every row `sql` selects, in its order.
QList<QSqlRecord> lerTodasComTrava(SqlConnection &conexao, const QString &sql,
                                   const QVariantList &params = {});

// Whether a posting failed because it was refused under lock or met another workstation's
// change: the user is told with textoDaRecusa(), a warning, not an error of the program.
bool recusaOuConflito(const Error &e);
// The refusal's own text, or mensagemConcorrencia() for another workstation's change.
QString textoDaRecusa(const Error &e);
