#pragma once
// What an image file's header claims about its size, read without decoding it, so that a
// file claiming a huge image is refused before a decoder allocates for it. No GL, no window.

#include <cstdint>
#include <cstdio>
#include <string>

struct ImageHeader {
    bool regularFile = false;  // devices and pipes could block or never end
    bool known = false;        // the header of a format read here was found and read whole
    uint64_t width = 0;
    uint64_t height = 0;
    bool truncated = false;  // the file is too short for the pixels it claims (uncompressed BMP)
};

// Reads the header of a PNG, BMP, JPEG, TIFF, GIF or TGA file. Unknown formats, unreadable
// files and headers cut short give known = false; anything but a regular file is not opened.
ImageHeader ReadImageHeader(const std::string& path);
// The same from an open stream, from its start (regularFile stays false: that is the
// caller's to know).
ImageHeader ReadImageHeader(FILE* stream);

// The largest texture accepted: 16384 pixels a side, as much as common GL drivers take, and
// 64 Mi pixels in all. Loading holds an image several times over (decoded RGB and alpha, the
// flipped copy, the RGBA upload buffer: about 16 bytes a pixel), so this keeps one texture
// near 1 GiB at most.
constexpr uint64_t kMaxTextureSide = 16384;
constexpr uint64_t kMaxTexturePixels = uint64_t(64) << 20;

// False for anything but a regular file, and when the header claims an image that is empty,
// larger than the limits above, or longer than its file: such a file is refused as if it
// were unreadable. A format not read here is left to the decoder (true).
bool ImageSizeAcceptable(const ImageHeader& header);
