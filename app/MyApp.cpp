#include "app/MyApp.h"

#include <clocale>

#include <wx/filename.h>
#include <wx/image.h>
#include <wx/stdpaths.h>
#include <wx/log.h>

#include "app/FrameMain_cls.h"
#include "app/MyArtProvider.h"
#include "app/Recovery.h"
#include "editor/FontTable.h"

wxIMPLEMENT_APP(MyApp);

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
        CloseTopWindowOnQuitSignals();
        m_holder->frame->WatchStageFiles();
        // Once the window is up, so the question has a window to stand over.
        m_holder->frame->OfferRecovery(RecoveryRoot());
    });
    return true;
}

int MyApp::OnExit()
{
    delete m_holder;
    return 0;
}
