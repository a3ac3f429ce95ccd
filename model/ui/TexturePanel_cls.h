#pragma once
// Thumbnails of the images in the two texture slots, side by side. Display only: the GL
// textures are the view's.

#include <wx/image.h>
#include <wx/panel.h>

class BitmapPanel_cls;
class FrameMain_cls;

class TexturePanel_cls : public wxPanel {
public:
    TexturePanel_cls(wxWindow* parent, FrameMain_cls* frame);

    // Shows image in slot 0 or 1, sampled once at the panel's size of this moment. An
    // invalid image, or a panel with no width yet, leaves the slot as it was.
    void SetThumbnail(int slot, const wxImage& image);
    void ClearThumbnails();
    BitmapPanel_cls* Thumbnail(int slot) const { return m_thumbnails[slot]; }

private:
    // The owning main window, kept as the panel's design has it, though the panel only shows
    // what it is given and reads nothing from it.
    [[maybe_unused]] FrameMain_cls* m_frame;
    BitmapPanel_cls* m_thumbnails[2] = {};
};
