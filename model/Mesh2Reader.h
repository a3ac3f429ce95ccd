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

// Fills mesh (which must be empty). Files without "#declare" or "vertex_vectors", and lists
// that are not plain numbers (expressions, loops, identifiers), are unreadable. Counts are
// trusted only as far as the file can hold them.
Mesh2ReadInfo ParseMesh2(const char* begin, const char* end, MeshModel& mesh);
