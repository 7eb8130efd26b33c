#pragma once

#include <QAction>
#include <QList>
#include <QPointer>
#include <QString>
#include <memory>

class SqlConnection;

// What the logged-in user's profile allows on the screen of one ribbon action.
struct TPermissao
{
    bool Incluir = false;
    bool Excluir = false;
    bool Alterar = false;
    bool Consultar = false;
    bool Imprimir = false;
};

struct TDadosUsuario
{
    int ID = 0;
    QString Nome;
};

// The logged-in user of the process: who, with which profile and flags, and the profile's
// answers to the permission questions of the screens. One instance, reached through
// GetInstance. Passwords are stored only in the form of PasswordHash; a user whose password
// still has the older MD5 form gets the new form when logging in with it.
class TUsuario
{
public:
    static TUsuario *GetInstance();
    virtual ~TUsuario();
    TUsuario(const TUsuario &) = delete;
    TUsuario &operator=(const TUsuario &) = delete;

    // Looks the user up by login and checks the password as typed against the stored form. A
    // non-administrator's profile then enables or disables the given actions. False when no
    // user matches or the profile could not be loaded; a failed login leaves the previous user
    // in place.
    bool Login(const QString &AUsuario, const QString &ASenha, const QList<QAction *> &Acoes);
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
    // A login of its own to the main database with the path, user and password read at
    // login; the label starts the message of a failure to connect.
    std::unique_ptr<SqlConnection> connect(const QString &label) const;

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
};
