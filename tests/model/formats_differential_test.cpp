// Lumora's PLY, STL and glTF readers against Debian's assimp, on the shared OBJ models written
// in each format: the same triangles over the same distinct positions, within the same bounds;
// and the same points and line segments of point clouds, glTF's point and line modes and the
// shared OBJ files of p and l statements. And the OBJ and PLY readers against it on small
// files of forms real files have that the plain writers do not make.

#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <assimp/cimport.h>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include "model/core/ModelFile.h"
#include "support/GltfWriter.h"
#include "support/ModelWriters.h"
#include "support/ObjPolygons.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

const std::string kModels = LUMORA_MODELS_DIR "/";

// What both readers must agree on, whatever each does with vertices (assimp keeps a vertex a
// facet corner for STL; Lumora welds).
struct Surface {
    size_t triangles = 0;
    std::set<std::array<float, 3>> positions;  // used by a triangle; -0 counted as 0
    std::array<float, 3> low{}, high{};

    void Add(const float* p)
    {
        const std::array<float, 3> at{p[0] + 0.0f, p[1] + 0.0f, p[2] + 0.0f};
        if (positions.empty()) {
            low = high = at;
        }
        for (int a = 0; a < 3; ++a) {
            low[a] = std::min(low[a], at[a]);
            high[a] = std::max(high[a], at[a]);
        }
        positions.insert(at);
    }
};

// Each axis within ulps units in the last place.
bool Near(const std::array<float, 3>& a, const std::array<float, 3>& b, float ulps)
{
    for (int axis = 0; axis < 3; ++axis) {
        const float step = std::abs(std::nextafter(a[axis], INFINITY) - a[axis]);
        if (std::abs(a[axis] - b[axis]) > ulps * step)
            return false;
    }
    return true;
}

Surface LumoraSurface(const std::string& path)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const ModelReadResult result = ReadModelFile(path, mesh, materials);
    EXPECT_EQ(ProblemOf(result, mesh), ModelProblem::None) << path;
    Surface surface;
    for (const CommandEntry& polygon : CommandEntries(mesh.commands, mesh.positionIndices.size())) {
        if (polygon.kind != CommandKind::Polygon || polygon.corners < 3)
            continue;
        surface.triangles += polygon.corners - 2;
        for (size_t c = polygon.first; c < polygon.first + polygon.corners; ++c)
            surface.Add(&mesh.positions[3 * size_t(mesh.positionIndices[c])]);
    }
    return surface;
}

Surface AssimpSurface(const std::string& path)
{
    Surface surface;
    const aiScene* scene = aiImportFile(path.c_str(), aiProcess_Triangulate);
    EXPECT_NE(scene, nullptr) << path << ": " << aiGetErrorString();
    if (!scene)
        return surface;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices != 3)
                continue;
            ++surface.triangles;
            for (unsigned c = 0; c < 3; ++c) {
                const aiVector3D& v = mesh->mVertices[face.mIndices[c]];
                const float p[3] = {v.x, v.y, v.z};
                surface.Add(p);
            }
        }
    }
    aiReleaseImport(scene);
    return surface;
}

TEST(FormatsAgainstAssimp, SameTrianglesPositionsAndBounds)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const PlyVariant binaryPly{
        "binary", PlyFormat::BinaryLittleEndian, "float", false, {}, {}, "uchar", "int", "vertex_indices", false,
        false};
    const PlyVariant asciiPly{"ascii", PlyFormat::Ascii, "float", false, {}, {}, "uchar",
                              "int",   "vertex_indices", false,   false};
    const TempFolder folder("formats");
    for (const char* file :
         {"common-3d-test-models/suzanne.obj", "common-3d-test-models/stanford-bunny.obj",
          "common-3d-test-models/beetle.obj", "rapidobj/teapot/teapot.obj", "tinyobjloader/models/cube.obj"}) {
        const MeshModel obj = ReadObjPolygons(kModels + file);
        const std::vector<Facet> facets = FacetsOf(obj);
        GltfWriter gltf;
        std::vector<uint32_t> triangles;
        for (const CommandEntry& polygon : CommandEntries(obj.commands))
            for (size_t t = 1; t + 1 < polygon.corners; ++t)
                for (size_t c : {polygon.first, polygon.first + t, polygon.first + t + 1})
                    triangles.push_back(uint32_t(obj.positionIndices[c]));
        gltf.Primitive(
            {{"attributes", {{"POSITION", gltf.Positions(obj.positions)}}}, {"indices", gltf.Indices(triangles)}});
        const struct {
            const char* name;
            bool binary;
            std::string bytes;
        } written[] = {
            {"model.glb", true, gltf.Glb()},
            {"binary.ply", true, PlyText(obj, binaryPly)},
            {"ascii.ply", false, PlyText(obj, asciiPly)},
            {"binary.stl", true, BinaryStl(facets)},
            {"ascii.stl", false, AsciiStl(facets)},
        };
        for (const auto& w : written) {
            const std::string where = std::string(file) + " as " + w.name;
            const std::string path = folder.Write(w.name, w.bytes);
            const Surface ours = LumoraSurface(path), theirs = AssimpSurface(path);
            ASSERT_GT(theirs.triangles, 0u) << where;
            EXPECT_EQ(ours.triangles, theirs.triangles) << where;
            // assimp's number parser is not correctly rounded: an ASCII file's value may come
            // out one unit in the last place away from what was written. Binary files agree
            // bit for bit.
            const float ulps = w.binary ? 0 : 1;
            ASSERT_EQ(ours.positions.size(), theirs.positions.size()) << where;
            auto theirPosition = theirs.positions.begin();
            size_t apart = 0;
            for (const auto& position : ours.positions)
                apart += !Near(position, *theirPosition++, ulps);
            EXPECT_EQ(apart, 0u) << where << ": positions further apart than " << ulps << " ulp";
            EXPECT_TRUE(Near(ours.low, theirs.low, ulps) && Near(ours.high, theirs.high, ulps)) << where;
        }
    }
}

// Forms both read alike, made here: OBJ corners with an index left empty and statements that
// go on over lines ended by a backslash; PLY header lines of free text and ASCII items with
// values past those declared. Not here, as assimp cannot read them: PLY triangle strips
// (Debian's assimp 5.2 keeps one triangle of a tristrips element, the last), and UTF-16 OBJ
// files (it reads them as empty).
TEST(FormsAgainstAssimp, SameTrianglesPositionsAndBounds)
{
    const TempFolder folder("forms");
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv -1 0.5 0\nvn 0 0 1\nvt 0 0\n";
    const std::string plyHeader =
        "ply\nformat ascii 1.0\nelement vertex 5\nproperty float x\nproperty float y\n"
        "property float z\n";
    const std::string plyVertices = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n-1 0.5 0\n";
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty-normals.obj", square + "f 1// 2// 3// 4//\nf 4// 1// 5//\n"},
        {"empty-normals-after-texture.obj", square + "f 1/1/ 2/1/ 3/1/ 4/1/\nf 4/1/ 1/1/ 5/1/\n"},
        {"continued.obj", "v 0 0 0\nv 1 \\\n 0 0\nv 1 1 0\nv 0 1 0\nv -1 0.5 0\nf 1 2 \\\n 3 4\nf 4 1 \\\r\n5\n"},
        {"free-text.ply",
         plyHeader + "Scanned at the lab\nelement face 2\nproperty list uchar int vertex_indices\nend_header\n" +
             plyVertices + "4 0 1 2 3\n3 3 0 4\n"},
        {"extra-values.ply", plyHeader + "element face 2\nproperty list uchar int vertex_indices\nend_header\n" +
                                 "0 0 0 7\n1 0 0\n1 1 0 7 7\n0 1 0\n-1 0.5 0\n4 0 1 2 3 9 9\n3 3 0 4 255\n"},
    };
    for (const auto& file : files) {
        const std::string path = folder.Write(file.name, file.bytes);
        const Surface ours = LumoraSurface(path), theirs = AssimpSurface(path);
        ASSERT_GT(theirs.triangles, 0u) << file.name;
        EXPECT_EQ(ours.triangles, theirs.triangles) << file.name;
        EXPECT_EQ(ours.positions, theirs.positions) << file.name;
        EXPECT_TRUE(ours.low == theirs.low && ours.high == theirs.high) << file.name;
    }
}

// The points and line segments of a model, each as the positions it stands at, with how often
// each is drawn: the same whatever order or vertex sharing a reader chose.
struct PointsAndLines {
    std::map<std::array<float, 3>, size_t> points;
    std::map<std::array<float, 6>, size_t> segments;  // the first end, then the second
};

std::array<float, 3> At(const float* p)
{
    return {p[0], p[1], p[2]};
}

PointsAndLines LumoraPointsAndLines(const std::string& path)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const ModelReadResult result = ReadModelFile(path, mesh, materials);
    EXPECT_EQ(ProblemOf(result, mesh), ModelProblem::None) << path;
    PointsAndLines read;
    for (int32_t p : mesh.points)
        ++read.points[At(&mesh.positions[3 * size_t(p)])];
    for (size_t s = 0; s < mesh.LineSegmentCount(); ++s) {
        const float* a = &mesh.positions[3 * size_t(mesh.lineSegments[2 * s])];
        const float* b = &mesh.positions[3 * size_t(mesh.lineSegments[2 * s + 1])];
        ++read.segments[{a[0], a[1], a[2], b[0], b[1], b[2]}];
    }
    return read;
}

// Faces of one index are points, of two line segments; a mesh of points without faces (a PLY
// point cloud) has every vertex a point.
PointsAndLines AssimpPointsAndLines(const std::string& path)
{
    PointsAndLines read;
    const aiScene* scene = aiImportFile(path.c_str(), aiProcess_Triangulate);
    EXPECT_NE(scene, nullptr) << path << ": " << aiGetErrorString();
    if (!scene)
        return read;
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        const auto at = [mesh](unsigned v) {
            const aiVector3D& p = mesh->mVertices[v];
            return std::array<float, 3>{p.x, p.y, p.z};
        };
        if (mesh->mNumFaces == 0 && mesh->mPrimitiveTypes == aiPrimitiveType_POINT)
            for (unsigned v = 0; v < mesh->mNumVertices; ++v)
                ++read.points[at(v)];
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            if (face.mNumIndices == 1)
                ++read.points[at(face.mIndices[0])];
            if (face.mNumIndices == 2) {
                const std::array<float, 3> a = at(face.mIndices[0]), b = at(face.mIndices[1]);
                ++read.segments[{a[0], a[1], a[2], b[0], b[1], b[2]}];
            }
        }
    }
    aiReleaseImport(scene);
    return read;
}

TEST(FormatsAgainstAssimp, SamePointsAndLineSegments)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const TempFolder folder("formats-points");
    std::vector<std::string> paths;
    for (const char* file : {"tinyobjloader/models/points-prim.obj", "tinyobjloader/models/line-prim.obj",
                             "rapidobj/primitives/primitives.obj", "assimp-testmodels/OBJ/testpoints.obj",
                             "assimp-testmodels/OBJ/testline.obj", "assimp-testmodels/OBJ/testmixed.obj"})
        paths.push_back(kModels + file);
    // A model's vertices as a point cloud in binary PLY (exact in both readers), and walked in
    // glTF's point and line modes.
    for (const char* file : {"common-3d-test-models/suzanne.obj", "tinyobjloader/models/cube.obj"}) {
        MeshModel cloud;
        cloud.positions = ReadObjPolygons(kModels + file).positions;
        const PlyVariant binary{
            "binary", PlyFormat::BinaryLittleEndian, "float", false, {}, {}, "uchar", "int", "vertex_indices", false,
            false};
        const std::string name = std::string(file).substr(std::string(file).find_last_of('/') + 1);
        paths.push_back(folder.Write(name + ".ply", PlyText(cloud, binary)));
        std::vector<uint32_t> walk;
        for (uint32_t v = 0; v < cloud.VertexCount(); ++v)
            walk.push_back((v * 7) % uint32_t(cloud.VertexCount()));
        for (int mode : {0, 1, 2, 3}) {
            GltfWriter gltf;
            gltf.Primitive({{"attributes", {{"POSITION", gltf.Positions(cloud.positions)}}},
                            {"indices", gltf.Indices(walk)},
                            {"mode", mode}});
            paths.push_back(folder.Write(name + "-mode" + std::to_string(mode) + ".glb", gltf.Glb()));
        }
    }
    for (const std::string& path : paths) {
        const PointsAndLines ours = LumoraPointsAndLines(path), theirs = AssimpPointsAndLines(path);
        ASSERT_FALSE(theirs.points.empty() && theirs.segments.empty()) << path;
        EXPECT_TRUE(ours.points == theirs.points)
            << path << ": " << ours.points.size() << " distinct points against " << theirs.points.size();
        EXPECT_TRUE(ours.segments == theirs.segments)
            << path << ": " << ours.segments.size() << " distinct segments against " << theirs.segments.size();
    }
}

}  // namespace
