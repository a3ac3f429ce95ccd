// The image-to-texture preparation on decoded images of any size: the RGBA packing of an
// upload and the thumbnail sampling. The first four bytes choose the image and thumbnail
// sizes; the rest are the pixels (repeated to fill the image). The whole input is also read as
// an image file's header, the check a texture file passes before it is decoded.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/core/ImageHeader.h"
#include "model/core/ImagePixels.h"
#include "model/core/Thumbnail.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (FILE* stream = size > 0 ? fmemopen(const_cast<uint8_t*>(data), size, "rb") : nullptr) {
        const ImageHeader header = ReadImageHeader(stream);
        std::fclose(stream);
        // A claimed size comes from at most 32 bits a side; an unknown header claims nothing.
        if (header.width > UINT32_MAX || header.height > UINT32_MAX ||
            (!header.known && (header.width || header.height || header.truncated)))
            __builtin_trap();
    }
    if (size < 5)
        return 0;
    const int iw = 1 + data[0] % 97, ih = 1 + data[1] % 89;  // decoded images of any shape
    const int tw = data[2] % 64, th = data[3] % 64;          // panels of any size, 0 included
    std::vector<unsigned char> rgb(size_t(iw) * ih * 3), alpha(size_t(iw) * ih);
    for (size_t i = 0; i < rgb.size(); ++i)
        rgb[i] = data[4 + i % (size - 4)];
    for (size_t i = 0; i < alpha.size(); ++i)
        alpha[i] = data[4 + (i * 7) % (size - 4)];
    const std::vector<unsigned char> rgba = PackRgba(rgb.data(), alpha.data(), iw, ih);
    const std::vector<unsigned char> thumb = SampleThumbnail(rgb.data(), iw, ih, tw, th);
    if (rgba.size() != rgb.size() / 3 * 4 || thumb.size() != (tw && th ? size_t(tw) * th * 3 : 0))
        __builtin_trap();
    return 0;
}
