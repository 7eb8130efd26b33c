#pragma once

#include "core/ScreenRights.h"

#include <QDialog>

// The base of a modal window that works on the program's data without being a screen of the
// ribbon (a customer's analysis, the items of a sale, a history, an import): it opens only as
// the profile's rights allow, as every form base does. Its rights are those of the registry
// whose data its class declares it shows, else its opener's (the screen it was opened from), for
// the operation its class declares (ScreenRights::declarar); nothing grants one that no screen
// opened.
class TfFormBaseDialogo : public QDialog
{
    Q_OBJECT
public:
    explicit TfFormBaseDialogo(QWidget *owner = nullptr);

    int exec() override;
    void setVisible(bool visible) override;

protected:
    // An operation the rights deny (a print, an export): the warning, and the handler ends.
    void exigirDireito(ScreenRights::Operacao operacao);

private:
    ScreenRights::Abertura m_abertura;
};
