// The mesh2 reader, worker threads included, on any bytes.

#include <cstddef>
#include <cstdint>

#include "model/Mesh2Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    MeshModel mesh;
    if (ParseMesh2(begin, begin + size, mesh).readable)
        PrepareForDraw(mesh, 1);
    return 0;
}
