#include "model/images/TextureFile.h"

#include <cstdio>

#include <wx/mstream.h>

#include "model/core/ImageHeader.h"

bool LoadTextureFile(wxImage& image, const wxString& path)
{
    image.Destroy();
    if (!ImageSizeAcceptable(ReadImageHeader(path.fn_str().data())))
        return false;
    return image.LoadFile(path, wxBITMAP_TYPE_ANY, -1) && image.IsOk();
}

bool LoadTextureBytes(wxImage& image, const std::vector<unsigned char>& bytes)
{
    image.Destroy();
    if (bytes.empty())
        return false;
    // The header reader takes a stream; memory is as safe to read to its end as a regular file.
    FILE* stream = fmemopen(const_cast<unsigned char*>(bytes.data()), bytes.size(), "rb");
    if (!stream)
        return false;
    ImageHeader header = ReadImageHeader(stream);
    std::fclose(stream);
    header.regularFile = true;
    if (!ImageSizeAcceptable(header))
        return false;
    wxMemoryInputStream input(bytes.data(), bytes.size());
    return image.LoadFile(input, wxBITMAP_TYPE_ANY, -1) && image.IsOk();
}
