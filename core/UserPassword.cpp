/*
 * Keeps the state of MASTER, the USUARIO row with key 0, in that row's SENHA column: empty, a
 * pending value made of a prefix and a random token, or a stored password. leaveFirstStartMark
 * puts the same token in the column and in a file beside the database, and ownersFirstStart later
 * compares the two. setMasterPassword ends the pending state by overwriting the column and then
 * deleting the file. The mark's path is derived from the database path on both sides, so both must
 * name the same file.
 */
#include "core/UserPassword.h"

#include "core/PasswordHash.h"
#include "platform/Exceptions.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/AesGcm.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

// MASTER's password value while its first password waits for the owner's first start.
const char kPendingPrefix[] = "$N1$";
// A multiple of 3, so the base64 text has no padding; with the 4-character prefix the stored value
// takes 28 characters.
constexpr int kTokenBytes = 18; // 24 base64 characters

// A missing MASTER row and an empty password both come back as an empty string;
// masterNeedsPassword has to tell them apart and so runs the query itself.
QString masterValue(SqlConnection &connection)
{
    const QVariant senha =
        connection.value(QStringLiteral("SELECT SENHA FROM USUARIO WHERE PKIDUSUARIO = 0"));
    return senha.isValid() ? senha.toString().trimmed() : QString();
}

bool isPending(const QString &value)
{
    return value.startsWith(QLatin1String(kPendingPrefix));
}

// The database file a connection opens itself; empty for a database on a server.
QString ownFile(SqlConnection &connection)
{
    const QString database = connection.params().database;
    if (database.isEmpty() || FirebirdConnect::serverOf(database))
        return {};
    return QFileInfo(database).absoluteFilePath();
}

} // namespace

namespace UserPassword {

QString problem(const QString &password)
{
    // The length is tested first, so five blanks are refused for their length and only 6 to 12
    // blanks reach the second message.
    if (password.size() < 6 || password.size() > 12)
        return QStringLiteral("Atenção...\nA Senha deve ter no minomo 6 digitos e máximo 12 "
                              "digitos.");
    if (password.trimmed().isEmpty())
        return QStringLiteral("Atenção...\nA Senha não pode ser em branco.");
    return {};
}

bool masterNeedsPassword(SqlConnection &connection)
{
    const QVariant senha =
        connection.value(QStringLiteral("SELECT SENHA FROM USUARIO WHERE PKIDUSUARIO = 0"));
    // No MASTER row at all: nobody to give a password to.
    if (!senha.isValid())
        return false;
    const QString value = senha.toString().trimmed();
    return value.isEmpty() || isPending(value);
}

QString masterLogin(SqlConnection &connection)
{
    return connection.value(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE PKIDUSUARIO = 0"))
        .toString()
        .trimmed();
}

void setMasterPassword(SqlConnection &connection, const QString &password)
{
    const QString why = problem(password);
    if (!why.isEmpty())
        throw Error(why);
    {
        // The new password and the cleared counts are committed together. The mark is removed only
        // after this block: if the commit throws, the pending value and its file still match and
        // the first start can be tried again.
        SqlTransaction transaction(connection);
        connection.execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0, DT_ALT = current_date "
                                          "WHERE PKIDUSUARIO = 0"),
                           {PasswordHash::hash(password)});
        // The owner's own way in: no workstation's wrong passwords hold MASTER any longer.
        connection.execute(QStringLiteral("DELETE FROM LOGIN_FALHAS WHERE LOGIN = (SELECT LOGIN "
                                          "FROM USUARIO WHERE PKIDUSUARIO = 0)"));
        transaction.commit();
    }
    const QString file = ownFile(connection);
    if (!file.isEmpty())
        QFile::remove(firstStartMarkPath(file));
}

QString firstStartMarkPath(const QString &databaseFile)
{
    return databaseFile + QStringLiteral(".senha-master-pendente");
}

void leaveFirstStartMark(SqlConnection &connection, const QString &databaseFile)
{
    const QByteArray token = AesGcm::randomBytes(kTokenBytes).toBase64();

    // Owner-only from its first byte, and never a file someone else left at that name.
    const QString path = firstStartMarkPath(databaseFile);
    QFile::remove(path);
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A short write counts as a failure too, since a truncated token would never match the column.
    bool written = fd >= 0 && ::write(fd, token.constData(), size_t(token.size())) == token.size();
    if (fd >= 0)
        written = ::fsync(fd) == 0 && written;
    // Taken before close and remove, which can change errno.
    const QString reason = QString::fromLocal8Bit(strerror(errno));
    if (fd >= 0)
        ::close(fd);
    if (!written) {
        QFile::remove(path);
        throw Error(QStringLiteral("Não foi possível gravar %1: %2").arg(path, reason));
    }
    // The column is written only once the token is on disk, so a file failure leaves the database
    // as it was. The WHERE clause replaces an earlier pending token but leaves a real password
    // alone.
    SqlTransaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0 WHERE PKIDUSUARIO = 0 "
                                      "AND (SENHA = '' OR SENHA STARTING WITH :pa1)"),
                       {QString::fromLatin1(kPendingPrefix) + QString::fromLatin1(token),
                        QString::fromLatin1(kPendingPrefix)});
    transaction.commit();
}

bool ownersFirstStart(SqlConnection &connection)
{
    const QString file = ownFile(connection);
    if (file.isEmpty())
        return false;
    const QString value = masterValue(connection);
    if (!isPending(value))
        return false;
    QFile mark(firstStartMarkPath(file));
    if (!mark.open(QIODevice::ReadOnly))
        return false;
    const QByteArray token = mark.read(64).trimmed();
    // An empty mark is refused explicitly, because a column holding just the prefix would
    // otherwise equal it. sizeof counts the closing null, so 5 - 1 = 4 characters are skipped to
    // reach the token.
    return !token.isEmpty()
           && PasswordHash::sameBytes(token, value.mid(int(sizeof kPendingPrefix) - 1).toLatin1());
}

bool anotherUserCanLogIn(SqlConnection &connection)
{
    // A null ATIVO counts as active, while a null or empty SENHA counts as having no password.
    return connection.exists(
        QStringLiteral("SELECT 1 FROM USUARIO WHERE PKIDUSUARIO <> 0 "
                       "AND COALESCE(ATIVO, 'S') <> 'N' AND COALESCE(SENHA, '') <> '' "
                       "AND SENHA NOT STARTING WITH :pa0"),
        {QString::fromLatin1(kPendingPrefix)});
}

QString masterWithoutPasswordMessage(const QString &database)
{
    return QStringLiteral(
               "Atenção...\nO usuário MASTER deste banco de dados está sem senha, e ela não pode "
               "ser escolhida aqui.\nO responsável pelo banco de dados deve defini-la no computador "
               "do banco de dados, com o programa brenta-db, gravando a senha num arquivo e "
               "executando:\n\n"
               "brenta-db upgrade --master-password-file ARQUIVO CAMINHO_DO_BANCO\n\n"
               "Banco de dados: %1\nAté lá o usuário MASTER não entra no sistema.")
        .arg(database);
}

} // namespace UserPassword
