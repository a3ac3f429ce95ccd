#include "model/core/TextureSampling.h"

#include <cstring>

#include "model/core/TextScan.h"

namespace {

constexpr int kGlNearest = 0x2600;
constexpr int kGlRepeat = 0x2901;
constexpr int kGlClampToEdge = 0x812F;
constexpr int kGlMirroredRepeat = 0x8370;

TextureWrap WrapOf(int wrap)
{
    switch (wrap) {
    case kGlClampToEdge: return TextureWrap::ClampToEdge;
    case kGlMirroredRepeat: return TextureWrap::MirroredRepeat;
    case kGlRepeat:
    default: return TextureWrap::Repeat;
    }
}

TextureFilter FilterOf(int filter)
{
    return filter == kGlNearest ? TextureFilter::Nearest : TextureFilter::Linear;
}

// A whole token that reads as a number: "2.png" is a name.
bool IsNumber(const char* p, const char* end)
{
    const char* tokenEnd = ToTokenEnd(p, end);
    float value = 0;
    return tokenEnd > p && ScanFloat(p, tokenEnd, value) == tokenEnd;
}

// How many values an option takes: at least, and at most (numbers only beyond the first).
struct MapOption {
    const char* name;
    int least;
    int most;
};

constexpr MapOption kMapOptions[] = {
    {"-blendu", 1, 1}, {"-blendv", 1, 1},  {"-bm", 1, 1},   {"-boost", 1, 1}, {"-cc", 1, 1},
    {"-clamp", 1, 1},  {"-imfchan", 1, 1}, {"-mm", 2, 2},   {"-o", 1, 3},     {"-s", 1, 3},
    {"-t", 1, 3},      {"-texres", 1, 1},  {"-type", 1, 1},
};

}  // namespace

TextureSampling GltfSampling(int wrapS, int wrapT, int minFilter, int magFilter)
{
    return {WrapOf(wrapS), WrapOf(wrapT), FilterOf(minFilter), FilterOf(magFilter)};
}

MapStatement ParseMapStatement(const char* begin, const char* end)
{
    MapStatement statement;
    const char* p = SkipBlanks(begin, end);
    while (p < end && *p == '-') {
        const char* nameEnd = ToTokenEnd(p, end);
        const MapOption* option = nullptr;
        for (const MapOption& known : kMapOptions) {
            if (size_t(nameEnd - p) == std::strlen(known.name) && std::memcmp(p, known.name, size_t(nameEnd - p)) == 0)
                option = &known;
        }
        if (!option)
            break;  // not an option: a file name that starts with a dash
        const char* q = SkipBlanks(nameEnd, end);
        const char* values = q;
        int taken = 0;
        // The values an option must have are taken whatever they are; more only while they
        // are numbers, so "-s 2 2 tile.png" leaves the name alone.
        while (q < end && taken < option->most && (taken < option->least || IsNumber(q, end))) {
            q = SkipBlanks(ToTokenEnd(q, end), end);
            ++taken;
        }
        if (std::strcmp(option->name, "-clamp") == 0)
            statement.clamp = size_t(ToTokenEnd(values, end) - values) == 2 && std::memcmp(values, "on", 2) == 0;
        p = q;
    }
    statement.file = TrimmedText(p, end);
    return statement;
}
