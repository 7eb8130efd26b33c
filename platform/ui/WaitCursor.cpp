#include "platform/ui/WaitCursor.h"

#include <QApplication>
#include <QCursor>

WaitCursor::WaitCursor(Qt::CursorShape shape)
{
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setOverrideCursor(QCursor(shape));
        m_set = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        QApplication::restoreOverrideCursor();
}
