#pragma once
// The project file, NAME.lumora beside a script's stage files: which files make up a script
// of several passes, and what each pass reads through its inputs. The texts stay in their
// own files; this names them. Pure: bytes in, bytes out, no file is opened here.
//
// The format, version 1. UTF-8 JSON, at most kMaxProjectFileBytes:
//
//   {
//     "lumora": 1,
//     "stages": {
//       "vertex": "wave.vert",
//       "geometry": "wave.geom",
//       "fragment": "wave.frag"
//     },
//     "passes": [
//       {
//         "pass": "Image",
//         "channels": [
//           {"channel": 0, "input": "buffer A", "filter": "linear", "wrap": "clamp", "flip": false},
//           {"channel": 1, "input": "image", "file": "noise.png", "filter": "mipmap", "wrap": "repeat", "flip": true}
//         ]
//       },
//       {
//         "pass": "Common",
//         "file": "wave.common.glsl"
//       },
//       {
//         "pass": "Buffer A",
//         "file": "wave.bufferA.glsl",
//         "channels": [
//           {"channel": 0, "input": "buffer A", "filter": "linear", "wrap": "clamp", "flip": false}
//         ]
//       }
//     ]
//   }
//
// - "lumora" (required): the format's version, a whole number. A file of a later version than
//   kProjectFormat is refused whole, never read in part: a later Lumora that changes what a
//   key means, or adds keys inside the stages, a pass or a channel, raises it.
// - "stages" (required): the script's stage files, "vertex", "geometry" and "fragment", each
//   left out where the script has none. Their names are kept as written: the stage
//   extensions are the user's choice.
// - "passes" (optional): at most one entry for each of "Image", "Common", "Buffer A" ...
//   "Buffer D", in any order; a project always has its Image pass, listed or not. The Image
//   pass's text is the fragment stage, so it names no file; every other pass names its text's
//   "file" (NAME.common.glsl, NAME.bufferA.glsl ... by PassFileSuffix, though any name is
//   read). The Common pass has no channels.
// - "channels" (optional): entries for iChannel0 to iChannel3, each index at most once; a
//   channel left out reads nothing, with the defaults below. "channel" and "input" are
//   required; "input" is "none", "slot 0" or "slot 1" (the texture panel's slots), "image"
//   (with its "file"), "buffer A" ... "buffer D", or "keyboard". Any other name is an input
//   this Lumora does not feed ("cubemap", "video", ...): kept by its name (at most
//   kMaxInputNameBytes bytes, no control characters) and its "file" if it names one, read
//   as nothing, and written back as it was. "filter" is "nearest", "linear" (the default)
//   or "mipmap"; "wrap" is "clamp" (the default) or "repeat"; "flip" is true or false (the
//   default): true reads rows bottom row first.
// - Every path is relative to the project file's folder, with "/" between names, and stays
//   inside it (IsSafeRelativePath); any other is refused, named.
// - Keys inside "stages", a pass and a channel are fixed by the version: an unknown one is
//   refused (a misspelt key would otherwise be lost without a word). Keys at the top level
//   that this version does not read are kept, in order, and written back unchanged; later
//   per-script state lives there under keys of its own.
//
// The writer writes the keys in the order above, indented by two spaces, one channel a line,
// the passes in the order Image, Common, Buffer A ... D, only the channels that differ from
// the default, and a line end at the end: the same project always gives the same bytes.

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "render/core/PassProject.h"

constexpr int kProjectFormat = 1;
constexpr size_t kMaxProjectFileBytes = size_t(1) << 20;
constexpr size_t kMaxProjectPathBytes = 1024;
constexpr size_t kMaxInputNameBytes = 64;

// Whether a path a file names (a project's stage or pass file, an image an input reads)
// stays inside the folder the file is in: one or more names joined by single "/"s, none of
// them "..", nor made of dots and spaces alone other than ".", at most kMaxProjectPathBytes
// bytes and 255 bytes a name. Refused besides: absolute paths, "\" anywhere (a Windows path,
// "\\server\x" or "C:\x", and "a\..\b" there), ":" anywhere (a URL's scheme, a drive
// letter, an alternate stream), a leading "~" and any "$" (which some path normalising
// expands), and control characters.
bool IsSafeRelativePath(std::string_view path);
// Why IsSafeRelativePath refuses path, in a few words ("it is absolute"); "" when it does not.
std::string UnsafePathReason(std::string_view path);

struct ProjectFile {
    // Vertex, geometry and fragment stage files, relative to the project's folder; "" where
    // the script has none.
    std::string stages[3];
    // The passes and their inputs. The Image pass's file is empty (its text is stages[2]),
    // and no pass carries code: the texts are in their files.
    PassProject project;
    // The top-level keys this version does not read, in the file's order: each key and its
    // value as compact JSON text.
    std::vector<std::pair<std::string, std::string>> otherKeys;

    bool operator==(const ProjectFile&) const = default;
};

struct ProjectReadResult {
    bool ok = false;
    ProjectFile file;   // the file read when ok; empty otherwise
    std::string error;  // why not, starting with the line and column where they are known
    int line = 0;       // where the problem is, counted from 1; 0 where it is the whole file
    int column = 0;
};

// Reads a project file's bytes. A file with anything this version cannot read as described
// above is refused whole, with a message that names the line (and column) of the value at
// fault where it can be found, and the key path of that value besides ("passes[1].file").
ProjectReadResult ReadProjectFile(std::string_view bytes);

// The file's text, as described above. Precondition: every pass but the Image pass names its
// file, an image input names its file, every path is IsSafeRelativePath (an image from
// another folder is copied in, or refused, by the caller), and the other keys hold JSON text
// (as ReadProjectFile leaves them); an other key that holds none, or has the name of a key
// this version reads, is left out. An unsupported input whose name the reader would not keep as one (empty,
// too long, or the name of an input Lumora feeds) is written as "unsupported".
std::string WriteProjectFile(const ProjectFile& file);
