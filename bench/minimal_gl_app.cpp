// The start-up and idle reference: the least a wxWidgets program does to show a GL frame.
// One frame with one GL canvas about the size of Lumora's view, cleared to Lumora's grey on
// every paint. It reports its first frame through the same hook as Lumora, right after the
// first swap, so a driver times both processes the same way.
//
//   minimal_gl_app --animate SCRIPT WIDTHxHEIGHT
//
// makes it the reference for a moving picture instead: a canvas of WIDTH x HEIGHT that draws
// the Screen object's quad through SCRIPT.vert and SCRIPT.frag (bench/BareScreen.h) on every
// paint, with a timer at the display's rate asking for the paints, as Lumora's view does while
// it animates. SIGUSR1 makes it print "frames-shown N WIDTH HEIGHT".

#include <wx/app.h>
#include <wx/display.h>
#include <wx/frame.h>
#include <wx/glcanvas.h>
#include <wx/timer.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "bench/BareScreen.h"
#include "render/core/FirstFrameReport.h"

namespace {

// The attributes Lumora's view asks for.
const int kAttributes[] = {WX_GL_DOUBLEBUFFER, WX_GL_RGBA, WX_GL_STENCIL_SIZE, 1, WX_GL_DEPTH_SIZE, 16, 0};

class ClearCanvas : public wxGLCanvas {
public:
    explicit ClearCanvas(wxWindow* parent)
        : wxGLCanvas(parent, wxID_ANY, kAttributes, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
          m_context(this)
    {
        Bind(wxEVT_PAINT, &ClearCanvas::OnPaint, this);
    }

private:
    void OnPaint(wxPaintEvent& event)
    {
        if (IsShownOnScreen() && m_context.SetCurrent(*this)) {
            const wxSize size = GetClientSize();
            glViewport(0, 0, size.x, size.y);
            glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            SwapBuffers();
            NoteFrameShown();
        }
        event.Skip();
    }

    wxGLContext m_context;
};

// The view's rule: a frame every refresh of the display, 60 a second when it does not say.
int FramePeriodMs(const wxWindow* window)
{
    const int display = wxDisplay::GetFromWindow(window);
    const int hertz = wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetCurrentMode().refresh;
    return 1000 / (hertz >= 24 && hertz <= 500 ? hertz : 60);
}

class ScreenCanvas : public wxGLCanvas {
public:
    ScreenCanvas(wxWindow* parent, const std::string& script)
        : wxGLCanvas(parent, wxID_ANY, kAttributes, wxDefaultPosition, wxDefaultSize, wxFULL_REPAINT_ON_RESIZE),
          m_context(this),
          m_vertex(ReadBenchFile(script + ".vert")),
          m_fragment(ReadBenchFile(script + ".frag")),
          m_timer(this),
          m_start(std::chrono::steady_clock::now())
    {
        Bind(wxEVT_PAINT, &ScreenCanvas::OnPaint, this);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) { Refresh(false); });
    }

    unsigned long FramesShown() const { return m_frames; }

private:
    void OnPaint(wxPaintEvent& event)
    {
        if (IsShownOnScreen() && m_context.SetCurrent(*this)) {
            if (!m_built) {
                m_built = true;
                m_screen = BuildBareScreenProgram(m_vertex, m_fragment);
                if (!m_screen.program)
                    std::fprintf(stderr, "the screen program did not build\n");
                m_timer.Start(FramePeriodMs(this));
            }
            const wxSize size = GetClientSize();
            const std::chrono::duration<float> time = std::chrono::steady_clock::now() - m_start;
            DrawBareScreenFrame(m_screen, size.x, size.y, time.count());
            SwapBuffers();
            ++m_frames;
            NoteFrameShown();
        }
        event.Skip();
    }

    wxGLContext m_context;
    std::string m_vertex, m_fragment;
    BareScreenProgram m_screen;
    bool m_built = false;
    wxTimer m_timer;
    std::chrono::steady_clock::time_point m_start;
    unsigned long m_frames = 0;
};

// From the command line: empty script for the start-up and idle reference.
std::string g_script;
wxSize g_screenSize(640, 354);
ScreenCanvas* g_screen = nullptr;

void ReportFrames(int)
{
    const wxSize size = g_screen->GetClientSize();
    std::printf("frames-shown %lu %d %d\n", g_screen->FramesShown(), size.x, size.y);
    std::fflush(stdout);
}

class MinimalApp : public wxApp {
public:
    bool OnInit() override
    {
        auto* frame = new wxFrame(nullptr, wxID_ANY, "minimal GL", wxPoint(0, 0), wxDefaultSize);
        if (g_script.empty()) {
            new ClearCanvas(frame);
            frame->SetClientSize(640, 400);
        } else {
            g_screen = new ScreenCanvas(frame, g_script);
            frame->SetClientSize(g_screenSize);
            // The signal wake-up reaches only a running event loop.
            CallAfter([this] { SetSignalHandler(SIGUSR1, ReportFrames); });
        }
        frame->Show(true);
        return true;
    }
};

}  // namespace

wxIMPLEMENT_APP_NO_MAIN(MinimalApp);

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--animate") == 0) {
        int width = 0, height = 0;
        if (std::sscanf(argv[3], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
            std::fprintf(stderr, "usage: %s [--animate SCRIPT WIDTHxHEIGHT]\n", argv[0]);
            return 2;
        }
        g_script = argv[2];
        g_screenSize = wxSize(width, height);
        argc = 1;  // the toolkit is given no arguments of ours
    }
    return wxEntry(argc, argv);
}
