/*
 * Computes a model's vertex bounds and, from them, the start camera and depth planes; the built-in
 * shapes get one fixed start instead. FrameBounds places the eye with FramingDistance and picks a
 * face-on direction for flat models. TurnedBounds gives the box after a z-up turn.
 */
#include "render/core/Framing.h"

#include <algorithm>
#include <cassert>
#include <cmath>

Bounds BoundsOf(const std::vector<float>& xyz)
{
    Bounds b;
    // A trailing incomplete vertex is ignored; with no finite vertex the box stays empty, lo above
    // hi.
    for (size_t i = 0; i + 2 < xyz.size(); i += 3) {
        const Vec3d v{xyz[i], xyz[i + 1], xyz[i + 2]};
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            continue;
        b.lo = {std::min(b.lo.x, v.x), std::min(b.lo.y, v.y), std::min(b.lo.z, v.z)};
        b.hi = {std::max(b.hi.x, v.x), std::max(b.hi.y, v.y), std::max(b.hi.z, v.z)};
    }
    return b;
}

StartView BuiltInStart()
{
    StartView start;
    start.view.eye = {0, 0, kBuiltInEyeDistance};
    return start;
}

double FramingDistance(double radius, double aspect)
{
    // For a square view, tan(17.5 degrees) is about 0.315, giving a distance of about 3.66 radii;
    // a view half as wide uses the narrower half-width, 0.158.
    const double halfHeight = std::tan(kFieldOfViewDegrees * M_PI / 360.0);
    const double halfWidth = halfHeight * (aspect > 0 ? aspect : 1.0);
    const double halfAngle = std::atan(std::min(halfHeight, halfWidth));
    return kFramingMargin * radius / std::sin(halfAngle);
}

StartView FrameBounds(const Bounds& bounds, double aspect)
{
    assert(!bounds.Empty());
    const Vec3d centre = bounds.Centre();
    const double offset = std::max({1.0, std::fabs(centre.x), std::fabs(centre.y), std::fabs(centre.z)});
    // The radius floor grows with the distance from the origin: a single point at (1000, 0, 0) is
    // framed with radius 1e-3.
    const double radius = std::max(bounds.Radius(), kSmallestRadius * offset);
    const double distance = FramingDistance(radius, aspect);

    StartView start;
    start.view.target = centre;
    start.view.eye = centre + Vec3d{0, 0, distance};
    const Vec3d extent = bounds.hi - bounds.lo;
    const double largest = std::max({extent.x, extent.y, extent.z});
    const double smallest = std::min({extent.x, extent.y, extent.z});
    // Ties go to z, then y: a model thin in z is already seen face-on.
    if (smallest < kFlatShare * largest && extent.z > smallest) {
        ViewState& view = start.view;
        if (extent.y == smallest) {
            view.eye = centre + Vec3d{0, distance, 0};
            view.forward = {0, -1, 0};
            view.up = {0, 0, -1};
        } else {
            view.eye = centre + Vec3d{distance, 0, 0};
            view.forward = {-1, 0, 0};
            view.up = {0, 1, 0};
        }
        view.side = Cross(view.forward, view.up);
    }
    // The depth range scales with the start: far = 10 d + r, and near = far / 5000.
    start.farPlane = kDollyOutRoom * distance + radius;
    start.nearPlane = start.farPlane / kDepthRatio;
    return start;
}

UpAxis UpAxisOf(ModelKind kind)
{
    return kind == ModelKind::Stl ? UpAxis::Z : UpAxis::Y;
}

Bounds TurnedBounds(const Bounds& bounds, UpAxis up)
{
    if (up == UpAxis::Y || bounds.Empty())
        return bounds;
    // (x, y, z) goes to (x, z, -y).
    Bounds turned;
    // Negating y swaps its ends: y from -2 to 5 becomes z from -5 to 2.
    turned.lo = {bounds.lo.x, bounds.lo.z, -bounds.hi.y};
    turned.hi = {bounds.hi.x, bounds.hi.z, -bounds.lo.y};
    return turned;
}
