#include "model/core/MappedFile.h"

#include <atomic>
#include <csignal>
#include <cstdint>
#include <mutex>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The mappings open now, where the bus-error handler can look them up. The handler may run
// on any thread at any moment, so everything it reads is a lock-free atomic.
enum SlotState : int { kFree, kClaimed, kLive };
struct Slot {
    std::atomic<int> state{kFree};
    std::atomic<uintptr_t> begin{0}, end{0};
    std::atomic<bool> changed{false};
};
constexpr int kSlots = 16;
Slot g_slots[kSlots];
struct sigaction g_previous;

// Set before the handler is installed, so that the handler only reads it.
std::atomic<uintptr_t> g_pageSize{4096};

uintptr_t PageSize()
{
    return g_pageSize.load(std::memory_order_relaxed);
}

void OnBusError(int signal, siginfo_t* info, void* context)
{
    const bool fault = info && info->si_code > 0;
    const uintptr_t address = fault ? reinterpret_cast<uintptr_t>(info->si_addr) : 0;
    for (Slot& slot : g_slots) {
        if (!fault || slot.state.load(std::memory_order_acquire) != kLive)
            continue;
        const uintptr_t begin = slot.begin.load(std::memory_order_relaxed);
        const uintptr_t end = slot.end.load(std::memory_order_relaxed);
        if (address < begin || address >= end)
            continue;
        // The file ends before this page now, so every later page is gone too: zeros in place
        // of all of them, and the read carries on to its end.
        const uintptr_t page = address & ~(PageSize() - 1);
        if (mmap(reinterpret_cast<void*>(page), end - page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                 0) != MAP_FAILED) {
            slot.changed.store(true, std::memory_order_relaxed);
            return;
        }
    }
    // Not a mapping of ours: the signal means what it meant before this handler came.
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signal, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN) {
        g_previous.sa_handler(signal);
        return;
    }
    if (g_previous.sa_handler == SIG_IGN && !fault)
        return;  // ignored before, ignored still
    // Default action: a fault strikes again when the instruction runs again; a signal sent
    // by another process is sent once more.
    sigaction(SIGBUS, &g_previous, nullptr);
    if (!fault)
        raise(signal);
}

bool InstallHandler()
{
    static std::once_flag once;
    static bool installed = false;
    std::call_once(once, [] {
        g_pageSize.store(static_cast<uintptr_t>(sysconf(_SC_PAGESIZE)), std::memory_order_relaxed);
        struct sigaction action {};
        action.sa_sigaction = OnBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        installed = sigaction(SIGBUS, &action, &g_previous) == 0;
    });
    return installed;
}

int ClaimSlot(uintptr_t begin, uintptr_t end)
{
    for (int i = 0; i < kSlots; ++i) {
        int expected = kFree;
        if (!g_slots[i].state.compare_exchange_strong(expected, kClaimed, std::memory_order_acq_rel))
            continue;
        g_slots[i].begin.store(begin, std::memory_order_relaxed);
        g_slots[i].end.store(end, std::memory_order_relaxed);
        g_slots[i].changed.store(false, std::memory_order_relaxed);
        g_slots[i].state.store(kLive, std::memory_order_release);
        return i;
    }
    return -1;
}

}  // namespace

MappedFile::~MappedFile()
{
    Close();
}

bool MappedFile::Open(const std::string& path)
{
    Close();
    // Not blocking: a named pipe would otherwise wait here for a writer before it is refused.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size < 0 || !InstallHandler()) {
        ::close(fd);
        return false;
    }
    const size_t size = static_cast<size_t>(st.st_size);
    if (size == 0) {  // nothing to map; an empty text
        ::close(fd);
        return true;
    }
    const size_t mapped = (size + PageSize() - 1) & ~(PageSize() - 1);
    void* data = ::mmap(nullptr, mapped, PROT_READ, MAP_PRIVATE, fd, 0);
    ::close(fd);
    if (data == MAP_FAILED)
        return false;
    const uintptr_t at = reinterpret_cast<uintptr_t>(data);
    m_slot = ClaimSlot(at, at + mapped);
    if (m_slot < 0) {
        ::munmap(data, mapped);
        return false;
    }
    // Read front to back: the kernel reads ahead further and drops pages behind sooner.
    ::madvise(data, mapped, MADV_SEQUENTIAL);
    m_data = static_cast<char*>(data);
    m_size = size;
    m_mapped = mapped;
    return true;
}

void MappedFile::Close()
{
    if (m_slot >= 0) {
        g_slots[m_slot].state.store(kClaimed, std::memory_order_release);
        ::munmap(m_data, m_mapped);
        g_slots[m_slot].state.store(kFree, std::memory_order_release);
    }
    m_slot = -1;
    m_data = nullptr;
    m_size = m_mapped = 0;
}

void MappedFile::Release(const char* from, const char* to) const
{
    const uintptr_t first = (reinterpret_cast<uintptr_t>(from) + PageSize() - 1) & ~(PageSize() - 1);
    const uintptr_t last = reinterpret_cast<uintptr_t>(to) & ~(PageSize() - 1);
    if (m_slot >= 0 && last > first)
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

bool MappedFile::Changed() const
{
    return m_slot >= 0 && g_slots[m_slot].changed.load(std::memory_order_relaxed);
}
