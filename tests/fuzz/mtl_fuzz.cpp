// The MTL reader on any bytes.

#include <cstddef>
#include <cstdint>

#include "model/core/MtlReader.h"

// Hands the whole input to ParseMtl as an MTL text under "./", with a callback returning true for
// any name; the materials are then dropped, so only traps or sanitizer failures count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    std::vector<MaterialRecord> materials;
    ParseMtl(
        begin, begin + size, "./", [](const std::string&) { return true; }, materials);
    return 0;
}
