/*
 * Two event filters and their installers: one lets only barcode characters into an edit, the other
 * turns Delete on a grid into a callback. Each installer gives the filter the watched widget as
 * parent, so Qt frees it together with that widget. The item-line edits are built by a separate
 * helper that installs neither filter.
 */
#include "sales/CodigoBarraTeclas.h"

#include "platform/ui/EntryBehaviour.h"
#include "platform/ui/Handlers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

class FiltroCodigoBarra : public QObject
{
public:
    FiltroCodigoBarra(QObject *parent, bool aceitaMenos) : QObject(parent), m_menos(aceitaMenos) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Only key presses are judged; text set by code passes untouched.
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        auto *key = static_cast<QKeyEvent *>(event);
        const int k = key->key();
        const QString text = key->text();
        // Keys that type nothing (arrows, Tab, function keys) are not characters.
        if (text.isEmpty() || k == Qt::Key_Backspace || k == Qt::Key_Return || k == Qt::Key_Enter
            || k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Delete)
            return false;
        // A key that yields several characters at once skips this test and ends at the beep.
        if (text.size() == 1) {
            const QChar c = text[0];
            const bool letra = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                               || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
            if (letra || (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                || (m_menos && c == QLatin1Char('-')))
                return false;
        }
        QApplication::beep();
        // Returning true ends the event here, so the edit never receives the character.
        return true;
    }

private:
    bool m_menos;
};

class TeclaDeleteGrade : public QObject
{
public:
    TeclaDeleteGrade(QObject *parent, std::function<void(int)> fn) : QObject(parent), m_fn(std::move(fn)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Delete) {
                // fn runs before the key is swallowed, and its argument is the Qt key code, here
                // Qt::Key_Delete.
                Handlers::run([this, key] { m_fn(key); });
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> m_fn;
};

} // namespace

void excluirComDelete(QWidget *grade, std::function<void(int)> fn)
{
    grade->installEventFilter(new TeclaDeleteGrade(grade, std::move(fn)));
}

void filtrarTeclasCodigoBarra(QLineEdit *edit, bool aceitaMenos)
{
    edit->installEventFilter(new FiltroCodigoBarra(edit, aceitaMenos));
}

QLineEdit *campoItem(QWidget *pai, const char *nome, int largura, bool numerico)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setFixedWidth(largura);
    if (numerico) {
        e->setAlignment(Qt::AlignRight);
        // Only numeric edits get this; the text ones keep their usual selection behaviour.
        EntryBehaviour::selectWholeValue(e);
    }
    return e;
}
