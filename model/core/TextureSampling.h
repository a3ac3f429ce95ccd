#pragma once
// How one texture is read where its coordinates leave 0..1 and between its texels: each
// image of a model says so for itself (OBJ and glTF images repeat unless told otherwise),
// and the texture object keeps it. No GL here.
#include <cstdint>
#include <string>

enum class TextureWrap : uint8_t { Repeat, MirroredRepeat, ClampToEdge };
enum class TextureFilter : uint8_t { Nearest, Linear };

struct TextureSampling {
    TextureWrap wrapS = TextureWrap::Repeat;
    TextureWrap wrapT = TextureWrap::Repeat;
    TextureFilter minFilter = TextureFilter::Linear;
    TextureFilter magFilter = TextureFilter::Linear;

    static TextureSampling Wrapping(TextureWrap wrap) { return {wrap, wrap}; }
    bool operator==(const TextureSampling&) const = default;
};

// A glTF sampler, whose fields hold GL's numbers (-1 or 0 where the file leaves one out):
// unknown and absent wraps repeat, absent filters are linear. Textures get no mipmaps, so
// a mipmap minification is read as linear.
TextureSampling GltfSampling(int wrapS, int wrapT, int minFilter, int magFilter);

// An MTL map statement after its keyword: the options before the file name, and the name,
// which is the rest of the line (it may hold blanks).
struct MapStatement {
    std::string file;
    bool clamp = false;  // "-clamp on"
};
MapStatement ParseMapStatement(const char* begin, const char* end);
