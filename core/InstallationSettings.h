#pragma once

#include <QString>

// Values that earlier versions built into the program (the database account, the MASTER
// user's initial password digest) are installation settings: the [DEFAULTS] section of the
// connection file beside the program may change them; without it they keep their old values.
namespace InstallationSettings {

QString databaseUser();
QString databasePassword();
// MD5 (lower-case hex) of the MASTER user's initial password, written when the row is seeded.
QString masterPasswordDigest();
// The maker's contact e-mail address of the reports' system line.
QString makerContactEmail();

} // namespace InstallationSettings
