#include "render/core/Framing.h"

#include <cmath>
#include <limits>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Where a point lands through the view and a 35 degree perspective: x and y in -1..1 across
// the view when visible, depth along the viewing direction.
struct Projected {
    double x, y, depth;
};
Projected Project(const ViewState& v, double aspect, const Vec3d& p)
{
    const Vec3d rel = p - v.eye;
    const double depth = Dot(rel, v.forward);
    const double half = std::tan(kFieldOfViewDegrees * M_PI / 360.0) * depth;
    return {Dot(rel, v.side) / (half * aspect), Dot(rel, v.up) / half, depth};
}

std::vector<Vec3d> Corners(const Bounds& b)
{
    std::vector<Vec3d> corners;
    for (int i = 0; i < 8; ++i)
        corners.push_back({i & 1 ? b.hi.x : b.lo.x, i & 2 ? b.hi.y : b.lo.y, i & 4 ? b.hi.z : b.lo.z});
    return corners;
}

Bounds Box(const Vec3d& lo, const Vec3d& hi)
{
    return BoundsOf({float(lo.x), float(lo.y), float(lo.z), float(hi.x), float(hi.y), float(hi.z)});
}

// Models worth framing, by their bounds.
struct Model {
    const char* name;
    Bounds bounds;
};
const Model kModels[] = {
    {"bunny-sized, 0.15 across", Box({-0.0947, 0.033, -0.0619}, {0.061, 0.1873, 0.0588})},
    {"spider-sized, about 200 across", Box({-92.7, -42.2, -106.7}, {57.9, 37.5, 86.7})},
    {"far from the origin", Box({1000, -2000, 500}, {1001, -1999, 501})},
    {"flat, in the view plane", Box({-1, -2, 3}, {1, 2, 3})},
    {"flat, edge-on", Box({-1, 0, -1}, {1, 0, 1})},
    {"a single point", Box({2, 3, 4}, {2, 3, 4})},
};
const double kAspects[] = {1.6, 1.0, 0.4};

TEST(Bounds, CoverEveryFiniteVertexAndSkipTheRest)
{
    const Bounds b = BoundsOf({1, 2, 3, -4, 5, kInf, -1, 0, 7, kNaN, 100, 100, 0.5f, -6, 2, 99});
    ASSERT_FALSE(b.Empty());
    EXPECT_EQ(b.lo.x, -1);
    EXPECT_EQ(b.lo.y, -6);
    EXPECT_EQ(b.lo.z, 2);
    EXPECT_EQ(b.hi.x, 1);
    EXPECT_EQ(b.hi.y, 2);
    EXPECT_EQ(b.hi.z, 7) << "the vertex with an infinity is left out, the lone 99 is no vertex";
    EXPECT_DOUBLE_EQ(b.Radius(), 0.5 * std::sqrt(4.0 + 64.0 + 25.0));

    EXPECT_TRUE(BoundsOf({}).Empty());
    EXPECT_TRUE(BoundsOf({kNaN, 0, 0, 1, kInf, 1}).Empty());
}

TEST(StartView, BuiltInShapesKeepTheirFixedStart)
{
    const StartView s = BuiltInStart();
    EXPECT_EQ(s.view.eye.z, 5.0);
    EXPECT_EQ(Length(s.view.target), 0.0);
    EXPECT_EQ(s.view.forward.z, -1.0);
    EXPECT_EQ(s.view.up.y, 1.0);
    EXPECT_EQ(s.nearPlane, 0.03);
    EXPECT_EQ(s.farPlane, 150.0);
}

TEST(StartView, FramedModelFillsTheViewWithoutTouchingItsBorder)
{
    for (const Model& m : kModels)
        for (double aspect : kAspects) {
            const StartView s = FrameBounds(m.bounds, aspect);
            EXPECT_EQ(Length(s.view.target - m.bounds.Centre()), 0.0) << m.name << ": pivot at the centre";
            double largest = 0;
            for (const Vec3d& corner : Corners(m.bounds)) {
                const Projected p = Project(s.view, aspect, corner);
                EXPECT_LT(std::fabs(p.x), 1.0) << m.name << ", aspect " << aspect;
                EXPECT_LT(std::fabs(p.y), 1.0) << m.name << ", aspect " << aspect;
                largest = std::max({largest, std::fabs(p.x), std::fabs(p.y)});
            }
            // The sphere fits the view; the box inside it reaches less far, the less the deeper
            // it is along the view (the spider's box reaches 0.4).
            if (m.bounds.Radius() > 0) {
                EXPECT_GT(largest, 0.3) << m.name << ", aspect " << aspect << ": the model is no speck";
            }
        }
}

// A flat model is seen face-on along its thin axis, from the positive side: from above with
// -z up for one thin in y (a terrain, a plate), from +x with y up for one thin in x; the rest
// as every model, from +z with y up.
TEST(StartView, FlatModelsAreSeenAlongTheirThinAxis)
{
    const Vec3d x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const struct {
        const char* name;
        Bounds bounds;
        Vec3d forward, up;
    } cases[] = {
        {"terrain, thin in y", Box({-10, 0, -5}, {10, 0.05, 5}), y * -1.0, z * -1.0},
        {"sheet, thin in x", Box({3, -1, -2}, {3.001, 1, 2}), x * -1.0, y},
        {"sheet, thin in z", Box({-1, -1, 0}, {1, 1, 0}), z * -1.0, y},
        {"rod along z, as thin in x as in y", Box({0, 0, -5}, {0.01, 0.01, 5}), y * -1.0, z * -1.0},
        {"slab a fiftieth as thick as wide", Box({-1, 0, -1}, {1, 0.04, 1}), z * -1.0, y},
        {"a single point", Box({2, 3, 4}, {2, 3, 4}), z * -1.0, y},
        {"z-up plate, turned", TurnedBounds(Box({-5, -4, 0}, {5, 4, 0.02}), UpAxis::Z), y * -1.0, z * -1.0},
    };
    for (const auto& c : cases) {
        const StartView s = FrameBounds(c.bounds, 1.6);
        EXPECT_EQ(Length(s.view.forward - c.forward), 0.0) << c.name;
        EXPECT_EQ(Length(s.view.up - c.up), 0.0) << c.name;
        EXPECT_EQ(Length(s.view.side - Cross(c.forward, c.up)), 0.0) << c.name;
        EXPECT_EQ(Length(s.view.target - c.bounds.Centre()), 0.0) << c.name;
        EXPECT_GT(Dot(s.view.target - s.view.eye, c.forward), 0.0) << c.name << ": the eye looks at the model";
        for (const Vec3d& corner : Corners(c.bounds)) {
            const Projected p = Project(s.view, 1.6, corner);
            EXPECT_LT(std::max(std::fabs(p.x), std::fabs(p.y)), 1.0) << c.name << ": the model fills the view";
        }
    }
}

// A z-up model is turned -90 degrees about x: its +z goes up the screen, its -y towards the
// viewer, and its bounds follow.
TEST(StartView, ZUpModelsTurnTheirBoundsWithThem)
{
    const Bounds file = Box({-1, -2, -3}, {4, 5, 6});
    const Bounds turned = TurnedBounds(file, UpAxis::Z);
    for (const Vec3d& p : Corners(file)) {
        const Vec3d q{p.x, p.z, -p.y};
        EXPECT_TRUE(q.x >= turned.lo.x && q.x <= turned.hi.x && q.y >= turned.lo.y && q.y <= turned.hi.y &&
                    q.z >= turned.lo.z && q.z <= turned.hi.z);
    }
    EXPECT_EQ(turned.Radius(), file.Radius());
    EXPECT_EQ(turned.hi.y, 6) << "the file's top, +z, is the highest";
    EXPECT_EQ(turned.hi.z, 2) << "the file's front, -y, faces the eye";
    EXPECT_EQ(Length(TurnedBounds(file, UpAxis::Y).lo - file.lo), 0.0);
    EXPECT_TRUE(TurnedBounds(Bounds{}, UpAxis::Z).Empty());
    EXPECT_EQ(UpAxisOf(ModelKind::Stl), UpAxis::Z);
    for (ModelKind kind : {ModelKind::Obj, ModelKind::Mesh2, ModelKind::Ply, ModelKind::Gltf})
        EXPECT_EQ(UpAxisOf(kind), UpAxis::Y);
}

TEST(StartView, DepthRangeHoldsTheModelThroughOrbitsAndDollyingOutAndKeepsPrecision)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<float> position(-0.9f, 0.9f), step(-0.2f, 0.2f);
    for (const Model& m : kModels) {
        const StartView s = FrameBounds(m.bounds, 1.6);
        ASSERT_TRUE(std::isfinite(s.nearPlane) && std::isfinite(s.farPlane)) << m.name;
        EXPECT_GT(s.nearPlane, 0.0) << m.name;
        EXPECT_LE(s.farPlane / s.nearPlane, kDepthRatio * (1 + 1e-12)) << m.name;
        // Not a near plane of 1e-6 for a model of 200 units: depth keeps its resolution.
        EXPECT_GT(s.nearPlane, 1e-3 * m.bounds.Radius()) << m.name;
        EXPECT_GT(Length(s.view.eye - s.view.target), 0.0) << m.name;

        ViewState v = s.view;
        const double start = Length(v.eye - v.target);
        for (int turn = 0; turn < 200; ++turn) {
            const float x = position(random), y = position(random);
            TrackballRotate(v, {x, y, x + step(random), y + step(random)});
            // From the start distance out to kDollyOutRoom times it, and back.
            const double k = 1 + (kDollyOutRoom - 1) * (turn % 20) / 19.0;
            v.eye = v.target + Normalise(v.eye - v.target) * (start * k);
            for (const Vec3d& corner : Corners(m.bounds)) {
                const double depth = Project(v, 1.6, corner).depth;
                ASSERT_GE(depth, s.nearPlane) << m.name << ", turn " << turn;
                ASSERT_LE(depth, s.farPlane) << m.name << ", turn " << turn;
            }
        }
    }
}

TEST(StartView, NarrowViewsFitTheWidthWideOnesTheHeight)
{
    // A sphere of radius 1 at the framing distance, seen at the view's edge: in a wide view
    // the vertical field is the tighter one, in a narrow view the horizontal.
    const double halfTan = std::tan(kFieldOfViewDegrees * M_PI / 360.0);
    struct Case {
        double aspect;
        double tighterHalfTan;
    };
    const Case cases[] = {{2.0, halfTan}, {1.0, halfTan}, {0.5, 0.5 * halfTan}, {0.0, halfTan}};
    for (const Case& c : cases) {
        const double d = FramingDistance(1.0, c.aspect);
        const double sphereHalfTan = std::tan(std::asin(1.0 / d));
        EXPECT_LT(sphereHalfTan, c.tighterHalfTan) << "aspect " << c.aspect;
        EXPECT_GT(sphereHalfTan, 0.8 * c.tighterHalfTan) << "aspect " << c.aspect;
        EXPECT_NEAR(FramingDistance(0.15, c.aspect), 0.15 * d, 1e-12) << "distance scales with size";
    }
}

}  // namespace
