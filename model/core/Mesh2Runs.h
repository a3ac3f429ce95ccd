#pragma once
// The threads of a mesh2 read: each vector list parsed by a worker of its own
// (ThreadReadMesh2Sub) while the calling thread reads the faces, and the face list read in
// runs taken in turn by the calling thread and helpers on the cores the workers leave free
// (ReadMesh2Faces, in Mesh2Reader.h). No GL, no window.

#include <cstddef>
#include <vector>

#include "model/core/Mesh2Reader.h"
#include "model/core/ThreadReadMesh2Sub.h"

// One vector list read by a worker: its array, its result, and whether it was started.
class VectorListWorker {
public:
    // Sizes array for count vectors (as many as the rest of the text can hold) and parses
    // them on a worker, or right here when no thread can be had.
    void Start(const char* from, const char* end, size_t count, std::vector<float>& array);
    // Whether the worker is still parsing.
    bool Busy() const { return m_started && !m_result.done.load(std::memory_order_acquire); }
    // Waits for the worker, which writes the array and reads the text.
    void Wait() const;
    // Waits for the worker and trims the array to what it read; false when it met text it
    // cannot read.
    bool Finish();
    // Where the worker stopped reading; only once it has finished.
    const char* Stop() const { return m_result.stop; }

private:
    std::vector<float>* m_out = nullptr;
    VectorListResult m_result;
    bool m_started = false;
};

// The helpers for a face list read beside the given workers: as many as the cores they and
// the calling thread leave free, asked anew between runs so helpers join in as the workers
// finish instead of slowing them down.
FaceHelpers HelpersBeside(const VectorListWorker& vertices, const VectorListWorker& normals);

// Where the runs of a face list from p after the first start: at the first "<" past every
// runBytes of the list, no more than 64 runs in all.
std::vector<const char*> FaceRunStarts(const char* p, const char* end, size_t runBytes);
