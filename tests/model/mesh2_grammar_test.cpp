// The parts of a mesh2 declaration one kind at a time, read by the grammar alone.

#include "model/Mesh2Grammar.h"

#include <string>

#include <gtest/gtest.h>

namespace {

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
        if (!c.declared)
            continue;
        EXPECT_EQ(header.declaredName, c.name) << c.text;
        size_t count = 0;
        EXPECT_EQ(ReadListHead(words, "vertex_vectors", count), c.vertexHead) << c.text;
        EXPECT_EQ(count, c.vertexCount) << c.text;
    }
}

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
        const char* handover = c.handoverAt < 0 ? nullptr : text.data() + c.handoverAt;
        std::vector<int32_t> out;
        size_t read = 0;
        EXPECT_EQ(ReadTriples(p, text.data() + text.size(), c.count, handover, out, read), c.how) << c.text;
        EXPECT_EQ(read, c.read) << c.text;
        EXPECT_EQ(out.size(), 3 * c.read) << c.text;
    }
}

}  // namespace
