#pragma once

// Small helpers several screens of core/ share word for word, kept once so that the screens
// can be compiled together.

#include "core/WaitScreenProgram.h"

#include <QGroupBox>
#include <QLayout>
#include <QString>

namespace ScreenHelpers {

// The opening line of the company screens' warnings.
inline const QString kAtencao = QStringLiteral("Atenção...\n");

// A group box with the caption around the layout.
inline QGroupBox *grupo(QWidget *parent, const QString &caption, QLayout *layout)
{
    auto *g = new QGroupBox(caption, parent);
    g->setLayout(layout);
    return g;
}

// Ends the wait-screen program when the handler leaves, however it leaves.
struct WaitScreenGuard
{
    ~WaitScreenGuard() { EncerrarScreenProgress(); }
};

} // namespace ScreenHelpers
