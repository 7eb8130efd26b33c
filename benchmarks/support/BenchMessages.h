#pragma once

#include "platform/ui/Messages.h"

#include <QStringList>

// Keeps what a benchmark's run would have shown or asked (a run that fails reports it) and
// answers no to every question.
class NoMessages : public Messages::Handler
{
public:
    void show(Messages::Kind, const QString &text, const QString &) override { shown << text; }
    bool confirm(const QString &text, const QString &, bool) override
    {
        shown << text;
        return false;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
    QStringList shown;
};
