/*
 * Builds a small certificate authority and its certificates by running the openssl command, then
 * hands out the paths of the resulting files. The first call to files() settles on a folder, fills
 * it if needed and keeps the paths for the rest of the process; verifySignature goes through it as
 * well, so it may trigger the making. Within the folder the steps depend on order, since later
 * commands read keys and certificates that earlier ones wrote. Failures while making the files are
 * raised as exceptions, while a failed signature check comes back as text.
 */
#include "TestPki.h"

#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

namespace TestPki {
namespace {

// Each bracketed section is chosen by name through the extensions argument of issue(). The numbers
// are written out here by hand, so they must stay equal to the header's constants: [company]
// carries kCNPJ, [nocolon] carries kCNPJSemDoisPontos, and [person] has eight digits of birth date
// (01011980) followed by kCPF and zeros.
const char kExtensions[] = R"([server]
subjectAltName = DNS:localhost, IP:127.0.0.1
extendedKeyUsage = serverAuth
[company]
subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:11222333000181, email:loja@example.com
extendedKeyUsage = clientAuth, emailProtection
[nocolon]
subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:11444777000161
extendedKeyUsage = clientAuth
[person]
subjectAltName = otherName:2.16.76.1.3.1;OCTETSTRING:0101198052998224725000000000000000000000000
extendedKeyUsage = clientAuth
[other]
subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:99888777000100
extendedKeyUsage = clientAuth
)";

// Runs one openssl command to its end with no time limit. The working directory is the certificate
// folder, which is why callers pass bare file names. Error output is merged into the normal output
// so that the exception carries openssl's own message.
void openssl(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral("openssl"), arguments);
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        throw std::runtime_error(("openssl " + arguments.join(' ') + ": "
                                  + QString::fromLocal8Bit(process.readAll()))
                                     .toStdString());
}

// A key and a certificate issued by the test authority.
void issue(const QString &folder, const QString &name, const QString &subject,
           const QString &serial, const QString &extensions)
{
    // The key is left unencrypted (-nodes), so neither this command nor later ones stop to ask for
    // a password.
    openssl(folder, {"req", "-new", "-newkey", "rsa:2048", "-nodes", "-keyout", name + ".key",
                     "-out", name + ".csr", "-subj", subject});
    // Signing needs ca.crt, ca.key and ext.cnf already in the folder. The extensions come from
    // ext.cnf, as the request itself holds none.
    openssl(folder, {"x509", "-req", "-in", name + ".csr", "-CA", "ca.crt", "-CAkey", "ca.key",
                     "-set_serial", serial, "-days", "365", "-extfile", "ext.cnf",
                     "-extensions", extensions, "-out", name + ".crt"});
}

// Packs the key and certificate that issue() left under this name, with the authority's
// certificate added, under the password kSenha.
void pfx(const QString &folder, const QString &name, const QStringList &extra = {})
{
    openssl(folder, QStringList{"pkcs12", "-export", "-inkey", name + ".key", "-in",
                                name + ".crt", "-certfile", "ca.crt", "-passout",
                                QStringLiteral("pass:") + kSenha, "-out", name + ".pfx"}
                        + extra);
}

// Makes the authority, the keys and the certificates in folder f.
void makeIn(const QString &f)
{
    QFile ext(f + "/ext.cnf");
    if (!ext.open(QIODevice::WriteOnly) || ext.write(kExtensions) < 0)
        throw std::runtime_error("ext.cnf");
    // Closing flushes the text to disk before openssl, a separate process, reads it.
    ext.close();

    openssl(f, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "ca.key", "-out",
                "ca.crt", "-days", "3650", "-subj", "/C=BR/O=ICP-Brasil/CN=AC TESTE RFB v5"});
    issue(f, "server", "/C=BR/O=Teste/CN=localhost", "0x1001", "server");
    // Reuses server.key, so it must follow the issue of "server". Key and host names match the
    // real server certificate; only the signer differs.
    openssl(f, {"req", "-x509", "-key", "server.key", "-out", "rogue.crt", "-days", "365",
                "-subj", "/C=BR/O=Impostor/CN=localhost", "-addext",
                "subjectAltName = DNS:localhost, IP:127.0.0.1"});
    // The common name becomes "LOJA EXEMPLO LTDA:11222333000181" and the serial 0x0A1B2C3D4E.
    issue(f, "company",
          QStringLiteral("/C=BR/O=ICP-Brasil/OU=Certificado PJ A1/CN=%1:%2")
              .arg(kRazaoSocial, kCNPJ),
          QStringLiteral("0x") + kNumeroSerie, "company");
    issue(f, "nocolon", "/C=BR/O=ICP-Brasil/CN=OUTRA EMPRESA SA", "0x2002", "nocolon");
    issue(f, "person", "/C=BR/O=ICP-Brasil/OU=Certificado PF A1/CN=FULANO DE TAL", "0x3003",
          "person");
    issue(f, "other", "/C=BR/O=ICP-Brasil/CN=EMPRESA INTRUSA SA:99888777000100", "0x4004",
          "other");
    pfx(f, "company");
    pfx(f, "nocolon");
    pfx(f, "person");
    pfx(f, "other");
    // Unlike pfx(), this passes no -certfile, so the file holds no authority certificate.
    openssl(f, {"pkcs12", "-export", "-legacy", "-inkey", "company.key", "-in", "company.crt",
                "-passout", QStringLiteral("pass:") + kSenha, "-out", "legacy.pfx"});
    openssl(f, {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", "impostor.key",
                "-out", "impostor.crt", "-days", "365", "-subj",
                QStringLiteral("/C=BR/CN=QUALQUER UM:%1").arg(kCNPJ), "-addext",
                QStringLiteral("subjectAltName = otherName:2.16.76.1.3.3;OCTETSTRING:%1").arg(kCNPJ)});
    openssl(f, {"pkcs12", "-export", "-inkey", "impostor.key", "-in", "impostor.crt",
                "-passout", QStringLiteral("pass:") + kSenha, "-out", "impostor.pfx"});
}

// The folder of the certificates. A test run that names a folder of its own
// (BRENTA_TEST_DB_DIR) makes them once there for all its test processes, the first one
// making them while the others wait: seven RSA keys cost a second or two of CPU. Otherwise
// each process makes them in a temporary folder of its own.
QString folder()
{
    const QString run = qEnvironmentVariable("BRENTA_TEST_DB_DIR");
    if (!run.isEmpty() && QDir().mkpath(run + QStringLiteral("/pki"))) {
        const QString f = run + QStringLiteral("/pki");
        QLockFile lock(run + QStringLiteral("/pki.lock"));
        // Making them takes seconds; a lock left by a process that died is taken over.
        lock.setStaleLockTime(600000);
        // Waits without limit for another process to finish; false means the lock file could not
        // be used at all.
        if (!lock.lock())
            throw std::runtime_error("pki.lock");
        const QString done = f + QStringLiteral("/made");
        if (!QFile::exists(done)) {
            makeIn(f);
            // Written only after makeIn() succeeds. If that throws halfway, no marker exists and
            // the next process makes everything again.
            QFile marker(done);
            if (!marker.open(QIODevice::WriteOnly))
                throw std::runtime_error("pki/made");
        }
        return f;
    }
    // Static, so the folder lasts until the process ends and is then removed.
    static QTemporaryDir dir;
    if (!dir.isValid())
        throw std::runtime_error("no temporary folder");
    makeIn(dir.path());
    return dir.path();
}

Files make()
{
    const QString f = folder();
    Files files;
    files.folder = f;
    files.caCert = f + "/ca.crt";
    files.serverCert = f + "/server.crt";
    files.serverKey = f + "/server.key";
    files.rogueCert = f + "/rogue.crt";
    files.companyPfx = f + "/company.pfx";
    files.companyCert = f + "/company.crt";
    files.noColonPfx = f + "/nocolon.pfx";
    files.personPfx = f + "/person.pfx";
    files.legacyPfx = f + "/legacy.pfx";
    files.otherCompanyPfx = f + "/other.pfx";
    files.impostorPfx = f + "/impostor.pfx";
    return files;
}

} // namespace

const Files &files()
{
    // Initialised once, even with several threads. If make() throws, nothing is kept and the next
    // call tries again.
    static const Files made = make();
    return made;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + path).toStdString());
    return file.readAll();
}

QString verifySignature(const QString &file, const QString &idElement)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The --id-attr option tells xmlsec1 that Id on this element is an identifier, without which
    // the signature's reference to it could not be resolved.
    process.start(QStringLiteral("xmlsec1"),
                  {QStringLiteral("--verify"), QStringLiteral("--pubkey-cert-pem"),
                   files().companyCert, QStringLiteral("--id-attr:Id"), idElement, file});
    // Covers a program that cannot be started as well as one that crashes.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return QStringLiteral("xmlsec1 não terminou: ") + process.errorString();
    const QString output = QString::fromLocal8Bit(process.readAll());
    return process.exitCode() == 0 && output.contains(QLatin1String("OK"))
               ? QString()
               : QStringLiteral("xmlsec1: ") + output;
}

} // namespace TestPki
