#pragma once
// Reads STL, binary or ASCII, from a buffer. Every facet becomes a triangle (an ASCII loop of
// more corners a polygon) whose corners are welded: corners at exactly equal coordinates
// share one vertex, so that smooth normals can be made over the surface when asked for. Each
// facet keeps its own normal: the file's where it gives a usable one, else the one its
// corners' winding gives. No GL, no window.

#include <cstddef>
#include <cstdint>

#include "model/MeshModel.h"

// Binary when the file is at least the 84 bytes of header and count, and exactly as long as
// the count says (50 bytes a facet). The word "solid" tells nothing: many binary files start
// their header with it.
bool IsBinaryStl(const char* begin, const char* end);

struct StlReadInfo {
    bool readable = false;
    bool binary = false;
    // ASCII: where the first word the grammar does not take, or a coordinate that is no
    // number, stands.
    const char* unreadableAt = nullptr;
};

// Fills mesh (which must be empty): welded positions, one normal per facet (normalIndices
// name it at each corner) and one polygon command per facet. An ASCII file that ends inside a
// facet keeps the facets before it.
StlReadInfo ParseStl(const char* begin, const char* end, MeshModel& mesh);

// Welds corners one by one into shared vertices of mesh.positions, by exact coordinate
// equality (0 and -0 are one; a NaN never equals anything, so such a corner stays alone).
class VertexWelder {
public:
    // expectedCorners sizes the table; it grows past it as needed.
    VertexWelder(MeshModel& mesh, size_t expectedCorners);
    // The index of the vertex at (x, y, z), appended when new.
    int32_t Weld(const float xyz[3]);

private:
    void Grow();
    size_t Slot(const float xyz[3]) const;

    MeshModel& m_mesh;
    std::vector<int32_t> m_table;  // vertex index, or -1 where empty
    size_t m_mask = 0;
};
