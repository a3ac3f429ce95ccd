#pragma once
// Image files decoded for textures and thumbnails, with wx's image classes: no window and no
// GL here.

#include <vector>

#include <wx/image.h>
#include <wx/string.h>

// Reads an image file for a texture or its thumbnail. A file whose header claims an image
// beyond the texture limits (ImageHeader.h) is refused before it is decoded, as an
// unreadable one is. False when image is not valid afterwards.
bool LoadTextureFile(wxImage& image, const wxString& path);
// The same for an image still encoded in memory (one carried inside a glTF model), under the
// same limits.
bool LoadTextureBytes(wxImage& image, const std::vector<unsigned char>& bytes);
