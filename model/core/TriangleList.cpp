#include "model/core/TriangleList.h"

#include <cassert>

#include "model/core/MeshModel.h"

std::array<uint32_t, 3> PolygonTriangle(size_t k, size_t t)
{
    assert(k >= 3 && t < PolygonTriangleCount(k));
    if (k == 3)
        return {0, 1, 2};
    if (k == 4)
        return t == 0 ? std::array<uint32_t, 3>{0, 1, 3} : std::array<uint32_t, 3>{1, 2, 3};
    // Corner 0 last, as GL_POLYGON's triangles had it.
    const auto next = static_cast<uint32_t>(t + 1);
    return {next, next + 1, 0};
}

namespace {

// Only triangles and empty polygons: the position indices are the triangle list as they stand.
bool OnlyTriangles(const MeshModel& mesh)
{
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::Polygon && entry.corners != 0 && entry.corners != 3)
            return false;
    }
    return true;
}

size_t TriangleCount(const MeshModel& mesh)
{
    size_t triangles = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        triangles += PolygonTriangleCount(entry.corners);
    return triangles;
}

}  // namespace

TriangleList BuildTriangleList(const MeshModel& mesh)
{
    TriangleList list;
    list.positionIndicesServe = OnlyTriangles(mesh);
    if (!list.positionIndicesServe)
        list.indices.reserve(3 * TriangleCount(mesh));
    list.runs.emplace_back();
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::MaterialSwitch) {
            const TriangleRun& last = list.runs.back();
            list.runs.push_back({entry.material, last.first + last.count, 0});
            continue;
        }
        const size_t triangles = PolygonTriangleCount(entry.corners);
        list.runs.back().count += 3 * triangles;
        if (list.positionIndicesServe)
            continue;
        for (size_t t = 0; t < triangles; ++t) {
            for (uint32_t corner : PolygonTriangle(entry.corners, t))
                list.indices.push_back(mesh.positionIndices[entry.first + corner]);
        }
    }
    return list;
}
