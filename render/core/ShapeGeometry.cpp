/*
 * Computes the built-in test shapes as plain double vectors: small vector arithmetic, the
 * icosahedron and cube tables, and a recursive split that turns the icosahedron into a sphere.
 * SphereTriangles walks each icosahedron face through SubdivideTriangle, which calls Normalise to
 * move each new point onto the unit sphere. The tables are function-local statics, built once on
 * first call and returned by reference.
 */
#include "render/core/ShapeGeometry.h"

#include <cmath>

Vec3d operator+(const Vec3d& a, const Vec3d& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
Vec3d operator-(const Vec3d& a, const Vec3d& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
Vec3d operator*(const Vec3d& a, double s)
{
    return {a.x * s, a.y * s, a.z * s};
}
double Dot(const Vec3d& a, const Vec3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

Vec3d Cross(const Vec3d& a, const Vec3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

double Length(const Vec3d& a)
{
    return std::sqrt(Dot(a, a));
}

Vec3d Normalise(const Vec3d& a)
{
    const double len = Length(a);
    // A zero length returns the input unchanged instead of dividing by zero.
    return len > 0 ? a * (1.0 / len) : a;
}

TexCoord PlanarTexCoord(const Vec3d& v)
{
    // Maps x and y from [-1, 1] to [0, 1] and ignores z; for example x = 0.5 gives s = 0.75.
    return {(v.x + 1) / 2, (v.y + 1) / 2};
}

const std::array<Vec3d, 12>& IcosahedronVertices()
{
    // Stored as floats on purpose: these are the published single-precision values.
    static const std::array<Vec3d, 12> vertices = [] {
        const float v[12][3] = {
            {0.0f, 0.0f, 1.0f},
            {0.0f, 0.8944272f, 0.4472136f},
            {-0.8506508f, 0.2763932f, 0.4472136f},
            {-0.5257311f, -0.7236068f, 0.4472136f},
            {0.5257311f, -0.7236068f, 0.4472136f},
            {0.8506508f, 0.2763932f, 0.4472136f},
            {-0.5257311f, 0.7236068f, -0.4472136f},
            {-0.8506508f, -0.2763932f, -0.4472136f},
            {0.0f, -0.8944272f, -0.4472136f},
            {0.8506508f, -0.2763932f, -0.4472136f},
            {0.5257311f, 0.7236068f, -0.4472136f},
            {0.0f, 0.0f, -1.0f},
        };
        std::array<Vec3d, 12> out;
        // Each float is widened to double exactly, so the stored values keep their
        // single-precision digits.
        for (int i = 0; i < 12; ++i)
            out[i] = {v[i][0], v[i][1], v[i][2]};
        return out;
    }();
    return vertices;
}

const std::array<std::array<int, 3>, 20>& IcosahedronFaces()
{
    // Indices into IcosahedronVertices: the first five faces meet at vertex 0 (the top pole), the
    // last five at vertex 11 (the bottom pole).
    static const std::array<std::array<int, 3>, 20> faces = {{
        {1, 2, 0},  {2, 3, 0},   {3, 4, 0},  {4, 5, 0},  {5, 1, 0},  {1, 6, 2},   {2, 6, 7},
        {2, 7, 3},  {3, 7, 8},   {4, 3, 8},  {4, 8, 9},  {4, 9, 5},  {5, 9, 10},  {5, 10, 1},
        {1, 10, 6}, {6, 10, 11}, {7, 6, 11}, {8, 7, 11}, {9, 8, 11}, {10, 9, 11},
    }};
    return faces;
}

void SubdivideTriangle(const Vec3d& a, const Vec3d& b, const Vec3d& c, int depth, std::vector<Triangle>& out)
{
    // Depth 0 or less appends the triangle as given.
    if (depth <= 0) {
        out.push_back({a, b, c});
        return;
    }
    // The sum of two unit vectors points the same way as their midpoint, so normalising it puts
    // the midpoint on the sphere without halving.
    const Vec3d ab = Normalise(a + b);
    const Vec3d bc = Normalise(b + c);
    const Vec3d ca = Normalise(c + a);
    // Three corner triangles and the centre one, each listed in the parent's winding order.
    SubdivideTriangle(a, ab, ca, depth - 1, out);
    SubdivideTriangle(b, bc, ab, depth - 1, out);
    SubdivideTriangle(ab, bc, ca, depth - 1, out);
    SubdivideTriangle(ca, bc, c, depth - 1, out);
}

std::vector<Triangle> SphereTriangles(int depth)
{
    std::vector<Triangle> out;
    const auto& v = IcosahedronVertices();
    // Appends 20 * 4^depth triangles; depth 2 gives 320.
    for (const auto& f : IcosahedronFaces())
        SubdivideTriangle(v[f[0]], v[f[1]], v[f[2]], depth, out);
    return out;
}

const std::array<CubeFace, 6>& CubeFaces()
{
    // Each entry is an outward normal followed by four corners on the cube from -1 to 1.
    static const std::array<CubeFace, 6> faces = {{
        {{0, 0, 1}, {{{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}}}},
        {{0, 0, -1}, {{{-1, -1, -1}, {-1, 1, -1}, {1, 1, -1}, {1, -1, -1}}}},
        {{1, 0, 0}, {{{1, -1, -1}, {1, 1, -1}, {1, 1, 1}, {1, -1, 1}}}},
        {{-1, 0, 0}, {{{-1, -1, -1}, {-1, -1, 1}, {-1, 1, 1}, {-1, 1, -1}}}},
        {{0, -1, 0}, {{{-1, -1, -1}, {1, -1, -1}, {1, -1, 1}, {-1, -1, 1}}}},
        {{0, 1, 0}, {{{-1, 1, -1}, {-1, 1, 1}, {1, 1, 1}, {1, 1, -1}}}},
    }};
    return faces;
}
