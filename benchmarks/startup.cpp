// Start-up at the counter, on a new installation's database, logging in as MASTER (offscreen),
// as the start-up tests run it: the first-run company setup and the restart are hooks here.
// - InicioAteJanelaPrincipalComDadosDeReferencia: program entry to the main window shown with
//   the reference data loaded; counters: login window shown (JanelaLogin_ms) and main window
//   shown after the login (JanelaPrincipalAposLogin_ms).
// - PrimeiroInicioAteReinicio: the first start of a database with only the placeholder company,
//   from the entry to the restart request after the setup (the setup's own save is a stand-in
//   that renames the company).
#include "shell/Principal.h"
#include "shell/ProgramEntry.h"
#include "core/StartupHooks.h"
#include "data/DMServer.h"
#include "platform/data/SqlConnection.h"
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

QElapsedTimer g_relogio;
qint64 g_loginMostrado = -1;
qint64 g_loginAceito = -1;

// The login and the choice of company answered as a user would; anything else dismissed.
int responder(QDialog *d)
{
    if (d->objectName() == QLatin1String("FrmLogin")) {
        g_loginMostrado = g_relogio.elapsed();
        d->show();
        d->findChild<QLineEdit *>(QStringLiteral("EdtUsuario"))->setText(QStringLiteral("MASTER"));
        d->findChild<QLineEdit *>(QStringLiteral("EdtSenha"))->setText(QString::fromLatin1(kSenha));
        d->findChild<QPushButton *>(QStringLiteral("bbOK"))->click();
        g_loginAceito = g_relogio.elapsed();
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

// The program folder, connection file, per-user values and answers of one run, and the hooks
// the start-up tests turn off: the first-run setup (a stand-in or none) and the restart.
struct Ambiente
{
    QTemporaryDir pasta;
    QString banco;
    ModalRunner::Runner anterior;
    MensagensAnotadas mensagens;
    Messages::Handler *mensagensAnteriores = nullptr;
    std::function<void(QWidget *)> setupAnterior;
    int reinicios = 0;

    explicit Ambiente(std::function<void(QWidget *)> setup)
    {
        banco = QDir(pasta.path()).filePath(QStringLiteral("KORVA.FDB"));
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
        anterior = ModalRunner::setRunner(responder);
        mensagensAnteriores = Messages::setHandler(&mensagens);
        setupAnterior = StartupHooks::firstRunSetup;
        StartupHooks::firstRunSetup = std::move(setup);
        AppLifecycle::setRestarter([this] { ++reinicios; });
    }
    ~Ambiente()
    {
        AppLifecycle::setRestarter(nullptr);
        StartupHooks::firstRunSetup = setupAnterior;
        Messages::setHandler(mensagensAnteriores);
        ModalRunner::setRunner(anterior);
        AppLifecycle::clearTerminated();
        ProgramFolder::setPath(QString());
    }
};

void PrimeiroInicioAteReinicio(benchmark::State &state)
{
    // The setup's save, as the first-run screen makes it.
    Ambiente ambiente([](QWidget *) {
        DMServer->Conexao->execute(QStringLiteral(
            "UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA', RAZAOSOCIAL = 'LOJA LTDA' WHERE ID = 1"));
    });
    for (auto _ : state) {
        state.PauseTiming();
        DatabaseCreator::Options opcoes;
        opcoes.keepForcedWritesOff = true;
        opcoes.masterPassword = QString::fromLatin1(kSenha);
        opcoes.replaceExisting = true;
        DatabaseCreator::create(ambiente.banco, opcoes);
        const int antes = ambiente.reinicios;
        state.ResumeTiming();
        QTimer::singleShot(60000, [] { QCoreApplication::exit(1); });
        ProgramEntry::run();
        if (ambiente.reinicios != antes + 1) {
            const QByteArray motivo = ("o primeiro início não pediu o reinício: "
                                       + ambiente.mensagens.textos.join(QStringLiteral(" | ")))
                                          .toUtf8();
            state.SkipWithError(motivo.constData());
            break;
        }
    }
}
BENCHMARK(PrimeiroInicioAteReinicio)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void InicioAteJanelaPrincipalComDadosDeReferencia(benchmark::State &state)
{
    // The company is set up: no first-run setup.
    Ambiente ambiente(nullptr);
    ambiente.mensagens.textos.clear();
    {
        SqlConnection c(QStringLiteral("BENCH"));
        ConnectionParams p = TDMServer::firebirdDefaults();
        p.database = ambiente.banco;
        c.setParams(p);
        c.execute(QStringLiteral("UPDATE EMPRESA SET NOMEFANTASIA = 'LOJA', TIPO_REGIME = 'S' "
                                 "WHERE ID = 1"));
        c.releaseThreadConnection();
    }
    MensagensAnotadas &mensagens = ambiente.mensagens;
    double somaLogin = 0, somaPrincipal = 0;
    int voltas = 0;

    for (auto _ : state) {
        bool pronta = false;
        qint64 principalMostrada = -1;
        g_loginMostrado = g_loginAceito = -1;
        g_relogio.start();
        QTimer observador;
        QObject::connect(&observador, &QTimer::timeout, [&] {
            if (principalMostrada < 0 && fPrincipal && fPrincipal->isVisible())
                principalMostrada = g_relogio.elapsed();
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
        somaLogin += double(g_loginMostrado);
        somaPrincipal += double(principalMostrada - g_loginAceito);
        ++voltas;
    }
    if (voltas > 0) {
        state.counters["JanelaLogin_ms"] = somaLogin / voltas;
        state.counters["JanelaPrincipalAposLogin_ms"] = somaPrincipal / voltas;
    }
}
BENCHMARK(InicioAteJanelaPrincipalComDadosDeReferencia)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

} // namespace
