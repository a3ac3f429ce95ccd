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

namespace {

// Buffer A adds one to what it drew the frame before (Common gives the step, so a pass built
// without Common in front fails); the Image pass shows Buffer A's count as red.
const char kCommon[] = "float Increment() { return 1.0; }\n";
const char kCounterBuffer[] =
    "void mainImage(out vec4 c, in vec2 p)\n"
    "{\n"
    "    c = texelFetch(iChannel0, ivec2(p), 0) + vec4(Increment(), 0.0, 0.0, 0.0);\n"
    "}\n";
const char kCounterImage[] =
    "void mainImage(out vec4 c, in vec2 p)\n"
    "{\n"
    "    c = vec4(texelFetch(iChannel0, ivec2(p), 0).r / 255.0, 0.0, 0.0, 1.0);\n"
    "}\n";
// Buffer A read by the Image pass and by itself.
const char kCounterProject[] = R"({
  "lumora": 1,
  "stages": {"fragment": "counter.frag"},
  "passes": [
    {"pass": "Image", "channels": [{"channel": 0, "input": "buffer A", "filter": "nearest"}]},
    {"pass": "Common", "file": "counter.common.glsl"},
    {"pass": "Buffer A", "file": "counter.bufferA.glsl",
     "channels": [{"channel": 0, "input": "buffer A", "filter": "nearest"}]}
  ]
}
)";

void WriteCounterProject(TempFolder& folder)
{
    folder.Write("counter.lumora", kCounterProject);
    folder.Write("counter.frag", kCounterImage);
    folder.Write("counter.common.glsl", kCommon);
    folder.Write("counter.bufferA.glsl", kCounterBuffer);
}

// Every pixel of the picture has the same colour; its red, or -1 where they differ.
int EvenRed(const wxImage& image)
{
    const int red = image.GetRed(0, 0);
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            if (image.GetRed(x, y) != red || image.GetGreen(x, y) != 0 || image.GetBlue(x, y) != 0)
                return -1;
    return red;
}

// Each of N frames steps the buffer and then draws the Image pass: the count is N.
TEST(RenderTool, AProjectsBufferBuildsUpOverTheFrames)
{
    TempFolder folder;
    WriteCounterProject(folder);
    for (int frames : {1, 7, 60}) {
        const std::string out = folder.Path("counter.png");
        const ProgramRun run = Render({"--script", folder.Path("counter.lumora"), "--frames", std::to_string(frames),
                                       "--size", "16x8", "-o", out});
        ASSERT_EQ(run.status, 0) << run.err;
        const wxImage image = ReadPng(out);
        ASSERT_TRUE(image.IsOk()) << frames;
        EXPECT_EQ(EvenRed(image), frames);
    }
}

std::string JsonString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\n')
            quoted += "\\n";
        else if (c == '"' || c == '\\')
            quoted += std::string("\\") + c;
        else
            quoted += c;
    }
    return quoted + "\"";
}

// A 1 x 2 image: its top row in (top), its bottom row in (bottom).
std::string WriteColumn(TempFolder& folder, const char* name, const unsigned char (&top)[3],
                        const unsigned char (&bottom)[3])
{
    AddPngHandler();
    wxImage image(1, 2);
    image.SetRGB(0, 0, top[0], top[1], top[2]);
    image.SetRGB(0, 1, bottom[0], bottom[1], bottom[2]);
    const std::string path = folder.Path(name);
    EXPECT_TRUE(image.SaveFile(path, wxBITMAP_TYPE_PNG));
    return path;
}

// The counter again, with an image beside it on iChannel1 (the gallery's flip: its top row at
// the top), a missing one on iChannel2 and a cube map on iChannel3, which read nothing.
const char kGalleryImage[] =
    "void mainImage(out vec4 c, in vec2 p)\n"
    "{\n"
    "    c = vec4(texelFetch(iChannel0, ivec2(p), 0).r / 255.0, texture(iChannel1, vec2(0.5, 0.75)).g,\n"
    "             texture(iChannel2, vec2(0.5)).b + texture(iChannel3, vec2(0.5)).b, 1.0);\n"
    "}\n";

std::string GalleryExport()
{
    const std::string buffer =
        R"({"channel": 0, "type": "buffer", "id": "4dXGR8", "filepath": "/media/previz/buffer00.png",)"
        R"( "sampler": {"filter": "nearest", "wrap": "clamp", "vflip": "false"}})";
    return R"({"Shader": {"info": {"id": "tst000", "name": "counter"}, "renderpass": [)"
           R"({"type": "common", "name": "Common", "inputs": [], "outputs": [], "code": )" +
           JsonString(kCommon) + R"(}, {"type": "buffer", "name": "Buffer A", "inputs": [)" + buffer +
           R"(], "outputs": [{"channel": 0, "id": "4dXGR8"}], "code": )" + JsonString(kCounterBuffer) +
           R"(}, {"type": "image", "name": "Image", "inputs": [)" + buffer +
           R"(, {"channel": 1, "type": "texture", "id": "t1", "filepath": "/media/a/column.png"},)"
           R"( {"channel": 2, "type": "texture", "id": "t2", "filepath": "/media/a/missing.png"},)"
           R"( {"channel": 3, "type": "cubemap", "id": "t3", "filepath": "/media/a/cube.png"}],)"
           R"( "outputs": [{"channel": 0, "id": "4dfGRr"}], "code": )" +
           JsonString(kGalleryImage) + "}]}}\n";
}

// The project a user would make of the same shader: the same texts in files, the same inputs.
const char kGalleryAsProject[] = R"({
  "lumora": 1,
  "stages": {"fragment": "image.frag"},
  "passes": [
    {"pass": "Image", "channels": [
      {"channel": 0, "input": "buffer A", "filter": "nearest"},
      {"channel": 1, "input": "image", "file": "column.png", "filter": "mipmap", "wrap": "repeat", "flip": true},
      {"channel": 2, "input": "image", "file": "missing.png", "filter": "mipmap", "wrap": "repeat", "flip": true},
      {"channel": 3, "input": "cubemap", "file": "cube.png"}
    ]},
    {"pass": "Common", "file": "counter.common.glsl"},
    {"pass": "Buffer A", "file": "counter.bufferA.glsl",
     "channels": [{"channel": 0, "input": "buffer A", "filter": "nearest"}]}
  ]
}
)";

TEST(RenderTool, AGalleryExportDrawsAsTheSameProjectDoes)
{
    TempFolder folder;
    folder.Write("export.json", GalleryExport());
    folder.Write("project.lumora", kGalleryAsProject);
    folder.Write("image.frag", kGalleryImage);
    folder.Write("counter.common.glsl", kCommon);
    folder.Write("counter.bufferA.glsl", kCounterBuffer);
    WriteColumn(folder, "column.png", {0, 180, 0}, {0, 40, 0});

    const std::string fromExport = folder.Path("export.png"), fromProject = folder.Path("project.png");
    const ProgramRun exported =
        Render({"--script", folder.Path("export.json"), "--frames", "5", "--size", "12x6", "-o", fromExport});
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_NE(exported.err.find("lumora-render: Image, iChannel2: the image " + folder.Path("missing.png") +
                                " is not there; it reads nothing."),
              std::string::npos)
        << exported.err;
    EXPECT_NE(exported.err.find("lumora-render: Image, iChannel3: cubemap input is not supported"), std::string::npos)
        << exported.err;
    const ProgramRun project =
        Render({"--script", folder.Path("project.lumora"), "--frames", "5", "--size", "12x6", "-o", fromProject});
    ASSERT_EQ(project.status, 0) << project.err;

    const wxImage a = ReadPng(fromExport), b = ReadPng(fromProject);
    ASSERT_TRUE(a.IsOk() && b.IsOk());
    EXPECT_EQ(a.GetRed(6, 3), 5) << "five frames of the buffer";
    EXPECT_EQ(a.GetGreen(6, 3), 180) << "the image's top row, found beside the export";
    EXPECT_EQ(a.GetBlue(6, 3), 0) << "what is missing reads nothing";
    ASSERT_EQ(a.GetWidth() * a.GetHeight(), b.GetWidth() * b.GetHeight());
    EXPECT_EQ(0, std::memcmp(a.GetData(), b.GetData(), size_t(a.GetWidth()) * a.GetHeight() * 3));
}

// --channel feeds the Image pass of a single text as the gallery reads textures (mipmapped,
// repeated, its top row at the top); without it, the texture slots feed iChannel0 and
// iChannel1 as in the window, each with its own wrap (slot 0 repeats, slot 1 clamps).
TEST(RenderTool, ChannelImagesAndTextureSlotsReachTheImagePass)
{
    TempFolder folder;
    const std::string column = WriteColumn(folder, "column.png", {200, 0, 0}, {0, 200, 0});
    // Red: iChannel0's top row; green: iChannel0 above its top, its bottom row where it
    // repeats; blue: iChannel1's top row.
    const std::string text = folder.Write("sample.frag",
                                          "void mainImage(out vec4 c, in vec2 p)\n"
                                          "{\n"
                                          "    c = vec4(texture(iChannel0, vec2(0.5, 0.75)).r,\n"
                                          "             texture(iChannel0, vec2(0.5, 1.25)).g,\n"
                                          "             texture(iChannel1, vec2(0.5, 0.75)).r, 1.0);\n"
                                          "}\n");
    const struct {
        std::vector<std::string> inputs;
        int red, green, blue;
    } cases[] = {
        {{"--channel", "0=" + column}, 200, 200, 0},
        {{"--channel", "1=" + column}, 0, 0, 200},
        {{"--texture0", column}, 200, 200, 0},
        {{"--texture1", column}, 0, 0, 200},
        // Once a channel is given, the others read only what is given to them.
        {{"--texture0", column, "--channel", "1=" + column}, 0, 0, 200},
    };
    for (const auto& c : cases) {
        const std::string out = folder.Path("channels.png");
        std::vector<std::string> arguments = {"--frag", text, "--size", "8x8", "-o", out};
        arguments.insert(arguments.end(), c.inputs.begin(), c.inputs.end());
        const ProgramRun run = Render(arguments);
        const std::string label = c.inputs[0] + " " + c.inputs.back();
        ASSERT_EQ(run.status, 0) << label << ": " << run.err;
        const wxImage image = ReadPng(out);
        ASSERT_TRUE(image.IsOk()) << label;
        EXPECT_EQ(image.GetRed(4, 4), c.red) << label;
        EXPECT_EQ(image.GetGreen(4, 4), c.green) << label;
        EXPECT_EQ(image.GetBlue(4, 4), c.blue) << label;
    }

    const ProgramRun missing =
        Render({"--frag", text, "--channel", "2=" + folder.Path("absent.png"), "-o", folder.Path("x.png")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("cannot read the image " + folder.Path("absent.png")), std::string::npos) << missing.err;
}

// What cannot be run is named on standard error, the run fails and no image is written.
TEST(RenderTool, RefusedProjectsAndExportsAndFailedPassesAreNamed)
{
    TempFolder folder;
    WriteCounterProject(folder);
    folder.Write("broken.bufferA.glsl", "void mainImage(out vec4 c, in vec2 p) { c = vec4(undeclaredThing); }\n");
    const auto project = [](const std::string& stages, const std::string& buffer) {
        return R"({"lumora": 1, "stages": )" + stages + R"(, "passes": [{"pass": "Buffer A", "file": ")" + buffer +
               R"("}]})";
    };
    const struct {
        const char* name;
        std::string text;
        std::vector<std::string> told;
    } cases[] = {
        {"outside.lumora",
         project(R"({"fragment": "../outside.frag"})", "counter.bufferA.glsl"),
         {"outside.lumora: ", "the path \"../outside.frag\" is refused"}},
        {"later.lumora", R"({"lumora": 2, "stages": {}})", {"later.lumora: "}},
        {"absent.lumora",
         project(R"({"fragment": "counter.frag"})", "absent.bufferA.glsl"),
         {"cannot read " + folder.Path("absent.bufferA.glsl"), "Buffer A"}},
        {"failing.lumora",
         project(R"({"fragment": "counter.frag"})", "broken.bufferA.glsl"),
         {"Compile error in Buffer A", "undeclaredThing"}},
        {"broken.json", R"({"Shader": {"renderpass": [)", {"broken.json: "}},
    };
    for (const auto& c : cases) {
        folder.Write(c.name, c.text);
        const std::string out = folder.Path("never.png");
        const ProgramRun run = Render({"--script", folder.Path(c.name), "-o", out});
        EXPECT_EQ(run.status, 1) << c.name;
        for (const std::string& told : c.told)
            EXPECT_NE(run.err.find(told), std::string::npos) << c.name << ": " << run.err;
        EXPECT_TRUE(ReadWholeFile(out).empty()) << c.name;
    }
}

}  // namespace
