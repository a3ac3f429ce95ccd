#pragma once
// What a frame reads from the shader editor's value fields: three material colours and two
// parameter texts. The editor panel serves it.

#include <wx/colour.h>
#include <wx/string.h>

// The colours the editor's pickers start with (ambient, diffuse, specular), so a frame drawn
// without the editor has the material a fresh window shows.
inline const wxColour kStartMaterialColours[3] = {wxColour(127, 51, 25), wxColour(51, 127, 204),
                                                  wxColour(127, 127, 127)};

class MaterialSource {
public:
    virtual ~MaterialSource() = default;
    // 0 ambient, 1 diffuse, 2 specular; any other index gives opaque black.
    virtual wxColour GetParameterColour(int index) const = 0;
    // The text of parameter field 0 or 1; any other index gives an empty text.
    virtual wxString GetParameterText(int index) const = 0;
};
