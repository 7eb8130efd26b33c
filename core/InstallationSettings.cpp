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
    return setting("SenhaMasterMD5", "c4a91f6d0b7e25c83d9f1a6e47b0d2f5");
}

QString makerContactEmail()
{
    return setting("EmailContato", "contato@korva.com.br");
}

} // namespace InstallationSettings
