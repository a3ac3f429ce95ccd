#pragma once
// A regular file's bytes mapped into memory for reading, so that a big model is parsed
// straight from the page cache instead of being copied out of it first.
//
// A mapped file that another program shortens while it is being read would normally stop
// the whole program with SIGBUS, taking the user's unsaved shader text with it. While a
// MappedFile is open, the pages past the file's new end read as zeros instead, and
// Changed() says so, for the reader to report the file unreadable.

#include <cstddef>
#include <string>

class MappedFile {
public:
    MappedFile() = default;
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    // Maps the regular file at path. False when it is no regular file or cannot be mapped
    // here (too many files mapped at once, a file system without mapping): read it another
    // way then.
    bool Open(const std::string& path);

    const char* begin() const { return m_data; }
    const char* end() const { return m_data + m_size; }
    size_t size() const { return m_size; }

    // Gives back the memory that the whole pages inside [from, to) hold. They can still be
    // read: they come back from the file, so a reader may drop the text behind it as it goes.
    void Release(const char* from, const char* to) const;

    // True when the file became shorter than the mapping while it was open.
    bool Changed() const;

private:
    void Close();

    char* m_data = nullptr;
    size_t m_size = 0;
    size_t m_mapped = 0;  // whole pages
    int m_slot = -1;      // where the bus-error handler finds this mapping
};
