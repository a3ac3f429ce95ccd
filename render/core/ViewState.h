#pragma once
// The camera frame and the three ways the mouse moves it. Pure maths: no window, no GL.
//
// Moves are in normalised view coordinates: -1..1 across the view, x to the right, y up.

#include <array>

#include "render/core/ShapeGeometry.h"

struct ViewState {
    Vec3d eye{0, 0, 5};
    Vec3d forward{0, 0, -1};
    Vec3d up{0, 1, 0};
    Vec3d side{1, 0, 0};  // always forward x up
    Vec3d target{0, 0, 0};
};

// A pointer move from (x0, y0) to (x1, y1), normalised.
struct Move {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

constexpr float kLargestStep = 0.2f;  // per coordinate and step, so a jump cannot flip the view

// Pixel position to normalised coordinate for a view of w x h pixels (y counted downwards).
// A view with no extent gives 0.
float NormalisedX(int px, int w);
float NormalisedY(int py, int h);

// Virtual trackball about target: a horizontal move turns about the view's vertical, a
// vertical move about its horizontal, and a move near the edge rolls about the viewing
// direction. Keeps the distance to target. Returns false when the move turns nothing: no
// move at all, or one whose weights all vanish (straight out beyond a corner of the view).
bool TrackballRotate(ViewState& view, const Move& move);

// Multiplies the eye's distance to target by 1 + dy - 0.2 dx. The factor is kept at or
// above kSmallestDollyFactor and the distance at or above kSmallestDistance, so no number of
// steps towards the target puts the eye on or behind it.
constexpr float kSmallestDollyFactor = 0.1f;
constexpr double kSmallestDistance = 1e-3;
void Dolly(ViewState& view, float dx, float dy);

// Shifts eye and pivot together across the view plane, scaled by half the target's depth so
// the object follows the pointer. aspect = width / height.
void Pan(ViewState& view, Vec3d& pivot, const Move& move, double aspect);

// The camera's rotation as a column-major GL matrix: rows side, up and -forward. The view
// matrix is this followed by a translation by -eye.
std::array<double, 16> ViewRotation(const ViewState& view);

// Restores forward, up, side to an orthonormal frame; a frame that has collapsed (up along
// forward) is reset to look down -z with y up.
void Reorthonormalise(ViewState& view);
