#pragma once

#include <QString>

// Values that earlier versions built into the program (the database account, the MASTER
// user's initial password digest) are installation settings: the [DEFAULTS] section of the
// connection file beside the program may change them; without it the database account keeps
// its old values and MASTER starts without a password (the first start asks for one).
namespace InstallationSettings {

QString databaseUser();
QString databasePassword();
// MD5 (lower-case hex) of the MASTER user's initial password, written when the row is seeded;
// empty unless the installation names one.
QString masterPasswordDigest();
// The maker's contact e-mail address of the reports' system line.
QString makerContactEmail();
// The maker's web site, whose answer tells that the Internet can be reached.
QString makerWebSite();
// The maker's update server (FTP): address, port, user and password.
QString updateServerHost();
int updateServerPort();
QString updateServerUser();
QString updateServerPassword();

} // namespace InstallationSettings
