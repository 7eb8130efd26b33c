#include "platform/ui/AppLook.h"

#include "platform/ui/EntryBehaviour.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QLocale>
#include <QStandardPaths>
#include <QStringList>
#include <QStyleFactory>
#include <QTranslator>

namespace {

// A dialog is at least as wide as its title bar needs: a small chooser titled "Escolha o
// Parâmetro :" gets the program's name after its title on the desktop, and a window manager
// cuts a title that does not fit in the middle ("Escolha o ...VA - Brenta").
class TitleFits : public QObject
{
public:
    using QObject::QObject;

    // The room the window manager's buttons, icon and margins take beside the title.
    static constexpr int kFrameRoom = 120;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Show)
            return false;
        auto *dialog = qobject_cast<QDialog *>(watched);
        // A message box sizes itself for its title when it shows.
        if (!dialog || !dialog->isWindow() || qobject_cast<QMessageBox *>(dialog))
            return false;
        QString title = dialog->windowTitle();
        const QString program = QGuiApplication::applicationDisplayName();
        if (title.isEmpty())
            return false;
        if (!program.isEmpty() && title != program)
            title += QStringLiteral(" \u2014 ") + program;
        QFont bold = dialog->font();
        bold.setBold(true);
        int needed = QFontMetrics(bold).horizontalAdvance(title) + kFrameRoom;
        if (const QScreen *screen = dialog->screen())
            needed = qMin(needed, screen->availableGeometry().width() - 20); // and its frame
        if (dialog->width() < needed && dialog->maximumWidth() >= needed)
            dialog->resize(needed, dialog->height());
        return false;
    }
};

} // namespace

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
    static QPointer<TitleFits> titles;
    if (!titles && QCoreApplication::instance()) {
        titles = new TitleFits(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(titles);
    }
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
