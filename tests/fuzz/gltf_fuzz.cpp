// The glTF reader on any bytes, JSON or binary container: tinygltf's parse, Lumora's checks of
// the container, the views and the accessors, and the walk of the scene. No file is read (no
// model path). What it keeps must be whole triangles whose arrays agree, every material switch
// naming a material given, and safe to draw once the checks before drawing have run, its
// points and lines too.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "PointsAndLines.h"
#include "model/core/GltfAccess.h"
#include "model/core/GltfReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    GlbChunks chunks;
    if (ReadGlbChunks(data, size, chunks) &&
        (chunks.length > size || chunks.jsonOffset + chunks.jsonLength > chunks.length ||
         chunks.binOffset + chunks.binLength > chunks.length))
        std::abort();
    const char* begin = reinterpret_cast<const char*>(data);
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    GltfLimits limits;
    limits.maxVertices = 1 << 20;  // one mesh at many nodes must not outgrow the fuzzer's memory
    const GltfReadInfo info = ParseGltf(begin, begin + size, "", mesh, materials, limits);
    if (!info.readable) {
        if (!mesh.positions.empty() || !materials.empty())
            std::abort();
        return 0;
    }
    // A file of nothing but points and lines keeps no normals.
    if (mesh.VertexCount() > limits.maxVertices ||
        (mesh.normals.size() != mesh.positions.size() && !(mesh.normals.empty() && mesh.commands.empty())) ||
        (!mesh.texCoords.empty() && mesh.TexCoordCount() != mesh.VertexCount()))
        std::abort();
    size_t corners = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::Polygon && entry.corners != 3)
            std::abort();
        if (entry.kind == CommandKind::MaterialSwitch &&
            (entry.material < 0 || size_t(entry.material) >= materials.size()))
            std::abort();
        corners += entry.corners;
    }
    if (corners != mesh.positionIndices.size())
        std::abort();
    for (const MaterialRecord& material : materials)
        if (material.textureBytes && material.textureBytes->size() > size)
            std::abort();
    PrepareForDraw(mesh, materials.size());
    if (!PointsAndLinesDrawable(mesh, materials.size()))
        std::abort();
    for (const CommandEntry& entry : CommandEntries(mesh.commands))
        for (size_t c = entry.first; c < entry.first + entry.corners; ++c)
            if (mesh.positionIndices[c] < 0 || size_t(mesh.positionIndices[c]) >= mesh.VertexCount())
                std::abort();
    return 0;
}
