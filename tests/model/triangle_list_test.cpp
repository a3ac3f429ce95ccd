#include "model/core/TriangleList.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "model/core/MeshModel.h"
#include "support/TestPolygons.h"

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

// ---- Polygons that are not convex ----

using Point = std::array<float, 3>;

// The triangles BuildTriangleList makes of one polygon, as its corner numbers. The polygon
// follows a triangle, and its positions are stored backwards behind that triangle's, so the
// cut must take each corner's position through the polygon's own index entries. An entry that
// names no corner of the polygon is a failure.
Corners CutInModel(const std::vector<Point>& corners, const std::string& name)
{
    const size_t k = corners.size();
    MeshModel mesh;
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    for (size_t c = k; c-- > 0;)
        mesh.positions.insert(mesh.positions.end(), corners[c].begin(), corners[c].end());
    mesh.positionIndices = {0, 1, 2};
    for (size_t c = 0; c < k; ++c)
        mesh.positionIndices.push_back(int32_t(3 + k - 1 - c));
    mesh.commands = {3, int32_t(k)};
    const TriangleList list = BuildTriangleList(mesh);
    Corners out;
    EXPECT_EQ(list.indices.size(), 3 * (1 + PolygonTriangleCount(k))) << name;
    for (size_t i = 3; i + 2 < list.indices.size(); i += 3) {
        std::array<uint32_t, 3> triangle{};
        for (size_t j = 0; j < 3; ++j) {
            const int32_t index = list.indices[i + j];
            if (index < 3 || size_t(index) >= 3 + k) {
                ADD_FAILURE() << name << ": index " << index << " names no corner of the polygon";
                return {};
            }
            triangle[j] = uint32_t(3 + k - 1 - size_t(index));
        }
        out.push_back(triangle);
    }
    return out;
}

// Where a polygon's plane lies: corner (s, t) of the plane goes to origin + s u + t v, plus its
// bend (a wave over the corners) along w.
struct Placement {
    const char* name;
    std::array<double, 3> origin, u, v, w;
};

const Placement kPlacements[] = {
    {"in the xy plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
    {"tilted, facing along x", {3, -2, 1}, {0.2, 1, 0.1}, {0.3, -0.1, 0.9}, {0, 0, 0}},
    {"tilted, facing against y", {-1, 4, 2}, {1, 0.2, 0.3}, {0, -0.3, 1}, {0, 0, 0}},
    {"bent out of the xy plane", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0.05}},
};

std::vector<Point> Placed(const PlanePolygon& polygon, const Placement& at)
{
    std::vector<Point> out;
    for (size_t c = 0; c < polygon.size(); ++c) {
        const double s = polygon[c][0], t = polygon[c][1], bend = std::sin(2.7 * double(c));
        Point p;
        for (int i = 0; i < 3; ++i)
            p[i] = float(at.origin[i] + s * at.u[i] + t * at.v[i] + bend * at.w[i]);
        out.push_back(p);
    }
    return out;
}

double Area(const std::array<double, 2>& a, const std::array<double, 2>& b, const std::array<double, 2>& c)
{
    return ((b[0] - a[0]) * (c[1] - a[1]) - (c[0] - a[0]) * (b[1] - a[1])) / 2;
}

double Area(const PlanePolygon& p)
{
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i)
        area += Area({0, 0}, p[i], p[(i + 1) % p.size()]);
    return area;
}

// Even-odd: the polygons tested this way do not cross themselves.
bool Inside(const PlanePolygon& p, double x, double y)
{
    bool inside = false;
    for (size_t i = 0, j = p.size() - 1; i < p.size(); j = i++) {
        if ((p[i][1] > y) != (p[j][1] > y) && x < p[j][0] + (y - p[j][1]) * (p[i][0] - p[j][0]) / (p[i][1] - p[j][1]))
            inside = !inside;
    }
    return inside;
}

// Triangles over the corners of polygon p, in p's plane, tile it: each winds as p does (or has
// no area), lies in it, none comes twice, their areas add up to p's, and every point of a
// grid over p lies in exactly one triangle when it lies in p and in none when not.
void ExpectTiles(const PlanePolygon& p, const Corners& triangles, const std::string& name)
{
    ASSERT_EQ(triangles.size(), p.size() - 2) << name;
    const double area = Area(p), side = area > 0 ? 1 : -1, flat = 1e-6 * std::fabs(area);
    double sum = 0;
    std::set<std::array<uint32_t, 3>> seen;
    std::vector<size_t> solid;  // triangles with an area
    for (size_t t = 0; t < triangles.size(); ++t) {
        const auto& [a, b, c] = triangles[t];
        const double own = Area(p[a], p[b], p[c]);
        sum += own;
        std::array<uint32_t, 3> sorted = triangles[t];
        std::sort(sorted.begin(), sorted.end());
        EXPECT_TRUE(seen.insert(sorted).second) << name << ": triangle " << t << " comes twice";
        if (std::fabs(own) <= flat)
            continue;
        solid.push_back(t);
        EXPECT_GT(side * own, 0) << name << ": triangle " << t << " winds against the polygon";
        const double x = (p[a][0] + p[b][0] + p[c][0]) / 3, y = (p[a][1] + p[b][1] + p[c][1]) / 3;
        EXPECT_TRUE(Inside(p, x, y)) << name << ": triangle " << t << " lies outside the polygon";
    }
    EXPECT_NEAR(sum, area, 1e-6 * std::fabs(area)) << name;

    double left = p[0][0], right = left, bottom = p[0][1], top = bottom;
    for (const auto& corner : p) {
        left = std::min(left, corner[0]), right = std::max(right, corner[0]);
        bottom = std::min(bottom, corner[1]), top = std::max(top, corner[1]);
    }
    int wrong = 0;
    for (int i = 0; i < 41; ++i)
        for (int j = 0; j < 43; ++j) {
            // Off any grid the polygons are drawn on.
            const double x = left + (right - left) * (i + 0.3183) / 41, y = bottom + (top - bottom) * (j + 0.2718) / 43;
            int covering = 0;
            for (size_t t : solid) {
                const auto& [a, b, c] = triangles[t];
                covering += side * Area(p[a], p[b], {x, y}) > 0 && side * Area(p[b], p[c], {x, y}) > 0 &&
                            side * Area(p[c], p[a], {x, y}) > 0;
            }
            wrong += covering != (Inside(p, x, y) ? 1 : 0);
        }
    EXPECT_EQ(wrong, 0) << name << ": points of the grid covered other than once inside, never outside";
}

PlanePolygon Reversed(PlanePolygon p)
{
    std::reverse(p.begin(), p.end());
    return p;
}

PlanePolygon Star(size_t points, double inner)
{
    PlanePolygon star;
    for (size_t i = 0; i < 2 * points; ++i) {
        const double a = M_PI * double(i) / double(points), r = i % 2 ? inner : 1;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return star;
}

// A back with `teeth` teeth pointing up: 2 teeth + 3 corners.
PlanePolygon Comb(size_t teeth)
{
    const double n = double(teeth);
    PlanePolygon comb = {{0, 0}, {n, 0}};
    for (size_t j = teeth; j >= 1; --j)
        comb.insert(comb.end(), {{double(j), 2}, {double(j) - 0.5, 0.5}});
    comb.push_back({0, 2});
    return comb;
}

// A dart, its reflex corner at corner `reflex`.
PlanePolygon Dart(size_t reflex)
{
    PlanePolygon dart = {{0.5, 1}, {0, 0}, {2, 1}, {0, 2}};
    std::rotate(dart.begin(), dart.begin() + long(4 - reflex) % 4, dart.end());
    return dart;
}

struct Shape {
    const char* name;
    PlanePolygon corners;
};

// Polygons that are not convex, as listed and reversed, in planes facing every way and bent
// out of their plane, are tiled by their triangles: a fan of any of them covers more than the
// polygon, or winds against it somewhere.
TEST(PolygonCutter, TrianglesTileEveryPolygonThatIsNotConvex)
{
    const Shape shapes[] = {
        {"the notched ring", NotchedRing()},
        {"an L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"a star", Star(5, 0.4)},
        {"a comb", Comb(6)},
        {"corners in a line, starting inside a run",
         {{2, 0.5},
          {2, 1},
          {1.5, 1},
          {1, 1},
          {1, 1.5},
          {1, 2},
          {0, 2},
          {0, 1},
          {0, 0},
          {0.5, 0},
          {1, 0},
          {1.5, 0},
          {2, 0}}},
        {"repeated corners", {{2, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 2}, {0, 2}, {0, 0}, {0, 0}, {2, 0}, {2, 0}}},
        {"a dart, reflex at corner 0", Dart(0)},
        {"a dart, reflex at corner 1", Dart(1)},
        {"a dart, reflex at corner 2", Dart(2)},
        {"a dart, reflex at corner 3", Dart(3)},
        {"a spiral",
         [] {
             PlanePolygon spiral;
             for (int i = 0; i <= 40; ++i)
                 spiral.push_back({(1 + 0.1 * i) * std::cos(0.35 * i), (1 + 0.1 * i) * std::sin(0.35 * i)});
             for (int i = 40; i >= 0; --i)
                 spiral.push_back({(1.3 + 0.1 * i) * std::cos(0.35 * i), (1.3 + 0.1 * i) * std::sin(0.35 * i)});
             return spiral;
         }()},
        {"a comb of as many corners as are clipped", Comb((PolygonCutter::kMostCornersClipped - 3) / 2)},
    };
    for (const Shape& shape : shapes) {
        for (const Placement& at : kPlacements) {
            for (bool clockwise : {false, true}) {
                const PlanePolygon p = clockwise ? Reversed(shape.corners) : shape.corners;
                const std::string name =
                    std::string(shape.name) + ", " + at.name + (clockwise ? ", clockwise" : ", counter-clockwise");
                ExpectTiles(p, CutInModel(Placed(p, at), name), name);
            }
        }
    }
}

// A convex polygon keeps the driver's cut, flat or bent, in any plane, with corners in a line
// whose coordinates were rounded; so does a quad a degree past flat at one corner, which that
// cut folds over by a sliver. (Corners in a line bent out of their plane make a polygon that
// is convex seen from one side only.)
TEST(PolygonCutter, ConvexPolygonsKeepTheDriversCut)
{
    PlanePolygon hexagon, heptagon, roundedLine;
    for (int i = 0; i < 6; ++i)
        hexagon.push_back({std::cos(M_PI * i / 3), std::sin(M_PI * i / 3)});
    for (int i = 0; i < 7; ++i)
        heptagon.push_back({(1 + 0.2 * (i % 2)) * std::cos(2 * M_PI * i / 7), std::sin(2 * M_PI * i / 7)});
    // A triangle whose long side holds five more corners, at thirds of a unit that floats round.
    roundedLine = {
        {0, 0}, {1.0 / 3, 0.1 / 3}, {2.0 / 3, 0.2 / 3}, {1, 0.1}, {4.0 / 3, 0.4 / 3}, {5.0 / 3, 0.5 / 3}, {2, 0.2},
        {1, 1}};
    struct Convex {
        const char* name;
        PlanePolygon corners;
        bool bends;
    };
    const Convex shapes[] = {
        {"a hexagon", hexagon, true},
        {"a heptagon", heptagon, true},
        {"corners in a rounded line", roundedLine, false},
        {"a quad", {{0, 0}, {1, 0}, {1.2, 0.8}, {0.1, 1}}, true},
        {"a quad with a straight corner", {{0.5, 0}, {1, 0}, {1, 1}, {0, 0}}, false},
        {"a quad a degree past flat", {{-1, 0}, {1, -1}, {0.992, 0}, {1, 1}}, false},
    };
    for (const Convex& shape : shapes) {
        for (const Placement& at : kPlacements) {
            if (at.w[2] != 0 && !shape.bends)
                continue;
            for (bool clockwise : {false, true}) {
                const PlanePolygon p = clockwise ? Reversed(shape.corners) : shape.corners;
                const std::string name =
                    std::string(shape.name) + ", " + at.name + (clockwise ? ", clockwise" : ", counter-clockwise");
                EXPECT_EQ(CutInModel(Placed(p, at), name), AllTriangles(p.size())) << name;
            }
        }
    }
}

// Polygons that cross themselves, are far from flat, have no area or coordinates that are not
// finite, or have far too many corners: k - 2 triangles, each over three different corners of
// its polygon, none twice.
TEST(PolygonCutter, AnyPolygonGivesTrianglesOverItsCorners)
{
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    const auto flat = [](const PlanePolygon& p) { return Placed(p, kPlacements[0]); };
    const auto twice = [](PlanePolygon p) {
        const PlanePolygon once = p;
        p.insert(p.end(), once.begin(), once.end());
        return p;
    };
    const auto withCorner = [&](size_t c, Point corner) {
        std::vector<Point> l = flat({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
        l[c] = corner;
        return l;
    };
    std::vector<Point> helix, saddleStar = flat(Star(6, 0.3)), hugeComb = flat(Comb(50000));
    for (int i = 0; i < 30; ++i)
        helix.push_back({float(std::cos(0.9 * i)), float(std::sin(0.9 * i)), 0.2f * float(i)});
    for (size_t c = 0; c < saddleStar.size(); ++c)
        saddleStar[c][2] = c % 4 < 2 ? 1.5f : -1.5f;
    struct Case {
        const char* name;
        std::vector<Point> corners;
    };
    const Case cases[] = {
        {"a bow-tie quad", flat({{0, 0}, {2, 2}, {2, 0}, {0, 2}})},
        {"a bow-tie of unequal halves", flat({{0, 0}, {2, 2}, {4, 1}, {2, 0}, {0, 2}, {-0.5, 1}})},
        {"a pentagram", flat({{1, 0}, {-0.81, 0.59}, {0.31, -0.95}, {0.31, 0.95}, {-0.81, -0.59}})},
        {"a star twice round", flat(twice(Star(5, 0.4)))},
        {"the notched ring twice round", flat(twice(NotchedRing()))},
        {"the notched ring with a slit of no width", flat(NotchedRing(1, 0.5, 0))},
        {"a spike out and back", flat({{0, 0}, {2, 0}, {2, 1}, {3, 1}, {2, 1}, {2, 2}, {0, 2}})},
        {"corners in a line", flat({{0, 0}, {1, 0}, {3, 0}, {2, 0}, {5, 0}, {4, 0}})},
        {"one point", flat(PlanePolygon(7, {1, 1}))},
        {"a helix", helix},
        {"a star bent into a saddle", saddleStar},
        {"a corner not a number", withCorner(3, {nan, 1, 0})},
        {"a corner at infinity", withCorner(2, {inf, 1, 0})},
        {"a corner at minus infinity", withCorner(0, {0, -inf, 0})},
        {"corners at the ends of float", withCorner(4, {3e38f, -3e38f, 3e38f})},
        {"a comb of a hundred thousand corners", hugeComb},
    };
    for (const Case& c : cases) {
        const Corners triangles = CutInModel(c.corners, c.name);
        ASSERT_EQ(triangles.size(), c.corners.size() - 2) << c.name;
        std::set<std::array<uint32_t, 3>> seen;
        for (std::array<uint32_t, 3> t : triangles) {
            std::sort(t.begin(), t.end());
            EXPECT_TRUE(t[0] != t[1] && t[1] != t[2]) << c.name << ": a triangle names a corner twice";
            EXPECT_TRUE(seen.insert(t).second) << c.name << ": a triangle comes twice";
        }
    }
}

}  // namespace
