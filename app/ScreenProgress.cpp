// The separate wait-screen program: a small always-on-top window whose animation keeps
// moving while the main program is blocked in a long query. The main program ends it.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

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
    return app.exec();
}
