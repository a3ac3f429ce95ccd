/*
 * Stateless text rules of the shader editors, each a free function on plain strings or numbers, so
 * none needs a window, a screen or shared state.
 */
#include "editor/core/EditorText.h"

#include <algorithm>

int LineOfPosition(const wxString& textBeforeCaret)
{
    return static_cast<int>(textBeforeCaret.Freq('\n')) + 1;
}

long StartOfLine(const wxString& text, int n)
{
    long target = 0;
    // Each pass skips one line break; when the breaks run out, target stays at the start of the
    // last line, so n = 5 in "a\nb" gives 2.
    for (int line = 1; line < n; ++line) {
        const size_t end = text.find('\n', static_cast<size_t>(target));
        if (end == wxString::npos)
            break;
        target = static_cast<long>(end) + 1;
    }
    return target;
}

wxArrayInt TabStops(float mmPerPixel, int blankWidth)
{
    // Example: 0.2646 mm per pixel (96 PPI) and an 8-pixel blank give step 84.672, so entries 0,
    // 84, 169, and so on.
    const float step = mmPerPixel * 40.0f * static_cast<float>(blankWidth);
    wxArrayInt stops;
    for (int i = 0; i < 10; ++i)
        stops.Add(static_cast<int>(static_cast<float>(i) * step));
    return stops;
}

long FindFrom(const wxString& text, const wxString& pattern, long from)
{
    // A start equal to the length passes this check; find then simply reports no match.
    if (from < 0 || static_cast<size_t>(from) > text.length())
        return wxNOT_FOUND;
    const size_t at = text.find(pattern, static_cast<size_t>(from));
    return at == wxString::npos ? wxNOT_FOUND : static_cast<long>(at);
}

std::vector<int> MarkableLines(std::vector<int> lines, int lineCount)
{
    std::erase_if(lines, [lineCount](int line) { return line < 1 || line > lineCount; });
    // Sorting comes first because unique removes only adjacent duplicates.
    std::sort(lines.begin(), lines.end());
    lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
    return lines;
}

bool IsStrayTypedCode(wxUniChar code)
{
    const wxUint32 u = code.GetValue();
    switch (u) {
    case '\t':
    case '\n':
    case '\r':
    case 0x08:  // backspace
    case 0x1b:  // escape
    case 0x7f:  // delete
        return false;
    // Anything below 0x20, or from 0x7f to 0x9f, counts as stray unless it is one of the cases
    // above.
    default: return u < 0x20 || (u >= 0x7f && u <= 0x9f);
    }
}
