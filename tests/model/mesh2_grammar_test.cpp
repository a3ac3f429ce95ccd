// The parts of a mesh2 declaration one kind at a time, read by the grammar alone.

#include "model/core/Mesh2Grammar.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Each text goes through ReadMesh2Header and, when a #declare is found, ReadListHead on the same
// words object. Offsets stay -1 without the //normal_start_at and //index_start_at comments. A
// line comment hides "vertex_vectors { 4," so the count read is 5. A count written as "n*n", or a
// face_indices list coming first, leaves the head unread and the count 0.
TEST(Mesh2Grammar, HeaderAndListHeads)
{
    struct Case {
        const char* text;
        bool declared;
        int64_t normalOffset, faceOffset;
        const char* name;
        bool vertexHead;
        size_t vertexCount;
    };
    const Case cases[] = {
        {"//normal_start_at 10\n//index_start_at 20\n#declare M = mesh2 { vertex_vectors { 3, <0,0,0>", true, 10, 20,
         "M", true, 3},
        {"#declare Tetra=mesh2{vertex_vectors{12,", true, -1, -1, "Tetra", true, 12},
        {"#declare M = mesh2 { // vertex_vectors { 4,\n vertex_vectors { 5,", true, -1, -1, "M", true, 5},
        {"#declare M = mesh2 { vertex_vectors { n*n,", true, -1, -1, "M", false, 0},
        {"#declare M = mesh2 { face_indices { 1, <0,0,0> } }", true, -1, -1, "M", false, 0},
        {"mesh2 { vertex_vectors { 1, <0,0,0> } }", false, -1, -1, "", false, 0},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        Mesh2Words words{text.data(), text.data(), text.data() + text.size()};
        Mesh2Header header;
        ASSERT_EQ(ReadMesh2Header(words, header), c.declared) << c.text;
        EXPECT_EQ(header.normalOffset, c.normalOffset) << c.text;
        EXPECT_EQ(header.faceOffset, c.faceOffset) << c.text;
        // Text without #declare is checked for its offsets only, since there is no name or list to
        // read.
        if (!c.declared)
            continue;
        EXPECT_EQ(header.declaredName, c.name) << c.text;
        size_t count = 0;
        EXPECT_EQ(ReadListHead(words, "vertex_vectors", count), c.vertexHead) << c.text;
        EXPECT_EQ(count, c.vertexCount) << c.text;
    }
}

// ReadTriples reads up to count triples and reports why it stopped. It stops with Count when the
// count is met. It stops with Text at a non-triple such as the texture index 5 or at the text's
// end, and with Unreadable at a bad triple or a directive. It stops with Handover when it reaches
// the handover pointer.
TEST(Mesh2Grammar, HowAStretchOfTriplesEnds)
{
    struct Case {
        const char* text;
        size_t count;
        int handoverAt;  // -1: none
        FacesEnd how;
        size_t read;
    };
    const Case cases[] = {
        {"<0,1,2>,<1,2,3>,<2,3,4>}", 2, -1, FacesEnd::Count, 2},
        {"<0,1,2>, 5 }", 3, -1, FacesEnd::Text, 1},  // a texture index, then the list's end
        {"<0,1,2>", 2, -1, FacesEnd::Text, 1},
        {"<0,1,2>,<1,2,x>", 2, -1, FacesEnd::Unreadable, 1},
        {"<0,1,2> #end", 2, -1, FacesEnd::Unreadable, 1},
        {"<0,1,2>, 7, <1,2,3>", 2, 12, FacesEnd::Handover, 1},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        const char* p = text.data();
        // A handoverAt of -1 becomes nullptr, meaning no handover point. Offset 12 in "<0,1,2>, 7,
        // <1,2,3>" is the '<' of the second triple, so only one triple is read.
        const char* handover = c.handoverAt < 0 ? nullptr : text.data() + c.handoverAt;
        std::vector<int32_t> out;
        size_t read = 0;
        EXPECT_EQ(ReadTriples(p, text.data() + text.size(), c.count, handover, out, read), c.how) << c.text;
        EXPECT_EQ(read, c.read) << c.text;
        // Each triple read appends its three indices.
        EXPECT_EQ(out.size(), 3 * c.read) << c.text;
    }
}

// x, y and z are unit vectors, and a lone scalar fills every component ("2" gives 2,2,2). Vectors
// multiply component by component, so "z/2 - <1,1,1>" is (0,0,0.5)-(1,1,1) = (-1,-1,-0.5). The
// returned pointer ends the expression: "1.5*x, y" stops at the comma, length 5.
TEST(Mesh2Grammar, VectorsWrittenAsConstantExpressions)
{
    // Prefilling the output with -99 shows any component the parser failed to write.
    const float none = -99;
    struct Case {
        std::string text;
        int components;
        std::vector<float> vector;  // empty: refused
        size_t length;              // how much of the text the expression takes
    };
    const Case cases[] = {
        {"1.5*x, y", 3, {1.5f, 0, 0}, 5},
        {"-x", 3, {-1, 0, 0}, 2},
        {"- -y", 3, {0, 1, 0}, 4},
        {"<0, 1/4, 2*(1+2)>", 3, {0, 0.25f, 6}, 17},
        {"2", 3, {2, 2, 2}, 1},
        {"x+y*2", 3, {1, 2, 0}, 5},
        {"(x+y)*2}", 3, {2, 2, 0}, 7},
        {"x*<1,2,3>", 3, {1, 0, 0}, 9},
        {"z/2 - <1,1,1>", 3, {-1, -1, -0.5f}, 13},
        {"<1,2>*3", 2, {3, 6}, 7},
        {"0.5", 2, {0.5f, 0.5f}, 3},
        {"<1,2>", 3, {}, 0},  // a vector of another size
        {"x", 2, {}, 0},
        {"xy", 3, {}, 0},  // an identifier
        {"1.5*X", 3, {}, 0},
        {"nan", 3, {}, 0},
        {"sin(1)", 3, {}, 0},
        {"<1,<2,3,4>,5>", 3, {}, 0},
        {"<1,2,3,4>", 3, {}, 0},
        {"(x", 3, {}, 0},
        {"2*", 3, {}, 0},
        {"", 3, {}, 0},
        {std::string(100, '(') + "1" + std::string(100, ')'), 3, {}, 0},  // nesting past its bound
        {std::string(100, '-') + "1", 3, {}, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> out(size_t(c.components), none);
        const char* after =
            ParseVectorExpression(c.text.data(), c.text.data() + c.text.size(), c.components, out.data());
        // A refused expression must return nullptr. Its output is not checked.
        if (c.vector.empty()) {
            EXPECT_EQ(after, nullptr) << c.text;
            continue;
        }
        ASSERT_NE(after, nullptr) << c.text;
        EXPECT_EQ(size_t(after - c.text.data()), c.length) << c.text;
        EXPECT_EQ(out, c.vector) << c.text;
    }
}

}  // namespace
