#pragma once
// Pixel conversions for texture uploads, on plain bytes.

#include <cstddef>
#include <vector>

// Interleaves RGB and alpha planes into RGBA bytes, rows in the image's own order.
std::vector<unsigned char> PackRgba(const unsigned char* rgb, const unsigned char* alpha, int width, int height);
