// Start-up at the counter: from the program entry to the main window shown with the reference
// data loaded, on a new installation's database, logging in as MASTER (offscreen).
#include "core/Principal.h"
#include "core/ProgramEntry.h"
#include "core/upgrade/DatabaseCreator.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"
#include "platform/os/UserRegistry.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TopLevelWindows.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr char kSenha[] = "bench123";

// The login and the choice of company answered as a user would; anything else dismissed.
int responder(QDialog *d)
{
    if (d->objectName() == QLatin1String("FrmLogin")) {
        d->show();
        d->findChild<QLineEdit *>(QStringLiteral("EdtUsuario"))->setText(QStringLiteral("MASTER"));
        d->findChild<QLineEdit *>(QStringLiteral("EdtSenha"))->setText(QString::fromLatin1(kSenha));
        d->findChild<QPushButton *>(QStringLiteral("bbOK"))->click();
        return d->result();
    }
    if (d->objectName() == QLatin1String("fSelecionarEmpresas")) {
        d->show();
        d->findChild<QPushButton *>(QStringLiteral("bbSelecionar"))->click();
        return d->result();
    }
    if (d->objectName() == QLatin1String("frmMensagem")) {
        d->done(QDialog::Accepted);
        return QDialog::Accepted;
    }
    d->done(QDialog::Rejected);
    return QDialog::Rejected;
}

// Messages are noted, not shown: a message at start-up means the start went wrong, and the
// run says so instead of waiting for a click.
class MensagensAnotadas : public Messages::Handler
{
public:
    QStringList textos;
    void show(Messages::Kind, const QString &text, const QString &) override { textos << text; }
    bool confirm(const QString &text, const QString &, bool) override
    {
        textos << text;
        return false;
    }
    bool input(const QString &title, const QString &, QString &, bool) override
    {
        textos << title;
        return false;
    }
};

void InicioAteJanelaPrincipalComDadosDeReferencia(benchmark::State &state)
{
    QTemporaryDir pasta;
    const QString banco = QDir(pasta.path()).filePath(QStringLiteral("KORVA.FDB"));
    DatabaseCreator::Options opcoes;
    opcoes.keepForcedWritesOff = true;
    // MASTER with a password the script knows, as a scripted installation sets it.
    opcoes.masterPassword = QString::fromLatin1(kSenha);
    DatabaseCreator::create(banco, opcoes);
    ProgramFolder::setPath(pasta.path());
    IniFile ini(QDir(pasta.path()).filePath(QStringLiteral("dbxconnections.ini")));
    ini.writeString(QStringLiteral("KORVA"), QStringLiteral("Database"), banco);
    ini.writeString(QStringLiteral("DBNFE"), QStringLiteral("Database"), banco);
    ini.save();
    UserRegistry::setStorePath(QDir(pasta.path()).filePath(QStringLiteral("registro.ini")));
    TopLevelWindows::setFolder(pasta.path());
    const ModalRunner::Runner anterior = ModalRunner::setRunner(responder);
    MensagensAnotadas mensagens;
    Messages::Handler *mensagensAnteriores = Messages::setHandler(&mensagens);

    for (auto _ : state) {
        bool pronta = false;
        QTimer observador;
        QObject::connect(&observador, &QTimer::timeout, [&] {
            if (fPrincipal && fPrincipal->isVisible() && !fPrincipal->loader()) {
                pronta = true;
                // Leaves the loop without closing the window, which would ask the user.
                QCoreApplication::exit(0);
            }
        });
        observador.start(1);
        // A start that stalls ends the run instead of holding it.
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        ProgramEntry::run();
        if (!pronta) {
            const QByteArray motivo = ("a janela principal não ficou pronta: "
                                       + mensagens.textos.join(QStringLiteral(" | ")))
                                          .toUtf8();
            state.SkipWithError(motivo.constData());
            break;
        }
    }
    Messages::setHandler(mensagensAnteriores);
    ModalRunner::setRunner(anterior);
    AppLifecycle::clearTerminated();
    ProgramFolder::setPath(QString());
}
BENCHMARK(InicioAteJanelaPrincipalComDadosDeReferencia)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace
