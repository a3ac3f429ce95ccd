#include "model/core/ObjRuns.h"

#include <algorithm>
#include <climits>
#include <new>
#include <thread>

#include "model/core/ParallelRuns.h"
#include "model/core/RunsInTurn.h"
#include "model/core/TextScan.h"

namespace {

// Reads a run of whole statements. From a mapped file, it goes in stretches of whole
// statements of about stretchBytes and gives back the pages of each stretch once read, so the
// text never sits in memory beside the whole model.
RunOutcome ReadStretches(const char* begin, const char* end, MeshModel& mesh, std::vector<ObjStatement>& statements,
                         bool holdsWhatCameBefore, const MappedFile* mapped, size_t stretchBytes)
{
    const char* const runBegin = begin;
    while (begin < end) {
        const char* stop = end;
        if (mapped && static_cast<size_t>(end - begin) > stretchBytes) {
            stop = ObjStatementEnd(begin, begin + stretchBytes, end);
            stop += stop < end;
        }
        const RunOutcome outcome = ReadObjLines(begin, stop, mesh, statements, holdsWhatCameBefore);
        if (outcome != RunOutcome::Kept)
            return outcome;
        if (mapped)
            mapped->Release(runBegin, stop);
        begin = stop;
    }
    return RunOutcome::Kept;
}

template <typename T>
void AppendArray(std::vector<T>& to, const std::vector<T>& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Appends a texture or normal index array read from a later run, keeping the rule that an
// array, once begun, has one entry per corner with the position index where a corner gave none.
void AppendOptionalIndices(std::vector<int32_t>& to, const std::vector<int32_t>& from, const MeshModel& whole,
                           const MeshModel& run)
{
    if (to.empty() && from.empty())
        return;
    if (to.empty()) {
        ReserveLarge(to, whole.positionIndices.capacity());
        AppendArray(to, whole.positionIndices);
    }
    AppendArray(to, from.empty() ? run.positionIndices : from);
}

// Appends the material runs of a later run's points or lines: the command-list entries they
// name move with the run's list, and those before the run's first switch take the switch in
// force where the run begins.
void AppendRuns(std::vector<MaterialRun>& to, const std::vector<MaterialRun>& from, size_t commandBase, int32_t inForce)
{
    for (const MaterialRun& run : from) {
        int32_t slot = run.material;
        if (slot == kMaterialBeforeTheseLines)
            slot = inForce;
        else if (slot >= 0)
            slot = commandBase + size_t(slot) <= size_t(INT32_MAX) ? int32_t(commandBase + size_t(slot))
                                                                   : MaterialRun::kNoMaterial;
        AddToRuns(to, slot, run.count);
    }
}

void ReserveForBytes(MeshModel& mesh, size_t s)
{
    ReserveLarge(mesh.commands, s / 21);
    ReserveLarge(mesh.positions, 3 * (s / 10));
    ReserveLarge(mesh.normals, 3 * (s / 10));
    ReserveLarge(mesh.texCoords, 2 * (s / 10));
    ReserveLarge(mesh.positionIndices, 4 * (s / 7));
}

}  // namespace

// One run of whole lines and what reading it apart gave.
struct ObjRuns::Run {
    const char* begin = nullptr;
    const char* end = nullptr;
    MeshModel mesh;
    std::vector<ObjStatement> statements;
    RunOutcome outcome = RunOutcome::Kept;

    // On a helper, or on the calling thread ahead of the run's turn.
    void ReadApart(const MappedFile* mapped, size_t stretchBytes)
    {
        try {
            ReserveForBytes(mesh, static_cast<size_t>(end - begin));
            outcome = ReadStretches(begin, end, mesh, statements, false, mapped, stretchBytes);
        } catch (const std::bad_alloc&) {
            // Read again on the calling thread, where running out of memory is reported as
            // it would be for a file read in one piece.
            mesh.Clear();
            outcome = RunOutcome::OutOfMemory;
        }
    }
};

void ObjRuns::ReserveFor(size_t bytes)
{
    ReserveForBytes(m_mesh, bytes);
}

void ObjRuns::Read(const char* begin, const char* end, size_t threadCount, const MappedFile* mapped,
                   size_t stretchBytes)
{
    // Several runs per thread, taken in turn (RunsInTurn): the calling thread appends each
    // run read ahead to the mesh while the helpers read on, so only the last run's copy is
    // left when they stop. Every statement ends at the line feed of the line it starts on,
    // or of the last line it goes on to, so the runs, each starting after such a line feed,
    // meet the statements one pass meets.
    constexpr size_t kRunsPerThread = 8;
    if (m_stopped)
        return;
    threadCount = std::max<size_t>(threadCount, 1);
    std::vector<const char*> starts{begin};
    for (const char* start : RunStarts(begin, end, threadCount == 1 ? 1 : threadCount * kRunsPerThread, '\n', 1)) {
        if (ObjLineContinues(begin, start - 1)) {  // inside a statement: after its end instead
            start = ObjStatementEnd(begin, start, end);
            start += start < end;
        }
        if (start < end && start > starts.back())
            starts.push_back(start);
    }
    std::vector<Run> runs(starts.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        runs[i].begin = starts[i];
        runs[i].end = i + 1 < runs.size() ? starts[i + 1] : end;
    }
    RunsInTurn turns(runs.size(), [&](size_t i) { runs[i].ReadApart(mapped, stretchBytes); });
    turns.StartHelpers(threadCount - 1);
    for (size_t i = 0; i < runs.size(); ++i) {
        if (i == 0 || turns.Take(i) == RunsInTurn::Turn::InPlace || runs[i].outcome != RunOutcome::Kept)
            ReadInSequence(runs[i], mapped, stretchBytes);
        else
            Append(runs[i]);
        // The helpers stop taking runs once the turns go out of scope.
        if (m_progress && !m_progress(static_cast<size_t>(runs[i].end - begin))) {
            m_stopped = true;
            return;
        }
    }
}

// Straight into the mesh, after every run before it: relative indices count back from what
// those runs read.
void ObjRuns::ReadInSequence(const Run& run, const MappedFile* mapped, size_t stretchBytes)
{
    ReadStretches(run.begin, run.end, m_mesh, m_statements, true, mapped, stretchBytes);
}

void ObjRuns::Append(Run& run)
{
    MeshModel& mesh = m_mesh;
    const size_t commandBase = mesh.commands.size();
    const int32_t inForce = SwitchInForce(m_statements, MaterialRun::kNoMaterial);
    AppendRuns(mesh.pointMaterials, run.mesh.pointMaterials, commandBase, inForce);
    AppendRuns(mesh.lineMaterials, run.mesh.lineMaterials, commandBase, inForce);
    AppendArray(mesh.points, run.mesh.points);
    AppendArray(mesh.lineSegments, run.mesh.lineSegments);
    for (ObjStatement& statement : run.statements) {
        statement.command += commandBase;
        m_statements.push_back(std::move(statement));
    }
    AppendOptionalIndices(mesh.texCoordIndices, run.mesh.texCoordIndices, mesh, run.mesh);
    AppendOptionalIndices(mesh.normalIndices, run.mesh.normalIndices, mesh, run.mesh);
    AppendArray(mesh.positionIndices, run.mesh.positionIndices);
    AppendArray(mesh.positions, run.mesh.positions);
    AppendArray(mesh.normals, run.mesh.normals);
    AppendArray(mesh.texCoords, run.mesh.texCoords);
    AppendArray(mesh.commands, run.mesh.commands);
    run.mesh.Clear();
}

size_t ObjThreadsFor(size_t bytes)
{
    constexpr size_t kBytesPerThread = size_t(1) << 20;
    const size_t cores = std::max(1u, std::thread::hardware_concurrency());
    return std::max<size_t>(1, std::min<size_t>({cores, 8, bytes / kBytesPerThread}));
}
