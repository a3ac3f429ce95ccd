// The STL reader: binary told from ASCII by the size rule, the same surfaces as the OBJ models
// written as STL, welding, facet normals, and files cut short or lying about their counts.

#include "model/core/StlReader.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "model/core/ModelFile.h"
#include "support/ModelWriters.h"
#include "support/ObjPolygons.h"
#include "support/SharedModels.h"
#include "support/TempFolder.h"

namespace {

const std::string kModels = LUMORA_MODELS_DIR "/";

StlReadInfo Parse(const std::string& bytes, MeshModel& mesh)
{
    return ParseStl(bytes.data(), bytes.data() + bytes.size(), mesh);
}

// Every triangle's corners as coordinates, and every index in range.
std::vector<std::array<float, 9>> Triangles(const MeshModel& mesh)
{
    std::vector<std::array<float, 9>> triangles;
    for (const CommandEntry& polygon : CommandEntries(mesh.commands, mesh.positionIndices.size())) {
        EXPECT_EQ(polygon.corners, 3u);
        std::array<float, 9> t{};
        for (size_t c = 0; c < polygon.corners; ++c) {
            const int32_t p = mesh.positionIndices[polygon.first + c];
            EXPECT_TRUE(p >= 0 && size_t(p) < mesh.VertexCount());
            if (c < 3 && p >= 0 && size_t(p) < mesh.VertexCount())
                std::memcpy(&t[3 * c], &mesh.positions[3 * size_t(p)], 12);
        }
        triangles.push_back(t);
    }
    return triangles;
}

TEST(StlReader, BinaryIsToldByTheSizeRuleAlone)
{
    const Facet f{{0, 0, 1}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}};
    const std::string two = BinaryStl({f, f});
    const struct {
        const char* name;
        std::string bytes;
        bool binary;
    } cases[] = {
        {"two facets", two, true},
        {"no facets", BinaryStl({}), true},
        {"a header starting with solid", BinaryStl({f}, "solid exported by a binary writer"), true},
        {"a byte short", two.substr(0, two.size() - 1), false},
        {"a byte over", two + " ", false},
        {"a count above what follows", two.substr(0, two.size() - 50), false},
        {"shorter than a header", std::string(83, '\0'), false},
        {"ASCII", AsciiStl({f}), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsBinaryStl(c.bytes.data(), c.bytes.data() + c.bytes.size()), c.binary) << c.name;
}

// Binary and ASCII, either line end: the triangles of the OBJ model, their corners welded into
// as many vertices as the OBJ has distinct positions among those its faces use.
TEST(StlReader, BothFormatsReadTheObjModelsSurfaceWelded)
{
    SKIP_WITHOUT_SHARED_MODELS();
    for (const char* file : {"common-3d-test-models/suzanne.obj", "common-3d-test-models/stanford-bunny.obj",
                             "tinyobjloader/models/cube.obj"}) {
        const MeshModel obj = ReadObjPolygons(kModels + file);
        const std::vector<Facet> facets = FacetsOf(obj);
        ASSERT_FALSE(facets.empty()) << file;
        std::map<std::tuple<float, float, float>, int> distinct;
        for (const Facet& f : facets)
            for (const auto& c : f.corners)
                distinct[{c[0], c[1], c[2]}] = 0;
        for (const auto& [format, bytes] :
             {std::pair{"binary", BinaryStl(facets)}, std::pair{"ascii", AsciiStl(facets)},
              std::pair{"ascii crlf", AsciiStl(facets, "\r\n")}}) {
            const std::string where = std::string(file) + ", " + format;
            MeshModel stl;
            const StlReadInfo info = Parse(bytes, stl);
            ASSERT_TRUE(info.readable) << where;
            EXPECT_EQ(info.binary, std::string(format) == "binary") << where;
            EXPECT_EQ(stl.VertexCount(), distinct.size()) << where;
            const auto triangles = Triangles(stl);
            ASSERT_EQ(triangles.size(), facets.size()) << where;
            for (size_t t = 0; t < facets.size(); ++t)
                ASSERT_EQ(std::memcmp(triangles[t].data(), facets[t].corners, 36), 0) << where << ", facet " << t;
            // Each facet has its own normal, named at its three corners.
            ASSERT_EQ(stl.NormalCount(), facets.size()) << where;
            ASSERT_EQ(stl.normalIndices.size(), 3 * facets.size()) << where;
            for (size_t c = 0; c < stl.normalIndices.size(); ++c)
                ASSERT_EQ(stl.normalIndices[c], int32_t(c / 3)) << where;
        }
    }
}

TEST(StlReader, FacetNormalsAreTheFilesMadeUnitElseTheWindings)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* name;
        Facet facet;
        float expected[3];
    } cases[] = {
        {"a unit normal", {{0, 1, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {0, 1, 0}},
        {"a long one", {{0, 0, -4}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {0, 0, -1}},
        {"zeros: counter-clockwise seen from +z", {{0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}}, {0, 0, 1}},
        {"zeros: clockwise", {{0, 0, 0}, {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}}, {0, 0, -1}},
        {"NaN", {{nan, 0, 0}, {{0, 0, 0}, {0, 0, 2}, {2, 0, 0}}}, {0, 1, 0}},
        {"zeros, no area", {{0, 0, 0}, {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}}}, {0, 0, 1}},
    };
    for (const auto& c : cases) {
        for (const std::string& bytes : {BinaryStl({c.facet}), AsciiStl({c.facet})}) {
            MeshModel mesh;
            ASSERT_TRUE(Parse(bytes, mesh).readable) << c.name;
            ASSERT_EQ(mesh.NormalCount(), 1u) << c.name;
            for (int i = 0; i < 3; ++i)
                EXPECT_FLOAT_EQ(mesh.normals[i], c.expected[i]) << c.name << ", axis " << i;
        }
    }
}

TEST(VertexWelder, WeldsExactlyEqualCoordinatesOnly)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    MeshModel mesh;
    VertexWelder welder(mesh, 3);
    const float a[3] = {1, 2, 3}, aAgain[3] = {1, 2, 3}, nearA[3] = {1, 2, std::nextafter(3.0f, 4.0f)};
    const float zero[3] = {0, 0, 0}, minusZero[3] = {-0.0f, 0, -0.0f}, withNan[3] = {nan, 0, 0};
    EXPECT_EQ(welder.Weld(a), 0);
    EXPECT_EQ(welder.Weld(aAgain), 0);
    EXPECT_EQ(welder.Weld(nearA), 1);
    EXPECT_EQ(welder.Weld(zero), 2);
    EXPECT_EQ(welder.Weld(minusZero), 2);
    EXPECT_EQ(welder.Weld(withNan), 3);
    EXPECT_EQ(welder.Weld(withNan), 4);  // NaN equals nothing, itself included
    EXPECT_EQ(mesh.VertexCount(), 5u);

    // Far more vertices than it was sized for: the table grows and every vertex keeps its index.
    for (int i = 0; i < 20000; ++i) {
        const float p[3] = {float(i) + 0.5f, float(i % 7), -float(i)};
        ASSERT_EQ(welder.Weld(p), 5 + i);
    }
    for (int i = 0; i < 20000; ++i) {
        const float p[3] = {float(i) + 0.5f, float(i % 7), -float(i)};
        ASSERT_EQ(welder.Weld(p), 5 + i);
    }
}

// A cube in both formats cut at every byte: nothing is read past the end, and no prefix keeps
// more than the whole file has or an index outside its vertices.
TEST(StlReader, EveryTruncatedPrefixReadsSafely)
{
    SKIP_WITHOUT_SHARED_MODELS();
    const std::vector<Facet> facets = FacetsOf(ReadObjPolygons(kModels + "tinyobjloader/models/cube.obj"));
    for (const std::string& whole : {BinaryStl(facets), AsciiStl(facets)}) {
        for (size_t size = 0; size <= whole.size(); ++size) {
            // A copy of just the prefix, so that AddressSanitizer sees a read past it.
            const std::vector<char> prefix(whole.begin(), whole.begin() + std::ptrdiff_t(size));
            MeshModel mesh;
            const StlReadInfo info = ParseStl(prefix.data(), prefix.data() + prefix.size(), mesh);
            if (!info.readable)
                continue;
            EXPECT_LE(mesh.PolygonCount(), facets.size()) << size;
            Triangles(mesh);
        }
    }
    // An ASCII file cut inside its last facet keeps the facets before it.
    const std::string ascii = AsciiStl(facets);
    const std::string cut = ascii.substr(0, ascii.rfind("vertex"));
    MeshModel mesh;
    ASSERT_TRUE(Parse(cut, mesh).readable);
    EXPECT_EQ(mesh.PolygonCount(), facets.size() - 1);
}

TEST(StlReader, ThroughTheModelOpenWithFacetNormalsKept)
{
    const TempFolder folder("stl");
    const Facet up{{0, 0, 0}, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}};
    const Facet side{{0, 0, 0}, {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}}};
    for (const auto& [name, bytes] :
         {std::pair{"a.stl", BinaryStl({up, side})}, std::pair{"b.STL", AsciiStl({up, side})}}) {
        const std::string path = folder.Write(name, bytes);
        MeshModel mesh;
        std::vector<MaterialRecord> materials;
        const ModelReadResult result = ReadModelFile(path, mesh, materials);
        ASSERT_TRUE(result.read) << name;
        EXPECT_EQ(result.kind, ModelKind::Stl) << name;
        EXPECT_FALSE(result.normalsGenerated) << name;
        EXPECT_EQ(ProblemOf(result, mesh), ModelProblem::None) << name;
        EXPECT_EQ(mesh.VertexCount(), 4u) << name;  // two corners shared
        EXPECT_EQ(mesh.PolygonCount(), 2u) << name;
        ASSERT_EQ(mesh.NormalCount(), 2u) << name;
        EXPECT_EQ(materials.size(), 1u) << name;
    }
    // A binary file whose count lies is no binary STL, nor ASCII: refused, not read past its end.
    std::string lying = BinaryStl({up, side});
    lying[80] = char(0xff);
    MeshModel mesh;
    std::vector<MaterialRecord> materials;
    const ModelReadResult result = ReadModelFile(folder.Write("lying.stl", lying), mesh, materials);
    EXPECT_EQ(ProblemOf(result, mesh), ModelProblem::Unreadable);
}

}  // namespace
