// Compiled into bench/lumora_driven only: Lumora's own start-up (app/ui/MyApp.cpp) with one more
// toolkit module, which puts the window in the state a whole-process figure measures by sending
// the main window the commands a user's clicks send. scripts/bench-process.py sets
//
//   LUMORA_BENCH_SCRIPT=DIR/NAME  open NAME.vert, NAME.geom and NAME.frag, as Open Script
//                                 does for each, then Rebuild
//   LUMORA_BENCH_SHADER=1         switch the shader tool on
//   LUMORA_BENCH_OBJECT=screen    choose the Screen object
//   LUMORA_BENCH_PASSES=1         the bench's project of four buffer passes and the Image
//                                 pass (bench/BarePasses.h), given as a user gives it: the
//                                 passes, the editors' texts, then Rebuild
//   LUMORA_BENCH_PAUSE=1          pause time, as the Play/Pause item does, once the view has
//                                 shown a few frames more (a moving picture paused on a
//                                 picture, not before its passes have drawn at all)
//
// and sends SIGUSR1 to read "frames-shown N WIDTH HEIGHT": the frames the view has swapped so
// far and its size. Nothing here runs in the shipped program, which has no way in from outside.

#include <wx/app.h>
#include <wx/module.h>
#include <wx/ribbon/toolbar.h>
#include <wx/timer.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/ui/CommandIds.h"
#include "app/ui/FrameMain_cls.h"
#include "bench/BenchWindow.h"
#include "render/ui/MainGLCanvas_cls.h"

namespace {

FrameMain_cls* g_frame = nullptr;

bool Switched(const char* name, const char* value)
{
    const char* set = std::getenv(name);
    return set && std::strcmp(set, value) == 0;
}

void SendTool(int toolId, bool checked)
{
    wxRibbonToolBarEvent click(wxEVT_RIBBONTOOLBAR_CLICKED, toolId);
    click.SetInt(checked ? 1 : 0);
    g_frame->GetEventHandler()->ProcessEvent(click);
}

void ReportFrames(int)
{
    const wxSize size = g_frame->glView->GetClientSize();
    std::printf("frames-shown %lu %d %d\n", g_frame->glView->FramesShown(), size.x, size.y);
    std::fflush(stdout);
}

// Time is paused once the view has shown this many frames more than when the actions were
// done. Looked at on a timer: a moving picture whose frame takes longer than the view's
// period leaves the loop no idle turn.
constexpr unsigned long kFramesBeforePause = 3;
unsigned long g_pauseAfter = 0;
wxTimer* g_pauseTimer = nullptr;

void PauseOnceShown(wxTimerEvent&)
{
    if (g_frame->glView->FramesShown() < g_pauseAfter) {
        g_pauseTimer->StartOnce(100);
        return;
    }
    if (g_frame->glView->Playing()) {
        wxCommandEvent item(wxEVT_MENU, ID_MENU_PLAY_PAUSE);
        g_frame->GetEventHandler()->ProcessEvent(item);
    }
}

void Act()
{
    if (const char* script = std::getenv("LUMORA_BENCH_SCRIPT")) {
        for (const char* extension : {".vert", ".geom", ".frag"}) {
            if (!g_frame->LoadStageFile(wxString(script) + extension))
                std::fprintf(stderr, "cannot open %s%s\n", script, extension);
        }
        SendTool(ID_TOOL_REBUILD, false);
    }
    if (Switched("LUMORA_BENCH_SHADER", "1")) {
        // The tool shows its state as a click leaves it.
        if (auto* home = dynamic_cast<wxRibbonToolBar*>(g_frame->FindWindow(ID_TOOLBAR_HOME)))
            home->ToggleTool(ID_TOOL_SHADER, true);
        SendTool(ID_TOOL_SHADER, true);
    }
    if (Switched("LUMORA_BENCH_OBJECT", "screen")) {
        wxCommandEvent item(wxEVT_MENU, ID_OBJECT_SCREEN);
        g_frame->GetEventHandler()->ProcessEvent(item);
    }
    if (Switched("LUMORA_BENCH_PASSES", "1"))
        GiveBenchPasses(g_frame);
    if (Switched("LUMORA_BENCH_PAUSE", "1")) {
        g_pauseAfter = g_frame->glView->FramesShown() + kFramesBeforePause;
        g_pauseTimer = new wxTimer(g_frame);  // kept to the end of the process, as the window is
        g_frame->Bind(wxEVT_TIMER, &PauseOnceShown, g_pauseTimer->GetId());
        g_pauseTimer->StartOnce(100);
    }
}

// The first idle turn comes once MyApp::OnInit has made the window and the loop runs, which
// the signal wake-up needs.
void OnFirstIdle(wxIdleEvent& event)
{
    event.Skip();
    wxTheApp->Unbind(wxEVT_IDLE, &OnFirstIdle);
    g_frame = dynamic_cast<FrameMain_cls*>(wxTheApp->GetTopWindow());
    if (!g_frame) {
        std::fprintf(stderr, "no main window to drive\n");
        return;
    }
    wxTheApp->SetSignalHandler(SIGUSR1, ReportFrames);
    Act();
}

class BenchStartModule : public wxModule {
public:
    // Modules start after the application object is made and before its OnInit.
    bool OnInit() override
    {
        wxTheApp->Bind(wxEVT_IDLE, &OnFirstIdle);
        return true;
    }
    void OnExit() override {}

private:
    wxDECLARE_DYNAMIC_CLASS(BenchStartModule);
};

wxIMPLEMENT_DYNAMIC_CLASS(BenchStartModule, wxModule);

}  // namespace
