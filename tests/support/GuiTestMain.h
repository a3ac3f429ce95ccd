#pragma once
// Helpers for tests that run inside the real toolkit under a display (Xvfb).

#include <chrono>
#include <functional>
#include <vector>

#include <wx/string.h>

class FrameMain_cls;

// The one main window of the test process, created at start-up and shown. The built-in
// shapes belong to the first GL context, so every GL test shares this window.
FrameMain_cls* TestFrame();

// What the error window said once the first paint's build report had arrived, before any
// test ran.
struct FirstPaint {
    bool painted = false;
    wxString errorText;
    wxString title;
    wxString caretStatus;  // status field 1
};
const FirstPaint& FirstPaintOutcome();

// Runs the event loop (paints, posted commands) until done() or the timeout; false on
// timeout.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(10));
// Runs the event loop until nothing is left to do right now.
void PumpPending();

// Types text into a stage's editor with real key events, at the end of its text; false when
// the editor did not take the focus or the text did not arrive.
bool TypeInto(FrameMain_cls* frame, int stage, const wxString& text);

// Every id a command may have: the first numbering (6000 up) and the one added since (7000 up).
std::vector<int> AllCommandIds();

// Builds the shipped default shaders (GL/GouraudBasic.*) into the test window's program, as
// a Rebuild of the untouched editors does, and lets the build report arrive.
void BuildDefaultProgram();

// While one lives, modal dialogs that no wxTEST_DIALOG expects are shown for real instead of
// failing the test, so a test can drive a real dialog (see RealDialog.h).
class RealDialogsAllowed {
public:
    RealDialogsAllowed();
    ~RealDialogsAllowed();
    RealDialogsAllowed(const RealDialogsAllowed&) = delete;
    RealDialogsAllowed& operator=(const RealDialogsAllowed&) = delete;
};
