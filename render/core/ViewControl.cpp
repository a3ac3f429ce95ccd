#include "render/core/ViewControl.h"

#include <algorithm>

Move ViewControl::MoveOf(const MouseState& mouse) const
{
    return {NormalisedX(mouse.prevX, m_width), NormalisedY(mouse.prevY, m_height), NormalisedX(mouse.x, m_width),
            NormalisedY(mouse.y, m_height)};
}

bool ViewControl::DragStep(bool replay)
{
    // The start is pulled to within one largest step of the end, so a fast drag turns by at
    // most that much.
    Move move = MoveOf(m_mouse);
    move.x0 = std::clamp(move.x0, move.x1 - kLargestStep, move.x1 + kLargestStep);
    move.y0 = std::clamp(move.y0, move.y1 - kLargestStep, move.y1 + kLargestStep);
    m_view.target = m_pivot;

    bool changed = false;
    if (replay) {
        move = MoveOf(m_snapshot);
        changed = TrackballRotate(m_view, move);
        // A stored move that turns nothing would only repaint the same picture on every idle
        // turn, as fast as the machine allows: the spin ends there. It is what a slow Ctrl
        // drag leaves behind once an idle turn has stored the held, unmoved record.
        if (!changed)
            m_spinning = false;
    }
    // Only a Ctrl+Left motion without Shift starts a spin: a middle drag must not revive an
    // old one, nor a replay one it has just ended. A replay while the button is held stores
    // the record again, whose move is zero after the step: the object follows the pointer and
    // spins on only when released before the next idle turn (a flick).
    const bool pan = m_mouse.shift && m_mouse.control && m_mouse.left;
    if (m_mouse.left && m_mouse.control && !pan) {
        m_snapshot = m_mouse;
        if (!replay)
            m_spinning = true;
    }
    // A pan stores nothing: a pan released while the pointer still moved would otherwise
    // leave its last move to the idle replay, and the model would turn and drift on at full
    // load. It ends a spin it meets, as every other Left drag does, and pans only by the
    // pointer's own motion, never by a replayed move.
    if (pan)
        m_spinning = false;
    if (m_mouse.left && !m_mouse.control) {
        m_spinning = false;
        TrackballRotate(m_view, move);
        changed = true;
    }
    if (m_mouse.middle) {
        Dolly(m_view, move.x1 - move.x0, move.y1 - move.y0);
        changed = true;
    }
    if (pan && !replay) {
        Pan(m_view, m_pivot, move, m_height > 0 ? double(m_width) / m_height : 1.0);
        changed = true;
    }
    m_mouse.prevX = m_mouse.x;
    m_mouse.prevY = m_mouse.y;
    return changed;
}

void ViewControl::WheelStep()
{
    m_view.target = m_pivot;
    Dolly(m_view, 0.0f, kWheelStep * m_mouse.wheelSteps);
    m_mouse.prevX = m_mouse.x;
    m_mouse.prevY = m_mouse.y;
}
