/*
 * Works out what the logged user may do on one action: an installed hook decides alone, otherwise
 * the user's row and then the profile's row are read. A missing connection, user or permission row
 * leaves all levels false.
 */
#include "core/FormSession.h"

#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"

namespace FormSession {

namespace {

bool flagOn(const QVariant &v, const char *on)
{
    // The match is exact after trimming: " V " counts as on, while "v" and null do not.
    return v.toString().trimmed() == QLatin1String(on);
}

} // namespace

Levels permissions(const QString &actionName)
{
    if (permissionsHook)
        return permissionsHook(actionName);
    Levels l;
    if (!DMClient || !DMServer || !DMServer->Conexao)
        return l;
    SqlConnection &db = *DMServer->Conexao;
    QSqlQuery user = db.query(
        QStringLiteral("select FKIDPERFIL, ADMINISTRADOR from USUARIO where PKIDUSUARIO = :pa0"),
        QVariantList{DMClient->IDUsuario});
    if (!user.next())
        return l;
    // Answered before the profile is read, so an administrator needs no permission rows.
    if (flagOn(user.value(1), "S"))
        return Levels{true, true, true, true, true, true};
    QSqlQuery q = db.query(QStringLiteral("select INSERIR, EXCLUIR, ALTERAR, CONSULTAR, IMPRIMIR, "
                                          "PERMISSAO from PERFIL_PERMISSAO where PKIDPERFIL = :pa0 "
                                          "and NOME = :pa1"),
                           QVariantList{user.value(0).toInt(), actionName});
    if (q.next()) {
        // The indexes follow the column order of the select; both must change together.
        l.Incluir = flagOn(q.value(0), "V");
        l.Excluir = flagOn(q.value(1), "V");
        l.Alterar = flagOn(q.value(2), "V");
        l.Consultar = flagOn(q.value(3), "V");
        l.Imprimir = flagOn(q.value(4), "V");
        l.Permissao = flagOn(q.value(5), "V");
    }
    return l;
}

} // namespace FormSession
