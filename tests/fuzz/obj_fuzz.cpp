// The OBJ reader on any bytes; every library it names reads as the same bytes, so the MTL
// reader runs too. What it leaves must be safe to draw and to give normals.

#include <cstddef>
#include <cstdint>

#include "model/ObjReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* begin = reinterpret_cast<const char*>(data);
    const auto sameBytes = [&](const std::string&, std::vector<char>& bytes) {
        bytes.assign(begin, begin + size);
        return true;
    };
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ParseObj(begin, begin + size, "./", sameBytes, [](const std::string&) { return false; }, mesh, materials);
    AddDefaultMaterial(materials);
    mesh.GenerateNormals();
    PrepareForDraw(mesh, materials.size());
    return 0;
}
