#include "render/core/ViewControl.h"

#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

void ExpectOrthonormal(const ViewState& v, const char* what)
{
    EXPECT_NEAR(Length(v.forward), 1.0, 1e-9) << what;
    EXPECT_NEAR(Length(v.up), 1.0, 1e-9) << what;
    EXPECT_NEAR(Dot(v.forward, v.up), 0.0, 1e-9) << what;
    const Vec3d side = Cross(v.forward, v.up);
    EXPECT_NEAR(Length(v.side - side), 0.0, 1e-9) << what;
}

bool Finite(const Vec3d& v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

double Distance(const ViewState& v)
{
    return Length(v.eye - v.target);
}

// A control for a 400 x 300 view, as after one frame.
ViewControl Control()
{
    ViewControl c;
    c.m_width = 400;
    c.m_height = 300;
    return c;
}

TEST(NormalisedCoordinates, SpanMinusOneToOneWithYUp)
{
    EXPECT_FLOAT_EQ(NormalisedX(0, 400), -1.0f);
    EXPECT_FLOAT_EQ(NormalisedX(200, 400), 0.0f);
    EXPECT_FLOAT_EQ(NormalisedX(400, 400), 1.0f);
    EXPECT_FLOAT_EQ(NormalisedY(0, 300), 1.0f);
    EXPECT_FLOAT_EQ(NormalisedY(300, 300), -1.0f);
    EXPECT_FLOAT_EQ(NormalisedX(10, 0), 0.0f);  // no frame yet: no division by zero
}

TEST(Trackball, DragThroughTheCentreTurnsAboutTheVerticalWithoutRoll)
{
    ViewState v;
    TrackballRotate(v, {-0.1f, 0.0f, 0.1f, 0.0f});
    EXPECT_NEAR(v.up.y, 1.0, 1e-12);  // no roll, no tilt
    EXPECT_NEAR(v.eye.y, 0.0, 1e-12);
    EXPECT_LT(v.eye.x, -0.5);  // the camera went left, so the object turned right
    EXPECT_NEAR(Distance(v), 5.0, 1e-6);
    EXPECT_NEAR(Length(v.forward - Normalise(v.target - v.eye)), 0.0, 0.03) << "still looks at the target";
    ExpectOrthonormal(v, "centre drag");
}

TEST(Trackball, DragAlongTheTopEdgeRolls)
{
    ViewState v;
    TrackballRotate(v, {-0.1f, 0.99f, 0.1f, 0.99f});
    EXPECT_GT(std::fabs(v.up.x), 0.1) << "rolled about the viewing direction";
    EXPECT_NEAR(v.forward.z, -1.0, 1e-3) << "hardly turned";
    EXPECT_NEAR(Distance(v), 5.0, 1e-6);
}

TEST(Trackball, VerticalDragTiltsAboutTheHorizontal)
{
    ViewState v;
    TrackballRotate(v, {0.0f, -0.1f, 0.0f, 0.1f});
    EXPECT_NEAR(v.side.x, 1.0, 1e-12);
    EXPECT_LT(v.eye.y, -0.5);
}

TEST(DragStep, FastDragTurnsByAtMostTheLargestStep)
{
    ViewControl fast = Control(), limit = Control();
    for (ViewControl* c : {&fast, &limit}) {
        c->m_mouse.left = true;
        c->m_mouse.x = 200;
        c->m_mouse.y = 150;
    }
    fast.m_mouse.prevX = 0;          // a whole view width in one event
    limit.m_mouse.prevX = 200 - 40;  // exactly 0.2 in normalised x
    EXPECT_TRUE(fast.DragStep(false));
    EXPECT_TRUE(limit.DragStep(false));
    EXPECT_NEAR(Length(fast.m_view.eye - limit.m_view.eye), 0.0, 1e-6);
    EXPECT_EQ(fast.m_mouse.prevX, 200) << "the step ends where the pointer is";
}

TEST(DragStep, WhatEachGestureDoes)
{
    struct Case {
        const char* name;
        bool left, middle, shift, control;
        bool turns, dollies, pans, spins;
    };
    const Case cases[] = {
        {"left", true, false, false, false, true, false, false, false},
        {"shift+left", true, false, true, false, true, false, false, false},
        {"ctrl+left", true, false, false, true, false, false, false, true},
        {"shift+ctrl+left", true, false, true, true, false, false, true, false},
        {"middle", false, true, false, false, false, true, false, false},
    };
    for (const Case& c : cases) {
        ViewControl control = Control();
        MouseState& m = control.m_mouse;
        m.left = c.left;
        m.middle = c.middle;
        m.shift = c.shift;
        m.control = c.control;
        m.prevX = 200;
        m.prevY = 150;
        m.x = 220;
        m.y = 130;
        const ViewState before = control.m_view;
        control.DragStep(false);
        const ViewState& after = control.m_view;
        EXPECT_EQ(Length(after.forward - before.forward) > 1e-6, c.turns) << c.name;
        EXPECT_EQ(std::fabs(Distance(after) - Distance(before)) > 1e-6 && !c.pans, c.dollies) << c.name;
        EXPECT_EQ(Length(control.m_pivot) > 1e-6, c.pans) << c.name;
        EXPECT_EQ(control.m_spinning, c.spins) << c.name;
    }
}

TEST(DragStep, SpinReplaysTheStoredMoveUntilAPlainLeftDrag)
{
    ViewControl c = Control();
    MouseState& m = c.m_mouse;
    m.left = m.control = true;
    m.prevX = 200;
    m.prevY = 150;
    m.x = 210;
    m.y = 150;
    c.DragStep(false);
    ASSERT_TRUE(c.m_spinning);
    m = MouseState{};  // the button is released: the record keeps the flick
    m.x = m.prevX = 210;
    m.y = m.prevY = 150;

    Vec3d eye = c.m_view.eye;
    for (int turn = 0; turn < 3; ++turn) {
        EXPECT_TRUE(c.DragStep(true));
        EXPECT_GT(Length(c.m_view.eye - eye), 0.05) << "idle turn " << turn;
        eye = c.m_view.eye;
    }

    // A middle drag neither stops nor restarts a spin; a plain left drag stops it.
    m.middle = true;
    m.x = 215;
    c.DragStep(false);
    EXPECT_TRUE(c.m_spinning);
    m.middle = false;
    m.left = true;
    m.x = 220;
    c.DragStep(false);
    EXPECT_FALSE(c.m_spinning);
}

// What the idle turns meet after a gesture that was held past an idle turn: the record
// stored again while held has a move of zero, and replaying it must end the spin instead of
// repainting the same picture for ever.
TEST(DragStep, ReplayThatTurnsNothingEndsTheSpin)
{
    ViewControl control = Control();
    MouseState& m = control.m_mouse;
    m.left = m.control = true;
    m.prevX = 200;
    m.prevY = 150;
    m.x = 220;
    m.y = 150;
    control.DragStep(false);
    ASSERT_TRUE(control.m_spinning);

    EXPECT_TRUE(control.DragStep(true)) << "the first idle turn applies the motion";
    EXPECT_TRUE(control.m_spinning);
    const ViewState before = control.m_view;
    const Vec3d pivot = control.m_pivot;
    control.DragStep(true);  // still held, not moved
    EXPECT_FALSE(control.m_spinning);
    EXPECT_EQ(Length(control.m_view.eye - before.eye), 0.0);
    EXPECT_EQ(Length(control.m_view.forward - before.forward), 0.0);
    EXPECT_EQ(Length(control.m_pivot - pivot), 0.0);

    m = MouseState{.x = 220, .y = 150, .prevX = 220, .prevY = 150};  // released
    EXPECT_FALSE(control.DragStep(true));
    EXPECT_FALSE(control.m_spinning) << "released, it stays still";

    // A new Ctrl+Left motion starts a spin again, and flicked it keeps going.
    m = MouseState{.control = true, .left = true, .x = 230, .y = 150, .prevX = 220, .prevY = 150};
    control.DragStep(false);
    m = MouseState{.x = 230, .y = 150, .prevX = 230, .prevY = 150};
    for (int turn = 0; turn < 3; ++turn)
        EXPECT_TRUE(control.DragStep(true)) << "flick turn " << turn;
    EXPECT_TRUE(control.m_spinning);
}

// A Shift+Ctrl pan, fast or slow, on a still view or over a spin a flick started: the pan
// moves the view by the pointer's motion only, the spin (if any) ends, and nothing of the pan
// is stored for the idle turns to replay, however soon the button is released after it.
TEST(DragStep, APanNeverSpins)
{
    struct Case {
        const char* name;
        bool spinningBefore;
        int moveX;  // pixels of the pan's one motion; 200 is a whole view's width at once
    };
    const Case cases[] = {
        {"fast pan", false, 200},
        {"slow pan", false, 4},
        {"fast pan over a spin", true, 200},
        {"slow pan over a spin", true, 4},
    };
    for (const Case& c : cases) {
        ViewControl control = Control();
        MouseState& m = control.m_mouse;
        if (c.spinningBefore) {  // a flick: Ctrl+Left moved and released before an idle turn
            m = MouseState{.control = true, .left = true, .x = 210, .y = 150, .prevX = 200, .prevY = 150};
            control.DragStep(false);
            ASSERT_TRUE(control.m_spinning) << c.name;
        }
        const MouseState snapshot = control.m_snapshot;
        m = MouseState{
            .shift = true, .control = true, .left = true, .x = 100 + c.moveX, .y = 140, .prevX = 100, .prevY = 150};
        const ViewState before = control.m_view;
        EXPECT_TRUE(control.DragStep(false)) << c.name;
        EXPECT_GT(Length(control.m_pivot), 1e-6) << c.name << ": the pan moved the pivot";
        EXPECT_EQ(Length(control.m_view.forward - before.forward), 0.0) << c.name << ": a pan does not turn";
        EXPECT_FALSE(control.m_spinning) << c.name;
        EXPECT_EQ(control.m_snapshot.x, snapshot.x) << c.name << ": the pan stored nothing";
        EXPECT_EQ(control.m_snapshot.prevX, snapshot.prevX) << c.name << ": the pan stored nothing";
        EXPECT_EQ(control.m_snapshot.shift, snapshot.shift) << c.name << ": the pan stored nothing";
    }
}

// Shift+Ctrl+Left pressed over a spin but not moved yet: the next idle turn must neither pan
// by the spin's stored move nor keep the spin going.
TEST(DragStep, ReplayWithAPanHeldDoesNotPan)
{
    ViewControl control = Control();
    MouseState& m = control.m_mouse;
    m = MouseState{.control = true, .left = true, .x = 210, .y = 150, .prevX = 200, .prevY = 150};
    control.DragStep(false);
    ASSERT_TRUE(control.m_spinning);
    m = MouseState{.shift = true, .control = true, .left = true, .x = 210, .y = 150, .prevX = 210, .prevY = 150};
    control.DragStep(true);
    EXPECT_EQ(Length(control.m_pivot), 0.0) << "no pan without a motion";
    EXPECT_FALSE(control.m_spinning) << "the held pan ends the spin";
}

TEST(Trackball, ReportsWhetherTheMoveTurnedAnything)
{
    struct Case {
        const char* name;
        Move move;
        bool turns;
    };
    const Case cases[] = {
        {"no move", {0.3f, 0.2f, 0.3f, 0.2f}, false},
        {"through the centre", {-0.1f, 0.0f, 0.1f, 0.0f}, true},
        {"along the top edge", {-0.1f, 1.0f, 0.1f, 1.0f}, true},
        {"straight out beyond a corner", {1.1f, 1.1f, 1.2f, 1.2f}, false},
        {"across beyond a corner", {1.1f, 1.2f, 1.2f, 1.1f}, true},
    };
    for (const Case& c : cases) {
        ViewState v;
        EXPECT_EQ(TrackballRotate(v, c.move), c.turns) << c.name;
        const ViewState start;
        const double moved = Length(v.eye - start.eye) + Length(v.forward - start.forward) + Length(v.up - start.up);
        EXPECT_EQ(moved > 1e-9, c.turns) << c.name;
    }
}

TEST(Wheel, OneStepChangesTheDistanceByTenPercent)
{
    struct Case {
        int steps;
        double factor;
    };
    const Case cases[] = {{1, 1.1}, {-1, 0.9}, {3, 1.3}, {0, 1.0}};
    for (const Case& c : cases) {
        ViewControl control = Control();
        control.m_mouse.wheelSteps = c.steps;
        control.WheelStep();
        EXPECT_NEAR(Distance(control.m_view), 5.0 * c.factor, 1e-6) << c.steps << " steps";
    }
}

TEST(Wheel, NoNumberOfStepsTowardsTheUserPassesTheTarget)
{
    for (int steps : {-9, -10, -11, -100, -2000000000}) {
        ViewControl control = Control();
        for (int repeat = 0; repeat < 50; ++repeat) {
            control.m_mouse.wheelSteps = steps;
            control.WheelStep();
        }
        const ViewState& v = control.m_view;
        ASSERT_TRUE(Finite(v.eye) && Finite(v.forward) && Finite(v.up) && Finite(v.side)) << steps;
        EXPECT_GT(Dot(v.target - v.eye, v.forward), 0.0) << "eye in front of the target, " << steps;
        ExpectOrthonormal(v, "after the wheel");
    }
}

TEST(Pan, MovesEyeAndPivotByTheSameOffset)
{
    ViewControl c = Control();
    c.m_view.target = c.m_pivot;
    const Vec3d eye = c.m_view.eye;
    Pan(c.m_view, c.m_pivot, {0.0f, 0.0f, 0.1f, 0.05f}, 400.0 / 300.0);
    const Vec3d eyeShift = c.m_view.eye - eye;
    const Vec3d pivotShift = c.m_pivot - Vec3d{0, 0, 0};
    EXPECT_NEAR(Length(eyeShift - pivotShift), 0.0, 1e-12);
    // Half the depth (2.5) times the move, widened by the aspect in x; the scene follows the
    // pointer, so the camera moves the other way.
    EXPECT_NEAR(eyeShift.x, -2.5 * 0.1 * 400.0 / 300.0, 1e-6);
    EXPECT_NEAR(eyeShift.y, -2.5 * 0.05, 1e-6);
    EXPECT_NEAR(eyeShift.z, 0.0, 1e-12);
}

TEST(Camera, StaysOrthonormalAndFiniteThroughLongRandomGestures)
{
    std::mt19937 random(1234);
    std::uniform_int_distribution<int> kind(0, 4), px(-50, 450), py(-50, 350), wheel(-12, 12);
    ViewControl c = Control();
    for (int step = 0; step < 20000; ++step) {
        MouseState& m = c.m_mouse;
        m = MouseState{.prevX = m.x, .prevY = m.y};
        m.x = px(random);
        m.y = py(random);
        switch (kind(random)) {
        case 0: m.left = true; break;
        case 1: m.left = m.control = true; break;
        case 2: m.left = m.control = m.shift = true; break;
        case 3: m.middle = true; break;
        case 4:
            m.wheelSteps = wheel(random);
            c.WheelStep();
            continue;
        }
        c.DragStep(step % 7 == 0);
    }
    const ViewState& v = c.m_view;
    ASSERT_TRUE(Finite(v.eye) && Finite(v.target) && Finite(c.m_pivot));
    ExpectOrthonormal(v, "after 20000 gestures");
    EXPECT_GT(Distance(v), 0.0);
}

TEST(Camera, CollapsedFrameResetsToTheStartingOrientation)
{
    ViewState v;
    v.up = v.forward;  // up along the viewing direction: no frame left
    Reorthonormalise(v);
    EXPECT_EQ(v.forward.z, -1.0);
    EXPECT_EQ(v.up.y, 1.0);
    EXPECT_EQ(v.side.x, 1.0);
}

}  // namespace
