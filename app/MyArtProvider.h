#pragma once
// Serves the program's pictures: each art id maps to a PNG in "Resource/ICONS/", scaled with
// AreaResample when another size is asked for.

#include <wx/artprov.h>
#include <wx/arrstr.h>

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
