// Whole files through the same path the view's LoadModel and lumora-meshinfo take, including
// hostile ones: each must load safely with its expected outcome.

#include "model/core/ModelFile.h"
#include "model/core/ObjReader.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "support/BoundedChild.h"
#include "support/TempFolder.h"

namespace {

class ModelFiles : public testing::Test {
protected:
    std::string Write(const std::string& name, const std::string& bytes) { return m_folder.Write(name, bytes); }

    const TempFolder m_folder{"models"};
};

TEST(ModelKind, ByExactExtension)
{
    struct Case {
        const char* path;
        ModelKind kind;
    };
    const Case cases[] = {
        {"a.obj", ModelKind::Obj},     {"a.OBJ", ModelKind::Obj},      {"a.Obj", ModelKind::None},
        {"d/a.pov", ModelKind::Mesh2}, {"a.POV", ModelKind::Mesh2},    {"a.inc", ModelKind::None},
        {"obj", ModelKind::None},      {"dir.obj/a", ModelKind::None}, {".obj", ModelKind::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelKindOfPath(c.path), c.kind) << c.path;
}

TEST(ModelKind, ByTextWhereTheNameDoesNotSay)
{
    struct Case {
        const char* path;
        const char* head;
        ModelKind kind;
    };
    const Case cases[] = {
        {"vase.inc", "// exported\n#declare Vase = mesh2 {\n vertex_vectors {", ModelKind::Mesh2},
        {"vase", "mesh2{vertex_vectors{", ModelKind::Mesh2},
        {"vase.inc", "mesh2\n\t {", ModelKind::Mesh2},
        {"vase.inc", "#declare mymesh2 = 1; #declare mesh2_count = {", ModelKind::None},  // names, not the word
        {"notes.txt", "a mesh2 is a POV-Ray object", ModelKind::None},
        {"vase.inc", "mesh2", ModelKind::None},            // cut before its brace
        {"plain.obj", "not even an obj", ModelKind::Obj},  // the extension decides where it names one
        {"scene.pov", "sphere { 0, 1 }", ModelKind::Mesh2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModelKindOf(c.path, c.head), c.kind) << c.path << ": " << c.head;
}

TEST_F(ModelFiles, WhyAFileGivesNothingToDraw)
{
    struct Case {
        const char* name;
        std::string bytes;
        ModelProblem problem;
    };
    const Case cases[] = {
        {"t.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", ModelProblem::None},
        {"notes.obj", "These are notes.\n", ModelProblem::NoFaces},
        {"points.obj", "v 0 0 0\nv 1 0 0\nf 1 2\n", ModelProblem::NoFaces},  // a line is no face
        {"t.txt", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n", ModelProblem::NotAModel},
        {"vase.inc",
         "#declare V = mesh2 { vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> } face_indices { 1, <0,1,2> } }\n",
         ModelProblem::None},
        {"sum.inc", "mesh2 { vertex_vectors { 1+2, <0,0,0> } }\n", ModelProblem::Unreadable},
    };
    for (const Case& c : cases) {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        const ModelReadResult r = ReadModelFile(Write(c.name, c.bytes), mesh, materials);
        EXPECT_EQ(ProblemOf(r, mesh), c.problem) << c.name;
    }
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    EXPECT_EQ(ProblemOf(ReadModelFile(m_folder.Path("missing.obj"), mesh, materials), mesh), ModelProblem::CannotOpen);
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
    EXPECT_FALSE(ReadModelFile(m_folder.Path("missing.obj"), mesh, materials).opened);
    EXPECT_FALSE(ReadModelFile(m_folder.Path(), mesh, materials).opened) << "a folder is no model";
    const ModelReadResult empty = ReadModelFile(Write("empty.obj", ""), mesh, materials);
    EXPECT_TRUE(empty.read);
    EXPECT_TRUE(mesh.positions.empty());
}

// Each hostile file must read within its time and give its outcome: a model (some polygons
// kept), part of one, or none.
TEST_F(ModelFiles, HostileInputsLoadSafely)
{
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    static const char kUtf16[] =
        "\xfe\xff\0v\0 \0"
        "1\0 \0"
        "2\0 \0"
        "3\0\n";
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
        {"texture and normal indices beyond their arrays are mended", "a.obj",
         triangle + "vt 0 0\nvn 0 0 1\nf 1/9/9 2/9/9 3/9/9\nf 1/1/1 2/1/1 3/1/1\n", true, 2, 0},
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
    // Each read runs in a child with 2 GiB of address space (BoundedChild.h), which reports
    // what it read.
    struct Outcome {
        bool read;
        size_t polygons, dropped;
        bool drawable;  // nothing left for the draw preparation to drop
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.bytes);
        const BoundedRun<Outcome> run = RunBounded<Outcome>([&path] {
            MeshModel mesh;
            std::vector<MaterialRecord> materials;
            const ModelReadResult r = ReadModelFile(path, mesh, materials);
            MeshModel copy = mesh;
            PrepareForDraw(copy, materials.size());
            return Outcome{r.read, mesh.PolygonCount(), r.repairs.droppedPolygons, copy.commands == mesh.commands};
        });
        ASSERT_TRUE(run.finished) << c.name << ": " << run.failure;
        // A hang only (under the sanitizers the work runs here, without the child's timeout); how
        // fast it reads belongs to no test.
        EXPECT_LT(run.seconds, 30.0) << c.name;
        EXPECT_LT(run.peakBytes, kTwoGiB) << c.name;
        EXPECT_EQ(run.result.read, c.read) << c.name;
        EXPECT_EQ(run.result.polygons, c.polygons) << c.name;
        EXPECT_EQ(run.result.dropped, c.dropped) << c.name;
        EXPECT_TRUE(run.result.drawable) << c.name << ": the reader left something for the draw to drop";
    }
}

// Libraries and texture maps that name the file that names them, or files that are no files
// at all. A map that names a text file is kept as written: opening it as a texture refuses
// it as an unreadable image (image_header_test.cpp).
TEST_F(ModelFiles, SelfNamingLibrariesAndMapsLoadSafely)
{
    const std::string triangle = "v 0 0 0\nv 1 0 0\nv 0 1 0\n";
    struct File {
        const char* name;
        std::string bytes;
    };
    struct Case {
        const char* name;
        std::vector<File> files;  // the first is opened
        size_t materials;
        const char* usedMap;  // the resolved map of the material the face uses; "" for none
    };
    const Case cases[] = {
        {"an OBJ naming itself as its library",
         {{"a.obj", "mtllib a.obj\n" + triangle + "usemtl m\nf 1 2 3\n"}},
         1,
         ""},
        // The OBJ scan takes the "map_Kd" line for a second library statement (a line that
        // begins with "m" is one), so the file is read as a library twice; libraries name no
        // libraries, so it stops there.
        {"an OBJ that is also a library naming itself as a map",
         {{"a.obj", "mtllib a.obj\nnewmtl m\nmap_Kd a.obj\n" + triangle + "usemtl m\nf 1 2 3\n"}},
         2,
         "a.obj"},
        {"a library naming itself as a map",
         {{"a.obj", "mtllib a.mtl\n" + triangle + "usemtl m\nf 1 2 3\n"}, {"a.mtl", "newmtl m\nmap_Kd a.mtl\n"}},
         1,
         "a.mtl"},
        {"a library naming its OBJ as a map",
         {{"a.obj", "mtllib a.mtl\n" + triangle + "usemtl m\nf 1 2 3\n"}, {"a.mtl", "newmtl m\nmap_Ka a.obj\n"}},
         1,
         "a.obj"},
        {"a library that is a folder", {{"a.obj", "mtllib .\n" + triangle + "f 1 2 3\n"}}, 1, ""},
        {"a library that is a device", {{"a.obj", "mtllib ../../dev/zero\n" + triangle + "f 1 2 3\n"}}, 1, ""},
    };
    struct Outcome {
        bool read;
        size_t polygons, materials;
        char usedMap[64];
    };
    for (const Case& c : cases) {
        const TempFolder folder("models");  // each case's files alone
        for (const File& f : c.files)
            folder.Write(f.name, f.bytes);
        const std::string path = folder.Path(c.files[0].name);
        const BoundedRun<Outcome> run = RunBounded<Outcome>([&path] {
            MeshModel mesh;
            std::vector<MaterialRecord> materials;
            const ModelReadResult r = ReadModelFile(path, mesh, materials);
            Outcome outcome{r.read, mesh.PolygonCount(), materials.size(), {}};
            const CommandEntries entries(mesh.commands);
            const auto first = entries.begin();
            const size_t used =
                first != entries.end() && first->kind == CommandKind::MaterialSwitch ? size_t(first->material) : 0;
            if (used < materials.size())
                snprintf(outcome.usedMap, sizeof outcome.usedMap, "%s", materials[used].texturePath.c_str());
            return outcome;
        });
        ASSERT_TRUE(run.finished) << c.name << ": " << run.failure;
        // A hang only (under the sanitizers the work runs here, without the child's timeout); how
        // fast it reads belongs to no test.
        EXPECT_LT(run.seconds, 30.0) << c.name;
        EXPECT_LT(run.peakBytes, kTwoGiB) << c.name;
        EXPECT_TRUE(run.result.read) << c.name;
        EXPECT_EQ(run.result.polygons, 1u) << c.name;
        EXPECT_EQ(run.result.materials, c.materials) << c.name;
        EXPECT_EQ(run.result.usedMap, *c.usedMap ? folder.Path(c.usedMap) : std::string()) << c.name;
    }
}

// The address space this process holds now, which a forked child starts with.
uint64_t AddressSpaceBytes()
{
    std::ifstream statm("/proc/self/statm");
    uint64_t pages = 0;
    statm >> pages;
    return pages * uint64_t(sysconf(_SC_PAGESIZE));
}

// A model that needs more memory than is left is a file that cannot be read: the session,
// and the shader texts in it, go on. Each file ends in a gigabyte of zeros that takes no
// disk (a hole), so the arrays its size calls for cannot fit under a ceiling that leaves
// room for mapping the file and a little more.
TEST_F(ModelFiles, ModelsTooBigForTheMemoryLeftAreNotRead)
{
    if (kUnderSanitizer)
        GTEST_SKIP() << "the sanitizers' shadow memory leaves no room for a ceiling on the address space";
    constexpr off_t kHole = off_t(1) << 30;
    // In the mesh2 file the header sends the reader straight to the faces, whose array is
    // what runs out, while the vertex worker is still filling its own (24 MB).
    std::string mesh2Vectors;
    for (int i = 0; i < 2000000; ++i)
        mesh2Vectors += "    <0.5,1.25,2>,\n";
    const std::string mesh2Body = "#declare M = mesh2 {\n  vertex_vectors {\n    2000000,\n" + mesh2Vectors +
                                  "  }\n  face_indices {\n    1000000000,\n    <0,1,2>,\n";
    std::string header;
    for (int i = 0; i < 3; ++i)  // the header's length moves the offset it gives
        header = "//normal_start_at -1\n//index_start_at " +
                 std::to_string(header.size() + mesh2Body.find("face_indices")) + "\n";
    struct Case {
        const char* name;
        const char* file;
        std::string text;
    };
    const Case cases[] = {
        {"an OBJ", "big.obj", "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n"},
        {"a mesh2 file", "big.pov", header + mesh2Body},
    };
    struct Outcome {
        bool read, outOfMemory;
        size_t vertices;
    };
    for (const Case& c : cases) {
        const std::string path = Write(c.file, c.text);
        ASSERT_EQ(truncate(path.c_str(), off_t(c.text.size()) + kHole), 0);
        const uint64_t ceiling = AddressSpaceBytes() + uint64_t(kHole) + c.text.size() + (uint64_t(128) << 20);
        const BoundedRun<Outcome> run = RunBounded<Outcome>(
            [&path] {
                MeshModel mesh;
                std::vector<MaterialRecord> materials;
                const ModelReadResult r = ReadModelFile(path, mesh, materials);
                // A worker still running would now touch the unmapped text and freed arrays.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                return Outcome{r.read, r.outOfMemory, mesh.VertexCount()};
            },
            ceiling);
        ASSERT_TRUE(run.finished) << c.name << ": " << run.failure;
        EXPECT_FALSE(run.result.read) << c.name;
        EXPECT_TRUE(run.result.outOfMemory) << c.name;
        EXPECT_EQ(run.result.vertices, 0u) << c.name << ": nothing of the model is kept";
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
        ParseObj(
            prefix.data(), prefix.data() + n, "./", [](const std::string&, std::vector<char>&) { return false; },
            [](const std::string&) { return false; }, mesh, materials);
        PrepareForDraw(mesh, 1);
        EXPECT_LE(mesh.positions.size(), 9u);
    }
}

}  // namespace
