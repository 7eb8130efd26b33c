#include "platform/os/FreedMemory.h"

#include <malloc.h>

namespace FreedMemory {

void keepForReuse()
{
    // A fixed threshold also ends the C library's own raising of it, so blocks of 32 MB and
    // more still come from and go back to the system on their own.
    constexpr int kKeptFreeBytes = 256 * 1024 * 1024;
    constexpr int kOwnMappingBytes = 32 * 1024 * 1024;
    mallopt(M_TRIM_THRESHOLD, kKeptFreeBytes);
    mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

} // namespace FreedMemory
