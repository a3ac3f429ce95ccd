#pragma once
// Reads a POV-Ray mesh2 declaration from a buffer: vertex_vectors, normal_vectors, uv_vectors,
// face_indices, normal_indices and uv_indices, with the optional header offsets
// "//normal_start_at" and "//index_start_at".
// The vector lists are parsed by two worker threads while this thread reads the faces, with
// helper threads on the cores the workers leave free.
// No GL, no window.

#include <functional>
#include <string>
#include <vector>

#include "model/core/MeshModel.h"

struct Mesh2ReadInfo {
    bool readable = false;
    std::string declaredName;
    bool offsetsUsed = false;  // a header offset pointed where it should and was followed
    // Unreadable: where the first thing that is not a plain number stands, when one does.
    const char* unreadableAt = nullptr;
    bool stopped = false;  // the progress callback stopped the read
};

// Told, after each run of the face list, where in the text the read has come (never back);
// returning false stops the read.
using Mesh2Progress = std::function<bool(const char* readUpTo)>;

// Face lists are read in runs of about this many bytes, taken in turn by the calling thread
// and helper threads on the cores the vector workers leave free.
constexpr size_t kFaceRunBytes = size_t(1) << 20;

// Fills mesh (which must be empty). Files without "#declare" or "vertex_vectors", and lists
// that are not plain numbers (expressions, loops, identifiers), are unreadable. Counts are
// trusted only as far as the file can hold them.
Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh, size_t faceRunBytes = kFaceRunBytes,
                         const Mesh2Progress& progress = {});

// How many threads besides the calling one may read runs of faces now; asked between runs.
using FaceHelpers = std::function<size_t()>;

// How a face list read ended.
struct FaceListEnd {
    bool readable = true;                // false: a triple within the count is not three plain integers
    const char* unreadableAt = nullptr;  // where that triple stands
    bool stopped = false;                // progress stopped the read
    const char* stop = nullptr;          // read whole: where the reading of the list ended
};

// Reads count face triples "<a,b,c>" from p (after the count of face_indices) into the
// position indices and commands. The list is read in runs, the first from p and one from each
// of runStarts (ascending); a run is used when the one before it stops exactly where it
// starts, so the result is the same as one pass from p. progress hears of each run read.
FaceListEnd ReadMesh2Faces(const char* p, const char* end, size_t count, const std::vector<const char*>& runStarts,
                           const FaceHelpers& helpers, MeshModel& mesh, const Mesh2Progress& progress = {});
