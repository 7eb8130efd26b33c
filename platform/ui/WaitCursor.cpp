/*
 * Sets the cursor through the desktop hooks, and restores it only if the hook answered true.
 */
#include "platform/ui/WaitCursor.h"

#include "platform/ui/DesktopHooks.h"

WaitCursor::WaitCursor(Qt::CursorShape shape)
{
    if (const auto &overrideCursor = DesktopHooks::hooks().overrideCursor)
        m_set = overrideCursor(shape);
}

WaitCursor::~WaitCursor()
{
    if (m_set)
        DesktopHooks::hooks().restoreCursor();
}
