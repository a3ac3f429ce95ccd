// The PLY reader on any bytes: what it keeps must be whole polygons, and safe to draw once the
// checks before drawing have run.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PointsAndLines.h"
#include "model/core/PlyReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    MeshModel mesh;
    const PlyReadInfo info = ParsePly(begin, begin + size, mesh);
    if (info.unreadableAt && (info.unreadableAt < begin || info.unreadableAt >= begin + size))
        std::abort();
    size_t corners = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        corners += entry.corners;
    if (corners != mesh.positionIndices.size() ||
        (!mesh.normals.empty() && mesh.normals.size() != mesh.positions.size()))
        std::abort();
    mesh.GenerateNormals();
    PrepareForDraw(mesh, 1);
    if (!PointsAndLinesDrawable(mesh, 1))
        std::abort();
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        for (size_t c = entry.first; c < entry.first + entry.corners; ++c)
            if (mesh.positionIndices[c] < 0 || size_t(mesh.positionIndices[c]) >= mesh.VertexCount())
                std::abort();
    return 0;
}
