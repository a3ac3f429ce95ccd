#pragma once
// One material of a loaded model: what the library said, and the texture it owns (and so
// its GL texture object).

#include "model/core/MtlReader.h"
#include "model/gl/TextureImage.h"

struct Material : MaterialRecord {
    Material() = default;
    explicit Material(MaterialRecord record) : MaterialRecord(std::move(record)) {}

    // Read as the model file says: OBJ and glTF images repeat unless told otherwise.
    TextureImage texture{sampling};

    // Binds the material's texture ("Resource/White.png" when it names none), reading the
    // file (or decoding the bytes a model file carries) only when it differs from the one
    // loaded. Colours are sent only with applyColours. Precondition: the view's context is
    // current.
    void Apply(bool applyColours);
};

extern const char* const kWhiteTexturePath;

// The specular exponent of every lit surface: the view's own material and a model's
// materials alike (a library's Ns is not read).
constexpr float kShininess = 20.0f;
