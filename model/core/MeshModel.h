#pragma once
// The geometry of a loaded model as plain arrays, and the rules that make it safe to draw.
// No GL here: PovObjectMesh_cls draws it.
//
// The command list is read from the front, by CommandEntries alone:
//   -1, m    switch to material m
//   k >= 0   one polygon of k corners, taking the next k entries of each index array
//            (0 is an empty polygon)
// An empty normal or texture-coordinate index array means the position index serves there
// too.
//
// Points and line segments stand beside the list, not in it: they are drawn apart from the
// polygons (points and lines cannot go through a geometry stage that takes triangles), and a
// point cloud of millions of points is better kept as one index a point and a few material
// runs than as list entries.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "model/core/BigPages.h"

class CallBackMaterial_cls;

constexpr int32_t kMaterialSwitch = -1;

// So many points, or line segments, in a row that take one material.
struct MaterialRun {
    // None that the file gives: such points and lines take the colour the polygons are lit in.
    static constexpr int32_t kNoMaterial = -1;
    int32_t material = kNoMaterial;
    size_t count = 0;
    bool operator==(const MaterialRun&) const = default;
};

// Adds count elements of material at the end of runs: to the last run when it has that
// material, else in a run of their own.
void AddToRuns(std::vector<MaterialRun>& runs, int32_t material, size_t count = 1);

struct MeshModel {
    CallBackMaterial_cls* materials = nullptr;
    std::vector<float> positions;  // x, y, z per vertex
    std::vector<float> normals;    // x, y, z per normal
    std::vector<float> texCoords;  // u, v per pair
    std::vector<int32_t> positionIndices;
    std::vector<int32_t> normalIndices;
    std::vector<int32_t> texCoordIndices;
    std::vector<int32_t> commands;
    // A position index a point, two a line segment (a polyline is kept as its segments), and
    // the materials they take, as runs over them in order.
    std::vector<int32_t> points;
    std::vector<int32_t> lineSegments;
    std::vector<MaterialRun> pointMaterials;
    std::vector<MaterialRun> lineMaterials;

    size_t VertexCount() const { return positions.size() / 3; }
    size_t PointCount() const { return points.size(); }
    size_t LineSegmentCount() const { return lineSegments.size() / 2; }
    bool HasPointsOrLines() const { return !points.empty() || !lineSegments.empty(); }
    size_t NormalCount() const { return normals.size() / 3; }
    size_t TexCoordCount() const { return texCoords.size() / 2; }

    // The index of corner c into the normals or the texture coordinates: its own, or its
    // position's where the array is empty.
    int32_t NormalIndex(size_t c) const { return normalIndices.empty() ? positionIndices[c] : normalIndices[c]; }
    int32_t TexCoordIndex(size_t c) const { return texCoordIndices.empty() ? positionIndices[c] : texCoordIndices[c]; }

    // Polygon entries of the command list (material switches not counted).
    size_t PolygonCount() const;

    void Clear();  // releases the memory of every array
    // Returns what the readers reserved in advance and did not fill: a small array is copied
    // to its size; a large one keeps its address range and gives the pages past its end back
    // to the system, as a copy of a model of hundreds of megabytes would cost a moment of
    // twice its memory and the time to fill it.
    void ShrinkToFit();

    // One normal per vertex: the running mean of the unit normals of the polygons (of three
    // or more corners) that touch it, from their first three corners, or from all their
    // corners (the Newell normal) where those three face away from the polygon, as where the
    // second corner is a reflex one; a degenerate polygon contributes (0, 0, 1), and a vertex
    // left without a normal gets (0, 0, 1). Corners whose position index is out of range are
    // skipped. The normal index array stays empty.
    void GenerateNormals();
    // The same on pieces threads, each taking the vertices of its share of the positions: a
    // vertex's mean takes its polygons in the same order, so the normals are equal bit for bit
    // to those of one thread.
    void GenerateNormalsInPieces(size_t pieces);
    // One normal per polygon instead, from its first three corners as above (a polygon of
    // fewer corners, or naming positions out of range, gets (0, 0, 1)); the normal index array
    // names each corner's polygon normal. The flat look of a model whose file gives no normals.
    void GenerateFacetNormals();
};

// The unit normal of the triangle a, b, c, which winds counter-clockwise seen from it;
// (0, 0, 1) when it has none.
void FacetNormal(const float* a, const float* b, const float* c, float out[3]);

// A command list read from the front, one decoded entry at a time; every walk over a list
// goes through it, so a new kind of entry is decoded here and nowhere else:
//
//   for (const CommandEntry& entry : CommandEntries(mesh.commands)) ...
//
// The walk ends at the end of the list; at an entry it does not know or a switch without its
// material (a truncated list), as nothing after either can be trusted; and before the first
// polygon whose corners run past `corners` entries of the index arrays, where those must back
// it.
enum class CommandKind : uint8_t { MaterialSwitch, Polygon };

struct CommandEntry {
    CommandKind kind = CommandKind::Polygon;
    int32_t material = 0;  // a switch's material, as written: the list does not check it
    size_t first = 0;      // index-array entry of a polygon's first corner; for a switch, of the next polygon's
    size_t corners = 0;    // a polygon's corner count (a switch has none)
    bool operator==(const CommandEntry&) const = default;
};

class CommandEntries {
public:
    struct End {};

    class Iterator {
    public:
        Iterator(const int32_t* next, const int32_t* end, size_t corners, size_t firstCorner = 0)
            : m_next(next), m_end(end), m_corners(corners)
        {
            m_entry.first = firstCorner;
            Decode();
        }
        // The entry after the current one: where the walk goes on, or where it stopped.
        const int32_t* Next() const { return m_next; }
        const CommandEntry& operator*() const { return m_entry; }
        const CommandEntry* operator->() const { return &m_entry; }
        Iterator& operator++()
        {
            Decode();
            return *this;
        }
        bool operator==(End) const { return m_done; }

    private:
        void Decode()
        {
            const size_t read = m_entry.first + m_entry.corners;  // corners of the entries behind m_next
            if (m_next == m_end) {
                m_done = true;
                return;
            }
            // Polygons first: nearly every entry is one.
            const int32_t entry = *m_next;
            if (entry >= 0 && size_t(entry) <= m_corners - read) {
                m_entry = {CommandKind::Polygon, 0, read, size_t(entry)};
                m_next += 1;
            } else if (entry == kMaterialSwitch && m_end - m_next >= 2) {
                m_entry = {CommandKind::MaterialSwitch, m_next[1], read, 0};
                m_next += 2;
            } else {
                m_done = true;
            }
        }

        const int32_t* m_next;
        const int32_t* m_end;
        size_t m_corners;
        CommandEntry m_entry;
        bool m_done = false;
    };

    explicit CommandEntries(const std::vector<int32_t>& commands, size_t corners = SIZE_MAX)
        : m_begin(commands.data()), m_end(commands.data() + commands.size()), m_corners(corners)
    {
    }
    // A stretch of a list that starts at an entry, its first polygon at corner firstCorner.
    CommandEntries(const int32_t* begin, const int32_t* end, size_t firstCorner, size_t corners = SIZE_MAX)
        : m_begin(begin), m_end(end), m_corners(corners), m_firstCorner(firstCorner)
    {
    }
    // The list must outlive the walk: a temporary would be gone before the loop's first entry.
    CommandEntries(std::vector<int32_t>&&, size_t = SIZE_MAX) = delete;
    Iterator begin() const { return Iterator(m_begin, m_end, m_corners, m_firstCorner); }
    End end() const { return {}; }

private:
    const int32_t* m_begin;
    const int32_t* m_end;
    size_t m_corners;
    size_t m_firstCorner = 0;
};

// What a draw sends per corner, decided from which arrays hold data.
struct DrawLayout {
    bool normals = false;    // normals array non-empty
    bool texCoords = false;  // texture-coordinate array non-empty
};

// What making a model safe to draw changed, for the user to be told.
struct DrawRepairs {
    size_t droppedPolygons = 0;    // named a position the model does not have
    size_t normalsGenerated = 0;   // polygons given generated normals where theirs named none
    size_t texCoordsReplaced = 0;  // polygons given other texture coordinates where theirs named none
    size_t droppedPoints = 0;      // named a position the model does not have
    size_t droppedLines = 0;       // line segments of which an end did
    bool operator==(const DrawRepairs&) const = default;
};

// Makes the model safe to draw as it stands and returns what to send. A polygon is kept
// whenever its positions are all valid: a polygon naming a position outside the array is
// removed, and so is every command the index arrays cannot back (a truncated list) and a
// switch to a material outside [0, materialCount). Where a kept polygon's normal index (or
// its position index, when the normal index array is empty) names no normal, the corner gets
// a generated one, the mean of the unit normals of the polygons so repaired that share its
// position. Where a texture-coordinate index names no pair, the corner takes the pair of its
// position index, as a face without texture indices does, or (0, 0) where that names none
// either. An index array repairs need is filled from the position indices first; otherwise an
// empty one stays empty, as copying the position indices into it would cost a model of a
// million triangles another 12 MB. A model with nothing to mend comes back as it was.
//
// Points and line segments are kept whenever their positions are valid, and dropped
// otherwise (a lone index past the last whole segment too). Their runs come out covering
// them exactly, without empty runs or two neighbours of one material: elements past the runs
// take no material, and so does a run naming a material outside [0, materialCount).
DrawLayout PrepareForDraw(MeshModel& mesh, size_t materialCount, DrawRepairs* repairs = nullptr);
// The same, with the checks split over pieces threads; the result is the same for every count.
DrawLayout PrepareForDrawInPieces(MeshModel& mesh, size_t materialCount, size_t pieces, DrawRepairs* repairs = nullptr);
