#pragma once
// Reads STL, binary or ASCII, from a buffer. Every facet becomes a triangle (an ASCII loop of
// more corners a polygon) whose corners are welded: corners at exactly equal coordinates
// share one vertex, so that smooth normals can be made over the surface when asked for. Each
// facet keeps its own normal: the file's where it gives a usable one, else the one its
// corners' winding gives. No GL, no window.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/MeshModel.h"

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
    // Asks for the table's line where (x, y, z) would be looked for: a reader that knows its
    // next corners ahead hides the wait for memory that each look-up in a large table costs.
    void Prefetch(const float xyz[3]) const { __builtin_prefetch(&m_table[Slot(Key(xyz))]); }

private:
    // The coordinates' bits, 0 and -0 made one: equal keys are equal coordinates.
    struct Key {
        explicit Key(const float xyz[3]);
        uint32_t bits[3];
        bool operator==(const Key&) const = default;
    };
    // Holds its key, so a look-up reads one line of the table and not the positions.
    struct Entry {
        Key key;
        int32_t vertex;  // -1 where empty
    };
    void Grow();
    static uint64_t Hash(const Key& key);
    size_t Slot(const Key& key) const { return size_t(Hash(key) >> 20) & m_mask; }
    void Insert(const Key& key, int32_t vertex);

    MeshModel& m_mesh;
    // The corners met last, by hash: a vertex is shared by the few facets around it, which
    // files mostly write near one another, so most look-ups end here without the wait for
    // memory a large table costs.
    static constexpr size_t kRecent = 4096;
    std::vector<Entry> m_recent;
    std::vector<Entry> m_table;
    size_t m_mask = 0;
    size_t m_used = 0;
};
