#pragma once
// The geometry of a loaded model as plain arrays, and the rules that make it safe to draw.
// No GL here: PovObjectMesh_cls draws it.
//
// The command list is read from the front:
//   -1, m    switch to material m
//   k >= 0   one polygon of k corners, taking the next k entries of each index array
//            (0 is an empty polygon)
// An empty normal or texture-coordinate index array means the position index serves there
// too.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/BigPages.h"

class CallBackMaterial_cls;

constexpr int32_t kMaterialSwitch = -1;

struct MeshModel {
    CallBackMaterial_cls* materials = nullptr;
    std::vector<float> positions;     // x, y, z per vertex
    std::vector<float> normals;       // x, y, z per normal
    std::vector<float> texCoords;     // u, v per pair
    std::vector<int32_t> positionIndices;
    std::vector<int32_t> normalIndices;
    std::vector<int32_t> texCoordIndices;
    std::vector<int32_t> commands;

    size_t VertexCount() const { return positions.size() / 3; }
    size_t NormalCount() const { return normals.size() / 3; }
    size_t TexCoordCount() const { return texCoords.size() / 2; }

    // The index of corner c into the normals or the texture coordinates: its own, or its
    // position's where the array is empty.
    int32_t NormalIndex(size_t c) const { return normalIndices.empty() ? positionIndices[c] : normalIndices[c]; }
    int32_t TexCoordIndex(size_t c) const { return texCoordIndices.empty() ? positionIndices[c] : texCoordIndices[c]; }

    // Polygon entries of the command list (material switches not counted).
    size_t PolygonCount() const;

    void Clear();        // releases the memory of every array
    void ShrinkToFit();  // returns the capacity the readers reserved in advance

    // One normal per vertex: the running mean of the unit normals of the polygons (of three
    // or more corners) that touch it, from their first three corners; a degenerate polygon
    // contributes (0, 0, 1), and a vertex left without a normal gets (0, 0, 1). Corners whose
    // position index is out of range are skipped. The normal index array stays empty.
    void GenerateNormals();
};

// The walk over a command list that new code shares: onMaterial(m) for each material switch
// with its operand, onPolygon(offset, k) for each polygon of k corners whose first corner is
// entry offset of the index arrays. Stops at an entry it does not know.
template <typename OnMaterial, typename OnPolygon>
void WalkCommands(const std::vector<int32_t>& commands, OnMaterial&& onMaterial, OnPolygon&& onPolygon)
{
    size_t offset = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        const int32_t entry = commands[i];
        if (entry == kMaterialSwitch) {
            if (i + 1 < commands.size())
                onMaterial(commands[i + 1]);
            ++i;
        } else if (entry < 0) {
            return;
        } else {
            onPolygon(offset, static_cast<size_t>(entry));
            offset += static_cast<size_t>(entry);
        }
    }
}

// What a draw sends per corner, decided from which arrays hold data.
struct DrawLayout {
    bool normals = false;    // normals array non-empty
    bool texCoords = false;  // texture-coordinate array non-empty
};

// Makes the model safe to draw as it stands and returns what to send: removes every polygon
// that names an index outside the array it reaches (through the position index where the
// normal or texture-coordinate index array is empty) and every command the index arrays
// cannot back (a truncated list). An empty index array stays empty: copying the position
// indices into it would cost a model of a million triangles another 12 MB. The polygons that
// remain draw exactly as before.
DrawLayout PrepareForDraw(MeshModel& mesh, size_t materialCount);
