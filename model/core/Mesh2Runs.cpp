#include "model/core/Mesh2Runs.h"

#include <algorithm>
#include <chrono>
#include <new>
#include <thread>

#include "model/core/BigPages.h"
#include "model/core/Mesh2Grammar.h"
#include "model/core/ParallelRuns.h"
#include "model/core/RunsInTurn.h"

namespace {

// One run of the face list read ahead of its turn, by a helper or by the calling thread,
// into an array of its own.
struct FaceRun {
    const char* from = nullptr;
    const char* to = nullptr;  // where the next run starts; null for the last
    std::vector<int32_t> indices;
    size_t read = 0;
    FacesEnd how = FacesEnd::Text;
    const char* stop = nullptr;                    // where the reading stopped
    RunOutcome outcome = RunOutcome::OutOfMemory;  // until it is read

    void ReadApart(const char* end, size_t count)
    {
        try {
            const size_t room = ElementsThatFit(from, to ? to : end) + 1;
            ReserveLarge(indices, 3 * std::min(count, room));
            const char* p = from;
            how = ReadTriples(p, end, count, to, indices, read);
            stop = p;
            outcome = RunOutcome::Kept;
        } catch (const std::bad_alloc&) {
            indices = {};
        }
    }
};

// The face list read in order into a mesh: each run in place, or appended from where a
// helper read it ahead.
class FaceList {
public:
    FaceList(const char* end, size_t count, MeshModel& mesh) : m_end(end), m_count(count), m_mesh(mesh) {}

    // Reads run in place, after the runs before it.
    void ReadInSequence(const FaceRun& run)
    {
        const char* p = run.from;
        size_t more = 0;
        m_how = ReadTriples(p, m_end, m_count - m_read, run.to, m_mesh.positionIndices, more);
        m_stop = p;
        m_read += more;
    }
    // Appends what a run read ahead, up to the count.
    void Append(FaceRun& run)
    {
        const size_t take = std::min(run.read, m_count - m_read);
        m_mesh.positionIndices.insert(m_mesh.positionIndices.end(), run.indices.begin(),
                                      run.indices.begin() + static_cast<std::ptrdiff_t>(3 * take));
        m_how = take < m_count - m_read ? run.how : FacesEnd::Count;
        m_stop = run.stop;
        m_read += take;
        run.indices = {};
    }
    // A run that begins exactly where the one before stopped reads what one pass would read
    // next; the list goes on into it only then.
    bool GoesOn() const { return m_how == FacesEnd::Handover; }
    // One polygon of three corners for every triple read, unless a triple within the count
    // was unreadable.
    FaceListEnd Finish()
    {
        if (m_how == FacesEnd::Unreadable)
            return {false, m_stop, false};
        ReserveLarge(m_mesh.commands, m_read);
        m_mesh.commands.assign(m_read, 3);
        return {true, nullptr, false, m_stop};
    }

private:
    const char* const m_end;
    const size_t m_count;
    MeshModel& m_mesh;
    size_t m_read = 0;
    FacesEnd m_how = FacesEnd::Handover;
    const char* m_stop = nullptr;
};

}  // namespace

void VectorListWorker::Start(const char* from, const char* end, size_t count, std::vector<float>& array)
{
    m_out = &array;
    count = std::min(count, ElementsThatFit(from, end));
    ReserveLarge(array, 3 * count);
    array.resize(3 * count);
    auto* worker = new ThreadReadMesh2Sub(from, end, count, array.data(), &m_result);
    m_started = true;
    if (!worker->Run()) {
        worker->Entry();
        delete worker;
    }
}

void VectorListWorker::Wait() const
{
    // A poll, not a condition variable: the worker is detached and deletes itself, so it may
    // touch nothing of the reader's after the flag it sets last.
    while (m_started && !m_result.done.load(std::memory_order_acquire))
        std::this_thread::sleep_for(std::chrono::milliseconds(3));
}

bool VectorListWorker::Finish()
{
    if (!m_started)
        return true;
    Wait();
    m_out->resize(3 * m_result.parsed);
    return m_result.ok;
}

FaceHelpers HelpersBeside(const VectorListWorker& vertices, const VectorListWorker& normals)
{
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return [cores, &vertices, &normals] {
        const size_t working = 1 + size_t(vertices.Busy()) + size_t(normals.Busy());
        return cores > working ? cores - working : size_t(0);
    };
}

std::vector<const char*> FaceRunStarts(const char* p, const char* end, size_t runBytes)
{
    constexpr size_t kMaxFaceRuns = 64;
    const size_t runs = std::min(kMaxFaceRuns, size_t(end - p) / std::max<size_t>(runBytes, 1));
    return RunStarts(p, end, runs, '<', 0);
}

FaceListEnd ReadMesh2Faces(const char* p, const char* end, size_t count, const std::vector<const char*>& runStarts,
                           const FaceHelpers& helpers, MeshModel& mesh, const Mesh2Progress& progress)
{
    count = std::min(count, ElementsThatFit(p, end));
    ReserveLarge(mesh.positionIndices, 3 * count);
    std::vector<FaceRun> runs(runStarts.size() + 1);
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].from = i == 0 ? p : runStarts[i - 1];
        runs[i].to = i < runStarts.size() ? runStarts[i] : nullptr;
    }
    RunsInTurn turns(runs.size(), [&](size_t i) { runs[i].ReadApart(end, count); });
    FaceList list(end, count, mesh);
    turns.StartHelpers(helpers());
    // The helpers stop taking runs once the turns go out of scope.
    const auto goOn = [&](const FaceRun& run) { return !progress || progress(run.to ? run.to : end); };
    list.ReadInSequence(runs[0]);
    if (!goOn(runs[0]))
        return {true, nullptr, true};
    for (size_t i = 1; i < runs.size() && list.GoesOn(); ++i) {
        if (runs.size() - i > 1)
            turns.StartHelpers(helpers());
        if (turns.Take(i) == RunsInTurn::Turn::InPlace || runs[i].outcome != RunOutcome::Kept)
            list.ReadInSequence(runs[i]);
        else
            list.Append(runs[i]);
        if (!goOn(runs[i]))
            return {true, nullptr, true};
    }
    return list.Finish();
}
