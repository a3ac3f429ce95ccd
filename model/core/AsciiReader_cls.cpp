/*
 * Reads a file whole: it seeks to the end for the size, then fills a vector reserved through
 * ReserveLarge with one fread. Any failure to open, seek, tell or read returns false with bytes
 * empty.
 */
#include "model/core/AsciiReader_cls.h"

#include <cstdio>

#include "model/core/BigPages.h"

bool AsciiReader_cls::ReadWholeFile(const std::string& path, std::vector<char>& bytes)
{
    bytes.clear();
    m_fileSize = 0;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    const long size = ok ? std::ftell(file) : -1;
    ok = ok && size >= 0 && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        ReserveLarge(bytes, static_cast<size_t>(size));
        bytes.resize(static_cast<size_t>(size));
        ok = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    }
    std::fclose(file);
    if (!ok) {
        bytes.clear();
        return false;
    }
    // m_fileSize, zeroed on entry, is set only on success.
    m_fileSize = size;
    return true;
}
