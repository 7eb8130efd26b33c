#include "core/Usuario.h"

#include "core/PasswordHash.h"
#include "core/UserPassword.h"

#include "data/LoggedUser.h"
#include "data/DMServer.h"
#include "platform/Routines.h"
#include "platform/data/SqlConnection.h"
#include "platform/os/DadosPC_Net.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/ui/Messages.h"

#include <QSqlDatabase>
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

TUsuario::Connection TUsuario::connect(const QString &label) const
{
    // The database it is attached to now: the connection file may name another since.
    if (DMServer && DMServer->Conexao && DMServer->Conexao->isOpen()) {
        const QSqlDatabase open = DMServer->Conexao->database();
        if (open.databaseName() == FDBCaminho
            && (FDBUsuario.isEmpty() || open.userName() == FDBUsuario))
            return Connection(*DMServer->Conexao);
    }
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
    return Connection(std::move(conn));
}

void TUsuario::readConnectionFile()
{
    const IniFile ini(ProgramFolder::path() + QStringLiteral("dbxconnections.ini"));
    const QString section = QStringLiteral("KORVA");
    FDBCaminho = ini.readString(section, QStringLiteral("database"));
    FDBUsuario = ini.readString(section, QStringLiteral("user_name"));
    FDBSenha = ini.readString(section, QStringLiteral("password"));
}

bool TUsuario::Login(const QString &AUsuario, const QString &ASenha,
                     const QList<QAction *> &Acoes)
{
    return logIn(AUsuario, ASenha, Acoes, nullptr);
}

bool TUsuario::Login(const QString &AUsuario, const QString &ASenha,
                     const QList<QAction *> &Acoes, const QString &ANovaSenha)
{
    return logIn(AUsuario, ASenha, Acoes, &ANovaSenha);
}

namespace {

// A user row a login name finds, with its count of wrong passwords.
struct LoginRow
{
    int id = 0;
    int perfil = 0;
    QString nome, login, senha;
    bool administrador = false, autorizaPagto = false, auditorCaixa = false;
    bool inativo = false;
    int falhas = 0;
    int empresa = 0;
    // Milliseconds the next try still waits (0: none).
    qint64 esperaMs = 0;
};

const char *const kLoginRows =
    " SELECT PKIDUSUARIO, FKIDPERFIL, NOME, LOGIN, SENHA, ADMINISTRADOR,  IND_AUTORIZACAO, "
    "AUDITOR_CAIXA, ATIVO, COALESCE(FALHAS_LOGIN, 0), ID_EMPRESA, "
    "DATEDIFF(MILLISECOND FROM ULTIMA_FALHA_LOGIN TO CURRENT_TIMESTAMP)   FROM USUARIO"
    " WHERE LOGIN = :pa0";

QList<LoginRow> loginRows(SqlConnection &conn, const QString &login)
{
    QList<LoginRow> rows;
    QSqlQuery q = conn.query(QString::fromLatin1(kLoginRows), {login});
    while (q.next()) {
        LoginRow r;
        r.id = q.value(0).toInt();
        r.perfil = q.value(1).toInt();
        r.nome = q.value(2).toString().trimmed();
        r.login = q.value(3).toString().trimmed();
        r.senha = q.value(4).toString().trimmed();
        r.administrador = isYes(q.value(5));
        r.autorizaPagto = isYes(q.value(6));
        r.auditorCaixa = isYes(q.value(7));
        r.inativo = q.value(8).toString().trimmed() == QLatin1String("N");
        r.falhas = q.value(9).toInt();
        r.empresa = q.value(10).toInt();
        if (!q.value(11).isNull()) {
            const qint64 devida = qint64(LoginWait::secondsAfter(r.falhas)) * 1000;
            r.esperaMs = std::clamp(devida - q.value(11).toLongLong(), qint64(0), devida);
        }
        rows << r;
    }
    return rows;
}

int waitSeconds(const QList<LoginRow> &rows)
{
    qint64 ms = 0;
    for (const LoginRow &r : rows)
        ms = std::max(ms, r.esperaMs);
    return int((ms + 999) / 1000);
}

// A stored value no password derives to: a login name that no user has is refused after the
// same work as a wrong password, so the time taken does not tell which names exist.
const QString kNoUser = QStringLiteral("$P1$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");

// Counts a refused login against the login name and writes it to the audit log (who, which
// workstation, when, why). Another workstation refused at the same moment may hold the rows:
// the write is tried again. Answers the count of wrong passwords in a row.
int recordRefusal(SqlConnection &conn, const QString &login, const QList<LoginRow> &rows,
                  const QString &motivo)
{
    const TDadosPC_Net estacao;
    const QString nome = login.left(40);
    for (int tentativa = 0; tentativa < 3; ++tentativa) {
        try {
            SqlTransaction transaction(conn);
            int falhas = 0;
            int empresa = 0;
            if (!rows.isEmpty()) {
                conn.execute(QStringLiteral("UPDATE USUARIO SET FALHAS_LOGIN = COALESCE(FALHAS_LOGIN, "
                                            "0) + 1, ULTIMA_FALHA_LOGIN = CURRENT_TIMESTAMP "
                                            "WHERE LOGIN = :pa0"),
                             {login});
                falhas = conn.value(QStringLiteral("SELECT MAX(FALHAS_LOGIN) FROM USUARIO "
                                                   "WHERE LOGIN = :pa0"),
                                    {login})
                             .toInt();
                empresa = rows.front().empresa;
            } else {
                empresa = conn.value(QStringLiteral("SELECT MIN(ID) FROM EMPRESA")).toInt();
            }
            const QString texto =
                rows.isEmpty()
                    ? QStringLiteral("Login recusado para \"%1\": %2. Estação: %3.")
                          .arg(nome, motivo, estacao.Computador())
                    : QStringLiteral("Login recusado para \"%1\": %2 (%3ª tentativa errada "
                                     "seguida). Estação: %4.")
                          .arg(nome, motivo)
                          .arg(falhas)
                          .arg(estacao.Computador());
            conn.execute(QStringLiteral(" INSERT INTO LOG (ID_USUARIO,ACAO,TABELA,DATAHORA,CAMPOS,IP,"
                                        "SERIEHD,ID_EMPRESA)  Values(:pa0,:pa1,:pa2,CURRENT_TIMESTAMP,"
                                        ":pa3,:pa4,:pa5,:pa6) "),
                         {rows.isEmpty() ? kLoginDesconhecido : rows.front().id,
                          QString::fromLatin1(kAcaoLoginRecusado), QStringLiteral("USUARIO"), texto,
                          PegaIpLocal().left(15), SerialVolumeDisco(QStringLiteral("C")).left(30),
                          empresa});
            transaction.commit();
            return falhas;
        } catch (const DatabaseError &) {
            // Held by another workstation's refusal: once more.
        }
    }
    return 0;
}

} // namespace

int TUsuario::EsperaDoLogin(const QString &AUsuario)
{
    if (FDBCaminho.isEmpty())
        readConnectionFile();
    try {
        auto conn = connect(QStringLiteral("Erro Login Usuario"));
        return waitSeconds(loginRows(*conn, AUsuario));
    } catch (const DatabaseError &) {
        // The login itself says what is wrong with the database.
        return 0;
    }
}

bool TUsuario::logIn(const QString &AUsuario, const QString &ASenha,
                     const QList<QAction *> &Acoes, const QString *novaSenha)
{
    const QString label = QStringLiteral("Erro Login Usuario");
    FSegundosDeEspera = 0;
    FPrecisaNovaSenha = false;
    readConnectionFile();

    Connection conn = [&] {
        try {
            return connect(label);
        } catch (const DatabaseError &) {
            Messages::warning(QStringLiteral("IP redefinido para o KORVA! O sitema será fechado "
                                             "para ser atualizado, abra novamente em seguida!"));
            throw;
        }
    }();

    QList<LoginRow> rows;
    try {
        rows = loginRows(*conn, AUsuario);
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
    // After wrong passwords in a row the next one is not even checked before its time.
    FSegundosDeEspera = waitSeconds(rows);
    if (FSegundosDeEspera > 0)
        return false;

    // The password is checked here, not in the query: its stored form is salted.
    const LoginRow *found = nullptr;
    bool outdated = false;
    for (const LoginRow &r : rows) {
        if (PasswordHash::verify(ASenha, r.senha, &outdated)) {
            found = &r;
            break;
        }
    }
    if (rows.isEmpty())
        PasswordHash::verify(ASenha, kNoUser);
    // An inactive user is refused as a wrong password is: the message tells nobody which.
    if (!found || found->inativo) {
        recordRefusal(*conn, AUsuario, rows,
                      rows.isEmpty() ? QStringLiteral("usuário inexistente")
                      : found        ? QStringLiteral("usuário inativo")
                                     : QStringLiteral("senha errada"));
        return false;
    }
    if (outdated && !novaSenha) {
        FPrecisaNovaSenha = true;
        return false;
    }

    const LoginRow r = *found;
    QString senha = r.senha;
    if (outdated) {
        const QString why = UserPassword::problem(*novaSenha);
        if (!why.isEmpty())
            throw Error(why);
        senha = PasswordHash::hash(*novaSenha);
        try {
            SqlTransaction transaction(*conn);
            conn->execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0, DT_ALT = current_date, "
                                         "FALHAS_LOGIN = 0, ULTIMA_FALHA_LOGIN = NULL "
                                         "WHERE PKIDUSUARIO = :pa1"),
                          {senha, r.id});
            transaction.commit();
        } catch (const DatabaseError &e) {
            throw DatabaseError(QStringLiteral("Erro Salva Nova Senha \"ExecuteQuery\".\nError: %1")
                                    .arg(e.message()));
        }
    } else if (r.falhas > 0) {
        try {
            SqlTransaction transaction(*conn);
            conn->execute(QStringLiteral("UPDATE USUARIO SET FALHAS_LOGIN = 0, ULTIMA_FALHA_LOGIN = "
                                         "NULL WHERE PKIDUSUARIO = :pa0"),
                          {r.id});
            transaction.commit();
        } catch (const DatabaseError &) {
            // The count starts again at the next login.
        }
    }
    conn.reset();

    FID = r.id;
    FPerfilID = r.perfil;
    FNome = r.nome;
    FLogin = r.login;
    FSenha = senha;
    FAdministrador = r.administrador;
    FAutorizarPagto = r.autorizaPagto;
    FAuditor_Caixa = r.auditorCaixa;
    FLogado = true;
    FAcoes.clear();
    for (QAction *a : Acoes)
        FAcoes << a;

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
        q = conn->query(QStringLiteral(" SELECT INSERIR,EXCLUIR,ALTERAR,CONSULTAR,IMPRIMIR,"
                                       "PERMISSAO FROM PERFIL_PERMISSAO  WHERE PKIDPERFIL = %1 "
                                       "and NOME = ")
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
        p.Permissao = allowed(q.value(5));
    }
    if (FAdministrador)
        p = TPermissao{true, true, true, true, true, true};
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
