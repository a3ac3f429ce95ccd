#include "model/ui/TexturePanel_cls.h"

#include <cstring>

#include <wx/sizer.h>

#include "model/core/Thumbnail.h"
#include "model/ui/BitmapPanel_cls.h"

TexturePanel_cls::TexturePanel_cls(wxWindow* parent, FrameMain_cls* frame)
    : wxPanel(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE | wxTAB_TRAVERSAL, "panel"),
      m_frame(frame)
{
    auto* sizer = new wxBoxSizer(wxHORIZONTAL);
    for (BitmapPanel_cls*& thumbnail : m_thumbnails) {
        thumbnail = new BitmapPanel_cls(this, wxDefaultPosition, wxSize(320, 320));
        // The size given is where a thumbnail starts, not a minimum: as one, it had the first
        // keep 320 px on a small screen and the second take what was left.
        thumbnail->SetMinSize(wxSize(0, 0));
        thumbnail->m_frame = true;
        thumbnail->m_bitmaps.push_back(wxNullBitmap);
        sizer->Add(thumbnail, 1, wxEXPAND, 0);
    }
    SetSizer(sizer);
}

void TexturePanel_cls::SetThumbnail(int slot, const wxImage& image)
{
    if (!image.IsOk() || slot < 0 || slot > 1)
        return;
    BitmapPanel_cls* panel = m_thumbnails[slot];
    const wxSize size = panel->GetClientSize();
    // A panel without height yet gets no thumbnail rather than an empty bitmap.
    const std::vector<unsigned char> rgb =
        SampleThumbnail(image.GetData(), image.GetWidth(), image.GetHeight(), size.x, size.y);
    if (rgb.empty())
        return;
    auto* bytes = static_cast<unsigned char*>(malloc(rgb.size()));  // the image takes it
    std::memcpy(bytes, rgb.data(), rgb.size());
    panel->m_bitmaps[0] = wxBitmap(wxImage(size.x, size.y, bytes, false));
    panel->Refresh();
}

void TexturePanel_cls::ClearThumbnails()
{
    for (BitmapPanel_cls* panel : m_thumbnails) {
        panel->m_bitmaps[0] = wxNullBitmap;
        panel->Refresh();
    }
}
