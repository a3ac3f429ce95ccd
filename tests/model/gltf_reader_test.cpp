// The glTF reader: the OBJ models written as glTF in every container and read back, node
// transforms, primitive modes, attributes, materials and textures, what is left out and said,
// and files that lie or point where no model should reach.

#include "model/core/GltfReader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/GltfAccess.h"
#include "model/core/ModelFile.h"
#include "model/core/ModelReport.h"
#include "support/GltfWriter.h"
#include "support/MaterialRuns.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

using nlohmann::json;

// Folder prefix for the shared test models, joined to the relative paths used in the round-trip
// test.
const std::string kModels = LUMORA_MODELS_DIR "/";

// The corners of a model's polygons made triangles, as a fan from each first corner.
std::vector<uint32_t> FanTriangles(const MeshModel& mesh)
{
    // Each polygon of n corners gives n - 2 triangles (first, k - 1, k) for k from 2 to n - 1. A
    // quad a, b, c, d gives a, b, c and then a, c, d. Entries that are not polygons give none,
    // because the kind is part of the loop condition. The result holds position indices, the same
    // form TrianglesRead returns.
    std::vector<uint32_t> corners;
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        for (size_t k = 2; entry.kind == CommandKind::Polygon && k < entry.corners; ++k)
            for (size_t c : {entry.first, entry.first + k - 1, entry.first + k})
                corners.push_back(uint32_t(mesh.positionIndices[c]));
    }
    return corners;
}

// The triangles read, as the position indices of their corners.
std::vector<uint32_t> TrianglesRead(const MeshModel& mesh)
{
    // A polygon with other than three corners fails the check here, but its corners are still
    // collected, so the comparison that follows shows where they went.
    std::vector<uint32_t> corners;
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind != CommandKind::Polygon)
            continue;
        EXPECT_EQ(entry.corners, 3u);
        for (size_t c = entry.first; c < entry.first + entry.corners; ++c)
            corners.push_back(uint32_t(mesh.positionIndices[c]));
    }
    return corners;
}

// Holds what one ReadModelFile call produces: its result, the mesh and the materials, filled
// together.
struct Read {
    ModelReadResult result;
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
};

Read ReadFile(const std::string& path)
{
    Read r;
    r.result = ReadModelFile(path, r.mesh, r.materials);
    return r;
}

// Parses glTF held in memory between two pointers. With the default empty modelPath there is no
// folder to resolve against, so an external buffer URI cannot be loaded.
GltfReadInfo ParseText(const std::string& text, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                       const std::string& modelPath = "", const GltfLimits& limits = {})
{
    return ParseGltf(text.data(), text.data() + text.size(), modelPath, mesh, materials, limits);
}

// One triangle in the z = 0 plane, counter-clockwise seen from +z: (0, 0, 0), (1, 0, 0), (0, 1,
// 0).
const std::vector<float> kTriangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Only an all-lowercase or all-uppercase extension counts. Mixed case, a further extension, or a
// name that is nothing but the extension gives None.
TEST(GltfKind, ByExactExtension)
{
    for (const char* path : {"a.gltf", "a.glb", "d/a.GLTF", "a.GLB"})
        EXPECT_EQ(ModelKindOfPath(path), ModelKind::Gltf) << path;
    for (const char* path : {"a.Gltf", "a.gltf.txt", ".glb"})
        EXPECT_EQ(ModelKindOfPath(path), ModelKind::None) << path;
}

// Each OBJ model, written as glTF by the test (external, embedded and binary buffers; indices
// of the smallest type or forced to 32 bits), reads back as the same positions and triangles.
TEST(GltfReader, ObjModelsWrittenAsGltfReadBackTheSame)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const TempFolder folder("gltf-round");
    const struct {
        const char* model;
        // 5125 forces 32-bit indices even where 16 bits would hold the model's, so both widths get
        // read.
        int indexType;  // 0: the smallest that holds them
    } models[] = {
        {"tinyobjloader/models/cube.obj", 0},
        {"common-3d-test-models/suzanne.obj", 0},
        {"common-3d-test-models/spot/spot_quadrangulated.obj", 5125},
        {"tinyobjloader/models/issue-319-003.obj", 0},
    };
    for (const auto& m : models) {
        // The OBJ is read first and its polygons are fanned into triangles; the glTF must
        // reproduce these corner for corner.
        Read obj = ReadFile(kModels + m.model);
        ASSERT_TRUE(obj.result.read) << m.model;
        const std::vector<uint32_t> triangles = FanTriangles(obj.mesh);
        GltfWriter writer;
        const int positions = writer.Positions(obj.mesh.positions);
        writer.Primitive(
            {{"attributes", {{"POSITION", positions}}}, {"indices", writer.Indices(triangles, m.indexType)}});
        // The BIN file is written beside the model so that the external container's "model.bin"
        // URI resolves.
        const std::string bin = folder.Write("model.bin", writer.BinText());
        const struct {
            const char* name;
            std::string bytes;
        } containers[] = {
            {"external.gltf", writer.Gltf("model.bin")},
            {"embedded.gltf", writer.Embedded()},
            {"binary.glb", writer.Glb()},
        };
        for (const auto& c : containers) {
            // Each container is written to the folder and read as a file, so the external one
            // finds model.bin beside it.
            const Read gltf = ReadFile(folder.Write(c.name, c.bytes));
            ASSERT_TRUE(gltf.result.read) << m.model << " " << c.name << ": " << gltf.result.readerError;
            EXPECT_EQ(gltf.mesh.positions, obj.mesh.positions) << m.model << " " << c.name;
            EXPECT_EQ(TrianglesRead(gltf.mesh), triangles) << m.model << " " << c.name;
            // Only positions and indices are written, so one normal per vertex is generated and no
            // texture coordinates appear. The single material is glTF's default, because no
            // primitive names one.
            EXPECT_TRUE(gltf.result.normalsGenerated);
            EXPECT_EQ(gltf.mesh.NormalCount(), gltf.mesh.VertexCount());
            EXPECT_TRUE(gltf.mesh.texCoords.empty());
            EXPECT_EQ(gltf.materials.size(), 1u) << "glTF's default material";
        }
    }
}

TEST(GltfReader, NodeTransformsPlaceVerticesAndTurnNormals)
{
    // The triangle lies in the plane x + z = 0, its normal (1, 0, 1) / sqrt 2.
    const std::vector<float> slanted = {0, 0, 0, 0, 1, 0, 1, 0, -1};
    const float s = float(std::sqrt(0.5));
    const std::vector<float> slantedNormals = {s, 0, s, s, 0, s, s, 0, s};
    // A scale of (2, 1, 1) turns normals by its inverse transpose, scaling (1, 0, 1) by (1/2, 1,
    // 1) to (0.5, 0, 1), whose length is sqrt 1.25.
    const float n2 = float(1 / std::sqrt(1.25));  // (0.5, 0, 1) normalized
    // A quarter turn about z maps (x, y) to (-y, x), so (1, 0, -1) goes to (0, 1, -1) and the
    // normal to (0, s, s). With translation, rotation and scale, scale applies first: (0, 1, 0)
    // becomes (0, 2, 0), is turned to (-2, 0, 0), then moved to (8, 0, 0). A child's own
    // translation applies before its parent's scale, so (0, 0, 0) becomes (0, 0, 1) and then (0,
    // 0, 3). A scale of -1 in x flips handedness, so the corners' order is reversed.
    const struct {
        const char* name;
        json nodes;  // node 0 holds the mesh; the scene starts at the last node
        std::vector<float> positions;
        std::vector<float> normal;
        bool turned;  // the corners' order reversed
    } cases[] = {
        {"no transform", json::array({json::object()}), slanted, {s, 0, s}, false},
        {"translation", json::array({{{"translation", {1, 2, 3}}}}), {1, 2, 3, 1, 3, 3, 2, 2, 2}, {s, 0, s}, false},
        {"matrix, column-major",
         json::array({{{"matrix", {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1}}}}),
         {5, 6, 7, 5, 7, 7, 6, 6, 6},
         {s, 0, s},
         false},
        {"rotation a quarter turn about z",
         json::array({{{"rotation", {0, 0, s, s}}}}),
         {0, 0, 0, -1, 0, 0, 0, 1, -1},
         {0, s, s},
         false},
        {"scale not uniform: normals by the inverse transpose",
         json::array({{{"scale", {2, 1, 1}}}}),
         {0, 0, 0, 0, 1, 0, 2, 0, -1},
         {0.5f * n2, 0, n2},
         false},
        {"translation, rotation and scale in that order",
         json::array({{{"translation", {10, 0, 0}}, {"rotation", {0, 0, s, s}}, {"scale", {2, 2, 2}}}}),
         {10, 0, 0, 8, 0, 0, 10, 2, -2},
         {0, s, s},
         false},
        {"parent and child",
         json::array({{{"translation", {0, 0, 1}}}, {{"scale", {3, 3, 3}}, {"children", {0}}}}),
         {0, 0, 3, 0, 3, 3, 3, 0, 0},
         {s, 0, s},
         false},
        {"a mirror turns the triangles round",
         json::array({{{"scale", {-1, 1, 1}}}}),
         {0, 0, 0, 0, 1, 0, -1, 0, -1},
         {-s, 0, s},
         true},
    };
    for (const auto& c : cases) {
        GltfWriter writer;
        const int positions = writer.Positions(slanted);
        const int normals = writer.Floats(slantedNormals, "VEC3", 3);
        writer.doc["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", positions}, {"NORMAL", normals}}}}}}}};
        writer.doc["nodes"] = c.nodes;
        // The mesh is set after the case's nodes are copied in, so node 0 draws it in every case.
        writer.doc["nodes"][0]["mesh"] = 0;
        // The scene's root is the last node; in the parent and child case that is node 1, which
        // holds node 0 as its child.
        writer.doc["scenes"] = {{{"nodes", {int(c.nodes.size()) - 1}}}};
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        ASSERT_TRUE(ParseText(writer.Embedded(), mesh, materials).readable) << c.name;
        ASSERT_EQ(mesh.positions.size(), 9u) << c.name;
        for (size_t k = 0; k < 9; ++k)
            EXPECT_NEAR(mesh.positions[k], c.positions[k], 1e-5) << c.name << " component " << k;
        for (size_t k = 0; k < 9; ++k)
            EXPECT_NEAR(mesh.normals[k], c.normal[k % 3], 1e-5) << c.name << " normal component " << k;
        // For a mirror, the reversed order reads as corners 0, 2, 1 instead of 0, 1, 2.
        EXPECT_EQ(TrianglesRead(mesh), c.turned ? (std::vector<uint32_t>{0, 2, 1}) : (std::vector<uint32_t>{0, 1, 2}))
            << c.name;
    }
}

TEST(GltfReader, TheDefaultSceneIsDrawnAndEachNodeOnce)
{
    GltfWriter writer;
    const int positions = writer.Positions(kTriangle);
    writer.doc["meshes"] = {{{"primitives", {{{"attributes", {{"POSITION", positions}}}}}}}};
    // Scene 0 holds node 0; scene 1, the default, nodes 1 and 2, where node 2 names itself and
    // node 1 as children (a cycle) and node 9, which does not exist.
    writer.doc["nodes"] = {{{"mesh", 0}, {"translation", {100, 0, 0}}},
                           {{"mesh", 0}},
                           {{"mesh", 0}, {"translation", {0, 0, 5}}, {"children", {2, 1, 9}}}};
    // Scene 1 holds nodes 1 and 2. Node 2 lists itself, node 1 and a missing node 9 as children.
    // Each node is drawn once, giving 2 × 3 = 6 vertices, and none of them carries node 0's x
    // offset of 100.
    writer.doc["scenes"] = {{{"nodes", {0}}}, {{"nodes", {1, 2}}}};
    writer.doc["scene"] = 1;
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ASSERT_TRUE(ParseText(writer.Embedded(), mesh, materials).readable);
    ASSERT_EQ(mesh.VertexCount(), 6u) << "nodes 1 and 2, each once";
    for (size_t v = 0; v < mesh.VertexCount(); ++v)
        EXPECT_LT(mesh.positions[3 * v], 50) << "scene 0's node is not drawn";

    // Without "scene", scene 0 is drawn: node 0 alone, moved 100 in x, so the first vertex's x is
    // 0 + 100.
    writer.doc.erase("scene");  // no default: scene 0
    mesh.Clear();
    materials.clear();
    ASSERT_TRUE(ParseText(writer.Embedded(), mesh, materials).readable);
    ASSERT_EQ(mesh.VertexCount(), 3u);
    EXPECT_EQ(mesh.positions[0], 100);
}

TEST(GltfReader, StripsAndFansBecomeTrianglesAndStripsAndLoopsBecomeLineSegments)
{
    // Five vertices, which leaves a partial triangle or line over in the list modes.
    const std::vector<float> five = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0, 0, 2, 0};
    // For the five vertices: triangles take 0, 1, 2 and drop 3 and 4. A strip gives (0, 1, 2), (2,
    // 1, 3), (2, 3, 4), turning each odd triangle round. A fan pivots on vertex 0. Lines pair 0-1
    // and 2-3 and drop 4. A loop adds 4-0 to the strip's segments. Mode 7 gives nothing and is
    // counted as another mode.
    const struct {
        const char* name;
        int mode;
        std::vector<uint32_t> triangles;
        std::vector<int32_t> points, segments;
        size_t otherModes;
    } cases[] = {
        {"triangles: a partial last one is dropped", 4, {0, 1, 2}, {}, {}, 0},
        {"strip: every other triangle turned round", 5, {0, 1, 2, 2, 1, 3, 2, 3, 4}, {}, {}, 0},
        {"fan", 6, {0, 1, 2, 0, 2, 3, 0, 3, 4}, {}, {}, 0},
        {"points", 0, {}, {0, 1, 2, 3, 4}, {}, 0},
        {"lines: a partial last one is dropped", 1, {}, {}, {0, 1, 2, 3}, 0},
        {"line loop: closed from the last back to the first", 2, {}, {}, {0, 1, 1, 2, 2, 3, 3, 4, 4, 0}, 0},
        {"line strip", 3, {}, {}, {0, 1, 1, 2, 2, 3, 3, 4}, 0},
        {"a mode glTF does not define", 7, {}, {}, {}, 1},
    };
    for (const auto& c : cases) {
        GltfWriter writer;
        writer.Primitive({{"attributes", {{"POSITION", writer.Positions(five)}}}, {"mode", c.mode}});
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        // These cases are read from the binary container.
        const GltfReadInfo info = ParseText(writer.Glb(), mesh, materials);
        ASSERT_TRUE(info.readable) << c.name;
        EXPECT_EQ(TrianglesRead(mesh), c.triangles) << c.name;
        EXPECT_EQ(mesh.points, c.points) << c.name;
        EXPECT_EQ(mesh.lineSegments, c.segments) << c.name;
        EXPECT_EQ(info.leftOut.otherModes, c.otherModes) << c.name;
    }
    // Two vertices in a loop make one segment, not the same one twice.
    GltfWriter writer;
    // With two vertices in a loop, the closing segment would repeat 0-1, so the loop gives just
    // one segment.
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions({0, 0, 0, 1, 0, 0})}}}, {"mode", 2}});
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ASSERT_TRUE(ParseText(writer.Glb(), mesh, materials).readable);
    EXPECT_EQ(mesh.lineSegments, (std::vector<int32_t>{0, 1}));
}

// Points and lines take their primitive's material (glTF's white default where it names none)
// and place, and keep the arrays one entry a vertex beside the triangles; a file of nothing
// but points and lines keeps no normals, as they are drawn unlit.
TEST(GltfReader, PointsAndLinesTakeTheirPrimitivesMaterialAndPlace)
{
    GltfWriter writer;
    // Material 0 is red, so the white default that the line strip takes stands apart from it.
    writer.doc["materials"] = {{{"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}}};
    const int positions = writer.Positions(kTriangle);
    // The triangle primitive gives vertices 0 to 2.
    writer.Primitive({{"attributes", {{"POSITION", positions}}}, {"material", 0}});
    // The points primitive's vertices are 3 to 5, moved 5 in z by its node. Its indices 2, 0 and 7
    // become 5, 3 and -1, since 7 lies past its three vertices.
    writer.Primitive({{"attributes", {{"POSITION", positions}}},
                      {"mode", 0},
                      {"material", 0},
                      {"indices", writer.Indices({2, 0, 7})}},
                     {{"translation", {0, 0, 5}}});
    // The line strip has no material but does have texture coordinates. It gives vertices 6 to 8
    // and the segments 6-7 and 7-8.
    writer.Primitive(
        {{"attributes", {{"POSITION", positions}, {"TEXCOORD_0", writer.Floats({0, 0, 1, 0, 0, 1}, "VEC2", 2)}}},
         {"mode", 3}});
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const GltfReadInfo info = ParseText(writer.Embedded(), mesh, materials);
    ASSERT_TRUE(info.readable) << info.error;
    ASSERT_EQ(mesh.VertexCount(), 9u);
    // Normals and texture coordinates stay at one per vertex over all nine, even though only the
    // triangle's normals are generated and only the strip gives texture coordinates.
    EXPECT_EQ(mesh.NormalCount(), 9u);
    EXPECT_EQ(mesh.TexCoordCount(), 9u);
    EXPECT_EQ(mesh.points, (std::vector<int32_t>{5, 3, -1})) << "an index past the primitive's vertices names none";
    EXPECT_EQ(mesh.pointMaterials, (MaterialRuns{{0, 3}}));
    EXPECT_EQ(mesh.positions[3 * 5 + 2], 5.0f) << "placed by its node";
    EXPECT_EQ(mesh.lineSegments, (std::vector<int32_t>{6, 7, 7, 8}));
    // The line strip names no material, so glTF's white default is appended after the file's one
    // material, as index 1.
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_EQ(mesh.lineMaterials, (MaterialRuns{{1, 2}})) << "glTF's default material, after the file's";
    EXPECT_EQ(std::vector<float>(materials[1].diffuse, materials[1].diffuse + 4), (std::vector<float>{1, 1, 1, 1}));
    EXPECT_TRUE(info.normalsGenerated) << "the one triangle primitive gives none";
    // Points and lines count as drawn, not as anything left out.
    EXPECT_EQ(info.leftOut, GltfLeftOut{});

    const TempFolder folder("gltf-points");
    // When read through ReadModelFile, the -1 point is dropped and counted as a repair, which
    // leaves points 5 and 3.
    const Read r = ReadFile(folder.Write("points.glb", writer.Glb()));
    ASSERT_TRUE(r.result.read);
    EXPECT_EQ(r.mesh.points, (std::vector<int32_t>{5, 3}));
    EXPECT_EQ(r.result.repairs.droppedPoints, 1u);
    // The summary counts nine vertices, one polygon, the two points kept after the drop, and the
    // two segments.
    EXPECT_EQ(ModelReadText(r.result, r.mesh).BeforeFirst('\n'),
              "Model read: 9 vertices, 1 polygon, 2 points, 2 line segments");

    // In a file of points alone, the given normals are not kept and none are generated.
    GltfWriter onlyPoints;
    onlyPoints.Primitive({{"attributes",
                           {{"POSITION", onlyPoints.Positions(kTriangle)},
                            {"NORMAL", onlyPoints.Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3", 3)}}},
                          {"mode", 0}});
    const Read cloud = ReadFile(folder.Write("cloud.glb", onlyPoints.Glb()));
    ASSERT_EQ(ProblemOf(cloud.result, cloud.mesh), ModelProblem::None);
    EXPECT_EQ(cloud.mesh.points, (std::vector<int32_t>{0, 1, 2}));
    EXPECT_TRUE(cloud.mesh.normals.empty());
    EXPECT_FALSE(cloud.result.normalsGenerated);
}

TEST(GltfReader, AttributesOfEveryTypeAndTexCoordsTurnedToTheBottomLeftOrigin)
{
    GltfWriter writer;
    // Positions as normalized shorts (mesh quantization), normals as normalized bytes, texture
    // coordinates as normalized bytes, interleaved in one view of stride 8.
    const std::vector<int16_t> quantized = {0, 0, 0, 32767, 0, 0, 0, -32767, 0};
    const int positions = writer.Accessor(writer.View(quantized), kGltfShort, "VEC3", 3, true);
    // Each vertex takes 8 bytes: a three-byte normal plus one byte of padding, then two bytes of
    // texture coordinates plus two of padding.
    std::vector<uint8_t> interleaved;
    for (int v = 0; v < 3; ++v) {
        // 127 normalized is 1, so every normal is (0, 0, 1).
        const uint8_t normal[4] = {0, 0, 127, 0};
        // Vertex 1's u and vertex 2's v are 255, which normalizes to 1, giving glTF coordinates
        // (0, 0), (1, 0), (0, 1). Taking 1 - v turns these into (0, 1), (1, 1), (0, 0).
        const uint8_t texCoord[4] = {uint8_t(v == 1 ? 255 : 0), uint8_t(v == 2 ? 255 : 0), 0, 0};
        interleaved.insert(interleaved.end(), normal, normal + 4);
        interleaved.insert(interleaved.end(), texCoord, texCoord + 4);
    }
    const int view = writer.View(interleaved, 8);
    const int normals = writer.Accessor(view, kGltfByte, "VEC3", 3, true);
    // The texture coordinates start 4 bytes into each 8-byte element of the same view, right after
    // the normal.
    const int texCoords = writer.Accessor(view, kGltfUnsignedByte, "VEC2", 3, true, 4);
    writer.Primitive({{"attributes", {{"POSITION", positions}, {"NORMAL", normals}, {"TEXCOORD_0", texCoords}}},
                      {"indices", writer.Indices({0, 1, 2}, kGltfUnsignedShort)}});
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const GltfReadInfo info = ParseText(writer.Embedded(), mesh, materials);
    ASSERT_TRUE(info.readable) << info.error;
    EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, -1, 0}));
    EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
    // The normals come from the file, so none are generated.
    EXPECT_FALSE(info.normalsGenerated);
    // glTF's (0, 0) is the image's top left corner: Lumora's (0, 1).
    EXPECT_EQ(mesh.texCoords, (std::vector<float>{0, 1, 1, 1, 0, 0}));
}

TEST(GltfReader, PrimitivesWithAndWithoutNormalsAndTexCoordsShareTheArrays)
{
    GltfWriter writer;
    // The first primitive gives normals and texture coordinates; the second gives only positions.
    writer.Primitive({{"attributes",
                       {{"POSITION", writer.Positions(kTriangle)},
                        {"NORMAL", writer.Floats({0, 0, -1, 0, 0, -1, 0, 0, -1}, "VEC3", 3)},
                        {"TEXCOORD_0", writer.Floats({0.25f, 0.25f, 1, 0, 0, 1}, "VEC2", 2)}}}});
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}});
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const GltfReadInfo info = ParseText(writer.Embedded(), mesh, materials);
    ASSERT_TRUE(info.readable) << info.error;
    ASSERT_EQ(mesh.VertexCount(), 6u);
    EXPECT_EQ(mesh.NormalCount(), 6u);
    EXPECT_EQ(mesh.TexCoordCount(), 6u);
    // The overall flag stays false because one primitive gives normals, while the count of
    // primitives whose normals were generated is 1.
    EXPECT_FALSE(info.normalsGenerated) << "the first primitive gives its normals";
    EXPECT_EQ(info.leftOut.normalsGenerated, 1u);
    ModelReadResult result;
    result.gltfLeftOut = info.leftOut;
    // The summary names the one primitive whose normals were generated.
    EXPECT_TRUE(ModelReadText(result, mesh).Contains("Normals generated for 1 primitive that gives none"));
    EXPECT_EQ(std::vector<float>(mesh.normals.begin(), mesh.normals.begin() + 3), (std::vector<float>{0, 0, -1}))
        << "given normals are kept";
    // The second triangle's vertices are 3 to 5, so vertex 3's normal starts at index 9. kTriangle
    // is counter-clockwise about +z, so the generated normal is (0, 0, 1).
    EXPECT_EQ(std::vector<float>(mesh.normals.begin() + 9, mesh.normals.begin() + 12), (std::vector<float>{0, 0, 1}))
        << "generated from the second triangle";
    // The coordinate (0.25, 0.25), turned to the bottom-left origin, gives v = 1 - 0.25 = 0.75.
    EXPECT_EQ(std::vector<float>(mesh.texCoords.begin(), mesh.texCoords.begin() + 2),
              (std::vector<float>{0.25f, 0.75f}));
    EXPECT_EQ(TrianglesRead(mesh), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5}));
}

TEST(GltfReader, MaterialsTakeTheBaseColourAndTheImageWhereverItIs)
{
    const TempFolder folder("gltf-materials");
    GltfWriter writer;
    // Neither set of bytes is a whole image; both are compared exactly as stored.
    const std::vector<unsigned char> inView = {0x89, 'P', 'N', 'G', 1, 2, 3};
    const std::vector<unsigned char> inUri = {0xff, 0xd8, 0xff, 7, 7};
    const int imageView = writer.RawView(inView.data(), inView.size());
    // Image 0 lies in a buffer view and image 1 in a base64 data URI. Image 2 is a percent-encoded
    // file beside the model that does not exist, and image 3 lies outside the model's folder.
    // Image 4's view starts 1 << 20 bytes in, past the end of its buffer.
    writer.doc["images"] = {
        {{"bufferView", imageView}, {"mimeType", "image/png"}},
        {{"uri", "data:image/jpeg;base64," + GltfWriter::Base64(inUri)}},
        {{"uri", "textures/wood%20grain.png"}},
        {{"uri", "../outside.png"}},
        {{"bufferView", writer.Append("bufferViews", {{"buffer", 0}, {"byteOffset", 1 << 20}, {"byteLength", 4}})}}};
    // Texture 4 names image 9, which does not exist; texture 5 names image 4.
    writer.doc["textures"] = {{{"source", 0}}, {{"source", 1}}, {{"source", 2}},
                              {{"source", 3}}, {{"source", 9}}, {{"source", 4}}};
    // Materials m0 to m5 each use the texture of the same number; the material added after them
    // gives nothing.
    for (int t = 0; t < 6; ++t)
        writer.doc["materials"].push_back(
            {{"name", "m" + std::to_string(t)},
             {"pbrMetallicRoughness",
              {{"baseColorFactor", {0.25, 0.5, 0.75, 0.8}}, {"baseColorTexture", {{"index", t}}}}}});
    writer.doc["materials"].push_back({{"name", "plain"}});
    // There is one triangle per material from 0 to 6, plus one that names none and so takes the
    // default, appended as material 7.
    for (int m : {0, 1, 2, 3, 4, 5, 6, -1}) {
        json primitive = {{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}};
        if (m >= 0)
            primitive["material"] = m;
        writer.Primitive(primitive);
    }
    const std::string path = folder.Write("materials.gltf", writer.Embedded());
    const Read r = ReadFile(path);
    ASSERT_TRUE(r.result.read) << r.result.readerError;
    ASSERT_EQ(r.materials.size(), 8u) << "seven of the file's, then the default";
    const MaterialRecord& first = r.materials[0];
    EXPECT_EQ(first.name, "m0");
    EXPECT_EQ(std::vector<float>(first.diffuse, first.diffuse + 4), (std::vector<float>{0.25f, 0.5f, 0.75f, 0.8f}));
    EXPECT_FLOAT_EQ(first.dissolve, 0.8f);
    ASSERT_TRUE(first.textureBytes);
    EXPECT_EQ(*first.textureBytes, inView) << "the image's bytes, not decoded";
    // An image held inside the file is named by the model's path followed by '#' and the image's
    // index.
    EXPECT_EQ(first.texturePath, path + "#image0");
    ASSERT_TRUE(r.materials[1].textureBytes);
    EXPECT_EQ(*r.materials[1].textureBytes, inUri);
    EXPECT_FALSE(r.materials[2].textureBytes);
    // The decoded path is joined to the model's folder and kept, even though no file is there.
    EXPECT_EQ(r.materials[2].texturePath, folder.Path("textures/wood grain.png"));
    EXPECT_EQ(r.materials[3].texturePath, "") << "outside the folder";
    EXPECT_EQ(r.materials[4].texturePath, "") << "no such image";
    EXPECT_FALSE(r.materials[5].textureBytes) << "its view lies past its buffer";
    // Materials 3, 4 and 5 lose their images because the images cannot be reached. Material 2's
    // missing file is counted separately, by name.
    EXPECT_EQ(r.result.gltfLeftOut.images, 3u);
    EXPECT_EQ(r.result.gltfLeftOut.missingImages, std::vector<std::string>{"textures/wood grain.png"})
        << "named beside the model, and not there";
    // Material 6 gives no base colour, which glTF takes as white.
    EXPECT_EQ(std::vector<float>(r.materials[6].diffuse, r.materials[6].diffuse + 4), (std::vector<float>{1, 1, 1, 1}))
        << "glTF's base colour is white unless said";
    EXPECT_EQ(r.materials[7].diffuse[0], 1.0f);
    // Each primitive switches to its own material in order, the last one to the default, 7.
    const std::vector<int32_t> switches = {0, 1, 2, 3, 4, 5, 6, 7};
    std::vector<int32_t> seen;
    for (const CommandEntry& entry : CommandEntries(r.mesh.commands))
        if (entry.kind == CommandKind::MaterialSwitch)
            seen.push_back(entry.material);
    EXPECT_EQ(seen, switches);
    EXPECT_TRUE(
        ModelReadText(r.result, r.mesh).Contains("3 base colour textures left out: their images cannot be reached"));
}

// Each texture is read as its sampler says; textures get no mipmaps, so a mipmap filter is
// read as linear.
TEST(GltfReader, TexturesTakeTheirSamplersWrapAndFilters)
{
    // The OpenGL enumerants glTF uses for sampler filters and wraps.
    constexpr int kNearest = 9728, kLinear = 9729, kNearestMipmapLinear = 9986;
    constexpr int kClamp = 33071, kMirror = 33648, kRepeat = 10497;
    const std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', 1, 2, 3};
    // Sampler 0 gives every field explicitly. Sampler 1 gives a mipmap minification filter, read
    // as Linear, and no wraps, read as Repeat. Sampler 2 gives wraps but no filters, read as
    // Linear. A texture with no sampler, or naming sampler 7, which does not exist, gets the
    // default TextureSampling.
    const struct {
        json texture;
        TextureSampling expected;
    } cases[] = {
        {{{"source", 0}}, {}},
        {{{"source", 0}, {"sampler", 0}},
         {TextureWrap::ClampToEdge, TextureWrap::MirroredRepeat, TextureFilter::Nearest, TextureFilter::Nearest}},
        {{{"source", 0}, {"sampler", 1}},
         {TextureWrap::Repeat, TextureWrap::Repeat, TextureFilter::Linear, TextureFilter::Linear}},
        {{{"source", 0}, {"sampler", 2}},
         {TextureWrap::Repeat, TextureWrap::ClampToEdge, TextureFilter::Linear, TextureFilter::Linear}},
        {{{"source", 0}, {"sampler", 7}}, {}},
    };
    GltfWriter writer;
    writer.doc["images"] = {{{"bufferView", writer.RawView(png.data(), png.size())}, {"mimeType", "image/png"}}};
    writer.doc["samplers"] = {{{"wrapS", kClamp}, {"wrapT", kMirror}, {"minFilter", kNearest}, {"magFilter", kNearest}},
                              {{"minFilter", kNearestMipmapLinear}, {"magFilter", kLinear}},
                              {{"wrapS", kRepeat}, {"wrapT", kClamp}}};
    // One texture, material and triangle are made per case, so material t pairs with case t.
    for (size_t t = 0; t < std::size(cases); ++t) {
        writer.doc["textures"].push_back(cases[t].texture);
        writer.doc["materials"].push_back({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", t}}}}}});
        writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}, {"material", t}});
    }
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const std::string glb = writer.Glb();
    const GltfReadInfo info = ParseText(glb, mesh, materials);
    // An empty error, not merely a readable result, shows nothing about the samplers was reported.
    ASSERT_TRUE(info.error.empty()) << info.error;
    ASSERT_EQ(materials.size(), std::size(cases));
    for (size_t t = 0; t < std::size(cases); ++t)
        EXPECT_EQ(materials[t].sampling, cases[t].expected) << "texture " << t << ": " << cases[t].texture.dump();
}

TEST(GltfReader, WhatIsNotDrawnIsCountedAndSaid)
{
    GltfWriter writer;
    const int positions = writer.Positions(kTriangle);
    // The first primitive has a morph target and sits on a node with skin 0. Both are counted, yet
    // its three vertices are the only ones read.
    writer.Primitive({{"attributes", {{"POSITION", positions}}}, {"targets", {{{"POSITION", positions}}}}},
                     {{"skin", 0}});
    // Mode 9 is counted among the modes glTF does not define, and its primitive is left out.
    writer.Primitive({{"attributes", {{"POSITION", positions}}}, {"mode", 9}});
    // A primitive with no POSITION is counted as bad and left out.
    writer.Primitive({{"attributes", {{"NORMAL", positions}}}});  // no positions
    writer.doc["skins"] = {{{"joints", {0}}}};
    // Extensions that are only used, not required, do not stop the read.
    writer.doc["extensionsUsed"] = {"KHR_draco_mesh_compression", "KHR_texture_transform"};  // used, not required
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const GltfReadInfo info = ParseText(writer.Embedded(), mesh, materials);
    ASSERT_TRUE(info.readable) << info.error;
    EXPECT_EQ(mesh.VertexCount(), 3u);
    GltfLeftOut expected;
    expected.otherModes = 1;
    expected.badPrimitives = 1;
    expected.skins = 1;
    expected.morphTargets = 1;
    EXPECT_EQ(info.leftOut, expected);
    ModelReadResult result;
    result.gltfLeftOut = info.leftOut;
    const wxString text = ModelReadText(result, mesh);
    for (const char* line : {"1 primitive left out: its mode is none that glTF defines",
                             "1 primitive left out: its data is missing or lies outside its buffers",
                             "1 skinned node drawn in its rest pose: skins are not applied",
                             "1 primitive drawn without its morph targets"})
        EXPECT_TRUE(text.Contains(line)) << line << "\nin\n" << text;
}

// Image files the model names beside it that are not there are named in what the user is
// told, each once; the model is drawn without their textures.
TEST(GltfReader, MissingImageFilesAreNamedAndTheModelDrawn)
{
    const TempFolder folder("gltf-missing-images");
    // here.png exists, so only the other two images are missing.
    folder.Write("here.png", "\x89PNG");
    GltfWriter writer;
    writer.doc["images"] = {{{"uri", "gone.png"}}, {{"uri", "here.png"}}, {{"uri", "maps/also%20gone.jpg"}}};
    // Textures 0 and 3 both name gone.png, which must still be named only once.
    writer.doc["textures"] = {{{"source", 0}}, {{"source", 1}}, {{"source", 2}}, {{"source", 0}}};
    for (int t = 0; t < 4; ++t) {
        writer.doc["materials"].push_back({{"pbrMetallicRoughness", {{"baseColorTexture", {{"index", t}}}}}});
        writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}, {"material", t}});
    }
    for (const auto& [name, bytes] :
         {std::pair{"model.gltf", writer.Embedded()}, std::pair{"model.glb", writer.Glb()}}) {
        const Read r = ReadFile(folder.Write(name, bytes));
        ASSERT_TRUE(r.result.read) << name << ": " << r.result.readerError;
        EXPECT_EQ(r.mesh.PolygonCount(), 4u) << name;
        // The missing names come back decoded, with %20 given as a space.
        EXPECT_EQ(r.result.gltfLeftOut.missingImages, (std::vector<std::string>{"gone.png", "maps/also gone.jpg"}))
            << name;
        // Missing files are not also counted among the unreachable images.
        EXPECT_EQ(r.result.gltfLeftOut.images, 0u) << name << ": each image is said once";
        const wxString told = ModelReadText(r.result, r.mesh);
        EXPECT_TRUE(
            told.Contains("Texture images not found, the model is drawn without them: gone.png, "
                          "maps/also gone.jpg"))
            << told;
    }
    // Now only gone.png is missing, and the message becomes singular.
    writer.doc["textures"] = {{{"source", 0}}, {{"source", 1}}, {{"source", 1}}, {{"source", 1}}};
    const Read one = ReadFile(folder.Write("one.gltf", writer.Embedded()));
    EXPECT_TRUE(ModelReadText(one.result, one.mesh)
                    .Contains("Texture image not found, the model is drawn without it: gone.png"))
        << ModelReadText(one.result, one.mesh);
}

// A file that requires an extension Lumora does not read is refused with the extension's name,
// whether tinygltf took the rest (a texture transform) or stopped at what the extension leaves
// out (compressed geometry has accessors of no view). Mesh quantization is read.
TEST(GltfReader, RequiredExtensionsLumoraDoesNotReadAreRefusedByName)
{
    const TempFolder folder("gltf-extensions");
    // Replaces the accessors with two that give counts and types but no bufferView, the way
    // compressed geometry declares them, and points the primitive's indices at the second one.
    const auto draco = [](GltfWriter& w) {
        // As a compressed file holds it: accessors that give counts and types, and no view.
        w.doc["accessors"] = {{{"componentType", 5126}, {"type", "VEC3"}, {"count", 3}},
                              {{"componentType", 5123}, {"type", "SCALAR"}, {"count", 3}}};
        w.doc["meshes"][0]["primitives"][0]["indices"] = 1;
        w.doc["meshes"][0]["primitives"][0]["extensions"] = {
            {"KHR_draco_mesh_compression", {{"bufferView", 0}, {"attributes", {{"POSITION", 0}}}}}};
    };
    // Each name is listed once, in the order it is first required. KHR_mesh_quantization is left
    // out of the message because it is read, and a file requiring only that extension reads.
    const struct {
        const char* name;
        std::vector<std::string> required;
        bool compressed;
        const char* told;  // nullptr: read
    } cases[] = {
        {"compressed geometry",
         {"KHR_draco_mesh_compression"},
         true,
         "it requires the glTF extension KHR_draco_mesh_compression, which Lumora does not read"},
        {"a texture transform",
         {"KHR_texture_transform"},
         false,
         "it requires the glTF extension KHR_texture_transform, which Lumora does not read"},
        {"two, one named twice",
         {"KHR_texture_transform", "KHR_mesh_quantization", "KHR_draco_mesh_compression", "KHR_texture_transform"},
         true,
         "it requires the glTF extensions KHR_texture_transform, KHR_draco_mesh_compression, which Lumora does not "
         "read"},
        {"mesh quantization", {"KHR_mesh_quantization"}, false, nullptr},
    };
    for (const auto& c : cases) {
        GltfWriter writer;
        writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}});
        if (c.compressed)
            draco(writer);
        // Each extension is both used and required, so requiring it is what refuses the file.
        writer.doc["extensionsUsed"] = c.required;
        writer.doc["extensionsRequired"] = c.required;
        for (const auto& [file, bytes] :
             {std::pair{"model.gltf", writer.Embedded()}, std::pair{"model.glb", writer.Glb()}}) {
            const Read r = ReadFile(folder.Write(file, bytes));
            const std::string where = std::string(c.name) + " in " + file;
            if (!c.told) {
                EXPECT_TRUE(r.result.read) << where << ": " << r.result.readerError;
                EXPECT_EQ(r.mesh.PolygonCount(), 1u) << where;
                continue;
            }
            // A refused file leaves the mesh and materials empty, with no partial geometry kept.
            ASSERT_FALSE(r.result.read) << where;
            EXPECT_TRUE(r.mesh.positions.empty() && r.materials.empty()) << where;
            // The problem text gives the refused extensions by name.
            EXPECT_EQ(ModelProblemText(ProblemOf(r.result, r.mesh), r.result), wxString(c.told)) << where;
        }
    }
}

// A file that is no JSON, or JSON cut or broken, is refused with where its parse stops, counted
// in the file's bytes from 0 (a .glb's JSON chunk starts at byte 20).
TEST(GltfReader, TextThatIsNoJsonIsRefusedWithWhereItsParseStops)
{
    const TempFolder folder("gltf-not-json");
    GltfWriter writer;
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}});
    const std::string text = writer.Embedded();
    std::string glb = writer.Glb();
    // The first colon in the JSON chunk, which starts at byte 20, follows the first key. A '#'
    // there breaks the parse at that byte, counted from the start of the file.
    const size_t colon = glb.find(':', 20);  // the JSON chunk's first: after its first key
    glb[colon] = '#';
    const std::string cut = text.substr(0, text.size() / 2);
    // A trailing comma stops the parse at the closing brace after it, byte 29. A half file stops
    // at its end, and an empty one at 0.
    const struct {
        const char* name;
        const char* file;
        std::string bytes;
        size_t stopsAt;
    } cases[] = {
        {"an image named .gltf", "image.gltf", "\x89PNG\r\n\x1a\n", 0},
        {"words", "notes.gltf", "These are notes, not a model.\n", 0},
        {"a comma too many", "comma.gltf", R"({"asset": {"version": "2.0"},})", 29},
        {"cut in half", "cut.gltf", cut, cut.size()},
        {"an empty file", "empty.gltf", "", 0},
        {"a broken JSON chunk", "broken.glb", glb, colon},
    };
    for (const auto& c : cases) {
        const Read r = ReadFile(folder.Write(c.file, c.bytes));
        ASSERT_FALSE(r.result.read) << c.name;
        // The stopping byte is counted from the file's start, so for a .glb it includes the 20
        // bytes before the JSON.
        EXPECT_EQ(ModelProblemText(ProblemOf(r.result, r.mesh), r.result),
                  wxString::Format("it is not JSON: the parse stops at byte %zu of the file", c.stopsAt))
            << c.name;
    }
}

// A buffer URI that names a device, a pipe, a folder, a file elsewhere or one too short is
// refused, never opened for reading or read without end.
TEST(GltfReader, BufferUrisOutOfReachAreRefusedWithoutAHang)
{
    const TempFolder folder("gltf-uris");
    GltfWriter writer;
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}});
    // short.bin holds 20 bytes, fewer than the buffer declares, and long.bin holds 5 more than it
    // declares; both are refused.
    folder.Write("short.bin", writer.BinText().substr(0, 20));
    folder.Write("long.bin", writer.BinText() + "extra");
    // A folder, a named pipe (whose reads would block with no writer) and a link inside the folder
    // to /dev/zero. Each is named by a plain relative URI that the URI check alone would allow.
    ASSERT_EQ(::mkdir(folder.Path("folder.bin").c_str(), 0755), 0);
    ASSERT_EQ(::mkfifo(folder.Path("pipe.bin").c_str(), 0644), 0);
    ASSERT_EQ(::symlink("/dev/zero", folder.Path("zero.bin").c_str()), 0);
    const char* refused[] = {
        "/dev/zero",
        "../../../../../../dev/zero",
        "%2e%2e/%2e%2e/%2e%2e/dev/zero",
        "folder.bin",
        "pipe.bin",
        "zero.bin",
        "short.bin",
        "long.bin",
        "absent.bin",
        "file:///dev/zero",
    };
    // A regular file beside the model's folder is out of reach too.
    folder.Write("beside.bin", writer.BinText());
    ASSERT_EQ(::mkdir(folder.Path("models").c_str(), 0755), 0);
    // The model sits in models/, so "../beside.bin" is refused even though the file exists and is
    // regular, and the error names the folder.
    const Read beside = ReadFile(folder.Write("models/model.gltf", writer.Gltf("../beside.bin")));
    EXPECT_FALSE(beside.result.read);
    EXPECT_NE(beside.result.readerError.find("outside the model's folder"), std::string::npos)
        << beside.result.readerError;
    for (const char* uri : refused) {
        // Each refused URI is written into the same model.gltf in turn, and nothing from it
        // reaches the mesh or materials.
        const Read r = ReadFile(folder.Write("model.gltf", writer.Gltf(uri)));
        EXPECT_FALSE(r.result.read) << uri;
        // Each refusal is reported as an unreadable model, with a reason in readerError.
        EXPECT_EQ(ProblemOf(r.result, r.mesh), ModelProblem::Unreadable) << uri;
        EXPECT_FALSE(r.result.readerError.empty()) << uri;
        EXPECT_TRUE(r.mesh.positions.empty() && r.materials.empty()) << uri;
    }
    // With a real model.bin of the right length beside it, the same model reads, so the refusals
    // above come from the URIs alone.
    folder.Write("model.bin", writer.BinText());
    EXPECT_TRUE(ReadFile(folder.Write("model.gltf", writer.Gltf("model.bin"))).result.read);
    // Read from memory with no model path, no file is read at all.
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    // Parsed from memory with no model path, even a URI that would resolve loads nothing, and the
    // model is unreadable.
    EXPECT_FALSE(ParseText(writer.Gltf("model.bin"), mesh, materials).readable);
    const Read fromDevice = ReadFile(folder.Write("model.gltf", writer.Gltf("/dev/zero")));
    EXPECT_TRUE(ModelProblemText(ProblemOf(fromDevice.result, fromDevice.mesh), fromDevice.result)
                    .StartsWith("it is not a glTF file Lumora can read: "))
        << ModelProblemText(ProblemOf(fromDevice.result, fromDevice.mesh), fromDevice.result);
}

TEST(GltfReader, HostileLayoutsAreRefusedOrReadSafely)
{
    // A NaN in the first position is kept through the read, and the triangle is still drawn.
    const std::vector<float> nanTriangle = {std::nanf(""), 0, 0, 1, 0, 0, 0, 1, 0};
    // Each case bends one field after the model is built. The positions take 36 bytes, so a count
    // of 4 needs 48 and an offset of 4 needs 40. The indices sit 6 bytes into a 12-byte view, so 6
    // of them need 6 + 12 = 18. An offset of 0 makes the indices 2, 1 and 40000: the file reads,
    // and the triangle is dropped when prepared for drawing. A stride of 8 is shorter than a
    // 12-byte position, while a stride of 2 makes the whole file unreadable.
    const struct {
        const char* name;
        std::function<void(GltfWriter&)> bend;
        bool readable;
        size_t triangles;
        size_t badPrimitives;
    } cases[] = {
        {"as written", [](GltfWriter&) {}, true, 1, 0},
        {"positions past their view", [](GltfWriter& w) { w.doc["accessors"][0]["count"] = 4; }, true, 0, 1},
        {"positions offset past their view", [](GltfWriter& w) { w.doc["accessors"][0]["byteOffset"] = 4; }, true, 0,
         1},
        {"view past its buffer", [](GltfWriter& w) { w.doc["bufferViews"][0]["byteLength"] = 4000; }, true, 0, 1},
        {"view of no buffer", [](GltfWriter& w) { w.doc["bufferViews"][0]["buffer"] = 5; }, true, 0, 1},
        {"accessor of no view", [](GltfWriter& w) { w.doc["accessors"][0]["bufferView"] = 40; }, true, 0, 1},
        {"indices past their view", [](GltfWriter& w) { w.doc["accessors"][1]["count"] = 6; }, true, 0, 1},
        {"indices of floats", [](GltfWriter& w) { w.doc["accessors"][1]["componentType"] = 5126; }, true, 0, 1},
        {"a stride shorter than a position", [](GltfWriter& w) { w.doc["bufferViews"][0]["byteStride"] = 8; }, true, 0,
         1},
        {"a stride tinygltf refuses", [](GltfWriter& w) { w.doc["bufferViews"][0]["byteStride"] = 2; }, false, 0, 0},
        {"positions as VEC2", [](GltfWriter& w) { w.doc["accessors"][0]["type"] = "VEC2"; }, true, 0, 1},
        {"normals fewer than positions",
         [](GltfWriter& w) {
             w.doc["meshes"][0]["primitives"][0]["attributes"]["NORMAL"] = w.Floats({0, 0, 1}, "VEC3", 3);
         },
         true, 0, 1},
        {"indices naming no vertex", [](GltfWriter& w) { w.doc["accessors"][1]["byteOffset"] = 0; }, true, 0, 0},
        {"NaN positions", [&](GltfWriter& w) { w.doc["accessors"][0]["bufferView"] = w.View(nanTriangle); }, true, 1,
         0},
        {"a negative count", [](GltfWriter& w) { w.doc["accessors"][0]["count"] = -3; }, false, 0, 0},
        {"a mesh index past the meshes", [](GltfWriter& w) { w.doc["nodes"][0]["mesh"] = 7; }, true, 0, 0},
        {"no asset", [](GltfWriter& w) { w.doc.erase("asset"); }, false, 0, 0},
    };
    for (const auto& c : cases) {
        GltfWriter writer;
        // Indices 0, 1, 2, then 2, 1, 40000 for a test to point the accessor at.
        const int positions = writer.Positions(kTriangle);
        // The view holds 2, 1, 40000, 0, 1, 2, and the accessor's byte offset of 6 reads the last
        // three: 0, 1, 2.
        const int indices = writer.Accessor(writer.View(std::vector<uint16_t>{2, 1, 40000, 0, 1, 2}),
                                            kGltfUnsignedShort, "SCALAR", 3, false, 6);
        writer.Primitive({{"attributes", {{"POSITION", positions}}}, {"indices", indices}});
        // The case's change is made to the finished document before it is written out.
        c.bend(writer);
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        const GltfReadInfo info = ParseText(writer.Embedded(), mesh, materials);
        EXPECT_EQ(info.readable, c.readable) << c.name << ": " << info.error;
        EXPECT_EQ(info.leftOut.badPrimitives, c.badPrimitives) << c.name;
        if (!info.readable)
            continue;
        DrawRepairs repairs;
        // Draw preparation drops what cannot be drawn, after which every position index names a
        // real vertex.
        PrepareForDraw(mesh, materials.size(), &repairs);
        EXPECT_EQ(mesh.PolygonCount(), c.triangles) << c.name;
        for (int32_t index : mesh.positionIndices)
            EXPECT_TRUE(index >= 0 && size_t(index) < mesh.VertexCount()) << c.name;
    }
}

TEST(GltfReader, OutOfRangeIndicesAreDroppedAndSaid)
{
    const TempFolder folder("gltf-indices");
    GltfWriter writer;
    // The second triangle names vertex 3 when there are only three vertices. It is dropped as a
    // repair, leaving two of the three triangles.
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}},
                      {"indices", writer.Indices({0, 1, 2, 0, 1, 3, 2, 1, 0})}});
    const Read r = ReadFile(folder.Write("indices.glb", writer.Glb()));
    ASSERT_TRUE(r.result.read);
    EXPECT_EQ(r.result.repairs.droppedPolygons, 1u);
    EXPECT_EQ(r.mesh.PolygonCount(), 2u);
}

TEST(GltfReader, LyingBinaryContainersAndCutsAreRefusedAtEveryByte)
{
    GltfWriter writer;
    writer.Primitive(
        {{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}, {"indices", writer.Indices({0, 1, 2})}});
    const std::string glb = writer.Glb();
    auto parse = [](const std::string& bytes, MeshModel& mesh) {
        std::vector<MaterialRecord> materials;
        return ParseText(bytes, mesh, materials).readable;
    };
    MeshModel whole;
    ASSERT_TRUE(parse(glb, whole));
    EXPECT_EQ(whole.PolygonCount(), 1u);
    // Overwrites a 4-byte length field at the given byte offset, in the machine's byte order.
    auto withLength = [&](size_t at, uint32_t value) {
        std::string bytes = glb;
        std::memcpy(&bytes[at], &value, 4);
        return bytes;
    };
    uint32_t jsonLength;
    // The JSON chunk's length is stored at byte 12 and its header ends at 20, so the BIN chunk
    // header follows at 20 + jsonLength.
    std::memcpy(&jsonLength, &glb[12], 4);
    const size_t binHeader = 20 + jsonLength;
    // The lies are a total length 4 past the end, a JSON chunk 400 bytes too long, a BIN chunk as
    // long as the whole file, and a BIN chunk of nearly 2^32 bytes.
    for (const std::string& lie : {withLength(8, uint32_t(glb.size() + 4)), withLength(12, jsonLength + 400),
                                   withLength(binHeader, uint32_t(glb.size())), withLength(binHeader, 0xfffffffc)}) {
        MeshModel mesh;
        EXPECT_FALSE(parse(lie, mesh));
    }
    // The BIN chunk and its buffer claim 8 bytes more than the container holds: the length
    // tinygltf checks leaves out the chunk's header.
    {
        // Eight zero bytes are added to the BIN buffer, then the last 8 bytes are cut off and the
        // total length rewritten to match. The header now agrees with the file, but the BIN chunk
        // still claims 8 bytes it does not have.
        GltfWriter longer = writer;
        longer.bin.resize(longer.bin.size() + 8, 0);
        std::string bytes = longer.Glb();
        bytes.resize(bytes.size() - 8);
        const uint32_t length = uint32_t(bytes.size());
        std::memcpy(&bytes[8], &length, 4);
        MeshModel mesh;
        EXPECT_FALSE(parse(bytes, mesh));
    }
    // A JSON chunk left unpadded, the BIN chunk right after its stated length: read alike.
    {
        // The buffer keeps only its byteLength and loses its URI, so it refers to the container's
        // BIN chunk.
        nlohmann::json doc = writer.doc;
        doc["buffers"][0] = {{"byteLength", writer.bin.size()}};
        std::string text = doc.dump();
        // A space is added when the text's length is a multiple of 4, so the JSON chunk's length
        // is never padded.
        if (text.size() % 4 == 0)
            text += ' ';
        std::string bin = writer.BinText();
        // For example, 42 bytes pad to 44.
        bin.resize((bin.size() + 3) / 4 * 4, '\0');  // the BIN chunk's length stays padded
        std::string bytes = "glTF";
        auto u32 = [&bytes](size_t v) {
            const uint32_t value = uint32_t(v);
            bytes.append(reinterpret_cast<const char*>(&value), 4);
        };
        u32(2);
        // The total is the 12-byte header, the 8-byte JSON chunk header, the text, the 8-byte BIN
        // header and the padded BIN.
        u32(12 + 8 + text.size() + 8 + bin.size());
        u32(text.size());
        u32(0x4E4F534A);
        bytes += text;
        u32(bin.size());
        u32(0x004E4942);
        bytes += bin;
        MeshModel mesh;
        ASSERT_TRUE(parse(bytes, mesh));
        // The unpadded container reads to the same positions and indices as the padded one.
        EXPECT_EQ(mesh.positions, whole.positions);
        EXPECT_EQ(mesh.positionIndices, whole.positionIndices);
    }
    // Cut anywhere, the container's declared length runs past the end.
    for (size_t cut = 0; cut < glb.size(); ++cut) {
        MeshModel mesh;
        // A refused prefix leaves the mesh without positions; nothing is read partway.
        EXPECT_FALSE(parse(glb.substr(0, cut), mesh)) << "cut at " << cut;
        EXPECT_TRUE(mesh.positions.empty()) << "cut at " << cut;
    }
    // The JSON of a .gltf cut anywhere: read or refused, never more than the whole.
    const std::string text = writer.Embedded();
    for (size_t cut = 0; cut < text.size(); ++cut) {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        // A cut text may be read or refused, but it is never read into more than the one triangle
        // written.
        ParseText(text.substr(0, cut), mesh, materials);
        EXPECT_LE(mesh.PolygonCount(), 1u) << "cut at " << cut;
    }
}

TEST(GltfReader, AMeshPlacedTooOftenIsRefusedNotMultipliedWithoutEnd)
{
    GltfWriter writer;
    writer.Primitive({{"attributes", {{"POSITION", writer.Positions(kTriangle)}}}});
    // 99 more nodes each place mesh 0 in scene 0. The count below expects a hundred placements in
    // all, 3 × 100 = 300 vertices.
    for (int n = 0; n < 99; ++n)
        writer.doc["scenes"][0]["nodes"].push_back(writer.Append("nodes", {{"mesh", 0}}));
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    GltfLimits limits;
    // At exactly 300 vertices the limit is met, and the read succeeds.
    limits.maxVertices = 300;
    ASSERT_TRUE(ParseText(writer.Embedded(), mesh, materials, "", limits).readable);
    EXPECT_EQ(mesh.VertexCount(), 300u) << "a hundred nodes of three vertices";
    // This is one vertex under what the scene needs. The read is refused as a whole, leaving the
    // mesh empty and giving an error, instead of keeping a partial model.
    limits.maxVertices = 299;
    mesh.Clear();
    materials.clear();
    const GltfReadInfo info = ParseText(writer.Embedded(), mesh, materials, "", limits);
    EXPECT_FALSE(info.readable);
    EXPECT_TRUE(mesh.positions.empty());
    EXPECT_FALSE(info.error.empty());
}

}  // namespace
