// Frame time of a loaded model in the real GL view under Xvfb: the batched draw, the
// per-corner draw, and a bare reference that draws the same triangles from one vertex buffer
// with one glDrawElements call and the same fixed-function state.
//
// Frame time of the Screen object through a moving program (bench/shaders/ScreenTime: u_time
// only), from the frame's start until its swap has finished (glFinish): ScreenFrame/lumora is
// the view animating it, DrawFrame and SwapBuffers as its paint handler calls them;
// ScreenFrame/bare draws the same quad through the same texts compiled in a context of its
// own, on a canvas of the view's size (bench/BareScreen.h). scripts/bench runs these two
// apart, taking turns repetition by repetition.
//
// Frame time of a project of four buffer passes and the Image pass (bench/shaders/Passes*:
// each buffer half the one before it, half four octaves of value noise) at 800 x 450, from the
// frame's start until its swap has finished: PassFrame/lumora is the view animating it, given
// the project as a user gives it (the passes, the editors' texts, the Rebuild tool), with the
// view's sashes dragged to that size; PassFrame/bare runs the same five texts in a context of
// its own with bare GL calls into float targets of its own (bench/BarePasses.h), on a canvas of
// the same size, and swaps. Also run apart, taking turns.
//
// Opening the tiled bunny until its first frame is on screen (OpenToFirstFrame, below), the
// view beside a bare reading and drawing of the same file; also run apart, taking turns. The
// same through the Open command on a larger bunny (OpenToPicture), beside lumora-meshinfo.

#include <GL/gl.h>
#include <GL/glext.h>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/filefn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <wx/splitter.h>

#include "app/ui/FrameMain_cls.h"
#include "bench/BarePasses.h"
#include "bench/BareScreen.h"
#include "bench/BenchWindow.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "model/core/ModelFile.h"
#include "model/gl/Material.h"
#include "render/core/GLEntryPointTable.h"
#include "render/gl/ShaderProgram.h"
#include "render/ui/MainGLCanvas_cls.h"

namespace {

FrameMain_cls* g_frame = nullptr;

std::string Input(const char* name)
{
    const char* dir = std::getenv("LUMORA_BENCH_INPUTS");
    return std::string(dir ? dir : "bench-inputs") + "/" + name;
}

// The tiled bunny in the view, filling it or, far away, covering a few pixels: with little
// to rasterise, a frame shows what sending the triangles costs.
MainGLCanvas_cls* ViewWithModel(bool far = false)
{
    MainGLCanvas_cls* view = g_frame->glView;
    if (!view->Model().HasModel())
        view->LoadModel(Input("bunny-4x3.obj"));
    const Vec3d target{0.45, 0.1, 0};
    ViewState v;
    v.eye = far ? Vec3d{20.0, 12.0, 60.0} : Vec3d{1.0, 0.6, 3.0};
    v.forward = Normalise(target - v.eye);
    v.side = Normalise(Cross(v.forward, v.up));
    v.target = target;
    view->SetView(v);
    return view;
}

void ModelFrame(benchmark::State& state, bool batched, bool far)
{
    MainGLCanvas_cls* view = ViewWithModel(far);
    if (!view->Model().HasModel())
        return state.SkipWithError("missing input; run scripts/bench");
    view->Model().SetBatchedDraw(batched);
    view->MakeCurrent();
    view->DrawFrame();  // the first frame checks the model and makes its buffers
    glFinish();
    for (auto _ : state) {
        view->DrawFrame();
        glFinish();
    }
    view->Model().SetBatchedDraw(true);
}

// One frame of the view's own set-up and clear with the model's triangles drawn from buffers
// instead of through the view, under the camera, light and material RenderFrame sets; the
// view draws whatever built-in object its kind names, so callers choose kind 3 (none).
void DrawBareFrame(MainGLCanvas_cls* view, const BareBuffers& buffers)
{
    const wxString file = view->Model().m_fileName;
    view->Model().m_fileName.clear();
    view->DrawFrame();
    const ViewState& v = view->Control().m_view;
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadMatrixd(ViewRotation(v).data());
    glTranslated(-v.eye.x, -v.eye.y, -v.eye.z);
    static const GLfloat kLight[4] = {2.0f, 1.5f, 1.0f, 0.0f}, kWhite[4] = {1, 1, 1, 1};
    static const GLfloat kAmbient[4] = {0.5f, 0.2f, 0.1f, 1}, kDiffuse[4] = {0.2f, 0.5f, 0.8f, 1};
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glEnable(GL_LIGHTING);
    glEnable(GL_LIGHT0);
    glLightfv(GL_LIGHT0, GL_POSITION, kLight);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, kWhite);
    glLightfv(GL_LIGHT0, GL_SPECULAR, kWhite);
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, kAmbient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, kDiffuse);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, kShininess);
    buffers.Draw();
    glPopAttrib();
    glPopMatrix();
    view->Model().m_fileName = file;
}

// The same triangles as one buffer-object draw, inside the view's own frame set-up.
void BareReference(benchmark::State& state, bool far)
{
    MainGLCanvas_cls* view = ViewWithModel(far);
    const MeshModel& mesh = view->Model().m_mesh;
    if (mesh.positions.empty() || !g_gl.glGenBuffersARB)
        return state.SkipWithError("missing input or buffer objects");
    view->MakeCurrent();
    BareBuffers buffers(mesh);
    for (auto _ : state) {
        view->SetObjectKind(3);  // draws no built-in object either
        DrawBareFrame(view, buffers);
        glFinish();
    }
    buffers.Delete();
}

using Clock = std::chrono::steady_clock;

// Whether the back buffer's centre shows the script's colour at time 0, (0, 0.5, 0.5): the
// quad drawn through the program, not the clear colour or the fixed pipeline's.
bool ShowsScreenAtTimeZero(const wxSize& size)
{
    GLubyte rgba[4] = {};
    glReadBuffer(GL_BACK);
    glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    const auto near = [](int value, int expected) { return value >= expected - 3 && value <= expected + 3; };
    return near(rgba[0], 0) && near(rgba[1], 128) && near(rgba[2], 128);
}

double Seconds(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

std::string ScreenText(const char* extension)
{
    return ReadBenchFile(std::string(kScreenScript) + extension);
}

void LumoraScreenFrame(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    const wxString before[3] = {g_frame->stageSources[0], g_frame->stageSources[1], g_frame->stageSources[2]};
    const char* const extensions[3] = {".vert", ".geom", ".frag"};
    for (int stage = 0; stage < 3; ++stage)
        g_frame->stageSources[stage] = wxString::FromUTF8(ScreenText(extensions[stage]));
    view->SetObjectKind(kScreenObject);
    view->SetUseShader(true);
    view->RebuildProgram();
    // The build's report and the first timer-driven frames go by before the timing starts.
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    if (!view->Animating())
        state.SkipWithError("the screen program does not animate");
    else if (!view->MakeCurrent())
        state.SkipWithError("the view has no context");
    // The loop is not turned while timing, so the view's timer asks for no frame in between.
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        view->DrawFrame();
        view->SwapBuffers();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    if (!state.error_occurred()) {
        view->RestartTime();
        view->DrawFrame();
        if (!ShowsScreenAtTimeZero(view->GetClientSize()))
            state.SkipWithError("the view did not draw the screen program");
    }
    view->SetUseShader(false);
    view->SetObjectKind(0);
    for (int stage = 0; stage < 3; ++stage)
        g_frame->stageSources[stage] = before[stage];
    view->RebuildProgram();
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

void BareScreenFrame(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    BareCanvas* canvas = ShowBareCanvas(view->GetClientSize());
    wxWindow* frame = canvas->GetParent();
    if (canvas->GetScreenRect().Intersects(view->GetScreenRect())) {
        frame->Destroy();
        return state.SkipWithError("the bare canvas covers the view");
    }
    if (!canvas->MakeCurrent()) {
        frame->Destroy();
        return state.SkipWithError("the bare canvas has no context");
    }
    const BareScreenProgram screen = BuildBareScreenProgram(ScreenText(".vert"), ScreenText(".frag"));
    if (!screen.program) {
        frame->Destroy();
        return state.SkipWithError("the screen program did not build");
    }
    const wxSize size = canvas->GetClientSize();
    const Clock::time_point zero = Clock::now();
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        DrawBareScreenFrame(screen, size.x, size.y, float(Seconds(zero, start)));
        canvas->SwapBuffers();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    DrawBareScreenFrame(screen, size.x, size.y, 0.0f);
    if (!ShowsScreenAtTimeZero(size))
        state.SkipWithError("the bare program did not draw the screen");
    g_gl.glDeleteProgram(screen.program);
    frame->Destroy();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

const wxSize kPassViewSize(800, 450);

// The centre pixel of each side's first frame after a restart of time (lumora, bare), which
// both draw from cleared buffers at time 0: the two must agree.
GLubyte g_passCentres[2][4] = {};
bool g_passCentreRead[2] = {false, false};

// Reads it into g_passCentres, and into the side's counters, where the results show it.
void ReadPassCentre(int side, const wxSize& size, benchmark::State& state)
{
    glReadBuffer(GL_BACK);
    glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, g_passCentres[side]);
    g_passCentreRead[side] = true;
    state.counters["centre_r"] = g_passCentres[side][0];
    state.counters["centre_g"] = g_passCentres[side][1];
    state.counters["centre_b"] = g_passCentres[side][2];
}

// Empty when the sides agree, or only one has drawn yet; else what differs.
std::string PassCentresDiffer()
{
    if (!g_passCentreRead[0] || !g_passCentreRead[1])
        return {};
    for (int c = 0; c < 3; ++c) {
        if (std::abs(int(g_passCentres[0][c]) - int(g_passCentres[1][c])) > 2) {
            char text[96];
            std::snprintf(text, sizeof text, "the sides' first frames differ: %d %d %d against %d %d %d",
                          g_passCentres[0][0], g_passCentres[0][1], g_passCentres[0][2], g_passCentres[1][0],
                          g_passCentres[1][1], g_passCentres[1][2]);
            return text;
        }
    }
    return {};
}

// The sashes a user drags to give the view this client size; false when it cannot have it.
bool DragViewTo(const wxSize& size)
{
    MainGLCanvas_cls* view = g_frame->glView;
    for (int attempt = 0; attempt < 8 && view->GetClientSize() != size; ++attempt) {
        const wxSize have = view->GetClientSize();
        const int dx = size.x - have.x, dy = size.y - have.y;
        g_frame->lowerSplitter->SetSashPosition(g_frame->lowerSplitter->GetSashPosition() + dx);
        g_frame->viewSplitter->SetSashPosition(g_frame->viewSplitter->GetSashPosition() + dx);
        g_frame->outerSplitter->SetSashPosition(g_frame->outerSplitter->GetSashPosition() - dy);
        PumpUntil([] { return false; }, std::chrono::milliseconds(100));
    }
    return view->GetClientSize() == size;
}

void LumoraPassFrame(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    LeftPanel_cls* editors = g_frame->editorPanel;
    const int sashes[3] = {g_frame->outerSplitter->GetSashPosition(), g_frame->lowerSplitter->GetSashPosition(),
                           g_frame->viewSplitter->GetSashPosition()};
    const wxString imageBefore = editors->Editor(kFragmentStage)->GetText();
    // Sized before the passes move: a frame of them takes longer than the view's timer period,
    // so a turn of the loop would never run out of timer events while they animate. Nor is
    // the loop turned from the shader's switch to the end of the check frame.
    const bool sized = DragViewTo(kPassViewSize);
    GiveBenchPasses(g_frame);
    view->SetUseShader(true);
    if (!sized)
        state.SkipWithError("the view cannot be dragged to 800 x 450");
    else if (!view->Animating() || !view->Shader().Linked())
        state.SkipWithError("the passes did not build, or do not animate");
    else if (!view->MakeCurrent())
        state.SkipWithError("the view has no context");
    // A few frames before the timing starts: llvmpipe compiles each program's variant for the
    // state it is drawn in at its first draw.
    for (int warm = 0; warm < 3 && !state.error_occurred(); ++warm) {
        view->DrawFrame();
        view->SwapBuffers();
        glFinish();
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        view->DrawFrame();
        view->SwapBuffers();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    if (!state.error_occurred()) {
        view->RestartTime();
        view->DrawFrame();
        ReadPassCentre(0, view->GetClientSize(), state);
        if (view->ReadBuffer(3).empty())
            state.SkipWithError("the view drew no buffer pass");
        else if (const std::string differ = PassCentresDiffer(); !differ.empty())
            state.SkipWithError(differ.c_str());
    }
    view->SetUseShader(false);
    g_frame->SetProject(PassProject{});
    editors->Editor(kFragmentStage)->SetText(imageBefore);
    ClickRebuild(g_frame);
    g_frame->outerSplitter->SetSashPosition(sashes[0]);
    g_frame->lowerSplitter->SetSashPosition(sashes[1]);
    g_frame->viewSplitter->SetSashPosition(sashes[2]);
    PumpUntil([] { return false; }, std::chrono::milliseconds(100));
}

void BarePassFrame(benchmark::State& state)
{
    BareCanvas* canvas = ShowBareCanvas(kPassViewSize);
    wxWindow* frame = canvas->GetParent();
    const auto fail = [&](const char* why) {
        frame->Destroy();
        state.SkipWithError(why);
    };
    if (canvas->GetClientSize() != kPassViewSize)
        return fail("the bare canvas is not 800 x 450");
    if (!canvas->MakeCurrent())
        return fail("the bare canvas has no context");
    BarePasses passes;
    if (!passes.Build(ReadBarePassTexts())) {
        passes.Delete();
        return fail("the bare passes did not build");
    }
    const Clock::time_point zero = Clock::now();
    int frameNumber = 0;
    for (int warm = 0; warm < 3; ++warm) {
        passes.Frame(kPassViewSize.x, kPassViewSize.y, float(Seconds(zero, Clock::now())), frameNumber++);
        canvas->SwapBuffers();
        glFinish();
    }
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        passes.Frame(kPassViewSize.x, kPassViewSize.y, float(Seconds(zero, start)), frameNumber++);
        canvas->SwapBuffers();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
    }
    passes.Clear();
    passes.Frame(kPassViewSize.x, kPassViewSize.y, 0.0f, 0);
    ReadPassCentre(1, kPassViewSize, state);
    if (const std::string differ = PassCentresDiffer(); !differ.empty())
        state.SkipWithError(differ.c_str());
    passes.Delete();
    frame->Destroy();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
}

// Opening the tiled bunny until the first frame that shows it has been drawn and swapped,
// both sides timed from the moment a file has been chosen. OpenToFirstFrame/lumora is the
// view opening it as Object > open does after its chooser: LoadModel, then the paint it asks
// for, which checks the model and makes its buffers before drawing. OpenToFirstFrame/reference
// reads the same file with ReadModelFile (normals and checks included), puts it in buffer
// objects and draws one bare frame of it under the camera the view opens it with. scripts/bench
// runs the two apart, taking turns repetition by repetition.

// Gives freed heap memory back to the system, as the view does a second after it drops a
// model: each open on either side then starts as one a while after the last, on fresh pages,
// not on the heaps the open before left behind.
void TrimHeaps()
{
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

// Drops the view's model, so the next LoadModel reads the file again (the view does not read
// the path it already shows).
bool DropModel(MainGLCanvas_cls* view)
{
    if (!view->MakeCurrent())
        return false;
    view->Model().Clear();
    return true;
}

void LumoraOpenToFirstFrame(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    const wxString path = Input("bunny-4x3.obj");
    // Frames of the old scene the view painted while the file was read beside it.
    unsigned long paintsDuringRead = 0;
    for (auto _ : state) {
        if (!DropModel(view))
            return state.SkipWithError("the view has no context");
        // Whatever the last benchmark left to paint is painted before the timing starts.
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        TrimHeaps();
        const unsigned long before = view->FramesShown();
        const Clock::time_point start = Clock::now();
        if (view->LoadModel(path) != ModelProblem::None)
            return state.SkipWithError("missing input; run scripts/bench");
        // Counted after the read: the view paints the scene it shows while a long read runs.
        const unsigned long shown = view->FramesShown();
        paintsDuringRead += shown - before;
        const bool drawn = PumpUntil([&] { return view->FramesShown() > shown; });
        view->MakeCurrent();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (!drawn)
            return state.SkipWithError("the view drew no frame of the model");
    }
    state.counters["paints_during_read"] =
        benchmark::Counter(double(paintsDuringRead), benchmark::Counter::kAvgIterations);
}

void ReferenceOpenToFirstFrame(benchmark::State& state)
{
    MainGLCanvas_cls* view = g_frame->glView;
    const std::string path = Input("bunny-4x3.obj");
    // The camera the view opens the model with, for the bare frame.
    if (!DropModel(view) || view->LoadModel(path) != ModelProblem::None || !g_gl.glGenBuffersARB)
        return state.SkipWithError("missing input, context or buffer objects");
    const ViewState opened = view->Control().m_view;
    // The view's frame draws neither its model nor a built-in object; choosing none resets
    // the camera, so the opened one is put back.
    const wxString file = view->Model().m_fileName;
    view->Model().m_fileName.clear();
    view->SetObjectKind(3);
    view->SetView(opened);
    view->Model().m_fileName = file;
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    view->MakeCurrent();
    for (auto _ : state) {
        TrimHeaps();
        const Clock::time_point start = Clock::now();
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        if (!ReadModelFile(path, mesh, materials).read)
            return state.SkipWithError("the input could not be read");
        BareBuffers buffers(mesh);
        DrawBareFrame(view, buffers);
        view->SwapBuffers();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
        buffers.Delete();
    }
}

// Opening the bunny tiled 18 times (bench/tile_model, 1.25 M triangles) as the Open command
// does once its chooser has closed, until the first swap that shows the model has finished:
// OpenToPicture/lumora calls the main window's OpenModel with the chosen path, then lets the
// loop paint. OpenToPicture/meshinfo_and_frame is what that time is held against: the whole
// lumora-meshinfo process reading the same file (started, read, reported, reaped), plus one
// frame of that model in the view at its size, drawn and swapped from buffers already made.
// scripts/bench runs the two apart, taking turns repetition by repetition.

const char kTiledBunny[] = "bunny-6x3.obj";

bool TiledBunnyMissing(benchmark::State& state)
{
    if (wxFileExists(Input(kTiledBunny)))
        return false;
    state.SkipWithError(
        "no bunny-6x3.obj: scripts/bench makes it from the Stanford bunny in ../shared/models, "
        "which is absent");
    return true;
}

void LumoraOpenToPicture(benchmark::State& state)
{
    if (TiledBunnyMissing(state))
        return;
    MainGLCanvas_cls* view = g_frame->glView;
    const wxString path = Input(kTiledBunny);
    for (auto _ : state) {
        if (!DropModel(view))
            return state.SkipWithError("the view has no context");
        PumpUntil([] { return false; }, std::chrono::milliseconds(50));
        TrimHeaps();
        const Clock::time_point start = Clock::now();
        g_frame->OpenModel(path);
        if (view->Model().m_fileName != path)
            return state.SkipWithError("the model was not opened");
        const unsigned long shown = view->FramesShown();
        const bool drawn = PumpUntil([&] { return view->FramesShown() > shown; });
        view->MakeCurrent();
        glFinish();
        state.SetIterationTime(Seconds(start, Clock::now()));
        if (!drawn)
            return state.SkipWithError("the view drew no frame of the model");
    }
}

// The wall time of lumora-meshinfo on the file, its report thrown away; negative when it could
// not be run.
double MeshinfoSeconds(const std::string& file)
{
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0)
            dup2(null, STDOUT_FILENO);
        execl(LUMORA_MESHINFO_PATH, "lumora-meshinfo", file.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return Seconds(start, Clock::now());
}

void MeshinfoAndFrame(benchmark::State& state)
{
    if (TiledBunnyMissing(state))
        return;
    MainGLCanvas_cls* view = g_frame->glView;
    const std::string path = Input(kTiledBunny);
    // The model in the view as the open leaves it, its buffers made by a first frame.
    if (!DropModel(view) || view->LoadModel(path) != ModelProblem::None || !view->MakeCurrent())
        return state.SkipWithError("the model did not open in the view");
    view->DrawFrame();
    glFinish();
    PumpUntil([] { return false; }, std::chrono::milliseconds(50));
    view->MakeCurrent();
    for (auto _ : state) {
        TrimHeaps();
        const double read = MeshinfoSeconds(path);
        if (read < 0)
            return state.SkipWithError("lumora-meshinfo did not run");
        const Clock::time_point start = Clock::now();
        view->DrawFrame();
        view->SwapBuffers();
        glFinish();
        state.SetIterationTime(read + Seconds(start, Clock::now()));
    }
}

}  // namespace

BENCHMARK(BareScreenFrame)->Name("ScreenFrame/bare")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(LumoraScreenFrame)->Name("ScreenFrame/lumora")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BarePassFrame)->Name("PassFrame/bare")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(LumoraPassFrame)->Name("PassFrame/lumora")->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(BareReference, near, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, batched, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, per_corner, false, false)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK_CAPTURE(BareReference, far, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, batched_far, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(ModelFrame, per_corner_far, false, true)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Three opens a repetition on both sides, so neither takes its count from its own first open.
BENCHMARK(ReferenceOpenToFirstFrame)
    ->Name("OpenToFirstFrame/reference")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(LumoraOpenToFirstFrame)
    ->Name("OpenToFirstFrame/lumora")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

BENCHMARK(MeshinfoAndFrame)
    ->Name("OpenToPicture/meshinfo_and_frame")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);
BENCHMARK(LumoraOpenToPicture)
    ->Name("OpenToPicture/lumora")
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    g_frame = StartBenchWindow(argc, argv);
    if (!g_frame) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    StopBenchWindow();
    return 0;
}
