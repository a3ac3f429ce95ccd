/*
 * Turns a gallery shader export, given as JSON bytes, into a project of passes plus notes, or into
 * a refusal with a message, line and column. ImportGalleryShader checks the size and nesting of
 * the bytes before parsing, then ReadShader finds the shader object and classifies every render
 * pass. While classifying, it records which buffers exist and the output ids they claim. Only then
 * does it read each kept pass's code and inputs, so an input can resolve a buffer listed later. A
 * refusal found while reading is thrown as Refused with the JSON path of the bad value, and one
 * catch turns it into a placed error. Passes that are left out and inputs that are not supported
 * become notes, not errors.
 */
#include "render/core/GalleryImport.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>

#include <nlohmann/json.hpp>

#include "render/core/JsonPlace.h"
#include "render/core/ProjectFile.h"

namespace {

using Json = nlohmann::json;

// Deeper nesting than any export needs; it bounds the recursion of what the JSON library
// does with a parsed value.
constexpr int kMaxNesting = 64;
// Caps on text copied from the file: info name and id, pass labels and types in notes, and how
// much of an unexpected value a message shows.
constexpr size_t kMaxInfoBytes = 256;
constexpr size_t kMaxLabelBytes = 32;
constexpr size_t kShownBytes = 40;

// The position of each name is the enum value that ReadSetting stores and prints back, so this
// order must match ChannelFilter, and kWrapNames must match ChannelWrap.
constexpr const char* kFilterNames[] = {"nearest", "linear", "mipmap"};
constexpr const char* kWrapNames[] = {"clamp", "repeat"};

// The ids and placeholder images the gallery gives its buffers' outputs, Buffer A to D.
struct KnownBuffer {
    const char* number;  // older exports
    const char* id;      // newer ones
    const char* previz;  // the image an input of a buffer shows before it is drawn
};
// Entry i is buffer i, with Buffer A at 0; KnownBufferOf matches against all three fields.
constexpr KnownBuffer kKnownBuffers[kBufferPassCount] = {
    {"257", "4dXGR8", "/media/previz/buffer00.png"},
    {"258", "XsXGR8", "/media/previz/buffer01.png"},
    {"259", "4sXGR8", "/media/previz/buffer02.png"},
    {"260", "XdfGR8", "/media/previz/buffer03.png"},
};

// Thrown anywhere under ReadShader and caught once in ImportGalleryShader, which turns path into a
// line and column with RefusalAt.
struct Refused {
    JsonPath path;
    std::string message;
};

[[noreturn]] void Refuse(JsonPath path, std::string message)
{
    throw Refused{std::move(path), std::move(message)};
}

std::string Shown(const Json& value)
{
    // The replace handler keeps invalid UTF-8 in a string from throwing while the message is
    // built; the text is then cut to kShownBytes.
    return CutShort(value.dump(-1, ' ', false, Json::error_handler_t::replace), kShownBytes);
}

const Json* Member(const Json& object, const char* key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    // A null member counts as absent, so "type": null reads like no type at all.
    return found == object.end() || found->is_null() ? nullptr : &*found;
}

std::string StringOr(const Json* value, std::string fallback = "")
{
    // A value of any other type gives the fallback, so "name": 5 reads as "".
    return value && value->is_string() ? value->get<std::string>() : fallback;
}

// An id as text: 257 and "257" are one id.
std::string IdText(const Json* id)
{
    if (!id)
        return "";
    // Unsigned is tested first, so an id above the int64 range is not read as a negative number; a
    // fractional or non-string id gives "".
    if (id->is_number_unsigned())
        return std::to_string(id->get<uint64_t>());
    if (id->is_number_integer())
        return std::to_string(id->get<int64_t>());
    return StringOr(id);
}

std::optional<int> KnownBufferOf(const std::string& id, const std::string& source)
{
    for (int i = 0; i < kBufferPassCount; ++i) {
        const std::string_view previz = kKnownBuffers[i].previz;
        // Source matches a full URL ending in the placeholder path, or the path without its
        // leading slash: "media/previz/buffer01.png" gives 1.
        if (id == kKnownBuffers[i].number || id == kKnownBuffers[i].id || source.ends_with(previz) ||
            source == previz.substr(1))
            return i;
    }
    return std::nullopt;
}

// What Lumora does with one render pass of the file.
struct RenderPass {
    std::optional<PassKind> kind;  // none: left out, with its note
    std::string note;
};

RenderPass Classify(const Json& json, const JsonPath& path, int index)
{
    if (!json.is_object())
        Refuse(path, "a render pass is an object, not " + Shown(json));
    const std::string type = StringOr(Member(json, "type"));
    const std::string name = StringOr(Member(json, "name"));
    const std::string label =
        name.empty() ? "render pass " + std::to_string(index + 1) : CutShort(name, kMaxLabelBytes);
    const std::optional<PassKind> named = PassNamed(name);
    RenderPass pass;
    // An explicit type decides first; the name is used only when type is empty. With type "buffer"
    // and name "Buffer B" the pass is Buffer B; with no type and name "Buffer C" it is Buffer C.
    if (type == "image" || (type.empty() && named == PassKind::Image)) {
        pass.kind = PassKind::Image;
    } else if (type == "common" || (type.empty() && named == PassKind::Common)) {
        pass.kind = PassKind::Common;
    } else if (type == "buffer" || (type.empty() && named && BufferIndex(*named) >= 0)) {
        if (named && BufferIndex(*named) >= 0) {
            pass.kind = named;
        } else {
            // A buffer named otherwise is placed by the gallery's id of its output.
            const Json* outputs = Member(json, "outputs");
            // Only the first output's id is looked at to place the buffer.
            const Json* first = outputs && outputs->is_array() && !outputs->empty() ? &(*outputs)[0] : nullptr;
            if (const std::optional<int> known = KnownBufferOf(IdText(first ? Member(*first, "id") : nullptr), ""))
                pass.kind = BufferPass(*known);
            else
                pass.note = label + ": a buffer that is none of Buffer A to D; it is left out.";
        }
    } else if (type == "cubemap") {
        pass.note = label + ": cube map passes are not supported; it is left out.";
    } else if (type == "sound") {
        pass.note = label + ": sound passes are not supported; it is left out.";
    } else if (!type.empty()) {
        // The type is cut short, so a long type from the file cannot make a long note.
        pass.note = label + ": " + CutShort(type, kMaxLabelBytes) + " passes are not supported; it is left out.";
    } else {
        pass.note = label + ": a pass of no known type; it is left out.";
    }
    return pass;
}

// What the inputs of every pass read through: the buffers' outputs by id, and which buffers
// the shader has.
struct Buffers {
    // Output id to buffer index; ids of passes that were left out are never added.
    std::map<std::string, int> byOutput;
    bool present[kBufferPassCount] = {};
};

void AddOutputs(const Json& json, int buffer, Buffers& buffers)
{
    // A buffer counts as present even when it lists no outputs.
    buffers.present[buffer] = true;
    const Json* outputs = Member(json, "outputs");
    if (!outputs || !outputs->is_array())
        return;
    // A pass has one output; a few more are read, past that the list is no export's.
    for (size_t i = 0; i < std::min<size_t>(outputs->size(), kChannelCount); ++i)
        if (const std::string id = IdText(Member((*outputs)[i], "id")); !id.empty())
            buffers.byOutput.emplace(id, buffer);  // the first pass to claim an id keeps it
}

template <typename Enum, size_t N>
void ReadSetting(const Json* value, const char* const (&names)[N], Enum& setting, const std::string& where,
                 const char* what, std::vector<std::string>& notes)
{
    if (!value)
        return;
    const std::string text = StringOr(value);
    for (size_t i = 0; i < N; ++i) {
        if (text == names[i]) {
            // Enum(i) turns the index of the matching name directly into the setting.
            setting = Enum(i);
            return;
        }
    }
    // An unknown or non-string value keeps the setting it already had (the gallery default) and
    // says so: a texture's filter "anisotropic" stays mipmap.
    notes.push_back(where + ": " + what + " " + Shown(*value) + " is unknown; " + names[size_t(setting)] + " is used.");
}

void ReadSampler(const Json& input, ChannelInput& channel, const std::string& where, std::vector<std::string>& notes)
{
    const Json* sampler = Member(input, "sampler");
    if (!sampler || !sampler->is_object())
        return;
    ReadSetting(Member(*sampler, "filter"), kFilterNames, channel.filter, where, "filter", notes);
    ReadSetting(Member(*sampler, "wrap"), kWrapNames, channel.wrap, where, "wrap", notes);
    // Written as a string by the gallery, as a boolean by some exporters.
    if (const Json* flip = Member(*sampler, "vflip")) {
        // Any other value, such as 1 or "yes", keeps the current flipY and adds a note.
        if (flip->is_boolean())
            channel.flipY = flip->get<bool>();
        else if (StringOr(flip) == "true" || StringOr(flip) == "false")
            channel.flipY = StringOr(flip) == "true";
        else
            notes.push_back(where + ": vflip " + Shown(*flip) + " is unknown; " + (channel.flipY ? "true" : "false") +
                            " is used.");
    }
}

// The gallery's settings for an input of a kind where its file gives none.
ChannelInput GalleryDefaults(const std::string& kind)
{
    // Every kind except texture and keyboard keeps ChannelInput's own defaults.
    ChannelInput input;
    if (kind == "texture") {
        input.filter = ChannelFilter::Mipmap;
        input.wrap = ChannelWrap::Repeat;
        input.flipY = true;
    } else if (kind == "keyboard") {
        input.filter = ChannelFilter::Nearest;
    }
    return input;
}

ChannelInput ReadInput(const Json& json, const JsonPath& path, const std::string& where, const Buffers& buffers,
                       std::vector<std::string>& notes)
{
    const Json* typed = Member(json, "type");
    // "type" wins over "ctype" when both are present.
    const Json* kindJson = typed ? typed : Member(json, "ctype");
    if (!kindJson || !kindJson->is_string())
        Refuse(path, "the input has no \"type\" (or \"ctype\") naming its kind");
    const std::string kind = kindJson->get<std::string>();
    // "filepath" wins over "src"; either one missing or not a string counts as "".
    const std::string source = StringOr(Member(json, "filepath"), StringOr(Member(json, "src")));
    ChannelInput input = GalleryDefaults(kind);
    // The sampler is read for every kind before the kind picks the source, so unknown settings are
    // noted even on inputs that read nothing.
    ReadSampler(json, input, where, notes);
    if (kind == "texture") {
        // The base name only: a folder from the file is never followed.
        const std::string base = source.substr(std::min(source.size(), source.find_last_of("/\\") + 1));
        // With no separator, find_last_of gives npos and npos + 1 wraps to 0, so the whole source
        // is the base; "/media/a/tex.png" gives "tex.png".
        if (IsSafeRelativePath(base)) {
            input.source = ChannelSource::ImageFile;
            input.imagePath = base;
        } else {
            input.source = ChannelSource::Unsupported;
            input.unsupported = kind;
            notes.push_back(where + ": the texture names no file to look for; it reads nothing.");
        }
    } else if (kind == "buffer") {
        const std::string id = IdText(Member(json, "id"));
        const auto byOutput = buffers.byOutput.find(id);
        // An id claimed by a pass of this file wins; otherwise the gallery's fixed ids and
        // placeholder paths are tried.
        const std::optional<int> buffer =
            byOutput != buffers.byOutput.end() ? std::optional<int>(byOutput->second) : KnownBufferOf(id, source);
        if (!buffer) {
            input.source = ChannelSource::Unsupported;
            input.unsupported = kind;
            notes.push_back(where + ": the buffer it reads is not in the file; it reads nothing.");
        } else {
            input.source = ChannelSource::Buffer;
            input.buffer = *buffer;
            // A known buffer that the shader lacks is still linked by index; only a note marks
            // that it reads nothing.
            if (!buffers.present[*buffer])
                notes.push_back(where + ": it reads " + PassName(BufferPass(*buffer)) +
                                ", which the shader does not have; it reads nothing.");
        }
    } else if (kind == "keyboard") {
        input.source = ChannelSource::Keyboard;
    } else {
        input.source = ChannelSource::Unsupported;
        input.unsupported = kind.empty() ? "unknown" : CutShort(kind, kMaxInputNameBytes - 3);
        notes.push_back(where + ": " + input.unsupported + " input is not supported; it reads nothing.");
    }
    return input;
}

void ReadInputs(const Json& json, const JsonPath& path, Pass& pass, const Buffers& buffers,
                std::vector<std::string>& notes)
{
    const Json* inputs = Member(json, "inputs");
    if (!inputs)
        return;
    const JsonPath listPath = Into(path, "inputs");
    if (!inputs->is_array())
        Refuse(listPath, "\"inputs\" is a list, not " + Shown(*inputs));
    // Four inputs at most; the refusal points at the first one past the limit.
    if (inputs->size() > size_t(kChannelCount))
        Refuse(Into(listPath, kChannelCount), "a pass has at most " + std::to_string(kChannelCount) + " inputs");
    bool given[kChannelCount] = {};
    for (int i = 0; i < int(inputs->size()); ++i) {
        const Json& input = (*inputs)[size_t(i)];
        const JsonPath inputPath = Into(listPath, i);
        if (!input.is_object())
            Refuse(inputPath, "an input is an object, not " + Shown(input));
        // An input that does not say its channel is taken to be at its place in the list.
        int channel = i;
        if (const Json* number = Member(input, "channel")) {
            // A stated channel must be an integer from 0 to 3; it can collide with an implied one:
            // [{"channel":1}, {}] gives channel 1 twice and is refused.
            if (!number->is_number_integer() || number->get<int64_t>() < 0 || number->get<int64_t>() >= kChannelCount)
                Refuse(Into(inputPath, "channel"), "\"channel\" is 0, 1, 2 or 3, not " + Shown(*number));
            channel = int(number->get<int64_t>());
        }
        if (given[channel])
            Refuse(inputPath, "iChannel" + std::to_string(channel) + " of " + PassName(pass.kind) + " is given twice");
        given[channel] = true;
        const std::string where = std::string(PassName(pass.kind)) + ", iChannel" + std::to_string(channel);
        pass.channels[size_t(channel)] = ReadInput(input, inputPath, where, buffers, notes);
    }
}

Pass ReadPass(const Json& json, const JsonPath& path, PassKind kind, const Buffers& buffers,
              std::vector<std::string>& notes)
{
    Pass pass;
    pass.kind = kind;
    if (const Json* code = Member(json, "code")) {
        if (!code->is_string())
            Refuse(Into(path, "code"), "the code is a string, not " + Shown(*code));
        // The size is checked on a reference before anything is copied.
        if (code->get_ref<const std::string&>().size() > kMaxGalleryCodeBytes)
            Refuse(Into(path, "code"), std::string(PassName(kind)) + "'s code is longer than " +
                                           std::to_string(kMaxGalleryCodeBytes >> 20) + " MiB");
        pass.code = code->get<std::string>();
    }
    // The Common pass is text alone; whatever inputs a file gives it, it reads none.
    if (kind != PassKind::Common)
        ReadInputs(json, path, pass, buffers, notes);
    // A pass with no "code" member keeps an empty code.
    return pass;
}

// The shader object, in any of the forms the gallery gives, and where it is.
const Json& FindShader(const Json& root, JsonPath& path)
{
    const Json* shader = &root;
    // Of a list, only the first shader is read.
    if (root.is_array()) {
        if (root.empty())
            Refuse({}, "this is not a gallery shader: it is an empty list");
        shader = &root[0];
        path = Into(path, 0);
    }
    if (const Json* wrapped = Member(*shader, "Shader")) {
        shader = wrapped;
        path = Into(path, "Shader");
    }
    // An "Error" member is reported only when there is no render pass list, so a shader that has
    // both is still read.
    if (!Member(*shader, "renderpass")) {
        if (const Json* error = Member(*shader, "Error"))
            Refuse(Into(path, "Error"), "the gallery answered with an error: " + Shown(*error));
        Refuse(path, "this is not a gallery shader: it has no \"renderpass\" list");
    }
    return *shader;
}

void ReadShader(const Json& root, GalleryImport& result)
{
    JsonPath path;
    const Json& shader = FindShader(root, path);
    if (const Json* info = Member(shader, "info")) {
        result.name = CutShort(StringOr(Member(*info, "name")), kMaxInfoBytes);
        result.id = CutShort(StringOr(Member(*info, "id")), kMaxInfoBytes);
    }
    // FindShader has already refused a shader without this member, so the pointer is not null.
    const Json& list = *Member(shader, "renderpass");
    const JsonPath listPath = Into(path, "renderpass");
    if (!list.is_array())
        Refuse(listPath, "\"renderpass\" is a list, not " + Shown(list));
    // The refusal points at the first render pass past the limit.
    if (list.size() > size_t(kMaxGalleryRenderPasses))
        Refuse(Into(listPath, kMaxGalleryRenderPasses),
               "a gallery shader has at most " + std::to_string(kMaxGalleryRenderPasses) + " render passes");

    // What each render pass is, first, since an input may read a buffer listed after it.
    std::vector<RenderPass> kinds;
    // One slot for each PassKind value; seen and byKind are both indexed by int(kind).
    bool seen[2 + kBufferPassCount] = {};
    Buffers buffers;
    for (int i = 0; i < int(list.size()); ++i) {
        kinds.push_back(Classify(list[size_t(i)], Into(listPath, i), i));
        if (const std::optional<PassKind> kind = kinds.back().kind) {
            // A second pass of the same kind is refused; a pass that was left out has no kind and
            // never counts.
            if (seen[int(*kind)])
                Refuse(Into(listPath, i), std::string("a second ") + PassName(*kind) + " pass");
            seen[int(*kind)] = true;
            if (BufferIndex(*kind) >= 0)
                AddOutputs(list[size_t(i)], BufferIndex(*kind), buffers);
        }
    }
    if (!seen[int(PassKind::Image)])
        Refuse(listPath, "the shader has no Image pass");

    std::optional<Pass> byKind[2 + kBufferPassCount];
    for (int i = 0; i < int(list.size()); ++i) {
        // Notes for left-out passes and notes from ReadPass are interleaved in list order.
        if (!kinds[size_t(i)].kind)
            result.notes.push_back(kinds[size_t(i)].note);
        else
            byKind[int(*kinds[size_t(i)].kind)] =
                ReadPass(list[size_t(i)], Into(listPath, i), *kinds[size_t(i)].kind, buffers, result.notes);
    }
    // The order PassProject keeps is the order of the kinds.
    result.project.passes.clear();
    // Passes come out in kind order, not file order, whatever order the file lists them in.
    for (std::optional<Pass>& pass : byKind)
        if (pass)
            result.project.passes.push_back(std::move(*pass));
}

// An error with no place, such as the size check, gets the default TextPlace.
GalleryImport Refusal(std::string error, TextPlace place)
{
    GalleryImport result;
    result.error = std::move(error);
    result.line = place.line;
    result.column = place.column;
    return result;
}

}  // namespace

GalleryImport ImportGalleryShader(std::string_view bytes)
{
    // Size is checked before nesting and parsing, so a huge file is never scanned or parsed.
    if (bytes.size() > kMaxGalleryFileBytes)
        return Refusal("the file is larger than " + std::to_string(kMaxGalleryFileBytes >> 20) +
                           " MiB, more than a gallery shader holds",
                       {});
    // The scan runs on the raw bytes before parsing, so neither the parser nor later code sees
    // more than kMaxNesting levels.
    if (const size_t deep = TooDeepAt(bytes, kMaxNesting); deep != std::string_view::npos) {
        const TextPlace place = PlaceOfOffset(bytes, deep);
        return Refusal(PlacePrefix(place) + "its values nest deeper than " + std::to_string(kMaxNesting) + " levels",
                       place);
    }
    Json root;
    try {
        root = Json::parse(bytes.begin(), bytes.end());
    } catch (const Json::parse_error& e) {
        TextPlace place;
        // e.byte is the parser's byte position, from which SyntaxRefusal derives the place.
        std::string error = SyntaxRefusal(bytes, e.byte, e.what(), place);
        return Refusal(std::move(error), place);
    } catch (const Json::out_of_range& e) {
        // A number past a double's range: the library names it, not its place.
        TextPlace place;
        std::string error = NumberRefusal(bytes, e.what(), place);
        return Refusal(std::move(error), place);
    }
    GalleryImport result;
    try {
        // A refusal returns a fresh result, so a name, id or notes already written into result are
        // dropped.
        ReadShader(root, result);
    } catch (const Refused& refused) {
        TextPlace place;
        std::string error = RefusalAt(bytes, refused.path, refused.message, place);
        return Refusal(std::move(error), place);
    } catch (const Json::exception& e) {
        // Every value is checked before it is taken, so this is a reader's mistake (the fuzz
        // target fails on it); the file is still refused rather than the program ended.
        return Refusal(std::string("the file could not be read: ") + e.what(), {});
    }
    // Reached only when ReadShader returned, which needs an Image pass.
    result.ok = true;
    return result;
}
