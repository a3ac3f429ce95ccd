#pragma once
// Geometry of the built-in test objects, as plain numbers. The GL side only replays it.

#include <array>
#include <vector>

struct Vec3d {
    double x = 0, y = 0, z = 0;
};

Vec3d operator+(const Vec3d& a, const Vec3d& b);
Vec3d operator-(const Vec3d& a, const Vec3d& b);
Vec3d operator*(const Vec3d& a, double s);
double Dot(const Vec3d& a, const Vec3d& b);
Vec3d Cross(const Vec3d& a, const Vec3d& b);
double Length(const Vec3d& a);
// The zero vector stays zero rather than turning into NaNs.
Vec3d Normalise(const Vec3d& a);

struct Triangle {
    Vec3d a, b, c;  // counter-clockwise seen from outside
};

// Planar projection along z shared by every built-in shape: s follows x, t follows y.
struct TexCoord {
    double s = 0, t = 0;
};
TexCoord PlanarTexCoord(const Vec3d& v);

// The unit icosahedron with a vertex on each pole, single-precision values widened.
const std::array<Vec3d, 12>& IcosahedronVertices();
const std::array<std::array<int, 3>, 20>& IcosahedronFaces();

// Splits (a, b, c) depth times, pushing edge midpoints out to the unit sphere, and appends
// the resulting 4^depth triangles to out in drawing order, keeping the winding of the parent.
void SubdivideTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, int depth, std::vector<Triangle>& out);

constexpr int kSphereSubdivisionDepth = 2;
// The drawn sphere: 20 * 4^2 = 320 triangles.
std::vector<Triangle> SphereTriangles(int depth = kSphereSubdivisionDepth);

struct CubeFace {
    Vec3d normal;
    std::array<Vec3d, 4> corners;  // counter-clockwise seen from outside
};
// Front, back, right, left, bottom, top.
const std::array<CubeFace, 6>& CubeFaces();
