#pragma once
// A model's polygons as triangles, the only primitive a geometry stage written for
// triangles accepts. No GL here: PovObjectMesh_cls and the built-in shapes send the result.
//
// Convex polygons are cut as Mesa's llvmpipe cut GL_QUADS and GL_POLYGON, to the pixel, so a
// picture without a shader is the same as when those modes were sent. Those modes are only
// defined for convex polygons (the driver fanned the others, filling their notches and holes);
// a polygon that is not convex is cut by ear clipping (PolygonCutter).

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/MeshModel.h"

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
inline std::array<uint32_t, 3> PolygonTriangle(size_t k, size_t t)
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

// Cuts polygons into triangles over their positions, keeping scratch space between polygons;
// every place that sends a model's polygons as triangles cuts them here. A polygon that is
// convex keeps PolygonTriangle's cut, which is what the driver drew (so does a quad less than
// some 2 degrees past flat at a corner, which that cut folds over by a sliver); one that is
// not is cut by ear clipping in its own plane, as the driver's fan of it would cover its
// notches and holes. Every cut gives PolygonTriangleCount(k) triangles, each winding as its
// polygon does (a triangle of no area may be among them where corners repeat or lie in a
// line). A polygon that crosses itself, or is far from flat, is cut into triangles over its
// corners that cover what it encloses more or less; none of these, nor coordinates that are
// not finite, can make the cut fail or run on.
class PolygonCutter {
public:
    // Cuts the polygon of k corners whose first corner is entry `first` of mesh's index arrays.
    // A polygon naming a position outside mesh.positions (PrepareForDraw removes those before
    // any draw) is fanned without reading its positions.
    void Cut(const MeshModel& mesh, size_t first, size_t k)
    {
        m_corners = k;
        m_fanned = true;
        if (k == 4 ? !QuadKeepsTheDriversCut(mesh, &mesh.positionIndices[first]) : k > 4)
            CutSlowly(mesh, first, k);
    }
    size_t Count() const { return PolygonTriangleCount(m_corners); }
    // Corner numbers (0 .. k - 1) of triangle t of the last cut, t below Count().
    std::array<uint32_t, 3> Triangle(size_t t) const
    {
        return m_fanned ? PolygonTriangle(m_corners, t) : m_triangles[t];
    }

    // Above this many corners a polygon that is not convex is fanned all the same. Ear clipping
    // costs up to the square of the corners (each corner tested against every reflex one, and
    // a walk round the polygon for each ear), so a hostile file's polygon of a hundred thousand
    // corners would hold an open for minutes; at this bound the worst shapes tried (spirals,
    // combs) take about 2 ms, some 2 microseconds a corner, however many such polygons a file
    // holds. Real models' polygons of this many corners are rare, and mostly convex.
    static constexpr size_t kMostCornersClipped = 1024;

private:
    // Whether the quad whose corners' position indices are at index surely keeps the driver's
    // cut (or names a position out of range, and is fanned unread): most quads of a model, in
    // a few float operations, without a call. Of a quad's two cuts, the one along 1-3 is right
    // unless corner 0 or 2 is the reflex one; and the quad's Newell normal is the sum of the
    // normals of that cut's two triangles, so where those agree it turns forwards at both
    // corners. Float rounding can only tell them apart where one triangle has nearly no area
    // or they stand nearly square: where the driver's cut is as good as the other.
    static bool QuadKeepsTheDriversCut(const MeshModel& mesh, const int32_t* index)
    {
        const auto vertices = uint32_t(std::min<size_t>(mesh.VertexCount(), UINT32_MAX));
        if (uint32_t(index[0]) >= vertices || uint32_t(index[1]) >= vertices || uint32_t(index[2]) >= vertices ||
            uint32_t(index[3]) >= vertices)
            return true;
        const float* p0 = &mesh.positions[3 * size_t(index[0])];
        const float* p1 = &mesh.positions[3 * size_t(index[1])];
        const float* p2 = &mesh.positions[3 * size_t(index[2])];
        const float* p3 = &mesh.positions[3 * size_t(index[3])];
        const float ux = p1[0] - p0[0], uy = p1[1] - p0[1], uz = p1[2] - p0[2];  // 0 to 1
        const float vx = p3[0] - p0[0], vy = p3[1] - p0[1], vz = p3[2] - p0[2];  // 0 to 3
        const float ix = p2[0] - p1[0], iy = p2[1] - p1[1], iz = p2[2] - p1[2];  // 1 to 2
        const float ox = p3[0] - p2[0], oy = p3[1] - p2[1], oz = p3[2] - p2[2];  // 2 to 3
        const float ax = uy * vz - uz * vy, ay = uz * vx - ux * vz, az = ux * vy - uy * vx;
        const float bx = iy * oz - iz * oy, by = iz * ox - ix * oz, bz = ix * oy - iy * ox;
        return !(ax * bx + ay * by + az * bz < 0);
    }
    // The rest: quads that may take the other cut, and polygons of five corners or more.
    void CutSlowly(const MeshModel& mesh, size_t first, size_t k);
    void ClipEars(size_t k);
    bool IsEar(uint32_t b);
    uint32_t FlattestCorner(uint32_t from, size_t remaining) const;
    double Turn(uint32_t a, uint32_t b, uint32_t c) const;
    void Clip(uint32_t b);

    size_t m_corners = 0;
    bool m_fanned = true;
    std::vector<std::array<uint32_t, 3>> m_triangles;
    // The polygon being clipped, in its plane (counter-clockwise there), as a ring of corners.
    std::vector<double> m_x, m_y;
    std::vector<uint32_t> m_previous, m_next;
    std::vector<uint8_t> m_flags;
    // Corners that were reflex or flat when last looked at: only they can lie inside an ear.
    std::vector<uint32_t> m_reflex;
};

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
