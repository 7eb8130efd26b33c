/*
 * Reads installation values from the [DEFAULTS] section of dbxconnections.ini in the program
 * folder. Each function names its key and a fallback and goes through setting(), which keeps
 * nothing in memory, so the file is asked again on every call.
 */
#include "core/InstallationSettings.h"

#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

namespace {

QString setting(const char *key, const char *fallback)
{
    const QString v = IniFile::read(ProgramFolder::path() + "dbxconnections.ini",
                                    QStringLiteral("DEFAULTS"), QString::fromLatin1(key));
    // A key left empty counts the same as a missing one, so a value cannot be blanked through the
    // file.
    return v.isEmpty() ? QString::fromLatin1(fallback) : v;
}

} // namespace

namespace InstallationSettings {

QString databaseUser()
{
    return setting("User_Name", "SYSDBA");
}

QString databasePassword()
{
    return setting("Password", "quiltpond");
}

QString masterPasswordDigest()
{
    // None by default: the first start asks for MASTER's password.
    return setting("SenhaMasterMD5", "");
}

QString makerContactEmail()
{
    return setting("EmailContato", "contato@korva.com.br");
}

QString makerWebSite()
{
    return setting("SiteFabricante", "http://www.korva.com.br");
}

QString updateServerHost()
{
    return setting("ServidorAtualizacao", "ftp.korva.com.br");
}

int updateServerPort()
{
    bool ok = false;
    const int port = setting("PortaAtualizacao", "21").toInt(&ok);
    // Only 1 to 65535 is accepted: "2121" gives 2121, while "0", "70000" and "abc" all give 21.
    return ok && port > 0 && port < 65536 ? port : 21;
}

QString updateServerUser()
{
    return setting("UsuarioAtualizacao", "korva");
}

QString updateServerPassword()
{
    return setting("SenhaAtualizacao", "dum482hal");
}

} // namespace InstallationSettings
