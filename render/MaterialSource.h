#pragma once
// What a frame reads from the shader editor's value fields: three material colours and two
// parameter texts. The editor panel serves it; until a panel exists, DefaultMaterialSource
// serves the panel's initial values.

#include <wx/colour.h>
#include <wx/string.h>

class MaterialSource {
public:
    virtual ~MaterialSource() = default;
    // 0 ambient, 1 diffuse, 2 specular; any other index gives opaque black.
    virtual wxColour GetParameterColour(int index) const = 0;
    // The text of parameter field 0 or 1; any other index gives an empty text.
    virtual wxString GetParameterText(int index) const = 0;
};

class DefaultMaterialSource : public MaterialSource {
public:
    wxColour GetParameterColour(int index) const override
    {
        switch (index) {
        case 0: return wxColour(127, 51, 25);
        case 1: return wxColour(51, 127, 204);
        case 2: return wxColour(127, 127, 127);
        default: return *wxBLACK;
        }
    }
    wxString GetParameterText(int index) const override
    {
        return index == 0 || index == 1 ? wxString("0") : wxString();
    }
};
