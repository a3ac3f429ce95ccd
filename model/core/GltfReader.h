#pragma once
// Reads glTF 2.0 models (.gltf with external or embedded buffers, .glb) with Debian's
// tinygltf, into the plain arrays every model reader fills. What is drawn: the triangle
// primitives (strips and fans made triangles) of the default scene's meshes, or scene 0's,
// placed by their nodes' transforms, and their points and lines primitives (strips and loops
// made segments); POSITION, NORMAL, TEXCOORD_0 and indices of any component type; each
// material's base colour factor as its diffuse colour and its base colour texture as its map.
// Skins, morph targets and modes glTF does not define are left out and counted; a file that
// requires an extension Lumora does not read is refused. No GL, no window, no image decoding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/core/MeshModel.h"
#include "model/core/MtlReader.h"

// What of a glTF file is not drawn as the file gives it.
struct GltfLeftOut {
    size_t otherModes = 0;     // primitives of a mode glTF does not define
    size_t badPrimitives = 0;  // primitives without positions, or whose data lies outside its buffers
    size_t skins = 0;          // skinned nodes, drawn in their rest pose
    size_t morphTargets = 0;   // primitives drawn without their morph targets
    size_t images = 0;         // base colour textures whose image cannot be reached
    // Image files named beside the model (relative to its folder) that are not there: their
    // textures are left out, the model drawn.
    std::vector<std::string> missingImages;
    // Primitives given generated normals when others give theirs (when none does, the
    // file's normals are generated as any reader's are: GltfReadInfo::normalsGenerated).
    size_t normalsGenerated = 0;
    bool operator==(const GltfLeftOut&) const = default;
};

struct GltfReadInfo {
    bool readable = false;
    std::string error;  // tinygltf's or Lumora's first word on a file it could not read
    // Why a file was refused, where Lumora can say it in the user's words (error says it too):
    std::vector<std::string> unreadExtensions;  // the file requires these, and Lumora does not read them
    bool notJson = false;                       // its JSON (a .glb's JSON chunk) cannot be parsed
    size_t jsonStopsAt = 0;                     // then: the byte of the file where the parse stops, from 0
    bool normalsGenerated = false;              // no primitive drawn gives normals
    GltfLeftOut leftOut;
};

struct GltfLimits {
    // Placing one mesh at many nodes multiplies it: more vertices than this in all is refused
    // rather than left to exhaust the memory.
    size_t maxVertices = size_t(1) << 28;
};

// Fills mesh and materials (which must be empty) from a glTF file's bytes [begin, end), JSON or
// binary container, read from modelPath. External buffers and images are looked for relative
// to modelPath's folder and only within reach (GltfUriWithinReach); an empty modelPath reads no
// file at all. Every material switch names a material given: the file's materials in order,
// then glTF's default material when a primitive names none. Texture coordinates are turned
// from glTF's top-left origin to the bottom-left one OBJ's use, so textures take Lumora's one
// path. Indices out of their primitive's range are stored as -1, for the checks before
// drawing to drop the triangle, point or line segment. Points and lines take their
// primitive's material as triangles do, in runs beside the command list.
GltfReadInfo ParseGltf(const char* begin, const char* end, const std::string& modelPath, MeshModel& mesh,
                       std::vector<MaterialRecord>& materials, const GltfLimits& limits = {});

// The largest external buffer read: enough for any model the rest of Lumora can draw, and a
// bound on what one URI can make the reader allocate.
constexpr uint64_t kMaxGltfFileBytes = uint64_t(2) << 30;
