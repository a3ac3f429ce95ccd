/*
 * Asks the system to back the whole 2 MiB-aligned pages inside a large block with huge pages.
 * Where madvise offers that, it does; elsewhere it does nothing.
 */
#include "model/BigPages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseBigPages(void* data, size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kBigPage = uintptr_t(2) << 20;
    if (bytes < 4 * kBigPage)
        return;
    // Only whole big pages inside the block can be advised.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + kBigPage - 1) & ~(kBigPage - 1);
    // A 9 MiB block starting at 3 MiB is advised from 4 MiB up to 12 MiB.
    const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kBigPage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
