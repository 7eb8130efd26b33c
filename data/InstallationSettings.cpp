#include "data/InstallationSettings.h"

#include "platform/Exceptions.h"
#include "platform/data/FirebirdConnect.h"
#include "platform/os/AesGcm.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

#include <QFile>

namespace {

const QString kDefaults = QStringLiteral("DEFAULTS");
const QString kPassword = QStringLiteral("Password");
const QString kMainConnection = QStringLiteral("KORVA");
constexpr int kPasswordBytes = 18; // 24 characters of Base64

QString installationSetting(const char *key, const char *fallback)
{
    const QString v = IniFile::read(InstallationSettings::connectionFile(), kDefaults,
                                     QString::fromLatin1(key));
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

} // namespace

namespace InstallationSettings {

QString connectionFile()
{
    return ProgramFolder::path() + QStringLiteral("dbxconnections.ini");
}

void keepToOwner(const QString &file)
{
    if (QFile::exists(file))
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool prepare()
{
    const QString file = connectionFile();
    if (!QFile::exists(file))
        return false;
    keepToOwner(file);
    IniFile ini(file);
    if (!ini.readString(kDefaults, kPassword).isEmpty()
        || !ini.readString(kMainConnection, kPassword).isEmpty())
        return false;
    // A server's password is its administrator's: the installation is told where to set it
    // when it connects. The embedded engine does not check one, but the installation gets
    // its own all the same, ready for the day its database moves to a server.
    if (FirebirdConnect::serverOf(ini.readString(kMainConnection, QStringLiteral("Database"))))
        return false;
    const QByteArray random = AesGcm::randomBytes(kPasswordBytes);
    ini.writeString(kDefaults, kPassword,
                    QString::fromLatin1(random.toBase64(QByteArray::Base64UrlEncoding)));
    if (!ini.save())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(file));
    keepToOwner(file);
    return true;
}

QString databaseUser()
{
    return installationSetting("User_Name", "SYSDBA");
}

QString databasePassword()
{
    // None built in: the installation's own (see prepare()).
    return installationSetting("Password", "");
}

QString masterPasswordDigest()
{
    // None by default: the first start asks for MASTER's password.
    return installationSetting("SenhaMasterMD5", "");
}

QString makerContactEmail()
{
    return installationSetting("EmailContato", "contato@korva.com.br");
}

QString makerWebSite()
{
    return installationSetting("SiteFabricante", "http://www.korva.com.br");
}

QString updateServerHost()
{
    return installationSetting("ServidorAtualizacao", "ftp.korva.com.br");
}

int updateServerPort()
{
    bool ok = false;
    const int port = installationSetting("PortaAtualizacao", "21").toInt(&ok);
    return ok && port > 0 && port < 65536 ? port : 21;
}

QString updateServerUser()
{
    return installationSetting("UsuarioAtualizacao", "");
}

QString updateServerPassword()
{
    return installationSetting("SenhaAtualizacao", "");
}

} // namespace InstallationSettings
