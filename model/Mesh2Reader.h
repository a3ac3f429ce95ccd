#pragma once
// Reads a POV-Ray mesh2 declaration from a buffer: vertex_vectors, normal_vectors and
// face_indices, with the optional header offsets "//normal_start_at" and "//index_start_at".
// The vector lists are parsed by two worker threads while this thread reads the faces.
// No GL, no window.

#include <string>

#include "model/MeshModel.h"

struct Mesh2ReadInfo {
    bool readable = false;
    std::string declaredName;
    bool offsetsUsed = false;  // a header offset pointed where it should and was followed
};

// Face lists at least this long (in bytes to the end of the text) are read by two threads
// when no normal list keeps a worker busy.
constexpr size_t kSplitFacesAbove = size_t(4) << 20;

// Fills mesh (which must be empty). Files without "#declare" or "vertex_vectors", and lists
// that are not plain numbers (expressions, loops, identifiers), are unreadable. Counts are
// trusted only as far as the file can hold them.
Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh,
                         size_t splitFacesAbove = kSplitFacesAbove);

// Reads count face triples "<a,b,c>" from p (after the count of face_indices) into the
// position indices and commands; false when a triple within the count is not three plain
// integers. When half is given, a second thread reads from the triple that starts there and
// its triples are used if this thread's run ends exactly there; the result is the same as
// without.
bool ReadMesh2Faces(const char* p, const char* end, size_t count, const char* half, MeshModel& mesh);
