/*
 * Checks the header's claimed size before decoding; image is destroyed first, so any refusal
 * leaves it invalid.
 */
#include "model/TextureFile.h"

#include "model/ImageHeader.h"

bool LoadTextureFile(wxImage& image, const wxString& path)
{
    image.Destroy();
    if (!ImageSizeAcceptable(ReadImageHeader(path.fn_str().data())))
        return false;
    return image.LoadFile(path, wxBITMAP_TYPE_ANY, -1) && image.IsOk();
}
