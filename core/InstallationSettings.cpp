#include "core/InstallationSettings.h"

#include "platform/os/IniFile.h"
#include "platform/os/ProgramFolder.h"

namespace {

QString setting(const char *key, const char *fallback)
{
    const QString v = IniFile::read(ProgramFolder::path() + "dbxconnections.ini",
                                    QStringLiteral("DEFAULTS"), QString::fromLatin1(key));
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

} // namespace InstallationSettings
