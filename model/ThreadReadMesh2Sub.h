#pragma once
// A worker that parses one vector list of a mesh2 file ("<x, y, z>" count times) into a
// float array the reader has sized beforehand. It runs detached; its last action is to set
// the completion flag (a release store), and the reader acquires it before it touches the
// array or releases the buffer.

#include <atomic>
#include <cstddef>

// Parses up to count vectors "<x, y, z>" from [start, end) into out (room for 3 * count
// floats); only blanks and commas may stand between them. Returns how many were read; false
// in ok when the list holds anything else, such as expressions or identifiers. stop is where
// the reading ended: after the last vector read, or at what it could not read.
size_t ParseVectorList(const char* start, const char* end, size_t count, float* out, bool& ok, const char*& stop);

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
    // The vector parser; sets the completion flag as its last action.
    void Entry();

private:
    const char* m_start;
    const char* m_end;
    size_t m_count;
    float* m_out;
    VectorListResult* m_result;
};
