/*
 * Serves toolkit art from PNG files: the constructor fills two parallel arrays, and a request
 * finds its id's index in one to take the file name at the same index in the other. Paths are
 * relative, so files are found from the working folder.
 */
#include "app/ui/MyArtProvider.h"

#include "app/images/AreaResample.h"

#include <algorithm>

MyArtProvider::MyArtProvider()
{
    static const char* const kEntries[][2] = {
        {"wxART_NEW", "New.png"},
        {"wxART_OPEN_FILE", "OpenFile.png"},
        {"wxART_REFRESH", "Refresh.png"},
        {"wxART_SAVE_FILE", "SaveFile.png"},
        {"wxART_SAVE_FILE_AS", "SaveFileAs.png"},
        {"wxART_SHADER", "Shader.png"},
        {"wxART_TEXTURE", "Texture.png"},
        {"wxART_CLEAR", "Clear.png"},
        {"wxART_SEARCH", "Search.png"},
        {"wxART_SPHERE", "Sphere.png"},
        {"wxART_PLANE", "Plane.png"},
        {"wxART_CULLING", "Culling.png"},
        {"wxART_CULLING_TEXT", "CullingText.png"},
        {"wxART_CULL_BACK", "CullBack.png"},
        {"wxART_CULL_FRONT", "CullFront.png"},
        {"wxART_LINKED", "Linked.png"},
        {"wxART_UNLINKED", "UnLinked.png"},
        {"wxART_PLAY", "Play.png"},
        {"wxART_PAUSE", "Pause.png"},
        {"wxART_RESTART", "Restart.png"},
        {"wxART_SCREEN", "Screen.png"},
    };
    for (const auto& entry : kEntries) {
        m_artIds.Add(entry[0]);
        m_fileNames.Add(entry[1]);
    }
}

wxBitmap MyArtProvider::CreateBitmap(const wxArtID& id, const wxArtClient&, const wxSize& size)
{
    // Case-sensitive match: an id that differs only in case counts as unknown.
    const int index = m_artIds.Index(id, true);
    if (index == wxNOT_FOUND)
        return wxNullBitmap;
    wxImage image;
    // The -1 index takes the file's first image.
    if (!image.LoadFile("Resource/ICONS/" + m_fileNames[index], wxBITMAP_TYPE_PNG, -1) || !image.IsOk())
        return wxNullBitmap;
    // A size with any non-positive side (wxDefaultSize among them) means the file's own size;
    // the resampler needs a real target.
    if (size.x <= 0 || size.y <= 0 || image.GetSize() == size)
        return wxBitmap(image, -1);
    // E.g. a 48 x 48 file asked for at 24 x 24 is area-resampled down.
    return wxBitmap(AreaResample(image, size.x, size.y), -1);
}

wxBitmap ToolIcon(const char* artId, const wxSize& size)
{
    const wxBitmap bitmap = wxArtProvider::GetBitmap(artId, wxART_OTHER, size);
    if (bitmap.IsOk())
        return bitmap;
    const wxSize blankSize = size.x > 0 && size.y > 0 ? size : wxSize(32, 32);
    wxImage blank(blankSize);
    blank.InitAlpha();
    // Every alpha byte is zeroed, making the blank fully transparent: width times height bytes,
    // 1024 for the 32 x 32 default.
    std::fill(blank.GetAlpha(), blank.GetAlpha() + blankSize.x * blankSize.y, 0);
    return wxBitmap(blank);
}
