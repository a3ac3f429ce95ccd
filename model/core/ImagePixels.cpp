/*
 * Interleaves an RGB plane (3 bytes a pixel) and an alpha plane (1 byte a pixel) into one RGBA
 * buffer, pixel i filling bytes 4i to 4i+3.
 */
#include "model/core/ImagePixels.h"

#include <cstddef>

std::vector<unsigned char> PackRgba(const unsigned char* rgb, const unsigned char* alpha, int width, int height)
{
    // A zero or negative side gives an empty buffer, and neither plane is read.
    if (width <= 0 || height <= 0)
        return {};
    // Multiplied as size_t, so 50000 by 50000 pixels does not overflow int.
    const size_t count = size_t(width) * size_t(height);
    std::vector<unsigned char> rgba(count * 4);
    for (size_t i = 0; i < count; ++i) {
        rgba[4 * i] = rgb[3 * i];
        rgba[4 * i + 1] = rgb[3 * i + 1];
        rgba[4 * i + 2] = rgb[3 * i + 2];
        rgba[4 * i + 3] = alpha[i];
    }
    return rgba;
}
