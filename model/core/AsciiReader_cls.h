#pragma once
// Reads a whole file into memory for the model readers.

#include <cstdint>
#include <string>
#include <vector>

class AsciiReader_cls {
public:
    // The file's bytes, or false when it cannot be read whole.
    bool ReadWholeFile(const std::string& path, std::vector<char>& bytes);

protected:
    int64_t m_fileSize = 0;  // bytes of the file read last
};
