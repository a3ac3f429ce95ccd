#pragma once
// A model's polygons as triangles, the only primitive a geometry stage written for
// triangles accepts. No GL here: PovObjectMesh_cls and the built-in shapes send the result.
//
// The cuts are the ones Mesa's llvmpipe made of GL_QUADS and GL_POLYGON, to the pixel, so a
// picture without a shader is the same as when those modes were sent.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

struct MeshModel;

// Triangles of a polygon of k corners: none below 3 corners, k - 2 from 3 on.
constexpr size_t PolygonTriangleCount(size_t k)
{
    return k < 3 ? 0 : k - 2;
}

// Corner numbers (0 .. k - 1) of triangle t of a polygon of k >= 3 corners, t below
// PolygonTriangleCount(k). A quad is cut along its corners 1-3 as (0, 1, 3), (1, 2, 3): so
// the driver cut GL_QUADS drawn through an index list or a display list, and sent corner by
// corner once a draw held more than a few hundred corners. (A handful of quads sent alone it
// cut along 0-2; only a quad that is not flat shows which.) Five or more corners are fanned
// around corner 0 as (t + 1, t + 2, 0), as GL_POLYGON was. The order inside each triangle
// matters to the pixel, as the rasteriser rounds from its first corner; every triangle keeps
// the polygon's winding.
std::array<uint32_t, 3> PolygonTriangle(size_t k, size_t t);

// One stretch of the triangle list drawn with one material.
struct TriangleRun {
    static constexpr int32_t kNoMaterial = -1;
    int32_t material = kNoMaterial;  // applied before the run; none before the first switch
    size_t first = 0;                // first entry of the run in the index list
    size_t count = 0;                // entries in the run, three per triangle; may be 0
    bool operator==(const TriangleRun&) const = default;
};

// A model's polygons as triangles over its position indices, with one run per material
// switch.
struct TriangleList {
    // True when the model's own position indices are the list already (only triangles and
    // empty polygons): a model of a million triangles is not given a second copy, and
    // indices stays empty.
    bool positionIndicesServe = false;
    // Otherwise three position indices per triangle.
    std::vector<int32_t> indices;
    std::vector<TriangleRun> runs;
};

// Precondition: the model's command list is backed by its index arrays (PrepareForDraw has
// run). The model itself is not changed.
TriangleList BuildTriangleList(const MeshModel& mesh);
