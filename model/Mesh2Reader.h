#pragma once
// Reads a POV-Ray mesh2 declaration from a buffer: vertex_vectors, normal_vectors and
// face_indices, with the optional header offsets "//normal_start_at" and "//index_start_at".
// The vector lists are parsed by two worker threads while this thread reads the faces, with
// helper threads on the cores the workers leave free.
// No GL, no window.

#include <functional>
#include <string>
#include <vector>

#include "model/MeshModel.h"

struct Mesh2ReadInfo {
    bool readable = false;
    std::string declaredName;
    bool offsetsUsed = false;  // a header offset pointed where it should and was followed
};

// Face lists are read in runs of about this many bytes, taken in turn by the calling thread
// and helper threads on the cores the vector workers leave free.
constexpr size_t kFaceRunBytes = size_t(1) << 20;

// Fills mesh (which must be empty). Files without "#declare" or "vertex_vectors", and lists
// that are not plain numbers (expressions, loops, identifiers), are unreadable. Counts are
// trusted only as far as the file can hold them.
Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh, size_t faceRunBytes = kFaceRunBytes);

// How many threads besides the calling one may read runs of faces now; asked between runs.
using FaceHelpers = std::function<size_t()>;

// Reads count face triples "<a,b,c>" from p (after the count of face_indices) into the
// position indices and commands; false when a triple within the count is not three plain
// integers. The list is read in runs, the first from p and one from each of runStarts
// (ascending); a run is used when the one before it stops exactly where it starts, so the
// result is the same as one pass from p.
bool ReadMesh2Faces(const char* p, const char* end, size_t count, const std::vector<const char*>& runStarts,
                    const FaceHelpers& helpers, MeshModel& mesh);
