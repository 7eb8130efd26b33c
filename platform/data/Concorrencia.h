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
// again in a new transaction.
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
};

// The failure of a Qt call as the program's error: the database's message and SQLCODE, or,
// for another workstation's change of the same row, a ConflitoDeAtualizacao (its message the
// one above): the engine's wording never reaches the user.
DatabaseError erroDoBanco(const QSqlError &erro);

// A posting that, read again under lock inside its transaction, can no longer be made (a title
// settled meanwhile, a sale closed by another workstation): the transaction is undone and the
// message, in the system's words, is shown once.
class RecusaDaPostagem : public Error
{
public:
    using Error::Error;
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
