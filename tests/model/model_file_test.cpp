// Whole files through the same path the view's LoadModel and lumora-meshinfo take, including
// hostile ones: each must load safely with its expected outcome.

#include "model/ModelFile.h"
#include "model/ObjReader.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace {

class ModelFiles : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lumora-models-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_dir = pattern;
    }
    void TearDown() override { std::system(("rm -rf '" + m_dir + "'").c_str()); }

    std::string Write(const std::string& name, const std::string& bytes)
    {
        const std::string path = m_dir + "/" + name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::string m_dir;
};

TEST(ModelKind, ByExactExtension)
{
    struct Case {
        const char* path;
        ModelKind kind;
    };
    const Case cases[] = {
        {"a.obj", ModelKind::Obj},   {"a.OBJ", ModelKind::Obj},     {"a.Obj", ModelKind::None},
        {"d/a.pov", ModelKind::Mesh2}, {"a.POV", ModelKind::Mesh2}, {"a.inc", ModelKind::None},
        {"obj", ModelKind::None},    {"dir.obj/a", ModelKind::None}, {".obj", ModelKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelKindOfPath(c.path), c.kind) << c.path;
}

TEST_F(ModelFiles, ObjGetsNormalsAndADefaultMaterial)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const ModelReadResult r = ReadModelFile(Write("t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"), mesh, materials);
    ASSERT_TRUE(r.read);
    EXPECT_TRUE(r.normalsGenerated);
    EXPECT_EQ(mesh.normals, (std::vector<float>{0, 0, 1, 0, 0, 1, 0, 0, 1}));
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0].name, "");
    EXPECT_FALSE(r.libraryStatement);
}

TEST_F(ModelFiles, RefusedAndMissingFiles)
{
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    EXPECT_FALSE(ReadModelFile(Write("t.Obj", "v 0 0 0\n"), mesh, materials).opened);
    EXPECT_FALSE(ReadModelFile(m_dir + "/missing.obj", mesh, materials).opened);
    EXPECT_FALSE(ReadModelFile(m_dir, mesh, materials).opened) << "a folder is no model";
    const ModelReadResult empty = ReadModelFile(Write("empty.obj", ""), mesh, materials);
    EXPECT_TRUE(empty.read);
    EXPECT_TRUE(mesh.positions.empty());
}

// Each hostile file must read within its time and give its outcome: a model (some polygons
// kept), part of one, or none.
TEST_F(ModelFiles, HostileInputsLoadSafely)
{
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    static const char kUtf16[] = "\xfe\xff\0v\0 \0" "1\0 \0" "2\0 \0" "3\0\n";
    static const char kNoise[] = "\x00\xff\x7fv f/u m\x01\x02";
    std::string bigPolygon = triangle + "f";
    for (int i = 0; i < 1000; ++i)
        bigPolygon += " " + std::to_string(1 + i % 3);
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        bool read;
        size_t polygons, dropped;
    };
    const Case cases[] = {
        {"face index 0", "a.obj", triangle + "f 0 1 2\nf 1 2 3\n", true, 1, 1},
        {"index beyond every array", "a.obj", triangle + "vt 0 0\nvn 0 0 1\nf 1/9/9 2/9/9 3/9/9\nf 1/1/1 2/1/1 3/1/1\n",
         true, 1, 1},
        {"indices into arrays the file never filled are unused", "a.obj", triangle + "f 1/9/9 2/9/9 3/9/9\n", true, 1,
         0},
        {"too negative", "a.obj", triangle + "f -4 -2 -1\n", true, 0, 1},
        {"huge index", "a.obj", triangle + "f 1 2 99999999999999999999\n", true, 0, 1},
        {"a polygon of 1000 corners", "a.obj", bigPolygon + "\n", true, 1, 0},
        {"a 1 MB line", "a.obj", triangle + "g " + std::string(1 << 20, 'x') + "\nf 1 2 3\n", true, 1, 0},
        {"a 4 KB material name", "a.obj", triangle + "usemtl " + std::string(4096, 'm') + "\nf 1 2 3\n", true, 1, 0},
        {"nan, inf, 1e999", "a.obj", "v nan inf 1e999\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", true, 1, 0},
        {"UTF-16", "a.obj", std::string(kUtf16, sizeof kUtf16 - 1), true, 0, 0},
        {"binary noise", "a.obj", std::string(kNoise, sizeof kNoise - 1), true, 0, 0},
        {"mesh2 counts of 4 000 000 000", "a.pov",
         "#declare M = mesh2 { vertex_vectors { 4000000000, <0,0,0>, <1,0,0>, <0,1,0> }"
         " face_indices { 4000000000, <0,1,2> } }",
         true, 1, 0},
        {"mesh2 offsets past the end and negative", "a.pov",
         "//normal_start_at 999999999\n//index_start_at -5\n#declare M = mesh2 { vertex_vectors { 3, <0,0,0>, "
         "<1,0,0>, <0,1,0> } face_indices { 1, <0,1,2> } }",
         true, 1, 0},
        {"mesh2 offset inside a number", "a.pov",
         "//normal_start_at 60\n#declare M = mesh2 { vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }"
         " face_indices { 1, <0,1,2> } }",
         true, 1, 0},
        {"mesh2 face beyond the vertices", "a.pov",
         "#declare M = mesh2 { vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> } face_indices { 2, <0,1,2>, <0,1,7> } }",
         true, 1, 1},
        {"mesh2 with no declaration", "a.pov", "vertex_vectors { 1, <0,0,0> }", false, 0, 0},
    };
    for (const Case& c : cases) {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        const auto start = std::chrono::steady_clock::now();
        const ModelReadResult r = ReadModelFile(Write(c.file, c.bytes), mesh, materials);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_LT(seconds, 2.0) << c.name;
        EXPECT_EQ(r.read, c.read) << c.name;
        EXPECT_EQ(mesh.PolygonCount(), c.polygons) << c.name;
        EXPECT_EQ(r.droppedPolygons, c.dropped) << c.name;
        // Whatever is left must be safe to draw as it stands.
        MeshModel copy = mesh;
        PrepareForDraw(copy, materials.size());
        EXPECT_EQ(copy.commands, mesh.commands) << c.name << ": the reader left something for the draw to drop";
    }
}

TEST(ObjPrefixes, EveryTruncatedPrefixReadsSafely)
{
    const std::string text =
        "mtllib none.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 0 1 0\r\nvt 0 0\r\nvt 1 0 0\r\nvn 0 0 1\r\n"
        "usemtl a\r\nf 1/1/1 2/2/1 3/1/1\r\nf -3//1 -2//1 -1//1\r\ns off\r\ng group\r\nf 1 2 3";
    for (size_t n = 0; n <= text.size(); ++n) {
        std::vector<char> prefix(text.begin(), text.begin() + n);  // exactly n bytes
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        ParseObj(prefix.data(), prefix.data() + n, "./", [](const std::string&, std::vector<char>&) { return false; },
                 [](const std::string&) { return false; }, mesh, materials);
        PrepareForDraw(mesh, 1);
        EXPECT_LE(mesh.positions.size(), 9u);
    }
}

}  // namespace
