#include "platform/ui/Handlers.h"

#include "platform/Exceptions.h"
#include "platform/ui/Messages.h"

namespace {
Handlers::ExceptionHandler g_handler;
}

namespace Handlers {

void setExceptionHandler(ExceptionHandler handler)
{
    g_handler = std::move(handler);
}

bool run(const std::function<void()> &fn) noexcept
{
    try {
        fn();
        return true;
    } catch (const AbortError &) {
        return false;
    } catch (const std::exception &e) {
        try {
            if (g_handler)
                g_handler(e);
            else
                Messages::error(QString::fromUtf8(e.what()));
        } catch (...) {
        }
        return false;
    } catch (...) {
        return false;
    }
}

} // namespace Handlers
