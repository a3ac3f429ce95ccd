/*
 * Tests how gallery shaders are recognised, wrapped for compiling, and how driver logs are led
 * back to their text. IsGalleryShader decides whether a text defines mainImage without a main of
 * its own, and WrapGalleryShader turns such a text into a compilable source. A wrapped source
 * holds the text's head directives, a prologue of the uniforms and output the text does not
 * declare itself, the rest of the text, and one added main that calls mainImage. UserLine,
 * CommonLine, MapToUserLines, MapLogToUserLines and SplitLogByText use the GallerySource counts of
 * each part. WrapCases feeds both the layout test and the line-mapping test, so one table fixes
 * both.
 */
#include "render/core/GalleryShader.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <wx/tokenzr.h>

namespace {

TEST(GalleryShader, DetectsAMainImageDefinitionAndNoMain)
{
    struct Case {
        const char* text;
        bool gallery;
    };
    // A definition of mainImage, with a body, makes a gallery text however its tokens are spread
    // over lines. A prototype, a call, a longer name or a commented-out definition does not. Any
    // real main makes the result false, while names that only begin with main, a main inside a
    // comment, and a macro whose value is main do not count as a main.
    const Case cases[] = {
        {"void mainImage(out vec4 fragColor, in vec2 fragCoord) { fragColor = vec4(1.0); }", true},
        {"void\nmainImage (\n  out vec4 c,\n  in vec2 p)\n{\n  c = vec4(p, 0.0, 1.0);\n}\n", true},
        {"void mainImage(out vec4 c, in vec2 p);\nvoid mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }", true},
        {"void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n"
         "void my_main() {}\nvoid main2() {}\nvoid mainImageHelper() {}\nint mainly;",
         true},
        {"void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n// void main() {}\n", true},
        {"void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n/* void main()\n{\n} */\n", true},
        {"#define ENTRY main\nvoid mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }", true},
        // a main of its own: compiled as it is
        {"void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n"
         "void main ( void )\n{\n  mainImage(gl_FragColor, gl_FragCoord.xy);\n}\n",
         false},
        {"void main() { gl_FragColor = vec4(1.0); }", false},
        // no definition of mainImage
        {"void mainImage(out vec4, in vec2);", false},
        {"void mainImage(out vec4 c, in vec2 p);\nvoid f() { vec4 c; mainImage(c, vec2(0.0)); }", false},
        {"void mainImageHelper(out vec4 c, in vec2 p) { c = vec4(1.0); }", false},
        {"// void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n", false},
        {"/*\nvoid mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n*/\n", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsGalleryShader(wxString::FromUTF8(c.text)), c.gallery) << "text: \"" << c.text << "\"";
}

// Together with kChannels these make twelve uniform lines, in the order the prologue declares
// them.
constexpr const char* kAllUniforms =
    "uniform float iTime;\nuniform float iTimeDelta;\nuniform int iFrame;\n"
    "uniform vec4 iDate;\nuniform vec3 iResolution;\nuniform vec4 iMouse;\n";
constexpr const char* kChannels =
    "uniform sampler2D iChannel0;\nuniform sampler2D iChannel1;\nuniform sampler2D iChannel2;\n"
    "uniform sampler2D iChannel3;\nuniform vec3 iChannelResolution[4];\nuniform float iChannelTime[4];\n";
// Added only for GLSL ES versions, right after the head.
constexpr const char* kEsPrecision = "precision highp float;\nprecision highp int;\n";
// The output the added main writes to, wherever the version has out variables.
constexpr const char* kOutput = "out vec4 lumoraFragColor;\n";
constexpr const char* kMainOut = "void main() { mainImage(lumoraFragColor, gl_FragCoord.xy); }\n";
// For #version 100 and 120, which get no output line, the added main writes gl_FragColor instead.
constexpr const char* kMainBuiltIn = "void main() { mainImage(gl_FragColor, gl_FragCoord.xy); }\n";
constexpr const char* kBody = "void mainImage(out vec4 c, in vec2 p) { c = vec4(p / iResolution.xy, iTime, 1.0); }\n";

struct WrapCase {
    const char* what;
    std::string text;
    std::string source;  // what is compiled
    bool wrapped;
    // versionLines is the #version line the wrapper adds, 1 or 0. headLines counts the text's own
    // lines kept before the prologue, prologueLines the added declarations, and userLines the
    // text's lines.
    int versionLines, headLines, prologueLines, userLines;
};

std::vector<WrapCase> WrapCases()
{
    const std::string body = kBody, uniforms = std::string(kAllUniforms) + kChannels, es = kEsPrecision, out = kOutput;
    // Prologue sizes: 12 uniforms plus the output make 13; ES adds the two precision lines for 15;
    // #version 100 drops the output for 14; #version 120 has neither, leaving 12. The head runs
    // through the #version and #extension lines, with comments before them and the #endif closing
    // a conditional around an #extension; a #define after them goes below the prologue. A uniform
    // the text declares stays where it is and leaves the prologue. A missing final line end is
    // added, CRLF stays, and a text with its own main passes through unwrapped.
    return {
        {"no #version", body, "#version 150 compatibility\n" + uniforms + out + body + kMainOut, true, 1, 0, 13, 1},
        {"#version 300 es", "#version 300 es\n" + body, "#version 300 es\n" + es + uniforms + out + body + kMainOut,
         true, 0, 1, 15, 2},
        {"#version 100 has no outputs", "#version 100\n" + body, "#version 100\n" + es + uniforms + body + kMainBuiltIn,
         true, 0, 1, 14, 2},
        {"#version 330", "#version 330\n" + body, "#version 330\n" + uniforms + out + body + kMainOut, true, 0, 1, 13,
         2},
        {"#version 120 has no outputs", "#version 120\n" + body, "#version 120\n" + uniforms + body + kMainBuiltIn,
         true, 0, 1, 12, 2},
        {"comments before #version, #extension, then a #define",
         "// Waves\n\n#version 150 compatibility\n#extension GL_ARB_gpu_shader5 : enable\n#define K 2.0\n" + body,
         "// Waves\n\n#version 150 compatibility\n#extension GL_ARB_gpu_shader5 : enable\n" + uniforms + out +
             "#define K 2.0\n" + body + kMainOut,
         true, 0, 4, 13, 6},
        {"#extension inside a conditional: the prologue goes after its #endif",
         "#version 300 es\n#ifdef GL_EXT_shader_texture_lod\n#extension GL_EXT_shader_texture_lod : enable\n#endif\n" +
             body,
         "#version 300 es\n#ifdef GL_EXT_shader_texture_lod\n#extension GL_EXT_shader_texture_lod : enable\n#endif\n" +
             es + uniforms + out + body + kMainOut,
         true, 0, 4, 15, 5},
        {"#extension without #version", "#extension GL_ARB_gpu_shader5 : enable\n" + body,
         "#version 150 compatibility\n#extension GL_ARB_gpu_shader5 : enable\n" + uniforms + out + body + kMainOut,
         true, 1, 1, 13, 2},
        {"declares iResolution itself", "uniform vec3 iResolution;\n" + body,
         "#version 150 compatibility\nuniform float iTime;\nuniform float iTimeDelta;\nuniform int iFrame;\n"
         "uniform vec4 iDate;\nuniform vec4 iMouse;\n" +
             std::string(kChannels) + out + "uniform vec3 iResolution;\n" + body + kMainOut,
         true, 1, 0, 12, 2},
        {"no final line ending", "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }",
         "#version 150 compatibility\n" + uniforms + out +
             "void mainImage(out vec4 c, in vec2 p) { c = vec4(1.0); }\n" + kMainOut,
         true, 1, 0, 13, 1},
        {"CRLF line endings", "#version 330\r\nvoid mainImage(out vec4 c, in vec2 p)\r\n{ c = vec4(iTime); }\r\n",
         "#version 330\r\n" + uniforms + out + "void mainImage(out vec4 c, in vec2 p)\r\n{ c = vec4(iTime); }\r\n" +
             kMainOut,
         true, 0, 1, 13, 3},
        {"a main of its own", "#version 330\n" + body + "void main() { mainImage(gl_FragColor, gl_FragCoord.xy); }\n",
         "#version 330\n" + body + "void main() { mainImage(gl_FragColor, gl_FragCoord.xy); }\n", false, 0, 0, 0, 3},
    };
}

TEST(GalleryShader, WrapsBetweenTheLeadingDirectivesAndTheCode)
{
    for (const WrapCase& c : WrapCases()) {
        SCOPED_TRACE(c.what);
        const GallerySource wrapped = WrapGalleryShader(wxString::FromUTF8(c.text));
        EXPECT_EQ(wrapped.source, wxString::FromUTF8(c.source));
        EXPECT_EQ(wrapped.wrapped, c.wrapped);
        EXPECT_EQ(wrapped.versionLines, c.versionLines);
        EXPECT_EQ(wrapped.headLines, c.headLines);
        EXPECT_EQ(wrapped.prologueLines, c.prologueLines);
        EXPECT_EQ(wrapped.userLines, c.userLines);
    }
}

// Only a file-scope declaration keeps a uniform out of the prologue; a macro, a parameter,
// a local or a comment that names it does not declare it.
TEST(GalleryShader, DeclaresEveryGalleryUniformTheTextDoesNotDeclare)
{
    struct Case {
        const char* declarations;
        const char* prologueUniforms;
    };
    // A comma list and a precision qualifier declare each name they carry, and a plain global,
    // such as the iTime after fade[2], declares it too. Macros, a parameter, a local, comments and
    // a struct member do not.
    const Case cases[] = {
        {"uniform vec3 iResolution;\n",
         "iTime iTimeDelta iFrame iDate iMouse iChannel0 iChannel1 iChannel2 iChannel3 iChannelResolution[4] "
         "iChannelTime[4]"},
        {"uniform float iTime, iTimeDelta;\nuniform highp vec4 iDate;\n",
         "iFrame iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 iChannelResolution[4] iChannelTime[4]"},
        {"uniform vec4 iMouse; uniform int iFrame;\n",
         "iTime iTimeDelta iDate iResolution iChannel0 iChannel1 iChannel2 iChannel3 iChannelResolution[4] "
         "iChannelTime[4]"},
        {"float fade[2], iTime;\n",
         "iTimeDelta iFrame iDate iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 iChannelResolution[4] "
         "iChannelTime[4]"},
        {"#define T iTime\n#define M iMouse\n",
         "iTime iTimeDelta iFrame iDate iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 "
         "iChannelResolution[4] iChannelTime[4]"},
        {"float wave(float iTime) { return sin(iTime); }\n",
         "iTime iTimeDelta iFrame iDate iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 "
         "iChannelResolution[4] iChannelTime[4]"},
        {"void f() { vec4 iMouse = vec4(0.0); }\n",
         "iTime iTimeDelta iFrame iDate iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 "
         "iChannelResolution[4] iChannelTime[4]"},
        {"// uniform vec3 iResolution;\n/* uniform float iTime; */\n",
         "iTime iTimeDelta iFrame iDate iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 "
         "iChannelResolution[4] iChannelTime[4]"},
        {"uniform sampler2D iChannel0;\nuniform vec3 iChannelResolution[4];\n",
         "iTime iTimeDelta iFrame iDate iResolution iMouse iChannel1 iChannel2 iChannel3 iChannelTime[4]"},
        {"struct Clock { float iTime; };\n",
         "iTime iTimeDelta iFrame iDate iResolution iMouse iChannel0 iChannel1 iChannel2 iChannel3 "
         "iChannelResolution[4] iChannelTime[4]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.declarations);
        // Each case puts its declarations before kBody, then lists the names the prologue still
        // declares.
        const GallerySource wrapped = WrapGalleryShader(wxString::FromUTF8(c.declarations) + kBody);
        ASSERT_TRUE(wrapped.wrapped);
        // An escape character of 0 keeps wxSplit from treating backslashes as escapes.
        const wxArrayString lines = wxSplit(wrapped.source, '\n', 0);
        wxString names;
        // The prologue starts at 0-based index versionLines + headLines. With no #version and no
        // head, that is index 1, running through index 12 when the prologue is 12 lines.
        for (int i = wrapped.versionLines + wrapped.headLines;
             i < wrapped.versionLines + wrapped.headLines + wrapped.prologueLines; ++i) {
            wxString name;
            // Takes the text after the last space, without its semicolon, so iChannelResolution[4]
            // keeps its brackets. The out line does not start with "uniform " and is skipped.
            if (lines[i].StartsWith("uniform ") && lines[i].AfterLast(' ').EndsWith(";", &name))
                names += (names.empty() ? "" : " ") + name;
        }
        EXPECT_EQ(names, c.prologueUniforms);
    }
}

// Every compiled line that maps to a line of the text holds exactly that line, every line of
// the text is reached once, and only the lines we added map to 0.
TEST(GalleryShader, UserLineLeadsEachCompiledLineBackToItsOwnLine)
{
    for (const WrapCase& c : WrapCases()) {
        SCOPED_TRACE(c.what);
        const GallerySource wrapped = WrapGalleryShader(wxString::FromUTF8(c.text));
        // The wrapped source ends in a line break, so the text before it splits into exactly the
        // compiled lines; the text's own trailing empty piece is dropped the same way.
        const wxArrayString compiled = wxSplit(wrapped.source.BeforeLast('\n'), '\n', 0);
        wxArrayString user = wxSplit(wxString::FromUTF8(c.text), '\n', 0);
        if (user.Last().empty())
            user.RemoveAt(user.size() - 1);
        // Index 0 is unused, so reached[n] counts how often text line n was reached.
        std::vector<int> reached(user.size() + 1, 0);
        int added = 0;
        for (size_t line = 1; line <= compiled.size(); ++line) {
            const int userLine = UserLine(wrapped, static_cast<int>(line));
            ASSERT_GE(userLine, 0);
            ASSERT_LE(userLine, static_cast<int>(user.size()));
            if (userLine == 0) {
                ++added;
                continue;
            }
            EXPECT_EQ(compiled[line - 1], user[userLine - 1]) << "compiled line " << line;
            ++reached[userLine];
        }
        for (size_t line = 1; line < reached.size(); ++line)
            EXPECT_EQ(reached[line], 1) << "line " << line << " of the text";
        // The added lines are the #version line if any, the prologue and the one main line; head
        // lines map to the text. With no #version, that gives 1 + 13 + 1 = 15 lines mapped to 0
        // around the text's single line.
        EXPECT_EQ(added, wrapped.wrapped ? wrapped.versionLines + wrapped.prologueLines + 1 : 0);
        EXPECT_EQ(UserLine(wrapped, 0), 0);
    }
}

struct MappedCase {
    const char* what;
    const char* text;
    const char* log;
    const char* compiledAtFirstLine;  // the log was captured for this compiled line; recapture if it moves
    // Holds, for each parsed message, the text line and column expected after mapping, with 0, 0
    // for a place on an added line.
    std::vector<std::pair<int, int>> lineAndColumn;
};

// The logs were captured from Mesa 22.3.6 llvmpipe (GL 4.5 compatibility, surfaceless EGL),
// compiling WrapGalleryShader's source of each text; they are pasted exactly.
TEST(GalleryShader, MapsMesaMessagesToTheLinesOfTheText)
{
    const MappedCase cases[] = {
        {"no #version: an error on line 4",
         "// A gallery shader with an error on line 4\n"
         "void mainImage(out vec4 fragColor, in vec2 fragCoord)\n"
         "{\n"
         "    vec2 uv = fragCoord / iResolution.xy + undeclaredOffset;\n"
         "    fragColor = vec4(uv, 0.5 + 0.5 * sin(iTime), 1.0);\n"
         "}\n",
         "0:18(41): error: `undeclaredOffset' undeclared\n"
         "0:18(12): error: operands to arithmetic operators must be numeric\n"
         "0:19(19): warning: `uv' used uninitialized\n",
         "    vec2 uv = fragCoord / iResolution.xy + undeclaredOffset;",
         {{4, 41}, {4, 12}, {5, 19}}},
        {"#version 300 es: an error on line 4",
         "#version 300 es\n"
         "// error on line 4\n"
         "void mainImage(out vec4 fragColor, in vec2 fragCoord) {\n"
         "    fragColor = vec4(fragCoord / iResolution.xy, undeclaredBlue, 1.0);\n"
         "}\n",
         "0:19(47): error: `undeclaredBlue' undeclared\n"
         "0:19(14): error: cannot construct `vec4' from a non-numeric data type\n",
         "    fragColor = vec4(fragCoord / iResolution.xy, undeclaredBlue, 1.0);",
         {{4, 47}, {4, 14}}},
        {"a warning in the head keeps its line; the failed call in main has none",
         "#version 330\n"
         "#extension GL_foo_bar : warn\n"
         "// wrong parameter type: the call in main fails\n"
         "void mainImage(out vec4 c, in vec3 p) { c = vec4(p, iTime); }\n",
         "0:2(12): warning: extension `GL_foo_bar' unsupported in fragment shader\n"
         "0:18(15): error: no matching function for call to `mainImage(vec4, vec2)'; candidates are:\n"
         "0:18(15): error:    void mainImage(vec4, vec3)\n",
         "#extension GL_foo_bar : warn",
         {{2, 12}, {0, 0}, {0, 0}}},
    };
    for (const MappedCase& c : cases) {
        SCOPED_TRACE(c.what);
        const GallerySource wrapped = WrapGalleryShader(c.text);
        const std::vector<LogMessage> parsed = ParseShaderLog(c.log);
        ASSERT_FALSE(parsed.empty());
        const wxArrayString compiled = wxSplit(wrapped.source, '\n', 0);
        // Checks that the wrapper still puts the captured line where the log says, so a changed
        // prologue fails here before any mapping is compared.
        ASSERT_EQ(compiled[parsed[0].line - 1], c.compiledAtFirstLine);

        // Mapping changes only line and column; text and severity must pass through.
        const std::vector<LogMessage> mapped = MapToUserLines(wrapped, parsed);
        ASSERT_EQ(mapped.size(), c.lineAndColumn.size());
        for (size_t i = 0; i < mapped.size(); ++i) {
            EXPECT_EQ(mapped[i].line, c.lineAndColumn[i].first) << "message " << i;
            EXPECT_EQ(mapped[i].column, c.lineAndColumn[i].second) << "message " << i;
            EXPECT_EQ(mapped[i].text, parsed[i].text);
            EXPECT_EQ(mapped[i].severity, parsed[i].severity);
        }

        // The log as the error window shows it reads back with the same lines.
        const std::vector<LogMessage> reread = ParseShaderLog(MapLogToUserLines(wrapped, c.log));
        ASSERT_EQ(reread.size(), mapped.size());
        for (size_t i = 0; i < reread.size(); ++i) {
            EXPECT_EQ(reread[i].line, mapped[i].line) << "message " << i;
            EXPECT_EQ(reread[i].text, mapped[i].text) << "message " << i;
        }
    }
}

// Every log form the error window understands gets the text's own line written in, and only
// the line number changes; lines without a place stay as they are.
TEST(GalleryShader, RewritesTheLineNumbersOfEveryLogForm)
{
    // No #version, no declared uniforms: one version line and thirteen prologue lines come
    // before the text's line 1, so compiled line 18 is the text's line 4.
    const GallerySource wrapped = WrapGalleryShader("// 1\n// 2\nvoid mainImage(out vec4 c, in vec2 p)\n{ c = x; }\n");
    ASSERT_TRUE(wrapped.wrapped);
    ASSERT_EQ(UserLine(wrapped, 18), 4);
    const struct {
        const char* log;
        const char* mapped;
    } cases[] = {
        {"0:18(7): error: `x' undeclared\n", "0:4(7): error: `x' undeclared\n"},
        {"0(18) : error C1008: undefined variable \"x\"\n", "0(4) : error C1008: undefined variable \"x\"\n"},
        {"ERROR: 0:18: 'x' : undeclared identifier\n", "ERROR: 0:4: 'x' : undeclared identifier\n"},
        {"WARNING: 0:18:3: 12 is a number\n", "WARNING: 0:4:3: 12 is a number\n"},
        {"0:2(1): error: in the prologue\n", "0:0(1): error: in the prologue\n"},
        {"error: linking failed 0:12\n", "error: linking failed 0:12\n"},
        {"0:18(7): error: a\n0:19(1): error: b", "0:4(7): error: a\n0:0(1): error: b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MapLogToUserLines(wrapped, c.log), c.mapped) << c.log;
    // A text with its own main is not wrapped, so its log comes back unchanged.
    EXPECT_EQ(MapLogToUserLines(WrapGalleryShader("void main() {}\n"), cases[0].log), cases[0].log)
        << "an unwrapped text's log is its own";
}

// A text that is not wrapped is compiled as it is: its messages keep the driver's lines. The
// log was captured from Mesa as above.
TEST(GalleryShader, LeavesTheLinesOfAnUnwrappedTextAlone)
{
    // Not wrapped, so mapping passes the driver's line and column through unchanged.
    const GallerySource plain = WrapGalleryShader("#version 330\nout vec4 c;\nvoid main() { c = vec4(x); }\n");
    ASSERT_FALSE(plain.wrapped);
    const std::vector<LogMessage> mapped =
        MapToUserLines(plain, ParseShaderLog("0:3(24): error: `x' undeclared\n"
                                             "0:3(19): error: cannot construct `vec4' from a non-numeric data type\n"));
    ASSERT_EQ(mapped.size(), 2u);
    EXPECT_EQ(mapped[0].line, 3);
    EXPECT_EQ(mapped[0].column, 24);
    EXPECT_EQ(mapped[1].line, 3);
    EXPECT_EQ(mapped[1].column, 19);
}

}  // namespace

// A gallery text without its own #version is compiled as GLSL ES 3.00 where the driver has
// it; Common goes between the prologue and the text, what it declares is not declared again,
// and each compiled line leads back to its own text: the pass's, Common's, or ours.
TEST(GalleryShader, CompilesAsEsWithCommonInFrontAndMapsEachTextsLines)
{
    // Common has no final line end yet counts as 2 lines. It declares iMouse, which the prologue
    // must then leave out.
    const wxString common = "uniform vec4 iMouse;\nfloat twice(float x) { return 2.0 * x; }";  // no final line end
    const wxString text = "// pass\nvoid mainImage(out vec4 c, in vec2 p)\n{ c = vec4(twice(iTime)); }\n";
    // The options ask for ES and pass Common's text.
    const GallerySource es = WrapGalleryShader(text, {true, common});
    ASSERT_TRUE(es.wrapped);
    EXPECT_TRUE(es.es);
    const wxArrayString lines = wxSplit(es.source, '\n', 0);
    EXPECT_EQ(lines[0], "#version 300 es");
    EXPECT_EQ(lines[1], "precision highp float;");
    // Replace on a copy counts the occurrences without touching es.source; 1 means the prologue
    // did not add its own iMouse.
    EXPECT_EQ(wxString(es.source).Replace("uniform vec4 iMouse;", ""), 1) << "iMouse is declared once, by Common";
    EXPECT_EQ(es.commonLines, 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const int compiled = static_cast<int>(i) + 1;
        const int own = UserLine(es, compiled), inCommon = CommonLine(es, compiled);
        // No compiled line belongs to both texts at once.
        EXPECT_FALSE(own > 0 && inCommon > 0) << "compiled line " << compiled;
        if (own > 0) {
            EXPECT_EQ(lines[i], wxSplit(text, '\n', 0)[own - 1]);
        }
        if (inCommon > 0) {
            EXPECT_EQ(lines[i], wxSplit(common, '\n', 0)[inCommon - 1]);
        }
    }
    // Without ES, a text with no #version gets the compatibility version.
    EXPECT_EQ(WrapGalleryShader(text, {false, {}}).source.BeforeFirst('\n'), "#version 150 compatibility");
    EXPECT_EQ(WrapGalleryShader("#version 330\n" + text, {true, {}}).source.BeforeFirst('\n'), "#version 330")
        << "a text's own #version stands";

    // A message in Common goes to Common's part of the log with Common's line; the others stay.
    int commonCompiled = 0, ownCompiled = 0;
    for (int compiled = 1; compiled <= static_cast<int>(lines.size()); ++compiled) {
        commonCompiled = commonCompiled == 0 && CommonLine(es, compiled) == 2 ? compiled : commonCompiled;
        ownCompiled = ownCompiled == 0 && UserLine(es, compiled) == 3 ? compiled : ownCompiled;
    }
    ASSERT_GT(commonCompiled, 0);
    ASSERT_GT(ownCompiled, 0);
    const SplitLog split =
        SplitLogByText(es, wxString::Format("0:%d(5): error: in common\n0:%d(9): error: in the pass\n"
                                            "error: no place\n",
                                            commonCompiled, ownCompiled));
    EXPECT_EQ(split.common, "0:2(5): error: in common\n");
    EXPECT_EQ(split.text, "0:3(9): error: in the pass\nerror: no place\n");
}
