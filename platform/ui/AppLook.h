#pragma once

#include <QIcon>
#include <QString>

// How the program looks and speaks on any desktop: Qt's Fusion style, Qt's own dialogs and
// menus in Brazilian Portuguese (the Debian package of Qt's translations), the icons of an
// installed icon theme, whatever the desktop (or none, under Xvfb) says, and where a click or
// a focus puts the cursor in a box (platform/ui/EntryBehaviour.h).
namespace AppLook {

// The icon theme the program asks for; its icons are looked up by their standard names.
inline const char *const kIconTheme = "Tango";

// Applies them all; once per process is enough, more is harmless.
void apply();

// The theme's icon of that standard name; an empty icon when the theme lacks it.
QIcon icon(const QString &name);

} // namespace AppLook
