#pragma once
// Image files built byte by byte: headers that claim any size, with as little pixel data
// behind them as a test wants. Only the header fields the decoders check are filled in.

#include <cstdint>
#include <string>

namespace forged {

inline std::string Le16(uint32_t v)
{
    return {char(v & 0xff), char(v >> 8 & 0xff)};
}
inline std::string Le32(uint32_t v)
{
    return Le16(v & 0xffff) + Le16(v >> 16);
}
inline std::string Be16(uint32_t v)
{
    return {char(v >> 8 & 0xff), char(v & 0xff)};
}
inline std::string Be32(uint32_t v)
{
    return Be16(v >> 16) + Be16(v & 0xffff);
}

inline uint32_t Crc32(const std::string& bytes)
{
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : bytes) {
        crc ^= b;
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xedb88320u ^ (crc >> 1) : crc >> 1;
    }
    return ~crc;
}

inline std::string PngChunk(const std::string& type, const std::string& data)
{
    return Be32(uint32_t(data.size())) + type + data + Be32(Crc32(type + data));
}

// An 8-bit RGB PNG whose IHDR claims width x height, with a valid chunk structure and one
// stored (uncompressed) deflate block of a few zero bytes: far too little for the claim.
inline std::string Png(uint32_t width, uint32_t height)
{
    const std::string ihdr = Be32(width) + Be32(height) + std::string("\x08\x02\x00\x00\x00", 5);
    const std::string idat("\x78\x01\x01\x04\x00\xfb\xff\x00\x00\x00\x00\x00\x04\x00\x01", 15);
    return std::string("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + PngChunk("IDAT", idat) + PngChunk("IEND", "");
}

// A Windows BMP (40-byte info header) with pixelBytes bytes of pixel data.
inline std::string Bmp(int32_t width, int32_t height, uint32_t bitsPerPixel, size_t pixelBytes,
                       uint32_t compression = 0)
{
    const uint32_t offset = 14 + 40;
    return "BM" + Le32(offset + uint32_t(pixelBytes)) + Le32(0) + Le32(offset) + Le32(40) + Le32(uint32_t(width)) +
           Le32(uint32_t(height)) + Le16(1) + Le16(bitsPerPixel) + Le32(compression) + Le32(uint32_t(pixelBytes)) +
           Le32(2835) + Le32(2835) + Le32(0) + Le32(0) + std::string(pixelBytes, '\x40');
}

// A BMP with the 12-byte OS/2 core header and 16-bit sizes.
inline std::string Os2Bmp(uint16_t width, uint16_t height)
{
    return "BM" + Le32(14 + 12 + 16) + Le32(0) + Le32(14 + 12) + Le32(12) + Le16(width) + Le16(height) + Le16(1) +
           Le16(24) + std::string(16, '\0');
}

// A JPEG whose frame header (after an APP0 segment, as in JFIF files) claims the size.
inline std::string Jpeg(uint16_t width, uint16_t height, unsigned char frameMarker = 0xc0)
{
    const std::string app0 =
        std::string("\xff\xe0", 2) + Be16(16) + std::string("JFIF\0\x01\x01\0\0\x01\0\x01\0\0", 14);
    const std::string frame = std::string("\xff", 1) + char(frameMarker) + Be16(17) + "\x08" + Be16(height) +
                              Be16(width) + std::string("\x03\x01\x11\x00\x02\x11\x00\x03\x11\x00", 10);
    return std::string("\xff\xd8", 2) + app0 + frame + std::string("\xff\xd9", 2);
}

// A little- or big-endian TIFF with one directory giving width and length as LONG or SHORT.
inline std::string Tiff(bool littleEndian, uint32_t width, uint32_t height, bool shorts = false)
{
    const auto u16 = [littleEndian](uint32_t v) { return littleEndian ? Le16(v) : Be16(v); };
    const auto u32 = [littleEndian](uint32_t v) { return littleEndian ? Le32(v) : Be32(v); };
    // A SHORT value sits in the first two bytes of the value field.
    const auto entry = [&](uint32_t tag, uint32_t value) {
        return u16(tag) + (shorts ? u16(3) + u32(1) + u16(value) + u16(0) : u16(4) + u32(1) + u32(value));
    };
    const std::string directory = u16(5) + entry(256, width) + entry(257, height) + u16(258) + u16(3) + u32(1) +
                                  u16(8) + u16(0) + u16(259) + u16(3) + u32(1) + u16(1) + u16(0) + u16(262) + u16(3) +
                                  u32(1) + u16(1) + u16(0) + u32(0);
    return (littleEndian ? std::string("II*\0", 4) : std::string("MM\0*", 4)) + u32(8) + directory;
}

inline std::string Gif(uint16_t width, uint16_t height)
{
    return "GIF89a" + Le16(width) + Le16(height) + std::string("\x00\x00\x00", 3) + ";";
}

// An uncompressed true-colour TGA header and a little pixel data.
inline std::string Tga(uint16_t width, uint16_t height)
{
    return std::string("\x00\x00\x02", 3) + std::string(9, '\0') + Le16(width) + Le16(height) + "\x18\x20" +
           std::string(64, '\0');
}

}  // namespace forged
