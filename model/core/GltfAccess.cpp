/*
 * Bounds and type checks for glTF data, and the readers that rely on them. ReadGlbChunks validates
 * a binary container and locates its JSON and BIN chunks. CheckGltfBufferView and
 * CheckGltfAccessor check, with overflow-checked sums and products, that a view lies inside its
 * buffer and an accessor's elements inside its view, with a type that suits the use.
 * ReadGltfFloats and ReadGltfIndices do no bounds checks of their own, so they rely on an accessor
 * that CheckGltfAccessor has passed. GltfUriWithinReach and DecodeGltfUri handle relative file
 * references.
 */
#include "model/core/GltfAccess.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kGlbMagic = 0x46546C67;  // "glTF"
constexpr uint32_t kGlbJson = 0x4E4F534A;   // "JSON"
constexpr uint32_t kGlbBin = 0x004E4942;    // "BIN\0"
constexpr size_t kGlbHeaderBytes = 12;
constexpr size_t kGlbChunkHeaderBytes = 8;

// The container is little-endian whatever the machine.
uint32_t ReadLittle32(const unsigned char* at)
{
    // For example, bytes 01 02 03 04 give 0x04030201.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

// a + b when it fits, else false.
bool AddWithin(uint64_t a, uint64_t b, uint64_t& sum)
{
    // The GCC/Clang builtin returns true on overflow, hence the negation.
    return !__builtin_add_overflow(a, b, &sum);
}

bool TypeSuits(const GltfAccessor& accessor, GltfUse use)
{
    const int type = accessor.componentType;
    switch (use) {
    // Positions are checked only for three components; an unknown component type is refused by
    // GltfComponentSize's zero in CheckGltfAccessor.
    case GltfUse::Position: return accessor.components == 3;
    case GltfUse::Normal:
        return accessor.components == 3 &&
               (type == kGltfFloat || (accessor.normalized && (type == kGltfByte || type == kGltfShort)));
    case GltfUse::TexCoord:
        return accessor.components == 2 &&
               (type == kGltfFloat ||
                (accessor.normalized && (type == kGltfUnsignedByte || type == kGltfUnsignedShort)));
    case GltfUse::Indices:
        return accessor.components == 1 && !accessor.normalized &&
               (type == kGltfUnsignedByte || type == kGltfUnsignedShort || type == kGltfUnsignedInt);
    }
    // Reached only for a use value outside the enumeration.
    return false;
}

// One component at at, as a float, scaled to [0, 1] or [-1, 1] when normalized.
float ComponentAt(const unsigned char* at, int type, bool normalized)
{
    switch (type) {
    case kGltfByte: {
        int8_t v;
        std::memcpy(&v, at, 1);
        // A signed minimum such as -128 divides to just below -1 and is clamped to -1.
        return normalized ? std::max(v / 127.0f, -1.0f) : float(v);
    }
    case kGltfUnsignedByte: return normalized ? at[0] / 255.0f : float(at[0]);
    case kGltfShort: {
        int16_t v;
        std::memcpy(&v, at, 2);
        return normalized ? std::max(v / 32767.0f, -1.0f) : float(v);
    }
    case kGltfUnsignedShort: {
        uint16_t v;
        std::memcpy(&v, at, 2);
        return normalized ? v / 65535.0f : float(v);
    }
    case kGltfUnsignedInt: {
        uint32_t v;
        std::memcpy(&v, at, 4);
        // Divided in double before narrowing, for more precision than a float quotient.
        return normalized ? float(v / 4294967295.0) : float(v);
    }
    // Float components, and any type not listed above, are read as raw 4-byte floats.
    default: {
        float v;
        std::memcpy(&v, at, 4);
        return v;
    }
    }
}

// Distance between the starts of two elements.
uint64_t StrideOf(const GltfAccessor& accessor, const GltfBufferView& view)
{
    // A zero byteStride means the elements are packed back to back: a float vector of three takes
    // 12 bytes.
    return view.byteStride ? view.byteStride : GltfComponentSize(accessor.componentType) * accessor.components;
}

}  // namespace

bool LooksLikeGlb(const unsigned char* data, size_t size)
{
    return size >= 4 && ReadLittle32(data) == kGlbMagic;
}

bool ReadGlbChunks(const unsigned char* data, size_t size, GlbChunks& chunks)
{
    chunks = {};
    // The header is magic, version (which must be 2) and total length; the first chunk header must
    // also fit.
    if (size < kGlbHeaderBytes + kGlbChunkHeaderBytes || !LooksLikeGlb(data, size) || ReadLittle32(data + 4) != 2)
        return false;
    // The stated length may fall short of size; bytes after it are ignored.
    const uint64_t length = ReadLittle32(data + 8);
    if (length > size || length < kGlbHeaderBytes + kGlbChunkHeaderBytes)
        return false;
    const uint64_t jsonLength = ReadLittle32(data + 12);
    const uint64_t jsonEnd = kGlbHeaderBytes + kGlbChunkHeaderBytes + jsonLength;
    // Chunk data is padded to 4 bytes, the padding counted in the chunk's length, so the next
    // chunk starts where this one ends. Some writers leave the JSON chunk unpadded: its stated
    // length is believed, and the BIN chunk looked for right after it, as tinygltf does.
    if (ReadLittle32(data + 16) != kGlbJson || jsonLength == 0 || jsonEnd > length)
        return false;
    chunks.length = length;
    chunks.jsonOffset = kGlbHeaderBytes + kGlbChunkHeaderBytes;
    chunks.jsonLength = jsonLength;
    // JSON alone fills the stated length, so no BIN chunk exists, and binOffset and binLength stay
    // as the reset left them.
    if (jsonEnd == length)
        return true;  // no BIN chunk
    if (jsonEnd + kGlbChunkHeaderBytes > length)
        return false;
    const uint64_t binLength = ReadLittle32(data + jsonEnd);
    if (ReadLittle32(data + jsonEnd + 4) != kGlbBin || binLength % 4 != 0 ||
        jsonEnd + kGlbChunkHeaderBytes + binLength > length)
        return false;
    // For example, with jsonLength 100, jsonEnd is 120, the BIN header spans 120 to 128, and the
    // data starts at 128.
    chunks.binOffset = jsonEnd + kGlbChunkHeaderBytes;
    chunks.binLength = binLength;
    return true;
}

size_t GltfComponentSize(int componentType)
{
    switch (componentType) {
    case kGltfByte:
    case kGltfUnsignedByte: return 1;
    case kGltfShort:
    case kGltfUnsignedShort: return 2;
    case kGltfUnsignedInt:
    case kGltfFloat: return 4;
    default: return 0;
    }
}

GltfAccessProblem CheckGltfBufferView(int64_t view, const std::vector<GltfBufferView>& views,
                                      const std::vector<uint64_t>& bufferSizes)
{
    if (view < 0 || uint64_t(view) >= views.size())
        return GltfAccessProblem::UnknownBufferView;
    const GltfBufferView& v = views[size_t(view)];
    if (v.buffer < 0 || uint64_t(v.buffer) >= bufferSizes.size())
        return GltfAccessProblem::UnknownBuffer;
    uint64_t end = 0;
    // An offset plus length that overflows counts as outside the buffer, like one that ends past
    // it.
    if (!AddWithin(v.byteOffset, v.byteLength, end) || end > bufferSizes[size_t(v.buffer)])
        return GltfAccessProblem::ViewOutsideBuffer;
    return GltfAccessProblem::None;
}

GltfAccessProblem CheckGltfAccessor(const GltfAccessor& accessor, GltfUse use, const std::vector<GltfBufferView>& views,
                                    const std::vector<uint64_t>& bufferSizes)
{
    // Sparse accessors, and those without a view, are not read by this code.
    if (accessor.sparse || accessor.bufferView < 0)
        return GltfAccessProblem::NoBufferView;
    const GltfAccessProblem viewProblem = CheckGltfBufferView(accessor.bufferView, views, bufferSizes);
    if (viewProblem != GltfAccessProblem::None)
        return viewProblem;
    const size_t componentSize = GltfComponentSize(accessor.componentType);
    if (componentSize == 0 || !TypeSuits(accessor, use))
        return GltfAccessProblem::WrongType;
    const GltfBufferView& view = views[size_t(accessor.bufferView)];
    const uint64_t elementBytes = componentSize * uint64_t(accessor.components);
    // A given stride must hold one whole element, be at most 252 and be a multiple of 4.
    if (view.byteStride != 0 && (view.byteStride < elementBytes || view.byteStride > 252 || view.byteStride % 4 != 0))
        return GltfAccessProblem::BadStride;
    // With no elements, only the offset itself must lie within the view.
    if (accessor.count == 0)
        return accessor.byteOffset <= view.byteLength ? GltfAccessProblem::None : GltfAccessProblem::OutsideView;
    // The last element starts (count - 1) strides in and must end inside the view.
    uint64_t span = 0, end = 0;
    // For example, with count 10, stride 12, elementBytes 12 and byteOffset 0, the span is 9 × 12
    // + 12 = 120, so the view needs at least 120 bytes.
    if (__builtin_mul_overflow(accessor.count - 1, StrideOf(accessor, view), &span) ||
        !AddWithin(span, elementBytes, span) || !AddWithin(accessor.byteOffset, span, end) || end > view.byteLength)
        return GltfAccessProblem::OutsideView;
    return GltfAccessProblem::None;
}

void ReadGltfFloats(const GltfAccessor& accessor, const GltfBufferView& view, const unsigned char* buffer,
                    std::vector<float>& out)
{
    const uint64_t stride = StrideOf(accessor, view);
    const size_t componentSize = GltfComponentSize(accessor.componentType);
    const unsigned char* at = buffer + view.byteOffset + accessor.byteOffset;
    // Values are appended after whatever out already holds, components of each element in order.
    out.reserve(out.size() + accessor.count * accessor.components);
    for (uint64_t e = 0; e < accessor.count; ++e, at += stride) {
        for (int c = 0; c < accessor.components; ++c)
            out.push_back(ComponentAt(at + c * componentSize, accessor.componentType, accessor.normalized));
    }
}

void ReadGltfIndices(const GltfAccessor& accessor, const GltfBufferView& view, const unsigned char* buffer,
                     std::vector<uint32_t>& out)
{
    const uint64_t stride = StrideOf(accessor, view);
    const unsigned char* at = buffer + view.byteOffset + accessor.byteOffset;
    out.reserve(out.size() + accessor.count);
    for (uint64_t e = 0; e < accessor.count; ++e, at += stride) {
        // CheckGltfAccessor admits only the three unsigned types for indices, so the default case
        // is the 4-byte one.
        switch (accessor.componentType) {
        case kGltfUnsignedByte: out.push_back(at[0]); break;
        case kGltfUnsignedShort: {
            uint16_t v;
            std::memcpy(&v, at, 2);
            out.push_back(v);
            break;
        }
        default: {
            uint32_t v;
            std::memcpy(&v, at, 4);
            out.push_back(v);
        }
        }
    }
}

bool GltfUriWithinReach(const std::string& uri)
{
    // Empty references and ones starting with a slash or backslash are refused.
    if (uri.empty() || uri.front() == '/' || uri.front() == '\\')
        return false;
    // A scheme is letters (and digits, +, -, .) before the first ":"; a drive letter too.
    const size_t colon = uri.find(':');
    // A colon before any separator means a scheme or drive letter, as in "C:\x" (colon 1, first
    // separator 2), and is refused; in "dir/a:b" the separator comes first, so the reference is
    // accepted.
    if (colon != std::string::npos && uri.find_first_of("/\\") > colon)
        return false;
    size_t start = 0;
    // The reference is split at both slash kinds, and any ".." segment is refused: "a/../b" fails.
    // The bound start <= size also visits the empty segment after a trailing separator.
    while (start <= uri.size()) {
        const size_t end = std::min(uri.find_first_of("/\\", start), uri.size());
        if (uri.compare(start, end - start, "..") == 0)
            return false;
        start = end + 1;
    }
    // A trailing separator, which would name a directory, and an embedded NUL are both refused.
    return uri.back() != '/' && uri.back() != '\\' && uri.find('\0') == std::string::npos;
}

std::string DecodeGltfUri(const std::string& uri)
{
    auto hex = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    };
    std::string decoded;
    decoded.reserve(uri.size());
    for (size_t i = 0; i < uri.size(); ++i) {
        // "%41" decodes to one byte, while an incomplete or non-hex escape such as "%4" or "%zz"
        // is kept as it stands.
        if (uri[i] == '%' && i + 2 < uri.size() && hex(uri[i + 1]) >= 0 && hex(uri[i + 2]) >= 0) {
            decoded.push_back(char(hex(uri[i + 1]) * 16 + hex(uri[i + 2])));
            i += 2;
        } else {
            decoded.push_back(uri[i]);
        }
    }
    return decoded;
}
