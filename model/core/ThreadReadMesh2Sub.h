#pragma once
// A worker that parses one vector list of a mesh2 file ("<x, y, z>" count times) into a
// float array the reader has sized beforehand. It runs detached; its last action is to set
// the completion flag (a release store), and the reader acquires it before it touches the
// array or releases the buffer.

#include <atomic>
#include <cstddef>

struct VectorListResult {
    std::atomic<bool> done{false};
    size_t parsed = 0;  // written before done is set, as are the two below
    bool ok = true;
    const char* stop = nullptr;
};

class ThreadReadMesh2Sub {
public:
    ThreadReadMesh2Sub(const char* start, const char* end, size_t count, float* out, VectorListResult* result);
    // Starts the detached worker, which deletes itself. False when no thread could be made;
    // the object is then not running and belongs to the caller.
    bool Run();
    // Parses the list (ParseVectorList); sets the completion flag as its last action.
    void Entry();

private:
    const char* m_start;
    const char* m_end;
    size_t m_count;
    float* m_out;
    VectorListResult* m_result;
};
