/*
 * Runs ParseVectorList for one list on a detached thread, which hands the count parsed, the stop
 * position and success back through the shared result and then deletes its own object.
 */
#include "model/core/ThreadReadMesh2Sub.h"

#include <system_error>
#include <thread>

#include "model/core/Mesh2Grammar.h"

ThreadReadMesh2Sub::ThreadReadMesh2Sub(const char* start, const char* end, size_t count, float* out,
                                       VectorListResult* result)
    : m_start(start), m_end(end), m_count(count), m_out(out), m_result(result)
{
}

bool ThreadReadMesh2Sub::Run()
{
    try {
        std::thread([this] {
            Entry();
            delete this;  // touches nothing of the reader's after the flag
        }).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void ThreadReadMesh2Sub::Entry()
{
    bool ok = true;
    const char* stop = m_start;
    m_result->parsed = ParseVectorList(m_start, m_end, m_count, m_out, ok, stop);
    m_result->stop = stop;
    m_result->ok = ok;
    // Release makes the three writes above visible to a reader that loads done with acquire.
    m_result->done.store(true, std::memory_order_release);
}
