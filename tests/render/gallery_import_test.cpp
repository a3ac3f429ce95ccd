// Shaders exported from the gallery: both spellings of its inputs, its ways of naming the
// buffer an input reads, the inputs and passes Lumora does not feed, the sampler defaults,
// and files of another shape refused where they go wrong.

#include "render/core/GalleryImport.h"

#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// Lets gtest print a PassProject when an EXPECT_EQ on projects fails. Each pass gives its name,
// file and code size, then each channel gives its source, buffer, image path and unsupported kind.
// Filter, wrap and flip are written run together as digits, so filter 2, wrap 1 and no flip print
// as 210.
void PrintTo(const PassProject& project, std::ostream* out)
{
    for (const Pass& pass : project.passes) {
        *out << "\n" << PassName(pass.kind) << " \"" << pass.file << "\" code " << pass.code.size() << " bytes:";
        for (const ChannelInput& input : pass.channels)
            *out << " [" << int(input.source) << " " << input.buffer << " \"" << input.imagePath << "\" \""
                 << input.unsupported << "\" " << int(input.filter) << int(input.wrap) << input.flipY << "]";
    }
}

namespace {

// One render pass: type, name, code, its inputs' JSON and its outputs' JSON.
std::string RenderPass(const std::string& type, const std::string& name, const std::string& inputs,
                       const std::string& outputs = "[]", const std::string& code = "void mainImage() {}")
{
    // Splices its arguments into the JSON without escaping. So code must already be JSON string
    // text, which is why ReadsTheCodeUnescaped passes backslash escapes. Inputs and outputs must
    // be JSON lists, or whatever a refusal case wants to feed in.
    return R"({"type": ")" + type + R"(", "name": ")" + name + R"(", "code": ")" + code + R"(", "inputs": )" + inputs +
           R"(, "outputs": )" + outputs + "}";
}

std::string Shader(const std::vector<std::string>& passes)
{
    std::string list;
    for (const std::string& pass : passes)
        list += (list.empty() ? "" : ",\n") + pass;
    return R"({"info": {"name": "Two passes", "id": "abcdef"},
"renderpass": [
)" + list + "]}";
}

// An input as the newer exports write it, and as the older ones do.
std::string NewInput(int channel, const std::string& type, const std::string& id, const std::string& path,
                     const std::string& sampler = "")
{
    // The id goes in raw, so callers quote string ids, leave numeric ones bare, and can try null.
    // The sampler, when given, is a JSON object spliced in as it is. It is left out entirely when
    // empty, which is how the sampler test checks the per-type defaults.
    return R"({"id": )" + id + R"(, "filepath": ")" + path + R"(", "type": ")" + type + R"(", "channel": )" +
           std::to_string(channel) + (sampler.empty() ? "" : ", \"sampler\": " + sampler) + R"(, "published": 1})";
}

// Builds the same input with the older keys src and ctype in place of filepath and type, and with
// no published field; the importer must read both alike.
std::string OldInput(int channel, const std::string& type, const std::string& id, const std::string& path,
                     const std::string& sampler = "")
{
    return R"({"id": )" + id + R"(, "src": ")" + path + R"(", "ctype": ")" + type + R"(", "channel": )" +
           std::to_string(channel) + (sampler.empty() ? "" : ", \"sampler\": " + sampler) + "}";
}

// The sampler the gallery writes on a buffer input. Its values are the buffer defaults the sampler
// test expects, so adding it to the Image pass's input in TwoPasses leaves the imported result
// unchanged.
constexpr const char* kBufferSampler =
    R"({"filter": "linear", "wrap": "clamp", "vflip": "false", "srgb": "false", "internal": "byte"})";

// Buffer A reads itself, the Image pass reads Buffer A, as the gallery writes it.
std::string TwoPasses(bool newer)
{
    // The newer spelling uses string ids and the older one numeric ids. Both describe the same two
    // passes, with Image first in the file and Buffer A's input carrying a placeholder image path.
    if (newer)
        return Shader({RenderPass("image", "Image", "[" + NewInput(0, "buffer", "\"4dXGR8\"", "", kBufferSampler) + "]",
                                  R"([{"id": "4dfGRr", "channel": 0}])"),
                       RenderPass("buffer", "Buffer A",
                                  "[" + NewInput(0, "buffer", "\"4dXGR8\"", "/media/previz/buffer00.png") + "]",
                                  R"([{"id": "4dXGR8", "channel": 0}])", "void mainImage(out vec4 c, vec2 p) {}")});
    return Shader(
        {RenderPass("image", "Image", "[" + OldInput(0, "buffer", "257", "", kBufferSampler) + "]",
                    R"([{"id": 37, "channel": 0}])"),
         RenderPass("buffer", "Buffer A", "[" + OldInput(0, "buffer", "257", "/media/previz/buffer00.png") + "]",
                    R"([{"id": 257, "channel": 0}])", "void mainImage(out vec4 c, vec2 p) {}")});
}

// The project both spellings must import to. Only source and buffer are set on each input, so the
// imported inputs must carry ChannelInput's defaults for everything else. That means Buffer A's
// placeholder path is not kept as an image path, and the buffer sampler adds nothing. The Image
// pass keeps Pass's default kind and comes first.
PassProject TwoPassProject()
{
    ChannelInput readsA;
    readsA.source = ChannelSource::Buffer;
    readsA.buffer = 0;
    Pass image;
    image.code = "void mainImage() {}";
    image.channels[0] = readsA;
    Pass bufferA;
    bufferA.kind = PassKind::BufferA;
    bufferA.code = "void mainImage(out vec4 c, vec2 p) {}";
    bufferA.channels[0] = readsA;
    PassProject project;
    project.passes = {image, bufferA};
    return project;
}

TEST(GalleryImport, ReadsBothSpellingsOfAShaderAlike)
{
    // Each spelling runs the same checks. The streamed messages are evaluated only on failure, so
    // notes.front() is read only when notes holds something.
    for (bool newer : {true, false}) {
        const GalleryImport read = ImportGalleryShader(TwoPasses(newer));
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.project, TwoPassProject()) << (newer ? "newer" : "older");
        EXPECT_TRUE(read.notes.empty()) << read.notes.front();
        EXPECT_EQ(read.name, "Two passes");
        EXPECT_EQ(read.id, "abcdef");
    }
}

TEST(GalleryImport, ReadsEveryFormTheShaderComesIn)
{
    const std::string shader = TwoPasses(true);
    // Tries the shader bare, wrapped in a Shader object, in a one-element list, and first in a
    // list whose later entry holds 0 for its Shader. Every form must import to the same project,
    // so that later entry does not fail the import.
    for (const std::string& text : {shader, "{\"Shader\": " + shader + "}", "[" + shader + "]",
                                    "[{\"Shader\": " + shader + "}, {\"Shader\": 0}]"}) {
        const GalleryImport read = ImportGalleryShader(text);
        ASSERT_TRUE(read.ok) << read.error;
        EXPECT_EQ(read.project, TwoPassProject());
    }
}

// The buffer an input reads, by the outputs the file gives, the gallery's own ids, and its
// placeholder images; the file's own outputs come first.
TEST(GalleryImport, FindsTheBufferAnInputReads)
{
    struct Case {
        std::string input;  // the Image pass's iChannel0
        int buffer;         // -1: none found
    };
    // Measured against the passes below: mine01 and 1001 are the outputs of Buffer B and Buffer D,
    // so the file's own ids give 1 and 3, whether 1001 is written as a number or as text. The
    // gallery's ids place XsXGR8, 259 and XdfGR8 at 1, 2 and 3 although no pass outputs them. An
    // unknown or zero id with the placeholder image buffer01.png or buffer02.png reads buffer 1 or
    // 2. With none of these, the input reads nothing.
    const Case cases[] = {
        {NewInput(0, "buffer", "\"mine01\"", ""), 1},
        {OldInput(0, "buffer", "1001", ""), 3},
        {OldInput(0, "buffer", "\"1001\"", ""), 3},  // a number and its text are one id
        {NewInput(0, "buffer", "\"4dXGR8\"", ""), 0},
        {NewInput(0, "buffer", "\"XsXGR8\"", ""), 1},
        {OldInput(0, "buffer", "259", ""), 2},
        {NewInput(0, "buffer", "\"XdfGR8\"", ""), 3},
        {NewInput(0, "buffer", "\"unknown\"", "/media/previz/buffer01.png"), 1},
        {OldInput(0, "buffer", "0", "/media/previz/buffer02.png"), 2},
        // Buffer C's output claims 258, the gallery's id of Buffer B: the file decides.
        {OldInput(0, "buffer", "258", ""), 2},
        {NewInput(0, "buffer", "\"unknown\"", ""), -1},
        {NewInput(0, "buffer", "null", ""), -1},
    };
    // The file is rebuilt for each case with Image first and Buffers A to D in order, each naming
    // its output id; only the Image pass's first input changes.
    for (const Case& c : cases) {
        const std::string text = Shader({
            RenderPass("image", "Image", "[" + c.input + "]"),
            RenderPass("buffer", "Buffer A", "[]", R"([{"id": "4dXGR8", "channel": 0}])"),
            RenderPass("buffer", "Buffer B", "[]", R"([{"id": "mine01", "channel": 0}])"),
            RenderPass("buffer", "Buffer C", "[]", R"([{"id": 258, "channel": 0}])"),
            RenderPass("buffer", "Buffer D", "[]", R"([{"id": 1001, "channel": 0}])"),
        });
        const GalleryImport read = ImportGalleryShader(text);
        ASSERT_TRUE(read.ok) << read.error;
        const ChannelInput& input = read.project.passes[0].channels[0];
        // An unresolved buffer input keeps "buffer" as its unsupported kind, reads nothing, and
        // leaves exactly one note naming the pass and the channel.
        if (c.buffer < 0) {
            EXPECT_EQ(input.source, ChannelSource::Unsupported) << c.input;
            EXPECT_EQ(input.unsupported, "buffer");
            ASSERT_EQ(read.notes.size(), 1u) << c.input;
            EXPECT_EQ(read.notes[0], "Image, iChannel0: the buffer it reads is not in the file; it reads nothing.");
        } else {
            EXPECT_EQ(input.source, ChannelSource::Buffer) << c.input;
            EXPECT_EQ(input.buffer, c.buffer) << c.input;
            EXPECT_TRUE(read.notes.empty()) << c.input << ": " << read.notes.front();
        }
    }
}

// A buffer pass the file names otherwise is placed by its output's id; an input of a
// buffer the shader lacks is kept, and said.
TEST(GalleryImport, PlacesBuffersByTheirOutputsAndNamesMissingOnes)
{
    // Image reads 259 on iChannel1 and 258 on iChannel3. The file has a buffer named Buf whose
    // output is 259, and a nameless buffer whose output is 9.
    const GalleryImport read = ImportGalleryShader(Shader({
        RenderPass("image", "Image",
                   "[" + OldInput(1, "buffer", "259", "") + ", " + OldInput(3, "buffer", "258", "") + "]"),
        RenderPass("buffer", "Buf", "[]", R"([{"id": 259, "channel": 0}])"),
        RenderPass("buffer", "", "[]", R"([{"id": 9, "channel": 0}])"),
    }));
    ASSERT_TRUE(read.ok) << read.error;
    // Only Image and Buf survive; the nameless pass with output 9 matches no buffer and is
    // dropped.
    ASSERT_EQ(read.project.passes.size(), 2u);
    // Buf is not a buffer name the importer knows, so its output id 259 places it as Buffer C, the
    // same buffer that iChannel1's id 259 resolves to.
    EXPECT_EQ(read.project.passes[1].kind, PassKind::BufferC);
    EXPECT_EQ(read.project.passes[0].channels[1].buffer, 2);
    // The id 258 resolves to Buffer B by the gallery's ids. The input keeps that buffer although
    // no pass fills it, and the first note says so.
    EXPECT_EQ(read.project.passes[0].channels[3].source, ChannelSource::Buffer);
    EXPECT_EQ(read.project.passes[0].channels[3].buffer, 1);
    const std::vector<std::string> notes = {
        "Image, iChannel3: it reads Buffer B, which the shader does not have; it reads nothing.",
        "render pass 3: a buffer that is none of Buffer A to D; it is left out.",
    };
    // Notes follow the order of the file. The pass in the second note is counted from 1 over all
    // the file's passes, Image included, so the nameless one is render pass 3.
    EXPECT_EQ(read.notes, notes);
}

TEST(GalleryImport, KeepsInputsAndPassesItDoesNotFeedNamed)
{
    // Buffer A comes first in the file, with four input kinds the importer does not feed. Cube A,
    // Sound and Light are pass types it drops. Image has four more unfed kinds, one of them with a
    // numeric id.
    const GalleryImport read = ImportGalleryShader(Shader({
        RenderPass("buffer", "Buffer A",
                   "[" + NewInput(0, "cubemap", "\"XdX3zn\"", "/media/a/cube.png") + ", " +
                       NewInput(1, "video", "\"4df3zn\"", "/media/a/v.webm") + ", " + OldInput(2, "webcam", "31", "") +
                       ", " + NewInput(3, "musicstream", "\"x\"", "https://m") + "]",
                   R"([{"id": "4dXGR8", "channel": 0}])"),
        RenderPass("cubemap", "Cube A", "[]"),
        RenderPass("image", "Image",
                   "[" + NewInput(0, "music", "\"a\"", "") + ", " + NewInput(1, "mic", "\"b\"", "") + ", " +
                       NewInput(2, "volume", "\"c\"", "/media/a/v.bin") + ", " + NewInput(3, "hologram", "1", "") +
                       "]"),
        RenderPass("sound", "Sound", "[]"),
        RenderPass("light field", "Light", "[]"),
    }));
    ASSERT_TRUE(read.ok) << read.error;
    // Only Image and Buffer A remain, and Image is put first although the file lists it third.
    ASSERT_EQ(read.project.passes.size(), 2u);
    EXPECT_EQ(read.project.passes[0].kind, PassKind::Image);
    EXPECT_EQ(read.project.passes[1].kind, PassKind::BufferA);
    // Indexed by pass as imported, so row 0 holds Image's inputs and row 1 holds Buffer A's. Each
    // unsupported input keeps its type text as given, including hologram.
    const char* kinds[2][4] = {{"music", "mic", "volume", "hologram"}, {"cubemap", "video", "webcam", "musicstream"}};
    for (int pass = 0; pass < 2; ++pass) {
        for (int channel = 0; channel < 4; ++channel) {
            const ChannelInput& input = read.project.passes[size_t(pass)].channels[size_t(channel)];
            EXPECT_EQ(input.source, ChannelSource::Unsupported);
            EXPECT_EQ(input.unsupported, kinds[pass][channel]);
            // Paths given on the cubemap, video, musicstream and volume inputs are dropped, not
            // kept as images.
            EXPECT_EQ(input.imagePath, "");
        }
    }
    // Notes come in the order of the file, pass by pass and channel by channel, not in the
    // imported order. A dropped pass is named by its own name.
    const std::vector<std::string> notes = {
        "Buffer A, iChannel0: cubemap input is not supported; it reads nothing.",
        "Buffer A, iChannel1: video input is not supported; it reads nothing.",
        "Buffer A, iChannel2: webcam input is not supported; it reads nothing.",
        "Buffer A, iChannel3: musicstream input is not supported; it reads nothing.",
        "Cube A: cube map passes are not supported; it is left out.",
        "Image, iChannel0: music input is not supported; it reads nothing.",
        "Image, iChannel1: mic input is not supported; it reads nothing.",
        "Image, iChannel2: volume input is not supported; it reads nothing.",
        "Image, iChannel3: hologram input is not supported; it reads nothing.",
        "Sound: sound passes are not supported; it is left out.",
        "Light: light field passes are not supported; it is left out.",
    };
    EXPECT_EQ(read.notes, notes);
}

TEST(GalleryImport, TakesTheGallerysSamplerWhereTheFileGivesNone)
{
    struct Case {
        std::string input;
        ChannelFilter filter;
        ChannelWrap wrap;
        bool flip;
    };
    using F = ChannelFilter;
    using W = ChannelWrap;
    // The first four cases give no sampler and show each type's default: texture is mipmap, repeat
    // and flipped; buffer is linear, clamp and unflipped; keyboard is nearest and clamp; cubemap,
    // though unsupported, is linear and clamp. The rest override key by key. A key left out or set
    // to null keeps the type's default, and vflip is read from a string or from a JSON boolean.
    const Case cases[] = {
        {NewInput(0, "texture", "1", "/media/a/t.png"), F::Mipmap, W::Repeat, true},
        {NewInput(0, "buffer", "257", ""), F::Linear, W::Clamp, false},
        {NewInput(0, "keyboard", "33", ""), F::Nearest, W::Clamp, false},
        {NewInput(0, "cubemap", "3", ""), F::Linear, W::Clamp, false},
        {NewInput(0, "texture", "1", "t.png", "{}"), F::Mipmap, W::Repeat, true},
        {NewInput(0, "texture", "1", "t.png", R"({"filter": "nearest"})"), F::Nearest, W::Repeat, true},
        {NewInput(0, "texture", "1", "t.png", R"({"filter": "linear", "wrap": "clamp", "vflip": "false"})"), F::Linear,
         W::Clamp, false},
        {NewInput(0, "texture", "1", "t.png", R"({"vflip": false})"), F::Mipmap, W::Repeat, false},
        {NewInput(0, "buffer", "257", "", R"({"filter": "mipmap", "wrap": "repeat", "vflip": "true"})"), F::Mipmap,
         W::Repeat, true},
        {NewInput(0, "buffer", "257", "", R"({"vflip": true})"), F::Linear, W::Clamp, true},
        {NewInput(0, "keyboard", "33", "", R"({"filter": null, "wrap": "repeat"})"), F::Nearest, W::Repeat, false},
    };
    for (const Case& c : cases) {
        // Each case imports a lone Image pass, and ok must hold even where the buffer read is not
        // in the file.
        const GalleryImport read = ImportGalleryShader(Shader({RenderPass("image", "Image", "[" + c.input + "]")}));
        ASSERT_TRUE(read.ok) << read.error;
        const ChannelInput& input = read.project.passes[0].channels[0];
        EXPECT_EQ(input.filter, c.filter) << c.input;
        EXPECT_EQ(input.wrap, c.wrap) << c.input;
        EXPECT_EQ(input.flipY, c.flip) << c.input;
    }
}

TEST(GalleryImport, NamesSamplerSettingsItDoesNotKnowAndUsesTheDefault)
{
    // Each of the three keys carries a value the importer does not know, and the wrap value is not
    // even a string.
    const GalleryImport read = ImportGalleryShader(Shader({RenderPass(
        "image", "Image",
        "[" + NewInput(2, "texture", "1", "t.png", R"({"filter": "anisotropic", "wrap": 1, "vflip": "maybe"})") +
            "]")}));
    ASSERT_TRUE(read.ok) << read.error;
    const ChannelInput& input = read.project.passes[0].channels[2];
    // Each unknown setting falls back to the texture default: mipmap, repeat and flipped. Each
    // also leaves a note, in the order filter, wrap, vflip; a note quotes a string value and
    // writes the number 1 bare.
    EXPECT_EQ(input.filter, ChannelFilter::Mipmap);
    EXPECT_EQ(input.wrap, ChannelWrap::Repeat);
    EXPECT_TRUE(input.flipY);
    const std::vector<std::string> notes = {
        "Image, iChannel2: filter \"anisotropic\" is unknown; mipmap is used.",
        "Image, iChannel2: wrap 1 is unknown; repeat is used.",
        "Image, iChannel2: vflip \"maybe\" is unknown; true is used.",
    };
    EXPECT_EQ(read.notes, notes);
}

// A texture becomes the base name of its file, never a folder the file names.
TEST(GalleryImport, KeepsOnlyTheBaseNameOfATexture)
{
    struct Case {
        std::string path;
        std::string image;  // "": refused, named in a note
    };
    // The base name is what follows the last slash or backslash, so the relative climb, the drive
    // path and the URL all come down to their file name. The C++ literal doubles each backslash
    // twice, so the JSON holds escaped backslashes. An empty path, one ending in a slash, one
    // ending in .., and a name holding a colon are refused: the input becomes an unsupported
    // texture and one note is left.
    const Case cases[] = {
        {"/media/a/0123abcd.jpg", "0123abcd.jpg"},
        {"wood.png", "wood.png"},
        {"../../../etc/passwd", "passwd"},
        {"C:\\\\Users\\\\me\\\\rock.png", "rock.png"},
        {"https://example.com/x/grass.jpg", "grass.jpg"},
        {"", ""},
        {"/media/a/", ""},
        {"/media/..", ""},
        {"stream.png:x", ""},
    };
    for (const Case& c : cases) {
        const GalleryImport read = ImportGalleryShader(
            Shader({RenderPass("image", "Image", "[" + OldInput(1, "texture", "5", c.path) + "]")}));
        ASSERT_TRUE(read.ok) << read.error;
        const ChannelInput& input = read.project.passes[0].channels[1];
        if (c.image.empty()) {
            EXPECT_EQ(input.source, ChannelSource::Unsupported) << c.path;
            EXPECT_EQ(input.unsupported, "texture");
            EXPECT_EQ(input.imagePath, "");
            const std::vector<std::string> notes = {
                "Image, iChannel1: the texture names no file to look for; it reads nothing."};
            EXPECT_EQ(read.notes, notes) << c.path;
        } else {
            EXPECT_EQ(input.source, ChannelSource::ImageFile) << c.path;
            EXPECT_EQ(input.imagePath, c.image);
            EXPECT_TRUE(read.notes.empty()) << c.path;
        }
    }
}

TEST(GalleryImport, KeepsTheCommonTextAndGivesItNoInputs)
{
    const GalleryImport read = ImportGalleryShader(Shader({
        RenderPass("common", "Common", "[" + NewInput(0, "keyboard", "1", "") + "]", "[]", "float f() { return 1.0; }"),
        RenderPass("image", "Image", "[]"),
    }));
    ASSERT_TRUE(read.ok) << read.error;
    ASSERT_EQ(read.project.passes.size(), 2u);
    // The Common pass comes before Image in the file but is imported second. Its code is kept as
    // it is, and its keyboard input is dropped, so channel 0 equals a default ChannelInput.
    EXPECT_EQ(read.project.passes[1].kind, PassKind::Common);
    EXPECT_EQ(read.project.passes[1].code, "float f() { return 1.0; }");
    EXPECT_EQ(read.project.passes[1].channels[0], ChannelInput{});
}

// The code as the JSON escapes it, read back as the text.
TEST(GalleryImport, ReadsTheCodeUnescaped)
{
    const GalleryImport read = ImportGalleryShader(
        Shader({RenderPass("image", "Image", "[]", "[]", R"(// \u00e9t\u00e9\r\nvoid mainImage() {\n\t\"x\";\n})")}));
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.project.passes[0].code, "// \xC3\xA9t\xC3\xA9\r\nvoid mainImage() {\n\t\"x\";\n}");
}

TEST(GalleryImport, RefusesWhatIsNoShaderNamingWhere)
{
    struct Case {
        std::string text;
        int line;
        const char* says;
    };
    const std::string image = RenderPass("image", "Image", "[]");
    const Case cases[] = {
        {"not json", 1, "it is not JSON"},
        {"{\"Shader\":\n{\"renderpass\": [\n  {\"type\": \"image\" \"name\": \"Image\"}]}}", 3, "it is not JSON"},
        {"", 0, "the file is empty"},
        {"{\"renderpass\": [\n{\"type\": \"image\", \"inputs\": [{\"channel\": -1e400}]}]}", 2,
         "the number -1e400 is too large"},
        {"{\"Error\": \"Shader not found\"}", 1, "the gallery answered with an error: \"Shader not found\""},
        {"{\"shader\": {}}", 0, "no \"renderpass\" list"},
        {"[]", 0, "it is an empty list"},
        {"[1]", 1, "no \"renderpass\" list"},
        {"{\"info\": {},\n\"renderpass\": {}}", 2, "\"renderpass\" is a list"},
        {"{\"renderpass\": []}", 1, "no Image pass"},
        {"{\"renderpass\": [\n" + RenderPass("buffer", "Buffer A", "[]") + "]}", 1, "no Image pass"},
        {"{\"renderpass\": [" + image + ",\n" + image + "]}", 2, "a second Image pass"},
        {"{\"renderpass\": [" + image + ",\n 7]}", 2, "a render pass is an object"},
        {"{\"renderpass\": [\n" + RenderPass("image", "Image", "[{\"channel\": 4, \"type\": \"keyboard\"}]") + "]}", 2,
         "\"channel\" is 0, 1, 2 or 3, not 4"},
        {"{\"renderpass\": [\n" + RenderPass("image", "Image", "[{\"channel\": 0}]") + "]}", 2, "no \"type\""},
        {"{\"renderpass\": [\n" +
             RenderPass("image", "Image",
                        "[{\"channel\": 1, \"type\": \"keyboard\"},\n{\"channel\": 1, \"type\": \"keyboard\"}]") +
             "]}",
         3, "iChannel1 of Image is given twice"},
        {"{\"renderpass\": [\n" + RenderPass("image", "Image", "[{},{},{},{},\n{}]") + "]}", 3, "at most 4 inputs"},
        {"{\"renderpass\": [\n" + RenderPass("image", "Image", "{}") + "]}", 2, "\"inputs\" is a list"},
        {"{\"renderpass\": [\n{\"type\": \"image\", \"code\": 5}]}", 2, "the code is a string"},
        {"{\"renderpass\": [" + image + ",\n" + image + "," + image + "," + image + "," + image + "," + image + "," +
             image + "," + image + ",\n" + image + "]}",
         3, "at most 8 render passes"},
    };
    for (const Case& c : cases) {
        const GalleryImport read = ImportGalleryShader(c.text);
        EXPECT_FALSE(read.ok) << c.text;
        EXPECT_EQ(read.line, c.line) << c.text << "\n" << read.error;
        if (c.line > 0) {
            EXPECT_EQ(read.error.rfind("line " + std::to_string(c.line) + ", column ", 0), 0u) << read.error;
        }
        EXPECT_NE(read.error.find(c.says), std::string::npos) << read.error;
        // A refusal keeps nothing: the project has one pass, as a default PassProject does in the
        // truncation test, and there are no notes and no name.
        EXPECT_TRUE(read.project.passes.size() == 1 && read.notes.empty() && read.name.empty()) << c.text;
    }
}

TEST(GalleryImport, BoundsItsSizeAndItsCode)
{
    const std::string head = R"({"renderpass": [{"type": "image", "code": ")";
    const std::string tail = "\"}]}";
    // A code of exactly kMaxGalleryCodeBytes imports and is kept whole; one byte more is refused
    // with a message naming 1 MiB.
    const std::string longest = head + std::string(kMaxGalleryCodeBytes, 'x') + tail;
    const GalleryImport read = ImportGalleryShader(longest);
    ASSERT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.project.passes[0].code.size(), kMaxGalleryCodeBytes);
    const GalleryImport tooLong = ImportGalleryShader(head + std::string(kMaxGalleryCodeBytes + 1, 'x') + tail);
    EXPECT_FALSE(tooLong.ok);
    EXPECT_NE(tooLong.error.find("Image's code is longer than 1 MiB"), std::string::npos) << tooLong.error;

    // Pads the accepted file with spaces up to exactly kMaxGalleryFileBytes, which still imports;
    // one more space is refused for size.
    const std::string padded = longest + std::string(kMaxGalleryFileBytes - longest.size(), ' ');
    EXPECT_TRUE(ImportGalleryShader(padded).ok);
    const GalleryImport tooLarge = ImportGalleryShader(padded + " ");
    EXPECT_FALSE(tooLarge.ok);
    EXPECT_NE(tooLarge.error.find("larger than 4 MiB"), std::string::npos) << tooLarge.error;

    // The outer object plus 64 brackets nest 65 levels deep. The error is about depth although the
    // brackets are never closed, so the depth limit is met before the missing closers are.
    const GalleryImport tooDeep = ImportGalleryShader(R"({"renderpass": [], "x": )" + std::string(64, '[') + "]");
    EXPECT_FALSE(tooDeep.ok);
    EXPECT_NE(tooDeep.error.find("deeper than 64 levels"), std::string::npos) << tooDeep.error;

    // Name and id are for showing: cut short and made plain.
    const GalleryImport named = ImportGalleryShader(R"({"info": {"name": "a\u0007b)" + std::string(300, 'n') +
                                                    R"(", "id": 5}, "renderpass": [{"type": "image"}]})");
    ASSERT_TRUE(named.ok) << named.error;
    // The control character becomes ?, and the name is cut to 256 characters with ... added, 259
    // in all. The numeric id 5 gives no id at all.
    EXPECT_EQ(named.name, "a?b" + std::string(253, 'n') + "...");
    EXPECT_EQ(named.id, "");
}

TEST(GalleryImport, RefusesEveryTruncationOfAGoodFile)
{
    const std::string text = TwoPasses(false);
    // length runs from 0 to size - 2, so every cut drops at least the final closing brace, and the
    // empty text is tried too.
    for (size_t length = 0; length + 1 < text.size(); ++length) {
        const std::string_view cut(text.data(), length);
        const GalleryImport read = ImportGalleryShader(cut);
        ASSERT_FALSE(read.ok) << length;
        EXPECT_FALSE(read.error.empty());
        // A failed import returns the default project, not a partial one.
        EXPECT_EQ(read.project, PassProject{});
        if (length > 0) {
            // The empty cut names no line. Any other cut must name a line between 1 and the number
            // of lines the cut holds, so the error never points past the text given.
            EXPECT_GE(read.line, 1) << length;
            EXPECT_LE(read.line, 1 + int(std::count(cut.begin(), cut.end(), '\n'))) << length;
        }
    }
}

}  // namespace
