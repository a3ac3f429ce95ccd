#pragma once
// The checks Lumora makes around a glTF 2.0 file before it trusts a byte of it: where the
// binary container's chunks lie, whether an accessor's elements lie inside its buffer view
// and the view inside its buffer, whether an accessor's type suits its use, and which URIs
// name files within reach. Plain numbers in, plain answers out: no tinygltf here, so the
// rules are tested and fuzzed on their own. No GL, no window.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The binary container (.glb): a 12-byte header ("glTF", version 2, total length), a JSON
// chunk, then an optional BIN chunk, each chunk an 8-byte header (length, type) and its data.
struct GlbChunks {
    size_t length = 0;  // the container's declared length: bytes past it are not the model's
    size_t jsonOffset = 0, jsonLength = 0;
    size_t binOffset = 0, binLength = 0;  // binLength 0: no BIN chunk
};

// True when data starts with the container's magic "glTF".
bool LooksLikeGlb(const unsigned char* data, size_t size);
// Reads the container's header and chunk headers. False when any length lies: a declared
// length beyond size, a chunk (header and data) beyond the declared length, a first chunk
// that is not JSON, a second that is not BIN (or whose length is not a multiple of 4), or a
// version other than 2. A JSON chunk's length need not be a multiple of 4: the BIN chunk
// starts right after it.
bool ReadGlbChunks(const unsigned char* data, size_t size, GlbChunks& chunks);

struct GltfBufferView {
    int64_t buffer = -1;
    uint64_t byteOffset = 0;
    uint64_t byteLength = 0;
    uint64_t byteStride = 0;  // 0: elements tightly packed
};

// glTF's component type codes (those of GL).
enum GltfComponentType : int {
    kGltfByte = 5120,
    kGltfUnsignedByte = 5121,
    kGltfShort = 5122,
    kGltfUnsignedShort = 5123,
    kGltfUnsignedInt = 5125,
    kGltfFloat = 5126,
};

struct GltfAccessor {
    int64_t bufferView = -1;  // -1: none (all zeros, or sparse data only)
    uint64_t byteOffset = 0;
    int componentType = 0;
    int components = 0;  // 1 SCALAR, 2 VEC2, 3 VEC3, 4 VEC4 (9 and 16 for the matrices)
    uint64_t count = 0;
    bool normalized = false;
    bool sparse = false;
};

// What an accessor is read as; each takes its own types.
enum class GltfUse : uint8_t {
    Position,  // VEC3 of any component type (floats, or integers with mesh quantization)
    Normal,    // VEC3 of floats, or of normalized signed integers
    TexCoord,  // VEC2 of floats, or of normalized unsigned integers
    Indices,   // SCALAR of unsigned integers, not normalized
};

enum class GltfAccessProblem : uint8_t {
    None,
    NoBufferView,       // none, or sparse data: not read here
    UnknownBufferView,  // the index names no buffer view
    UnknownBuffer,      // the view names no buffer
    ViewOutsideBuffer,  // the view runs past its buffer's end
    WrongType,          // a component type or component count the use does not take
    BadStride,          // a stride shorter than an element, over 252 or not a multiple of 4
    OutsideView,        // the elements run past the view's end
};

// Bytes of one component of the type; 0 for a code glTF does not define.
size_t GltfComponentSize(int componentType);

// Whether the accessor can be read for use from the views and the buffers of these sizes:
// every byte of every element within its view, the view within its buffer, arithmetic
// that cannot wrap whatever the numbers.
GltfAccessProblem CheckGltfAccessor(const GltfAccessor& accessor, GltfUse use, const std::vector<GltfBufferView>& views,
                                    const std::vector<uint64_t>& bufferSizes);
// Whether the view lies within its buffer (an image's bytes are read from a view).
GltfAccessProblem CheckGltfBufferView(int64_t view, const std::vector<GltfBufferView>& views,
                                      const std::vector<uint64_t>& bufferSizes);

// Reads the elements of an accessor that CheckGltfAccessor passed, from the start of its
// view's buffer, as floats (normalized integers scaled as glTF says, to [0, 1] or [-1, 1])
// appended to out, components per element.
void ReadGltfFloats(const GltfAccessor& accessor, const GltfBufferView& view, const unsigned char* buffer,
                    std::vector<float>& out);
// The same for indices, appended as they are.
void ReadGltfIndices(const GltfAccessor& accessor, const GltfBufferView& view, const unsigned char* buffer,
                     std::vector<uint32_t>& out);

// A URI (already percent-decoded) names a file Lumora reads when it is a relative path that
// stays inside the model's folder: no scheme ("http:", "file:"), no leading "/" or "\", no
// ".." part, no empty name. Anything else could name a device, another user's file or the
// network, and a model has no business there.
bool GltfUriWithinReach(const std::string& uri);
// "%20" and the like decoded; a "%" not followed by two hex digits is kept as it is.
std::string DecodeGltfUri(const std::string& uri);
