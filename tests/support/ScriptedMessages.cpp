/*
 * Takes the place of the message handler while the object lives. Calls are recorded in one list in
 * order of arrival, and answers come from two separate queues, which a test fills before the code
 * that asks. Objects may be nested if destroyed in reverse order, as each puts back the handler it
 * found.
 */
#include "ScriptedMessages.h"

ScriptedMessages::ScriptedMessages()
{
    m_previous = Messages::setHandler(this);
}

ScriptedMessages::~ScriptedMessages()
{
    Messages::setHandler(m_previous);
}

void ScriptedMessages::show(Messages::Kind kind, const QString &text, const QString &title)
{
    m_shown.push_back({kind, text, title});
}

bool ScriptedMessages::confirm(const QString &text, const QString &title, bool)
{
    m_shown.push_back({Messages::Kind::Confirmation, text, title});
    // Without a queued answer the result is No, even when the caller's default is Yes.
    if (m_confirmations.empty())
        return false;
    const bool answer = m_confirmations.front();
    m_confirmations.pop_front();
    return answer;
}

bool ScriptedMessages::input(const QString &title, const QString &prompt, QString &value,
                             bool)
{
    m_shown.push_back({Messages::Kind::Input, prompt, title});
    if (m_inputs.empty())
        return false;
    const auto answer = m_inputs.front();
    m_inputs.pop_front();
    // A cancelled box leaves the caller's value untouched.
    if (answer.first)
        value = answer.second;
    return answer.first;
}

void ScriptedMessages::answerYes(int times)
{
    for (int i = 0; i < times; ++i)
        m_confirmations.push_back(true);
}

void ScriptedMessages::answerNo(int times)
{
    for (int i = 0; i < times; ++i)
        m_confirmations.push_back(false);
}

void ScriptedMessages::answerInput(const QString &text)
{
    m_inputs.emplace_back(true, text);
}

void ScriptedMessages::cancelInput()
{
    m_inputs.emplace_back(false, QString());
}

QStringList ScriptedMessages::texts() const
{
    QStringList out;
    for (const Shown &s : m_shown)
        out << s.text;
    return out;
}

bool ScriptedMessages::contains(const QString &fragment) const
{
    return count(fragment) > 0;
}

int ScriptedMessages::count(const QString &fragment) const
{
    int n = 0;
    for (const Shown &s : m_shown) {
        // Only the text is searched, not the title, and a message counts once however often it
        // holds the fragment.
        if (s.text.contains(fragment))
            ++n;
    }
    return n;
}
