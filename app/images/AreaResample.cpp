/*
 * Scales icons by averaging source areas while keeping the picture's proportions. AreaResample
 * turns a mask into alpha, maps each output pixel to a source span (columns across the full width,
 * rows about the centre scaled by g), and asks BoxAverage for each colour byte and the alpha byte.
 * CellEnd sets how far each one-pixel step reaches.
 */
#include "app/images/AreaResample.h"

#include <vector>

namespace {

// The end of the unit cell holding v, capped at limit. For negative v the whole-number part
// is -1 minus the truncation of -v: this is the icon scaler's long-standing rule.
float CellEnd(float v, float limit)
{
    // Example: v = 2.3 gives whole 2 and end 3; v = -0.5 gives whole -1 and end 0, before the cap.
    const float whole =
        v >= 0 ? static_cast<float>(static_cast<int>(v)) : -1.0f - static_cast<float>(static_cast<int>(-v));
    return std::min(whole + 1.0f, limit);
}

void MaskToAlpha(wxImage& image)
{
    const unsigned char mr = image.GetMaskRed(), mg = image.GetMaskGreen(), mb = image.GetMaskBlue();
    const size_t count = size_t(image.GetWidth()) * image.GetHeight();
    const unsigned char* rgb = image.GetData();
    auto* alpha = static_cast<unsigned char*>(malloc(count));  // the image frees it
    for (size_t i = 0; i < count; ++i)
        alpha[i] = rgb[3 * i] == mr && rgb[3 * i + 1] == mg && rgb[3 * i + 2] == mb ? 0 : 255;
    image.SetMask(false);
    image.SetAlpha(alpha, false);
}

}  // namespace

float BoxAverage(const unsigned char* plane, int stride, int w, int h, float x0, float x1, float y0, float y1)
{
    float sum = 0.0f, weight = 0.0f;
    // Each step runs from y to the end of its cell, capped at y1. For y0 = 0.3 and y1 = 2, rows 0
    // and 1 each weigh 0.7.
    for (float y = y0; y < y1; y += 1.0f) {
        const float hy = CellEnd(y, y1) - y;
        const int row = static_cast<int>(y);
        if (row >= 0 && row < h) {
            for (float x = x0; x < x1; x += 1.0f) {
                const float cell = (CellEnd(x, x1) - x) * hy;
                weight += cell;
                sum += plane[(size_t(row) * w + static_cast<int>(x)) * stride] * cell;
            }
        } else {
            // A row outside the image adds weight but no value, so it pulls the average towards 0
            // (the black, transparent bands).
            weight += (x1 - x0) * hy;
        }
    }
    // The weight is zero when the span is empty (x0 >= x1 or y0 >= y1), so no division happens.
    return weight > 0.0f ? sum / weight : 0.0f;
}

wxImage AreaResample(wxImage& source, int width, int height)
{
    if (source.HasMask())
        MaskToAlpha(source);
    const int w = source.GetWidth(), h = source.GetHeight();
    // Example: a 64 x 32 source into 32 x 32 gives g = 0.5, so output rows read only source rows 8
    // to 24.
    const float g = (static_cast<float>(width) / height) / (static_cast<float>(w) / h);
    const unsigned char* rgb = source.GetData();
    const unsigned char* alpha = source.HasAlpha() ? source.GetAlpha() : nullptr;

    wxImage result(width, height, false);
    unsigned char* out = result.GetData();
    std::vector<unsigned char> outAlpha(alpha ? size_t(width) * height : 0);
    for (int i = 0; i < height; ++i) {
        const float y0 = static_cast<float>(((static_cast<float>(i) / height - 0.5) * g + 0.5) * h);
        const float y1 = static_cast<float>(((static_cast<float>(i + 1) / height - 0.5) * g + 0.5) * h);
        for (int j = 0; j < width; ++j) {
            const float x0 = static_cast<float>(j) / width * w;
            const float x1 = static_cast<float>(j + 1) / width * w;
            const size_t at = size_t(i) * width + j;
            for (int c = 0; c < 3; ++c)
                out[3 * at + c] =
                    static_cast<unsigned char>(static_cast<int>(BoxAverage(rgb + c, 3, w, h, x0, x1, y0, y1)));
            if (alpha)
                outAlpha[at] = static_cast<unsigned char>(static_cast<int>(BoxAverage(alpha, 1, w, h, x0, x1, y0, y1)));
        }
    }
    // Alpha is added only after all pixels are averaged; the buffer keeps alpha unset for a source
    // without it.
    if (alpha) {
        result.InitAlpha();
        std::copy(outAlpha.begin(), outAlpha.end(), result.GetAlpha());
    }
    return result;
}
