/*
 * Turns an OBJ benchmark input into the binary PLY and STL files the format benchmarks read. The
 * OBJ is read with Lumora's reader, and its command list is rebuilt to hold only polygon corner
 * counts. Both writers then walk those polygons with CommandEntries and copy positions and indices
 * as raw bytes.
 */
#include "FormatInputs.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "model/core/ObjReader.h"

MeshModel ReadObjInput(const std::string& path)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ObjReadInfo info;
    // Both callbacks refuse every side file, so no material library is loaded.
    const auto noFile = [](const std::string&, std::vector<char>&) { return false; };
    const auto noneExists = [](const std::string&) { return false; };
    if (!ReadObjFile(path, "./", noFile, noneExists, mesh, materials, info))
        return {};
    std::vector<int32_t> polygons;
    // Only polygon entries are kept, each as its corner count; material switches and other
    // commands are dropped.
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        if (entry.kind == CommandKind::Polygon)
            polygons.push_back(int32_t(entry.corners));
    mesh.commands = std::move(polygons);
    return mesh;
}

std::vector<char> BinaryPlyOf(const MeshModel& mesh)
{
    const std::string header =
        "ply\nformat binary_little_endian 1.0\nelement vertex " + std::to_string(mesh.VertexCount()) +
        "\nproperty float x\nproperty float y\nproperty float z\nelement face " + std::to_string(mesh.PolygonCount()) +
        "\nproperty list uchar int vertex_indices\nend_header\n";
    std::vector<char> bytes(header.begin(), header.end());
    const char* positions = reinterpret_cast<const char*>(mesh.positions.data());
    // Positions are copied as raw floats in host byte order, so the little-endian header holds
    // only on such hosts.
    bytes.insert(bytes.end(), positions, positions + mesh.positions.size() * sizeof(float));
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        // The corner count is written as the single uchar the header declares.
        bytes.push_back(char(uint8_t(entry.corners)));
        const char* corners = reinterpret_cast<const char*>(&mesh.positionIndices[entry.first]);
        bytes.insert(bytes.end(), corners, corners + entry.corners * sizeof(int32_t));
    }
    return bytes;
}

std::vector<char> BinaryStlOf(const MeshModel& mesh)
{
    // Binary STL header: 80 bytes, here spaces, then a 4-byte triangle count filled in at the end.
    std::vector<char> bytes(84, ' ');
    uint32_t count = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        // Fan triangulation: n corners give n - 2 triangles. A quad gives corners (0, 1, 2) and
        // (0, 2, 3); polygons under three corners give none.
        for (size_t t = 1; t + 1 < entry.corners; ++t, ++count) {
            char facet[50] = {};  // the normal left zero, then three corners and the attribute
            const size_t corners[3] = {entry.first, entry.first + t, entry.first + t + 1};
            for (int c = 0; c < 3; ++c)
                std::memcpy(facet + 12 + 12 * c, &mesh.positions[3 * size_t(mesh.positionIndices[corners[c]])], 12);
            bytes.insert(bytes.end(), facet, facet + 50);
        }
    }
    // Written after the loop, once the count is known, at offset 80 in host byte order.
    std::memcpy(bytes.data() + 80, &count, 4);
    return bytes;
}
