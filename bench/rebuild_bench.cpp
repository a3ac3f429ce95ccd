// Rebuild, from the command to the next frame on the screen, against a bare compile and link
// of the same three shader texts followed by one frame.
//
//   Rebuild/lumora  the ribbon's Rebuild click as the tool bar delivers it to the main window
//                   (the editor texts copied, the program rebuilt, the view refreshed), then
//                   the application's loop turned until the view has swapped its next frame.
//                   The shader switch is on, so that frame draws through the new program, as
//                   it does when a user rebuilds to look at the result.
//   Rebuild/live_past_delay
//                   with live rebuild on, a key typed into the fragment editor, then the
//                   loop turned until the view has swapped a frame drawn with the program
//                   built from the new text; the live rebuild's wait after the last key is
//                   taken off, so this compares with Rebuild/lumora directly.
//   Rebuild/bare    glCreateShader, glShaderSource and glCompileShader for each stage,
//                   glCreateProgram, glAttachShader, glLinkProgram, the six uniforms set, and
//                   one frame of the same sphere, with the same camera, light and material,
//                   through the program on a canvas of the view's size with its own context,
//                   swapped to the screen.
//
// Mesa's on-disk shader cache would answer every compile after the first from disk; it is
// switched off here, so both sides compile every time, as they do for a text the user has just
// edited. With MESA_SHADER_CACHE_DISABLE=false in the environment the cache stays on (a
// rebuild of unchanged texts) and the two figures are named .../bare_shader_cache and
// .../lumora_shader_cache.

#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glu.h>

#include <benchmark/benchmark.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/ribbon/toolbar.h>
#include <wx/richtext/richtextctrl.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "bench/BenchWindow.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "render/core/GLEntryPointTable.h"
#include "render/core/ShaderText.h"
#include "render/core/ShapeGeometry.h"
#include "render/ui/MainGLCanvas_cls.h"

namespace {

using Clock = std::chrono::steady_clock;

FrameMain_cls* g_frame = nullptr;
// How long a live rebuild waits after the last key.
constexpr double kLiveRebuildDelay = 0.4;

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

void LumoraRebuild(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    view->SetUseShader(true);
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    for (auto _ : state) {
        const unsigned long frames = view->FramesShown();
        const Clock::time_point start = Clock::now();
        wxRibbonToolBarEvent click(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_REBUILD);
        g_frame->GetEventHandler()->ProcessEvent(click);
        if (!PumpUntil([&] { return view->FramesShown() > frames; }, std::chrono::seconds(10)))
            return state.SkipWithError("no frame after the rebuild");
        state.SetIterationTime(Seconds(start, Clock::now()));
        // Let the posted build message and any late turn of the loop go before the next click.
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    view->SetUseShader(false);
    if (!view->Shader().Linked())
        state.SkipWithError("the default shaders did not link");
}

void LiveRebuild(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    ShaderTextCtrl_cls* fragment = g_frame->editorPanel->Editor(2);
    wxRichTextCtrl* text = fragment->GetTextCtrl();
    view->SetUseShader(true);
    g_frame->SetLiveRebuild(true);
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    for (auto _ : state) {
        const GLuint before = view->Shader().m_program;
        const unsigned long frames = view->FramesShown();
        text->SetInsertionPointEnd();
        // A blank at the end: the text changes, so nothing can come from a cache, and still builds.
        wxKeyEvent key(wxEVT_CHAR);
        key.m_keyCode = key.m_uniChar = ' ';
        key.SetId(text->GetId());
        key.SetEventObject(text);
        const Clock::time_point start = Clock::now();
        text->GetEventHandler()->ProcessEvent(key);
        // Typing repaints the editor, not the view: the view's next frame is the rebuild's.
        if (!PumpUntil([&] { return view->Shader().m_program != before && view->FramesShown() > frames; },
                       std::chrono::seconds(10)))
            return state.SkipWithError("no frame with a live-built program");
        state.SetIterationTime(Seconds(start, Clock::now()) - kLiveRebuildDelay);
        PumpUntil([] { return false; }, std::chrono::milliseconds(20));
    }
    g_frame->SetLiveRebuild(false);
    view->SetUseShader(false);
    if (!view->Shader().Linked())
        state.SkipWithError("the typed shader did not link");
}

// The sphere the view draws, as one display list of this context.
GLuint CompileSphere()
{
    const GLuint list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    glEnable(GL_NORMALIZE);
    glBegin(GL_TRIANGLES);
    for (const Triangle& t : SphereTriangles()) {
        for (const Vec3d& v : {t.a, t.b, t.c}) {
            const Vec3d n = Normalise(v);
            const TexCoord tc = PlanarTexCoord(v);
            glNormal3d(n.x, n.y, n.z);
            glTexCoord2d(tc.s, tc.t);
            glVertex3d(v.x, v.y, v.z);
        }
    }
    glEnd();
    glEndList();
    return list;
}

GLuint CompileAndLink(const wxCharBuffer (&texts)[3])
{
    static const GLenum kTypes[3] = {GL_VERTEX_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER};
    GLuint shaders[3];
    GLint compiled = 0, allCompiled = 1;
    for (int stage = 0; stage < 3; ++stage) {
        shaders[stage] = g_gl.glCreateShader(kTypes[stage]);
        const GLchar* source = texts[stage].data();
        g_gl.glShaderSource(shaders[stage], 1, &source, nullptr);
        g_gl.glCompileShader(shaders[stage]);
        g_gl.glGetShaderiv(shaders[stage], GL_COMPILE_STATUS, &compiled);
        allCompiled &= compiled;
    }
    const GLuint program = g_gl.glCreateProgram();
    for (GLuint shader : shaders)
        g_gl.glAttachShader(program, shader);
    g_gl.glLinkProgram(program);
    GLint linked = 0;
    g_gl.glGetProgramiv(program, GL_LINK_STATUS, &linked);
    for (GLuint shader : shaders)
        g_gl.glDeleteShader(shader);
    if (!allCompiled || !linked) {
        g_gl.glDeleteProgram(program);
        return 0;
    }
    return program;
}

void BareFrame(GLuint program, GLuint sphere, const wxSize& size)
{
    static const GLfloat kLight[4] = {2.0f, 1.5f, 1.0f, 0.0f}, kWhite[4] = {1, 1, 1, 1};
    static const GLfloat kAmbient[4] = {0.5f, 0.2f, 0.1f, 1}, kDiffuse[4] = {0.2f, 0.5f, 0.8f, 1};
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glEnable(GL_DEPTH_TEST);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glViewport(0, 0, size.x, size.y);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(35.0, size.y > 0 ? double(size.x) / size.y : 1.0, 0.03, 150.0);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslated(0, 0, -5);
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, kLight);
    glLightfv(GL_LIGHT0, GL_AMBIENT, kWhite);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kWhite);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 20.0f);
    g_gl.glUseProgram(program);
    struct IntUniform {
        const char* name;
        GLint value;
    };
    static const IntUniform kInts[] = {
        {"lightNumber", 1}, {"textureMode", 0}, {"textureImage0", 0}, {"textureImage1", 1}};
    for (const IntUniform& uniform : kInts)
        g_gl.glUniform1i(g_gl.glGetUniformLocation(program, uniform.name), uniform.value);
    g_gl.glUniform1f(g_gl.glGetUniformLocation(program, "parameter0"), 0.0f);
    g_gl.glUniform1f(g_gl.glGetUniformLocation(program, "parameter1"), 0.0f);
    glCallList(sphere);
    g_gl.glUseProgram(0);
    glPopAttrib();
}

void BareRebuild(benchmark::State& state)
{
    BareCanvas* canvas = ShowBareCanvas(g_frame->glView->GetClientSize());
    wxWindow* frame = canvas->GetParent();
    if (!canvas->MakeCurrent()) {
        frame->Destroy();
        return state.SkipWithError("the bare canvas has no context");
    }
    const GLuint sphere = CompileSphere();
    const ShaderProgram& shader = g_frame->glView->Shader();
    const wxCharBuffer texts[3] = {ShaderSourceBytes(shader.m_vertexSource), ShaderSourceBytes(shader.m_geometrySource),
                                   ShaderSourceBytes(shader.m_fragmentSource)};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        const GLuint program = CompileAndLink(texts);
        BareFrame(program, sphere, canvas->GetClientSize());
        canvas->SwapBuffers();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (program == 0)
            return state.SkipWithError("the shaders did not build");
        g_gl.glDeleteProgram(program);
        glFinish();
    }
    glDeleteLists(sphere, 1);
    frame->Destroy();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

}  // namespace

int main(int argc, char** argv)
{
    const char* cache = std::getenv("MESA_SHADER_CACHE_DISABLE");
    const bool cached = cache && std::string(cache) == "false";
    if (!cached)
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    const std::string suffix = cached ? "_shader_cache" : "";
    benchmark::RegisterBenchmark(("Rebuild/bare" + suffix).c_str(), BareRebuild)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark(("Rebuild/lumora" + suffix).c_str(), LumoraRebuild)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    if (!cached) {
        benchmark::RegisterBenchmark("Rebuild/live_past_delay", LiveRebuild)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    g_frame = StartBenchWindow(argc, argv);
    if (!g_frame || g_frame->glView->FramesShown() == 0) {
        std::fprintf(stderr, "no display, or the view showed no frame\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    StopBenchWindow();
    return 0;
}
