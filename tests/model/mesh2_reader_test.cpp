// The mesh2 reader on fixtures in memory and on real exported files.

#include "model/core/Mesh2Reader.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "support/SharedModels.h"

namespace {

struct Parsed {
    MeshModel mesh;
    Mesh2ReadInfo info;
};

Parsed Parse(const std::string& text)
{
    Parsed out;
    out.info = ParseMesh2(text.data(), text.data() + text.size(), out.mesh);
    return out;
}

// One vector or triple per line after the count, as line-stepping exporters write them;
// with offsets, the header comments point at the words normal_vectors and face_indices, the
// first being -1 when there is no normal list (or when the header claims there is none).
std::string Tetrahedron(bool offsets, bool withNormals = true, bool headerHidesNormals = false)
{
    std::string body =
        "#declare Tetra = mesh2 {\n"
        "  vertex_vectors {\n    4,\n    <0,0,0>,\n    <1,0,0>,\n    <0,1,0>,\n    <0,0,1>\n  }\n";
    if (withNormals)
        body += "  normal_vectors {\n    4,\n    <0,0,-1>,\n    <0,-1,0>,\n    <-1,0,0>,\n    <1,1,1>\n  }\n";
    body += "  face_indices {\n    4,\n    <0,2,1>,\n    <0,1,3>,\n    <0,3,2>,\n    <1,2,3>\n  }\n}\n";
    if (!offsets)
        return "// exported\n" + body;
    // The header's own length depends on the numbers in it: settle it by repeating.
    std::string header;
    for (int i = 0; i < 3; ++i) {
        const bool normalList = withNormals && !headerHidesNormals;
        const int64_t normals = normalList ? int64_t(header.size() + body.find("normal_vectors")) : -1;
        const size_t faces = header.size() + body.find("face_indices");
        header = "//normal_start_at " + std::to_string(normals) + "\n//index_start_at " + std::to_string(faces) + "\n";
    }
    return header + body;
}

TEST(Mesh2Reader, WithAndWithoutHeaderOffsetsTheSameModel)
{
    const Parsed plain = Parse(Tetrahedron(false));
    ASSERT_TRUE(plain.info.readable);
    EXPECT_FALSE(plain.info.offsetsUsed);
    EXPECT_EQ(plain.info.declaredName, "Tetra");
    EXPECT_EQ(plain.mesh.positions, (std::vector<float>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
    EXPECT_EQ(plain.mesh.normals.size(), 12u);
    EXPECT_EQ(plain.mesh.positionIndices, (std::vector<int32_t>{0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3}));
    EXPECT_EQ(plain.mesh.commands, (std::vector<int32_t>(4, 3)));
    EXPECT_TRUE(plain.mesh.normalIndices.empty());

    // Without normals the face offset alone lets the reader jump past the vertex list; a
    // header that says there are no normals when there are must not cost them.
    struct Case {
        const char* name;
        bool withNormals, headerHidesNormals;
    };
    for (const Case c : {Case{"normals", true, false}, Case{"no normals", false, false},
                         Case{"normals the header denies", true, true}}) {
        SCOPED_TRACE(c.name);
        const Parsed expected = Parse(Tetrahedron(false, c.withNormals));
        const Parsed jumped = Parse(Tetrahedron(true, c.withNormals, c.headerHidesNormals));
        ASSERT_TRUE(jumped.info.readable);
        EXPECT_TRUE(jumped.info.offsetsUsed);
        EXPECT_EQ(jumped.mesh.positions, expected.mesh.positions);
        EXPECT_EQ(jumped.mesh.normals, expected.mesh.normals);
        EXPECT_EQ(jumped.mesh.positionIndices, expected.mesh.positionIndices);
        EXPECT_EQ(jumped.mesh.commands, expected.mesh.commands);
    }
}

TEST(Mesh2Reader, LayoutsAndOutcomes)
{
    struct Case {
        const char* name;
        std::string text;
        bool readable;
        size_t positions, normals, faces;
    };
    const Case cases[] = {
        {"no normal list", Tetrahedron(false, false), true, 4, 0, 4},
        {"several vectors a line, blanks inside",
         "#declare M = mesh2 { vertex_vectors { 3, < 0, 0, 0 >, <1, 0, 0>, <0, 1, 0> }\n"
         "face_indices { 1, <0, 1, 2>, 0 } }",
         true, 3, 0, 1},
        {"no commas between vectors, count beside the brace",
         "#declare M = mesh2 { vertex_vectors {3, <0,0,0> <1,0,0> <0,1,0>} face_indices {1, <0,1,2>} }", true, 3, 0, 1},
        {"lists it does not read are passed over",
         "#declare M = mesh2 { vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }\n//#local c = <1,2,3>;\n"
         "uv_vectors { 1, <0,0> } texture_list { 1, texture{t}} face_indices { 1, <0,1,2>, 0 } }",
         true, 3, 0, 1},
        {"a header offset pointing elsewhere is ignored",
         "//normal_start_at 3\n//index_start_at 99999\n#declare M = mesh2 { vertex_vectors { 3, <0,0,0>, <1,0,0>,"
         " <0,1,0> } normal_vectors { 1, <0,0,1> } face_indices { 1, <0,1,2> } }",
         true, 3, 1, 1},
        {"fewer vectors than counted", "#declare M = mesh2 { vertex_vectors { 9, <0,0,0>, <1,0,0> } }", true, 2, 0, 0},
        {"a huge count the file cannot hold",
         "#declare M = mesh2 { vertex_vectors { 4000000000, <0,0,0> } face_indices { 4000000000, <0,0,0> } }", true, 1,
         0, 1},
        {"no #declare", "mesh2 { vertex_vectors { 1, <0,0,0> } }", false, 0, 0, 0},
        {"no vertex_vectors", "#declare M = mesh2 { }", false, 0, 0, 0},
        {"a count that is an expression", "#declare M = mesh2 { vertex_vectors { nx*ny, <0,0,0> } }", false, 0, 0, 0},
        {"vectors that are constant expressions", "#declare M = mesh2 { vertex_vectors { 2, <0,0,0>, 1.5*x } }", true,
         2, 0, 0},
        {"vectors naming identifiers", "#declare M = mesh2 { vertex_vectors { 2, <0,0,0>, 1.5*X } }", false, 0, 0, 0},
        {"faces made by a loop",
         "#declare M = mesh2 { vertex_vectors { 1, <0,0,0> } face_indices { 2, #while (i<2) <i,i,i> #end } }", false, 0,
         0, 0},
        {"empty text", "", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.info.readable, c.readable) << c.name;
        if (!c.readable)
            continue;
        EXPECT_EQ(p.mesh.VertexCount(), c.positions) << c.name;
        EXPECT_EQ(p.mesh.NormalCount(), c.normals) << c.name;
        EXPECT_EQ(p.mesh.commands.size(), c.faces) << c.name;
    }
}

TEST(Mesh2Reader, TripleForms)
{
    struct Case {
        const char* triple;
        bool readable;
        std::vector<int32_t> indices;
    };
    const Case cases[] = {
        {"<0,1,2>", true, {0, 1, 2}},
        {"< 0 , 1 ,\t2 >", true, {0, 1, 2}},
        {"<12345678,1,123456789>", true, {12345678, 1, 123456789}},
        {"<1,2,3> 5", true, {1, 2, 3}},  // a texture index after the triple
        {"<-1,2,3>", true, {-1, 2, 3}},  // kept for the draw preparation to drop
        {"<0,1,2,3>", false, {}},
        {"<1,2>", false, {}},
        {"<1;2;3>", false, {}},
        {"<1,2,x>", false, {}},
    };
    // Triples with room after them are read a word of text at a time; near the end of the
    // text, byte by byte. A comment after the mesh gives the room.
    for (const std::string after : {"", "\n// a comment long enough to leave room after the triple\n"}) {
        for (const Case& c : cases) {
            const Parsed p = Parse("#declare M = mesh2 { vertex_vectors { 1, <0,0,0> } face_indices { 1, " +
                                   std::string(c.triple) + " } }" + after);
            EXPECT_EQ(p.info.readable, c.readable) << c.triple << after;
            if (c.readable) {
                EXPECT_EQ(p.mesh.positionIndices, c.indices) << c.triple << after;
            }
        }
    }
}

TEST(Mesh2Reader, TextureCoordinatesAndTheirIndices)
{
    const std::string head = "#declare M = mesh2 { vertex_vectors { 3, <0,0,0>, <1,0,0>, <0,1,0> }\n";
    const std::string uv = "uv_vectors { 3, <0,0>, <1,0>, <0.5,1> }\n";
    const std::string faces = "face_indices { 2, <0,1,2>, <2,1,0> }\n";
    struct Case {
        const char* name;
        std::string text;
        bool readable;
        size_t pairs;
        std::vector<int32_t> uvIndices, normalIndices;
    };
    const Case cases[] = {
        {"pairs named by the face indices", head + uv + faces + "}", true, 3, {}, {}},
        {"pairs with their own indices",
         head + uv + "texture_list { 1, texture { pigment { rgb 1 } } }\n" + faces +
             "uv_indices { 2, <2,1,0>, <0,0,1> } }",
         true,
         3,
         {2, 1, 0, 0, 0, 1},
         {}},
        {"normal and uv indices, blocks and comments between",
         head + "normal_vectors { 2, <0,0,1>, <0,0,-1> }\n" + uv + faces +
             "normal_indices { 2, <0,0,0>, <1,1,1> }\n/* uv_indices { 2, <9,9,9>, <9,9,9> } */\n"
             "inside_vector <0,0,1> texture { uv_indices } uv_indices { 2, <1,1,1>, <2,2,2> } }",
         true,
         3,
         {1, 1, 1, 2, 2, 2},
         {0, 0, 0, 1, 1, 1}},
        {"a short index list: the missing corners name nothing",
         head + uv + faces + "uv_indices { 2, <1,1,1> } }",
         true,
         3,
         {1, 1, 1, -1, -1, -1},
         {}},
        {"indices with no pairs to name are left out",
         head + faces + "uv_indices { 2, <1,1,1>, <2,2,2> } }",
         true,
         0,
         {},
         {}},
        {"the next mesh2's indices are not this one's",
         head + uv + faces + "}\n#declare N = mesh2 { vertex_vectors { 1, <0,0,0> } uv_indices { 1, <0,0,0> } }",
         true,
         3,
         {},
         {}},
        {"pairs that are expressions", head + "uv_vectors { 2, 2*<1,0>, <0,1/2> }\n" + faces + "}", true, 2, {}, {}},
        {"a pair naming an identifier", head + "uv_vectors { 2, <0,0>, <u,0> }\n" + faces + "}", false, 0, {}, {}},
        {"a pair of three numbers", head + "uv_vectors { 1, <0,0,0> }\n" + faces + "}", false, 0, {}, {}},
        {"indices that are identifiers", head + uv + faces + "uv_indices { 2, <a,b,c>, <0,0,0> } }", false, 0, {}, {}},
        {"an index count that is an identifier", head + uv + faces + "uv_indices { n, <0,0,0> } }", false, 0, {}, {}},
    };
    for (const Case& c : cases) {
        const Parsed p = Parse(c.text);
        EXPECT_EQ(p.info.readable, c.readable) << c.name;
        if (!c.readable) {
            EXPECT_NE(p.info.unreadableAt, nullptr) << c.name;
            continue;
        }
        EXPECT_EQ(p.mesh.TexCoordCount(), c.pairs) << c.name;
        EXPECT_EQ(p.mesh.texCoordIndices, c.uvIndices) << c.name;
        EXPECT_EQ(p.mesh.normalIndices, c.normalIndices) << c.name;
        EXPECT_EQ(p.mesh.positionIndices, (std::vector<int32_t>{0, 1, 2, 2, 1, 0})) << c.name;
    }
    const Parsed pairs = Parse(head + uv + faces + "}");
    EXPECT_EQ(pairs.mesh.texCoords, (std::vector<float>{0, 0, 1, 0, 0.5f, 1}));
}

std::string ReadText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(Mesh2Reader, RealExports)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const std::string dir = LUMORA_MODELS_DIR "/povray-examples/";
    const Parsed vase = Parse(ReadText(dir + "vase1.inc"));
    ASSERT_TRUE(vase.info.readable);
    EXPECT_EQ(vase.info.declaredName, "vase1");
    EXPECT_EQ(vase.mesh.VertexCount(), 1570u);
    EXPECT_EQ(vase.mesh.NormalCount(), 1570u);
    EXPECT_EQ(vase.mesh.commands.size(), 3136u);
    EXPECT_FLOAT_EQ(vase.mesh.positions[0], -0.928850f);
    EXPECT_EQ(vase.mesh.positionIndices[0], 225);

    const Parsed room = Parse(ReadText(dir + "demo_room.inc"));
    ASSERT_TRUE(room.info.readable);
    EXPECT_EQ(room.mesh.VertexCount(), 24u);
    EXPECT_EQ(room.mesh.NormalCount(), 132u) << "stepped over by its own count";
    EXPECT_EQ(room.mesh.commands.size(), 44u);
    // Each corner names its own normal and texture coordinates.
    EXPECT_EQ(room.mesh.TexCoordCount(), 64u);
    ASSERT_EQ(room.mesh.normalIndices.size(), 3 * 44u);
    ASSERT_EQ(room.mesh.texCoordIndices.size(), 3 * 44u);
    EXPECT_EQ(std::vector<int32_t>(room.mesh.normalIndices.begin(), room.mesh.normalIndices.begin() + 3),
              (std::vector<int32_t>{0, 18, 13}));
    EXPECT_EQ(std::vector<int32_t>(room.mesh.texCoordIndices.end() - 3, room.mesh.texCoordIndices.end()),
              (std::vector<int32_t>{60, 54, 59}));
    EXPECT_FLOAT_EQ(room.mesh.texCoords[3], 0.516529f);
    EXPECT_EQ(vase.mesh.TexCoordCount(), 1738u);
    EXPECT_EQ(vase.mesh.texCoordIndices.size(), 3 * 3136u);
    EXPECT_EQ(vase.mesh.normalIndices.size(), 3 * 3136u);

    // Vectors written as expressions (-1.5*x), a list of fewer faces than counted.
    const Parsed sample = Parse(ReadText(dir + "mesh2.pov"));
    ASSERT_TRUE(sample.info.readable);
    ASSERT_EQ(sample.mesh.VertexCount(), 14u);
    EXPECT_EQ(std::vector<float>(sample.mesh.positions.begin() + 3 * 8, sample.mesh.positions.end()),
              (std::vector<float>{-1.5f, 0, 0, 1.5f, 0, 0, 0, -1.5f, 0, 0, 1.5f, 0, 0, 0, -1.5f, 0, 0, 1.5f}));
    EXPECT_EQ(std::vector<float>(sample.mesh.normals.end() - 3, sample.mesh.normals.end()),
              (std::vector<float>{0, 0, 1}));  // the normal z
    EXPECT_EQ(sample.mesh.TexCoordCount(), 3u);

    // Loops, identifiers as counts, and a mesh2 that declares nothing.
    for (const char* rejected : {"cloth.inc", "80_mesh2_code.txt", "85_mesh2_sample.txt"})
        EXPECT_FALSE(Parse(ReadText(dir + rejected)).info.readable) << rejected;
}

// Faces read in runs, each starting anywhere in the text and read by whichever thread takes
// it, must come out as one pass reads them: within the count, up to the list's end, failing
// only on a bad triple that the count reaches.
TEST(Mesh2Reader, FacesInRunsReadAsInOnePass)
{
    struct Case {
        const char* faces;
        size_t count;
    };
    const Case cases[] = {
        {"<0,1,2>,\n<1,2,3>, <2,3,0>,<3,0,1>\n}", 4},
        {"<0,1,2>,<1,2,3>,<2,3,0>,<3,0,1>}", 2},         // the count ends the list early
        {"<0,1,2>,<1,2,3>}\n<7,7,7>", 9},                // fewer than counted
        {"<0,1,2>, 4, <1, 2, 3>,7,<2,3,0>", 3},          // texture indices, blanks inside
        {"<0,1,2>,<1,2,3>,<2,3,x>,<3,0,1>", 4},          // a bad triple within the count
        {"<0,1,2>,<1,2,3>,<2,3,x>,<3,0,1>", 2},          // ... and one beyond it
        {"<0,1,2>,<1,2,3>,<2,3,4>,<3,0,1>,<5,6,7>", 4},  // counted ones followed by more
    };
    // No helper (this thread reads every run), helpers from the start, and one that may join
    // only after the first run, as when a vector worker finishes. Asked after the first run,
    // the test gives the helpers time to take the later runs before this thread's turn comes.
    struct Helpers {
        const char* name;
        size_t atFirst, later;
    };
    const Helpers helperCases[] = {{"no helper", 0, 0}, {"two helpers", 2, 2}, {"a helper later", 0, 1}};
    const auto helpersFor = [](const Helpers& h) {
        return [h, asked = 0]() mutable {
            if (++asked == 2 && h.later > 0)
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            return asked == 1 ? h.atFirst : h.later;
        };
    };
    for (const Case& c : cases) {
        const std::string text = c.faces;
        const char* p = text.data();
        const char* end = p + text.size();
        MeshModel alone;
        const FaceListEnd readAlone = ReadMesh2Faces(
            p, end, c.count, {}, [] { return size_t(0); }, alone);
        for (const Helpers& h : helperCases) {
            // Two later runs starting at every pair of places (the same place twice included).
            for (size_t first = 1; first <= text.size(); ++first) {
                for (size_t second = first; second <= text.size(); ++second) {
                    MeshModel runs;
                    const FaceListEnd readRuns =
                        ReadMesh2Faces(p, end, c.count, {p + first, p + second}, helpersFor(h), runs);
                    const std::string where =
                        text + " runs from " + std::to_string(first) + " and " + std::to_string(second) + ", " + h.name;
                    ASSERT_EQ(readRuns.readable, readAlone.readable) << where;
                    // The element the user is sent to is the first unreadable one, however cut.
                    ASSERT_EQ(readRuns.unreadableAt, readAlone.unreadableAt) << where;
                    if (readAlone.readable) {
                        ASSERT_EQ(runs.positionIndices, alone.positionIndices) << where;
                        ASSERT_EQ(runs.commands, alone.commands) << where;
                    }
                }
            }
        }
    }
    MeshModel last;
    ASSERT_TRUE(ReadMesh2Faces(
                    cases[6].faces, cases[6].faces + 39, 4, {}, [] { return size_t(0); }, last)
                    .readable);
    EXPECT_EQ(last.positionIndices, (std::vector<int32_t>{0, 1, 2, 1, 2, 3, 2, 3, 4, 3, 0, 1}));
    EXPECT_EQ(last.commands, (std::vector<int32_t>(4, 3)));
    // A whole file read with runs of a byte or two reads the same model as in one run.
    for (const std::string& text : {Tetrahedron(true, false), Tetrahedron(false, false)}) {
        MeshModel whole, split;
        ParseMesh2(text.data(), text.data() + text.size(), whole, SIZE_MAX);
        EXPECT_TRUE(ParseMesh2(text.data(), text.data() + text.size(), split, 1).readable);
        EXPECT_EQ(split.positionIndices, whole.positionIndices);
        EXPECT_EQ(split.positions, whole.positions);
    }
}

TEST(Mesh2Reader, EveryTruncatedPrefixReadsSafely)
{
    for (const std::string& text : {Tetrahedron(true), Tetrahedron(false)}) {
        for (size_t n = 0; n <= text.size(); ++n) {
            // A copy of exactly n bytes, so a read past the end is caught by the sanitizers.
            std::vector<char> prefix(text.begin(), text.begin() + n);
            MeshModel mesh;
            const Mesh2ReadInfo info = ParseMesh2(prefix.data(), prefix.data() + n, mesh);
            if (info.readable) {
                EXPECT_LE(mesh.positions.size(), 12u);
                EXPECT_LE(mesh.positionIndices.size(), 12u);
            }
        }
    }
}

}  // namespace
