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
// turned into LF between lines, one CR LF at the very end. Encoded in the encoding the file
// was read in (see DecodeStageText); where that cannot express the text, in UTF-8, which
// can express any, so nothing typed is lost. encoding says which was used.
struct StageBytes {
    std::string bytes;
    wxString encoding;
};
StageBytes StageFileBytes(const wxString& text, const wxString& encoding);

// "Lumora - a.vert - a.geom - a.frag" when the vertex or the fragment stage has a file (an
// empty path leaves its slot empty), otherwise "Lumora ver 1.02".
wxString TitleFor(const wxString (&paths)[3]);

// How a save went: whether the new content is in place, whether it had to be written into
// the file itself, and, when it failed, why (the system's text for the error).
struct FileWrite {
    bool written = false;
    bool inPlace = false;
    wxString reason;
    explicit operator bool() const { return written; }
};

// "a.vert: UTF-8   a.frag: Latin-1": the encoding of each stage that has a file and a known
// encoding, for the status bar.
wxString EncodingStatus(const wxString (&paths)[3], const wxString (&encodings)[3]);

// Whether a save to path can be written: the file is writable, or, where there is none yet,
// its folder is. An installed default shader, owned by the system, is not.
bool CanWriteFile(const std::string& path);

// Replaces path with bytes so that at every moment the path holds either the old file whole
// or the new one whole: the bytes go to a temporary file beside it, are flushed to disk, and
// the temporary file is renamed over path in one step. On failure the old file is untouched
// and no temporary file is left. A symbolic link is followed, so its target is replaced and
// the link stays; the replaced file's permission bits (and owner, where allowed) are kept.
// A folder that takes no temporary file but holds a writable file gets the bytes written
// into that file instead: not atomic, but the failure, if any, is reported.
//
// Flushed::ToDisk survives a power cut too; Flushed::ToSystem only a crash or kill of the
// program (the system still holds the data), at a fraction of the cost, for copies written
// often that the program itself can write anew.
enum class Flushed { ToDisk, ToSystem };
FileWrite ReplaceFileAtomically(const wxString& path, const std::string& bytes, Flushed flushed = Flushed::ToDisk);
