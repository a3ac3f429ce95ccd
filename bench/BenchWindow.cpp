#include "bench/BenchWindow.h"

#include <clocale>
#include <thread>

#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/log.h>

#include "app/FrameMain_cls.h"
#include "app/MyArtProvider.h"
#include "editor/FontTable.h"
#include "render/MainGLCanvas_cls.h"

namespace {

FrameMain_cls* g_frame = nullptr;
wxGUIEventLoop* g_loop = nullptr;

}  // namespace

FrameMain_cls* StartBenchWindow(int& argc, char** argv)
{
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv))
        return nullptr;
    setlocale(LC_ALL, "");
    wxInitAllImageHandlers();
    g_loop = new wxGUIEventLoop;
    wxEventLoopBase::SetActive(g_loop);
    wxArtProvider::Push(new MyArtProvider);
    BuildFontTable();
    wxLog::SetLogLevel(wxLOG_FatalError);
    g_frame = new FrameMain_cls("Lumora ver 1.02");
    g_frame->Show(true);
    wxTheApp->SetTopWindow(g_frame);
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
    PumpOnce();
    wxEventLoopBase::SetActive(nullptr);
    delete g_loop;
    wxEntryCleanup();
}
