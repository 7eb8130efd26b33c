/*
 * Answers who is logged in through an installed hook or, without one, from the USUARIO row of the
 * id DMClient holds; with a data module or the connection missing, the answer is a default user
 * with id 0 and no permissions.
 */
#include "data/LoggedUser.h"

#include "data/DMClient.h"
#include "data/DMServer.h"

#include <QSqlQuery>

namespace FormSession {

namespace {

// A null column converts to an empty text and so counts as off.
bool loggedUserFlagOn(const QVariant &v, const char *on)
{
    return v.toString().trimmed() == QLatin1String(on);
}

} // namespace

LoggedUser loggedUser()
{
    if (loggedUserHook)
        return loggedUserHook();
    LoggedUser u;
    if (!DMClient || !DMServer || !DMServer->Conexao)
        return u;
    u.id = DMClient->IDUsuario;
    QSqlQuery q = DMServer->Conexao->query(
        QStringLiteral("select NOME, IND_AUTORIZACAO, AUDITOR_CAIXA from USUARIO "
                       "where PKIDUSUARIO = :pa0"),
        QVariantList{u.id});
    if (q.next()) {
        u.nome = q.value(0).toString();
        u.autorizaPagamentos = loggedUserFlagOn(q.value(1), "S");
        u.auditaCaixa = loggedUserFlagOn(q.value(2), "S");
    } else {
        // Without a row both permissions stay false.
        u.nome = DMClient->NomeUsuario;
    }
    return u;
}

int loginUserId()
{
    return loginUserIdHook ? loginUserIdHook() : 0;
}

} // namespace FormSession
