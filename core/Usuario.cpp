#include "core/Usuario.h"

#include "core/PasswordHash.h"

#include "data/LoggedUser.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/Messages.h"

#include <QSqlQuery>

namespace {

std::unique_ptr<TUsuario> &instance()
{
    static std::unique_ptr<TUsuario> single;
    return single;
}

bool isYes(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("S");
}

bool allowed(const QVariant &v)
{
    return v.toString().trimmed() == QLatin1String("V");
}

QString queryError(const QString &label, const QString &message)
{
    return QStringLiteral("%1 \"ExecuteQuery\".\nError: %2").arg(label, message);
}

} // namespace

TUsuario *TUsuario::GetInstance()
{
    if (!instance())
        instance().reset(new TUsuario());
    return instance().get();
}

TUsuario::~TUsuario() = default;

void TUsuario::Reset()
{
    instance().reset();
}

bool TUsuario::checkLogged() const
{
    if (FLogado)
        return true;
    Messages::warning(QStringLiteral("É necessário está logado para invocar este método !!"));
    return false;
}

std::unique_ptr<SqlConnection> TUsuario::connect(const QString &label) const
{
    auto conn = std::make_unique<SqlConnection>(QStringLiteral("KORVA"));
    ConnectionParams p = TDMServer::firebirdDefaults();
    p.database = FDBCaminho;
    if (!FDBUsuario.isEmpty())
        p.user = FDBUsuario;
    if (!FDBSenha.isEmpty())
        p.password = FDBSenha;
    conn->setParams(p);
    try {
        conn->open();
    } catch (const DatabaseError &e) {
        throw DatabaseError(QStringLiteral("%1 \"GetConnectionFactory.GetConnection\".\nError: %2")
                                .arg(label, e.message()));
    }
    return conn;
}

bool TUsuario::Login(const QString &AUsuario, const QString &ASenha,
                     const QList<QAction *> &Acoes)
{
    const QString label = QStringLiteral("Erro Login Usuario");
    const IniFile ini(ProgramFolder::path() + QStringLiteral("dbxconnections.ini"));
    const QString section = QStringLiteral("KORVA");
    const QString caminho = ini.readString(section, QStringLiteral("database"));
    const QString usuario = ini.readString(section, QStringLiteral("user_name"));
    const QString senha = ini.readString(section, QStringLiteral("password"));
    FDBCaminho = caminho;
    FDBUsuario = usuario;
    FDBSenha = senha;

    std::unique_ptr<SqlConnection> conn;
    try {
        conn = connect(label);
    } catch (const DatabaseError &) {
        Messages::warning(QStringLiteral("IP redefinido para o KORVA! O sitema será fechado para ser "
                                         "atualizado, abra novamente em seguida!"));
        throw;
    }

    QSqlQuery q;
    try {
        q = conn->query(QStringLiteral(" SELECT PKIDUSUARIO, FKIDPERFIL, NOME, LOGIN, SENHA, "
                                       "ADMINISTRADOR,  IND_AUTORIZACAO, AUDITOR_CAIXA   FROM USUARIO"
                                       " WHERE LOGIN = :pa0"),
                        {AUsuario});
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
    // The password is checked here, not in the query: its stored form is salted.
    bool found = false;
    bool outdated = false;
    while (!found && q.next())
        found = PasswordHash::verify(ASenha, q.value(4).toString(), &outdated);
    if (!found)
        return false;

    FID = q.value(0).toInt();
    FPerfilID = q.value(1).toInt();
    FNome = q.value(2).toString().trimmed();
    FLogin = q.value(3).toString().trimmed();
    FSenha = q.value(4).toString().trimmed();
    FAdministrador = isYes(q.value(5));
    FAutorizarPagto = isYes(q.value(6));
    FAuditor_Caixa = isYes(q.value(7));
    FLogado = true;
    FAcoes.clear();
    for (QAction *a : Acoes)
        FAcoes << a;
    q = QSqlQuery();
    if (outdated) {
        // The older unsalted digest is replaced by the current form at this login.
        FSenha = PasswordHash::hash(ASenha);
        try {
            SqlTransaction transaction(*conn);
            conn->execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0 WHERE PKIDUSUARIO = :pa1"),
                          {FSenha, FID});
            transaction.commit();
        } catch (const DatabaseError &) {
            // The old form still logs in; the next login tries again.
        }
    }
    conn.reset();

    if (FAdministrador)
        return true;
    if (!CarregarPerfil()) {
        Messages::warning(QStringLiteral("Não foi possível carregar o perfil !!"));
        return false;
    }
    return true;
}

bool TUsuario::CarregarPerfil()
{
    const QString label = QStringLiteral("Erro Verifica Permissões");
    auto conn = connect(label);
    QSqlQuery q;
    try {
        q = conn->query(
            QStringLiteral(" SELECT NOME, PERMISSAO FROM PERFIL_PERMISSAO  WHERE PKIDPERFIL = %1")
                .arg(FPerfilID));
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
    while (q.next()) {
        const QString nome = q.value(0).toString().trimmed();
        for (const QPointer<QAction> &a : FAcoes) {
            if (a && a->objectName() == nome) {
                a->setEnabled(allowed(q.value(1)));
                break;
            }
        }
    }
    return true;
}

TPermissao TUsuario::GetPermissao(const QString &sNomeAction)
{
    TPermissao p;
    if (!checkLogged())
        return p;
    const QString label = QStringLiteral("Erro Pega Permissões");
    auto conn = connect(label);
    QSqlQuery q;
    try {
        q = conn->query(QStringLiteral(" SELECT INSERIR,EXCLUIR,ALTERAR,CONSULTAR,IMPRIMIR "
                                       " FROM PERFIL_PERMISSAO  WHERE PKIDPERFIL = %1 and NOME = ")
                            .arg(FPerfilID)
                        + QuotedStr(sNomeAction));
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
    if (q.next()) {
        p.Incluir = allowed(q.value(0));
        p.Excluir = allowed(q.value(1));
        p.Alterar = allowed(q.value(2));
        p.Consultar = allowed(q.value(3));
        p.Imprimir = allowed(q.value(4));
    }
    if (FAdministrador)
        p = TPermissao{true, true, true, true, true};
    return p;
}

TDadosUsuario TUsuario::GetIDUsuario()
{
    if (!checkLogged())
        return {};
    return TDadosUsuario{FID, FNome};
}

QString TUsuario::GetPerfilName()
{
    if (!checkLogged())
        return {};
    const QString label = QStringLiteral("Erro Pega Perfil");
    auto conn = connect(label);
    try {
        return conn->value(QStringLiteral(" SELECT NOME FROM PERFIL  WHERE PKIDPERFIL = %1")
                               .arg(FPerfilID))
            .toString()
            .trimmed();
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
}

QString TUsuario::GetPerfilDescription()
{
    if (!checkLogged())
        return {};
    const QString label = QStringLiteral("Erro Perfil Descrição");
    auto conn = connect(label);
    try {
        return conn->value(QStringLiteral("SELECT DESCRICAO FROM PERFIL WHERE PKIDPERFIL = %1")
                               .arg(FPerfilID))
            .toString()
            .trimmed();
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
}

bool TUsuario::ChangePassword(const QString &strOldPassword, const QString &strNewPassword)
{
    if (!checkLogged())
        return false;
    if (!PasswordHash::verify(strOldPassword, FSenha)) {
        Messages::warning(QStringLiteral("A senha antiga não confere !!!!"));
        return false;
    }
    const QString stored = PasswordHash::hash(strNewPassword);
    auto conn = connect(QStringLiteral("Erro Salva Nova Senha"));
    try {
        SqlTransaction transaction(*conn);
        conn->execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0, dt_alt = current_date "
                                     "WHERE PKIDUSUARIO = :pa1"),
                      {stored, FID});
        transaction.commit();
    } catch (const DatabaseError &) {
        return false;
    }
    FSenha = stored;
    return true;
}

// The data routines that act for the login's user ask it through the session.
static const bool registeredLoginUserId =
    (FormSession::loginUserIdHook = [] { return TUsuario::GetInstance()->GetIDUsuario().ID; },
     true);
