#include "core/Usuario.h"

#include "core/PasswordHash.h"
#include "core/UserPassword.h"

#include "data/ClientSession.h"
#include "data/LoggedUser.h"
#include "data/DMServer.h"
#include "data/ServerConnections.h"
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
    int empresa = 0;
};

const char *const kLoginRows =
    " SELECT PKIDUSUARIO, FKIDPERFIL, NOME, LOGIN, SENHA, ADMINISTRADOR,  IND_AUTORIZACAO, "
    "AUDITOR_CAIXA, ATIVO, ID_EMPRESA   FROM USUARIO"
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
        r.empresa = q.value(9).toInt();
        rows << r;
    }
    return rows;
}

// The wrong passwords in a row that a try of a login name at a workstation counts in: the
// pair's own row, or, once the workstation counts as many names as it may, the row of the
// names beyond them. The same for the name at every workstation together (the workstation
// kTodasEstacoes), where a user's name always has a row of its own. Rows idle for a day are
// over.
struct Streak
{
    QString chave;   // the LOGIN of the row it counts in
    bool existe = false;
    int falhas = 0;
    int idLog = 0;   // the log row that stands for its later wrong passwords
    qint64 esperaMs = 0;   // milliseconds the next try still waits (0: none)
};

// No login name is this long: the row of a workstation's names beyond those it counts.
const QString kOutrosNomes = QStringLiteral("(outros nomes)");
// The row of the supervisor password's wrong tries; a login name typed as it counts among
// the other names, so no login can make the supervisor password wait.
const QString kSenhaMaster = QStringLiteral("(senha master)");
// The workstation of the counts kept for every workstation together; a workstation that calls
// itself so is told apart.
const QString kTodasEstacoes = QStringLiteral("(todas as estações)");
constexpr int kNomesPorEstacao = 20;
// Names no user has, counted one by one at every workstation together before the rest count
// together: the count stays bounded, and a user's name is never among the rest.
constexpr int kNomesEmTodas = 200;
constexpr int kTamanhoNome = 40;
constexpr int kTamanhoEstacao = 60;

QString estacaoAtual()
{
    QString estacao = (LoginWait::workstation ? LoginWait::workstation()
                                              : TDadosPC_Net().Computador())
                          .left(kTamanhoEstacao);
    if (estacao == kTodasEstacoes)
        estacao = QStringLiteral("[%1]").arg(estacao);
    return estacao;
}

// The login name as its count is kept: as long as the column takes, and without the blanks
// at its end, which the database's comparisons ignore anyway. The name of a row that counts
// something else, typed as a login name, counts among the other names.
QString nomeContado(const QString &login)
{
    QString nome = login.left(kTamanhoNome);
    while (nome.endsWith(QLatin1Char(' ')))
        nome.chop(1);
    return nome == kSenhaMaster ? kOutrosNomes : nome;
}

const QString kVivas = QStringLiteral(" AND ULTIMA_FALHA > DATEADD(-1 DAY TO CURRENT_TIMESTAMP)");

// The count a try of the key counts in at the workstation. `propria`: the key has a row of its
// own whatever the other names (a user's name at every workstation, the supervisor password).
Streak streakOf(SqlConnection &conn, const QString &estacao, const QString &chave, bool propria)
{
    const bool todas = estacao == kTodasEstacoes;
    Streak daChave, outros;
    daChave.chave = chave;
    outros.chave = kOutrosNomes;
    QSqlQuery q = conn.query(QStringLiteral("SELECT LOGIN, FALHAS, ID_LOG, DATEDIFF(MILLISECOND "
                                            "FROM ULTIMA_FALHA TO CURRENT_TIMESTAMP) FROM "
                                            "LOGIN_FALHAS WHERE ESTACAO = :pa0 AND LOGIN IN "
                                            "(:pa1, :pa2)")
                                 + kVivas,
                             {estacao, chave, kOutrosNomes});
    while (q.next()) {
        Streak &s = q.value(0).toString() == kOutrosNomes ? outros : daChave;
        s.existe = true;
        s.falhas = q.value(1).toInt();
        s.idLog = q.value(2).toInt();
        const int segundos = todas ? LoginWait::secondsEverywhereAfter(s.falhas)
                                   : LoginWait::secondsAfter(s.falhas);
        const qint64 devida = qint64(segundos) * 1000;
        s.esperaMs = std::clamp(devida - q.value(3).toLongLong(), qint64(0), devida);
    }
    q.finish();
    if (chave == kOutrosNomes)
        return outros;
    if (daChave.existe || propria)
        return daChave;
    const int nomes = conn.value(QStringLiteral("SELECT COUNT(*) FROM LOGIN_FALHAS WHERE ESTACAO "
                                                "= :pa0 AND LOGIN <> :pa1")
                                     + kVivas,
                                 {estacao, kOutrosNomes})
                          .toInt();
    return nomes < (todas ? kNomesEmTodas : kNomesPorEstacao) ? daChave : outros;
}

int waitSeconds(const Streak &s)
{
    return int((s.esperaMs + 999) / 1000);
}

// What a try of a key waits at this workstation: its own count here, or its count at every
// workstation together, whichever is longer.
int esperaDe(SqlConnection &conn, const QString &estacao, const QString &chave, bool conhecida)
{
    return std::max(waitSeconds(streakOf(conn, estacao, chave, chave == kSenhaMaster)),
                    waitSeconds(streakOf(conn, kTodasEstacoes, chave, conhecida)));
}

// A stored value no password derives to: a login name that no user has is refused after the
// same work as a wrong password, so the time taken does not tell which names exist.
const QString kNoUser = QStringLiteral("$P1$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA");

// A refused try as the log and the counts know it.
struct Recusa
{
    QString chave;          // the key counted (a login name, kSenhaMaster)
    bool conhecida = false; // a user's name, or the supervisor password
    int idUsuario = 0;
    QString acao;
    QString tabela;
    int empresa = 0;
    // The log row's text, given the count of wrong tries in a row and whether the try counts
    // among the workstation's other names.
    std::function<QString(const QString &contagem)> texto;
};

// Adds one to the count of a key at a workstation, in the statement that writes it: what is
// added is to the count as stored when the row is written, so a try refused at the same moment
// at another workstation adds its own one and neither overwrites the other. A count idle for a
// day starts again at one. Answers the count now and the log row that stands for its later
// wrong passwords (0: none).
std::pair<int, int> somarFalha(SqlConnection &conn, const QString &estacao, const QString &chave)
{
    QSqlQuery q = conn.query(
        QStringLiteral("UPDATE LOGIN_FALHAS SET FALHAS = IIF(ULTIMA_FALHA > DATEADD(-1 DAY TO "
                       "CURRENT_TIMESTAMP), FALHAS + 1, 1), ID_LOG = IIF(ULTIMA_FALHA > "
                       "DATEADD(-1 DAY TO CURRENT_TIMESTAMP), ID_LOG, NULL), ULTIMA_FALHA = "
                       "CURRENT_TIMESTAMP WHERE ESTACAO = :pa0 AND LOGIN = :pa1 "
                       "RETURNING FALHAS, ID_LOG"),
        {estacao, chave});
    if (q.next() && !q.value(0).isNull())
        return {q.value(0).toInt(), q.value(1).toInt()};
    q.finish();
    // The key's first wrong password: another workstation's first at the same moment makes
    // this insert fail on the key, and the try is counted again as an increment.
    conn.execute(QStringLiteral("INSERT INTO LOGIN_FALHAS (ESTACAO, LOGIN, FALHAS, ULTIMA_FALHA) "
                                "VALUES (:pa0, :pa1, 1, CURRENT_TIMESTAMP)"),
                 {estacao, chave});
    return {1, 0};
}

// Counts a refused try against its key at this workstation and at every workstation together,
// and writes it to the audit log (who, which workstation, when, why). The first wrong tries in
// a row each get a row of the log; from the first one that makes the next try wait, one row
// stands for the rest and is rewritten with the last of them, so that no one typing at a
// workstation can grow the log without end. Tries at several workstations at once each count:
// the engine makes the second writer of a count wait for the first and then refuses it, and
// that try is counted again on the count the first one left, until it is written (a bounded
// number of times, each after another try was written).
void registrarRecusa(SqlConnection &conn, const Recusa &r)
{
    const QString estacao = estacaoAtual();
    try {
        SqlTransaction transaction(conn);
        conn.execute(QStringLiteral("DELETE FROM LOGIN_FALHAS WHERE ESTACAO IN (:pa0, :pa1) "
                                    "AND ULTIMA_FALHA <= DATEADD(-1 DAY TO CURRENT_TIMESTAMP)"),
                     {estacao, kTodasEstacoes});
        transaction.commit();
    } catch (const DatabaseError &) {
        // Another workstation clears them at the same moment.
    }
    // The keys the try counts in: its own, or the workstation's other names once it counts as
    // many as it may.
    const QString chave = streakOf(conn, estacao, r.chave, r.chave == kSenhaMaster).chave;
    const QString chaveTodas = streakOf(conn, kTodasEstacoes, r.chave, r.conhecida).chave;
    constexpr int kTentativas = 200;
    for (int tentativa = 0;; ++tentativa) {
        try {
            SqlTransaction transaction(conn);
            const auto [falhas, idLogAnterior] = somarFalha(conn, estacao, chave);
            somarFalha(conn, kTodasEstacoes, chaveTodas);
            constexpr int kUmaLinha = LoginWait::kFreeFailures + 1;
            QString contagem = chave == kOutrosNomes
                ? QStringLiteral("%1ª tentativa errada seguida nesta estação com nomes além dos "
                                 "%2 contados um a um")
                      .arg(falhas)
                      .arg(kNomesPorEstacao)
                : QStringLiteral("%1ª tentativa errada seguida").arg(falhas);
            if (falhas > kUmaLinha)
                contagem += QStringLiteral("; a partir da %1ª, só a última fica no log")
                                .arg(kUmaLinha);
            const QVariantList valores{r.idUsuario,
                                       r.acao,
                                       r.tabela,
                                       r.texto(contagem),
                                       PegaIpLocal().left(15),
                                       SerialVolumeDisco(QStringLiteral("C")).left(30),
                                       r.empresa};
            int idLog = idLogAnterior;
            const bool reescrita =
                falhas > kUmaLinha && idLog > 0
                && conn.execute(QStringLiteral("UPDATE LOG SET ID_USUARIO = :pa0, ACAO = :pa1, "
                                               "TABELA = :pa2, DATAHORA = CURRENT_TIMESTAMP, "
                                               "CAMPOS = :pa3, IP = :pa4, SERIEHD = :pa5, "
                                               "ID_EMPRESA = :pa6 WHERE ID = :pa7"),
                                valores + QVariantList{idLog})
                       > 0;
            if (!reescrita) {
                idLog = conn.value(QStringLiteral(" INSERT INTO LOG (ID_USUARIO,ACAO,TABELA,"
                                                  "DATAHORA,CAMPOS,IP,SERIEHD,ID_EMPRESA)  "
                                                  "Values(:pa0,:pa1,:pa2,CURRENT_TIMESTAMP,:pa3,"
                                                  ":pa4,:pa5,:pa6) RETURNING ID"),
                                   valores)
                            .toInt();
                conn.execute(QStringLiteral("UPDATE LOGIN_FALHAS SET ID_LOG = :pa0 WHERE "
                                            "ESTACAO = :pa1 AND LOGIN = :pa2"),
                             {idLog, estacao, chave});
            }
            transaction.commit();
            return;
        } catch (const DatabaseError &) {
            // Written first by another workstation's refusal: counted again on what it left.
            if (tentativa + 1 >= kTentativas)
                throw;
        }
    }
}

// A right password ends the key's run here and at every workstation together.
void encerrarContagem(SqlConnection &conn, const QString &chave)
{
    if (chave == kOutrosNomes)
        return;
    try {
        SqlTransaction transaction(conn);
        conn.execute(QStringLiteral("DELETE FROM LOGIN_FALHAS WHERE ESTACAO IN (:pa0, :pa1) AND "
                                    "LOGIN = :pa2"),
                     {estacaoAtual(), kTodasEstacoes, chave});
        transaction.commit();
    } catch (const DatabaseError &) {
        // The count starts again at the next right password.
    }
}

// Counts a refused login against the login name.
void recordRefusal(SqlConnection &conn, const QString &login, const QList<LoginRow> &rows,
                   const QString &motivo)
{
    const QString nome = nomeContado(login);
    const QString computador = TDadosPC_Net().Computador();
    Recusa r;
    r.chave = nome;
    r.conhecida = !rows.isEmpty();
    r.idUsuario = rows.isEmpty() ? kLoginDesconhecido : rows.front().id;
    r.acao = QString::fromLatin1(kAcaoLoginRecusado);
    r.tabela = QStringLiteral("USUARIO");
    r.empresa = rows.isEmpty()
        ? conn.value(QStringLiteral("SELECT MIN(ID) FROM EMPRESA")).toInt()
        : rows.front().empresa;
    const QString mostrado = login.left(kTamanhoNome).trimmed();
    r.texto = [&](const QString &contagem) {
        return QStringLiteral("Login recusado para \"%1\": %2 (%3). Estação: %4.")
            .arg(nome == kOutrosNomes ? mostrado : nome, motivo, contagem, computador);
    };
    registrarRecusa(conn, r);
}

} // namespace

void LoginWait::contarLoginRecusado(SqlConnection &conn, const QString &login)
{
    const QList<LoginRow> rows = loginRows(conn, login);
    recordRefusal(conn, login, rows,
                  rows.isEmpty() ? QStringLiteral("usuário inexistente")
                                 : QStringLiteral("senha errada"));
}

int TUsuario::EsperaDoLogin(const QString &AUsuario)
{
    if (FDBCaminho.isEmpty())
        readConnectionFile();
    try {
        auto conn = connect(QStringLiteral("Erro Login Usuario"));
        const QString nome = nomeContado(AUsuario);
        return esperaDe(*conn, estacaoAtual(), nome, !loginRows(*conn, AUsuario).isEmpty());
    } catch (const DatabaseError &) {
        // The login itself says what is wrong with the database.
        return 0;
    }
}

namespace SenhaMasterTentativas {

namespace {

// An attachment of its own to the program's database, ended with the try.
std::unique_ptr<SqlConnection> conexao()
{
    auto conn = std::make_unique<SqlConnection>(QStringLiteral("SENHA_MASTER"));
    conn->setParams(serverConnections().Conexao->params());
    conn->open();
    return conn;
}

QString loginDe(SqlConnection &conn, int idUsuario)
{
    return conn.value(QStringLiteral("SELECT LOGIN FROM USUARIO WHERE PKIDUSUARIO = :pa0"),
                      {idUsuario})
        .toString()
        .trimmed();
}

} // namespace

int espera()
{
    auto conn = conexao();
    return esperaDe(*conn, estacaoAtual(), kSenhaMaster, true);
}

void recusada(int idUsuario, const QString &paraQue)
{
    auto conn = conexao();
    const QString computador = TDadosPC_Net().Computador();
    const QString login = loginDe(*conn, idUsuario);
    Recusa r;
    r.chave = kSenhaMaster;
    r.conhecida = true;
    r.idUsuario = idUsuario;
    r.acao = QString::fromLatin1(kAcaoSenhaMaster);
    r.tabela = QStringLiteral("CONFIGURACOES_GERAIS");
    r.empresa = clientSession().idEmpresa_DM;
    r.texto = [&](const QString &contagem) {
        return QStringLiteral("Senha master recusada (%1) para: %2. Usuário: %3. Estação: %4.")
            .arg(contagem, paraQue, login, computador);
    };
    registrarRecusa(*conn, r);
}

void aceita(int idUsuario, const QString &paraQue)
{
    auto conn = conexao();
    encerrarContagem(*conn, kSenhaMaster);
    // Written whatever the audit setting says: what the supervisor password unlocked is
    // always known.
    SqlTransaction transaction(*conn);
    conn->execute(QStringLiteral(" INSERT INTO LOG (ID_USUARIO,ACAO,TABELA,DATAHORA,CAMPOS,IP,"
                                 "SERIEHD,ID_EMPRESA)  Values(:pa0,:pa1,:pa2,CURRENT_TIMESTAMP,"
                                 ":pa3,:pa4,:pa5,:pa6)"),
                  {idUsuario, QString::fromLatin1(kAcaoSenhaMaster),
                   QStringLiteral("CONFIGURACOES_GERAIS"),
                   QStringLiteral("Senha master aceita para: %1. Usuário: %2. Estação: %3.")
                       .arg(paraQue, loginDe(*conn, idUsuario), TDadosPC_Net().Computador()),
                   PegaIpLocal().left(15), SerialVolumeDisco(QStringLiteral("C")).left(30),
                   clientSession().idEmpresa_DM});
    transaction.commit();
}

} // namespace SenhaMasterTentativas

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
    const QString nome = nomeContado(AUsuario);
    try {
        rows = loginRows(*conn, AUsuario);
        FSegundosDeEspera = esperaDe(*conn, estacaoAtual(), nome, !rows.isEmpty());
    } catch (const DatabaseError &e) {
        throw DatabaseError(queryError(label, e.message()));
    }
    // After wrong passwords in a row the next one is not even checked before its time: those
    // typed at this workstation, and those typed for the name at every workstation together,
    // so that no workstation escapes the wait by the name it gives itself. Names no user has
    // wait alike, so the waits tell nobody which exist.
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
            conn->execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0, DT_ALT = current_date "
                                         "WHERE PKIDUSUARIO = :pa1"),
                          {senha, r.id});
            transaction.commit();
        } catch (const DatabaseError &e) {
            throw DatabaseError(QStringLiteral("Erro Salva Nova Senha \"ExecuteQuery\".\nError: %1")
                                    .arg(e.message()));
        }
    }
    encerrarContagem(*conn, nome);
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
