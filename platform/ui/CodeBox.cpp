#include "platform/ui/CodeBox.h"

#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Messages.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace {

const char *const kMaxLength = "codeBoxMaxLength";
const char *const kOthers = "codeBoxOthers";
// The code in the box is a finished one (entered, scanned, proposed by the program): the next
// key typed replaces it.
const char *const kFinished = "codeBoxFinished";
// The text changes by the user's typing, as opposed to the program's.
const char *const kTyping = "codeBoxTyping";

bool isCodeBox(const QObject *o)
{
    return o->property(kMaxLength).isValid();
}

// Chooses the whole code once the handlers of the moment are done with the box, if it still
// holds the focus and nothing was typed since: what the user sees is what the next key does.
void chooseWhenIdle(QLineEdit *edit)
{
    QTimer::singleShot(0, edit, [box = QPointer<QLineEdit>(edit)] {
        if (box && box->hasFocus() && box->property(kFinished).toBool())
            box->selectAll();
    });
}

void finish(QLineEdit *edit)
{
    edit->setProperty(kFinished, true);
    if (edit->hasFocus())
        edit->selectAll();
    chooseWhenIdle(edit);
}

bool accepts(const QLineEdit *edit, QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
           || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
           || edit->property(kOthers).toString().contains(c);
}

class CodeBoxFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (!isCodeBox(watched))
            return false;
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit)
            return false;
        switch (event->type()) {
        case QEvent::FocusIn: {
            // The window coming back to the front (after a message) leaves the box as it was.
            const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                edit->setProperty(kFinished, true);
            return false;
        }
        case QEvent::MouseButtonPress:
            // A click in a box being typed in places the cursor; one that enters the box, or
            // lands on a chosen code, chooses it whole again (the entry behaviour).
            if (edit->hasFocus())
                edit->setProperty(kFinished, false);
            return false;
        case QEvent::KeyPress:
            return keyPress(edit, static_cast<QKeyEvent *>(event));
        default:
            return false;
        }
    }

private:
    static bool keyPress(QLineEdit *edit, QKeyEvent *key)
    {
        if (edit->isReadOnly())
            return false;
        const int k = key->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (!CodeBox::fits(edit))
                return true;
            finish(edit);
            return false;
        }
        switch (k) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Home:
        case Qt::Key_End:
            edit->setProperty(kFinished, false);
            return false;
        default:
            break;
        }
        // Keys that type nothing (Tab, function keys, Insert) and shortcuts are not typing.
        if (!EntryBehaviour::typesCharacter(key))
            return false;
        for (const QChar c : key->text()) {
            if (!accepts(edit, c)) {
                QApplication::beep();
                return true;
            }
        }
        if (edit->property(kFinished).toBool()) {
            edit->setProperty(kFinished, false);
            edit->selectAll();
        }
        return false;
    }
};

void installFilter()
{
    static QPointer<CodeBoxFilter> filter;
    if (filter || !QCoreApplication::instance())
        return;
    filter = new CodeBoxFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace

namespace CodeBox {

void install(QLineEdit *edit, int maxLength, const QString &others)
{
    EntryBehaviour::install();
    installFilter();
    EntryBehaviour::selectWholeValue(edit);
    edit->setProperty(kMaxLength, maxLength);
    edit->setProperty(kOthers, others);
    edit->setProperty(kFinished, true);
    // The box shows a code longer than it takes, so that it is refused whole, never cut.
    edit->setMaxLength(32767);
    EntryBehaviour::typeInUpperCase(edit);
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setProperty(kTyping, true); });
    // Qt tells of the user's edit before the change itself: a change without it is the program's.
    QObject::connect(edit, &QLineEdit::textChanged, edit, [edit] {
        if (edit->property(kTyping).toBool()) {
            edit->setProperty(kTyping, false);
            return;
        }
        finish(edit);
    });
}

void setMaxLength(QLineEdit *edit, int maxLength)
{
    edit->setProperty(kMaxLength, maxLength);
}

bool fits(QLineEdit *edit)
{
    const int max = edit->property(kMaxLength).toInt();
    const QString code = edit->text().trimmed();
    if (max <= 0 || code.size() <= max)
        return true;
    Messages::warning(QStringLiteral("Atenção...\nO código de barra \"%1\" tem %2 caracteres; este "
                                     "campo aceita no máximo %3.\nO código não foi usado.")
                          .arg(code)
                          .arg(code.size())
                          .arg(max));
    edit->setFocus(Qt::OtherFocusReason);
    finish(edit);
    return false;
}

} // namespace CodeBox
