#pragma once

#include "platform/ui/Messages.h"

#include <QDialog>
#include <QStringList>

// Keeps what a benchmark's run would have shown or asked (a run that fails reports it) and
// answers no to every question. A modal window is kept by its title and closed at once, as if
// cancelled: nobody sits at a benchmark to answer it, and one left waiting would hang the run.
// (A job that expects a window sets a runner of its own.)
class NoMessages : public Messages::Handler
{
public:
    NoMessages()
    {
        ModalRunner::setRunner([this](QDialog *dialog) {
            shown << QStringLiteral("window \"%1\"").arg(dialog->windowTitle());
            return int(QDialog::Rejected);
        });
    }
    void show(Messages::Kind, const QString &text, const QString &) override { shown << text; }
    bool confirm(const QString &text, const QString &, bool) override
    {
        shown << text;
        return false;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QStringList shown;
};
