#pragma once
// Reads the subset of Wavefront MTL that Lumora uses, from a buffer: newmtl, Kd, Ka, Ks, d,
// Tr, Tf, Ni, illum, map_Kd and map_Ka. No GL, no window.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/core/TextureSampling.h"

struct MaterialRecord {
    std::string name;
    float diffuse[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float ambient[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float specular[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float dissolve = 1.0f;
    std::optional<float> transmission[2];
    std::optional<int> illumination;
    std::optional<float> opticalDensity;
    std::string texturePath;  // as resolved; empty when the material names no map
    // An image carried inside the model file (glTF), still encoded: texture loading decodes
    // it, with the same size limits as a file, and texturePath only names it. Shared, as
    // several materials may use one image.
    std::shared_ptr<const std::vector<unsigned char>> textureBytes;
    TextureSampling sampling;  // repeats unless the file says otherwise
};

using FileExistsFn = std::function<bool(const std::string& path)>;

// Appends the materials of one library. directory is the library's folder ending in "/".
// A map path is looked for in directory + "textures/", then beside the library, and is kept
// as written when neither exists; backslashes in it are read as folder separators. A map's
// options come before its file name; "-clamp on" clamps its image, the others are passed over.
void ParseMtl(const char* begin, const char* end, const std::string& directory, const FileExistsFn& exists,
              std::vector<MaterialRecord>& materials);
