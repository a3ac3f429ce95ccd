#pragma once
// What the mouse does to the camera, step by step, without a window: the view feeds it the
// mouse as each event leaves it, and the idle replay calls DragStep(true).

#include "render/core/ViewState.h"

struct MouseState {
    bool shift = false, control = false, alt = false;
    bool left = false, middle = false, right = false;  // buttons held, not the event's button
    int x = 0, y = 0;                                  // client pixels, y downwards
    int prevX = 0, prevY = 0;                          // position at the end of the last step
    bool pressed = false, released = false;
    bool dragged = false;  // a motion with a button held to a new position
    bool wheel = false;
    int wheelSteps = 0;
};

constexpr float kWheelStep = 0.1f;  // fraction of the distance per wheel step

struct ViewControl {
    ViewState m_view;
    Vec3d m_pivot{0, 0, 0};         // orbit centre; copied into m_view.target before each step
    int m_width = 0, m_height = 0;  // of the last frame
    MouseState m_mouse;
    MouseState m_snapshot;  // the last Ctrl+Left step (a Shift+Ctrl pan stores none), replayed while spinning
    bool m_spinning = false;

    // One step of the current drag, or with replay the stored Ctrl+Left move again; a replay
    // whose move turns nothing ends the spin, and so does a pan. Returns whether the camera
    // changed.
    bool DragStep(bool replay);
    // The wheel steps of m_mouse: one step away from the user moves the eye 10 % further.
    void WheelStep();

private:
    Move MoveOf(const MouseState& mouse) const;
};
