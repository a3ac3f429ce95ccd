// The passes of gallery shaders drawn for real, in an offscreen context: buffers that feed
// back into themselves and each other, the keyboard, images on channels, GLSL ES 3.00.

#include "render/gl/PassRenderer.h"

#include <wx/image.h>

#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "model/gl/PovObjectMesh_cls.h"
#include "render/core/GLCapabilities.h"
#include "render/core/GLEntryPointTable.h"
#include "render/gl/FrameRenderer.h"
#include "render/gl/OffscreenContext.h"
#include "support/TempFolder.h"

namespace {

constexpr int kWidth = 32, kHeight = 16;

class Passes : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        wxInitAllImageHandlers();
        s_context = std::make_unique<OffscreenContext>();
        std::string why;
        if (!s_context->Create(why)) {
            s_why = "no offscreen GL context: " + why;
            return;
        }
        const GLCapabilities caps = ParseGLCapabilities(reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                                                        reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)));
        LoadGL20EntryPoints(caps, s_context->Lookup(), g_gl, std::cerr);
        LoadExtensionEntryPoints(caps, s_context->Lookup(), g_gl);
        LoadFramebufferEntryPoints(caps, s_context->Lookup(), g_gl);
        LoadPassEntryPoints(caps, s_context->Lookup(), g_gl);
        if (!PassRenderer::Supported())
            s_why = "this driver cannot run buffer passes";
    }
    static void TearDownTestSuite() { s_context.reset(); }

    void SetUp() override
    {
        if (!s_why.empty())
            GTEST_SKIP() << s_why;
        m_frame.Init();
        m_passes.Init();
        m_target = std::make_unique<OffscreenFramebuffer>(kWidth, kHeight);
        ASSERT_TRUE(m_target->Complete());
    }
    void TearDown() override
    {
        if (!s_why.empty())
            return;
        m_image.Delete();
        m_slots[0].Delete();
        m_slots[1].Delete();
        m_passes.Release();
        m_frame.Release();
        if (m_program.m_program)
            g_gl.glDeleteProgram(m_program.m_program);
        m_target.reset();
    }

    // Builds the buffers (A to D, empty for none) and the Image pass's text; every build's
    // report lands in m_reports.
    void Build(const PassProject& project, const std::array<wxString, kBufferPassCount>& buffers, const wxString& image,
               const wxString& common = {}, const wxString& folder = {})
    {
        const auto report = [this](const ShaderProgram::Outcome& outcome) {
            if (outcome.failed)
                m_reports += outcome.text + "\n";
        };
        m_notes = m_passes.SetInputs(project, folder);
        m_passes.Build(buffers, common, ShaderProgram::BuildKind::Manual, report);
        m_program.m_report = report;
        m_program.SetCommon(common);
        m_program.SetSources({}, {}, image);
        m_program.Build();
    }

    // Runs the buffer passes for steps frames (iFrame 0, 1, ...) and draws the Image pass
    // after each, as the view does; returns the last picture, RGB rows from the top.
    std::string Run(int steps)
    {
        std::string pixels;
        const TextureImage* slots[2] = {&m_slots[0], &m_slots[1]};
        for (int n = 0; n < steps; ++n) {
            FrameInputs inputs;
            inputs.width = kWidth;
            inputs.height = kHeight;
            inputs.frame = n;
            inputs.time = n / 60.0;
            m_passes.Step(inputs, slots);
            const ChannelSet channels = m_passes.ImageChannels(slots);
            FrameDescription frame;
            frame.width = kWidth;
            frame.height = kHeight;
            frame.useShader = true;
            frame.objectKind = kScreenObject;
            frame.frameInputs = inputs;
            frame.ambient = frame.diffuse = frame.specular = *wxBLACK;
            m_frame.Draw(frame, {&m_program, {&m_slots[0], &m_slots[1]}, &m_model, &channels, m_passes.StandIn()});
            m_passes.Keyboard().EndFrame();
        }
        glFinish();
        return m_target->ReadRgbTopDown();
    }

    static int Red(const std::string& rgb, int x, int y)
    {
        return static_cast<unsigned char>(rgb[(y * kWidth + x) * 3]);
    }
    static int Green(const std::string& rgb, int x, int y)
    {
        return static_cast<unsigned char>(rgb[(y * kWidth + x) * 3 + 1]);
    }

    static inline std::unique_ptr<OffscreenContext> s_context;
    static inline std::string s_why;

    FrameRenderer m_frame;
    PassRenderer m_passes;
    ShaderProgram m_program{nullptr, {}, {}, {}};
    TextureImage m_slots[2] = {TextureImage(GL_REPEAT), TextureImage(GL_CLAMP_TO_EDGE)};
    TextureImage m_image;
    PovObjectMesh_cls m_model;
    std::unique_ptr<OffscreenFramebuffer> m_target;
    std::vector<wxString> m_notes;
    wxString m_reports;
};

ChannelInput BufferInput(int index)
{
    ChannelInput input;
    input.source = ChannelSource::Buffer;
    input.buffer = index;
    input.filter = ChannelFilter::Nearest;
    return input;
}

Pass PassOf(PassKind kind, std::array<ChannelInput, kChannelCount> channels)
{
    Pass pass;
    pass.kind = kind;
    pass.channels = channels;
    return pass;
}

// Buffer A adds one to what it drew the frame before; Buffer B copies A; A also keeps B's
// value, which it reads before B has drawn. After n frames A holds n, B holds n (this frame's
// A) and A's copy of B holds n - 1 (the frame before's B).
TEST_F(Passes, BuffersFeedBackIntoThemselvesAndReadEachOtherInDrawingOrder)
{
    PassProject project;
    project.passes = {PassOf(PassKind::Image, {BufferInput(0), BufferInput(1)}),
                      PassOf(PassKind::BufferA, {BufferInput(0), BufferInput(1)}),
                      PassOf(PassKind::BufferB, {BufferInput(0)})};
    const wxString bufferA =
        "void mainImage(out vec4 c, in vec2 p)\n"
        "{\n"
        "    vec4 before = texelFetch(iChannel0, ivec2(p), 0);\n"
        "    c = vec4(before.r + 1.0, texelFetch(iChannel1, ivec2(p), 0).r, 0.0, 1.0);\n"
        "}\n";
    const wxString bufferB = "void mainImage(out vec4 c, in vec2 p) { c = texelFetch(iChannel0, ivec2(p), 0); }\n";
    // 10 frames: A = 10, B = 10, A's copy of B = 9, shown as tenths.
    const wxString image =
        "void mainImage(out vec4 c, in vec2 p)\n"
        "{\n"
        "    vec4 a = texelFetch(iChannel0, ivec2(p), 0), b = texelFetch(iChannel1, ivec2(p), 0);\n"
        "    c = vec4(a.r / 10.0, a.g / 10.0, b.r / 10.0, 1.0);\n"
        "}\n";
    Build(project, {bufferA, bufferB, {}, {}}, image);
    ASSERT_TRUE(m_reports.empty()) << m_reports;

    const std::string picture = Run(10);
    const std::vector<float> a = m_passes.ReadBuffer(0), b = m_passes.ReadBuffer(1);
    ASSERT_EQ(a.size(), size_t(kWidth * kHeight * 4));
    EXPECT_EQ(a[0], 10.0f);
    EXPECT_EQ(a[1], 9.0f);
    EXPECT_EQ(b[0], 10.0f);
    EXPECT_EQ(a[(kWidth * kHeight - 1) * 4], 10.0f) << "every pixel, the last too";
    EXPECT_EQ(Red(picture, 5, 5), 255);
    EXPECT_NEAR(Green(picture, 5, 5), 230, 1);  // 0.9
    EXPECT_EQ(static_cast<unsigned char>(picture[(5 * kWidth + 5) * 3 + 2]), 255);

    // Time restarted: every buffer from nothing again.
    m_passes.Clear();
    Run(3);
    EXPECT_EQ(m_passes.ReadBuffer(0)[0], 3.0f);
}

// A rebuild starts again only the passes whose text changed.
TEST_F(Passes, ARebuildClearsOnlyThePassesWhoseTextChanged)
{
    PassProject project;
    project.passes = {PassOf(PassKind::Image, {BufferInput(0)}), PassOf(PassKind::BufferA, {BufferInput(0)}),
                      PassOf(PassKind::BufferB, {BufferInput(1)})};
    const wxString counter =
        "void mainImage(out vec4 c, in vec2 p) { c = texelFetch(iChannel0, ivec2(p), 0) + 1.0; }\n";
    const wxString image = "void mainImage(out vec4 c, in vec2 p) { c = vec4(0.0); }\n";
    Build(project, {counter, counter, {}, {}}, image);
    Run(4);
    Build(project, {counter, counter + "// changed\n", {}, {}}, image);
    Run(1);
    EXPECT_EQ(m_passes.ReadBuffer(0)[0], 5.0f) << "A kept its frames";
    EXPECT_EQ(m_passes.ReadBuffer(1)[0], 1.0f) << "B started again";
}

// Row 0: down now; row 1: went down this frame; row 2: flips at each press.
TEST_F(Passes, TheKeyboardTextureHoldsItsThreeRows)
{
    PassProject project;
    ChannelInput keyboard;
    keyboard.source = ChannelSource::Keyboard;
    project.passes = {PassOf(PassKind::Image, {keyboard})};
    const wxString image =
        "void mainImage(out vec4 c, in vec2 p)\n"
        "{\n"
        "    c = vec4(texelFetch(iChannel0, ivec2(65, 0), 0).x,\n"
        "             texelFetch(iChannel0, ivec2(65, 1), 0).x,\n"
        "             texelFetch(iChannel0, ivec2(65, 2), 0).x, 1.0);\n"
        "}\n";
    Build(project, {}, image);
    ASSERT_TRUE(m_reports.empty()) << m_reports;
    const auto rows = [&](int frames) {
        const std::string picture = Run(frames);
        return std::to_string(Red(picture, 0, 0) / 255) + std::to_string(Green(picture, 0, 0) / 255) +
               std::to_string(static_cast<unsigned char>(picture[2]) / 255);
    };
    EXPECT_EQ(rows(1), "000");
    m_passes.Keyboard().Press(BrowserKeyCode('a'));
    EXPECT_EQ(rows(1), "111") << "the frame of the press";
    EXPECT_EQ(rows(1), "101") << "held";
    m_passes.Keyboard().Release(65);
    EXPECT_EQ(rows(1), "001") << "up, still toggled";
    m_passes.Keyboard().Press(65);
    m_passes.Keyboard().Release(65);
    EXPECT_EQ(rows(1), "010") << "pressed and let go within a frame: the second press toggles back";
}

// A 2 x 1 image, red then green, read nearest at x = 1.25 of its width: repeat wraps to the
// first texel, clamp holds the last. Its flip puts the file's first row at the top or bottom.
TEST_F(Passes, AChannelImageIsReadWithItsOwnWrap)
{
    TempFolder folder("channels");
    wxImage pair(2, 1);
    pair.SetRGB(0, 0, 255, 0, 0);
    pair.SetRGB(1, 0, 0, 255, 0);
    ASSERT_TRUE(pair.SaveFile(folder.Path(wxString("pair.png")), wxBITMAP_TYPE_PNG));
    const wxString image = "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel2, vec2(1.25, 0.5)); }\n";
    const struct {
        ChannelWrap wrap;
        bool red;
    } cases[] = {{ChannelWrap::Repeat, true}, {ChannelWrap::Clamp, false}};
    for (const auto& c : cases) {
        ChannelInput input;
        input.source = ChannelSource::ImageFile;
        input.imagePath = "pair.png";
        input.filter = ChannelFilter::Nearest;
        input.wrap = c.wrap;
        PassProject project;
        project.passes = {PassOf(PassKind::Image, {ChannelInput{}, ChannelInput{}, input})};
        Build(project, {}, image, {}, wxString::FromUTF8(folder.Path()));
        ASSERT_TRUE(m_reports.empty()) << m_reports;
        EXPECT_TRUE(m_notes.empty());
        const std::string picture = Run(1);
        EXPECT_EQ(Red(picture, 3, 3), c.red ? 255 : 0);
        EXPECT_EQ(Green(picture, 3, 3), c.red ? 0 : 255);
    }

    ChannelInput missing;
    missing.source = ChannelSource::ImageFile;
    missing.imagePath = "gone.png";
    PassProject project;
    project.passes = {PassOf(PassKind::Image, {missing})};
    Build(project, {}, "void mainImage(out vec4 c, in vec2 p) { c = texture(iChannel0, vec2(0.5)) + 0.25; }\n", {},
          wxString::FromUTF8(folder.Path()));
    ASSERT_EQ(m_notes.size(), 1u);
    EXPECT_TRUE(m_notes[0].Contains("Image, iChannel0")) << m_notes[0];
    EXPECT_EQ(Red(Run(1), 0, 0), 64) << "nothing reads transparent black";
}

// A plain script's iChannel0 and iChannel1 read what the texture slots hold, and nothing where
// a slot is empty; the Book of Shaders' u_tex0 reads the same.
TEST_F(Passes, APlainScriptsChannelsReadTheTextureSlots)
{
    TempFolder folder("slots");
    wxImage blue(4, 4);
    blue.SetRGB(wxRect(0, 0, 4, 4), 0, 0, 255);
    ASSERT_TRUE(blue.SaveFile(folder.Path(wxString("blue.png")), wxBITMAP_TYPE_PNG));
    m_slots[0].Load(true, folder.Path(wxString("blue.png")));
    ASSERT_NE(m_slots[0].Name(), 0u);
    Build(PassProject{}, {},
          "void mainImage(out vec4 c, in vec2 p)\n"
          "{ c = vec4(texture(iChannel1, vec2(0.5)).a, 0.0, texture(iChannel0, vec2(0.5)).b, 1.0); }\n");
    ASSERT_TRUE(m_reports.empty()) << m_reports;
    std::string picture = Run(1);
    EXPECT_EQ(static_cast<unsigned char>(picture[2]), 255) << "slot 0's blue";
    EXPECT_EQ(Red(picture, 0, 0), 0) << "slot 1 is empty: transparent black";

    Build(PassProject{}, {},
          "#version 120\nuniform sampler2D u_tex0;\nuniform vec2 u_tex0Resolution;\n"
          "void main() { gl_FragColor = vec4(u_tex0Resolution / 8.0, texture2D(u_tex0, vec2(0.5)).b, 1.0); }\n");
    ASSERT_TRUE(m_reports.empty()) << m_reports;
    picture = Run(1);
    EXPECT_EQ(Red(picture, 0, 0), 128) << "u_tex0Resolution is the image's size";
    EXPECT_EQ(static_cast<unsigned char>(picture[2]), 255);
}

// GLSL ES 3.00's built-ins that desktop GLSL 1.50 lacks build in a gallery text without a
// #version, Common included; and the editors' vertex and geometry texts are left out, saying so.
TEST_F(Passes, AGalleryTextIsGlslEs300WithItsOwnVertexStage)
{
    if (!g_gl.es3Shaders)
        GTEST_SKIP() << "this driver has no GLSL ES 3.00";
    wxString built;
    m_program.m_report = [&](const ShaderProgram::Outcome& outcome) { built = outcome.text; };
    m_program.SetCommon("float half1() { return unpackHalf2x16(packHalf2x16(vec2(0.5))).x; }\n");
    m_program.SetSources("void main() { gl_Position = vec4(2.0); }\n", {},
                         "void mainImage(out vec4 c, in vec2 p)\n"
                         "{\n"
                         "    uint bits = floatBitsToUint(1.0);\n"
                         "    c = vec4(bits == 0x3F800000u ? 1.0 : 0.0, half1(), intBitsToFloat(0), 1.0);\n"
                         "}\n");
    m_program.Build();
    ASSERT_TRUE(m_program.Linked()) << built;
    EXPECT_TRUE(built.Contains(kGalleryTextLeavesStagesOut)) << built;
    PassProject plain;
    m_passes.SetInputs(plain, {});
    const std::string picture = Run(1);
    EXPECT_EQ(Red(picture, 0, 0), 255) << "drawn over the whole view, whatever the vertex text said";
    EXPECT_NEAR(Green(picture, kWidth - 1, kHeight - 1), 128, 1);
}

}  // namespace
