#include "platform/ui/LockWaitNotice.h"

#include "platform/data/FirebirdTransactions.h"
#include "platform/ui/BusyAnimation.h"

#include <QApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

namespace LockWaitNotice {

namespace {

QPointer<QFrame> g_notice;

QFrame *build()
{
    QWidget *over = QApplication::activeWindow();
    auto *notice = new QFrame(over, Qt::Tool | Qt::FramelessWindowHint
                                        | Qt::WindowStaysOnTopHint);
    notice->setObjectName(QStringLiteral("AvisoEsperaOutraEstacao"));
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setAttribute(Qt::WA_ShowWithoutActivating);
    notice->setFrameShape(QFrame::Box);
    notice->setLineWidth(1);
    notice->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(notice);
    layout->setContentsMargins(18, 14, 18, 14);
    auto *label = new QLabel(text(), notice);
    label->setObjectName(QStringLiteral("lblAvisoEspera"));
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * 1.15);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    auto *row = new QHBoxLayout;
    auto *lights = new BusyAnimation(notice);
    row->addStretch();
    row->addWidget(lights);
    row->addStretch();
    layout->addLayout(row);
    lights->start();
    notice->adjustSize();
    const QRect area = over ? over->frameGeometry()
                            : (QApplication::primaryScreen()
                                   ? QApplication::primaryScreen()->availableGeometry()
                                   : QRect(0, 0, 1366, 768));
    notice->move(area.center() - notice->rect().center());
    return notice;
}

void waiting(bool yes)
{
    // Only a program with windows shows it (a command-line tool just waits), and only the
    // windows' own thread (a worker's statements wait unseen).
    if (!qobject_cast<QApplication *>(QCoreApplication::instance())
        || QThread::currentThread() != QCoreApplication::instance()->thread())
        return;
    if (!yes) {
        // Forgotten at once: a wait that starts before the closed notice is deleted builds its
        // own.
        if (QFrame *notice = g_notice.data()) {
            g_notice = nullptr;
            notice->close();
        }
        return;
    }
    if (!g_notice)
        g_notice = build();
    g_notice->show();
    g_notice->raise();
    // Paints the notice and the windows under it; what the user types meanwhile waits for the
    // posting to end.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

[[maybe_unused]] const bool g_installed = [] {
    FirebirdTransactions::setWaitHook(&waiting);
    return true;
}();

} // namespace

QString text()
{
    return QStringLiteral("Aguardando outra estação de trabalho...\n"
                          "O registro está em uso em outra estação; a gravação continua assim "
                          "que ela terminar.");
}

QWidget *current()
{
    return g_notice.data();
}

} // namespace LockWaitNotice
