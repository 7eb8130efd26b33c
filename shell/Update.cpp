#include "shell/Update.h"

#include "data/InstallationSettings.h"
#include "shell/Principal.h"
#include "core/ScreenRegistry.h"
#include "core/StartupHooks.h"
#include "core/MakerData.h"
#include "core/Utilities.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/DMClient.h"
#include "platform/ZipReader.h"
#include "platform/net/FtpClient.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/AppLook.h"
#include "platform/ui/BusyAnimation.h"
#include "platform/ui/Handlers.h"
#include "platform/ui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <optional>

QPointer<TfrmUpdate> frmUpdate;

namespace {

// No member of an update archive comes near this; a bigger one is no archive of ours.
constexpr qint64 kMaxMemberBytes = 1024LL * 1024 * 1024;
const char *const kPastaServidor = "update/";
const char *const kTrabalho = ".atualizacao/";

// A refusal of the update with the reason told to the user.
class UpdateRefused : public Error
{
public:
    using Error::Error;
};

QString configCaminhos()
{
    return PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
}

QString versaoLocal()
{
    return PastaExecutavel() + QStringLiteral("VersaoLocal.ini");
}

QString sha256Of(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return QString();
    return QString::fromLatin1(hash.result().toHex());
}

} // namespace

// What an update changed in the program folder, so that any failure puts it back: every
// file moved (in the order moved) and the settings files as they were. The work folder keeps
// the unpacked files and the replaced ones until the update is complete.
class TfrmUpdate::Installation
{
public:
    explicit Installation(const QString &folder)
        : m_folder(folder), m_work(folder + QString::fromLatin1(kTrabalho))
    {
        QDir(m_work).removeRecursively();
        if (!QDir().mkpath(m_work + QStringLiteral("novos"))
            || !QDir().mkpath(m_work + QStringLiteral("anteriores")))
            throw Error(QStringLiteral("não foi possível criar a pasta de trabalho \"%1\"")
                            .arg(m_work));
    }

    QString staged(const QString &name) const { return m_work + QStringLiteral("novos/") + name; }

    void move(const QString &from, const QString &to)
    {
        if (!QFile::rename(from, to))
            throw Error(QStringLiteral("não foi possível mover \"%1\" para \"%2\"").arg(from, to));
        m_moved.append({from, to});
    }

    // A file in the way goes to the work folder, from where a failure brings it back.
    void putAside(const QString &path)
    {
        if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
            move(path, m_work + QStringLiteral("anteriores/%1").arg(m_moved.size()));
    }

    void keepSettings(const QString &path)
    {
        QFile file(path);
        if (m_settings.contains(path))
            return;
        m_settings.insert(path, file.open(QIODevice::ReadOnly) ? std::optional(file.readAll())
                                                                : std::nullopt);
    }

    void rollback()
    {
        for (auto it = m_moved.crbegin(); it != m_moved.crend(); ++it)
            QFile::rename(it->second, it->first);
        m_moved.clear();
        for (auto it = m_settings.cbegin(); it != m_settings.cend(); ++it) {
            QFile file(it.key());
            if (!it.value())
                file.remove();
            else if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(*it.value());
        }
        m_settings.clear();
        QDir(m_work).removeRecursively();
    }

    void commit()
    {
        m_moved.clear();
        m_settings.clear();
        QDir(m_work).removeRecursively();
    }

private:
    QString m_folder;
    QString m_work;
    QList<QPair<QString, QString>> m_moved;
    QMap<QString, std::optional<QByteArray>> m_settings;
};

TfrmUpdate::TfrmUpdate(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmUpdate"));
    setWindowTitle(QStringLiteral("Korva - Atualização do Software"));
    // No border icons: the window closes through its own "Sair".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    resize(560, 200);

    ac_Update = new QAction(QStringLiteral("Atualizar o Sistema"), this);
    ac_Update->setObjectName(QStringLiteral("ac_Update"));
    ac_Update->setIcon(AppLook::icon(QStringLiteral("system-software-update")));
    ac_sair = new QAction(QStringLiteral("Sair"), this);
    ac_sair->setObjectName(QStringLiteral("ac_sair"));
    ac_sair->setIcon(AppLook::icon(QStringLiteral("system-log-out")));
    Handlers::onTriggered(ac_Update, this, &TfrmUpdate::ac_UpdateExecute);
    Handlers::onTriggered(ac_sair, this, &TfrmUpdate::ac_sairExecute);

    ToolBar = new QToolBar(this);
    ToolBar->setObjectName(QStringLiteral("ToolBar"));
    ToolBar->setIconSize(QSize(32, 32));
    tbtnAtualizar = new QToolButton(ToolBar);
    tbtnAtualizar->setObjectName(QStringLiteral("tbtnAtualizar"));
    tbtnAtualizar->setDefaultAction(ac_Update);
    tbtnAtualizar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbtnSair = new QToolButton(ToolBar);
    tbtnSair->setObjectName(QStringLiteral("tbtnSair"));
    tbtnSair->setDefaultAction(ac_sair);
    tbtnSair->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_lugarAtualizar = ToolBar->addWidget(tbtnAtualizar);
    m_lugarSair = ToolBar->addWidget(tbtnSair);

    lblTitulo = new QLabel(QStringLiteral("Atualização do Software"), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    QFont titulo = lblTitulo->font();
    titulo.setPointSize(titulo.pointSize() + 4);
    titulo.setBold(true);
    lblTitulo->setFont(titulo);
    lblStatus = new QLabel(QStringLiteral("Aguarde..."), this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    Animacao = new BusyAnimation(this);
    Animacao->setObjectName(QStringLiteral("Animacao"));
    Barra = new QProgressBar(this);
    Barra->setObjectName(QStringLiteral("Barra"));
    Barra->setTextVisible(false);

    auto *status = new QHBoxLayout;
    status->addWidget(Animacao);
    status->addWidget(lblStatus, 1);
    auto *corpo = new QVBoxLayout;
    corpo->setContentsMargins(16, 12, 16, 16);
    corpo->addWidget(lblTitulo);
    corpo->addStretch();
    corpo->addLayout(status);
    corpo->addWidget(Barra);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(ToolBar);
    layout->addLayout(corpo, 1);

    ControleObjTela(false);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

TfrmUpdate::~TfrmUpdate()
{
    if (m_installation)
        m_installation->rollback();
}

void TfrmUpdate::closeEvent(QCloseEvent *event)
{
    // Not while files are being replaced.
    if (m_trabalhando)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

QString TfrmUpdate::ObterDiretorioDoExecutavel()
{
    return PastaExecutavel();
}

QString TfrmUpdate::executavel() const
{
    return PastaExecutavel() + QFileInfo(QCoreApplication::applicationFilePath()).fileName();
}

QString TfrmUpdate::arquivoAtualizacao() const
{
    return NomeModuloSistema() + sNumeroNovaVersao + QStringLiteral(".zip");
}

bool TfrmUpdate::ConectarAoServidorFTP()
{
    try {
        FtpClient::Settings s;
        s.host = InstallationSettings::updateServerHost();
        s.port = InstallationSettings::updateServerPort();
        s.user = InstallationSettings::updateServerUser();
        s.password = InstallationSettings::updateServerPassword();
        s.passive = true;
        FTP = std::make_unique<FtpClient>(s);
        FTP->connectToServer();
        return true;
    } catch (const Error &e) {
        FTP.reset();
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Erro ao acessar o servidor de atualização: ")
                        + e.message());
        return false;
    }
}

QString TfrmUpdate::ObterNumeroVersaoLocal()
{
    sNumeroVersaoAntiga = LerValorIni(configCaminhos(), QStringLiteral("VersaoKORVA"),
                                      QStringLiteral("Numero"));
    return sNumeroVersaoAntiga;
}

QString TfrmUpdate::ObterNumeroVersaoMySql()
{
    sNumeroNovaVersao.clear();
    sRodarReestrutura.clear();
    if (makerData().LocalizaClientes_KORVA(QStringLiteral(" and cnpj = :pa0 "),
                                         {sCNPLCliente_KORVA})) {
        ClientDataSet *cliente = makerData().cdsClientes_KORVA;
        sNumeroNovaVersao = cliente->fieldByName(QStringLiteral("VERSAO"))->asString().trimmed();
        sRodarReestrutura =
            cliente->fieldByName(QStringLiteral("RODAR_REESTRUTURA"))->asString().trimmed();
    }
    return sNumeroNovaVersao;
}

bool TfrmUpdate::ExisteNovaVersao()
{
    if (!ConectarAoServidorFTP())
        return false;
    ObterNumeroVersaoLocal();
    ObterNumeroVersaoMySql();
    return SchemaVersion::compare(sNumeroNovaVersao, sNumeroVersaoAntiga) > 0;
}

void TfrmUpdate::ControleObjTela(bool Value)
{
    Animacao->setVisible(Value);
    Value ? Animacao->start() : Animacao->stop();
    Barra->setVisible(Value);
    lblStatus->setVisible(Value);
    m_lugarAtualizar->setVisible(!Value);
    m_lugarSair->setVisible(!Value);
}

void TfrmUpdate::FTPWorkBegin(qint64 total)
{
    FnTamanhoTotal = total;
    // In kilobytes, with at least one step: an archive under a kilobyte still moves the bar.
    Barra->setRange(0, int(qMax<qint64>(1, total / 1024)));
    Barra->setValue(0);
}

void TfrmUpdate::FTPWork(qint64 bytes)
{
    if (FnTamanhoTotal == 0)
        return;
    QApplication::processEvents();
    const qint64 percent = qMin<qint64>(100, bytes * 100 / FnTamanhoTotal);
    lblStatus->setText(QStringLiteral("%1%").arg(percent));
    Barra->setValue(int(qMin<qint64>(Barra->maximum(), bytes / 1024)));
}

void TfrmUpdate::BaixarAtualizacao()
{
    const QString local = ObterDiretorioDoExecutavel() + arquivoAtualizacao();
    QFile::remove(local);
    const QString remoto = QString::fromLatin1(kPastaServidor) + arquivoAtualizacao();
    try {
        if (!FTP)
            throw Error(QStringLiteral("sem conexão com o servidor de atualização"));
        FnTamanhoTotal = FTP->size(remoto);
        FTPWorkBegin(FnTamanhoTotal);
        FTP->download(remoto, local, FnTamanhoTotal, [this](qint64 done, qint64) { FTPWork(done); });
    } catch (const Error &e) {
        QFile::remove(local);
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Erro ao baixar a atualização: ") + e.message());
        abortSilently();
    }
}

void TfrmUpdate::verificarArquivo()
{
    // The archive is installed only when it is the one the maker published for the version.
    const QString esperado =
        makerData().updateArchiveHash(NomeModuloSistema(), sNumeroNovaVersao).toLower();
    if (esperado.isEmpty())
        throw UpdateRefused(QStringLiteral("o fabricante não informou a assinatura (SHA-256) do "
                                           "pacote da versão %1.")
                                .arg(sNumeroNovaVersao));
    if (sha256Of(ObterDiretorioDoExecutavel() + arquivoAtualizacao()) != esperado)
        throw UpdateRefused(QStringLiteral("o pacote baixado não confere com a assinatura "
                                           "(SHA-256) informada pelo fabricante."));
}

void TfrmUpdate::DescompactarAtualizacao()
{
    const QString pasta = ObterDiretorioDoExecutavel();
    const ZipReader zip(pasta + arquivoAtualizacao());
    // Every name is checked before anything is written.
    QList<ZipReader::Entry> arquivos;
    for (const ZipReader::Entry &e : zip.entries()) {
        if (!ZipReader::isSafeName(e.name))
            throw UpdateRefused(QStringLiteral("o pacote contém um arquivo fora da pasta do "
                                               "programa (\"%1\").")
                                    .arg(e.name));
        if (!e.isDirectory)
            arquivos << e;
    }
    const QString programa = QFileInfo(executavel()).fileName();
    const bool temPrograma = std::any_of(arquivos.begin(), arquivos.end(), [&](const auto &e) {
        return ZipReader::baseName(e.name) == programa;
    });
    if (!temPrograma)
        throw UpdateRefused(QStringLiteral("o pacote não contém o programa \"%1\".").arg(programa));

    // The files are unpacked without their folders (a later one of the same name wins), into
    // the work folder first.
    QStringList nomes;
    for (const ZipReader::Entry &e : arquivos) {
        const QString nome = ZipReader::baseName(e.name);
        QFile destino(m_installation->staged(nome));
        if (!destino.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || destino.write(zip.read(e, kMaxMemberBytes)) < 0 || !destino.flush())
            throw Error(QStringLiteral("não foi possível gravar \"%1\": %2")
                            .arg(destino.fileName(), destino.errorString()));
        if (!nomes.contains(nome))
            nomes << nome;
    }

    lblStatus->setText(QStringLiteral("Aguarde... Instalando a nova versão!"));
    QApplication::processEvents();

    // The running executable steps aside under its name and the old version, then the new
    // files take their places.
    const QFileDevice::Permissions permissoesPrograma = QFile::permissions(executavel());
    const QString antigo =
        executavel() + (sNumeroVersaoAntiga.isEmpty() ? QStringLiteral("0") : sNumeroVersaoAntiga);
    m_installation->putAside(antigo);
    if (QFileInfo::exists(executavel()))
        m_installation->move(executavel(), antigo);
    for (const QString &nome : nomes) {
        const QString alvo = pasta + nome;
        QFileDevice::Permissions permissoes = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                              | QFileDevice::ReadGroup | QFileDevice::ReadOther;
        if (nome == programa)
            permissoes = permissoesPrograma | QFileDevice::ExeOwner | QFileDevice::ReadOwner;
        else if (QFileInfo::exists(alvo))
            permissoes = QFile::permissions(alvo);
        m_installation->putAside(alvo);
        m_installation->move(m_installation->staged(nome), alvo);
        QFile::setPermissions(alvo, permissoes);
    }
}

void TfrmUpdate::AtualizarNumeroVersao()
{
    if (m_installation) {
        m_installation->keepSettings(configCaminhos());
        m_installation->keepSettings(versaoLocal());
    }
    GravarValorIni(configCaminhos(), QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"),
                   sNumeroNovaVersao);
    GravarValorIni(versaoLocal(), QStringLiteral("VersaoLocal"), QStringLiteral("Numero"),
                   sNumeroNovaVersao);
    GravarValorIni(versaoLocal(), QStringLiteral("VersaoLocal"), QStringLiteral("Nome"),
                   NomeModuloSistema());
}

bool TfrmUpdate::instalar(bool automatico)
{
    if (!ConectarAoServidorFTP())
        return false;
    ControleObjTela(true);
    ObterNumeroVersaoLocal();
    ObterNumeroVersaoMySql();
    if (SchemaVersion::compare(sNumeroNovaVersao, sNumeroVersaoAntiga) <= 0) {
        if (!automatico) {
            Messages::bringApplicationToFront();
            Messages::information(QStringLiteral("O sistema já está atualizado."));
        }
        ControleObjTela(false);
        return false;
    }

    m_trabalhando = true;
    const QString arquivo = ObterDiretorioDoExecutavel() + arquivoAtualizacao();
    try {
        BaixarAtualizacao();
        verificarArquivo();
        m_installation = std::make_unique<Installation>(ObterDiretorioDoExecutavel());
        DescompactarAtualizacao();
        AtualizarNumeroVersao();
        makerData().SalvarVersaoAtual(NomeModuloSistema(), sNumeroNovaVersao, sRodarReestrutura);
    } catch (const std::exception &e) {
        if (m_installation)
            m_installation->rollback();
        m_installation.reset();
        QFile::remove(arquivo);
        m_trabalhando = false;
        ControleObjTela(false);
        // A step that ended silently has told the user already.
        if (!dynamic_cast<const AbortError *>(&e)) {
            const QString motivo = dynamic_cast<const Error *>(&e)
                                       ? static_cast<const Error &>(e).message()
                                       : QString::fromUtf8(e.what());
            Messages::bringApplicationToFront();
            Messages::warning(QStringLiteral("Atenção... A atualização para a versão %1 não foi "
                                             "instalada: %2\nA versão instalada foi mantida.")
                                  .arg(sNumeroNovaVersao, motivo));
        }
        return false;
    }
    m_installation->commit();
    m_installation.reset();
    QFile::remove(arquivo);
    m_trabalhando = false;

    if (!automatico) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("O sistema foi atualizado com sucesso!"));
    }
    AppLifecycle::restart();
    if (automatico)
        close();
    else
        AppLifecycle::terminate();
    return true;
}

void TfrmUpdate::AtualizarVersaoExecutavel()
{
    instalar(false);
}

bool TfrmUpdate::AtualizaVersaoAutomatico()
{
    QApplication::processEvents();
    return instalar(true);
}

void TfrmUpdate::ac_UpdateExecute()
{
    AtualizarVersaoExecutavel();
}

void TfrmUpdate::ac_sairExecute()
{
    close();
}

// --- the start-up check ---------------------------------------------------------------------------

void VerificaAtualizacaoInicio(const QString &cnpj)
{
    if (!VerificaConexaoInternet(InstallationSettings::makerWebSite())) {
        Messages::bringApplicationToFront();
        Messages::information(QStringLiteral("Sem conexão com a interent. Não foi possível "
                                             "verificar se existem novas versão do KORVA!"));
        abortSilently();
    }
    auto janela = std::make_unique<TfrmUpdate>(nullptr);
    frmUpdate = janela.get();
    janela->sCNPLCliente_KORVA = cnpj;
    if (janela->ExisteNovaVersao()) {
        janela->show();
        QApplication::processEvents();
        if (janela->AtualizaVersaoAutomatico()) {
            AppLifecycle::terminate();
            return;
        }
        // Not installed (the user was told why): the installed version starts.
        janela->hide();
    }
    DMClient->SelecionaVersaoDB(NomeModuloSistema(), janela->sNumeroNovaVersao);
    ClientDataSet *versao = DMClient->cdsVersao;
    const QString reestrutura =
        versao->active() && !versao->isEmpty()
            ? versao->fieldByName(QStringLiteral("REESTRUTURA"))->asString().trimmed()
            : QString();
    if (reestrutura == QLatin1String("S")) {
        makerData().VerificaNecessidadeReestrutura();
        AppLifecycle::restart();
        AppLifecycle::terminate();
    }
}

namespace {

const bool registeredHooks = [] {
    StartupHooks::updateCheck = VerificaAtualizacaoInicio;
    MakerData::openUpdateWindow = [] {
        TfrmUpdate janela(QApplication::activeWindow());
        janela.sCNPLCliente_KORVA = sCNPJEmpresaSelecionada;
        ModalRunner::exec(&janela);
    };
    return true;
}();

} // namespace

// The ribbon's "Korva - Atualização do Software" opens this window by its class name.
static const bool registeredTfrmUpdate = ScreenRegistry::add<TfrmUpdate>();
