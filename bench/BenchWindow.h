#pragma once
// Lumora's main window inside a benchmark process, started the way the application starts
// it, with an event loop the benchmark drives itself.

#include <chrono>
#include <functional>

#include <wx/glcanvas.h>

#include "render/core/PassProject.h"

class FrameMain_cls;
struct MeshModel;

// Starts the toolkit and shows the main window; null when there is no display. Returns once
// the GL view has shown its first frame (or after ten seconds without one).
FrameMain_cls* StartBenchWindow(int& argc, char** argv);
// Handles what is pending, as one turn of the application's loop does.
void PumpOnce();
// Pumps until done() holds; false when the time ran out first.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = std::chrono::seconds(30));
// Closes the window and ends the toolkit.
void StopBenchWindow();

// The bench's project of passes (bench/BarePasses.h: Buffer A reads Buffer D, each other buffer
// the one before it, the Image pass Buffer D, linear and clamped as inputs are by default).
PassProject BenchPassProject();
// Gives the main window that project as a user does: the passes, their texts and the Image
// pass's typed into the editors, then the Rebuild tool clicked.
void GiveBenchPasses(FrameMain_cls* frame);
// The Rebuild tool's click, as the ribbon delivers it.
void ClickRebuild(FrameMain_cls* frame);

// The reference draws' model as a bare program keeps it: positions, normals and position
// indices in three buffer objects, made in the current context and drawn with one
// glDrawElements call under whatever state the caller has set.
class BareBuffers {
public:
    explicit BareBuffers(const MeshModel& mesh);
    void Draw() const;
    void Delete();  // not on destruction: the memory benchmark measures them still in place

private:
    unsigned m_ids[3] = {};
    int m_count = 0;
};

// A plain GL canvas with its own context in a frame of its own, for references drawn beside
// Lumora's view: made with the attributes the view asks for.
class BareCanvas : public wxGLCanvas {
public:
    BareCanvas(wxWindow* parent, const int* attributes) : wxGLCanvas(parent, wxID_ANY, attributes), m_context(this) {}
    bool MakeCurrent() { return IsShownOnScreen() && m_context.SetCurrent(*this); }

private:
    wxGLContext m_context;
};

// Shows a BareCanvas of the given client size near the right edge of the screen, clear of
// Lumora's view (a covered part would not be copied to the screen), and waits until it is
// on screen. Destroy its parent to take it away.
BareCanvas* ShowBareCanvas(const wxSize& size);
