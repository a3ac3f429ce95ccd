/*
 * Tests how GL version and extension strings are parsed, and how entry-point tables are filled
 * through a fake window-system lookup. FakeLookup answers every name with a non-null stub unless
 * that name is listed as missing, and it records each name it is asked for. LookupReset sets that
 * shared state at the start of each test or loop case. The tests then check which names were
 * requested and which table entries or group flags ended up set. They show that the context's
 * version and extensions, not the lookup's answers, decide what gets loaded.
 */
#include "render/core/GLEntryPointTable.h"

#include <cstring>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// Like the window system's lookup: answers any name with a non-null pointer, except the
// names listed as missing. Records every name asked for.
std::set<std::string> g_missing;
// Because it is a set, each name counts once however often it is asked for, so a size of 93 means
// 93 distinct names.
std::set<std::string> g_asked;

// Only its address matters: it is the non-null answer for every name that is not missing, and
// nothing calls it.
void Stub() {}

// Returns a pointer to a function that takes no arguments and returns void, the same shape as the
// real window-system lookup.
void (*FakeLookup(const char* name))()
{
    g_asked.insert(name);
    return g_missing.count(name) ? nullptr : &Stub;
}

// The state is global and is not restored on destruction, so every loop case builds its own
// LookupReset to clear what the previous case asked for.
struct LookupReset {
    LookupReset(std::set<std::string> missing = {})
    {
        g_missing = std::move(missing);
        g_asked.clear();
    }
};

TEST(GLCapabilities, ParsesVersionStrings)
{
    struct Case {
        const char* version;
        int major, minor;
    };
    // From "1.5.0" only the first two numbers count. A string that does not begin with the desktop
    // version, and an empty or null string, all parse as 0.0.
    const Case cases[] = {
        {"4.5 (Compatibility Profile) Mesa 22.3.6", 4, 5},
        {"2.1 Mesa 10.0", 2, 1},
        {"1.5.0 NVIDIA", 1, 5},
        {"OpenGL ES 3.2 Mesa", 0, 0},  // not a desktop GL version string
        {"", 0, 0},
        {nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        const GLCapabilities caps = ParseGLCapabilities(c.version, "");
        // A null char pointer cannot be streamed, so the label falls back to "(null)".
        EXPECT_EQ(caps.major, c.major) << (c.version ? c.version : "(null)");
        EXPECT_EQ(caps.minor, c.minor) << (c.version ? c.version : "(null)");
    }
}

TEST(GLCapabilities, MatchesWholeExtensionNamesOnly)
{
    // The double space and the trailing space must split cleanly. "GL_ARB_multitexture_x" must not
    // answer for "GL_ARB_multitexture", and "GL_EXT" is only a prefix, not a name.
    const GLCapabilities caps = ParseGLCapabilities("2.0", "GL_ARB_multitexture_x  GL_EXT_foo GL_ARB_bar ");
    EXPECT_TRUE(caps.Has("GL_EXT_foo"));
    EXPECT_TRUE(caps.Has("GL_ARB_bar"));
    EXPECT_FALSE(caps.Has("GL_ARB_multitexture"));
    EXPECT_FALSE(caps.Has("GL_EXT"));
    EXPECT_FALSE(caps.Has(""));
}

TEST(GL20EntryPoints, CompleteGroupPrintsNothing)
{
    LookupReset reset;
    GLEntryPoints table;
    std::ostringstream err;
    EXPECT_TRUE(LoadGL20EntryPoints(ParseGLCapabilities("4.5", ""), FakeLookup, table, err));
    EXPECT_EQ(err.str(), "");
    EXPECT_EQ(g_asked.size(), 93u);
    EXPECT_NE(table.glCreateShader, nullptr);
    EXPECT_NE(table.glVertexAttribPointer, nullptr);
}

TEST(GL20EntryPoints, AnyMissingEntryPrintsTheMessageOnce)
{
    struct Case {
        const char* version;
        std::set<std::string> missing;
    };
    const Case cases[] = {
        {"4.5", {"glVertexAttrib4Nusv"}},             // one the program never calls
        {"4.5", {"glCreateShader", "glUseProgram"}},  // two: still one line
        {"1.5", {}},                                  // the lookup answers, but a 1.5 context has none of them
    };
    for (const Case& c : cases) {
        LookupReset reset(c.missing);
        GLEntryPoints table;
        std::ostringstream err;
        // The loader reports failure with exactly one line, whether one name or two are missing.
        // In the 1.5 case it fails on version alone, even though the lookup would answer.
        EXPECT_FALSE(LoadGL20EntryPoints(ParseGLCapabilities(c.version, ""), FakeLookup, table, err));
        EXPECT_EQ(err.str(), "Could not obtain all of entry points.\n");
    }
}

TEST(GL20EntryPoints, OldContextLeavesEveryEntryNull)
{
    LookupReset reset;
    GLEntryPoints table;
    std::ostringstream err;
    // The return value is ignored here; only the entries left null matter.
    LoadGL20EntryPoints(ParseGLCapabilities("1.5", ""), FakeLookup, table, err);
    EXPECT_EQ(table.glCreateShader, nullptr);
    EXPECT_EQ(table.glUseProgram, nullptr);
}

TEST(ExtensionEntryPoints, EntriesFollowTheContextNotTheLookup)
{
    struct Case {
        const char* name;
        const char* version;
        const char* extensions;
        bool programParameter, activeTexture, buffers, drawRange, geometry, pixelBuffers;
    };
    // Each flag follows the listed extensions and the version. For example, the 2.0 case lacks
    // GL_ARB_pixel_buffer_object, so pixelUnpackBuffers stays false. The 4.5 case has geometry
    // shaders but no glProgramParameteriEXT, because the EXT extension is absent.
    const Case cases[] = {
        // Mesa's compatibility profile: core geometry shaders, no geometry extension.
        {"gl45", "4.5", "GL_ARB_vertex_buffer_object GL_ARB_pixel_buffer_object", false, true, true, true, true, true},
        {"gl20 with ext", "2.0", "GL_EXT_geometry_shader4 GL_ARB_vertex_buffer_object", true, true, true, true, true,
         false},
        {"gl21 arb geometry", "2.1", "GL_ARB_geometry_shader4", true, true, true, true, true, true},
        {"gl11", "1.1", "", false, false, false, false, false, false},
        {"gl11 exts", "1.1", "GL_ARB_multitexture GL_EXT_draw_range_elements", false, true, false, true, false, false},
    };
    for (const Case& c : cases) {
        LookupReset reset;
        GLEntryPoints table;
        LoadExtensionEntryPoints(ParseGLCapabilities(c.version, c.extensions), FakeLookup, table);
        EXPECT_EQ(table.glProgramParameteriEXT != nullptr, c.programParameter) << c.name;
        EXPECT_EQ(table.glActiveTexture != nullptr, c.activeTexture) << c.name;
        EXPECT_EQ(table.glMapBufferARB != nullptr, c.buffers) << c.name;
        EXPECT_EQ(table.glDrawRangeElements != nullptr, c.drawRange) << c.name;
        EXPECT_EQ(table.geometryShaders, c.geometry) << c.name;
        EXPECT_EQ(table.pixelUnpackBuffers, c.pixelBuffers) << c.name;
    }
}

TEST(ExtensionEntryPoints, BufferFunctionsComeFromCoreNamesWithoutTheArbExtension)
{
    LookupReset reset;
    GLEntryPoints table;
    LoadExtensionEntryPoints(ParseGLCapabilities("1.5", ""), FakeLookup, table);
    // At 1.5, with no ARB extension listed, the core name is asked for and its answer fills the
    // ARB-named slot.
    EXPECT_TRUE(g_asked.count("glGenBuffers"));
    EXPECT_FALSE(g_asked.count("glGenBuffersARB"));
    EXPECT_NE(table.glGenBuffersARB, nullptr);
}

// The stubs answer every name, so only the version and extensions decide, and the EXT
// names are asked for only where the extension alone provides the group.
TEST(FramebufferEntryPoints, ComeFromTheNamesTheContextProvides)
{
    struct Case {
        const char* version;
        const char* extensions;
        std::set<std::string> missing;
        bool framebuffers;
        const char* askedName;  // the name the bind entry comes from; null when none
    };
    // In the 3.0 case one missing name clears the group flag, yet glBindFramebuffer stays set. In
    // the 2.1 case with no extension nothing is asked for at all.
    const Case cases[] = {
        {"4.5", "", {}, true, "glBindFramebuffer"},
        {"2.1", "GL_ARB_framebuffer_object", {}, true, "glBindFramebuffer"},
        {"2.1", "GL_EXT_framebuffer_object", {}, true, "glBindFramebufferEXT"},
        {"2.1", "", {}, false, nullptr},
        {"3.0", "", {"glRenderbufferStorage"}, false, "glBindFramebuffer"},
    };
    for (const Case& c : cases) {
        LookupReset reset(c.missing);
        GLEntryPoints table;
        LoadFramebufferEntryPoints(ParseGLCapabilities(c.version, c.extensions), FakeLookup, table);
        const std::string label = std::string(c.version) + " " + c.extensions;
        EXPECT_EQ(table.framebuffers, c.framebuffers) << label;
        EXPECT_EQ(table.glBindFramebuffer != nullptr, c.askedName != nullptr) << label;
        if (c.askedName)
            EXPECT_TRUE(g_asked.count(c.askedName)) << label;
        else
            EXPECT_TRUE(g_asked.empty()) << label;
    }
}

}  // namespace
