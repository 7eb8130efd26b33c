#include "platform/ui/PhoneEntry.h"

#include "platform/Format.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// Where the cursor goes to stand after `count` digits of `text`: right after the last of them
// (at the start when none).
int positionAfterDigits(const QString &text, int count)
{
    if (count <= 0)
        return 0;
    int seen = 0;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i].isDigit() && ++seen == count)
            return i + 1;
    }
    return int(text.size());
}

// Backspace over a separator takes the digit before it, Delete before one the digit after it:
// a separator is not typed, so it is not deleted alone.
class SeparatorKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *edit = qobject_cast<QLineEdit *>(watched);
        if (!edit || event->type() != QEvent::KeyPress || edit->hasSelectedText())
            return false;
        const int key = static_cast<QKeyEvent *>(event)->key();
        const QString text = edit->text();
        int at = edit->cursorPosition();
        if (key == Qt::Key_Backspace) {
            while (at > 0 && !text[at - 1].isDigit())
                --at;
        } else if (key == Qt::Key_Delete) {
            while (at < text.size() && !text[at].isDigit())
                ++at;
        } else {
            return false;
        }
        edit->setCursorPosition(at);
        return false;
    }
};

} // namespace

namespace PhoneEntry {

bool isPhoneMask(const QString &editMask)
{
    static const QRegularExpression phone(QStringLiteral("^\\([09]{2,3}\\)[09]{4,5}-[09]{4}$"));
    QString mask = editMask.section(QLatin1Char(';'), 0, 0);
    mask.remove(QLatin1Char('!')).remove(QLatin1Char('\\'));
    return phone.match(mask).hasMatch();
}

QString format(const QString &typed)
{
    QString digits = Format::onlyDigits(typed);
    if (digits.isEmpty())
        return {};
    const int area = digits.startsWith(QLatin1Char('0')) ? 3 : 2;
    digits.truncate(area + 9);
    if (digits.size() <= area)
        return QLatin1Char('(') + digits;
    const QString number = digits.mid(area);
    // Eight digits split four and four; a ninth (a mobile's) moves the hyphen one place on.
    const int first = number.size() == 9 ? 5 : 4;
    QString shown = QLatin1Char('(') + digits.left(area) + QLatin1Char(')') + number.left(first);
    if (number.size() > first)
        shown += QLatin1Char('-') + number.mid(first);
    return shown;
}

void install(QLineEdit *edit)
{
    edit->setInputMask(QString());
    edit->setMaxLength(int(QStringLiteral("(018)99123-4567").size()));
    edit->setPlaceholderText(QStringLiteral("(__)____-____"));
    edit->installEventFilter(new SeparatorKeys(edit));
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const int digitsBefore = int(Format::onlyDigits(text.left(edit->cursorPosition())).size());
        const QString shown = format(text);
        if (shown == text)
            return;
        edit->setText(shown);
        edit->setCursorPosition(positionAfterDigits(shown, digitsBefore));
        // Whoever keeps the typed text (a field binding) takes the number as shown, whichever
        // of them was told of the keys first.
        emit edit->textEdited(shown);
    });
}

} // namespace PhoneEntry
