#pragma once
// Rules of script files (a vertex, a geometry and a fragment stage sharing one base name),
// on plain strings and bytes.

#include <string>

#include <wx/string.h>

// The stage (0 vertex, 1 geometry, 2 fragment) whose extension is exactly the path's
// extension, case included; -1 for any other extension or none.
int StageOfPath(const wxString& path, const wxString (&extensions)[3]);

// The file dialog's filter for a script command's string: all three stages, or the one stage
// that the string names. stage is that stage, or -1 for all.
struct ScriptFilter {
    wxString wildcard;
    int stage = -1;
};
ScriptFilter FilterFor(const wxString& eventString, const wxString (&extensions)[3]);

// The bytes a stage file holds for an editor text: trailing white space removed, CR LF
// turned into LF between lines, one CR LF at the very end. Encoded like shader sources: the
// user's multibyte encoding, or UTF-8 where that cannot express the text.
std::string StageFileBytes(const wxString& text);

// "Lumora - a.vert - a.geom - a.frag" when the vertex or the fragment stage has a file (an
// empty path leaves its slot empty), otherwise "Lumora ver 1.02".
wxString TitleFor(const wxString (&paths)[3]);

// Replaces path with bytes so that at every moment the path holds either the old file whole
// or the new one whole: the bytes go to a temporary file beside it, are flushed to disk, and
// the temporary file is renamed over path in one step. On failure the old file is untouched
// and no temporary file is left. Returns whether the new content is in place.
bool ReplaceFileAtomically(const wxString& path, const std::string& bytes);
