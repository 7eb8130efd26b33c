/*
 * Asks for a user name and password and ends Accepted only once TUsuario has logged that user in.
 * Creation fills in the name kept in the registry, and showing the dialog puts the focus on the
 * first field still to be typed. A failed try leads to a countdown, a forced password change or a
 * plain warning. During the countdown a one-second timer asks TUsuario how long is left, and at
 * zero it repeats the try with the password still in its field. The timer being active is the
 * state that tells a held try from a free one.
 */
#include "shell/Login.h"

#include "core/NewPasswordDialog.h"
#include "core/ScreenHelpers.h"
#include "core/Usuario.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "platform/Exceptions.h"
#include "platform/os/UserRegistry.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// FormCreate reads this key and value and remember writes them, so both must keep using the same
// pair.
const char *const kRegistryKey = "KORVA\\KORVA";
const char *const kUserNameValue = "UserName";

using ScreenHelpers::WaitScreenGuard;

} // namespace

TFrmLogin::TFrmLogin(QWidget *owner, const QList<QAction *> &acoes)
    : QDialog(owner), m_acoes(acoes)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Login"));

    EdtUsuario = new QLineEdit(this);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    EdtSenha = new QLineEdit(this);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    CheckBox1 = new QCheckBox(QStringLiteral("Salvar Meu Usuario neste Computador"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    pVersao = new QLabel(this);
    pVersao->setObjectName(QStringLiteral("pVersao"));
    pVersao->setFrameShape(QFrame::StyledPanel);
    lblEspera = new QLabel(this);
    lblEspera->setObjectName(QStringLiteral("lblEspera"));
    lblEspera->setWordWrap(true);
    lblEspera->hide();
    m_wait = new QTimer(this);
    m_wait->setInterval(1000);
    // Handlers::run wraps the tick because an exception may not leave a Qt slot, and waitTick goes
    // on into the whole of bbOKClick.
    connect(m_wait, &QTimer::timeout, this, [this] { Handlers::run([this] { waitTick(); }); });

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("&Usuário"), EdtUsuario);
    form->addRow(QStringLiteral("&Senha"), EdtSenha);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(CheckBox1);
    layout->addWidget(lblEspera);
    layout->addLayout(buttons);
    layout->addWidget(pVersao);
    setTabOrder(EdtUsuario, EdtSenha);

    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
    // Enter in the password, the last thing typed, reaches the dialog and presses its default
    // button, OK (the check box after it keeps its state between logins and is not typed into).
    EdtSenha->setProperty("handlesEnter", true);
    installEnterAsTab(this);
    // Comes last because it writes into EdtUsuario, which must exist by then.
    FormCreate();
}

void TFrmLogin::FormCreate()
{
    EdtUsuario->setText(UserRegistry::readString(QString::fromLatin1(kRegistryKey),
                                                 QString::fromLatin1(kUserNameValue)));
}

void TFrmLogin::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    Handlers::run([this] { FormShow(); });
}

void TFrmLogin::FormShow()
{
    pVersao->setText(QStringLiteral("Versão do Sistema : ") + VersaoDoExecutavel());
    Messages::bringApplicationToFront();
    // A name made only of blanks counts as none, the same test bbOKClick makes before it tries the
    // login.
    if (!EdtUsuario->text().trimmed().isEmpty())
        EdtSenha->setFocus();
    else
        EdtUsuario->setFocus();
}

// The outcomes of a failed login are tested in a fixed order: a wait first, then a needed new
// password, and only then the invalid-login warning.
void TFrmLogin::bbOKClick()
{
    WaitScreenGuard guard;
    // While the countdown runs a try is dropped here; waitTick stops the timer before it calls, so
    // its own try gets through.
    if (m_wait->isActive())
        return;
    if (EdtUsuario->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... É necessário informar um Usuário!\n"
                                         "Não é aceito Usuário em branco."));
        EdtUsuario->setFocus();
        abortSilently();
    }
    if (EdtSenha->text().trimmed().isEmpty()) {
        Messages::warning(QStringLiteral("Atenção... É necessário informar uma Senha!\n"
                                         "Não é aceito Senha em branco."));
        EdtSenha->setFocus();
        abortSilently();
    }
    IniciarScreenProgress();
    // Lets the progress window paint before Login occupies this thread.
    EventWait::processEventsFor(EventWait::showPauseMs);
    TUsuario *usuario = TUsuario::GetInstance();
    // The password goes as typed: blanks around it belong to it.
    if (usuario->Login(EdtUsuario->text(), EdtSenha->text(), m_acoes)) {
        remember();
        accept();
        return;
    }
    // Closed before the countdown, the password dialog or the warning, which all need the user.
    EncerrarScreenProgress();
    if (usuario->SegundosDeEspera() > 0) {
        waitForTry(usuario->SegundosDeEspera());
        return;
    }
    if (usuario->PrecisaNovaSenha()) {
        NewPasswordDialog troca(NewPasswordDialog::Mode::ForcedChange, this);
        troca.setSenhaAtual(EdtSenha->text());
        // The second Login carries the old password as proof and the new one as its last argument;
        // it runs only if the dialog was accepted.
        if (ModalRunner::exec(&troca) == QDialog::Accepted
            && usuario->Login(EdtUsuario->text(), EdtSenha->text(), m_acoes, troca.password())) {
            Messages::information(QStringLiteral("Senha alterada com sucesso."));
            remember();
            accept();
            return;
        }
        // Without a new password the old one lets nobody in.
        EdtSenha->clear();
        EdtSenha->setFocus();
        return;
    }
    Messages::warning(QStringLiteral("Atenção...\nUsuário ou senha inválidos.\n"
                                     "Por favor tente novamente!!!!"));
    EdtUsuario->setFocus();
}

// Called only after a successful login, so a mistyped name is not stored. With the box unchecked
// the registry is left as it is.
void TFrmLogin::remember()
{
    if (CheckBox1->isChecked())
        UserRegistry::writeString(QString::fromLatin1(kRegistryKey),
                                  QString::fromLatin1(kUserNameValue), EdtUsuario->text());
}

// The name is locked because waitTick asks for the wait of whatever EdtUsuario holds. Cancelar
// stays enabled, so the user can still leave.
void TFrmLogin::waitForTry(int seconds)
{
    for (QWidget *w : std::initializer_list<QWidget *>{EdtUsuario, bbOK, CheckBox1})
        w->setEnabled(false);
    // The password keeps the focus, held as typed: the Enter of someone who thinks the notice
    // wants an answer presses nothing (never "Cancelar", which ends the program).
    EdtSenha->setReadOnly(true);
    // Must precede the resize: a hidden label adds nothing to sizeHint.
    showWait(seconds);
    // The notice's lines come in below the boxes: the dialog grows to show them all.
    resize(width(), std::max(height(), sizeHint().height()));
    m_wait->start();
    EdtSenha->setFocus();
}

void TFrmLogin::showWait(int seconds)
{
    lblEspera->setText(QStringLiteral("Atenção... Foram muitas tentativas com senha errada para "
                                      "este usuário nesta estação.\nA próxima será feita em %1 "
                                      "segundo(s).")
                           .arg(seconds));
    lblEspera->show();
}

// With 3 seconds left the notice shows 3; if the next answer is 10 it shows 10, and at 0 the
// fields are released and the try runs.
void TFrmLogin::waitTick()
{
    // Asked of the database each time: another workstation's wrong passwords lengthen it too.
    const int seconds = TUsuario::GetInstance()->EsperaDoLogin(EdtUsuario->text());
    if (seconds > 0) {
        showWait(seconds);
        return;
    }
    // Stopped before bbOKClick, which returns at once while the timer is active and may start it
    // again through waitForTry.
    m_wait->stop();
    lblEspera->hide();
    for (QWidget *w : std::initializer_list<QWidget *>{EdtUsuario, bbOK, CheckBox1})
        w->setEnabled(true);
    EdtSenha->setReadOnly(false);
    bbOKClick();
}

void TFrmLogin::bbCancelarClick()
{
    // The main window ends the program on any result but Accepted.
    reject();
}
