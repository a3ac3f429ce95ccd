/*
 * Reads and writes the JSON project file: the format version, the stage file paths, the passes
 * with their channel inputs, and any top-level keys this reader does not read. ReadProjectFile
 * first checks the size and nesting of the raw text, then parses it, then walks the tree through
 * ReadRoot. Each check throws Refused with the JSON path at fault, and a single catch turns that
 * into a message placed at a line and column by finding the path again in the text.
 * WriteProjectFile builds the text by hand in one fixed layout, passing each input through Written
 * so that the written file reads back equal.
 */
#include "render/core/ProjectFile.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <initializer_list>
#include <optional>

#include <nlohmann/json.hpp>

#include "render/core/JsonPlace.h"

namespace {

// Keeps the order of the keys, so that the top-level keys this version does not read, and
// the objects inside them, are written back in the order they came.
using Json = nlohmann::ordered_json;

// Deeper nesting than any project needs; it bounds the recursion of dumping what is kept.
constexpr int kMaxNesting = 64;
// The longest single name between two slashes that UnsafePathReason accepts.
constexpr size_t kMaxNameBytes = 255;
// How many bytes of an offending value a message quotes before it is cut short.
constexpr size_t kShownBytes = 40;

// Index i names ProjectFile::stages[i], both when reading and when writing.
constexpr const char* kStageKeys[3] = {"vertex", "geometry", "fragment"};
// Named turns the index of the matched name straight into the enum value, so these lists must
// follow the order of ChannelFilter and ChannelWrap.
constexpr const char* kFilterNames[] = {"nearest", "linear", "mipmap"};
constexpr const char* kWrapNames[] = {"clamp", "repeat"};
// Index i is the name of ChannelInput::buffer value i, both when reading and when writing.
constexpr const char* kBufferInputs[kBufferPassCount] = {"buffer A", "buffer B", "buffer C", "buffer D"};
// The top-level keys read into ProjectFile. Any other top-level key goes to otherKeys, and the
// writer skips kept keys that carry one of these names.
constexpr std::string_view kReadKeys[] = {"lumora", "stages", "passes"};

// What the reader refuses, and the value at fault; thrown inside the reader only.
struct Refused {
    JsonPath path;
    std::string message;
};

[[noreturn]] void Refuse(JsonPath path, std::string message)
{
    // Unwinds from any depth of the reader to the one catch in ReadProjectFile.
    throw Refused{std::move(path), std::move(message)};
}

std::string Quoted(const std::string& text)
{
    // Dumping the string as JSON gives it quotes and escapes. Invalid UTF-8 is replaced rather
    // than thrown on, so building a message cannot itself throw.
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A value as a message shows it: its JSON, escaped, cut short.
std::string Shown(const Json& value)
{
    return CutShort(value.dump(-1, ' ', false, Json::error_handler_t::replace), kShownBytes);
}

template <size_t N>
std::string Listed(const char* const (&names)[N])
{
    std::string list;
    for (size_t i = 0; i < N; ++i)
        list += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + Quoted(names[i]);
    return list;
}

const Json* Member(const Json& object, const char* key)
{
    // The pointer points into the tree and stays valid while the tree does. A null result tells an
    // absent key apart from a present value, even a JSON null.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

void OnlyKeys(const Json& object, const JsonPath& path, std::initializer_list<std::string_view> keys,
              const std::string& what)
{
    // Refuses at the first unknown key in the object's own order, naming that key and every key
    // the object takes.
    for (const auto& item : object.items()) {
        if (std::find(keys.begin(), keys.end(), item.key()) != keys.end())
            continue;
        std::string known;
        for (std::string_view key : keys)
            known += (known.empty() ? "" : ", ") + Quoted(std::string(key));
        Refuse(Into(path, item.key()),
               "unknown key " + Shown(item.key()) + " in " + what + " (it takes " + known + ")");
    }
}

const std::string& String(const Json& value, const JsonPath& path, const std::string& what)
{
    if (!value.is_string())
        Refuse(path, what + " is a string, not " + Shown(value));
    // get_ref would throw on a value that is not a string; the check above rules that out.
    return value.get_ref<const std::string&>();
}

std::string RelativePath(const Json& value, const JsonPath& path)
{
    const std::string& text = String(value, path, "a path");
    // Only paths that UnsafePathReason accepts are taken, so the writer's assertions hold for any
    // project that was read from a file.
    if (const std::string why = UnsafePathReason(text); !why.empty())
        Refuse(path, "the path " + Shown(value) + " is refused: " + why +
                         "; a project names its files relative to its own folder, inside it");
    return text;
}

// A whole number in [low, high], or nothing for a value of any other kind or size.
std::optional<int64_t> WholeNumber(const Json& value, int64_t low, int64_t high)
{
    int64_t n = 0;
    // An unsigned value above INT64_MAX is capped before the range check: 2^64-1 becomes
    // INT64_MAX. A float such as 1.0 is neither kind and gives nothing.
    if (value.is_number_unsigned())
        n = value.get<uint64_t>() > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(value.get<uint64_t>());
    else if (value.is_number_integer())
        n = value.get<int64_t>();
    else
        return std::nullopt;
    if (n < low || n > high)
        return std::nullopt;
    return n;
}

template <typename Enum, size_t N>
Enum Named(const Json& value, const JsonPath& path, const char* const (&names)[N], const std::string& what)
{
    const std::string& text = String(value, path, what);
    // The enum value is the index of the matched name: "mipmap" gives ChannelFilter(2).
    for (size_t i = 0; i < N; ++i)
        if (text == names[i])
            return Enum(i);
    Refuse(path, Shown(value) + " is no " + what + "; it is " + Listed(names));
}

// ---- Reading ----

// Whether name is one the reader keeps as an input it does not feed.
bool IsOtherInputName(std::string_view name)
{
    // Lists every name ReadSource reads as a known input, so a kept name can never read back as a
    // known input.
    static constexpr std::string_view kNames[] = {"none",     "slot 0",   "slot 1",   "image",   "buffer A",
                                                  "buffer B", "buffer C", "buffer D", "keyboard"};
    // The cast to unsigned keeps the bytes of multi-byte UTF-8 characters from counting as control
    // characters.
    const bool plain = std::none_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20; });
    return plain && !name.empty() && name.size() <= kMaxInputNameBytes &&
           std::find(std::begin(kNames), std::end(kNames), name) == std::end(kNames);
}

// An unsupported input's name as written: one the reader would take for another input, or
// refuse, becomes "unsupported".
std::string WrittenName(const std::string& name)
{
    // Keeps the write-then-read cycle stable: an Unsupported input named "keyboard", or named
    // nothing at all, is written as "unsupported" and reads back as Unsupported.
    return IsOtherInputName(name) ? name : "unsupported";
}

void ReadVersion(const Json& root)
{
    const Json* version = Member(root, "lumora");
    if (!version)
        Refuse({}, "this is not a Lumora project file: it has no \"lumora\" key");
    const JsonPath path = {{"lumora", -1}};
    // A version of 0, a negative number, a fraction or a string all fail this check. Only a
    // version that is too new reaches the second message.
    const std::optional<int64_t> number = WholeNumber(*version, 1, INT64_MAX);
    if (!number)
        Refuse(path, "\"lumora\" is the format's version, a whole number from 1, not " + Shown(*version));
    if (*number > kProjectFormat)
        Refuse(path, "the project is of format " + Shown(*version) +
                         ", written by a later Lumora; this one reads format " + std::to_string(kProjectFormat) +
                         " and earlier");
}

void ReadStages(const Json& root, ProjectFile& file)
{
    const Json* stages = Member(root, "stages");
    if (!stages)
        Refuse({}, "the project names no \"stages\"");
    const JsonPath path = {{"stages", -1}};
    if (!stages->is_object())
        Refuse(path, "\"stages\" is an object naming the stage files, not " + Shown(*stages));
    // Stage names are checked before any value is read. A stage that is left out keeps its empty
    // default.
    OnlyKeys(*stages, path, {kStageKeys[0], kStageKeys[1], kStageKeys[2]}, "\"stages\"");
    for (int stage = 0; stage < 3; ++stage)
        if (const Json* name = Member(*stages, kStageKeys[stage]))
            file.stages[stage] = RelativePath(*name, Into(path, kStageKeys[stage]));
}

// The input's kind, and its file where it names one.
void ReadSource(const Json& entry, const JsonPath& path, ChannelInput& input)
{
    const Json* kind = Member(entry, "input");
    if (!kind)
        Refuse(path, "the channel has no \"input\"");
    const std::string& name = String(*kind, Into(path, "input"), "an input");
    // Found up front so the chain below can test it. Its offset from the start is the buffer
    // index: "buffer C" gives 2.
    const auto buffer = std::find(std::begin(kBufferInputs), std::end(kBufferInputs), name);
    if (name == "none") {
        input.source = ChannelSource::None;
    } else if (name == "slot 0" || name == "slot 1") {
        input.source = name == "slot 0" ? ChannelSource::Slot0 : ChannelSource::Slot1;
    } else if (name == "image") {
        input.source = ChannelSource::ImageFile;
    } else if (buffer != std::end(kBufferInputs)) {
        input.source = ChannelSource::Buffer;
        input.buffer = int(buffer - std::begin(kBufferInputs));
    } else if (name == "keyboard") {
        input.source = ChannelSource::Keyboard;
    } else {
        // An input of a later Lumora or of an import: kept by name, fed nothing.
        if (!IsOtherInputName(name))
            Refuse(Into(path, "input"), Shown(*kind) + " is no input: an input's name is 1 to " +
                                            std::to_string(kMaxInputNameBytes) + " bytes, no control characters");
        input.source = ChannelSource::Unsupported;
        input.unsupported = name;
    }
    const Json* file = Member(entry, "file");
    // Only image and unsupported inputs may name a file, and only the image input must name one.
    const bool takesFile = input.source == ChannelSource::ImageFile || input.source == ChannelSource::Unsupported;
    if (file && !takesFile)
        Refuse(Into(path, "file"), "a " + Quoted(name) + " input names no file");
    if (!file && input.source == ChannelSource::ImageFile)
        Refuse(path, "the image input names no \"file\"");
    if (file)
        input.imagePath = RelativePath(*file, Into(path, "file"));
}

// Reads one entry of a pass's "channels"; gives its channel's index.
int ReadChannel(const Json& entry, const JsonPath& path, ChannelInput& input)
{
    if (!entry.is_object())
        Refuse(path, "a channel is an object, not " + Shown(entry));
    // Stray keys are refused before any value is read, so an entry with a stray key is refused for
    // that key.
    OnlyKeys(entry, path, {"channel", "input", "file", "filter", "wrap", "flip"}, "a channel");
    const Json* index = Member(entry, "channel");
    if (!index)
        Refuse(path, "the channel has no \"channel\" index (0 to 3)");
    const std::optional<int64_t> channel = WholeNumber(*index, 0, kChannelCount - 1);
    if (!channel)
        Refuse(Into(path, "channel"), "\"channel\" is 0, 1, 2 or 3, not " + Shown(*index));
    ReadSource(entry, path, input);
    if (const Json* filter = Member(entry, "filter"))
        input.filter = Named<ChannelFilter>(*filter, Into(path, "filter"), kFilterNames, "filter");
    if (const Json* wrap = Member(entry, "wrap"))
        input.wrap = Named<ChannelWrap>(*wrap, Into(path, "wrap"), kWrapNames, "wrap");
    if (const Json* flip = Member(entry, "flip")) {
        if (!flip->is_boolean())
            Refuse(Into(path, "flip"), "\"flip\" is true or false, not " + Shown(*flip));
        input.flipY = flip->get<bool>();
    }
    return int(*channel);
}

void ReadChannels(const Json& channels, const JsonPath& path, Pass& pass)
{
    if (!channels.is_array())
        Refuse(path, "\"channels\" is a list, not " + Shown(channels));
    // Five or more entries cannot each take a distinct channel, so the path of the fifth entry is
    // the one named.
    if (channels.size() > size_t(kChannelCount))
        Refuse(Into(path, kChannelCount), "a pass has at most " + std::to_string(kChannelCount) + " channels");
    // A channel missing from the list keeps the default input, which reads as None.
    bool given[kChannelCount] = {};
    for (int i = 0; i < int(channels.size()); ++i) {
        ChannelInput input;
        const int channel = ReadChannel(channels[size_t(i)], Into(path, i), input);
        // When two entries give the same channel, the refusal falls on the second one.
        if (given[channel])
            Refuse(Into(Into(path, i), "channel"),
                   "iChannel" + std::to_string(channel) + " of " + PassName(pass.kind) + " is given twice");
        given[channel] = true;
        pass.channels[size_t(channel)] = input;
    }
}

Pass ReadPass(const Json& entry, const JsonPath& path)
{
    if (!entry.is_object())
        Refuse(path, "a pass is an object, not " + Shown(entry));
    const Json* name = Member(entry, "pass");
    if (!name)
        Refuse(path, "the pass has no \"pass\" name");
    // A name that is not a string gets the same refusal as an unknown name.
    const std::optional<PassKind> kind =
        name->is_string() ? PassNamed(name->get_ref<const std::string&>()) : std::nullopt;
    if (!kind)
        Refuse(Into(path, "pass"), Shown(*name) + " is no pass; it is \"Image\", \"Common\" or \"Buffer A\" to \"D\"");
    Pass pass;
    pass.kind = *kind;
    // Each kind checks its forbidden key first, so the message says why the key is refused instead
    // of OnlyKeys calling it merely unknown.
    if (pass.kind == PassKind::Image) {
        if (Member(entry, "file"))
            Refuse(Into(path, "file"), "the Image pass names no file: its text is the fragment stage");
        OnlyKeys(entry, path, {"pass", "channels"}, "the Image pass");
    } else if (pass.kind == PassKind::Common) {
        if (Member(entry, "channels"))
            Refuse(Into(path, "channels"), "the Common pass has no channels: it is text put in front of every pass");
        OnlyKeys(entry, path, {"pass", "file"}, "the Common pass");
    } else {
        OnlyKeys(entry, path, {"pass", "file", "channels"}, "a buffer pass");
    }
    if (pass.kind != PassKind::Image) {
        const Json* file = Member(entry, "file");
        if (!file)
            Refuse(path, std::string(PassName(pass.kind)) + " names no \"file\"");
        pass.file = RelativePath(*file, Into(path, "file"));
    }
    if (const Json* channels = Member(entry, "channels"))
        ReadChannels(*channels, Into(path, "channels"), pass);
    return pass;
}

void ReadPasses(const Json& root, PassProject& project)
{
    // Indexed by int(PassKind): Image is 0, Common 1, and the buffers 2 to 5. This follows the
    // order of the enum.
    constexpr int kKinds = 2 + kBufferPassCount;
    std::optional<Pass> byKind[kKinds];
    // The Image pass exists even when "passes" is missing or leaves Image out, and then it has no
    // inputs.
    byKind[int(PassKind::Image)] = Pass{};
    if (const Json* passes = Member(root, "passes")) {
        const JsonPath path = {{"passes", -1}};
        if (!passes->is_array())
            Refuse(path, "\"passes\" is a list, not " + Shown(*passes));
        // At most six entries fit, one of each kind; a seventh entry must repeat a kind.
        if (passes->size() > size_t(kKinds))
            Refuse(Into(path, kKinds), "a project has at most " + std::to_string(kKinds) + " passes, one of each");
        bool listed[kKinds] = {};
        for (int i = 0; i < int(passes->size()); ++i) {
            Pass pass = ReadPass((*passes)[size_t(i)], Into(path, i));
            if (listed[int(pass.kind)])
                Refuse(Into(Into(path, i), "pass"), std::string(PassName(pass.kind)) + " is listed twice");
            listed[int(pass.kind)] = true;
            byKind[int(pass.kind)] = std::move(pass);
        }
    }
    // The order PassProject keeps is the order of the kinds.
    project.passes.clear();
    // Passes are rebuilt in kind order, whatever order the file lists them in.
    for (std::optional<Pass>& pass : byKind)
        if (pass)
            project.passes.push_back(std::move(*pass));
}

ProjectFile ReadRoot(const Json& root)
{
    if (!root.is_object())
        Refuse({}, "this is not a Lumora project file: it is not a JSON object");
    ReadVersion(root);
    ProjectFile file;
    ReadStages(root, file);
    ReadPasses(root, file.project);
    // Unknown keys are kept as compact JSON text in the order the file gives them, because Json is
    // an ordered_json.
    for (const auto& item : root.items())
        if (std::find(std::begin(kReadKeys), std::end(kReadKeys), item.key()) == std::end(kReadKeys))
            file.otherKeys.emplace_back(item.key(), item.value().dump(-1, ' ', false, Json::error_handler_t::replace));
    return file;
}

ProjectReadResult Refusal(std::string_view bytes, const JsonPath& path, const std::string& message)
{
    ProjectReadResult result;
    TextPlace place;
    // RefusalAt leaves place at 0 when the path cannot be found in the text, so line and column
    // stay 0.
    result.error = RefusalAt(bytes, path, message, place);
    result.line = place.line;
    result.column = place.column;
    return result;
}

// ---- Writing ----

// The input as the file writes it; a field the source does not use is left at its default,
// so an input reads back as what it is.
ChannelInput Written(const ChannelInput& input)
{
    // Copies only the fields its source uses. A leftover value such as an imagePath on a Buffer
    // input is dropped, so an input with nothing set compares equal to ChannelInput{}.
    ChannelInput written;
    written.source = input.source;
    written.filter = input.filter;
    written.wrap = input.wrap;
    written.flipY = input.flipY;
    if (input.source == ChannelSource::Buffer)
        written.buffer = std::clamp(input.buffer, 0, kBufferPassCount - 1);
    if (input.source == ChannelSource::ImageFile || input.source == ChannelSource::Unsupported)
        written.imagePath = input.imagePath;
    if (input.source == ChannelSource::Unsupported)
        written.unsupported = WrittenName(input.unsupported);
    return written;
}

std::string InputName(const ChannelInput& input)
{
    switch (input.source) {
    case ChannelSource::None: return "none";
    case ChannelSource::Slot0: return "slot 0";
    case ChannelSource::Slot1: return "slot 1";
    case ChannelSource::ImageFile: return "image";
    case ChannelSource::Buffer: return kBufferInputs[input.buffer];
    case ChannelSource::Keyboard: return "keyboard";
    case ChannelSource::Unsupported: return input.unsupported;
    }
    return "none";
}

std::string ChannelLine(int channel, const ChannelInput& input)
{
    // Each input is written on one line with its keys in a fixed order, and the file key appears
    // only when a path is set.
    std::string line = "{\"channel\": " + std::to_string(channel) + ", \"input\": " + Quoted(InputName(input));
    assert((input.source != ChannelSource::ImageFile || !input.imagePath.empty()) && "an image input names its file");
    assert((input.imagePath.empty() || IsSafeRelativePath(input.imagePath)) && "paths stay in the project's folder");
    if (!input.imagePath.empty())
        line += ", \"file\": " + Quoted(input.imagePath);
    // Clamping guards the table reads against an enum value cast from an integer outside the
    // enumerators.
    line += ", \"filter\": " + Quoted(kFilterNames[std::clamp(int(input.filter), 0, 2)]);
    line += ", \"wrap\": " + Quoted(kWrapNames[std::clamp(int(input.wrap), 0, 1)]);
    return line + ", \"flip\": " + (input.flipY ? "true" : "false") + "}";
}

void WritePass(const Pass& pass, std::string& out)
{
    out += "    {\n      \"pass\": " + Quoted(PassName(pass.kind));
    if (pass.kind != PassKind::Image) {
        assert(IsSafeRelativePath(pass.file) && "every pass but Image names its file, in the project's folder");
        out += ",\n      \"file\": " + Quoted(pass.file);
    }
    std::vector<std::string> lines;
    if (pass.kind != PassKind::Common)
        for (int channel = 0; channel < kChannelCount; ++channel)
            if (const ChannelInput input = Written(pass.channels[size_t(channel)]); !(input == ChannelInput{}))
                lines.push_back(ChannelLine(channel, input));
    if (!lines.empty()) {
        out += ",\n      \"channels\": [\n";
        for (size_t i = 0; i < lines.size(); ++i)
            out += "        " + lines[i] + (i + 1 < lines.size() ? ",\n" : "\n");
        out += "      ]";
    }
    out += "\n    }";
}

void WriteStages(const ProjectFile& file, std::string& out)
{
    std::string members;
    for (int stage = 0; stage < 3; ++stage) {
        const std::string& name = file.stages[stage];
        assert((name.empty() || IsSafeRelativePath(name)) && "paths stay in the project's folder");
        // Empty stages are not written, and an object with no stages at all is printed as {}.
        if (!name.empty())
            members += std::string(members.empty() ? "" : ",") + "\n    \"" + kStageKeys[stage] + "\": " + Quoted(name);
    }
    out += "  \"stages\": {" + members + (members.empty() ? "}" : "\n  }");
}

void WriteOtherKeys(const ProjectFile& file, std::string& out)
{
    // Starts with the keys that are read, so a kept key with one of those names is dropped rather
    // than written a second time. A later duplicate of a kept key is dropped the same way.
    std::vector<std::string_view> written(std::begin(kReadKeys), std::end(kReadKeys));
    for (const auto& [key, text] : file.otherKeys) {
        // Parses without exceptions: text that does not parse is skipped.
        const Json value = Json::parse(text, nullptr, false);
        if (value.is_discarded() || std::find(written.begin(), written.end(), key) != written.end())
            continue;
        written.push_back(key);
        // Dumps with an indent of 2, then adds two spaces after each newline so the nested value
        // sits one level deeper, under its key. The search resumes at at + 3, just past the
        // newline and the two spaces it inserted.
        std::string dumped = value.dump(2, ' ', false, Json::error_handler_t::replace);
        for (size_t at = dumped.find('\n'); at != std::string::npos; at = dumped.find('\n', at + 3))
            dumped.insert(at + 1, "  ");
        out += ",\n  " + Quoted(key) + ": " + dumped;
    }
}

}  // namespace

std::string UnsafePathReason(std::string_view path)
{
    // The checks run in order, and the first one that fails gives the reason.
    if (path.empty())
        return "it is empty";
    if (path.size() > kMaxProjectPathBytes)
        return "it is longer than " + std::to_string(kMaxProjectPathBytes) + " bytes";
    if (std::any_of(path.begin(), path.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; }))
        return "it holds a control character";
    if (path.find(':') != std::string_view::npos)
        return "it holds a \":\", as a URL, a drive or a stream does";
    if (path.find('\\') != std::string_view::npos)
        return "it holds a backslash; paths use \"/\"";
    if (path.front() == '/')
        return "it is absolute";
    if (path.front() == '~' || path.find('$') != std::string_view::npos)
        return "it holds a \"~\" or a \"$\" that could be expanded";
    // Walks each name between slashes, including the name after the last slash. start may reach
    // one past the end, so a trailing slash gives an empty last name. "a//b" fails at its empty
    // middle name, "a/./b" passes because "." is allowed, and "..." fails as dots alone.
    for (size_t start = 0; start <= path.size();) {
        const size_t end = std::min(path.find('/', start), path.size());
        const std::string_view name = path.substr(start, end - start);
        if (name.empty())
            return "it has an empty name between two \"/\" or at its end";
        if (name.size() > kMaxNameBytes)
            return "a name in it is longer than " + std::to_string(kMaxNameBytes) + " bytes";
        if (name == "..")
            return "it has a \"..\" part, which leaves the folder";
        if (name != "." && name.find_first_not_of(". ") == std::string_view::npos)
            return "it has a name of dots and spaces alone";
        start = end + 1;
    }
    return "";
}

bool IsSafeRelativePath(std::string_view path)
{
    return UnsafePathReason(path).empty();
}

ProjectReadResult ReadProjectFile(std::string_view bytes)
{
    // Checked before anything walks the text. The shift by 20 states the limit in MiB.
    if (bytes.size() > kMaxProjectFileBytes) {
        ProjectReadResult result;
        result.error = "the file is larger than " + std::to_string(kMaxProjectFileBytes >> 20) +
                       " MiB, more than any project file holds";
        return result;
    }
    // Nesting is checked before parsing, because parsing, dumping and destroying the tree recurse
    // once per level. The message is placed at the bracket that goes too deep.
    if (const size_t deep = TooDeepAt(bytes, kMaxNesting); deep != std::string_view::npos) {
        ProjectReadResult result;
        const TextPlace place = PlaceOfOffset(bytes, deep);
        result.line = place.line;
        result.column = place.column;
        result.error = PlacePrefix(place) + "its values nest deeper than " + std::to_string(kMaxNesting) + " levels";
        return result;
    }
    Json root;
    try {
        // A syntax error throws parse_error, whose byte field is the position that SyntaxRefusal
        // turns into a line and column.
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        ProjectReadResult result;
        TextPlace place;
        result.error = SyntaxRefusal(bytes, e.byte, e.what(), place);
        result.line = place.line;
        result.column = place.column;
        return result;
    } catch (const Json::out_of_range& e) {
        // A number past a double's range: the library names it, not its place.
        ProjectReadResult result;
        TextPlace place;
        result.error = NumberRefusal(bytes, e.what(), place);
        result.line = place.line;
        result.column = place.column;
        return result;
    }
    try {
        ProjectReadResult result;
        result.file = ReadRoot(root);
        result.ok = true;
        return result;
    } catch (const Refused& refused) {
        return Refusal(bytes, refused.path, refused.message);
    } catch (const Json::exception& e) {
        // Every value is checked before it is taken, so this is a reader's mistake (the fuzz
        // target fails on it); the file is still refused rather than the program ended.
        ProjectReadResult result;
        result.error = std::string("the file could not be read: ") + e.what();
        return result;
    }
}

std::string WriteProjectFile(const ProjectFile& file)
{
    // Written in one fixed layout: the version first, then the stages, the passes and the kept
    // keys.
    std::string out = "{\n  \"lumora\": " + std::to_string(kProjectFormat) + ",\n";
    WriteStages(file, out);
    out += ",\n  \"passes\": [";
    // A project with no Image pass is still written with a default one, the same pass the reader
    // supplies when a file has none.
    static const Pass kImagePass;
    bool first = true;
    for (PassKind kind : {PassKind::Image, PassKind::Common, PassKind::BufferA, PassKind::BufferB, PassKind::BufferC,
                          PassKind::BufferD}) {
        const Pass* pass = file.project.Find(kind);
        if (!pass && kind == PassKind::Image)
            pass = &kImagePass;
        if (!pass)
            continue;
        out += first ? "\n" : ",\n";
        first = false;
        WritePass(*pass, out);
    }
    out += "\n  ]";
    WriteOtherKeys(file, out);
    return out + "\n}\n";
}
