/*
 * Builds the parts shared by the on-line look-up dialogs and checks the connection when one opens.
 * A dialog first calls prepararDialogo, criarTitulo and criarBotoes while it is being built, then
 * verificarConexao once it is shown. The functions keep no state: widgets and the bAcho flag
 * belong to the calling dialog and are passed in.
 */
#include "core/IntegraWebKorva.h"

#include "data/InstallationSettings.h"
#include "core/Utilities.h"
#include "core/WaitScreenProgram.h"
#include "platform/ui/EventWait.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace IntegraWebKorva {

namespace {

// Closes the wait screen when the scope ends, also when the connection check raises an exception.
struct WaitScreenGuard
{
    ~WaitScreenGuard() { EncerrarScreenProgress(); }
};

} // namespace

void prepararDialogo(QDialog *dialog, const QString &objectName, const QString &caption)
{
    dialog->setObjectName(objectName);
    dialog->setWindowTitle(caption);
    // Replaces the window's flags as a whole, which leaves out minimize and maximize. Qt hides a
    // visible window when its flags change, so this belongs before the dialog is shown.
    dialog->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
}

QLabel *criarTitulo(QDialog *dialog)
{
    auto *lblTitulo = new QLabel(QStringLiteral("Consulta Base Web - Korva"), dialog);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setPointSize(titulo.pointSize() + 4);
    titulo.setBold(true);
    lblTitulo->setFont(titulo);
    return lblTitulo;
}

// The three button pointers are outputs, filled here; the dialog becomes the parent of the buttons
// and so deletes them.
void criarBotoes(QDialog *dialog, QLineEdit *pesquisa, QPushButton *&bbPesquisar,
                 QPushButton *&bbIntegrar, QPushButton *&bbCancelar, std::function<void()> pesquisar,
                 std::function<void()> integrar, std::function<void()> cancelar)
{
    bbPesquisar = new QPushButton(QStringLiteral("Pesquisar"), dialog);
    bbPesquisar->setObjectName(QStringLiteral("bbPesquisar"));
    bbIntegrar = new QPushButton(QStringLiteral("Integrar a base Local"), dialog);
    bbIntegrar->setObjectName(QStringLiteral("bbIntegrar"));
    bbIntegrar->setEnabled(false);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), dialog);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Buttons in a QDialog are auto-default, so Enter in the edit would also press one of them.
    // With that off, only the returnPressed connection below starts the search.
    for (QPushButton *b : {bbPesquisar, bbIntegrar, bbCancelar})
        b->setAutoDefault(false);
    // The search handler is copied because two signals use it; the other two are used once and can
    // be moved.
    Handlers::connect(bbPesquisar, &QPushButton::clicked, dialog, pesquisar);
    Handlers::connect(pesquisa, &QLineEdit::returnPressed, dialog, pesquisar);
    Handlers::connect(bbIntegrar, &QPushButton::clicked, dialog, std::move(integrar));
    Handlers::connect(bbCancelar, &QPushButton::clicked, dialog, std::move(cancelar));
}

// Success does not touch bAcho or the integrate button, as only a search can tell whether there is
// a row to add. Failure clears bAcho too, so rows found earlier can no longer be added.
void verificarConexao(QPushButton *bbPesquisar, QPushButton *bbIntegrar, QLineEdit *pesquisa,
                      bool &bAcho)
{
    WaitScreenGuard guard;
    IniciarScreenProgress();
    EventWait::processEventsFor(EventWait::showPauseMs);
    if (VerificaConexaoInternet(InstallationSettings::makerWebSite())) {
        bbPesquisar->setEnabled(true);
        pesquisa->setEnabled(true);
        pesquisa->setFocus();
        return;
    }
    bAcho = false;
    bbIntegrar->setEnabled(false);
    bbPesquisar->setEnabled(false);
    pesquisa->setEnabled(false);
    Messages::warning(QStringLiteral("Atenção...\nSem conexão com a Internet, impossível fazer "
                                     "integração."));
}

} // namespace IntegraWebKorva
