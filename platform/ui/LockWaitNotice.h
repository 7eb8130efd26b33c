#pragma once

#include <QString>

class QWidget;

// The notice a posting shows while it waits for another workstation to let go of a record:
// a small window over the active one, with a moving light, painted and kept moving while the
// statement waits (the data layer calls back between the engine's waits). It is installed
// when the program's widgets library loads, and shows only where there is a screen.
namespace LockWaitNotice {

// The notice's text.
QString text();
// The notice while it shows (its objectName is "AvisoEsperaOutraEstacao"), or null.
QWidget *current();

} // namespace LockWaitNotice
