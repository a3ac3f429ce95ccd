#include "model/core/TriangleList.h"

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "model/core/MeshModel.h"

std::ostream& operator<<(std::ostream& out, const TriangleRun& r)
{
    return out << "{material " << r.material << ", first " << r.first << ", count " << r.count << "}";
}

namespace {

using Corners = std::vector<std::array<uint32_t, 3>>;

Corners AllTriangles(size_t k)
{
    Corners out;
    for (size_t t = 0; t < PolygonTriangleCount(k); ++t)
        out.push_back(PolygonTriangle(k, t));
    return out;
}

// The cuts the driver's own drawing of GL_QUADS and GL_POLYGON showed (the GL tests compare
// them pixel for pixel): the quad's diagonal 1-3, and a fan that ends every triangle at corner 0.
TEST(PolygonTriangle, CutsAsTheDriverDid)
{
    struct Case {
        size_t k;
        Corners triangles;
    };
    const Case cases[] = {
        {3, {{0, 1, 2}}},
        {4, {{0, 1, 3}, {1, 2, 3}}},
        {5, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}}},
        {6, {{1, 2, 0}, {2, 3, 0}, {3, 4, 0}, {4, 5, 0}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AllTriangles(c.k), c.triangles) << c.k << " corners";
}

// Over convex counter-clockwise polygons: every triangle keeps the winding
// (back-face culling sees what it saw) and together they cover exactly the polygon.
TEST(PolygonTriangle, TrianglesKeepTheWindingAndCoverThePolygon)
{
    for (size_t k = 3; k <= 9; ++k) {
        std::vector<std::array<double, 2>> p;
        for (size_t i = 0; i < k; ++i)
            p.push_back({std::cos(2 * M_PI * i / k), std::sin(2 * M_PI * i / k) * (1 + 0.1 * (i % 3))});
        double polygonArea = 0;
        for (size_t i = 0; i < k; ++i)
            polygonArea += (p[i][0] * p[(i + 1) % k][1] - p[(i + 1) % k][0] * p[i][1]) / 2;
        const Corners triangles = AllTriangles(k);
        ASSERT_EQ(triangles.size(), k - 2);
        double area = 0;
        std::set<uint32_t> used;
        for (const auto& t : triangles) {
            const auto& a = p[t[0]];
            const auto& b = p[t[1]];
            const auto& c = p[t[2]];
            const double signedArea = ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
            EXPECT_GT(signedArea, 0) << k << " corners";
            area += signedArea;
            used.insert(t.begin(), t.end());
        }
        EXPECT_NEAR(area, polygonArea, 1e-12) << k << " corners";
        EXPECT_EQ(used.size(), k) << k << " corners";
    }
    for (size_t k : {0, 1, 2})
        EXPECT_EQ(PolygonTriangleCount(k), 0u) << k << " corners draw nothing";
}

// Position index 100 + c at corner c, so every list entry names the corner it came from.
MeshModel Numbered(std::vector<int32_t> commands)
{
    MeshModel mesh;
    mesh.commands = std::move(commands);
    size_t corners = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        corners += entry.corners;
    for (size_t c = 0; c < corners; ++c)
        mesh.positionIndices.push_back(int32_t(100 + c));
    return mesh;
}

constexpr int32_t kNone = TriangleRun::kNoMaterial;

TEST(BuildTriangleList, CutsEveryPolygonIntoOneRunPerMaterial)
{
    // A triangle; material 0: a quad, a pentagon, polygons of 0, 2 and 1 corners; material 1
    // with nothing; material 2: a triangle.
    const MeshModel mesh = Numbered({3, kMaterialSwitch, 0, 4, 5, 0, 2, 1, kMaterialSwitch, 1, kMaterialSwitch, 2, 3});
    const std::vector<int32_t> commandsBefore = mesh.commands;
    const TriangleList list = BuildTriangleList(mesh);
    EXPECT_FALSE(list.positionIndicesServe);
    const std::vector<int32_t> expected = {
        100, 101, 102,                                // the triangle
        103, 104, 106, 104, 105, 106,                 // the quad, cut along its corners 1-3
        108, 109, 107, 109, 110, 107, 110, 111, 107,  // the pentagon, fanned
        115, 116, 117,                                // corners 112 to 114 make no triangle
    };
    EXPECT_EQ(list.indices, expected);
    const std::vector<TriangleRun> runs = {{kNone, 0, 3}, {0, 3, 15}, {1, 18, 0}, {2, 18, 3}};
    EXPECT_EQ(list.runs, runs);
    EXPECT_EQ(mesh.commands, commandsBefore);
}

TEST(BuildTriangleList, TrianglesAloneAreNotCopied)
{
    struct Case {
        const char* name;
        std::vector<int32_t> commands;
        bool positionIndicesServe;
        std::vector<TriangleRun> runs;
    };
    const Case cases[] = {
        {"triangles", {3, 3, 3}, true, {{kNone, 0, 9}}},
        {"with empty polygons and switches",
         {kMaterialSwitch, 4, 3, 0, 3, kMaterialSwitch, 2, 0, 3},
         true,
         {{kNone, 0, 0}, {4, 0, 6}, {2, 6, 3}}},
        {"a polygon of 2 corners between them", {3, 2, 3}, false, {{kNone, 0, 6}}},
        {"nothing", {}, true, {{kNone, 0, 0}}},
    };
    for (const Case& c : cases) {
        const TriangleList list = BuildTriangleList(Numbered(c.commands));
        EXPECT_EQ(list.positionIndicesServe, c.positionIndicesServe) << c.name;
        if (c.positionIndicesServe)
            EXPECT_TRUE(list.indices.empty()) << c.name;
        else
            EXPECT_EQ(list.indices, (std::vector<int32_t>{100, 101, 102, 105, 106, 107})) << c.name;
        EXPECT_EQ(list.runs, c.runs) << c.name;
    }
}

}  // namespace
