#include "platform/os/CoreDumps.h"

#include <sys/prctl.h>
#include <sys/resource.h>

namespace CoreDumps {

void disable()
{
    const rlimit none{0, 0};
    ::setrlimit(RLIMIT_CORE, &none);
#ifndef __SANITIZE_ADDRESS__
    // Also keeps a core handler that ignores the limit (a pipe in core_pattern) away. Not in
    // an AddressSanitizer build, whose leak check traces the process.
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
#endif
}

} // namespace CoreDumps
