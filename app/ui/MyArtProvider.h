#pragma once
// Serves the program's pictures: each art id maps to a PNG in "Resource/ICONS/", scaled with
// AreaResample when another size is asked for.

#include <wx/arrstr.h>
#include <wx/artprov.h>

class MyArtProvider : public wxArtProvider {
public:
    MyArtProvider();

protected:
    // An invalid bitmap (unknown id, unreadable file) lets the toolkit ask the next provider.
    wxBitmap CreateBitmap(const wxArtID& id, const wxArtClient& client, const wxSize& size) override;

private:
    wxArrayString m_artIds;
    wxArrayString m_fileNames;
};

// The picture for a tool: the provider's, or a blank one of the size asked for (32 x 32 for
// the default size) when no provider has one. Tool bars refuse a missing bitmap, so a
// misplaced icon folder must cost the pictures, not the window.
wxBitmap ToolIcon(const char* artId, const wxSize& size = wxDefaultSize);
