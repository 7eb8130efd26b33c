#pragma once

#include <QString>

// Values that earlier versions built into the program (the database account, the update
// server's account, the MASTER user's initial password digest) are installation settings:
// the [DEFAULTS] section of the connection file beside the program gives them. None of the
// passwords has a built-in value: a new installation makes its own database password at its
// first start (prepare()), and the update account is whatever the maker gave the installation.
namespace InstallationSettings {

// The connection file (dbxconnections.ini) of the program folder.
QString connectionFile();

// Run at each start, before the first connection: the connection file is made readable and
// writable by its owner only and, when it names no database password (in [DEFAULTS] or the
// main connection's section) and the database is not on a server, a random one of the
// installation's own is written into [DEFAULTS]. Answers whether one was made; an Error when
// the file cannot be written.
bool prepare();

// Makes a settings file that holds a secret readable and writable by its owner only.
void keepToOwner(const QString &file);

QString databaseUser();
QString databasePassword();
// MD5 (lower-case hex) of the MASTER user's initial password, written when the row is seeded;
// empty unless the installation names one.
QString masterPasswordDigest();
// The maker's contact e-mail address of the reports' system line.
QString makerContactEmail();
// The maker's web site, whose answer tells that the Internet can be reached.
QString makerWebSite();
// The maker's update server (FTP): address, port, user and password (user and password
// empty when the installation names none).
QString updateServerHost();
int updateServerPort();
QString updateServerUser();
QString updateServerPassword();

} // namespace InstallationSettings
