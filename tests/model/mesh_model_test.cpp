/*
 * Tests for MeshModel's command lists, normal generation, repair before drawing and material-run
 * helpers. CommandEntries decodes a flat list of polygon corner counts and material switches into
 * entries. The decoding stops at anything it cannot trust, and the cases bound it by the length of
 * the index arrays. GenerateNormals and GenerateFacetNormals fill in normals from the polygons.
 * PrepareForDraw drops polygons, points and segments that name missing positions, mends bad normal
 * and texture indices, and reports its counts in DrawRepairs. AddToRuns, Clear and ShrinkToFit are
 * checked on their own.
 */
#include "model/core/MeshModel.h"

#include <climits>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "support/MaterialRuns.h"

// gtest calls a PrintTo overload for the type, so a failed EXPECT_EQ on entry vectors shows
// readable entries.
void PrintTo(const CommandEntry& entry, std::ostream* out)
{
    // The kind decides which fields mean anything: a switch has a material and the corner it comes
    // before, and a polygon has a first corner and a count.
    if (entry.kind == CommandKind::MaterialSwitch)
        *out << "switch to " << entry.material << " before corner " << entry.first;
    else
        *out << "polygon of " << entry.corners << " from corner " << entry.first;
}

namespace {

// A switch covers no corners, so its count is 0, and its first is the corner of the next polygon.
CommandEntry Switch(int32_t material, size_t first)
{
    return {CommandKind::MaterialSwitch, material, first, 0};
}

CommandEntry Polygon(size_t first, size_t corners)
{
    // The material is unused for a polygon and stays 0.
    return {CommandKind::Polygon, 0, first, corners};
}

// The first corner advances by each polygon's count. For {3, switch, 7, 4, 0, 5}: the polygon
// 0..3, then material 7 before corner 3, then 4 corners from 3, then an empty polygon at 7, then 5
// corners from 7.
TEST(CommandEntries, DecodesEveryEntryAndEndsWhereWhatFollowsCannotBeTrusted)
{
    constexpr int32_t kMost = INT32_MAX;  // the largest corner count an entry holds
    // This is held in size_t so the expected first corners 2 * most and 3 * most are formed
    // without int overflow.
    const size_t most = size_t(kMost);
    struct Case {
        const char* name;
        std::vector<int32_t> commands;
        size_t corners;  // the length of the index arrays
        std::vector<CommandEntry> entries;
    };
    // A corners value of SIZE_MAX means the index arrays never end the list. A finite value does:
    // with {3, 4, ...} and 6 corners, 0 + 3 fits but 3 + 4 = 7 does not, so only the first polygon
    // is kept. A value equal to kMaterialSwitch after a switch is read as its material. Negative
    // values other than the switch marker end the list.
    const Case cases[] = {
        {"empty list", {}, SIZE_MAX, {}},
        {"polygons and a switch",
         {3, kMaterialSwitch, 7, 4, 0, 5},
         SIZE_MAX,
         {Polygon(0, 3), Switch(7, 3), Polygon(3, 4), Polygon(7, 0), Polygon(7, 5)}},
        {"ending in a switch",
         {kMaterialSwitch, 0, 3, kMaterialSwitch, 2},
         SIZE_MAX,
         {Switch(0, 0), Polygon(0, 3), Switch(2, 3)}},
        {"a material is read as written, never as an entry",
         {kMaterialSwitch, kMaterialSwitch, kMaterialSwitch, -9, 3},
         SIZE_MAX,
         {Switch(kMaterialSwitch, 0), Switch(-9, 0), Polygon(0, 3)}},
        {"a switch without its material ends the list", {3, kMaterialSwitch}, SIZE_MAX, {Polygon(0, 3)}},
        {"an unknown entry ends the list",
         {4, kMaterialSwitch, 7, 0, 3, -2, 3, 3},
         SIZE_MAX,
         {Polygon(0, 4), Switch(7, 4), Polygon(4, 0), Polygon(4, 3)}},
        {"the most negative entry", {3, INT32_MIN, 3}, SIZE_MAX, {Polygon(0, 3)}},
        {"the largest polygons, corners past 32 bits",
         {kMost, kMost, kMost, 3},
         SIZE_MAX,
         {Polygon(0, most), Polygon(most, most), Polygon(2 * most, most), Polygon(3 * most, 3)}},
        {"index arrays backing every polygon",
         {3, kMaterialSwitch, 1, 4},
         7,
         {Polygon(0, 3), Switch(1, 3), Polygon(3, 4)}},
        {"a polygon past the index arrays ends the list", {3, 4, kMaterialSwitch, 1, 0}, 6, {Polygon(0, 3)}},
        {"the largest polygon one corner past them", {kMost}, most - 1, {}},
        {"a switch after the last corner", {3, kMaterialSwitch, 1}, 3, {Polygon(0, 3), Switch(1, 3)}},
    };
    for (const Case& c : cases) {
        std::vector<CommandEntry> entries;
        // The entries are gathered through the range the call returns, then compared whole.
        for (const CommandEntry& entry : CommandEntries(c.commands, c.corners))
            entries.push_back(entry);
        EXPECT_EQ(entries, c.entries) << c.name;
    }
}

void ExpectNormal(const MeshModel& mesh, int vertex, float x, float y, float z, const char* what)
{
    // Normals are packed x, y, z per vertex, so vertex v starts at 3 * v.
    EXPECT_NEAR(mesh.normals[3 * vertex], x, 1e-5) << what;
    EXPECT_NEAR(mesh.normals[3 * vertex + 1], y, 1e-5) << what;
    EXPECT_NEAR(mesh.normals[3 * vertex + 2], z, 1e-5) << what;
}

TEST(GenerateNormals, SharedVertexGetsTheNormalisedMeanOfItsFaces)
{
    // A cone: 300 triangles around an apex at (0, 0, 1) over a unit circle.
    MeshModel mesh;
    // Vertex 0 is the apex, and the rim vertices follow from index 1.
    mesh.positions = {0, 0, 1};
    const int n = 300;
    for (int i = 0; i < n; ++i) {
        const double a = 2 * M_PI * i / n;
        // Rim vertex i + 1 sits at angle 2πi/n on the unit circle in the z = 0 plane.
        mesh.positions.insert(mesh.positions.end(), {float(std::cos(a)), float(std::sin(a)), 0});
    }
    for (int i = 0; i < n; ++i) {
        mesh.commands.push_back(3);
        // The % n wraps the last triangle back to rim vertex 1. The order apex, i, i + 1 winds
        // counter-clockwise seen from above, so face normals point outwards and up.
        mesh.positionIndices.insert(mesh.positionIndices.end(), {0, 1 + i, 1 + (i + 1) % n});
    }
    mesh.GenerateNormals();
    // There is one normal per position. The normal index array stays empty, so corners reach their
    // normals through the position indices.
    ASSERT_EQ(mesh.normals.size(), mesh.positions.size());
    EXPECT_TRUE(mesh.normalIndices.empty());
    ExpectNormal(mesh, 0, 0, 0, 1, "the apex: the side normals cancel sideways");
    // A rim vertex touches two faces; their mean points outwards and up at 45 degrees.
    const float* rim = &mesh.normals[3 * 1];
    // The height and radius are both 1, so each side leans 45 degrees. The horizontal and vertical
    // parts are each about √0.5. The 1e-3 tolerance allows for the 300 flat faces.
    EXPECT_NEAR(std::hypot(rim[0], rim[1]), std::sqrt(0.5), 1e-3);
    EXPECT_NEAR(rim[2], std::sqrt(0.5), 1e-3);
    // Rim vertex 1 is at angle 0, so its outward part must lie along +x.
    EXPECT_GT(rim[0], 0.7);
}

TEST(GenerateNormals, DegenerateUntouchedAndBrokenCornersGetDefaults)
{
    MeshModel mesh;
    mesh.positions = {0, 0, 0, 1, 1, 1, 2, 2, 2, 5, 5, 5, 0, 1, 0};
    // A collinear triangle, a material switch, a two-corner polygon (too small to have a
    // normal), and a triangle naming a vertex that does not exist.
    mesh.commands = {3, kMaterialSwitch, 0, 2, 3};
    mesh.positionIndices = {0, 1, 2, 3, 4, 0, 4, 99};
    mesh.GenerateNormals();
    // Position 0 also appears in the broken triangle, so neither of its faces gives it a normal.
    ExpectNormal(mesh, 0, 0, 0, 1, "degenerate triangle");
    ExpectNormal(mesh, 3, 0, 0, 1, "only in a two-corner polygon");
    ExpectNormal(mesh, 4, 0, 0, 1, "its triangle names a missing vertex");
}

TEST(GenerateNormals, FacesWindCounterClockwiseTowardsTheNormal)
{
    MeshModel mesh;
    // The four corners go counter-clockwise seen from +z.
    mesh.positions = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    mesh.commands = {4};
    mesh.positionIndices = {0, 1, 2, 3};
    mesh.GenerateNormals();
    for (int v = 0; v < 4; ++v)
        ExpectNormal(mesh, v, 0, 0, 1, "quad in the xy plane");
}

// A polygon whose second corner is a reflex one: its first three corners turn the wrong way,
// and the normal every generator gives it is its own side's, not theirs.
TEST(GenerateNormals, PolygonsWhoseSecondCornerIsReflexFaceTheirOwnSide)
{
    struct Case {
        const char* name;
        std::vector<float> positions;
        float normal[3];
    };
    // In the first L, the corners (2,1), (1,1) and (1,2) give edges (-1,0) and (0,1) with cross z
    // = -1. The whole outline's winding gives +z. In the last case the first three corners are
    // collinear, with a cross of 0, while the shoelace sum over all four is -2, so the normal is
    // -z.
    const Case cases[] = {
        {"an L, counter-clockwise", {2, 1, 0, 1, 1, 0, 1, 2, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0}, {0, 0, 1}},
        {"an L, clockwise", {1, 2, 0, 1, 1, 0, 2, 1, 0, 2, 0, 0, 0, 0, 0, 0, 2, 0}, {0, 0, -1}},
        {"a dart in the yz plane", {5, 0, 0, 5, 0.5f, 1, 5, 0, 2, 5, 2, 1}, {-1, 0, 0}},
        {"a convex quad, its first three corners in a line", {0, 0, 0, 1, 0, 0, 2, 0, 0, 1, -1, 0}, {0, 0, -1}},
    };
    for (const Case& c : cases) {
        MeshModel mesh;
        mesh.positions = c.positions;
        const size_t k = mesh.VertexCount();
        for (size_t v = 0; v < k; ++v)
            mesh.positionIndices.push_back(int32_t(v));
        // Each case is one polygon that uses every vertex once, in order.
        mesh.commands = {int32_t(k)};
        const std::string name = c.name;
        mesh.GenerateNormals();
        for (size_t v = 0; v < k; ++v)
            ExpectNormal(mesh, int(v), c.normal[0], c.normal[1], c.normal[2], (name + ", smooth").c_str());
        // The normals are emptied so the facet pass starts from none.
        mesh.normals.clear();
        mesh.GenerateFacetNormals();
        // Facet normals are reached through the normal index array, so the first corner's index is
        // looked up.
        ExpectNormal(mesh, mesh.normalIndices[0], c.normal[0], c.normal[1], c.normal[2], (name + ", by facet").c_str());
        // A normal index naming no normal: PrepareForDraw generates one.
        mesh.normals = {0, 1, 0};
        // Index 7 names nothing in a one-normal array, so every corner needs a generated normal.
        mesh.normalIndices.assign(k, 7);
        // No DrawRepairs is passed here, and the repair still happens.
        PrepareForDraw(mesh, 0);
        ExpectNormal(mesh, mesh.normalIndices[0], c.normal[0], c.normal[1], c.normal[2], (name + ", repaired").c_str());
    }
}

struct PrepareCase {
    const char* name;
    std::vector<float> normals;
    std::vector<int32_t> positionIndices, normalIndices, commands;
    // This is the number of materials a switch may name; a switch naming one at or past it is
    // dropped.
    size_t materials;
    std::vector<int32_t> keptCommands, keptPositions, keptNormalIndices;
    // These are the expected counts, in the order the cases' braces give.
    DrawRepairs repairs;
};

TEST(PrepareForDraw, DropsOnlyWhatNamesMissingPositionsAndMendsTheRest)
{
    const std::vector<float> threeNormals = {0, 0, 1, 0, 0, 1, 0, 0, 1};
    const std::vector<int32_t> none;
    // In "normal index past the normals", index 7 is replaced by 3, the first normal appended
    // after the three given. With no normal index array, position index 3 also names no normal, so
    // an array is made from the position indices. In "short normal index array", the three indices
    // cover only the first polygon, so the second is cut without being counted.
    const PrepareCase cases[] = {
        {"valid model unchanged", {}, {0, 1, 2, 2, 1, 3}, {}, {3, 3}, 0, {3, 3}, {0, 1, 2, 2, 1, 3}, none, {}},
        {"negative index", {}, {0, -1, 2, 0, 1, 2}, {}, {3, 3}, 0, {3}, {0, 1, 2}, none, {1, 0, 0}},
        {"index past the last vertex", {}, {0, 1, 4, 0, 1, 3}, {}, {3, 3}, 0, {3}, {0, 1, 3}, none, {1, 0, 0}},
        {"commands beyond the indices", {}, {0, 1, 2}, {}, {3, 3, 3}, 0, {3}, {0, 1, 2}, none, {}},
        {"empty polygon kept", {}, {0, 1, 2}, {}, {0, 3}, 0, {0, 3}, {0, 1, 2}, none, {}},
        {"unknown material dropped", {}, {0, 1, 2}, {}, {kMaterialSwitch, 5, 3}, 2, {3}, {0, 1, 2}, none, {}},
        {"known material kept",
         {},
         {0, 1, 2},
         {},
         {kMaterialSwitch, 1, 3},
         2,
         {kMaterialSwitch, 1, 3},
         {0, 1, 2},
         none,
         {}},
        {"unknown command ends the list", {}, {0, 1, 2, 0, 1, 2}, {}, {3, -2, 3}, 0, {3}, {0, 1, 2}, none, {}},
        {"normal index past the normals: a normal is generated",
         threeNormals,
         {0, 1, 2, 0, 1, 2},
         {0, 1, 2, 0, 1, 7},
         {3, 3},
         0,
         {3, 3},
         {0, 1, 2, 0, 1, 2},
         {0, 1, 2, 0, 1, 3},
         {0, 1, 0}},
        {"fallback normal index past the normals: the array is made",
         threeNormals,
         {0, 1, 3},
         {},
         {3},
         0,
         {3},
         {0, 1, 3},
         {0, 1, 3},
         {0, 1, 0}},
        {"a bad position drops the polygon before its normals are mended",
         threeNormals,
         {0, 1, 9, 0, 1, 2},
         {0, 1, 7, 0, 1, 2},
         {3, 3},
         0,
         {3},
         {0, 1, 2},
         {0, 1, 2},
         {1, 0, 0}},
        {"short normal index array",
         threeNormals,
         {0, 1, 2, 0, 1, 2},
         {0, 1, 2},
         {3, 3},
         0,
         {3},
         {0, 1, 2},
         {0, 1, 2},
         {}},
    };
    for (const PrepareCase& c : cases) {
        MeshModel mesh;
        mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};  // four vertices in the xy plane
        mesh.normals = c.normals;
        mesh.positionIndices = c.positionIndices;
        mesh.normalIndices = c.normalIndices;
        mesh.commands = c.commands;
        // The 99s show that the counts are set, not added to: cases expecting {} need all of them
        // reset to zero.
        DrawRepairs repairs{99, 99, 99};
        const DrawLayout layout = PrepareForDraw(mesh, c.materials, &repairs);
        // The layout reports normals whenever the case gives any, and every case that has none
        // expects none.
        EXPECT_EQ(layout.normals, !c.normals.empty()) << c.name;
        EXPECT_EQ(mesh.commands, c.keptCommands) << c.name;
        EXPECT_EQ(mesh.positionIndices, c.keptPositions) << c.name;
        EXPECT_EQ(mesh.normalIndices, c.keptNormalIndices) << c.name;
        EXPECT_EQ(repairs, c.repairs) << c.name;
        // Every kept corner reaches a normal; a generated one is the face's, (0, 0, 1) here.
        for (size_t corner = 0; corner < mesh.positionIndices.size() && layout.normals; ++corner) {
            // NormalIndex resolves a corner through the normal index array, or through the
            // position index when there is none.
            const int32_t n = mesh.NormalIndex(corner);
            ASSERT_TRUE(n >= 0 && size_t(n) < mesh.NormalCount()) << c.name << ", corner " << corner;
            // All four positions lie in the xy plane with counter-clockwise faces, so given and
            // generated normals alike have z = 1.
            EXPECT_EQ(mesh.normals[3 * size_t(n) + 2], 1.0f) << c.name << ", corner " << corner;
        }
    }
}

// A generated normal is the mean of the repaired polygons at its position, and belongs only to
// the corners that named no normal: a corner with a valid normal keeps it.
TEST(PrepareForDraw, GeneratedNormalsFollowTheRepairedPolygons)
{
    MeshModel mesh;
    // Two triangles folded along the edge 1-2: one in the xy plane, one in the xz plane.
    mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    mesh.normals = {1, 0, 0};  // one normal the file gave
    mesh.positionIndices = {0, 1, 2, 0, 3, 1};
    // Only corner 2 names an existing normal; every other index, 5, is past the single normal.
    mesh.normalIndices = {5, 5, 0, 5, 5, 5};
    mesh.commands = {3, 3};
    DrawRepairs repairs;
    PrepareForDraw(mesh, 0, &repairs);
    EXPECT_EQ(repairs.normalsGenerated, 2u);
    EXPECT_EQ(mesh.normalIndices[2], 0) << "a valid normal index stays";
    // Positions 0, 1 and 3 each get one normal, appended after the given one. Position 2's only
    // corner kept its own.
    ASSERT_EQ(mesh.NormalCount(), 1u + 3u) << "one generated normal for each position 0, 1, 3";
    const auto normalAt = [&mesh](size_t corner) {
        const float* n = &mesh.normals[3 * size_t(mesh.normalIndices[corner])];
        return std::vector<float>{n[0], n[1], n[2]};
    };
    EXPECT_EQ(mesh.normalIndices[0], mesh.normalIndices[3]) << "position 0 shares its generated normal";
    const float half = std::sqrt(0.5f);
    const std::vector<float> shared = normalAt(0);
    EXPECT_NEAR(shared[0], 0, 1e-6);
    EXPECT_NEAR(shared[1], half, 1e-6);
    // Position 0 is in both triangles: the mean of (0,0,1) and (0,1,0), normalised, is (0, √0.5,
    // √0.5).
    EXPECT_NEAR(shared[2], half, 1e-6);
    // Corner 4 names position 3.
    EXPECT_EQ(normalAt(4), (std::vector<float>{0, 1, 0})) << "position 3 touches only the xz triangle";
}

// Without their own index arrays, normals and texture coordinates are reached through the
// position indices; a corner whose texture index names no pair takes its position's pair, or
// (0, 0) where that names none either.
TEST(PrepareForDraw, MissingTextureCoordinatesComeFromThePositionOrAreZero)
{
    struct Case {
        const char* name;
        std::vector<int32_t> texCoordIndices;  // empty: through the position indices
        std::vector<int32_t> keptTexCoordIndices;
        // There are three pairs given; a fourth, (0, 0), is appended only when a corner's position
        // has no pair either.
        size_t pairs;  // with the (0, 0) pair where one was needed
    };
    // In the second case, corners 4 and 5 fall back to positions 2 and 3. Position 2 has pair 2,
    // while position 3 has none, so (0, 0) is added as pair 3. In the third case, corner 1 falls
    // back to position 1, which has a pair, so nothing is added.
    const Case cases[] = {
        {"through the position index, vertex 3 has no pair", {}, {2, 1, 0, 1, 2, 3}, 4},
        {"own indices past the pairs", {0, 0, 0, 1, 9, 9}, {0, 0, 0, 1, 2, 3}, 4},
        {"own negative index, its position has a pair", {0, -1, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0}, 3},
    };
    for (const Case& c : cases) {
        MeshModel mesh;
        mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};  // four vertices
        mesh.normals = {0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1};    // four normals
        mesh.texCoords = {0.5f, 0.5f, 1, 0, 0, 1};              // three pairs
        mesh.positionIndices = {2, 1, 0, 1, 2, 3};
        mesh.texCoordIndices = c.texCoordIndices;
        mesh.commands = {3, 3};
        DrawRepairs repairs;
        const DrawLayout layout = PrepareForDraw(mesh, 0, &repairs);
        EXPECT_TRUE(layout.normals && layout.texCoords) << c.name;
        EXPECT_EQ(mesh.commands, (std::vector<int32_t>{3, 3})) << c.name;
        EXPECT_EQ(mesh.texCoordIndices, c.keptTexCoordIndices) << c.name;
        // Each case repairs texture coordinates once and touches nothing else.
        EXPECT_EQ(repairs, (DrawRepairs{0, 0, 1})) << c.name;
        ASSERT_EQ(mesh.TexCoordCount(), c.pairs) << c.name;
        if (c.pairs == 4) {
            EXPECT_EQ(mesh.texCoords[6], 0.0f) << c.name;
            EXPECT_EQ(mesh.texCoords[7], 0.0f) << c.name;
        }
        // There are four normals for four positions, so reaching them through the position indices
        // already works.
        EXPECT_TRUE(mesh.normalIndices.empty()) << c.name << ": the normals need no array of their own";
    }
}

// Points and line segments are kept while their positions are valid, and their runs come out
// covering exactly what is kept, whatever runs they came with; the polygons are left alone.
TEST(PrepareForDraw, PointsAndLinesKeepWhatNamesPositionsInRunsThatCoverThem)
{
    using Ints = std::vector<int32_t>;
    constexpr int32_t kNone = MaterialRun::kNoMaterial;
    struct Case {
        const char* name;
        Ints points;
        MaterialRuns pointRuns;
        Ints segments;
        MaterialRuns lineRuns;
        Ints keptPoints;
        MaterialRuns keptPointRuns;
        Ints keptSegments;
        MaterialRuns keptLineRuns;
        size_t droppedPoints, droppedLines;
    };
    // In "points past the last vertex", run {0, 2} covers points 0 and 4 and keeps one, while run
    // {1, 3} covers 1, -1 and 3 and keeps two, giving {0,1}, {1,2}. A segment is a pair of
    // indices: (1,7) and (-5,2) go, and their run shrinks from 4 to 2. A trailing lone index is
    // cut without being counted as dropped.
    const Case cases[] = {
        {"valid points and lines unchanged",
         {0, 1, 2, 3},
         {{0, 2}, {1, 2}},
         {0, 1, 2, 3},
         {{kNone, 2}},
         {0, 1, 2, 3},
         {{0, 2}, {1, 2}},
         {0, 1, 2, 3},
         {{kNone, 2}},
         0,
         0},
        {"points past the last vertex or negative",
         {0, 4, 1, -1, 3},
         {{0, 2}, {1, 3}},
         {},
         {},
         {0, 1, 3},
         {{0, 1}, {1, 2}},
         {},
         {},
         2,
         0},
        {"a run left empty goes and its neighbours of one material join",
         {0, 9, 1},
         {{0, 1}, {1, 1}, {0, 1}},
         {},
         {},
         {0, 1},
         {{0, 2}},
         {},
         {},
         1,
         0},
        {"a segment with one end out of range",
         {},
         {},
         {0, 1, 1, 7, 2, 3, -5, 2},
         {{1, 4}},
         {},
         {},
         {0, 1, 2, 3},
         {{1, 2}},
         0,
         2},
        {"a lone index after the last segment", {}, {}, {0, 1, 2}, {{1, 1}}, {}, {}, {0, 1}, {{1, 1}}, 0, 0},
        {"elements past the runs take no material",
         {0, 1, 2},
         {{1, 1}},
         {0, 1, 1, 2},
         {},
         {0, 1, 2},
         {{1, 1}, {kNone, 2}},
         {0, 1, 1, 2},
         {{kNone, 2}},
         0,
         0},
        {"runs past the elements are cut", {0, 1}, {{1, 5}, {0, 2}}, {}, {}, {0, 1}, {{1, 2}}, {}, {}, 0, 0},
        {"a material outside the list is none",
         {0, 1, 2},
         {{5, 1}, {-7, 1}, {1, 1}},
         {},
         {},
         {0, 1, 2},
         {{kNone, 2}, {1, 1}},
         {},
         {},
         0,
         0},
    };
    for (const Case& c : cases) {
        MeshModel mesh;
        mesh.positions = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};  // four vertices
        mesh.positionIndices = {0, 1, 2};
        mesh.commands = {3};
        mesh.points = c.points;
        mesh.pointMaterials = c.pointRuns;
        mesh.lineSegments = c.segments;
        mesh.lineMaterials = c.lineRuns;
        DrawRepairs repairs;
        // Two materials are known, so 5 and -7 fall outside the list and become no material.
        PrepareForDraw(mesh, 2, &repairs);
        EXPECT_EQ(mesh.points, c.keptPoints) << c.name;
        EXPECT_EQ(mesh.pointMaterials, c.keptPointRuns) << c.name;
        EXPECT_EQ(mesh.lineSegments, c.keptSegments) << c.name;
        EXPECT_EQ(mesh.lineMaterials, c.keptLineRuns) << c.name;
        EXPECT_EQ(repairs.droppedPoints, c.droppedPoints) << c.name;
        EXPECT_EQ(repairs.droppedLines, c.droppedLines) << c.name;
        EXPECT_EQ(repairs.droppedPolygons, 0u) << c.name;
        // Point and line repair must not reach into the polygon data.
        EXPECT_EQ(mesh.commands, (Ints{3})) << c.name << ": the polygons are the list's alone";
        EXPECT_EQ(mesh.positionIndices, (Ints{0, 1, 2})) << c.name;
    }
}

TEST(MeshModel, AddToRunsGrowsTheLastRunOfTheSameMaterial)
{
    MaterialRuns runs;
    // With no count given, the element adds a run of 1, as the expected {2, 4} after adding 3
    // shows.
    AddToRuns(runs, 2);
    AddToRuns(runs, 2, 3);
    AddToRuns(runs, MaterialRun::kNoMaterial, 2);
    AddToRuns(runs, 2);
    // Only the last run grows: the final 2 follows a run of no material, so it starts a new run
    // instead of joining the first.
    EXPECT_EQ(runs, (MaterialRuns{{2, 4}, {MaterialRun::kNoMaterial, 2}, {2, 1}}));
}

TEST(MeshModel, ClearReleasesEveryArray)
{
    MeshModel mesh;
    mesh.positions.assign(300, 1.0f);
    // Capacity reserved with no elements shows Clear gives memory back even for arrays that are
    // already empty.
    mesh.commands.reserve(1000);
    mesh.points.assign(300, 0);
    mesh.lineSegments.assign(300, 0);
    mesh.pointMaterials.assign(3, {});
    mesh.lineMaterials.assign(3, {});
    mesh.Clear();
    // Capacity, not size, is checked, since an emptied vector may keep its storage.
    EXPECT_EQ(mesh.positions.capacity(), 0u);
    EXPECT_EQ(mesh.commands.capacity(), 0u);
    EXPECT_EQ(mesh.points.capacity(), 0u);
    EXPECT_EQ(mesh.lineSegments.capacity(), 0u);
    EXPECT_EQ(mesh.pointMaterials.capacity(), 0u);
    EXPECT_EQ(mesh.lineMaterials.capacity(), 0u);
}

TEST(MeshModel, ShrinkToFitKeepsThePointsAndLinesAndGivesBackTheirRoom)
{
    MeshModel mesh;
    mesh.points.reserve(1000);
    mesh.points = {0, 1};
    mesh.lineSegments.reserve(1000);
    mesh.lineSegments.assign({0, 1, 1, 2});
    mesh.pointMaterials.reserve(100);
    mesh.pointMaterials.push_back({1, 2});
    mesh.ShrinkToFit();
    EXPECT_EQ(mesh.points, (std::vector<int32_t>{0, 1}));
    EXPECT_EQ(mesh.lineSegments, (std::vector<int32_t>{0, 1, 1, 2}));
    EXPECT_EQ(mesh.pointMaterials, (MaterialRuns{{1, 2}}));
    // shrink_to_fit is only a request, so the test asks for less room than reserved, not for an
    // exact fit.
    EXPECT_LT(mesh.points.capacity(), 1000u);
    EXPECT_LT(mesh.lineSegments.capacity(), 1000u);
    EXPECT_LT(mesh.pointMaterials.capacity(), 100u);
}

}  // namespace
