#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>
#include <memory>

class BusyAnimation;
class FtpClient;
class QAction;
class QLabel;
class QProgressBar;
class QToolBar;
class QToolButton;

// The program update: when the maker's database names a newer version for this installation,
// downloads the version's archive from the maker's update server, checks it against the
// digest the maker publishes, sets the running executable aside under its name and old
// version, puts the archive's files in the program folder, records the new version (the
// settings files and VERSAO) and starts the program again. Anything that fails on the way
// leaves the installed version as it was.
class TfrmUpdate : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString sCNPLCliente_KORVA MEMBER sCNPLCliente_KORVA)
public:
    explicit TfrmUpdate(QWidget *owner = nullptr);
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

    // The running program's file in the program folder, and the archive of the new version.
    QString executavel() const;
    QString arquivoAtualizacao() const;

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
    void verificarArquivo();

    // The toolbar shows or hides its buttons through the actions of their places in it.
    QAction *m_lugarAtualizar = nullptr;
    QAction *m_lugarSair = nullptr;
    std::unique_ptr<FtpClient> FTP;
    std::unique_ptr<Installation> m_installation;
    bool m_trabalhando = false;
};

// The window of the start-up update check while it runs.
extern QPointer<TfrmUpdate> frmUpdate;

// The start-up update check with the selected company's CNPJ: installs a newer version of
// the maker's and asks the program to end; otherwise runs the schema upgrade when the VERSAO
// row of the maker's version asks for it and starts the program again. Without Internet it
// tells the user and ends the caller's step silently.
void VerificaAtualizacaoInicio(const QString &cnpj);
