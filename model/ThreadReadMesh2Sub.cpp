#include "model/ThreadReadMesh2Sub.h"

#include <system_error>
#include <thread>

#include "model/TextScan.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

const char* SkipSpace(const char* p, const char* end)
{
    while (p < end && IsSpace(*p))
        ++p;
    return p;
}

// One number and the separator after it; null when the text there is not a plain number.
const char* Component(const char* p, const char* end, float& value, char separator)
{
    p = SkipSpace(p, end);
    const char* after = ScanFloat(p, end, value);
    if (after == p)
        return nullptr;
    after = SkipSpace(after, end);
    return after < end && *after == separator ? after + 1 : nullptr;
}

}  // namespace

size_t ParseVectorList(const char* p, const char* end, size_t count, float* out, bool& ok, const char*& stop)
{
    ok = true;
    size_t parsed = 0;
    for (; parsed < count; ++parsed) {
        // Only blanks and commas may stand between vectors; anything else (an expression
        // such as 1.5*x, an identifier) is not a list this reader can take.
        while (p < end && (IsSpace(*p) || *p == ','))
            ++p;
        if (p >= end || *p == '}')
            break;  // fewer vectors than counted: keep those read
        if (*p != '<') {
            ok = false;
            break;
        }
        float* xyz = out + 3 * parsed;
        const char* q = Component(p + 1, end, xyz[0], ',');
        q = q ? Component(q, end, xyz[1], ',') : nullptr;
        q = q ? Component(q, end, xyz[2], '>') : nullptr;
        if (!q) {
            ok = false;  // an expression or identifier, not a number: unreadable here
            break;
        }
        p = q;
    }
    stop = p;
    return parsed;
}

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
    m_result->done.store(true, std::memory_order_release);
}
