#include "model/core/ImageHeader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include <sys/stat.h>

namespace {

using File = std::unique_ptr<FILE, int (*)(FILE*)>;

bool ReadAt(FILE* file, uint64_t offset, unsigned char* out, size_t n)
{
    return offset <= uint64_t(INT64_MAX) && fseeko(file, off_t(offset), SEEK_SET) == 0 &&
           std::fread(out, 1, n, file) == n;
}

uint32_t Le16(const unsigned char* p)
{
    return p[0] | p[1] << 8;
}
uint32_t Le32(const unsigned char* p)
{
    return Le16(p) | uint32_t(Le16(p + 2)) << 16;
}
uint32_t Be16(const unsigned char* p)
{
    return p[0] << 8 | p[1];
}
uint32_t Be32(const unsigned char* p)
{
    return uint32_t(Be16(p)) << 16 | Be16(p + 2);
}

ImageHeader Sized(uint64_t width, uint64_t height)
{
    ImageHeader header;
    header.known = true;
    header.width = width;
    header.height = height;
    return header;
}

// Width and height in IHDR, which must come first.
ImageHeader ReadPng(FILE* file)
{
    unsigned char b[16];
    if (!ReadAt(file, 8, b, sizeof b) || std::memcmp(b + 4, "IHDR", 4) != 0)
        return {};
    return Sized(Be32(b + 8), Be32(b + 12));
}

// The OS/2 core header holds 16-bit sizes, the Windows ones signed 32-bit sizes (a negative
// height means rows top down). Uncompressed rows are padded to 4 bytes; a file that ends
// before its last row begins cannot hold the image it claims.
ImageHeader ReadBmp(FILE* file, uint64_t fileSize)
{
    unsigned char b[40];
    if (!ReadAt(file, 0, b, 18))
        return {};
    const uint32_t dataOffset = Le32(b + 10);
    const uint32_t infoSize = Le32(b + 14);
    if (infoSize == 12) {
        if (!ReadAt(file, 0, b, 26))
            return {};
        return Sized(Le16(b + 18), Le16(b + 20));
    }
    if (infoSize < 40 || !ReadAt(file, 0, b, sizeof b))
        return {};
    const int64_t width = int32_t(Le32(b + 18));
    const int64_t height = int32_t(Le32(b + 22));
    const uint32_t bitsPerPixel = Le16(b + 28);
    const uint32_t compression = Le32(b + 30);
    ImageHeader header = Sized(uint64_t(width < 0 ? -width : width), uint64_t(height < 0 ? -height : height));
    const bool uncompressed = compression == 0 || compression == 3;
    if (uncompressed && header.width > 0 && header.height > 0 && bitsPerPixel > 0) {
        const uint64_t stride = (header.width * bitsPerPixel + 31) / 32 * 4;
        // Sizes are at most 2^31 and bits a pixel 2^16, so this cannot overflow.
        header.truncated = uint64_t(dataOffset) + stride * (header.height - 1) >= fileSize;
    }
    return header;
}

// Walks the markers to the first start-of-frame; stops at the scan, which no frame header
// follows in a file that libjpeg reads.
ImageHeader ReadJpeg(FILE* file)
{
    uint64_t at = 2;
    unsigned char b[9];
    for (int markers = 0; markers < 4096; ++markers) {
        if (!ReadAt(file, at, b, 2) || b[0] != 0xff)
            return {};
        const unsigned char marker = b[1];
        if (marker == 0xff) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return {};
        if (!ReadAt(file, at + 2, b, sizeof b))
            return {};
        const bool frame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame)
            return Sized(Be16(b + 5), Be16(b + 3));
        const uint32_t length = Be16(b);
        if (length < 2)
            return {};
        at += 2 + length;
    }
    return {};
}

// ImageWidth (256) and ImageLength (257) in the first directory, as SHORT or LONG. BigTIFF
// is left to the decoder.
ImageHeader ReadTiff(FILE* file, bool littleEndian)
{
    const auto u16 = [littleEndian](const unsigned char* p) { return littleEndian ? Le16(p) : Be16(p); };
    const auto u32 = [littleEndian](const unsigned char* p) { return littleEndian ? Le32(p) : Be32(p); };
    unsigned char b[12];
    if (!ReadAt(file, 4, b, 4))
        return {};
    const uint64_t directory = u32(b);
    if (!ReadAt(file, directory, b, 2))
        return {};
    const uint32_t entries = u16(b);
    uint64_t width = 0, height = 0;
    bool hasWidth = false, hasHeight = false;
    for (uint32_t i = 0; i < entries; ++i) {
        if (!ReadAt(file, directory + 2 + 12 * uint64_t(i), b, sizeof b))
            return {};
        const uint32_t tag = u16(b);
        const uint32_t type = u16(b + 2);
        if ((tag != 256 && tag != 257) || (type != 3 && type != 4))
            continue;
        const uint64_t value = type == 3 ? u16(b + 8) : u32(b + 8);
        (tag == 256 ? width : height) = value;
        (tag == 256 ? hasWidth : hasHeight) = true;
    }
    if (!hasWidth || !hasHeight)
        return {};
    return Sized(width, height);
}

// TGA has no signature: these are the header values a TGA decoder accepts.
ImageHeader ReadTga(FILE* file)
{
    unsigned char b[18];
    if (!ReadAt(file, 0, b, sizeof b))
        return {};
    const unsigned type = b[2];
    const unsigned bits = b[16];
    const bool plausible = b[1] <= 1 &&
                           (type == 1 || type == 2 || type == 3 || type == 9 || type == 10 || type == 11) &&
                           (bits == 8 || bits == 15 || bits == 16 || bits == 24 || bits == 32);
    if (!plausible)
        return {};
    return Sized(Le16(b + 12), Le16(b + 14));
}

}  // namespace

ImageHeader ReadImageHeader(FILE* stream)
{
    unsigned char magic[8];
    if (fseeko(stream, 0, SEEK_END) != 0)
        return {};
    const off_t size = ftello(stream);
    if (size < 0 || !ReadAt(stream, 0, magic, std::min<uint64_t>(sizeof magic, uint64_t(size))))
        return {};
    if (size >= 8 && std::memcmp(magic, "\x89PNG\r\n\x1a\n", 8) == 0)
        return ReadPng(stream);
    if (size >= 2 && magic[0] == 'B' && magic[1] == 'M')
        return ReadBmp(stream, uint64_t(size));
    if (size >= 3 && magic[0] == 0xff && magic[1] == 0xd8 && magic[2] == 0xff)
        return ReadJpeg(stream);
    if (size >= 4 && (std::memcmp(magic, "II*\0", 4) == 0 || std::memcmp(magic, "MM\0*", 4) == 0))
        return ReadTiff(stream, magic[0] == 'I');
    if (size >= 6 && (std::memcmp(magic, "GIF87a", 6) == 0 || std::memcmp(magic, "GIF89a", 6) == 0)) {
        unsigned char b[4];
        return ReadAt(stream, 6, b, sizeof b) ? Sized(Le16(b), Le16(b + 2)) : ImageHeader{};
    }
    return ReadTga(stream);
}

ImageHeader ReadImageHeader(const std::string& path)
{
    // Only a regular file is opened: opening a pipe could block, and a device never ends.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const File file(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!file)
        return {};
    ImageHeader header = ReadImageHeader(file.get());
    header.regularFile = true;
    return header;
}

bool ImageSizeAcceptable(const ImageHeader& header)
{
    if (!header.regularFile)
        return false;
    if (!header.known)
        return true;
    return header.width > 0 && header.height > 0 && header.width <= kMaxTextureSide &&
           header.height <= kMaxTextureSide && header.width * header.height <= kMaxTexturePixels && !header.truncated;
}
