#pragma once

#include "ScriptedMessages.h"

#include <deque>

// Scripted message boxes that also answer questions with buttons of their own (save, discard,
// stay...): each queued index answers one question, front first; without one, the Yes/No
// script decides as for any handler.
class ChoosingMessages : public ScriptedMessages
{
public:
    void choose(int index) { m_choices.push_back(index); }

    int choose(const QString &text, const QString &title, const QStringList &buttons,
               int escape) override
    {
        if (m_choices.empty())
            return ScriptedMessages::choose(text, title, buttons, escape);
        show(Messages::Kind::Confirmation, text, title);
        const int index = m_choices.front();
        m_choices.pop_front();
        return index;
    }

private:
    std::deque<int> m_choices;
};
