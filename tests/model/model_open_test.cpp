// Opening a model as the user does: every polygon with valid positions kept, the passes after
// the read equal on any number of threads, what the user is told, and how far a read has come.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <tiny_obj_loader.h>

#include "model/core/MeshModel.h"
#include "model/core/ModelFile.h"
#include "model/core/ModelReport.h"
#include "model/core/ObjReader.h"
#include "render/core/ShaderLog.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

// The models folder macro is joined to a slash, so each entry in a test's list of files can be
// appended to it directly to make a full path.
const std::string kModels = LUMORA_MODELS_DIR "/";

// Polygons tinyobjloader reads from the file, untriangulated.
size_t ReferencePolygons(const std::string& path)
{
    // This is the reference count: the library's own parse of the same file, which the reader
    // under test must match polygon for polygon.
    tinyobj::ObjReaderConfig config;
    // With triangulation off, each face stays one polygon, so a quad counts as 1 rather than 2.
    config.triangulate = false;
    // The search path is the file's folder with its trailing slash. For "a/b/c.obj" it is "a/b/".
    // With no slash at all, find_last_of gives npos, npos + 1 wraps to 0, and the path is empty.
    config.mtl_search_path = path.substr(0, path.find_last_of('/') + 1);
    tinyobj::ObjReader reader;
    // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value.
    // A failed parse is recorded, and whatever shapes were parsed are still counted.
    EXPECT_TRUE(reader.ParseFromFile(path, config)) << path << ": " << reader.Error();
    size_t polygons = 0;
    // num_face_vertices holds one corner count per face, so its size is the number of faces in the
    // shape.
    for (const tinyobj::shape_t& shape : reader.GetShapes())
        polygons += shape.mesh.num_face_vertices.size();
    return polygons;
}

// Faces without texture or normal indices in files that have them elsewhere are valid faces.
TEST(ModelOpen, FacesWithValidPositionsAreKept)
{
    SKIP_WITHOUT_SHARED_MODELS();
    for (const char* file : {"assimp-testmodels/OBJ/regr01.obj", "tinyobjloader/models/issue-161-inconsistent-f.obj",
                             "common-3d-test-models/spot/spot_quadrangulated.obj", "rapidobj/teapot/teapot.obj"}) {
        const std::string path = kModels + file;
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        // ReadModelFile runs the whole open: the read, then the passes after it. The ASSERT ends
        // the test at the first file that is not read, since the counts after it would mean
        // nothing.
        const ModelReadResult result = ReadModelFile(path, mesh, materials);
        ASSERT_TRUE(result.read) << file;
        // Every polygon the reference library keeps must be kept here too, and none of them may be
        // counted as dropped.
        EXPECT_EQ(mesh.PolygonCount(), ReferencePolygons(path)) << file;
        EXPECT_EQ(result.repairs.droppedPolygons, 0u) << file;
    }
}

// The model as the reader leaves it, before normals and checks.
MeshModel ReadRaw(const std::string& path, size_t& materialCount)
{
    // Both loaders given to ReadObjFile refuse every request, so no material library or other file
    // is read beside the model, and the test depends on the one file only.
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ObjReadInfo info;
    EXPECT_TRUE(ReadObjFile(
        path, FolderOf(path), [](const std::string&, std::vector<char>&) { return false; },
        [](const std::string&) { return false; }, mesh, materials, info))
        << path;
    // At least 1, so the preparing pass is always given one material to draw with, even when the
    // file defines none.
    materialCount = std::max<size_t>(materials.size(), 1);
    return mesh;
}

// Floats are compared by their bits, not with ==. A pass on several threads must give exactly the
// same results: -0 against 0 fails here, and the same NaN bits pass.
void ExpectSameBits(const std::vector<float>& a, const std::vector<float>& b, const std::string& where)
{
    // The sizes are checked first and the function returns on a mismatch, so memcmp never reads
    // past the end of the shorter array.
    ASSERT_EQ(a.size(), b.size()) << where;
    // An empty array may have no storage at all, which memcmp must not be given.
    EXPECT_TRUE(a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0) << where;
}

TEST(ModelOpen, NormalsAndChecksOnSeveralThreadsEqualOneThreadBitForBit)
{
    SKIP_WITHOUT_SHARED_MODELS();
    for (const char* file :
         {"common-3d-test-models/stanford-bunny.obj", "common-3d-test-models/spot/spot_quadrangulated.obj",
          "rapidobj/teapot/teapot.obj", "assimp-testmodels/OBJ/regr01.obj",
          "tinyobjloader/models/issue-140-zero-face-idx.obj", "assimp-testmodels/OBJ/spider.obj"}) {
        size_t materials = 0;
        // The file is read once. Every pass then starts from its own copy of the raw model, so no
        // pass sees another's output.
        const MeshModel raw = ReadRaw(kModels + file, materials);
        MeshModel one = raw;
        // The single-threaded results, one and onePrepared, are the reference every other thread
        // count is held to.
        one.GenerateNormalsInPieces(1);
        DrawRepairs oneRepairs;
        MeshModel onePrepared = raw;
        PrepareForDrawInPieces(onePrepared, materials, 1, &oneRepairs);
        // The braced list deduces as int; each value converts to size_t when it is bound to
        // pieces.
        for (size_t pieces : {2, 3, 7}) {
            const std::string where = std::string(file) + " on " + std::to_string(pieces) + " threads";
            MeshModel many = raw;
            many.GenerateNormalsInPieces(pieces);
            ExpectSameBits(many.normals, one.normals, where + ": normals");
            MeshModel prepared = raw;
            DrawRepairs repairs;
            PrepareForDrawInPieces(prepared, materials, pieces, &repairs);
            // The repair counts are compared as a whole, so counts gathered in separate pieces
            // must add up to what one thread finds.
            EXPECT_EQ(repairs, oneRepairs) << where;
            EXPECT_EQ(prepared.commands, onePrepared.commands) << where;
            EXPECT_EQ(prepared.positionIndices, onePrepared.positionIndices) << where;
            EXPECT_EQ(prepared.normalIndices, onePrepared.normalIndices) << where;
            EXPECT_EQ(prepared.texCoordIndices, onePrepared.texCoordIndices) << where;
            ExpectSameBits(prepared.normals, onePrepared.normals, where + ": mended normals");
            ExpectSameBits(prepared.texCoords, onePrepared.texCoords, where + ": texture coordinates");
        }
    }
}

// The fixture opens a file the way the user does and keeps the two things checked: the problem
// found and the text shown.
class ModelMessages : public testing::Test {
protected:
    struct Told {
        ModelProblem problem;
        wxString text;
    };
    Told Open(const std::string& name, const std::string& bytes)
    {
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        // Only an empty "missing.obj" is left unwritten, so that name gives a path with no file
        // behind it. Any other name is written, even with no bytes.
        const std::string path =
            bytes.empty() && name == "missing.obj" ? m_folder.Path(name) : m_folder.Write(name, bytes);
        const ModelReadResult result = ReadModelFile(path, mesh, materials);
        // With no problem the user sees what was read; otherwise they see why the open failed.
        const ModelProblem problem = ProblemOf(result, mesh);
        return {problem,
                problem == ModelProblem::None ? ModelReadText(result, mesh) : ModelProblemText(problem, result)};
    }

    // Each test gets a new fixture, so files written by one test do not carry over to the next.
    const TempFolder m_folder{"messages"};
};

TEST_F(ModelMessages, SayWhatWasReadMendedOrRefused)
{
    // Four corners of a unit square and no faces, so each case adds only the faces or statements
    // it tests.
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        ModelProblem problem;
        std::vector<const char*> lines;  // each must be in what the user is told
    };
    // Each expected line need only appear somewhere in the text, so the other lines of a message
    // are not checked here.
    const Case cases[] = {
        {"a whole model",
         "a.obj",
         square + "vn 0 0 1\nf 1//1 2//1 3//1 4//1\n",
         ModelProblem::None,
         {"Model read: 4 vertices, 1 polygon"}},
        {"normals generated",
         "a.obj",
         square + "f 1 2 3\nf 1 3 4\n",
         ModelProblem::None,
         {"Model read: 4 vertices, 2 polygons", "Normals generated: the file gives none"}},
        {"a polygon naming missing vertices",
         "a.obj",
         square + "f 1 2 3\nf 1 3 9\nf 1 3 0\n",
         ModelProblem::None,
         {"Model read: 4 vertices, 1 polygon", "2 polygons dropped: they name vertices the file does not have"}},
        {"normal and texture indices naming nothing",
         "a.obj",
         square + "vt 0 0\nvn 0 0 1\nf 1/1/1 2/1/1 3/1/1\nf 1/5/1 3/1/1 4/1/1\nf 1/1/7 3/1/1 4/1/1\n",
         ModelProblem::None,
         {"Model read: 4 vertices, 3 polygons", "Normals generated for 1 polygon whose normal indices name no normal",
          "1 polygon whose texture indices name no texture coordinates takes its vertices' coordinates, or (0, 0)"}},
        {"switches to unknown materials",
         "a.obj",
         square + "usemtl a\nf 1 2 3\nusemtl b\nf 1 3 4\n",
         ModelProblem::None,
         {"2 material switches name materials no library defines: the first material is used"}},
        {"not a model",
         "a.txt",
         "hello",
         ModelProblem::NotAModel,
         {"it is none of the model files Lumora reads (OBJ, POV-Ray mesh2, PLY, STL, glTF)"}},
        {"a missing file", "missing.obj", "", ModelProblem::CannotOpen, {"it cannot be opened"}},
        {"no faces", "a.obj", square, ModelProblem::NoFaces, {"it holds no faces to draw"}},
        {"an identifier in a mesh2 vertex list",
         "a.pov",
         "#declare M = mesh2 {\n vertex_vectors {\n 3,\n <0,0,0>,\n <1,0,0>,\n <0,1*N,0>\n }\n"
         " face_indices { 1, <0,1,2> }\n}\n",
         ModelProblem::Unreadable,
         {"its lists hold something other than plain numbers at line 6"}},
        {"an identifier in a mesh2 face list",
         "a.pov",
         "#declare M = mesh2 {\n vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }\n face_indices {\n 2,\n"
         " <0,1,2>,\n <0,1,N>\n }\n}\n",
         ModelProblem::Unreadable,
         {"its lists hold something other than plain numbers at line 6"}},
        {"a word ASCII STL does not have",
         "a.stl",
         "solid s\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 0\n   vertice 0 1 0\n",
         ModelProblem::Unreadable,
         {"it holds a word STL does not have, or a coordinate that is no number, at line 6"}},
        {"an STL coordinate that is no number",
         "a.stl",
         "solid s\n facet normal 0 0 1\n  outer loop\n   vertex 0 0 0\n   vertex 1 0 x\n",
         ModelProblem::Unreadable,
         {"at line 5"}},
        {"a mesh2 count that is no number",
         "a.pov",
         "#declare M = mesh2 {\n vertex_vectors {\n\n N, <0,0,0> }\n}\n",
         ModelProblem::Unreadable,
         {"at line 4"}},
    };
    // The problem is checked first. The message text is added to its failure output so a wrong
    // problem can be seen with what the user was told.
    for (const Case& c : cases) {
        const Told told = Open(c.file, c.bytes);
        EXPECT_EQ(told.problem, c.problem) << c.name << ": " << told.text;
        for (const char* line : c.lines)
            EXPECT_TRUE(told.text.Contains(line)) << c.name << ": \"" << line << "\" not in \"" << told.text << "\"";
        // The message area shares the error window with build logs: nothing told here may be
        // taken for a compiler's message at a line of a stage.
        for (const LogMessage& message : ParseShaderLog(told.text))
            EXPECT_EQ(message.line, 0) << c.name << ": " << told.text;
    }
}

// Counts read as English counts do: one of a thing, several things.
TEST_F(ModelMessages, CountsTakeTheirPluralForms)
{
    // Only the first line is compared, so any lines after the counts do not affect this test.
    const struct {
        std::string faces;
        const char* firstLine;
    } cases[] = {
        {"f 1 2 3\n", "Model read: 4 vertices, 1 polygon"},
        {"f 1 2 3\nf 1 3 4\n", "Model read: 4 vertices, 2 polygons"},
    };
    for (const auto& c : cases) {
        // The file has four vertices and one normal, and each case adds one face or two to it.
        const Told told = Open("p.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvn 0 0 1\n" + c.faces);
        EXPECT_EQ(told.text.BeforeFirst('\n'), c.firstLine);
    }
}

// Points and line segments are counted after the polygons, only where a model has them, and
// what names no vertex is dropped and said; a model with none of them and no face still has
// nothing to draw.
TEST_F(ModelMessages, PointsAndLinesAreCountedAfterThePolygons)
{
    // The same unit square is used as in the message cases. Here the whole text is compared, so an
    // extra or missing line fails the case.
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\n";
    const struct {
        const char* name;
        std::string bytes;
        ModelProblem problem;
        // As worked in the cases: "p 1 9" keeps 1 point and drops 1. "l 1 2 0" keeps segment 1-2
        // and drops 2-0. "l 5 6" drops its one segment. That makes 1 segment kept and 2 dropped.
        const char* text;  // the whole of what the user is told
    } cases[] = {
        {"points", square + "p 1 2 3 4\n", ModelProblem::None, "Model read: 4 vertices, 0 polygons, 4 points"},
        {"one line", square + "l 1 2\n", ModelProblem::None, "Model read: 4 vertices, 0 polygons, 1 line segment"},
        {"a face, a point and a polyline", square + "vn 0 0 1\nf 1//1 2//1 3//1\np 4\nl 1 2 3 4 1\n",
         ModelProblem::None, "Model read: 4 vertices, 1 polygon, 1 point, 4 line segments"},
        {"references to missing vertices", square + "p 1 9\nl 1 2 0\nl 5 6\n", ModelProblem::None,
         "Model read: 4 vertices, 0 polygons, 1 point, 1 line segment\n"
         "1 point dropped: it names a vertex the file does not have\n"
         "2 line segments dropped: they name vertices the file does not have"},
        {"only a point that names nothing", square + "p 9\n", ModelProblem::NoFaces, "it holds no faces to draw"},
        {"a line of one vertex", square + "l 1\n", ModelProblem::NoFaces, "it holds no faces to draw"},
        {"a face of two corners is no line", square + "f 1 2\n", ModelProblem::NoFaces, "it holds no faces to draw"},
    };
    for (const auto& c : cases) {
        const Told told = Open("pl.obj", c.bytes);
        EXPECT_EQ(told.problem, c.problem) << c.name;
        EXPECT_EQ(told.text, c.text) << c.name;
    }
}

// Each progress test gets its own temporary folder.
class ModelProgress : public testing::Test {
protected:
    const TempFolder m_folder{"progress"};
};

// A grid of size x size squares, as an OBJ text of about 70 bytes a square.
std::string Grid(int size)
{
    // Vertices are written row by row, (size + 1) by (size + 1) of them, at whole-number x and y
    // with z 0.
    std::string text;
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x)
            text += "v " + std::to_string(x) + " " + std::to_string(y) + " 0\n";
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // OBJ indices start at 1, hence the + 1. For size 2, the square at x 0, y 0 has a = 1
            // and gives "f 1 2 5 4": (0,0), (1,0), (1,1), (0,1).
            const int a = y * (size + 1) + x + 1;
            text += "f " + std::to_string(a) + " " + std::to_string(a + 1) + " " + std::to_string(a + size + 2) + " " +
                    std::to_string(a + size + 1) + "\n";
        }
    }
    return text;
}

// A mesh2 file of the same grid as triangles.
std::string GridMesh2(int size)
{
    // A mesh2 list puts its count first, and each entry starts with ",\n", which puts the comma
    // after the count.
    std::string text = "#declare Grid = mesh2 {\n vertex_vectors { " + std::to_string((size + 1) * (size + 1));
    for (int y = 0; y <= size; ++y)
        for (int x = 0; x <= size; ++x)
            text += ",\n <" + std::to_string(x) + "," + std::to_string(y) + ",0>";
    // Each square becomes two triangles, so there are 2 * size * size faces.
    text += " }\n face_indices { " + std::to_string(2 * size * size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            // mesh2 indices start at 0. For size 1, a = 0 gives <0,1,3> and <0,3,2>, which share
            // the diagonal from 0 to 3.
            const int a = y * (size + 1) + x;
            text += ",\n <" + std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + size + 2) +
                    ">,\n <" + std::to_string(a) + "," + std::to_string(a + size + 2) + "," +
                    std::to_string(a + size + 1) + ">";
        }
    }
    return text + " }\n}\n";
}

TEST_F(ModelProgress, RisesToTheFileSizeAndStopsWhenTold)
{
    struct Case {
        const char* name;
        std::string file;
    };
    // Grid(400) has 160,000 squares; at about 70 bytes each, that is roughly 11 MB. Both files are
    // large enough to be reported on in several runs.
    const Case cases[] = {
        {"OBJ", m_folder.Write("grid.obj", Grid(400))},
        {"mesh2", m_folder.Write("grid.pov", GridMesh2(300))},
    };
    for (const Case& c : cases) {
        std::vector<uint64_t> heard;
        uint64_t size = 0;
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        // Each report's count read so far is recorded, along with the total it gives. Returning
        // true lets the read go on.
        const ModelReadResult whole = ReadModelFile(c.file, mesh, materials, [&](uint64_t read, uint64_t total) {
            heard.push_back(read);
            size = total;
            return true;
        });
        ASSERT_TRUE(whole.read) << c.name;
        ASSERT_GE(heard.size(), 3u) << c.name << ": a file of megabytes is read in runs, each told";
        // Progress must never go back. It must start at 0 and end at the total, and the total must
        // be the file's size on disk.
        EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end())) << c.name;
        EXPECT_EQ(heard.front(), 0u) << c.name;
        EXPECT_EQ(heard.back(), size) << c.name;
        EXPECT_EQ(size, std::filesystem::file_size(c.file)) << c.name;

        // Stopped at its second word: nothing is kept, and the user is told why.
        size_t calls = 0;
        MeshModel stopped;
        std::vector<MaterialRecord> stoppedMaterials;
        const ModelReadResult result =
            ReadModelFile(c.file, stopped, stoppedMaterials, [&](uint64_t, uint64_t) { return ++calls < 2; });
        EXPECT_FALSE(result.read) << c.name;
        EXPECT_EQ(ProblemOf(result, stopped), ModelProblem::Stopped) << c.name;
        EXPECT_TRUE(stopped.positions.empty() && stopped.commands.empty()) << c.name;
        // Exactly 2 calls: once the read is refused, it must not report again.
        EXPECT_EQ(calls, 2u) << c.name << ": the read ends at the first word it is told to stop";
    }
}

// A file read in blocks (what cannot be mapped) tells its progress across the blocks, up to its
// size, and stops between runs as a mapped one does.
TEST_F(ModelProgress, BlocksTellTheirPlaceInTheFile)
{
    // Grid(300) is about 90,000 squares, several megabytes, so even a read in blocks gives several
    // reports.
    const std::string path = m_folder.Write("grid.obj", Grid(300));
    const uint64_t fileSize = std::filesystem::file_size(path);
    const auto noLibrary = [](const std::string&, std::vector<char>&) { return false; };
    const auto noFile = [](const std::string&) { return false; };
    std::vector<uint64_t> heard;
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ObjReadInfo info;
    // ObjFileAccess::Blocks makes the read go through blocks rather than a mapping, so the block
    // path is tested on its own.
    ASSERT_TRUE(ReadObjFile(path, "./", noLibrary, noFile, mesh, materials, info, 1 << 20, ObjFileAccess::Blocks,
                            [&](uint64_t read, uint64_t size) {
                                // Every report gives the whole file's size, not the size of the
                                // current block.
                                EXPECT_EQ(size, fileSize);
                                heard.push_back(read);
                                return true;
                            }));
    ASSERT_GE(heard.size(), 3u);
    EXPECT_TRUE(std::is_sorted(heard.begin(), heard.end()));
    EXPECT_EQ(heard.back(), fileSize);

    MeshModel stopped;
    ObjReadInfo stoppedInfo;
    size_t calls = 0;
    // Two reports are allowed and the third is refused, so the read must stop between runs after
    // at least one block.
    EXPECT_FALSE(ReadObjFile(path, "./", noLibrary, noFile, stopped, materials, stoppedInfo, 1 << 20,
                             ObjFileAccess::Blocks, [&](uint64_t, uint64_t) { return ++calls < 3; }));
    // The read says it stopped, and the model it was given is left with no positions.
    EXPECT_TRUE(stoppedInfo.stopped);
    EXPECT_EQ(calls, 3u);
    EXPECT_TRUE(stopped.positions.empty());
}

}  // namespace
