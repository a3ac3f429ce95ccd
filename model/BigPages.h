#pragma once
// Large arrays that the readers fill front to back.

#include <cstddef>
#include <vector>

// Reserves room for count elements and, for a large array, asks the system to back it with
// big pages: filling the arrays of a million-triangle model page by page otherwise costs tens
// of thousands of page faults, a fifth of a reader's time. Only a hint; nothing changes when
// the system declines.
void AdviseBigPages(void* data, size_t bytes);
template <typename T>
void ReserveLarge(std::vector<T>& array, size_t count)
{
    array.reserve(count);
    AdviseBigPages(array.data(), array.capacity() * sizeof(T));
}
