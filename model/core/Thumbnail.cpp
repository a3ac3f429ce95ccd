/*
 * Maps each thumbnail row to a source row by scaling about the vertical centre, then picks source
 * columns by nearest sampling.
 */
#include "model/core/Thumbnail.h"

#include <cstring>

std::vector<unsigned char> SampleThumbnail(const unsigned char* rgb, int iw, int ih, int tw, int th)
{
    if (iw <= 0 || ih <= 0 || tw <= 0 || th <= 0)
        return {};
    std::vector<unsigned char> out(size_t(tw) * th * 3);
    const double aspect = (double(th) / tw) / (double(ih) / iw);
    for (int i = 0; i < th; ++i) {
        unsigned char* row = &out[size_t(i) * tw * 3];
        // Example: a 200x100 image in a 64x64 thumbnail gives aspect 2; row 0 maps to h = -0.5
        // (grey), row 16 to 0, and row 48 to 1 (grey).
        const double h = (double(i) / th - 0.5) * aspect + 0.5;
        if (h < 0 || h >= 1) {
            std::memset(row, 128, size_t(tw) * 3);
            continue;
        }
        const unsigned char* source = rgb + size_t(int(ih * h)) * iw * 3;
        for (int j = 0; j < tw; ++j) {
            const int column = int(iw * (double(j) / tw));
            std::memcpy(row + size_t(j) * 3, source + size_t(column) * 3, 3);
        }
    }
    return out;
}
