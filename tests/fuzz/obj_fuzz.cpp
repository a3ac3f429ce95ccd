// The OBJ reader on any bytes; every library it names reads as the same bytes, so the MTL
// reader runs too. Read in three pieces side by side it must give what one pass gives, and
// what it leaves must be safe to draw and to give normals.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "model/ObjReader.h"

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
        split.commands != mesh.commands || splitMaterials.size() != materials.size())
        std::abort();
    AddDefaultMaterial(materials);
    mesh.GenerateNormals();
    PrepareForDraw(mesh, materials.size());
    return 0;
}
