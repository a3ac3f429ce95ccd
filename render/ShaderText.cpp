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

bool TryReadShaderFile(const wxString& path, wxString& text)
{
    wxTextFile file;
    wxLogNull quiet;  // the caller decides what a missing file means
    if (!file.Open(path, *wxConvCurrent))
        return false;
    wxArrayString lines;
    for (size_t i = 0; i < file.GetLineCount(); ++i)
        lines.push_back(file.GetLine(i));
    text = JoinShaderLines(lines);
    return true;
}

wxString ReadShaderFile(const wxString& path)
{
    wxString text;
    if (!TryReadShaderFile(path, text))
        text = JoinShaderLines({});  // a missing stage file is not an error: the stage is blank
    return text;
}

bool StageIsAbsent(const wxString& text)
{
    // The white space of GLSL, no more: any other character is for the compiler to judge.
    return text.find_first_not_of(" \t\n\r\v\f") == wxString::npos;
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
