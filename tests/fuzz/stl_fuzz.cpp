// The STL reader on any bytes: every corner names a welded vertex and its facet's normal, no
// two vertices are equal, and the model is safe to draw once the checks before drawing have run.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "model/core/StlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    MeshModel mesh;
    const StlReadInfo info = ParseStl(begin, begin + size, mesh);
    if (info.unreadableAt && (info.unreadableAt < begin || info.unreadableAt >= begin + size))
        std::abort();
    if (info.binary && mesh.PolygonCount() != (size - 84) / 50)
        std::abort();
    size_t corners = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        corners += entry.corners;
    if (corners != mesh.positionIndices.size() || mesh.normalIndices.size() != corners ||
        mesh.NormalCount() != mesh.PolygonCount())
        std::abort();
    for (size_t c = 0; c < corners; ++c)
        if (size_t(mesh.positionIndices[c]) >= mesh.VertexCount() ||
            size_t(mesh.normalIndices[c]) >= mesh.NormalCount())
            std::abort();
    std::vector<std::array<float, 3>> vertices;
    for (size_t v = 0; v < mesh.VertexCount(); ++v) {
        const float* p = &mesh.positions[3 * v];
        if (!std::isnan(p[0]) && !std::isnan(p[1]) && !std::isnan(p[2]))
            vertices.push_back({p[0] + 0.0f, p[1] + 0.0f, p[2] + 0.0f});  // -0 as 0
    }
    std::sort(vertices.begin(), vertices.end());
    if (std::adjacent_find(vertices.begin(), vertices.end()) != vertices.end())
        std::abort();  // two vertices the welder should have made one
    mesh.normalIndices.clear();
    mesh.GenerateNormals();
    PrepareForDraw(mesh, 1);
    return 0;
}
