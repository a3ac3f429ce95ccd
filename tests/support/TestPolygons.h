#pragma once
// Polygons that are not convex, made by code for the tests of their triangles: corners as
// (x, y) pairs, counter-clockwise.

#include <array>
#include <cmath>
#include <vector>

using PlanePolygon = std::vector<std::array<double, 2>>;

// A ring round the origin (radii `outer` and `inner`) made one polygon of 66 corners, as a
// face with a hole is written where a format has no holes: round the outside from just above
// the positive x axis, in through a slit along it, round the hole the other way and back out.
// Fanned, it fills the hole and the slit. halfSlit is half the slit's angle; at 0 the slit's
// sides meet, and its ends are corners twice over.
inline PlanePolygon NotchedRing(double outer = 1, double inner = 0.5, double halfSlit = 0.03)
{
    constexpr int kSide = 33;
    PlanePolygon ring;
    for (int i = 0; i < kSide; ++i) {
        const double a = halfSlit + (2 * M_PI - 2 * halfSlit) * i / (kSide - 1);
        ring.push_back({outer * std::cos(a), outer * std::sin(a)});
    }
    for (int i = kSide - 1; i >= 0; --i) {
        const double a = halfSlit + (2 * M_PI - 2 * halfSlit) * i / (kSide - 1);
        ring.push_back({inner * std::cos(a), inner * std::sin(a)});
    }
    return ring;
}
