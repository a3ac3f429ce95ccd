// Mouse events through the view's real handler, and the spin driven by the main window's
// idle turns.

#include <sys/resource.h>

#include <chrono>

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/timer.h>
#include <wx/uiaction.h>
#include <wx/window.h>

#include "app/ui/FrameMain_cls.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/DisplayPointer.h"
#include "support/GuiTestMain.h"
#include "support/StartState.h"

namespace {

struct Keys {
    bool left = false, control = false, shift = false;
};

void SendMouse(MainGLCanvas_cls* view, wxEventType type, int x, int y, Keys keys)
{
    wxMouseEvent event(type);
    event.SetEventObject(view);
    event.SetId(view->GetId());
    event.m_x = x;
    event.m_y = y;
    event.m_leftDown = keys.left;
    event.SetControlDown(keys.control);
    event.SetShiftDown(keys.shift);
    view->GetEventHandler()->ProcessEvent(event);
}

// One turn of the main window's idle handling, as the event loop runs it.
void IdleTurn()
{
    wxTheApp->ProcessIdle();
}

double Moved(const Vec3d& a, const Vec3d& b)
{
    return Length(a - b);
}

// Frames the view shows while the toolkit's own loop runs, as the program runs it, for the
// given time.
unsigned long FramesDuring(MainGLCanvas_cls* view, std::chrono::milliseconds time)
{
    const unsigned long before = view->FramesShown();
    wxGUIEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(int(time.count()));
    loop.Run();
    return view->FramesShown() - before;
}

class ViewMouse : public testing::Test {
protected:
    void SetUp() override
    {
        m_view = TestFrame()->glView;
        ASSERT_TRUE(PumpUntil([this] { return m_view->IsGLReady(); }));
        m_view->SetView(ViewState{});
        m_cx = m_view->GetClientSize().x / 2;
        m_cy = m_view->GetClientSize().y / 2;
    }
    void TearDown() override { RestoreStartState(TestFrame()); }
    const Vec3d& Eye() const { return m_view->Control().m_view.eye; }

    MainGLCanvas_cls* m_view = nullptr;
    int m_cx = 0, m_cy = 0;
};

TEST_F(ViewMouse, PressWithoutMotionTakesFocusAndCaptureButMovesNothing)
{
    const Vec3d eye = Eye();
    SendMouse(m_view, wxEVT_LEFT_DOWN, m_cx, m_cy, {.left = true});
    EXPECT_TRUE(m_view->HasCapture());
    EXPECT_EQ(wxWindow::FindFocus(), m_view);
    SendMouse(m_view, wxEVT_LEFT_UP, m_cx, m_cy, {});
    EXPECT_FALSE(m_view->HasCapture());
    IdleTurn();
    EXPECT_EQ(Moved(Eye(), eye), 0.0);
}

TEST_F(ViewMouse, FlickedCtrlDragSpinsOnIdleTurnsAndAPlainDragStopsIt)
{
    const Keys ctrlLeft{.left = true, .control = true};
    SendMouse(m_view, wxEVT_LEFT_DOWN, m_cx, m_cy, ctrlLeft);
    SendMouse(m_view, wxEVT_MOTION, m_cx + 20, m_cy, ctrlLeft);
    SendMouse(m_view, wxEVT_LEFT_UP, m_cx + 20, m_cy, {.control = true});  // released before any idle turn

    Vec3d eye = Eye();
    for (int turn = 0; turn < 3; ++turn) {
        IdleTurn();
        EXPECT_GT(Moved(Eye(), eye), 1e-3) << "idle turn " << turn;
        eye = Eye();
    }

    SendMouse(m_view, wxEVT_LEFT_DOWN, m_cx, m_cy, {.left = true});
    SendMouse(m_view, wxEVT_MOTION, m_cx + 5, m_cy, {.left = true});
    SendMouse(m_view, wxEVT_LEFT_UP, m_cx + 5, m_cy, {});
    eye = Eye();
    IdleTurn();
    IdleTurn();
    EXPECT_EQ(Moved(Eye(), eye), 0.0) << "the plain drag stopped the spin";
}

TEST_F(ViewMouse, SpinKeepsGoingInTheRealEventLoop)
{
    // A one-pixel flick: about 0.008 of eye movement per idle turn.
    const Keys ctrlLeft{.left = true, .control = true};
    SendMouse(m_view, wxEVT_LEFT_DOWN, m_cx, m_cy, ctrlLeft);
    SendMouse(m_view, wxEVT_MOTION, m_cx + 1, m_cy, ctrlLeft);
    SendMouse(m_view, wxEVT_LEFT_UP, m_cx + 1, m_cy, {.control = true});
    const Vec3d start = Eye();

    // The toolkit's own loop, as the program runs it, with nothing else to wake it: the main
    // window's idle handling alone must keep the turns coming, frame after frame. A stopped
    // spin never gets there; a slow build (sanitizers, a busy machine) only takes longer.
    wxGUIEventLoop loop;
    const auto enough = [&](wxIdleEvent& event) {
        event.Skip();  // looks, and asks for no more idle time of its own
        if (Moved(Eye(), start) > 0.1)
            loop.Exit();
    };
    wxTheApp->Bind(wxEVT_IDLE, enough);
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(20000);
    loop.Run();
    stop.Stop();
    EXPECT_TRUE(wxTheApp->Unbind(wxEVT_IDLE, enough)) << "the check must not outlive the test";
    EXPECT_GT(Moved(Eye(), start), 0.1) << "fewer than about a dozen idle turns in 20 s";
}

// A gesture held past an idle turn leaves a stored move of zero: once it ends, the view must
// stop drawing, not repaint the same picture on every idle turn. A flick keeps drawing.
TEST_F(ViewMouse, OnlyAFlickKeepsTheViewDrawingAfterTheGestureEnds)
{
    struct Case {
        const char* name;
        Keys keys;
        bool idleTurnWhileHeld;
        bool keepsDrawing;
    };
    const Case cases[] = {
        {"slow ctrl drag", {.left = true, .control = true}, true, false},
        {"shift+ctrl pan", {.left = true, .control = true, .shift = true}, true, false},
        {"ctrl flick", {.left = true, .control = true}, false, true},
    };
    for (const Case& c : cases) {
        m_view->SetView(ViewState{});
        SendMouse(m_view, wxEVT_LEFT_DOWN, m_cx, m_cy, c.keys);
        SendMouse(m_view, wxEVT_MOTION, m_cx + 20, m_cy + 5, c.keys);
        if (c.idleTurnWhileHeld)
            IdleTurn();
        SendMouse(m_view, wxEVT_LEFT_UP, m_cx + 20, m_cy + 5, {.control = true, .shift = c.keys.shift});
        FramesDuring(m_view, std::chrono::milliseconds(300));  // the gesture's own repaints
        const unsigned long frames = FramesDuring(m_view, std::chrono::milliseconds(500));
        EXPECT_EQ(frames > 0, c.keepsDrawing) << c.name << ": " << frames << " frames after the gesture";
        EXPECT_EQ(m_view->IsSpinning(), c.keepsDrawing) << c.name;
    }
}

// CPU time of the whole process so far (every thread: the driver's too), in milliseconds.
double ProcessCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return t.tv_sec * 1000.0 + t.tv_usec / 1000.0; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Real drags through the display and the toolkit's event queue, fast: the button goes up
// straight after the last motion, before the loop has had an idle turn. Only the Ctrl flick
// may leave the view spinning; after a pan the process must fall quiet. The view drawing on
// in vain shows as hundreds of milliseconds of CPU in the 2 s after the release.
TEST_F(ViewMouse, AFastDragReleasedWhileMovingSpinsOnlyAsACtrlFlick)
{
    struct Case {
        const char* name;
        bool shift;
        bool spins;
    };
    const Case cases[] = {
        {"shift+ctrl pan", true, false},
        {"ctrl flick", false, true},
    };
    for (const Case& c : cases) {
        m_view->SetView(ViewState{});
        PumpPending();
        const wxPoint centre = m_view->ClientToScreen(wxPoint(m_cx, m_cy));
        {
            wxUIActionSimulator sim;
            sim.MouseMove(centre);
            sim.KeyDown(WXK_CONTROL);
            if (c.shift)
                sim.KeyDown(WXK_SHIFT);
            sim.MouseDown();
            for (int step = 1; step < 6; ++step)
                sim.MouseMove(centre + wxPoint(12 * step, 5 * step));
            // The last motion and the release reach the display together, before the toolkit
            // reads either: the simulator's own motion would be taken in (and an idle turn
            // could pass) before the release is even sent. The display has taken the motion
            // by the time the release is sent, and the release by the time the simulator goes.
            ASSERT_TRUE(MovePointerOnDisplay(centre + wxPoint(72, 30)));
            sim.MouseUp();
            if (c.shift)
                sim.KeyUp(WXK_SHIFT);
            sim.KeyUp(WXK_CONTROL);
        }
        ASSERT_TRUE(PumpUntil([&] { return !m_view->HasCapture() && !wxGetMouseState().LeftIsDown(); })) << c.name;
        EXPECT_EQ(Length(m_view->Control().m_pivot) > 1e-6, c.shift) << c.name << ": the pan reached the view";

        // The simulator's motions yield to the toolkit, which drops its idle callback meanwhile
        // and takes it up again only at the next event posted: as the program's own events do.
        wxWakeUpIdle();
        const double cpuBefore = ProcessCpuMs();
        FramesDuring(m_view, std::chrono::milliseconds(2000));
        const double cpu = ProcessCpuMs() - cpuBefore;
        EXPECT_EQ(m_view->IsSpinning(), c.spins) << c.name;
        // The flick shows that the measure sees a view drawing on.
        if (c.spins) {
            EXPECT_GT(cpu, 50.0) << c.name << ": ms of CPU in the 2 s after the release";
        } else {
            EXPECT_LT(cpu, 50.0) << c.name << ": ms of CPU in the 2 s after the release";
        }
    }
    m_view->ResetView();
}

TEST_F(ViewMouse, HeldCtrlDragFollowsThePointerWithoutRunningAway)
{
    const Keys ctrlLeft{.left = true, .control = true};
    SendMouse(m_view, wxEVT_LEFT_DOWN, m_cx, m_cy, ctrlLeft);
    SendMouse(m_view, wxEVT_MOTION, m_cx + 20, m_cy, ctrlLeft);
    IdleTurn();  // still held: the replay stores a move of zero
    const Vec3d eye = Eye();
    IdleTurn();
    IdleTurn();
    EXPECT_LT(Moved(Eye(), eye), 1e-12);
    SendMouse(m_view, wxEVT_LEFT_UP, m_cx + 20, m_cy, {.control = true});
}

TEST_F(ViewMouse, WheelDolliesTenPercentPerStep)
{
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.SetEventObject(m_view);
    wheel.m_x = m_cx;
    wheel.m_y = m_cy;
    wheel.m_wheelDelta = 120;
    wheel.m_wheelRotation = 120;
    m_view->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(Length(Eye()), 5.5, 1e-5);
    wheel.m_wheelRotation = -240;
    m_view->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_NEAR(Length(Eye()), 5.5 * 0.8, 1e-5);
}

TEST(ViewMouseBeforeFirstPaint, EventsAreIgnored)
{
    auto* frame = new FrameMain_cls("never shown");  // never painted
    MainGLCanvas_cls* view = frame->glView;
    ASSERT_FALSE(view->IsGLReady());
    SendMouse(view, wxEVT_LEFT_DOWN, 10, 10, {.left = true});
    SendMouse(view, wxEVT_MOTION, 200, 10, {.left = true});
    wxMouseEvent wheel(wxEVT_MOUSEWHEEL);
    wheel.m_wheelDelta = 120;
    wheel.m_wheelRotation = -1200;
    view->GetEventHandler()->ProcessEvent(wheel);
    EXPECT_FALSE(view->HasCapture());
    EXPECT_EQ(view->Control().m_view.eye.z, 5.0);
    EXPECT_EQ(view->Control().m_view.forward.z, -1.0);
    frame->Destroy();
    PumpPending();
}

}  // namespace
