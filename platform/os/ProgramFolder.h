#pragma once

#include <QString>

// The folder that holds the program and its settings files (ConfigCaminhos.ini,
// dbxconnections.ini, ...), always ending with "/". BRENTA_HOME, when set, names it;
// otherwise it is the folder of the running executable.
namespace ProgramFolder {

QString path();
// Overrides the folder for this process (tests point it at a temporary folder).
void setPath(const QString &folder);
// The folder text with one "/" at its end (an empty text stays empty).
QString withTrailingSlash(const QString &folder);
// Whether a stored path is one of the Windows program (a drive letter as in "C:\", or any
// backslash): it names nothing on this system and is read as a setting never made.
bool isWindowsPath(const QString &path);

} // namespace ProgramFolder
