#pragma once
// Text rules for shader stage sources, independent of GL.

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/string.h>

// The stage text made of a file's lines: lines joined by line feeds, trailing white space
// removed, exactly one final line feed. No lines at all give "\n" (see StageIsAbsent).
wxString JoinShaderLines(const wxArrayString& lines);

// Reads a stage file with the current multibyte conversion and applies JoinShaderLines.
// A file that does not open gives "\n".
wxString ReadShaderFile(const wxString& path);
// The same, but a file that does not open leaves text alone and gives false.
bool TryReadShaderFile(const wxString& path, wxString& text);

// A text of white space alone leaves its stage out of the program, as an empty one does: a
// blank stage file reads as "\n", and compiled it would fail. The text itself is kept as read.
bool StageIsAbsent(const wxString& text);

// The 8-bit form handed to the GL compiler, sized to the text (never truncated). Uses the
// process locale's conversion; text that locale cannot express is sent as UTF-8 instead,
// so a non-ASCII comment never empties the whole source.
wxCharBuffer ShaderSourceBytes(const wxString& text);

// The number a parameter field passes to its uniform: the leading number of the text in
// the user's locale (as the field shows it), or 0 when the text does not start with one.
float ParameterValue(const wxString& text);
