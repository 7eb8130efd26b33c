#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class Error;
class QDialog;
class QWidget;

// Every message box, confirmation and input box of the program goes through here, so that the
// desktop shows real dialogs and a test can answer them and read what was shown.
namespace Messages {

enum class Kind { Information, Warning, Error, Confirmation, Input };

class Handler
{
public:
    virtual ~Handler() = default;
    virtual void show(Kind kind, const QString &text, const QString &title) = 0;
    // Yes/No question; true for Yes.
    virtual bool confirm(const QString &text, const QString &title, bool defaultYes) = 0;
    // Text input; false when cancelled. value holds the initial text and receives the answer.
    virtual bool input(const QString &title, const QString &prompt, QString &value, bool password) = 0;
    // A question with buttons of its own; the index of the chosen one, `escape` when the box
    // is closed. A handler that only knows Yes/No answers the first button for Yes and the
    // second for No.
    virtual int choose(const QString &text, const QString &title, const QStringList &buttons,
                       int escape)
    {
        if (confirm(text, title, false))
            return 0;
        return buttons.size() > 1 ? 1 : escape;
    }
};

// Replaces the handler (nullptr restores the desktop dialogs). Answers the previous one.
Handler *setHandler(Handler *handler);
Handler *handler();

void information(const QString &text, const QString &title = QString());
// "Atenção..." texts: wrong or missing input.
void warning(const QString &text, const QString &title = QString());
void error(const QString &text, const QString &title = QString());
bool confirm(const QString &text, const QString &title = QString(), bool defaultYes = false);
// Buttons of the caller's own; answers the chosen index (`escape` when closed or stopping).
int choose(const QString &text, const QStringList &buttons, int escape,
           const QString &title = QString());
bool inputQuery(const QString &title, const QString &prompt, QString &value);
bool passwordQuery(const QString &title, const QString &prompt, QString &value);

// Raises the program's active window, as the system's messages do before they show.
void bringApplicationToFront();

// Tells the user, once, why a posting failed after its transaction was undone: nothing for a
// silent abort (the step that stopped told already), a warning for a refusal under lock or for
// another workstation's change of the record (in the one text of each), an error with the
// prefix and the message otherwise.
void postingFailed(const Error &e, const QString &prefix);

// Runs before every message, question and modal window is shown, whoever answers it: the
// wait-screen helper ends there, so that its always-on-top window never covers what the user
// has to read. Answers the previous hook.
using BeforeShowing = std::function<void()>;
BeforeShowing setBeforeShowing(BeforeShowing hook);

} // namespace Messages

// Runs modal dialogs; a test replaces the runner to drive the dialog and close it.
namespace ModalRunner {

using Runner = std::function<int(QDialog *)>;
Runner setRunner(Runner runner);
int exec(QDialog *dialog);

} // namespace ModalRunner
