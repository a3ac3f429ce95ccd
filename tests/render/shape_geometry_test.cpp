#include "render/core/ShapeGeometry.h"

#include <gtest/gtest.h>

namespace {

// A triangle is counter-clockwise seen from outside a shape centred on the origin when its
// right-handed normal points away from the origin.
double OutwardWinding(const Vec3d& a, const Vec3d& b, const Vec3d& c)
{
    const Vec3d normal = Cross(b - a, c - a);
    const Vec3d centroid = (a + b + c) * (1.0 / 3.0);
    return Dot(normal, centroid);
}

TEST(Sphere, HasTwentyTimesFourToTheDepthTriangles)
{
    EXPECT_EQ(SphereTriangles().size(), 320u);
    EXPECT_EQ(SphereTriangles(0).size(), 20u);
    EXPECT_EQ(SphereTriangles(3).size(), 1280u);
}

TEST(Sphere, EveryVertexOnTheUnitSphereAndEveryTriangleFacesOut)
{
    for (const Triangle& t : SphereTriangles()) {
        for (const Vec3d* v : {&t.a, &t.b, &t.c})
            EXPECT_NEAR(Length(*v), 1.0, 1e-6);
        EXPECT_GT(OutwardWinding(t.a, t.b, t.c), 0.0);
    }
}

TEST(Sphere, IcosahedronFacesShareEdgesInOppositeDirections)
{
    // A closed, consistently wound surface uses each directed edge exactly once and its
    // reverse exactly once.
    int uses[12][12] = {};
    for (const auto& f : IcosahedronFaces())
        for (int i = 0; i < 3; ++i)
            ++uses[f[i]][f[(i + 1) % 3]];
    for (int a = 0; a < 12; ++a)
        for (int b = 0; b < 12; ++b)
            EXPECT_EQ(uses[a][b], uses[b][a]) << a << "->" << b;
}

TEST(Sphere, SubdivisionKeepsTheCornersOfTheParent)
{
    const auto& v = IcosahedronVertices();
    std::vector<Triangle> out;
    SubdivideTriangle(v[1], v[2], v[0], 1, out);
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[0].a.y, v[1].y);  // (a, m_ab, m_ca) first
    EXPECT_EQ(out[1].a.x, v[2].x);  // (b, m_bc, m_ab) second
    EXPECT_EQ(out[3].c.z, v[0].z);  // (m_ca, m_bc, c) last
}

TEST(Cube, FacesWoundOutwardWithOutwardNormals)
{
    for (const CubeFace& face : CubeFaces()) {
        const auto& c = face.corners;
        EXPECT_GT(OutwardWinding(c[0], c[1], c[2]), 0.0);
        EXPECT_GT(OutwardWinding(c[0], c[2], c[3]), 0.0);
        for (const Vec3d& corner : c)
            EXPECT_DOUBLE_EQ(Dot(corner, face.normal), 1.0);  // every corner on the face's plane
    }
}

TEST(PlanarTexCoord, ProjectsAlongZ)
{
    struct Case {
        Vec3d v;
        double s, t;
    };
    const Case cases[] = {
        {{-1, -1, 0.3}, 0, 0},
        {{1, 1, -0.7}, 1, 1},
        {{0, 0, 1}, 0.5, 0.5},
        {{1, -1, 0}, 1, 0},
    };
    for (const Case& c : cases) {
        const TexCoord tc = PlanarTexCoord(c.v);
        EXPECT_DOUBLE_EQ(tc.s, c.s);
        EXPECT_DOUBLE_EQ(tc.t, c.t);
    }
}

TEST(Normalise, LeavesTheZeroVectorFinite)
{
    const Vec3d n = Normalise({0, 0, 0});
    EXPECT_EQ(n.x, 0);
    EXPECT_EQ(n.y, 0);
    EXPECT_EQ(n.z, 0);
}

}  // namespace
