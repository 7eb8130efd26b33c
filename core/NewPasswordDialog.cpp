#include "core/NewPasswordDialog.h"

#include "core/PasswordHash.h"
#include "core/Usuario.h"
#include "platform/Exceptions.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace UserPassword {

QString problem(const QString &password)
{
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
    return senha.isValid() && senha.toString().trimmed().isEmpty();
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
    SqlTransaction transaction(connection);
    connection.execute(QStringLiteral("UPDATE USUARIO SET SENHA = :pa0, DT_ALT = current_date "
                                      "WHERE PKIDUSUARIO = 0"),
                       {PasswordHash::hash(password)});
    transaction.commit();
}

} // namespace UserPassword

namespace {

QLineEdit *passwordEdit(QWidget *parent, const char *name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setEchoMode(QLineEdit::Password);
    e->setMaxLength(12);
    return e;
}

} // namespace

NewPasswordDialog::NewPasswordDialog(Mode mode, QWidget *owner) : QDialog(owner), m_mode(mode)
{
    const bool first = mode == Mode::FirstMasterPassword;
    setObjectName(first ? QStringLiteral("fSenhaInicialMaster") : QStringLiteral("fAlterarSenha"));
    setWindowTitle(first ? QStringLiteral("Senha do usuário MASTER")
                         : QStringLiteral("Alterar Minha Senha"));

    lblExplicacao = new QLabel(this);
    lblExplicacao->setObjectName(QStringLiteral("lblExplicacao"));
    lblExplicacao->setWordWrap(true);
    lblExplicacao->setText(
        first ? QStringLiteral("Este banco de dados ainda não tem a senha do usuário MASTER, "
                               "o administrador do sistema.\nDefina-a agora: ela será pedida "
                               "em cada entrada como MASTER.\nMinimo de 6  e máximo 12 digitos.")
              : QStringLiteral("Informe a senha atual e a nova senha duas vezes.\n"
                               "Minimo de 6  e máximo 12 digitos."));

    EdtSenhaAtual = passwordEdit(this, "EdtSenhaAtual");
    EdtNovaSenha = passwordEdit(this, "EdtNovaSenha");
    EdtConfirmacao = passwordEdit(this, "EdtConfirmacao");
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));

    auto *form = new QFormLayout;
    if (first)
        EdtSenhaAtual->hide();
    else
        form->addRow(QStringLiteral("Senha atual"), EdtSenhaAtual);
    form->addRow(QStringLiteral("Nova senha"), EdtNovaSenha);
    form->addRow(QStringLiteral("Repita a nova senha"), EdtConfirmacao);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblExplicacao);
    layout->addLayout(form);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the repeated password, the last thing typed, reaches the dialog and presses OK.
    EdtConfirmacao->setProperty("handlesEnter", true);
    installEnterAsTab(this);
    (first ? EdtNovaSenha : EdtSenhaAtual)->setFocus();
}

QString NewPasswordDialog::password() const
{
    return EdtNovaSenha->text();
}

void NewPasswordDialog::bbOKClick()
{
    const QString why = UserPassword::problem(EdtNovaSenha->text());
    if (!why.isEmpty()) {
        Messages::warning(why);
        EdtNovaSenha->setFocus();
        abortSilently();
    }
    if (EdtConfirmacao->text() != EdtNovaSenha->text()) {
        Messages::warning(QStringLiteral("Atenção...\nA confirmação não confere com a nova senha."));
        EdtConfirmacao->clear();
        EdtConfirmacao->setFocus();
        abortSilently();
    }
    if (m_mode == Mode::ChangeOwnPassword) {
        // Shows "A senha antiga não confere !!!!" itself when the current one does not match.
        if (!TUsuario::GetInstance()->ChangePassword(EdtSenhaAtual->text(), EdtNovaSenha->text())) {
            EdtSenhaAtual->clear();
            EdtSenhaAtual->setFocus();
            abortSilently();
        }
        Messages::information(QStringLiteral("Senha alterada com sucesso."));
    }
    accept();
}
