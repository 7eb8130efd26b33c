#include "platform/ui/Messages.h"

#include "platform/Exceptions.h"
#include "platform/data/Concorrencia.h"
#include "platform/ui/AppLifecycle.h"
#include "platform/ui/DesktopHooks.h"

#include <cstdio>

namespace {

// Without the desktop (a program that loads no window library): what would be shown goes to
// the error output, and every question is answered no.
class ErrorOutputHandler final : public Messages::Handler
{
public:
    void show(Messages::Kind, const QString &text, const QString &) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
    }
    bool confirm(const QString &text, const QString &, bool) override
    {
        std::fprintf(stderr, "%s\n", qPrintable(text));
        return false;
    }
    bool input(const QString &, const QString &, QString &, bool) override { return false; }
};

// The desktop's message boxes when the window library installed them, or the error output.
Messages::Handler *desktop()
{
    static ErrorOutputHandler errorOutput;
    Messages::Handler *dialogs = DesktopHooks::hooks().dialogs;
    return dialogs ? dialogs : &errorOutput;
}

// The handler set by setHandler(); nullptr: the desktop's.
Messages::Handler *g_handler = nullptr;
ModalRunner::Runner g_runner;
Messages::BeforeShowing g_beforeShowing;

void beforeShowing()
{
    if (g_beforeShowing)
        g_beforeShowing();
}

} // namespace

namespace DesktopHooks {

Hooks &hooks()
{
    static Hooks installed;
    return installed;
}

} // namespace DesktopHooks

namespace Messages {

Handler *setHandler(Handler *h)
{
    Handler *old = g_handler;
    g_handler = h;
    return old;
}

Handler *handler()
{
    return g_handler ? g_handler : desktop();
}

BeforeShowing setBeforeShowing(BeforeShowing hook)
{
    BeforeShowing old = std::move(g_beforeShowing);
    g_beforeShowing = std::move(hook);
    return old;
}

void bringApplicationToFront()
{
    if (const auto &bringToFront = DesktopHooks::hooks().bringToFront)
        bringToFront();
}

// Once the program is stopping nothing more is shown: every question counts as "no".
void information(const QString &text, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return;
    beforeShowing();
    handler()->show(Kind::Information, text, title);
}

void warning(const QString &text, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return;
    beforeShowing();
    bringApplicationToFront();
    handler()->show(Kind::Warning, text, title);
}

void error(const QString &text, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return;
    beforeShowing();
    bringApplicationToFront();
    handler()->show(Kind::Error, text, title);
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
    return handler()->confirm(text, title, defaultYes);
}

int choose(const QString &text, const QStringList &buttons, int escape, const QString &title)
{
    if (AppLifecycle::stopRequested())
        return escape;
    beforeShowing();
    bringApplicationToFront();
    return handler()->choose(text, title, buttons, escape);
}

bool inputQuery(const QString &title, const QString &prompt, QString &value)
{
    if (AppLifecycle::stopRequested())
        return false;
    beforeShowing();
    return handler()->input(title, prompt, value, false);
}

bool passwordQuery(const QString &title, const QString &prompt, QString &value)
{
    if (AppLifecycle::stopRequested())
        return false;
    beforeShowing();
    return handler()->input(title, prompt, value, true);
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
    // 0 is QDialog::Rejected: this half of the platform includes no window header.
    if (AppLifecycle::stopRequested())
        return 0;
    beforeShowing();
    if (g_runner)
        return g_runner(dialog);
    const auto &exec = DesktopHooks::hooks().exec;
    return exec ? exec(dialog) : 0;
}

} // namespace ModalRunner
