#include "shell/Update.h"

#include "data/InstallationSettings.h"
#include "shell/Principal.h"
#include "core/ScreenRegistry.h"
#include "core/ScreenRights.h"
#include "core/StartupHooks.h"
#include "core/MakerData.h"
#include "core/Utilities.h"
#include "core/upgrade/SchemaVersion.h"
#include "data/DMClient.h"
#include "data/DMServer.h"
#include "platform/ZipReader.h"
#include "platform/data/SqlConnection.h"
#include "platform/net/FtpClient.h"
#include "platform/net/HttpClient.h"
#include "platform/os/DetachedSignature.h"
#include "platform/os/ProgramFolder.h"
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
#include <QRegularExpression>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <mutex>
#include <optional>

QPointer<TfrmUpdate> frmUpdate;

namespace {

// No member of an update archive comes near this; a bigger one is no archive of ours.
constexpr qint64 kMaxMemberBytes = 1024LL * 1024 * 1024;
// Nor does a manifest or its signature come near this.
constexpr qint64 kMaxSmallFileBytes = 64 * 1024;
const char *const kPastaServidor = "update/";
const char *const kTrabalho = ".atualizacao/";

// Time the worker of the start-up check is given, past its limit, to hand its answer over.
constexpr int kFolgaMs = 250;

// A refusal of the update with the reason told to the user.
class UpdateRefused : public Error
{
public:
    using Error::Error;
};

// Whether the maker's version text is a version number ("2.1", "2.0.10.3"): digits in dotted
// groups, and nothing else. It names the files of the update (the archive, its manifest and
// signature, here and on the server), so anything else is refused before it names any.
bool versaoValida(const QString &versao)
{
    static const QRegularExpression numero(QStringLiteral("^[0-9]{1,9}(\\.[0-9]{1,9}){0,7}$"));
    return numero.match(versao).hasMatch();
}

QString configCaminhos()
{
    return PastaExecutavel() + QStringLiteral("ConfigCaminhos.ini");
}

QString versaoLocal()
{
    return PastaExecutavel() + QStringLiteral("VersaoLocal.ini");
}

QByteArray contentsOf(const QString &path, qint64 limit)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > limit)
        return QByteArray();
    return file.readAll();
}

// The maker's manifest of a version: which program, which version, which archive and the
// archive's SHA-256, one "chave=valor" line each. Only what the maker's key signed is taken:
// every key once, and nothing else.
struct Manifest
{
    QString modulo, versao, arquivo, sha256;
};

std::optional<Manifest> readManifest(const QByteArray &bytes)
{
    QMap<QString, QString> valores;
    const QString texto = QString::fromUtf8(bytes);
    for (QString linha : texto.split(QLatin1Char('\n'))) {
        if (linha.endsWith(QLatin1Char('\r')))
            linha.chop(1);
        if (linha.trimmed().isEmpty())
            continue;
        const qsizetype igual = linha.indexOf(QLatin1Char('='));
        if (igual <= 0)
            return std::nullopt;
        const QString chave = linha.left(igual).trimmed();
        if (valores.contains(chave))
            return std::nullopt;
        valores.insert(chave, linha.mid(igual + 1).trimmed());
    }
    const QStringList chaves{QStringLiteral("arquivo"), QStringLiteral("modulo"),
                             QStringLiteral("sha256"), QStringLiteral("versao")};
    if (valores.keys() != chaves)
        return std::nullopt;
    return Manifest{valores.value(QStringLiteral("modulo")),
                    valores.value(QStringLiteral("versao")),
                    valores.value(QStringLiteral("arquivo")),
                    valores.value(QStringLiteral("sha256")).toLower()};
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

TfrmUpdate::TfrmUpdate(QWidget *owner, const QByteArray &chavePublica)
    : QDialog(owner), m_chavePublica(chavePublica)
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

QString TfrmUpdate::arquivoManifesto() const
{
    return NomeModuloSistema() + sNumeroNovaVersao + QStringLiteral(".manifest");
}

QString TfrmUpdate::arquivoAssinatura() const
{
    return arquivoManifesto() + QStringLiteral(".sig");
}

bool TfrmUpdate::ConectarAoServidorFTP()
{
    try {
        FtpClient::Settings s;
        s.host = InstallationSettings::updateServerHost();
        s.port = InstallationSettings::updateServerPort();
        s.user = InstallationSettings::updateServerUser();
        s.password = InstallationSettings::updateServerPassword();
        // The account is the installation's: the program brings none of its own.
        if (s.user.isEmpty() || s.password.isEmpty())
            throw Error(QStringLiteral("a conta do servidor de atualização não está "
                                       "configurada. Informe UsuarioAtualizacao e "
                                       "SenhaAtualizacao na seção DEFAULTS do arquivo %1.")
                            .arg(InstallationSettings::connectionFile()));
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
    return versaoValida(sNumeroNovaVersao)
           && SchemaVersion::compare(sNumeroNovaVersao, sNumeroVersaoAntiga) > 0;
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

// A small file of the update server, read whole; throws UpdateRefused with `faltando` when the
// server has none.
QByteArray TfrmUpdate::baixarPequeno(const QString &nome, const QString &faltando)
{
    const QString remoto = QString::fromLatin1(kPastaServidor) + nome;
    const QString local = ObterDiretorioDoExecutavel() + nome;
    try {
        if (!FTP)
            throw Error(QStringLiteral("sem conexão com o servidor de atualização"));
        FTP->download(remoto, local, -1, {});
    } catch (const Error &) {
        QFile::remove(local);
        throw UpdateRefused(faltando.arg(remoto));
    }
    const QByteArray bytes = contentsOf(local, kMaxSmallFileBytes);
    QFile::remove(local);
    return bytes;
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
    const QString arquivo = ObterDiretorioDoExecutavel() + arquivoAtualizacao();
    const QString digest = sha256Of(arquivo);
    if (digest != esperado)
        throw UpdateRefused(QStringLiteral("o pacote baixado não confere com a assinatura "
                                           "(SHA-256) informada pelo fabricante."));

    // The digest, the archive and the version named may all come from whoever answers for the
    // maker's database and servers; only the maker's private key makes a signature that the
    // public key in the program accepts. It signs the manifest, which binds the archive to its
    // program and version: an older archive, genuine as it is, cannot pass for a newer one.
    const QByteArray manifesto = baixarPequeno(
        arquivoManifesto(), QStringLiteral("o pacote não tem o manifesto assinado do fabricante "
                                           "(%1 não foi encontrado no servidor de atualização)."));
    const QByteArray assinatura = baixarPequeno(
        arquivoAssinatura(), QStringLiteral("o manifesto do pacote não tem assinatura digital do "
                                            "fabricante (%1 não foi encontrado no servidor de "
                                            "atualização)."));
    switch (DetachedSignature::verify(manifesto, assinatura, m_chavePublica)) {
    case DetachedSignature::Verdict::Valid:
        break;
    case DetachedSignature::Verdict::BadKey:
        throw UpdateRefused(QStringLiteral("a chave pública do fabricante gravada no programa "
                                           "não pôde ser lida."));
    case DetachedSignature::Verdict::Invalid:
        throw UpdateRefused(QStringLiteral("a assinatura digital do manifesto (%1) não confere "
                                           "com a chave do fabricante: o pacote não foi feito "
                                           "pelo fabricante ou foi alterado.")
                                .arg(arquivoAssinatura()));
    }
    const std::optional<Manifest> m = readManifest(manifesto);
    if (!m)
        throw UpdateRefused(QStringLiteral("o manifesto do pacote (%1) não pôde ser lido.")
                                .arg(arquivoManifesto()));
    // The version announced was found later than the installed one before anything was
    // fetched; the signed version must be that one, so nothing older or equal is installed
    // whatever the maker's database says.
    if (m->versao != sNumeroNovaVersao)
        throw UpdateRefused(QStringLiteral("o pacote assinado pelo fabricante é da versão %1, não "
                                           "da versão %2 anunciada.")
                                .arg(m->versao, sNumeroNovaVersao));
    if (m->modulo != NomeModuloSistema() || m->arquivo != arquivoAtualizacao())
        throw UpdateRefused(QStringLiteral("o manifesto assinado é do pacote %1 de %2, não do "
                                           "pacote %3.")
                                .arg(m->arquivo, m->modulo, arquivoAtualizacao()));
    if (m->sha256 != digest)
        throw UpdateRefused(QStringLiteral("o pacote baixado não confere com o SHA-256 do "
                                           "manifesto assinado pelo fabricante."));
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
    // Checked before the text names any file: what the maker's database says is not trusted
    // until the signed manifest vouches for it.
    if (!sNumeroNovaVersao.isEmpty() && !versaoValida(sNumeroNovaVersao)) {
        ControleObjTela(false);
        Messages::bringApplicationToFront();
        Messages::warning(QStringLiteral("Atenção... A atualização não foi instalada: a versão "
                                         "anunciada pelo fabricante (\"%1\") não é um número de "
                                         "versão.\nA versão instalada foi mantida.")
                              .arg(sNumeroNovaVersao.left(40)));
        return false;
    }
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
        ScreenRights::registrarEscrita(this, "ac_Update", QStringLiteral("VERSAO"),
                                       QStringLiteral("Sistema atualizado da versão %1 para a %2")
                                           .arg(sNumeroVersaoAntiga, sNumeroNovaVersao));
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
    ScreenRights::exigirEscrita(this, "ac_Update");
    AtualizarVersaoExecutavel();
}

void TfrmUpdate::ac_sairExecute()
{
    close();
}

// --- the start-up check ---------------------------------------------------------------------------

struct StartupUpdateCheck::Resposta
{
    bool internet = false;     // the maker's site answered within the limit
    QString versao;            // the maker's version for this installation ("" when none)
    QString erroConsulta;      // the maker's database could not be asked: why
};

// The worker's side: runs on a thread of its own and hands its answer to the check while the
// check still waits for it. It reads nothing of the main thread's (settings files only) and
// opens its own connection to the maker's database, which ends with the thread.
class StartupUpdateCheck::Trabalho
{
public:
    Trabalho(const QString &cnpj, int limiteMs, const ConnectionParams &fabricante,
             QPointer<StartupUpdateCheck> check)
        : m_cnpj(cnpj), m_limiteMs(limiteMs), m_fabricante(fabricante), m_check(check)
    {
        m_fabricante.connectOptions = QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1;"
                                                     "MYSQL_OPT_READ_TIMEOUT=%1;"
                                                     "MYSQL_OPT_WRITE_TIMEOUT=%1")
                                          .arg(kLimiteConsultaS);
    }

    // The check outlives the thread: its end waits for it.
    void iniciar()
    {
        m_thread.reset(QThread::create([this] { executar(); }));
        m_thread->start();
    }
    // The check no longer waits: the answer, when it comes, goes nowhere.
    void esquecer()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_check.clear();
    }
    // Its own connection is only tried once the site has answered, with short limits, so this
    // ends soon after.
    void aguardar()
    {
        if (m_thread)
            m_thread->wait();
    }

private:
    void executar()
    {
        Resposta r;
        r.internet = HttpClient::canConnect(InstallationSettings::makerWebSite(), m_limiteMs);
        if (r.internet)
            consultarVersao(r);
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_check) {
            QPointer<StartupUpdateCheck> check = m_check;
            QMetaObject::invokeMethod(
                check.data(), [check, r] { if (check) check->responder(r); },
                Qt::QueuedConnection);
        }
    }

    void consultarVersao(Resposta &r)
    {
        try {
            SqlConnection fabricante(QStringLiteral("KORVAMYSQL"));
            fabricante.setParams(m_fabricante);
            QSqlQuery q = fabricante.query(
                QStringLiteral(" SELECT VERSAO FROM CLIENTES_KORVA WHERE CNPJ = :pa0"), {m_cnpj});
            if (q.next())
                r.versao = q.value(0).toString().trimmed();
            q.finish();
            fabricante.releaseThreadConnection();
        } catch (const Error &e) {
            r.erroConsulta = e.message();
        }
    }

    static constexpr int kLimiteConsultaS = 5;
    QString m_cnpj;
    int m_limiteMs;
    ConnectionParams m_fabricante;
    std::mutex m_mutex;
    QPointer<StartupUpdateCheck> m_check;
    std::unique_ptr<QThread> m_thread;
};

StartupUpdateCheck::StartupUpdateCheck(const QString &cnpj, QObject *parent, int limiteMs,
                                       const QByteArray &chavePublica)
    : QObject(parent), m_cnpj(cnpj), m_chavePublica(chavePublica)
{
    // The maker's database as the program's own connection to it is set (read here, on the
    // main thread).
    const ConnectionParams fabricante = DMServer ? DMServer->ConexaoMySql->params()
                                                 : TDMServer::makerDatabaseDefaults();
    m_trabalho = std::make_unique<Trabalho>(cnpj, limiteMs, fabricante,
                                            QPointer<StartupUpdateCheck>(this));
    m_trabalho->iniciar();
    // The answer that has not come by the limit (and a little more for the thread to hand it
    // over) counts as no Internet.
    QTimer::singleShot(limiteMs + kFolgaMs, this, [this] {
        if (!m_terminou)
            responder(Resposta{});
    });
}

StartupUpdateCheck::~StartupUpdateCheck()
{
    m_trabalho->esquecer();
    m_trabalho->aguardar();
}

void StartupUpdateCheck::terminar()
{
    m_terminou = true;
    m_trabalho->esquecer();
    if (aoTerminar)
        aoTerminar();
}

void StartupUpdateCheck::responder(const Resposta &r)
{
    if (m_terminou)
        return;
    // Whatever happens below, the check is over: a later answer changes nothing.
    m_terminou = true;
    m_trabalho->esquecer();
    // Nothing reaches the event loop: the program's exception handler shows what went wrong.
    // The main window (and this check with it) may be gone when a message box returns.
    QPointer<StartupUpdateCheck> vivo(this);
    Handlers::run([&] { agir(r); });
    if (vivo)
        terminar();
}

void StartupUpdateCheck::agir(const Resposta &r)
{
    if (!r.internet) {
        if (avisarSemInternet)
            avisarSemInternet(semInternet());
        return;
    }
    // Told as the maker's data tells a failed query.
    if (!r.erroConsulta.isEmpty()) {
        Messages::bringApplicationToFront();
        Messages::error(QStringLiteral("Erro SQL \"Localiza CLIENTES KORVA\":\n")
                        + r.erroConsulta);
    }
    const QString instalada =
        LerValorIni(configCaminhos(), QStringLiteral("VersaoKORVA"), QStringLiteral("Numero"));
    // A version text that is no version number is refused by the update window itself.
    if (SchemaVersion::compare(r.versao, instalada) > 0
        || (!r.versao.isEmpty() && !versaoValida(r.versao))) {
        auto janela = std::make_unique<TfrmUpdate>(nullptr, m_chavePublica);
        frmUpdate = janela.get();
        janela->sCNPLCliente_KORVA = m_cnpj;
        janela->show();
        QApplication::processEvents();
        if (janela->AtualizaVersaoAutomatico()) {
            AppLifecycle::terminate();
            return;
        }
        // Not installed (the user was told why): the installed version goes on.
        janela->hide();
    }
    DMClient->SelecionaVersaoDB(NomeModuloSistema(), r.versao);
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

QString StartupUpdateCheck::semInternet()
{
    return QStringLiteral("Sem conexão com a internet. Não foi possível verificar se existem "
                          "novas versões do KORVA!");
}

void VerificaAtualizacaoInicio(const QString &cnpj, int limiteMs)
{
    QObject *dono = fPrincipal ? static_cast<QObject *>(fPrincipal) : qApp;
    auto *check = new StartupUpdateCheck(cnpj, dono, limiteMs);
    // Every start without the Internet would otherwise wait for a click on a box.
    check->avisarSemInternet = [janela = QPointer<TfPrincipal>(fPrincipal)](const QString &aviso) {
        if (janela)
            janela->showNotice(aviso);
    };
}

namespace {

const bool registeredHooks = [] {
    StartupHooks::updateCheck = [](const QString &cnpj) { VerificaAtualizacaoInicio(cnpj); };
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
// Installing a version replaces the program's files and records the version.
static const bool escritasTfrmUpdate = ScreenRights::declararEscritas(
    "TfrmUpdate", {{QStringLiteral("ac_Update"), ScreenRights::Operacao::Alterar}});
