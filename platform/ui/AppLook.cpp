#include "platform/ui/AppLook.h"

#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QStyleFactory>
#include <QTranslator>

namespace AppLook {

void useIconTheme();

void apply()
{
    if (QStyleFactory::keys().contains(QStringLiteral("Fusion")))
        QApplication::setStyle(QStringLiteral("Fusion"));
    static QTranslator *qtbase = nullptr;
    if (!qtbase) {
        qtbase = new QTranslator(QCoreApplication::instance());
        if (qtbase->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtbase);
    }
    useIconTheme();
    EntryBehaviour::install();
}

void useIconTheme()
{
    // Platforms without a desktop theme (offscreen, a bare X server) name no folder of icon
    // themes: the system's data folders hold them.
    QStringList paths = QIcon::themeSearchPaths();
    for (const QString &folder : QStandardPaths::locateAll(QStandardPaths::GenericDataLocation,
                                                           QStringLiteral("icons"),
                                                           QStandardPaths::LocateDirectory)) {
        if (!paths.contains(folder))
            paths << folder;
    }
    QIcon::setThemeSearchPaths(paths);
    QIcon::setThemeName(QString::fromLatin1(kIconTheme));
}

QIcon icon(const QString &name)
{
    static const bool applied = [] {
        if (QIcon::themeName() != QLatin1String(kIconTheme))
            useIconTheme();
        return true;
    }();
    Q_UNUSED(applied);
    return QIcon::fromTheme(name);
}

} // namespace AppLook
