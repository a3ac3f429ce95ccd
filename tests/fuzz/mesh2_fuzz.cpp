// The mesh2 reader, worker threads included, on any bytes; with its faces read in runs of a
// byte, shared with helper threads, it must read what one run reads.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/core/Mesh2Reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    MeshModel mesh, split;
    const bool readable = ParseMesh2(begin, begin + size, mesh, SIZE_MAX).readable;
    if (ParseMesh2(begin, begin + size, split, 1).readable != readable ||
        (readable && (split.positionIndices != mesh.positionIndices || split.commands != mesh.commands)))
        std::abort();
    // A corner's own normal and texture indices, where the file gives them, come one a corner.
    const auto onePerCorner = [&mesh](const std::vector<int32_t>& indices) {
        return indices.empty() || indices.size() == mesh.positionIndices.size();
    };
    if (readable && (!onePerCorner(mesh.normalIndices) || !onePerCorner(mesh.texCoordIndices) ||
                     split.texCoordIndices != mesh.texCoordIndices || split.texCoords != mesh.texCoords))
        std::abort();
    if (readable)
        PrepareForDraw(mesh, 1);
    return 0;
}
