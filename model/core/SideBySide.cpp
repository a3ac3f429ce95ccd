/*
 * Splits a pass into parts run at once: started threads take parts from 1, and the caller takes
 * part 0 plus any part no thread could be started for, then joins them all.
 */
#include "model/core/SideBySide.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

void RunSideBySide(size_t parts, const std::function<void(size_t part)>& work)
{
    std::vector<std::thread> threads;
    threads.reserve(parts);  // a thread once started is never in a vector that fails to grow
    size_t started = 1;
    for (; started < parts; ++started) {
        try {
            threads.emplace_back(work, started);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (parts > 0)
        work(0);
    for (size_t part = started; part < parts; ++part)
        work(part);
    for (std::thread& thread : threads)
        thread.join();
}

size_t PartsFor(size_t items, size_t minimumPerPart)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    // With 1000 items, 256 a part and 8 cores, this gives min(8, 3), so 3 parts; 100 items give 0,
    // which is raised to 1.
    return std::max<size_t>(1, std::min(cores, items / std::max<size_t>(minimumPerPart, 1)));
}
