#pragma once
// Where the camera starts for the object on show, and the depth range the view draws it with.
// The built-in shapes keep one fixed start; a model is framed from its bounds, in its own
// coordinates (its vertices are never rescaled, so shaders see them as the file has them).
// Pure maths: no window, no GL.

#include <limits>
#include <vector>

#include "model/core/ModelFile.h"
#include "render/core/ViewState.h"

constexpr double kFieldOfViewDegrees = 35.0;  // vertical

// The start of the built-in shapes.
constexpr double kBuiltInEyeDistance = 5.0;
constexpr double kBuiltInNearPlane = 0.03;
constexpr double kBuiltInFarPlane = 150.0;

// The framed bounding sphere fills 1 / kFramingMargin of the narrower field of view, so the
// model's silhouette stays off the border of the view.
constexpr double kFramingMargin = 1.1;
// The far plane lies this many start distances beyond the pivot (plus the radius): the whole
// model stays in depth while the user orbits about the start pivot and dollies out to this
// many times the start distance (about 24 wheel steps).
constexpr double kDollyOutRoom = 10.0;
// far / near, as for the built-in shapes (150 / 0.03). The near plane follows from the far
// one: with a 24-bit depth buffer a model at its start distance resolves depth to about
// 1e-4 of its radius, and still to about 1 % when dollied out to the far plane.
constexpr double kDepthRatio = kBuiltInFarPlane / kBuiltInNearPlane;
// A model smaller than this share of its distance from the origin (but at least this
// absolute size) is framed as if it were that big: a single point has no size to fit, and
// floats cannot tell apart positions much closer than that.
constexpr double kSmallestRadius = 1e-6;

struct Bounds {
    Vec3d lo{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
             std::numeric_limits<double>::infinity()};
    Vec3d hi{-std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
             -std::numeric_limits<double>::infinity()};

    bool Empty() const { return lo.x > hi.x; }
    Vec3d Centre() const { return (lo + hi) * 0.5; }
    // Of the sphere around the box: half its diagonal.
    double Radius() const { return 0.5 * Length(hi - lo); }
};

// The box around every vertex of xyz (x, y, z per vertex) whose three coordinates are all
// finite; a vertex with an infinity or a NaN would leave no box to frame.
Bounds BoundsOf(const std::vector<float>& xyz);

// The camera an object starts with, and the depth range kept until the next start.
struct StartView {
    ViewState view;
    double nearPlane = kBuiltInNearPlane;
    double farPlane = kBuiltInFarPlane;
};

// Eye (0, 0, 5) looking at the origin with y up; near 0.03, far 150.
StartView BuiltInStart();

// The eye's distance from the centre of a sphere of the given radius at which the sphere
// fits the vertical field of view and, for a view narrower than it is tall, the horizontal
// one, with kFramingMargin to spare. aspect = width / height; no extent counts as square.
double FramingDistance(double radius, double aspect);

// A model whose smallest extent is below this share of its largest is flat: a plate, a
// terrain, a drawing. Seen edge-on it would show nothing.
constexpr double kFlatShare = 0.01;

// The start for a model with these bounds: pivot at the centre, from FramingDistance, planes
// from kDollyOutRoom and kDepthRatio. The eye looks down -z with y up, except at a flat model
// that is thin in y (seen from +y, -z up on the screen) or in x (from +x, y up).
// Precondition: bounds are not empty.
StartView FrameBounds(const Bounds& bounds, double aspect);

// Which of a model's axes is up. Most formats are y-up; STL, a 3D-print format, is z-up by
// convention. A z-up model is turned -90 degrees about x as it is drawn, which takes its +z
// to +y and its front (-y) towards the start eye; its vertices stay as the file has them.
enum class UpAxis { Y, Z };
UpAxis UpAxisOf(ModelKind kind);
// The bounds of a model after the turn its up axis asks for.
Bounds TurnedBounds(const Bounds& bounds, UpAxis up);
