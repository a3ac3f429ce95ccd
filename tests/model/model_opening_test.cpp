// A model opened beside the thread that waits for it, as the view opens one: what the read on
// the thread of its own gives is what a read on the waiting thread gives, made ready to draw
// there; the wait hears how far it has come and can stop it.
//
// A small file is read before the first wait, so the reads here are held back on their thread
// until the wait has heard them.

#include "model/core/ModelOpening.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/ModelFile.h"
#include "model/core/TriangleList.h"
#include "support/GltfWriter.h"
#include "support/ModelWriters.h"
#include "support/TempFolder.h"

namespace {

void ExpectSameFloats(const std::vector<float>& a, const std::vector<float>& b, const std::string& where)
{
    ASSERT_EQ(a.size(), b.size()) << where;
    // An empty array may have no storage at all, which memcmp must not be given.
    EXPECT_TRUE(a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0) << where;
}

void ExpectSameMesh(const MeshModel& a, const MeshModel& b, const std::string& where)
{
    ExpectSameFloats(a.positions, b.positions, where + ": positions");
    ExpectSameFloats(a.normals, b.normals, where + ": normals");
    ExpectSameFloats(a.texCoords, b.texCoords, where + ": texture coordinates");
    EXPECT_EQ(a.positionIndices, b.positionIndices) << where;
    EXPECT_EQ(a.normalIndices, b.normalIndices) << where;
    EXPECT_EQ(a.texCoordIndices, b.texCoordIndices) << where;
    EXPECT_EQ(a.commands, b.commands) << where;
    EXPECT_EQ(a.points, b.points) << where;
    EXPECT_EQ(a.lineSegments, b.lineSegments) << where;
    EXPECT_TRUE(a.pointMaterials == b.pointMaterials) << where;
    EXPECT_TRUE(a.lineMaterials == b.lineMaterials) << where;
}

void ExpectSameResult(const ModelReadResult& a, const ModelReadResult& b, const std::string& where)
{
    EXPECT_EQ(a.kind, b.kind) << where;
    EXPECT_EQ(a.read, b.read) << where;
    EXPECT_EQ(a.opened, b.opened) << where;
    EXPECT_EQ(a.libraryStatement, b.libraryStatement) << where;
    EXPECT_EQ(a.declaredName, b.declaredName) << where;
    EXPECT_EQ(a.normalsGenerated, b.normalsGenerated) << where;
    EXPECT_EQ(a.repairs, b.repairs) << where;
    EXPECT_EQ(a.unknownMaterials, b.unknownMaterials) << where;
    EXPECT_EQ(a.unreadableLine, b.unreadableLine) << where;
    EXPECT_EQ(a.outOfMemory, b.outOfMemory) << where;
    EXPECT_EQ(a.stopped, b.stopped) << where;
    EXPECT_EQ(a.readerError, b.readerError) << where;
    EXPECT_EQ(a.gltfLeftOut, b.gltfLeftOut) << where;
}

void ExpectSameRecords(const std::vector<MaterialRecord>& a, const std::vector<MaterialRecord>& b,
                       const std::string& where)
{
    ASSERT_EQ(a.size(), b.size()) << where;
    for (size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name) << where << ": material " << i;
        EXPECT_EQ(0, std::memcmp(a[i].diffuse, b[i].diffuse, sizeof a[i].diffuse)) << where << ": material " << i;
        EXPECT_EQ(a[i].texturePath, b[i].texturePath) << where << ": material " << i;
    }
}

void ExpectSameArrays(const DrawArrays& a, const DrawArrays& b, const std::string& where)
{
    EXPECT_EQ(a.layout.normals, b.layout.normals) << where;
    EXPECT_EQ(a.layout.texCoords, b.layout.texCoords) << where;
    EXPECT_EQ(a.unified, b.unified) << where;
    EXPECT_EQ(a.triangles.positionIndicesServe, b.triangles.positionIndicesServe) << where;
    EXPECT_EQ(a.triangles.indices, b.triangles.indices) << where;
    EXPECT_TRUE(a.triangles.runs == b.triangles.runs) << where;
}

struct Told {
    uint64_t done, whole;
};

// Holds a read back on its thread until the wait has been given what the read told before the
// hold, and has returned since.
class ReadHold {
public:
    // From the wait, on the opening thread: what the read told before a hold that an earlier
    // call saw was loaded before this call, so that hold ends.
    void WaitCalled()
    {
        m_released.store(m_seen, std::memory_order_release);
        m_seen = m_holds.load(std::memory_order_acquire);
    }
    // From the reading thread. A bound against a hang only: a read beside its wait has the wait
    // called every 15 ms or so.
    void Hold()
    {
        const int hold = m_holds.fetch_add(1, std::memory_order_acq_rel) + 1;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (m_released.load(std::memory_order_acquire) < hold) {
            if (std::chrono::steady_clock::now() > deadline) {
                ADD_FAILURE() << "the wait was not called while the read was held";
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

private:
    std::atomic<int> m_holds{0}, m_released{0};
    int m_seen = 0;  // the opening thread's
};

// ReadModelFile, held after each word of progress until the wait has been told it.
ModelOpening::Reader HeldAtEveryWord(ReadHold& hold)
{
    return [&hold](const std::string& path, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                   const ReadProgress& progress) {
        return ReadModelFile(path, mesh, materials, [&](uint64_t read, uint64_t size) {
            const bool goOn = progress(read, size);
            hold.Hold();
            return goOn;
        });
    };
}

// ReadModelFile, held before its first word of progress until the wait has returned: a wait
// that says no at once has then been heard.
ModelOpening::Reader HeldAtTheStart(ReadHold& hold)
{
    return [&hold](const std::string& path, MeshModel& mesh, std::vector<MaterialRecord>& materials,
                   const ReadProgress& progress) {
        bool first = true;
        return ReadModelFile(path, mesh, materials, [&](uint64_t read, uint64_t size) {
            if (std::exchange(first, false))
                hold.Hold();
            return progress(read, size);
        });
    };
}

// A model of each format, with arrays that can and cannot share the position index.
struct ModelCase {
    const char* name;
    const char* file;
    std::string bytes;
    bool normals, texCoords;  // the layout a corner sends
    bool unified;             // every attribute reached through the position index
    bool positionIndicesServe;
    std::vector<int32_t> triangles;  // the index list drawn from; none when not unified
};

class ModelOpenAside : public testing::Test {
protected:
    std::vector<ModelCase> Models() const
    {
        const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
        GltfWriter gltf;
        gltf.Primitive({{"attributes", {{"POSITION", gltf.Positions({0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})}}},
                        {"indices", gltf.Indices({0, 1, 2, 0, 2, 3})}});
        m_folder.Write("materials.mtl", "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n");
        return {
            {"a quad whose normals follow its positions",
             "quad.obj",
             square + "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1//1 2//2 3//3 4//4\n",
             true,
             false,
             true,
             false,
             {0, 1, 3, 1, 2, 3}},
            {"a quad sharing one normal",
             "shared.obj",
             square + "vn 0 0 1\nf 1//1 2//1 3//1 4//1\n",
             true,
             false,
             false,
             false,
             {}},
            {"texture coordinates of their own",
             "uv.obj",
             square + "vt 0 0\nvt 1 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nf 1/1/1 2/2/2 3/1/3 4/2/4\n",
             true,
             true,
             false,
             false,
             {}},
            {"triangles with generated normals",
             "tri.obj",
             square + "f 1 2 3\nf 1 3 4\n",
             true,
             false,
             true,
             true,
             {0, 1, 2, 0, 2, 3}},
            {"two materials",
             "materials.obj",
             "mtllib materials.mtl\n" + square + "usemtl red\nf 1 2 3\nusemtl blue\nf 1 3 4\n",
             true,
             false,
             true,
             true,
             {0, 1, 2, 0, 2, 3}},
            {"a mesh2 without normals",
             "tri.pov",
             "#declare M = mesh2 {\n vertex_vectors { 4, <0,0,0>, <1,0,0>, <1,1,0>, <0,1,0> }\n"
             " face_indices { 2, <0,1,2>, <0,2,3> }\n}\n",
             false,
             false,
             true,
             true,
             {0, 1, 2, 0, 2, 3}},
            {"a PLY quad",
             "quad.ply",
             "ply\nformat ascii 1.0\nelement vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
             "element face 1\nproperty list uchar int vertex_indices\nend_header\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
             "4 0 1 2 3\n",
             true,
             false,
             true,
             false,
             {0, 1, 3, 1, 2, 3}},
            {"an STL facet",
             "facet.stl",
             BinaryStl({{{0, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}}}),
             true,
             false,
             false,
             false,
             {}},
            {"a glTF square", "square.glb", gltf.Glb(), true, false, true, true, {0, 1, 2, 0, 2, 3}},
            {"a PLY point cloud",
             "cloud.ply",
             "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
             "end_header\n0 0 0\n1 0 0\n1 1 0\n",
             false,
             false,
             true,
             true,
             {}},
            {"points and lines in materials",
             "points.obj",
             "mtllib materials.mtl\n" + square + "p 1 2\nusemtl red\nl 1 2 3\nusemtl blue\np 3 4\n",
             false,
             false,
             true,
             true,
             {}},
        };
    }

    const TempFolder m_folder{"open-aside"};
};

// The model, its materials and what the user is told are the read's on the waiting thread; the
// arrays made beside it are the ones the model is drawn from; the wait hears every word of the
// read's progress, up to the file's size.
TEST_F(ModelOpenAside, GivesWhatAReadHereGivesMadeReadyToDraw)
{
    for (const ModelCase& c : Models()) {
        const std::string path = m_folder.Write(c.file, c.bytes);
        MeshModel here;
        std::vector<MaterialRecord> hereRecords;
        const ModelReadResult hereResult = ReadModelFile(path, here, hereRecords);
        ASSERT_EQ(ProblemOf(hereResult, here), ModelProblem::None) << c.name;

        ReadHold hold;
        std::vector<Told> told;
        ModelOpening aside(HeldAtEveryWord(hold));
        aside.Read(path, [&](uint64_t done, uint64_t whole) {
            told.push_back({done, whole});
            hold.WaitCalled();
            return true;
        });
        ASSERT_EQ(aside.Problem(), ModelProblem::None) << c.name;
        ExpectSameMesh(aside.mesh, here, c.name);
        ExpectSameRecords(aside.records, hereRecords, c.name);
        ExpectSameResult(aside.result, hereResult, c.name);
        const uint64_t size = c.bytes.size();
        EXPECT_EQ(aside.fileSize, size) << c.name << ": the size the read told";

        ASSERT_FALSE(told.empty()) << c.name;
        EXPECT_EQ(told.back().done, size) << c.name << ": the end of the read was told";
        for (size_t k = 0; k < told.size(); ++k) {
            const std::string where = c.name + std::string(": call ") + std::to_string(k);
            // Before the read has told the size there is no whole yet, and nothing done.
            if (told[k].whole == 0)
                EXPECT_EQ(told[k].done, 0u) << where;
            else
                EXPECT_EQ(told[k].whole, size + size / 4) << where << ": a quarter more is left for the arrays";
            if (k > 0) {
                EXPECT_GE(told[k].done, told[k - 1].done) << where;
            }
        }

        const DrawArrays& arrays = aside.arrays;
        EXPECT_EQ(arrays.layout.normals, c.normals) << c.name;
        EXPECT_EQ(arrays.layout.texCoords, c.texCoords) << c.name;
        EXPECT_EQ(arrays.unified, c.unified) << c.name;
        EXPECT_EQ(arrays.triangles.positionIndicesServe, c.positionIndicesServe) << c.name;
        EXPECT_EQ(TriangleIndicesOf(aside.mesh, arrays.triangles), c.triangles) << c.name;
        // A run for each material switch; none for a model drawn corner by corner.
        EXPECT_TRUE(arrays.triangles.runs == (c.unified ? BuildTriangleList(here).runs : std::vector<TriangleRun>{}))
            << c.name;

        // Without a wait the open is a read here, with the same arrays.
        ModelOpening without;
        without.Read(path);
        const std::string where = c.name + std::string(" without a wait");
        ExpectSameMesh(without.mesh, here, where);
        ExpectSameRecords(without.records, hereRecords, where);
        ExpectSameResult(without.result, hereResult, where);
        ExpectSameArrays(without.arrays, arrays, where);
    }
}

// A wait that says no stops the read of every format: nothing is kept, no arrays are made, and
// the user is told the open was stopped.
TEST_F(ModelOpenAside, AWaitThatSaysNoStopsTheReadAndKeepsNothing)
{
    for (const ModelCase& c : Models()) {
        const std::string path = m_folder.Write(c.file, c.bytes);
        ReadHold hold;
        size_t calls = 0;
        ModelOpening aside(HeldAtTheStart(hold));
        aside.Read(path, [&](uint64_t, uint64_t) {
            ++calls;
            hold.WaitCalled();
            return false;
        });
        EXPECT_GE(calls, 2u) << c.name << ": held until the wait had said no";
        EXPECT_EQ(aside.Problem(), ModelProblem::Stopped) << c.name;
        EXPECT_TRUE(aside.result.stopped) << c.name;
        EXPECT_FALSE(aside.result.read) << c.name;
        EXPECT_TRUE(aside.mesh.positions.empty() && aside.mesh.commands.empty()) << c.name;
        EXPECT_TRUE(aside.mesh.points.empty() && aside.mesh.lineSegments.empty()) << c.name;
        EXPECT_TRUE(aside.records.empty()) << c.name;
        ExpectSameArrays(aside.arrays, DrawArrays{}, c.name + std::string(": no arrays"));
    }
}

// Files that give nothing to draw give the problem, and everything the user is told of it,
// that a read here gives, and no arrays.
TEST_F(ModelOpenAside, AFileWithNothingToDrawGivesTheProblemAReadHereGives)
{
    struct Case {
        const char* name;
        const char* file;
        const char* bytes;  // null: no such file
        ModelProblem problem;
    };
    const Case cases[] = {
        {"a missing file", "missing.obj", nullptr, ModelProblem::CannotOpen},
        {"not a model", "notes.txt", "hello", ModelProblem::NotAModel},
        {"a list of points", "points.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\n", ModelProblem::NoFaces},
        {"a mesh2 vertex that is no number", "bad.pov",
         "#declare M = mesh2 {\n vertex_vectors {\n 3,\n <0,0,0>,\n <1,0,0>,\n <0,1*N,0>\n }\n"
         " face_indices { 1, <0,1,2> }\n}\n",
         ModelProblem::Unreadable},
        {"an STL word it does not have", "bad.stl",
         "solid s\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertice 0 1 0\n",
         ModelProblem::Unreadable},
        {"a glTF file that is no JSON", "bad.gltf", "{\"asset\": ", ModelProblem::Unreadable},
    };
    for (const Case& c : cases) {
        const std::string path = c.bytes ? m_folder.Write(c.file, c.bytes) : m_folder.Path(c.file);
        MeshModel here;
        std::vector<MaterialRecord> hereRecords;
        const ModelReadResult hereResult = ReadModelFile(path, here, hereRecords);
        ASSERT_EQ(ProblemOf(hereResult, here), c.problem) << c.name;

        ReadHold hold;
        ModelOpening aside(HeldAtEveryWord(hold)), without;
        aside.Read(path, [&](uint64_t, uint64_t) {
            hold.WaitCalled();
            return true;
        });
        without.Read(path);
        for (const ModelOpening* opening : {&aside, &without}) {
            const std::string where = c.name + std::string(opening == &aside ? " aside" : " here");
            EXPECT_EQ(opening->Problem(), c.problem) << where;
            ExpectSameResult(opening->result, hereResult, where);
            ExpectSameMesh(opening->mesh, here, where);
            ExpectSameRecords(opening->records, hereRecords, where);
            ExpectSameArrays(opening->arrays, DrawArrays{}, where + ": no arrays");
        }
    }
}

}  // namespace
