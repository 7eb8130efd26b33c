#pragma once

#include "shell/UpdatePublicKey.h"

#include <QByteArray>
#include <QDialog>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class BusyAnimation;
class FtpClient;
class QAction;
class QLabel;
class QProgressBar;
class QToolBar;
class QToolButton;

// The program update: when the maker's database names a newer version for this installation,
// downloads the version's archive, its manifest and the manifest's detached signature from the
// maker's update server, checks the signature against the maker's public key (the one built
// into the program; tests give their own) and the archive against the digest, program and
// version the signed manifest names, a version newer than the installed one, sets the running
// executable aside under its name and old version, puts the archive's files in the program
// folder, records the new version (the settings files and VERSAO) and starts the program
// again. Anything that fails on the way leaves the installed version as it was.
class TfrmUpdate : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString sCNPLCliente_KORVA MEMBER sCNPLCliente_KORVA)
public:
    explicit TfrmUpdate(QWidget *owner = nullptr,
                        const QByteArray &chavePublica = QByteArray(UpdatePublicKey::kPem));
    ~TfrmUpdate() override;

    qint64 FnTamanhoTotal = 0;     // bytes of the archive, as the server tells
    QString sNumeroVersaoAntiga;   // installed version (ConfigCaminhos.ini)
    QString sRodarReestrutura;     // the maker's restructure flag of the new version
    QString sNumeroNovaVersao;     // the maker's version for this installation
    QString sCNPLCliente_KORVA;    // the installation's CNPJ in the maker's customer table

    // Logs in to the update server; false after telling the user why it could not.
    bool ConectarAoServidorFTP();
    // The installed version into sNumeroVersaoAntiga, answered too.
    QString ObterNumeroVersaoLocal();
    // The maker's version of this installation into sNumeroNovaVersao (and its flag into
    // sRodarReestrutura), answered too; empty when the maker has no row for the CNPJ.
    QString ObterNumeroVersaoMySql();
    // Whether the maker's version is newer than the installed one; false without a connection
    // to the update server.
    bool ExisteNovaVersao();
    // Fetches the archive into the program folder; on failure tells the user and ends the
    // calling step silently.
    void BaixarAtualizacao();
    // Checks the archive and puts its files in place, the running executable set aside.
    void DescompactarAtualizacao();
    // Writes the new version into ConfigCaminhos.ini and VersaoLocal.ini.
    void AtualizarNumeroVersao();
    // Shows the progress (animation, bar, status) and hides the buttons, or the reverse.
    void ControleObjTela(bool Value);
    QString ObterDiretorioDoExecutavel();
    // The update the user asked for: installs a newer version, or says there is none.
    void AtualizarVersaoExecutavel();
    // The update at start: installs a newer version without the messages of success. True
    // when it was installed and the program started again (the caller ends this one).
    bool AtualizaVersaoAutomatico();
    void FTPWorkBegin(qint64 total);
    void FTPWork(qint64 bytes);

    // The running program's file in the program folder, the archive of the new version, the
    // maker's manifest of that version and the manifest's detached signature (beside the
    // archive on the server).
    QString executavel() const;
    QString arquivoAtualizacao() const;
    QString arquivoManifesto() const;
    QString arquivoAssinatura() const;

    QAction *ac_Update;
    QAction *ac_sair;
    QToolBar *ToolBar;
    QToolButton *tbtnAtualizar;
    QToolButton *tbtnSair;
    QLabel *lblTitulo;
    QLabel *lblStatus;
    BusyAnimation *Animacao;
    QProgressBar *Barra;

public slots:
    void ac_UpdateExecute();
    void ac_sairExecute();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    class Installation;
    bool instalar(bool automatico);
    QByteArray baixarPequeno(const QString &nome, const QString &faltando);
    void verificarArquivo();

    // The toolbar shows or hides its buttons through the actions of their places in it.
    QAction *m_lugarAtualizar = nullptr;
    QAction *m_lugarSair = nullptr;
    QByteArray m_chavePublica;
    std::unique_ptr<FtpClient> FTP;
    std::unique_ptr<Installation> m_installation;
    bool m_trabalhando = false;
};

// The window of the start-up update check while it runs.
extern QPointer<TfrmUpdate> frmUpdate;

// The start-up update check with the selected company's CNPJ, run beside the start so that
// the main window never waits on the network: a worker thread asks whether the maker's site
// answers and which version the maker names for this installation (through a connection of
// its own to the maker's database), and the main thread acts on the answer when it comes:
// installs a newer version and asks the program to end, or runs the schema upgrade when the
// VERSAO row of the maker's version asks for it and starts the program again. When no answer
// has come within the limit it tells the user that the check could not be made; a later
// answer is then let go. Owned by `parent` (the main window); its end waits only for the rest
// of a worker that already got past the site's check.
class StartupUpdateCheck : public QObject
{
public:
    // One overall limit for the site's answer, name look-up and connection included.
    static constexpr int kLimiteMs = 1500;

    StartupUpdateCheck(const QString &cnpj, QObject *parent, int limiteMs = kLimiteMs,
                       const QByteArray &chavePublica = QByteArray(UpdatePublicKey::kPem));
    ~StartupUpdateCheck() override;

    // Whether the check has ended (answered, or given up at its limit) and done what it does.
    bool terminou() const { return m_terminou; }
    // Called once the check has ended (tests wait on it).
    std::function<void()> aoTerminar;
    // Where the check says that the Internet was not reached (semInternet()): a place that
    // does not stop the user's work, the main window's status line (the update screen, when
    // the user opens it, tells its own failure to reach the maker).
    std::function<void(const QString &)> avisarSemInternet;

    static QString semInternet();

private:
    struct Resposta;
    class Trabalho;
    void responder(const Resposta &resposta);
    void agir(const Resposta &resposta);
    void terminar();

    QString m_cnpj;
    QByteArray m_chavePublica;
    std::unique_ptr<Trabalho> m_trabalho;
    bool m_terminou = false;
};

// Starts the check above, owned by the main window (the application when there is none),
// which says a missing Internet on its status line.
void VerificaAtualizacaoInicio(const QString &cnpj, int limiteMs = StartupUpdateCheck::kLimiteMs);
