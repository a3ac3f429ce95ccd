// The OBJ reader against Debian's tinyobjloader on the same real files: the same positions,
// normals, texture coordinates, faces, points and lines for the statements both read.

#include <string>

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include "model/core/ModelFile.h"
#include "model/core/ObjReader.h"
#include "support/SharedModels.h"

namespace {

// Each parameter is a path under the shared models folder; the trailing slash lets it be appended
// directly.
const std::string kModels = LUMORA_MODELS_DIR "/";

class AgainstTinyObj : public testing::TestWithParam<const char*> {};

TEST_P(AgainstTinyObj, SameGeometry)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const std::string path = kModels + GetParam();
    tinyobj::ObjReaderConfig config;
    // With triangulation off, the peer keeps each polygon's own corner count, so the counts can be
    // compared with ours polygon by polygon.
    config.triangulate = false;
    config.vertex_color = false;
    tinyobj::ObjReader peer;
    // If the peer cannot read the file, the test stops here and reports the peer's error text.
    ASSERT_TRUE(peer.ParseFromFile(path, config)) << peer.Error();
    const tinyobj::attrib_t& attrib = peer.GetAttrib();

    // The parse alone, before anything is dropped or generated.
    std::vector<char> bytes;
    {
        // The whole file is read into memory, sized by seeking to its end, because ParseObj reads
        // from a byte range.
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_NE(f, nullptr);
        std::fseek(f, 0, SEEK_END);
        bytes.resize(size_t(std::ftell(f)));
        std::fseek(f, 0, SEEK_SET);
        ASSERT_EQ(std::fread(bytes.data(), 1, bytes.size(), f), bytes.size());
        std::fclose(f);
    }
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    // The callbacks find no file and report none as existing, so no library or texture is loaded;
    // only the geometry is compared.
    ParseObj(
        bytes.data(), bytes.data() + bytes.size(), FolderOf(path),
        [](const std::string&, std::vector<char>&) { return false; }, [](const std::string&) { return false; }, mesh,
        materials);

    // Exact float equality is expected, since both readers turn the same text into floats.
    EXPECT_EQ(mesh.positions, attrib.vertices);
    EXPECT_EQ(mesh.normals, attrib.normals);
    EXPECT_EQ(mesh.texCoords, attrib.texcoords);

    // Corner counts, index arrays, points and segments are gathered across all of the peer's
    // shapes in order, to match our single flat arrays.
    std::vector<int32_t> corners;
    std::vector<int> positions, normals, texCoords;
    std::vector<int32_t> points, segments;  // each polyline as the segments between its neighbours
    for (const tinyobj::shape_t& shape : peer.GetShapes()) {
        for (unsigned char n : shape.mesh.num_face_vertices)
            corners.push_back(n);
        for (const tinyobj::index_t& index : shape.mesh.indices) {
            positions.push_back(index.vertex_index);
            normals.push_back(index.normal_index);
            texCoords.push_back(index.texcoord_index);
        }
        for (const tinyobj::index_t& index : shape.points.indices)
            points.push_back(index.vertex_index);
        // A polyline of n references gives n-1 segments, each between neighbours. For example, "l
        // 1 2 3" gives (0,1) and (1,2); a count of 1 gives none.
        size_t first = 0;
        for (int n : shape.lines.num_line_vertices) {
            for (size_t i = first + 1; i < first + size_t(n); ++i)
                segments.insert(segments.end(),
                                {shape.lines.indices[i - 1].vertex_index, shape.lines.indices[i].vertex_index});
            first += size_t(n);
        }
    }
    EXPECT_EQ(mesh.points, points);
    EXPECT_EQ(mesh.lineSegments, segments);
    std::vector<int32_t> ourCorners;
    // Only polygon commands give corner counts; material switches and other kinds are skipped.
    for (const CommandEntry& entry : CommandEntries(mesh.commands)) {
        if (entry.kind == CommandKind::Polygon)
            ourCorners.push_back(int32_t(entry.corners));
    }
    EXPECT_EQ(ourCorners, corners);
    // This is checked first so that indexing our arrays by the peer's corner numbers stays in
    // range.
    ASSERT_EQ(mesh.positionIndices.size(), positions.size());
    for (size_t c = 0; c < positions.size(); ++c) {
        ASSERT_EQ(mesh.positionIndices[c], positions[c]) << "corner " << c;
        // The peer marks a missing index as -1, and ours may have no such array at all, so indices
        // are compared only where the peer has one; .at fails if ours is too short.
        if (normals[c] >= 0) {
            ASSERT_EQ(mesh.normalIndices.at(c), normals[c]) << "corner " << c;
        }
        if (texCoords[c] >= 0) {
            ASSERT_EQ(mesh.texCoordIndices.at(c), texCoords[c]) << "corner " << c;
        }
    }
}

// The comment after each file names the statement forms it exercises.
INSTANTIATE_TEST_SUITE_P(RealFiles, AgainstTinyObj,
                         testing::Values("common-3d-test-models/stanford-bunny.obj",            // v
                                         "common-3d-test-models/spot/spot_quadrangulated.obj",  // v/t
                                         "common-3d-test-models/suzanne.obj",                   // v//n, quads
                                         "common-3d-test-models/beetle.obj",                    // v//n
                                         "rapidobj/teapot/teapot.obj",        // v/t/n, vt with three values
                                         "assimp-testmodels/OBJ/spider.obj",  // v/t/n, materials
                                         "assimp-testmodels/OBJ/cube_usemtl.obj",
                                         "assimp-testmodels/OBJ/concave_polygon.obj",  // a 66-gon, tabs
                                         "tinyobjloader/models/cornell_box.obj",       // relative indices
                                         "tinyobjloader/models/points-prim.obj",       // p
                                         "tinyobjloader/models/line-prim.obj",         // l
                                         "rapidobj/primitives/primitives.obj",         // p, l, relative
                                         "assimp-testmodels/OBJ/testmixed.obj"));      // p, l and f

}  // namespace
