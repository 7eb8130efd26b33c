#include "support/LoopbackFtpServer.h"
#include "support/LoopbackHttpServer.h"
#include "support/LoopbackTlsServer.h"
#include "support/MakerServices.h"
#include "support/SigningKey.h"
#include "support/TestDatabase.h"
#include "support/UserInput.h"
#include "support/ZipWriter.h"

#include "shell/Update.h"
#include "core/Utilities.h"
#include "platform/Exceptions.h"
#include "platform/os/IniFile.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/EventWait.h"

#include <QAction>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <optional>

namespace {

const char *const kCnpj = "12.345.678/0001-90";
// The installation's account on the update server, from its settings.
const char *const kUsuario = "loja-0042";
const char *const kSenha = "atualiza-9Qx";

// Repeatable filler: the same size and seed give the same bytes, so a test can build the expected
// content again instead of keeping it.
QByteArray bytesOf(int size, int seed)
{
    QByteArray b;
    // Unsigned 32-bit arithmetic wraps by definition, which the generator relies on; a signed type
    // would overflow with undefined behaviour.
    quint32 x = quint32(seed) * 2654435761u + 1;
    for (int i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after very short
        // cycles.
        b += char(x >> 24);
    }
    return b;
}

// Lower-case hexadecimal, 64 characters long, the form the manifest carries.
QString sha256(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// The program update against the maker's database, an FTP update server and the maker's web
// site, all on 127.0.0.1; the test's folder stands for the program folder, with the running
// program's file in it.
class UpdateTest : public DatabaseTest
{
protected:
    void SetUp() override
    {
        DatabaseTest::SetUp();
        fillProgramFolderValue();
        // The pause and the restarter are process-wide, so the earlier values are kept for
        // TearDown. With the pause at 0 the wait window does not slow the tests.
        m_pause = EventWait::showPauseMs;
        EventWait::showPauseMs = 0;
        AppLifecycle::clearTerminated();
        // A real restart would start another process from inside the test run; here it is just
        // counted. The lambda holds this fixture's address, so TearDown must take it out before
        // the fixture goes.
        m_restarter = AppLifecycle::setRestarter([this] { ++restarts; });
        maker = std::make_unique<MakerServices>();
        // The start-up check asks this address to find out whether there is internet; tests that
        // need no connection point SiteFabricante elsewhere.
        site.answer("/", 200, "Korva");
        setting("SiteFabricante", site.url("/"));
        newFtpServer();
        installed("2.0.0.5");
        maker->theInstallation(kCnpj, "2.1", "S");
        write(programa(), "programa 2.0.0.5");
        // A freshly written file is not executable. The running program's file is made so, as it
        // would be in an installed folder.
        QFile::setPermissions(path(programa()), QFile::permissions(path(programa()))
                                                    | QFileDevice::ExeOwner);
        write("LEIAME.txt", "texto antigo");
    }
    // Undoes SetUp in reverse: the maker's services go before the base class clears up, and the
    // process-wide hooks return to what they were, so that no later test calls into a destroyed
    // fixture.
    void TearDown() override
    {
        maker.reset();
        AppLifecycle::setRestarter(m_restarter);
        AppLifecycle::clearTerminated();
        EventWait::showPauseMs = m_pause;
        DatabaseTest::TearDown();
    }

    // The file name of the test executable itself, since that is the running program here.
    // Archives must carry an entry of this name to count as containing the program.
    static QString programa()
    {
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // The ASSERT leaves just this helper, not the calling test, which goes on although it is
    // already marked as failed. The same holds for the other helpers that assert.
    void write(const QString &name, const QByteArray &bytes)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(path(name));
        // A missing file reads as a marker text, so a comparison can tell it from a file that
        // exists and is empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
    }
    void setting(const QString &key, const QString &value)
    {
        ASSERT_TRUE(IniFile::write(path("dbxconnections.ini"), "DEFAULTS", key, value));
    }
    void installed(const QString &versao)
    {
        ASSERT_TRUE(IniFile::write(path("ConfigCaminhos.ini"), "VersaoKORVA", "Numero", versao));
    }
    QString versaoInstalada() const
    {
        return IniFile::read(path("ConfigCaminhos.ini"), "VersaoKORVA", "Numero");
    }

    // The archive of version 2.1 on the update server and, unless told otherwise, its digest
    // in the maker's table.
    QByteArray release(const QList<QPair<QString, QByteArray>> &files)
    {
        ZipWriter zip;
        for (const auto &f : files)
            zip.add(f.first, f.second);
        return zip.archive();
    }
    // With the archive go the maker's manifest of the version and the manifest's detached
    // signature: by default the manifest of this archive and version, signed by the test
    // maker; a null manifest or signature puts none on the server.
    void publish(const QByteArray &archive, const QString &hash,
                 const QString &versao = QStringLiteral("2.1"),
                 std::optional<QByteArray> manifesto = std::nullopt,
                 std::optional<QByteArray> assinatura = std::nullopt)
    {
        const QByteArray nome = "update/KORVA" + versao.toLatin1();
        ftp->addFile(nome + ".zip", archive);
        // Three states matter here: no argument means the correct manifest, a null QByteArray
        // means no file, and an empty but non-null one means a file of zero bytes. The signature
        // argument works in the same way.
        const QByteArray m = manifesto ? *manifesto : manifest(versao, archive);
        if (!m.isNull())
            ftp->addFile(nome + ".manifest", m);
        // By default the signature covers the manifest actually published, even one with wrong
        // content, so a case that alters the manifest alone is not refused for its signature.
        // Without a manifest there is nothing to sign.
        const QByteArray sig = assinatura ? *assinatura : m.isNull() ? QByteArray() : chave.sign(m);
        if (!sig.isNull())
            ftp->addFile(nome + ".manifest.sig", sig);
        // Rows of an earlier publish would leave two announcements side by side, so the table is
        // emptied before the new one goes in.
        maker->database().execute("delete from ATUALIZA_KORVA");
        maker->aVersion(versao, "S", hash);
    }
    // The manifest as the maker writes it for an archive of a version.
    static QByteArray manifest(const QString &versao, const QByteArray &archive,
                               const QByteArray &modulo = "KORVA")
    {
        // For version 2.1 this gives the lines modulo=KORVA, versao=2.1, arquivo=KORVA2.1.zip and
        // sha256= with the archive's digest. The signature is made over these exact bytes, so the
        // order and the line ends count. The module changes the first line alone; the archive's
        // name keeps KORVA.
        return "modulo=" + modulo + "\nversao=" + versao.toLatin1() + "\narquivo=KORVA"
               + versao.toLatin1() + ".zip\nsha256=" + sha256(archive).toLatin1() + "\n";
    }
    // A new update server, with no files yet, and the installation's account on it.
    void newFtpServer()
    {
        // The new server has its own port, hence the settings are written again each time. Writing
        // the account again also repairs it after a case that emptied it.
        ftp = std::make_unique<LoopbackFtpServer>(kUsuario, kSenha);
        setting("ServidorAtualizacao", ftp->host());
        setting("PortaAtualizacao", QString::number(ftp->port()));
        setting("UsuarioAtualizacao", kUsuario);
        setting("SenhaAtualizacao", kSenha);
    }
    // The start-up check as the main window starts it, waited for until it has done its work.
    void checkAtStart(int limiteMs = 5000)
    {
        StartupUpdateCheck check(kCnpj, nullptr, limiteMs, chave.publicPem());
        // Set before the first events are processed below, so that a notice of the check finds the
        // hook in place.
        check.avisarSemInternet = [this](const QString &aviso) { avisos << aviso; };
        QElapsedTimer relogio;
        relogio.start();
        // The check needs the event loop to advance, so the loop keeps turning it. The bound is
        // the check's own limit plus 30 seconds, 35000 ms by default, so a check that hangs fails
        // the test instead of blocking the run.
        while (!check.terminou() && relogio.elapsed() < limiteMs + 30000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_TRUE(check.terminou());
    }
    QByteArray goodArchive()
    {
        // Covers three situations at once: the running program's file to replace, a new file
        // inside a subfolder, and an existing text file to overwrite.
        return release({{programa(), "programa 2.1"},
                        {"lib/libnovo.so", bytesOf(150000, 1)},
                        {"LEIAME.txt", "texto novo"}});
    }

    // Every file of the program folder with its bytes (the database file aside, which the
    // engine writes to).
    QMap<QString, QByteArray> folder() const
    {
        // Keyed by relative path and sorted by the map, so two snapshots compare equal whatever
        // order the disk lists the files in. Hidden files and subfolders are included so that
        // leftovers of a download or an unpacking show up as a difference.
        QMap<QString, QByteArray> out;
        QDirIterator it(m_dir.path(), QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString name = QDir(m_dir.path()).relativeFilePath(file);
            if (!name.endsWith(".FDB", Qt::CaseInsensitive))
                out.insert(name, read(name));
        }
        return out;
    }
    int versaoRows() { return count("VERSAO", "MODULO = 'KORVA' and VERSAO = '2.1'"); }

    // Stands for the maker's key pair: the windows of these tests are given its public half.
    SigningKey chave;
    // Held by pointer because some cases replace it in the middle of a test with services of
    // another shape.
    std::unique_ptr<MakerServices> maker;
    std::unique_ptr<LoopbackFtpServer> ftp;
    LoopbackHttpServer site;
    int restarts = 0;
    // What the start's check said where it stops no one (the status line, in the program).
    QStringList avisos;

private:
    // What SetUp found in place, given back in TearDown.
    AppLifecycle::Restarter m_restarter;
    int m_pause = 0;
};

} // namespace

TEST_F(UpdateTest, ANewerVersionIsDownloadedCheckedAndPutInPlaceOfTheRunningProgram)
{
    const QByteArray archive = goodArchive();
    // The digest is published in upper case while the computed one is lower case: the comparison
    // must not depend on the case of the letters.
    publish(archive, sha256(archive).toUpper());
    // Cuts the transfer after half of the archive, so the download cannot finish on a single
    // connection.
    ftp->breakTransfersAfter(archive.size() / 2);

    TfrmUpdate janela(nullptr, chave.publicPem());
    janela.setProperty("sCNPLCliente_KORVA", QString::fromLatin1(kCnpj)); // as the ribbon does
    UserInput::showWindow(&janela);
    UserInput::clickAction(janela.ac_Update);

    EXPECT_EQ(messages->texts(), QStringList{"O sistema foi atualizado com sucesso!"});
    EXPECT_EQ(read(programa()), "programa 2.1");
    EXPECT_TRUE(QFileInfo(path(programa())).isExecutable());
    // The replaced program stays beside the new one, under its name followed by the version it
    // had.
    EXPECT_EQ(read(programa() + "2.0.0.5"), "programa 2.0.0.5");
    // The archive held lib/libnovo.so; the file lands directly in the program folder, without the
    // subfolder. Its 150000 bytes are built again from the same seed.
    EXPECT_EQ(read("libnovo.so"), bytesOf(150000, 1));
    EXPECT_EQ(read("LEIAME.txt"), "texto novo");
    // Neither the downloaded archive nor the working folder may outlive a successful update.
    EXPECT_FALSE(QFileInfo::exists(path("KORVA2.1.zip")));
    EXPECT_FALSE(QFileInfo::exists(path(".atualizacao")));
    EXPECT_EQ(versaoInstalada(), "2.1");
    EXPECT_EQ(IniFile::read(path("VersaoLocal.ini"), "VersaoLocal", "Numero"), "2.1");
    EXPECT_EQ(IniFile::read(path("VersaoLocal.ini"), "VersaoLocal", "Nome"), "KORVA");
    // The new row is written with 'S', the value that makes the next start run the structure
    // upgrade.
    EXPECT_EQ(scalar("select REESTRUTURA from VERSAO where MODULO = 'KORVA' and VERSAO = '2.1'")
                  .toString(),
              "S");
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(AppLifecycle::terminated());
    // The transfer broken halfway was taken up where it stopped.
    bool resumed = false;
    // A REST command with an offset above zero is the proof: REST 0 would also appear in a
    // download that began again from the start.
    for (const QByteArray &c : ftp->commands())
        resumed = resumed || (c.startsWith("REST ") && c != "REST 0");
    EXPECT_TRUE(resumed);
}

// Each case spoils one thing and names a part of the message it must lead to; the loop then
// demands that nothing has changed. Because the other parts are valid, the message shows which
// check refused the update.
TEST_F(UpdateTest, ARefusedOrFailedUpdateLeavesTheInstalledVersionAsItWas)
{
    const QByteArray good = goodArchive();
    const SigningKey outraChave;
    const struct
    {
        const char *name;
        std::function<void()> arrange;
        const char *says;
        bool chaveDoPrograma = false; // the window checks with the key built into the program
    } cases[] = {
        {"wrong digest",
         [&] { publish(good, sha256(good + "x")); },
         "não confere com a assinatura (SHA-256)"},
        {"no digest",
         [&] { publish(good, QString()); },
         "o fabricante não informou a assinatura (SHA-256)"},
        {"no digest column",
         [&] {
             // Services built with false stand for a maker's table without the digest column, so
             // publish() cannot be used and the archive and the row are put in by hand. No
             // manifest is stored either, yet the message expected is the one about the digest.
             maker = std::make_unique<MakerServices>(false);
             maker->theInstallation(kCnpj, "2.1", "S");
             ftp->addFile("update/KORVA2.1.zip", good);
             maker->aVersion("2.1", "S");
         },
         "o fabricante não informou a assinatura (SHA-256)"},
        {"entry outside the folder",
         [&] {
             // Digest, manifest and signature all fit this archive, which leaves the entry's path
             // as the reason for the refusal.
             const QByteArray a = release({{programa(), "programa 2.1"}, {"../x", "fora"}});
             publish(a, sha256(a));
         },
         "o pacote contém um arquivo fora da pasta do programa (\"../x\")"},
        {"absolute entry",
         [&] {
             const QByteArray a = release({{programa(), "programa 2.1"}, {"/tmp/x", "fora"}});
             publish(a, sha256(a));
         },
         "fora da pasta do programa (\"/tmp/x\")"},
        {"no program", [&] {
             const QByteArray a = release({{"LEIAME.txt", "só texto"}});
             publish(a, sha256(a));
         },
         "o pacote não contém o programa"},
        {"no zip archive", [&] { publish("isto não é um zip", sha256("isto não é um zip")); },
         "danificado"},
        {"no manifest", [&] { publish(good, sha256(good), "2.1", QByteArray()); },
         "o pacote não tem o manifesto assinado do fabricante (update/KORVA2.1.manifest não foi "
         "encontrado no servidor de atualização)"},
        {"unsigned", [&] { publish(good, sha256(good), "2.1", std::nullopt, QByteArray()); },
         "o manifesto do pacote não tem assinatura digital do fabricante "
         "(update/KORVA2.1.manifest.sig não foi encontrado no servidor de atualização)"},
        {"tampered: the digest published for it, the maker's manifest of its own archive",
         [&] {
             // The table's digest fits the archive and the signature fits the manifest, but the
             // manifest states the digest of another archive. Neither of the first two checks
             // would notice it.
             const QByteArray outro = release({{programa(), "programa intruso"}});
             publish(outro, sha256(outro), "2.1", manifest("2.1", good));
         },
         "o pacote baixado não confere com o SHA-256 do manifesto assinado pelo fabricante"},
        {"an older release of the maker offered as the new version",
         [&] {
             // Genuine and signed, for the version it is: whoever answers for the maker's
             // database and update server names it 2.1.
             const QByteArray antigo = release({{programa(), "programa 2.0.0.4"}});
             publish(antigo, sha256(antigo), "2.1", manifest("2.0.0.4", antigo));
         },
         "o pacote assinado pelo fabricante é da versão 2.0.0.4, não da versão 2.1 anunciada"},
        {"an older release's manifest edited to the new version",
         [&] {
             // The edited manifest has the right version and the right digest, and the signature
             // is a real one of the maker, but it was made over the text that says 2.0.0.4.
             const QByteArray antigo = release({{programa(), "programa 2.0.0.4"}});
             publish(antigo, sha256(antigo), "2.1", manifest("2.1", antigo),
                     chave.sign(manifest("2.0.0.4", antigo)));
         },
         "a assinatura digital do manifesto (KORVA2.1.manifest.sig) não confere com a chave do "
         "fabricante"},
        {"another program's manifest",
         [&] { publish(good, sha256(good), "2.1", manifest("2.1", good, "KORVAPDV")); },
         "o manifesto assinado é do pacote KORVA2.1.zip de KORVAPDV"},
        {"signed with another key",
         [&] {
             // Correct in form and made over the right text, but with a key whose public half the
             // window was not given.
             publish(good, sha256(good), "2.1", std::nullopt,
                     outraChave.sign(manifest("2.1", good)));
         },
         "não confere com a chave do fabricante"},
        {"an empty signature",
         [&] { publish(good, sha256(good), "2.1", std::nullopt, QByteArray("")); },
         "não confere com a chave do fabricante"},
        {"signed with a key that is not the program's",
         [&] { publish(good, sha256(good)); },
         "não confere com a chave do fabricante", true},
        {"no account on the update server",
         [&] {
             // The order matters little for the files, but the account must be emptied after
             // newFtpServer() has written it, which the loop does before calling this.
             publish(good, sha256(good));
             setting("UsuarioAtualizacao", "");
         },
         "Erro ao acessar o servidor de atualização: a conta do servidor de atualização não "
         "está configurada. Informe UsuarioAtualizacao e SenhaAtualizacao na seção DEFAULTS"},
        {"missing archive",
         [&] {
             // The row announces the version while the server, new for this case, holds no file at
             // all, so the digest is there and the download fails.
             maker->database().execute("delete from ATUALIZA_KORVA");
             maker->aVersion("2.1", "S", sha256(good));
         },
         "Erro ao baixar a atualização: "},
        {"a version text that is no version number",
         [&] {
             // It would name the archive's file beside the program: refused before it names any.
             publish(good, sha256(good));
             maker->database().execute("update CLIENTES_KORVA set VERSAO = :pa0",
                                       {QStringLiteral("9.9/../../fora")});
         },
         "a versão anunciada pelo fabricante (\"9.9/../../fora\") não é um número de versão"},
        {"the version cannot be recorded",
         [&] {
             // Found out last, when every file is in place: all of it is undone.
             const QString longa = "2.10.100.1000";
             maker->database().execute("update CLIENTES_KORVA set VERSAO = :pa0", {longa});
             // Archive, manifest and announcement agree on 2.10.100.1000, so the files do get
             // installed. One of them is new to the folder and has to be removed again, not just
             // restored.
             const QByteArray a = release({{programa(), "programa 2.10"}, {"novo.so", "novo"}});
             publish(a, sha256(a), longa);
         },
         "Ocorreu um erro ao inserir a nova versão !"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Before arrange, which fills this server and may change the settings just written.
        newFtpServer();
        c.arrange();
        messages->clear();
        // Taken after arrange, since both the new server and some cases write to the settings
        // file, which lies in the compared folder.
        const QMap<QString, QByteArray> before = folder();
        const int rows = versaoRows();

        std::unique_ptr<TfrmUpdate> janela =
            c.chaveDoPrograma ? std::make_unique<TfrmUpdate>()
                              : std::make_unique<TfrmUpdate>(nullptr, chave.publicPem());
        janela->sCNPLCliente_KORVA = kCnpj;
        janela->AtualizarVersaoExecutavel();

        ASSERT_FALSE(messages->texts().isEmpty());
        // The last message is searched for a fragment, because the full texts may have more around
        // it.
        EXPECT_TRUE(messages->texts().last().contains(QString::fromUtf8(c.says)))
            << messages->texts().last().toStdString();
        EXPECT_EQ(folder(), before);
        EXPECT_EQ(versaoInstalada(), "2.0.0.5");
        EXPECT_FALSE(QFileInfo::exists(path("VersaoLocal.ini")));
        EXPECT_EQ(versaoRows(), rows);
        EXPECT_EQ(restarts, 0);
        EXPECT_FALSE(AppLifecycle::terminated());
        // Asked relative to the window, as this window is not shown: plain isVisible() would be
        // false whatever the update did.
        EXPECT_FALSE(janela->Barra->isVisibleTo(janela.get())); // the buttons are back
        EXPECT_FALSE(QFileInfo::exists(path("KORVA2.1.manifest")));
        EXPECT_FALSE(QFileInfo::exists(path("KORVA2.1.manifest.sig")));

        // Cases alter the announced version or swap the services altogether, so the next one
        // starts with fresh ones announcing 2.1.
        maker = std::make_unique<MakerServices>();
        maker->theInstallation(kCnpj, "2.1", "S");
    }
}

TEST_F(UpdateTest, VersionsAreComparedPartByPart)
{
    const struct
    {
        const char *installed;
        const char *maker;
        bool newer;
    } cases[] = {
        {"2.0.1.9", "2.0.2.0", true}, {"2.0.0.5", "2.1", true},   {"2.1", "2.0.0.5", false},
        {"2.1", "2.1", false},        {"2.1.0.0", "2.1", false},  {"2.0.0.0", "abc", false},
        {"", "1.0", true},            {"3.2.7.1", "3.3", true},   {"40000.1", "40001.0", true},
    };
    for (const auto &c : cases) {
        installed(c.installed);
        maker->database().execute("update CLIENTES_KORVA set VERSAO = :pa0", {c.maker});
        TfrmUpdate janela;
        janela.sCNPLCliente_KORVA = kCnpj;
        EXPECT_EQ(janela.ExisteNovaVersao(), c.newer) << c.installed << " / " << c.maker;
        // Both numbers are kept as read, even when the answer is no and even for a text that is no
        // version.
        EXPECT_EQ(janela.sNumeroVersaoAntiga, c.installed);
        EXPECT_EQ(janela.sNumeroNovaVersao, c.maker);
    }
    EXPECT_TRUE(messages->shown().empty());

    installed("2.1");
    maker->database().execute("update CLIENTES_KORVA set VERSAO = '2.1'");
    TfrmUpdate janela;
    janela.sCNPLCliente_KORVA = kCnpj;
    janela.AtualizarVersaoExecutavel();
    EXPECT_EQ(messages->texts(), QStringList{"O sistema já está atualizado."});
    EXPECT_FALSE(janela.Barra->isVisibleTo(&janela)); // the buttons are back

    // An installation the maker does not know reads no version.
    messages->clear();
    // The same window read 2.1 a moment ago, so this also shows that the earlier number does not
    // linger.
    janela.sCNPLCliente_KORVA = "99.999.999/0001-99";
    EXPECT_FALSE(janela.ExisteNovaVersao());
    EXPECT_EQ(janela.sNumeroNovaVersao, "");

    // No update server: told, and no update.
    setting("PortaAtualizacao", QString::number(LoopbackHttpServer::closedPort()));
    janela.sCNPLCliente_KORVA = kCnpj;
    EXPECT_FALSE(janela.ExisteNovaVersao());
    // A single message for the two calls since the last clear: the unknown installation was
    // answered silently, and the unreachable server is the one reported.
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].startsWith("Erro ao acessar o servidor de atualização: "));
}

// The bar counts whole kilobytes: 300000 bytes give a maximum of 292 and 150000 give 146. A total
// below 1024 gives 0 kilobytes, so the maximum is held at 1 and the percentage must still come out
// right, 250 of 500 being 50%. In Qt a range from 0 to 0 would turn the bar into a busy indicator.
TEST_F(UpdateTest, ProgressCountsKilobytesWithoutDividingByZero)
{
    TfrmUpdate janela;
    const struct
    {
        qint64 total;
        qint64 done;
        const char *percent;
        int bar;
        int maximum;
    } cases[] = {
        {500, 250, "50%", 0, 1},
        {500, 500, "100%", 0, 1},
        {1023, 1023, "100%", 0, 1},
        {300000, 150000, "50%", 146, 292},
        {300000, 300000, "100%", 292, 292},
    };
    for (const auto &c : cases) {
        // The total comes first, as the later calls measure against it. One window serves all
        // cases, so each start must also replace the previous total.
        janela.FTPWorkBegin(c.total);
        janela.FTPWork(c.done);
        EXPECT_EQ(janela.lblStatus->text(), c.percent) << c.total << ' ' << c.done;
        EXPECT_EQ(janela.Barra->value(), c.bar);
        EXPECT_EQ(janela.Barra->maximum(), c.maximum);
    }
    // The visibility checks below need a window that is really shown.
    janela.show();
    // Pictures of the two states are saved if this variable names a folder; when it is unset or
    // empty the test runs the same without them.
    const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
    if (!folder.isEmpty())
        janela.grab().save(QDir(folder).filePath("Update-inicio.png"));
    janela.ControleObjTela(true);
    QApplication::processEvents();
    EXPECT_FALSE(janela.tbtnAtualizar->isVisible());
    EXPECT_FALSE(janela.tbtnSair->isVisible());
    EXPECT_TRUE(janela.Barra->isVisible());
    if (!folder.isEmpty())
        janela.grab().save(QDir(folder).filePath("Update.png"));
    // An unknown size shows nothing.
    janela.lblStatus->setText("Aguarde..."); // the status line the download writes
    // With a total of 0 there is nothing to divide by, so the later call must leave the status
    // line alone.
    janela.FTPWorkBegin(0);
    janela.FTPWork(100);
    EXPECT_EQ(janela.lblStatus->text(), "Aguarde...");
}

TEST_F(UpdateTest, AtStartANewerVersionIsInstalledAndTheProgramEnds)
{
    const QByteArray archive = goodArchive();
    publish(archive, sha256(archive));
    checkAtStart();
    // Unlike the update asked for in the window, which ends with a success message, the one at
    // start puts up no box.
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(read(programa()), "programa 2.1");
    EXPECT_EQ(versaoInstalada(), "2.1");
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(AppLifecycle::terminated());
}

TEST_F(UpdateTest, AtStartARefusedUpdateLetsTheInstalledVersionStart)
{
    publish(goodArchive(), sha256("outro"));
    checkAtStart();
    ASSERT_EQ(messages->texts().size(), 1);
    EXPECT_TRUE(messages->texts()[0].contains("não confere com a assinatura"));
    EXPECT_EQ(read(programa()), "programa 2.0.0.5");
    EXPECT_EQ(restarts, 0);
    EXPECT_FALSE(AppLifecycle::terminated());
    // The window opened for the attempt is gone again, so nothing of it stays in front of the
    // program that now starts.
    EXPECT_TRUE(frmUpdate.isNull());
}

TEST_F(UpdateTest, AtStartAVersionRowAskingForTheUpgradeRunsItOnce)
{
    // Installed and announced versions are equal, so no download is due and the row's 'S' is the
    // sole reason for work.
    installed("2.1");
    db().execute("insert into VERSAO (MODULO, VERSAO, REESTRUTURA) values ('KORVA', '2.1', 'S')");
    checkAtStart();
    // The run ends on its wait window: no box waits for an OK.
    EXPECT_FALSE(messages->contains("Estrutura alterada com sucesso."))
        << messages->texts().join('\n').toStdString();
    EXPECT_EQ(scalar("select REESTRUTURA from VERSAO where MODULO = 'KORVA' and VERSAO = '2.1'")
                  .toString(),
              "N");
    EXPECT_EQ(restarts, 1);
    EXPECT_TRUE(AppLifecycle::terminated());

    // The next start finds the row done.
    AppLifecycle::clearTerminated();
    messages->clear();
    checkAtStart();
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_EQ(restarts, 1);
    EXPECT_FALSE(AppLifecycle::terminated());
}

TEST_F(UpdateTest, WithoutInternetTheStartupCheckSaysSoWhereItStopsNoOne)
{
    setting("SiteFabricante",
            QStringLiteral("http://127.0.0.1:%1/").arg(LoopbackHttpServer::closedPort()));
    checkAtStart();
    EXPECT_EQ(avisos, QStringList{"Sem conexão com a internet. Não foi possível "
                                  "verificar se existem novas versões do KORVA!"});
    EXPECT_TRUE(messages->shown().empty());
    // Without internet the check ends before it contacts the update server.
    EXPECT_TRUE(ftp->commands().isEmpty());
}

TEST_F(UpdateTest, AtStartASiteThatNeverAnswersHoldsNothingAndTheMessageComesAtTheLimit)
{
    // The site's port takes no more connections: a connection attempt gets no answer at all.
    FullBacklogPort mudo;
    setting("SiteFabricante", mudo.url());
    const int limite = 1500;
    QElapsedTimer relogio;
    relogio.start();
    // Built here and not through checkAtStart(), because the state right after construction has to
    // be looked at before any event is processed.
    StartupUpdateCheck check(kCnpj, nullptr, limite, chave.publicPem());
    check.avisarSemInternet = [this](const QString &aviso) { avisos << aviso; };
    // Started, not waited for: the caller goes on while the check runs.
    EXPECT_FALSE(check.terminou());
    EXPECT_TRUE(avisos.isEmpty());
    while (!check.terminou() && relogio.elapsed() < 30000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(check.terminou());
    // The clock started before the check, so an early end would show: the notice has to wait for
    // the full 1500 ms, as no refusal arrives to cut the wait short.
    EXPECT_GE(relogio.elapsed(), limite);
    EXPECT_EQ(avisos, QStringList{"Sem conexão com a internet. Não foi possível "
                                  "verificar se existem novas versões do KORVA!"});
    EXPECT_TRUE(messages->shown().empty());
    EXPECT_TRUE(ftp->commands().isEmpty());
    EXPECT_EQ(restarts, 0);
}
