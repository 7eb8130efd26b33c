/*
 * Runs the modal edit of one record: showing the dialog puts the dataset into insert or edit,
 * saving applies the pending change and audits it, and cancelling drops it. The dataset and
 * bInserir must be set before the dialog is shown, because FormShow reads them at that moment. The
 * outcome reaches the caller in bConfirmar, while m_closed makes the closing work run once per
 * showing. The right to save is checked when the button is offered and again when it is used.
 */
#include "core/FormBaseLancamentos.h"

#include "core/FormBase.h"
#include "core/FormSupport.h"
#include "core/Utilities.h"
#include "data/DMClient.h"
#include "platform/data/ClientDataSet.h"
#include "platform/ui/FieldBinding.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

TfFormBaseLancamentos::TfFormBaseLancamentos(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fFormBaseLancamentos"));
    setWindowTitle(QStringLiteral("Lançamentos à ..."));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint
                   | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    Imagem = new QLabel(this);
    Imagem->setObjectName(QStringLiteral("Imagem"));
    LMensagem = new QLabel(this);
    LMensagem->setObjectName(QStringLiteral("LMensagem"));
    LMensagem->setAlignment(Qt::AlignCenter);
    QFont bold = LMensagem->font();
    bold.setBold(true);
    LMensagem->setFont(bold);
    bbGravar = new QPushButton(QStringLiteral("Gravar"), this);
    bbGravar->setObjectName(QStringLiteral("bbGravar"));
    // With auto default off, Enter in a field does not press the button, which leaves the key to
    // installEnterAsTab.
    bbGravar->setAutoDefault(false);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Imagem);
    top->addWidget(LMensagem, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbGravar);
    buttons->addWidget(bbCancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    // Descendants insert their controls before the buttons (index 1 of this layout).
    layout->addStretch(1);
    layout->addLayout(buttons);

    // The right is checked ahead of the virtual call, so an override of bbGravarClick cannot start
    // work before it.
    Handlers::connect(bbGravar, &QPushButton::clicked, this, [this] {
        exigirDireitoDeGravar();
        bbGravarClick();
    });
    Handlers::connect(bbCancelar, &QPushButton::clicked, this, [this] { bbCancelarClick(); });

    // FormCreate runs before a descendant's constructor body, so a descendant can change its
    // defaults there, such as bFecharTelaAoGravar.
    Handlers::run([this] { FormCreate(); });
}

TfFormBaseLancamentos::~TfFormBaseLancamentos()
{
    Handlers::retire(this);
}

void TfFormBaseLancamentos::FormCreate()
{
    bConfirmar = false;
    const FormSession::LoggedUser user = FormSession::loggedUser();
    IDUsuario = user.id;
    NomeUsuario = user.nome;
    bFecharTelaAoGravar = true;
}

void TfFormBaseLancamentos::FormShow()
{
    ClientDataSet *ds = m_dsPrinc;
    if (!ds)
        return;
    if (!ds->active())
        ds->open();
    if (bInserir) {
        ds->append();
        LMensagem->setText(QStringLiteral("Inserindo..."));
    } else {
        ds->edit();
        LMensagem->setText(QStringLiteral("Alterando..."));
    }
    // Replaces either text above; the row stays in the state that bInserir chose.
    if (bPagar_Baixar)
        LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
}

// The same rule and format as the registry screens' audit text.
QString TfFormBaseLancamentos::PegaCamposAlterados(const ClientDataSet &dataSet)
{
    return TfFormBase::PegaCamposAlterados(&dataSet);
}

void TfFormBaseLancamentos::bbGravarClick()
{
    // Repeated here because this public slot can also be called without a click.
    exigirDireitoDeGravar();
    ClientDataSet *ds = m_dsPrinc;
    if (!ds)
        return;
    // A dialog may post its row before it calls this save: the pending row still tells an
    // insert from an edit.
    const QString acao = TfFormBase::AcaoAuditoria(ds);
    // The text is taken while the change is still pending. An insert whose first field is ID with
    // value 42 gives "ID Inseridos: ID:42"; an edit lists its changed fields instead.
    const Field *first = ds->field(0);
    const QString texto =
        acao == QLatin1String("I")
            ? QStringLiteral("ID Inseridos: %1:%2").arg(first->fieldName(), first->asString())
            : QStringLiteral("Campo Alterados: ") + PegaCamposAlterados(*ds);
    int errors = 0;
    try {
        // A failed save shows up either as an exception or as a positive count. Both end the
        // handler before the audit row is written and bConfirmar is set.
        errors = ds->applyUpdates(0);
    } catch (const std::exception &e) {
        Messages::error(QStringLiteral("Erro ao Gravar : \n") + QString::fromUtf8(e.what()));
        abortSilently();
    }
    // A row the database refused was reported by the save-error handler and is still
    // pending: nothing was saved, so nothing is audited and the dialog stays open.
    if (errors > 0)
        abortSilently();
    // The last argument drops the first three characters of the dataset's name and keeps at most
    // 30: cdsCliente is logged as Cliente.
    if (DMClient)
        DMClient->ExecutaSQLLog(IDUsuario, acao, texto, QDateTime::currentDateTime(),
                                ds->name().mid(3).left(30));
    bConfirmar = true;
    // When the flag is false the dialog stays open with bConfirmar already true.
    if (bFecharTelaAoGravar)
        accept();
}

void TfFormBaseLancamentos::bbCancelarClick()
{
    if (m_dsPrinc && m_dsPrinc->active())
        m_dsPrinc->cancelUpdates();
    bConfirmar = false;
    // The base version is named on purpose: this class's own reject calls bbCancelarClick, so a
    // plain call would come back here without end.
    QDialog::reject();
}

void TfFormBaseLancamentos::FormClose()
{
    LiberarMemoria();
}

void TfFormBaseLancamentos::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The property records that the filter is installed, so a second showing does not install it
    // again; a descendant that sets it beforehand keeps it out.
    if (!m_closed && property("enterAsTab").isNull()) {
        setProperty("enterAsTab", true);
        installEnterAsTab(this);
    }
    // Rearms done, so a dialog that is shown again gets its FormClose again.
    m_closed = false;
    // FormShow must come before the rights test below, since operacaoDeGravar reads the dataset
    // state it leaves.
    Handlers::run([this] { FormShow(); });
    // What the profile does not let save is not offered.
    if (!ScreenRights::permite(niveis(), operacaoDeGravar()))
        bbGravar->setEnabled(false);
}

void TfFormBaseLancamentos::reject()
{
    // Esc and the window's close button cancel as the button does.
    Handlers::run([this] { bbCancelarClick(); });
}

void TfFormBaseLancamentos::done(int result)
{
    // Accepting and rejecting both end here. The flag is set before FormClose runs, so a nested
    // call to done cannot run it twice.
    QDialog::done(result);
    if (!m_closed) {
        m_closed = true;
        Handlers::run([this] { FormClose(); });
    }
}

bool TfFormBaseLancamentos::podeAbrir()
{
    return m_abertura.permitida(this, QString());
}

int TfFormBaseLancamentos::exec()
{
    // Asked before QDialog::exec so that a refusal never enters the modal loop; showing the window
    // then asks again in setVisible.
    if (!podeAbrir()) {
        setResult(QDialog::Rejected);
        return QDialog::Rejected;
    }
    return QDialog::exec();
}

void TfFormBaseLancamentos::setVisible(bool visible)
{
    // Covers show and open, which do not pass through exec.
    if (visible && !podeAbrir()) {
        QDialog::setVisible(false);
        return;
    }
    QDialog::setVisible(visible);
}

ScreenRights::Operacao TfFormBaseLancamentos::operacaoDeGravar() const
{
    // Once the dataset is open its own state decides, and bInserir counts only before that. With
    // bInserir true but the open row in edit, the right needed is Alterar.
    const bool novo = m_dsPrinc && m_dsPrinc->active() ? m_dsPrinc->state() == DataSetState::Insert
                                                       : bInserir;
    return novo ? ScreenRights::Operacao::Incluir : ScreenRights::Operacao::Alterar;
}

const FormSession::Levels &TfFormBaseLancamentos::niveis()
{
    return m_abertura.direitos(this, QString()).niveis;
}

void TfFormBaseLancamentos::exigirDireitoDeGravar()
{
    const ScreenRights::Direitos &direitos = m_abertura.direitos(this, QString());
    ScreenRights::exigir(direitos.niveis, operacaoDeGravar(), direitos.acao, this);
}
