#pragma once

#include <QApplication>
#include <QDir>
#include <QString>
#include <QWidget>

// The page area a screen gets in the main window on a 1366x768 display, below the ribbon.
inline constexpr QSize kPageArea(1366, 500);

// Saves a picture of a window into the folder BRENTA_SCREENSHOTS names, for a person to look
// at (run under a real X server, e.g. xvfb-run at 1366x768); nothing without it.
inline void screenshotIfAsked(QWidget *window, const QString &name)
{
    const QString folder = qEnvironmentVariable("BRENTA_SCREENSHOTS");
    if (folder.isEmpty())
        return;
    QApplication::processEvents();
    window->grab().save(QDir(folder).filePath(name + QStringLiteral(".png")));
}
