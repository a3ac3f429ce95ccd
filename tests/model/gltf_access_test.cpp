// The checks around a glTF file's layout: binary container chunks, accessors within views
// within buffers, types per use, and which URIs are within reach.

#include "model/core/GltfAccess.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// A container of the given declared lengths around a JSON chunk of jsonBytes and a BIN chunk
// of binBytes (none when negative).
std::vector<unsigned char> Glb(uint32_t length, uint32_t jsonLength, uint32_t jsonBytes, int64_t binLength,
                               uint32_t binBytes, uint32_t binType = 0x004E4942)
{
    // Builds a container byte by byte, so each length a header claims can differ from the bytes
    // that follow it: jsonBytes and binBytes are the sizes actually written, while length,
    // jsonLength and binLength are only what the headers say.
    std::vector<unsigned char> out;
    // Appends v in little-endian order, low byte first, which is how every length and chunk type
    // in the container is stored.
    auto u32 = [&](uint32_t v) {
        for (int k = 0; k < 4; ++k)
            out.push_back((v >> (8 * k)) & 0xff);
    };
    // The 12-byte header holds the magic, version 2 and the total length. The JSON chunk's 8-byte
    // header follows it, so the JSON data always starts at byte 20.
    out = {'g', 'l', 'T', 'F'};
    u32(2);
    u32(length);
    u32(jsonLength);
    u32(0x4E4F534A);
    // The JSON bytes are spaces; only how many of them there are matters to these checks.
    out.resize(out.size() + jsonBytes, ' ');
    // A negative binLength leaves out the BIN chunk header entirely, so the file ends with the
    // JSON chunk. A non-negative one is cast to 32 bits, so 0xfffffff0 is written as given.
    if (binLength >= 0) {
        u32(uint32_t(binLength));
        u32(binType);
        out.resize(out.size() + binBytes, 0);
    }
    return out;
}

TEST(GlbChunks, TrueLengthsAreReadAndLyingOnesRefused)
{
    GlbChunks chunks;
    // The 20 bytes of header and JSON chunk header, 8 of JSON, 8 of BIN chunk header and 12 of BIN
    // make 48 in all. The BIN data starts at 20 + 8 + 8 = 36.
    const std::vector<unsigned char> whole = Glb(20 + 8 + 8 + 12, 8, 8, 12, 12);
    ASSERT_TRUE(ReadGlbChunks(whole.data(), whole.size(), chunks));
    EXPECT_EQ(chunks.jsonOffset, 20u);
    EXPECT_EQ(chunks.jsonLength, 8u);
    EXPECT_EQ(chunks.binOffset, 36u);
    EXPECT_EQ(chunks.binLength, 12u);
    EXPECT_EQ(chunks.length, whole.size());

    // With no BIN chunk, 20 + 8 = 28 bytes make the whole container, and the BIN length reads as
    // 0.
    const std::vector<unsigned char> jsonOnly = Glb(28, 8, 8, -1, 0);
    ASSERT_TRUE(ReadGlbChunks(jsonOnly.data(), jsonOnly.size(), chunks));
    EXPECT_EQ(chunks.binLength, 0u);

    // A JSON chunk left unpadded, as some writers leave it: the BIN chunk starts right after
    // the length it states.
    const std::vector<unsigned char> unpadded = Glb(20 + 7 + 8 + 12, 7, 7, 12, 12);
    // This file is 20 + 7 + 8 + 12 = 47 bytes. Its BIN data starts at 20 + 7 + 8 = 35, not at a
    // padded 36.
    ASSERT_TRUE(ReadGlbChunks(unpadded.data(), unpadded.size(), chunks));
    EXPECT_EQ(chunks.jsonLength, 7u);
    EXPECT_EQ(chunks.binOffset, 35u);
    EXPECT_EQ(chunks.binLength, 12u);
    const std::vector<unsigned char> unpaddedAlone = Glb(27, 7, 7, -1, 0);
    ASSERT_TRUE(ReadGlbChunks(unpaddedAlone.data(), unpaddedAlone.size(), chunks));
    EXPECT_EQ(chunks.binLength, 0u);

    // Five extra bytes past the declared 48 are accepted, and the length reported stays the
    // declared one, not the size of the file.
    std::vector<unsigned char> trailing = whole;
    trailing.resize(trailing.size() + 5, 'x');
    ASSERT_TRUE(ReadGlbChunks(trailing.data(), trailing.size(), chunks)) << "bytes past the declared length";
    EXPECT_EQ(chunks.length, whole.size());

    std::vector<unsigned char> version1 = whole;
    // Byte 4 is the low byte of the version field, so this turns the version into 1.
    version1[4] = 1;
    // Each case sets one length against the bytes that are present. A declared length of 36 is
    // shorter than the 48 the chunks need. A JSON length of 7 with 8 bytes present makes the
    // reader take shifted bytes from byte 27 as the BIN header. With an unpadded JSON of 7 bytes,
    // a BIN chunk claiming 16 bytes ends at 20 + 7 + 8 + 16 = 51, past the declared 47.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
    } lies[] = {
        {"length past the file", Glb(200, 8, 8, 12, 12)},
        {"length shorter than the chunks", Glb(36, 8, 8, 12, 12)},
        {"JSON past the length", Glb(48, 4000, 8, 12, 12)},
        {"JSON length unpadded, the BIN header read where it says", Glb(48, 7, 8, 12, 12)},
        {"JSON unpadded, BIN past the length", Glb(47, 7, 7, 16, 12)},
        {"JSON unpadded past the length", Glb(27, 8, 7, -1, 0)},
        {"JSON empty", Glb(20, 0, 0, -1, 0)},
        // The chunk header fits but its data would run 8 bytes past the end: tinygltf's own
        // check lets that through.
        {"BIN past the length by its header", Glb(48, 8, 8, 20, 12)},
        {"BIN length huge", Glb(48, 8, 8, 0xfffffff0, 12)},
        {"BIN chunk of another type", Glb(48, 8, 8, 12, 12, 0x12345678)},
        {"BIN header cut", Glb(32, 8, 8, -1, 0)},
        {"version 1", version1},
        {"header only", std::vector<unsigned char>(whole.begin(), whole.begin() + 12)},
    };
    for (const auto& c : lies) {
        std::vector<unsigned char> bytes = c.bytes;
        // Glb(32, ...) with no BIN chunk writes only 28 bytes. Four zero bytes bring the file up
        // to its declared 32, which leaves room after the JSON for half a chunk header but not the
        // full 8.
        if (std::string(c.name) == "BIN header cut")
            bytes.resize(bytes.size() + 4, 0);
        EXPECT_FALSE(ReadGlbChunks(bytes.data(), bytes.size(), chunks)) << c.name;
    }
    // Every prefix of the valid 48-byte container is refused, from empty to one byte short,
    // because the declared length then runs past the data.
    for (size_t cut = 0; cut < whole.size(); ++cut)
        EXPECT_FALSE(ReadGlbChunks(whole.data(), cut, chunks)) << "cut at " << cut;
}

TEST(GltfAccessorCheck, DataOutsideItsViewOrBufferOrOfTheWrongTypeIsRefused)
{
    // Buffer 0 of 100 bytes; view 0 its first 48, view 1 bytes 40..100 with a stride of 16;
    // view 2 runs past the buffer; view 3 names buffer 7.
    const std::vector<uint64_t> buffers = {100};
    // Each view is {buffer, byteOffset, byteLength, byteStride}, where a stride of 0 means the
    // elements are packed. Views 4, 5 and 6 put strides of 13, 256 and 8 over the first 48 bytes.
    const std::vector<GltfBufferView> views = {{0, 0, 48, 0},  {0, 40, 60, 16}, {0, 90, 20, 0}, {7, 0, 4, 0},
                                               {0, 0, 48, 13}, {0, 0, 48, 256}, {0, 0, 48, 8}};
    // This pushes sums of count or offset past 2^64, where arithmetic without checks would wrap to
    // a small value and appear to fit.
    const uint64_t huge = std::numeric_limits<uint64_t>::max();
    using P = GltfAccessProblem;
    // Each accessor is {view, byteOffset, componentType, components, count, normalized, sparse}.
    // Four float VEC3 take 4 × 12 = 48 bytes, exactly view 0; a fifth needs 60, and an offset of 4
    // needs 52. In strided view 1, the fourth element starts at 3 × 16 = 48 and ends at 60, the
    // view's length; a fifth ends at 4 × 16 + 12 = 76. An empty accessor may sit at the view's end
    // (offset 48) but not at 49.
    const struct {
        const char* name;
        GltfAccessor accessor;
        GltfUse use;
        P expected;
    } cases[] = {
        {"four positions fill the view", {0, 0, kGltfFloat, 3, 4}, GltfUse::Position, P::None},
        {"a fifth runs past it", {0, 0, kGltfFloat, 3, 5}, GltfUse::Position, P::OutsideView},
        {"an offset pushes the last past it", {0, 4, kGltfFloat, 3, 4}, GltfUse::Position, P::OutsideView},
        {"strided: the last element ends inside", {1, 0, kGltfFloat, 3, 4}, GltfUse::Position, P::None},
        {"strided: one more ends outside", {1, 0, kGltfFloat, 3, 5}, GltfUse::Position, P::OutsideView},
        {"a count that wraps the arithmetic", {0, 0, kGltfFloat, 3, huge}, GltfUse::Position, P::OutsideView},
        {"an offset that wraps it", {0, huge - 3, kGltfFloat, 3, 1}, GltfUse::Position, P::OutsideView},
        {"empty accessor inside", {0, 48, kGltfFloat, 3, 0}, GltfUse::Position, P::None},
        {"empty accessor past the view", {0, 49, kGltfFloat, 3, 0}, GltfUse::Position, P::OutsideView},
        {"view past its buffer", {2, 0, kGltfFloat, 3, 1}, GltfUse::Position, P::ViewOutsideBuffer},
        {"view of no buffer", {3, 0, kGltfFloat, 1, 1}, GltfUse::Position, P::UnknownBuffer},
        {"no such view", {9, 0, kGltfFloat, 3, 1}, GltfUse::Position, P::UnknownBufferView},
        {"no view at all", {-1, 0, kGltfFloat, 3, 1}, GltfUse::Position, P::NoBufferView},
        {"sparse", {0, 0, kGltfFloat, 3, 1, false, true}, GltfUse::Position, P::NoBufferView},
        {"stride not a multiple of 4", {4, 0, kGltfFloat, 1, 1}, GltfUse::Position, P::WrongType},
        {"stride not a multiple of 4 (scalar)", {4, 0, kGltfUnsignedShort, 1, 1}, GltfUse::Indices, P::BadStride},
        {"stride over 252", {5, 0, kGltfUnsignedShort, 1, 1}, GltfUse::Indices, P::BadStride},
        {"stride shorter than an element", {6, 0, kGltfFloat, 3, 1}, GltfUse::Position, P::BadStride},
        {"unknown component type", {0, 0, 5124, 3, 1}, GltfUse::Position, P::WrongType},
        {"positions of two components", {0, 0, kGltfFloat, 2, 1}, GltfUse::Position, P::WrongType},
        {"quantized positions", {0, 0, kGltfShort, 3, 1}, GltfUse::Position, P::None},
        {"normals as plain bytes", {0, 0, kGltfByte, 3, 1}, GltfUse::Normal, P::WrongType},
        {"normals as normalized bytes", {0, 0, kGltfByte, 3, 1, true}, GltfUse::Normal, P::None},
        {"texture coordinates as normalized shorts",
         {0, 0, kGltfUnsignedShort, 2, 1, true},
         GltfUse::TexCoord,
         P::None},
        {"texture coordinates as signed shorts", {0, 0, kGltfShort, 2, 1, true}, GltfUse::TexCoord, P::WrongType},
        {"indices as floats", {0, 0, kGltfFloat, 1, 1}, GltfUse::Indices, P::WrongType},
        {"indices normalized", {0, 0, kGltfUnsignedByte, 1, 1, true}, GltfUse::Indices, P::WrongType},
        {"indices as VEC2", {0, 0, kGltfUnsignedInt, 2, 1}, GltfUse::Indices, P::WrongType},
        {"indices of 4 bytes", {0, 0, kGltfUnsignedInt, 1, 12}, GltfUse::Indices, P::None},
    };
    // The expected problems show which check decides when two apply. In view 4, a float scalar
    // used as a position is refused for its type, while an unsigned short scalar used as indices
    // is refused for the stride of 13. A sparse accessor counts as having no view.
    for (const auto& c : cases)
        EXPECT_EQ(int(CheckGltfAccessor(c.accessor, c.use, views, buffers)), int(c.expected)) << c.name;
    // This checks the view alone: view 0 lies within the 100-byte buffer, but view 2 ends at 90 +
    // 20 = 110.
    EXPECT_EQ(int(CheckGltfBufferView(0, views, buffers)), int(P::None));
    EXPECT_EQ(int(CheckGltfBufferView(2, views, buffers)), int(P::ViewOutsideBuffer));
    // An offset of 2^64 - 1 plus a length of 2 wraps to 1 in 64-bit arithmetic, which is under
    // 100, yet the view is refused.
    const std::vector<GltfBufferView> wrapping = {{0, huge, 2, 0}};
    EXPECT_EQ(int(CheckGltfBufferView(0, wrapping, buffers)), int(P::ViewOutsideBuffer));
}

TEST(GltfAccessorRead, ComponentsOfEveryTypeAndStridesAreReadAsGltfSays)
{
    // Two elements 8 bytes apart: int8 (-128, 127), uint8 255, int16 -32768, uint16 65535.
    std::vector<unsigned char> buffer(16, 0);
    // The two bytes are copied to offsets 0 and 8. With a stride of 8, each element's two
    // components are -128 and 127, and bytes 2 to 7 are skipped.
    const int8_t bytes[] = {-128, 127};
    std::memcpy(&buffer[0], bytes, 2);
    std::memcpy(&buffer[8], bytes, 2);
    const GltfBufferView strided = {0, 0, 16, 8};
    std::vector<float> out;
    // Normalized, 127 gives 127 / 127 = 1. The value -128 would give -128 / 127, a little below
    // -1, so the expected -1 shows the result is clamped there.
    ReadGltfFloats({0, 0, kGltfByte, 2, 2, true}, strided, buffer.data(), out);
    EXPECT_EQ(out, (std::vector<float>{-1.0f, 1.0f, -1.0f, 1.0f})) << "-128 normalized is -1, not below it";
    out.clear();
    // Not normalized and with a count of 1, only the first element is read, and its raw values
    // come out as floats.
    ReadGltfFloats({0, 0, kGltfByte, 2, 1, false}, strided, buffer.data(), out);
    EXPECT_EQ(out, (std::vector<float>{-128.0f, 127.0f}));

    // Normalized unsigned shorts are divided by 65535: 65535 gives 1, and 32768 gives 32768 /
    // 65535, about 0.500008, hence the tolerance.
    const uint16_t shorts[] = {0, 65535, 32768};
    // Six bytes hold the three shorts back to back; a stride of 0 reads them two bytes apart.
    const GltfBufferView packed = {0, 0, 6, 0};
    out.clear();
    ReadGltfFloats({0, 0, kGltfUnsignedShort, 1, 3, true}, packed, reinterpret_cast<const unsigned char*>(shorts), out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], 0.0f);
    EXPECT_EQ(out[1], 1.0f);
    EXPECT_NEAR(out[2], 0.5f, 1e-4);
    // Signed shorts are divided by 32767, and -32768 is clamped to -1, as the signed bytes were.
    const int16_t signedShorts[] = {-32768, 32767, 0};
    out.clear();
    ReadGltfFloats({0, 0, kGltfShort, 1, 3, true}, packed, reinterpret_cast<const unsigned char*>(signedShorts), out);
    EXPECT_EQ(out, (std::vector<float>{-1.0f, 1.0f, 0.0f}));

    const float floats[] = {1.5f, std::nanf(""), -2};
    out.clear();
    // The accessor's offset of 4 skips 1.5 and reads the NaN and -2 from the 12-byte view; float
    // components pass through unchanged.
    ReadGltfFloats({0, 4, kGltfFloat, 1, 2}, {0, 0, 12, 0}, reinterpret_cast<const unsigned char*>(floats), out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(std::isnan(out[0])) << "numbers are kept as written; the offset skips the first";
    EXPECT_EQ(out[1], -2.0f);

    // All three reads go into the same indices vector, and the final list shows each
    // ReadGltfIndices call appends after the previous one. 0xffffffff comes back whole.
    const uint32_t wide[] = {7, 0xffffffffu};
    std::vector<uint32_t> indices;
    ReadGltfIndices({0, 0, kGltfUnsignedInt, 1, 2}, {0, 0, 8, 0}, reinterpret_cast<const unsigned char*>(wide),
                    indices);
    const uint16_t narrow[] = {3, 65535, 9, 9};
    // Offset 2 and stride 4 read the shorts at bytes 2 and 6, which are the second and fourth
    // entries (65535 and 9); the 3 and the first 9 are skipped.
    ReadGltfIndices({0, 2, kGltfUnsignedShort, 1, 2}, {0, 0, 8, 4}, reinterpret_cast<const unsigned char*>(narrow),
                    indices);
    const uint8_t tiny[] = {200, 1};
    // Unsigned bytes are widened to 32 bits, so 200 stays 200.
    ReadGltfIndices({0, 0, kGltfUnsignedByte, 1, 2}, {0, 0, 2, 0}, tiny, indices);
    EXPECT_EQ(indices, (std::vector<uint32_t>{7, 0xffffffffu, 65535, 9, 200, 1}));
}

TEST(GltfUri, OnlyRelativePathsInsideTheFolderAreWithinReach)
{
    // Accepted are plain relative paths, a name that only contains two dots, and a leading "./".
    // Refused are the empty URI, absolute and network paths, any ".." segment behind either slash,
    // a path ending in a slash, a scheme such as file: or http:, and a colon as in a drive letter
    // or "a:b/".
    const struct {
        const char* uri;
        bool within;
    } cases[] = {
        {"mesh.bin", true},
        {"textures/wood.png", true},
        {"a..b.bin", true},
        {"./mesh.bin", true},
        {"", false},
        {"/dev/zero", false},
        {"\\\\server\\share\\x.bin", false},
        {"../mesh.bin", false},
        {"textures/../../mesh.bin", false},
        {"textures\\..\\..\\mesh.bin", false},
        {"..", false},
        {"textures/", false},
        {"file:///etc/passwd", false},
        {"http://example.com/mesh.bin", false},
        {"C:\\mesh.bin", false},
        {"a:b/mesh.bin", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GltfUriWithinReach(c.uri), c.within) << c.uri;
    // %20 and %2E decode to a space and a dot; hex digits of either case are decoded.
    EXPECT_EQ(DecodeGltfUri("my%20mesh%2Ebin"), "my mesh.bin");
    // A percent sign not followed by two hex digits is kept as written, including one at the very
    // end.
    EXPECT_EQ(DecodeGltfUri("100%.bin%"), "100%.bin%");
    EXPECT_EQ(DecodeGltfUri("%2e%2e/x"), "../x");
    // Decoding happens before the check, so an encoded "%2e%2e" is caught as a ".." segment.
    EXPECT_FALSE(GltfUriWithinReach(DecodeGltfUri("%2e%2e/x"))) << "decoded before the check";
}

}  // namespace
