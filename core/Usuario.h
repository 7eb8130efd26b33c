#pragma once

#include "platform/data/SqlConnection.h"

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>
#include <algorithm>
#include <functional>
#include <memory>

// What the logged-in user's profile allows on the screen of one ribbon action.
struct TPermissao
{
    bool Incluir = false;
    bool Excluir = false;
    bool Alterar = false;
    bool Consultar = false;
    bool Imprimir = false;
    // The action itself (PERMISSAO): what enables it on the ribbon.
    bool Permissao = false;
};

struct TDadosUsuario
{
    int ID = 0;
    QString Nome;
};

// How long a login waits after wrong passwords in a row for the same login name, whether a user
// has that name or not: at the same workstation, and at every workstation together, so that a
// workstation cannot escape the wait by the name it reports (the owner's own way in is
// `brenta-db`, which clears MASTER's counts). The counts and the time of the last wrong
// password are kept in the database (LOGIN_FALHAS), so the wait holds after the program starts
// again, and it is measured by the database's clock. The supervisor password's tries are
// counted the same way, under a key no login name takes.
class SqlConnection;

namespace LoginWait {

// The name of this workstation as the counts know it: the computer's name, unless set (tests
// stand for two workstations in one process).
inline std::function<QString()> workstation;

// Wrong passwords in a row that cost nothing at one workstation.
inline constexpr int kFreeFailures = 5;
// The first wait, and the longest.
inline constexpr int kFirstSeconds = 5;
inline constexpr int kLongestSeconds = 300;
// Wrong passwords in a row for a name that cost nothing at all the workstations together.
inline constexpr int kFreeFailuresEverywhere = 2 * kFreeFailures;

// Seconds the next try waits after `failures` wrong passwords in a row, counted from the last
// one: nothing before the fifth, then 5 s, doubling with each further one up to 5 minutes.
constexpr int secondsAfter(int failures)
{
    if (failures < kFreeFailures)
        return 0;
    const int doublings = std::min(failures - kFreeFailures, 10);
    return std::min(kLongestSeconds, kFirstSeconds << doublings);
}

// The same for the wrong passwords typed for a name at every workstation together: nothing
// before the tenth, then as above.
constexpr int secondsEverywhereAfter(int failures)
{
    return secondsAfter(failures - kFreeFailuresEverywhere + kFreeFailures);
}

// A wrong password for the login name at this workstation, counted at the workstation and at
// every workstation together and logged, on the attachment given: what the login does with a
// refused try (one made on several attachments at once counts once on each).
void contarLoginRecusado(SqlConnection &conn, const QString &login);

} // namespace LoginWait

// A refused login's row of the audit log (LOG): this action, table USUARIO, the key of the user
// the login name names (kLoginDesconhecido when none has it) and the reason and workstation.
inline constexpr char kAcaoLoginRecusado[] = "L";
// A try of the supervisor password's row of the audit log (LOG): this action, table
// CONFIGURACOES_GERAIS, the logged-in user, and what it was asked for, refused or unlocked.
inline constexpr char kAcaoSenhaMaster[] = "M";
inline constexpr int kLoginDesconhecido = -1;

// The supervisor password's tries, counted and waited as a login name's are (LoginWait), under
// a key no login name takes, and each written to the audit log (kAcaoSenhaMaster) with the user,
// the workstation and what the password was asked for. They run on an attachment of their own
// to the program's database: a try made inside a posting that is then undone is still counted
// and logged.
namespace SenhaMasterTentativas {

// Seconds the next try still waits at this workstation (0: none).
int espera();
// A wrong password given by the user for `paraQue`.
void recusada(int idUsuario, const QString &paraQue);
// The right password, which unlocked `paraQue`: the run of wrong ones ends.
void aceita(int idUsuario, const QString &paraQue);

} // namespace SenhaMasterTentativas

// The logged-in user of the process: who, with which profile and flags, and the profile's
// answers to the permission questions of the screens. One instance, reached through
// GetInstance. Passwords are stored only in the form of PasswordHash; a user whose password
// still has an MD5 form chooses a new one at the login that uses it.
class TUsuario
{
public:
    static TUsuario *GetInstance();
    virtual ~TUsuario();
    TUsuario(const TUsuario &) = delete;
    TUsuario &operator=(const TUsuario &) = delete;

    // Looks the user up by login and checks the password as typed against the stored form. A
    // non-administrator's profile then enables or disables the given actions. False when no
    // active user has that login and password, while the login name still waits after wrong
    // passwords (SegundosDeEspera, the password is not checked then), when the password must be
    // replaced (PrecisaNovaSenha), or when the profile could not be loaded. A wrong password,
    // the right one of an inactive user, or any for a name no user has, counts against the
    // login name at this workstation and is written to the audit log with the workstation. A
    // failed login leaves the previous user in place.
    bool Login(const QString &AUsuario, const QString &ASenha, const QList<QAction *> &Acoes);
    // The same for a password that must be replaced: the typed one must still match, and the
    // new one (under the user registry's rules) takes its place when the login succeeds.
    bool Login(const QString &AUsuario, const QString &ASenha, const QList<QAction *> &Acoes,
               const QString &ANovaSenha);
    // Why the last Login failed: seconds the login name still had to wait (0: it did not
    // wait), and whether the password matched but must be replaced by a new one first.
    int SegundosDeEspera() const { return FSegundosDeEspera; }
    bool PrecisaNovaSenha() const { return FPrecisaNovaSenha; }
    // Seconds a login name still waits at this workstation before its next password is
    // checked (0: none). Reads the database of the last Login.
    int EsperaDoLogin(const QString &AUsuario);

    // The permissions of the profile on an action's screen (all for an administrator).
    TPermissao GetPermissao(const QString &sNomeAction);
    TDadosUsuario GetIDUsuario();
    QString GetPerfilName();
    QString GetPerfilDescription();
    // The logged-in user's own password: the old one as typed must match; the new one is
    // stored in the current form.
    bool ChangePassword(const QString &strOldPassword, const QString &strNewPassword);

    // The profile loader: enables each action of the login's list that the profile names,
    // when its PERMISSAO is "V", and disables it otherwise.
    virtual bool CarregarPerfil();

    bool Logado() const { return FLogado; }
    bool Administrador() const { return FAdministrador; }
    bool AutorizarPagto() const { return FAutorizarPagto; }
    bool Auditor_Caixa() const { return FAuditor_Caixa; }
    int PerfilID() const { return FPerfilID; }
    const QString &LoginName() const { return FLogin; }

    // Forgets the logged-in user (a new start of the program, in tests).
    static void Reset();

private:
    TUsuario() = default;
    bool checkLogged() const;
    // The main database as the connection file names it: the program's own connection when
    // it is open on that database (another attachment would make each login wait as long
    // again), else a login of its own with the path, user and password read at login. The
    // label starts the message of a failure to connect.
    class Connection
    {
    public:
        explicit Connection(SqlConnection &shared) : m_connection(&shared) {}
        explicit Connection(std::unique_ptr<SqlConnection> own)
            : m_own(std::move(own)), m_connection(m_own.get())
        {
        }
        SqlConnection &operator*() const { return *m_connection; }
        SqlConnection *operator->() const { return m_connection; }
        // Ends an attachment of its own; the program's connection stays open.
        void reset()
        {
            m_own.reset();
            m_connection = nullptr;
        }

    private:
        std::unique_ptr<SqlConnection> m_own;
        SqlConnection *m_connection;
    };
    Connection connect(const QString &label) const;
    bool logIn(const QString &login, const QString &typed, const QList<QAction *> &actions,
               const QString *newPassword);
    void readConnectionFile();

    int FID = 0;
    QString FSenha;
    QString FLogin;
    QString FNome;
    int FPerfilID = 0;
    QString FDBCaminho, FDBUsuario, FDBSenha;
    bool FLogado = false;
    QList<QPointer<QAction>> FAcoes;
    bool FAdministrador = false;
    bool FAutorizarPagto = false;
    bool FAuditor_Caixa = false;
    int FSegundosDeEspera = 0;
    bool FPrecisaNovaSenha = false;
};
