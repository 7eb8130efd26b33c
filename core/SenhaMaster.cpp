/*
 * Asks for the company's master password in a modal dialog and tells the caller whether the step
 * may go on. OK first looks at the wait that earlier wrong tries impose, then compares the typed
 * text with the password read from the database at that moment, and last has a password that
 * breaks the rules replaced. A pending wait locks the button and the field while a one-second
 * timer runs, and the timer itself repeats the OK step when the wait ends. Refused and accepted
 * tries are reported with the user and the purpose text, and bOKConfirmado carries the result out
 * after the dialog closes.
 */
#include "core/SenhaMaster.h"

#include "core/MasterPassword.h"
#include "core/NewPasswordDialog.h"
#include "core/UserPassword.h"
#include "core/Usuario.h"
#include "data/ClientSession.h"
#include "data/DMClient.h"
#include "data/ServerConnections.h"
#include "platform/Exceptions.h"
#include "platform/data/ClientDataSet.h"
#include "platform/data/Field.h"
#include "platform/data/SqlConnection.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The key of the selected company's general settings; 0 when they are not read.
int linhaDasConfiguracoes()
{
    ClientDataSet *settings = DMClient ? DMClient->cdsConfiguracoesGerais : nullptr;
    if (!settings || !settings->active() || settings->isEmpty())
        return 0;
    const Field *f = settings->findField(QStringLiteral("ID"));
    return f ? f->asInteger() : 0;
}

// The supervisor password of the selected company's general settings, as stored now (another
// workstation may have changed it since the settings were read).
QString storedMasterPassword()
{
    const int linha = linhaDasConfiguracoes();
    // With no settings row there is nothing to query, and the stored password counts as an empty
    // text.
    if (linha == 0)
        return {};
    return serverConnections()
        .Conexao
        ->value(QStringLiteral("select SENHA_MASTER from CONFIGURACOES_GERAIS where ID = :pa0"),
                {linha})
        .toString();
}

} // namespace

TfSenhaMaster::TfSenhaMaster(QWidget *owner, const QString &paraQue)
    : QDialog(owner), m_paraQue(paraQue.trimmed())
{
    setObjectName(QStringLiteral("fSenhaMaster"));
    setWindowTitle(QStringLiteral("SENHA MASTER"));

    lblSenha = new QLabel(QStringLiteral("Entre com a Senha Master"), this);
    lblSenha->setObjectName(QStringLiteral("lblSenha"));
    lblParaQue = new QLabel(QStringLiteral("Para: ") + m_paraQue, this);
    lblParaQue->setObjectName(QStringLiteral("lblParaQue"));
    lblParaQue->setWordWrap(true);
    // Starts empty: the password is never part of the screen itself.
    EditSenhaMasterConfirma = new QLineEdit(this);
    EditSenhaMasterConfirma->setObjectName(QStringLiteral("EditSenhaMasterConfirma"));
    EditSenhaMasterConfirma->setEchoMode(QLineEdit::Password);
    EditSenhaMasterConfirma->setMaxLength(12);
    lblSenha->setBuddy(EditSenhaMasterConfirma);
    lblEspera = new QLabel(this);
    lblEspera->setObjectName(QStringLiteral("lblEspera"));
    lblEspera->setWordWrap(true);
    lblEspera->hide();
    m_wait = new QTimer(this);
    m_wait->setInterval(1000);
    // A tick can end in bbOKClick, which may leave through abortSilently, so it runs inside
    // Handlers::run as the button clicks run through Handlers::connect.
    connect(m_wait, &QTimer::timeout, this, [this] { Handlers::run([this] { waitTick(); }); });

    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOK);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblParaQue);
    layout->addWidget(lblSenha);
    layout->addWidget(EditSenhaMasterConfirma);
    layout->addWidget(lblEspera);
    layout->addLayout(buttons);
    setMinimumWidth(420);

    Handlers::connect(bbOK, &QPushButton::clicked, this, [this] { bbOKClick(); });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });
}

void TfSenhaMaster::bbOKClick()
{
    // While the timer runs the try is already pending. waitTick stops the timer before it calls
    // here, or its own call would end at this line.
    if (m_wait->isActive())
        return;
    // After wrong passwords in a row the next one is not even checked before its time.
    if (const int segundos = SenhaMasterTentativas::espera(); segundos > 0) {
        waitForTry(segundos);
        return;
    }
    const QString digitada = EditSenhaMasterConfirma->text();
    if (!MasterPassword::matches(digitada, storedMasterPassword())) {
        // The refusal is counted before the message opens, so a message left on the screen does
        // not delay the count.
        SenhaMasterTentativas::recusada(clientSession().IDUsuario, m_paraQue);
        EditSenhaMasterConfirma->clear();
        Messages::warning(QStringLiteral("Atenção... Senha Master Inválida."));
        EditSenhaMasterConfirma->setFocus();
        // Control must not come back from here: the lines below treat the password as right and
        // would accept the dialog.
        abortSilently();
    }
    // Blanks around the password do not count, as it is stored.
    if (!UserPassword::problem(digitada.trimmed()).isEmpty() && !trocarSenhaCurta()) {
        EditSenhaMasterConfirma->clear();
        EditSenhaMasterConfirma->setFocus();
        return;
    }
    // Reached only with a password that meets the rules or has just been replaced. A cancelled
    // replacement returns above, leaving the dialog open with the try reported neither as accepted
    // nor as refused.
    SenhaMasterTentativas::aceita(clientSession().IDUsuario, m_paraQue);
    bOKConfirmado = true;
    accept();
}

// Returns false only when the user gives up choosing; bbOKClick then unlocks nothing. On true the
// new password is already committed.
bool TfSenhaMaster::trocarSenhaCurta()
{
    NewPasswordDialog nova(NewPasswordDialog::Mode::ShortMasterPassword, this);
    nova.setSenhaAtual(EditSenhaMasterConfirma->text().trimmed());
    if (ModalRunner::exec(&nova) != QDialog::Accepted)
        return false;
    const int linha = linhaDasConfiguracoes();
    SqlConnection &conexao = *serverConnections().Conexao;
    SqlTransaction transaction(conexao);
    conexao.execute(QStringLiteral("update CONFIGURACOES_GERAIS set SENHA_MASTER = :pa0, "
                                   "DATA_ALT = current_timestamp where ID = :pa1"),
                    {MasterPassword::hash(nova.password()), linha});
    // Committed before the message, which would otherwise keep the change pending until the user
    // closes it.
    transaction.commit();
    Messages::information(QStringLiteral("Senha master alterada com sucesso."));
    // bbOKClick passes this text to aceita afterwards, so the record of the accepted try also
    // tells of the change. The label on the screen keeps the text it was built with.
    m_paraQue += QStringLiteral(" (a senha master, curta demais, foi trocada por uma nova)");
    return true;
}

void TfSenhaMaster::bbCancelarClick()
{
    // Esc reaches reject without passing here, and then the field's initial false gives the same
    // answer.
    bOKConfirmado = false;
    reject();
}

void TfSenhaMaster::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    EditSenhaMasterConfirma->setFocus();
}

void TfSenhaMaster::waitForTry(int seconds)
{
    bbOK->setEnabled(false);
    // The password keeps the focus, held as typed: an Enter meant for the notice presses
    // nothing, and the try is made once the wait is over.
    EditSenhaMasterConfirma->setReadOnly(true);
    showWait(seconds);
    // Makes room for the notice just shown: the height may grow but does not shrink, and the width
    // stays.
    resize(width(), std::max(height(), sizeHint().height()));
    m_wait->start();
    EditSenhaMasterConfirma->setFocus();
}

void TfSenhaMaster::showWait(int seconds)
{
    lblEspera->setText(QStringLiteral("Atenção... Foram muitas tentativas com a senha master "
                                      "errada.\nA próxima será conferida em %1 segundo(s).")
                           .arg(seconds));
    lblEspera->show();
}

void TfSenhaMaster::waitTick()
{
    // Asked of the database each time: another workstation's wrong tries lengthen it too.
    const int seconds = SenhaMasterTentativas::espera();
    if (seconds > 0) {
        showWait(seconds);
        return;
    }
    // The order matters: bbOKClick does nothing while the timer is active, and the controls must
    // be usable again if the password turns out wrong. bbOKClick asks for the wait once more, so a
    // new one that has arisen meanwhile simply locks the dialog again.
    m_wait->stop();
    lblEspera->hide();
    bbOK->setEnabled(true);
    EditSenhaMasterConfirma->setReadOnly(false);
    bbOKClick();
}

bool askMasterPassword(QWidget *owner, const QString &paraQue)
{
    TfSenhaMaster senha(owner, paraQue);
    ModalRunner::exec(&senha);
    // The flag decides, not the dialog's result code; it is read while the dialog object still
    // exists.
    return senha.bOKConfirmado;
}
