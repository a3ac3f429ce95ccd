#pragma once
// Runs a piece of work in a forked child whose address space is capped, so a test can prove
// that hostile input never needs more than the ceiling: an allocation past it fails in the
// child (and fails the test) instead of swapping the machine. Under AddressSanitizer or
// ThreadSanitizer the shadow memory alone is larger than any sensible cap, and forking a
// sanitized process that starts threads is not supported everywhere, so there the work runs
// in this process with no ceiling; the hang guard still applies.

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <thread>
#include <type_traits>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define LUMORA_TEST_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define LUMORA_TEST_SANITIZED 1
#endif
#endif
#ifndef LUMORA_TEST_SANITIZED
#define LUMORA_TEST_SANITIZED 0
#endif

constexpr bool kUnderSanitizer = LUMORA_TEST_SANITIZED;
constexpr uint64_t kTwoGiB = uint64_t(2) << 30;

template <typename Result>
struct BoundedRun {
    bool finished = false;  // the work returned a result (no crash, no failed allocation, in time)
    Result result{};
    double seconds = 0;
    uint64_t peakBytes = 0;  // the child's peak resident memory; 0 when it ran in this process
    std::string failure;     // why it did not finish
};

// Runs work with at most ceiling bytes of address space and gives up after timeout, killing
// the child. Result must be trivially copyable: it comes back through a pipe.
template <typename Result>
BoundedRun<Result> RunBounded(const std::function<Result()>& work, uint64_t ceiling = kTwoGiB,
                              std::chrono::milliseconds timeout = std::chrono::seconds(20))
{
    static_assert(std::is_trivially_copyable_v<Result>);
    BoundedRun<Result> run;
    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&start] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    if (kUnderSanitizer) {
        run.result = work();
        run.seconds = elapsed();
        run.finished = true;
        return run;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        run.failure = "no pipe";
        return run;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(fds[0]);
        close(fds[1]);
        run.failure = "no fork";
        return run;
    }
    if (child == 0) {
        close(fds[0]);
        const rlimit limit{ceiling, ceiling};
        if (setrlimit(RLIMIT_AS, &limit) != 0)
            _exit(3);
        Result result{};
        try {
            result = work();
        } catch (...) {
            _exit(5);  // not back into the test framework, which would run on in the child
        }
        const bool sent = write(fds[1], &result, sizeof result) == ssize_t(sizeof result);
        _exit(sent ? 0 : 4);
    }
    close(fds[1]);
    int status = 0;
    rusage usage{};
    bool killed = false;
    while (wait4(child, &status, WNOHANG, &usage) == 0) {
        if (elapsed() * 1000 > double(timeout.count())) {
            kill(child, SIGKILL);
            wait4(child, &status, 0, &usage);
            killed = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    run.seconds = elapsed();
    run.peakBytes = uint64_t(usage.ru_maxrss) * 1024;
    const bool got = read(fds[0], &run.result, sizeof run.result) == ssize_t(sizeof run.result);
    close(fds[0]);
    if (killed)
        run.failure = "killed after the timeout";
    else if (WIFSIGNALED(status))
        run.failure = "died of signal " + std::to_string(WTERMSIG(status));
    else if (WIFEXITED(status) && WEXITSTATUS(status) == 5)
        run.failure = "the work threw an exception";
    else if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !got)
        run.failure = "exited with " + std::to_string(WEXITSTATUS(status));
    else
        run.finished = true;
    return run;
}
