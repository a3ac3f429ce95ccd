// Moving pictures in the real main window: the time, frame, date, resolution and mouse
// uniforms of the three conventions as a shader sees them (written into its colour and read
// back), play and pause, the Screen object, gallery texts, and a view that stays idle when
// nothing moves.

#include <gtest/gtest.h>
#include <wx/datetime.h>
#include <wx/menu.h>
#include <wx/ribbon/toolbar.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include <string>
#include <vector>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "render/core/BuildReport.h"
#include "render/core/ShaderLog.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/AnswerFileDialog.h"
#include "support/GuiTestMain.h"
#include "support/PixelFrame.h"
#include "support/StageFilesTest.h"

namespace {

const char* const kPassVertex =
    "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";

// A fragment text that declares `declaration` and sets the colour to `colour`.
wxString Fragment(const wxString& declaration, const wxString& colour)
{
    return "uniform float parameter0;\n" + declaration + ";\nvoid main() { gl_FragColor = " + colour + "; }\n";
}

class Animation : public StageFilesTest {
protected:
    void SetUp() override
    {
        StageFilesTest::SetUp();
        m_view = m_frame->glView;
        ASSERT_TRUE(PumpUntil([this] { return m_view->IsGLReady(); })) << "the view was never painted";
        m_panel->parameterFields[0]->SetValue("0");
        m_view->SetTextureOn(false);
        m_view->SetCullMode(0);
        m_view->SetObjectKind(kScreenObject);
        m_view->SetUseShader(true);
        Menu(ID_MENU_RESTART_TIME);
        if (!m_view->Playing())
            Menu(ID_MENU_PLAY_PAUSE);
    }
    // Builds as Rebuild does; the build must succeed.
    void Build(const wxString& fragment, const wxString& vertex = kPassVertex, const wxString& geometry = "")
    {
        m_frame->stageSources[0] = vertex;
        m_frame->stageSources[1] = geometry;
        m_frame->stageSources[2] = fragment;
        m_view->RebuildProgram();
        PumpPending();
        ASSERT_TRUE(m_view->Shader().Linked()) << m_frame->errorWindow->GetValue();
    }
    // A pointer event on the view at window pixel (x, y), counted from the top left.
    void Pointer(wxEventType type, int x, int y, bool leftDown)
    {
        wxMouseEvent event(type);
        event.m_x = x;
        event.m_y = y;
        event.m_leftDown = leftDown;
        event.SetEventObject(m_view);
        m_view->GetEventHandler()->ProcessEvent(event);
    }
    void Restart() { Menu(ID_MENU_RESTART_TIME); }
    void SetPaused(bool paused)
    {
        if (m_view->Playing() == paused)
            Menu(ID_MENU_PLAY_PAUSE);
        ASSERT_EQ(m_view->Playing(), !paused);
    }

    MainGLCanvas_cls* m_view = nullptr;
};

// Time, delta and frame in every convention that has them, playing and paused.
TEST_F(Animation, TimeAndFramesRunWhilePlayingAndStandWhilePaused)
{
    struct Case {
        const char* declaration;
        const char* name;
        bool isFrame, isDelta;
    };
    const Case cases[] = {
        {"uniform float u_time", "u_time", false, false},
        {"uniform float iTime", "iTime", false, false},
        {"uniform float time", "time", false, false},
        {"uniform float u_delta", "u_delta", false, true},
        {"uniform float iTimeDelta", "iTimeDelta", false, true},
        {"uniform int u_frame", "u_frame", true, false},
        {"uniform int iFrame", "iFrame", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Frames: the count itself in red. Times: red once past parameter0, 50 ms.
        const wxString name = c.name;
        Build(Fragment(c.declaration, c.isFrame ? "vec4(float(" + name + ") / 255.0, 0.0, 0.0, 1.0)"
                                                : "vec4(" + name + " > parameter0 ? 1.0 : 0.0, 0.0, 0.0, 1.0)"));
        m_panel->parameterFields[0]->SetValue("0.05");
        SetPaused(false);
        ASSERT_TRUE(m_view->Animating());
        for (bool paused : {false, true}) {
            SCOPED_TRACE(paused ? "paused" : "playing");
            SetPaused(paused);
            Restart();
            const int first = PixelFrame(m_view).Centre().r;
            EXPECT_EQ(first, 0) << "frame 0 at time 0";
            wxMilliSleep(120);
            const int second = PixelFrame(m_view).Centre().r;
            const int third = PixelFrame(m_view).Centre().r;
            if (c.isFrame) {
                EXPECT_EQ(second, paused ? 0 : 1);
                EXPECT_EQ(third, paused ? 0 : 2);
            } else if (c.isDelta) {
                EXPECT_EQ(second, paused ? 0 : 255) << "120 ms since the frame before";
                EXPECT_EQ(third, 0) << "no time between the last two frames";
            } else {
                EXPECT_EQ(second, paused ? 0 : 255);
                EXPECT_EQ(third, paused ? 0 : 255);
            }
        }
    }
}

// A rebuild, live or by hand, takes the new program into the running time.
TEST_F(Animation, RebuildsKeepTheTimeRunning)
{
    const wxString fragment = Fragment("uniform float u_time", "vec4(u_time > parameter0 ? 1.0 : 0.0, 0.0, 0.0, 1.0)");
    Build(fragment);
    m_panel->parameterFields[0]->SetValue("0.1");
    Restart();
    ASSERT_EQ(PixelFrame(m_view).Centre().r, 0);
    wxMilliSleep(150);
    for (auto kind : {ShaderProgram::BuildKind::Live, ShaderProgram::BuildKind::Manual}) {
        m_frame->stageSources[2] = fragment + "// edited\n";
        m_view->RebuildProgram(kind);
        PumpPending();
        ASSERT_TRUE(m_view->Shader().Linked());
        EXPECT_EQ(PixelFrame(m_view).Centre().r, 255) << "the time went on past 0.1 s";
    }
}

TEST_F(Animation, TheDateIsTodaysInBothConventionsThatHaveOne)
{
    const wxDateTime now = wxDateTime::Now();
    m_panel->parameterFields[0]->SetValue(wxString::Format("%d", now.GetYear()));
    for (const char* name : {"u_date", "iDate"}) {
        SCOPED_TRACE(name);
        const wxString n = name;
        // Red: the year; green: the month counted from 0; blue: seconds since midnight.
        Build(Fragment("uniform vec4 " + n, "vec4(abs(" + n + ".x - parameter0) < 0.5 ? 1.0 : 0.0, " + n +
                                                ".y / 255.0, " + n + ".w >= 0.0 && " + n +
                                                ".w < 86400.0 ? 1.0 : 0.0, 1.0)"));
        const Rgb centre = PixelFrame(m_view).Centre();
        EXPECT_EQ(centre.r, 255);
        EXPECT_EQ(centre.g, static_cast<int>(now.GetMonth()));
        EXPECT_EQ(centre.b, 255);
    }
}

// The Screen object covers the view, so gl_FragCoord over the resolution runs from 0 at the
// bottom left to 1 at the top right; the gallery's resolution has 1 as its third value.
TEST_F(Animation, ResolutionIsTheViewsSizeInPixels)
{
    struct Case {
        const char* declaration;
        const char* xy;
        const char* blue;
    };
    const Case cases[] = {
        {"uniform vec2 u_resolution", "u_resolution", "1.0"},
        {"uniform vec3 iResolution", "iResolution.xy", "iResolution.z"},
        {"uniform vec2 resolution", "resolution", "1.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declaration);
        Build(Fragment(c.declaration, wxString("vec4(gl_FragCoord.xy / ") + c.xy + ", " + c.blue + ", 1.0)"));
        const PixelFrame frame(m_view);
        const int w = frame.width(), h = frame.height();
        ASSERT_GT(w, 16);
        const struct {
            int x, y;  // from the top left
        } points[] = {{0, h - 1}, {w - 1, 0}, {w / 4, h / 2}, {w / 2, h / 4}};
        for (const auto& p : points) {
            const Rgb pixel = frame.At(p.x, p.y);
            EXPECT_NEAR(pixel.r, 255.0 * (p.x + 0.5) / w, 1.0) << "x " << p.x;
            EXPECT_NEAR(pixel.g, 255.0 * (h - p.y - 0.5) / h, 1.0) << "y " << p.y;
            EXPECT_EQ(pixel.b, 255);
        }
    }
}

TEST_F(Animation, MouseUniformsFollowThePointer)
{
    // u_mouse and mouse: a red dot exactly under the pointer, wherever it moves.
    const struct {
        const char* declaration;
        const char* position;
    } followers[] = {
        {"uniform vec2 u_mouse", "u_mouse"},
        {"uniform vec2 mouse; uniform vec2 resolution", "mouse * resolution"},
    };
    for (const auto& c : followers) {
        SCOPED_TRACE(c.declaration);
        Build(Fragment(c.declaration, wxString("vec4(distance(gl_FragCoord.xy, ") + c.position +
                                          ") < 0.5 ? 1.0 : 0.0, 0.0, 0.0, 1.0)"));
        for (const wxPoint at : {wxPoint(30, 40), wxPoint(70, 20)}) {
            Pointer(wxEVT_MOTION, at.x, at.y, false);
            const PixelFrame frame(m_view);
            EXPECT_EQ(frame.At(at.x, at.y).r, 255) << "under the pointer at " << at.x << ", " << at.y;
            EXPECT_EQ(frame.At(at.x + 1, at.y).r, 0);
            EXPECT_EQ(frame.At(at.x, at.y + 1).r, 0);
        }
    }

    // iMouse: red under xy, green while the button is down (z positive), blue under the last
    // press (|zw|).
    Build(Fragment("uniform vec4 iMouse",
                   "vec4(distance(gl_FragCoord.xy, iMouse.xy) < 0.5 ? 1.0 : 0.0, iMouse.z > 0.0 ? 1.0 : 0.0, "
                   "distance(gl_FragCoord.xy, abs(iMouse.zw)) < 0.5 ? 1.0 : 0.0, 1.0)"));
    Pointer(wxEVT_LEFT_DOWN, 30, 40, true);
    PixelFrame pressed(m_view);
    EXPECT_EQ(pressed.At(30, 40), (Rgb{255, 255, 255}));
    Pointer(wxEVT_MOTION, 60, 50, true);
    PixelFrame dragged(m_view);
    EXPECT_EQ(dragged.At(60, 50), (Rgb{255, 255, 0}));
    EXPECT_EQ(dragged.At(30, 40), (Rgb{0, 255, 255})) << "the press stays in zw";
    Pointer(wxEVT_LEFT_UP, 60, 50, false);
    Pointer(wxEVT_MOTION, 90, 80, false);
    PixelFrame released(m_view);
    EXPECT_EQ(released.At(60, 50), (Rgb{255, 0, 0})) << "xy stays where the button came up; z is negative";
    EXPECT_EQ(released.At(30, 40), (Rgb{0, 0, 255}));
    EXPECT_EQ(released.At(90, 80), (Rgb{0, 0, 0}));
}

TEST_F(Animation, TheScreenObjectCoversTheViewWhateverTheCamera)
{
    Build("void main() { gl_FragColor = vec4(gl_TexCoord[0].st, 0.0, 1.0); }\n");
    for (const ViewState& view : {ViewState{}, ViewState{{3, 1, 2}, {0, 0, 0}, {0, 1, 0}}}) {
        m_view->SetView(view);
        const PixelFrame frame(m_view);
        const int w = frame.width(), h = frame.height();
        EXPECT_EQ(frame.At(0, h - 1), (Rgb{0, 0, 0})) << "bottom left: (0, 0)";
        EXPECT_EQ(frame.At(w - 1, 0), (Rgb{255, 255, 0})) << "top right: (1, 1)";
        EXPECT_EQ(frame.At(w - 1, h - 1), (Rgb{255, 0, 0}));
        EXPECT_EQ(frame.At(0, 0), (Rgb{0, 255, 0}));
    }
}

TEST_F(Animation, AGalleryTextRunsAsItIsAndItsErrorsNameItsOwnLines)
{
    // With the default vertex and geometry stages, as pasted into the fragment editor.
    const wxString vertex = ReadShaderFile(m_savedPaths[0]), geometry = ReadShaderFile(m_savedPaths[1]);
    Build(
        "// pasted from a gallery\n"
        "void mainImage(out vec4 fragColor, in vec2 fragCoord)\n"
        "{\n"
        "    fragColor = vec4(fragCoord / iResolution.xy, iTime >= 0.0 ? 1.0 : 0.0, 1.0);\n"
        "}\n",
        vertex, geometry);
    EXPECT_EQ(m_frame->errorWindow->GetValue(), wxString("Error would be shown here.\n") + kGalleryTextLeavesStagesOut)
        << "drawn with a vertex stage of its own over the whole view";
    const PixelFrame frame(m_view);
    EXPECT_NEAR(frame.At(frame.width() - 1, 0).r, 255, 1);
    EXPECT_NEAR(frame.At(0, frame.height() - 1).g, 0, 1);
    EXPECT_EQ(frame.Centre().b, 255);
    EXPECT_TRUE(m_view->Animating()) << "it reads iTime";

    m_frame->stageSources[2] =
        "// pasted from a gallery\n"
        "void mainImage(out vec4 fragColor, in vec2 fragCoord)\n"
        "{\n"
        "    fragColor = vec4(fragCoord / iResolution.xy + undeclaredOffset, 0.0, 1.0);\n"
        "}\n";
    m_view->RebuildProgram(ShaderProgram::BuildKind::Live);  // no link box
    PumpPending();
    const wxString errors = m_frame->errorWindow->GetValue();
    EXPECT_EQ(FailedLines(errors, kFragmentStage), std::vector<int>{4}) << errors;
}

TEST_F(Animation, AFrameUniformOfAnotherTypeIsNamedOnceAndLeftAlone)
{
    Build(Fragment("uniform int iTime", "vec4(float(iTime), 0.0, 0.0, 1.0)"));
    EXPECT_EQ(m_frame->errorWindow->GetValue(),
              "Error would be shown here.\nWarning: uniform iTime is declared as int; Lumora sets it only as a float.");
    EXPECT_FALSE(m_view->Animating());
    EXPECT_EQ(PixelFrame(m_view).Centre().r, 0) << "GL's own initial value, not a time";
}

// A still program draws on events only; a moving one draws frame after frame while time plays,
// and the status bar shows the frame time and rate.
TEST_F(Animation, OnlyAMovingProgramDrawsWhileNothingHappens)
{
    const auto framesIn = [this](int ms) {
        // What the last change asked for is drawn first.
        PumpUntil([] { return false; }, std::chrono::milliseconds(200));
        const unsigned long before = m_view->FramesShown();
        PumpUntil([] { return false; }, std::chrono::milliseconds(ms));
        return m_view->FramesShown() - before;
    };
    wxStatusBar* status = m_frame->GetStatusBar();

    Build(Fragment("uniform vec2 u_resolution", "vec4(parameter0, gl_FragCoord.xy / u_resolution, 1.0)"));
    EXPECT_FALSE(m_view->Animating()) << "a resolution alone does not move";
    EXPECT_EQ(framesIn(1000), 0u);

    Build(Fragment("uniform float u_time", "vec4(fract(u_time), 0.0, 0.0, 1.0)"));
    ASSERT_TRUE(m_view->Animating());
    EXPECT_GE(framesIn(1000), 10u);
    ASSERT_EQ(status->GetFieldsCount(), 3);
    EXPECT_TRUE(status->GetStatusText(2).Matches("*.* ms, * fps")) << status->GetStatusText(2);

    SetPaused(true);
    EXPECT_FALSE(m_view->Animating());
    EXPECT_EQ(framesIn(1000), 0u);
    EXPECT_EQ(status->GetFieldsCount(), 2) << "the rate goes with the animation";
    EXPECT_EQ(status->GetStatusWidth(1), 240) << "the caret line keeps its width";

    SetPaused(false);
    m_view->SetUseShader(false);
    EXPECT_FALSE(m_view->Animating()) << "the fixed pipeline has no time";
    EXPECT_EQ(framesIn(500), 0u);
}

// The menu item, the tool and the space bar in the view toggle the same state, and the menu
// and the tool show it.
TEST_F(Animation, PlayPauseFromTheMenuTheToolAndTheSpaceBar)
{
    wxRibbonToolBar* tools = nullptr;
    for (wxWindow* window : m_frame->GetChildren()) {
        if (auto* found = dynamic_cast<wxRibbonToolBar*>(wxWindow::FindWindowById(ID_TOOLBAR_TIME, window)))
            tools = found;
    }
    ASSERT_NE(tools, nullptr);
    const auto shows = [&](bool playing) {
        EXPECT_EQ(m_view->Playing(), playing);
        EXPECT_EQ(m_frame->GetMenuBar()->IsChecked(ID_MENU_PLAY_PAUSE), playing);
        EXPECT_EQ(tools->GetToolState(ID_TOOL_PLAY_PAUSE), playing);
    };
    shows(true);
    Menu(ID_MENU_PLAY_PAUSE);
    shows(false);
    Ribbon(ID_TOOL_PLAY_PAUSE);
    shows(true);
    wxKeyEvent space(wxEVT_KEY_DOWN);
    space.m_keyCode = WXK_SPACE;
    space.SetEventObject(m_view);
    m_view->GetEventHandler()->ProcessEvent(space);
    shows(false);
    m_view->GetEventHandler()->ProcessEvent(space);
    shows(true);
}

// With texturing on and no image in a slot, the default shaders draw the lit object as
// without texturing, not a black one.
TEST_F(Animation, EmptyTextureSlotsLeaveTheDefaultShadersLit)
{
    Build(ReadShaderFile(m_savedPaths[2]), ReadShaderFile(m_savedPaths[0]), ReadShaderFile(m_savedPaths[1]));
    m_view->SetObjectKind(0);
    ASSERT_TRUE(m_frame->texturePaths[0].empty() && m_frame->texturePaths[1].empty());
    for (bool shader : {true, false}) {
        SCOPED_TRACE(shader ? "default shaders" : "fixed pipeline");
        m_view->SetUseShader(shader);
        m_view->SetTextureOn(false);
        const Rgb plain = PixelFrame(m_view).Centre();
        m_view->SetTextureOn(true);
        const Rgb textured = PixelFrame(m_view).Centre();
        EXPECT_GT(plain.Sum(), 100);
        EXPECT_EQ(textured, plain);
    }
    // A shader sampling the empty slots reads opaque white and transparent black.
    Build(
        "uniform sampler2D textureImage0, textureImage1;\n"
        "void main() { gl_FragColor = vec4(texture2D(textureImage0, vec2(0.5)).ra, texture2D(textureImage1, "
        "vec2(0.5)).ra); }\n");
    m_view->SetUseShader(true);
    m_view->SetTextureOn(true);
    EXPECT_EQ(PixelFrame(m_view).Centre(), (Rgb{255, 255, 0}));
}

TEST_F(Animation, TheExampleMovingShaderOpensAndMoves)
{
    wxTEST_DIALOG(Menu(ID_MENU_OPEN_SCRIPT); PumpPending(), AnswerFileDialog(wxGetCwd() + "/GL/Plasma.frag"));
    PumpPending();
    ASSERT_EQ(m_frame->GetTitle(), "Lumora - Plasma.vert - Plasma.geom - Plasma.frag");
    ASSERT_TRUE(m_view->Shader().Linked()) << m_frame->errorWindow->GetValue();
    EXPECT_EQ(m_frame->errorWindow->GetValue(), "Error would be shown here.");
    for (int kind : {int(kSphereObject), int(kScreenObject)}) {
        SCOPED_TRACE(kind);
        m_view->SetObjectKind(kind);
        const PixelFrame before(m_view);
        wxMilliSleep(300);
        const PixelFrame after(m_view);
        EXPECT_NE(before.Centre(), after.Centre()) << "the picture moved";
    }
}

}  // namespace
