// The OBJ statements one kind at a time, read by the grammar alone: what each line adds to
// the mesh and to the deferred library and material statements. The corner forms of faces
// have their table in obj_reader_test.

#include "model/core/ObjGrammar.h"

#include <string>

#include <gtest/gtest.h>

namespace {

using Floats = std::vector<float>;
using Ints = std::vector<int32_t>;

struct Read {
    MeshModel mesh;
    std::vector<ObjStatement> statements;
    RunOutcome outcome = RunOutcome::Kept;
};

// Three vertices, two texture pairs and a normal read before the line, so faces may refer
// back to them.
Read ReadAfterElements(const std::string& line, bool holdsWhatCameBefore = true)
{
    Read read;
    const std::string before = "v 0 0 0\nv 1 0 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 1\n";
    ReadObjLines(before.data(), before.data() + before.size(), read.mesh, read.statements, true);
    read.outcome =
        ReadObjLines(line.data(), line.data() + line.size(), read.mesh, read.statements, holdsWhatCameBefore);
    return read;
}

TEST(ObjGrammar, ElementStatements)
{
    struct Case {
        const char* line;
        Floats positions, texCoords, normals;  // those the line adds
    };
    const Case cases[] = {
        {"v 1 2 3\n", {1, 2, 3}, {}, {}},
        {"v 1 2 3 0.5\n", {1, 2, 3}, {}, {}},  // a weight is passed over
        {"v 1 2\n", {1, 2, 0}, {}, {}},        // a missing value reads as 0
        {"v 1x 2 3\n", {1, 2, 3}, {}, {}},     // the rest of a malformed number
        {"  v 4 5 6\r\n", {4, 5, 6}, {}, {}},  // blanks before the keyword
        {"vt 0.25 0.5 1\n", {}, {0.25f, 0.5f}, {}},
        {"vn 0 -1 0\n", {}, {}, {0, -1, 0}},
        {"vp 1 2\n", {}, {}, {}},  // parameter-space vertices are not read
    };
    for (const Case& c : cases) {
        const Read r = ReadAfterElements(c.line);
        EXPECT_EQ(Floats(r.mesh.positions.begin() + 9, r.mesh.positions.end()), c.positions) << c.line;
        EXPECT_EQ(Floats(r.mesh.texCoords.begin() + 4, r.mesh.texCoords.end()), c.texCoords) << c.line;
        EXPECT_EQ(Floats(r.mesh.normals.begin() + 3, r.mesh.normals.end()), c.normals) << c.line;
        EXPECT_TRUE(r.mesh.commands.empty()) << c.line;
    }
}

// Lines read apart from what came before cannot count back: a relative index asks for the
// run to be read again in sequence; everything else reads the same.
TEST(ObjGrammar, RelativeIndicesNeedWhatCameBefore)
{
    EXPECT_EQ(ReadAfterElements("f 1 2 3\nf -1 -2 -3\n", false).outcome, RunOutcome::NeedsEarlierRuns);
    EXPECT_EQ(ReadAfterElements("f 1/-1 2/1 3/1\n", false).outcome, RunOutcome::NeedsEarlierRuns);
    EXPECT_EQ(ReadAfterElements("f 1/1/1 2/2/1 3/1/1\nv 1 1 1\n", false).outcome, RunOutcome::Kept);
}

TEST(ObjGrammar, LibraryAndMaterialStatements)
{
    struct Case {
        const char* line;
        bool library;
        const char* text;
        Ints commands;
    };
    const Case cases[] = {
        {"mtllib a.mtl b.mtl\r\n", true, "a.mtl b.mtl", {}},
        {"mtllib  my lib.mtl \n", true, "my lib.mtl", {}},
        {"maplib other.mtl\n", true, "other.mtl", {}},  // any word starting with "m"
        {"usemtl red\r\n", false, "red", {kMaterialSwitch, 0}},
        {"usemap red\n", false, "red", {kMaterialSwitch, 0}},        // any word starting with "u"
        {"curv 0 1 1 2\n", false, "0 1 1 2", {kMaterialSwitch, 0}},  // from the "u" inside the word
        // A line ended by a backslash goes on: the text is read joined.
        {"mtllib a.mtl \\\r\n  b.mtl\r\n", true, "a.mtl   b.mtl", {}},
        {"usemtl \\\nre\\\nd\n", false, "red", {kMaterialSwitch, 0}},
    };
    for (const Case& c : cases) {
        const Read r = ReadAfterElements(c.line);
        ASSERT_EQ(r.statements.size(), 1u) << c.line;
        EXPECT_EQ(r.statements[0].library, c.library) << c.line;
        EXPECT_EQ(r.statements[0].text, c.text) << c.line;
        EXPECT_EQ(r.mesh.commands, c.commands) << c.line;
        if (!c.library) {
            EXPECT_EQ(r.statements[0].command, 1u) << "the switch's operand " << c.line;
        }
    }
    for (const char* passedOver :
         {"# mtllib a.mtl\n", "g usemtl\n", "o mesh\n", "s 1\n", "# \\\nusemtl red\n", "g a \\\r\nmtllib b\n"}) {
        const Read r = ReadAfterElements(passedOver);
        EXPECT_TRUE(r.statements.empty()) << passedOver;
        EXPECT_TRUE(r.mesh.commands.empty()) << passedOver;
    }
}

}  // namespace
