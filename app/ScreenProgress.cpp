// The separate wait-screen program: a small always-on-top window whose animation keeps
// moving while the main program is blocked in a long query. The main program ends it; it
// also ends by itself once the program that started it is gone, so no "Aguarde..." window
// outlives the program.
#include "platform/os/Processes.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QWidget window(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setObjectName(QStringLiteral("ScreenProgress"));
    window.setStyleSheet(QStringLiteral("background: white;"));
    auto *layout = new QVBoxLayout(&window);
    auto *label = new QLabel(QStringLiteral("Aguarde..."), &window);
    label->setAlignment(Qt::AlignCenter);
    auto *bar = new QProgressBar(&window);
    bar->setRange(0, 0); // busy indicator
    bar->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(bar);
    window.resize(300, 70);
    if (const QScreen *screen = app.primaryScreen())
        window.move(screen->availableGeometry().center() - window.rect().center());
    window.show();

    bool known = false;
    const qint64 parent = qEnvironmentVariable(Processes::kParentPidVariable).toLongLong(&known);
    QTimer parentWatch;
    if (known && parent > 0) {
        const auto check = [parent] {
            if (qint64(::getppid()) != parent)
                QCoreApplication::exit(0);
        };
        QObject::connect(&parentWatch, &QTimer::timeout, &app, check);
        parentWatch.start(200);
        QTimer::singleShot(0, &app, check);
    }
    return app.exec();
}
