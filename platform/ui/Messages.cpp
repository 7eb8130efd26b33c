#include "platform/ui/Messages.h"

#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "platform/ui/AppLifecycle.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QAbstractButton>
#include <QPushButton>
#include <QMessageBox>
#include <QWidget>

namespace {

QString applicationTitle(const QString &title)
{
    if (!title.isEmpty())
        return title;
    const QString t = QApplication::applicationDisplayName();
    return t.isEmpty() ? QStringLiteral("Brenta") : t;
}

// The system's texts break their lines with a carriage return, which a label does not show as
// a new line: "Atenção...\rNenhum registro" would read "Atenção...Nenhum registro".
QString lines(QString text)
{
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

class DesktopHandler final : public Messages::Handler
{
public:
    void show(Messages::Kind kind, const QString &shown, const QString &title) override
    {
        QWidget *parent = QApplication::activeWindow();
        const QString t = applicationTitle(title);
        const QString text = lines(shown);
        switch (kind) {
        case Messages::Kind::Warning:
            QMessageBox::warning(parent, t, text);
            break;
        case Messages::Kind::Error:
            QMessageBox::critical(parent, t, text);
            break;
        default:
            QMessageBox::information(parent, t, text);
            break;
        }
    }
    bool confirm(const QString &text, const QString &title, bool defaultYes) override
    {
        QMessageBox box(QMessageBox::Question, applicationTitle(title), lines(text),
                        QMessageBox::Yes | QMessageBox::No, QApplication::activeWindow());
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }
    int choose(const QString &text, const QString &title, const QStringList &buttons,
               int escape) override
    {
        QMessageBox box(QMessageBox::Question, applicationTitle(title), lines(text),
                        QMessageBox::NoButton, QApplication::activeWindow());
        QList<QAbstractButton *> added;
        for (int i = 0; i < buttons.size(); ++i)
            added << static_cast<QAbstractButton *>(box.addButton(buttons[i], i == escape ? QMessageBox::RejectRole
                                                          : QMessageBox::AcceptRole));
        if (escape >= 0 && escape < added.size())
            box.setEscapeButton(added[escape]);
        box.exec();
        const int chosen = int(added.indexOf(box.clickedButton()));
        return chosen < 0 ? escape : chosen;
    }
    bool input(const QString &title, const QString &prompt, QString &value, bool password) override
    {
        bool ok = false;
        const QString v = QInputDialog::getText(QApplication::activeWindow(), applicationTitle(title), prompt,
                                                password ? QLineEdit::Password : QLineEdit::Normal, value, &ok);
        if (ok)
            value = v;
        return ok;
    }
};

DesktopHandler g_desktop;
Messages::Handler *g_handler = &g_desktop;
ModalRunner::Runner g_runner;
Messages::BeforeShowing g_beforeShowing;

void beforeShowing()
{
    if (g_beforeShowing)
        g_beforeShowing();
}

} // namespace

namespace Messages {

Handler *setHandler(Handler *h)
{
    Handler *old = g_handler;
    g_handler = h ? h : &g_desktop;
    return old == &g_desktop ? nullptr : old;
}

Handler *handler()
{
    return g_handler;
}

BeforeShowing setBeforeShowing(BeforeShowing hook)
{
    BeforeShowing old = std::move(g_beforeShowing);
    g_beforeShowing = std::move(hook);
    return old;
}

void bringApplicationToFront()
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (QWidget *w = QApplication::activeWindow()) {
        w->raise();
        w->activateWindow();
    }
}

// Once the program is stopping nothing more is shown: every question counts as "no".
void information(const QString &text, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return;
    beforeShowing();
    g_handler->show(Kind::Information, text, title);
}

void warning(const QString &text, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return;
    beforeShowing();
    bringApplicationToFront();
    g_handler->show(Kind::Warning, text, title);
}

void error(const QString &text, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return;
    beforeShowing();
    bringApplicationToFront();
    g_handler->show(Kind::Error, text, title);
}

void postingFailed(const Error &e, const QString &prefix)
{
    if (dynamic_cast<const AbortError *>(&e))
        return;
    if (recusaOuConflito(e))
        warning(textoDaRecusa(e));
    else
        error(prefix + e.message());
}

bool confirm(const QString &text, const QString &title, bool defaultYes)
{
    if (AppLifecycle::stopRequested())
        return false;
    beforeShowing();
    return g_handler->confirm(text, title, defaultYes);
}

int choose(const QString &text, const QStringList &buttons, int escape, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return escape;
    beforeShowing();
    bringApplicationToFront();
    return g_handler->choose(text, title, buttons, escape);
}

bool inputQuery(const QString &title, const QString &prompt, QString &value)
{
    if (AppLifecycle::stopRequested())
        return false;
    beforeShowing();
    return g_handler->input(title, prompt, value, false);
}

bool passwordQuery(const QString &title, const QString &prompt, QString &value)
{
    if (AppLifecycle::stopRequested())
        return false;
    beforeShowing();
    return g_handler->input(title, prompt, value, true);
}

} // namespace Messages

namespace ModalRunner {

Runner setRunner(Runner runner)
{
    Runner old = std::move(g_runner);
    g_runner = std::move(runner);
    return old;
}

int exec(QDialog *dialog)
{
    if (AppLifecycle::stopRequested())
        return QDialog::Rejected;
    beforeShowing();
    if (g_runner)
        return g_runner(dialog);
    return dialog->exec();
}

} // namespace ModalRunner
