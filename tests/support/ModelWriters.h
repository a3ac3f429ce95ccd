/*
 * Builds in memory the bytes of PLY and STL files from a MeshModel, so reader tests can compare
 * formats without checked-in files. PlyText writes a header from a PlyVariant, then one row per
 * vertex, an optional edge element, and one row per polygon. Each number goes through PutValue,
 * and EndItem closes a row only in ASCII. FacetsOf fans the model's polygons into triangles, and
 * BinaryStl or AsciiStl then serialize them.
 */
#pragma once
// Models written out in the formats the readers take, from the shared OBJ models, by the
// tests that compare the readers: no file a program can make is checked in.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "model/core/MeshModel.h"
#include "model/core/PlyReader.h"

// How a test model is written as PLY.
struct PlyVariant {
    const char* name;
    PlyFormat format;
    const char* positionType;  // every position property's
    bool attributes;           // normals and texture coordinates, under the names below
    const char* normalNames[3];
    const char* texNames[2];
    // countType and indexType are PLY type names for the face list's count and its indices;
    // listName is the name of that list property.
    const char* countType;
    const char* indexType;
    const char* listName;
    bool extraProperties;  // a colour among the vertex properties, a flag before the face list
    bool extraElement;     // an element of edges between the vertices and the faces
};

// In ASCII, each value is printed followed by a space: 9 significant digits for float types, 17
// for double types, and other types are truncated to an integer. In binary, the value is cast to
// the named type and its bytes are appended. Any unrecognised type name is written as int32.
inline void PutValue(std::string& out, PlyFormat format, const std::string& type, double value)
{
    if (format == PlyFormat::Ascii) {
        char text[64];
        if (type == "float" || type == "float32")
            std::snprintf(text, sizeof text, "%.9g ", value);
        else if (type == "double" || type == "float64")
            std::snprintf(text, sizeof text, "%.17g ", value);
        else
            std::snprintf(text, sizeof text, "%lld ", static_cast<long long>(value));
        out += text;
        return;
    }
    char bytes[8];
    size_t size = 0;
    const auto put = [&](auto v) {
        std::memcpy(bytes, &v, sizeof v);
        size = sizeof v;
    };
    if (type == "float" || type == "float32")
        put(float(value));
    else if (type == "double" || type == "float64")
        put(value);
    else if (type == "uchar" || type == "uint8")
        put(uint8_t(value));
    else if (type == "char" || type == "int8")
        put(int8_t(value));
    else if (type == "ushort" || type == "uint16")
        put(uint16_t(value));
    else if (type == "short" || type == "int16")
        put(int16_t(value));
    else if (type == "uint" || type == "uint32")
        put(uint32_t(value));
    else
        put(int32_t(value));
    // The bytes are reversed only when the file's byte order differs from the host's. For example,
    // float 1.0 in a big-endian file on a little-endian host becomes 3F 80 00 00.
    if ((format == PlyFormat::BinaryBigEndian) != (std::endian::native == std::endian::big))
        std::reverse(bytes, bytes + size);
    out.append(bytes, size);
}

inline void EndItem(std::string& out, PlyFormat format)
{
    if (format == PlyFormat::Ascii)
        out += "\n";
}

// The model's positions and polygons as a PLY file; with attributes, a normal and a texture
// coordinate made from each position.
inline std::string PlyText(const MeshModel& mesh, const PlyVariant& v)
{
    const char* formats[] = {"ascii", "binary_little_endian", "binary_big_endian"};
    // The format name is looked up by int(v.format), so this array must follow the order of the
    // PlyFormat enumerators.
    std::string out = std::string("ply\nformat ") + formats[int(v.format)] + " 1.0\ncomment a test model\n";
    out += "element vertex " + std::to_string(mesh.VertexCount()) + "\n";
    if (v.extraProperties)
        out += "property uchar red\n";
    for (const char* axis : {"x", "y", "z"})
        out += std::string("property ") + v.positionType + " " + axis + "\n";
    if (v.attributes) {
        for (const char* name : v.normalNames)
            out += std::string("property float ") + name + "\n";
        for (const char* name : v.texNames)
            out += std::string("property double ") + name + "\n";
    }
    if (v.extraElement)
        out += "element edge 2\nproperty int vertex1\nproperty list uchar int more\n";
    size_t polygons = mesh.PolygonCount();
    out += "element face " + std::to_string(polygons) + "\n";
    if (v.extraProperties)
        out += "property int flags\n";
    out += std::string("property list ") + v.countType + " " + v.indexType + " " + v.listName + "\nend_header\n";
    for (size_t i = 0; i < mesh.VertexCount(); ++i) {
        const float* p = &mesh.positions[3 * i];
        if (v.extraProperties)
            PutValue(out, v.format, "uchar", 200);
        for (int a = 0; a < 3; ++a)
            PutValue(out, v.format, v.positionType, p[a]);
        if (v.attributes) {
            for (int a = 0; a < 3; ++a)
                PutValue(out, v.format, "float", p[(a + 1) % 3]);
            // The texture coordinates are (x * 0.5, y * 0.25), written as doubles to match the
            // header.
            PutValue(out, v.format, "double", p[0] * 0.5f);
            PutValue(out, v.format, "double", p[1] * 0.25f);
        }
        EndItem(out, v.format);
    }
    if (v.extraElement) {
        for (int edge = 0; edge < 2; ++edge) {
            // Each edge row is its index followed by the list {7, 9}, whatever the model's vertex
            // count.
            PutValue(out, v.format, "int", edge);
            PutValue(out, v.format, "uchar", 2);
            PutValue(out, v.format, "int", 7);
            PutValue(out, v.format, "int", 9);
            EndItem(out, v.format);
        }
    }
    // Only Polygon entries become faces. Their corners are read from positionIndices starting at
    // entry.first.
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind != CommandKind::Polygon)
            continue;
        if (v.extraProperties)
            PutValue(out, v.format, "int", -3);
        PutValue(out, v.format, v.countType, double(entry.corners));
        for (size_t c = entry.first; c < entry.first + entry.corners; ++c)
            PutValue(out, v.format, v.indexType, mesh.positionIndices[c]);
        EndItem(out, v.format);
    }
    return out;
}

struct Facet {
    float normal[3];
    float corners[3][3];
};

inline void PutFloat(std::string& out, float value)
{
    char bytes[4];
    std::memcpy(bytes, &value, 4);
    out.append(bytes, 4);
}

// The layout is an 80-byte header, padded with spaces or cut to length, then a uint32 facet count,
// then 50 bytes per facet: 12 floats and two zero attribute bytes. The count and floats use host
// byte order. For example, two facets give 80 + 4 + 100 = 184 bytes.
inline std::string BinaryStl(const std::vector<Facet>& facets, const std::string& header = "binary")
{
    std::string out = header;
    out.resize(80, ' ');
    const auto count = static_cast<uint32_t>(facets.size());
    char bytes[4];
    std::memcpy(bytes, &count, 4);
    out.append(bytes, 4);
    for (const Facet& f : facets) {
        for (float v : f.normal)
            PutFloat(out, v);
        for (const auto& corner : f.corners)
            for (float v : corner)
                PutFloat(out, v);
        out.append(2, '\0');
    }
    return out;
}

// lineEnd lets a test write other line endings, such as "\r\n", through every line including the
// last.
inline std::string AsciiStl(const std::vector<Facet>& facets, const char* lineEnd = "\n")
{
    std::string out = std::string("solid test") + lineEnd;
    char line[160];
    for (const Facet& f : facets) {
        std::snprintf(line, sizeof line, "  facet normal %.9g %.9g %.9g%s    outer loop%s", f.normal[0], f.normal[1],
                      f.normal[2], lineEnd, lineEnd);
        out += line;
        for (const auto& c : f.corners) {
            std::snprintf(line, sizeof line, "      vertex %.9g %.9g %.9g%s", c[0], c[1], c[2], lineEnd);
            out += line;
        }
        out += std::string("    endloop") + lineEnd + "  endfacet" + lineEnd;
    }
    return out + "endsolid test" + lineEnd;
}

// The OBJ model's polygons fanned into triangles, as an STL exporter writes them, with zero
// normals (as many exporters leave them).
inline std::vector<Facet> FacetsOf(const MeshModel& obj)
{
    std::vector<Facet> facets;
    for (const CommandEntry& polygon : CommandEntries(obj.commands)) {
        // Fans each entry around its first corner. Five corners give t = 1, 2, 3, i.e. triangles
        // (0,1,2), (0,2,3), (0,3,4). Fewer than three corners give no facet.
        for (size_t t = 1; t + 1 < polygon.corners; ++t) {
            // Value-initialised, so the normal stays (0, 0, 0).
            Facet f{};
            const size_t corners[3] = {polygon.first, polygon.first + t, polygon.first + t + 1};
            for (int i = 0; i < 3; ++i)
                std::memcpy(f.corners[i], &obj.positions[3 * size_t(obj.positionIndices[corners[i]])], 12);
            facets.push_back(f);
        }
    }
    return facets;
}
