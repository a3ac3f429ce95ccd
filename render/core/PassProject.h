#pragma once
// A project of passes, as gallery shaders are made of them: the Image pass (the script's
// fragment stage, drawn into the view), a Common text put in front of every pass, and up to
// four buffer passes, each drawing into a target of its own that any pass, itself included,
// reads back through its inputs. Plain values: no GL, no window, no files.
//
// Each drawing pass has four inputs (iChannel0 to iChannel3). Buffers draw in the order A, B,
// C, D, then the Image pass, once a time step; a buffer read by a pass drawn after it gives
// that step's frame, read by itself or a pass drawn before it the step before's.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class PassKind { Image, Common, BufferA, BufferB, BufferC, BufferD };

constexpr int kBufferPassCount = 4;
constexpr int kChannelCount = 4;

// "Image", "Common", "Buffer A" ... "Buffer D": the tabs' names and the error window's.
const char* PassName(PassKind kind);
// The pass PassName calls name, exactly as it spells it; none for any other text.
std::optional<PassKind> PassNamed(std::string_view name);
// What a pass's text file is called after the script's base name NAME: the Image pass is
// the script's fragment stage; "NAME.common.glsl", "NAME.bufferA.glsl" ... for the others.
// Empty for the Image pass.
const char* PassFileSuffix(PassKind kind);
// Buffer A is 0 ... Buffer D is 3; -1 for the Image and Common passes.
int BufferIndex(PassKind kind);
PassKind BufferPass(int index);

enum class ChannelSource {
    None,         // reads transparent black
    Slot0,        // the texture panel's slot 0
    Slot1,        // and slot 1
    ImageFile,    // an image of the input's own (imagePath)
    Buffer,       // a buffer pass's latest frame (buffer)
    Keyboard,     // the 256 x 3 keyboard texture
    Unsupported,  // something Lumora does not feed (a cube map, a video, a sound): read as None
};
enum class ChannelFilter { Nearest, Linear, Mipmap };
enum class ChannelWrap { Clamp, Repeat };

struct ChannelInput {
    ChannelSource source = ChannelSource::None;
    int buffer = 0;           // Buffer: 0 for Buffer A ... 3 for Buffer D
    std::string imagePath;    // ImageFile: as the project names it, relative to its folder
                              // (Unsupported too, where the input names a file of its own)
    std::string unsupported;  // Unsupported: what the input is ("cubemap", "video", ...)
    ChannelFilter filter = ChannelFilter::Linear;
    ChannelWrap wrap = ChannelWrap::Clamp;
    bool flipY = false;  // rows read bottom row first, as the gallery's images are by default

    bool operator==(const ChannelInput&) const = default;
};

struct Pass {
    PassKind kind = PassKind::Image;
    // The text's file as the project names it, relative to the project's folder. A pass made
    // from an imported gallery shader has none until it is saved, and carries its text in code.
    std::string file;
    std::string code;
    std::array<ChannelInput, kChannelCount> channels{};  // unused by the Common pass

    bool operator==(const Pass&) const = default;
};

struct PassProject {
    // The Image pass first, then Common when present, then the buffers in order; at most one
    // of each kind.
    std::vector<Pass> passes = {Pass{}};

    const Pass* Find(PassKind kind) const;
    Pass* Find(PassKind kind);
    // Only the Image pass, with no input set: a plain script.
    bool IsPlainScript() const;

    bool operator==(const PassProject&) const = default;
};
