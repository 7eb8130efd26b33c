#include "data/InstallationSettings.h"

#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

namespace {

QString installationSetting(const char *key, const char *fallback)
{
    const QString v = IniFile::read(ProgramFolder::path() + "dbxconnections.ini",
                                    QStringLiteral("DEFAULTS"), QString::fromLatin1(key));
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

} // namespace

namespace InstallationSettings {

QString databaseUser()
{
    return installationSetting("User_Name", "SYSDBA");
}

QString databasePassword()
{
    return installationSetting("Password", "quiltpond");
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
    return installationSetting("UsuarioAtualizacao", "korva");
}

QString updateServerPassword()
{
    return installationSetting("SenhaAtualizacao", "dum482hal");
}

} // namespace InstallationSettings
