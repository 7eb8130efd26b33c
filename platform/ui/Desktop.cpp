// The desktop half of the platform's messages, its stop and its busy cursor
// (platform/ui/DesktopHooks.h): installed as the window library loads, so that every program
// that links it shows real message boxes and dialogs from its first line.
#include "platform/ui/DesktopHooks.h"

#include "platform/ui/Messages.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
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

bool windowApplication()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

const bool desktopInstalled = [] {
    static DesktopHandler dialogs;
    DesktopHooks::Hooks &hooks = DesktopHooks::hooks();
    hooks.dialogs = &dialogs;
    hooks.bringToFront = [] {
        if (!windowApplication())
            return;
        if (QWidget *w = QApplication::activeWindow()) {
            w->raise();
            w->activateWindow();
        }
    };
    hooks.exec = [](QDialog *dialog) { return dialog->exec(); };
    // Open dialogs (a login, a message) end as if cancelled; their callers then unwind. A
    // dialog that a user may not cancel (the first-run setup ignores Esc) ends all the same.
    hooks.rejectDialogs = [] {
        if (!windowApplication())
            return;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *dialog = qobject_cast<QDialog *>(w);
            if (!dialog || !dialog->isVisible())
                continue;
            dialog->reject();
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        }
    };
    hooks.overrideCursor = [](Qt::CursorShape shape) {
        if (!windowApplication())
            return false;
        QApplication::setOverrideCursor(QCursor(shape));
        return true;
    };
    hooks.restoreCursor = [] { QApplication::restoreOverrideCursor(); };
    return true;
}();

} // namespace
