#include "model/core/BigPages.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

void AdviseBigPages(void* data, size_t bytes, size_t atLeast)
{
#if defined(MADV_HUGEPAGE)
    constexpr uintptr_t kBigPage = kBigPageBytes;
    if (bytes < atLeast)
        return;
    // Only whole big pages inside the block can be advised.
    const uintptr_t first = (reinterpret_cast<uintptr_t>(data) + kBigPage - 1) & ~(kBigPage - 1);
    const uintptr_t last = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kBigPage - 1);
    if (last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
    (void)atLeast;
#endif
}

BigPageBuffer::BigPageBuffer(size_t bytes)
{
    // Whole, aligned big pages, so that all of it can be advised.
    const size_t rounded = (std::max<size_t>(bytes, 1) + kBigPageBytes - 1) / kBigPageBytes * kBigPageBytes;
    m_data = static_cast<char*>(std::aligned_alloc(kBigPageBytes, rounded));
    if (!m_data)
        throw std::bad_alloc();
    m_size = rounded;
    AdviseBigPages(m_data, rounded, 0);
}

BigPageBuffer::~BigPageBuffer()
{
    std::free(m_data);
}
