#pragma once
// Image files decoded for textures and thumbnails, with wx's image classes: no window and no
// GL here.

#include <wx/image.h>
#include <wx/string.h>

// Reads an image file for a texture or its thumbnail. A file whose header claims an image
// beyond the texture limits (ImageHeader.h) is refused before it is decoded, as an
// unreadable one is. False when image is not valid afterwards.
bool LoadTextureFile(wxImage& image, const wxString& path);
