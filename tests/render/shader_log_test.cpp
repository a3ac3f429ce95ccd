/*
 * Tests how raw shader info logs become LogMessage entries, and how the error window assembled
 * from a BuildReport maps its lines back to shader stages and source positions. Each table row
 * goes through ExpectParsed, or through a plain EXPECT_EQ loop, so one failing row does not hide
 * the rows after it. The two window constants are the texts ErrorWindowText is expected to
 * produce. LocationOfErrorLine and FailedLines then read those same texts. A window line resolves
 * to a stage index plus a line and column, or to stage -1 when the line belongs to no single
 * stage.
 */
#include "render/core/ShaderLog.h"

#include <ostream>

#include <gtest/gtest.h>

#include "render/core/BuildReport.h"

// GoogleTest picks this overload through argument-dependent lookup. A failed comparison of two
// ErrorWindowLocation values then prints as {stage, line, column} instead of a raw byte dump.
void PrintTo(const ErrorWindowLocation& at, std::ostream* out)
{
    *out << "{stage " << at.stage << ", line " << at.line << ", column " << at.column << "}";
}

namespace {

using S = LogSeverity;

// One message the parser should yield. A line and column of 0 mean the message names no place in
// the source.
struct Expected {
    int line;
    int column;
    LogSeverity severity;
    // Kept as UTF-8 bytes and converted with wxString::FromUTF8 at comparison time, so non-ASCII
    // text compares the same under any process locale.
    const char* textUtf8;
    // Zero-based index of the log line the message came from. Blank lines are counted but yield no
    // message, so "a\r\n\r\nb" gives indices 0 and 2.
    int logLine;
};

struct LogCase {
    // Label shown through SCOPED_TRACE, so a failure names the log it came from.
    const char* what;
    const char* logUtf8;
    std::vector<Expected> messages;
};

// ASSERT_EQ on the count returns only from this helper. The calling loop still checks the
// remaining cases even when one case yields a different number of messages.
void ExpectParsed(const LogCase& c)
{
    SCOPED_TRACE(c.what);
    // The log goes in as UTF-8, the same way the expected texts are converted, so byte-exact
    // comparisons hold for accented text.
    const std::vector<LogMessage> messages = ParseShaderLog(wxString::FromUTF8(c.logUtf8));
    ASSERT_EQ(messages.size(), c.messages.size());
    for (size_t i = 0; i < messages.size(); ++i) {
        // Adds the message index to the trace, so a mismatch shows both the case and which message
        // in it differs.
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].line, c.messages[i].line);
        EXPECT_EQ(messages[i].column, c.messages[i].column);
        EXPECT_EQ(messages[i].severity, c.messages[i].severity);
        EXPECT_EQ(messages[i].text, wxString::FromUTF8(c.messages[i].textUtf8));
        EXPECT_EQ(messages[i].logLine, c.messages[i].logLine);
    }
}

// Captured from Mesa 22.3.6 llvmpipe (GL 4.5 compatibility), the driver Lumora runs on
// here: the exact info logs of broken shaders and programs.
TEST(ShaderLog, ReadsMesaLogsAsCaptured)
{
    // Mesa's compile form is "0:LINE(COLUMN): severity: text", and "preprocessor error" counts as
    // Error. Link lines carry only "error:" and get no place. A line number past int still yields
    // an Error message, but its place becomes 0, 0. The copies glued after a full stop begin with
    // '.', so they stay plain Text. A log without a final line end is still read.
    const LogCase cases[] = {
        {"undeclared identifier (vertex)",
         "0:4(18): error: `colour' undeclared\n",
         {{4, 18, S::Error, "`colour' undeclared", 0}}},
        {"syntax error (fragment)",
         "0:4(1): error: syntax error, unexpected '}', expecting ',' or ';'\n",
         {{4, 1, S::Error, "syntax error, unexpected '}', expecting ',' or ';'", 0}}},
        {"type mismatch",
         "0:4(2): error: initializer of type vec3 cannot be assigned to variable of type float\n",
         {{4, 2, S::Error, "initializer of type vec3 cannot be assigned to variable of type float", 0}}},
        {"warnings before errors",
         "0:1(12): warning: extension `GL_LUMORA_none' unsupported in fragment shader\n"
         "0:5(22): warning: `f' used uninitialized\n"
         "0:5(27): error: `undefinedThing' undeclared\n"
         "0:5(17): error: operands to arithmetic operators must be numeric\n",
         {{1, 12, S::Warning, "extension `GL_LUMORA_none' unsupported in fragment shader", 0},
          {5, 22, S::Warning, "`f' used uninitialized", 1},
          {5, 27, S::Error, "`undefinedThing' undeclared", 2},
          {5, 17, S::Error, "operands to arithmetic operators must be numeric", 3}}},
        {"geometry stage, #version 150 compatibility",
         "0:7(39): error: `normalMatrix' undeclared\n0:7(16): error: operands to arithmetic operators must be "
         "numeric\n",
         {{7, 39, S::Error, "`normalMatrix' undeclared", 0},
          {7, 16, S::Error, "operands to arithmetic operators must be numeric", 1}}},
        {"preprocessor error, which Mesa ends with a blank line",
         "0:1(6): preprocessor error: Unterminated #if\n\n",
         {{1, 6, S::Error, "Unterminated #if", 0}}},
        {"version not supported",
         "0:1(10): error: GLSL 9.99 is not supported. Supported versions are: 1.10, 1.20, 1.30, 1.40, 1.50, 3.30, "
         "4.00, 4.10, 4.20, 4.30, 4.40, 4.50, 1.00 ES, 3.00 ES, 3.10 ES, and 3.20 ES\n",
         {{1, 10, S::Error,
           "GLSL 9.99 is not supported. Supported versions are: 1.10, 1.20, 1.30, 1.40, 1.50, 3.30, 4.00, 4.10, "
           "4.20, 4.30, 4.40, 4.50, 1.00 ES, 3.00 ES, 3.10 ES, and 3.20 ES",
           0}}},
        // "#line 2147483647" then two more lines: Mesa counts on past int.
        {"line number past int",
         "0:2147483649(23): error: `x' undeclared\n"
         "0:2147483649(18): error: cannot construct `vec4' from a non-numeric data type\n",
         {{0, 0, S::Error, "`x' undeclared", 0},
          {0, 0, S::Error, "cannot construct `vec4' from a non-numeric data type", 1}}},
        {"link: missing main",
         "error: vertex shader lacks `main'\n",
         {{0, 0, S::Error, "vertex shader lacks `main'", 0}}},
        {"link: varying types differ",
         "error: vertex shader output `shade' declared as type `vec3', but fragment shader input declared as type "
         "`vec4'\n",
         {{0, 0, S::Error,
           "vertex shader output `shade' declared as type `vec3', but fragment shader input declared as type `vec4'",
           0}}},
        // Mesa repeats this message, each copy after a full stop of the one before.
        {"link: varying not written",
         "error: fragment shader varying shade not written by vertex shader\n"
         ".error: fragment shader varying shade not written by vertex shader\n.",
         {{0, 0, S::Error, "fragment shader varying shade not written by vertex shader", 0},
          {0, 0, S::Text, ".error: fragment shader varying shade not written by vertex shader", 1},
          {0, 0, S::Text, ".", 2}}},
        {"link: a stage did not compile (no final line end)",
         "error: linking with uncompiled/unspecialized shader",
         {{0, 0, S::Error, "linking with uncompiled/unspecialized shader", 0}}},
        {"link: geometry input",
         "error: geometry shader didn't declare primitive input type\n",
         {{0, 0, S::Error, "geometry shader didn't declare primitive input type", 0}}},
    };
    for (const LogCase& c : cases)
        ExpectParsed(c);
}

TEST(ShaderLog, ReadsNvidiaAndSeverityFirstLogs)
{
    // These forms put the line in "0(12)" or after a severity word ("ERROR: 0:4:"), and give a
    // column only in the "0:4:18" variant. Otherwise the column is 0. Trailing blanks are trimmed
    // from the text, and a severity word with no source number gives place 0, 0. NOTE maps to
    // Note.
    const LogCase cases[] = {
        {"NVIDIA compile log",
         "0(12) : error C1008: undefined variable \"colour\"\n"
         "0(14) : warning C7050: \"f\" might be used before being initialized\n",
         {{12, 0, S::Error, "undefined variable \"colour\"", 0},
          {14, 0, S::Warning, "\"f\" might be used before being initialized", 1}}},
        {"NVIDIA link log, stage headings and no source number",
         "Vertex info\n-----------\n(0) : error C5145: must write to gl_Position\n",
         {{0, 0, S::Text, "Vertex info", 0},
          {0, 0, S::Text, "-----------", 1},
          {0, 0, S::Error, "must write to gl_Position", 2}}},
        {"glslang and Intel",
         "ERROR: 0:4: 'colour' : undeclared identifier \nERROR: 0:4: '' : compilation terminated \n"
         "ERROR: 2 compilation errors.  No code generated.\n\n",
         {{4, 0, S::Error, "'colour' : undeclared identifier", 0},
          {4, 0, S::Error, "'' : compilation terminated", 1},
          {0, 0, S::Error, "2 compilation errors.  No code generated.", 2}}},
        {"glslang warning, note and column",
         "WARNING: 0:1: '#extension' : extension not supported: GL_LUMORA_none\n"
         "NOTE: 0:3: previous declaration\nERROR: 0:4:18: 'colour' : undeclared identifier\n",
         {{1, 0, S::Warning, "'#extension' : extension not supported: GL_LUMORA_none", 0},
          {3, 0, S::Note, "previous declaration", 1},
          {4, 18, S::Error, "'colour' : undeclared identifier", 2}}},
        {"glslang link",
         "ERROR: Linking vertex stage: Missing entry point: Each stage requires one entry point\n",
         {{0, 0, S::Error, "Linking vertex stage: Missing entry point: Each stage requires one entry point", 0}}},
        {"AMD",
         "ERROR: 0:12: error(#143) Undeclared identifier: colour\nERROR: error(#273) 1 compilation errors.\n",
         {{12, 0, S::Error, "error(#143) Undeclared identifier: colour", 0},
          {0, 0, S::Error, "error(#273) 1 compilation errors.", 1}}},
        {"Apple",
         "ERROR: 0:4: Use of undeclared identifier 'colour'\n",
         {{4, 0, S::Error, "Use of undeclared identifier 'colour'", 0}}},
    };
    for (const LogCase& c : cases)
        ExpectParsed(c);
}

TEST(ShaderLog, EdgeCases)
{
    // An empty or whitespace-only log yields no messages at all. CR, CRLF, LF and U+2029 each end
    // a line. A number too large for int drops the place to 0 rather than wrapping. When the line
    // is 0, the column is dropped as well: "0:0(7)" gives 0, 0. Severity words match in any case,
    // with blanks around them ignored. Forms that break off, or misspell the severity as "errors",
    // stay Text with the whole line kept.
    const LogCase cases[] = {
        {"empty log", "", {}},
        {"only blank lines", "\n  \n\t\r\n", {}},
        {"CRLF line ends; empty lines still counted",
         "0:3(1): error: a\r\n\r\n0:5(2): warning: b\r\n",
         {{3, 1, S::Error, "a", 0}, {5, 2, S::Warning, "b", 2}}},
        {"lone CR and paragraph separator end lines too",
         "0:3(1): error: a\r0:4(1): error: b\xe2\x80\xa9x",
         {{3, 1, S::Error, "a", 0}, {4, 1, S::Error, "b", 1}, {0, 0, S::Text, "x", 2}}},
        {"no place",
         "Fragment shader failed to compile with the following errors:",
         {{0, 0, S::Text, "Fragment shader failed to compile with the following errors:", 0}}},
        {"zero line and column name no place",
         "0:0(0): error: a\n0:0(7): warning: b\n0:3(0): error: c",
         {{0, 0, S::Error, "a", 0}, {0, 0, S::Warning, "b", 1}, {3, 0, S::Error, "c", 2}}},
        {"numbers past int name no place, leading zeros do not overflow",
         "0:99999999999999999999999(5): error: a\n0:3(99999999999): error: b\n"
         "0:2147483647(1): error: c\n0:2147483648: error: d\nERROR: 0:00000000000000000000012: e\n"
         "99999999999(2) : error C1: f",
         {{0, 0, S::Error, "a", 0},
          {3, 0, S::Error, "b", 1},
          {2147483647, 1, S::Error, "c", 2},
          {0, 0, S::Text, "0:2147483648: error: d", 3},
          {12, 0, S::Error, "e", 4},
          {2, 0, S::Error, "f", 5}}},
        {"cut-off and near-miss forms stay text",
         "0:12(5\n0:12(5): \n0:12(5): errors: x\n0(12) : error\n0:12(: error: y\n(12 : error: z",
         {{0, 0, S::Text, "0:12(5", 0},
          {0, 0, S::Text, "0:12(5):", 1},
          {0, 0, S::Text, "0:12(5): errors: x", 2},
          {0, 0, S::Text, "0(12) : error", 3},
          {0, 0, S::Text, "0:12(: error: y", 4},
          {0, 0, S::Text, "(12 : error: z", 5}}},
        {"severity alone, any case, blanks around",
         "ERROR:\n  Error: 0:3: x  \n\t0:2(4): Warning: y",
         {{0, 0, S::Error, "", 0}, {3, 0, S::Error, "x", 1}, {2, 4, S::Warning, "y", 2}}},
        {"text past ASCII",
         "0:2(1): error: `caf\xc3\xa9' undeclared",
         {{2, 1, S::Error, "`caf\xc3\xa9' undeclared", 0}}},
    };
    for (const LogCase& c : cases)
        ExpectParsed(c);
}

// The error window after a build with the vertex and the fragment stage failing (Mesa's logs
// as captured), then a model that did not open.
const char* const kTwoStagesFailed =
    "Compile error in Vertex Shader\n"                                               // 0
    "0:4(18): error: `colour' undeclared\n"                                          // 1
    "Compile error in Fragment Shader\n"                                             // 2
    "0:1(12): warning: extension `GL_LUMORA_none' unsupported in fragment shader\n"  // 3
    "0:5(22): warning: `f' used uninitialized\n"                                     // 4
    "0:5(27): error: `undefinedThing' undeclared\n"                                  // 5
    "0:5(17): error: operands to arithmetic operators must be numeric\n"             // 6
    "Linking error in Link\n"                                                        // 7
    "error: linking with uncompiled/unspecialized shader\n"                          // 8
    "\n"                                                                             // 9
    "The model /home/u/cube.obj was not opened: it holds no faces to draw.";         // 10

// The geometry stage failing with Mesa's preprocessor log (a blank line of its own at its
// end), then a link log that names a stage; no file message.
const char* const kGeometryAndLink =
    "Compile error in Geometry Shader\n"              // 0
    "0:1(6): preprocessor error: Unterminated #if\n"  // 1
    "\n"                                              // 2
    "Linking error in Link\n"                         // 3
    "error: vertex shader lacks `main'\n"             // 4
    "ERROR: 0:9: fragment stage: x\n"                 // 5
    "error: vertex shader output `shade' declared as type `vec3', but fragment shader input declared as "
    "type `vec4'\n"  // 6
    "";              // 7 (after the final line end)

// The window is built from a header per failed stage ("Compile error in <stage>"), that stage's
// log, then "Linking error in Link" with the link log. After a blank line comes the file message,
// when there is one.
TEST(ErrorWindow, IsWhatTheBuildReportWrites)
{
    BuildReport twoStages;
    twoStages.compileErrors = {CompileErrorMessage("Vertex Shader", "0:4(18): error: `colour' undeclared\n"),
                               CompileErrorMessage("Fragment Shader",
                                                   "0:1(12): warning: extension `GL_LUMORA_none' unsupported in "
                                                   "fragment shader\n0:5(22): warning: `f' used uninitialized\n"
                                                   "0:5(27): error: `undefinedThing' undeclared\n"
                                                   "0:5(17): error: operands to arithmetic operators must be "
                                                   "numeric\n")};
    twoStages.linkLog = "error: linking with uncompiled/unspecialized shader";
    EXPECT_EQ(
        ErrorWindowText(twoStages.Text(), "The model /home/u/cube.obj was not opened: it holds no faces to draw."),
        kTwoStagesFailed);

    BuildReport geometry;
    geometry.compileErrors = {
        CompileErrorMessage("Geometry Shader", "0:1(6): preprocessor error: Unterminated #if\n\n")};
    geometry.linkLog =
        "error: vertex shader lacks `main'\nERROR: 0:9: fragment stage: x\nerror: vertex shader output `shade' "
        "declared as type `vec3', but fragment shader input declared as type `vec4'\n";
    EXPECT_EQ(ErrorWindowText(geometry.Text(), ""), kGeometryAndLink);
}

// Window lines are counted from 0. Headers, the blank separator, the file message, indices past
// the end and negative indices all give {-1, 0, 0}.
TEST(ErrorWindow, LocationOfEachLine)
{
    struct Case {
        const char* window;
        int windowLine;
        ErrorWindowLocation at;
    };
    const Case cases[] = {
        {kTwoStagesFailed, 0, {-1, 0, 0}},  // a header
        {kTwoStagesFailed, 1, {0, 4, 18}},
        {kTwoStagesFailed, 3, {2, 1, 12}},  // warnings point at their lines too
        {kTwoStagesFailed, 5, {2, 5, 27}},
        {kTwoStagesFailed, 6, {2, 5, 17}},
        {kTwoStagesFailed, 8, {-1, 0, 0}},  // the link log names no stage
        {kTwoStagesFailed, 9, {-1, 0, 0}},
        {kTwoStagesFailed, 10, {-1, 0, 0}},  // the file message
        {kTwoStagesFailed, 11, {-1, 0, 0}},  // past the end
        {kTwoStagesFailed, -1, {-1, 0, 0}},
        {kGeometryAndLink, 1, {1, 1, 6}},
        {kGeometryAndLink, 2, {1, 0, 0}},  // in the section: its stage, no line
        {kGeometryAndLink, 4, {0, 0, 0}},  // names the vertex stage itself
        {kGeometryAndLink, 5, {2, 9, 0}},
        {kGeometryAndLink, 6, {-1, 0, 0}},  // names two stages
        {kGeometryAndLink, 7, {-1, 0, 0}},
        // The same windows with CRLF line ends count their lines alike.
        {"Compile error in Vertex Shader\r\n0:1(1): warning: w\r\n0:4(18): error: x\r\n", 2, {0, 4, 18}},
        {"Error would be shown here.", 0, {-1, 0, 0}},
        {"0:4(18): error: before any header\nCompile error in Vertex Shader\n", 0, {-1, 0, 0}},
        {"", 0, {-1, 0, 0}},
    };
    // The whole window and the line index go into the failure text, since the rows share long
    // window constants.
    for (const Case& c : cases)
        EXPECT_EQ(LocationOfErrorLine(c.window, c.windowLine), c.at) << c.window << "\nline " << c.windowLine;
}

// FailedLines gathers the source lines of error messages for one stage and ignores warnings. Lines
// are sorted ascending with duplicates removed: the fragment log listing 9, 3, 9 gives {3, 9}. A
// stage with no section, like geometry in kTwoStagesFailed, gives an empty list.
TEST(ErrorWindow, FailedLinesPerStage)
{
    struct Case {
        const char* window;
        int stage;
        std::vector<int> lines;
    };
    const Case cases[] = {
        {kTwoStagesFailed, 0, {4}},
        {kTwoStagesFailed, 1, {}},
        {kTwoStagesFailed, 2, {5}},  // not the warning's line 1; line 5 once
        {kGeometryAndLink, 1, {1}},
        {kGeometryAndLink, 2, {9}},  // a link line that names its stage and line
        {"Compile error in Fragment Shader\n0(9) : error C1: a\n0(3) : error C1: b\n0(9) : error C1: c\n", 2, {3, 9}},
        // The file message is never read as a log, whatever it says; a blank line inside a
        // section followed by a header does not end it.
        {"Compile error in Vertex Shader\n0:2(1): error: a\n\nCompile error in Fragment Shader\n0:3(1): error: b\n\n"
         "0:7(1): error: not a log",
         2,
         {3}},
        {"Compile error in Vertex Shader\n0:2(1): error: a\n\nCompile error in Fragment Shader\n0:3(1): error: b\n\n",
         0,
         {2}},
    };
    // The stage index is printed with the window, so a failing row can be told apart from another
    // row that uses the same window.
    for (const Case& c : cases)
        EXPECT_EQ(FailedLines(c.window, c.stage), c.lines) << c.window << "\nstage " << c.stage;
}

}  // namespace
