/*
 * Keeps the mesh's flat arrays in shape. It frees or trims their storage, counts polygons,
 * averages face normals into one normal per vertex, and before drawing drops the material switches
 * and polygons whose indices point past the arrays. The command list is walked through
 * CommandEntries, whose entries give either a material switch or a polygon's first corner and
 * corner count. PrepareForDraw compacts the index arrays in place in command order, so it only
 * ever moves corners towards the front.
 */
#include "model/MeshModel.h"

#include <algorithm>
#include <cmath>

namespace {

template <typename T>
void Release(std::vector<T>& v)
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<T>().swap(v);
}

template <typename T>
void Shrink(std::vector<T>& v)
{
    // shrink_to_fit is only a request, so the capacity may stay as it was.
    v.shrink_to_fit();
}

using Float4 = float __attribute__((vector_size(16)));

bool InRange(int32_t index, size_t count)
{
    // A negative index fails the sign test, and an index equal to count is already out of range.
    return index >= 0 && static_cast<size_t>(index) < count;
}

// The polygon at offset with k corners indexes only existing elements.
bool PolygonIsValid(const MeshModel& mesh, const DrawLayout& layout, size_t offset, size_t k)
{
    const size_t vertices = mesh.VertexCount(), normals = mesh.NormalCount(), pairs = mesh.TexCoordCount();
    for (size_t c = offset; c < offset + k; ++c) {
        if (!InRange(mesh.positionIndices[c], vertices))
            return false;
        if (layout.normals && !InRange(mesh.NormalIndex(c), normals))
            return false;
        // Texture indices are checked only when normals are drawn as well, the same rule as
        // ownTexCoords in PrepareForDraw.
        if (layout.normals && layout.texCoords && !InRange(mesh.TexCoordIndex(c), pairs))
            return false;
    }
    return true;
}

// The unit normal of the triangle a, b, c, which winds counter-clockwise seen from it;
// (0, 0, 1) when it has none.
Float4 FaceNormal(const float* a, const float* b, const float* c)
{
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    // n is the cross product of (b−a) and (c−b): a=(0,0,0), b=(1,0,0), c=(1,1,0) gives u=(1,0,0),
    // v=(0,1,0) and n=(0,0,1).
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    // Catches triangles with no area and lengths that overflow or are NaN; a NaN length fails the
    // test length > 0.
    if (!(length > 0 && std::isfinite(length)))
        return Float4{0.0f, 0.0f, 1.0f, 0.0f};
    return Float4{n[0] / length, n[1] / length, n[2] / length, 0.0f};
}

}  // namespace

size_t MeshModel::PolygonCount() const
{
    size_t count = 0;
    for (const CommandEntry& entry : CommandEntries(commands)) {
        if (entry.kind == CommandKind::Polygon)
            ++count;
    }
    return count;
}

void MeshModel::Clear()
{
    Release(positions);
    Release(normals);
    Release(texCoords);
    Release(positionIndices);
    Release(normalIndices);
    Release(texCoordIndices);
    Release(commands);
}

void MeshModel::ShrinkToFit()
{
    Shrink(positions);
    Shrink(normals);
    Shrink(texCoords);
    Shrink(positionIndices);
    Shrink(normalIndices);
    Shrink(texCoordIndices);
    Shrink(commands);
}

void MeshModel::GenerateNormals()
{
    const size_t vertices = VertexCount();
    // Any normals already loaded are replaced with zeros, three for each vertex.
    normals.assign(vertices * 3, 0.0f);
    // Counts the faces seen so far at each vertex, which is the divisor of the running mean below.
    std::vector<uint32_t> touched(vertices, 0);
    for (const CommandEntry& entry : CommandEntries(commands, positionIndices.size())) {
        // A material switch has no corners: the count alone passes it over.
        const size_t offset = entry.first, k = entry.corners;
        // Only the first three corners define the face, so if one of them is bad the whole polygon
        // adds nothing, not even at its other corners.
        if (k < 3 || !InRange(positionIndices[offset], vertices) || !InRange(positionIndices[offset + 1], vertices) ||
            !InRange(positionIndices[offset + 2], vertices))
            continue;
        const Float4 face = FaceNormal(&positions[3 * size_t(positionIndices[offset])],
                                       &positions[3 * size_t(positionIndices[offset + 1])],
                                       &positions[3 * size_t(positionIndices[offset + 2])]);
        // The three axes in one vector operation: one division a corner instead of three, each
        // lane rounded exactly as the single float would be.
        for (size_t corner = offset; corner < offset + k; ++corner) {
            const int32_t p = positionIndices[corner];
            if (!InRange(p, vertices))
                continue;
            // The count saturates so it cannot wrap to zero and lead to a division by zero.
            if (touched[p] != UINT32_MAX)
                ++touched[p];
            float* out = &normals[3 * size_t(p)];
            const float count = static_cast<float>(touched[p]);
            // Running mean old·(n−1)/n + face/n: first face (0,0,1) with n=1 gives (0,0,1); a
            // second face (1,0,0) with n=2 gives (0.5,0,0.5).
            const Float4 mean = (Float4{out[0], out[1], out[2], 0.0f} * (count - 1) + face) / count;
            out[0] = mean[0];
            out[1] = mean[1];
            out[2] = mean[2];
        }
    }
    for (size_t v = 0; v < vertices; ++v) {
        float* n = &normals[3 * v];
        float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        // Opposite face normals can average to zero; such a vertex gets (0,0,1). Otherwise, for
        // example, (0.5,0,0.5) becomes about (0.707,0,0.707).
        if (!(length > 0) || !std::isfinite(length)) {
            n[0] = 0;
            n[1] = 0;
            n[2] = 1;
            length = 1;
        }
        for (int axis = 0; axis < 3; ++axis)
            n[axis] /= length;
    }
}

DrawLayout PrepareForDraw(MeshModel& mesh, size_t materialCount)
{
    const DrawLayout layout{!mesh.normals.empty(), !mesh.texCoords.empty()};
    // Parallel arrays shorter than the positions' cannot back those corners.
    const bool ownNormals = layout.normals && !mesh.normalIndices.empty();
    const bool ownTexCoords = layout.normals && layout.texCoords && !mesh.texCoordIndices.empty();
    size_t corners = mesh.positionIndices.size();
    if (ownNormals)
        corners = std::min(corners, mesh.normalIndices.size());
    if (ownTexCoords)
        corners = std::min(corners, mesh.texCoordIndices.size());

    // Rewrites the command list and the index arrays in place, keeping what is valid; the
    // walk ends at a list the indices cannot back, as nothing after that is trusted.
    std::vector<int32_t> commands;
    commands.reserve(mesh.commands.size());
    size_t write = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands, corners)) {
        if (entry.kind == CommandKind::MaterialSwitch) {
            // A switch to a material index outside materialCount is dropped; a kept one stays as
            // the pair of marker and index.
            if (InRange(entry.material, materialCount))
                commands.insert(commands.end(), {kMaterialSwitch, entry.material});
            continue;
        }
        const size_t read = entry.first, k = entry.corners;
        // The corners of a dropped polygon are not copied, so write falls behind read.
        if (!PolygonIsValid(mesh, layout, read, k))
            continue;
        for (size_t c = 0; c < k; ++c) {
            // write never passes read, so copying forward overwrites only corners already read. If
            // a first 3-corner polygon is dropped, the next one is copied from 3 to 0.
            mesh.positionIndices[write + c] = mesh.positionIndices[read + c];
            if (ownNormals)
                mesh.normalIndices[write + c] = mesh.normalIndices[read + c];
            if (ownTexCoords)
                mesh.texCoordIndices[write + c] = mesh.texCoordIndices[read + c];
        }
        write += k;
        commands.push_back(static_cast<int32_t>(k));
    }
    // Cuts off the tail left behind by the dropped polygons.
    mesh.positionIndices.resize(write);
    if (ownNormals)
        mesh.normalIndices.resize(write);
    if (ownTexCoords)
        mesh.texCoordIndices.resize(write);
    mesh.commands.swap(commands);
    return layout;
}
