#include "app/ui/Startup.h"

#include <clocale>

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/log.h>
#include <wx/stdpaths.h>

#include "app/core/CommandLine.h"
#include "app/core/Recovery.h"
#include "app/ui/FrameMain_cls.h"
#include "app/ui/MyArtProvider.h"
#include "app/ui/QuitSignals.h"
#include "editor/ui/FontTable.h"

namespace {

std::unique_ptr<wxLocale> BindCatalogue()
{
    auto locale = std::make_unique<wxLocale>(wxLANGUAGE_DEFAULT, wxLOCALE_LOAD_DEFAULT);
    wxLocale::AddCatalogLookupPathPrefix(".");
    wxLocale::AddCatalogLookupPathPrefix("./locale");
    // The build puts the compiled catalogues beside the program.
    wxLocale::AddCatalogLookupPathPrefix(wxFileName(wxStandardPaths::Get().GetExecutablePath()).GetPath() + "/locale");
    locale->AddCatalog("Lumora");
    setlocale(LC_ALL, "");
    return locale;
}

// The image kinds Lumora reads, BMP, PNG, JPEG and TIFF, and no others, so that no test
// passes on a file the program would refuse. The toolkit installs BMP itself.
void AddImageHandlers()
{
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxJPEGHandler);
    wxImage::AddHandler(new wxTIFFHandler);
}

}  // namespace

StartedLumora StartLumora(const StartupOptions& options)
{
    StartedLumora started;
    started.locale = BindCatalogue();
    AddImageHandlers();
    wxArtProvider::Push(new MyArtProvider);
    BuildFontTable();
    wxLog::SetLogLevel(wxLOG_FatalError);
    FrameMain_cls* const frame = new FrameMain_cls("Lumora ver " + wxString(kLumoraVersion));
    frame->Show(true);
    wxTheApp->SetTopWindow(frame);
    started.frame = frame;
    if (!options.launchFolder.empty())
        frame->SetLaunchPlace(options.launchFolder, true);
    // The signal wake-up reaches only a running event loop, so register once it runs.
    wxTheApp->CallAfter([frame, options] {
        if (options.quitSignalsCloseWindow)
            CloseTopWindowOnQuitSignals();
        frame->WatchStageFiles();
        // Once the window is up, so the question has a window to stand over.
        if (options.offerRecovery)
            frame->OfferRecovery(RecoveryRoot());
        if (!options.files.empty())
            frame->OpenFromCommandLine(options.files);
    });
    return started;
}
