#pragma once
// Reads the Stanford PLY format from a buffer, ASCII or binary in either byte order. The vertex
// element gives positions (x, y, z), normals (nx, ny, nz) and texture coordinates (u/v, s/t,
// texture_u/texture_v or texture_s/texture_t) from properties of any type in any order; the
// face element's list property vertex_indices (or vertex_index) gives the polygons, and so
// does the tristrips element's, as triangle strips; the edge element's vertex1 and vertex2
// give line segments. A file with neither faces nor edges is a point cloud: each of its
// vertices is drawn as a point. Every other property and element (a second vertex, face or
// edge element too) is passed over by its declared type. An ASCII item is one line: values
// past those its element declares are passed over. No GL, no window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/MeshModel.h"

enum class PlyFormat : uint8_t { Ascii, BinaryLittleEndian, BinaryBigEndian };
enum class PlyType : uint8_t { Int8, UInt8, Int16, UInt16, Int32, UInt32, Float32, Float64 };

struct PlyProperty {
    std::string name;
    PlyType type = PlyType::Float32;  // a value's type; for a list, its entries'
    bool list = false;
    PlyType countType = PlyType::UInt8;  // a list's count
    bool operator==(const PlyProperty&) const = default;
};

struct PlyElement {
    std::string name;
    uint64_t count = 0;
    std::vector<PlyProperty> properties;
    bool operator==(const PlyElement&) const = default;
};

struct PlyHeader {
    PlyFormat format = PlyFormat::Ascii;
    std::vector<PlyElement> elements;
    size_t dataOffset = 0;  // the first byte after "end_header" and its line end
    // Lines that start with no keyword (free text some exporters write without "comment"),
    // passed over; the first one's line, counted from 1.
    size_t unknownLines = 0, firstUnknownLine = 0;
};

// Reads the header at the start of [begin, end). False when it is no PLY header this reader
// takes: no "ply" line first, no format or an unknown one, an unknown type, a property
// before any element, an element or property line of the wrong length, a count that is not a
// plain number, or no "end_header".
bool ReadPlyHeader(const char* begin, const char* end, PlyHeader& header);

struct PlyReadInfo {
    bool readable = false;
    // ASCII: where the first value that is not a number stands, when one does.
    const char* unreadableAt = nullptr;
    size_t unknownHeaderLines = 0, firstUnknownHeaderLine = 0;  // as PlyHeader's
};

// Fills mesh (which must be empty) from the PLY file's bytes [begin, end). Counts are trusted
// only as far as the data can hold them: data that ends early keeps the elements read whole.
// Indices are stored as written; one that no int32 holds is stored as -1, for the checks
// before drawing to drop its polygon or line segment. Points and line segments take no
// material. The normal and texture-coordinate index arrays stay
// empty: a PLY vertex carries all three.
PlyReadInfo ParsePly(const char* begin, const char* end, MeshModel& mesh);
