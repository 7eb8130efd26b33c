#pragma once

#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

// Key and exit handlers of one control of the product registry. The key handler runs before
// the window's Enter-as-Tab (it is installed again on top when the screen first shows) and
// answers true to swallow the key. The exit handler runs when the focus leaves the control for
// another control of the program, not when a message box or another window takes it.
class EditHooks : public QObject
{
public:
    EditHooks(QWidget *control, std::function<bool(QKeyEvent *)> onKey,
              std::function<void()> onExit);
    // Puts the hooks in front of the filters installed since.
    void reinstall();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_control;
    std::function<bool(QKeyEvent *)> m_onKey;
    std::function<void()> m_onExit;
};

namespace CadProdutoKeys {

// Enter or Return.
bool enter(const QKeyEvent *e);

} // namespace CadProdutoKeys
