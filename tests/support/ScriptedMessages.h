#pragma once

#include "platform/ui/Messages.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <vector>

// Answers the program's message boxes in tests and records what they showed.
class ScriptedMessages : public Messages::Handler
{
public:
    struct Shown
    {
        Messages::Kind kind;
        QString text;
        QString title;
    };

    ScriptedMessages();
    ~ScriptedMessages() override;

    void show(Messages::Kind kind, const QString &text, const QString &title) override;
    bool confirm(const QString &text, const QString &title, bool defaultYes) override;
    bool input(const QString &title, const QString &prompt, QString &value, bool password) override;

    // Answers for the next confirmations (front first); when none is queued, "No".
    void answerYes(int times = 1);
    void answerNo(int times = 1);
    // Answers for the next input boxes; an empty optional-like flag cancels.
    void answerInput(const QString &text);
    void cancelInput();

    const std::vector<Shown> &shown() const { return m_shown; }
    QStringList texts() const;
    bool contains(const QString &fragment) const;
    int count(const QString &fragment) const;
    void clear() { m_shown.clear(); }

private:
    Messages::Handler *m_previous = nullptr;
    std::vector<Shown> m_shown;
    std::deque<bool> m_confirmations;
    std::deque<std::pair<bool, QString>> m_inputs;
};
