// The project file: written and read back unchanged, other keys kept, paths that leave the
// project's folder refused, broken files refused naming the line of the fault, the bounds
// and the version.

#include "render/core/ProjectFile.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Failures show the project as its file says it.
void PrintTo(const ProjectFile& file, std::ostream* out)
{
    *out << "\n" << WriteProjectFile(file);
}

namespace {

// Builds a channel input from its source and settings; the defaults of linear, clamp and no flip
// are what a read gives a channel that leaves them out, as the hand-written file test shows.
ChannelInput Input(ChannelSource source, ChannelFilter filter = ChannelFilter::Linear,
                   ChannelWrap wrap = ChannelWrap::Clamp, bool flip = false)
{
    ChannelInput input;
    input.source = source;
    input.filter = filter;
    input.wrap = wrap;
    input.flipY = flip;
    return input;
}

// A buffer channel, where index 0 is the one the writer names "buffer A".
ChannelInput BufferInput(int buffer)
{
    ChannelInput input = Input(ChannelSource::Buffer);
    input.buffer = buffer;
    return input;
}

// An image channel with mipmap, repeat and flip, every setting away from the defaults, so a round
// trip shows each one read back.
ChannelInput ImageInput(const std::string& path)
{
    ChannelInput input = Input(ChannelSource::ImageFile, ChannelFilter::Mipmap, ChannelWrap::Repeat, true);
    input.imagePath = path;
    return input;
}

// An input that is kept but not fed: kind holds its name as the file gives it, and path an
// optional file.
ChannelInput OtherInput(const std::string& kind, const std::string& path = "")
{
    ChannelInput input = Input(ChannelSource::Unsupported);
    input.unsupported = kind;
    input.imagePath = path;
    return input;
}

// Channels come as (index, input) pairs, so a test sets only some of the four and the rest stay a
// default ChannelInput.
Pass MakePass(PassKind kind, const std::string& file, std::vector<std::pair<int, ChannelInput>> channels = {})
{
    Pass pass;
    pass.kind = kind;
    pass.file = file;
    for (const auto& [channel, input] : channels)
        pass.channels[size_t(channel)] = input;
    return pass;
}

// Stage 0 is the vertex, 1 the geometry and 2 the fragment path, in the order the layout test
// writes them.
ProjectFile Script(const std::string& base)
{
    ProjectFile file;
    file.stages[0] = base + ".vert";
    file.stages[1] = base + ".geom";
    file.stages[2] = base + ".frag";
    return file;
}

// Every pass, every kind of input, every setting.
ProjectFile FullProject()
{
    ProjectFile file = Script("shaders/wave");
    // Image reads four different sources, Common has a file and no channels, and buffers A to D
    // mix both slots, a flip, two unsupported kinds (one with a file, one without) and a None
    // input with a non-default filter.
    file.project.passes = {
        MakePass(PassKind::Image, "",
                 {{0, BufferInput(0)},
                  {1, ImageInput("textures/noise.png")},
                  {2, Input(ChannelSource::Keyboard, ChannelFilter::Nearest)},
                  {3, BufferInput(3)}}),
        MakePass(PassKind::Common, "wave.common.glsl"),
        MakePass(PassKind::BufferA, "wave.bufferA.glsl",
                 {{0, BufferInput(0)}, {3, Input(ChannelSource::Slot0, ChannelFilter::Mipmap, ChannelWrap::Repeat)}}),
        MakePass(PassKind::BufferB, "wave.bufferB.glsl",
                 {{1, Input(ChannelSource::Slot1, ChannelFilter::Linear, ChannelWrap::Clamp, true)}}),
        MakePass(PassKind::BufferC, "wave.bufferC.glsl", {{2, OtherInput("cubemap", "sky/cube.png")}}),
        MakePass(PassKind::BufferD, "wave.bufferD.glsl",
                 {{0, OtherInput("video")}, {1, Input(ChannelSource::None, ChannelFilter::Nearest)}}),
    };
    return file;
}

// Each project is written, read, and written again: the read must equal the project, the second
// text must match the first byte for byte, and every text ends in a newline.
TEST(ProjectFile, WrittenAndReadBackIsTheSame)
{
    ProjectFile onlyImage = Script("plain");
    // Passes but no stages, with the Image pass using only channel 2.
    ProjectFile noStages;
    noStages.project.passes = {MakePass(PassKind::Image, "", {{2, BufferInput(1)}}),
                               MakePass(PassKind::BufferB, "b.glsl")};
    // Fragment and vertex set, geometry left empty.
    ProjectFile someStages;
    someStages.stages[2] = "x.fs";
    someStages.stages[0] = "x.vs";
    ProjectFile withOthers = FullProject();
    // Kept keys hold compact JSON: nested objects with keys out of order, an escaped string with a
    // non-ASCII letter, an empty object, and an integer above the signed 64-bit range that must
    // come back digit for digit.
    withOthers.otherKeys = {{"uniforms", R"({"speed":0.25,"colour":[1,0.5,0],"on":true,"names":{"z":1,"a":2}})"},
                            {"notes", R"("naïve \"quoted\"\nline")"},
                            {"empty", "{}"},
                            {"big", "12345678901234567890"}};
    // Stage and pass paths with spaces, non-ASCII letters, a leading "./" and a hidden folder, and
    // three unsupported inputs that name no file.
    ProjectFile unusual = Script("with space/ünïcode name");
    unusual.project.passes = {
        MakePass(PassKind::Image, "", {{0, OtherInput("webcam")}, {1, OtherInput("music")}, {2, OtherInput("volume")}}),
        MakePass(PassKind::Common, "./.hidden/c.glsl")};

    for (const ProjectFile& file : {onlyImage, noStages, someStages, FullProject(), withOthers, unusual}) {
        const std::string text = WriteProjectFile(file);
        const ProjectReadResult read = ReadProjectFile(text);
        ASSERT_TRUE(read.ok) << read.error << "\n" << text;
        EXPECT_EQ(read.file, file);
        EXPECT_EQ(WriteProjectFile(read.file), text);
        EXPECT_EQ(text.back(), '\n');
    }
}

// The exact text the writer gives: two-space indents; the version key first, then stages, passes
// and kept keys; each channel on one line with every setting spelled out. A pass with no channels
// has no "channels" key, and the Image pass has no "file".
TEST(ProjectFile, WritesTheDocumentedLayout)
{
    ProjectFile file = Script("wave");
    file.project.passes = {
        MakePass(PassKind::Image, "", {{0, BufferInput(0)}, {1, ImageInput("noise.png")}}),
        MakePass(PassKind::Common, "wave.common.glsl"),
        MakePass(PassKind::BufferA, "wave.bufferA.glsl", {{0, BufferInput(0)}}),
    };
    // A kept key's compact JSON is laid out with the file's own indentation when written.
    file.otherKeys = {{"uniforms", R"({"speed":0.5})"}};
    EXPECT_EQ(WriteProjectFile(file), R"({
  "lumora": 1,
  "stages": {
    "vertex": "wave.vert",
    "geometry": "wave.geom",
    "fragment": "wave.frag"
  },
  "passes": [
    {
      "pass": "Image",
      "channels": [
        {"channel": 0, "input": "buffer A", "filter": "linear", "wrap": "clamp", "flip": false},
        {"channel": 1, "input": "image", "file": "noise.png", "filter": "mipmap", "wrap": "repeat", "flip": true}
      ]
    },
    {
      "pass": "Common",
      "file": "wave.common.glsl"
    },
    {
      "pass": "Buffer A",
      "file": "wave.bufferA.glsl",
      "channels": [
        {"channel": 0, "input": "buffer A", "filter": "linear", "wrap": "clamp", "flip": false}
      ]
    }
  ],
  "uniforms": {
    "speed": 0.5
  }
}
)");
}

// A file as a person writes it: passes out of order, settings left to their defaults, other
// keys before and after the ones read.
TEST(ProjectFile, ReadsAHandWrittenFileInTheProjectsOrder)
{
    // Keys come in another order, there is no Image pass, the one channel leaves filter, wrap and
    // flip out, and unknown keys sit both before and after the ones read.
    const ProjectReadResult read = ReadProjectFile(R"({
  "uniforms": {"b": [1, 2], "a": {"y": null, "x": "é"}},
  "passes": [
    {"pass": "Buffer B", "file": "b.glsl", "channels": [{"input": "buffer A", "channel": 3}]},
    {"pass": "Buffer A", "file": "a.glsl"},
    {"pass": "Common", "file": "c.glsl"}
  ],
  "stages": {"fragment": "s.frag"},
  "lumora": 1,
  "later": 7
})");
    ASSERT_TRUE(read.ok) << read.error;
    ProjectFile want;
    want.stages[2] = "s.frag";
    // The reader puts the passes in project order, Image, Common, Buffer A, Buffer B, and adds an
    // empty Image pass when the file lists none; the omitted channel settings equal BufferInput's
    // defaults.
    want.project.passes = {MakePass(PassKind::Image, ""), MakePass(PassKind::Common, "c.glsl"),
                           MakePass(PassKind::BufferA, "a.glsl"),
                           MakePass(PassKind::BufferB, "b.glsl", {{3, BufferInput(0)}})};
    // Kept keys stay in the file's order with their inner key order, rewritten without spaces.
    want.otherKeys = {{"uniforms", R"({"b":[1,2],"a":{"y":null,"x":"é"}})"}, {"later", "7"}};
    EXPECT_EQ(read.file, want);
}

TEST(ProjectFile, KeepsOtherTopLevelKeysThroughARoundTrip)
{
    const std::string original =
        R"({"lumora": 1, "stages": {}, "uniforms": {"time": {"value": 1.5e-3, "range": [0, 10]}},
                                     "windows": [{"left": -3}], "zero": -0.0})";
    // The three unknown keys, with an exponent, a negative number and -0.0 among their values, are
    // kept in the file's order.
    const ProjectReadResult first = ReadProjectFile(original);
    ASSERT_TRUE(first.ok) << first.error;
    ASSERT_EQ(first.file.otherKeys.size(), 3u);
    EXPECT_EQ(first.file.otherKeys[0].first, "uniforms");
    EXPECT_EQ(first.file.otherKeys[1].first, "windows");
    EXPECT_EQ(first.file.otherKeys[2].first, "zero");
    // The texts a second read gives back must equal the first read's, so a kept value does not
    // drift over round trips.
    const ProjectReadResult second = ReadProjectFile(WriteProjectFile(first.file));
    ASSERT_TRUE(second.ok) << second.error;
    EXPECT_EQ(second.file.otherKeys, first.file.otherKeys);
}

// What the writer is handed outside what the reader gives: written so it reads back.
TEST(ProjectFile, WritesWhatItCannotKeepAsReadable)
{
    // Handed to the writer: a file on the Image pass, a second Image pass, an unsupported input
    // named "keyboard" (which the reader knows as an input) and one with no name, and kept keys
    // that clash with "passes", are not JSON, or repeat.
    ProjectFile file = Script("w");
    file.project.passes = {
        MakePass(PassKind::Image, "ignored.frag", {{0, OtherInput("keyboard")}, {1, OtherInput("")}}),
        MakePass(PassKind::Image, "second.frag")};
    file.otherKeys = {{"passes", "[]"}, {"broken", "{"}, {"kept", "1"}, {"kept", "2"}};
    // Read back, only one Image pass remains and it has no file, both inputs are unsupported under
    // the name "unsupported", and of the kept keys only the first "kept" is left.
    const ProjectReadResult read = ReadProjectFile(WriteProjectFile(file));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.file.project.passes.size(), 1u);
    EXPECT_EQ(read.file.project.passes[0].file, "");
    for (int channel : {0, 1}) {
        EXPECT_EQ(read.file.project.passes[0].channels[channel].source, ChannelSource::Unsupported);
        EXPECT_EQ(read.file.project.passes[0].channels[channel].unsupported, "unsupported");
    }
    const std::vector<std::pair<std::string, std::string>> kept = {{"kept", "1"}};
    EXPECT_EQ(read.file.otherKeys, kept);
}

TEST(ProjectFile, KeepsInputsItDoesNotFeedByName)
{
    // Each name, "Buffer A" included, which differs from the writer's "buffer A" in case, must
    // read as an unsupported input that keeps its name, file and filter, and a further round trip
    // must leave it unchanged.
    for (const char* kind : {"cubemap", "video", "webcam", "music", "musicstream", "mic", "volume", "Buffer A"}) {
        const std::string text = std::string(R"({"lumora": 1, "stages": {}, "passes": [{"pass": "Image", "channels": [
            {"channel": 2, "input": ")") +
                                 kind + R"(", "file": "media/x.bin", "filter": "mipmap"}]}]})";
        const ProjectReadResult read = ReadProjectFile(text);
        ASSERT_TRUE(read.ok) << kind << ": " << read.error;
        const ChannelInput& input = read.file.project.passes[0].channels[2];
        EXPECT_EQ(input.source, ChannelSource::Unsupported) << kind;
        EXPECT_EQ(input.unsupported, kind);
        EXPECT_EQ(input.imagePath, "media/x.bin") << kind;
        EXPECT_EQ(input.filter, ChannelFilter::Mipmap) << kind;
        EXPECT_EQ(ReadProjectFile(WriteProjectFile(read.file)).file, read.file) << kind;
    }
}

TEST(ProjectPaths, StayInsideTheProjectsFolder)
{
    struct Case {
        std::string path;
        bool safe;
    };
    // Accepted: relative paths, a leading "./", dots inside names, a 255-byte name and a 1020-byte
    // path in parts under 200 bytes. Refused: empty or absolute paths, ".." parts, schemes and
    // colons, drives, shares and backslashes, empty or trailing parts, home and variable forms,
    // control and NUL bytes, "...", dot parts followed by a space, a 256-byte name and a 1025-byte
    // path.
    const Case cases[] = {
        {"a.frag", true},
        {"sub/dir/a.frag", true},
        {"./a.frag", true},
        {"a..b.frag", true},
        {".hidden", true},
        {"..hidden", true},
        {"name with spaces.png", true},
        {"ünïcode/名前.png", true},
        {std::string(255, 'n'), true},
        {std::string(1020, 'n').replace(200, 1, "/").replace(400, 1, "/").replace(600, 1, "/").replace(800, 1, "/"),
         true},
        {"", false},
        {"/etc/passwd", false},
        {"/", false},
        {"..", false},
        {"../a.frag", false},
        {"a/..", false},
        {"a/../../b", false},
        {"a/../b", false},
        {"file:x", false},
        {"file:///etc/passwd", false},
        {"http://example.com/a.png", false},
        {"C:\\x", false},
        {"C:x", false},
        {"C:/x", false},
        {"\\\\server\\x", false},
        {"\\x", false},
        {"a\\..\\..\\b", false},
        {"a//b", false},
        {"a/", false},
        {"a/./", false},
        {"~/x", false},
        {"~", false},
        {"$HOME/x", false},
        {"a/${X}", false},
        {"a\nb", false},
        {std::string("a\0b", 3), false},
        {"...", false},
        {"a/. /b", false},
        {"a/.. /b", false},
        {"a.png:stream", false},
        {std::string(256, 'n'), false},
        {std::string(1025, 'n').replace(200, 1, "/").replace(400, 1, "/").replace(600, 1, "/").replace(800, 1, "/"),
         false},
    };
    for (const Case& c : cases) {
        // UnsafePathReason must be empty for exactly the accepted paths, so the reason and the
        // yes-or-no answer never disagree.
        EXPECT_EQ(IsSafeRelativePath(c.path), c.safe) << "\"" << c.path << "\"";
        EXPECT_EQ(UnsafePathReason(c.path).empty(), c.safe) << "\"" << c.path << "\"";
    }
}

// Wherever a file names a path, one that leaves the folder refuses the file, named at its line.
TEST(ProjectPaths, AnUnsafePathRefusesTheFileNamingIt)
{
    const char* places[] = {
        R"({"lumora": 1,
"stages": {"vertex": "v.vert",
"fragment": "PATH"}})",
        R"({"lumora": 1, "stages": {},
"passes": [{"pass": "Common",
"file": "PATH"}]})",
        R"({"lumora": 1, "stages": {}, "passes": [{"pass": "Image", "channels": [
{"channel": 1, "input": "none"},
{"channel": 0, "input": "image", "file": "PATH"}]}]})",
        R"({"lumora": 1, "stages": {}, "passes": [{"pass": "Image", "channels": [
{"channel": 1, "input": "none"},
{"channel": 0, "input": "cubemap", "file": "PATH"}]}]})",
    };
    // The doubled backslashes are JSON escapes, so the paths read are C:\x and \\server\x; the
    // empty path is refused too.
    for (const char* unsafe :
         {"/etc/passwd", "../up.png", "a/../../b", "file:x", "C:\\\\x", "\\\\\\\\server\\\\x", ""}) {
        for (std::string text : places) {
            text.replace(text.find("PATH"), 4, unsafe);
            const ProjectReadResult read = ReadProjectFile(text);
            EXPECT_FALSE(read.ok) << text;
            EXPECT_EQ(read.line, 3) << read.error;
            EXPECT_EQ(read.error.rfind("line 3, column ", 0), 0u) << read.error;
            EXPECT_NE(read.error.find(std::string("\"") + unsafe + "\""), std::string::npos) << read.error;
            EXPECT_EQ(read.file, ProjectFile{}) << text;
        }
    }
}

// Each fault refuses the whole file, and the message leads to its line and column.
TEST(ProjectFile, RefusesABrokenFileNamingTheLine)
{
    // line and column are 0 where a fault belongs to the file as a whole; says is a piece the
    // message must contain.
    struct Case {
        const char* text;
        int line;
        int column;
        const char* says;
    };
    const Case cases[] = {
        // JSON syntax
        {"{\n  \"lumora\": 1,\n  \"stages\": {},\n  \"passes\": [\n    {\"pass\": \"Image\",}\n  ]\n}", 5, 22,
         "not JSON"},
        // the parse stops at the end of the token it cannot take
        {"{\n  \"lumora\": 1\n  \"stages\": {}\n}", 3, 10, "not JSON"},
        {"{\"lumora\": 1,\r\n \"stages\": {}\r\n\r\n x", 4, 2, "not JSON"},
        {"{\"lumora\": 1,\r \"stages\": {}\r\r, // no comments\r}", 4, 3, "not JSON"},
        {"\xEF\xBB\xBF{\"lumora\": 1, \"ü\": \"é\", \"stages\": {}} x", 1, 39, "not JSON"},
        {"{\"lumora\": 1, \"stages\": {}", 1, 27, "not JSON"},
        // a number past a double's range, which the JSON library names without its place
        {"{\"lumora\": 1, \"stages\": {},\n \"x\": \"1e999\", \"y\": [1, 1e999]}", 2, 25,
         "the number 1e999 is too large"},
        {"{\"lumora\": 1, \"stages\": {\"vertex\": \"a\xff.vert\"}}", 1, 38, "not JSON"},
        // values
        {"{\n\"lumora\": 1,\n\"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"none\", \"filter\": \"bilinear\"}]}]}",
         5, 45, "\"bilinear\" is no filter"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"none\", \"wrap\": \"mirror\"}]}]}",
         3, 43, "no wrap"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"none\", \"flip\": \"yes\"}]}]}",
         3, 43, "true or false"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 4, \"input\": \"none\"}]}]}",
         3, 15, "0, 1, 2 or 3"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 1.0, \"input\": \"none\"}]}]}",
         3, 15, "0, 1, 2 or 3"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 1, \"input\": \"none\"},\n  {\"channel\": 1, \"input\": \"keyboard\"}]}]}",
         4, 15, "iChannel1 of Image is given twice"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"input\": \"none\"}]}]}",
         3, 3, "no \"channel\""},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0}]}]}",
         3, 3, "no \"input\""},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"image\"}]}]}",
         3, 3, "names no \"file\""},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"buffer A\", \"file\": \"a.png\"}]}]}",
         3, 47, "names no file"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"\"}]}]}",
         3, 27, "no input"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {\"channel\": 0, \"input\": \"none\", \"filer\": \"linear\"}]}]}",
         3, 44, "unknown key \"filer\""},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  0]}]}",
         3, 3, "a channel is an object"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\": [\n"
         "  {}, {}, {}, {},\n  {}]}]}",
         4, 3, "at most 4 channels"},
        {"{\"lumora\": 1, \"stages\": {},\n\"passes\": [{\"pass\": \"Image\", \"channels\":\n  {}}]}", 3, 3,
         "is a list"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"pass\": \"Image\"},\n  {\"pass\": \"Image\"}]}", 3, 12,
         "Image is listed twice"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"pass\": \"Buffer E\", \"file\": \"e.glsl\"}]}", 2, 12,
         "\"Buffer E\" is no pass"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"file\": \"e.glsl\"}]}", 2, 3, "no \"pass\""},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"pass\": \"Buffer A\"}]}", 2, 3,
         "Buffer A names no \"file\""},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"pass\": \"Image\",\n   \"file\": \"i.frag\"}]}", 3, 12,
         "its text is the fragment stage"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"pass\": \"Common\", \"file\": \"c\", \"channels\": []}]}",
         2, 47, "the Common pass has no channels"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n  {\"pass\": \"Buffer C\", \"file\": 3}]}", 2, 32,
         "a path is a string"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\":\n  {\"pass\": \"Image\"}}", 2, 3, "is a list"},
        {"{\"lumora\": 1, \"stages\": {}, \"passes\": [\n{\"pass\": \"Image\"}, {\"pass\": \"Common\", \"file\": "
         "\"c\"},\n"
         "{\"pass\": \"Buffer A\", \"file\": \"a\"}, {\"pass\": \"Buffer B\", \"file\": \"b\"},\n"
         "{\"pass\": \"Buffer C\", \"file\": \"c\"}, {\"pass\": \"Buffer D\", \"file\": \"d\"},\n"
         "{\"pass\": \"Buffer D\", \"file\": \"d\"}]}",
         5, 1, "at most 6 passes"},
        {"{\"lumora\": 1,\n \"stages\": {\"vertex\": \"v\", \"pixel\": \"p\"}}", 2, 37, "unknown key \"pixel\""},
        {"{\"lumora\": 1,\n \"stages\": [\"v\"]}", 2, 12, "an object naming the stage files"},
        // the file as a whole
        {"{\"stages\": {}}", 0, 0, "no \"lumora\" key"},
        {"[1, 2]", 0, 0, "not a JSON object"},
        {"{\"lumora\": 1}", 0, 0, "no \"stages\""},
        {"", 0, 0, "the file is empty"},
        {" \n\t", 0, 0, "the file is empty"},
    };
    // Every refusal leaves the file empty; a located fault's message starts with "line L, column
    // C", and every message holds the case's words.
    for (const Case& c : cases) {
        const ProjectReadResult read = ReadProjectFile(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.file, ProjectFile{}) << c.text;
        EXPECT_EQ(read.line, c.line) << c.text << "\n" << read.error;
        EXPECT_EQ(read.column, c.column) << c.text << "\n" << read.error;
        if (c.line > 0) {
            EXPECT_EQ(read.error.rfind("line " + std::to_string(c.line) + ", column " + std::to_string(c.column), 0),
                      0u)
                << read.error;
        }
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

TEST(ProjectFile, RefusesLaterVersionsAndVersionsThatAreNone)
{
    struct Case {
        const char* version;
        const char* says;
    };
    const Case cases[] = {
        {"2", "the project is of format 2, written by a later Lumora; this one reads format 1"},
        {"18446744073709551615", "format 18446744073709551615"},
        {"0", "a whole number from 1, not 0"},
        {"-1", "a whole number from 1, not -1"},
        {"1.0", "a whole number from 1, not 1.0"},
        {"\"1\"", "a whole number from 1, not \"1\""},
        {"null", "a whole number from 1, not null"},
    };
    for (const Case& c : cases) {
        // A later version is refused before anything else in it is looked at.
        const std::string text = std::string("{\n  \"stages\": 7,\n  \"lumora\": ") + c.version + "\n}";
        const ProjectReadResult read = ReadProjectFile(text);
        EXPECT_FALSE(read.ok) << c.version;
        EXPECT_EQ(read.line, 3) << read.error;
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
    }
}

TEST(ProjectFile, BoundsItsSizeAndNesting)
{
    const std::string head = R"({"lumora": 1, "stages": {}, "padding": ")";
    const std::string tail = "\"}";
    // The padding brings the text to exactly kMaxProjectFileBytes, which reads; one more byte is
    // refused as larger than 1 MiB.
    const std::string largest = head + std::string(kMaxProjectFileBytes - head.size() - tail.size(), 'x') + tail;
    EXPECT_TRUE(ReadProjectFile(largest).ok);
    const ProjectReadResult tooLarge = ReadProjectFile(largest + " ");
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_NE(tooLarge.error.find("larger than 1 MiB"), std::string::npos) << tooLarge.error;

    // The file's object is the first level.
    auto nested = [](int depth) {
        return R"({"lumora": 1, "stages": {},)"
               "\n"
               R"("deep": )" +
               std::string(size_t(depth - 1), '[') + std::string(size_t(depth - 1), ']') + "}";
    };
    EXPECT_TRUE(ReadProjectFile(nested(64)).ok);
    const ProjectReadResult tooDeep = ReadProjectFile(nested(65));
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_EQ(tooDeep.line, 2);
    EXPECT_EQ(tooDeep.column, 9 + 63);
    EXPECT_NE(tooDeep.error.find("deeper than 64 levels"), std::string::npos) << tooDeep.error;
    // Brackets inside strings are no nesting.
    EXPECT_TRUE(ReadProjectFile(R"({"lumora": 1, "stages": {}, "s": ")" + std::string(100, '[') + "\"}").ok);

    const ProjectReadResult longName = ReadProjectFile(R"({"lumora": 1, "stages": {}, "passes": [{"pass": "Image",
        "channels": [{"channel": 0, "input": ")" + std::string(kMaxInputNameBytes + 1, 'v') +
                                                       "\"}]}]}");
    EXPECT_FALSE(longName.ok);
    EXPECT_EQ(longName.line, 2) << longName.error;
}

// Every cut of a good file is refused at a line inside the cut, or, cut after its last
// bracket, read whole; none reads in part.
TEST(ProjectFile, RefusesEveryTruncationOfAGoodFile)
{
    // Each prefix of the full project's text, from empty to one byte short: the writer ends with
    // "}\n", so only the cut that keeps the last '}' at text.size() - 2 is a whole file, and it
    // must read.
    const std::string text = WriteProjectFile(FullProject());
    for (size_t length = 0; length < text.size(); ++length) {
        const std::string_view cut(text.data(), length);
        const ProjectReadResult read = ReadProjectFile(cut);
        if (cut.find_last_of('}') == text.size() - 2) {
            EXPECT_TRUE(read.ok) << length;
            continue;
        }
        ASSERT_FALSE(read.ok) << length;
        EXPECT_FALSE(read.error.empty());
        if (length > 0) {
            EXPECT_GE(read.line, 1) << length;
            EXPECT_LE(read.line, 1 + int(std::count(cut.begin(), cut.end(), '\n'))) << length;
        }
    }
}

}  // namespace
