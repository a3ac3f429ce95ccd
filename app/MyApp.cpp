#include "app/MyApp.h"

#include <clocale>
#include <csignal>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/log.h>

#include "app/FrameMain_cls.h"
#include "app/MyArtProvider.h"
#include "editor/FontTable.h"

wxIMPLEMENT_APP(MyApp);

namespace {

// A polite request to stop (logout, kill, a headless run that has its screenshot) closes
// the window the same way the close box does. Runs from the event loop, not the signal.
void CloseOnSignal(int)
{
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close(true);
    // The window is deleted on the next idle pass; make sure there is one.
    wxWakeUpIdle();
}

}  // namespace

MainWindowHolder::MainWindowHolder()
{
    wxArtProvider::Push(new MyArtProvider);
    BuildFontTable();
    wxLog::SetLogLevel(wxLOG_FatalError);
    frame = new FrameMain_cls("Lumora ver 1.02");
    frame->Show(true);
}

MyApp::MyApp() : m_locale(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT) {}

bool MyApp::OnInit()
{
    wxLocale::AddCatalogLookupPathPrefix(".");
    wxLocale::AddCatalogLookupPathPrefix("./locale");
    // The build puts the compiled catalogues beside the program.
    wxLocale::AddCatalogLookupPathPrefix(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/locale");
    m_locale.AddCatalog("Lumora");
    setlocale(LC_ALL, "");

    wxImage::AddHandler(new wxBMPHandler);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxTIFFHandler);

    m_holder = new MainWindowHolder;
    SetTopWindow(m_holder->frame);
    // The signal wake-up reaches only a running event loop, so register once it runs.
    CallAfter([this] {
        SetSignalHandler(SIGTERM, CloseOnSignal);
        SetSignalHandler(SIGINT, CloseOnSignal);
    });
    return true;
}

int MyApp::OnExit()
{
    delete m_holder;
    return 0;
}
