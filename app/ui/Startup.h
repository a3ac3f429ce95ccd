#pragma once
// Lumora's start-up, written once: the program, the GUI tests and the benchmarks all call it,
// so the window they drive is set up exactly as the one users see.

#include <memory>
#include <vector>

#include <wx/intl.h>
#include <wx/string.h>

class FrameMain_cls;

// What a caller other than the program may leave out; the program takes the defaults.
struct StartupOptions {
    // SIGTERM and SIGINT close the main window as a close that cannot be refused does.
    bool quitSignalsCloseWindow = true;
    // Asks whether to restore the unsaved texts of a run that did not end cleanly.
    bool offerRecovery = true;
    // Opened once the window is up, each by its kind (CommandLineFileKindOf), in order.
    std::vector<wxString> files;
    // The folder the user started Lumora from, when it has moved into its installed data
    // folder since; the choosers start there before their first use. Empty: the working folder,
    // where the data is.
    wxString launchFolder;
};

// What start-up made that must outlive it.
struct StartedLumora {
    // Binds Lumora's message catalogue; keep it until the toolkit is cleaned up.
    std::unique_ptr<wxLocale> locale;
    // Shown and made the top window. The toolkit deletes it, as every top-level window.
    FrameMain_cls* frame = nullptr;
};

// Sets up the locale and its catalogue, the image kinds Lumora reads (BMP, PNG, JPEG, TIFF),
// its art provider, the font table and the log level, then shows the main window. What
// needs a running event loop (the quit signals, watching the stage files, the recovery
// offer) runs on the loop's first turn. Precondition: the toolkit has started (inside
// wxApp::OnInit, or after wxEntryStart); call once per process.
StartedLumora StartLumora(const StartupOptions& options = {});
