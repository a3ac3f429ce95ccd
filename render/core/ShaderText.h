#pragma once
// Text rules for shader stage sources, independent of GL.

#include <string>

#include <wx/arrstr.h>
#include <wx/buffer.h>
#include <wx/string.h>

// The stage text made of a file's lines: lines joined by line feeds, trailing white space
// removed, exactly one final line feed. No lines at all give "\n" (see StageIsAbsent).
wxString JoinShaderLines(const wxArrayString& lines);

// The names of the encodings a stage file is read and written in: kUtf8, kLatin1, or the
// character set of the user's locale (LocaleEncoding()).
inline constexpr const char* kUtf8 = "UTF-8";
inline constexpr const char* kLatin1 = "Latin-1";

// The character set of the process locale, "UTF-8" for a UTF-8 locale and for the plain C
// locale (which has no characters past ASCII of its own).
wxString LocaleEncoding();

// The text of a stage file's bytes under JoinShaderLines, and the encoding that read it:
// UTF-8 when the bytes are valid UTF-8, else localeEncoding when it reads them, else
// Latin-1, which reads any bytes, so no text is ever lost. A NUL byte marks a file that is
// not text (a binary file, or text in UTF-16): it is refused, and encoding is then empty.
// Other control characters are kept, for they are what the user saved; controlLine names the
// line of the first one that is not a tab or a line end, so the user can be told where an
// invisible character stands.
struct DecodedText {
    wxString text;
    wxString encoding;
    int controlLine = 0;  // 1-based; 0 when there is none
};
DecodedText DecodeStageText(const std::string& bytes, const wxString& localeEncoding);

// Whether c is a control character other than tab and the line ends (LF, CR): C0, DEL or C1.
// Such characters are invisible in an editor.
bool IsStrayControl(wxUniChar c);

// The 1-based line of the first stray control character in text (lines end at "\n"); 0 for
// none.
int FirstStrayControlLine(const wxString& text);

// The bytes of text in the named encoding (see kUtf8); false, leaving bytes alone, when the
// encoding cannot express the text or is unknown.
bool EncodeText(const wxString& text, const wxString& encoding, std::string& bytes);

// The whole of a file's bytes; false when it does not open or read.
bool ReadFileBytes(const wxString& path, std::string& bytes);

// A stage file read and decoded under the process locale; false when it does not open or
// read. A file that is not text gives true with an empty encoding.
bool ReadStageFile(const wxString& path, DecodedText& decoded);

// Reads a stage file with DecodeStageText under the process locale. A file that does not
// open or is not text gives "\n".
wxString ReadShaderFile(const wxString& path);
// The same, but a file that does not open or is not text leaves text alone and gives false.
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

// Whether a parameter field's text means 0 only because it is no number: it is not blank and
// does not start with a number (see ParameterValue). The field tells the user so.
bool ParameterIsNoNumber(const wxString& text);
