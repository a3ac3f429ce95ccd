#pragma once
// Large arrays that the readers fill front to back.

#include <cstddef>
#include <vector>

// Reserves room for count elements and, for a large array, asks the system to back it with
// big pages: filling the arrays of a million-triangle model page by page otherwise costs tens
// of thousands of page faults, a fifth of a reader's time. Only a hint; nothing changes when
// the system declines.
constexpr size_t kBigPageBytes = size_t(2) << 20;
void AdviseBigPages(void* data, size_t bytes, size_t atLeast = 4 * kBigPageBytes);
template <typename T>
void ReserveLarge(std::vector<T>& array, size_t count)
{
    array.reserve(count);
    AdviseBigPages(array.data(), array.capacity() * sizeof(T));
}

// A byte buffer of whole big pages, for text read block by block: a fresh buffer for every
// file would otherwise fault in page by page as the disk's bytes are copied in.
class BigPageBuffer {
public:
    explicit BigPageBuffer(size_t bytes);
    ~BigPageBuffer();
    BigPageBuffer(const BigPageBuffer&) = delete;
    BigPageBuffer& operator=(const BigPageBuffer&) = delete;

    char* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    char* m_data = nullptr;
    size_t m_size = 0;
};
