/*
 * Each start comes from a memchr search that begins at an evenly spaced cut, or just past the
 * previous mark if that is later, so the starts strictly increase.
 */
#include "model/core/ParallelRuns.h"

#include <algorithm>
#include <cstring>

std::vector<const char*> RunStarts(const char* begin, const char* end, size_t count, char mark, size_t past)
{
    std::vector<const char*> starts;
    const size_t size = static_cast<size_t>(end - begin);
    const char* from = begin;  // a run starts after the mark of the one before it
    for (size_t i = 1; i < count; ++i) {
        // Size 100, count 4: cuts at 25, 50 and 75; a mark found at 60 moves the next search to
        // 61.
        from = std::max(begin + size / count * i, from);
        const void* found = from < end ? std::memchr(from, mark, static_cast<size_t>(end - from)) : nullptr;
        const char* at = static_cast<const char*>(found);
        // A mark with past or fewer bytes after it would leave the last run empty.
        if (!at || static_cast<size_t>(end - at) <= past)
            break;
        starts.push_back(at + past);
        from = at + 1;
    }
    return starts;
}
