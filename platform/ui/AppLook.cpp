#include "platform/ui/AppLook.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace AppLook {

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
    QIcon::setThemeName(QString::fromLatin1(kIconTheme));
}

QIcon icon(const QString &name)
{
    if (QIcon::themeName() != QLatin1String(kIconTheme))
        QIcon::setThemeName(QString::fromLatin1(kIconTheme));
    return QIcon::fromTheme(name);
}

} // namespace AppLook
