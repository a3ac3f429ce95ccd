#pragma once
// One material of a loaded model. Owns its texture (and so its GL texture object).

#include <optional>

#include <wx/string.h>

#include "model/TextureImage.h"

struct Material {
    wxString name;
    float diffuse[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float ambient[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float specular[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    float dissolve = 1.0f;
    std::optional<float> transmission[2];
    std::optional<int> illumination;
    std::optional<float> opticalDensity;
    wxString texturePath;
    TextureImage texture{GL_CLAMP_TO_EDGE};

    // Binds the material's texture ("Resource/White.png" when it names none), reading the
    // file only when it differs from the one loaded. Colours are sent only with
    // applyColours. Precondition: the view's context is current.
    void Apply(bool applyColours);
};

extern const char* const kWhiteTexturePath;
