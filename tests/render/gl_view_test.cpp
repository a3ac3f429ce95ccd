// The GL view in the real main window: what it draws, read back with glReadPixels, and what
// its program builds report in the error window.

#include <GL/gl.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>
#include <wx/clrpicker.h>
#include <wx/testing.h>
#include <wx/textctrl.h>

#include "app/ui/FrameMain_cls.h"
#include "editor/ui/LeftPanel_cls.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/ShaderText.h"
#include "render/ui/MainGLCanvas_cls.h"
#include "support/GuiTestMain.h"
#include "support/LinkErrorBox.h"
#include "support/PixelFrame.h"
#include "support/StartState.h"

namespace {

const char* const kPassVertex = "void main() { gl_FrontColor = gl_Color; gl_Position = ftransform(); }\n";
const char* const kParameterFragment =
    "uniform float parameter0;\nvoid main() { gl_FragColor = vec4(parameter0, 0.0, 1.0, 1.0); }\n";
const char* const kBrokenSource = "void main() { this is not GLSL; }\n";

class GLView : public testing::Test {
protected:
    void SetUp() override
    {
        m_frame = TestFrame();
        m_view = m_frame->glView;
        ASSERT_TRUE(PumpUntil([this] { return m_view->IsGLReady(); })) << "the view was never painted";
        m_panel = m_frame->editorPanel;
        for (wxTextCtrl* field : m_panel->parameterFields)
            field->SetValue("0");
        m_view->SetUseShader(false);
        m_view->SetTextureOn(false);
        m_view->SetObjectKind(0);
        m_view->SetCullMode(0);
        m_view->SetView(ViewState{});
    }
    void TearDown() override { RestoreStartState(m_frame); }

    void SetParameter(int index, const wxString& text) { m_panel->parameterFields[index]->SetValue(text); }
    // Builds the given stage texts as Rebuild does, with no dialog expected.
    void Build(const wxString& vertex, const wxString& geometry, const wxString& fragment)
    {
        m_frame->stageSources[0] = vertex;
        m_frame->stageSources[1] = geometry;
        m_frame->stageSources[2] = fragment;
        m_view->RebuildProgram();
        PumpPending();
    }
    wxString ErrorText() const { return m_frame->errorWindow->GetValue(); }

    FrameMain_cls* m_frame = nullptr;
    MainGLCanvas_cls* m_view = nullptr;
    LeftPanel_cls* m_panel = nullptr;
};

TEST_F(GLView, FirstPaintBuildsTheDefaultShadersCleanly)
{
    ASSERT_TRUE(FirstPaintOutcome().painted);
    EXPECT_EQ(FirstPaintOutcome().errorText, "Error would be shown here.");
    EXPECT_TRUE(g_glEntryPointsLoaded);
    EXPECT_NE(g_gl.glCreateShader, nullptr);
}

TEST_F(GLView, FixedPipelineDrawsTheLitSphereOnGrey)
{
    const PixelFrame frame(m_view);
    EXPECT_EQ(frame.At(3, 3), kBackground);
    EXPECT_EQ(frame.At(frame.width() - 4, frame.height() - 4), kBackground);
    EXPECT_NE(frame.Centre(), kBackground);

    // Radius 1 seen from distance 5 through a 35 degree field of view.
    const double radius = std::tan(std::asin(0.2)) / std::tan(17.5 * M_PI / 180) * frame.height() / 2;
    const int cx = frame.width() / 2, cy = frame.height() / 2;
    EXPECT_NE(frame.At(cx + int(0.95 * radius), cy), kBackground);
    EXPECT_EQ(frame.At(cx + int(1.05 * radius), cy), kBackground);
    EXPECT_EQ(frame.At(cx, cy - int(1.05 * radius)), kBackground);

    // The light comes from the upper right front.
    const int d = int(0.5 * radius);
    EXPECT_GT(frame.At(cx + d, cy - d).Sum(), frame.At(cx - d, cy + d).Sum() + 60);
}

TEST_F(GLView, PickedColourShowsOnTheNextFrameWithoutARebuild)
{
    // The ambient colour lights the whole sphere; at the rim facing away from the light it is
    // nearly all there is.
    const wxSize size = m_view->GetClientSize();
    const int x = size.x / 2 - size.y / 6, y = size.y / 2 + size.y / 6;
    const Rgb before = PixelFrame(m_view).At(x, y);
    m_panel->colourPickers[0]->SetColour(wxColour(0, 255, 0));
    const Rgb after = PixelFrame(m_view).At(x, y);
    EXPECT_GT(after.g, before.g + 60) << before << " -> " << after;
    EXPECT_LT(after.r, before.r) << before << " -> " << after;
}

TEST_F(GLView, CullingModesAreDistinguishable)
{
    ViewState behind;
    behind.eye = {0, 0, -5};
    behind.forward = {0, 0, 1};
    behind.side = {-1, 0, 0};
    struct Case {
        bool fromBehind;
        int cullMode;
        bool planeVisible;
    };
    const Case cases[] = {
        {false, 0, true}, {false, 1, true}, {false, 2, false}, {true, 0, true}, {true, 1, false}, {true, 2, true},
    };
    m_view->SetObjectKind(2);
    for (const Case& c : cases) {
        m_view->SetView(c.fromBehind ? behind : ViewState{});
        m_view->SetCullMode(c.cullMode);
        EXPECT_EQ(PixelFrame(m_view).Centre() != kBackground, c.planeVisible)
            << "from " << (c.fromBehind ? "behind" : "front") << ", mode " << c.cullMode;
    }

    // The sphere with its front faces culled shows its inside, which is lit differently.
    m_view->SetView(ViewState{});
    m_view->SetObjectKind(0);
    m_view->SetCullMode(1);
    const Rgb outside = PixelFrame(m_view).At(m_view->GetClientSize().x / 2 + 40, m_view->GetClientSize().y / 2 - 40);
    m_view->SetCullMode(2);
    const Rgb inside = PixelFrame(m_view).At(m_view->GetClientSize().x / 2 + 40, m_view->GetClientSize().y / 2 - 40);
    EXPECT_NE(inside, kBackground);
    EXPECT_NE(inside, outside);
}

TEST_F(GLView, ParameterFieldReachesTheShaderUniform)
{
    Build(kPassVertex, "", kParameterFragment);
    ASSERT_EQ(ErrorText(), "Error would be shown here.");
    m_view->SetUseShader(true);
    struct Case {
        const char* text;
        int red;
    };
    const Case cases[] = {{"0.25", 64}, {"1", 255}, {"0.75", 191}, {"not a number", 0}, {"", 0}};
    for (const Case& c : cases) {
        SetParameter(0, c.text);
        const Rgb centre = PixelFrame(m_view).Centre();
        EXPECT_NEAR(centre.r, c.red, 1) << "parameter text \"" << c.text << "\"";
        EXPECT_EQ(centre.b, 255);
    }
    m_view->SetUseShader(false);
    EXPECT_NE(PixelFrame(m_view).Centre().b, 255) << "with the shader off the fixed pipeline draws";
}

TEST_F(GLView, TextureModeFollowsTheTextureToggle)
{
    Build(kPassVertex, "",
          "uniform int textureMode;\nvoid main() { gl_FragColor = vec4(float(textureMode), 0.0, 0.0, 1.0); }\n");
    m_view->SetUseShader(true);
    for (bool on : {true, false, true}) {
        m_view->SetTextureOn(on);
        EXPECT_EQ(PixelFrame(m_view).Centre().r, on ? 255 : 0) << "texture toggle " << on;
    }
}

TEST_F(GLView, CompileErrorsShowEveryFailingStageThenTheLinkLogAndTheLinkBox)
{
    struct Case {
        const char *vertex, *geometry, *fragment;
        std::vector<const char*> failing;  // the stages' messages, in the order shown
    };
    const Case cases[] = {
        {kBrokenSource, "", kParameterFragment, {"Compile error in Vertex Shader\n"}},
        {kPassVertex, "", kBrokenSource, {"Compile error in Fragment Shader\n"}},
        {kPassVertex, kBrokenSource, kParameterFragment, {"Compile error in Geometry Shader\n"}},
        // Both wrong: the first error is not hidden behind the last.
        {kBrokenSource, "", kBrokenSource, {"Compile error in Vertex Shader\n", "Compile error in Fragment Shader\n"}},
    };
    for (const Case& c : cases) {
        m_frame->stageSources[0] = c.vertex;
        m_frame->stageSources[1] = c.geometry;
        m_frame->stageSources[2] = c.fragment;
        // The box names the first stage that failed, not only the link that failed after it.
        wxTEST_DIALOG(m_view->RebuildProgram(), ExpectLinkErrorBox(c.failing.front()));
        PumpPending();
        const wxString text = ErrorText();
        EXPECT_TRUE(text.StartsWith(c.failing.front())) << text;
        size_t from = 0;
        for (const char* header : c.failing) {
            const size_t at = text.find(header, from);
            ASSERT_NE(at, wxString::npos) << header << " missing or out of order in:\n" << text;
            // The compiler's log follows its header.
            EXPECT_NE(text[at + strlen(header)], '\n') << text;
            from = at + strlen(header);
        }
        EXPECT_NE(text.find("Linking error in Link\n", from), wxString::npos) << text;
        EXPECT_FALSE(m_view->Shader().Linked());
    }
}

TEST_F(GLView, ALinkFailurePutsTheLinkLogInTheErrorWindow)
{
    m_frame->errorWindow->SetValue("earlier text");
    m_frame->stageSources[0] = kPassVertex;
    m_frame->stageSources[1] = "";
    m_frame->stageSources[2] = "void helper() {}\n";  // compiles, but there is no main to link
    wxTEST_DIALOG(m_view->RebuildProgram(), ExpectLinkErrorBox());
    PumpPending();
    const wxString text = ErrorText();
    EXPECT_TRUE(text.StartsWith("Linking error in Link\n")) << text;
    EXPECT_TRUE(text.Contains("main")) << "the driver's link log names what is missing:\n" << text;
}

TEST_F(GLView, AFileMessageStaysBelowTheBuildUntilTheNextOne)
{
    m_frame->ShowFileMessage("Could not open x.obj");
    Build(kPassVertex, "", kParameterFragment);
    EXPECT_EQ(ErrorText(), "Error would be shown here.\n\nCould not open x.obj");
    m_frame->stageSources[2] = kBrokenSource;
    wxTEST_DIALOG(m_view->RebuildProgram(), ExpectLinkErrorBox("Compile error in Fragment Shader\n"));
    PumpPending();
    EXPECT_TRUE(ErrorText().StartsWith("Compile error in Fragment Shader\n")) << ErrorText();
    EXPECT_TRUE(ErrorText().EndsWith("\n\nCould not open x.obj")) << ErrorText();
    m_frame->ShowFileMessage("Saved a.frag");
    EXPECT_TRUE(ErrorText().EndsWith("\n\nSaved a.frag")) << ErrorText();
    EXPECT_FALSE(ErrorText().Contains("x.obj"));
    m_frame->ShowFileMessage("");
    Build(kPassVertex, "", kParameterFragment);
    EXPECT_EQ(ErrorText(), "Error would be shown here.");
}

TEST_F(GLView, EmptyAndBlankStagesAreLeftOut)
{
    // A geometry stage here would need its own inputs; left out, the pair links alone. A
    // blank stage file reads as a single line feed.
    for (const char* geometry : {"", "\n", " \t\n\r\n  \n"}) {
        m_frame->errorWindow->SetValue("before");
        Build(kPassVertex, geometry, kParameterFragment);
        EXPECT_EQ(ErrorText(), "Error would be shown here.") << "geometry \"" << geometry << "\"";
        GLint attached = -1;
        g_gl.glGetProgramiv(m_view->Shader().m_program, GL_ATTACHED_SHADERS, &attached);
        EXPECT_EQ(attached, 2) << "only the vertex and fragment stages are in the program";
        EXPECT_EQ(m_view->Shader().m_geometrySource, geometry) << "the text stays as it was";
        m_view->SetUseShader(true);
        SetParameter(0, "1");
        EXPECT_EQ(PixelFrame(m_view).Centre(), (Rgb{255, 0, 255}));
        m_view->SetUseShader(false);
    }
}

TEST_F(GLView, SourceLongerThanTheOldFixedBufferBuildsWhole)
{
    // The colour is decided by code after 20000 bytes of comment: it only shows green when
    // the compiler saw the whole text.
    const wxString padding = "// " + wxString('x', 20000) + "\n";
    Build(kPassVertex, "", padding + "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n");
    ASSERT_EQ(ErrorText(), "Error would be shown here.");
    m_view->SetUseShader(true);
    EXPECT_EQ(PixelFrame(m_view).Centre(), (Rgb{0, 255, 0}));
}

TEST_F(GLView, RebuildDeletesThePreviousProgram)
{
    Build(kPassVertex, "", kParameterFragment);
    const GLuint first = m_view->Shader().m_program;
    ASSERT_TRUE(g_gl.glIsProgram(first));
    Build(kPassVertex, "", kParameterFragment);
    EXPECT_NE(m_view->Shader().m_program, 0u);
    EXPECT_FALSE(g_gl.glIsProgram(first) && first != m_view->Shader().m_program);
}

TEST_F(GLView, DefaultShadersUseTheParametersVisibly)
{
    BuildDefaultProgram();
    ASSERT_EQ(ErrorText(), "Error would be shown here.");
    m_view->SetUseShader(true);

    const PixelFrame plain(m_view);
    const PixelFrame fixed = [&] {
        m_view->SetUseShader(false);
        PixelFrame f(m_view);
        m_view->SetUseShader(true);
        return f;
    }();
    // The Gouraud program lights the sphere like the fixed pipeline does.
    const Rgb a = plain.Centre(), b = fixed.Centre();
    EXPECT_NEAR(a.r, b.r, 12);
    EXPECT_NEAR(a.g, b.g, 12);
    EXPECT_NEAR(a.b, b.b, 12);

    // parameter0 inflates the object along its normals: the silhouette grows.
    SetParameter(0, "0.5");
    const PixelFrame inflated(m_view);
    const double radius = std::tan(std::asin(0.2)) / std::tan(17.5 * M_PI / 180) * plain.height() / 2;
    const int x = plain.width() / 2 + int(1.1 * radius), y = plain.height() / 2;
    EXPECT_EQ(plain.At(x, y), kBackground);
    EXPECT_NE(inflated.At(x, y), kBackground);
}

// The default stages pass their values by names that match with or without the geometry
// stage: emptied, as its editor allows, the pair draws the same lit colours.
TEST_F(GLView, DefaultShadersDrawTheSameWithoutTheirGeometryStage)
{
    const wxString vertex = ReadShaderFile("GL/GouraudBasic.vert"), fragment = ReadShaderFile("GL/GouraudBasic.frag");
    m_view->SetUseShader(true);
    SetParameter(1, "4");  // the bands follow the texture coordinates, so those must arrive too
    Build(vertex, ReadShaderFile("GL/GouraudBasic.geom"), fragment);
    ASSERT_EQ(ErrorText(), "Error would be shown here.");
    const PixelFrame withGeometry(m_view);
    Build(vertex, "\n", fragment);
    ASSERT_EQ(ErrorText(), "Error would be shown here.");
    const PixelFrame without(m_view);
    SetParameter(1, "0");
    m_view->SetUseShader(false);
    // A geometry stage on the way may round an interpolated colour the other way.
    int drawn = 0, coveredByOneOnly = 0, farOff = 0;
    for (int y = 0; y < without.height(); ++y)
        for (int x = 0; x < without.width(); ++x) {
            const Rgb a = withGeometry.At(x, y), b = without.At(x, y);
            drawn += a != kBackground;
            coveredByOneOnly += (a == kBackground) != (b == kBackground);
            farOff += std::abs(a.r - b.r) > 1 || std::abs(a.g - b.g) > 1 || std::abs(a.b - b.b) > 1;
        }
    EXPECT_GT(drawn, 10000);
    EXPECT_EQ(coveredByOneOnly, 0);
    EXPECT_EQ(farOff, 0) << "pixels whose colour differs by more than rounding";
    EXPECT_GT(without.Centre().Sum(), 100) << "lit, not black";
}

}  // namespace
