// The OBJ reader on any bytes; every library it names reads as the same bytes, so the MTL
// reader runs too. Read in three pieces side by side it must give what one pass gives; its
// normals and its checks before drawing, on three threads, what they give on one; and what the
// checks leave must be safe to draw, and cut into triangles over its polygons' own corners.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "PointsAndLines.h"
#include "model/core/ObjReader.h"
#include "model/core/TriangleList.h"

namespace {

// Read values may be NaN, which never compares equal: compare their bits.
bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    const auto sameBytes = [&](const std::string&, std::vector<char>& bytes) {
        bytes.assign(begin, begin + size);
        return true;
    };
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const auto noFile = [](const std::string&) { return false; };
    ParseObjInPieces(begin, begin + size, "./", sameBytes, noFile, mesh, materials, 1);
    MeshModel split;
    std::vector<MaterialRecord> splitMaterials;
    ParseObjInPieces(begin, begin + size, "./", sameBytes, noFile, split, splitMaterials, 3);
    if (!SameBits(split.positions, mesh.positions) || !SameBits(split.normals, mesh.normals) ||
        !SameBits(split.texCoords, mesh.texCoords) || split.positionIndices != mesh.positionIndices ||
        split.normalIndices != mesh.normalIndices || split.texCoordIndices != mesh.texCoordIndices ||
        split.commands != mesh.commands || splitMaterials.size() != materials.size() || split.points != mesh.points ||
        split.lineSegments != mesh.lineSegments || split.pointMaterials != mesh.pointMaterials ||
        split.lineMaterials != mesh.lineMaterials)
        std::abort();
    AddDefaultMaterial(materials);
    // The checks and the mending as read (the file's own normals, if any), then with generated
    // normals: on three threads as on one, and leaving every corner's index in range.
    for (int pass = 0; pass < 2; ++pass) {
        if (pass == 1) {
            MeshModel many = mesh;
            mesh.GenerateNormalsInPieces(1);
            many.GenerateNormalsInPieces(3);
            if (!SameBits(many.normals, mesh.normals))
                std::abort();
        }
        MeshModel one = mesh, many = mesh;
        DrawRepairs oneRepairs, manyRepairs;
        const DrawLayout layout = PrepareForDrawInPieces(one, materials.size(), 1, &oneRepairs);
        PrepareForDrawInPieces(many, materials.size(), 3, &manyRepairs);
        if (!(oneRepairs == manyRepairs) || one.commands != many.commands ||
            one.positionIndices != many.positionIndices || one.normalIndices != many.normalIndices ||
            one.texCoordIndices != many.texCoordIndices || !SameBits(one.normals, many.normals) ||
            !SameBits(one.texCoords, many.texCoords) || one.points != many.points ||
            one.lineSegments != many.lineSegments || one.pointMaterials != many.pointMaterials ||
            one.lineMaterials != many.lineMaterials || !PointsAndLinesDrawable(one, materials.size()))
            std::abort();
        const auto inRange = [](int32_t index, size_t count) { return index >= 0 && size_t(index) < count; };
        for (const CommandEntry& entry : CommandEntries(one.commands)) {
            for (size_t c = entry.first; c < entry.first + entry.corners; ++c) {
                if (!inRange(one.positionIndices[c], one.VertexCount()) ||
                    (layout.normals && !inRange(one.NormalIndex(c), one.NormalCount())) ||
                    (layout.normals && layout.texCoords && !inRange(one.TexCoordIndex(c), one.TexCoordCount())))
                    std::abort();
            }
        }
        // Cut into triangles as a draw cuts them: each over three corners of its own polygon.
        PolygonCutter cutter;
        for (const CommandEntry& entry : CommandEntries(one.commands)) {
            cutter.Cut(one, entry.first, entry.corners);
            for (size_t t = 0; t < cutter.Count(); ++t) {
                const std::array<uint32_t, 3> corners = cutter.Triangle(t);
                if (corners[0] >= entry.corners || corners[1] >= entry.corners || corners[2] >= entry.corners ||
                    corners[0] == corners[1] || corners[1] == corners[2] || corners[2] == corners[0])
                    std::abort();
            }
        }
    }
    return 0;
}
