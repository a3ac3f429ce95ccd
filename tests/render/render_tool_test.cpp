// lumora-render as users and scripts run it: a child process with no display in its
// environment, its exit status, what it prints and the PNG it writes.

#include <gtest/gtest.h>
#include <wx/image.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "support/RunProgram.h"
#include "support/TempFolder.h"

namespace {

// Neither X nor Wayland: the program must not need a display server.
const std::vector<std::string> kNoDisplay = {"DISPLAY", "WAYLAND_DISPLAY"};

ProgramRun Render(const std::vector<std::string>& arguments, const std::string& workingFolder = {})
{
    std::vector<std::string> command = {LUMORA_RENDER_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunProgram(command, kNoDisplay, workingFolder);
}

void AddPngHandler()
{
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
}

wxImage ReadPng(const std::string& path)
{
    AddPngHandler();
    wxImage image;
    image.LoadFile(path, wxBITMAP_TYPE_PNG);
    return image;
}

TEST(RenderTool, DrawsTheDefaultSphereWithNoDisplay)
{
    TempFolder folder;
    const std::string out = folder.Path("sphere.png");
    const ProgramRun run = Render({"--size", "160x120", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage image = ReadPng(out);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetWidth(), 160);
    EXPECT_EQ(image.GetHeight(), 120);
    // Grey around the lit sphere, which the first row of the file shows at the top.
    EXPECT_EQ(image.GetRed(2, 2), 128);
    EXPECT_EQ(image.GetBlue(157, 117), 128);
    EXPECT_NE(image.GetRed(80, 60), 128);
    // The default shaders' diffuse blue lights the top right more than the bottom left.
    EXPECT_GT(image.GetBlue(95, 45), image.GetBlue(65, 75));
}

TEST(RenderTool, CompileErrorIsPrintedAsTheErrorWindowShowsIt)
{
    TempFolder folder;
    const std::string fragment = folder.Write("broken.frag", "void main() { gl_FragColor = vec4(notDeclared); }\n");
    const std::string out = folder.Path("never.png");
    const ProgramRun run = Render({"--frag", fragment, "-o", out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err.rfind("Compile error in Fragment Shader\n", 0), 0u) << run.err;
    EXPECT_NE(run.err.find("notDeclared"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("Linking error in Link\n"), std::string::npos) << run.err;
    EXPECT_TRUE(ReadWholeFile(out).empty()) << "a failed build writes no image";
}

// The time uniforms follow --time and --frames, the parameters --param0, on the screen quad.
TEST(RenderTool, TimeFramesAndParametersReachTheUniforms)
{
    TempFolder folder;
    const std::string fragment =
        folder.Write("inputs.frag",
                     "uniform float u_time;\nuniform int u_frame;\nuniform float parameter0;\n"
                     "void main() { gl_FragColor = vec4(u_time, float(u_frame) / 255.0, parameter0, 1.0); }\n");
    struct Case {
        std::vector<std::string> arguments;
        int red, green, blue;
    };
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{"--time", "0.5"}, 128, 0, 0},
        // Frame 30 of 31 is half a second after the first.
        {{"--time", "0.25", "--frames", "31"}, 191, 30, 0},
        {{"--param0", "0.2"}, 0, 0, 51},
    };
    for (const Case& c : cases) {
        const std::string out = folder.Path("inputs.png");
        std::vector<std::string> arguments = {"--frag", fragment, "--object", "screen", "--size", "8x8", "-o", out};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        const ProgramRun run = Render(arguments);
        ASSERT_EQ(run.status, 0) << run.err;
        const wxImage image = ReadPng(out);
        ASSERT_TRUE(image.IsOk());
        EXPECT_NEAR(image.GetRed(4, 4), c.red, 1) << c.arguments.size();
        EXPECT_EQ(image.GetGreen(4, 4), c.green) << c.arguments.size();
        EXPECT_NEAR(image.GetBlue(4, 4), c.blue, 1) << c.arguments.size();
    }
}

// A script is the stage files of one base name; a stage it has no file for is left out.
TEST(RenderTool, ScriptTakesTheStagesItHas)
{
    TempFolder folder;
    folder.Write("flat.frag", "void main() { gl_FragColor = vec4(0.0, 0.4, 0.0, 1.0); }\n");
    const std::string out = folder.Path("script.png");
    const ProgramRun run = Render({"--script", folder.Path("flat"), "--size", "32x32", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage image = ReadPng(out);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetGreen(16, 16), 102);
    EXPECT_EQ(image.GetRed(16, 16), 0);
}

// Stage files are read by the window's rule: a control character (one an editor key once
// typed unseen) leaves the file text; a NUL marks a file that is not.
TEST(RenderTool, ReadsStageFilesWithControlCharactersAndRefusesNul)
{
    TempFolder folder;
    const std::string body = "void main() { gl_FragColor = vec4(0.0, 0.4, 0.0, 1.0); }\n";
    const std::string out = folder.Path("control.png");
    const std::string control = folder.Write("control.frag", "// saved with a stray key\x13\n" + body);
    const ProgramRun run = Render({"--frag", control, "--size", "32x32", "-o", out});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("control.frag holds a control character on line 1"), std::string::npos) << run.err;
    const wxImage image = ReadPng(out);
    ASSERT_TRUE(image.IsOk());
    EXPECT_EQ(image.GetGreen(16, 16), 102);

    const std::string nul = folder.Write("nul.frag", std::string("// \0\n", 5) + body);
    const ProgramRun refused = Render({"--frag", nul, "-o", folder.Path("nul.png")});
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.err.find("cannot read"), std::string::npos) << refused.err;
}

TEST(RenderTool, HelpAndRefusedCommandLines)
{
    const ProgramRun help = Render({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out.rfind("Usage: lumora-render ", 0), 0u) << help.out;

    const ProgramRun refused = Render({"--size", "10", "-o", "x.png"});
    EXPECT_EQ(refused.status, 2);
    EXPECT_NE(refused.err.find("--size takes WIDTHxHEIGHT"), std::string::npos) << refused.err;

    TempFolder folder;
    const ProgramRun missing = Render({"--frag", folder.Path("absent.frag"), "-o", folder.Path("x.png")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read"), std::string::npos) << missing.err;
}

}  // namespace

namespace {

// A model file replaces the sphere and is framed; a texture file reaches its sampler. (A model
// draws with its own materials' textures, as in the window, so the slot is shown on the quad.)
TEST(RenderTool, ModelAndTextureFilesAreDrawn)
{
    TempFolder folder;
    // A small square far from the origin: drawn at all only if the camera frames it.
    const std::string model = folder.Write("square.obj",
                                           "v 100 100 0\nv 101 100 0\nv 101 101 0\nv 100 101 0\n"
                                           "f 1 2 3 4\n");
    const std::string flat = folder.Write("flat.frag", "void main() { gl_FragColor = vec4(0.8, 0.2, 0.0, 1.0); }\n");
    const std::string modelOut = folder.Path("model.png");
    const ProgramRun drawn = Render({"--frag", flat, "--model", model, "--size", "64x64", "-o", modelOut});
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    const wxImage square = ReadPng(modelOut);
    ASSERT_TRUE(square.IsOk());
    EXPECT_EQ(square.GetRed(32, 32), 204);
    EXPECT_EQ(square.GetGreen(32, 32), 51);
    EXPECT_EQ(square.GetRed(0, 0), 128);  // the square leaves a margin

    AddPngHandler();
    wxImage red(4, 4);
    red.SetRGB(wxRect(0, 0, 4, 4), 200, 10, 10);
    const std::string texture = folder.Path("red.png");
    ASSERT_TRUE(red.SaveFile(texture, wxBITMAP_TYPE_PNG));
    const std::string sample =
        folder.Write("sample.frag",
                     "uniform sampler2D textureImage0;\n"
                     "void main() { gl_FragColor = texture2D(textureImage0, gl_TexCoord[0].st); }\n");
    const std::string vertex =
        folder.Write("pass.vert", "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n");
    const std::string quadOut = folder.Path("quad.png");
    const ProgramRun sampled = Render({"--vert", vertex, "--frag", sample, "--object", "screen", "--texture0", texture,
                                       "--size", "16x16", "-o", quadOut});
    ASSERT_EQ(sampled.status, 0) << sampled.err;
    const wxImage quad = ReadPng(quadOut);
    ASSERT_TRUE(quad.IsOk());
    EXPECT_EQ(quad.GetRed(8, 8), 200);
    EXPECT_EQ(quad.GetBlue(8, 8), 10);

    const ProgramRun missing = Render({"--model", folder.Path("absent.obj"), "-o", modelOut});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("absent.obj was not opened: it cannot be opened."), std::string::npos) << missing.err;
    const ProgramRun noImage = Render({"--texture1", folder.Path("absent.png"), "-o", modelOut});
    EXPECT_EQ(noImage.status, 1);
    EXPECT_NE(noImage.err.find("cannot read the image"), std::string::npos) << noImage.err;
}

// A point cloud is drawn: with the default program, whose geometry stage takes triangles,
// through the fixed pipeline, which a warning says once; with a fragment stage alone, through
// it.
TEST(RenderTool, PointsAreDrawnAndAGeometryStageIsWarnedOfOnce)
{
    TempFolder folder;
    const std::string cloud = folder.Write("cloud.ply",
                                           "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\n"
                                           "property float y\nproperty float z\nend_header\n"
                                           "0 0 0\n1 0 0\n0 1 0\n1 1 0\n0.5 0.5 0\n");
    const std::string flat = folder.Write("flat.frag", "void main() { gl_FragColor = vec4(1.0, 0.0, 1.0, 1.0); }\n");
    const std::string warning =
        "lumora-render: Warning: the model's points and lines are drawn without the program: its geometry stage "
        "takes triangles.";
    const struct {
        const char* name;
        std::vector<std::string> stages;
        bool warned;
    } cases[] = {
        {"the default program", {}, true},
        {"a fragment stage alone", {"--frag", flat}, false},
    };
    for (const auto& c : cases) {
        const std::string out = folder.Path("cloud.png");
        std::vector<std::string> arguments = c.stages;
        arguments.insert(arguments.end(), {"--model", cloud, "--frames", "3", "--size", "64x64", "-o", out});
        const ProgramRun run = Render(arguments);
        ASSERT_EQ(run.status, 0) << c.name << ": " << run.err;
        size_t warnings = 0;
        for (size_t at = run.err.find(warning); at != std::string::npos; at = run.err.find(warning, at + 1))
            ++warnings;
        EXPECT_EQ(warnings, c.warned ? 1u : 0u) << c.name << ": " << run.err;
        const wxImage image = ReadPng(out);
        ASSERT_TRUE(image.IsOk()) << c.name;
        int drawn = 0, magenta = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                drawn += image.GetRed(x, y) != 128 || image.GetGreen(x, y) != 128 || image.GetBlue(x, y) != 128;
                magenta += image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 0 && image.GetBlue(x, y) == 255;
            }
        EXPECT_GE(drawn, 5) << c.name << ": every point shows";
        EXPECT_LE(drawn, 5 * 4) << c.name << ": points of two pixels, nothing else";
        EXPECT_EQ(magenta, c.warned ? 0 : drawn) << c.name;
    }
}

// Started anywhere, the program finds its data as the window does: a material without an
// image shows the white image, the default shaders are found, and the files on the command
// line are still named from where it was started.
TEST(RenderTool, StartedOutsideItsDataFolderItFindsItsData)
{
    TempFolder folder;
    folder.Write("plain.mtl", "newmtl plain\nKd 0.2 0.4 0.6\n");
    folder.Write("square.obj",
                 "mtllib plain.mtl\nv -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                 "vn 0 0 1\nusemtl plain\nf 1/1/1 2/2/1 3/3/1 4/4/1\n");
    folder.Write("pass.vert", "void main() { gl_TexCoord[0] = gl_MultiTexCoord0; gl_Position = ftransform(); }\n");
    folder.Write("sample.frag",
                 "uniform sampler2D textureImage0;\n"
                 "void main() { gl_FragColor = texture2D(textureImage0, gl_TexCoord[0].st); }\n");
    const ProgramRun run = Render(
        {"--vert", "pass.vert", "--frag", "sample.frag", "--model", "square.obj", "--size", "32x32", "-o", "out.png"},
        folder.Path(""));
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage image = ReadPng(folder.Path("out.png"));
    ASSERT_TRUE(image.IsOk()) << "written where it was started";
    EXPECT_EQ(image.GetRed(16, 16), 255) << "the white image, not the black of none";
    EXPECT_EQ(image.GetBlue(16, 16), 255);

    const ProgramRun sphere = Render({"--size", "32x32", "-o", "sphere.png"}, folder.Path(""));
    ASSERT_EQ(sphere.status, 0) << sphere.err;
    EXPECT_TRUE(ReadPng(folder.Path("sphere.png")).IsOk()) << "the default shaders are found";
}

// The pointer reaches the mouse uniforms as the view's pointer does, and a uniform of the
// conventions declared with another type is named, as the window's build report names it.
TEST(RenderTool, MouseUniformsAndMistypedUniforms)
{
    TempFolder folder;
    const std::string frag = folder.Write("mouse.frag",
                                          "uniform vec4 iMouse;\n"
                                          "uniform float iFrame;\n"
                                          "void main() {\n"
                                          "    gl_FragColor = vec4(iMouse.x / 64.0, iMouse.y / 64.0,\n"
                                          "                        iMouse.z > 0.0 ? 1.0 : iFrame, 1.0);\n"
                                          "}\n");
    const struct {
        const char* mouse;
        int red, green, blue;
    } cases[] = {{"16,32", 64, 128, 0}, {"48,8,2,2", 191, 32, 255}};
    for (const auto& c : cases) {
        const std::string out = folder.Path("mouse.png");
        const ProgramRun run =
            Render({"--frag", frag, "--object", "screen", "--mouse", c.mouse, "--size", "16x16", "-o", out});
        ASSERT_EQ(run.status, 0) << run.err;
        EXPECT_NE(run.err.find("Warning: uniform iFrame is declared as float"), std::string::npos) << run.err;
        const wxImage image = ReadPng(out);
        ASSERT_TRUE(image.IsOk());
        EXPECT_NEAR(image.GetRed(8, 8), c.red, 1) << c.mouse;
        EXPECT_NEAR(image.GetGreen(8, 8), c.green, 1) << c.mouse;
        EXPECT_EQ(image.GetBlue(8, 8), c.blue) << c.mouse;
    }
}

}  // namespace

namespace {

// Where EGL gives no desktop OpenGL, a GLX pbuffer on the display stands in; forced here, it
// draws the frame EGL draws, pixel for pixel. Needs a display: the suite runs on one.
TEST(RenderTool, TheGlxFallbackDrawsWhatEglDraws)
{
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display for GLX";
    TempFolder folder;
    const std::string egl = folder.Path("egl.png"), glx = folder.Path("glx.png");
    ASSERT_EQ(Render({"--size", "96x72", "-o", egl}).status, 0);
    setenv("LUMORA_RENDER_CONTEXT", "glx", 1);
    const ProgramRun run = RunProgram({LUMORA_RENDER_PATH, "--size", "96x72", "-o", glx});
    unsetenv("LUMORA_RENDER_CONTEXT");
    ASSERT_EQ(run.status, 0) << run.err;
    const wxImage a = ReadPng(egl), b = ReadPng(glx);
    ASSERT_TRUE(a.IsOk() && b.IsOk());
    ASSERT_EQ(a.GetWidth() * a.GetHeight(), b.GetWidth() * b.GetHeight());
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3));
}

}  // namespace
