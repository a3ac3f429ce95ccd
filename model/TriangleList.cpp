/*
 * Turns a mesh's polygon commands into triangle indices grouped into runs by material.
 * PolygonTriangle splits one polygon of k corners into triangles given as corner numbers.
 * BuildTriangleList walks the commands once, opening a run at every material switch and adding
 * each polygon's index count to the current run. When every polygon is already a triangle, the
 * mesh's position indices are used as they stand, and no index list is written.
 */
#include "model/TriangleList.h"

#include <cassert>

#include "model/MeshModel.h"

std::array<uint32_t, 3> PolygonTriangle(size_t k, size_t t)
{
    assert(k >= 3 && t < PolygonTriangleCount(k));
    if (k == 3)
        return {0, 1, 2};
    if (k == 4)
        return t == 0 ? std::array<uint32_t, 3>{0, 1, 3} : std::array<uint32_t, 3>{1, 2, 3};
    // Corner 0 last, as GL_POLYGON's triangles had it.
    const auto next = static_cast<uint32_t>(t + 1);
    // Polygons of five or more corners fan around corner 0, with it last: for k = 5, t = 0 gives
    // {1, 2, 0} and t = 2 gives {3, 4, 0}.
    return {next, next + 1, 0};
}

namespace {

// Only triangles and empty polygons: the position indices are the triangle list as they stand.
bool OnlyTriangles(const MeshModel& mesh)
{
    bool only = true;
    WalkCommands(
        mesh.commands, [](int32_t) {}, [&only](size_t, size_t k) { only = only && (k == 0 || k == 3); });
    return only;
}

size_t TriangleCount(const MeshModel& mesh)
{
    size_t triangles = 0;
    WalkCommands(
        mesh.commands, [](int32_t) {}, [&triangles](size_t, size_t k) { triangles += PolygonTriangleCount(k); });
    return triangles;
}

}  // namespace

TriangleList BuildTriangleList(const MeshModel& mesh)
{
    TriangleList list;
    // When true, indices stays empty and the runs' offsets point straight into
    // mesh.positionIndices.
    list.positionIndicesServe = OnlyTriangles(mesh);
    if (!list.positionIndicesServe)
        list.indices.reserve(3 * TriangleCount(mesh));
    // An initial run holds the polygons that come before any material switch.
    list.runs.emplace_back();
    const auto onMaterial = [&list](int32_t material) {
        const TriangleRun& last = list.runs.back();
        // Each new run starts where the previous one ends, counted in indices, and is empty until
        // polygons follow.
        list.runs.push_back({material, last.first + last.count, 0});
    };
    const auto onPolygon = [&](size_t offset, size_t k) {
        const size_t triangles = PolygonTriangleCount(k);
        // Runs count indices, three per triangle, whether or not a separate index list is written.
        list.runs.back().count += 3 * triangles;
        if (list.positionIndicesServe)
            return;
        for (size_t t = 0; t < triangles; ++t) {
            for (uint32_t corner : PolygonTriangle(k, t))
                list.indices.push_back(mesh.positionIndices[offset + corner]);
        }
    };
    WalkCommands(mesh.commands, onMaterial, onPolygon);
    return list;
}
