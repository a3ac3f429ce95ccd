/*
 * Implements the camera maths declared in the header. Each mouse operation edits the ViewState
 * frame in place and ends with Reorthonormalise, so forward, up and side leave as an orthonormal
 * frame even after drift from repeated additions. Pan also shifts the caller's pivot by the same
 * offset as the eye.
 */
#include "render/core/ViewState.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kDegenerate = 1e-12;

float Clamp(float v, float lo, float hi)
{
    return std::min(std::max(v, lo), hi);
}

}  // namespace

float NormalisedX(int px, int w)
{
    // Maps pixel 0 to -1, w to 1 and w/2 to 0: with w = 200, px = 50 gives (100 - 200) / 200 =
    // -0.5.
    return w > 0 ? static_cast<float>(2 * px - w) / static_cast<float>(w) : 0.0f;
}

float NormalisedY(int py, int h)
{
    // Flips y so the top row gives 1: with h = 100, py = 0 gives 1 and py = 75 gives -0.5.
    return h > 0 ? static_cast<float>(h - 2 * py) / static_cast<float>(h) : 0.0f;
}

bool TrackballRotate(ViewState& view, const Move& move)
{
    const float dx = Clamp(move.x1 - move.x0, -kLargestStep, kLargestStep);
    const float dy = Clamp(move.y1 - move.y0, -kLargestStep, kLargestStep);
    // The horizontal turn fades as the pointer nears the top or bottom edge, the vertical turn
    // fades near the sides, and r is the roll. A move from (0, 0) to (0.1, 0) gives a = 0.1, b = 0
    // and r = 0, a pure turn about up.
    const float a = dx * std::max(0.0f, 1.0f - move.y1 * move.y1);
    const float b = dy * std::max(0.0f, 1.0f - move.x1 * move.x1);
    const float r = dy * move.x1 - dx * move.y1;
    if (a == 0.0f && b == 0.0f && r == 0.0f)
        return false;

    Vec3d offset = view.eye - view.target;
    const float d = static_cast<float>(Length(offset));
    const Vec3d turn = view.side * a + view.up * b;
    offset = offset - turn * d;
    view.forward = view.forward + turn;
    view.up = view.up + view.side * r;

    // The offset is rescaled to the old distance d, which keeps the eye on its sphere about
    // target; this is skipped when the eye sits on the target.
    const double length = Length(offset);
    if (length > kDegenerate)
        view.eye = view.target + offset * (d / length);
    Reorthonormalise(view);
    return true;
}

void Dolly(ViewState& view, float dx, float dy)
{
    const Vec3d offset = view.eye - view.target;
    const double d = Length(offset);
    if (d > kDegenerate) {
        // With dy = 0.1 and dx = 0, k = 1.1 and a distance of 10 becomes 11. With dy = -2, k is
        // held at 0.1.
        const float k = std::max(1.0f + dy - 0.2f * dx, kSmallestDollyFactor);
        const double distance = std::max(static_cast<double>(static_cast<float>(k * d)), kSmallestDistance);
        view.eye = view.target + offset * (distance / d);
    }
    Reorthonormalise(view);
}

void Pan(ViewState& view, Vec3d& pivot, const Move& move, double aspect)
{
    // s is half the target's depth along forward. With the target 10 ahead, s = 5, and a move of
    // 0.2 in x at aspect 1 shifts eye and pivot by 1 along side.
    const double s = 0.5 * std::fabs(Dot(view.forward, view.target - view.eye));
    const Vec3d offset = (view.side * ((move.x1 - move.x0) * aspect) + view.up * (move.y1 - move.y0)) * s;
    view.eye = view.eye - offset;
    pivot = pivot - offset;
    Reorthonormalise(view);
}

std::array<double, 16> ViewRotation(const ViewState& v)
{
    return {
        v.side.x, v.up.x, -v.forward.x, 0, v.side.y, v.up.y, -v.forward.y, 0, v.side.z, v.up.z, -v.forward.z, 0, 0, 0,
        0,        1};
}

void Reorthonormalise(ViewState& view)
{
    view.forward = Normalise(view.forward);
    view.up = view.up - view.forward * Dot(view.up, view.forward);
    // up collapses to near zero only when it was parallel to forward, and then no side can be
    // formed from the two.
    if (std::fabs(view.up.x) <= kDegenerate && std::fabs(view.up.y) <= kDegenerate &&
        std::fabs(view.up.z) <= kDegenerate) {
        view.forward = {0, 0, -1};
        view.up = {0, 1, 0};
    }
    view.up = Normalise(view.up);
    view.side = Cross(view.forward, view.up);
}
