/*
 * Holds the application-wide font state and fills it from the screen's resolution; BuildFontTable
 * must run before MeasureTextWidth, which reads entry 0.
 */
#include "editor/ui/FontTable.h"

#include <wx/dcscreen.h>

int ScreenPPI = 0;
wxFont FontTable[kFontTableSize];
std::vector<FontListEntry> FontList;

namespace {

const wxString& FaceOf(int entry)
{
    static const wxString kEditorFace = wxString::FromUTF8("メイリオ");
    static const wxString kDefaultFace;
    // Entries 0 and 1 get the named face; every later entry gets an empty face name.
    return entry < 2 ? kEditorFace : kDefaultFace;
}

}  // namespace

void BuildFontTable()
{
    wxScreenDC dc;
    ScreenPPI = dc.GetPPI().x;
    for (int i = 0; i < kFontTableSize; ++i) {
        FontTable[i] = wxFont(FontTablePointSize(i, ScreenPPI), wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                              wxFONTWEIGHT_NORMAL, false, FaceOf(i), wxFONTENCODING_DEFAULT);
    }
    FontList = ReadFontListFile("Resource/FontList.txt");
}

float MillimetresPerPixel()
{
    wxScreenDC dc;
    const int ppi = dc.GetPPI().x;
    // Example: 96 PPI gives 25.4 / 96, about 0.2646 mm per pixel.
    return static_cast<float>(25.4 / (ppi > 0 ? ppi : 96));
}

int MeasureTextWidth(const wxString& text)
{
    wxScreenDC dc;
    dc.SetFont(FontTable[0]);
    wxCoord width = 0, height = 0;
    dc.GetTextExtent(text, &width, &height);
    return width;
}
