// The OBJ and MTL readers on small fixtures held in memory.

#include "model/core/ObjReader.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

#include <gtest/gtest.h>

#include "support/MaterialRuns.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

// A tiny in-memory folder for the library and texture look-ups.
struct FakeFolder {
    std::map<std::string, std::string> files;

    ReadFileFn Reader()
    {
        return [this](const std::string& path, std::vector<char>& bytes) {
            const auto it = files.find(path);
            if (it == files.end())
                return false;
            bytes.assign(it->second.begin(), it->second.end());
            return true;
        };
    }
    FileExistsFn Exists()
    {
        return [this](const std::string& path) { return files.count(path) > 0; };
    }
};

struct Parsed {
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    ObjReadInfo info;
};

Parsed Parse(const std::string& text, FakeFolder folder = {})
{
    Parsed out;
    out.info = ParseObj(text.data(), text.data() + text.size(), "dir/", folder.Reader(), folder.Exists(), out.mesh,
                        out.materials);
    return out;
}

using Ints = std::vector<int32_t>;

TEST(ObjReader, FaceForms)
{
    const std::string vertices =
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\nvn 0 0 1\n";
    struct Case {
        const char* face;
        Ints positions, texCoords, normals, commands;
    };
    const Case cases[] = {
        {"f 1 2 3\n", {0, 1, 2}, {}, {}, {3}},
        {"f 1/1 2/2 3/3\n", {0, 1, 2}, {0, 1, 2}, {}, {3}},
        {"f 1//4 2//5 3//6\n", {0, 1, 2}, {}, {3, 4, 5}, {3}},
        {"f 1/1/1 2/2/2 3/3/3 4/4/4\n", {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {4}},
        {"f 1 2 3\r\n", {0, 1, 2}, {}, {}, {3}},
        {"f 1 2 3", {0, 1, 2}, {}, {}, {3}},          // no final line feed
        {"f  1\t2   3  \n", {0, 1, 2}, {}, {}, {3}},  // runs of blanks and tabs
        {"f -4 -3 -2\n", {0, 1, 2}, {}, {}, {3}},     // relative to the four read so far
        {"f\n", {}, {}, {}, {0}},                     // an empty polygon
        {"f 1 2 3\nf 4/4 1/1 2/2\n",
         {0, 1, 2, 3, 0, 1},
         {0, 1, 2, 3, 0, 1},
         {},
         {3, 3}},  // a late t array starts aligned
        // An index left empty is absent: the corner takes its position's, and the next
        // corner's number is not taken for it.
        {"f 1//4 2//5 3//\n", {0, 1, 2}, {}, {3, 4, 2}, {3}},
        {"f 1// 2// 3// 4//\n", {0, 1, 2, 3}, {}, {}, {4}},
        {"f 1/1/ 2/2/ 3/3/ 4/4/\n", {0, 1, 2, 3}, {0, 1, 2, 3}, {}, {4}},
        {"f 1// 2//5 3//\n", {0, 1, 2}, {}, {0, 4, 2}, {3}},
        {"f 1/ 2/ 3/\r\n", {0, 1, 2}, {}, {}, {3}},
        {"f 1//\t2//\t3//\n", {0, 1, 2}, {}, {}, {3}},
        {"f 1/1x 2/2 3/3\n", {0, 1, 2}, {0, 1, 2}, {}, {3}},  // rubbish after a corner
        {"f 1/1/1/1 2/2/2 3/3/3\n", {0, 1, 2}, {0, 1, 2}, {0, 1, 2}, {3}},
        {"f 007 12345678 123456789\n", {6, 12345677, 123456788}, {}, {}, {3}},
        {"f 1/-1/2 2/-2/2 3/-3/2\n", {0, 1, 2}, {3, 2, 1}, {1, 1, 1}, {3}},
        // Each kind counts back over its own elements: four positions, four pairs, six normals.
        {"f -1/-1/-1 -2/-4/-6 -3/-2/-3\n", {3, 2, 1}, {3, 0, 2}, {5, 0, 3}, {3}},
    };
    // Corners with room after them are read a word of text at a time; near the end of the
    // text, byte by byte. A comment line after the face gives the room.
    for (const std::string after : {"", "\n# a comment long enough to leave room after every corner\n"}) {
        for (const Case& c : cases) {
            const Parsed p = Parse(vertices + c.face + after);
            EXPECT_EQ(p.mesh.positionIndices, c.positions) << c.face << after;
            EXPECT_EQ(p.mesh.texCoordIndices, c.texCoords) << c.face << after;
            EXPECT_EQ(p.mesh.normalIndices, c.normals) << c.face << after;
            EXPECT_EQ(p.mesh.commands, c.commands) << c.face << after;
        }
    }
}

TEST(ObjReader, NumbersReadWithADotWhateverTheirForm)
{
    const Parsed p = Parse("v 2. +1 1e2\nv .5 -0.25 2.e+1\nvt 0.25 0.75 0.0\nvn nan inf -1e999\n");
    EXPECT_EQ(p.mesh.positions, (std::vector<float>{2, 1, 100, 0.5f, -0.25f, 20}));
    EXPECT_EQ(p.mesh.texCoords, (std::vector<float>{0.25f, 0.75f})) << "the third value is passed over";
    ASSERT_EQ(p.mesh.normals.size(), 3u);
    EXPECT_TRUE(std::isnan(p.mesh.normals[0]));
    EXPECT_TRUE(std::isinf(p.mesh.normals[1]));
    EXPECT_EQ(p.mesh.normals[2], -INFINITY);
}

TEST(ObjReader, BadIndicesAreMarkedForTheDrawToDrop)
{
    const Parsed p = Parse("v 0 0 0\nv 1 0 0\nv 1 1 0\nf 0 1 2\nf 1 2 4\nf -4 1 2\nf 1 2 3\n");
    ASSERT_EQ(p.mesh.positionIndices.size(), 12u);
    for (int i : {0, 5, 6})
        EXPECT_TRUE(p.mesh.positionIndices[i] < 0 || p.mesh.positionIndices[i] >= 3) << "corner " << i;
    MeshModel mesh = p.mesh;
    PrepareForDraw(mesh, 1);
    EXPECT_EQ(mesh.positionIndices, (Ints{0, 1, 2}));
}

// p and l statements: every reference of a point statement a point, a polyline's neighbours
// segments, only the position of a "v/t" reference; nothing else read as one.
TEST(ObjReader, PointAndLineStatements)
{
    const std::string vertices = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\n";
    constexpr int32_t kNone = MaterialRun::kNoMaterial;
    struct Case {
        const char* statements;
        Ints points, segments, commands;
    };
    const Case cases[] = {
        {"p 1 2 3\n", {0, 1, 2}, {}, {}},
        {"p 4\np 2\n", {3, 1}, {}, {}},
        {"l 1 2\n", {}, {0, 1}, {}},
        {"l 1 2 3 4 1\n", {}, {0, 1, 1, 2, 2, 3, 3, 0}, {}},
        {"l 1/1 2/1 3/1\n", {}, {0, 1, 1, 2}, {}},
        {"p -1 -4\nl -2 -1\n", {3, 0}, {2, 3}, {}},  // relative to the four read so far
        {"  p\t1  2 \r\nl 3 4\r\n", {0, 1}, {2, 3}, {}},
        {"p 1 2", {0, 1}, {}, {}},            // no final line feed
        {"p 0 9\n", {INT32_MIN, 8}, {}, {}},  // for the checks before drawing to drop
        {"p 1 x 2\n", {0}, {}, {}},           // a word that is no reference ends the statement
        {"l 1\np\nl\n", {}, {}, {}},          // a line needs two references, a point one
        {"f 1 2\nf 3\n", {}, {}, {2, 1}},     // faces of fewer than three corners stay faces
        {"vp 1 2\nbevel off\nc_interp on\nd_interp on\n", {}, {}, {}},
        {"p 1\nf 1 2 3\nl 2 3\n", {0}, {1, 2}, {3}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(vertices + c.statements);
        EXPECT_EQ(p.mesh.points, c.points) << c.statements;
        EXPECT_EQ(p.mesh.lineSegments, c.segments) << c.statements;
        EXPECT_EQ(p.mesh.commands, c.commands) << c.statements;
        const MaterialRuns pointRuns = c.points.empty() ? MaterialRuns{} : MaterialRuns{{kNone, c.points.size()}};
        const MaterialRuns lineRuns =
            c.segments.empty() ? MaterialRuns{} : MaterialRuns{{kNone, c.segments.size() / 2}};
        EXPECT_EQ(p.mesh.pointMaterials, pointRuns) << c.statements;
        EXPECT_EQ(p.mesh.lineMaterials, lineRuns) << c.statements;
    }
}

// Points and lines take the material in force where they stand, as faces do; none before the
// first usemtl, nor after one whose name no library defines (faces take the first material
// there, for its image: a point's material gives only its colour).
TEST(ObjReader, PointsAndLinesTakeTheMaterialInForce)
{
    FakeFolder folder;
    folder.files["dir/a.mtl"] = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
    const Parsed p = Parse(
        "mtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\np 1\nl 1 2\nusemtl blue\np 2 3\nf 1 2 3\nl 1 2 3\n"
        "usemtl red\np 1\nusemtl nothing\np 2\nl 3 1\nusemtl blue\nusemtl blue\np 3\n",
        folder);
    EXPECT_EQ(p.mesh.points, (Ints{0, 1, 2, 0, 1, 2}));
    constexpr int32_t kNone = MaterialRun::kNoMaterial;
    EXPECT_EQ(p.mesh.pointMaterials, (MaterialRuns{{kNone, 1}, {1, 2}, {0, 1}, {kNone, 1}, {1, 1}}));
    EXPECT_EQ(p.mesh.lineSegments, (Ints{0, 1, 0, 1, 1, 2, 2, 0}));
    EXPECT_EQ(p.mesh.lineMaterials, (MaterialRuns{{kNone, 1}, {1, 2}, {kNone, 1}}));
    EXPECT_EQ(p.mesh.commands[p.mesh.commands.size() - 5], 0) << "the unknown name's faces would take material 0";
    EXPECT_EQ(p.info.unknownMaterials, 1u);
    // A usemtl whose line goes on is read joined; the points after it take its material too.
    const Parsed continued = Parse("mtllib a.mtl\nv 0 0 0\nusemtl \\\nbl\\\nue\np 1\n", folder);
    EXPECT_EQ(continued.mesh.pointMaterials, (MaterialRuns{{1, 1}}));
}

TEST(ObjReader, MaterialsFromTheLibrary)
{
    FakeFolder folder;
    folder.files["dir/lib.mtl"] =
        "# a library\nnewmtl red\nKd 1 0 0\nKa 0.1 0.2 0.3\nKs 1 1 1\nd 0.5\nillum 2\nNi 1.5\n"
        "newmtl glass\r\nTr 0.3\r\nTf 0.9 0.8 0.7\r\nmap_Kd wood.png\r\n"
        "newmtl masked\nmap_d mask.png\n";
    folder.files["dir/textures/wood.png"] = "";
    folder.files["dir/wood.png"] = "";
    const Parsed p = Parse("mtllib lib.mtl\r\nv 0 0 0\nusemtl glass\r\nf 1 1 1\nusemtl nothing\nf 1 1 1\n", folder);
    EXPECT_TRUE(p.info.libraryStatement);
    ASSERT_EQ(p.materials.size(), 3u);
    const MaterialRecord& red = p.materials[0];
    EXPECT_EQ(red.name, "red");
    EXPECT_EQ(red.diffuse[0], 1.0f);
    EXPECT_EQ(red.ambient[2], 0.3f);
    EXPECT_EQ(red.diffuse[3], 0.5f) << "the dissolve becomes every alpha";
    EXPECT_EQ(red.illumination, 2);
    EXPECT_EQ(red.opticalDensity, 1.5f);
    const MaterialRecord& glass = p.materials[1];
    EXPECT_EQ(glass.name, "glass") << "no carriage return in names";
    EXPECT_FLOAT_EQ(glass.specular[3], 0.3f);
    EXPECT_FLOAT_EQ(*glass.transmission[1], 0.8f);
    EXPECT_EQ(glass.texturePath, "dir/textures/wood.png") << "the textures folder comes first";
    EXPECT_EQ(p.materials[2].dissolve, 0.0f) << "map_d is no map: its d reads as a dissolve";
    EXPECT_EQ(p.mesh.commands, (Ints{kMaterialSwitch, 1, 3, kMaterialSwitch, 0, 3}));
}

TEST(ObjReader, LibraryLines)
{
    FakeFolder folder;
    folder.files["dir/my lib.mtl"] = "newmtl spaced\n";
    folder.files["dir/b.mtl"] = "newmtl b\n";
    folder.files["dir/c.mtl"] = "newmtl c\n";
    EXPECT_EQ(Parse("mtllib my lib.mtl\n", folder).materials.size(), 1u) << "a name with blanks";
    const Parsed several = Parse("mtllib missing.mtl b.mtl c.mtl", folder);
    ASSERT_EQ(several.materials.size(), 2u) << "several names, some missing, no final line feed";
    EXPECT_EQ(several.materials[1].name, "c");
    const Parsed none = Parse("mtllib gone.mtl\nv 1 2 3\n", folder);
    EXPECT_TRUE(none.info.libraryStatement);
    EXPECT_TRUE(none.materials.empty());
    EXPECT_EQ(none.mesh.positions.size(), 3u);
}

TEST(ObjReader, MapPathsWithBackslashesAndNoFile)
{
    FakeFolder folder;
    folder.files["dir/a.mtl"] = "newmtl a\nmap_Kd .\\skin.jpg\nnewmtl b\nmap_Ka absent.png\n";
    folder.files["dir/./skin.jpg"] = "";
    const Parsed p = Parse("mtllib a.mtl\n", folder);
    ASSERT_EQ(p.materials.size(), 2u);
    EXPECT_EQ(p.materials[0].texturePath, "dir/./skin.jpg");
    EXPECT_EQ(p.materials[1].texturePath, "absent.png") << "kept as written";
}

// A map statement's options come before the file name, and only "-clamp on" changes how the
// image is read: every image of a model repeats otherwise.
TEST(ObjReader, MapOptionsComeBeforeTheFileName)
{
    const struct {
        const char* statement;
        const char* file;
        TextureWrap wrap;
    } cases[] = {
        {"map_Kd wood.png", "wood.png", TextureWrap::Repeat},
        {"map_Kd -clamp on wood.png", "wood.png", TextureWrap::ClampToEdge},
        {"map_Kd -clamp off wood.png", "wood.png", TextureWrap::Repeat},
        {"map_Kd -o 0.5 0.5 -s 2 2 1 -t .1 wood.png", "wood.png", TextureWrap::Repeat},
        {"map_Kd -s 2 wood.png", "wood.png", TextureWrap::Repeat},
        {"map_Kd -s 2 2 2.png", "2.png", TextureWrap::Repeat},
        {"map_Kd -blendu off -blendv on -cc off -bm 0.3 -boost 2 -mm 0 1 -texres 512 -imfchan r my wood.png",
         "my wood.png", TextureWrap::Repeat},
        {"map_Ka -clamp on\t-o -1 -2 wood.png  ", "wood.png", TextureWrap::ClampToEdge},
        {"map_Kd -clamp on", "", TextureWrap::ClampToEdge},
        {"map_Kd -unknown wood.png", "-unknown wood.png", TextureWrap::Repeat},
    };
    for (const auto& c : cases) {
        FakeFolder folder;
        folder.files["dir/a.mtl"] = "newmtl a\n" + std::string(c.statement) + "\r\nKd 1 0 0\n";
        const Parsed p = Parse("mtllib a.mtl\n", folder);
        ASSERT_EQ(p.materials.size(), 1u) << c.statement;
        EXPECT_EQ(p.materials[0].texturePath, c.file) << c.statement;
        EXPECT_EQ(p.materials[0].sampling, TextureSampling::Wrapping(c.wrap)) << c.statement;
        EXPECT_EQ(p.materials[0].diffuse[0], 1.0f) << c.statement << ": the next statement is read";
    }
}

// Every array, the materials and what the read reported, as one pass over the whole text
// gives them.
void ExpectSameRead(const Parsed& read, const Parsed& whole, const std::string& what)
{
    EXPECT_EQ(read.mesh.positions, whole.mesh.positions) << what;
    EXPECT_EQ(read.mesh.texCoords, whole.mesh.texCoords) << what;
    EXPECT_EQ(read.mesh.normals, whole.mesh.normals) << what;
    EXPECT_EQ(read.mesh.positionIndices, whole.mesh.positionIndices) << what;
    EXPECT_EQ(read.mesh.texCoordIndices, whole.mesh.texCoordIndices) << what;
    EXPECT_EQ(read.mesh.normalIndices, whole.mesh.normalIndices) << what;
    EXPECT_EQ(read.mesh.commands, whole.mesh.commands) << what;
    EXPECT_EQ(read.mesh.points, whole.mesh.points) << what;
    EXPECT_EQ(read.mesh.lineSegments, whole.mesh.lineSegments) << what;
    EXPECT_EQ(read.mesh.pointMaterials, whole.mesh.pointMaterials) << what;
    EXPECT_EQ(read.mesh.lineMaterials, whole.mesh.lineMaterials) << what;
    EXPECT_EQ(read.info.libraryStatement, whole.info.libraryStatement) << what;
    ASSERT_EQ(read.materials.size(), whole.materials.size()) << what;
    for (size_t m = 0; m < read.materials.size(); ++m) {
        EXPECT_EQ(read.materials[m].name, whole.materials[m].name) << what;
        EXPECT_EQ(read.materials[m].texturePath, whole.materials[m].texturePath) << what;
    }
}

// A file read in pieces side by side must give exactly what one pass gives, wherever the
// pieces begin: material switches resolved against the libraries before them, relative
// indices counting back across a piece's start, index arrays begun in one piece and not in
// another.
TEST(ObjReader, PiecesReadSideBySideGiveWhatOnePassGives)
{
    FakeFolder folder;
    folder.files["dir/a.mtl"] = "newmtl red\nKd 1 0 0\nnewmtl blue\nKd 0 0 1\n";
    folder.files["dir/b.mtl"] = "newmtl green\nKd 0 1 0\n";
    const std::string texts[] = {
        "usemtl blue\nmtllib a.mtl\nv 0 0 0\nv 1 0 0\nv 0 1 0\nusemtl blue\nf 1 2 3\nusemtl green\nf 1 2 3\n"
        "mtllib b.mtl\nusemtl green\nf 3 2 1\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nv 1 1 0\nf -1 -2 -3\nvt 0 0\nf -4/-1 -3/-1 -2/-1\nf 1 2 3\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvn 0 0 1\nf 1//1 2//1 3//1\nf 1 2 3\nf 3 2 1\nf 1/1 2/1 3/1\nf 2 3 1\n",
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\nf 2 3 1\nvt 1 1\nf 1/1 2/1 3/1\n",
        "v 0 0 0\r\n  v 1 0 0\r\nvp 1 2\r\ncurv 0 1 1 2\r\nv 0 1 0\r\n\r\nf 1 2 3\r\n# c\r\nf 3 2 1",
        // Points and lines with the material in force where a piece begins, and relative
        // references across a piece's start.
        "mtllib a.mtl\nv 0 0 0\nv 1 0 0\np 1\nusemtl blue\np 1 2\nl 1 2\nv 0 1 0\nl -1 -2 -3\nf 1 2 3\n"
        "p 3\nusemtl red\nl 1 3\np -1\nmtllib b.mtl\np 2\nusemtl green\nl 2 3\np 1\n",
    };
    for (const std::string& text : texts) {
        const Parsed whole = Parse(text, folder);
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        for (size_t pieces = 2; pieces <= lines + 2; ++pieces) {
            Parsed split;
            split.info = ParseObjInPieces(text.data(), text.data() + text.size(), "dir/", folder.Reader(),
                                          folder.Exists(), split.mesh, split.materials, pieces);
            const std::string what = text + " in " + std::to_string(pieces) + " pieces";
            ExpectSameRead(split, whole, what);
        }
    }
    // The first text's switches: material 0 before any library, then by name.
    EXPECT_EQ(Parse(texts[0], folder).mesh.commands,
              (Ints{kMaterialSwitch, 0, kMaterialSwitch, 1, 3, kMaterialSwitch, 0, 3, kMaterialSwitch, 2, 3}));
}

// Read from disk in blocks of any size, mapped or copied, a file gives what its whole text
// gives: lines and relative indices that cross a block's end, libraries and maps found beside
// the file.
TEST(ObjFile, BlocksOfAnySizeGiveWhatTheWholeTextGives)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const TempFolder folder("obj");
    const std::string fixture = folder.Write(
        "fixture.obj",
        "mtllib lib.mtl\r\nv 0 0 0\r\n  v 1 0 0\r\nv 0 1 0\r\nvt 0 0\r\nusemtl b\r\nf 1 2 3\r\nf -3/-1 -2/-1 -1/-1\r\n"
        "p 1 2\r\nl 3 2 1\r\n# the end has no line feed\r\nf 3 2 1");
    folder.Write("lib.mtl", "newmtl a\nnewmtl b\nKd 1 0 0\n");
    const ReadFileFn fromDisk = [](const std::string& path, std::vector<char>& bytes) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return bool(in.good() || in.eof()) && in.is_open();
    };
    const FileExistsFn exists = [](const std::string& path) { return std::ifstream(path).good(); };
    const std::string models = LUMORA_MODELS_DIR "/";
    // Every block starts a thread that reads the next: tiny blocks only on small files.
    const std::vector<size_t> tiny = {1, 2, 7, 64, 4096, kObjBlockBytes}, small = {61, 4096, kObjBlockBytes};
    for (const auto& [path, blocks] :
         {std::pair{fixture, tiny}, std::pair{models + "tinyobjloader/models/cornell_box.obj", tiny},
          std::pair{models + "assimp-testmodels/OBJ/spider.obj", small}}) {
        const std::string directory = path.substr(0, path.find_last_of('/') + 1);
        std::vector<char> text;
        ASSERT_TRUE(fromDisk(path, text)) << path;
        Parsed whole;
        whole.info =
            ParseObj(text.data(), text.data() + text.size(), directory, fromDisk, exists, whole.mesh, whole.materials);
        for (const size_t block : blocks) {
            for (const ObjFileAccess access : {ObjFileAccess::Mapped, ObjFileAccess::Blocks}) {
                Parsed read;
                ASSERT_TRUE(ReadObjFile(path, directory, fromDisk, exists, read.mesh, read.materials, read.info, block,
                                        access));
                const std::string what = path + " in blocks of " + std::to_string(block) +
                                         (access == ObjFileAccess::Mapped ? ", mapped" : ", copied");
                ExpectSameRead(read, whole, what);
            }
        }
    }
    for (const ObjFileAccess access : {ObjFileAccess::Mapped, ObjFileAccess::Blocks}) {
        Parsed fixtureRead;
        ASSERT_TRUE(ReadObjFile(fixture, folder.Path() + "/", fromDisk, exists, fixtureRead.mesh, fixtureRead.materials,
                                fixtureRead.info, 5, access));
        EXPECT_EQ(fixtureRead.mesh.positionIndices, (Ints{0, 1, 2, 0, 1, 2, 2, 1, 0}));
        EXPECT_EQ(fixtureRead.mesh.commands, (Ints{kMaterialSwitch, 1, 3, 3, 3}));
        EXPECT_EQ(fixtureRead.mesh.points, (Ints{0, 1}));
        EXPECT_EQ(fixtureRead.mesh.pointMaterials, (MaterialRuns{{1, 2}}));
        EXPECT_EQ(fixtureRead.mesh.lineMaterials, (MaterialRuns{{1, 2}}));
    }

    // Big enough to be read in runs side by side, with relative indices only in the last
    // sixth: a run read apart gives back the pages it has read, meets a relative index, and is
    // read again in sequence.
    std::string relative;
    for (int i = 0; relative.size() < (size_t(3) << 20); ++i) {
        const bool late = relative.size() > (size_t(5) << 19);
        relative += "v " + std::to_string(i) + " 0 0\nv 0 " + std::to_string(i) + " 0\nv 0 0 1\n" +
                    (late ? "f -3 -2 -1\n"
                          : "f " + std::to_string(3 * i + 1) + " " + std::to_string(3 * i + 2) + " " +
                                std::to_string(3 * i + 3) + "\n");
    }
    const std::string relativePath = folder.Write("relative.obj", relative);
    Parsed inOnePiece;
    inOnePiece.info = ParseObjInPieces(relative.data(), relative.data() + relative.size(), "./", fromDisk, exists,
                                       inOnePiece.mesh, inOnePiece.materials, 1);
    Parsed mapped;
    ASSERT_TRUE(ReadObjFile(relativePath, "./", fromDisk, exists, mapped.mesh, mapped.materials, mapped.info, 4096));
    ExpectSameRead(mapped, inOnePiece, "relative indices, mapped");
    EXPECT_EQ(mapped.mesh.positionIndices.back(), static_cast<int32_t>(mapped.mesh.VertexCount()) - 1);
    Parsed missing;
    EXPECT_FALSE(
        ReadObjFile(folder.Path("none.obj"), "./", fromDisk, exists, missing.mesh, missing.materials, missing.info));
}

// What a text gives read every way the reader has: in one piece and in pieces side by side
// (cut after every line somewhere), and from a file, mapped and copied, in blocks of any size.
// Libraries are looked for beside the file.
class EveryPath {
public:
    explicit EveryPath(const std::map<std::string, std::string>& libraries = {})
    {
        for (const auto& [name, bytes] : libraries)
            m_folder.Write(name, bytes);
    }

    template <typename Check>
    void Read(const std::string& text, const std::string& name, const Check& check) const
    {
        const std::string directory = m_folder.Path() + "/";
        const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
        for (size_t pieces = 1; pieces <= lines + 2; ++pieces) {
            Parsed read;
            read.info = ParseObjInPieces(text.data(), text.data() + text.size(), directory, FromDisk, Exists, read.mesh,
                                         read.materials, pieces);
            check(read, name + " in " + std::to_string(pieces) + " pieces");
        }
        const std::string path = m_folder.Write("model.obj", text);
        for (const size_t block : {size_t(1), size_t(2), size_t(3), size_t(5), size_t(8), size_t(64), kObjBlockBytes}) {
            for (const ObjFileAccess access : {ObjFileAccess::Mapped, ObjFileAccess::Blocks}) {
                Parsed read;
                ASSERT_TRUE(ReadObjFile(path, directory, FromDisk, Exists, read.mesh, read.materials, read.info, block,
                                        access));
                check(read, name + " in blocks of " + std::to_string(block) +
                                (access == ObjFileAccess::Mapped ? ", mapped" : ", copied"));
            }
        }
    }

    static bool FromDisk(const std::string& path, std::vector<char>& bytes)
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        return in.is_open();
    }
    static bool Exists(const std::string& path) { return std::ifstream(path).good(); }

private:
    const TempFolder m_folder{"obj-paths"};
};

// Corners with an index left empty, and statements that go on over lines ended by a
// backslash, read joined: the same in every path, wherever the text is cut.
TEST(ObjReader, EmptyIndicesAndContinuedLinesInEveryPath)
{
    const std::string square = "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nv -1 1 0\nvt 0 0\nvn 0 0 1\n";
    struct Case {
        const char* name;
        std::string text;
        Ints positions, texCoords, normals, commands;
        std::vector<float> vertices;  // checked when given
    };
    const Case cases[] = {
        {"empty normal indices",
         square + "f 1// 2// 3// 4// 5//\nf 1// 2// 3//\n",
         {0, 1, 2, 3, 4, 0, 1, 2},
         {},
         {},
         {5, 3},
         {}},
        {"empty normal index after a texture index", square + "f 1/1/ 2/1/ 3/1/\n", {0, 1, 2}, {0, 0, 0}, {}, {3}, {}},
        {"some normal indices empty", square + "f 1// 2//1 3//\n", {0, 1, 2}, {}, {0, 0, 2}, {3}, {}},
        {"a face over three lines",
         square + "f 1 2 \\\n  3 \\\n4\nf 1 2 3\n",
         {0, 1, 2, 3, 0, 1, 2},
         {},
         {},
         {4, 3},
         {}},
        {"carriage returns", square + "f 1 2 \\\r\n3 4\r\nf 3 4 5\r\n", {0, 1, 2, 3, 2, 3, 4}, {}, {}, {4, 3}, {}},
        {"a backslash against its corner", square + "f 1//1 2//1\\\n 3//1\n", {0, 1, 2}, {}, {0, 0, 0}, {3}, {}},
        {"a backslash before the first corner", square + "f \\\n1 2 3\n", {0, 1, 2}, {}, {}, {3}, {}},
        {"relative indices of each kind over a line end",
         square + "vt 1 1\nvn 1 0 0\nf -1/-2/-1 \\\n-2/-1/-2 -3/-1/-1\n",
         {4, 3, 2},
         {0, 1, 1},
         {1, 0, 1},
         {3},
         {}},
        {"a vertex over lines, joined without a blank",
         "v 0.\\\n5 1 \\\n  2\nv 3 \\\r\n4 5 \\\n\nv 6 7 8\n",
         {},
         {},
         {},
         {},
         {0.5f, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"a comment goes on", square + "# a note \\\nf 1 2 3\nf 1 2 3 4\n", {0, 1, 2, 3}, {}, {}, {4}, {}},
        {"a group line goes on", square + "g a \\\n b\nf 1 2 3\n", {0, 1, 2}, {}, {}, {3}, {}},
        {"a backslash before a blank goes on no line",
         square + "f 1 2 3 \\ \nf 2 3 4\n",
         {0, 1, 2, INT32_MIN, 1, 2, 3},
         {},
         {},
         {4, 3},
         {}},
        {"material statements",
         square + "mtllib a.mtl \\\n b.mtl\nusemtl \\\nred\nf 1 2 3\n",
         {0, 1, 2},
         {},
         {},
         {kMaterialSwitch, 1, 3},
         {}},
    };
    const EveryPath paths({{"a.mtl", "newmtl blue\n"}, {"b.mtl", "newmtl red\n"}});
    for (const Case& c : cases) {
        paths.Read(c.text, c.name, [&c](const Parsed& read, const std::string& where) {
            EXPECT_EQ(read.mesh.positionIndices, c.positions) << where;
            EXPECT_EQ(read.mesh.texCoordIndices, c.texCoords) << where;
            EXPECT_EQ(read.mesh.normalIndices, c.normals) << where;
            EXPECT_EQ(read.mesh.commands, c.commands) << where;
            if (!c.vertices.empty()) {
                EXPECT_EQ(read.mesh.positions, c.vertices) << where;
            }
        });
    }
    paths.Read("vt 0.25 \\\n0.5\nvn 0 \\\n0 \\\n1\n", "texture coordinates and normals over lines",
               [](const Parsed& read, const std::string& where) {
                   EXPECT_EQ(read.mesh.texCoords, (std::vector<float>{0.25f, 0.5f})) << where;
                   EXPECT_EQ(read.mesh.normals, (std::vector<float>{0, 0, 1})) << where;
               });
}

// The text a UTF-16 editor saves, in either byte order, with its byte order mark.
std::string Utf16(const std::u16string& text, bool bigEndian)
{
    std::string bytes = bigEndian ? "\xfe\xff" : "\xff\xfe";
    for (char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xff);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// A model and its library saved as UTF-16 read as the same text in UTF-8: the geometry and the
// material names, letters beyond ASCII and beyond the first plane included.
TEST(ObjReader, Utf16TextsReadAsTheirUtf8)
{
    const std::u16string model =
        u"# \U0001F600 a cube's face\r\nmtllib lib.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nvt 0 0\r\n"
        u"usemtl caf\u00e9\r\nf 1/1 2/1 3/1\r\nusemtl \u65e5\u672c\r\nf 3 2 1\r\n";
    const std::u16string library = u"newmtl \u65e5\u672c\nKd 0 0 1\nnewmtl caf\u00e9\nKd 1 0 0\n";
    const std::string utf8Model =
        "# \xf0\x9f\x98\x80 a cube's face\r\nmtllib lib.mtl\r\nv 0 0 0\r\nv 1 0 0\r\nv 1 1 0\r\nvt 0 0\r\n"
        "usemtl caf\xc3\xa9\r\nf 1/1 2/1 3/1\r\nusemtl \xe6\x97\xa5\xe6\x9c\xac\r\nf 3 2 1\r\n";
    FakeFolder utf8;
    utf8.files["dir/lib.mtl"] = "newmtl \xe6\x97\xa5\xe6\x9c\xac\nKd 0 0 1\nnewmtl caf\xc3\xa9\nKd 1 0 0\n";
    const Parsed expected = Parse(utf8Model, utf8);
    ASSERT_EQ(expected.mesh.commands, (Ints{kMaterialSwitch, 1, 3, kMaterialSwitch, 0, 3}));
    ASSERT_EQ(expected.materials.size(), 2u);
    for (const bool modelBigEndian : {false, true}) {
        const EveryPath paths({{"lib.mtl", Utf16(library, !modelBigEndian)}});
        paths.Read(
            Utf16(model, modelBigEndian), modelBigEndian ? "big-endian" : "little-endian",
            [&expected](const Parsed& read, const std::string& where) { ExpectSameRead(read, expected, where); });
    }
}

TEST(FindMaterial, FirstExactMatchOrZero)
{
    std::vector<MaterialRecord> materials(3);
    materials[0].name = "a";
    materials[1].name = "b";
    materials[2].name = "b";
    EXPECT_EQ(FindMaterial(materials, "b"), 1);
    EXPECT_EQ(FindMaterial(materials, "B"), 0);
    EXPECT_EQ(FindMaterial(materials, "zz"), 0);
}

}  // namespace
