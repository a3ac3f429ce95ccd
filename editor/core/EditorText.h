#pragma once
// Text rules of the shader editors, on plain strings.

#include <wx/arrstr.h>
#include <wx/dynarray.h>
#include <wx/string.h>

#include <vector>

// 1-based number of the line that starts after the last "\n" of textBeforeCaret.
int LineOfPosition(const wxString& textBeforeCaret);

// Position of the start of line n in text: 0 for n <= 1, the start of the last line for n
// past the end.
long StartOfLine(const wxString& text, int n);

// Ten tab stops in tenths of a millimetre, four blanks apart: entry i = i * step truncated,
// with step = mmPerPixel * 40 * blankWidth (single precision).
wxArrayInt TabStops(float mmPerPixel, int blankWidth);

// Where the next occurrence of pattern begins at or after from, or wxNOT_FOUND. Exact,
// case-sensitive.
long FindFrom(const wxString& text, const wxString& pattern, long from);

// The lines of a text of lineCount lines that can carry a mark: those of lines within 1 to
// lineCount, ascending, each once.
std::vector<int> MarkableLines(std::vector<int> lines, int lineCount);

// Whether a character the keyboard produced would put an invisible control character into the
// text: a control code (C0, DEL, C1) other than tab and the line ends, and other than
// backspace, escape and delete, on which the editor acts instead of inserting them. Ctrl
// with a letter produces such codes (Ctrl+S is U+0013).
bool IsStrayTypedCode(wxUniChar code);
