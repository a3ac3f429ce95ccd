// The PLY reader: its header, every format and property type against the same models read
// from OBJ, and files that lie about their sizes.

#include "model/core/PlyReader.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/ModelFile.h"
#include "model/core/ModelReport.h"
#include "support/MaterialRuns.h"
#include "support/ModelWriters.h"
#include "support/ObjPolygons.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

// Checks the PLY reader at three levels: ReadPlyHeader alone on handmade headers, ParsePly on
// texts that support helpers write from OBJ models or from lists of typed values, and
// ReadModelFile through the PlyFiles fixture, which writes the bytes to a temporary file so that
// the problem code and the message shown to the user are checked too. Most checks loop over
// kVariants or the three PlyFormat values, so each runs in ASCII and in both binary byte orders.
// Expected results are compared exactly: positions, index lists, command corner counts and message
// text. kModels is the shared models folder with a trailing slash, so a relative file name can be
// appended directly.
const std::string kModels = LUMORA_MODELS_DIR "/";

using Ints = std::vector<int32_t>;

// One header that uses every kind of line, checked field by field, then a header with free text,
// then a table of headers that must be refused both by ReadPlyHeader and by the full ParsePly.
TEST(PlyHeader, ReadsElementsAndPropertiesOrRefuses)
{
    // The magic line ends in "\r\n" while the others end in "\n", so both line endings must be
    // accepted; the comment and obj_info lines must not count as unknown lines, and "element edge
    // 0" is an element with no properties.
    const std::string good =
        "ply\r\nformat binary_big_endian 1.0\ncomment made by hand\nobj_info x\n"
        "element vertex 8\nproperty float32 x\nproperty double y\nproperty uchar red\n"
        "element face 6\nproperty list uint8 int vertex_indices\nproperty int flags\n"
        "element edge 0\nend_header\n";
    PlyHeader header;
    ASSERT_TRUE(ReadPlyHeader(good.data(), good.data() + good.size(), header));
    EXPECT_EQ(header.format, PlyFormat::BinaryBigEndian);
    // dataOffset must be the whole text's length, that is, the byte just after the newline that
    // ends end_header, because the binary data starts there.
    EXPECT_EQ(header.dataOffset, good.size());
    // The aliases resolve to one type each: float32 gives Float32, double gives Float64, uchar and
    // uint8 give UInt8, int gives Int32. Properties that are not lists still carry UInt8 as their
    // count type.
    const std::vector<PlyElement> elements = {
        {"vertex",
         8,
         {{"x", PlyType::Float32, false, PlyType::UInt8},
          {"y", PlyType::Float64, false, PlyType::UInt8},
          {"red", PlyType::UInt8, false, PlyType::UInt8}}},
        {"face",
         6,
         {{"vertex_indices", PlyType::Int32, true, PlyType::UInt8}, {"flags", PlyType::Int32, false, PlyType::UInt8}}},
        {"edge", 0, {}},
    };
    EXPECT_EQ(header.elements, elements);
    EXPECT_EQ(header.unknownLines, 0u);

    // Free text without "comment", as some scanners write it, is passed over and counted.
    const std::string noted =
        "ply\nformat ascii 1.0\nmade by Scanner 3000\nelement vertex 0\n  calibrated 2004-05-06\nend_header\n";
    // The same header object is reused from the first parse. The expected single element shows
    // that ReadPlyHeader replaces the earlier three elements rather than appending to them.
    ASSERT_TRUE(ReadPlyHeader(noted.data(), noted.data() + noted.size(), header));
    EXPECT_EQ(header.elements, (std::vector<PlyElement>{{"vertex", 0, {}}}));
    EXPECT_EQ(header.unknownLines, 2u);
    EXPECT_EQ(header.firstUnknownLine, 3u);

    // Each entry is a header the reader must reject. "ply 2" shows that the magic line must be the
    // single word, and the last entry shows that end_header must be followed by its newline.
    const struct {
        const char* name;
        std::string text;
    } refused[] = {
        {"no magic", "format ascii 1.0\nend_header\n"},
        {"magic with more", "ply 2\nformat ascii 1.0\nend_header\n"},
        {"no format", "ply\nelement vertex 1\nproperty float x\nend_header\n"},
        {"unknown format", "ply\nformat binary_middle_endian 1.0\nend_header\n"},
        {"unknown type", "ply\nformat ascii 1.0\nelement vertex 1\nproperty half x\nend_header\n"},
        {"unknown list type", "ply\nformat ascii 1.0\nelement f 1\nproperty list uchar quad v\nend_header\n"},
        {"property before any element", "ply\nformat ascii 1.0\nproperty float x\nend_header\n"},
        {"count no number", "ply\nformat ascii 1.0\nelement vertex many\nend_header\n"},
        {"negative count", "ply\nformat ascii 1.0\nelement vertex -1\nend_header\n"},
        {"an element line of two words", "ply\nformat ascii 1.0\nelement vertex\nend_header\n"},
        {"a property line of four words", "ply\nformat ascii 1.0\nelement v 1\nproperty float x y\nend_header\n"},
        {"no end_header", "ply\nformat ascii 1.0\nelement vertex 0\n"},
        {"end_header at the very end", "ply\nformat ascii 1.0\nend_header"},
    };
    // Failure is checked twice: once for the header alone, and once to confirm that ParsePly marks
    // the whole input unreadable instead of going on with a partial header.
    for (const auto& c : refused) {
        EXPECT_FALSE(ReadPlyHeader(c.text.data(), c.text.data() + c.text.size(), header)) << c.name;
        MeshModel mesh;
        EXPECT_FALSE(ParsePly(c.text.data(), c.text.data() + c.text.size(), mesh).readable) << c.name;
    }
}

// Between them, the rows cover ASCII and both binary orders, float, float32 and double
// coordinates, uchar, uint8, ushort, int and uint list counts, int, int32 and uint indices, both
// vertex_indices and vertex_index, and three naming pairs for texture coordinates. The last two
// flags are true only in rows whose names mention extras.
const PlyVariant kVariants[] = {
    {"ascii floats", PlyFormat::Ascii, "float", false, {}, {}, "uchar", "int", "vertex_indices", false, false},
    {"binary little endian",
     PlyFormat::BinaryLittleEndian,
     "float",
     false,
     {},
     {},
     "uchar",
     "int",
     "vertex_indices",
     false,
     false},
    {"binary big endian",
     PlyFormat::BinaryBigEndian,
     "float32",
     false,
     {},
     {},
     "uint8",
     "int32",
     "vertex_indices",
     false,
     false},
    {"doubles, uint counts and indices, vertex_index",
     PlyFormat::BinaryLittleEndian,
     "double",
     false,
     {},
     {},
     "uint",
     "uint",
     "vertex_index",
     false,
     false},
    {"short counts, extra properties and element",
     PlyFormat::BinaryBigEndian,
     "float",
     false,
     {},
     {},
     "ushort",
     "int",
     "vertex_indices",
     true,
     true},
    {"ascii doubles, extras", PlyFormat::Ascii, "double", false, {}, {}, "int", "uint", "vertex_indices", true, true},
    {"normals and u/v",
     PlyFormat::BinaryLittleEndian,
     "float",
     true,
     {"nx", "ny", "nz"},
     {"u", "v"},
     "uchar",
     "int",
     "vertex_indices",
     false,
     false},
    {"normals and s/t, ascii",
     PlyFormat::Ascii,
     "float",
     true,
     {"nx", "ny", "nz"},
     {"s", "t"},
     "uchar",
     "int",
     "vertex_indices",
     true,
     false},
    {"texture_u/texture_v, big endian",
     PlyFormat::BinaryBigEndian,
     "float",
     true,
     {"nx", "ny", "nz"},
     {"texture_u", "texture_v"},
     "uchar",
     "int",
     "vertex_indices",
     false,
     true},
};

// Each model is read as OBJ, written as PLY in every variant by PlyText, and parsed back. The PLY
// result must match the OBJ result exactly.
TEST(PlyReader, EveryFormatAndTypeReadsWhatTheObjGives)
{
    SKIP_WITHOUT_SHARED_MODELS();
    for (const char* file : {"common-3d-test-models/suzanne.obj", "common-3d-test-models/stanford-bunny.obj",
                             "tinyobjloader/models/cube.obj"}) {
        const MeshModel obj = ReadObjPolygons(kModels + file);
        // A model with no polygons would make every later equality pass trivially, so the test
        // stops there.
        ASSERT_GT(obj.PolygonCount(), 0u) << file;
        for (const PlyVariant& v : kVariants) {
            const std::string where = std::string(file) + ", " + v.name;
            const std::string text = PlyText(obj, v);
            MeshModel ply;
            const PlyReadInfo info = ParsePly(text.data(), text.data() + text.size(), ply);
            ASSERT_TRUE(info.readable) << where;
            // Positions are compared as exact floats, so every variant, including ASCII and
            // doubles, must return the same values the OBJ reader produced.
            EXPECT_EQ(ply.positions, obj.positions) << where;
            EXPECT_EQ(ply.positionIndices, obj.positionIndices) << where;
            EXPECT_EQ(ply.commands, obj.commands) << where;
            // PLY attributes are stored per vertex, so the reader must leave the separate normal
            // and texture index arrays empty and line the attributes up with the positions.
            EXPECT_TRUE(ply.normalIndices.empty() && ply.texCoordIndices.empty()) << where;
            if (!v.attributes) {
                EXPECT_TRUE(ply.normals.empty() && ply.texCoords.empty()) << where;
                continue;
            }
            // With attributes, the writer has stored values derived from each position, one normal
            // and one coordinate pair per vertex.
            ASSERT_EQ(ply.NormalCount(), obj.VertexCount()) << where;
            ASSERT_EQ(ply.TexCoordCount(), obj.VertexCount()) << where;
            for (size_t i = 0; i < obj.VertexCount(); ++i) {
                const float* p = &obj.positions[3 * i];
                // The expected values follow from the position alone. For a position (2, 4, z),
                // the normal's x is 4, its z is 2, and u/v are 1 and 1. Scaling by 0.5 and 0.25 is
                // exact in float, which makes exact comparison valid.
                ASSERT_EQ(ply.normals[3 * i], p[1]) << where << ", vertex " << i;
                ASSERT_EQ(ply.normals[3 * i + 2], p[0]) << where << ", vertex " << i;
                ASSERT_EQ(ply.texCoords[2 * i], p[0] * 0.5f) << where << ", vertex " << i;
                ASSERT_EQ(ply.texCoords[2 * i + 1], p[1] * 0.25f) << where << ", vertex " << i;
            }
        }
    }
}

// A small model in each format, cut at every byte: every prefix reads without reading past its
// end, and keeps no more than the whole file has.
TEST(PlyReader, EveryTruncatedPrefixReadsSafely)
{
    // The shared cube is kept small so that parsing every prefix of every variant stays
    // affordable.
    SKIP_WITHOUT_SHARED_MODELS();
    const MeshModel cube = ReadObjPolygons(kModels + "tinyobjloader/models/cube.obj");
    for (const PlyVariant& v : kVariants) {
        const std::string whole = PlyText(cube, v);
        // n runs from 0 to the full size, so both the empty input and the complete file are
        // covered.
        for (size_t n = 0; n <= whole.size(); ++n) {
            // A copy of exactly n bytes, so that a read past its end is one the sanitizers see.
            const std::vector<char> prefix(whole.begin(), whole.begin() + std::ptrdiff_t(n));
            MeshModel mesh;
            // Whether the prefix is reported readable is not checked; the check is only that
            // nothing is invented.
            ParsePly(prefix.data(), prefix.data() + prefix.size(), mesh);
            ASSERT_LE(mesh.VertexCount(), cube.VertexCount()) << v.name << ", " << n << " bytes";
            ASSERT_LE(mesh.PolygonCount(), cube.PolygonCount()) << v.name << ", " << n << " bytes";
            // The commands record how many corners each polygon has. Their sum must equal the
            // number of stored position indices, so a face that was cut off must not leave some of
            // its indices behind.
            size_t corners = 0;
            for (const CommandEntry& entry : CommandEntries(mesh.commands))
                corners += entry.corners;
            ASSERT_EQ(corners, mesh.positionIndices.size()) << v.name << ", " << n << " bytes: a face read in part";
        }
    }
}

// Fixture that opens given bytes the way a user's file is opened. Each call writes to the same
// file name in its own temporary folder, overwriting the previous case.
class PlyFiles : public testing::Test {
protected:
    // One opened file's result: the problem found, the vertex, polygon and dropped polygon counts,
    // and the text shown to the user.
    struct Outcome {
        ModelProblem problem;
        size_t vertices, polygons, dropped;
        wxString told;
    };
    // When the file has no problem, told holds the read summary; otherwise it holds the problem
    // text. Expected phrases are therefore matched against whichever of the two applies.
    Outcome Open(const std::string& bytes)
    {
        const std::string path = m_folder.Write("model.ply", bytes);
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        const ModelReadResult result = ReadModelFile(path, mesh, materials);
        const ModelProblem problem = ProblemOf(result, mesh);
        return {problem, mesh.VertexCount(), mesh.PolygonCount(), result.repairs.droppedPolygons,
                problem == ModelProblem::None ? ModelReadText(result, mesh) : ModelProblemText(problem, result)};
    }

    const TempFolder m_folder{"ply"};
};

// Files that lie about their sizes or hold what cannot be drawn: each reads safely, keeps what
// is whole and drawable, and is told.
TEST_F(PlyFiles, HostileFilesKeepWhatIsWholeAndSaySo)
{
    // An ASCII header for three vertices and one face, with only the vertex lines written. Each
    // case appends its own face line.
    const std::string triangle =
        "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\n"
        "property float z\nelement face 1\nproperty list uchar int vertex_indices\n"
        "end_header\n0 0 0\n1 0 0\n0 1 0\n";
    // A binary header with counts far beyond its data.
    const std::string liar =
        "ply\nformat binary_little_endian 1.0\nelement vertex 4000000000\nproperty float x\n"
        "property float y\nproperty float z\nelement face 4000000000\n"
        "property list uchar int vertex_indices\nend_header\n";
    // Nine floats follow the lying header: three vertices' worth, against the thousands of
    // millions it declares. 4000000000 also exceeds the int32 range.
    std::string liarData = liar;
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f})
        liarData.append(reinterpret_cast<const char*>(&f), 4);
    // Zero vertices and two faces. The first face declares 255 indices, but only 12 zero bytes
    // follow, enough for three 4-byte indices.
    std::string listOf255 =
        "ply\nformat binary_little_endian 1.0\nelement vertex 0\nproperty float x\n"
        "element face 2\nproperty list uchar int vertex_indices\nend_header\n";
    listOf255 += char(255);
    listOf255 += std::string(12, '\0');
    // A float list count that is no number at all.
    std::string nanCount =
        "ply\nformat binary_little_endian 1.0\nelement vertex 3\nproperty float x\n"
        "property float y\nproperty float z\nelement face 1\n"
        "property list float int vertex_indices\nend_header\n";
    // Nine position floats for the three declared vertices, then a NaN in the float list-count
    // slot, then indices 0, 1 and 2.
    for (float f : {0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 1.f, 0.f, std::nanf("")})
        nanCount.append(reinterpret_cast<const char*>(&f), 4);
    for (int32_t i : {0, 1, 2})
        nanCount.append(reinterpret_cast<const char*>(&i), 4);
    // Vertex and polygon counts are compared only when no problem is expected, while dropped and
    // told are compared for every case.
    const struct {
        const char* name;
        std::string bytes;
        ModelProblem problem;
        size_t vertices, polygons, dropped;
        const char* told;
    } cases[] = {
        {"a triangle", triangle + "3 0 1 2\n", ModelProblem::None, 3, 1, 0, "Model read: 3 vertices, 1 polygon"},
        {"normals generated", triangle + "3 0 1 2\n", ModelProblem::None, 3, 1, 0, "Normals generated"},
        {"an index past the vertices", triangle + "3 0 1 3\n", ModelProblem::NoFaces, 3, 0, 1, "no faces"},
        {"a negative index", triangle + "3 0 -1 2\n", ModelProblem::NoFaces, 3, 0, 1, "no faces"},
        {"nan positions still draw", triangle.substr(0, triangle.size() - 6) + "nan 1 0\n3 0 1 2\n", ModelProblem::None,
         3, 1, 0, "Model read"},
        {"a word where a number stands", triangle + "3 0 one 2\n", ModelProblem::Unreadable, 0, 0, 0, "at line 13"},
        {"counts of four thousand million", liarData, ModelProblem::NoFaces, 0, 0, 0, "no faces"},
        {"a list count that is not a number", nanCount, ModelProblem::NoFaces, 3, 0, 0, "no faces"},
        {"a list of 255 with its data missing", listOf255, ModelProblem::NoFaces, 0, 0, 0, "no faces"},
        {"data that ends inside a face",
         std::string(triangle).replace(triangle.find("face 1"), 6, "face 2") + "3 0 1 2\n4 0 1", ModelProblem::None, 3,
         1, 0, "Model read"},
        {"a second vertex element is passed over",
         "ply\nformat ascii 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n"
         "element vertex 1\nproperty float x\nproperty float y\nproperty float z\nproperty float nx\n"
         "property float ny\nproperty float nz\nelement face 1\nproperty list uchar int vertex_indices\n"
         "end_header\n0 0 0\n1 0 0\n0 1 0\n5 5 5 0 0 1\n3 0 1 2\n",
         ModelProblem::None, 3, 1, 0, "Normals generated"},
        {"not a PLY header", "ply\nformat ascii 2.0\nelement vertex x\nend_header\n", ModelProblem::Unreadable, 0, 0, 0,
         "not a model"},
    };
    for (const auto& c : cases) {
        const Outcome outcome = Open(c.bytes);
        EXPECT_EQ(outcome.problem, c.problem) << c.name << ": " << outcome.told;
        if (c.problem == ModelProblem::None) {
            EXPECT_EQ(outcome.vertices, c.vertices) << c.name;
            EXPECT_EQ(outcome.polygons, c.polygons) << c.name;
        }
        EXPECT_EQ(outcome.dropped, c.dropped) << c.name;
        EXPECT_TRUE(outcome.told.Contains(c.told)) << c.name << ": " << outcome.told;
    }
}

// Triangle strips in every format: -1 starts a strip anew, and every other triangle is turned
// round, so that all keep the first one's winding.
TEST(PlyReader, TriangleStripsBecomeTrianglesOfOneWinding)
{
    // A row of squares in the plane z = 0: strips run along it, the second after a restart.
    const std::vector<float> positions = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 1, 0, 2, 0, 0, 2, 1, 0};
    // Strip values are doubles so that PutValue can write them in any property type. The first
    // strip, 0 1 2 3, gives (0,1,2) and (1,2,3); the second of these is turned to (2,1,3). After
    // the -1 restart, 2 3 4 gives (2,3,4). The second strip gives (4,3,5).
    const std::vector<double> strips[] = {{0, 1, 2, 3, -1, 2, 3, 4}, {4, 3, 5}};
    const Ints triangles = {0, 1, 2, 2, 1, 3, 2, 3, 4, 4, 3, 5};
    for (const PlyFormat format : {PlyFormat::Ascii, PlyFormat::BinaryLittleEndian, PlyFormat::BinaryBigEndian}) {
        // The array is indexed by the enum's value, so its order must stay ascii, little endian,
        // big endian.
        const char* formats[] = {"ascii", "binary_little_endian", "binary_big_endian"};
        std::string text = std::string("ply\nformat ") + formats[int(format)] +
                           " 1.0\nelement vertex 6\nproperty float x\nproperty float y\nproperty float z\n"
                           "element tristrips 2\nproperty list int int vertex_indices\nend_header\n";
        for (size_t v = 0; v < 6; ++v) {
            for (size_t a = 0; a < 3; ++a)
                PutValue(text, format, "float", positions[3 * v + a]);
            EndItem(text, format);
        }
        for (const std::vector<double>& strip : strips) {
            // The strip length is written as the list count, in the same int type as the indices.
            PutValue(text, format, "int", double(strip.size()));
            for (double index : strip)
                PutValue(text, format, "int", index);
            EndItem(text, format);
        }
        MeshModel mesh;
        ASSERT_TRUE(ParsePly(text.data(), text.data() + text.size(), mesh).readable) << formats[int(format)];
        EXPECT_EQ(mesh.positionIndices, triangles) << formats[int(format)];
        // Four triangles, each a command of three corners.
        EXPECT_EQ(mesh.commands, Ints(4, 3)) << formats[int(format)];
        // Every triangle turns the same way seen from +z.
        for (size_t t = 0; t < mesh.positionIndices.size(); t += 3) {
            const float* a = &mesh.positions[3 * size_t(mesh.positionIndices[t])];
            const float* b = &mesh.positions[3 * size_t(mesh.positionIndices[t + 1])];
            const float* c = &mesh.positions[3 * size_t(mesh.positionIndices[t + 2])];
            // This is the z part of the cross product (b-a)×(c-a). For the first triangle,
            // a=(0,0), b=(0,1) and c=(1,0), which gives 0·0 − 1·1 = −1. Every triangle must have
            // the same sign.
            const float z = (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
            EXPECT_LT(z, 0) << formats[int(format)] << ", triangle " << t / 3;
        }
        // Cut inside the second strip: the first is kept, the one the data ends inside dropped.
        MeshModel cut;
        // In binary, four bytes is the last 4-byte index of the second strip. In ASCII, three
        // bytes cut into that strip's last line.
        ParsePly(text.data(), text.data() + text.size() - (format == PlyFormat::Ascii ? 3 : 4), cut);
        // The first nine indices are the three triangles of the first strip, which is complete.
        EXPECT_EQ(cut.positionIndices, Ints(triangles.begin(), triangles.begin() + 9)) << formats[int(format)];
    }
}

// Forms real files have that the header does not foresee: free text in the header, and ASCII
// items with more values than their element declares. Each is read, and the header's said.
TEST_F(PlyFiles, FormsOfRealFilesAreReadAndSaid)
{
    // Shared header parts and data for four vertices and two triangles. Each case puts its own
    // oddity around them.
    const std::string vertices = "element vertex 4\nproperty float x\nproperty float y\nproperty float z\n";
    const std::string faces = "element face 2\nproperty list uchar int vertex_indices\nend_header\n";
    const std::string data = "0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2\n3 0 2 3\n";
    const struct {
        const char* name;
        std::string bytes;
        Ints indices;
        const char* told;
    } cases[] = {
        {"a line of free text",
         "ply\nformat ascii 1.0\nScanned at the lab\n" + vertices + faces + data,
         {0, 1, 2, 0, 2, 3},
         "1 header line passed over: no PLY keyword starts it (line 3)"},
        {"two lines of free text",
         "ply\nformat ascii 1.0\n" + vertices +
             "units mm\nelement face 2\nx y\nproperty list uchar int vertex_indices\nend_header\n" + data,
         {0, 1, 2, 0, 2, 3},
         "2 header lines passed over: no PLY keyword starts them (the first at line 7)"},
        {"face lines with more values than declared",
         "ply\nformat ascii 1.0\n" + vertices + faces + "0 0 0\n1 0 0\n1 1 0\n0 1 0\n3 0 1 2 255 0 0\n3 0 2 3 7 x\r\n",
         {0, 1, 2, 0, 2, 3},
         "Model read: 4 vertices, 2 polygons"},
        {"vertex lines with more values than declared",
         "ply\nformat ascii 1.0\n" + vertices + faces + "0 0 0 9\n1 0 0 9 9\n1 1 0 0.5\n0 1 0\n3 0 1 2\n3 0 2 3\n",
         {0, 1, 2, 0, 2, 3},
         "Model read: 4 vertices, 2 polygons"},
    };
    for (const auto& c : cases) {
        const std::string path = m_folder.Write("model.ply", c.bytes);
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        const ModelReadResult result = ReadModelFile(path, mesh, materials);
        ASSERT_EQ(ProblemOf(result, mesh), ModelProblem::None) << c.name;
        // Every case must produce the same four positions, so the oddities change nothing that is
        // read.
        EXPECT_EQ(mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})) << c.name;
        EXPECT_EQ(mesh.positionIndices, c.indices) << c.name;
        const wxString told = ModelReadText(result, mesh);
        EXPECT_TRUE(told.Contains(c.told)) << c.name << ": " << told;
    }
}

// Three vertices, and after them what elements a case asks for, in the format given.
struct PlyElementsCase {
    const char* name;
    const char* header;  // the declarations after the vertex element's
    // The items after the vertices: each value with the type the header gives it.
    std::vector<std::vector<std::pair<const char*, double>>> items;
    size_t verticesWritten;  // fewer than 3 for data that ends early
    // Expected results: point indices, line segments as vertex index pairs, and the corner count
    // of each polygon command.
    std::vector<int32_t> points, segments, commands;
};

// Builds a PLY text of three declared vertices followed by the case's own declarations and items.
// Only verticesWritten vertices are written, so a smaller number makes the data end early.
std::string PlyWithElements(const PlyElementsCase& c, PlyFormat format)
{
    const char* formats[] = {"ascii", "binary_little_endian", "binary_big_endian"};
    std::string out = std::string("ply\nformat ") + formats[int(format)] +
                      " 1.0\nelement vertex 3\nproperty float x\nproperty float y\nproperty float z\n" + c.header +
                      "end_header\n";
    const float vertices[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    for (size_t v = 0; v < c.verticesWritten; ++v) {
        for (float value : vertices[v])
            PutValue(out, format, "float", value);
        EndItem(out, format);
    }
    for (const auto& item : c.items) {
        for (const auto& [type, value] : item)
            PutValue(out, format, type, value);
        EndItem(out, format);
    }
    return out;
}

// A file without faces is a point cloud, every vertex a point; edges that name both their
// vertices are line segments, and a file of edges is no point cloud. Neither takes a material.
TEST(PlyReader, VerticesWithoutFacesArePointsAndEdgesAreLineSegments)
{
    // One triangle item: a uchar count of 3, then three int indices.
    const std::vector<std::pair<const char*, double>> face = {{"uchar", 3}, {"int", 0}, {"int", 1}, {"int", 2}};
    const char* const faceElement = "element face 1\nproperty list uchar int vertex_indices\n";
    const PlyElementsCase cases[] = {
        {"no face element", "", {}, 3, {0, 1, 2}, {}, {}},
        {"a face element of no faces",
         "element face 0\nproperty list uchar int vertex_indices\n",
         {},
         3,
         {0, 1, 2},
         {},
         {}},
        {"a face", faceElement, {face}, 3, {}, {}, {3}},
        {"edges with a colour, one naming a vertex past the last",
         "element edge 2\nproperty int vertex1\nproperty uchar red\nproperty int vertex2\n",
         {{{"int", 0}, {"uchar", 200}, {"int", 1}}, {{"int", 2}, {"uchar", 10}, {"int", 7}}},
         3,
         {},
         {0, 1, 2, 7},
         {}},
        {"edges and a face",
         "element edge 1\nproperty int vertex1\nproperty int vertex2\nelement face 1\n"
         "property list uchar int vertex_indices\n",
         {{{"int", 1}, {"int", 2}}, face},
         3,
         {},
         {1, 2},
         {3}},
        {"edges without a second vertex are passed over",
         "element edge 1\nproperty int vertex1\n",
         {{{"int", 2}}},
         3,
         {0, 1, 2},
         {},
         {}},
        {"vertex data that ends early", "", {}, 2, {0, 1}, {}, {}},
    };
    // Every case is checked in all three formats.
    for (const PlyElementsCase& c : cases) {
        for (const PlyFormat format : {PlyFormat::Ascii, PlyFormat::BinaryLittleEndian, PlyFormat::BinaryBigEndian}) {
            const std::string where = std::string(c.name) + ", format " + std::to_string(int(format));
            const std::string text = PlyWithElements(c, format);
            MeshModel mesh;
            ASSERT_TRUE(ParsePly(text.data(), text.data() + text.size(), mesh).readable) << where;
            EXPECT_EQ(mesh.points, c.points) << where;
            EXPECT_EQ(mesh.lineSegments, c.segments) << where;
            EXPECT_EQ(mesh.commands, c.commands) << where;
            // When points exist, there is a single run without a material covering all of them.
            // Line runs count segments, which is the number of index pairs, so half the list's
            // length.
            const MaterialRuns pointRuns =
                c.points.empty() ? MaterialRuns{} : MaterialRuns{{MaterialRun::kNoMaterial, c.points.size()}};
            const MaterialRuns lineRuns =
                c.segments.empty() ? MaterialRuns{} : MaterialRuns{{MaterialRun::kNoMaterial, c.segments.size() / 2}};
            EXPECT_EQ(mesh.pointMaterials, pointRuns) << where;
            EXPECT_EQ(mesh.lineMaterials, lineRuns) << where;
        }
    }
}

// A point cloud opens as points, unlit: no normals are made for it, and the user is told
// what it holds.
TEST_F(PlyFiles, APointCloudOpensWithItsPointsAndNoNormals)
{
    // The case with an empty header and all three vertices written is a point cloud with no other
    // elements.
    const std::string path =
        m_folder.Write("cloud.ply", PlyWithElements({"cloud", "", {}, 3, {}, {}, {}}, PlyFormat::BinaryLittleEndian));
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const ModelReadResult result = ReadModelFile(path, mesh, materials);
    ASSERT_EQ(ProblemOf(result, mesh), ModelProblem::None);
    EXPECT_EQ(mesh.points, (std::vector<int32_t>{0, 1, 2}));
    // A point cloud is drawn unlit, so no normals are made and normalsGenerated stays false.
    EXPECT_TRUE(mesh.normals.empty());
    EXPECT_FALSE(result.normalsGenerated);
    // The summary adds the point count after the polygon count.
    EXPECT_EQ(ModelReadText(result, mesh), "Model read: 3 vertices, 0 polygons, 3 points");
}

}  // namespace
