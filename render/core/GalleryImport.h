#pragma once
// A shader exported from the public shader gallery, in the JSON its public interface gives,
// read into a project of passes. Pure: bytes in, values out, no file is opened here.
//
// The forms read: {"Shader": SHADER}, SHADER itself, or a list of either (its first is
// read), where SHADER is {"info": {"name": ..., "id": ...}, "renderpass": [...]}. Each render
// pass has a "type" ("image", "buffer", "common"; "cubemap" and "sound" are left out, named
// in a note), a "name" ("Image", "Buffer A" ...), its "code", its "inputs" and its
// "outputs". An input has its "channel" (0 to 3), its kind as "type" with "filepath" or, in
// older exports, "ctype" with "src", an "id", and a "sampler" with "filter", "wrap" and
// "vflip" (a string or a boolean). A buffer input reads the buffer pass whose output has
// the input's id: the file's own outputs decide first, then the ids the gallery gives its
// buffers (257 to 260 in older exports, "4dXGR8", "XsXGR8", "4sXGR8", "XdfGR8" in newer
// ones), then the placeholder images "/media/previz/buffer00.png" to "buffer03.png".
//
// Where the file gives no sampler setting, the gallery's own applies: textures mipmap,
// repeat and flipped; buffers linear, clamp, not flipped; the keyboard nearest, clamp, not
// flipped. An input Lumora does not feed (a cube map, a video, a webcam, music, a
// microphone, a volume) is kept as ChannelSource::Unsupported with its kind, and named in a
// note. A file that is no JSON, or JSON of another shape, is refused, with the line and the
// key path of what is wrong.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "render/core/PassProject.h"

constexpr size_t kMaxGalleryFileBytes = size_t(4) << 20;
constexpr size_t kMaxGalleryCodeBytes = size_t(1) << 20;  // one pass's code
constexpr int kMaxGalleryRenderPasses = 8;

struct GalleryImport {
    bool ok = false;
    std::string error;  // why not, starting with the line and column where they are known
    int line = 0;       // where the problem is, counted from 1; 0 where it is the whole file
    int column = 0;
    // The shader's name and id as the file gives them, at most 256 bytes, control characters
    // made "?": for showing, never a path.
    std::string name;
    std::string id;
    // The passes read, each carrying its code and no file; the Image pass is always there.
    // A texture input is ChannelSource::ImageFile with imagePath the base name of the file
    // the gallery names, and never a folder from it, so that the caller looks for it beside
    // the imported file, and names those it does not find.
    PassProject project;
    // What is left out or read as nothing, one short sentence each, for the error window:
    // "Buffer A, iChannel2: cubemap input is not supported; it reads nothing."
    std::vector<std::string> notes;
};

GalleryImport ImportGalleryShader(std::string_view bytes);
