/*
 * Builds one password dialog for four situations and lets OK close it only after its checks pass.
 * The constructor picks the title, the explanation and the visible fields from the mode; OK leads
 * to bbOKClick, which tests the rules, the repetition and, in two modes, the difference from the
 * current password, in that order. A failed test warns, moves the focus and leaves through
 * abortSilently, so the dialog stays open. The own-password mode alone changes the stored password
 * here; in the others the new one is left for password() to hand over.
 */
#include "core/NewPasswordDialog.h"

#include "core/UserPassword.h"
#include "core/Usuario.h"
#include "platform/Exceptions.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Masks what is typed and stops the text at 12 characters, the maximum that the explanation
// announces; the minimum can only be tested on OK.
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
    // ChangeOwnPassword has no flag: it is the last branch of each choice below, so a mode added
    // without a flag would take its name, title and text.
    const bool first = mode == Mode::FirstMasterPassword;
    const bool forced = mode == Mode::ForcedChange;
    const bool supervisor = mode == Mode::ShortMasterPassword;
    setObjectName(first        ? QStringLiteral("fSenhaInicialMaster")
                  : forced     ? QStringLiteral("fTrocarSenhaAntiga")
                  : supervisor ? QStringLiteral("fTrocarSenhaMaster")
                               : QStringLiteral("fAlterarSenha"));
    setWindowTitle(first        ? QStringLiteral("Senha do usuário MASTER")
                   : forced     ? QStringLiteral("Trocar a Senha")
                   : supervisor ? QStringLiteral("Nova Senha Master")
                                : QStringLiteral("Alterar Minha Senha"));

    lblExplicacao = new QLabel(this);
    lblExplicacao->setObjectName(QStringLiteral("lblExplicacao"));
    lblExplicacao->setWordWrap(true);
    lblExplicacao->setText(
        first    ? QStringLiteral("Este banco de dados ainda não tem a senha do usuário MASTER, "
                                  "o administrador do sistema.\nDefina-a agora: ela será pedida "
                                  "em cada entrada como MASTER.\nMínimo de 6 e máximo de 12 dígitos.")
        : forced ? QStringLiteral("A sua senha foi gravada por uma versão anterior do sistema, "
                                  "de uma forma que não a protege mais.\nEscolha uma senha nova "
                                  "para entrar: a atual deixa de valer.\nMínimo de 6 e máximo de 12 "
                                  "dígitos.")
        : supervisor
            ? QStringLiteral("A senha master tem menos de 6 dígitos e pode ser descoberta "
                             "tentando.\nEscolha uma senha master nova agora: a atual deixa de "
                             "valer.\nMínimo de 6 e máximo de 12 dígitos.")
                 : QStringLiteral("Informe a senha atual e a nova senha duas vezes.\n"
                                  "Mínimo de 6 e máximo de 12 dígitos."));

    EdtSenhaAtual = passwordEdit(this, "EdtSenhaAtual");
    EdtNovaSenha = passwordEdit(this, "EdtNovaSenha");
    EdtConfirmacao = passwordEdit(this, "EdtConfirmacao");
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));

    auto *form = new QFormLayout;
    // In the other modes the field stays out of the form and hidden, but it still exists:
    // setSenhaAtual can fill it and bbOKClick reads it for the comparison.
    if (mode == Mode::ChangeOwnPassword)
        form->addRow(QStringLiteral("Senha atual"), EdtSenhaAtual);
    else
        EdtSenhaAtual->hide();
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

    // bbOKClick leaves by abortSilently when a check fails, so its click goes through Handlers;
    // reject has no such exit and is connected directly.
    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    connect(bbCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the repeated password, the last thing typed, reaches the dialog and presses OK.
    EdtConfirmacao->setProperty("handlesEnter", true);
    installEnterAsTab(this);
    (mode == Mode::ChangeOwnPassword ? EdtSenhaAtual : EdtNovaSenha)->setFocus();
}

// Belongs before the dialog is run in the modes that refuse the current password again. Left out,
// the hidden field is empty and no new password with visible characters can equal it.
void NewPasswordDialog::setSenhaAtual(const QString &senha)
{
    EdtSenhaAtual->setText(senha);
}

// The text exactly as typed, with any blanks around it: bbOKClick trims only the copies it checks,
// not the field.
QString NewPasswordDialog::password() const
{
    return EdtNovaSenha->text();
}

// Each check relies on abortSilently not returning: no return statement follows it, and going on
// would reach accept() with a refused password.
void NewPasswordDialog::bbOKClick()
{
    // The supervisor password is kept without the blanks around it.
    const QString why = UserPassword::problem(m_mode == Mode::ShortMasterPassword
                                                  ? EdtNovaSenha->text().trimmed()
                                                  : EdtNovaSenha->text());
    // An empty text from problem() means the password is acceptable; otherwise it is the message
    // to show. What was typed stays in the field to be corrected.
    if (!why.isEmpty()) {
        Messages::warning(why);
        EdtNovaSenha->setFocus();
        abortSilently();
    }
    // Compared without trimming in every mode, so "abc123" and "abc123 " do not match even where
    // the blanks are ignored by the other checks. Only the repetition is cleared.
    if (EdtConfirmacao->text() != EdtNovaSenha->text()) {
        Messages::warning(QStringLiteral("Atenção...\nA confirmação não confere com a nova senha."));
        EdtConfirmacao->clear();
        EdtConfirmacao->setFocus();
        abortSilently();
    }
    // The password that stopped protecting the account is replaced by another one.
    const bool mesma = m_mode == Mode::ShortMasterPassword
        ? EdtNovaSenha->text().trimmed() == EdtSenhaAtual->text().trimmed()
        : EdtNovaSenha->text() == EdtSenhaAtual->text();
    // Typing "abc123" again in a forced change is refused, and both fields are emptied because
    // both hold the refused password. The other two modes skip this test.
    if ((m_mode == Mode::ForcedChange || m_mode == Mode::ShortMasterPassword) && mesma) {
        Messages::warning(QStringLiteral("Atenção...\nA nova senha deve ser diferente da atual."));
        EdtNovaSenha->clear();
        EdtConfirmacao->clear();
        EdtNovaSenha->setFocus();
        abortSilently();
    }
    // Kept last, so that the stored password is not touched before the new one has passed the
    // checks above.
    if (m_mode == Mode::ChangeOwnPassword) {
        // Shows "A senha antiga não confere !!!!" itself when the current one does not match.
        if (!TUsuario::GetInstance()->ChangePassword(EdtSenhaAtual->text(), EdtNovaSenha->text())) {
            // Only the current password is asked again; the new one and its repetition have
            // already passed and stay typed.
            EdtSenhaAtual->clear();
            EdtSenhaAtual->setFocus();
            abortSilently();
        }
        Messages::information(QStringLiteral("Senha alterada com sucesso."));
    }
    accept();
}
