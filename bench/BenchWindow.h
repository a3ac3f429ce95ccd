#pragma once
// Lumora's main window inside a benchmark process, started the way the application starts
// it, with an event loop the benchmark drives itself.

#include <chrono>
#include <functional>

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
