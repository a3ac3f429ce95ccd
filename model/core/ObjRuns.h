#pragma once
// An OBJ text read in runs of whole lines, several side by side, into one mesh: each run read
// apart is put together with the runs before it in order, so the mesh comes out as one pass
// over the text gives it. No GL, no window.

#include <functional>
#include <vector>

#include "model/core/MappedFile.h"
#include "model/core/MeshModel.h"
#include "model/core/ObjGrammar.h"

class ObjRuns {
public:
    explicit ObjRuns(MeshModel& mesh) : m_mesh(mesh) {}

    // Reserves the mesh's arrays for a text of bytes, as real files run about so many bytes
    // per element.
    void ReserveFor(size_t bytes);

    // Reads [begin, end), which ends after a line feed unless it ends the file, after what
    // was read before, on threadCount threads (the calling one included). From a mapped file,
    // the pages read are given back as the runs go, stretchBytes at a time.
    void Read(const char* begin, const char* end, size_t threadCount, const MappedFile* mapped = nullptr,
              size_t stretchBytes = 0);

    // The library and material statements of all that was read, in file order.
    std::vector<ObjStatement>& Statements() { return m_statements; }

    // Called after each run with how many bytes of the text given to Read are read; false
    // stops the reading, and every Read after it reads nothing.
    void OnProgress(std::function<bool(size_t read)> progress) { m_progress = std::move(progress); }
    bool Stopped() const { return m_stopped; }

private:
    struct Run;
    void ReadInSequence(const Run& run, const MappedFile* mapped, size_t stretchBytes);
    void Append(Run& run);

    MeshModel& m_mesh;
    std::vector<ObjStatement> m_statements;
    std::function<bool(size_t)> m_progress;
    bool m_stopped = false;
};

// How many threads a text of bytes is read on: one per core for a big text, as a run under a
// megabyte would cost its thread more than it saves.
size_t ObjThreadsFor(size_t bytes);
