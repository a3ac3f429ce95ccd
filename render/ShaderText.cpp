#include "render/ShaderText.h"

#include <wx/log.h>
#include <wx/textfile.h>

wxString JoinShaderLines(const wxArrayString& lines)
{
    wxString text;
    for (const wxString& line : lines) {
        text += line;
        text += '\n';
    }
    text += '\n';
    text.Trim(true);
    text += '\n';
    return text;
}

wxString ReadShaderFile(const wxString& path)
{
    wxArrayString lines;
    wxTextFile file;
    wxLogNull quiet;  // a missing stage file is not an error: the stage becomes blank
    if (file.Open(path, *wxConvCurrent)) {
        for (size_t i = 0; i < file.GetLineCount(); ++i)
            lines.push_back(file.GetLine(i));
    }
    return JoinShaderLines(lines);
}

wxCharBuffer ShaderSourceBytes(const wxString& text)
{
    wxCharBuffer bytes = text.mb_str(wxConvLibc);
    if (bytes.length() == 0 && !text.empty())
        bytes = text.utf8_str();
    return bytes;
}

float ParameterValue(const wxString& text)
{
    const wxStringCharType* start = text.wx_str();
    wxStringCharType* end = nullptr;
    const double value = wxStrtod(start, &end);
    return end == start ? 0.0f : static_cast<float>(value);
}
