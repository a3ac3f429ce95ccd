/*
 * Runs Lumora's main window inside a benchmark process with an event loop the caller turns.
 * StartBenchWindow must come first: it sets g_frame and g_loop, which PumpOnce, PumpUntil and
 * StopBenchWindow then use. StopBenchWindow undoes the start in reverse and removes the run's
 * state folder. The rest gives the benchmarks their references: a bare GL canvas beside the view,
 * a model in buffer objects, and the pass project handed to the window as a user would.
 */
#include "bench/BenchWindow.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <wx/app.h>
#include <wx/display.h>
#include <wx/evtloop.h>
#include <wx/frame.h>
#include <wx/ribbon/toolbar.h>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "app/ui/Startup.h"
#include "bench/BarePasses.h"
#include "editor/ui/LeftPanel_cls.h"
#include "editor/ui/ShaderTextCtrl_cls.h"
#include "model/core/MeshModel.h"
#include "render/core/GLEntryPointTable.h"
#include "render/ui/MainGLCanvas_cls.h"

namespace {

FrameMain_cls* g_frame = nullptr;
StartedLumora g_lumora;
wxGUIEventLoop* g_loop = nullptr;
// Empty when mkdtemp failed, so StopBenchWindow then removes nothing.
std::string g_stateHome;

}  // namespace

FrameMain_cls* StartBenchWindow(int& argc, char** argv)
{
    // Typing starts recovery files and live rebuild writes the settings: both go to a folder
    // of this run, never the user's.
    static char stateHome[] = "/tmp/lumora-bench-XXXXXX";
    // mkdtemp rewrites the X's in place, hence a writable array; on failure the environment is
    // left unchanged.
    if (mkdtemp(stateHome)) {
        g_stateHome = stateHome;
        setenv("XDG_STATE_HOME", stateHome, 1);
        setenv("XDG_CONFIG_HOME", stateHome, 1);
    }
    wxApp::SetInstance(new wxApp);
    // The plain wxApp instance must be set before wxEntryStart, which fails without a display.
    if (!wxEntryStart(argc, argv))
        return nullptr;
    // As the program starts, without its quit signals and recovery offer: the benchmark ends
    // itself, and a question would stop its loop.
    g_lumora = StartLumora({.quitSignalsCloseWindow = false, .offerRecovery = false, .files = {}, .launchFolder = {}});
    g_frame = g_lumora.frame;
    g_loop = new wxGUIEventLoop;
    // PumpOnce yields through this loop, so it must be active before the first pump.
    wxEventLoopBase::SetActive(g_loop);
    // The result is not checked: after ten seconds without a frame the window is returned anyway.
    PumpUntil([] { return g_frame->glView->FramesShown() > 0; }, std::chrono::seconds(10));
    return g_frame;
}

void PumpOnce()
{
    g_loop->YieldFor(wxEVT_CATEGORY_ALL);
    wxTheApp->ProcessPendingEvents();
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // done() is tested before any pump, so a condition that already holds returns at once. The
    // deadline is checked only between pumps, so one slow turn can run past it.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        PumpOnce();
    }
    return true;
}

void StopBenchWindow()
{
    if (g_frame)
        g_frame->Destroy();
    // The window is destroyed by the toolkit later, so one more turn runs before the loop is taken
    // away.
    PumpOnce();
    wxEventLoopBase::SetActive(nullptr);
    delete g_loop;
    // The locale is released while the toolkit is still up, before wxEntryCleanup.
    g_lumora.locale.reset();
    wxEntryCleanup();
    if (!g_stateHome.empty())
        std::filesystem::remove_all(g_stateHome);
}

BareCanvas* ShowBareCanvas(const wxSize& size)
{
    // The list ends with 0: a one-bit stencil and a 16-bit depth buffer.
    static const int kAttributes[] = {WX_GL_DOUBLEBUFFER, WX_GL_RGBA, WX_GL_STENCIL_SIZE, 1, WX_GL_DEPTH_SIZE, 16, 0};
    const wxRect screen = wxDisplay(0u).GetGeometry();
    // On a 1920-wide screen at x 0 with an 800-wide canvas: GetRight is 1919, so x is 1099, 80
    // pixels down.
    auto* frame = new wxFrame(nullptr, wxID_ANY, "bare", wxPoint(screen.GetRight() - size.x - 20, 80), wxDefaultSize);
    auto* canvas = new BareCanvas(frame, kAttributes);
    frame->SetClientSize(size);
    frame->Show(true);
    PumpUntil([&] { return canvas->IsShownOnScreen(); }, std::chrono::seconds(10));
    // done() never holds, so this always pumps the full 200 ms for the window to settle.
    PumpUntil([] { return false; }, std::chrono::milliseconds(200));
    return canvas;
}

BareBuffers::BareBuffers(const MeshModel& mesh) : m_count(int(mesh.positionIndices.size()))
{
    g_gl.glGenBuffersARB(3, m_ids);
    // Sizes in bytes are element count times element size; each target is unbound afterwards.
    const auto upload = [](GLuint buffer, GLenum target, const auto& array) {
        g_gl.glBindBufferARB(target, buffer);
        g_gl.glBufferDataARB(target, GLsizeiptr(array.size() * sizeof(array[0])), array.data(), GL_STATIC_DRAW);
        g_gl.glBindBufferARB(target, 0);
    };
    upload(m_ids[0], GL_ARRAY_BUFFER, mesh.positions);
    upload(m_ids[1], GL_ARRAY_BUFFER, mesh.normals);
    upload(m_ids[2], GL_ELEMENT_ARRAY_BUFFER, mesh.positionIndices);
}

void BareBuffers::Draw() const
{
    g_gl.glBindBufferARB(GL_ARRAY_BUFFER, m_ids[0]);
    glEnableClientState(GL_VERTEX_ARRAY);
    // With a buffer bound, the null pointer is offset 0 into it: three tightly packed floats per
    // position.
    glVertexPointer(3, GL_FLOAT, 0, nullptr);
    g_gl.glBindBufferARB(GL_ARRAY_BUFFER, m_ids[1]);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, nullptr);
    g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, m_ids[2]);
    // Indices are read as unsigned 32-bit, m_count corners, so m_count / 3 triangles.
    glDrawElements(GL_TRIANGLES, GLsizei(m_count), GL_UNSIGNED_INT, nullptr);
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    g_gl.glBindBufferARB(GL_ARRAY_BUFFER, 0);
    g_gl.glBindBufferARB(GL_ELEMENT_ARRAY_BUFFER, 0);
}

void BareBuffers::Delete()
{
    g_gl.glDeleteBuffersARB(3, m_ids);
    // A Draw after Delete then has a count of 0.
    m_count = 0;
}

PassProject BenchPassProject()
{
    const auto reading = [](PassKind kind, int buffer) {
        Pass pass;
        pass.kind = kind;
        // A negative buffer leaves the pass with no channel input, as for Common.
        if (buffer >= 0) {
            pass.channels[0].source = ChannelSource::Buffer;
            pass.channels[0].buffer = buffer;
        }
        return pass;
    };
    PassProject project;
    project.passes = {reading(PassKind::Image, 3), reading(PassKind::Common, -1)};
    for (int b = 0; b < kBufferPassCount; ++b)
        project.passes.push_back(reading(BufferPass(b), (b + kBufferPassCount - 1) % kBufferPassCount));
    return project;
}

void ClickRebuild(FrameMain_cls* frame)
{
    wxRibbonToolBarEvent click(wxEVT_RIBBONTOOLBAR_CLICKED, ID_TOOL_REBUILD);
    frame->GetEventHandler()->ProcessEvent(click);
}

void GiveBenchPasses(FrameMain_cls* frame)
{
    const BarePassTexts texts = ReadBarePassTexts();
    frame->SetProject(BenchPassProject());
    LeftPanel_cls* editors = frame->editorPanel;
    for (int b = 0; b < kBufferPassCount; ++b)
        editors->PassEditor(BufferPass(b))->SetText(wxString::FromUTF8(texts.buffers[b]));
    editors->PassEditor(PassKind::Common)->SetText(wxString::FromUTF8(texts.common));
    editors->Editor(2)->SetText(wxString::FromUTF8(texts.image));
    // Rebuild comes last, so the build sees the project and every editor's text.
    ClickRebuild(frame);
}
