/*
 * Puts the shared code box on a line edit and, when the caller gives a refusal test, an event
 * filter in front of it that asks the test at each typing key press and swallows the key on true.
 */
#include "products/stock/BarcodeInput.h"

#include "platform/ui/CodeBox.h"
#include "platform/ui/Handlers.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace {

class RefuseFilter : public QObject
{
public:
    RefuseFilter(QObject *parent, std::function<bool()> refuse)
        : QObject(parent), m_refuse(std::move(refuse))
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int k = static_cast<QKeyEvent *>(event)->key();
        // Navigation and the function keys of the screen are not typing.
        if (k == Qt::Key_Tab || k == Qt::Key_Backtab || k == Qt::Key_Insert
            || k == Qt::Key_Escape || (k >= Qt::Key_F1 && k <= Qt::Key_F35)
            || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Home
            || k == Qt::Key_End || k == Qt::Key_Shift || k == Qt::Key_Control)
            return false;
        bool refused = false;
        Handlers::run([&] { refused = m_refuse(); });
        return refused;
    }

private:
    std::function<bool()> m_refuse;
};

} // namespace

void BarcodeInput::install(QLineEdit *edit, std::function<bool()> refuse)
{
    CodeBox::install(edit, 14, QStringLiteral("-"));
    // Qt calls the filter installed last first, so the refusal is asked before any filter of the
    // code box sees the key. The edit owns it as parent.
    if (refuse)
        edit->installEventFilter(new RefuseFilter(edit, std::move(refuse)));
}
