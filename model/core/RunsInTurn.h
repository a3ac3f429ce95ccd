#pragma once
// Runs of a text read side by side and put together in order. The calling thread takes the
// runs in order: a run whose turn comes before any helper took it is read in place, straight
// into the result; a run a helper read ahead, into storage of its own, is handed over to be
// appended. Rather than wait for a run a helper is still reading, the calling thread reads a
// later one ahead itself. So only the runs read ahead are ever copied, and the copies are
// made while the helpers read on.

#include <atomic>
#include <cassert>
#include <cstddef>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

class RunsInTurn {
public:
    enum class Turn { InPlace, ReadAhead };

    // readAhead reads one run into its own storage; helpers and the calling thread call it.
    // Precondition: runCount >= 1 (run 0, the caller's, always exists; with none, the first
    // Take would read past the flags).
    RunsInTurn(size_t runCount, std::function<void(size_t)> readAhead)
        : m_runCount(runCount), m_readAhead(std::move(readAhead)), m_done(new std::atomic<bool>[runCount])
    {
        assert(runCount >= 1);
        for (size_t i = 0; i < runCount; ++i)
            m_done[i].store(false, std::memory_order_relaxed);
    }
    RunsInTurn(const RunsInTurn&) = delete;
    RunsInTurn& operator=(const RunsInTurn&) = delete;

    // Stops the helpers taking more runs, however the calling thread leaves, and joins them:
    // they read the caller's text.
    ~RunsInTurn()
    {
        m_next.store(m_runCount);
        for (std::thread& t : m_helpers)
            t.join();
    }

    // Starts helpers until wanted are running, no more than there are runs to take; fewer
    // when no thread can be had, and the calling thread reads what no helper takes.
    void StartHelpers(size_t wanted)
    {
        while (m_threadsToBeHad && m_helpers.size() < wanted && m_helpers.size() + 1 < m_runCount &&
               m_next.load() < m_runCount) {
            try {
                m_helpers.emplace_back([this] {
                    for (size_t i; (i = m_next.fetch_add(1)) < m_runCount;)
                        ReadAhead(i);
                });
            } catch (const std::system_error&) {
                m_threadsToBeHad = false;
            }
        }
    }

    // Run 0 is the calling thread's, in place. For each later run, in order: whether to read
    // it in place now, or to append what was read ahead for it (ready when this returns).
    // Precondition: 1 <= i < runCount; a run past the last would wait for ever on a flag no
    // one sets.
    Turn Take(size_t i)
    {
        assert(i >= 1 && i < m_runCount);
        while (true) {
            if (m_done[i].load(std::memory_order_acquire))
                return Turn::ReadAhead;
            size_t untaken = m_next.load();
            if (untaken == i && m_next.compare_exchange_strong(untaken, i + 1))
                return Turn::InPlace;
            if (untaken < m_runCount && m_next.compare_exchange_strong(untaken, untaken + 1))
                ReadAhead(untaken);  // rather than wait for the run a helper is reading
            else if (untaken >= m_runCount)
                m_done[i].wait(false, std::memory_order_acquire);
        }
    }

private:
    void ReadAhead(size_t i)
    {
        m_readAhead(i);
        m_done[i].store(true, std::memory_order_release);
        m_done[i].notify_one();
    }

    const size_t m_runCount;
    const std::function<void(size_t)> m_readAhead;
    const std::unique_ptr<std::atomic<bool>[]> m_done;
    std::atomic<size_t> m_next{1};  // the first run not yet taken
    std::vector<std::thread> m_helpers;
    bool m_threadsToBeHad = true;
};
