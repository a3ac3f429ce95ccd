#include "model/core/MeshModel.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

#include "model/core/BigPages.h"
#include "model/core/SideBySide.h"

namespace {

template <typename T>
void Release(std::vector<T>& v)
{
    std::vector<T>().swap(v);
}

template <typename T>
void Shrink(std::vector<T>& v)
{
    const size_t capacityBytes = v.capacity() * sizeof(T);
    if (capacityBytes < 2 * kBigPageBytes) {
        v.shrink_to_fit();
        return;
    }
    // Only whole pages past the last element; they read as zeros if the array grows again.
    const uintptr_t pageBytes = uintptr_t(::sysconf(_SC_PAGESIZE));
    const uintptr_t data = reinterpret_cast<uintptr_t>(v.data());
    const uintptr_t from = (data + v.size() * sizeof(T) + pageBytes - 1) & ~(pageBytes - 1);
    const uintptr_t to = (data + capacityBytes) & ~(pageBytes - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
}

using Float4 = float __attribute__((vector_size(16)));

bool InRange(int32_t index, size_t count)
{
    return index >= 0 && static_cast<size_t>(index) < count;
}

// What a polygon needs before it can be drawn.
enum PolygonNeeds : uint8_t { kNeedsNothing = 0, kDrop = 1, kNeedsNormals = 2, kNeedsTexCoords = 4 };

// The checks of one polygon against the arrays as they were before any repair.
struct PolygonChecks {
    const MeshModel& mesh;
    DrawLayout layout;
    size_t vertices, normals, pairs;

    PolygonChecks(const MeshModel& m, DrawLayout l)
        : mesh(m), layout(l), vertices(m.VertexCount()), normals(m.NormalCount()), pairs(m.TexCoordCount())
    {
    }

    // The polygon of k corners from offset: dropped for a position outside the array; else
    // what its normal and texture-coordinate indices need.
    uint8_t Needs(size_t offset, size_t k) const
    {
        uint8_t needs = kNeedsNothing;
        for (size_t c = offset; c < offset + k; ++c) {
            if (!InRange(mesh.positionIndices[c], vertices))
                return kDrop;
            if (layout.normals && !InRange(mesh.NormalIndex(c), normals))
                needs |= kNeedsNormals;
            if (layout.normals && layout.texCoords && !InRange(mesh.TexCoordIndex(c), pairs))
                needs |= kNeedsTexCoords;
        }
        return needs;
    }
};

// The unit normal of the triangle a, b, c, which winds counter-clockwise seen from it;
// (0, 0, 1) when it has none.
Float4 FaceNormal(const float* a, const float* b, const float* c)
{
    const float u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const float v[3] = {c[0] - b[0], c[1] - b[1], c[2] - b[2]};
    float n[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0 && std::isfinite(length)))
        return Float4{0.0f, 0.0f, 1.0f, 0.0f};
    return Float4{n[0] / length, n[1] / length, n[2] / length, 0.0f};
}

// The unit normal of the polygon of k >= 3 corners whose first corner is corners[0]: that of
// its first three corners, as the driver lit its fan, unless that faces away from the
// polygon's own side (its Newell normal), as where corner 1 is a reflex corner of a polygon
// that is not convex; then the Newell normal. Where that has no length, or a corner names no
// position, the first three corners' stands. A triangle reads nothing more.
Float4 PolygonNormal(const MeshModel& mesh, const int32_t* corners, size_t k)
{
    const float* positions = mesh.positions.data();
    const Float4 face = FaceNormal(&positions[3 * size_t(corners[0])], &positions[3 * size_t(corners[1])],
                                   &positions[3 * size_t(corners[2])]);
    if (k == 3)
        return face;
    const size_t vertices = mesh.VertexCount();
    const float* origin = &positions[3 * size_t(corners[0])];
    double n[3] = {0, 0, 0}, previous[3] = {0, 0, 0};
    for (size_t c = 1; c <= k; ++c) {
        const int32_t index = corners[c == k ? 0 : c];
        if (!InRange(index, vertices))
            return face;
        const float* p = &positions[3 * size_t(index)];
        const double here[3] = {double(p[0]) - origin[0], double(p[1]) - origin[1], double(p[2]) - origin[2]};
        n[0] += previous[1] * here[2] - previous[2] * here[1];
        n[1] += previous[2] * here[0] - previous[0] * here[2];
        n[2] += previous[0] * here[1] - previous[1] * here[0];
        std::copy(here, here + 3, previous);
    }
    const double length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (face[0] * n[0] + face[1] * n[1] + face[2] * n[2] >= 0 || !(length > 0) || !std::isfinite(length))
        return face;
    return Float4{float(n[0] / length), float(n[1] / length), float(n[2] / length), 0.0f};
}

// Makes the running mean at out, of count - 1 face normals so far, the mean of count with face.
// The three axes in one vector operation: one division a corner instead of three, each lane
// rounded exactly as the single float would be.
void AddToMean(float* out, uint32_t count, Float4 face)
{
    const float n = static_cast<float>(count);
    const Float4 mean = (Float4{out[0], out[1], out[2], 0.0f} * (n - 1) + face) / n;
    std::memcpy(out, &mean, 3 * sizeof(float));
}

// Scales n to unit length; (0, 0, 1) where it has none.
void Normalise(float* n)
{
    float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (!(length > 0) || !std::isfinite(length)) {
        n[0] = 0;
        n[1] = 0;
        n[2] = 1;
        length = 1;
    }
    for (int axis = 0; axis < 3; ++axis)
        n[axis] /= length;
}

}  // namespace

void AddToRuns(std::vector<MaterialRun>& runs, int32_t material, size_t count)
{
    if (!runs.empty() && runs.back().material == material)
        runs.back().count += count;
    else
        runs.push_back({material, count});
}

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
    Release(points);
    Release(lineSegments);
    Release(pointMaterials);
    Release(lineMaterials);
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
    Shrink(points);
    Shrink(lineSegments);
    Shrink(pointMaterials);
    Shrink(lineMaterials);
}

void FacetNormal(const float* a, const float* b, const float* c, float out[3])
{
    const Float4 n = FaceNormal(a, b, c);
    std::memcpy(out, &n, 3 * sizeof(float));
}

void MeshModel::GenerateFacetNormals()
{
    const size_t vertices = VertexCount();
    normals.clear();
    normalIndices.clear();
    ReserveLarge(normals, 3 * PolygonCount());
    ReserveLarge(normalIndices, positionIndices.size());
    for (const CommandEntry& entry : CommandEntries(commands, positionIndices.size())) {
        if (entry.kind != CommandKind::Polygon)
            continue;
        const int32_t* p = &positionIndices[entry.first];
        Float4 face{0.0f, 0.0f, 1.0f, 0.0f};
        if (entry.corners >= 3 && InRange(p[0], vertices) && InRange(p[1], vertices) && InRange(p[2], vertices))
            face = PolygonNormal(*this, p, entry.corners);
        const auto index = static_cast<int32_t>(NormalCount());
        normals.insert(normals.end(), {face[0], face[1], face[2]});
        normalIndices.insert(normalIndices.end(), entry.corners, index);
    }
    // Corners past the last polygon the walk trusts name nothing, as the checks expect of them.
    normalIndices.resize(positionIndices.size(), -1);
}

void MeshModel::GenerateNormals()
{
    // A thread earns its start from about a hundred thousand corners on.
    GenerateNormalsInPieces(PartsFor(positionIndices.size(), 100000));
}

void MeshModel::GenerateNormalsInPieces(size_t pieces)
{
    const size_t vertices = VertexCount();
    normals.clear();
    ReserveLarge(normals, vertices * 3);
    normals.resize(vertices * 3);
    std::vector<uint32_t> touched(vertices, 0);
    pieces = std::max<size_t>(pieces, 1);
    // Each piece walks every polygon but works only on its own vertices: a face normal is made
    // where a corner of the polygon is one of them (in a model whose vertices come in the
    // order its faces use them, that is nearly only its own share of the polygons), and each
    // vertex takes its polygons in file order, as with one thread.
    RunSideBySide(pieces, [&](size_t piece) {
        const size_t from = vertices * piece / pieces, to = vertices * (piece + 1) / pieces;
        const auto mine = [from, to](int32_t p) { return p >= 0 && size_t(p) >= from && size_t(p) < to; };
        for (const CommandEntry& entry : CommandEntries(commands, positionIndices.size())) {
            // A material switch has no corners: the count alone passes it over.
            const size_t offset = entry.first, k = entry.corners;
            if (k < 3 || !InRange(positionIndices[offset], vertices) ||
                !InRange(positionIndices[offset + 1], vertices) || !InRange(positionIndices[offset + 2], vertices))
                continue;
            const int32_t* corners = &positionIndices[offset];
            if (std::none_of(corners, corners + k, mine))
                continue;
            const Float4 face = PolygonNormal(*this, corners, k);
            for (size_t corner = 0; corner < k; ++corner) {
                const int32_t p = corners[corner];
                if (!mine(p))
                    continue;
                if (touched[p] != UINT32_MAX)
                    ++touched[p];
                AddToMean(&normals[3 * size_t(p)], touched[p], face);
            }
        }
        for (size_t v = from; v < to; ++v)
            Normalise(&normals[3 * v]);
    });
}

namespace {

// A stretch of the command list, checked by a thread of its own.
struct CommandStretch {
    const int32_t* begin;
    const int32_t* end;
    size_t firstCorner;
    bool needsWork = false;  // holds what must be dropped or mended
};

// Cuts the trusted part of the list (what CommandEntries walks) into about pieces stretches of
// whole entries; usedCorners is the number of corners its polygons take.
std::vector<CommandStretch> CutCommands(const std::vector<int32_t>& commands, size_t corners, size_t pieces,
                                        const int32_t*& trustedEnd, size_t& usedCorners)
{
    std::vector<CommandStretch> stretches;
    const size_t step = std::max<size_t>(1, commands.size() / std::max<size_t>(pieces, 1));
    const CommandEntries entries(commands, corners);
    CommandEntries::Iterator it = entries.begin();
    CommandStretch stretch{commands.data(), nullptr, 0};
    usedCorners = 0;
    for (size_t n = 1; !(it == CommandEntries::End{}); ++it, ++n) {
        usedCorners = it->first + it->corners;
        if (n % step == 0) {
            stretch.end = it.Next();
            stretches.push_back(stretch);
            stretch = {it.Next(), nullptr, usedCorners};
        }
    }
    trustedEnd = it.Next();
    stretch.end = trustedEnd;
    if (stretch.end > stretch.begin)
        stretches.push_back(stretch);
    return stretches;
}

// Gives every corner of the repaired polygons whose normal index names no normal (of the
// normalsBefore there were) a normal of its position, generated from those polygons.
void GenerateMissingNormals(MeshModel& mesh, const std::vector<CommandEntry>& repaired, size_t normalsBefore)
{
    std::vector<int32_t> generated(mesh.VertexCount(), -1);  // a position's generated normal
    std::vector<uint32_t> touched;
    for (const CommandEntry& polygon : repaired) {
        const int32_t* p = &mesh.positionIndices[polygon.first];
        const Float4 face =
            polygon.corners >= 3 ? PolygonNormal(mesh, p, polygon.corners) : Float4{0.0f, 0.0f, 1.0f, 0.0f};
        for (size_t c = polygon.first; c < polygon.first + polygon.corners; ++c) {
            if (InRange(mesh.normalIndices[c], normalsBefore))
                continue;
            int32_t& normal = generated[size_t(mesh.positionIndices[c])];
            if (normal < 0) {
                normal = static_cast<int32_t>(mesh.NormalCount());
                mesh.normals.insert(mesh.normals.end(), {0.0f, 0.0f, 0.0f});
                touched.push_back(0);
            }
            mesh.normalIndices[c] = normal;
            const size_t slot = size_t(normal) - normalsBefore;
            AddToMean(&mesh.normals[3 * size_t(normal)], ++touched[slot], face);
        }
    }
    for (size_t n = normalsBefore; n < mesh.NormalCount(); ++n)
        Normalise(&mesh.normals[3 * n]);
}

// Which index arrays a model's corners own, and how many corners all its arrays back.
struct CornerArrays {
    bool ownNormals, ownTexCoords;
    size_t corners;

    CornerArrays(const MeshModel& mesh, DrawLayout layout)
        : ownNormals(layout.normals && !mesh.normalIndices.empty()),
          ownTexCoords(layout.normals && layout.texCoords && !mesh.texCoordIndices.empty()),
          corners(mesh.positionIndices.size())
    {
        // Parallel arrays shorter than the positions' cannot back those corners.
        if (ownNormals)
            corners = std::min(corners, mesh.normalIndices.size());
        if (ownTexCoords)
            corners = std::min(corners, mesh.texCoordIndices.size());
    }

    // Cuts the list and the index arrays to what the kept polygons use.
    void CutTo(MeshModel& mesh, size_t commandCount, size_t cornerCount) const
    {
        mesh.commands.resize(commandCount);
        mesh.positionIndices.resize(cornerCount);
        if (ownNormals)
            mesh.normalIndices.resize(cornerCount);
        if (ownTexCoords)
            mesh.texCoordIndices.resize(cornerCount);
    }
};

// What the trusted part of the list needs, checked on pieces threads at once; trustedEnd and
// usedCorners say where that part ends.
uint8_t CheckSideBySide(const MeshModel& mesh, const PolygonChecks& checks, size_t materialCount, size_t corners,
                        size_t pieces, const int32_t*& trustedEnd, size_t& usedCorners)
{
    const std::vector<CommandStretch> stretches = CutCommands(mesh.commands, corners, pieces, trustedEnd, usedCorners);
    std::vector<uint8_t> stretchNeeds(stretches.size(), kNeedsNothing);
    RunSideBySide(stretches.size(), [&](size_t i) {
        const CommandStretch& stretch = stretches[i];
        uint8_t found = kNeedsNothing;
        for (const CommandEntry& entry : CommandEntries(stretch.begin, stretch.end, stretch.firstCorner, corners)) {
            if (entry.kind == CommandKind::MaterialSwitch)
                found |= InRange(entry.material, materialCount) ? kNeedsNothing : kDrop;
            else
                found |= checks.Needs(entry.first, entry.corners);
        }
        stretchNeeds[i] = found;
    });
    uint8_t needs = kNeedsNothing;
    for (uint8_t n : stretchNeeds)
        needs |= n;
    return needs;
}

// Gives the corners of a kept polygon whose texture indices name no pair their position's
// pair, or the (0, 0) pair (added once, at zeroPair) where that names none either.
void MendTexCoords(MeshModel& mesh, size_t first, size_t k, size_t pairs, int32_t& zeroPair)
{
    for (size_t c = first; c < first + k; ++c) {
        int32_t& pair = mesh.texCoordIndices[c];
        if (InRange(pair, pairs))
            continue;
        if (InRange(mesh.positionIndices[c], pairs)) {
            pair = mesh.positionIndices[c];
            continue;
        }
        if (zeroPair < 0) {
            zeroPair = static_cast<int32_t>(mesh.TexCoordCount());
            mesh.texCoords.insert(mesh.texCoords.end(), {0.0f, 0.0f});
        }
        pair = zeroPair;
    }
}

// Rewrites the command list and the index arrays in place, keeping what is valid and mending
// what needs it; what is written never passes what is still to be read.
DrawRepairs MendInPlace(MeshModel& mesh, const PolygonChecks& checks, CornerArrays arrays, size_t materialCount,
                        uint8_t needs)
{
    // Repairs write a corner's own index: the arrays that serve through the position index
    // get their own first.
    const auto ownCopy = [&](std::vector<int32_t>& indices) {
        indices.assign(mesh.positionIndices.begin(), mesh.positionIndices.begin() + std::ptrdiff_t(arrays.corners));
        return true;
    };
    if ((needs & kNeedsNormals) && !arrays.ownNormals)
        arrays.ownNormals = ownCopy(mesh.normalIndices);
    if ((needs & kNeedsTexCoords) && !arrays.ownTexCoords)
        arrays.ownTexCoords = ownCopy(mesh.texCoordIndices);
    DrawRepairs found;
    int32_t zeroPair = -1;
    std::vector<CommandEntry> normalRepairs;
    size_t write = 0, writeCommand = 0;
    for (const CommandEntry& entry : CommandEntries(mesh.commands, arrays.corners)) {
        if (entry.kind == CommandKind::MaterialSwitch) {
            if (InRange(entry.material, materialCount)) {
                mesh.commands[writeCommand++] = kMaterialSwitch;
                mesh.commands[writeCommand++] = entry.material;
            }
            continue;
        }
        const size_t read = entry.first, k = entry.corners;
        const uint8_t polygonNeeds = checks.Needs(read, k);
        if (polygonNeeds & kDrop) {
            ++found.droppedPolygons;
            continue;
        }
        for (size_t c = 0; c < k; ++c) {
            mesh.positionIndices[write + c] = mesh.positionIndices[read + c];
            if (arrays.ownNormals)
                mesh.normalIndices[write + c] = mesh.normalIndices[read + c];
            if (arrays.ownTexCoords)
                mesh.texCoordIndices[write + c] = mesh.texCoordIndices[read + c];
        }
        if (polygonNeeds & kNeedsTexCoords) {
            ++found.texCoordsReplaced;
            MendTexCoords(mesh, write, k, checks.pairs, zeroPair);
        }
        if (polygonNeeds & kNeedsNormals)
            normalRepairs.push_back({CommandKind::Polygon, 0, write, k});
        write += k;
        mesh.commands[writeCommand++] = static_cast<int32_t>(k);
    }
    arrays.CutTo(mesh, writeCommand, write);
    found.normalsGenerated = normalRepairs.size();
    GenerateMissingNormals(mesh, normalRepairs, checks.normals);
    return found;
}

// Keeps the elements of per position indices each whose positions are all among vertices,
// in place, and makes their runs cover them exactly; returns how many were dropped.
size_t KeepDrawableElements(std::vector<int32_t>& indices, size_t per, std::vector<MaterialRun>& runs, size_t vertices,
                            size_t materialCount)
{
    const size_t elements = indices.size() / per;
    indices.resize(elements * per);
    std::vector<MaterialRun> kept;
    size_t read = 0, write = 0;
    const auto keep = [&](int32_t material, size_t count) {
        if (material != MaterialRun::kNoMaterial && !InRange(material, materialCount))
            material = MaterialRun::kNoMaterial;
        size_t written = 0;
        for (const size_t end = read + count; read < end; ++read) {
            const int32_t* element = &indices[read * per];
            if (!std::all_of(element, element + per, [vertices](int32_t p) { return InRange(p, vertices); }))
                continue;
            std::copy(element, element + per, &indices[write * per]);
            ++write;
            ++written;
        }
        if (written > 0)
            AddToRuns(kept, material, written);
    };
    for (const MaterialRun& run : runs)
        keep(run.material, std::min(run.count, elements - read));
    keep(MaterialRun::kNoMaterial, elements - read);
    indices.resize(write * per);
    // Nearly always the runs were right: then the array keeps its memory as it is.
    if (kept != runs)
        runs = std::move(kept);
    return elements - write;
}

}  // namespace

DrawLayout PrepareForDraw(MeshModel& mesh, size_t materialCount, DrawRepairs* repairs)
{
    // A thread earns its start from about a hundred thousand entries on.
    return PrepareForDrawInPieces(mesh, materialCount, PartsFor(mesh.commands.size(), 100000), repairs);
}

DrawLayout PrepareForDrawInPieces(MeshModel& mesh, size_t materialCount, size_t pieces, DrawRepairs* repairs)
{
    const DrawLayout layout{!mesh.normals.empty(), !mesh.texCoords.empty()};
    const CornerArrays arrays(mesh, layout);
    const PolygonChecks checks(mesh, layout);
    const int32_t* trustedEnd = nullptr;
    size_t usedCorners = 0;
    const uint8_t needs = CheckSideBySide(mesh, checks, materialCount, arrays.corners, pieces, trustedEnd, usedCorners);
    DrawRepairs found;
    // Nearly every model passes the checks whole: then only the part of the arrays past what
    // the list can use is cut off.
    if (needs == kNeedsNothing)
        arrays.CutTo(mesh, static_cast<size_t>(trustedEnd - mesh.commands.data()), usedCorners);
    else
        found = MendInPlace(mesh, checks, arrays, materialCount, needs);
    found.droppedPoints = KeepDrawableElements(mesh.points, 1, mesh.pointMaterials, mesh.VertexCount(), materialCount);
    found.droppedLines =
        KeepDrawableElements(mesh.lineSegments, 2, mesh.lineMaterials, mesh.VertexCount(), materialCount);
    if (repairs)
        *repairs = found;
    return layout;
}
