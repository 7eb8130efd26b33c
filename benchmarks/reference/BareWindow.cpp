// The reference of the program's window rows in bench_process: a minimal Qt Widgets program.
// It shows a window of the size given (the login window's: `reference_window WIDTH HEIGHT`)
// holding a line edit with the focus; the Enter typed there makes and shows a second window,
// maximized as the program's main window is. Nothing else: what a window of Qt costs on this
// display, from the command to the first window painted, and from a key to a new window
// painted.
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace {

class First : public QWidget
{
public:
    First(int width, int height)
    {
        setObjectName(QStringLiteral("Primeira"));
        setWindowTitle(QStringLiteral("Primeira"));
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Senha"), this));
        m_edit = new QLineEdit(this);
        layout->addWidget(m_edit);
        resize(width, height);
        m_edit->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_edit && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_second) {
                m_second = std::make_unique<QMainWindow>();
                m_second->setObjectName(QStringLiteral("Segunda"));
                m_second->setWindowTitle(QStringLiteral("Segunda"));
                m_second->setCentralWidget(new QLabel(QStringLiteral("Segunda janela")));
                m_second->setWindowState(Qt::WindowMaximized);
                m_second->show();
                return true;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

private:
    QLineEdit *m_edit = nullptr;
    std::unique_ptr<QMainWindow> m_second;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int width = args.size() > 2 ? args[1].toInt() : 400;
    const int height = args.size() > 2 ? args[2].toInt() : 300;
    First first(width, height);
    first.show();
    return app.exec();
}
